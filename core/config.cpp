#include "core/config.h"

#include "core/cipher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QTextStream>

QString ProgramFolder(const QStringList &args, const QString &executableDir)
{
    if (!args.isEmpty() && args.first().startsWith(QStringLiteral("Path:"), Qt::CaseSensitive)) {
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

namespace {
bool yes(const QString &v, bool fallback)
{
    const QString s = v.trimmed().toLower();
    if (s.isEmpty())
        return fallback;
    return s == u"evet" || s == u"1" || s == u"true" || s == u"yes" || s == u"e";
}

void requireReadable(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ConfigError{QStringLiteral("HATA: Ayar dosyası okunamadı: %1\n%2").arg(file, f.errorString())};
}
} // namespace

CipherSettings readCipherSettings(const QString &appPath)
{
    CipherSettings c;
    const QString file = appPath + QStringLiteral("Kripto.ini");
    if (QFileInfo::exists(file)) {
        requireReadable(file);
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Kripto"));
        c.userKey = ini.value(QStringLiteral("KullaniciAnahtari")).toString();
        c.directoryKey = ini.value(QStringLiteral("DizinAnahtari")).toString();
        c.counterPeriod = ini.value(QStringLiteral("SayacPeriyodu")).toInt();
    }
    if (qEnvironmentVariableIsSet("VALDREST_USER_KEY"))
        c.userKey = qEnvironmentVariable("VALDREST_USER_KEY");
    if (qEnvironmentVariableIsSet("VALDREST_DIRECTORY_KEY"))
        c.directoryKey = qEnvironmentVariable("VALDREST_DIRECTORY_KEY");
    if (qEnvironmentVariableIsSet("VALDREST_CIPHER_PERIOD"))
        c.counterPeriod = qEnvironmentVariable("VALDREST_CIPHER_PERIOD").toInt();
    return c;
}

ConnectionConfig readConnectionConfig(const QString &appPath, const CipherSettings &cipher)
{
    ConnectionConfig c;
    const QString file = appPath + QStringLiteral("Baglanti.ini");
    if (!QFileInfo::exists(file)) {
        c.sqliteFile = appPath + QStringLiteral("valdrest.db");
        return c;
    }
    requireReadable(file);
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw ConfigError{QStringLiteral("HATA: Bağlantı ayar dosyası okunamadı: %1").arg(file)};
    ini.beginGroup(QStringLiteral("Baglanti"));
    const QString driver = ini.value(QStringLiteral("Surucu"), QStringLiteral("SQLSERVER")).toString().trimmed().toUpper();
    if (driver == u"SQLITE") {
        c.driver = ConnectionConfig::Driver::Sqlite;
        const QString name = ini.value(QStringLiteral("VeritabaniDosyasi"), QStringLiteral("valdrest.db")).toString();
        c.sqliteFile = QFileInfo(name).isAbsolute() ? name : appPath + name;
    } else if (driver == u"SQLSERVER") {
        c.driver = ConnectionConfig::Driver::SqlServer;
    } else {
        throw ConfigError{QStringLiteral("HATA: Bağlantı ayar dosyasında bilinmeyen sürücü: %1\n"
                                         "Geçerli değerler: SQLSERVER, SQLITE")
                              .arg(driver)};
    }
    c.odbcDriver = ini.value(QStringLiteral("OdbcSurucusu"), QStringLiteral("FreeTDS")).toString();
    c.server = ini.value(QStringLiteral("Sunucu")).toString();
    c.database = ini.value(QStringLiteral("Veritabani")).toString();
    c.user = ini.value(QStringLiteral("Kullanici")).toString();
    c.firmKey = ini.value(QStringLiteral("FirmaKey")).toString();
    c.workstation = ini.value(QStringLiteral("IsIstasyonu"), QSysInfo::machineHostName()).toString();
    c.encrypt = yes(ini.value(QStringLiteral("Sifreleme")).toString(), true);
    c.trustServerCertificate = yes(ini.value(QStringLiteral("SertifikayaGuven")).toString(), false);
    if (qEnvironmentVariableIsSet("VALDREST_DB_PASSWORD")) {
        c.password = qEnvironmentVariable("VALDREST_DB_PASSWORD");
    } else {
        const QString stored = ini.value(QStringLiteral("Sifre")).toString();
        if (!stored.isEmpty()) {
            Cipher::setCounterPeriod(cipher.counterPeriod);
            c.password = SifreleCoz(stored, cipher.directoryKey, false);
        }
    }
    return c;
}

AuthMode authMode(const ConnectionConfig &c, const QString &appPath)
{
    if (c.user != u"windowsdomainuser")
        return AuthMode::SqlLogin;
    return QFileInfo::exists(appPath + QStringLiteral("PasUtil.ini")) ? AuthMode::DirectoryPassword
                                                                     : AuthMode::Integrated;
}

void readPasUtil(ConnectionConfig &c, const QString &appPath, const CipherSettings &cipher)
{
    const QString file = appPath + QStringLiteral("PasUtil.ini");
    requireReadable(file);
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("UserAccount"));
    Cipher::setCounterPeriod(cipher.counterPeriod);
    const QString user = ini.value(QStringLiteral("UserName")).toString();
    const QString password = ini.value(QStringLiteral("Password")).toString();
    c.user = user.isEmpty() ? QString() : SifreleCoz(user, cipher.directoryKey, false);
    c.password = password.isEmpty() ? QString() : SifreleCoz(password, cipher.directoryKey, false);
}

QString odbcQuote(const QString &value)
{
    QString v = value;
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
    if (c.odbcDriver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive)) {
        parts << QStringLiteral("TDS_Version=7.4");
        parts << QStringLiteral("ClientCharset=UTF-8");
    }
    return parts.join(u';') + u';';
}
