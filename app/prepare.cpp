// Prepares a new program folder for the embedded database: the cipher
// settings with fresh keys, the database with its tables, one full-rights
// user whose generated password is printed once, and a few sample records.
//
// All or nothing: the database is built under another name, schema, user and
// sample records in one transaction, and takes its name only when complete;
// the password is printed after that. A run that is stopped at any point
// leaves no "valdrest.db", so the folder never looks prepared; the next run
// clears what it left. Two runs on one folder take turns through a lock file,
// and the second finds the folder prepared. Every file is owner-only from
// its creation.

#include "app/wiring.h"
#include "core/cipher.h"
#include "core/config.h"
#include "core/db/database.h"
#include "core/db/sampledata.h"
#include "core/ports/ownerfiles.h"
#include "core/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <cstdio>

namespace {
struct Failure {
    QString text;
};

QString randomText(const QString &alphabet, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return s;
}

void removeLeftovers(const QString &stagingDb, const QString &stagingKripto)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(stagingDb + QLatin1String(suffix));
    QFile::remove(stagingKripto);
}

// Writes the cipher settings with fresh keys into a new owner-only file.
CipherSettings writeNewKeys(const QString &file)
{
    CipherSettings k;
    k.userKey = randomText(QStringLiteral("0123456789"), 6);
    k.directoryKey = randomText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 4);
    k.counterPeriod = int(QRandomGenerator::system()->bounded(10000, 100000));
    QString error;
    if (!OwnerOnly::createFile(file, &error))
        throw Failure{QStringLiteral("Yazılamadı: ") + file + u'\n' + error};
    QFile f(file);
    const QByteArray text = QStringLiteral("[Kripto]\nKullaniciAnahtari=%1\nDizinAnahtari=%2\nSayacPeriyodu=%3\n")
                                .arg(k.userKey, k.directoryKey)
                                .arg(k.counterPeriod)
                                .toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush())
        throw Failure{QStringLiteral("Yazılamadı: ") + file + u'\n' + f.errorString()};
    return k;
}

void rename(const QString &from, const QString &to)
{
    // Fails when the name is taken: a prepared folder is never overwritten.
    if (!QFile::rename(from, to))
        throw Failure{QStringLiteral("Dosya yerine konamadı (klasör başka bir işlemle hazırlanmış olabilir): ") + to};
}

// A loopback port free now, for the local stand-in of the operating firm's
// services (valdrest-standin), which listens on it with the program.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw Failure{QStringLiteral("Yerel servis için boş bir port bulunamadı: ") + probe.errorString()};
    return probe.serverPort();
}

// Takes the folder's lock, waiting for a run that holds it. A lock file that
// names no run was left by one stopped between creating the file and writing
// its name into it, which a run does at once: after two seconds without a
// name it is taken over, where the lock alone would wait for ever.
bool takeLock(QLockFile &lock)
{
    QElapsedTimer nameless;
    for (;;) {
        if (lock.tryLock(100))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        qint64 pid = 0;
        QString host, application;
        if (lock.getLockInfo(&pid, &host, &application)) {
            nameless.invalidate();
        } else if (!nameless.isValid()) {
            nameless.start();
        } else if (nameless.elapsed() > 2000) {
            lock.removeStaleLockFile();
            nameless.invalidate();
        }
    }
}

QString prepare(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!OwnerOnly::makeFolder(folder))
        throw Failure{QStringLiteral("Klasör oluşturulamadı: ") + folder};

    QLockFile lock(folder + QStringLiteral(".valdrest-prepare.lock"));
    lock.setStaleLockTime(0); // stale only when its process is gone, however long a run takes
    if (!takeLock(lock))
        throw Failure{QStringLiteral("Klasör kilitlenemedi: ") + folder};

    const QString database = folder + QStringLiteral("valdrest.db");
    const QString kripto = folder + QStringLiteral("Kripto.ini");
    const QString stagingDb = folder + QStringLiteral(".valdrest.db.hazirlik");
    const QString stagingKripto = folder + QStringLiteral(".Kripto.ini.hazirlik");
    if (QFile::exists(database))
        throw Failure{QStringLiteral("Bu klasörde zaten bir veritabanı var: ") + folder};
    removeLeftovers(stagingDb, stagingKripto); // of a run that was stopped

    // Keys: those of the folder when it has complete ones, else new ones.
    const bool newKeys = !QFile::exists(kripto);
    CipherSettings keys;
    try {
        keys = newKeys ? writeNewKeys(stagingKripto) : readCipherSettings(folder);
    } catch (const ConfigError &e) {
        throw Failure{e.text};
    }
    Cipher::setCounterPeriod(keys.counterPeriod);

    installStartupSteps();
    const StartupHooks &hooks = startupHooks();
    const QString password = randomText(QStringLiteral("ABCDEFGHJKLMNPRSTUVYZ23456789"), 10);
    QString gateway;
    try {
        gateway = QStringLiteral("http://127.0.0.1:%1").arg(freeLoopbackPort());
    } catch (const Failure &) {
        removeLeftovers(stagingDb, stagingKripto);
        throw;
    }
    try {
        Database db;
        db.openSqlite(stagingDb);
        TransactionGuard tx(db);
        if (hooks.declarationProductTables)
            hooks.declarationProductTables(db);
        if (hooks.schema)
            hooks.schema(db);
        SampleData::insertUser(db, QStringLiteral("OPERATOR"), QStringLiteral("Sistem Yöneticisi"),
                               SifreleCoz(password, keys.userKey, true), 1);
        SampleData::insertSampleRecords(db);
        SampleData::insertSettings(db, gateway);
        tx.commit();
        // One self-contained file, with no journal beside it, takes the name.
        db.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        db.close();
    } catch (const DbError &e) {
        removeLeftovers(stagingDb, stagingKripto);
        throw Failure{QStringLiteral("HATA: ") + e.text()};
    }

    // The keys first: a folder whose database has a name always has its keys.
    if (newKeys)
        rename(stagingKripto, kripto);
    rename(stagingDb, database);
    return password;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    OwnerOnly::restrictNewFiles();
    if (argc != 2) {
        std::fprintf(stderr, "Kullanım: valdrest-prepare <program klasörü>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        const QString password = prepare(folder);
        std::printf("Program klasörü hazırlandı: %s\n", qPrintable(folder));
        std::printf("Kullanıcı: OPERATOR\nŞifre    : %s\n", qPrintable(password));
        std::fflush(stdout);
    } catch (const Failure &f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text));
        return 1;
    }
    return 0;
}
