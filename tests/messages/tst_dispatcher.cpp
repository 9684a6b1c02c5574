// The send dispatcher of the message window and the rules of its controls:
// the order of the steps, the run's question, the findings a press collects,
// the steps and boxes offered, the codes and job orders filled from the
// lines and the preview setting of the ini file.

#include "core/datamodule.h"
#include "messages/dispatcher.h"
#include "messages/permissionstep.h"
#include "messages/windowrules.h"
#include "tests/messages/messagesfixture.h"

#include <QDomDocument>
#include <QFile>
#include <QTest>

using steps::Step;

namespace {

// Finds the action code by position, as the first element inside the first child of the root. The
// text is returned by value, so the document can stay local.
QString actionOf(const RecordedRequest &r)
{
    QDomDocument doc;
    doc.setContent(r.body, true);
    return doc.documentElement().firstChildElement().firstChildElement().firstChildElement("actionCode").text();
}

// One press carried out by the constructor, with the results left in ui and taken for the test to
// read. Answers and replies must be queued before the object is created.
struct Press {
    ScriptedMessageUi ui;
    // Declared after ui because members are initialised in that order and the sender is built on
    // it. The true sends without a preview.
    std::unique_ptr<OnlineSender> sender = std::make_unique<OnlineSender>(ui, true);
    StepRun run;
    // The dispatcher's return value: true when nothing was chosen, false when the run's question
    // was declined.
    bool taken = false;
    Press(MessagesFixture &f, int pd, const StepSelection &selection)
    {
        run.pd = f.current(pd);
        run.ui = &ui;
        run.sender = sender.get();
        taken = MessageDispatcher(StepCheckInput{}).press(selection, run);
    }
};

} // namespace

class TestDispatcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingChosenDoesNothing();
    void runIsConfirmedFirst();
    void stepsInTheirOrderWithTheFindingsOfThePress();
    void radioStepWithTickedBoxes();
    void everyStepHasABuilder();
    void controls_data();
    void controls();
    void automaticTicks_data();
    void automaticTicks();
    void descriptionsAndJobOrderBox();
    void codesAndJobOrdersFromTheLines();
    void previewSettingInTheIniFile();
};

void TestDispatcher::nothingChosenDoesNothing()
{
    MessagesFixture f;
    const int pd = f.twoJobOrders();
    Press p(f, pd, StepSelection{});
    QVERIFY(p.taken);
    QVERIFY(f.dialogs().shown.isEmpty());
    QCOMPARE(f.peer->requests.size(), 0);
    QVERIFY(p.ui.statuses.isEmpty());
}

void TestDispatcher::runIsConfirmedFirst()
{
    MessagesFixture f;
    const int pd = f.twoJobOrders();
    StepSelection s;
    // One ticked box is enough to make the press a run, which is what brings up the collective
    // question.
    s.box(StepBox::T) = true;
    QVERIFY(s.runFlag());
    f.dialogs().answers.enqueue(false);
    Press p(f, pd, s);
    QVERIFY(!p.taken);
    QCOMPARE(f.dialogs().texts(),
             QStringList{"VLQ-2024-000015 nolu ön beyannameye ait seçilen mesaj paketleri toplu olarak gönderilecektir. "
                         "Onaylıyor musunuz?"});
    QCOMPARE(f.peer->requests.size(), 0);

    // In the automatic mode the run goes without the question.
    f.dm().Global_AutoSend = true;
    // Step T sends one package for each of the two job orders, so two replies are needed. No
    // dialog answer is queued for this second press.
    f.accept(2);
    Press automatic(f, pd, s);
    QCOMPARE(f.peer->requests.size(), 2);
}

