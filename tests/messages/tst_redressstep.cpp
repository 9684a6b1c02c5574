// Step R: the redress registrations of a pre-declaration's lines, one
// request per job order, sent to the fake peer and written offline for the
// e-mail; the cases in which nothing goes.

#include "messages/dispatcher.h"
#include "messages/redressstep.h"
#include "tests/messages/messagesfixture.h"

#include <QDomDocument>
#include <QTest>

namespace {

QDomElement requestOf(const RecordedRequest &r)
{
    QDomDocument doc;
    doc.setContent(r.body, true);
    return doc.documentElement().firstChildElement().firstChildElement(); // Envelope/Body/ImpExpInterface
}

QString leaf(const QDomElement &parent, const QString &path)
{
    QDomElement e = parent;
    for (const QString &name : path.split(u'/'))
        e = e.firstChildElement(name);
    return e.isNull() ? QStringLiteral("<none>") : e.text();
}

// Counts direct children only, so invoiceLine elements have to be counted on their invoice and not
// on the request.
int countOf(const QDomElement &parent, const QString &name)
{
    int n = 0;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        ++n;
    return n;
}

// A pre-declaration linked to a declaration file, with the lines
//   J1/A/1  RD (dated 30.12.2000) and EX
//   J1/A/2  no RD                      -> not loaded
//   J1/B/1  RD, but taken out by a redress -> not loaded
//   J2/B/2  RD
// so the loaded lines are J1/A/1 (position 0) and J2/B/2 (position 1).
int redressCase(MessagesFixture &f, int file = -1)
{
    // A negative id creates the default declaration file; an id of 0 or above is linked as it
    // stands. The TESCILNO is filled in, so the file counts as registered in each test that keeps
    // it.
    if (file < 0)
        file = f.insert("DOSYALAR", {{"REJIMKODU", "4000"}, {"BEYANTURU", "IM"}, {"TESCILNO", "24340100IM000001"}});
    const int j1 = f.jobOrder("J1", {{"declJoComments", "redrese notu"}});
    const int j2 = f.jobOrder("J2");
    const int a = f.invoice("A");
    const int b = f.invoice("B");
    const int pd = f.preDeclaration("İTHALAT (IM)", "4000", {{"TovanDosyaID", file}});
    const int l1 = f.pdLine(pd, f.invoiceLine(a, 1), f.jobOrderLine(j1, 1, "G-A"), 1);
    // This date is treated as no date: the registration is still sent, but without its
    // registrationDate. The registration of J2 keeps the fixture's own date as the contrast.
    f.registration(l1, "RD", {{"registrationDate", QDateTime(QDate(2000, 12, 30), QTime(0, 0))}});
    f.registration(l1, "EX");
    f.pdLine(pd, f.invoiceLine(a, 2), f.jobOrderLine(j1, 2, "G-A"), 2);
    // The line has an RD registration like the sent ones, so only the redress flag can keep it
    // out.
    const int out = f.pdLine(pd, f.invoiceLine(b, 1), f.jobOrderLine(j1, 3, "G-B"), 3, {{"RedreseIleCikarildi", 1}});
    f.registration(out, "RD");
    // The second job order is what makes the step send two requests. Invoice B is shared with the
    // line taken out above, but that one belongs to J1.
    const int l4 = f.pdLine(pd, f.invoiceLine(b, 2), f.jobOrderLine(j2, 1, "G-B"), 4);
    f.registration(l4, "RD");
    return pd;
}

} // namespace

// The two sending tests differ in the sender put into the run, online or offline; the table-driven
// test covers the cases that stop before anything is sent or stored.
class TestRedressStep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sentToThePeer();
    void writtenOffline();
    void nothingGoes_data();
    void nothingGoes();
};

