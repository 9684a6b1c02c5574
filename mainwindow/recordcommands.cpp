/*
 * Connects the buttons, pop-up actions and double clicks of the invoice and job-order tabs to
 * commands on the chosen record. Both tabs share one set of helpers, driven by a Tab value that
 * holds the query name, key columns, views, models and lock code. An update runs from the focused
 * row through updateRecord to openRecord, which takes the record lock, runs the window and selects
 * the record again; a jump from an information dialog reaches the same openRecord once openChosen
 * has got the record listed. Commands and windows exchange values through DM1, by the current row
 * of the named query and fields such as KayitID2, so these have to be set before a window opens.
 */
#include "mainwindow/recordcommands.h"

#include "mainwindow/recordactions.h"
#include "core/datamodule.h"
#include "core/entry/entrydialog.h"
#include "core/entry/radiogroup.h"
#include "core/locks/kilityonetimi.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "invoices/formInvoice.h"
#include "invoices/formInvoiceLine.h"
#include "invoices/formJobOrder.h"
#include "invoices/joborder_rules.h"
#include "invoices/tariffcheck.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/invoicepage.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/predeclcreate/lineselection.h"
#include "reports/formInformation.h"
#include "core/ports/openwritten.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

namespace {
Dataset &query(const char *name) { return DM1->query(QString::fromLatin1(name)); }

// Used as page indexes of the main window's tab control, so the order here has to match the order
// of its pages.
enum TabIndex { TabFatura, TabIsEmri, TabOnBeyanname };

// Goes by the value's text, so a bool, a number and a string are read alike. Null, blank, "0" and
// "false" in any letter case are unset; everything else is set, for example 1, "True" or "x".
bool flagSet(const QVariant &v)
{
    const QString s = v.toString().trimmed().toLower();
    return !(v.isNull() || s.isEmpty() || s == u"0" || s == u"false");
}

// The row of the model whose column holds the id; -1 when none does.
int rowOf(const GridModel *m, const char *field, int id)
{
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->value(r, QString::fromLatin1(field)).toInt() == id)
            return r;
    }
    return -1;
}

void selectRow(QTableView *view, int row)
{
    // A row of -1, as rowOf gives for an id that is not listed, leaves the present selection
    // alone.
    if (row < 0)
        return;
    // Moves the current index together with the selection, because focusedRow goes by the current
    // index while other commands read the selected rows.
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Remembers which of a tab's two views had the focus last.
class FocusTracker : public QObject {
public:
    // The slot is the address of a pointer shared by the trackers of both views of a tab; it has
    // to stay valid for as long as events reach this filter.
    FocusTracker(QTableView *view, QTableView **slot, QObject *parent) : QObject(parent), m_view(view), m_slot(slot) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A click on a view that already has the focus sends no FocusIn, so mouse presses count as
        // well.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            *m_slot = m_view;
        // The event is only observed. Returning true would swallow it, and the view would neither
        // take the focus nor select a row.
        return false;
    }

private:
    QTableView *m_view;
    QTableView **m_slot;
};

void track(QTableView *view, QTableView **slot, QObject *parent)
{
    auto *t = new FocusTracker(view, slot, parent);
    view->installEventFilter(t);
    // Focus events go to the view itself but mouse presses go to its viewport, so the filter is
    // needed on both.
    view->viewport()->installEventFilter(t);
}
} // namespace

