// The road of one request: a pre-declaration with two job orders sent as
// step T to the fake peer, the journal and the step mark; refused answers,
// failures, cancelled previews and blocking findings.

#include "messages/dispatcher.h"
#include "messages/importstep.h"
#include "messages/steps.h"
#include "services/impexp/impexpinterface.h"
#include "services/serviceclients.h"
#include "services/soap/soaperror.h"
#include "tests/messages/messagesfixture.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

namespace {

// Namespace processing is switched on because localName() stays empty without it, and the step T
// test compares that name. A body that is not well-formed XML gives a null element; leaf() then
// returns empty text and the comparison fails without a crash.
QDomElement requestOf(const RecordedRequest &r)
{
    QDomDocument doc;
    doc.setContent(r.body, true);
    return doc.documentElement().firstChildElement().firstChildElement(); // Envelope/Body/ImpExpInterface
}

// Follows the path one tag name at a time and takes the first match on each level: with two
// invoiceLine elements, "invoice/invoiceLine/lineNo" reads the number of the first. A missing step
// turns the element null and the result empty, so an absent element looks the same as an empty
// one.
QString leaf(const QDomElement &parent, const QString &path)
{
    QDomElement e = parent;
    for (const QString &name : path.split(u'/'))
        e = e.firstChildElement(name);
    return e.text();
}

// Counts direct children and does not descend, so invoice lines have to be counted from their
// invoice element and not from the request.
int countOf(const QDomElement &parent, const QString &name)
{
    int n = 0;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        ++n;
    return n;
}

// The texts of the boxes shown, without the questions asked.
QStringList boxes(MessagesFixture &f)
{
    QStringList out;
    for (const ShownMessage &m : std::as_const(f.dialogs().shown)) {
        // Boxes of every other kind stay in the list, the self-closing "timed" ones included, in
        // the order they were shown.
        if (m.kind != u"confirm" && m.kind != u"question")
            out << m.text;
    }
    return out;
}

// One press of the dispatcher for the pre-declaration; the step's own
// question is answered OK.
void press(MessagesFixture &f, ScriptedMessageUi &ui, const MessagePreDeclaration &pd, int importItem,
           const QString &jobOrder = QStringLiteral("Tümü"), bool withoutPreview = true)
{
    // The answer has to be queued before the dispatcher runs, because the step asks during the
    // press. A test that expects one more question queues a further answer itself before it calls
    // press().
    f.dialogs().answers.enqueue(true);
    // With withoutPreview false the sender shows the message first and takes the go-ahead from
    // ui.previewAnswers.
    OnlineSender sender(ui, withoutPreview);
    StepRun run;
    run.pd = pd;
    // The default "Tümü" takes in both job orders of the fixture and gives two messages; a single
    // number such as J1 narrows the step to one.
    run.jobOrder = jobOrder;
    run.ui = &ui;
    run.sender = &sender;
    StepSelection selection;
    selection.importItem = importItem;
    StepCheckInput checks;
    // The check settings are copied from the data module at each press, so a test that wants other
    // settings must change them there beforehand.
    checks.STEP5KONTROL = f.dm().STEP5KONTROL;
    checks.ITHALAT9999KONTROL = f.dm().ITHALAT9999KONTROL;
    checks.DOVIZHESAPLAMAZORUNLU = f.dm().DOVIZHESAPLAMAZORUNLU;
    MessageDispatcher(checks).press(selection, run);
}

} // namespace

// Each slot builds its own MessagesFixture as a local, so no slot relies on rows, replies or boxes
// left by another. Slots ending in _data supply the rows for the slot of the same name.
class TestSendRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stepTForTwoJobOrders();
    void refusedAnswerIsJournalledWithoutMark();
    void emptyResultWithoutErrors();
    void failuresJournalNothing_data();
    void failuresJournalNothing();
    void noPostWithoutGoAhead_data();
    void noPostWithoutGoAhead();
    void automaticModeBoxesCloseThemselves();
    void journalIsAllOrNothing();
    void permissionMessagesV2();
};

