// Bulk sending from the pre-declaration tab: the refusals, the option dialog
// and its switches, the walk over the rows with its stop, and an unattended
// run through the pre-declaration and message windows against the fake peer.

#include "app/wiring.h"
#include "core/datamodule.h"
#include "core/locks/kilityonetimi.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/bulkmessaging.h"
#include "mainwindow/formMain.h"
#include "mainwindow/formTopluMesajGonder.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "tests/messages/messagesfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Runs `drive` on the modal dialog of the bulk sending once it is up.
void driveDialog(const std::function<void(TfrmTopluMesajGonder &)> &drive)
{
    // Must be queued before the dialog opens, because opening it blocks the caller. The timer then
    // fires from the dialog's own event loop. If another window or none is modal, QVERIFY leaves
    // the lambda and the drive does not run.
    QTimer::singleShot(0, [drive] {
        auto *d = qobject_cast<TfrmTopluMesajGonder *>(QApplication::activeModalWidget());
        QVERIFY(d);
        drive(*d);
    });
}

// One digit per box in list order, so a failed comparison shows which box differs: "11001111"
// means that the third and fourth are off.
QString boxStates(const QList<QCheckBox *> &boxes, const std::function<bool(QCheckBox *)> &state)
{
    QString s;
    for (QCheckBox *b : boxes)
        s += state(b) ? u'1' : u'0';
    return s;
}

bool checked(QCheckBox *b)
{
    return b->isChecked();
}

// The order fixes the digit positions in the expected strings; the third and fourth are CB_Step6
// and CB_Step7.
QList<QCheckBox *> importBoxes(const TfrmTopluMesajGonder &d)
{
    return {d.CB_StepT, d.CB_Step2, d.CB_Step6, d.CB_Step7, d.CB_StepR, d.CB_StepBeyanname, d.CB_StepCBFee,
            d.CB_StepBeyannameIptal};
}

} // namespace

// Each test builds its own fixture as a local variable and creates its windows after it, so the
// windows are destroyed first, while the fixture they work on still exists.
class TestBulkMessaging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void refusals_data();
    void refusals();
    void dialogPages_data();
    void dialogPages();
    void confirmedChoiceSetsTheSwitches();
    void walkOverTheRows_data();
    void walkOverTheRows();
    void unattendedRunStopsAfterTheSecond();
    void lockedPreDeclarationIsSkipped();

private:
    // Three NCTS pre-declarations of one job order each, listed on the
    // main window's tab; their ids in the order of the list.
    QList<int> listed(MessagesFixture &f, TfrmMain &main);
    // Runs the bulk sending of step T for every row of the list, the
    // windows driven by the automatic mode; `stopAt` is the accepted
    // package after which Ctrl+Alt+V is pressed (0: never).
    void runStepT(MessagesFixture &f, TfrmMain &main, int stopAt);
};

void TestBulkMessaging::cleanup()
{
    // The fixture and windows are already gone here, being locals of the test. Clearing keeps
    // registry entries from reaching the next data row.
    WindowRegistry::clear();
}

void TestBulkMessaging::refusals_data()
{
    QTest::addColumn<int>("superUser");
    QTest::addColumn<int>("type"); // RadioGroup3
    QTest::addColumn<QString>("text");
    // Type 1 is no obstacle in itself, so the refusal comes from the missing rights. The next case
    // has the rights and is refused for its type.
    QTest::newRow("ordinary user") << 0 << 1 << BulkMessaging::MsgFullRightsOnly;
    QTest::newRow("type DIGER") << 1 << 5 << BulkMessaging::MsgOtherType;
}

