/*
 * Builds the declaration product's tables, then creates or upgrades the own schema.
 */
#include "tests/support/fixtureschema.h"

#include "core/db/schema.h"

void createFixtureSchema(Database &db)
{
    Schema::createDeclarationProductTables(db);
    Schema::createAndUpgrade(db);
}
