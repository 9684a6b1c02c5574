// The service clients against the fake SOAP peer: addresses, headers,
// credentials, answers, faults, time-outs and answers that are not SOAP;
// against the raw peer: one POST per call, one deadline per call, the answer
// size limit, the HTTP answer reader and TLS.

#include "services/serviceclients.h"
#include "services/soap/httppost.h"
#include "services/soap/soapfault.h"
#include "services/soap/istekxml.h"
#include "services/soap/xmldepth.h"
#include "tests/support/fakesoappeer.h"
#include "tests/support/scriptedports.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QTimer>
#include <QTest>

using namespace soap;

namespace {

// Used on both sides: the fake answers are written in this namespace and the root of a posted
// request is compared with it.
const QByteArray ImpExpNs = "http://tirel.com.tr/Tirel/ImpExpInterface";

// The default id equals the webServiceReqId set by smallRequest(). The root carries a namespace
// prefix and its children carry none, the same layout the tests expect of the requests.
QByteArray okAnswer(const QByteArray &reqId = "REQ1")
{
    return FakeSoapPeer::envelope("<n:ImpExpInterface_Res xmlns:n=\"" + ImpExpNs + "\"><webServiceReqId>" + reqId
                                  + "</webServiceReqId><result>OK</result></n:ImpExpInterface_Res>");
}

// Gives each of the seven settings a different path on one peer, so the path recorded with a
// request tells which setting was used. TestProd is left at its default, and the tests that do not
// set it count on that selecting the test address.
ServiceSettings settingsFor(const FakeSoapPeer &peer)
{
    ServiceSettings s;
    s.WSA_IMPEXP = peer.url(QStringLiteral("/live/impexp"));
    s.WSA_IMPEXPTEST = peer.url(QStringLiteral("/test/impexp"));
    s.WSA_DECLARATION = peer.url(QStringLiteral("/live/decl"));
    s.WSA_DECLARATIONTEST = peer.url(QStringLiteral("/test/decl"));
    s.WSA_CBFEE = peer.url(QStringLiteral("/live/cbfee"));
    s.WSA_CBFEETEST = peer.url(QStringLiteral("/test/cbfee"));
    // This one is a base address: the client adds "/soap/IValdrestWS" to it, while the six above
    // are used as they stand.
    s.STD_VALDRESTWSADRES = peer.url(QStringLiteral("/office"));
    return s;
}

// Fills just four fields, which is what lets postsEnvelopeWithActionAndCredentials() compare the
// complete list of child elements. append() adds an invoice and returns it, so the list ends up
// with one entry.
std::unique_ptr<impexp::ImpExpInterface> smallRequest()
{
    auto r = std::make_unique<impexp::ImpExpInterface>();
    r->actionCode = QStringLiteral("PAP");
    r->webServiceReqId = QStringLiteral("REQ1");
    r->cb = QStringLiteral("CB01");
    r->invoice.append().invoiceNo = QStringLiteral("F-1");
    return r;
}

// An HTTP answer framed by Content-Length.
QByteArray httpAnswer(const QByteArray &body, const QByteArray &statusLine = "HTTP/1.1 200 OK")
{
    // body.size() counts bytes, as Content-Length must, so a body with Turkish letters in UTF-8 is
    // framed correctly too.
    return statusLine + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// An HTTP answer in chunks of the given size.
QByteArray chunkedAnswer(const QByteArray &body, qsizetype chunk)
{
    QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n";
    // mid() gives a shorter last part when the size does not divide evenly: 1024 bytes in chunks
    // of 100 make ten full chunks and one of 24. Sizes are written in hexadecimal, so a full chunk
    // is announced as "64".
    for (qsizetype i = 0; i < body.size(); i += chunk) {
        const QByteArray part = body.mid(i, chunk);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    // The closing chunk is exactly five bytes long; singlePost_data() cuts it off with chopped(5),
    // so the two must change together.
    return out + "0\r\n\r\n";
}

// The raw peer tests call the import/export service in test mode, so this overload fills its test
// address alone. Calls to another service, or with TestProd set, would find no address here.
ServiceSettings settingsFor(const RawPeer &peer)
{
    ServiceSettings s;
    s.WSA_IMPEXPTEST = peer.url(QStringLiteral("/impexp"));
    return s;
}

// Calls and returns the failure; fails the test when the call succeeds.
template<class F>
std::optional<SoapError> failureOf(F &&call)
{
    // The error is copied out, so it outlives the exception. A call that ends normally gives
    // nullopt, and the caller has to check for that before reading the result. Exceptions of
    // another type pass through and end the test.
    try {
        call();
    } catch (const SoapError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

// A slot with a _data partner runs once per row of its table, and QTest calls init() before each
// of those runs, so no row sees the dialogs recorded by another. The peers are local to each test
// and are gone when it returns.
class TestSoapClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void addressByLiveTestSwitch_data();
    void addressByLiveTestSwitch();
    void postsEnvelopeWithActionAndCredentials();
    void requestTextIsPostedAsWritten_data();
    void requestTextIsPostedAsWritten();
    void noAuthorizationWithoutUser();
    void credentialsOnlyOverHttpsOrToThisComputer_data();
    void credentialsOnlyOverHttpsOrToThisComputer();
    void ownServiceNeverSendsCredentials();
    void answerIsRead();
    void timeoutIsClassified();
    void declarationAndBrokerFeeCalls();
    void standardFaultWithDetail_data();
    void standardFaultWithDetail();
    void plainFault();
    void failures_data();
    void failures();
    void answerDepth_data();
    void answerDepth();
    void redirectIsNotFollowed();
    void connectionRefused();
    void singlePost_data();
    void singlePost();
    void deadline_data();
    void deadline();
    void answerSizeLimit_data();
    void answerSizeLimit();
    void httpAnswerReader_data();
    void httpAnswerReader();
    void tlsPeerIsVerified();

private:
    // Owned here so that it stays in place for the whole test; several tests read dialogs->shown
    // from it to prove that the call put up no dialog.
    std::unique_ptr<ScriptedPorts> m_ports;
};

void TestSoapClient::init()
{
    // The reset has to come first. With the assignment alone, the new ScriptedPorts would be built
    // before the old one is destroyed, and the old destructor would then put the production ports
    // back over the new scripted ones.
    m_ports.reset(); // its destructor restores the production ports
    m_ports = std::make_unique<ScriptedPorts>();
}

void TestSoapClient::addressByLiveTestSwitch_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("testProd");
    QTest::addColumn<QString>("path");
    QTest::newRow("impexp test") << "impexp" << 0 << "/test/impexp";
    QTest::newRow("impexp live") << "impexp" << 1 << "/live/impexp";
    // The switch is a test for zero, not for 1: 7 here and -1 in the broker fee row both choose
    // the live address.
    QTest::newRow("impexp other non-zero") << "impexp" << 7 << "/live/impexp";
    QTest::newRow("declaration test") << "decl" << 0 << "/test/decl";
    QTest::newRow("declaration live") << "decl" << 1 << "/live/decl";
    QTest::newRow("broker fee test") << "cbfee" << 0 << "/test/cbfee";
    QTest::newRow("broker fee live") << "cbfee" << -1 << "/live/cbfee";
    // The own service has one address for both modes, so both rows expect the same path.
    QTest::newRow("own service, test") << "own" << 0 << "/office/soap/IValdrestWS";
    QTest::newRow("own service, live") << "own" << 1 << "/office/soap/IValdrestWS";
}

void TestSoapClient::addressByLiveTestSwitch()
{
    QFETCH(QString, service);
    QFETCH(int, testProd);
    QFETCH(QString, path);
    FakeSoapPeer peer;
    ServiceSettings s = settingsFor(peer);
    s.TestProd = testProd;
    std::shared_ptr<SoapClient> client;
    // The quotation marks are part of the SOAPAction header value, which is why they are escaped
    // into the expected bytes.
    QByteArray action;
    if (service == u"impexp") {
        client = GetosImpExpInterface(s);
        action = "\"http://sap.com/xi/WebService/soap1.1\"";
    } else if (service == u"decl") {
        client = GetosTirelDeclWS(s);
        action = "\"http://sap.com/xi/WebService/soap1.1\"";
    } else if (service == u"cbfee") {
        client = GetosTirelCBFeeWS(s);
        action = "\"http://sap.com/xi/WebService/soap1.1\"";
    } else {
        client = GetIValdrestWS(s);
        action = "\"urn:ValdrestWSIntf-IValdrestWS#osImpExpInterface\"";
    }
    // The defaults of an untouched ServiceSettings: three minutes per call and 4194304 bytes per
    // answer. Other tests lower them through timeoutMs and maxAnswerBytes.
    QCOMPARE(client->timeoutMs(), 180000);
    QCOMPARE(client->maxAnswerBytes(), 4 * 1024 * 1024);
    // The answer is put together from the client's own binding, so one line serves all four
    // services: each gets the element name and namespace it looks for, with no content.
    peer.reply(FakeSoapPeer::envelope("<a:" + client->binding().answerElement.toUtf8() + " xmlns:a=\""
                                      + client->binding().ns.toUtf8() + "\"/>"));
    impexp::ImpExpInterface_Res answer; // any document will do for the address
    const auto failure = failureOf([&] { client->invoke(*smallRequest(), answer); });
    // The conditional keeps an empty optional from being dereferenced in the normal case, when
    // there is no failure to print. The same form is used wherever a call is expected to succeed.
    QVERIFY2(!failure, failure ? qPrintable(failure->text()) : "");
    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(peer.requests[0].method, QByteArray("POST"));
    QCOMPARE(peer.requests[0].path, path);
    QCOMPARE(peer.requests[0].header("SOAPAction"), action);
    QVERIFY(peer.requests[0].header("Content-Type").startsWith("text/xml"));
}

void TestSoapClient::postsEnvelopeWithActionAndCredentials()
{
    FakeSoapPeer peer;
    ServiceSettings s = settingsFor(peer);
    s.RioUser = QStringLiteral("kullanıcı");
    s.RioPassword = QStringLiteral("gizli:Şifre");
    // One answer is queued for each of the two calls below; each call uses a client of its own.
    peer.reply(okAnswer());
    peer.reply(okAnswer());
    GetosImpExpInterface(s)->call(*smallRequest());
    GetosImpExpInterface(s)->call(*smallRequest());

    const RecordedRequest &r = peer.requests.at(0);
    // User and password are joined with a colon, encoded as UTF-8 and then as Base64. The password
    // holds a colon and a non-ASCII letter on purpose: the colon must go out unchanged, and
    // another text encoding would give different bytes.
    QCOMPARE(r.header("Authorization"),
             "Basic " + QStringLiteral("kullanıcı:gizli:Şifre").toUtf8().toBase64());

    // The root is qualified by the service namespace, everything below it is not.
    QDomDocument doc;
    // The second argument turns on namespace processing; without it localName() and namespaceURI()
    // would come back empty and the checks below could not work.
    QVERIFY(doc.setContent(r.body, true));
    const QDomElement env = doc.documentElement();
    QCOMPARE(env.localName(), QStringLiteral("Envelope"));
    QCOMPARE(env.namespaceURI(), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
    // Goes from Envelope to its first child element and on to that one's first child. This reaches
    // the request only when Body comes first, so a Header element in front of it would fail the
    // test.
    const QDomElement root = env.firstChildElement().firstChildElement();
    QCOMPARE(root.localName(), QStringLiteral("ImpExpInterface"));
    QCOMPARE(root.namespaceURI(), QString::fromUtf8(ImpExpNs));
    QStringList children;
    for (QDomElement c = root.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        children << c.localName();
        QVERIFY2(c.namespaceURI().isEmpty(), qPrintable(c.localName()));
    }
    // Covers the order as well as the choice of elements: the four fields that were set appear in
    // this sequence, and fields left unset add nothing.
    QCOMPARE(children, (QStringList{"actionCode", "webServiceReqId", "cb", "invoice"}));
    QVERIFY(r.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Every call has a connection of its own.
    QCOMPARE(r.header("Connection"), QByteArray("close"));
    QCOMPARE(r.header("Content-Length"), QByteArray::number(r.body.size()));

    QVERIFY(m_ports->dialogs->shown.isEmpty());
}

void TestSoapClient::requestTextIsPostedAsWritten_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("textRoot");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("bodyPath"); // request element's path below Body, "/"-joined
    QTest::addColumn<QString>("ns");       // namespace of the body's first element
    QTest::newRow("literal request element") << "impexp" << "ImpExpInterface" << false << "ImpExpInterface"
                                             << "http://tirel.com.tr/Tirel/ImpExpInterface";
    // The text is called TirelCBFeeCF while the body must carry TirelCBFeeWS: the client replaces
    // the outer element with the one from its binding and keeps the content.
    QTest::newRow("text root of another name") << "cbfee" << "TirelCBFeeCF" << false << "TirelCBFeeWS"
                                               << "http://tirel.com.tr/Tirel/CBFee";
    // Here the request sits one level deeper, inside the operation element. The namespace column
    // belongs to the first element below Body, which is the operation.
    QTest::newRow("request inside the operation") << "own" << "ImpExpInterface" << false
                                                  << "osImpExpInterface/ImpExpInterface"
                                                  << "urn:ValdrestWSIntf-IValdrestWS";
    QTest::newRow("empty request") << "impexp" << "ImpExpInterface" << true << "ImpExpInterface"
                                   << "http://tirel.com.tr/Tirel/ImpExpInterface";
    // The trailing "&" tells the test to set serviceBase to an address full of markup characters.
    // The expected namespace is that base followed by "/Tirel/ImpExpInterface", so the characters
    // must be escaped on writing and come back unchanged on reading.
    QTest::newRow("namespace with markup characters") << "impexp&" << "ImpExpInterface" << false << "ImpExpInterface"
                                                      << "http://a.tr/?x=1&y=\"2\"<3>/Tirel/ImpExpInterface";
}

void TestSoapClient::requestTextIsPostedAsWritten()
{
    QFETCH(QString, service);
    QFETCH(QString, textRoot);
    QFETCH(bool, empty);
    QFETCH(QString, bodyPath);
    QFETCH(QString, ns);
    // No address is filled in and no peer is started: envelopeOfText() and envelope() build the
    // message without sending it.
    ServiceSettings settings;
    if (service.endsWith(u'&'))
        settings.serviceBase = QStringLiteral("http://a.tr/?x=1&y=\"2\"<3>");
    std::shared_ptr<SoapClient> client;
    if (service.startsWith(u"impexp"))
        client = GetosImpExpInterface(settings);
    else if (service == u"cbfee")
        client = GetosTirelCBFeeWS(settings);
    else
        client = GetIValdrestWS(settings);
    const auto request = smallRequest();
    // A root without content is written as an empty element.
    const QString text = empty ? u'<' + textRoot + u"/>" : IstekXmlOlustur(*request, textRoot);
    const QByteArray wire = client->envelopeOfText(text.toUtf8());

    if (!empty) {
        // What is journalled is what goes out: the text's content, byte for byte.
        const QByteArray content = text.toUtf8().mid(text.indexOf(u'>') + 1).chopped(textRoot.size() + 3);
        // The content starts after the first '>' and loses textRoot.size() + 3 characters at the
        // end, the length of "</", the name and ">". For ImpExpInterface that is 18. The position
        // is counted in characters but used on bytes, which agrees as long as the text up to there
        // is ASCII.
        QVERIFY2(wire.contains(content), wire.constData());
        // The request object takes the same road.
        if (textRoot == client->binding().requestElement)
            QCOMPARE(client->envelope(*request), wire);
    }

    QDomDocument doc;
    QVERIFY2(doc.setContent(wire, true), wire.constData());
    QDomElement e = doc.documentElement().firstChildElement();
    QCOMPARE(e.localName(), QStringLiteral("Body"));
    // From here e is the first element inside Body, the one whose namespace the row states.
    e = e.firstChildElement();
    QCOMPARE(e.namespaceURI(), ns);
    // Compares each name of the path and steps down after all but the last, so e ends on the
    // request element. For "osImpExpInterface/ImpExpInterface" it checks the operation, descends
    // once, checks the request and stays there. The names within a path have to differ, since the
    // last one is recognised by its text.
    for (const QString &name : bodyPath.split(u'/')) {
        QCOMPARE(e.localName(), name);
        if (name != bodyPath.section(u'/', -1))
            e = e.firstChildElement();
    }
    impexp::ImpExpInterface posted;
    // Reading the fields back shows that the content arrived under the request element, not just
    // somewhere in the message. For the empty request the object stays at its defaults: no cb and
    // no invoice.
    readFields(posted, e);
    QCOMPARE(posted.cb, empty ? QString() : QStringLiteral("CB01"));
    QCOMPARE(posted.invoice.size(), empty ? 0 : 1);
}

// Basic credentials are readable by anyone on the way: over plain http they
// go only to a service on this computer. A refused call sends nothing.
void TestSoapClient::credentialsOnlyOverHttpsOrToThisComputer_data()
{
    QTest::addColumn<int>("testProd");
    QTest::addColumn<QString>("address"); // %1: the fake peer's port
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("refusal"); // empty: the call goes
    // %1 is the name of the setting and %2 the address. The two-argument arg() fills both in one
    // pass, so a percent sign in the first value cannot be taken for a place marker.
    const QString refusal = QStringLiteral(
        "Bağlantı hatası oluştu. Hata Mesajı : Kullanıcı adı ve parola şifresiz bağlantıyla gönderilmez: \"%1\" "
        "ayarındaki adres (%2) http ile başlıyor. Adresi https ile yazınız; http yalnızca bu bilgisayardaki bir "
        "servis için kullanılabilir.");
    QTest::newRow("http elsewhere, test") << 0 << "http://10.1.2.3/impexp" << "u"
                                          << refusal.arg("WSA_IMPEXPTEST", "http://10.1.2.3/impexp");
    // The scheme is written in capitals in the setting and must be recognised all the same; the
    // message shows it in lower case. TestProd is 1, so the live setting is the one named.
    QTest::newRow("http elsewhere, live, name") << 1 << "HTTP://ws.example.com:8080/impexp" << "u"
                                                << refusal.arg("WSA_IMPEXP", "http://ws.example.com:8080/impexp");
    // The user and password inside the address must not turn up in the message, so the expected
    // text holds the address without "a:b@".
    QTest::newRow("user info not shown") << 0 << "http://a:b@10.1.2.3/impexp" << "u"
                                         << refusal.arg("WSA_IMPEXPTEST", "http://10.1.2.3/impexp");
    QTest::newRow("loopback address") << 0 << "http://127.0.0.1:%1/impexp" << "u" << "";
    QTest::newRow("localhost") << 0 << "http://localhost:%1/impexp" << "u" << "";
    QTest::newRow("no user: nothing to protect") << 0 << "http://127.0.0.1:%1/impexp" << "" << "";
}

void TestSoapClient::credentialsOnlyOverHttpsOrToThisComputer()
{
    QFETCH(int, testProd);
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, refusal);
    FakeSoapPeer peer;
    peer.reply(okAnswer());
    // Rows with %1 get the port on which the fake peer listens. The others are used as they are,
    // because QString::arg() prints a warning when the text has no place marker.
    const QString port = QString::number(QUrl(peer.url()).port());
    ServiceSettings s;
    s.TestProd = testProd;
    (testProd ? s.WSA_IMPEXP : s.WSA_IMPEXPTEST) = address.contains(u"%1") ? address.arg(port) : address;
    s.RioUser = user;
    s.RioPassword = QStringLiteral("gizli");
    const auto failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    // An empty refusal column means the call is expected to reach the peer, including the row
    // without a user, where the password is still set but there is no credential to send.
    if (refusal.isEmpty()) {
        QVERIFY2(!failure, failure ? qPrintable(failure->text()) : "");
        QCOMPARE(peer.requests.size(), 1);
    } else {
        QVERIFY(failure);
        QCOMPARE(failure->kind(), SoapError::Kind::Transport);
        QCOMPARE(failure->text(), refusal);
        QVERIFY(peer.requests.isEmpty());
    }
}

void TestSoapClient::noAuthorizationWithoutUser()
{
    FakeSoapPeer peer;
    ServiceSettings s = settingsFor(peer);
    s.RioPassword = QStringLiteral("kalan"); // a password alone sends nothing
    peer.reply(okAnswer());
    GetosImpExpInterface(s)->call(*smallRequest());
    QVERIFY(!peer.requests.at(0).hasHeader("Authorization"));
    QVERIFY(m_ports->dialogs->shown.isEmpty());
}

void TestSoapClient::ownServiceNeverSendsCredentials()
{
    FakeSoapPeer peer;
    ServiceSettings s = settingsFor(peer);
    // Both values are filled in and the address is plain http, yet the call must go through
    // without an Authorization header: this client leaves the credentials out instead of refusing
    // the call.
    s.RioUser = QStringLiteral("kullanici");
    s.RioPassword = QStringLiteral("sifre");
    // The own service wraps its answer twice: a response element named after the operation, then
    // "return", and the fields inside that. The non-ASCII description also checks that the answer
    // is decoded as UTF-8.
    peer.reply(FakeSoapPeer::envelope(
        "<NS1:osImpExpInterfaceResponse xmlns:NS1=\"urn:ValdrestWSIntf-IValdrestWS\"><return>"
        "<webServiceReqId>R9</webServiceReqId><result>OK</result><errors><errorCode>W1</errorCode>"
        "<errorDescription>uyarı</errorDescription></errors></return></NS1:osImpExpInterfaceResponse>"));
    own::ImpExpInterface request;
    request.cb = QStringLiteral("CB01");
    auto answer = GetIValdrestWS(s)->osImpExpInterface(request);

    const RecordedRequest &r = peer.requests.at(0);
    QVERIFY(!r.hasHeader("Authorization"));
    QVERIFY(m_ports->dialogs->shown.isEmpty());
    QDomDocument doc;
    QVERIFY(doc.setContent(r.body, true));
    // The first element inside Body is the operation, qualified by the service namespace; the
    // request follows as its first child.
    const QDomElement op = doc.documentElement().firstChildElement().firstChildElement();
    QCOMPARE(op.localName(), QStringLiteral("osImpExpInterface"));
    QCOMPARE(op.namespaceURI(), QStringLiteral("urn:ValdrestWSIntf-IValdrestWS"));
    QCOMPARE(op.firstChildElement().localName(), QStringLiteral("ImpExpInterface"));

    // The own service's answer has plain fields that are compared directly. The gateway answers in
    // the other tests are read through value() and can say whether a field was present through
    // specified().
    QCOMPARE(answer->webServiceReqId, QStringLiteral("R9"));
    QCOMPARE(answer->result, QStringLiteral("OK"));
    QCOMPARE(answer->errors.size(), 1);
    QCOMPARE(answer->errors[0].errorDescription, QStringLiteral("uyarı"));
}

void TestSoapClient::answerIsRead()
{
    FakeSoapPeer peer;
    peer.reply(FakeSoapPeer::envelope(
        "<n:ImpExpInterface_Res xmlns:n=\"" + ImpExpNs
        + "\"><webServiceReqId>R2</webServiceReqId><result>ER</result><errors><errorCode>E1</errorCode>"
          "<errorDescription>Birinci hata</errorDescription></errors><errors><errorCode>E2</errorCode></errors>"
          "</n:ImpExpInterface_Res>"));
    // Repeated errors elements become one list in document order. The second has no
    // errorDescription, which lets the last check tell an absent element from an empty one.
    auto answer = GetosImpExpInterface(settingsFor(peer))->call(*smallRequest());
    // An answer other than "OK" is no failure of the call.
    QCOMPARE(answer->webServiceReqId.value(), QStringLiteral("R2"));
    QCOMPARE(answer->result.value(), QStringLiteral("ER"));
    QCOMPARE(answer->errors.value().size(), 2);
    QCOMPARE(answer->errors.value()[0].errorDescription.value(), QStringLiteral("Birinci hata"));
    QCOMPARE(answer->errors.value()[1].errorCode.value(), QStringLiteral("E2"));
    QVERIFY(!answer->errors.value()[1].errorDescription.specified());
}

void TestSoapClient::timeoutIsClassified()
{
    SilentPeer silent;
    ServiceSettings s;
    s.WSA_IMPEXPTEST = silent.url(QStringLiteral("/impexp"));
    // Long enough for the 50 ms timer below to fire during the wait, short enough to keep the test
    // quick.
    s.timeoutMs = 300;
    // The wait keeps the event loop running (timers, painting).
    bool timerRan = false;
    // Nothing else in this test runs an event loop before timerRan is checked, so the timer can
    // fire only if the waiting call handles events itself.
    QTimer::singleShot(50, [&] { timerRan = true; });
    const auto failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(timerRan);
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::Timeout);
    QCOMPARE(failure->text(), QStringLiteral("Zaman aşımı hatası oluştu. Hata Mesajı : Sunucu 300 ms içinde cevap "
                                             "vermedi: ")
                                  + s.WSA_IMPEXPTEST);
    // One accepted connection: after the time-out the client did not try a second time.
    QCOMPARE(silent.accepted(), 1);
}

void TestSoapClient::declarationAndBrokerFeeCalls()
{
    FakeSoapPeer peer;
    // The peer hands out its answers in the order they were queued, so the declaration must be
    // called first and the broker fee second.
    peer.reply(FakeSoapPeer::envelope("<n:TirelDeclWS_Res xmlns:n=\"http://tirel.com.tr/Tirel/Declaration\">"
                                      "<webServiceReqId>D1</webServiceReqId><result>OK</result></n:TirelDeclWS_Res>"));
    peer.reply(FakeSoapPeer::envelope(
        "<n:TirelCBFeeWS_Res xmlns:n=\"http://tirel.com.tr/Tirel/CBFee\"><webServiceReqId>C1</webServiceReqId>"
        "<result>ER</result><errors><errorCode>F1</errorCode><errorDescription>Fatura yok</errorDescription>"
        "</errors></n:TirelCBFeeWS_Res>"));
    decl::TirelDeclWS declaration;
    declaration.actionCode = QStringLiteral("DECL");
    declaration.cb = QStringLiteral("CB01");
    // head is held through a pointer and has to be created before its item list can be used.
    declaration.head = std::make_unique<decl::head>();
    declaration.head->item.append().declItemNo = 1;
    const auto declAnswer = GetosTirelDeclWS(settingsFor(peer))->call(declaration);
    QCOMPARE(declAnswer->webServiceReqId.value(), QStringLiteral("D1"));
    QCOMPARE(declAnswer->result.value(), QStringLiteral("OK"));
    // The answer had no errors element at all, so the list counts as not specified.
    QVERIFY(!declAnswer->errors.specified());

    cbfee::TirelCBFeeWS fee;
    fee.processType = QStringLiteral("CF");
    // Each append() returns the new entry, so this one line creates a document, an expense inside
    // it and the type of that expense.
    fee.documents.append().expense.append().expType = QStringLiteral("G2");
    const auto feeAnswer = GetosTirelCBFeeWS(settingsFor(peer))->call(fee);
    QCOMPARE(feeAnswer->result.value(), QStringLiteral("ER"));
    QCOMPARE(feeAnswer->errors.value().size(), 1);
    QCOMPARE(feeAnswer->errors.value()[0].errorDescription.value(), QStringLiteral("Fatura yok"));

    // Each root in its service's namespace; the broker-fee body carries
    // "TirelCBFeeWS", whatever its text is called.
    const QList<QPair<QString, QStringList>> expected = {
        {QStringLiteral("http://tirel.com.tr/Tirel/Declaration|TirelDeclWS"), {"actionCode", "cb", "head"}},
        {QStringLiteral("http://tirel.com.tr/Tirel/CBFee|TirelCBFeeWS"), {"processType", "cb", "documents"}}};
    // The index serves both lists: request 0 is the declaration and request 1 the broker fee, in
    // the order of the calls above.
    for (int i = 0; i < 2; ++i) {
        QDomDocument doc;
        QVERIFY(doc.setContent(peer.requests.at(i).body, true));
        const QDomElement root = doc.documentElement().firstChildElement().firstChildElement();
        QCOMPARE(root.namespaceURI() + u'|' + root.localName(), expected[i].first);
        QStringList children;
        for (QDomElement c = root.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            children << c.localName();
            QVERIFY(c.namespaceURI().isEmpty());
        }
        // The broker fee list contains "cb" although the request left it unset: this service
        // writes the element regardless, while the unset fields of the declaration are left out.
        QCOMPARE(children, expected[i].second);
    }
}

void TestSoapClient::standardFaultWithDetail_data()
{
    QTest::addColumn<QString>("service");
    QTest::newRow("import/export interface") << "impexp";
    QTest::newRow("broker fee") << "cbfee";
}

void TestSoapClient::standardFaultWithDetail()
{
    QFETCH(QString, service);
    FakeSoapPeer peer;
    // The three faultDetail entries carry different parts: the first has severity and text, the
    // second text and id, the third text alone. The checks below therefore notice an entry that is
    // dropped or out of order.
    const QByteArray detail =
        "<f:StandardFaultMessage xmlns:f=\"http://tirel.intra/pi/KVZ_CAF_SAP_APPL/KVZ\"><standard>"
        "<faultText>Mapping hatası</faultText><faultDetail><severity>E</severity><text>bir</text></faultDetail>"
        "<faultDetail><text>iki</text><id>2</id></faultDetail><faultDetail><text>üç</text></faultDetail>"
        "</standard></f:StandardFaultMessage>";
    // Queued directly instead of through reply() so that the status can be 500. A fault arriving
    // with an error status has to be read as a fault, not reported as a bare HTTP error; compare
    // the "HTTP 500 without fault" row in failures_data().
    peer.replies.enqueue({500, FakeSoapPeer::fault("soap:Server", "Sunucu isteği işleyemedi", detail), {}, {}});
    const auto failure = failureOf([&] {
        if (service == u"cbfee")
            GetosTirelCBFeeWS(settingsFor(peer))->call(cbfee::TirelCBFeeWS());
        else
            GetosImpExpInterface(settingsFor(peer))->call(*smallRequest());
    });
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::StandardFault);
    // The visible text is the heading of the error kind followed by the fault string of the
    // envelope. The faultText from the detail is kept apart, in standardFault.
    QCOMPARE(failure->text(),
             QStringLiteral("StandardFaultMessage hatası oluştu. Hata Mesajı : Sunucu isteği işleyemedi"));
    // Both pointers are checked before the next line follows them; QVERIFY returns from the test
    // when either is null.
    QVERIFY(failure->standardFault && failure->standardFault->standard);
    const ExchangeFaultData &data = *failure->standardFault->standard;
    QCOMPARE(data.faultText, QStringLiteral("Mapping hatası"));
    QCOMPARE(data.faultDetail.value().size(), 3);
    QCOMPARE(data.faultDetail.value()[0].severity.value(), QStringLiteral("E"));
    QCOMPARE(data.faultDetail.value()[1].id.value(), QStringLiteral("2"));
    QCOMPARE(data.faultDetail.value()[2].text, QStringLiteral("üç"));
}

void TestSoapClient::plainFault()
{
    // The declaration service declares no fault type: its faults stay plain.
    FakeSoapPeer peer;
    // The detail has the same element and namespace as in standardFaultWithDetail(). What differs
    // is the service: its binding knows no fault type, so the kind is Fault and standardFault
    // stays null.
    peer.replies.enqueue({500,
                          FakeSoapPeer::fault("soap:Client", "Geçersiz istek",
                                              "<f:StandardFaultMessage xmlns:f=\"http://tirel.intra/pi/"
                                              "KVZ_CAF_SAP_APPL/KVZ\"><standard><faultText>x</faultText>"
                                              "</standard></f:StandardFaultMessage>"),
                          {},
                          {}});
    decl::TirelDeclWS request;
    request.head = std::make_unique<decl::head>();
    const auto failure = failureOf([&] { GetosTirelDeclWS(settingsFor(peer))->call(request); });
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::Fault);
    QCOMPARE(failure->text(), QStringLiteral("SOAP hatası oluştu. Hata Mesajı : Geçersiz istek"));
    // The code is kept as the server wrote it, prefix included.
    QCOMPARE(failure->faultCode, QStringLiteral("soap:Client"));
    QVERIFY(!failure->standardFault);
}

