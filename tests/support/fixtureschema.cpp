#include "tests/support/fixtureschema.h"

#include "core/db/database.h"

void createFixtureSchema(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SABITLER (SABITID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "LOKASYONADI VARCHAR(50), DOMAINUSERKULLANILACAK BIT, KILITYONETIMI BIT, "
                           "IKDV_2018_11799_KONTROL BIT, IKDV_2018_11973_KONTROL BIT)"));
}