// The pages have to be complete when they are passed in: their views, models and selection models
// are read and connected here. Both Tab values are filled before the closing DataChange calls,
// which already use them.
RecordCommands::RecordCommands(TfrmMain *main, InvoicePage *invoices, JobOrderPage *jobOrders, PreDeclarationPage *preDecls)
    : QObject(main), m_main(main), m_invoices(invoices), m_jobOrders(jobOrders), m_preDecls(preDecls)
{
    // Until a view gets the focus the master view counts as the last one, so a first update opens
    // the record without a line.
    m_lastInvoiceView = invoices->masterView();
    m_lastJobOrderView = jobOrders->masterView();
    m_invoiceSelection = new LineSelectionMemory(invoices->masterView(), invoices->detailView(),
                                                 QStringLiteral("InvoiceID"), QStringLiteral("InvoiceLineID"), this);
    // The values follow the order in which Tab declares its members, so a member added or moved
    // there has to be added or moved in both lists here. The range check is negated because a
    // validate() result that tests true means the range is refused.
    m_invoiceTab = {QStringLiteral("AQVLQ_Invoice"), QStringLiteral("InvoiceID"), QStringLiteral("InvoiceLineID"),
                    QStringLiteral("AQVLQ_InvoiceLine2"), KilitFatura, TabFatura, invoices->masterView(),
                    invoices->detailView(), invoices->masterModel(), invoices->detailModel(), &m_lastInvoiceView,
                    invoices->RadioGroup1, invoices->DateTimePicker1,
                    [invoices] { invoices->BitBtn1Click(); },
                    [invoices] { return !InvoiceBrowser::validate(invoices->criteria()); },
                    [this] {
                        TfrmInvoice w(m_main);
                        w.YeniKayit = false;
                        EntryDialog::execModal(w);
                    }};
    m_jobOrderTab = {QStringLiteral("AQVLQ_JobOrder"), QStringLiteral("JobOrderID"), QStringLiteral("JobOrderLineID"),
                     QStringLiteral("AQVLQ_JobOrderLine2"), KilitIsEmri, TabIsEmri, jobOrders->masterView(),
                     jobOrders->detailView(), jobOrders->masterModel(), jobOrders->detailModel(), &m_lastJobOrderView,
                     jobOrders->RadioGroup2, jobOrders->DateTimePicker3,
                     [jobOrders] { jobOrders->BitBtn6Click(); },
                     [jobOrders] { return !JobOrderBrowser::validate(jobOrders->criteria()); },
                     [this] {
                         TfrmJobOrder w(m_main);
                         w.yeniKayit = false;
                         EntryDialog::execModal(w);
                     }};

    // Invoice tab.
    m_invoiceBar = new QWidget;
    BitBtn2 = PageCommon::button(m_invoiceBar, "BitBtn2", QStringLiteral("Yeni Fatura"));
    BitBtn3 = PageCommon::button(m_invoiceBar, "BitBtn3", QStringLiteral("Güncelle"));
    BitBtn4 = PageCommon::button(m_invoiceBar, "BitBtn4", QStringLiteral("Sil"));
    BitBtn32 = PageCommon::button(m_invoiceBar, "BitBtn32", QStringLiteral("Alan Kopyala"));
    BitBtn37 = PageCommon::button(m_invoiceBar, "BitBtn37", QStringLiteral("Sorunlu GTIP'ler"));
    auto *il = new QHBoxLayout(m_invoiceBar);
    il->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BitBtn2, BitBtn3, BitBtn4, BitBtn32, BitBtn37})
        il->addWidget(b);
    QTableView *invView = invoices->masterView();
    F2 = new QAction(QStringLiteral("Fatura için bilgilendirme..."), invView);
    F2->setObjectName(QStringLiteral("F2"));
    AlanKopyalama1 = new QAction(QStringLiteral("Alan Kopyalama"), invView);
    AlanKopyalama1->setEnabled(false);
    SorunluGtip1 = new QAction(QStringLiteral("Sorunlu GTİP'ler"), invView);
    invView->addAction(F2);
    invView->addAction(AlanKopyalama1);
    invView->addAction(SorunluGtip1);
    connect(BitBtn2, &QPushButton::clicked, this, &RecordCommands::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &RecordCommands::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &RecordCommands::BitBtn4Click);
    // These two buttons have no clicked connection of their own: runsAction ties them to the
    // action, and the action's triggered signal calls the handler.
    PageCommon::runsAction(BitBtn37, SorunluGtip1);
    PageCommon::runsAction(BitBtn32, AlanKopyalama1);
    connect(AlanKopyalama1, &QAction::triggered, this, &RecordCommands::BitBtn32Click);
    connect(SorunluGtip1, &QAction::triggered, this, &RecordCommands::BitBtn37Click);
    connect(F2, &QAction::triggered, this, &RecordCommands::F2Click);
    for (QTableView *v : {invoices->masterView(), invoices->detailView()}) {
        track(v, &m_lastInvoiceView, this);
        // Sets the last view itself, so updateRecord looks for a line only when the double click
        // was in the detail view.
        connect(v, &QTableView::doubleClicked, this, [this, v] {
            m_lastInvoiceView = v;
            BitBtn3Click();
        });
    }
    // The button states depend on the focused row, the number of selected rows and the flags in
    // the data, and each of these can change without the others. A view gets a new selection model
    // when its model is replaced, so the page's model must stay the same after this point.
    connect(invView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RecordCommands::DataChangeInvoice);
    connect(invView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RecordCommands::DataChangeInvoice);
    connect(invoices->masterModel(), &QAbstractItemModel::modelReset, this, &RecordCommands::DataChangeInvoice);
    connect(invoices->masterModel(), &QAbstractItemModel::dataChanged, this, &RecordCommands::DataChangeInvoice);

    // Job-order tab.
    m_jobOrderBar = new QWidget;
    BitBtn7 = PageCommon::button(m_jobOrderBar, "BitBtn7", QStringLiteral("Yeni İş Emri"));
    BitBtn8 = PageCommon::button(m_jobOrderBar, "BitBtn8", QStringLiteral("Güncelle"));
    BitBtn9 = PageCommon::button(m_jobOrderBar, "BitBtn9", QStringLiteral("Sil"));
    BitBtn30 = PageCommon::button(m_jobOrderBar, "BitBtn30", QStringLiteral("RÖB Raporu"));
    BitBtn7->setEnabled(false); // job orders come from the operating firm
    // This is only the starting state: rowState enables the button again for a focused job order
    // that was not received.
    BitBtn9->setEnabled(false);
    auto *jl = new QHBoxLayout(m_jobOrderBar);
    jl->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BitBtn7, BitBtn8, BitBtn9, BitBtn30})
        jl->addWidget(b);
    QTableView *joView = jobOrders->masterView();
    N23 = new QAction(QStringLiteral("İş Emri için bilgilendirme..."), joView);
    N23->setObjectName(QStringLiteral("N23"));
    joView->addAction(N23);
    QTableView *jolView = jobOrders->detailView();
    I1 = new QAction(QStringLiteral("İlgili Fatura"), jolView);
    I1->setObjectName(QStringLiteral("I1"));
    lgiliFaturaSatr1 = new QAction(QStringLiteral("İlgili Fatura Satırı"), jolView);
    lgiliFaturaSatr1->setObjectName(QStringLiteral("lgiliFaturaSatr1"));
    jolView->addAction(I1);
    jolView->addAction(lgiliFaturaSatr1);
    // The report of the selected job orders, on both views, with the tab's buttons.
    RBRaporu1 = new QAction(QStringLiteral("RÖB Raporu"), this);
    RBRaporu1->setObjectName(QStringLiteral("RBRaporu1"));
    joView->addAction(RBRaporu1);
    jolView->addAction(RBRaporu1);
    PageCommon::runsAction(BitBtn30, RBRaporu1);
    PageCommon::runsAction(jobOrders->BitBtn30, RBRaporu1);
    connect(BitBtn8, &QPushButton::clicked, this, &RecordCommands::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &RecordCommands::BitBtn9Click);
    connect(N23, &QAction::triggered, this, &RecordCommands::N23Click);
    connect(I1, &QAction::triggered, this, &RecordCommands::I1Click);
    connect(lgiliFaturaSatr1, &QAction::triggered, this, &RecordCommands::lgiliFaturaSatr1Click);
    for (QTableView *v : {jobOrders->masterView(), jobOrders->detailView()}) {
        track(v, &m_lastJobOrderView, this);
        connect(v, &QTableView::doubleClicked, this, [this, v] {
            m_lastJobOrderView = v;
            BitBtn8Click();
        });
    }
    connect(joView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RecordCommands::DataChangeJobOrder);
    connect(joView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RecordCommands::DataChangeJobOrder);
    connect(jobOrders->masterModel(), &QAbstractItemModel::modelReset, this, &RecordCommands::DataChangeJobOrder);
    connect(jobOrders->masterModel(), &QAbstractItemModel::dataChanged, this, &RecordCommands::DataChangeJobOrder);
    // Sets the first button states, since no signal has reached the two handlers yet.
    DataChangeInvoice();
    DataChangeJobOrder();
}

