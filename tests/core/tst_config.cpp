/*
 * Checks how the program finds its folder, reads its settings files and turns them into an ODBC
 * connection string. The tests write small ini files into a temporary folder and hand that folder,
 * with its trailing separator, to the reading functions. What is read lands in a ConnectionConfig,
 * from which authMode picks the way to log on and odbcConnectionString builds the text. Stored
 * credentials are enciphered with the static counter period of Cipher, so tests that store one set
 * the period first. The last test covers the opposite direction, writing one ini value in place.
 */
#include "core/cipher.h"
#include "core/config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>
#include <QTest>

namespace {
// Replaces the whole file. QVERIFY returns only from this helper, so after a failed open the test
// is marked failed but the caller goes on. The content reaches the disk when f is destroyed,
// before the caller reads the file.
void write(const QString &file, const QByteArray &content)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
} // namespace

class TestConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void programFolder_data();
    void programFolder();
    void testProd_data();
    void testProd();
    void modeChoice_data();
    void modeChoice();
    void connectionStringQuotesAnyPassword_data();
    void connectionStringQuotesAnyPassword();
    void integratedModeHasNoCredentials();
    void valueWithNulIsRefused();
    void maskedStringHidesPassword();
    void embeddedWhenNoConfiguration();
    void storedPasswordIsDeciphered();
    void badConfiguration_data();
    void badConfiguration();
    void pasUtilWithoutPasswordKey();
    void iniValueWritten_data();
    void iniValueWritten();
};

void TestConfig::programFolder_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    const QString exe = QDir::toNativeSeparators(QStringLiteral("/opt/valdrest/"));
    QTest::newRow("no arguments") << QStringList{} << exe;
    QTest::newRow("lower-case path: is not recognised") << QStringList{"path:/data/"} << exe;
    QTest::newRow("logon arguments") << QStringList{"user", "pass"} << exe;
    QTest::newRow("split folder is joined") << QStringList{"Path:C:\\Program", "Files\\App\\"} << "C:\\Program Files\\App\\";
    QTest::newRow("no trailing separator kept") << QStringList{"Path:C:\\Data"} << "C:\\Data";
    // Trailing blanks go before each joining, leading ones stay: "/a " becomes "/a", then one
    // joining blank and " b " give "/a  b ", which is trimmed again before "c" is added. Hence two
    // blanks after "/a" and one before "c".
    QTest::newRow("blanks trimmed at each joining") << QStringList{"Path:/a ", " b ", "c"} << "/a  b c";
    // With one argument nothing is joined, so nothing is trimmed.
    QTest::newRow("first argument untouched alone") << QStringList{"Path: /x/ "} << " /x/ ";
}

void TestConfig::programFolder()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QCOMPARE(ProgramFolder(args, QStringLiteral("/opt/valdrest")), expected);
}

void TestConfig::testProd_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QByteArray() << false << 0;
    QTest::newRow("empty") << QByteArray() << true << 0;
    QTest::newRow("live") << QByteArray("1\n0\nabc\n") << true << 1;
    // The number is handed on as it stands, not reduced to 0 or 1.
    QTest::newRow("two is live too") << QByteArray("2") << true << 2;
    QTest::newRow("test") << QByteArray("0\n1") << true << 0;
    QTest::newRow("not a number") << QByteArray("abc\n1") << true << 0;
    QTest::newRow("windows line end") << QByteArray("1\r\n") << true << 1;
}

void TestConfig::testProd()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    if (exists)
        write(app + "TestProd.ini", content);
    QCOMPARE(TestProdOku(app), expected);
    // A "Path:" folder without a separator glues the file name to the folder.
    if (exists)
        QCOMPARE(TestProdOku(dir.path()), 0);
}

void TestConfig::modeChoice_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("pasUtil");
    QTest::addColumn<int>("mode");
    QTest::newRow("sql login") << "sa" << false << 1;
    // The special user name is compared with its letter case, so this one stays an SQL login even
    // though PasUtil.ini exists.
    QTest::newRow("other letter case is a login") << "WindowsDomainUser" << true << 1;
    QTest::newRow("directory password") << "windowsdomainuser" << true << 2;
    QTest::newRow("integrated") << "windowsdomainuser" << false << 3;
}

void TestConfig::modeChoice()
{
    QFETCH(QString, user);
    QFETCH(bool, pasUtil);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    // The file has a section but no credentials: its presence alone moves the special user from
    // mode 3 to mode 2.
    if (pasUtil)
        write(app + "PasUtil.ini", "[UserAccount]\n");
    ConnectionConfig c;
    c.driver = ConnectionConfig::Driver::SqlServer;
    c.user = user;
    // The cast pins the numbers behind AuthMode: 1 SQL login, 2 directory password, 3 integrated.
    // Reordering the enumerators would fail here.
    QCOMPARE(int(authMode(c, app)), mode);
}

void TestConfig::connectionStringQuotesAnyPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("pwdAttribute");
    QTest::newRow("plain") << "secret" << "PWD={secret};";
    QTest::newRow("semicolon") << "a;b" << "PWD={a;b};";
    QTest::newRow("double quote") << "a\"b" << "PWD={a\"b};";
    QTest::newRow("closing brace doubled") << "a}b" << "PWD={a}}b};";
    // Inside a braced ODBC value only the closing brace needs doubling. "{x}=;y" becomes
    // "{{x}}=;y}": the first brace opens the value, the second is the password's own, and the pair
    // "}}" stands for one.
    QTest::newRow("braces and equals") << "{x}=;y" << "PWD={{x}}=;y};";
    QTest::newRow("empty") << "" << "PWD={};";
}

void TestConfig::connectionStringQuotesAnyPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, pwdAttribute);
    ConnectionConfig c;
    c.driver = ConnectionConfig::Driver::SqlServer;
    c.server = QStringLiteral("db01\\SQL");
    c.database = QStringLiteral("TOVAN");
    c.user = QStringLiteral("valdrest");
    c.password = password;
    c.workstation = QStringLiteral("PC1");
    for (AuthMode mode : {AuthMode::SqlLogin, AuthMode::DirectoryPassword}) {
        const QString s = odbcConnectionString(c, mode);
        QVERIFY2(s.contains(pwdAttribute), qPrintable(s));
        QVERIFY(s.contains(QStringLiteral("Server={db01\\SQL};Database={TOVAN};UID={valdrest};")));
        // Comparing the two booleans checks both directions: the attribute must be there for a
        // directory password and absent for an SQL login.
        QCOMPARE(mode == AuthMode::DirectoryPassword, s.contains(QStringLiteral("Authentication=ActiveDirectoryPassword")));
    }
}

void TestConfig::valueWithNulIsRefused()
{
    ConnectionConfig c;
    c.server = QStringLiteral("db01");
    // A NUL ends a C string, so a value holding one could cut the connection string short. The
    // builder throws instead of quoting it.
    c.password = QStringLiteral("abc") + QChar(0) + QStringLiteral(";Trusted_Connection=Yes");
    QVERIFY_THROWS_EXCEPTION(ConfigError, odbcConnectionString(c, AuthMode::SqlLogin));
    // The password is emptied so that the server name alone must cause the second error. The
    // server is written in integrated mode too, so the check cannot depend on the credentials.
    c.password.clear();
    c.server = QStringLiteral("db") + QChar(0);
    QVERIFY_THROWS_EXCEPTION(ConfigError, odbcConnectionString(c, AuthMode::Integrated));
}

void TestConfig::integratedModeHasNoCredentials()
{
    ConnectionConfig c;
    c.server = QStringLiteral("db01");
    c.database = QStringLiteral("TOVAN");
    // User and password are both filled in, so their absence from the string below shows that the
    // mode leaves them out.
    c.user = QStringLiteral("windowsdomainuser");
    c.password = QStringLiteral("unused");
    c.workstation = QStringLiteral("PC1");
    const QString s = odbcConnectionString(c, AuthMode::Integrated);
    QVERIFY(s.contains(QStringLiteral("Trusted_Connection=Yes")));
    QVERIFY(!s.contains(QStringLiteral("PWD")));
    QVERIFY(!s.contains(QStringLiteral("UID")));
    QVERIFY(s.contains(QStringLiteral("WSID={PC1}")));
    // Here odbcDriver keeps its default, and the string carries the TDS attributes.
    // storedPasswordIsDeciphered names another driver and expects no TDS_Version.
    QVERIFY(s.contains(QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;")));
    QVERIFY(s.contains(QStringLiteral("Encrypt=yes;TrustServerCertificate=no")));
}

void TestConfig::maskedStringHidesPassword()
{
    ConnectionConfig c;
    c.user = QStringLiteral("u");
    c.password = QStringLiteral("TopSecret");
    const QString s = odbcConnectionString(c, AuthMode::DirectoryPassword, true);
    // The mask is eight stars whatever the password: "TopSecret" has nine letters, and
    // pasUtilWithoutPasswordKey gets the same eight for an empty one. The length does not show.
    QVERIFY(s.contains(QStringLiteral("PWD=********;")));
    QVERIFY(!s.contains(QStringLiteral("TopSecret")));
}

void TestConfig::embeddedWhenNoConfiguration()
{
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    // Without Baglanti.ini the embedded database is chosen, and empty cipher settings are enough
    // because there is no password to decipher.
    const ConnectionConfig c = readConnectionConfig(app, {});
    QCOMPARE(c.driver, ConnectionConfig::Driver::Sqlite);
    QCOMPARE(c.sqliteFile, app + "valdrest.db");
}

void TestConfig::storedPasswordIsDeciphered()
{
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    // The two keys differ on purpose. The password is enciphered with directoryKey, so reading it
    // with the first key would not give the text back.
    CipherSettings k{QStringLiteral("111111"), QStringLiteral("ABCD"), 31337};
    // SifreleCoz takes no period of its own, so it must be set before the password is enciphered,
    // to the same value the settings carry for the reader.
    Cipher::setCounterPeriod(k.counterPeriod);
    const QString stored = SifreleCoz(QStringLiteral("p;a\"s}s"), k.directoryKey, true);
    // Cipher text may hold any character from blank to "~", among them ";" and blanks at either
    // end, so the value stands in quotes. The reader drops the quotes before deciphering.
    write(app + "Baglanti.ini",
          "[Baglanti]\nSurucu=SQLSERVER\nOdbcSurucusu=ODBC Driver 18 for SQL Server\nSunucu=srv\n"
          "Veritabani=db\nKullanici=valdrest\nSifre=\"" + stored.toUtf8() + "\"\nFirmaKey=HARVANE\nSifreleme=Hayir\n");
    const ConnectionConfig c = readConnectionConfig(app, k);
    QCOMPARE(c.password, QStringLiteral("p;a\"s}s"));
    QCOMPARE(c.firmKey, QStringLiteral("HARVANE"));
    QVERIFY(!c.encrypt);
    const QString s = odbcConnectionString(c, AuthMode::SqlLogin);
    QVERIFY(s.startsWith(QStringLiteral("Driver={ODBC Driver 18 for SQL Server};")));
    QVERIFY(!s.contains(QStringLiteral("TDS_Version")));

    // The environment variable wins over the stored password and is taken as plain text, not
    // deciphered.
    qputenv("VALDREST_DB_PASSWORD", "from-env");
    QCOMPARE(readConnectionConfig(app, k).password, QStringLiteral("from-env"));
    // The environment belongs to the whole process; left set, it would replace the password in
    // later tests.
    qunsetenv("VALDREST_DB_PASSWORD");
}

void TestConfig::badConfiguration_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown driver") << QByteArray("[Baglanti]\nSurucu=ORACLE\n") << false
                                    << "HATA: Bağlantı ayar dosyasında bilinmeyen sürücü: ORACLE";
    QTest::newRow("unreadable") << QByteArray("[Baglanti]\n") << true << "HATA: Ayar dosyası okunamadı: ";
}

void TestConfig::badConfiguration()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    write(app + "Baglanti.ini", content);
    if (unreadable) {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        // The file exists but may only be written, so it must be reported as unreadable and not
        // treated like a missing one, which would choose the embedded database.
        QFile::setPermissions(app + "Baglanti.ini", QFileDevice::WriteOwner);
    }
    try {
        readConnectionConfig(app, {});
        QFAIL("no error");
    } catch (const ConfigError &e) {
        // Only the start is compared, because the unreadable case goes on after the colon with
        // text that differs from run to run.
        QVERIFY2(e.text.startsWith(message), qPrintable(e.text));
    }
}

