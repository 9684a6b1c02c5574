#pragma once
// "Genel İşlem Sorgu": everything known about the goods behind each
// pre-declaration line, filtered by registration date and kind or procedure
// codes, part, tariff codes, bills of lading, invoice numbers or registration
// number, with the spreadsheet export.

#include "reports/genelislem.h"
#include "reports/reportwindow.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

class TfrmGenelIslemSorgu : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmGenelIslemSorgu(QWidget *owner = nullptr);

    GenelIslem::Kriter kriter() const;
    void BitBtn1Click(); // "&BUL"
    void BitBtn2Click(); // export
    void RGBeyannamelerClick();

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    RadioGroup *RGBeyannameler, *RadioGroupSatirSiralama, *RadioGroupTarihFormat;
    QPlainTextEdit *MemoRejimKodu, *MemoGTIP, *MemoPlaka, *MemoFaturaNo;
    QLineEdit *EditParcaKodu, *EditTescilNo;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resetDates();
    bool m_shown = false;
};
