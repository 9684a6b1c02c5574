#pragma once
// Rewrites the T-SQL idioms the program uses into SQLite. The list is closed:
//   WITH(NOLOCK) table hints          -> removed
//   {ts '...'} and {d '...'} literals -> the stored date-time text
//   ISNULL(a, b)                      -> IFNULL(a, b)
//   DATEADD(part, n, d)               -> DATEADD('part', n, d) (a registered function)
//   SELECT [DISTINCT] TOP n ...       -> SELECT ... LIMIT n, at the end of its own level
//   [dbo]. and dbo. owner prefixes    -> removed
// GETDATE() and CONCAT(...) are registered functions and need no rewrite.
// Text inside string literals is never touched.

#include <QString>

struct sqlite3;

namespace SqlAdapter {
QString toSqlite(const QString &tsql);
// Registers GETDATE, DATEADD and CONCAT on a raw SQLite handle.
void registerFunctions(sqlite3 *handle);
}