void TestSoapClient::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("HTTP 200 page that is not SOAP")
        << 200 << QByteArray("<html><body>Oturum açınız</body></html>")
        << "Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabı bir SOAP mesajı değil.";
    QTest::newRow("HTTP 200 empty") << 200 << QByteArray()
                                    << "Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabı bir SOAP mesajı değil.";
    // The envelope and the namespace are right and just the element name is wrong, so the message
    // names the element that was expected.
    QTest::newRow("HTTP 200 other answer element")
        << 200 << FakeSoapPeer::envelope("<n:Other xmlns:n=\"" + ImpExpNs + "\"/>")
        << "Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabında \"ImpExpInterface_Res\" elemanı yok.";
    QTest::newRow("HTTP 404") << 404 << QByteArray("not found")
                              << "HTTP hatası oluştu. Hata Mesajı : Sunucu HTTP 404 hatası döndü.";
    // The body holds no fault to read, so the status itself becomes the message.
    QTest::newRow("HTTP 500 without fault") << 500 << QByteArray("<html/>")
                                            << "HTTP hatası oluştu. Hata Mesajı : Sunucu HTTP 500 hatası döndü.";
    // Deep nesting would keep the tree reader busy for minutes.
    QTest::newRow("nested too deep")
        << 200 << FakeSoapPeer::envelope(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000))
        << "Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabında elemanlar 256 seviyeden derin.";
    // The depth is checked ahead of the status: this answer comes with HTTP 500 and is still
    // reported as too deep. Leaving the 300 elements open shows that the limit applies without
    // waiting for the end tags.
    QTest::newRow("nested too deep, not closed")
        << 500 << FakeSoapPeer::envelope(QByteArray("<a>").repeated(300))
        << "Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabında elemanlar 256 seviyeden derin.";
}

