#pragma once
// Writes test spreadsheets (.xlsx) for the import tests and benchmarks: a
// row generator gives each row's cells as texts, numbers or dates (a null
// value leaves the cell empty). Constant-memory mode writes inline strings
// row by row, for files of any size.

#include <QString>
#include <QVariantList>
#include <functional>

// row is 1-based; return an empty list for an empty row.
using SheetRowGenerator = std::function<QVariantList(int row)>;
void writeTestSheet(const QString &file, int rows, const SheetRowGenerator &generator, bool constantMemory = false);
void writeTestSheet(const QString &file, const QList<QVariantList> &rows);