void TestRedressStep::sentToThePeer()
{
    MessagesFixture f;
    const int pd = redressCase(f);
    // Two accepting replies, one for the request of each job order.
    f.accept(2);
    f.dialogs().answers << true << true; // the step's question, the findings of J1
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    StepRun run;
    run.pd = f.current(pd);
    run.ui = &ui;
    run.sender = &sender;
    StepSelection selection;
    // Selects step R in the dispatcher, so this test also covers the way from the selection to the
    // step, while the other two call the step directly.
    selection.importItem = 5;
    // No reference is set on the run here, yet the question below names VLQ-2024-000015, so this
    // path has to supply it.
    MessageDispatcher(StepCheckInput{}).press(selection, run);

    QCOMPARE(f.peer->requests.size(), 2);
    const QDomElement first = requestOf(f.peer->requests.at(0));
    const QDomElement second = requestOf(f.peer->requests.at(1));
    QCOMPARE(leaf(first, "actionCode"), QStringLiteral("R"));
    QCOMPARE(leaf(first, "processType"), QStringLiteral("IM"));
    // Each request needs its own id, even when both come from one press.
    QVERIFY(leaf(first, "webServiceReqId") != leaf(second, "webServiceReqId"));
    QCOMPARE(leaf(first, "jobOrder/jobOrderId"), QStringLiteral("J1"));
    QCOMPARE(leaf(first, "jobOrder/jobOrderComments"), QStringLiteral("redrese notu"));
    QCOMPARE(countOf(first, "invoice"), 1);
    const QDomElement line = first.firstChildElement("invoice").firstChildElement("invoiceLine");
    QCOMPARE(countOf(first.firstChildElement("invoice"), "invoiceLine"), 1);
    QCOMPARE(leaf(line, "lineNo"), QStringLiteral("1"));
    QCOMPARE(leaf(line, "jobOrderLine"), QStringLiteral("10"));
    // Only the RD row, without its date of 30.12.2000.
    QCOMPARE(countOf(line, "registrationInfo"), 1);
    QCOMPARE(leaf(line, "registrationInfo/registrationType"), QStringLiteral("RD"));
    QCOMPARE(leaf(line, "registrationInfo/registrationNumber"), QStringLiteral("R-RD"));
    QCOMPARE(leaf(line, "registrationInfo/registrationDate"), QStringLiteral("<none>"));
    QCOMPARE(leaf(second, "jobOrder/jobOrderId"), QStringLiteral("J2"));
    QCOMPARE(leaf(second, "invoice/invGUID"), QStringLiteral("G-B"));
    QVERIFY(leaf(second, "invoice/invoiceLine/registrationInfo/registrationDate").startsWith(QStringLiteral("2024-02-01")));

    // The question, then J1's finding asked about once (not again for J2).
    QStringList questions;
    // Keeps the questions only, because other kinds of message are recorded in the same list.
    for (const ShownMessage &m : std::as_const(f.dialogs().shown))
        if (m.kind == u"confirm")
            questions << m.text;
    // The date left out of J1 is reported as a finding, not as a hard stop: the second yes sends
    // the message all the same.
    QCOMPARE(questions, (QStringList{"VLQ-2024-000015/Step R: Redrese paketini göndermek istiyor musunuz?\rToplam 2 adet "
                                     "mesaj gönderilecektir.",
                                     "\r\nBeyanname Bilgileri :: (registrationDate) Beyanname Tarihi eksik\r\nHatalara "
                                     "rağmen mesajı göndermek istiyormusunuz?"}));
    // The finding was put as a yes or no question through the dialogs, so nothing may reach the
    // findings view of the message interface.
    QVERIFY(ui.findingsShown.isEmpty());
    // One journal row and one relation for each request, both relations pointing at the same
    // pre-declaration.
    QCOMPARE(f.count("VLQ_Message", "Status = 1 AND ActionCode = 'R' AND processType = 'IM'"), 2);
    QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(pd)), 2);
    QVERIFY(steps::stepMarks(pd).contains(QStringLiteral("StepRstr")));
}

