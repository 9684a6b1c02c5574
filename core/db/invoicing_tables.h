#pragma once
// The declaration product's invoicing tables, created by this program when the
// database has none of them (the general query window finds no FTFATURA).

#include "core/db/schema.h"

namespace Schema {
// Creates every table of the family that is missing, with its keys, as one
// unit. Throws DbError when the server refuses a statement; nothing of the
// run stays then. Returns true when it has run.
bool CreateTables(Database &db);
}