void TestSoapClient::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    FakeSoapPeer peer;
    // All rows are sent as text/html, even those with a real envelope, and those still get
    // messages about their SOAP content: the body decides, not the declared type.
    peer.replies.enqueue({status, body, "text/html", {}});
    const auto failure = failureOf([&] { GetosImpExpInterface(settingsFor(peer))->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->text(), text);
}

void TestSoapClient::answerDepth_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("deeper");
    // `depth` levels under an envelope, `inside` in each of them.
    auto levels = [](int depth, const QString &open, const QString &inside) -> QString {
        // Envelope counts as the first level, so the loop starts at 1 and opens depth - 1 further
        // elements: levels(256, ...) gives Envelope and 255 nested "a" elements. `inside` is
        // placed in each of those, right after its start tag.
        QString t = QStringLiteral("<Envelope>");
        for (int i = 1; i < depth; ++i)
            t += open + inside;
        for (int i = 1; i < depth; ++i)
            t += QStringLiteral("</a>");
        return t + QStringLiteral("</Envelope>");
    };
    const QString a = QStringLiteral("<a>");
    // These two rows fix the border: 256 levels are accepted and 257 are too many.
    QTest::newRow("256 levels") << levels(256, a, QString()).toUtf8() << false;
    QTest::newRow("257 levels") << levels(257, a, QString()).toUtf8() << true;
    // A scanner that took "/>" inside the quotes for the end of an empty element would not count
    // these levels and would miss the excess.
    QTest::newRow("257 levels, '/>' in attribute values")
        << levels(257, QStringLiteral("<a x=\"/>\" y='/>'>"), QString()).toUtf8() << true;
    // Each level holds three end tags that are mere text. Counting them would lower the depth at
    // every step and hide the 257 levels.
    QTest::newRow("257 levels, end tags in comments, character data and instructions")
        << levels(257, a, QStringLiteral("<!-- </a> --><![CDATA[</a>]]><?p </a> ?>")).toUtf8() << true;
    // The opposite danger, counting too much. There are 255 nested levels, and the empty elements
    // b and c inside the innermost one make 256, which is allowed. The start tag in the comment
    // must add nothing.
    QTest::newRow("256 levels, empty elements and start tags in comments between")
        << levels(255, a, QStringLiteral("<b/><c x='>' /><!-- <b> -->")).toUtf8() << false;
    QTest::newRow("257 levels, declared UTF-8 after a byte-order mark")
        << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding='utf-8'?>" + levels(257, a, QStringLiteral("ş")).toUtf8()
        << true;
    // In UTF-16 the bytes of letters can read as "</": only the letters count.
    auto utf16 = [](const QString &text, bool littleEndian) {
        // The byte-order mark comes first and tells the reader the byte order; after it each
        // character is written as two bytes, low or high byte first.
        QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            out += littleEndian ? lo : hi;
            out += littleEndian ? hi : lo;
        }
        return out;
    };
    // U+3C00 followed by "/" is 00 3C 2F 00 in little-endian order, and U+3C2F is 3C 2F in
    // big-endian order. Both contain the pair 3C 2F, the bytes of "</" in ASCII, without
    // containing an end tag.
    const QString hiddenLE = QStringLiteral("\u3C00/\u3C00/"), hiddenBE = QStringLiteral("\u3C2F\u3C2F");
    QTest::newRow("257 levels in UTF-16LE, '</' in the bytes of the texts") << utf16(levels(257, a, hiddenLE), true) << true;
    QTest::newRow("257 levels in UTF-16BE, '</' in the bytes of the texts") << utf16(levels(257, a, hiddenBE), false) << true;
    QTest::newRow("256 levels in UTF-16LE") << utf16(levels(256, a, hiddenLE), true) << false;
    // A second encoding in the declaration makes the reader decode the bytes
    // again: what reads as a comment in UTF-8 is elements in UTF-16LE.
    {
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"UTF-16LE\"?>";
        QByteArray body = declaration + "<!--";
        // The padding makes everything before the UTF-16 text exactly twice as long as the
        // declaration: 58 bytes of declaration, 4 for "<!--" and 54 spaces are 116. Read as
        // UTF-16, the elements then start on a character border, at character 58. Changing the
        // declaration keeps this true, because the count is derived from its size.
        body += QByteArray(declaration.size() - 4, ' ');
        // sliced(2) drops the byte-order mark, which belongs at the start of a document and not in
        // the middle of one.
        body += utf16(levels(257, a, QString()), true).sliced(2);
        body += "-->";
        QTest::newRow("257 levels behind a second encoding") << body << true;
    }
}

