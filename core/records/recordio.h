#pragma once
// Reading helpers of the record loaders: a temporary query that throws on a
// failing statement, and typed column reads with the NULL rules of the
// records (NULL gives an empty text, 0, the zero date or false).

#include "core/dataset.h"
#include "core/records/records.h"

#include <memory>

namespace recordio {

// Opens sql with its bound values on DM1->TovanDB; a failing statement throws DbError.
std::unique_ptr<Dataset> read(const QString &sql, const Binds &binds = {});

QString str(const Dataset &ds, const QString &column);
int integer(const Dataset &ds, const QString &column);
double number(const Dataset &ds, const QString &column);
Currency money(const Dataset &ds, const QString &column);
QDateTime date(const Dataset &ds, const QString &column);
bool boolean(const Dataset &ds, const QString &column);
// True exactly when the column holds "X" (the flag columns of the parts).
bool flagX(const Dataset &ds, const QString &column);
// True exactly when the column holds "1" (lineFOCFlag, focFlag).
bool flag1(const Dataset &ds, const QString &column);

// The condition that leaves soft-deleted rows out, for an optional alias.
QString notDeleted(const QString &alias = {});

} // namespace recordio
