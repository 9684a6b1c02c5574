#pragma once
// The two information dialogs: "Fatura Bilgilendirme" lists the job orders
// and pre-declarations of the invoice current in AQVLQ_Invoice, "İş Emri
// Bilgilendirme" the invoices and pre-declarations of the job order current
// in AQVLQ_JobOrder. A double click on a row hands the record back (its id
// in DM1->KayitID, its kind index in DM1->KayitID2, the flags and
// declCreateTime below) and closes the dialog.

#include "core/gridmodel.h"

#include <QDateTime>
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QTableView;

// The common frame: a header line, two lists and "&Kapat".
class TInformationDialog : public QDialog {
    Q_OBJECT
public:
    bool declarationSelect = false;
    QDateTime declCreateTime;
    QLabel *Panel1;
    QTableView *DBGrid1; // the job orders or the invoices
    QTableView *DBGrid2; // the pre-declarations
    Dataset *records() const { return m_records.get(); }
    Dataset *preDeclarations() const { return m_preDecls.get(); }

    // Double click on a pre-declaration row.
    void choosePreDeclaration(int row);

protected:
    TInformationDialog(QWidget *owner, const QString &name, const QString &caption, const QString &recordsCaption,
                       const QList<GridColumn> &recordColumns);
    // Fills the lists; false when the record could not be read.
    void fill(const QString &header, const QString &recordsSql, const QString &preDeclSql);
    // Double click on a row of the first list.
    virtual void chooseRecord(int row) = 0;
    QWidget *recordsBox() const { return m_recordsBox; }

    std::unique_ptr<Dataset> m_records;
    std::unique_ptr<Dataset> m_preDecls;
    GridModel *m_recordModel = nullptr;
    GridModel *m_preDeclModel = nullptr;

private:
    QWidget *m_recordsBox;
};

class TfrmInvoiceInformation : public TInformationDialog {
    Q_OBJECT
public:
    explicit TfrmInvoiceInformation(QWidget *owner = nullptr);
    bool joborderSelect = false;
    QCheckBox *CheckBox1; // "Silinmiş"
    // Lists the current invoice's records (the job orders again when "Silinmiş" changes).
    void load();

protected:
    void chooseRecord(int row) override;
    void showEvent(QShowEvent *event) override;

private:
    int m_invoiceId = 0;
    bool m_shown = false;
};

class TfrmJobOrderInformation : public TInformationDialog {
    Q_OBJECT
public:
    explicit TfrmJobOrderInformation(QWidget *owner = nullptr);
    bool invoiceSelect = false;
    void load();

protected:
    void chooseRecord(int row) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