void TestSoapClient::answerDepth()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, deeper);
    // Called without a limit, so the default applies; the rows expect it to be 256, the number
    // that also appears in the messages of failures_data().
    QCOMPARE(nestedDeeperThan(body), deeper);
}

void TestSoapClient::redirectIsNotFollowed()
{
    FakeSoapPeer peer;
    FakeSoapPeer other;
    // The second peer has a good answer ready, so a client that followed the redirect would
    // succeed and the test would notice it by the absent failure.
    other.reply(okAnswer());
    ServiceSettings s = settingsFor(peer);
    s.RioUser = QStringLiteral("kullanici");
    s.RioPassword = QStringLiteral("sifre");
    const QString target = other.url(QStringLiteral("/elsewhere"));
    // The Location header points to the second peer, and the same address must appear in the error
    // text so that the user can correct the setting.
    peer.replies.enqueue({302, QByteArray(), "text/plain", {{"Location", target.toUtf8()}}});
    const auto failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::Http);
    QCOMPARE(failure->text(), QStringLiteral("HTTP hatası oluştu. Hata Mesajı : Sunucu isteği başka bir adrese "
                                             "yönlendirdi (HTTP 302): %1. Yönlendirme izlenmedi; servis adresini "
                                             "kontrol ediniz.")
                                  .arg(target));
    QCOMPARE(peer.requests.size(), 1);
    QVERIFY(other.requests.isEmpty());
}

