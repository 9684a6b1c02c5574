#pragma once
// Reading helpers of the record loaders: a temporary query that throws on a
// failing statement, and typed column reads with the NULL rules of the
// records (NULL gives an empty text, 0, the zero date or false).

#include "core/dataset.h"
#include "core/records/records.h"

#include <QSet>
#include <functional>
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

// Runs sql, which holds "%1" where an IN list of integer ids goes, for the
// ids in chunks and calls fn on every row (the dataset's current row). Ids
// are written into the text as integers; nothing runs without ids.
void eachRow(const QString &sql, const QSet<int> &ids, const std::function<void(const Dataset &)> &fn);

} // namespace recordio
