#pragma once
// The invoice and job-order record commands of the main window: open a
// record for updating under its record lock (table codes 10 and 11), soft
// delete and restore, the tariff-code check file of the selected invoices,
// the information dialogs and their jumps to the chosen record, and the
// related invoice and invoice line of a job-order line.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class InvoicePage;
class LineSelectionMemory;
class JobOrderPage;
class PreDeclarationPage;
class GridModel;
class QDateEdit;
class RadioGroup;
class QAction;
class QDateTime;
class QPushButton;
class QTableView;
class QWidget;
class TfrmMain;

class RecordCommands : public QObject {
    Q_OBJECT
public:
    RecordCommands(TfrmMain *main, InvoicePage *invoices, JobOrderPage *jobOrders, PreDeclarationPage *preDecls);

    // The button rows of the invoice and the job-order tab.
    QWidget *invoiceBar() const { return m_invoiceBar; }
    QWidget *jobOrderBar() const { return m_jobOrderBar; }

    // Invoice tab.
    QPushButton *BitBtn2;  // "Yeni Fatura"
    QPushButton *BitBtn3;  // "Güncelle" / "Gör"
    QPushButton *BitBtn4;  // "Sil" / "Geri Al"
    QPushButton *BitBtn32; // "Alan Kopyala"
    QPushButton *BitBtn37; // "Sorunlu GTIP'ler"
    QAction *F2, *AlanKopyalama1, *SorunluGtip1;
    // Job-order tab.
    QPushButton *BitBtn7;  // "Yeni İş Emri" (kept disabled)
    QPushButton *BitBtn8;  // "Güncelle" / "Gör"
    QPushButton *BitBtn9;  // "Sil" / "Geri Al"
    QPushButton *BitBtn30; // "RÖB Raporu"
    QAction *N23, *I1, *lgiliFaturaSatr1;
    // "RÖB Raporu": one action on both job-order views' pop-ups and behind
    // both of the tab's buttons.
    QAction *RBRaporu1;

    void DataChangeInvoice();
    void DataChangeJobOrder();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn37Click();
    // "Alan Kopyala": the field copy over the chosen invoices.
    void BitBtn32Click();
    void F2Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void N23Click();
    void I1Click();
    void lgiliFaturaSatr1Click();
    // "Fatura Bilgi" / "İşEmri Bilgi": the related job orders (invoices) and
    // pre-declarations of every listed invoice (job order), in two columns.
    void BitBtn33Click();
    void BitBtn34Click();

    // The selection of the invoice tab (rows, and lines selected under any
    // row) into DM1's master and detail lists; KayitID and KayitID2 follow
    // the last one collected.
    void collectInvoiceSelection();

    // After an information dialog: shows the chosen record in its tab and
    // opens it. kind is the index in KayitID2, id the record's id.
    void openChosenPreDeclaration(int id, int kind, const QDateTime &created);
    void openChosenJobOrder(int id, int direction, const QDateTime &arrived);
    void openChosenInvoice(int id, int direction, const QDateTime &arrived);

private:
    // What the invoice and the job-order tab's commands work on.
    struct Tab {
        QString query, key, lineKey, lineQuery;
        int lockCode = 0;
        int tabIndex = 0;
        QTableView *master = nullptr, *detail = nullptr;
        GridModel *masterModel = nullptr, *detailModel = nullptr;
        QTableView **lastView = nullptr; // the view that had the focus last
        RadioGroup *direction = nullptr;  // IM / EX
        QDateEdit *start = nullptr;       // the start of the date range
        std::function<void()> requery;
        std::function<bool()> rangeAllowed;
        std::function<void()> openWindow; // the record window on the current row
    };
    int focusedRow(const Tab &t) const;
    void rowState(const Tab &t, QPushButton *update, QPushButton *remove);
    // "Güncelle": the focused record (at the focused line from the line view) under its lock.
    void updateRecord(const Tab &t);
    void openRecord(const Tab &t, int lineId);
    void focus(const Tab &t, int id);
    void openChosen(const Tab &t, int id, int direction, const QDateTime &arrived);
    // The information dialogs: on the focused record of the master view; the choice opened after.
    bool positionFocused(const Tab &t);
    void openInformationChoice(bool declaration, bool record, const QDateTime &created, const Tab &recordTab);
    Tab m_invoiceTab, m_jobOrderTab;
    // The related-record counts of the listed invoices (or job orders) into two columns.
    void relatedCounts(const Tab &t, const QString &firstField, bool invoices);

    TfrmMain *m_main;
    InvoicePage *m_invoices;
    JobOrderPage *m_jobOrders;
    PreDeclarationPage *m_preDecls;
    QWidget *m_invoiceBar;
    QWidget *m_jobOrderBar;
    QTableView *m_lastInvoiceView;
    QTableView *m_lastJobOrderView;
    LineSelectionMemory *m_invoiceSelection;
};
