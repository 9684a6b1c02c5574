#pragma once
// "Banka Ödeme Grup Numarasından Fatura Sorgulama": invoices by payment group
// number, BTB form number and invoice date, with their seller or buyer and
// the bank's name, and their spreadsheet export.

#include "reports/faturasorgu.h"
#include "reports/reportwindow.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

class TfrmGrupNumaraSorgu : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmGrupNumaraSorgu(QWidget *owner = nullptr);

    FaturaSorgu::GrupKriter kriter() const;
    void BitBtn1Click(); // "&BUL"
    void BitBtn2Click(); // export

    QPlainTextEdit *MemoGrupNo;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *EditBTBFormNo;
    QCheckBox *CheckBox1;
    RadioGroup *RadioGroupSiralama;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QLabel *LabelToplam;

private:
    void resetDates();
};