void TestDispatcher::stepsInTheirOrderWithTheFindingsOfThePress()
{
    // T has a warning; the question of step 2 lists it again with its own.
    MessagesFixture f;
    const int pd = f.twoJobOrders();
    // An outgoing declaration with status 1, tied to the pre-declaration by the relation row
    // below, is what makes the steps warn that it has already been sent.
    const int m = f.insert("VLQ_Message", {{"ActionCode", "DECL"}, {"Status", 1}, {"InOut", "GIDEN"}});
    f.insert("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
    f.accept(4);
    StepSelection s;
    // Step 2 is ticked before T, yet T is expected to go first: the order comes from the
    // dispatcher, not from the ticking.
    s.box(StepBox::S2) = true;
    s.box(StepBox::T) = true;
    f.dialogs().answers.enqueue(true); // the run
    f.dialogs().answers.enqueue(true); // the warnings of T
    Press p(f, pd, s);
    const QString sent = QStringLiteral("\r\n<beyanname> paketi gönderildiği için, bu paketi göndermeyin!");
    QCOMPARE(f.dialogs().shown.size(), 5);
    QCOMPARE(f.dialogs().shown.at(1).text, QStringLiteral("VLQ-2024-000015/Step T: ") + sent
                                               + QStringLiteral("\r\rHatalara rağmen mesajı göndermek istiyormusunuz?"));
    // T went (two accepted packages); step 2 blocked and its message lists T's finding too.
    QCOMPARE(f.dialogs().shown.at(4).kind, QStringLiteral("information"));
    // The first finding is the one T left behind, and step 2 adds its own three after it, the same
    // warning among them. Findings are thus gathered through the press and not cleared between
    // steps.
    QCOMPARE(f.dialogs().shown.at(4).text, QStringLiteral("VLQ-2024-000015/Step 2: ") + sent
                                               + QStringLiteral("\r\n<Tescil No> bilgisi olmayan bir ön beyannamedir.") + sent
                                               + QStringLiteral("\r\nTüm kalemlerde özet beyanname bilgisi bulunmamaktadır..."));
    QStringList actions;
    for (const RecordedRequest &r : std::as_const(f.peer->requests))
        actions << actionOf(r);
    // Step 2 contributes no request although replies were still waiting, so its findings stopped
    // it.
    QCOMPARE(actions, (QStringList{"T", "T"}));
}

void TestDispatcher::radioStepWithTickedBoxes()
{
    // The radio step goes first, then the ticked 6; the run asks once and
    // the builders ask nothing.
    MessagesFixture f;
    const int pd = f.twoJobOrders();
    f.db().execute("UPDATE VLQ_PreDeclaration SET cpcCode = 'TRIM'");
    f.accept(4);
    StepSelection s;
    // Radio item 0 is step T. It is chosen together with a ticked box, so the press still counts
    // as a run.
    s.importItem = 0;
    s.box(StepBox::S6) = true;
    f.dialogs().answers.enqueue(true); // the run
    f.dialogs().answers.enqueue(true); // the warnings of step 6
    Press p(f, pd, s);
    QStringList actions;
    for (const RecordedRequest &r : std::as_const(f.peer->requests))
        actions << actionOf(r);
    // Two job orders for each of two steps make four packages, the radio step's pair before that
    // of the ticked step.
    QCOMPARE(actions, (QStringList{"T", "T", "CDI", "CDI"}));
    // Both answers were used: one for the run and one for the warnings of step 6.
    QVERIFY(f.dialogs().answers.isEmpty());
}

void TestDispatcher::everyStepHasABuilder()
{
    MessagesFixture f;
    const int pd = f.twoJobOrders();
    for (Step step : {Step::T, Step::S2, Step::S5, Step::S6, Step::S7, Step::R, Step::BeyannameIptal, Step::ExTescil,
                      Step::ExKapanis, Step::ExIntac, Step::Beyanname, Step::CBFee})
        QVERIFY(stepAvailable(step));
    // Step 5 with the permission-status window cancelled sends nothing.
    setPermissionDialog([](QWidget *) { return QStringLiteral("50"); });
    StepSelection s;
    // Item 2 is step 5, the one that opens the permission-status window replaced above.
    s.importItem = 2;
    Press p(f, pd, s);
    // Removed before the checks, since a failing check leaves the function at once and the
    // replacement would stay for the tests that follow.
    setPermissionDialog({});
    QVERIFY(f.dialogs().shown.isEmpty());
    QCOMPARE(f.peer->requests.size(), 0);
}

// Each pattern has one digit per control, counted from 0: nine radio items, and thirteen boxes of
// which the first eight are for import and the last five for export.
void TestDispatcher::controls_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cpc");
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("importGroup");
    QTest::addColumn<bool>("exportGroup");
    QTest::addColumn<QString>("importItems"); // "1" enabled per item
    QTest::addColumn<QString>("boxes");       // "1" enabled per box
    QTest::newRow("import type") << "İTHALAT (IM)" << "4000" << 1 << true << false << "111111111" << "1111111100000";
    // Steps 6 and 7 are radio items 3 and 4 but boxes 2 and 3, because step 5 has a radio item and
    // no box. Hence 111001111 beside 1100111100000.
    QTest::newRow("regime 71 closes 6 and 7") << "ANTREPO" << "7100" << 1 << true << false << "111001111" << "1100111100000";
    QTest::newRow("regime 9999 closes 6 and 7") << "9999" << "9999" << 1 << true << false << "111001111" << "1100111100000";
    QTest::newRow("export type") << "IHRACAT (EX)" << "1000" << 1 << false << true << "000000000" << "0000000011111";
    QTest::newRow("other types show both") << "DIGER" << "4000" << 1 << true << true << "111111111" << "1111111111111";
    // With rights -2 all boxes are closed while the radio items stay open, so such a user can send
    // one step at a time.
    QTest::newRow("restricted user sends by radio item") << "NCTS" << "NCTS" << -2 << true << false << "111111111"
                                                         << "0000000000000";
}

