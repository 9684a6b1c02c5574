#pragma once
// The own tables, declared by area; own_schema.cpp puts them in creation order.

#include "core/db/schema.h"

namespace Schema::Own {
QList<Table> invoiceTables();
QList<Table> jobOrderTables();
QList<Table> preDeclarationTables();
QList<Table> messageTables();
QList<Table> referenceTables();
QList<Table> reportTables();
}
