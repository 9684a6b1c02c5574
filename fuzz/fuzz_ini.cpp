// The ini reader and the configuration readers over arbitrary file contents:
// Baglanti.ini, Kripto.ini and the installation values. Whatever the file
// holds, they give values or a ConfigError, never a crash.
#include "core/config.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where the system offers it: a file rewritten on disk at every
    // input makes the run crawl.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_ini-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/fuzz_ini-XXXXXX"));
    static const bool clean = [] {
        for (const char *v : {"VALDREST_USER_KEY", "VALDREST_DIRECTORY_KEY", "VALDREST_CIPHER_PERIOD", "VALDREST_DB_PASSWORD"})
            qunsetenv(v);
        return true;
    }();
    Q_UNUSED(clean)
    const QString app = dir.path() + u'/';
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *name : {"Baglanti.ini", "Kripto.ini", "ini.ini"}) {
        QFile f(app + QLatin1String(name));
        f.remove();
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return 0;
    }

    const IniFile ini(app + QStringLiteral("ini.ini"));
    for (const char *section : {"Baglanti", "Kripto", "Kurulum", "", "UserAccount"}) {
        for (const char *key : {"Surucu", "Sifre", "KullaniciAnahtari", "ApiGecidi", "", "UserName"}) {
            const QString v = ini.value(QLatin1String(section), QLatin1String(key));
            // One line of the file gives one value: it never runs into the next line.
            if (v.contains(u'\n'))
                __builtin_trap();
        }
    }
    CipherSettings keys;
    try {
        keys = readCipherSettings(app);
    } catch (const ConfigError &) {
        keys = {QStringLiteral("123456"), QStringLiteral("ABCD"), 12345};
    }
    try {
        const ConnectionConfig c = readConnectionConfig(app, keys);
        (void)odbcConnectionString(c, authMode(c, app));
    } catch (const ConfigError &) {
    }
    (void)KurulumDegerleriOku(app);
    return 0;
}
