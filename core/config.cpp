/*
 * Reads the program's ini files into plain settings structures and turns the connection settings
 * into an ODBC string. Cipher settings come first, because a stored password can be deciphered
 * only with their key and period; then come readConnectionConfig, authMode and, for the directory
 * mode, readPasUtil, before odbcConnectionString uses the result. Settings that cannot be used
 * raise ConfigError, while TestProdOku and IniDegerYaz report failure through their return value.
 * File names are appended directly to the program folder, which therefore has to end in a
 * separator.
 */
#include "core/config.h"

#include "core/cipher.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <QTextStream>

QString ProgramFolder(const QStringList &args, const QString &executableDir)
{
    if (!args.isEmpty() && args.first().startsWith(QStringLiteral("Path:"), Qt::CaseSensitive)) {
        // "Path:C:\My" followed by "Dir\" gives "C:\My Dir\". No separator is added on this
        // branch, so the argument has to bring its own.
        QString path = args.first().mid(5);
        for (qsizetype i = 1; i < args.size(); ++i)
            path = QString(path.trimmed() + u' ' + args.at(i)).trimmed();
        return path;
    }
    QString dir = QDir::toNativeSeparators(executableDir);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

int TestProdOku(const QString &appPath)
{
    QFile f(appPath + QStringLiteral("TestProd.ini"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&f);
    const QString line = in.readLine().trimmed();
    bool ok = false;
    const int v = line.toInt(&ok);
    return ok ? v : 0;
}

IniFile::IniFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ConfigError{QStringLiteral("HATA: Ayar dosyası okunamadı: %1\n%2").arg(file, f.errorString())};
    // Keys that come before the first section header are stored under an empty section name.
    QString section;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            m_sections.insert(section);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        // Only the first '=' splits the line, so a value may contain more of them.
        QString value = line.mid(eq + 1).trimmed();
        // The length check leaves a lone quote untouched. Blanks inside the quotes survive because
        // the trimming is already done.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // A key repeated within a section keeps its last value.
        m_values.insert(section + u'/' + line.left(eq).trimmed().toLower(), value);
    }
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    return m_values.value(section.toLower() + u'/' + key.toLower(), fallback);
}

bool IniDegerYaz(const QString &file, const QString &section, const QString &key, const QString &value)
{
    QFile in(file);
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(in.readAll());
    in.close();
    const QString eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(eol);
    // The final line ending leaves an empty last element. Dropping it keeps the file from gaining
    // a blank line with each write, since one ending is added back at the end.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString wantedSection = section.trimmed().toLower();
    const QString wantedKey = key.trimmed().toLower();
    const QString entry = key + u'=' + value;

    qsizetype sectionEnd = -1; // index after the last non-blank line of the section
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection = line.mid(1, line.size() - 2).trimmed().toLower() == wantedSection;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!line.isEmpty())
            sectionEnd = i + 1;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !line.startsWith(u';') && !line.startsWith(u'#') && line.left(eq).trimmed().toLower() == wantedKey) {
            lines[i] = entry;
            sectionEnd = -2; // written
            break;
        }
    }
    if (sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else if (sectionEnd == -1) {
        lines << u'[' + section + u']' << entry;
    }

    // QSaveFile writes to a temporary file that replaces the original only at commit(), so a
    // failed write leaves the old settings in place.
    QSaveFile out(file);
    // The new file takes the old one's permissions (owner-only stays owner-only).
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((lines.join(eol) + eol).toUtf8());
    return out.commit();
}

namespace {
// The fallback answers only for blank text; a word outside the list means no, even where the
// fallback is true.
bool yes(const QString &v, bool fallback)
{
    const QString s = v.trimmed().toLower();
    if (s.isEmpty())
        return fallback;
    return s == u"evet" || s == u"1" || s == u"true" || s == u"yes" || s == u"e";
}

} // namespace

