// The main window's pre-declaration commands: opening under the record lock
// (from the pre-declaration view and at a line), the query after the window
// closes and none during the bulk sending, the delete with its refusals and
// its question, and the copy hand-off.

#include "core/entry/entrydialog.h"
#include "core/locks/kilityonetimi.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "mainwindow/predeclrecordcommands.h"
#include "mainwindow/predeclrecords.h"
#include "predeclarations/formPreDeclaration.h"
#include "predeclarations/predeclcommands.h"
#include "core/entry/radiogroup.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// Drives a real main window over a fixture database and checks what its pre-declaration commands
// leave in the tables, the lists and the shown messages. Tests first seed records, then open the
// main window, query the list and focus a row, since focusing needs a listed row. Where a command
// would open another window, a registered opener runs in its place and samples the shared data
// module and the lock table while the command is still in progress. The fixture and the seeded ids
// are shared members, rebuilt for the tests that use them.
class TestPreDeclRecordCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function, and around each data row of a
    // data-driven one, so no test sees records left by another.
    void init();
    void cleanup();
    void opensUnderTheLockAndQueriesAgain();
    void opensAtALineOfTheLineView();
    void changedTypeLeavesTheListOfTheOldType();
    void heldLockKeepsTheWindowClosed();
    void noQueryDuringBulkSending();
    void deleteRefusedByTheLinkedFile();
    void deleteCancelledAndDone();
    void copyHandsBackTheNewType();
    void relatedRecordsOfALine();
    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once per row.
    void sharedQueriesOnOnePreDeclaration_data();
    void sharedQueriesOnOnePreDeclaration();

private:
    std::unique_ptr<TfrmMain> openMain();
    // Three pre-declarations of today, the middle one with two lines.
    void threePreDeclarations();
    // Looked up by type among the window's children, so it gives null if the window owns no such
    // object; callers dereference it directly.
    PreDeclarationRecordCommands *commands(TfrmMain &w) { return w.findChild<PreDeclarationRecordCommands *>(); }
    void focus(TfrmMain &w, int preDeclarationId);
    std::unique_ptr<PreDeclWindowFixture> f;
    // Ids in creation order. Both entries of m_lines belong to m_pds[1]; the other two
    // pre-declarations have no lines.
    QList<int> m_pds, m_lines;
};

void TestPreDeclRecordCommands::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
    WindowRegistry::clear();
    // Set explicitly because this flag decides whether the list is queried again after a window
    // closes, which several tests rely on.
    f->dm().Global_AutoSend = false;
}

// Openers are held outside the test object and capture locals of the test by reference, so they
// must go before another test could call them with those locals gone.
void TestPreDeclRecordCommands::cleanup()
{
    WindowRegistry::clear();
    f.reset();
}

// Returns a shown main window already on the pre-declaration page, with its list not yet queried
// by the test. The data module values are set before the window is constructed, so construction
// already sees them.
std::unique_ptr<TfrmMain> TestPreDeclRecordCommands::openMain()
{
    TDM1 &dm = f->dm();
    dm.SuperKullanici = 1;
    dm.LOKASYONADI = "MERKEZ";
    auto w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    w->pageControl()->setCurrentIndex(2);
    // Called directly so that the page change handling has run whether or not setting the index
    // triggered it.
    w->PageControl1Change();
    // Drops whatever messages start-up produced, so tests can compare the complete list of
    // messages their own command causes.
    f->fx->ports.dialogs->shown.clear();
    return w;
}

void TestPreDeclRecordCommands::threePreDeclarations()
{
    // The fixture's clock is used rather than the system time, so the records fall on the same day
    // the tests expect on every run.
    const QDateTime now = f->fx->ports.clock->value;
    const int inv = f->invoice(QStringLiteral("F1"));
    m_pds.clear();
    // Each record is a minute older than the one before: offsets 0, -60 and -120 seconds, making
    // m_pds[0] the newest.
    for (int i = 0; i < 3; ++i)
        m_pds << f->preDeclaration(QStringLiteral("ANTREPO"), QStringLiteral("4000"), {{"CreateTime", now.addSecs(-60 * i)}});
    m_lines = {f->pdLine(m_pds[1], f->line(inv, 1)), f->pdLine(m_pds[1], f->line(inv, 2))};
}

