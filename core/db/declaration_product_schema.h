#pragma once
// The declaration product's tables that this program reads and writes, with
// only the columns it uses. On the server they belong to the declaration
// product and are never created here; the embedded database and the test
// fixtures get them from Schema::createDeclarationProductTables().
//
// The list itself is Schema::declarationProductTables() (schema.h); add a
// table or a column there.

#include "core/db/schema.h"
