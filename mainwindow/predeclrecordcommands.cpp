/*
 * Connects the pre-declaration tab's buttons, menus and double-clicks to commands that open,
 * delete, copy or look up the record under the grid cursor. The current rows of the two grids
 * supply the ids, while m_focused decides whether "Güncelleme" opens a whole pre-declaration or
 * one line of it. The pre-declaration windows take their input from shared state, namely the
 * current row of the shared query and DM1->KayitID2, so both must be in place before
 * WindowRegistry::open runs. The copy window answers the same way, through OnBeyanKopyalaSonucu().
 */
#include "mainwindow/predeclrecordcommands.h"
#include "invoices/joborder_rules.h"
#include "mainwindow/predeclrecords.h"

#include "core/datamodule.h"
#include "core/gridmodel.h"
#include "core/locks/kilityonetimi.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predecldelete.h"
#include "predeclarations/relatedwindows.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace {
Dataset &preDeclarations()
{
    return DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
}

// The view is the action's parent and so deletes it. With the ActionsContextMenu policy the view
// builds its menu from its own actions, so addAction is enough to show the entry, in the order of
// the calls.
QAction *menuItem(QTableView *view, const char *name, const QString &caption)
{
    auto *a = new QAction(caption, view);
    a->setObjectName(QString::fromLatin1(name));
    view->addAction(a);
    return a;
}
} // namespace

// m_focused starts on the pre-declaration view, so "Güncelleme" has a view to work from before
// either grid has had the focus.
PreDeclarationRecordCommands::PreDeclarationRecordCommands(TfrmMain *main, PreDeclarationPage *page)
    : QObject(main), m_main(main), m_page(page), m_focused(page->masterView())
{
    QTableView *master = page->masterView();
    QTableView *detail = page->detailView();
    BitBtn23 = PageCommon::button(page, QStringLiteral("BitBtn23"), QStringLiteral("Güncelleme"));
    BitBtn24 = PageCommon::button(page, QStringLiteral("BitBtn24"), QStringLiteral("Sil"));
    BitBtn31 = PageCommon::button(page, QStringLiteral("BitBtn31"), QStringLiteral("Kopyala"));
    QHBoxLayout *bar = page->commandBar();
    bar->addWidget(BitBtn23);
    bar->addWidget(BitBtn24);
    bar->addWidget(BitBtn31);
    bar->addStretch();

    master->setContextMenuPolicy(Qt::ActionsContextMenu);
    detail->setContextMenuPolicy(Qt::ActionsContextMenu);
    OnBeyannameyiSil1 = menuItem(master, "OnBeyannameyiSil1", QStringLiteral("Ön Beyannameyi Sil"));
    Kopyala1 = menuItem(master, "Kopyala1", QStringLiteral("Kopyala"));
    N25 = menuItem(detail, "N25", QStringLiteral("İlgili Fatura"));
    N26 = menuItem(detail, "N26", QStringLiteral("İlgili Fatura Satırı"));
    N28 = menuItem(detail, "N28", QStringLiteral("İlgili İş Emri"));
    N29 = menuItem(detail, "N29", QStringLiteral("İlgili İşemri Satırı"));

    connect(BitBtn23, &QPushButton::clicked, this, &PreDeclarationRecordCommands::BitBtn23Click);
    // Delete and copy are tied to their menu actions, and only the actions are connected to the
    // handlers, so button and menu entry share one path.
    PageCommon::runsAction(BitBtn24, OnBeyannameyiSil1);
    PageCommon::runsAction(BitBtn31, Kopyala1);
    connect(OnBeyannameyiSil1, &QAction::triggered, this, &PreDeclarationRecordCommands::BitBtn24Click);
    connect(Kopyala1, &QAction::triggered, this, &PreDeclarationRecordCommands::BitBtn31Click);
    connect(N25, &QAction::triggered, this, &PreDeclarationRecordCommands::N25Click);
    connect(N26, &QAction::triggered, this, &PreDeclarationRecordCommands::N26Click);
    connect(N28, &QAction::triggered, this, &PreDeclarationRecordCommands::N28Click);
    connect(N29, &QAction::triggered, this, &PreDeclarationRecordCommands::N29Click);
    for (QTableView *v : {master, detail}) {
        v->installEventFilter(this);
        // The view is recorded first because BitBtn23Click reads m_focused to choose between
        // pre-declaration and line.
        connect(v, &QAbstractItemView::doubleClicked, this, [this, v] {
            m_focused = v;
            BitBtn23Click();
        });
    }
    enableCommands();
}

