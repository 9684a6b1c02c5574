// The statement adapter over arbitrary statement texts: it must never crash,
// hang or read out of bounds, whatever the nesting of brackets and quotes.
// Then the functions it registers on SQLite (DATEADD, CONCAT) over arbitrary
// values: a date part, any 64-bit amount, any base text.
#include "core/db/sqladapter.h"

#include <QString>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
sqlite3_stmt *functionsStatement()
{
    static sqlite3 *db = nullptr;
    static sqlite3_stmt *stmt = nullptr;
    if (!stmt) {
        sqlite3_open(":memory:", &db);
        SqlAdapter::registerFunctions(db);
        sqlite3_prepare_v2(db, "SELECT DATEADD(?1, ?2, ?3), CONCAT(?3, ?2, NULL, ?1)", -1, &stmt, nullptr);
    }
    return stmt;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)SqlAdapter::toSqlite(sql);

    // Amount (8 bytes), the date part's choice (1 byte), the base text (the rest).
    if (size < 9)
        return 0;
    qint64 amount;
    std::memcpy(&amount, data, sizeof amount);
    static const char *const parts[] = {"day", "dd", "d", "month", "mm", "m", "year", "yy", "yyyy", "hour", "hh",
                                        "minute", "mi", "n", "second", "ss", "s", "week"};
    const char *part = parts[data[8] % (sizeof parts / sizeof *parts)];
    sqlite3_stmt *stmt = functionsStatement();
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, part, -1, SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, amount);
    sqlite3_bind_text(stmt, 3, reinterpret_cast<const char *>(data + 9), int(size - 9), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    return 0;
}