// Finds the row by id, so tests don't depend on the list's sort order. The list must have been
// queried before. A missing id fails the test, but QFAIL returns only from this helper and the
// caller carries on.
void TestPreDeclRecordCommands::focus(TfrmMain &w, int preDeclarationId)
{
    PreDeclarationPage *page = w.preDeclarationPage();
    for (int r = 0; r < page->masterModel()->rowCount(); ++r) {
        if (page->masterModel()->value(r, "PreDeclarationID").toInt() == preDeclarationId) {
            // Current index and selection are both set, as a user's click on the row would do.
            page->masterView()->setCurrentIndex(page->masterModel()->index(r, 0));
            page->masterView()->selectRow(r);
            return;
        }
    }
    QFAIL("pre-declaration not listed");
}

void TestPreDeclRecordCommands::opensUnderTheLockAndQueriesAgain()
{
    threePreDeclarations();
    int openedOn = 0, locks = 0, line = -1;
    // Runs in place of the pre-declaration window, while the command still holds the lock; this is
    // the only moment at which the lock row can be counted.
    WindowRegistry::setOpener(PreDeclWindows::Window, [&](QWidget *) {
        openedOn = DM1->query("AQVLQ_PreDeclaration").integer("PreDeclarationID");
        line = DM1->KayitID2;
        locks = f->count("KILITYONETIMI", QStringLiteral("TABLOKODU = 12 AND KULLANICIID = 7 AND KAYITID = %1").arg(openedOn));
        // The window's changes show after it closes.
        f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET cpcCode = '5100' WHERE PreDeclarationID = %1").arg(openedOn));
    });
    auto w = openMain();
    PreDeclarationPage *page = w->preDeclarationPage();
    page->BitBtn22Click();
    QCOMPARE(page->masterModel()->rowCount(), 3);
    QVERIFY(commands(*w)->BitBtn23->isEnabled());
    focus(*w, m_pds[2]);
    commands(*w)->setFocusedView(page->masterView());
    commands(*w)->BitBtn23->click();
    QCOMPARE(openedOn, m_pds[2]);
    // Opening from the pre-declaration view passes no line. The variable starts at -1, so 0 also
    // shows that the opener ran.
    QCOMPARE(line, 0);
    QCOMPARE(locks, 1);
    // The lock is released once the window has closed.
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    // Queried again, the same pre-declaration focused.
    const QModelIndex cur = page->masterView()->currentIndex();
    QCOMPARE(page->masterModel()->value(cur.row(), "PreDeclarationID").toInt(), m_pds[2]);
    // The opener changed the code directly in the table, so the new value can only appear here if
    // the list was read again.
    QCOMPARE(page->masterModel()->value(cur.row(), "cpcCode").toString(), QStringLiteral("5100"));
    // A double-click opens it too.
    openedOn = 0;
    // The signal is emitted directly instead of simulating mouse events; openedOn was reset to 0,
    // so the earlier opening can't satisfy the check.
    emit page->masterView()->doubleClicked(cur);
    QCOMPARE(openedOn, m_pds[2]);
}

void TestPreDeclRecordCommands::opensAtALineOfTheLineView()
{
    threePreDeclarations();
    int openedOn = 0, line = -1, locked = 0;
    WindowRegistry::setOpener(PreDeclWindows::Window, [&](QWidget *) {
        openedOn = DM1->query("AQVLQ_PreDeclaration").integer("PreDeclarationID");
        line = DM1->KayitID2;
        locked = f->count("KILITYONETIMI", QStringLiteral("TABLOKODU = 12 AND KAYITID = %1").arg(openedOn));
    });
    auto w = openMain();
    PreDeclarationPage *page = w->preDeclarationPage();
    page->BitBtn22Click();
    focus(*w, m_pds[1]);
    QCOMPARE(page->detailModel()->rowCount(), 2);
    // Row 1 is the second line, so a command that fell back to the first line would be noticed.
    page->detailView()->setCurrentIndex(page->detailModel()->index(1, 0));
    emit page->detailView()->doubleClicked(page->detailView()->currentIndex());
    QCOMPARE(openedOn, m_pds[1]);
    QCOMPARE(line, page->detailModel()->value(1, "PreDeclarationLineID").toInt());
    QCOMPARE(locked, 1);
    // The line id is handed over through the shared data module and must be back at 0 afterwards,
    // or the next opening would inherit it.
    QCOMPARE(f->dm().KayitID2, 0);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
}