void TestSoapClient::connectionRefused()
{
    // Port 0 lets the system choose a free port. The inner block closes the server again, so the
    // number is known while the probe no longer listens on it.
    quint16 freePort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        freePort = probe.serverPort();
    }
    ServiceSettings s;
    s.WSA_IMPEXPTEST = QStringLiteral("http://127.0.0.1:%1/impexp").arg(freePort);
    auto failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::Transport);
    // Just the heading is compared; the rest of the text is left open.
    QVERIFY(failure->text().startsWith(QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : ")));

    // An address that is not http(s) is refused before anything is sent.
    s.WSA_IMPEXPTEST = QStringLiteral("file:///etc/passwd");
    failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->text(),
             QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : Geçersiz servis adresi: \"file:///etc/passwd\""));
    // An empty address has no host, so the message names the setting for the test address, as
    // TestProd is still at its default.
    s.WSA_IMPEXPTEST.clear();
    failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->text(), QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : Servis adresinde sunucu yok: \"\". "
                                             "Sabitler penceresinin \"Web Servis Adresler\" sayfasında \"WS Adres: "
                                             "İthalat İhracat Arayüzü (TEST)\" ayarını doldurunuz."));
}

void TestSoapClient::singlePost_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");
    // Each row cuts the answer at another stage: before the first byte, in the status line, in the
    // head, in a body with a length, inside a chunk and before the closing chunk. Nothing received
    // has a message of its own; the others share one.
    const QByteArray ok = okAnswer();
    QTest::newRow("closes without a word") << QByteArray() << "Sunucu cevap vermeden bağlantıyı kapattı: %1";
    QTest::newRow("closes in the status line") << QByteArray("HTTP/1.1 20") << "Sunucunun cevabı yarıda kesildi: %1";
    QTest::newRow("closes in the head") << QByteArray("HTTP/1.1 200 OK\r\nContent-Len")
                                        << "Sunucunun cevabı yarıda kesildi: %1";
    QTest::newRow("closes in the body") << httpAnswer(ok).chopped(10) << "Sunucunun cevabı yarıda kesildi: %1";
    // The head takes 71 bytes, and the first chunk with its size line and line end takes 70 more.
    // After the next size line of 4 bytes, 150 bytes end five bytes into the second chunk.
    QTest::newRow("closes in a chunk") << chunkedAnswer(ok, 64).left(150) << "Sunucunun cevabı yarıda kesildi: %1";
    QTest::newRow("closes before the last chunk") << chunkedAnswer(ok, 64).chopped(5)
                                                  << "Sunucunun cevabı yarıda kesildi: %1";
}