void TestSendRoad::stepTForTwoJobOrders()
{
    MessagesFixture f;
    const int id = f.twoJobOrders();
    const MessagePreDeclaration pd = f.current(id);
    // Without this starting point the StepTStr check further down would not prove that this press
    // set the mark.
    QVERIFY(steps::stepMarks(id).isEmpty());
    f.accept(2);
    ScriptedMessageUi ui;
    // Item 0 selects Step T, and the job order is left at its default, so both J1 and J2 are sent.
    press(f, ui, pd, 0);

    // One POST per job order, with basic authentication.
    QCOMPARE(f.peer->requests.size(), 2);
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        const RecordedRequest &r = f.peer->requests.at(i);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("/impexp"));
        QCOMPARE(r.header("Authorization"), "Basic " + QByteArray("wsuser:wspass").toBase64());
        const QDomElement req = requestOf(r);
        QCOMPARE(req.localName(), QStringLiteral("ImpExpInterface"));
        QCOMPARE(leaf(req, "actionCode"), QStringLiteral("T"));
        QCOMPARE(leaf(req, "processType"), QStringLiteral("IM"));
        QCOMPARE(leaf(req, "cb"), CbKoduGetir());
        const QString reqId = leaf(req, "webServiceReqId");
        // The request id must be 32 upper-case hex digits with no braces or hyphens, so a UUID in
        // its usual text form would fail here.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(reqId).hasMatch(), qPrintable(reqId));
        ids << reqId;
    }
    // The ids must differ because the journal rows are looked up by them below; a shared id would
    // let one row pass for both messages.
    QVERIFY(ids.at(0) != ids.at(1));
    const QDomElement first = requestOf(f.peer->requests.at(0));
    const QDomElement second = requestOf(f.peer->requests.at(1));
    QCOMPARE(leaf(first, "jobOrder/jobOrderId"), QStringLiteral("J1"));
    QCOMPARE(leaf(second, "jobOrder/jobOrderId"), QStringLiteral("J2"));
    QCOMPARE(countOf(first, "invoice"), 1);
    QCOMPARE(leaf(first, "invoice/invGUID"), QStringLiteral("G-A"));
    // Two lines are expected, but the leaf() checks that follow read the first of them alone.
    QCOMPARE(countOf(first.firstChildElement("invoice"), "invoiceLine"), 2);
    QCOMPARE(leaf(first, "invoice/invoiceLine/lineNo"), QStringLiteral("1"));
    QCOMPARE(leaf(first, "invoice/invoiceLine/cpcCode"), QStringLiteral("NCTS"));
    QCOMPARE(leaf(first, "invoice/invoiceLine/item/hsCode"), QStringLiteral("870323191000"));
    QCOMPARE(leaf(first, "invoice/invoiceLine/processBasedFields/bwhCode"), QStringLiteral("NC01"));
    QCOMPARE(leaf(first, "invoice/invoiceLine/additionalFields/type"), QStringLiteral("TRANSFERQUANTITY"));
    QCOMPARE(leaf(first, "invoice/invoiceLine/additionalFields/value"), QStringLiteral("2.5"));
    QCOMPARE(leaf(second, "invoice/invGUID"), QStringLiteral("G-B"));

    // The journal: one accepted message per job order, related to the pre-declaration.
    QCOMPARE(f.count("VLQ_Message"), 2);
    for (int i = 0; i < 2; ++i) {
        // Looking the row up by the posted id ties the journal entry to the request that really
        // went out, whatever order the rows were written in.
        QSqlQuery q = f.db().exec(QStringLiteral("SELECT * FROM VLQ_Message WHERE webServiceReqId = ?"), {ids.at(i)});
        QVERIFY(q.next());
        QCOMPARE(q.value("MessageType").toString(), QStringLiteral("IMPEXP"));
        QCOMPARE(q.value("ActionCode").toString(), QStringLiteral("T"));
        QCOMPARE(q.value("processType").toString(), QStringLiteral("IM"));
        QCOMPARE(q.value("InOut").toString(), QStringLiteral("GIDEN"));
        // 1 stands for an answer of "OK"; the refused and the empty answers in the next two tests
        // are journalled with 10.
        QCOMPARE(q.value("Status").toInt(), 1);
        QCOMPARE(q.value("insert_user").toInt(), 7);
        QCOMPARE(q.value("HVTJobOrderID").toString(), i == 0 ? QStringLiteral("J1") : QStringLiteral("J2"));
        // The journal keeps the bare ImpExpInterface element, not the SOAP envelope around it.
        QVERIFY(q.value("MessageXML").toString().startsWith(QStringLiteral("<ImpExpInterface>")));
        QVERIFY(q.value("MessageXML").toString().contains(ids.at(i)));
        QCOMPARE(f.count("VLQ_MessageRelation",
                         QStringLiteral("MessageID = %1 AND RelationType = 'DECL' AND RelationRecordId = %2")
                             .arg(q.value("MessageID").toInt())
                             .arg(id)),
                 1);
    }
    QCOMPARE(f.count("VLQ_MessageReturn"), 0);
    QVERIFY(steps::stepMarks(id).contains(QStringLiteral("StepTStr")));

    // The step's question, then for each accepted package the box that closes itself.
    QCOMPARE(f.dialogs().shown.size(), 3);
    QCOMPARE(f.dialogs().shown.at(0).kind, QStringLiteral("confirm"));
    QCOMPARE(f.dialogs().shown.at(0).text,
             QStringLiteral("VLQ-2024-000015/Step T: Mesajı göndermek istiyor musunuz?\rToplam 2 adet mesaj gönderilecektir."));
    QCOMPARE(f.dialogs().shown.at(1).kind, QStringLiteral("timed"));
    QCOMPARE(f.dialogs().shown.at(1).caption, QStringLiteral("Bilgi"));
    QCOMPARE(f.dialogs().shown.at(1).text, QStringLiteral("İş Emri No: J1 -> Mesajınız başarılı bir şekilde gönderilmiştir."));
    QCOMPARE(f.dialogs().shown.at(2).text, QStringLiteral("İş Emri No: J2 -> Mesajınız başarılı bir şekilde gönderilmiştir."));
    // The window is refreshed once per delivered message, so two packages give 2. Failed calls and
    // a failed journal write leave the count at 0 in the tests below.
    QCOMPARE(ui.refreshes, 2);
    // Whatever the step did to the busy counter on the way, it has to be back at 0 at the end.
    QCOMPARE(ui.busy, 0);
    QVERIFY(ui.statuses.contains(QStringLiteral("ST için 2 mesaj hazırlanacak")));
    QVERIFY(ui.statuses.contains(QStringLiteral("ST için 2. mesaj gönderiliyor.")));
    // The step's own question was asked (one step, no run flag).
    QVERIFY(QFile::exists(f.fx->appPath() + QStringLiteral("test.xml")));
}

