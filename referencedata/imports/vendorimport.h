#pragma once
// The expense-vendor file: one vendor per line, thirteen fields each closed
// by ";" (KOD1 to FAX), no header line, values as they stand in the file.
// A vendor is found by KOD1 (the first such row when the table holds the
// code twice); blank lines are skipped.

#include "core/import/import.h"

namespace VendorImport {
Import::ColumnMap columns();
Import::Result run(Database &db, const QString &file, const Import::ProgressFn &progress = {});
}