void TestBulkMessaging::refusals()
{
    QFETCH(int, superUser);
    QFETCH(int, type);
    QFETCH(QString, text);
    MessagesFixture f;
    f.dm().SuperKullanici = superUser;
    TfrmMain main(nullptr, QStringLiteral("Valdrest"));
    main.preDeclarationPage()->RadioGroup3->setItemIndex(type);
    auto *button = main.findChild<QPushButton *>(QStringLiteral("BitBtn39"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Toplu Mesaj"));
    main.findChild<BulkMessagingCommand *>()->BitBtn39Click(); // no dialog opens: nothing drives one
    // Comparing the whole list also proves that a single box was shown.
    QCOMPARE(f.dialogs().texts(), QStringList{text});
    QCOMPARE(f.dialogs().shown.first().kind, QStringLiteral("error"));
}

void TestBulkMessaging::dialogPages_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("exportPage");
    QTest::addColumn<QString>("enabled"); // import boxes
    QTest::newRow("import") << "İTHALAT (IM)" << false << "11111111";
    QTest::newRow("NCTS") << "NCTS" << false << "11111111";
    // The two boxes that are off are CB_Step6 and CB_Step7; the case below has the same pattern.
    QTest::newRow("bonded warehouse") << "ANTREPO" << false << "11001111";
    QTest::newRow("9999") << "9999" << false << "11001111";
    // The import boxes keep their own enabled state although their page is hidden.
    QTest::newRow("export") << "IHRACAT (EX)" << true << "11111111";
}

void TestBulkMessaging::dialogPages()
{
    QFETCH(QString, type);
    QFETCH(bool, exportPage);
    QFETCH(QString, enabled);
    MessagesFixture f;
    TfrmTopluMesajGonder d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Toplu Mesaj Gönderimi"));
    QVERIFY(!d.Onaylandi);
    // Called before the dialog is shown, with the type as the text of the list. It decides the
    // visible page and which boxes can be used.
    BulkMessaging::prepareDialog(d, type);
    d.show();
    QCOMPARE(d.IM_EX, exportPage ? 1 : 0);
    QCOMPARE(d.PageControl1->isTabVisible(0), !exportPage);
    QCOMPARE(d.PageControl1->isTabVisible(1), exportPage);
    QCOMPARE(d.TabSheetEX->isEnabled(), exportPage);
    // isEnabledTo() looks only at the state up to the page. isEnabled() would also count a
    // disabled page or window above it and report each box as off.
    QCOMPARE(boxStates(importBoxes(d), [&](QCheckBox *b) { return b->isEnabledTo(d.TabSheetIM); }), enabled);
    QCOMPARE(boxStates(importBoxes(d), checked), QStringLiteral("00000000"));
    QVERIFY(d.CheckBoxTekrarGonderme->isChecked());
    if (!exportPage) {
        // "Tümü" ticks every box of its page, the disabled ones too.
        d.CB_Tumu->click();
        QCOMPARE(boxStates(importBoxes(d), checked), QStringLiteral("11111111"));
        // The second click takes the ticks away again, so the box works as a switch for both
        // directions.
        d.CB_Tumu->click();
        QCOMPARE(boxStates(importBoxes(d), checked), QStringLiteral("00000000"));
    }
    // Closes without confirming: the flag stays false even though boxes were clicked before.
    d.BitBtn2->click();
    QVERIFY(!d.Onaylandi);
}

void TestBulkMessaging::confirmedChoiceSetsTheSwitches()
{
    MessagesFixture f;
    TfrmTopluMesajGonder d;
    d.show();
    d.CB_StepR->click();
    d.CB_Step6->click();
    // This box starts ticked, so the click clears it. That is why the last switch is expected to
    // be false while the two clicked steps are true.
    d.CheckBoxTekrarGonderme->click();
    d.BitBtn1->click();
    QVERIFY(d.Onaylandi);
    const TDM1 &dm = f.dm();
    // Read after the confirmation, in a fixed order: eight import steps, five export steps, then
    // the repeat option. Places three and five are the clicked Step6 and StepR; the rest must be
    // false.
    const QList<bool> switches{dm.tm_im_Step_T,          dm.tm_im_Step_2,
                               dm.tm_im_Step_6,          dm.tm_im_Step_7,
                               dm.tm_im_Step_R,          dm.tm_im_Step_Beyanname,
                               dm.tm_im_Step_CBFee,      dm.tm_im_Step_BeyannameIptal,
                               dm.tm_ex_Step_BeyannameTescili, dm.tm_ex_Step_BeyannameKapanis,
                               dm.tm_ex_Step_INTAC,      dm.tm_ex_Step_Beyanname,
                               dm.tm_ex_Step_CBFee,      dm.tm_cb_tekrargonderme};
    QCOMPARE(switches, (QList<bool>{false, false, true, false, true, false, false, false, false, false, false, false,
                                    false, false}));
}

void TestBulkMessaging::walkOverTheRows_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("stopIn"); // the row whose windows clear the switch; -1 none
    QTest::addColumn<QList<int>>("opened");
    QTest::addColumn<bool>("stopped");
    // With no selection no row is opened, but the walk still passes all five and reports progress
    // for each.
    QTest::newRow("nothing selected walks all rows") << QList<int>{} << -1 << QList<int>{} << false;
    QTest::newRow("selected rows only") << QList<int>{1, 3} << -1 << QList<int>{1, 3} << false;
    QTest::newRow("stop in the third of five") << QList<int>{0, 1, 2, 3, 4} << 2 << QList<int>{0, 1, 2} << true;
}