void TestSendRoad::refusedAnswerIsJournalledWithoutMark()
{
    MessagesFixture f;
    const int id = f.twoJobOrders();
    const MessagePreDeclaration pd = f.current(id);
    // Two errors in one answer show that both are stored and shown, and that their order is kept.
    f.peer->reply(MessagesFixture::answer("ER", {{"E1", "Birinci hata"}, {"E2", "İkinci hata"}}));
    ScriptedMessageUi ui;
    press(f, ui, pd, 0, QStringLiteral("J1"));

    QCOMPARE(f.peer->requests.size(), 1);
    QCOMPARE(f.count("VLQ_Message", "Status = 10 AND HVTJobOrderID = 'J1'"), 1);
    // Ordering by the key makes the comparison follow the order of insertion, which must match the
    // order in the answer: E1 before E2.
    QSqlQuery q = f.db().exec(QStringLiteral("SELECT errorCode, errorDescription FROM VLQ_MessageReturn ORDER BY MessageReturnID"));
    QStringList errors;
    while (q.next())
        errors << q.value(0).toString() + u'|' + q.value(1).toString();
    QCOMPARE(errors, (QStringList{"E1|Birinci hata", "E2|İkinci hata"}));
    QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(id)), 1);
    // A refused message is in the journal and related to the pre-declaration, yet the step must
    // not look done, so the mark stays away.
    QVERIFY(!steps::stepMarks(id).contains(QStringLiteral("StepTStr")));
    // Each error gets its own box, built from the code, three blanks and the description; the
    // general failure text comes last.
    QCOMPARE(boxes(f), (QStringList{"E1   Birinci hata", "E2   İkinci hata", "HATA: paket gönderilemedi!"}));
    QCOMPARE(ui.refreshes, 1);
}