void TestSoapClient::singlePost()
{
    // A peer that closes the connection before its answer is complete gets
    // the request once: the client never sends it again by itself.
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    // The script lists the answer, atOnce, intervalMs and closeAfter, under the names used in
    // deadline() and answerSizeLimit(). The last value is true here because the early close is
    // what this test is about.
    RawPeer peer({answer, -1, 0, true});
    const ServiceSettings s = settingsFor(peer);
    const auto failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::Transport);
    // message() is the part without the heading of the error kind; text() in the other tests
    // includes it.
    QCOMPARE(failure->message(), message.arg(s.WSA_IMPEXPTEST));
    QTest::qWait(100); // a second sending would arrive by now
    QCOMPARE(peer.connections(), 1);
    QCOMPARE(peer.posts(), 1);
    QVERIFY(peer.requests[0].startsWith("POST /impexp HTTP/1.1\r\n"));
}

void TestSoapClient::deadline_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("atOnce");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("answered");
    const QByteArray ok = okAnswer();
    const QByteArray plain = httpAnswer(ok);
    // The position after the blank line, so this many bytes are the complete head with its
    // separator.
    const int head = int(plain.indexOf("\r\n\r\n")) + 4;
    // Each byte comes well within any per-read time-out; the whole answer
    // takes seconds, far beyond the deadline.
    QTest::newRow("whole answer trickled") << plain << 0 << 20 << 400 << false;
    QTest::newRow("head at once, body trickled") << plain << head << 20 << 400 << false;
    // The chunked head is 71 bytes long, so 70 bytes at once leave out its last line feed: the
    // head is completed by the first trickled byte and the chunks follow slowly.
    QTest::newRow("chunked, trickled") << chunkedAnswer(ok, 16) << 70 << 20 << 400 << false;
    // 500 bytes at 10 ms each would take about five seconds, and the blank line that ends the head
    // does not come even then. The deadline has to cover reading the head too.
    QTest::newRow("endless head trickled") << QByteArray("HTTP/1.1 200 OK\r\nX-Pad: ") + QByteArray(500, 'a') << 0
                                           << 10 << 400 << false;
    // The counterpart to the rows above: slow delivery alone is no failure, as long as the answer
    // is complete in time.
    QTest::newRow("trickled within the deadline") << plain << head << 1 << 20000 << true;
}

