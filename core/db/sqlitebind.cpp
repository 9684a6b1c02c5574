/*
 * Binds Qt values to the parameters of a prepared SQLite statement, picking the SQLite type from
 * the type the QVariant holds, and separately encodes UTF-16 text as UTF-8. bindAsDriver() first
 * asks isDriverNull(), so null strings and invalid dates are stored as NULL. Byte arrays and
 * strings are handed over without a copy, which ties the caller's value to the statement.
 */
#include "core/db/sqlitebind.h"

#include <QDateTime>
#include <QUuid>
#include <sqlite3.h>

namespace SqliteBind {

bool isDriverNull(const QVariant &v)
{
    // True only for a variant without a value: in Qt 6 a variant holding a null QString is not
    // null itself, hence the look at the held object below. An empty string that is not null stays
    // a value and is bound as empty text.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(v.constData())->isValid();
    case QMetaType::QDate:
        return !static_cast<const QDate *>(v.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(v.constData())->isNull();
    default:
        return false;
    }
}

// Positions count from 1, as in SQLite, and the result is SQLite's own code.
int bindAsDriver(sqlite3_stmt *st, int at, const QVariant &v)
{
    if (isDriverNull(v))
        return sqlite3_bind_null(st, at);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        // SQLITE_STATIC leaves SQLite pointing into v's buffer, so v must live unchanged until the
        // statement has finished with it or the parameter is bound again. The same holds for
        // strings below.
        return sqlite3_bind_blob(st, at, b.constData(), int(b.size()), SQLITE_STATIC);
    }
    // Numbers are read where the value holds them: what toInt() and
    // toLongLong() give for these kinds.
    case QMetaType::Int:
        return sqlite3_bind_int(st, at, *static_cast<const int *>(v.constData()));
    case QMetaType::Bool:
        return sqlite3_bind_int(st, at, *static_cast<const bool *>(v.constData()) ? 1 : 0);
    case QMetaType::Double:
        return sqlite3_bind_double(st, at, *static_cast<const double *>(v.constData()));
    case QMetaType::UInt:
        // Bound as 64 bits, as a value such as 3000000000 does not fit a signed int.
        return sqlite3_bind_int64(st, at, *static_cast<const uint *>(v.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, at, *static_cast<const qlonglong *>(v.constData()));
    case QMetaType::QString: {
        const QString &t = *static_cast<const QString *>(v.constData());
        // The length is in bytes: five characters are passed as 10.
        return sqlite3_bind_text16(st, at, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default: {
        QString t;
        if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().toString(Qt::ISODateWithMs);
        else if (v.typeId() == QMetaType::QTime)
            t = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        else
            t = v.toString();
        // This text is a local one, so SQLite has to take its own copy.
        return sqlite3_bind_text16(st, at, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

bool appendUtf8(QByteArray &out, QStringView t)
{
    const qsizetype from = out.size();
    // Room for the worst case, three bytes for each UTF-16 unit, so that the loop writes without
    // checks; the surplus is cut off at the end.
    out.resize(from + t.size() * 3);
    char *o = out.data() + from;
    for (const QChar qc : t) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            // Any surrogate, also one of a proper pair, ends the work: out gets its old length
            // back, and the caller has to encode the text another way.
            out.resize(from);
            return false;
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    // For example U+011F takes the two-byte branch and adds C4 9F, so one of the three bytes
    // reserved for it is given back.
    out.resize(o - out.constData());
    return true;
}

} // namespace SqliteBind
