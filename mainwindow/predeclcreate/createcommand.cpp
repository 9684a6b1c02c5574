/*
 * Carries the pre-declaration command of both tabs from the click to the finished record. Buttons
 * and menu entries lead to run(), which copies the remembered selection into the shared lists of
 * DM1, has the pre-checks turn it into findings and asks the user whether to go on. After a
 * creation showCreated() takes the new id and the type index from KayitID and KayitID2, the same
 * two fields that held the last selected master and line before the window opened.
 */
#include "mainwindow/predeclcreate/createcommand.h"
#include "mainwindow/predeclrecords.h"

#include "core/datamodule.h"
#include "core/gridmodel.h"
#include "core/locks/kilityonetimi.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/invoicepage.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "mainwindow/predeclcreate/prechecks.h"
#include "predeclarations/formSelected.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

const QString PreDeclarationCreateCommand::MsgNothingSelectedInvoices =
    QStringLiteral("Herhangibir Fatura/Fatura kalemi seçilmeden Ön Beyanname oluşturulma işlemine başlanılmaz.");
const QString PreDeclarationCreateCommand::MsgNothingSelectedJobOrders = QStringLiteral("Ön Beyanname oluşturulmadı...");

namespace {
// Position of the tab in the page control, so it has to follow a change of the tab order.
const int PreDeclarationTab = 2;

void addMenuItem(QTableView *view, const QString &caption, const std::function<void()> &run)
{
    // The view owns the action and is also the connection's context, so entry and callback end
    // together with the grid.
    auto *a = new QAction(caption, view);
    a->setObjectName(QStringLiteral("OnBeyanname"));
    QObject::connect(a, &QAction::triggered, view, run);
    view->addAction(a);
}

// "Seçileni Kaldır" of a tab also forgets the remembered lines.
void forgetOnClear(QWidget *page, const char *buttonName, LineSelectionMemory *memory)
{
    if (auto *b = page->findChild<QPushButton *>(QLatin1String(buttonName)))
        QObject::connect(b, &QPushButton::clicked, memory, &LineSelectionMemory::clear);
}
} // namespace

PreDeclarationCreateCommand::PreDeclarationCreateCommand(TfrmMain *main) : QObject(main), m_main(main)
{
    InvoicePage *inv = main->invoicePage();
    JobOrderPage *jo = main->jobOrderPage();
    // Both grids must already have their models here, because the memory connects to them in its
    // constructor.
    m_invoices = new LineSelectionMemory(inv->masterView(), inv->detailView(), QStringLiteral("InvoiceID"),
                                         QStringLiteral("InvoiceLineID"), this);
    m_jobOrders = new LineSelectionMemory(jo->masterView(), jo->detailView(), QStringLiteral("JobOrderID"),
                                          QStringLiteral("JobOrderLineID"), this);
    forgetOnClear(inv, "SpeedButton4", m_invoices);
    forgetOnClear(jo, "SpeedButton8", m_jobOrders);
    connect(inv->BitBtnOnBeyanname, &QPushButton::clicked, this, [this] { run(false); });
    connect(jo->BitBtnOnBeyanname, &QPushButton::clicked, this, [this] { run(true); });
    addMenuItem(inv->masterView(), QStringLiteral("Ön Beyanname"), [this] { run(false); });
    addMenuItem(inv->detailView(), QStringLiteral("Ön Beyanname için Seç"), [this] { run(false); });
    addMenuItem(jo->masterView(), QStringLiteral("Ön Beyanname"), [this] { run(true); });
    addMenuItem(jo->detailView(), QStringLiteral("Ön Beyanname"), [this] { run(true); });
    // exec() blocks until the window is closed, so run() can read the window's result right after
    // the call.
    showSelection = [](TfrmSelected &w) { w.exec(); };
}

