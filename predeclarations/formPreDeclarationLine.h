#pragma once
// "Beyanname Kalem Blgileri Güncelleme": the focused line of the data
// module's AQVLQ_PreDeclarationLine edited in place, with its invoice and
// invoice line, its bonded-area discharges and its registration rows. The
// opener puts the pre-declaration's id into DM1->KayitID and leaves the line
// query on the line.

#include "core/entry/entrydialog.h"

class ChildList;
class CodeBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmPreDeclarationLine : public EntryDialog {
    Q_OBJECT
public:
    explicit TfrmPreDeclarationLine(QWidget *owner = nullptr);
    ~TfrmPreDeclarationLine() override;

    // The line's invoice and invoice line (0 when the invoice line is gone).
    int invoiceIDint = 0;
    int invoiceLineIDint = 0;
    bool DegerBulundu = false;

    // "Ka&ydet": posts the line and closes.
    void BitBtn1Click();
    // The invoice and the invoice line in information mode.
    void InvoiceClick();
    void InvoiceLineClick();

    ChildList *bwh = nullptr;
    ChildList *registrations = nullptr;

    QPushButton *BitBtn1, *BitBtn2, *BitBtnFatura, *BitBtnFaturaKalem;
    QPushButton *BtnBwhYeni, *BtnBwhGuncelle, *BtnBwhSil;
    QPushButton *BtnRegYeni, *BtnRegGuncelle, *BtnRegSil;
    CodeBox *cbCoo, *cbUnit, *cbStatUnit;
    QLineEdit *edtInvoiceNo, *edtInvoiceDate, *edtInvoiceLineNo, *edtInvoiceLineAmount;
    QLineEdit *edtHsCode, *edtFoc;
    QPlainTextEdit *memoTicariTanim;
    QCheckBox *chkTsa, *chkBirlestirilmesin, *chkRedrese;

protected:
    void formShow() override;
    void formClose() override;

private:
    void readInvoice();
    void openRegistration(bool isNew);
};
