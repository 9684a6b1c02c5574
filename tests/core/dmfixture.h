#pragma once
// A data module on a temporary SQLite file with the few declaration-product
// tables that the logon, the locks and the updater read.

#include "core/datamodule.h"

#include <QTemporaryDir>
#include <QTest>

struct DmFixture {
    QTemporaryDir dir;
    TDM1 dm;

    DmFixture()
    {
        dm.TovanDB.openSqlite(file());
        DM1 = &dm;
        dm.AppPath = dir.path() + u'/';
        for (const char *ddl : {
                 "CREATE TABLE KULLANICI (KULLANICIID INTEGER PRIMARY KEY AUTOINCREMENT, LOGONADI VARCHAR(12), "
                 "ADISOYADI VARCHAR(30), SIFRE VARCHAR(50), SUPERUSER INTEGER, EBASVURUYETKI BIT, "
                 "WINDOWSYETKILENDIRME BIT, DOMAINADI VARCHAR(255))",
                 "CREATE TABLE KILITYONETIMI (KILITYONETIMID INTEGER PRIMARY KEY AUTOINCREMENT, TABLOKODU INTEGER, "
                 "KAYITID INTEGER, KULLANICIID INTEGER, ZAMAN DATETIME)",
                 "CREATE TABLE ACTIVKEY (ACTIVKEYID INTEGER PRIMARY KEY AUTOINCREMENT, GUNCELLEEXE BLOB, "
                 "GUNCELLEEXESIZE INTEGER, GUNCELLEEXEDATETIME DATETIME)",
                 "CREATE TABLE EXEUPGRADE (EXEUPGRADEID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(40), "
                 "EXEFILE BLOB, EXESIZE INTEGER, EXEDATETIME DATETIME, VERSION VARCHAR(40))"})
            dm.TovanDB.exec(QString::fromLatin1(ddl));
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
        return int(dm.TovanDB.insert(QStringLiteral("INSERT INTO KULLANICI (LOGONADI,ADISOYADI,SIFRE,SUPERUSER,"
                                                    "WINDOWSYETKILENDIRME,DOMAINADI) VALUES (?,?,?,?,?,?)"),
                                     {logon, name, sifre.isNull() ? QVariant() : QVariant(sifre), superUser, windows,
                                      domain.isNull() ? QVariant() : QVariant(domain)}));
    }
};
