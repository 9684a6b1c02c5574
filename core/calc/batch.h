#pragma once
// Batched look-ups of the calculated fields: the keys of all fetched rows are
// collected once and read with a few statements (keys in chunks), never with
// one statement per row.
//
// Text keys are matched by the database, never in memory: the statement joins
// its table to the list of the rows' own texts, so which stored value equals a
// key follows the column's collation and the dialect's rules for trailing
// blanks, exactly as the loaders' "column = ?" does, and each result row
// carries the row text it matched.

#include "core/dataset.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace calc {

using RowFn = std::function<void(const Dataset &result, int row)>;

// The rows of a look-up as read, without a dataset around them: a column by
// its name in any case (the first of equal names), a value by row and column;
// a column the result lacks, or a row past the end, reads as null. Values as
// Database::readAll gives them. On the embedded database the rows are not
// kept: each is read where the statement holds it while its row function
// runs, and only that row has values (any other reads as null).
class Rows {
public:
    explicit Rows(Database::Result result);
    // Rows read one at a time (see setRow).
    explicit Rows(QStringList columns);
    int columnCount() const { return int(m_columns.size()); }
    const QString &fieldNameAt(int column) const { return m_columns.at(column); }
    int fieldIndex(const QString &column) const;
    QVariant value(int row, int column) const
    {
        if (m_raw)
            return row == m_rawRow ? rawValue(column) : QVariant();
        if (row < 0 || size_t(row) >= m_rows.size() || column < 0)
            return {};
        const QVariantList &r = m_rows[size_t(row)];
        return column < r.size() ? r[column] : QVariant();
    }
    QVariant value(int row, const QString &column) const { return value(row, fieldIndex(column)); }
    // value() as a text: a null text for NULL and where value() is null.
    QString text(int row, int column) const;
    // The row being read, numbered from 0, until the next is set.
    void setRow(const Database::RawRow &raw, int row)
    {
        m_raw = &raw;
        m_rawRow = row;
    }

private:
    QVariant rawValue(int column) const;
    QStringList m_columns;
    QStringList m_upper;      // the names upper-cased, as a dataset matches them
    std::vector<int> m_first; // per column, the first column of its name
    std::vector<QVariantList> m_rows;
    const Database::RawRow *m_raw = nullptr;
    int m_rawRow = -1;
};
using RowsFn = std::function<void(const Rows &result, int row)>;

// sql holds "%1" where the IN list goes. On SQL Server the integer ids are
// written into the text, on SQLite the list reads them from one bound JSON
// array; the statement runs once per chunk of ids.
void eachById(const QString &sql, const QSet<int> &ids, const RowFn &fn);
void eachById(const QString &sql, const QSet<int> &ids, const RowsFn &fn);

// The derived table of `rows` bound keys of `width` texts each, aliased K,
// with the columns K.KeyText (width 1) or K.Key1, K.Key2, ... (wider keys):
// on SQL Server a VALUES list of parameters, on SQLite one parameter that
// holds the keys as a JSON array.
QString keyTable(Dialect d, int rows, int width = 1);
// Keys split into the statements of one chunk each: sql holds "%1" where the
// key table goes (see eachByKey); each chunk carries its statement and its
// bound values. SQL Server takes at most SqlServerValues values per chunk
// (below its 2100 parameters).
struct KeyChunk {
    static constexpr int SqlServerValues = 900;
    QString sql;
    QVariantList binds;
};
QList<KeyChunk> keyChunks(Dialect d, const QString &sql, QList<QStringList> keys, int width = 1);
// The same for keys of one text.
QList<KeyChunk> keyChunks(Dialect d, const QString &sql, const QSet<QString> &keys);
// The same for keys already in keyChunks' order, each once: `width` texts
// per key, one key after another in flat.
QList<KeyChunk> sortedKeyChunks(Dialect d, const QString &sql, const QStringList &flat, int width);
// sql holds "%1" where the key table goes, first in the FROM clause and
// joined to the table it looks the keys up in: "FROM %1 JOIN T AS A ON
// A.col = K.KeyText" (or "A.c1 = K.Key1 AND A.c2 = K.Key2"). The table's
// column stands on the left of "=", so its collation decides on either
// dialect, and result rows read the matched key from KeyText (Key1, ...).
// On the embedded database a list of keys leads where T has an index on the
// column (each key searched by it); else the join is turned round: T is read
// once from end to end, each row tested against the list ("A.col IN
// (...)"), and K is joined to it; read the other way, the library would scan
// T once per key. The statement runs once per chunk of keys.
void eachByKey(const QString &sql, const QSet<QString> &keys, const RowFn &fn);
void eachByKey(const QString &sql, const QSet<QString> &keys, const RowsFn &fn);
// The same for keys of several texts (K.Key1, K.Key2, ...).
void eachByKeys(const QString &sql, const QSet<QStringList> &keys, const RowFn &fn);
void eachByKeys(const QString &sql, const QSet<QStringList> &keys, const RowsFn &fn);

