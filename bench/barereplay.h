#pragma once
// The bare side of the benchmarks that replay what a routine issued: the
// statements, recorded with their bound values as the connection saw them
// (Database::setStatementObserver), run by the shortest route, the sqlite3
// library itself. Each distinct text is prepared once and kept, the values
// are bound as the connection binds them (converted before the clock
// starts), and every column of every row is read in its stored kind.

#include "core/db/database.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace barereplay {

// Reads every column of the statement's row in the kind it is stored in
// (a number is not written out as a text); returns a sum over the values.
inline qint64 readRow(sqlite3_stmt *st)
{
    qint64 seen = 0;
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: seen += sqlite3_column_int64(st, c); break;
        case SQLITE_FLOAT: seen += qint64(sqlite3_column_double(st, c)); break;
        case SQLITE_TEXT:
            sqlite3_column_text(st, c);
            seen += sqlite3_column_bytes(st, c);
            break;
        case SQLITE_BLOB:
            sqlite3_column_blob(st, c);
            seen += sqlite3_column_bytes(st, c);
            break;
        default: ++seen; break;
        }
    }
    return seen;
}

struct Recorded {
    QString sql;
    Binds binds;
};

struct Value {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes;
};

struct Statement {
    sqlite3_stmt *st = nullptr;
    std::vector<Value> values; // by parameter, the first at 0
};

class Replayer {
public:
    explicit Replayer(const Database &db) : m_db(db), m_raw(db.sqliteHandle()) {}
    ~Replayer()
    {
        for (sqlite3_stmt *st : std::as_const(m_prepared))
            sqlite3_finalize(st);
    }
    Replayer(const Replayer &) = delete;
    Replayer &operator=(const Replayer &) = delete;

    // The recorded statements ready to run: prepared (once per text) and
    // their values converted. Outside the clock.
    std::vector<Statement> load(const QList<Recorded> &recorded)
    {
        std::vector<Statement> out;
        out.reserve(size_t(recorded.size()));
        for (const Recorded &r : recorded) {
            Statement s = load(r);
            if (s.st)
                out.push_back(std::move(s));
        }
        return out;
    }

    // One statement ready to run; its st is null for a text without a
    // statement.
    Statement load(const Recorded &r)
    {
        Statement s;
        s.st = prepared(r.sql);
        if (!s.st)
            return s;
        const int params = sqlite3_bind_parameter_count(s.st);
        qsizetype positional = 0;
        for (int i = 1; i <= params; ++i) {
            const char *name = sqlite3_bind_parameter_name(s.st, i);
            QVariant v;
            if (!name || name[0] == '?') {
                v = r.binds.list.value(positional++);
            } else {
                const QString key = QString::fromUtf8(name + 1);
                v = r.binds.map.contains(key) ? r.binds.map.value(key) : r.binds.map.value(u':' + key);
            }
            s.values.push_back(convert(m_db.bindValue(v)));
        }
        return s;
    }

    // Runs the statements in turn; returns a sum over the values read.
    qint64 run(const std::vector<Statement> &statements) const
    {
        qint64 seen = 0;
        for (const Statement &s : statements)
            seen += run(s);
        return seen;
    }

    qint64 run(const Statement &s) const
    {
        qint64 seen = 0;
        each(s, [&](sqlite3_stmt *st) { seen += readRow(st); });
        return seen;
    }

    // Binds and steps one statement; onRow(st) sees each row.
    template <typename OnRow>
    void each(const Statement &s, OnRow &&onRow) const
    {
        sqlite3_stmt *st = s.st;
        for (size_t i = 0; i < s.values.size(); ++i) {
            const Value &v = s.values[i];
            const int at = int(i) + 1;
            switch (v.kind) {
            case Value::Null: sqlite3_bind_null(st, at); break;
            case Value::Integer: sqlite3_bind_int64(st, at, v.i); break;
            case Value::Real: sqlite3_bind_double(st, at, v.d); break;
            case Value::Text: sqlite3_bind_text(st, at, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC); break;
            case Value::Blob: sqlite3_bind_blob(st, at, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC); break;
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            onRow(st);
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "bare replay: %s\n%s\n", sqlite3_errmsg(m_raw), sqlite3_sql(st));
            std::exit(2);
        }
        sqlite3_reset(st);
    }

    // Each statement prepared (once per text) and run in turn, inside the
    // caller's clock: a statement may need what the ones before it made.
    // With TRACE set, each statement is printed with its time.
    qint64 replay(const QList<Recorded> &recorded)
    {
        static const bool trace = qEnvironmentVariableIsSet("TRACE");
        qint64 seen = 0;
        for (const Recorded &r : recorded) {
            QElapsedTimer one;
            one.start();
            const Statement s = load(r);
            if (s.st)
                seen += run(s);
            if (trace)
                std::printf("   bare %8.2f ms  %s\n", one.nsecsElapsed() / 1e6, qPrintable(r.sql.left(110)));
        }
        return seen;
    }

private:
    sqlite3_stmt *prepared(const QString &sql)
    {
        auto it = m_prepared.constFind(sql);
        if (it != m_prepared.cend())
            return *it;
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_raw, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare prepare: %s\n%s\n", sqlite3_errmsg(m_raw), text.constData());
            std::exit(2);
        }
        m_prepared.insert(sql, st);
        return st;
    }

    static Value convert(const QVariant &v)
    {
        Value out;
        if (v.isNull())
            return out;
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            out.kind = Value::Integer;
            out.i = v.toLongLong();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            out.kind = Value::Real;
            out.d = v.toDouble();
            break;
        case QMetaType::QByteArray:
            out.kind = Value::Blob;
            out.bytes = v.toByteArray();
            break;
        default:
            out.kind = Value::Text;
            out.bytes = v.toString().toUtf8();
            break;
        }
        return out;
    }

    const Database &m_db;
    sqlite3 *m_raw = nullptr;
    QHash<QString, sqlite3_stmt *> m_prepared;
};

} // namespace barereplay
