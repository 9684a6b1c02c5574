#pragma once
// The basket sheet: basket code, weight in kg, commercial description,
// tariff code and VAT rate in the columns A to E. The code is trimmed, so a
// basket is found again whatever blanks surround its code; the tariff code
// is stored without its dots; a blank weight is 1; a weight that is not a
// number stops the import; an unreadable VAT rate keeps the stored one.

#include "core/import/import.h"

namespace BasketImport {
Import::ColumnMap columns();
// The first sheet from firstRow until 8 empty rows in a row.
Import::Result importSheet(Database &db, const QString &file, int firstRow, bool deleteFirst,
                           const Import::ProgressFn &progress = {});
}