// Returns a row of the dataset, for Dataset::value and setCurrentRow, and not the row shown in the
// view; sourceRow converts between them. Without a current index the result is -1, which callers
// have to check.
int RecordCommands::focusedRow(const Tab &t) const
{
    const QModelIndex cur = t.master->currentIndex();
    return cur.isValid() ? t.masterModel->sourceRow(cur.row()) : -1;
}

// Reads the flags by row number and leaves the dataset's current row where it is, so a selection
// signal arriving in the middle of a command does not move it.
void RecordCommands::rowState(const Tab &t, QPushButton *update, QPushButton *remove)
{
    const Dataset &ds = DM1->query(t.query);
    const int row = focusedRow(t);
    if (!ds.isOpen() || row < 0) {
        update->setEnabled(false);
        remove->setEnabled(false);
        return;
    }
    // Sent by the operating firm: viewed, never deleted; deleted: only restored.
    const bool received = flagSet(ds.value(row, QStringLiteral("fromCustomer")));
    const bool deleted = !received && flagSet(ds.value(row, QStringLiteral("deleted")));
    // With fromCustomer set, removal is off and the other button reads "Gör". With only deleted
    // set, removal reads "Geri Al" and updating is off. With neither set, both are on as "Sil" and
    // "Güncelle".
    remove->setEnabled(!received);
    remove->setText(deleted ? QStringLiteral("Geri Al") : QStringLiteral("Sil"));
    update->setEnabled(!deleted);
    update->setText(received ? QStringLiteral("Gör") : QStringLiteral("Güncelle"));
}

