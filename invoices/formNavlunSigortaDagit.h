#pragma once
// "Fatura(lar) Üzerine Navlun Sigorta,ATR,TYÜ Dağıtma": one insurance or
// freight document spread over the chosen invoices, or the same ATR data,
// trade country or EUR.1 data written into them, and the deletion of one
// document's costs (see CostDistribution). DagitimYapildi tells the opener
// that something was written.

#include <QDialog>

class CodeBox;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

class TfrmNavlunSigortaDagit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNavlunSigortaDagit(QWidget *owner = nullptr);

    bool DagitimYapildi = false;

    // "&DAĞIT", "<< - Belge No ve Tarihli Ek Maliyetleri Sil", "Fatura Liste Oluştur >>", "TXT Yükle", "Yükle".
    void distributeClick();
    void deleteClick();
    void buildListClick();
    void textListClick();
    void sheetListClick();
    // "TL Karşılığı" from the amount and the document currency.
    void refreshLira();
    // "<": the date range of the opening.
    void resetDates();

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    RadioGroup *RadioGroupTarih, *RadioGroupMode, *RadioGroupAtr;
    QLineEdit *EditKonsimento, *EditDoviz, *EditDovizAdi;
    QCheckBox *CheckBoxKonsimento, *CheckBoxKiymet;
    QPlainTextEdit *MemoFaturaListe;
    QLineEdit *EditBelgeNo, *EditBelgeTarihi, *EditTutar, *EditTL;
    CodeBox *cbBelgeDoviz, *cbUlke;
    QLineEdit *EditAtrNo, *EditAtrTarihi, *EditEurNo, *EditEurTarihi;
    QPushButton *BitBtnDagit, *BitBtnSil, *BitBtnListe, *BitBtnTxt, *BitBtnExcel, *BitBtnKapat, *BitBtnTarih,
        *BitBtnDovizTemizle, *BitBtnDovizSec;

private:
    bool fail(const QString &text, QWidget *focus);
};