// Runs once, from the constructor, so the windows must have registered their openers before this
// object is built; one registered later leaves its command disabled.
void PreDeclarationRecordCommands::enableCommands()
{
    const bool window = WindowRegistry::hasOpener(PreDeclWindows::Window);
    BitBtn23->setEnabled(window);
    Kopyala1->setEnabled(WindowRegistry::hasOpener(PreDeclWindows::Copy));
    for (QAction *a : {N25, N26, N28, N29})
        a->setEnabled(RelatedWindows::available());
}

// Only a focus-in on one of the two grids changes m_focused. Clicking "Güncelleme" may take the
// focus away, but the grid last used stays remembered. The event is passed on, so the grid still
// handles it.
bool PreDeclarationRecordCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_page->masterView() || watched == m_page->detailView())
            m_focused = static_cast<QTableView *>(watched);
    }
    return QObject::eventFilter(watched, event);
}

// Gives 0 when no row is current; opening and deleting both take an id of 0 as nothing to do.
int PreDeclarationRecordCommands::focusedPreDeclaration() const
{
    const QModelIndex cur = m_page->masterView()->currentIndex();
    if (!cur.isValid())
        return 0;
    return m_page->masterModel()->value(cur.row(), QStringLiteral("PreDeclarationID")).toInt();
}

// Without a current line the result is an invalid QVariant, which reads as 0 or as an empty
// string. Callers therefore need just one test for "no line" and "field not filled".
QVariant PreDeclarationRecordCommands::lineValue(const QString &field) const
{
    const QModelIndex cur = m_page->detailView()->currentIndex();
    if (!cur.isValid())
        return {};
    return m_page->detailModel()->value(cur.row(), field);
}

// The steps depend on their order: the query is positioned first, then the lock is taken, then the
// line is handed over, and the window opens last. A pre-declaration that can't be found returns
// before any lock exists.
bool PreDeclarationRecordCommands::openPreDeclaration(int preDeclarationId, int lineId)
{
    if (preDeclarationId <= 0 || !WindowRegistry::hasOpener(PreDeclWindows::Window))
        return false;
    // Not in the browser's list: the pre-declaration alone.
    if (!PreDeclRecords::locate(preDeclarations(), nullptr, preDeclarationId))
        return false;
    // A refused lock returns before the guard below is created, so its destructor can't lift a
    // lock that this call did not get.
    if (!KayitKilitle(KilitOnBeyanname, preDeclarationId))
        return false;
    // The lock lives exactly as long as the window, also when it fails.
    struct Unlock {
        int id;
        ~Unlock() { KilitKaldir(KilitOnBeyanname, id, DM1->KullaniciId); }
    } unlock{preDeclarationId};
    // Carries the start line to the window. It is written on every opening, with 0 for "no line",
    // so opening from the pre-declaration view can't inherit a line id from an earlier one.
    DM1->KayitID2 = lineId > 0 ? lineId : 0;
    WindowRegistry::open(PreDeclWindows::Window, m_main);
    DM1->KayitID2 = 0;
    return true;
}

void PreDeclarationRecordCommands::BitBtn23Click()
{
    // Taken before the window opens, since locate may re-open the shared query meanwhile. It is
    // the row of the pre-declaration view even when a line is being opened.
    const int remembered = focusedPreDeclaration();
    int id = 0, line = 0;
    // Both ids come from the line's own row, so they belong together whatever row the other grid
    // stands on.
    if (m_focused == m_page->detailView()) {
        line = lineValue(QStringLiteral("PreDeclarationLineID")).toInt();
        id = lineValue(QStringLiteral("PreDeclarationID")).toInt();
        if (line <= 0)
            return;
    } else {
        if (m_page->masterModel()->rowCount() == 0)
            return;
        id = remembered;
    }
    // A false result is not reported here, and an exception ends in the error box; either way
    // control goes on to showAfterEditing.
    try {
        openPreDeclaration(id, line);
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
    }
    // The bulk sending opens one window after another without a query in between.
    m_page->showAfterEditing(remembered);
}

void PreDeclarationRecordCommands::BitBtn24Click()
{
    Dataset &pd = preDeclarations();
    // The pre-declaration the user stands on is the one checked and deleted.
    const int id = focusedPreDeclaration();
    bool deleted = false;
    // The tests run left to right, so the user is asked only when there is a row to delete.
    if (id > 0 && m_page->masterModel()->rowCount() > 0 && Ports::dialogs().confirm(PreDeclarationDelete::Question)) {
        BusyCursor busy;
        try {
            PreDeclarationDelete::remove(DM1->TovanDB, id);
            deleted = true;
        } catch (const PreDeclarationDelete::Refused &e) {
            Ports::dialogs().error(PreDeclarationDelete::failureMessage(e.text()));
        } catch (const DbError &e) {
            Ports::dialogs().error(PreDeclarationDelete::failureMessage(e.text()));
        }
    }
    // After a deletion the list is selected anew. In the other cases, a "no" to the question
    // included, the query is merely refreshed if it is open.
    try {
        if (deleted)
            m_page->OnBeyannameSelect();
        else if (pd.isOpen())
            pd.refresh();
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
    }
}

