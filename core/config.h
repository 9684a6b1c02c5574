#pragma once
// Configuration files of the program folder: the program folder rule of the
// command line, the live/test switch, the connection configuration and the
// cipher settings.
//
// Connection configuration: "Baglanti.ini" in the program folder.
//   [Baglanti]
//   Surucu=SQLSERVER | SQLITE        (no file at all: the embedded SQLite database)
//   OdbcSurucusu=FreeTDS             (the ODBC driver's name; any SQL Server driver)
//   Sunucu=host, host\instance or host,port
//   Veritabani=...
//   Kullanici=... | windowsdomainuser
//   Sifre="..."                      (enciphered with the directory key, in double
//                                     quotes so that blanks at its ends survive; or the
//                                     environment variable VALDREST_DB_PASSWORD)
//   FirmaKey=...
//   Sifreleme=Evet | Hayir           (encrypt the connection; default Evet)
//   SertifikayaGuven=Evet | Hayir    (trust the server certificate; default Hayir)
//   IsIstasyonu=...                  (workstation name; default the host name)
//   VeritabaniDosyasi=valdrest.db    (SQLITE only; relative to the program folder)
//
// Cipher settings: "Kripto.ini" in the program folder, section [Kripto]
//   KullaniciAnahtari (six digits: user passwords), DizinAnahtari (four letters:
//   PasUtil.ini and the database password), SayacPeriyodu (five digits).
//   The environment variables VALDREST_USER_KEY, VALDREST_DIRECTORY_KEY and
//   VALDREST_CIPHER_PERIOD take precedence.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

// The program folder: the "Path:" argument (with the further arguments joined
// by one blank, trimmed after each joining), else the executable's folder
// with its trailing separator. Used unchanged: file names are appended to it.
QString ProgramFolder(const QStringList &args, const QString &executableDir);

// The first line of AppPath + "TestProd.ini" as an integer; 0 when the file is
// missing, empty or the line is no integer.
int TestProdOku(const QString &appPath);

struct CipherSettings {
    QString userKey;      // user passwords in KULLANICI.SIFRE
    QString directoryKey; // PasUtil.ini and the database password
    int counterPeriod = 0;
};
CipherSettings readCipherSettings(const QString &appPath);

struct ConnectionConfig {
    enum class Driver { Sqlite, SqlServer };
    Driver driver = Driver::Sqlite;
    QString odbcDriver = QStringLiteral("FreeTDS");
    QString server;
    QString database;
    QString user;
    QString password; // deciphered; never shown or logged
    QString firmKey;
    QString workstation;
    bool encrypt = true;
    bool trustServerCertificate = false;
    QString sqliteFile; // full path
};

// Thrown for a configuration that cannot be used (unreadable file, unknown driver).
struct ConfigError : std::runtime_error {
    explicit ConfigError(const QString &message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// A plain reader of Windows-style ini files: values are taken verbatim (an
// enciphered value may hold ',', ';', '\\' or '"'), trimmed, with one pair of
// enclosing double quotes removed. Sections and keys ignore letter case.
// Throws ConfigError when the file cannot be read.
class IniFile {
public:
    explicit IniFile(const QString &file);
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    bool hasSection(const QString &section) const { return m_sections.contains(section.toLower()); }

private:
    QHash<QString, QString> m_values;
    QSet<QString> m_sections;
};

// Writes one value into an existing ini file of that form: the key's line in
// its section is replaced, a missing key is added at the end of its section,
// a missing section at the end of the file; every other line stays as it
// is. The file keeps its permissions. False when the file is missing or
// cannot be written.
bool IniDegerYaz(const QString &file, const QString &section, const QString &key, const QString &value);

// Reads AppPath + "Baglanti.ini"; without it, the embedded database
// AppPath + "valdrest.db".
ConnectionConfig readConnectionConfig(const QString &appPath, const CipherSettings &cipher);

// The three ways of logging on to SQL Server.
enum class AuthMode { SqlLogin = 1, DirectoryPassword = 2, Integrated = 3 };
AuthMode authMode(const ConnectionConfig &c, const QString &appPath);

// Replaces user and password by the deciphered values of PasUtil.ini
// ("UserAccount": "UserName", "Password"); a missing key gives an empty value.
void readPasUtil(ConnectionConfig &c, const QString &appPath, const CipherSettings &cipher);

// The ODBC connection string; with masked set the password shows as eight
// asterisks (for the information box of the directory mode).
QString odbcConnectionString(const ConnectionConfig &c, AuthMode mode, bool masked = false);

// An ODBC attribute value in braces, with '}' doubled, so that any text keeps
// the connection string well formed.
QString odbcQuote(const QString &value);
