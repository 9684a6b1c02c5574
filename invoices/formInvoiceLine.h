#pragma once
// The invoice-line window "Fatura Kalemleri Giriş ve Düzenleme": every
// column of the line current in AQVLQ_InvoiceLine on three tabs, and the
// line's bonded-warehouse rows, permission rows, additional fields and
// documents on further tabs.
//
// Opened by the invoice window for a new line (YeniKayit) or the current
// line, and by id through Edit() (information mode). "Ka&ydet" saves and
// closes; closing drops what was not saved.

#include "core/entry/entrydialog.h"
#include "invoices/invoice_rules.h"

class ChildList;
class CodeBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RecordMark;

class TfrmInvoiceLine : public EntryDialog {
    Q_OBJECT
public:
    explicit TfrmInvoiceLine(QWidget *owner = nullptr);
    ~TfrmInvoiceLine() override;

    bool YeniKayit = false;

    // Shows the line read-only with the caption; acts only for "info". No lock.
    static int Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption);

    // "Ka&ydet": saves, opens the sub-lists and closes.
    void BitBtn1Click();
    void TablolariAc(bool state);
    // "Excel'e Çıkar" of the permission list.
    void exportPermissions();

    ChildList *permissions = nullptr;
    ChildList *bwh = nullptr;
    ChildList *lineFields = nullptr;
    ChildList *documents = nullptr;
    QTabWidget *PageControl1;
    RecordMark *mark;
    QPushButton *BitBtn1, *BitBtn2, *BitBtnExcel;
    CodeBox *cbUnit, *cbBusinessUnitSent, *cbBusinessUnitReceived, *cbStatisticalUoM, *cbCoo, *cbOrderType,
        *cbUnitDelivery, *cbIprUnit, *cbShippingPurpose;
    QLineEdit *edtLineNo;
    // The invoice the line belongs to.
    InvoiceRules::InvoiceContext invoice;

protected:
    void formShow() override;
    void formClose() override;

private:
    void buildLineTabs();
    void buildListTabs();
    int lineId() const;
    bool m_byId = false;
};