// The file may be absent when the three environment variables supply everything. A variable that
// is set but empty still replaces the file's value and is then reported as missing.
CipherSettings readCipherSettings(const QString &appPath)
{
    CipherSettings c;
    const QString file = appPath + QStringLiteral("Kripto.ini");
    if (QFileInfo::exists(file)) {
        const IniFile ini(file);
        const QString k = QStringLiteral("Kripto");
        c.userKey = ini.value(k, QStringLiteral("KullaniciAnahtari"));
        c.directoryKey = ini.value(k, QStringLiteral("DizinAnahtari"));
        c.counterPeriod = ini.value(k, QStringLiteral("SayacPeriyodu")).toInt();
    }
    if (qEnvironmentVariableIsSet("VALDREST_USER_KEY"))
        c.userKey = qEnvironmentVariable("VALDREST_USER_KEY");
    if (qEnvironmentVariableIsSet("VALDREST_DIRECTORY_KEY"))
        c.directoryKey = qEnvironmentVariable("VALDREST_DIRECTORY_KEY");
    if (qEnvironmentVariableIsSet("VALDREST_CIPHER_PERIOD"))
        c.counterPeriod = qEnvironmentVariable("VALDREST_CIPHER_PERIOD").toInt();
    // Empty keys would decipher every stored password to something: refuse
    // a missing, empty or partial configuration instead.
    QStringList missing;
    if (c.userKey.isEmpty())
        missing << QStringLiteral("KullaniciAnahtari");
    if (c.directoryKey.isEmpty())
        missing << QStringLiteral("DizinAnahtari");
    // toInt() gives 0 for text that is no number, so a mistyped period is reported here too.
    if (c.counterPeriod <= 0)
        missing << QStringLiteral("SayacPeriyodu");
    if (!missing.isEmpty())
        throw ConfigError{QStringLiteral("HATA: Şifreleme ayarları eksik ya da boş: %1\nEksik değerler: %2")
                              .arg(file, missing.join(QStringLiteral(", ")))};
    return c;
}

ConnectionConfig readConnectionConfig(const QString &appPath, const CipherSettings &cipher)
{
    ConnectionConfig c;
    const QString file = appPath + QStringLiteral("Baglanti.ini");
    if (!QFileInfo::exists(file)) {
        // The driver stays at its default, Sqlite, and the server fields stay empty.
        c.sqliteFile = appPath + QStringLiteral("valdrest.db");
        return c;
    }
    const IniFile file_(file);
    const QString b = QStringLiteral("Baglanti");
    auto get = [&](const char *key, const QString &fallback = {}) {
        return file_.value(b, QString::fromLatin1(key), fallback);
    };
    // A file without Surucu means SQL Server, whereas no file at all means SQLite.
    const QString driver = get("Surucu", QStringLiteral("SQLSERVER")).trimmed().toUpper();
    if (driver == u"SQLITE") {
        c.driver = ConnectionConfig::Driver::Sqlite;
        const QString name = get("VeritabaniDosyasi", QStringLiteral("valdrest.db"));
        c.sqliteFile = QFileInfo(name).isAbsolute() ? name : appPath + name;
    } else if (driver == u"SQLSERVER") {
        c.driver = ConnectionConfig::Driver::SqlServer;
    } else {
        throw ConfigError{QStringLiteral("HATA: Bağlantı ayar dosyasında bilinmeyen sürücü: %1\n"
                                         "Geçerli değerler: SQLSERVER, SQLITE")
                              .arg(driver)};
    }
    // Read for SQLite as well: DataModuleCreate takes firmKey from here whichever driver is in
    // use.
    c.odbcDriver = get("OdbcSurucusu", QStringLiteral("FreeTDS"));
    c.server = get("Sunucu");
    c.database = get("Veritabani");
    c.user = get("Kullanici");
    c.firmKey = get("FirmaKey");
    c.workstation = get("IsIstasyonu", QSysInfo::machineHostName());
    c.encrypt = yes(get("Sifreleme"), true);
    c.trustServerCertificate = yes(get("SertifikayaGuven"), false);
    // A password from the environment is used as it is; the one in the file is enciphered.
    if (qEnvironmentVariableIsSet("VALDREST_DB_PASSWORD")) {
        c.password = qEnvironmentVariable("VALDREST_DB_PASSWORD");
    } else {
        const QString stored = get("Sifre");
        if (!stored.isEmpty()) {
            // SifreleCoz takes the period from the process-wide setting, so it has to be in place
            // first.
            Cipher::setCounterPeriod(cipher.counterPeriod);
            c.password = SifreleCoz(stored, cipher.directoryKey, false);
        }
    }
    return c;
}

