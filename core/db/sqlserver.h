#pragma once
// What the connection to SQL Server sets up so that no statement waits
// without limit: the lock time-out of the session, sent once after the
// connection opens, and each statement's own time-out, set on the ODBC
// statement through the driver's handle before it runs. A statement that
// runs out of time ends with a clear error instead of holding the program.

#include <QSqlError>
#include <QString>
#include <QStringList>

class QSqlQuery;

namespace SqlServer {
// The connection's command time-out (seconds): the time-out of a statement
// that sets none of its own.
constexpr int CommandTimeout = 120;

// The statements sent once after the connection opens.
QStringList sessionStatements();

// The time-out a statement runs with: its own when it has one, else the
// connection's command time-out.
int statementTimeout(int requestedSeconds);

// Sets the ODBC query time-out of a prepared statement; false when the
// driver gave no ODBC statement handle (or ODBC is not built in).
bool setQueryTimeout(QSqlQuery &q, int seconds);

// The message for a statement that ran out of time (the driver's query
// time-out or the server's lock time-out), with the driver's own text after
// it; empty when the error is something else.
QString timeoutText(const QSqlError &e, int seconds);
}