void RecordCommands::DataChangeInvoice()
{
    const int selected = int(m_invoices->masterView()->selectionModel()->selectedRows().size());
    // Also enabled with no row selected; F2Click then returns through positionFocused if no row
    // has the focus.
    F2->setEnabled(selected < 2);
    // The field copy needs at least two selected invoices and a registered opener for its window.
    AlanKopyalama1->setEnabled(selected > 1 && WindowRegistry::hasOpener(QStringLiteral("TfrmInvoiceFieldCopy")));
    rowState(m_invoiceTab, BitBtn3, BitBtn4);
}

void RecordCommands::DataChangeJobOrder()
{
    N23->setEnabled(m_jobOrders->masterView()->selectionModel()->selectedRows().size() < 2);
    rowState(m_jobOrderTab, BitBtn8, BitBtn9);
}

void RecordCommands::updateRecord(const Tab &t)
{
    Dataset &ds = DM1->query(t.query);
    const int row = focusedRow(t);
    if (!ds.isOpen() || ds.isEmpty() || row < 0)
        return;
    // openRecord takes the id from the dataset's current row, so the focused row has to become the
    // current one first.
    ds.setCurrentRow(row);
    // A double click gets here without passing the disabled button, so deleted records are turned
    // away here too.
    if (ds.boolean(QStringLiteral("deleted")))
        return;
    int lineId = 0;
    if (*t.lastView == t.detail) {
        // From the line view: the record opens at that line.
        const QModelIndex line = t.detail->currentIndex();
        if (!line.isValid())
            return;
        // The model's value() takes the row as shown in the view, so unlike the dataset access
        // above this needs no sourceRow.
        lineId = t.detailModel->value(line.row(), t.lineKey).toInt();
    }
    openRecord(t, lineId);
}

// Expects the dataset to stand on the record to open. A lineId of 0 opens the record without going
// to a line.
void RecordCommands::openRecord(const Tab &t, int lineId)
{
    // Kept in a local because the current row may be a different one after the window has closed,
    // and the record is selected again by this id.
    const int id = DM1->query(t.query).integer(t.key);
    // The lock comes before the window and before the DM1 fields are set; when it is refused,
    // nothing opens.
    if (!KayitKilitle(t.lockCode, id))
        return;
    DM1->FormOnlyInfo = false;
    DM1->KayitID2 = lineId;
    t.openWindow(); // the window removes the lock when it closes
    // Cleared so that the next window does not start at this line.
    DM1->KayitID2 = 0;
    focus(t, id);
}

// Finds the record by its id, since its row may have changed after a requery. If it is no longer
// listed, the selection stays as it is.
void RecordCommands::focus(const Tab &t, int id)
{
    for (int r = 0; r < t.masterModel->rowCount(); ++r) {
        if (t.masterModel->value(r, t.key).toInt() == id) {
            selectRow(t.master, r);
            break;
        }
    }
    // Called directly because selecting the row that is already current and selected sends no
    // signal, although its flags may have changed.
    if (t.tabIndex == TabFatura)
        DataChangeInvoice();
    else
        DataChangeJobOrder();
}