void PreDeclarationRecordCommands::BitBtn31Click()
{
    if (!WindowRegistry::hasOpener(PreDeclWindows::Copy) || m_page->masterModel()->rowCount() == 0)
        return;
    const QModelIndex cur = m_page->masterView()->currentIndex();
    // Grid row and query row can differ, so sourceRow translates first: grid row 0 may stand for
    // query row 7. With no current row the query stays where it is.
    if (cur.isValid())
        preDeclarations().setCurrentRow(m_page->masterModel()->sourceRow(cur.row()));
    // Emptied beforehand so that the result of an earlier copy can't be taken for this one.
    OnBeyanKopyalaSonucu() = {};
    WindowRegistry::open(PreDeclWindows::Copy, m_main);
    const PreDeclarationCopyResult result = OnBeyanKopyalaSonucu();
    if (!result.Kopyalandi)
        return;
    // The radio buttons must stand in the order of OnBeyanTurleri(), as the position in that list
    // becomes the item index; a type not in the list gives -1.
    m_page->RadioGroup3->setItemIndex(int(OnBeyanTurleri().indexOf(result.LocalPreDeclarationType)));
    const QDate today = Ports::clock().today();
    m_page->DateTimePicker6->setDate(today);
    // The dates span ten days back to today: on 15 March they are set to 5 and 15 March.
    // BitBtn22Click comes last so that it runs with all the new values.
    m_page->DateTimePicker5->setDate(today.addDays(-10));
    m_page->Edit1->clear();
    m_page->EditOnBeyannameYil->clear();
    m_page->EditOnBeyannameNo->clear();
    m_page->BitBtn22Click();
}

void PreDeclarationRecordCommands::N25Click()
{
    const QString guid = lineValue(QStringLiteral("invGUIDStr")).toString();
    if (guid.isEmpty() || !RelatedWindows::available())
        return;
    try {
        // The line holds the invoice's GUID, while the lock and the window need its id, hence the
        // look-up. An unknown GUID or a refused lock ends the command without opening anything.
        const auto invoice = JobOrderRules::invoiceOfGuid(DM1->TovanDB, guid);
        if (!invoice || !KayitKilitle(KilitFatura, invoice->invoiceId))
            return;
        RelatedWindows::invoice(QStringLiteral("edit"), invoice->invoiceId,
                                invoice->invoiceNo + QStringLiteral(" nolu İthalat Faturası... "));
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
    }
}

void PreDeclarationRecordCommands::N26Click()
{
    const int id = lineValue(QStringLiteral("InvoiceLineID")).toInt();
    if (id == 0 || !RelatedWindows::available())
        return;
    // The caption is built from the line's own texts: invoice "A12" and line "3" give "A12 nolu
    // İthalat Faturanın 3 Kalemi".
    RelatedWindows::invoiceLine(id, lineValue(QStringLiteral("InvoiceNoStr")).toString() + QStringLiteral(" nolu İthalat Faturanın ")
                                        + lineValue(QStringLiteral("InvoiceLineStr")).toString() + QStringLiteral(" Kalemi "));
}

void PreDeclarationRecordCommands::N28Click()
{
    const QString jo = lineValue(QStringLiteral("JobOrderIDStr")).toString().trimmed();
    if (jo.isEmpty() || !RelatedWindows::available())
        return;
    try {
        // The id arrives as text. Text that is not a number converts to 0, for which jobOrder
        // returns nothing, so the command simply ends.
        const auto found = PreDeclRecords::jobOrder(DM1->TovanDB, jo.toInt());
        if (!found)
            return;
        RelatedWindows::jobOrder(found->first, found->second + QStringLiteral("nolu İş Emri Görme..."));
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
    }
}

void PreDeclarationRecordCommands::N29Click()
{
    // A line without a job-order line reads as 0 here and opens nothing.
    const int id = lineValue(QStringLiteral("jobOrderLineID")).toInt();
    if (id == 0 || !RelatedWindows::available())
        return;
    RelatedWindows::jobOrderLine(id, lineValue(QStringLiteral("itemNoStr")).toString()
                                         + QStringLiteral("nolu İthalat İş Emri Kalemi Görme..."));
}