void TestSendRoad::emptyResultWithoutErrors()
{
    // Counts as sent for the window, but the journal's status says it was not "OK".
    MessagesFixture f;
    const int id = f.twoJobOrders();
    const MessagePreDeclaration pd = f.current(id);
    f.peer->reply(MessagesFixture::answer(""));
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    StepRun run;
    run.pd = pd;
    run.jobOrder = QStringLiteral("J2");
    run.ui = &ui;
    run.sender = &sender;
    // The run flag suppresses the step's own question, so no answer is queued here, unlike in
    // press().
    run.runFlag = true;
    // Called directly, past the dispatcher. "ST" is the short name seen in the status texts and
    // "Step T" the one in the question.
    stepIIT67(run, QStringLiteral("ST"), QStringLiteral("Step T"));
    QCOMPARE(f.count("VLQ_Message", "Status = 10"), 1);
    QCOMPARE(boxes(f), QStringList{"İş Emri No: J2 -> Mesajınız başarılı bir şekilde gönderilmiştir."});
    // The mark follows the journal's status and not the success box: the box appears, but with
    // status 10 the step stays unmarked.
    QVERIFY(!steps::stepMarks(id).contains(QStringLiteral("StepTStr")));
}

void TestSendRoad::failuresJournalNothing_data()
{
    // The column holds a plain word on which the test branches; the row names are labels for the
    // test log.
    QTest::addColumn<QString>("failure");
    QTest::newRow("refused connection") << "transport";
    QTest::newRow("time-out") << "timeout";
    QTest::newRow("SOAP fault") << "fault";
    QTest::newRow("HTTP error") << "http";
}

