// The service clients against the fake SOAP peer: addresses, headers,
// credentials, answers, faults, time-outs and answers that are not SOAP.

#include "services/serviceclients.h"
#include "services/soap/soapfault.h"
#include "tests/support/fakesoappeer.h"
#include "tests/support/scriptedports.h"

#include <QDomDocument>
#include <QTimer>
#include <QTest>

using namespace soap;

namespace {

const QByteArray ImpExpNs = "http://tirel.com.tr/Tirel/ImpExpInterface";

QByteArray okAnswer(const QByteArray &reqId = "REQ1")
{
    return FakeSoapPeer::envelope("<n:ImpExpInterface_Res xmlns:n=\"" + ImpExpNs + "\"><webServiceReqId>" + reqId
                                  + "</webServiceReqId><result>OK</result></n:ImpExpInterface_Res>");
}

ServiceSettings settingsFor(const FakeSoapPeer &peer)
{
    ServiceSettings s;
    s.WSA_IMPEXP = peer.url(QStringLiteral("/live/impexp"));
    s.WSA_IMPEXPTEST = peer.url(QStringLiteral("/test/impexp"));
    s.WSA_DECLARATION = peer.url(QStringLiteral("/live/decl"));
    s.WSA_DECLARATIONTEST = peer.url(QStringLiteral("/test/decl"));
    s.WSA_CBFEE = peer.url(QStringLiteral("/live/cbfee"));
    s.WSA_CBFEETEST = peer.url(QStringLiteral("/test/cbfee"));
    s.STD_VALDRESTWSADRES = peer.url(QStringLiteral("/office"));
    return s;
}

std::unique_ptr<impexp::ImpExpInterface> smallRequest()
{
    auto r = std::make_unique<impexp::ImpExpInterface>();
    r->actionCode = QStringLiteral("PAP");
    r->webServiceReqId = QStringLiteral("REQ1");
    r->cb = QStringLiteral("CB01");
    r->invoice.append().invoiceNo = QStringLiteral("F-1");
    return r;
}

// Calls and returns the failure; fails the test when the call succeeds.
template<class F>
std::optional<SoapError> failureOf(F &&call)
{
    try {
        call();
    } catch (const SoapError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

class TestSoapClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void addressByLiveTestSwitch_data();
    void addressByLiveTestSwitch();
    void postsEnvelopeWithActionAndCredentials();
    void noAuthorizationWithoutUser();
    void ownServiceNeverSendsCredentials();
    void answerIsRead();
    void timeoutIsClassified();
    void standardFaultWithDetail();
    void plainFault();
    void failures_data();
    void failures();
    void redirectIsNotFollowed();
    void connectionRefused();

private:
    std::unique_ptr<ScriptedPorts> m_ports;
};

void TestSoapClient::init()
{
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
    QTest::newRow("impexp other non-zero") << "impexp" << 7 << "/live/impexp";
    QTest::newRow("declaration test") << "decl" << 0 << "/test/decl";
    QTest::newRow("declaration live") << "decl" << 1 << "/live/decl";
    QTest::newRow("broker fee test") << "cbfee" << 0 << "/test/cbfee";
    QTest::newRow("broker fee live") << "cbfee" << -1 << "/live/cbfee";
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
    QCOMPARE(client->timeoutMs(), 180000);
    peer.reply(FakeSoapPeer::envelope("<a:" + client->binding().answerElement.toUtf8() + " xmlns:a=\""
                                      + client->binding().ns.toUtf8() + "\"/>"));
    impexp::ImpExpInterface_Res answer; // any document will do for the address
    const auto failure = failureOf([&] { client->invoke(*smallRequest(), answer); });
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
    peer.reply(okAnswer());
    peer.reply(okAnswer());
    GetosImpExpInterface(s)->call(*smallRequest());
    GetosImpExpInterface(s)->call(*smallRequest());

    const RecordedRequest &r = peer.requests.at(0);
    QCOMPARE(r.header("Authorization"),
             "Basic " + QStringLiteral("kullanıcı:gizli:Şifre").toUtf8().toBase64());

    // The root is qualified by the service namespace, everything below it is not.
    QDomDocument doc;
    QVERIFY(doc.setContent(r.body, true));
    const QDomElement env = doc.documentElement();
    QCOMPARE(env.localName(), QStringLiteral("Envelope"));
    QCOMPARE(env.namespaceURI(), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
    const QDomElement root = env.firstChildElement().firstChildElement();
    QCOMPARE(root.localName(), QStringLiteral("ImpExpInterface"));
    QCOMPARE(root.namespaceURI(), QString::fromUtf8(ImpExpNs));
    QStringList children;
    for (QDomElement c = root.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        children << c.localName();
        QVERIFY2(c.namespaceURI().isEmpty(), qPrintable(c.localName()));
    }
    QCOMPARE(children, (QStringList{"actionCode", "webServiceReqId", "cb", "invoice"}));
    QVERIFY(r.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    QVERIFY(m_ports->dialogs->shown.isEmpty());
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
    s.RioUser = QStringLiteral("kullanici");
    s.RioPassword = QStringLiteral("sifre");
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
    const QDomElement op = doc.documentElement().firstChildElement().firstChildElement();
    QCOMPARE(op.localName(), QStringLiteral("osImpExpInterface"));
    QCOMPARE(op.namespaceURI(), QStringLiteral("urn:ValdrestWSIntf-IValdrestWS"));
    QCOMPARE(op.firstChildElement().localName(), QStringLiteral("ImpExpInterface"));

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
    s.timeoutMs = 300;
    // The wait keeps the event loop running (timers, painting).
    bool timerRan = false;
    QTimer::singleShot(50, [&] { timerRan = true; });
    const auto failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(timerRan);
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::Timeout);
    QCOMPARE(failure->text(), QStringLiteral("Zaman aşımı hatası oluştu. Hata Mesajı : Sunucu 300 ms içinde cevap "
                                             "vermedi: ")
                                  + s.WSA_IMPEXPTEST);
    QCOMPARE(silent.accepted(), 1);
}

void TestSoapClient::standardFaultWithDetail()
{
    FakeSoapPeer peer;
    const QByteArray detail =
        "<f:StandardFaultMessage xmlns:f=\"http://tirel.intra/pi/KVZ_CAF_SAP_APPL/KVZ\"><standard>"
        "<faultText>Mapping hatası</faultText><faultDetail><severity>E</severity><text>bir</text></faultDetail>"
        "<faultDetail><text>iki</text><id>2</id></faultDetail><faultDetail><text>üç</text></faultDetail>"
        "</standard></f:StandardFaultMessage>";
    peer.replies.enqueue({500, FakeSoapPeer::fault("soap:Server", "Sunucu isteği işleyemedi", detail), {}, {}});
    const auto failure = failureOf([&] { GetosImpExpInterface(settingsFor(peer))->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::StandardFault);
    QCOMPARE(failure->text(),
             QStringLiteral("StandardFaultMessage hatası oluştu. Hata Mesajı : Sunucu isteği işleyemedi"));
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
    peer.replies.enqueue({500,
                          FakeSoapPeer::fault("soap:Client", "Geçersiz istek",
                                              "<f:StandardFaultMessage xmlns:f=\"http://tirel.intra/pi/"
                                              "KVZ_CAF_SAP_APPL/KVZ\"><standard><faultText>x</faultText>"
                                              "</standard></f:StandardFaultMessage>"),
                          {},
                          {}});
    impexp::ImpExpInterface_Res answer;
    const auto failure = failureOf([&] { GetosTirelDeclWS(settingsFor(peer))->invoke(*smallRequest(), answer); });
    QVERIFY(failure);
    QCOMPARE(failure->kind(), SoapError::Kind::Fault);
    QCOMPARE(failure->text(), QStringLiteral("SOAP hatası oluştu. Hata Mesajı : Geçersiz istek"));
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
    QTest::newRow("HTTP 200 other answer element")
        << 200 << FakeSoapPeer::envelope("<n:Other xmlns:n=\"" + ImpExpNs + "\"/>")
        << "Cevap hatası oluştu. Hata Mesajı : Sunucunun cevabında \"ImpExpInterface_Res\" elemanı yok.";
    QTest::newRow("HTTP 404") << 404 << QByteArray("not found")
                              << "HTTP hatası oluştu. Hata Mesajı : Sunucu HTTP 404 hatası döndü.";
    QTest::newRow("HTTP 500 without fault") << 500 << QByteArray("<html/>")
                                            << "HTTP hatası oluştu. Hata Mesajı : Sunucu HTTP 500 hatası döndü.";
}

void TestSoapClient::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    FakeSoapPeer peer;
    peer.replies.enqueue({status, body, "text/html", {}});
    const auto failure = failureOf([&] { GetosImpExpInterface(settingsFor(peer))->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->text(), text);
}

void TestSoapClient::redirectIsNotFollowed()
{
    FakeSoapPeer peer;
    FakeSoapPeer other;
    other.reply(okAnswer());
    ServiceSettings s = settingsFor(peer);
    s.RioUser = QStringLiteral("kullanici");
    s.RioPassword = QStringLiteral("sifre");
    const QString target = other.url(QStringLiteral("/elsewhere"));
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
    QVERIFY(failure->text().startsWith(QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : ")));

    // An address that is not http(s) is refused before anything is sent.
    s.WSA_IMPEXPTEST = QStringLiteral("file:///etc/passwd");
    failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->text(),
             QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : Geçersiz servis adresi: \"file:///etc/passwd\""));
    s.WSA_IMPEXPTEST.clear();
    failure = failureOf([&] { GetosImpExpInterface(s)->call(*smallRequest()); });
    QVERIFY(failure);
    QCOMPARE(failure->text(), QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : Geçersiz servis adresi: \"\""));
}

QTEST_GUILESS_MAIN(TestSoapClient)
#include "tst_soapclient.moc"
