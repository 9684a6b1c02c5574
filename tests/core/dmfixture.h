/*
 * Gives a test its own TDM1 on a SQLite file and publishes it through the global DM1, so that code
 * reading DM1 reaches this database. The constructor opens the file before it creates the tables
 * in it, and the destructor withdraws the global. writeKripto works apart from the fixture and
 * writes into the folder it is given.
 */
#pragma once
// A data module on a temporary SQLite file with the declaration product's
// tables (KULLANICI, KILITYONETIMI, ACTIVKEY, EXEUPGRADE, ...).

#include "core/datamodule.h"
#include "core/db/schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The cipher settings a program folder needs before the start-up opens it.
inline void writeKripto(const QString &appPath, const QString &userKey = QStringLiteral("135790"),
                        const QString &directoryKey = QStringLiteral("QWER"), int period = 24680)
{
    // appPath must end with a separator, as the file name is appended as it is.
    QFile f(appPath + QStringLiteral("Kripto.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Kripto]\nKullaniciAnahtari=%1\nDizinAnahtari=%2\nSayacPeriyodu=%3\n")
                .arg(userKey, directoryKey)
                .arg(period)
                .toUtf8());
}

struct DmFixture {
    // Declared before dm, so dm is destroyed first and the folder after it.
    QTemporaryDir dir;
    TDM1 dm;

    DmFixture()
    {
        dm.TovanDB.openSqlite(file());
        DM1 = &dm;
        dm.AppPath = dir.path() + u'/';
        Schema::createDeclarationProductTables(dm.TovanDB);
    }
    ~DmFixture()
    {
        if (DM1 == &dm)
            DM1 = nullptr;
    }
    QString file() const { return dir.filePath(QStringLiteral("valdrest.db")); }

    int addUser(const QString &logon, const QString &name, const QString &sifre = {}, int superUser = 0,
                bool windows = false, const QString &domain = {})
    {
        // A null sifre or domain is stored as NULL, but an empty one as an empty text.
        return int(dm.TovanDB.insert(QStringLiteral("INSERT INTO KULLANICI (LOGONADI,ADISOYADI,SIFRE,SUPERUSER,"
                                                    "WINDOWSYETKILENDIRME,DOMAINADI) VALUES (?,?,?,?,?,?)"),
                                     {logon, name, sifre.isNull() ? QVariant() : QVariant(sifre), superUser, windows,
                                      domain.isNull() ? QVariant() : QVariant(domain)}));
    }
};