void TestDispatcher::controls()
{
    QFETCH(QString, type);
    QFETCH(QString, cpc);
    QFETCH(int, rights);
    QFETCH(bool, importGroup);
    QFETCH(bool, exportGroup);
    QFETCH(QString, importItems);
    QFETCH(QString, boxes);
    TDM1 dm;
    dm.SuperKullanici = rights;
    MessagePreDeclaration pd;
    pd.PreDeclarationType = type;
    pd.cpcCode = cpc;
    const StepControls c = stepControls(pd, {}, dm);
    QCOMPARE(c.importGroup, importGroup);
    QCOMPARE(c.exportGroup, exportGroup);
    QString items, enabled;
    // The flags are joined into one string so that a failure prints the whole pattern instead of a
    // single position.
    for (bool b : c.importItems)
        items += b ? u'1' : u'0';
    for (bool b : c.boxes)
        enabled += b ? u'1' : u'0';
    QCOMPARE(items, importItems);
    QCOMPARE(enabled, boxes);
    // The box for all import steps needs both full rights and a visible import group; the NCTS row
    // has the group but not the rights.
    QCOMPARE(c.importAll, rights == 1 && importGroup);
    // The automatic mode is not switched on here, so no box may be ticked beforehand, however many
    // are enabled.
    for (bool t : c.ticked)
        QVERIFY(!t);
}

void TestDispatcher::automaticTicks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("again");    // tm_cb_tekrargonderme
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QString>("ticked");
    // The switches for T, 2 and R tick boxes 0, 1 and 4. The mark for T has no effect in this row
    // because the again flag is off.
    QTest::newRow("switches tick their boxes") << "NCTS" << false << QStringList{"StepTStr"} << "1100100000000";
    // With the flag on, the mark removes T and leaves 0100100000000.
    QTest::newRow("a step sent is left out") << "NCTS" << true << QStringList{"StepTStr"} << "0100100000000";
    // The three switches are on in this row as well; the type alone keeps the boxes clear.
    QTest::newRow("no ticks for other types") << "DIGER" << false << QStringList{} << "0000000000000";
}

void TestDispatcher::automaticTicks()
{
    QFETCH(QString, type);
    QFETCH(bool, again);
    QFETCH(QStringList, marks);
    QFETCH(QString, ticked);
    TDM1 dm;
    dm.SuperKullanici = 1;
    dm.Global_AutoSend = true;
    dm.tm_cb_tekrargonderme = again;
    dm.tm_im_Step_T = dm.tm_im_Step_2 = dm.tm_im_Step_R = true;
    MessagePreDeclaration pd;
    pd.PreDeclarationType = type;
    pd.cpcCode = QStringLiteral("NCTS");
    const StepControls c = stepControls(pd, QSet<QString>(marks.cbegin(), marks.cend()), dm);
    QString got;
    for (bool b : c.ticked)
        got += b ? u'1' : u'0';
    QCOMPARE(got, ticked);
}

void TestDispatcher::descriptionsAndJobOrderBox()
{
    QCOMPARE(importItemDescription(0),
             (QStringList{"Step-T", "Bu mesaj, ithalatını gerçekleştırmek için hazırladığınız Ön beyannamenin TRIM/NCTS "
                                    "yapılacağını ve bu bilginin HVT ye gönderileceğini ifade eder."}));
    QCOMPARE(importItemDescription(8).at(0), QStringLiteral("Step-Beyanname İptal Paketi"));
    QCOMPARE(exportItemDescription(2), (QStringList{"İNTAÇ", "Bu mesaj, İntaç Bilgilerinin göndermek için kullanılır..."}));
    QCOMPARE(boxDescription(), QStringLiteral("Seçilen paketler gönderilir"));
    // The chosen step decides what happens to the job order box: it is filled again, filled with
    // the permitted orders only, disabled, or left as it is.
    QCOMPARE(jobOrderBoxFor(0), JobOrderBox::Refill);
    QCOMPARE(jobOrderBoxFor(2), JobOrderBox::RefillWithPermissions);
    QCOMPARE(jobOrderBoxFor(5), JobOrderBox::Disable);
    QCOMPARE(jobOrderBoxFor(6), JobOrderBox::Keep);
}

