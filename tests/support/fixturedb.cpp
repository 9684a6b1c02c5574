/*
 * Points DM1 at a data module on a temporary SQLite file, and on destruction clears DM1 unless it
 * was replaced.
 */
#include "tests/support/fixturedb.h"

#include "tests/support/fixtureschema.h"

FixtureDb::FixtureDb(bool withSchema)
{
    DM1 = &dm;
    dm.AppPath = appPath();
    dm.TovanDB.openSqlite(dbFile());
    if (withSchema)
        createFixtureSchema(dm.TovanDB);
}

FixtureDb::~FixtureDb()
{
    dm.DataModuleDestroy();
    if (DM1 == &dm)
        DM1 = nullptr;
}