void TestRedressStep::writtenOffline()
{
    MessagesFixture f;
    // Switches the data module to offline work for this test; the value is set back at the end,
    // while the fixture still exists.
    f.dm().CalismaTipi = false;
    const int pd = redressCase(f);
    // The offline route hands its files to the mail program, so one has to be present.
    f.fx->ports.mail->present = true;
    f.dialogs().answers << true << true; // the step's question, then the mail went
    ScriptedMessageUi ui;
    OfflineSender sender(ui);
    StepRun run;
    run.pd = f.current(pd);
    // Set by hand because the step is called without the dispatcher.
    run.reference = QStringLiteral("VLQ-2024-000015");
    run.ui = &ui;
    run.sender = &sender;
    stepREDRESEII(run);

    QVERIFY(f.peer->requests.isEmpty());
    const QString dir = f.fx->appPath();
    QCOMPARE(f.fx->ports.mail->sent.size(), 1);
    // The names are built from job order, position among the loaded lines and action code: J1 at
    // position 0, J2 at position 1. Lines that were not loaded take up no position. Both files go
    // in one mail.
    QCOMPARE(f.fx->ports.mail->sent.first().attachments,
             (QStringList{dir + "qjv_J1_0_R.xml", dir + "qjv_J2_1_R.xml"}));
    QCOMPARE(f.count("VLQ_Message", "Status = 1 AND ActionCode = 'R' AND processType = 'IM' AND InOut = 'GIDEN'"), 2);
    QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(pd)), 2);
    QCOMPARE(f.dialogs().last(), QStringLiteral("2 adet Mesajınız başarılı bir şekilde <Mesaj> tablosuna yazıldı! ."));
    // The written file is removed once the mail has gone, so the attachment list above holds paths
    // that no longer exist.
    QVERIFY(!QFile::exists(dir + "qjv_J1_0_R.xml"));
    f.dm().CalismaTipi = true;
}

// Each row gives one SQL change, applied to the finished case, and the complete list of dialogs
// expected afterwards.
void TestRedressStep::nothingGoes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("shown");
    // With no line left the question is still asked, with a total of 0, and a yes then sends
    // nothing and shows no further message.
    const QString none = QStringLiteral("VLQ-2024-000015/Step R: Redrese paketini göndermek istiyor musunuz?\rToplam 0 adet "
                                        "mesaj gönderilecektir.");
    QTest::newRow("no RD registration") << "DELETE FROM VLQ_RegistrationInfo WHERE registrationType = 'RD'"
                                        << QStringList{none};
    QTest::newRow("all lines taken out") << "UPDATE VLQ_PreDeclarationLine SET RedreseIleCikarildi = 1"
                                         << QStringList{none};
    // Without a link to a file the step ends before its question, so no dialog is expected.
    QTest::newRow("no linked file") << "UPDATE VLQ_PreDeclaration SET TovanDosyaID = 0" << QStringList{};
    // The link is still set but its target is gone. The lines load, so the question counts 2
    // messages, and the missing file is reported only after the yes.
    QTest::newRow("linked file missing")
        << "DELETE FROM DOSYALAR"
        << QStringList{"VLQ-2024-000015/Step R: Redrese paketini göndermek istiyor musunuz?\rToplam 2 adet mesaj "
                       "gönderilecektir.",
                       "HATA: REDRESE bilgisi gönderilecek beyanname bilgisi bulunamadı!"};
}

void TestRedressStep::nothingGoes()
{
    QFETCH(QString, change);
    QFETCH(QStringList, shown);
    MessagesFixture f;
    const int pd = redressCase(f);
    f.db().execute(change);
    // A yes is ready in every row, so it is not a refusal by the user that keeps the messages
    // back. The row without a linked file never asks for it.
    f.dialogs().answers << true;
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    StepRun run;
    run.pd = f.current(pd);
    run.reference = QStringLiteral("VLQ-2024-000015");
    run.ui = &ui;
    run.sender = &sender;
    stepREDRESEII(run);
    QCOMPARE(f.dialogs().texts(), shown);
    QVERIFY(f.peer->requests.isEmpty());
    // Nothing may be journalled either, so a step that stops early leaves no trace of a message
    // that did not go.
    QCOMPARE(f.count("VLQ_Message"), 0);
}

QTEST_MAIN(TestRedressStep)
#include "tst_redressstep.moc"