void TestDispatcher::codesAndJobOrdersFromTheLines()
{
    MessagesFixture f;
    // J2 is created before J1 so that the sorted list below cannot come from the order of
    // creation. The order with the empty name must not be listed.
    const int j2 = f.jobOrder("J2"), j1 = f.jobOrder("J1"), empty = f.jobOrder("");
    const int a = f.invoice("A", {{"operationGroup", ""}, {"plant", "PA"}});
    const int b = f.invoice("B", {{"operationGroup", "OB"}, {"plant", "PB"}});
    const int c = f.invoice("C", {{"operationGroup", "OC"}, {"plant", "PC"}});
    const int pd = f.preDeclaration("NCTS", "NCTS");
    // This line offers a plant but no operation group or business code, so reading goes on. The
    // result is PC and not PA, so a later line replaces what an earlier one gave.
    f.pdLine(pd, f.invoiceLine(a, 1, {{"businessUnitCodeReceived", ""}}), f.jobOrderLine(j2, 1, "G-A"), 1);
    f.pdLine(pd, f.invoiceLine(b, 1, {{"businessUnitCodeReceived", "BB"}, {"deleted", 1}}), f.jobOrderLine(j1, 1, "G-B"), 2);
    f.pdLine(pd, f.invoiceLine(c, 1, {{"businessUnitCodeReceived", "BC"}}), f.jobOrderLine(empty, 1, "G-C"), 3);
    // A complete line after the one that ends the reading. If reading went on, OB, PB and BD would
    // be the result.
    f.pdLine(pd, f.invoiceLine(b, 2, {{"businessUnitCodeReceived", "BD"}}), f.jobOrderLine(j1, 2, "G-B"), 4,
             {{"RedreseIleCikarildi", 1}});
    // The deleted invoice line is passed over; reading stops at the line that completes all three.
    const LineCodes codes = kodlariSatirlardanAl(pd);
    QCOMPARE(codes.operationGroup, QStringLiteral("OC"));
    QCOMPARE(codes.plant, QStringLiteral("PC"));
    QCOMPARE(codes.businessCode, QStringLiteral("BC"));
    // J1 is still listed although one of its lines has a deleted invoice line and the other was
    // taken out by a redress. The permitted list below is stricter.
    QCOMPARE(isEmriListesi(pd), (QStringList{"Tümü", "J1", "J2"}));

    f.insert("VLQ_PermissionInformation", {{"InvoiceLineID", f.db().scalar("SELECT InvoiceLineID FROM VLQ_InvoiceLine WHERE InvoiceID = ? AND line_No = 2", {b}).toInt()},
                                           {"deleted", 0}});
    QCOMPARE(izinliIsEmriListesi(pd), QStringList{"Tümü"}); // that line was taken out by a redress
    // Invoice A has a single line, so no line number is needed to pick it. Its job order is J2,
    // which then joins the list.
    f.insert("VLQ_PermissionInformation", {{"InvoiceLineID", f.db().scalar("SELECT InvoiceLineID FROM VLQ_InvoiceLine WHERE InvoiceID = ?", {a}).toInt()},
                                           {"deleted", 0}});
    QCOMPARE(izinliIsEmriListesi(pd), (QStringList{"Tümü", "J2"}));
}

void TestDispatcher::previewSettingInTheIniFile()
{
    MessagesFixture f;
    const QString file = onizlemeAyarDosyasi();
    QVERIFY(file.startsWith(f.fx->appPath()));
    QVERIFY(file.endsWith(QStringLiteral("tst_dispatcher.ini")));
    QVERIFY(!onizlemeAyariOku().fileExists);
    // Saving without a file reports failure and must not create one; the next check makes sure of
    // it.
    QVERIFY(!onizlemeAyariKaydet(false));
    QVERIFY(!QFile::exists(file));

    {
        // The inner block closes the file, so its contents are written out before the setting is
        // read.
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Other]\r\nKey=1\r\n");
        ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    OnizlemeAyari a = onizlemeAyariOku();
    QVERIFY(a.fileExists);
    // A file without the setting gives no value, which is kept apart from a stored false.
    QVERIFY(!a.sendWithoutPreview.has_value());
    QVERIFY(onizlemeAyariKaydet(false));
    a = onizlemeAyariOku();
    QCOMPARE(a.sendWithoutPreview, std::optional<bool>(false));
    QVERIFY(onizlemeAyariKaydet(true));
    QCOMPARE(onizlemeAyariOku().sendWithoutPreview, std::optional<bool>(true));
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The foreign section survives byte for byte, the new section follows it, and the second save
    // replaced the value of the first instead of adding another line.
    QCOMPARE(ini.readAll(), QByteArray("[Other]\r\nKey=1\r\n[MainSection]\r\nMessagesCheckBox2=1\r\n"));
    // Saving must not widen the access: the file was limited to its owner above, and still no
    // group or other right may appear.
    QCOMPARE(ini.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
