#include "core/settings.h"
#include "services/serviceclients.h"
#include "tests/support/fixturedb.h"

#include <QTest>

class TestServiceSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void factoriesTakeTheDataModulesSettings_data();
    void factoriesTakeTheDataModulesSettings();
    void ownServiceReloadsItsAddress();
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
    fx.db().execute("UPDATE VLQ_SABITLER SET WEBSERVICEUSER = 'tablodaki', WEBSERVICEPASSWORD = 'sifre'");
    GetosTirelDeclWS();
    QCOMPARE(DM1->RioUser, QStringLiteral("tablodaki"));
    QCOMPARE(DM1->RioPassword, QStringLiteral("sifre"));
}

void TestServiceSettings::ownServiceReloadsItsAddress()
{
    FixtureDb fx;
    SabitleriYukle();
    fx.db().execute("UPDATE VLQ_SABITLER SET STD_VALDRESTWSADRES = ?", {"https://ofis.example"});
    QVERIFY(GetIValdrestWS()->address().startsWith(QStringLiteral("https://ofis.example")));
}

QTEST_MAIN(TestServiceSettings)
#include "tst_servicesettings.moc"