// Widens what the tab lists step by step until the record is in it: the tab, the direction, the
// start date, and last a query for this one id. It then opens the record as an update would.
void RecordCommands::openChosen(const Tab &t, int id, int direction, const QDateTime &arrived)
{
    m_main->pageControl()->setCurrentIndex(t.tabIndex);
    m_main->PageControl1Change();
    if (t.direction->itemIndex() != direction) {
        t.direction->setItemIndex(direction);
        t.requery();
    }
    Dataset &ds = DM1->query(t.query);
    // The start date only ever moves back. With a start of 10 May and a record of 3 May it becomes
    // 3 May; if the range is then not allowed there is no requery, and a record still missing is
    // read by its id below.
    if (arrived.isValid() && t.start->date() > arrived.date()) {
        t.start->setDate(arrived.date());
        if (t.rangeAllowed())
            t.requery();
    }
    if (!ds.isOpen() || !ds.locate(t.key, id)) {
        // Outside the browser's range: the record is listed by its id.
        if (!EntryDialog::openById(ds, id))
            return;
        Dataset &lines = DM1->query(t.lineQuery);
        lines.close();
        // The lines have to be read for the same record, as the line query still holds another
        // selection. For id 42 on the invoice tab the condition becomes InvoiceID = 42.
        lines.setSql(QStringLiteral("SELECT * FROM %1 WITH(NOLOCK) WHERE %2 = %3").arg(lines.baseTable(), t.key).arg(id));
        try {
            lines.open();
        } catch (const DbError &e) {
            // A failure here concerns only the line list; it is reported and the record is still
            // opened.
            Ports::dialogs().error(e.text());
        }
        if (!ds.locate(t.key, id))
            return;
    }
    focus(t, id);
    // Selecting the row sends signals whose handlers may use the dataset, and openRecord reads the
    // id from the current row, so the row is set again just before the call.
    ds.locate(t.key, id);
    openRecord(t, 0);
}

// ---- invoices ------------------------------------------------------------------------

void RecordCommands::BitBtn2Click()
{
    // No lock is taken, because a new invoice has no id yet.
    DM1->FormOnlyInfo = false;
    DM1->KayitID2 = 0;
    TfrmInvoice w(m_main);
    w.YeniKayit = true;
    EntryDialog::execModal(w);
}

void RecordCommands::BitBtn3Click()
{
    updateRecord(m_invoiceTab);
}

void RecordCommands::openChosenInvoice(int id, int direction, const QDateTime &arrived)
{
    openChosen(m_invoiceTab, id, direction, arrived);
}