void TestPreDeclRecordCommands::changedTypeLeavesTheListOfTheOldType()
{
    // The type is changed and saved in the pre-declaration window; when it
    // closes, the browser of the old type no longer lists it, and the list
    // of its new type does.
    threePreDeclarations();
    // Unlike the other tests, the opener builds the real pre-declaration window and works its
    // controls, so the save itself is exercised too.
    WindowRegistry::setOpener(PreDeclWindows::Window, [&](QWidget *owner) {
        TfrmPreDeclaration w(owner);
        w.show();
        QCoreApplication::processEvents();
        // The type is picked by its caption, which keeps the test independent of the order of the
        // radio buttons.
        for (QRadioButton *b : w.findChild<RadioGroup *>(QStringLiteral("DBRadioGroup1"))->findChildren<QRadioButton *>())
            if (b->text() == QStringLiteral("İTHALAT (IM)"))
                b->click();
        w.BitBtn1->click();
        w.reject();
    });
    auto w = openMain();
    PreDeclarationPage *page = w->preDeclarationPage();
    page->BitBtn22Click();
    QCOMPARE(page->masterModel()->rowCount(), 3);
    focus(*w, m_pds[1]);
    commands(*w)->setFocusedView(page->masterView());
    commands(*w)->BitBtn23->click();
    // Checks the table first, so a failed save is told apart from a list that was not refreshed.
    QCOMPARE(f->count("VLQ_PreDeclaration", QStringLiteral("PreDeclarationType = 'İTHALAT (IM)'")), 1);
    QList<int> listed;
    for (int r = 0; r < page->masterModel()->rowCount(); ++r)
        listed << page->masterModel()->value(r, "PreDeclarationID").toInt();
    // The list's own order is not under test; sorting lets it be compared with the ids in
    // ascending order of creation.
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, (QList<int>{m_pds[0], m_pds[2]}));
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    // Index 1 selects the new type, and the query is run by hand because it is the list's filter
    // that is being tested.
    page->RadioGroup3->setItemIndex(1);
    page->BitBtn22Click();
    QCOMPARE(page->masterModel()->rowCount(), 1);
    QCOMPARE(page->masterModel()->value(0, "PreDeclarationID").toInt(), m_pds[1]);
}

void TestPreDeclRecordCommands::heldLockKeepsTheWindowClosed()
{
    threePreDeclarations();
    bool opened = false;
    WindowRegistry::setOpener(PreDeclWindows::Window, [&](QWidget *) { opened = true; });
    auto w = openMain();
    f->dm().KILITYONETIMIAKTIF = true;
    // The lock belongs to user 9, while the opening test finds its own locks under user 7, so this
    // one counts as held by someone else.
    f->db().exec(QStringLiteral("INSERT INTO KILITYONETIMI (TABLOKODU,KAYITID,KULLANICIID,ZAMAN) VALUES (12,%1,9,GETDATE())")
                     .arg(m_pds[0]));
    w->preDeclarationPage()->BitBtn22Click();
    focus(*w, m_pds[0]);
    commands(*w)->BitBtn23Click();
    QVERIFY(!opened);
    QVERIFY(f->shown().last().startsWith(QStringLiteral("Ön Beyanname dosyası")));
    // Still exactly one row: the refused opening neither added a lock nor removed the other
    // user's.
    QCOMPARE(f->count("KILITYONETIMI"), 1);
}

void TestPreDeclRecordCommands::noQueryDuringBulkSending()
{
    threePreDeclarations();
    WindowRegistry::setOpener(PreDeclWindows::Window, [&](QWidget *) {
        // Every opening adds one record, which makes a repeated query visible as a change in the
        // row count.
        f->preDeclaration(QStringLiteral("ANTREPO"), QStringLiteral("4000"), {{"CreateTime", f->fx->ports.clock->value}});
    });
    auto w = openMain();
    PreDeclarationPage *page = w->preDeclarationPage();
    page->BitBtn22Click();
    f->dm().Global_AutoSend = true;
    focus(*w, m_pds[0]);
    commands(*w)->BitBtn23Click();
    // The table now holds four records but the list still shows three, because no query ran while
    // the flag was set.
    QCOMPARE(page->masterModel()->rowCount(), 3);
    f->dm().Global_AutoSend = false;
    commands(*w)->BitBtn23Click();
    // Five, not four: the record added by the first opening was real and merely unseen, and the
    // second opening added another.
    QCOMPARE(page->masterModel()->rowCount(), 5);
}

