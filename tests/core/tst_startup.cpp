/*
 * Runs TDM1::DataModuleCreate() in a temporary program directory and checks which steps ran, what
 * was shown and what the data module holds afterwards. init() writes the cipher settings and
 * installs hooks that note their names in m_calls; a test then changes files or single hooks
 * before it calls start(). The connection comes first, then the hooks: tables of the declaration
 * product, schema, updater, build check, settings, logon. Dialogs are recorded by ScriptedPorts,
 * where the tests read them back.
 */
#include "core/cipher.h"
#include "core/config.h"
#include "core/datamodule.h"
#include "core/startup.h"
#include "tests/core/dmfixture.h"
#include "tests/support/fixtureschema.h"
#include "tests/support/scriptedports.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Opening line of the dialog for a failed connection. The error's own text follows it, so the
// checks expect a longer message that starts with this one.
const QString ConnectionFailed =
    QStringLiteral("HATA: Veritabanı bağlantısı kurulamadı! Lütfen bağlantı ayarlarınızı kontrol ediniz...\n");

void write(const QString &file, const QByteArray &content)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void connectionFailureEndsTheProgram_data();
    void connectionFailureEndsTheProgram();
    void directoryModeShowsMaskedStringFirst();
    void stepsRunInOrder();
    void declarationSettingsWithoutRow();
    void failingStepShowsItsErrorAndStops_data();
    void failingStepShowsItsErrorAndStops();
    void missingStepStopsWithClearMessage();
    void incompleteCipherSettingsAreRefused_data();
    void incompleteCipherSettingsAreRefused();

private:
    bool start();
    void installRecordingHooks();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPorts> m_ports;
    std::unique_ptr<TDM1> m_dm;
    QStringList m_calls;
    QString m_app;
};

void TestStartup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Ends in a slash: file names are appended directly, and AppPath is compared with this very
    // text.
    m_app = m_dir->path() + u'/';
    m_ports = std::make_unique<ScriptedPorts>();
    m_dm = std::make_unique<TDM1>();
    // DM1 just points to the object; m_dm owns it and ends it in cleanup().
    DM1 = m_dm.get();
    m_calls.clear();
    installRecordingHooks();
    writeKripto(m_app);
}

void TestStartup::cleanup()
{
    // The hooks are global and the recorders capture this test object, so they are put back to
    // their defaults after each test.
    startupHooks() = StartupHooks{};
    // The module goes before the directory, since its database file valdrest.db lies in there.
    m_dm.reset();
    m_ports.reset();
    m_dir.reset();
}

bool TestStartup::start()
{
    // The Path: argument sets the program directory and must win over the second argument.
    return m_dm->DataModuleCreate({QStringLiteral("Path:") + m_app}, QStringLiteral("/unused"));
}

void TestStartup::installRecordingHooks()
{
    StartupHooks &h = startupHooks();
    // Besides noting its name this hook creates the fixture tables; the schema hook below just
    // records, so later steps depend on this one for their tables.
    h.declarationProductTables = [this](Database &db) {
        m_calls << "tables of the declaration product";
        createFixtureSchema(db);
    };
    h.schema = [this](Database &) { m_calls << "schema"; };
    h.updater = [this](TDM1 &) { m_calls << "updater"; };
    h.buildCheck = [this](TDM1 &) { m_calls << "build check"; return true; };
    h.settings = [this](TDM1 &) { m_calls << "settings"; };
    // start() judges the logon by LogonOK, not by the hook having run.
    h.logon = [this](TDM1 &dm) {
        m_calls << "logon";
        dm.LogonOK = true;
    };
}

void TestStartup::connectionFailureEndsTheProgram_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("garbageDb");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("file that is no database") << QByteArray("[Baglanti]\nSurucu=SQLITE\n") << true << "";
    QTest::newRow("missing odbc driver")
        << QByteArray("[Baglanti]\nSurucu=SQLSERVER\nOdbcSurucusu=Olmayan Surucu\nSunucu=127.0.0.1\nKullanici=sa\n")
        << false << "";
    QTest::newRow("unknown driver in the configuration") << QByteArray("[Baglanti]\nSurucu=ORACLE\n") << false
                                                         << "bilinmeyen sürücü: ORACLE";
}

void TestStartup::connectionFailureEndsTheProgram()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, garbageDb);
    QFETCH(QString, errorPart);
    write(m_app + "Baglanti.ini", config);
    if (garbageDb)
        write(m_app + "valdrest.db", QByteArray(2048, 'x'));
    QVERIFY(!start());
    QCOMPARE(m_ports->dialogs->shown.size(), 1);
    const ShownMessage &m = m_ports->dialogs->shown.first();
    QCOMPARE(m.kind, QStringLiteral("error"));
    QVERIFY2(m.text.startsWith(ConnectionFailed), qPrintable(m.text));
    QVERIFY2(m.text.size() > ConnectionFailed.size(), "the error's own text follows");
    // An empty errorPart is contained in every text; for those rows the size check above is what
    // asks for an error text.
    QVERIFY(m.text.contains(errorPart));
    QVERIFY(m_calls.isEmpty());
    // The foreign file must not be replaced by a new database: its 2048 bytes are still there.
    if (garbageDb)
        QCOMPARE(QFileInfo(m_app + "valdrest.db").size(), 2048);
}