void TestSoapClient::deadline()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, atOnce);
    QFETCH(int, intervalMs);
    QFETCH(int, timeoutMs);
    QFETCH(bool, answered);
    // The peer does not close the connection, so in the failing rows it is the client's deadline
    // that has to end the call.
    RawPeer peer({answer, atOnce, intervalMs, false});
    ServiceSettings s = settingsFor(peer);
    s.timeoutMs = timeoutMs;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<impexp::ImpExpInterface_Res> answer_;
    const auto failure = failureOf([&] { answer_ = GetosImpExpInterface(s)->call(*smallRequest()); });
    if (answered) {
        QVERIFY2(!failure, failure ? qPrintable(failure->text()) : "");
        QCOMPARE(answer_->result.value(), QStringLiteral("OK"));
        // The peer delivered the whole answer, so the success was not reported on a part of it.
        QCOMPARE(peer.bytesSent(), answer.size());
        return;
    }
    QVERIFY2(failure, "the trickling peer held the call open to its end");
    QCOMPARE(failure->kind(), SoapError::Kind::Timeout);
    QCOMPARE(failure->message(), QStringLiteral("Sunucu %1 ms içinde cevap vermedi: %2").arg(timeoutMs).arg(s.WSA_IMPEXPTEST));
    // The call returned while the peer still had bytes to send, so it did not wait for the end of
    // the answer.
    QVERIFY(peer.bytesSent() < answer.size());
    // Guards against giving up too early: with a time-out of 400 ms at least 350 ms must have
    // passed. The 50 ms are leeway for timer precision.
    QVERIFY(clock.elapsed() >= timeoutMs - 50);
    QCOMPARE(peer.posts(), 1);
}

void TestSoapClient::answerSizeLimit_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<QString>("text"); // empty: the answer is read
    // Must equal the maxAnswerBytes set in answerSizeLimit(); the lengths 1025 and hexadecimal 401
    // below are this number plus one.
    const int limit = 1024;
    // A valid answer of exactly the limit.
    QByteArray atLimit = okAnswer();
    // White space after the root element is allowed in XML, so the padding changes the size and
    // not the meaning. okAnswer() has to stay shorter than the limit for this to work.
    atLimit += QByteArray(limit - atLimit.size(), ' ');
    const QString over = QStringLiteral("Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabı %1 baytlık sınırı aşıyor.")
                             .arg(limit);
    QTest::newRow("exactly at the limit") << httpAnswer(atLimit) << true << QString();
    QTest::newRow("exactly at the limit, chunked") << chunkedAnswer(atLimit, 100) << true << QString();
    QTest::newRow("exactly at the limit, until the close")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n") + atLimit << true << QString();
    // The announced length fails at once, without waiting for the body.
    QTest::newRow("announced length over the limit")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1025\r\n\r\n") << false << over;
    QTest::newRow("announced length far over the limit")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 999999999999999999\r\n\r\n") << false << over;
    // Hexadecimal 401 is 1025. The announcement alone must fail the call, as no chunk data follows
    // and the connection stays open.
    QTest::newRow("announced chunk over the limit")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n401\r\n") << false << over;
    // No single chunk is over the limit here: ten of 100 bytes and one of 25 add up to 1025, so
    // the sum has to be checked.
    QTest::newRow("chunks over the limit") << chunkedAnswer(atLimit + ' ', 100) << true << over;
    QTest::newRow("until the close, over the limit")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n") + atLimit + ' ' << true << over;
    QTest::newRow("endless body without length")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n") + QByteArray(100000, 'x') << false << over;
    // The head has a limit of its own, independent of maxAnswerBytes: 70000 bytes exceed 65536,
    // while the head is larger than 1024 bytes long before that without being refused for it.
    QTest::newRow("head over its limit")
        << QByteArray("HTTP/1.1 200 OK\r\nX-Pad: ") + QByteArray(70000, 'a') << false
        << "Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabının başlıkları 65536 baytlık sınırı aşıyor.";
}

void TestSoapClient::answerSizeLimit()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closeAfter);
    QFETCH(QString, text);
    RawPeer peer({answer, -1, 0, closeAfter});
    ServiceSettings s = settingsFor(peer);
    s.maxAnswerBytes = 1024;
    s.timeoutMs = 20000; // a failure must come from the limit, long before this
    std::unique_ptr<impexp::ImpExpInterface_Res> result;
    const auto failure = failureOf([&] { result = GetosImpExpInterface(s)->call(*smallRequest()); });
    if (text.isEmpty()) {
        QVERIFY2(!failure, failure ? qPrintable(failure->text()) : "");
        QCOMPARE(result->result.value(), QStringLiteral("OK"));
        return;
    }
    QVERIFY(failure);
    QCOMPARE(failure->text(), text);
    // An answer that is too large counts as an invalid answer, not as a transport error, although
    // the client breaks off the reading itself.
    QCOMPARE(failure->kind(), SoapError::Kind::InvalidAnswer);
}