void TestSendRoad::failuresJournalNothing()
{
    QFETCH(QString, failure);
    MessagesFixture f;
    const int id = f.twoJobOrders();
    const MessagePreDeclaration pd = f.current(id);
    SilentPeer silent;
    QString closedAddress;
    {
        // Port 0 lets the system choose a free port. The server closes at the end of this block,
        // so the address then points to a port where nobody listens and the connection is refused.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        closedAddress = QStringLiteral("http://127.0.0.1:%1/impexp").arg(s.serverPort());
    }
    QString shown; // the failure's text as the client reports it
    if (failure == u"fault") {
        // A fault arrives with HTTP status 500, yet it must be reported as a SOAP error with the
        // fault's own text, not as an HTTP error.
        f.peer->replies.enqueue({500, FakeSoapPeer::fault("soap:Server", "Sunucu meşgul"), "text/xml; charset=utf-8", {}});
        shown = QStringLiteral("SOAP hatası oluştu. Hata Mesajı : Sunucu meşgul");
    } else if (failure == u"http") {
        // This body is no SOAP message, so the text is built from the status 503 and the words of
        // the body do not appear in it.
        f.peer->replies.enqueue({503, "bakımda", "text/plain", {}});
        shown = QStringLiteral("HTTP hatası oluştu. Hata Mesajı : Sunucu HTTP 503 hatası döndü.");
    } else {
        const QString address = failure == u"timeout" ? silent.url(QStringLiteral("/impexp")) : closedAddress;
        // Replaces the sender's call for the two rows the fake peer cannot play. The address is
        // captured by copy because it goes out of scope with this branch, before press() makes the
        // call; shown is captured by reference to carry the error text out.
        OnlineSender::setImpExpCall([&, address](const QByteArray &requestText) {
            ServiceSettings s = serviceSettingsFromDataModule();
            s.WSA_IMPEXPTEST = address;
            // A short limit keeps the time-out row quick.
            s.timeoutMs = 300;
            try {
                GetosImpExpInterface(s)->callText(requestText);
            } catch (const soap::SoapError &e) {
                shown = e.text();
                // The error is thrown on after its text is noted, so the sender still meets the
                // failure as it would with its own call.
                throw;
            }
            // Reached only if the call unexpectedly succeeds; shown then stays empty and the check
            // after the press fails.
            return JournalAnswer{};
        });
    }
    ScriptedMessageUi ui;
    press(f, ui, pd, 0, QStringLiteral("J1"));
    QCOMPARE(f.count("VLQ_Message"), 0);
    QCOMPARE(f.count("VLQ_MessageRelation"), 0);
    QVERIFY(!shown.isEmpty());
    // Only the opening words are fixed for these two rows, since the rest of the text can differ
    // from system to system. The box comparison below uses the noted text in full.
    if (failure == u"timeout")
        QVERIFY(shown.startsWith(QStringLiteral("Zaman aşımı hatası oluştu. Hata Mesajı : ")));
    if (failure == u"transport")
        QVERIFY(shown.startsWith(QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : ")));
    QCOMPARE(boxes(f), (QStringList{shown, "HATA: paket gönderilemedi!"}));
    QCOMPARE(ui.refreshes, 0);
}

void TestSendRoad::noPostWithoutGoAhead_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("preview cancelled") << "preview";
    QTest::newRow("findings declined") << "findings";
    QTest::newRow("step blocked by its checks") << "checks";
    QTest::newRow("package blocked by a finding") << "package";
}

void TestSendRoad::noPostWithoutGoAhead()
{
    QFETCH(QString, how);
    MessagesFixture f;
    // Answers stand ready although none should be used: a message that slipped through would be
    // accepted and show up in the two counts at the end.
    f.accept(2);
    ScriptedMessageUi ui;
    const int id = f.twoJobOrders();
    if (how == u"preview") {
        ui.previewAnswers = {false};
        // In each branch current() is called after the rows have been changed, so the step works
        // with the changed pre-declaration.
        press(f, ui, f.current(id), 0, QStringLiteral("J1"), false);
        QCOMPARE(ui.previewsShown.size(), 1);
        QVERIFY(ui.previewsShown.at(0).contains(QStringLiteral("<jobOrderId>J1</jobOrderId>")));
    } else if (how == u"findings") {
        f.db().execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET TransferQuantitiy = 0"));
        ui.findingsAnswers = {false};
        press(f, ui, f.current(id), 0, QStringLiteral("J1"));
        QCOMPARE(ui.findingsShown,
                 QStringList{QStringLiteral("\r\nA nolu Faturanın 1 nolu satırında Ek Bilgiler : <TRANSFERQUANTITY> "
                                            "TRIM/NCTS Transfer Miktarı GİRİLMEMİŞ!...\r\nA nolu Faturanın 2 nolu "
                                            "satırında Ek Bilgiler : <TRANSFERQUANTITY> TRIM/NCTS Transfer Miktarı "
                                            "GİRİLMEMİŞ!...")});
    } else if (how == u"checks") {
        // This stop comes from the checks of the whole step, so the job order is left at its
        // default and one box is enough for both.
        f.db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET cpcCode = 'TRIMX'"));
        press(f, ui, f.current(id), 0);
        QCOMPARE(boxes(f), QStringList{QStringLiteral("VLQ-2024-000015/Step T: \r\nBu mesaj için rejim uygun değil!")});
    } else {
        // Step 2 of a "99" regime: a registration met before the line's
        // summary declaration stops the package.
        f.db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET cpcCode = '9900', TovanDosyaID = 0"));
        QSqlQuery lines = f.db().exec(QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine "
                                                     "ORDER BY PreDeclarationLineID"));
        // The first line gets "AN" and then "SD"; later lines get "SD" alone. The order of the two
        // calls matters, since it is the registration met first that stops the package.
        for (bool first = true; lines.next(); first = false) {
            if (first)
                f.registration(lines.value(0).toInt(), QStringLiteral("AN"));
            f.registration(lines.value(0).toInt(), QStringLiteral("SD"));
        }
        f.dialogs().answers.enqueue(true); // the warnings of step 2 (no registration number)
        press(f, ui, f.current(id), 1, QStringLiteral("J1"));
        QCOMPARE(boxes(f), QStringList{QStringLiteral("\r\nÖzet Beyan : eksik! (Mesag gönderilemez)...")});
        // A blocking finding is shown as a plain box and leaves no choice, so the dialog that
        // offers to send despite findings must not open.
        QVERIFY(ui.findingsShown.isEmpty());
    }
    QCOMPARE(f.peer->requests.size(), 0);
    QCOMPARE(f.count("VLQ_Message"), 0);
}

void TestSendRoad::automaticModeBoxesCloseThemselves()
{
    MessagesFixture f;
    const int id = f.twoJobOrders();
    const MessagePreDeclaration pd = f.current(id);
    f.dm().Global_AutoSend = true;
    f.peer->reply(MessagesFixture::answer("ER", {{"E9", "Hata"}}));
    ScriptedMessageUi ui;
    ui.previewAnswers = {false}; // never asked in the automatic mode
    // Preview is left on and its queued answer is "no": if it were asked, nothing would be sent,
    // so the single request below shows that automatic mode skips it.
    OnlineSender sender(ui, false);
    StepRun run;
    run.pd = pd;
    run.jobOrder = QStringLiteral("J1");
    run.ui = &ui;
    run.sender = &sender;
    StepSelection selection; // the automatic mode ticks boxes
    selection.box(StepBox::T) = true;
    MessageDispatcher(StepCheckInput{}).press(selection, run);
    QCOMPARE(f.peer->requests.size(), 1);
    QCOMPARE(ui.previewsShown.size(), 0);
    // The step asks nothing in a run; the error and the failure close themselves.
    QCOMPARE(f.dialogs().shown.size(), 2);
    for (const ShownMessage &m : std::as_const(f.dialogs().shown)) {
        QCOMPARE(m.kind, QStringLiteral("timed"));
        QCOMPARE(m.caption, QStringLiteral("Bilgi"));
    }
}