void TestStartup::directoryModeShowsMaskedStringFirst()
{
    // Key and period come from the environment in this test. They are the same ABCD and 12345 with
    // which PasUtil.ini is encrypted below, and the period has to be set before SifreleCoz() is
    // called for that.
    m_dm->Kripto = {};
    qputenv("VALDREST_DIRECTORY_KEY", "ABCD");
    qputenv("VALDREST_CIPHER_PERIOD", "12345");
    Cipher::setCounterPeriod(12345);
    // This user name makes the start-up take the credentials from PasUtil.ini: the dialog then
    // shows the user ofis\ali.
    write(m_app + "Baglanti.ini",
          "[Baglanti]\nSurucu=SQLSERVER\nOdbcSurucusu=Olmayan Surucu\nSunucu=db\nVeritabani=TOVAN\n"
          "Kullanici=windowsdomainuser\n");
    write(m_app + "PasUtil.ini", "[UserAccount]\nUserName=\"" + SifreleCoz("ofis\\ali", "ABCD", true).toUtf8()
                                     + "\"\nPassword=\"" + SifreleCoz("Gizli;123", "ABCD", true).toUtf8() + "\"\n");
    QVERIFY(!start());
    // Removed before the remaining checks, as a failed one leaves the function and the variables
    // would last into the next tests.
    qunsetenv("VALDREST_DIRECTORY_KEY");
    qunsetenv("VALDREST_CIPHER_PERIOD");
    const auto &shown = m_ports->dialogs->shown;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, QStringLiteral("information"));
    QVERIFY(shown[0].text.contains("UID={ofis\\ali};PWD=********;"));
    QVERIFY(shown[0].text.endsWith("\nÇalışılan dizin: " + m_app));
    QVERIFY(!shown[0].text.contains("Gizli"));
    QVERIFY(shown[1].text.startsWith(ConnectionFailed));
    QVERIFY(!shown[1].text.contains("Gizli"));
}

void TestStartup::stepsRunInOrder()
{
    write(m_app + "TestProd.ini", "1\n");
    QVERIFY(start());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(m_calls, (QStringList{"tables of the declaration product", "schema", "updater", "build check",
                                   "settings", "logon"}));
    QVERIFY(m_ports->dialogs->shown.isEmpty());
    QCOMPARE(m_dm->AppPath, m_app);
    QCOMPARE(m_dm->TestProd, 1);
    QCOMPARE(m_dm->Uyarlama, QStringLiteral("1.0"));
    QCOMPARE(m_dm->Derleme, QStringLiteral("498"));
    QCOMPARE(m_dm->OncekiDerleme, QStringLiteral("497"));
    QVERIFY(m_dm->CalismaTipi);
    // No Baglanti.ini is written in this test, so a SQLite file in the program directory is what
    // the start-up falls back to.
    QVERIFY(QFileInfo::exists(m_app + "valdrest.db"));
}

void TestStartup::declarationSettingsWithoutRow()
{
    // With a row: the location, the domain flag and the lock switch come from it.
    startupHooks().settings = [](TDM1 &dm) {
        // The insert sits in the settings hook because the table exists by then and the values are
        // read after that step.
        dm.TovanDB.insert("INSERT INTO SABITLER (LOKASYONADI, DOMAINUSERKULLANILACAK, KILITYONETIMI) VALUES ('GEBZE', 1, 1)");
    };
    QVERIFY(start());
    QCOMPARE(m_dm->LOKASYONADI, QStringLiteral("GEBZE"));
    QVERIFY(m_dm->DOMAINUSERKULLANILACAK);
    QVERIFY(m_dm->KILITYONETIMIAKTIF);

    // Without a row: empty, False, False, and the start-up goes on.
    m_dm->TovanDB.exec("DELETE FROM SABITLER");
    m_dm->DataModuleDestroy();
    // Left in place, the first hook would insert the row again. The module object is the same as
    // before, so GEBZE and the two flags must not survive the second start.
    startupHooks().settings = [](TDM1 &) {};
    QVERIFY(start());
    QCOMPARE(m_dm->LOKASYONADI, QString());
    QVERIFY(!m_dm->DOMAINUSERKULLANILACAK);
    QVERIFY(!m_dm->KILITYONETIMIAKTIF);
}

void TestStartup::failingStepShowsItsErrorAndStops_data()
{
    QTest::addColumn<QString>("failing");
    // The failing step itself is in the list, and nothing after it may run. Where the text to be
    // shown is empty, the start-up must end without a dialog.
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<QString>("shown");
    QTest::newRow("schema statement refused")
        << "schema" << QStringList{"tables of the declaration product", "schema"} << "ALTER TABLE reddedildi";
    QTest::newRow("build check accepted: the updater runs instead")
        << "build check" << QStringList{"tables of the declaration product", "schema", "updater", "build check"} << "";
    QTest::newRow("logon cancelled")
        << "logon" << QStringList{"tables of the declaration product", "schema", "updater", "build check", "settings", "logon"}
        << "";
    QTest::newRow("settings query fails")
        << "settings" << QStringList{"tables of the declaration product", "schema", "updater", "build check", "settings"}
        << "no such table: OLMAYAN_TABLO";
    QTest::newRow("installation file unreadable during the settings")
        << "settings file" << QStringList{"tables of the declaration product", "schema", "updater", "build check", "settings"}
        << "HATA: Ayar dosyası okunamadı";
}