void TestSoapClient::httpAnswerReader_data()
{
    // A row with closed set to true also calls finish(). Besides the outcomes listed below there
    // is "waiting": nothing is wrong so far, but the end of the body is not known yet. For
    // failures the status and body columns are not looked at.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed");    // the peer closes after the bytes
    QTest::addColumn<QString>("outcome"); // "done", "cut off", or the failure text
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QString notHttp = QStringLiteral("Sunucunun cevabı bir HTTP cevabı değil.");
    QTest::newRow("length") << httpAnswer("<a/>") << false << "done" << 200 << QByteArray("<a/>");
    QTest::newRow("length 0") << QByteArray("HTTP/1.1 500 Error\r\nContent-Length: 0\r\n\r\n") << false << "done"
                              << 500 << QByteArray();
    // The body ends after the announced four bytes; what follows is ignored and is no error.
    QTest::newRow("bytes after the length are not taken")
        << httpAnswer("<a/>") + "garbage" << false << "done" << 200 << QByteArray("<a/>");
    // Several rules in one row: the coding name is matched regardless of case, ";x=y" after the
    // size is skipped, "A" is hexadecimal for ten bytes, and the trailer line is read without
    // joining the body. The result is 3 + 10 bytes.
    QTest::newRow("chunks with extension and trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3;x=y\r\n<a>\r\nA\r\n0123456789\r\n"
                      "0\r\nX-Trailer: 1\r\n\r\n")
        << false << "done" << 200 << QByteArray("<a>0123456789");
    // The length of 99 would leave the parser waiting for more; the chunks end the body after one
    // byte.
    QTest::newRow("chunked wins over length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n0\r\n\r\n")
        << false << "done" << 200 << QByteArray("x");
    QTest::newRow("interim answer skipped")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") + httpAnswer("<b/>") << false << "done" << 200
        << QByteArray("<b/>");
    // With neither a length nor chunks the close marks the end, so this answer is done only once
    // finish() is called. The "still open" row below has the same body without the close.
    QTest::newRow("until the close") << QByteArray("HTTP/1.0 200 OK\r\n\r\n<c/>") << true << "done" << 200
                                     << QByteArray("<c/>");
    // Status 204 has no body by definition, so the answer is complete at the blank line without a
    // length or a close.
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << "done" << 204
                                << QByteArray();
    QTest::newRow("bare line feeds") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false << "done"
                                     << 200 << QByteArray("ok");
    // The line starting with a space continues X-A. Taken as a header of its own it would have no
    // colon, so it must be joined before the fields are read.
    QTest::newRow("folded header") << QByteArray("HTTP/1.1 200 OK\r\nX-A: 1\r\n 2\r\nContent-Length: 1\r\n\r\nz")
                                   << false << "done" << 200 << QByteArray("z");
    QTest::newRow("status without reason") << QByteArray("HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n") << false
                                           << "done" << 404 << QByteArray();
    QTest::newRow("until the close, still open") << QByteArray("HTTP/1.1 200 OK\r\n\r\n<c/>") << false << "waiting"
                                                 << 200 << QByteArray("<c/>");
    QTest::newRow("cut off in the length") << httpAnswer("<abc/>").chopped(1) << true << "cut off" << 0 << QByteArray();
    QTest::newRow("cut off before the last chunk")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n") << true << "cut off" << 0
        << QByteArray();
    QTest::newRow("html") << QByteArray("<html><body>Oturum</body></html>") << true << notHttp << 0 << QByteArray();
    QTest::newRow("bad status") << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n") << false << notHttp << 0 << QByteArray();
    QTest::newRow("status below 100") << QByteArray("HTTP/1.1 099 Odd\r\n\r\n") << false << notHttp << 0
                                      << QByteArray();
    QTest::newRow("negative length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false
                                     << notHttp << 0 << QByteArray();
    // Two different lengths leave the end of the body undecided, so the answer is rejected instead
    // of one of them being chosen.
    QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
                                 << false << notHttp << 0 << QByteArray();
    QTest::newRow("header without a name") << QByteArray("HTTP/1.1 200 OK\r\n: x\r\n\r\n") << false << notHttp << 0
                                           << QByteArray();
    QTest::newRow("bad chunk size") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                    << false << notHttp << 0 << QByteArray();
    // Twenty hexadecimal digits need 80 bits and do not fit a 64-bit number. This is rejected as
    // malformed, unlike the decimal length in answerSizeLimit_data(), which fits and is reported
    // as over the limit.
    QTest::newRow("huge chunk size")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n") << false
        << notHttp << 0 << QByteArray();
    QTest::newRow("negative chunk size")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-1\r\n") << false << notHttp << 0
        << QByteArray();
    // After the one announced byte "x" a line end must follow; the "y" in its place shows that the
    // size and the data disagree.
    QTest::newRow("chunk without its line end")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxy\r\n") << false << notHttp << 0
        << QByteArray();
    QTest::newRow("other transfer coding")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n") << false
        << "Sunucunun cevabı desteklenmeyen bir aktarım kodlamasıyla geldi: gzip, chunked" << 0 << QByteArray();
}

void TestSoapClient::httpAnswerReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(QString, outcome);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // Whole, and one byte at a time: the same outcome.
    for (const bool byByte : {false, true}) {
        // A new parser for each pass, because it gathers state from one feed() to the next. 1024
        // is the body limit, which no row here reaches.
        HttpAnswerParser parser(1024);
        if (byByte) {
            // Feeding single bytes puts a break at each possible place: inside the status line,
            // between CR and LF, within a chunk size. It also goes on after a failure, so the
            // first error has to stay in place to match the expected text.
            for (char c : bytes)
                parser.feed(QByteArrayView(&c, 1));
        } else {
            parser.feed(bytes);
        }
        // finish() tells the parser that the peer has closed. It comes after the last byte and
        // decides whether an open-ended body is complete or an announced one was cut off.
        if (closed)
            parser.finish();
        if (outcome == u"done" || outcome == u"waiting") {
            // Both outcomes are free of errors and differ in done() alone; while waiting, the
            // status and the body received so far can already be read.
            QVERIFY2(!parser.failed(), qPrintable(parser.error()));
            QCOMPARE(parser.done(), outcome == u"done");
            QCOMPARE(parser.answer().status, status);
            QCOMPARE(parser.answer().body, body);
        } else if (outcome == u"cut off") {
            // The three flags together select the message in singlePost(): cut off after some
            // bytes is reported differently from a close without a single byte.
            QVERIFY(parser.failed());
            QVERIFY(parser.cutOff());
            QVERIFY(!parser.nothingReceived());
        } else {
            // Malformed answers must not be reported as cut off, even in the row where the peer
            // closes as well.
            QVERIFY(parser.failed());
            QVERIFY(!parser.cutOff());
            QCOMPARE(parser.error(), outcome);
        }
    }
}

void TestSoapClient::tlsPeerIsVerified()
{
    // A peer whose certificate is not trusted gets nothing.
    {
        // The second argument makes the peer speak TLS with its own certificate, which is not
        // among the trusted ones at this point.
        RawPeer peer({httpAnswer(okAnswer()), -1, 0, true}, true);
        ServiceSettings s = settingsFor(peer);
        s.RioUser = QStringLiteral("kullanici");
        s.RioPassword = QStringLiteral("sifre");
        const auto failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
        QVERIFY(failure);
        QCOMPARE(failure->kind(), SoapError::Kind::Transport);
        // The reason in parentheses is left open; the fixed beginning and the address at the end
        // are compared.
        QVERIFY2(failure->message().startsWith(QStringLiteral("Sunucunun sertifikası doğrulanamadı (")),
                 qPrintable(failure->message()));
        QVERIFY(failure->message().endsWith(s.WSA_IMPEXPTEST));
        // The handshake fails before the request is written, so neither the credentials nor the
        // data reached the peer.
        QCOMPARE(peer.posts(), 0);
    }
    // Once the certificate is trusted, the call goes through the same way.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    // The certificate is added to a copy, and the untouched configuration is kept for restoring.
    // The default set below is shared by the whole process and must be in place before the call
    // opens its connection.
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(RawPeer::certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    RawPeer peer({httpAnswer(okAnswer()), -1, 0, true}, true);
    std::unique_ptr<impexp::ImpExpInterface_Res> answer;
    const auto failure = failureOf([&] { answer = GetosImpExpInterface(settingsFor(peer))->call(*smallRequest()); });
    // Restored before the first check: QVERIFY2 returns from the test on failure, and the tests
    // after it would otherwise go on trusting this certificate.
    QSslConfiguration::setDefaultConfiguration(saved);
    QVERIFY2(!failure, failure ? qPrintable(failure->text()) : "");
    QCOMPARE(answer->result.value(), QStringLiteral("OK"));
    QCOMPARE(peer.posts(), 1);
}

// Runs with a QCoreApplication: the sockets and timers need an event loop, but the tests need no
// window system.
QTEST_GUILESS_MAIN(TestSoapClient)
#include "tst_soapclient.moc"