void TestSendRoad::journalIsAllOrNothing()
{
    // A relation that cannot be written leaves no message row behind.
    MessagesFixture f;
    const int id = f.twoJobOrders();
    const MessagePreDeclaration pd = f.current(id);
    f.accept();
    // In SQLite, RAISE(ABORT) undoes the failing insert but leaves the surrounding transaction
    // open. A message row written just before would therefore survive unless the journal rolls
    // both back, and that is what the count of 0 proves.
    f.db().execute(QStringLiteral("CREATE TRIGGER stop_relation BEFORE INSERT ON VLQ_MessageRelation "
                                  "BEGIN SELECT RAISE(ABORT, 'yazılamaz'); END"));
    ScriptedMessageUi ui;
    press(f, ui, pd, 0, QStringLiteral("J1"));
    // The peer did receive and accept the message. The failure lies in the journal alone, so the
    // box names the table and does not say that sending failed.
    QCOMPARE(f.peer->requests.size(), 1);
    QCOMPARE(f.count("VLQ_Message"), 0);
    QCOMPARE(boxes(f), QStringList{"HATA: Mesajınız <Mesaj> tablosuna yazılamadı!"});
    QCOMPARE(ui.refreshes, 0);
}

void TestSendRoad::permissionMessagesV2()
{
    MessagesFixture f;
    const int id = f.twoJobOrders();
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    // Builds a package by hand, without a step. Action, request id and the other keys are set on
    // the package as well as in the document, and both copies must agree.
    auto build = [&](const QString &action) {
        StepPackage p;
        p.kind = PackageKind::ImpExpPermission;
        auto doc = std::make_unique<impexp::ImpExpInterface>();
        doc->actionCode = action;
        doc->webServiceReqId = QStringLiteral("00112233445566778899AABBCCDDEEFF");
        doc->cb = QStringLiteral("QJV");
        doc->invoice.append().invGUID = QStringLiteral("G-A");
        p.document = std::move(doc);
        p.actionCode = action;
        p.requestId = QStringLiteral("00112233445566778899AABBCCDDEEFF");
        p.processType = QStringLiteral("IM");
        p.hvtJobOrderId = QStringLiteral("J1");
        p.preDeclarationId = id;
        // 42 is just a number to find again in the INV relation below.
        p.invoiceId = 42;
        // Comes last, when the document and the package fields are complete.
        serialise(p);
        return p;
    };
    f.accept();
    StepPackage accepted = build(QStringLiteral("PAP"));
    QCOMPARE(sender.deliver(accepted), QStringLiteral("OK"));
    QCOMPARE(f.count("VLQ_Message"), 1);
    QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(id)), 1);
    QCOMPARE(f.count("VLQ_MessageRelation", "RelationType = 'INV' AND RelationRecordId = 42"), 1);

    // A refused permission message is not journalled at all.
    f.peer->reply(MessagesFixture::answer("ER", {{"P1", "Red"}}));
    StepPackage refused = build(QStringLiteral("POK"));
    // Refusal is reported as an empty string, where the accepted package gave "OK".
    QCOMPARE(sender.deliver(refused), QString());
    QCOMPARE(f.count("VLQ_Message"), 1);
    // mid(1) skips the box left by the accepted package.
    QCOMPARE(boxes(f).mid(1), (QStringList{"P1   Red", "HATA: paket gönderilemedi!"}));
    // The refused message refreshes the window too, although it left no journal row.
    QCOMPARE(ui.refreshes, 2);
}

// The test class is declared in this .cpp, so its moc code has to be included below; without it
// the program does not link.
QTEST_MAIN(TestSendRoad)
#include "tst_sendroad.moc"