void TestPreDeclRecordCommands::deleteRefusedByTheLinkedFile()
{
    threePreDeclarations();
    const int dosya = f->insert("DOSYALAR", {{"DOSYAYIL", 2019}, {"DOSYANO", 123}});
    // Linking the middle record to the file is what makes its deletion refused.
    f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET TovanDosyaID = %1 WHERE PreDeclarationID = %2").arg(dosya).arg(m_pds[1]));
    auto w = openMain();
    w->preDeclarationPage()->BitBtn22Click();
    focus(*w, m_pds[1]);
    // Answers are queued before the command, since the question is asked and answered within the
    // click.
    f->fx->ports.dialogs->answers.enqueue(true);
    commands(*w)->BitBtn24->click();
    // The whole list is compared, which fixes the order: the question comes first and the refusal
    // only after a yes. File number 123 of 2019 is shown padded to six digits, as 2019/000123.
    QCOMPARE(f->shown(), (QStringList{QStringLiteral("Bu Ön Beyanname bilgisi silinsin mi?"),
                                      QStringLiteral("HATA : Bu ön beyanname 2019/000123 dosya numaralı TOVAN beyannamesine "
                                                     "sahip olduğundan silinemez...\n\nÖn Beyanname Silme işlemi "
                                                     "gerçekleştirilemedi...!")}));
    QCOMPARE(f->count("VLQ_PreDeclaration"), 3);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 2);
}

void TestPreDeclRecordCommands::deleteCancelledAndDone()
{
    threePreDeclarations();
    auto w = openMain();
    PreDeclarationPage *page = w->preDeclarationPage();
    page->BitBtn22Click();
    focus(*w, m_pds[1]);
    // Answering no must leave both the table and the list as they were.
    f->fx->ports.dialogs->answers.enqueue(false);
    commands(*w)->BitBtn24Click();
    QCOMPARE(f->count("VLQ_PreDeclaration"), 3);
    QCOMPARE(page->masterModel()->rowCount(), 3);
    // The row the user stands on is the one deleted, whatever the query's current row.
    focus(*w, m_pds[1]);
    // The view stays on the middle record while the query is moved to its first row, so the two
    // positions are set independently before the delete.
    DM1->query("AQVLQ_PreDeclaration").setCurrentRow(0);
    f->fx->ports.dialogs->answers.enqueue(true);
    commands(*w)->OnBeyannameyiSil1->trigger();
    QCOMPARE(f->count("VLQ_PreDeclaration", QStringLiteral("PreDeclarationID = %1").arg(m_pds[1])), 0);
    QCOMPARE(f->count("VLQ_PreDeclaration"), 2);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 0);
    // Deleting takes the pre-declaration's own two lines with it, but the invoice lines they were
    // made from stay.
    QCOMPARE(f->count("VLQ_InvoiceLine"), 2);
    QCOMPARE(page->masterModel()->rowCount(), 2);
}

void TestPreDeclRecordCommands::copyHandsBackTheNewType()
{
    threePreDeclarations();
    int source = 0;
    // Acts as the copy window: it notes the source record, creates the copy and leaves its result,
    // a success flag and the new type, where the command reads it after closing.
    WindowRegistry::setOpener(PreDeclWindows::Copy, [&](QWidget *) {
        source = DM1->query("AQVLQ_PreDeclaration").integer("PreDeclarationID");
        f->preDeclaration(QStringLiteral("NCTS"), QStringLiteral("7100"), {{"CreateTime", f->fx->ports.clock->value}});
        OnBeyanKopyalaSonucu() = {true, QStringLiteral("NCTS")};
    });
    auto w = openMain();
    PreDeclarationPage *page = w->preDeclarationPage();
    page->BitBtn22Click();
    // A search text and an old date are filled in first, so the checks below show that the command
    // resets them rather than finding them already clean.
    page->Edit1->setText(QStringLiteral("X"));
    page->DateTimePicker5->setDate(QDate(2024, 1, 1));
    focus(*w, m_pds[2]);
    QVERIFY(commands(*w)->BitBtn31->isEnabled());
    commands(*w)->BitBtn31->click();
    QCOMPARE(source, m_pds[2]);
    QCOMPARE(page->RadioGroup3->itemIndex(), 2);
    QCOMPARE(page->DateTimePicker5->date(), QDate(2024, 3, 5));
    QVERIFY(page->Edit1->text().isEmpty());
    // Four records exist, but the three originals are of another type, so only the copy is listed.
    QCOMPARE(page->masterModel()->rowCount(), 1);
    QCOMPARE(page->masterModel()->value(0, "PreDeclarationType").toString(), QStringLiteral("NCTS"));
}

