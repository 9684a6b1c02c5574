#pragma once
// "Referans Alandan Sorgu": the declaration items behind the pre-declaration
// lines, by surveillance number, BTB form number or document code and
// reference, with the spreadsheet export.

#include "reports/rassorgu.h"
#include "reports/reportwindow.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TfrmRASSorgu : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmRASSorgu(QWidget *owner = nullptr);

    RasSorgu::Kriter kriter() const;
    void BitBtn1Click();         // "&BUL"
    void BitBtn2Click();         // export
    void Button_BelgeKoduClick(); // ">"

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPlainTextEdit *MemoRejimKodu, *MemoParcaKodu, *MemoBTBFormNo, *MemoBelgeKodu, *MemoBelgeReferansi;
    QLineEdit *EditGozetimNo, *EditGozetimGrubu;
    QTabWidget *PageControl1;
    QToolButton *Button_BelgeKodu, *Button1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QLabel *LabelToplam;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resetDates();
    void showDocumentColumns(bool documents);
};