// The name of each code of a code table as KodAdiGetir finds it: the ADI of
// the first row whose KODU equals the code. Codes without a row are absent.
QHash<QString, QString> codeNames(const QString &table, const QSet<QString> &codes);

// Values of a dataset's or a look-up's row; a column the result lacks
// reads as null.
template <class Table>
QVariant val(const Table &t, int row, const QString &column)
{
    return t.value(row, column);
}
template <class Table>
QString txt(const Table &t, int row, const QString &column)
{
    const QVariant v = t.value(row, column);
    return v.isNull() ? QString() : v.toString();
}
template <class Table>
int num(const Table &t, int row, const QString &column)
{
    const QVariant v = t.value(row, column);
    return v.isNull() ? 0 : v.toInt();
}
template <class Table>
bool yes(const Table &t, int row, const QString &column)
{
    return Dataset::isTrue(t.value(row, column));
}

// Base of the providers: the field list and a setter by field name.
class Provider : public CalcProvider {
public:
    explicit Provider(QStringList fields) : m_fields(std::move(fields))
    {
        for (int i = 0; i < m_fields.size(); ++i)
            m_slots.insert(m_fields.at(i), i);
    }
    QStringList fields() const override { return m_fields; }

protected:
    // Column reads by name with the column's index remembered, so that a
    // grid of many rows does not look the name up for every row.
    int col(const Dataset &ds, const QString &column) const;
    QVariant val(const Dataset &ds, int row, const QString &column) const { return ds.value(row, col(ds, column)); }
    QString txt(const Dataset &ds, int row, const QString &column) const;
    int num(const Dataset &ds, int row, const QString &column) const;
    bool yes(const Dataset &ds, int row, const QString &column) const;
    // The same on a look-up's rows.
    QVariant val(const Rows &rows, int row, const QString &column) const { return rows.value(row, column); }
    QString txt(const Rows &rows, int row, const QString &column) const { return calc::txt(rows, row, column); }
    int num(const Rows &rows, int row, const QString &column) const { return calc::num(rows, row, column); }
    bool yes(const Rows &rows, int row, const QString &column) const { return calc::yes(rows, row, column); }

    void set(QVariantList &values, const QString &field, const QVariant &v) const
    {
        const int i = slot(field);
        if (i >= 0 && i < values.size())
            values[i] = v;
    }
    // Distinct positive integer values of a column over the rows being
    // computed (all rows after an open, the posted row after a post).
    static QSet<int> idsOf(const Dataset &ds, const QString &column);
    // Distinct non-empty texts of a column over the rows being computed.
    static QSet<QString> textsOf(const Dataset &ds, const QString &column);

private:
    int slot(const QString &field) const;
    struct Column {
        int index;
        QString name;  // as the result names it
        int columns;   // the result's column count, for a name it lacks
    };
    QStringList m_fields;
    QHash<QString, int> m_slots;
    mutable QHash<QString, Column> m_cols;
    // The last names looked up, by the address of their characters: a
    // provider names its fields and columns with the same literals for every
    // row, and a name found here (and equal to it) needs no hashing.
    static constexpr int Hits = 64;
    static int hitOf(const QString &name) { return int((quintptr(name.constData()) >> 3) % Hits); }
    struct SlotHit {
        const QChar *at = nullptr;
        int slot = -1;
    };
    struct ColumnHit {
        const QChar *at = nullptr;
        QString name; // as asked
        Column column;
    };
    mutable std::array<SlotHit, Hits> m_slotHits{};
    mutable std::array<ColumnHit, Hits> m_columnHits{};
};

} // namespace calc