void TestPreDeclRecordCommands::relatedRecordsOfALine()
{
    threePreDeclarations();
    const int jo = f->jobOrder(QStringLiteral("HVT-9"));
    const int jol = f->jobOrderLine(jo, 4, QStringLiteral("G-F1"), 1);
    // There is no WHERE clause, so both lines are tied to the job order line and either could be
    // used below.
    f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET jobOrderLineID = %1").arg(jol));
    QStringList titles;
    // Replaces the modal loop: each dialog's title is noted and the dialog rejected at once, so
    // triggering an action returns instead of waiting for a user.
    EntryDialog::setModalRunner([&](QDialog &d) {
        titles << d.windowTitle();
        d.reject();
        return int(QDialog::Rejected);
    });
    auto w = openMain();
    PreDeclarationPage *page = w->preDeclarationPage();
    page->BitBtn22Click();
    focus(*w, m_pds[1]);
    page->detailView()->setCurrentIndex(page->detailModel()->index(0, 0));
    PreDeclarationRecordCommands *c = commands(*w);
    // The order here is the order of the expected titles: invoice, invoice line, job order, job
    // order line.
    for (QAction *a : {c->N25, c->N26, c->N28, c->N29}) {
        QVERIFY(a->isEnabled());
        a->trigger();
    }
    // The runner captures titles by reference, so it is removed before this function ends.
    EntryDialog::setModalRunner({});
    QCOMPARE(titles, (QStringList{QStringLiteral("F1 nolu İthalat Faturası... "), QStringLiteral("F1 nolu İthalat Faturanın 1 Kalemi "),
                                  QStringLiteral("HVT-9nolu İş Emri Görme..."), QStringLiteral("P-1nolu İthalat İş Emri Kalemi Görme...")}));
}

// The browser's queries are put on a pre-declaration: positioned when
// listed, re-opened on it alone (with its lines) when not.
void TestPreDeclRecordCommands::sharedQueriesOnOnePreDeclaration_data()
{
    QTest::addColumn<bool>("allListed");
    QTest::addColumn<int>("wanted"); // index into the three; -1 none of them
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("lines");
    // In the first row all three are listed, so the query keeps its 3 records and the lines stay
    // at 0. In the second only m_pds[0] is listed, so asking for m_pds[1] re-opens on 1 record
    // with its 2 lines. The unknown id ends with both empty.
    QTest::newRow("listed: positioned, lines untouched") << true << 1 << true << 3 << 0;
    QTest::newRow("not listed: alone with its lines") << false << 1 << true << 1 << 2;
    QTest::newRow("unknown") << false << -1 << false << 0 << 0;
}

void TestPreDeclRecordCommands::sharedQueriesOnOnePreDeclaration()
{
    QFETCH(bool, allListed);
    QFETCH(int, wanted);
    QFETCH(bool, found);
    threePreDeclarations();
    Dataset &pd = f->dm().query("AQVLQ_PreDeclaration");
    Dataset &lines = f->dm().query("AQVLQ_PreDeclarationLine2");
    pd.close();
    pd.setSql(allListed ? QString("SELECT * FROM VLQ_PreDeclaration")
                        : QString("SELECT * FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1").arg(m_pds[0]));
    pd.open();
    lines.close();
    // Starts the lines open but empty, so a count of 0 afterwards means they were left alone and 2
    // means they were re-opened.
    lines.setSql("SELECT * FROM VLQ_PreDeclarationLine WHERE 1 = 0");
    lines.open();
    // 999999 stands for an id that none of the seeded records has.
    const int id = wanted < 0 ? 999999 : m_pds[wanted];
    QCOMPARE(PreDeclRecords::locate(pd, &lines, id), found);
    QTEST(pd.recordCount(), "listed");
    QTEST(lines.recordCount(), "lines");
    // With nothing found the query is empty, so there is no current record to compare.
    if (found)
        QCOMPARE(pd.field("PreDeclarationID").toInt(), id);
}

// Supplies main with an application object, which the widgets need. The moc include below it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestPreDeclRecordCommands)
#include "tst_predeclrecordcommands.moc"