void TestBulkMessaging::walkOverTheRows()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, stopIn);
    QFETCH(QList<int>, opened);
    QFETCH(bool, stopped);
    MessagesFixture f;
    QList<int> got, progress;
    BulkMessaging::Rows rows;
    rows.count = 5;
    rows.selected = [&](int row) { return selected.contains(row); };
    // Stands in for opening a row's windows. The switch has to be on while a row is open; clearing
    // it here is how a stop reaches the loop, which then opens no further row.
    rows.open = [&](int row) {
        QVERIFY(f.dm().Global_AutoSend);
        got << row;
        if (row == stopIn)
            f.dm().Global_AutoSend = false;
    };
    // The maximum is the row count less one, so 4 for five rows, while the reported values begin
    // at 1.
    rows.progress = [&](int value, int maximum) {
        QCOMPARE(maximum, 4);
        progress << value;
    };
    QCOMPARE(BulkMessaging::run(rows), stopped);
    QCOMPARE(got, opened);
    // The row in which the stop happens still reports its progress: a stop in row index 2 gives
    // three reports.
    QCOMPARE(progress.size(), stopped ? stopIn + 1 : 5);
    QCOMPARE(progress.first(), 1);
    // The switch must be off after a full walk as well as after a stop, or windows opened later by
    // hand would find the automatic mode on.
    QVERIFY(!f.dm().Global_AutoSend);
}

QList<int> TestBulkMessaging::listed(MessagesFixture &f, TfrmMain &main)
{
    // Builds three complete chains. For i = 1: job order J1, invoice F1 and a pre-declaration
    // whose line joins the two through the GUID G-F1.
    for (int i = 1; i <= 3; ++i) {
        const QString no = QString::number(i);
        const int jo = f.jobOrder("J" + no);
        const int inv = f.invoice("F" + no);
        const int pd = f.preDeclaration("NCTS", "NCTS", {{"PreDeclarationNo", i}});
        f.pdLine(pd, f.invoiceLine(inv, 1), f.jobOrderLine(jo, 1, "G-F" + no), 1);
    }
    PreDeclarationPage *page = main.preDeclarationPage();
    page->RadioGroup3->setItemIndex(2); // NCTS
    // The range has to include the creation time the fixture gives the pre-declarations, or the
    // list would be empty and no row could be sent.
    page->DateTimePicker5->setDate(QDate(2024, 3, 1));
    page->DateTimePicker6->setDate(QDate(2024, 3, 31));
    page->BitBtn22Click();
    // Read back from the list rather than kept from the inserts, because the order on screen
    // decides which row is handled first, second and third.
    QList<int> ids;
    for (int r = 0; r < page->masterModel()->rowCount(); ++r)
        ids << page->masterModel()->value(r, QStringLiteral("PreDeclarationID")).toInt();
    // The bulk sending opens selected rows only, so without this the run would send nothing.
    page->masterView()->selectAll();
    return ids;
}