AuthMode authMode(const ConnectionConfig &c, const QString &appPath)
{
    // This account name is a marker, compared with exact letter case. When it is present, the
    // existence of PasUtil.ini decides between DirectoryPassword and Integrated.
    if (c.user != u"windowsdomainuser")
        return AuthMode::SqlLogin;
    return QFileInfo::exists(appPath + QStringLiteral("PasUtil.ini")) ? AuthMode::DirectoryPassword
                                                                     : AuthMode::Integrated;
}

void readPasUtil(ConnectionConfig &c, const QString &appPath, const CipherSettings &cipher)
{
    const QString file = appPath + QStringLiteral("PasUtil.ini");
    // Throws ConfigError when the file cannot be read, so the caller has to be ready for it even
    // after authMode has seen the file.
    const IniFile ini(file);
    Cipher::setCounterPeriod(cipher.counterPeriod);
    const QString user = ini.value(QStringLiteral("UserAccount"), QStringLiteral("UserName"));
    const QString password = ini.value(QStringLiteral("UserAccount"), QStringLiteral("Password"));
    c.user = user.isEmpty() ? QString() : SifreleCoz(user, cipher.directoryKey, false);
    c.password = password.isEmpty() ? QString() : SifreleCoz(password, cipher.directoryKey, false);
}

QString odbcQuote(const QString &value)
{
    // A NUL ends the string where the driver reads it, whatever the braces say:
    // no value can carry it.
    if (value.contains(QChar(0)))
        throw ConfigError{QStringLiteral("HATA: Bağlantı ayarlarındaki bir değer geçersiz bir karakter (NUL) içeriyor.")};
    QString v = value;
    // Inside the braces ';' is plain text and only '}' needs doubling: a;b}c becomes {a;b}}c}.
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

QString odbcConnectionString(const ConnectionConfig &c, AuthMode mode, bool masked)
{
    QStringList parts;
    parts << QStringLiteral("Driver=") + odbcQuote(c.odbcDriver);
    parts << QStringLiteral("Server=") + odbcQuote(c.server);
    parts << QStringLiteral("Database=") + odbcQuote(c.database);
    switch (mode) {
    case AuthMode::SqlLogin:
    case AuthMode::DirectoryPassword:
        parts << QStringLiteral("UID=") + odbcQuote(c.user);
        // The mask has a fixed length, so it does not show how long the password is.
        parts << QStringLiteral("PWD=") + (masked ? QStringLiteral("********") : odbcQuote(c.password));
        if (mode == AuthMode::DirectoryPassword)
            parts << QStringLiteral("Authentication=ActiveDirectoryPassword");
        break;
    case AuthMode::Integrated:
        parts << QStringLiteral("Trusted_Connection=Yes");
        break;
    }
    parts << QStringLiteral("Encrypt=") + (c.encrypt ? QStringLiteral("yes") : QStringLiteral("no"));
    parts << QStringLiteral("TrustServerCertificate=")
            + (c.trustServerCertificate ? QStringLiteral("yes") : QStringLiteral("no"));
    parts << QStringLiteral("APP=Valdrest");
    if (mode != AuthMode::DirectoryPassword && !c.workstation.isEmpty())
        parts << QStringLiteral("WSID=") + odbcQuote(c.workstation);
    // These two keywords belong to FreeTDS, hence the test on the driver's name; ClientCharset
    // makes it exchange text with the program as UTF-8.
    if (c.odbcDriver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive)) {
        parts << QStringLiteral("TDS_Version=7.4");
        parts << QStringLiteral("ClientCharset=UTF-8");
    }
    return parts.join(u';') + u';';
}