void TestStartup::failingStepShowsItsErrorAndStops()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, ran);
    QFETCH(QString, shown);
    StartupHooks &h = startupHooks();
    if (failing == u"schema")
        h.schema = [this](Database &) {
            m_calls << "schema";
            throw DbError("ALTER TABLE reddedildi");
        };
    if (failing == u"build check")
        h.buildCheck = [this](TDM1 &) {
            m_calls << "build check";
            // False ends the start-up quietly, before settings and logon.
            return false;
        };
    // Records the call but leaves LogonOK false, as after a cancelled logon.
    if (failing == u"logon")
        h.logon = [this](TDM1 &) { m_calls << "logon"; };
    if (failing == u"settings")
        h.settings = [this](TDM1 &dm) {
            m_calls << "settings";
            // The message comes from a query that really fails, while the next case throws a
            // ConfigError; both kinds must reach the dialog.
            dm.TovanDB.exec("SELECT * FROM OLMAYAN_TABLO");
        };
    if (failing == u"settings file")
        h.settings = [this](TDM1 &) {
            m_calls << "settings";
            throw ConfigError{QStringLiteral("HATA: Ayar dosyası okunamadı: Baglanti.ini")};
        };
    QVERIFY(!start());
    QCOMPARE(m_calls, ran);
    if (shown.isEmpty()) {
        QVERIFY(m_ports->dialogs->shown.isEmpty());
    } else {
        QCOMPARE(m_ports->dialogs->shown.size(), 1);
        QCOMPARE(m_ports->dialogs->shown[0].kind, QStringLiteral("error"));
        QVERIFY2(m_ports->dialogs->last().contains(shown), qPrintable(m_ports->dialogs->last()));
    }
    QVERIFY(!m_dm->LogonOK);
}

void TestStartup::missingStepStopsWithClearMessage()
{
    // A hook that is not set must be reported with the name of its step, not skipped.
    startupHooks().logon = nullptr;
    QVERIFY(!start());
    QCOMPARE(m_ports->dialogs->last(),
             QStringLiteral("HATA: Başlangıç adımı hazır değil: kullanıcı girişi\nProgram kapatılıyor."));
    QVERIFY(!m_dm->LogonOK);
}

void TestStartup::incompleteCipherSettingsAreRefused_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("missing");
    QTest::newRow("no file") << QByteArray() << "KullaniciAnahtari, DizinAnahtari, SayacPeriyodu";
    // Empty but not null, so a file of zero length is written; the row above writes none.
    QTest::newRow("empty file") << QByteArray("") << "KullaniciAnahtari, DizinAnahtari, SayacPeriyodu";
    // The cut line has no equals sign, so DizinAnahtari counts as missing, and so does the period
    // that would have followed.
    QTest::newRow("cut after the first key") << QByteArray("[Kripto]\nKullaniciAnahtari=123456\nDizinAn")
                                             << "DizinAnahtari, SayacPeriyodu";
    QTest::newRow("empty user key")
        << QByteArray("[Kripto]\nKullaniciAnahtari=\nDizinAnahtari=ABCD\nSayacPeriyodu=12345\n") << "KullaniciAnahtari";
    // A period that is no number is reported like a missing one.
    QTest::newRow("period no number")
        << QByteArray("[Kripto]\nKullaniciAnahtari=123456\nDizinAnahtari=ABCD\nSayacPeriyodu=abc\n") << "SayacPeriyodu";
    QTest::newRow("other section") << QByteArray("[Baska]\nKullaniciAnahtari=123456\nDizinAnahtari=ABCD\nSayacPeriyodu=1\n")
                                   << "KullaniciAnahtari, DizinAnahtari, SayacPeriyodu";
}

void TestStartup::incompleteCipherSettingsAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, missing);
    // init() has already written this file; without the removal the row with no file would find
    // it.
    QFile::remove(m_app + "Kripto.ini");
    if (!content.isNull())
        write(m_app + "Kripto.ini", content);
    QVERIFY(!start());
    // The whole list is compared: one dialog, with the full path and the missing names in a fixed
    // order.
    QCOMPARE(m_ports->dialogs->texts(),
             QStringList{ConnectionFailed + QStringLiteral("HATA: Şifreleme ayarları eksik ya da boş: ") + m_app
                         + QStringLiteral("Kripto.ini\nEksik değerler: ") + missing});
    QVERIFY(m_calls.isEmpty());
    QVERIFY(!QFileInfo::exists(m_app + "valdrest.db")); // nothing was opened with empty keys
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