void TestConfig::pasUtilWithoutPasswordKey()
{
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    CipherSettings k{QString(), QStringLiteral("WXYZ"), 20000};
    Cipher::setCounterPeriod(k.counterPeriod);
    write(app + "PasUtil.ini",
          "[UserAccount]\nUserName=\"" + SifreleCoz(QStringLiteral("ofis\\ahmet"), k.directoryKey, true).toUtf8() + "\"\n");
    ConnectionConfig c;
    c.user = QStringLiteral("windowsdomainuser");
    // A leftover that must not survive: PasUtil.ini gives a user name but no password, and the
    // password becomes empty instead of staying "old".
    c.password = QStringLiteral("old");
    readPasUtil(c, app, k);
    QCOMPARE(c.user, QStringLiteral("ofis\\ahmet"));
    QCOMPARE(c.password, QString());
    QVERIFY(odbcConnectionString(c, AuthMode::DirectoryPassword, true).contains(QStringLiteral("PWD=********")));
}

void TestConfig::iniValueWritten_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The line keeps its place and its CR LF ending, and the lines around it are untouched.
    QTest::newRow("replaced in place") << QByteArray("[A]\r\nx=1\r\n[MainSection]\r\nMessagesCheckBox2=0\r\ny=2\r\n")
                                       << QByteArray("[A]\r\nx=1\r\n[MainSection]\r\nMessagesCheckBox2=1\r\ny=2\r\n");
    // The new line goes after the last entry, z=3, and before the blank line that parts the
    // sections. The header keeps its own spelling.
    QTest::newRow("added to its section, letter case ignored")
        << QByteArray("[mainsection]\nz=3\n\n[B]\nq=4\n") << QByteArray("[mainsection]\nz=3\nMessagesCheckBox2=1\n\n[B]\nq=4\n");
    QTest::newRow("section added") << QByteArray("; yorum\n") << QByteArray("; yorum\n[MainSection]\nMessagesCheckBox2=1\n");
}

void TestConfig::iniValueWritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString file = dir.filePath("program.ini");
    // A missing file is a failure, and none is created for it.
    QVERIFY(!IniDegerYaz(file, "MainSection", "MessagesCheckBox2", "1"));
    QVERIFY(!QFile::exists(file));
    write(file, before);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(IniDegerYaz(file, "MainSection", "MessagesCheckBox2", "1"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), after);
    // The file was owner-only before the write. A rewrite through a new file could fall back to
    // the default permissions, so group and others are checked to have no read access still.
    QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const IniFile ini(file);
    QVERIFY(ini.hasSection("MAINSECTION"));
    QCOMPARE(ini.value("MainSection", "messagescheckbox2"), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