void RecordCommands::BitBtn4Click()
{
    Dataset &inv = query("AQVLQ_Invoice");
    const QModelIndexList selected = m_invoices->masterView()->selectionModel()->selectedRows();
    // Anything but exactly one selected row ends here, an empty selection included.
    if (selected.size() != 1) {
        Ports::dialogs().error(QStringLiteral("Birden fazla kayıt Silemezsiniz !! "));
        return;
    }
    // The command acts on the one selected invoice, whichever row has the focus.
    const int row = m_invoices->masterModel()->sourceRow(selected.first().row());
    if (!inv.isOpen() || row < 0)
        return;
    inv.setCurrentRow(row);
    const QString no = inv.text(QStringLiteral("InvoiceNo"));
    if (inv.boolean(QStringLiteral("fromCustomer"))) {
        Ports::dialogs().error(no + QStringLiteral(" nolu Fatura Harvane tarafından gönderilmiş bir faturadır. İşlem yapazsınız !! "));
        return;
    }
    // The stored flag decides the direction: an invoice not yet deleted is offered for deletion
    // and written as true, a deleted one is offered for restoring and written as false.
    const bool restoring = inv.boolean(QStringLiteral("deleted"));
    const QString question = restoring ? no + QStringLiteral(" nolu Faturayı Gerimi almak istiyor musunuz ?")
                                       : no + QStringLiteral(" nolu Faturayı Silmek İstiyor musunuz ?");
    const int id = inv.integer(QStringLiteral("InvoiceID"));
    if (Ports::dialogs().confirm(question)) {
        try {
            RecordActions::setInvoiceDeleted(DM1->TovanDB, id, !restoring);
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    }
    // Runs after a refusal or a failed write as well, so the list shows what the database holds;
    // the id read earlier finds the row again.
    try {
        inv.refresh();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    focus(m_invoiceTab, id);
}

void RecordCommands::collectInvoiceSelection()
{
    const LineSelectionMemory::Selection sel = m_invoiceSelection->collect();
    TDM1 &dm = *DM1;
    dm.master = sel.masters;
    dm.detail = sel.lines;
    dm.KayitID = sel.lastMaster;
    dm.KayitID2 = sel.lastLine;
}

void RecordCommands::BitBtn32Click()
{
    collectInvoiceSelection();
    DM1->KayitID2 = 0;
    // Lines alone are enough, since they can be selected without their invoice.
    if (DM1->master.isEmpty() && DM1->detail.isEmpty()) {
        Ports::dialogs().error(QStringLiteral("Herhangibir Fatura/Fatura kalemi seçilmeden Alan Kopyala işlemine başlanılmaz."));
        return;
    }
    WindowRegistry::open(QStringLiteral("TfrmInvoiceFieldCopy"), m_main);
}

void RecordCommands::BitBtn37Click()
{
    collectInvoiceSelection();
    QList<int> invoices = DM1->master;
    // Only lines chosen: their invoice is checked.
    if (invoices.isEmpty() && !DM1->detail.isEmpty())
        invoices << DM1->KayitID;
    // The line picked by the collection is no line to open.
    DM1->KayitID2 = 0;
    if (invoices.isEmpty()) {
        Ports::dialogs().error(QStringLiteral("Herhangibir Fatura seçilmeden Sorunlu GTIP kontrolü yapılamaz."));
        return;
    }
    QString file;
    try {
        // Limited to the try block, so the cursor is back to normal before an error dialog
        // appears, also after an exception.
        BusyCursor busy;
        const QStringList report = TariffCheck::report(TariffCheck::readInvoices(invoices), TariffCheck::masterDataPart);
        file = TariffCheck::write(DM1->AppPath, report);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // An empty file name is how write() reports that it could not create the file.
    if (file.isEmpty()) {
        Ports::dialogs().error(QStringLiteral("HATA: ") + DM1->AppPath + QStringLiteral("FMD_GTIP_Kontrol.txt dosyası yazılamadı."));
        return;
    }
    Ports::openWritten(file);
}

// Besides checking, this makes the focused record the dataset's current row for the dialog that
// follows. It refuses when the line view had the focus last.
bool RecordCommands::positionFocused(const Tab &t)
{
    Dataset &ds = DM1->query(t.query);
    const int row = focusedRow(t);
    if (*t.lastView != t.master || !ds.isOpen() || ds.isEmpty() || row < 0)
        return false;
    ds.setCurrentRow(row);
    return true;
}

void RecordCommands::openInformationChoice(bool declaration, bool record, const QDateTime &created, const Tab &recordTab)
{
    // The dialog leaves its choice in these two fields, and KayitID2 elsewhere means the line to
    // open. Both are therefore copied and cleared before the jump, also when nothing was chosen.
    const int id = DM1->KayitID, kind = DM1->KayitID2;
    DM1->KayitID = 0;
    DM1->KayitID2 = 0;
    if (declaration)
        openChosenPreDeclaration(id, kind, created);
    else if (record)
        openChosen(recordTab, id, kind, created);
}

void RecordCommands::F2Click()
{
    if (!positionFocused(m_invoiceTab))
        return;
    TfrmInvoiceInformation d(m_main);
    EntryDialog::execModal(d);
    // The dialog object has to live until here, as its choice is read after it closes. From an
    // invoice the related record is a job order, hence the other tab; N23Click goes the opposite
    // way.
    openInformationChoice(d.declarationSelect, d.joborderSelect, d.declCreateTime, m_jobOrderTab);
}

// ---- job orders ------------------------------------------------------------------------

void RecordCommands::BitBtn8Click()
{
    updateRecord(m_jobOrderTab);
}

void RecordCommands::openChosenJobOrder(int id, int direction, const QDateTime &arrived)
{
    openChosen(m_jobOrderTab, id, direction, arrived);
}

void RecordCommands::BitBtn9Click()
{
    Dataset &jo = query("AQVLQ_JobOrder");
    // Goes by the focused row, while the invoice command goes by the one selected row.
    const int row = focusedRow(m_jobOrderTab);
    if (!jo.isOpen() || jo.isEmpty() || row < 0)
        return;
    jo.setCurrentRow(row);
    const QString no = jo.text(QStringLiteral("HVTJobOrderID"));
    if (jo.boolean(QStringLiteral("fromCustomer"))) {
        Ports::dialogs().error(no + QStringLiteral(" nolu İşemri Harvane tarafından gönderilmiş bir İşemrdir. İşlem yapamazsınız !! "));
        return;
    }
    const bool restoring = jo.boolean(QStringLiteral("deleted"));
    const QString question = restoring ? no + QStringLiteral(" nolu iş emrini GERİ almak istiyor sunuz ?")
                                       : no + QStringLiteral(" nolu iş emrini SİLMEK İstiyor musunuz ?");
    const int id = jo.integer(QStringLiteral("JobOrderID"));
    if (Ports::dialogs().confirm(question)) {
        try {
            // A restore brings back the lines and partners that a cancel marked with the job order.
            RecordActions::setJobOrderDeleted(DM1->TovanDB, id, !restoring);
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    }
    // Runs the page's own query again, whatever the answer was. If the job order no longer meets
    // the criteria, focus() finds no row and leaves the selection alone.
    m_jobOrders->BitBtn6Click();
    focus(m_jobOrderTab, id);
}

void RecordCommands::N23Click()
{
    if (!positionFocused(m_jobOrderTab))
        return;
    TfrmJobOrderInformation d(m_main);
    EntryDialog::execModal(d);
    openInformationChoice(d.declarationSelect, d.invoiceSelect, d.declCreateTime, m_invoiceTab);
}

// Follows the same steps as openChosen, written out because the pre-declaration page has no Tab
// value.
void RecordCommands::openChosenPreDeclaration(int id, int kind, const QDateTime &created)
{
    QTabWidget *tabs = m_main->pageControl();
    tabs->setCurrentIndex(TabOnBeyanname);
    m_main->PageControl1Change();
    // A negative kind leaves the page's present choice as it is.
    if (kind >= 0 && m_preDecls->RadioGroup3->itemIndex() != kind) {
        m_preDecls->RadioGroup3->setItemIndex(kind);
        m_preDecls->BitBtn22Click();
    }
    Dataset &pd = query("AQVLQ_PreDeclaration");
    if (created.isValid() && m_preDecls->DateTimePicker5->date() > created.date()) {
        m_preDecls->DateTimePicker5->setDate(created.date());
        // Only a range of at most 31 days is queried. From 1 March to 1 April is 31 and runs; a
        // start one day earlier gives 32 and does not, so a record that is not listed is read by
        // its id below.
        if (m_preDecls->DateTimePicker5->date().daysTo(m_preDecls->DateTimePicker6->date()) <= 31)
            m_preDecls->BitBtn22Click();
    }
    if (!pd.isOpen() || !pd.locate(QStringLiteral("PreDeclarationID"), id)) {
        try {
            pd.close();
            // This replaces the list by the single record, so the page shows just that row until
            // its next query.
            pd.setSql(QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID = %1").arg(id));
            pd.open();
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
            return;
        }
        if (!pd.locate(QStringLiteral("PreDeclarationID"), id))
            return;
    }
    selectRow(m_preDecls->masterView(), rowOf(m_preDecls->masterModel(), "PreDeclarationID", id));
    pd.locate(QStringLiteral("PreDeclarationID"), id);
    // Checked before locking: without an opener the record is only shown in the list and no lock
    // is taken.
    if (!WindowRegistry::hasOpener(QStringLiteral("TfrmPreDeclaration")))
        return;
    // The pre-declaration is opened under its lock, as from its own tab.
    if (!KayitKilitle(KilitOnBeyanname, id))
        return;
    DM1->KayitID2 = 0;
    WindowRegistry::open(QStringLiteral("TfrmPreDeclaration"), m_main);
    // The lock is removed here, after the open call returns, whereas openRecord leaves that to the
    // window.
    KilitKaldir(KilitOnBeyanname, id, DM1->KullaniciId);
    m_preDecls->showAfterEditing(id);
}

void RecordCommands::relatedCounts(const Tab &t, const QString &firstField, bool invoices)
{
    Dataset &ds = DM1->query(t.query);
    if (!ds.isOpen())
        return;
    const int n = ds.recordCount();
    QProgressBar *bar = m_main->ProgressBar1;
    bar->setRange(0, std::max(0, n - 1));
    BusyCursor busy;
    QList<int> ids;
    ids.reserve(n);
    // The ids are collected in dataset row order, so position r in the list stands for row r when
    // the counts are assigned below.
    for (int r = 0; r < n; ++r)
        ids << ds.value(r, t.key).toInt();
    RecordActions::RelatedCounts counts;
    try {
        // The bar runs from 0 to n - 1 while the callback counts from 1: with 5 records, counted
        // values 1 to 5 become 0 to 4.
        const auto progress = [bar](int counted) { bar->setValue(counted - 1); };
        counts = invoices ? RecordActions::invoiceCounts(DM1->TovanDB, ids, progress)
                          : RecordActions::jobOrderCounts(DM1->TovanDB, ids, progress);
    } catch (const DbError &e) {
        // The columns are filled only after both counts have succeeded, so on an error they keep
        // what they showed before.
        bar->setValue(0);
        Ports::dialogs().error(e.text());
        return;
    }
    QHash<int, QVariant> a, b;
    for (int r = 0; r < n; ++r) {
        // The counts are turned from record ids to row numbers. An id without related records is
        // absent from the hash, and value() then gives 0.
        a.insert(r, counts.first.value(ids.at(r)));
        b.insert(r, counts.second.value(ids.at(r)));
    }
    t.masterModel->setColumnValues(firstField, a);
    t.masterModel->setColumnValues(QStringLiteral("preDeclCountStr"), b);
    // Makes both columns visible once they hold values.
    for (const QString &f : {firstField, QStringLiteral("preDeclCountStr")})
        t.master->setColumnHidden(t.masterModel->columnOf(f), false);
    bar->setValue(0);
}

void RecordCommands::BitBtn33Click()
{
    relatedCounts(m_invoiceTab, QStringLiteral("jobOrderCountStr"), true);
}

void RecordCommands::BitBtn34Click()
{
    relatedCounts(m_jobOrderTab, QStringLiteral("invCountStr"), false);
}

void RecordCommands::I1Click()
{
    const QModelIndex line = m_jobOrders->detailView()->currentIndex();
    if (!line.isValid())
        return;
    const QString guid = m_jobOrders->detailModel()->value(line.row(), QStringLiteral("invGUID")).toString();
    try {
        const auto invoice = JobOrderRules::invoiceOfGuid(DM1->TovanDB, guid);
        // No invoice for this GUID ends the command without a message.
        if (!invoice)
            return;
        const int id = invoice->invoiceId;
        // The invoice opens for editing, so its lock is needed first; if it is refused, nothing
        // opens.
        if (!KayitKilitle(KilitFatura, id))
            return;
        TfrmInvoice::Edit(QStringLiteral("edit"), QString(), id, invoice->invoiceNo + QStringLiteral(" nolu İthalat Faturası... "));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

void RecordCommands::lgiliFaturaSatr1Click()
{
    const QModelIndex line = m_jobOrders->detailView()->currentIndex();
    if (!line.isValid())
        return;
    const QString guid = m_jobOrders->detailModel()->value(line.row(), QStringLiteral("invGUID")).toString();
    const QVariant lineNo = m_jobOrders->detailModel()->value(line.row(), QStringLiteral("line_No"));
    try {
        // The GUID identifies the invoice and the number the line within it, so both are needed to
        // find the invoice line.
        const auto l = JobOrderRules::invoiceLineOf(DM1->TovanDB, guid, lineNo);
        if (!l)
            return;
        // Opened as "info" and not as "edit", and unlike I1Click without taking a lock.
        TfrmInvoiceLine::Edit(QStringLiteral("info"), QString(), l->invoiceLineId,
                              l->invoiceNo + QStringLiteral(" nolu İthalat Faturanın ") + QString::number(l->lineNo)
                                  + QStringLiteral(" Kalemi "));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}
