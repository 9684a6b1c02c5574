/*
 * Runs the report on the job orders and lines picked on the job-order page, started by an action.
 * The selection travels through the shared data module, so it is stored there first, then the
 * job-order dataset is moved to the focused row, and the report window is built last. An empty
 * selection ends in a message instead of a window.
 */
#include "mainwindow/robreportcommand.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "mainwindow/gridmodel.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/predeclcreate/createcommand.h"
#include "mainwindow/recordcommands.h"
#include "reports/formROBRapor.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

const QString RobReportCommand::MsgNothingSelected = QStringLiteral("Seçilmiş herhangi bir iş emri bulunamadı...");

RobReportCommand::RobReportCommand(TfrmMain *main) : QObject(main), m_main(main)
{
    showReport = [](TfrmSelectedROBReport &w) { w.exec(); };
    connect(main->recordCommands()->RBRaporu1, &QAction::triggered, this, &RobReportCommand::run);
}

void RobReportCommand::run()
{
    TDM1 &dm = *DM1;
    JobOrderPage *page = m_main->jobOrderPage();
    // The selection as the pre-declaration command remembers it: lines
    // selected under every job order count.
    auto *create = m_main->findChild<PreDeclarationCreateCommand *>();
    if (!create)
        return;
    const LineSelectionMemory::Selection s = create->jobOrderSelection()->collect();
    // Stored before the emptiness test, so an empty selection also replaces what an earlier run
    // left.
    dm.jomaster = s.masters;
    dm.jodetail = s.lines;
    dm.KayitID = s.lastMaster;
    dm.KayitID2 = s.lastLine;
    if (s.masters.isEmpty() && s.lines.isEmpty()) {
        Ports::dialogs().information(MsgNothingSelected);
        return;
    }
    // The report works on the job order focused in the browser.
    const QModelIndex focused = page->masterView()->currentIndex();
    Dataset &jobOrders = dm.query(QStringLiteral("AQVLQ_JobOrder"));
    // sourceRow turns the view's row into the dataset's; without a focused row the dataset stays
    // where it is.
    if (focused.isValid() && jobOrders.isOpen())
        jobOrders.setCurrentRow(page->masterModel()->sourceRow(focused.row()));
    TfrmSelectedROBReport w(m_main);
    w.lineConditions = page->lastLineConditions();
    try {
        showReport(w);
    } catch (const std::exception &e) {
        // The focus returns to the list after a failure too.
        PageCommon::reportError(e);
    }
    page->masterView()->setFocus();
}
