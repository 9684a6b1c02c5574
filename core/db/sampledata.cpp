#include "core/db/sampledata.h"

#include "core/db/database.h"

int SampleData::insertUser(Database &db, const QString &logon, const QString &fullName,
                           const QString &cipheredPassword, int superUser)
{
    return int(db.insert(QStringLiteral("INSERT INTO KULLANICI (LOGONADI, ADISOYADI, SIFRE, SUPERUSER) VALUES (?, ?, ?, ?)"),
                         {logon, fullName, cipheredPassword, superUser}));
}

void SampleData::insertSampleRecords(Database &db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SABITLER")).toInt() == 0)
        db.insert(QStringLiteral("INSERT INTO SABITLER (LOKASYONADI, DOMAINUSERKULLANILACAK, KILITYONETIMI) VALUES (?, ?, ?)"),
                  {QStringLiteral("MERKEZ"), 0, 1});
}
