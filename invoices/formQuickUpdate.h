#pragma once
// The quick update window "Hızlı Güncelleme" of an invoice's lines, and the
// column choice "Alan Seçimi" of its spreadsheet import. The window holds
// one transaction from showing to closing (see QuickUpdate); "Ka&ydet",
// "&Kapat" and the close box decide whether it is committed.

#include "invoices/quickupdate.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

class TfrmDialogChkBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialogChkBox(QWidget *owner = nullptr);
    void addItem(const QString &text, bool checked);
    bool checked(const QString &text) const;
    // Shows the dialog modally; true when closed with "Tamam".
    bool Execute();
    QListWidget *CheckListBox1;
    QPushButton *BitBtnTamam, *BitBtnIptal;
};

class TfrmQuickUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQuickUpdate(QWidget *owner = nullptr);
    ~TfrmQuickUpdate() override;

    // The invoice whose lines are edited; the header is the current row of AQVLQ_Invoice.
    int InvoiceID = 0;

    QuickUpdate &lines() { return *m_lines; }
    // Opens the transaction and the lines (done when the window shows).
    void formShow();
    // "Ka&ydet", "&Kapat" and "Yükle".
    void saveClick();
    void closeClick();
    void importClick();
    void exportClick();
    // The highlights: save button, header boxes against the footer sums.
    void EditReFresh();

    QTableView *cxGrid1;
    QLineEdit *edtInvoiceNo, *edtInvoiceDate, *edtGUID, *edtGWeight, *edtNWeight, *edtPackages, *edtTotAmount,
        *edtGrossAmount;
    QLineEdit *edtOrigin, *edtCopyGross, *edtFirstRow;
    QPushButton *BitBtnKaydet, *BitBtnKapat, *BitBtnFob, *BitBtnWeights, *BitBtnNetToGross, *BitBtnGrossToNet,
        *BitBtnCopyGross, *BitBtnCopyOrigin, *BitBtnOriginInfo, *BitBtnBasket, *BitBtnExport, *BitBtnImport;
    QLabel *footerAmount, *footerGross, *footerNet, *footerStatQuantity;
    QProgressBar *ProgressBar1;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void finish(bool commit);
    void setBusy(bool busy);
    void saveLayout();
    void restoreLayout();

    QuickUpdate *m_lines;
    bool m_shown = false;
    bool m_closed = false;
};
