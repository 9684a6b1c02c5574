#pragma once

#include <QByteArray>
#include <QStringView>
#include <QVariant>

struct sqlite3_stmt;

// Binding values to the embedded database's statements exactly as Qt's
// SQLite driver binds them, for the paths that step the library's
// statements themselves: a row must be stored the same either way.
namespace SqliteBind {

// What the driver writes as NULL: a null value, and a null text, byte array
// or identifier, an invalid date, date-time or time.
bool isDriverNull(const QVariant &v);

// Binds v at mark `at` as the driver does: int, bool, unsigned and long long
// as whole numbers, doubles as doubles, byte arrays as blobs, date-times and
// times in the driver's text forms, everything else as its text. Texts and
// byte arrays are bound where they are: v must live until the statement
// has run. Returns the library's result code.
int bindAsDriver(sqlite3_stmt *st, int at, const QVariant &v);

// Appends a text's UTF-8 form to out, the bytes the library would store for
// it; a text bound so is stored without the library converting it. False,
// with out as it was, for a text with a character outside the basic plane
// or a broken pair: such a text is bound as it is (bindAsDriver), so the
// library converts it as it always did.
bool appendUtf8(QByteArray &out, QStringView t);

} // namespace SqliteBind
