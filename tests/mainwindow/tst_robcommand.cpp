// The job-order tab's "RÖB Raporu": the selected job orders and lines it
// hands over, the refusal without a selection, and the report of the job
// order current in the browser.

#include "core/windows/windowregistry.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/robreportcommand.h"
#include "reports/formROBRapor.h"
#include "tests/predeclarations/predeclfixture.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

class TestRobCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectionOfSeveralJobOrders();
};

void TestRobCommand::selectionOfSeveralJobOrders()
{
    PreDeclFixture f;
    WindowRegistry::clear();
    f.invoice("F1");
    const int a = f.jobOrder("HVT-A");
    const int b = f.jobOrder("HVT-B");
    const int a1 = f.jobOrderLine(a, 1, "G-F1", 1);
    const int a2 = f.jobOrderLine(a, 2, "G-F1", 1);
    const int b1 = f.jobOrderLine(b, 1, "G-F1", 1);
    f.insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", a1}, {"refRegistrationNo", "REF-A1"}, {"deleted", 0}});
    f.insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", b1}, {"refRegistrationNo", "REF-B1"}, {"deleted", 0}});
    f.db().execute("UPDATE VLQ_JobOrder SET messageTime = '2024-03-14 09:00:00.000', JobOrderDate = '2024-03-14 09:00:00.000'");
    f.dm().SuperKullanici = 1;
    TfrmMain w(nullptr, "Valdrest");
    w.show();
    w.pageControl()->setCurrentIndex(1);
    w.PageControl1Change();
    f.fx->ports.dialogs->shown.clear();
    JobOrderPage *p = w.jobOrderPage();
    auto *command = w.findChild<RobReportCommand *>();
    QVERIFY(command);
    int shownRows = -1;
    QStringList refs;
    command->showReport = [&](TfrmSelectedROBReport &report) {
        report.show(); // showing runs the report
        shownRows = report.dataset().recordCount();
        for (int r = 0; r < shownRows; ++r)
            refs << report.dataset().value(r, "refRegistrationNo").toString();
    };

    // Nothing selected: every place of the command runs it and is refused alike.
    p->masterView()->clearSelection();
    p->detailView()->clearSelection();
    QList<std::function<void()>> places;
    for (QPushButton *b : w.pageControl()->widget(1)->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("RÖB Raporu"))
            places << [b] { b->click(); };
    for (QTableView *v : {p->masterView(), p->detailView()})
        for (QAction *a : v->actions())
            if (a->text() == QStringLiteral("RÖB Raporu"))
                places << [a] { a->trigger(); };
    QCOMPARE(places.size(), 4); // the tab's two buttons and both views' pop-ups
    for (const auto &press : places) {
        f.fx->ports.dialogs->shown.clear();
        press();
        QCOMPARE(f.fx->ports.dialogs->last(), RobReportCommand::MsgNothingSelected);
    }
    QCOMPARE(shownRows, -1);

    // Job order A whole and a line of B: only the rows of the current job order.
    QTableView *m = p->masterView();
    auto rowOf = [&](int id) {
        for (int r = 0; r < m->model()->rowCount(); ++r)
            if (m->model()->index(r, 0).isValid()
                && qobject_cast<GridModel *>(m->model())->value(r, "JobOrderID").toInt() == id)
                return r;
        return -1;
    };
    m->setCurrentIndex(m->model()->index(rowOf(b), 0));
    m->clearSelection();
    p->detailView()->selectAll();
    m->setCurrentIndex(m->model()->index(rowOf(a), 0));
    m->selectionModel()->select(m->model()->index(rowOf(a), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    p->BitBtn30->click();
    QCOMPARE(f.dm().jomaster, QList<int>{a});
    QVERIFY(f.dm().jodetail.contains(b1));
    QCOMPARE(shownRows, 2); // A's two lines, one of them without a regime-specific row
    refs.sort();
    QCOMPARE(refs, (QStringList{"", "REF-A1"}));
    Q_UNUSED(a2)
}

QTEST_MAIN(TestRobCommand)
#include "tst_robcommand.moc"
