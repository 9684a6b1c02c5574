// Prepares a new program folder for the embedded database: the cipher
// settings with fresh keys, the database with its tables, one full-rights
// user whose generated password is printed once, and a few sample records.

#include "app/wiring.h"
#include "core/cipher.h"
#include "core/config.h"
#include "core/db/database.h"
#include "core/db/sampledata.h"
#include "core/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>

namespace {
QString randomText(const QString &alphabet, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return s;
}

void fail(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(1);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        fail(QStringLiteral("Kullanım: valdrest-prepare <program klasörü>"));
    QString folder = QString::fromLocal8Bit(argv[1]);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QDir().mkpath(folder);
    if (QFile::exists(folder + QStringLiteral("valdrest.db")))
        fail(QStringLiteral("Bu klasörde zaten bir veritabanı var: ") + folder);

    const QString kripto = folder + QStringLiteral("Kripto.ini");
    if (!QFile::exists(kripto)) {
        QFile f(kripto);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            fail(QStringLiteral("Yazılamadı: ") + kripto);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QTextStream out(&f);
        out << "[Kripto]\n"
            << "KullaniciAnahtari=" << randomText(QStringLiteral("0123456789"), 6) << "\n"
            << "DizinAnahtari=" << randomText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 4) << "\n"
            << "SayacPeriyodu=" << QRandomGenerator::system()->bounded(10000, 100000) << "\n";
    }
    const CipherSettings keys = readCipherSettings(folder);
    Cipher::setCounterPeriod(keys.counterPeriod);

    installStartupSteps();
    const StartupHooks &hooks = startupHooks();
    try {
        Database db;
        db.openSqlite(folder + QStringLiteral("valdrest.db"));
        if (hooks.declarationProductTables)
            hooks.declarationProductTables(db);
        if (hooks.schema)
            hooks.schema(db);
        const QString password = randomText(QStringLiteral("ABCDEFGHJKLMNPRSTUVYZ23456789"), 10);
        SampleData::insertUser(db, QStringLiteral("OPERATOR"), QStringLiteral("Sistem Yöneticisi"),
                               SifreleCoz(password, keys.userKey, true), 1);
        SampleData::insertSampleRecords(db);
        std::printf("Program klasörü hazırlandı: %s\n", qPrintable(folder));
        std::printf("Kullanıcı: OPERATOR\nŞifre    : %s\n", qPrintable(password));
    } catch (const DbError &e) {
        QFile::remove(folder + QStringLiteral("valdrest.db"));
        fail(QStringLiteral("HATA: ") + e.text());
    }
    return 0;
}