void PreDeclarationCreateCommand::run(bool jobOrders)
{
    TDM1 &dm = *DM1;
    PreDeclarationPage *pd = m_main->preDeclarationPage();
    if (!dm.query(QStringLiteral("AQVLQ_PreDeclaration")).isOpen())
        pd->BitBtn22Click();
    // Ids of an earlier run must not survive, as both fields are read again at the end of this
    // one.
    dm.KayitID = 0;
    dm.KayitID2 = 0;
    // These are references: filling them fills the shared lists of DM1, while the lists of the
    // other tab keep their content.
    QList<int> &masters = jobOrders ? dm.jomaster : dm.master;
    QList<int> &details = jobOrders ? dm.jodetail : dm.detail;
    masters.clear();
    details.clear();

    PreDeclarationSelection sel;
    sel.jobOrders = jobOrders;
    {
        BusyCursor busy;
        (jobOrders ? m_main->jobOrderPage()->masterView() : m_main->invoicePage()->masterView())->setFocus();
        const LineSelectionMemory::Selection s = (jobOrders ? m_jobOrders : m_invoices)->collect();
        masters = s.masters;
        details = s.lines;
        dm.KayitID = s.lastMaster;
        dm.KayitID2 = s.lastLine;
    }
    // Lines alone are enough. One line selected under an unselected invoice leaves masters empty
    // and details with one id, and the command goes on.
    if (masters.isEmpty() && details.isEmpty()) {
        Ports::dialogs().information(jobOrders ? MsgNothingSelectedJobOrders : MsgNothingSelectedInvoices);
        return;
    }
    sel.masters = masters;
    sel.details = details;
    sel.direction = jobOrders ? dm.Jo_ProcessType : dm.Inv_InvType;
    if (jobOrders)
        sel.conditions = m_main->jobOrderPage()->lastLineConditions();

    TMessageError_Array_Tipi findings;
    try {
        BusyCursor busy;
        findings = jobOrders ? JobOrderPreChecks(sel).run() : InvoicePreChecks(masters, details, sel.direction).run();
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
        // Without findings there is no question to put, so a failed check ends the command before
        // a window opens.
        return;
    }
    bool created = false;
    // The findings inform but do not block: whatever they say, the user's answer decides.
    if (Ports::dialogs().confirm(PreDeclPreChecks::question(findings, jobOrders))) {
        dm.SecimModu = sel.modeName();
        dm.FormOnlyInfo = false;
        TfrmSelected w(m_main);
        w.lineConditions = sel.conditions;
        try {
            showSelection(w);
        } catch (const std::exception &e) {
            PageCommon::reportError(e);
        }
        // Read after the catch as well, so a pre-declaration created before an error is still
        // shown.
        created = w.onBeyannameOlusturuldu;
    }
    // The job orders are read again even when the user declined. The refresh has its own try, so
    // its failure does not keep showCreated() from running.
    if (jobOrders) {
        try {
            Dataset &jo = dm.query(QStringLiteral("AQVLQ_JobOrder"));
            if (jo.isOpen())
                jo.refresh();
        } catch (const std::exception &e) {
            PageCommon::reportError(e);
        }
    }
    if (created)
        showCreated(dm.KayitID, dm.KayitID2);
}

void PreDeclarationCreateCommand::showCreated(int id, int typeIndex)
{
    PreDeclarationPage *page = m_main->preDeclarationPage();
    m_main->pageControl()->setCurrentIndex(PreDeclarationTab);
    m_main->PageControl1Change();
    // The type is chosen before the query runs, because the list is limited to one type. An index
    // without a button would leave the former type in place.
    page->RadioGroup3->setItemIndex(typeIndex);
    page->BitBtn22Click();
    Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    // The new pre-declaration by its id: when the browser's criteria leave it
    // out, the browser shows it alone.
    try {
        PreDeclRecords::locate(pd, &DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine2")), id);
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
        return;
    }
    QTableView *view = page->masterView();
    GridModel *m = page->masterModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->value(r, QStringLiteral("PreDeclarationID")).toInt() == id) {
            view->clearSelection();
            view->setCurrentIndex(m->index(r, 0));
            view->selectRow(r);
            // r counts rows as the grid shows them, while the dataset counts its own; sourceRow()
            // translates between the two.
            pd.setCurrentRow(m->sourceRow(r));
            break;
        }
    }
    // The shared fields can be reset here because id came in by value.
    DM1->KayitID2 = 0;
    DM1->KayitID = 0;
    // Leaves before the lock is taken when no opener could use it.
    if (!WindowRegistry::hasOpener(QStringLiteral("TfrmPreDeclaration")))
        return;
    try {
        if (!KayitKilitle(KilitOnBeyanname, id))
            return;
        // The lock lives exactly as long as the window, also when it fails.
        struct Unlock {
            // Declared only after the lock was obtained, so a refused lock is not removed on the
            // way out.
            int id;
            ~Unlock() { KilitKaldir(KilitOnBeyanname, id, DM1->KullaniciId); }
        } unlock{id};
        WindowRegistry::open(QStringLiteral("TfrmPreDeclaration"), m_main);
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
    }
    // Reached after the lock is released, and also after a failed opening, since the catch above
    // does not return.
    page->showAfterEditing(id);
}
