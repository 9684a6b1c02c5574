#pragma once
// The invoice window "Fatura Giriş&Güncelleme": the header of the invoice
// current in AQVLQ_Invoice and its four lists (lines, header additional
// fields, additional costs, partners) with their record windows.
//
// Opened by the main window for a new invoice (YeniKayit true; the lock of
// the invoice is added at its first save) or for the current invoice under
// its lock (YeniKayit false; the window removes the lock when it closes),
// and by id through Edit(). DM1->FormOnlyInfo opens it read-only;
// DM1->KayitID2 names a line to open at once.

#include "core/entry/entrydialog.h"

class ChildList;
class CodeBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class RadioGroup;
class RecordMark;

class TfrmInvoice : public EntryDialog {
    Q_OBJECT
public:
    explicit TfrmInvoice(QWidget *owner = nullptr);
    ~TfrmInvoice() override;

    bool YeniKayit = false;

    // Opens the invoice by id with the caption: "info" read-only, "edit"
    // editable; any other edit type shows nothing. Takes no lock. Returns 0.
    static int Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption);

    // "Ka&ydet".
    void BitBtn1Click();
    void quickUpdateClick(); // "&Hızlı Güncelleme"
    // Opens (or closes) the four lists for the current invoice.
    void TablolariAc(bool state);
    // The invoice-type rules; writeFields when the row is in edit or insert state by the user's change.
    void typeRules(bool writeFields);
    // The lime highlights of the zero amounts and the empty trade country.
    void applyHighlights();
    int invoiceId() const;
    QString invoiceType() const;

    ChildList *lines = nullptr;
    ChildList *fields = nullptr;
    ChildList *costs = nullptr;
    ChildList *partners = nullptr;

    RadioGroup *DBRadioGroup1;
    RecordMark *mark;
    QPushButton *BitBtn1;  // "Ka&ydet"
    QPushButton *BitBtn2;  // "&Kapat"
    QPushButton *AdvGlowButtonMesaj, *AdvGlowButtonBelgeler, *AdvGlowButtonHizli, *AdvGlowButtonCikis;
    QPushButton *BitBtnIzinKopyala, *BitBtnIzin, *BitBtnMDKontrol, *BitBtnSorunluGtip, *BitBtnSorunluGtipXls,
        *BitBtnFaturaNoDegistir;
    QLineEdit *edtInvoiceNo, *edtInvoiceDate, *edtGUID;
    QLineEdit *edtGWeight, *edtNWeight, *edtGrossAmount, *edtPackages;
    CodeBox *cbCurrency, *cbOperationGroup, *cbIncoterm, *cbMotType, *cbPreferredBWH, *cbTradeCountry, *cbPaymentType,
        *cbPaymentBank;
    QList<QWidget *> exportOnlyBoxes; // the four that EX enables
    QLineEdit *edtPalletReference, *edtShipName;

protected:
    void formShow() override;
    void formActivate() override;
    void formClose() override;

private:
    void buildHeader(QWidget *area);
    void buildLists(QWidget *area);
    void openLine(bool isNew);
    void openPartner(bool isNew);
    void openCost(bool isNew);
    void openField(bool isNew);
    void openByRegistry(const QString &windowClass);
    // "M&D Kontrol" (problemsOnly false) and "&Sorunlu GTIP'ler": the text report of the listed lines.
    void writeCheck(bool problemsOnly);
    // "Sorunlu GTIP'ler": the listed lines as a spreadsheet.
    void problemTariffSheet();
    // "Fatura No <-> ERP Fatura No Değiştir".
    void swapErpNumber();

    QScrollArea *m_header = nullptr;
    QLabel *m_operationGroupLabel = nullptr;
    QList<QLabel *> m_exportOnlyLabels;
    QLabel *m_palletLabel = nullptr;
    QLabel *m_shipLabel = nullptr;
    QString m_fixedCaption;
};
