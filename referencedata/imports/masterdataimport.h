#pragma once
// The parts master-data files: the 63 columns of the ";"-separated text
// file (first line a header) and of the spreadsheet, and the four columns
// of the exporter-declaration and surveillance sheets that update parts
// already in the list. Parts are found by their trimmed code; every part a
// master-data import adds carries the import's upload id, and a part that
// has none yet gets it on update.

#include "core/import/import.h"

namespace MasterDataImport {
// The table's columns in the order of the file.
const QStringList &fileColumns();

// lineCodeRowsOnly: only rows with a line code or DİİB name (SATIRKODU,
// DIIBISMI, SATIRKODU2, DIIBISMI2) are written.
Import::ColumnMap columns(const QString &uploadId, bool lineCodeRowsOnly);
Import::ColumnMap exporterDeclarationColumns();
Import::ColumnMap surveillanceColumns();

// The warning for a part code shorter than four characters: code + " Satır: " + row.
QString shortCodeWarning(const QString &code, int row);

// The ";"-separated text file: its first line is a header.
Import::Result importText(Database &db, const QString &file, const QString &uploadId, bool lineCodeRowsOnly,
                          bool deleteFirst, const Import::ProgressFn &progress = {});
// The first sheet from firstRow until 8 empty rows in a row.
Import::Result importSheet(Database &db, const QString &file, int firstRow, const QString &uploadId,
                           bool lineCodeRowsOnly, bool deleteFirst, const Import::ProgressFn &progress = {});
Import::Result importExporterDeclarations(Database &db, const QString &file, int firstRow,
                                          const Import::ProgressFn &progress = {});
Import::Result importSurveillance(Database &db, const QString &file, int firstRow,
                                  const Import::ProgressFn &progress = {});
}
