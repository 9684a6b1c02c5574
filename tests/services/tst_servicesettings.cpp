/*
 * Checks that the service client factories take addresses and credentials from the application's
 * settings, and that an address without a host is refused with the name of the setting to fill in.
 * The first two tests work on the shared DM1 object and a fixture database: they change one of
 * them, call a factory without arguments and look at what reached the client or DM1. The last test
 * passes a ServiceSettings of its own to the factories and reads the SoapError thrown by the call.
 * A slot with a _data partner runs once per row of that table.
 */
#include "core/settings.h"
#include "services/serviceclients.h"
#include "services/soap/soaperror.h"
#include "tests/support/fixturedb.h"

#include <QTest>

class TestServiceSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void factoriesTakeTheDataModulesSettings_data();
    void factoriesTakeTheDataModulesSettings();
    void ownServiceReloadsItsAddress();
    void addressWithoutHostNamesTheSetting_data();
    void addressWithoutHostNamesTheSetting();
};

void TestServiceSettings::factoriesTakeTheDataModulesSettings_data()
{
    QTest::addColumn<int>("testProd");
    QTest::addColumn<QString>("impExp");
    QTest::newRow("test") << 0 << "https://test.example/ie";
    QTest::newRow("live") << 1 << "https://live.example/ie";
    QTest::newRow("any non-zero is live") << 2 << "https://live.example/ie";
}

void TestServiceSettings::factoriesTakeTheDataModulesSettings()
{
    QFETCH(int, testProd);
    QFETCH(QString, impExp);
    // The fixture is set up before DM1 is touched, and the values below are assigned before
    // serviceSettingsFromDataModule() copies them out.
    FixtureDb fx;
    DM1->TestProd = testProd;
    DM1->WSA_IMPEXP = QStringLiteral("https://live.example/ie");
    DM1->WSA_IMPEXPTEST = QStringLiteral("https://test.example/ie");
    DM1->RioUser = QStringLiteral("servis");
    DM1->RioPassword = QStringLiteral("gizli");
    const ServiceSettings s = serviceSettingsFromDataModule();
    QCOMPARE(s.TestProd, testProd);
    QCOMPARE(s.RioUser, QStringLiteral("servis"));
    QCOMPARE(s.RioPassword, QStringLiteral("gizli"));
    QCOMPARE(GetosImpExpInterface()->address(), impExp);

    // The firm's factories take the user and password from the settings row just before the call.
    SabitleriYukle();
    // The row changes after SabitleriYukle() has run, so DM1 still holds older values here;
    // "tablodaki" can reach DM1->RioUser only if GetosTirelDeclWS() reads the row again.
    fx.db().execute("UPDATE VLQ_SABITLER SET WEBSERVICEUSER = 'tablodaki', WEBSERVICEPASSWORD = 'sifre'");
    GetosTirelDeclWS();
    QCOMPARE(DM1->RioUser, QStringLiteral("tablodaki"));
    QCOMPARE(DM1->RioPassword, QStringLiteral("sifre"));
}

void TestServiceSettings::ownServiceReloadsItsAddress()
{
    FixtureDb fx;
    SabitleriYukle();
    // Same order as above: the address is changed behind the loaded settings, so it shows up in
    // the client only when the factory reloads it. startsWith() leaves room for the path the
    // client adds.
    fx.db().execute("UPDATE VLQ_SABITLER SET STD_VALDRESTWSADRES = ?", {"https://ofis.example"});
    QVERIFY(GetIValdrestWS()->address().startsWith(QStringLiteral("https://ofis.example")));
}

void TestServiceSettings::addressWithoutHostNamesTheSetting_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("testProd");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    const QString web = QStringLiteral("Sabitler penceresinin \"Web Servis Adresler\" sayfasında ");
    QTest::newRow("gateway left empty")
        << "impexp" << 0 << "/dev/Tirel/ImpExpInterface_PTD"
        << "Servis adresinde sunucu yok: \"/dev/Tirel/ImpExpInterface_PTD\". " + web
               + "\"WS Adres: İthalat İhracat Arayüzü (TEST)\" ayarını doldurunuz.";
    QTest::newRow("empty, live") << "impexp" << 1 << ""
                                 << "Servis adresinde sunucu yok: \"\". " + web
                                        + "\"WS Adres: İthalat İhracat Arayüzü\" ayarını doldurunuz.";
    QTest::newRow("scheme without host") << "decl" << 0 << "http:///dev/Tirel/Declaration_PTD"
                                         << "Servis adresinde sunucu yok: \"http:///dev/Tirel/Declaration_PTD\". " + web
                                                + "\"WS Adres: Beyanname Arayüzü (TEST)\" ayarını doldurunuz.";
    QTest::newRow("fee service, live") << "cbfee" << 1 << "/prod/Tirel/CBFee"
                                       << "Servis adresinde sunucu yok: \"/prod/Tirel/CBFee\". " + web
                                              + "\"WS Adres: Fatura Dekont Arayüzü\" ayarını doldurunuz.";
    // The address is empty but the message quotes "/soap/IValdrestWS", because the service path is
    // appended before the host is looked for.
    QTest::newRow("own service")
        << "own" << 0 << ""
        << "Servis adresinde sunucu yok: \"/soap/IValdrestWS\". Sabitler penceresinin \"Çevrimdışı Değerler\" "
           "sayfasında \"Çevrimdışı  durumda gelen mesajların işleneceği yerel web servis adresi\" ayarını doldurunuz.";
    // This address has no host either, yet its scheme is not http(s), so it gets the general
    // message without a setting name.
    QTest::newRow("not a web address stays invalid")
        << "impexp" << 0 << "file:///etc/passwd" << "Geçersiz servis adresi: \"file:///etc/passwd\"";
}

// An address with no server in it is refused before anything is sent, with
// the setting that holds it.
void TestServiceSettings::addressWithoutHostNamesTheSetting()
{
    QFETCH(QString, service);
    QFETCH(int, testProd);
    QFETCH(QString, address);
    QFETCH(QString, message);
    ServiceSettings s;
    s.TestProd = testProd;
    // All seven settings get the same address, so the setting named in the message shows which one
    // the client really looked at.
    s.WSA_IMPEXP = s.WSA_IMPEXPTEST = s.WSA_DECLARATION = s.WSA_DECLARATIONTEST = s.WSA_CBFEE = s.WSA_CBFEETEST =
        s.STD_VALDRESTWSADRES = address;
    std::shared_ptr<soap::SoapClient> client;
    if (service == u"impexp")
        client = GetosImpExpInterface(s);
    else if (service == u"decl")
        client = GetosTirelDeclWS(s);
    else if (service == u"cbfee")
        client = GetosTirelCBFeeWS(s);
    else
        client = GetIValdrestWS(s);
    impexp::ImpExpInterface_Res answer;
    try {
        // The factories above stand outside the try block: a bad address must pass through them
        // and surface here, as a SoapError of the call.
        client->invokeText("<a/>", answer);
        QFAIL("sent");
    } catch (const soap::SoapError &e) {
        QCOMPARE(e.kind(), soap::SoapError::Kind::Transport);
        QCOMPARE(e.text(), QStringLiteral("Bağlantı hatası oluştu. Hata Mesajı : ") + message);
    }
}

QTEST_MAIN(TestServiceSettings)
#include "tst_servicesettings.moc"