void TestBulkMessaging::runStepT(MessagesFixture &f, TfrmMain &main, int stopAt)
{
    // Ctrl+Alt+V while the stopAt-th accepted package's box is up.
    int accepted = 0;
    bool stopped = false;
    // Called whenever a message box is shown, so the stop happens in the middle of the run. The
    // counter rises only for timed boxes with the accepted text. It starts at 1, so a stopAt of 0
    // is not reached.
    f.dialogs().onShown = [&](const ShownMessage &m) {
        if (m.kind == u"timed" && m.text.startsWith(QStringLiteral("İş Emri No: ")) && ++accepted == stopAt) {
            main.Action1->trigger();
            stopped = true;
        }
    };
    // The windows the stop leaves open are closed by hand, as the user would.
    QTimer closer;
    // Does nothing until the stop was pressed, so it cannot close windows the automatic mode still
    // needs. After that each tick rejects the current modal dialog, one at a time, until the
    // blocked call can return.
    connect(&closer, &QTimer::timeout, [&] {
        if (!stopped)
            return;
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(20);
    // Queued before the button is clicked, because that call does not return until the whole run
    // is over.
    driveDialog([](TfrmTopluMesajGonder &d) {
        d.CB_StepT->click();
        d.BitBtn1->click();
    });
    main.findChild<BulkMessagingCommand *>()->BitBtn39Click();
    // The callback holds references to local variables of this function, so it must be removed
    // before they go out of scope.
    f.dialogs().onShown = {};
}

void TestBulkMessaging::unattendedRunStopsAfterTheSecond()
{
    MessagesFixture f;
    installWindowOpeners();
    // Three replies are ready although two are expected to be used. The count of two requests
    // therefore comes from the stop and not from a lack of answers.
    f.accept(3);
    TfrmMain main(nullptr, QStringLiteral("Valdrest"));
    main.show();
    const QList<int> ids = listed(f, main);
    QCOMPARE(ids.size(), 3);
    runStepT(f, main, 2);

    // The first two went, one request each; the third was not opened.
    QCOMPARE(f.peer->requests.size(), 2);
    // The ids are in list order, so the first two must have one sent message each and the third
    // none.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(ids.at(i))),
                 i < 2 ? 1 : 0);
    QCOMPARE(f.dialogs().last(), BulkMessaging::MsgStopped);
    QVERIFY(!f.dm().Global_AutoSend);
    // A maximum of 0 shows that the progress bar was reset after the stop, and the empty lock
    // table below that no pre-declaration was left locked.
    QCOMPARE(main.ProgressBar1->maximum(), 0);
    QCOMPARE(f.count("KILITYONETIMI"), 0);
    // Nothing asked on the way: the automatic mode sends without questions.
    for (const ShownMessage &m : std::as_const(f.dialogs().shown))
        QVERIFY2(m.kind != u"confirm" && m.kind != u"question", qPrintable(m.text));
}

void TestBulkMessaging::lockedPreDeclarationIsSkipped()
{
    // Step CBFee over three pre-declarations: the second is held open by
    // another user and is skipped with the lock message; the third's bill
    // has no rates for its day, so its package carries a warning. Nobody
    // is at the desk: every box closes itself, the run ends by itself, and
    // its closing message names what those boxes said.
    MessagesFixture f;
    installWindowOpeners();
    // Locking is switched on for this test, since skipping the second row depends on the lock
    // record inserted further down.
    f.dm().KILITYONETIMIAKTIF = true;
    // Points the fee service at the local fake peer, so its requests can be counted.
    f.setting(QStringLiteral("WSA_CBFEETEST"), f.peer->url(QStringLiteral("/cbfee")));
    {
        // The inner block closes the file, and so writes out its contents, before the run needs
        // the settings.
        QFile ini(f.dm().AppPath + QStringLiteral("Baglanti.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[CBFee]\r\nSaticiNo=12345678\r\n");
    }
    // The same acceptance is queued twice for three rows, because the locked one must not send a
    // request.
    const QByteArray feeAccepted = FakeSoapPeer::envelope(
        "<n:TirelCBFeeWS_Res xmlns:n=\"http://tirel.com.tr/Tirel/CBFee\"><webServiceReqId>R1</webServiceReqId>"
        "<result>OK</result></n:TirelCBFeeWS_Res>");
    f.peer->reply(feeAccepted);
    f.peer->reply(feeAccepted);
    TfrmMain main(nullptr, QStringLiteral("Valdrest"));
    main.show();
    const QList<int> ids = listed(f, main);
    QCOMPARE(ids.size(), 3);
    // Rates exist for 1 February 2024 only. The bill registered on 5 February finds none.
    f.insert(QStringLiteral("KURLAR"), {{"KURTARIHI", QDateTime(QDate(2024, 2, 1), QTime(0, 0))}, {"ALIS01", 30.1},
                                         {"SATIS01", 30.5}});
    // The third bill is dated a day without rates: its package carries a warning.
    for (int i = 0; i < 3; ++i) {
        // The bills share one invoice date and differ in the registration date. The expected
        // warning names 05.02.2024, so the registration date decides which rates are looked up.
        const QDate registered = i == 2 ? QDate(2024, 2, 5) : QDate(2024, 2, 1);
        const int invoice = f.insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "ABC"}, {"FTFATURANO", 50 + i},
                                                                  {"FTFATURATARIHI", QDateTime(QDate(2024, 2, 2), QTime())},
                                                                  {"FTTESCILTARIHI", QDateTime(registered, QTime())},
                                                                  {"FTLIRATURU", 1}, {"FTTOPLAMTUTAR", 118},
                                                                  {"FTONTOPLAMTUTAR", 100}, {"FTKDVTUTARI", 18}});
        const int receipt = f.insert(QStringLiteral("FTDEKONT"), {{"FTDSIRANO", 80 + i},
                                                                  {"FTDTARIH", QDateTime(QDate(2024, 2, 3), QTime())},
                                                                  {"FTDLIRATURU", 1}});
        // Ties bill and receipt to the row at the same place in the list, so the bill without
        // rates belongs to the third row handled.
        f.db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET TovanFaturaID = ?, TovanDekontID = ? "
                                      "WHERE PreDeclarationID = ?"),
                       {invoice, receipt, ids.at(i)});
    }
    // The list again, with the links.
    main.preDeclarationPage()->BitBtn22Click();
    // The list was loaded anew to pick up the links, so the rows are selected again on the new
    // list.
    main.preDeclarationPage()->masterView()->selectAll();
    const int other = f.insert("KULLANICI", {{"LOGONADI", "VELI"}, {"ADISOYADI", "Veli Ali"}, {"SIFRE", ""},
                                             {"SUPERUSER", 0}, {"WINDOWSYETKILENDIRME", 0}});
    QDateTime since = QDateTime::currentDateTime();
    // Cuts off the milliseconds. The same value goes into the lock record and into the expected
    // lock message, so both must hold a whole second.
    since.setTime(QTime(since.time().hour(), since.time().minute(), since.time().second()));
    // The lock belongs to the second row and to a different user, with the code for
    // pre-declarations.
    f.db().execute(QStringLiteral("INSERT INTO KILITYONETIMI (TABLOKODU,KAYITID,KULLANICIID,ZAMAN) VALUES (?,?,?,?)"),
                   {int(KilitOnBeyanname), ids.at(1), other, since});
    // Marks where the run begins, so boxes shown during the preparation are left out of the later
    // checks.
    const qsizetype before = f.dialogs().shown.size();

    // A window that waits for the user (any but those the run drives) is
    // closed after a while and named.
    static const QStringList driven{QStringLiteral("frmTopluMesajGonder"), QStringLiteral("frmPreDeclaration"),
                                    QStringLiteral("frmMessages")};
    QStringList waitedFor;
    // A QPointer turns null when its window is destroyed. A new window that happens to get the
    // same address is therefore still seen as new and gets its own three seconds.
    QPointer<QWidget> waiting;
    QElapsedTimer upFor;
    QTimer watchdog;
    // Polls the modal window every 50 ms. A window not on the driven list starts the clock when
    // first seen; if it is still up after 3 seconds its title is noted and it is rejected, so a
    // waiting box fails the test instead of hanging it.
    connect(&watchdog, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || driven.contains(modal->objectName()))
            return;
        if (modal != waiting) {
            waiting = modal;
            upFor.start();
        } else if (upFor.elapsed() > 3000) {
            waitedFor << modal->windowTitle();
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
        }
    });
    watchdog.start(50);
    driveDialog([](TfrmTopluMesajGonder &d) {
        d.CB_StepCBFee->click();
        d.BitBtn1->click();
    });
    main.findChild<BulkMessagingCommand *>()->BitBtn39Click();
    watchdog.stop();

    // An empty list means that no box stayed open for a user, which is the point of the unattended
    // run.
    QCOMPARE(waitedFor, QStringList{});
    QCOMPARE(f.peer->requests.size(), 2);
    // The middle row has no message because of its lock. The third has one, so the missing rates
    // give a warning but do not stop the sending.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(ids.at(i))),
                 i == 1 ? 0 : 1);
    const QList<ShownMessage> shown = f.dialogs().shown.mid(before);
    QVERIFY(!shown.isEmpty());
    // Each box before the last must be one that closes itself. Only the closing message is of
    // another kind, checked below.
    for (const ShownMessage &m : shown.first(shown.size() - 1))
        QVERIFY2(m.kind == u"timed", qPrintable(m.kind + u": " + m.text));
    const QString summary = shown.last().text;
    QCOMPARE(shown.last().kind, QStringLiteral("information"));
    QVERIFY2(summary.startsWith(BulkMessaging::MsgDone + QStringLiteral("\r\r")), qPrintable(summary));
    // The lock text is built from the same table code, user and time as the inserted record, so
    // the summary has to name the actual holder and moment.
    QVERIFY2(summary.contains(KilitMesaji(KilitOnBeyanname, other, since)), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("UYARI: 05.02.2024 tarihli döviz kurları bulunamadı.")),
             qPrintable(summary));
}

QTEST_MAIN(TestBulkMessaging)
#include "tst_bulkmessaging.moc"
