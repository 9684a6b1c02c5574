#include "core/calc/batch.h"

#include "core/datamodule.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <optional>
#include <sqlite3.h>

namespace calc {

namespace {
// SQL Server: ids are written into the text (it compiles long IN lists
// slowly, so in chunks) and text keys are parameters of a VALUES list (below
// its 2100 parameters per statement). The embedded database takes all ids or
// keys of a statement as one bound JSON array: it compiles a long list of
// literals or parameters slowly.
constexpr int IdChunk = 2000;
constexpr int JsonChunk = 100000;

constexpr int LookupTimeout = 90;

void run(const QString &sql, const QVariantList &binds, const RowFn &fn)
{
    Dataset ds(DM1->TovanDB, QStringLiteral("GeciciSorgu"), sql);
    ds.setTimeout(LookupTimeout);
    ds.open(binds);
    for (int r = 0; r < ds.recordCount(); ++r)
        fn(ds, r);
}

// The same statement read into plain rows: a look-up runs for every
// changed row and over every block of a list, and needs no dataset. The
// embedded database's rows are read where the statement holds them, one at
// a time, instead of a list of values kept for every row.
void run(const QString &sql, const QVariantList &binds, const RowsFn &fn)
{
    const Database &db = DM1->TovanDB;
    if (!db.isSqlite()) {
        Database::Result result = db.readAll(sql, Binds(binds), 0, LookupTimeout);
        const int count = int(result.rows.size());
        const Rows rows(std::move(result));
        for (int r = 0; r < count; ++r)
            fn(rows, r);
        return;
    }
    QStringList columns;
    std::optional<Rows> rows;
    int r = 0;
    db.forEachRaw(
        sql, Binds(binds),
        [&](const Database::RawRow &raw) {
            if (!rows)
                rows.emplace(columns);
            rows->setRow(raw, r);
            fn(*rows, r++);
        },
        &columns);
}

// A text as a JSON string (null for a null text), written straight into out:
// the key lists are long and built for every look-up.
void appendJsonText(QString &out, const QString &s)
{
    if (s.isNull()) {
        out += QLatin1String("null");
        return;
    }
    out += u'"';
    qsizetype plain = 0; // start of the run not yet copied
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out += QStringView(s).mid(plain, i - plain);
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += QChar(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += QLatin1String("\\u00");
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        }
        plain = i + 1;
    }
    out += QStringView(s).mid(plain);
    out += u'"';
}

// The keys of one chunk (rows from..to of `width` texts each, one row after
// another in flat) as a JSON array: of texts, or of arrays of texts.
QString jsonKeys(const QStringList &flat, int width, qsizetype from, qsizetype to)
{
    QString out;
    qsizetype size = 2;
    for (qsizetype i = from * width; i < to * width; ++i)
        size += flat[i].size() + 4;
    out.reserve(size + (width > 1 ? 3 * (to - from) : 0));
    out += u'[';
    for (qsizetype r = from; r < to; ++r) {
        if (r > from)
            out += u',';
        if (width > 1)
            out += u'[';
        for (int w = 0; w < width; ++w) {
            if (w > 0)
                out += u',';
            appendJsonText(out, flat[r * width + w]);
        }
        if (width > 1)
            out += u']';
    }
    out += u']';
    return out;
}

template <typename Fn>
void runKeys(const QList<KeyChunk> &chunks, const Fn &fn)
{
    for (const KeyChunk &c : chunks)
        run(c.sql, c.binds, fn);
}

// The key list's columns, each as text: a text column's index (and an
// automatic one on the list) serves a comparison only of text with text.
QString jsonKeyColumns(int width, bool named)
{
    if (width == 1)
        return named ? QStringLiteral("CAST(value AS TEXT) AS KeyText") : QStringLiteral("CAST(value AS TEXT)");
    QStringList columns;
    for (int w = 0; w < width; ++w)
        columns << QStringLiteral("CAST(json_extract(value, '$[%1]') AS TEXT)").arg(w)
                       + (named ? QStringLiteral(" AS Key%1").arg(w + 1) : QString());
    return columns.join(u", ");
}

// Whether the embedded database has an index on `table` whose first column
// is one of `columns` and compares as the column does (the comparison with a
// key follows the column's collation). Asked of the library's schema, not
// through the connection's statements.
bool keyIndexed(const QString &table, const QStringList &columns)
{
    sqlite3 *raw = DM1 ? DM1->TovanDB.sqliteHandle() : nullptr;
    if (!raw)
        return false;
    static const char probe[] = "SELECT X.name, X.coll FROM pragma_index_list(?1) AS L, pragma_index_xinfo(L.name) AS X "
                                "WHERE X.seqno = 0 AND X.name IS NOT NULL";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(raw, probe, -1, &st, nullptr) != SQLITE_OK)
        return false;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    bool found = false;
    while (!found && sqlite3_step(st) == SQLITE_ROW) {
        const QString column = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (!columns.contains(column, Qt::CaseInsensitive))
            continue;
        const char *own = nullptr;
        if (sqlite3_table_column_metadata(raw, nullptr, name.constData(), column.toUtf8().constData(), nullptr, &own, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            continue;
        const char *coll = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        found = own && coll && sqlite3_stricmp(own, coll) == 0;
    }
    sqlite3_finalize(st);
    return found;
}

// A statement of the form "FROM %1 JOIN T AS A ON <A's columns = K's>" as
// the embedded database reads it best, in the order a CROSS JOIN keeps:
// where T has an index on one of the columns, "FROM <K> CROSS JOIN T AS A
// ON <the same>" (each key searched by the index); else "FROM T AS A CROSS
// JOIN <K> ON <the same> AND <A's columns> IN (<the list>)" (T read once,
// each row tested against the list). Either way the list is read once: led
// by an index, T first would leave the library free to read the whole list
// again for each row found. Empty when sql has another form; lists says how
// often the chunk's list is bound.
QString forEmbedded(const QString &sql, int width, int *lists)
{
    static const QRegularExpression from(QStringLiteral(
        R"(FROM %1 (?:INNER )?JOIN (\S+ AS \w+(?: WITH\(NOLOCK\))?) ON (\w+\.\w+ = K\.\w+(?: AND \w+\.\w+ = K\.\w+)*))"));
    static const QRegularExpression term(QStringLiteral(R"((\w+\.\w+) = K\.(\w+))"));
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch())
        return {};
    // The table's columns in the order of the list's (KeyText, or Key1, Key2, ...).
    QStringList columns(width);
    int found = 0;
    for (auto it = term.globalMatch(m.captured(2)); it.hasNext();) {
        const QRegularExpressionMatch t = it.next();
        const QString key = t.captured(2);
        const int at = width == 1 ? (key == u"KeyText" ? 0 : -1) : key.mid(3).toInt() - 1;
        if (at < 0 || at >= width || !key.startsWith(u"Key") || !columns[at].isEmpty())
            return {};
        columns[at] = t.captured(1);
        ++found;
    }
    if (found != width)
        return {};
    const QString joined = m.captured(1);
    QStringList names; // T's columns without the alias
    for (const QString &c : std::as_const(columns))
        names << c.mid(c.indexOf(u'.') + 1);
    if (keyIndexed(joined.section(u' ', 0, 0), names)) {
        *lists = 1;
        QString out = sql;
        out.replace(m.capturedStart(), m.capturedLength(),
                    QStringLiteral("FROM %1 CROSS JOIN %2 ON %3").arg(keyTable(Dialect::Sqlite, 2, width), joined, m.captured(2)));
        return out;
    }
    *lists = 2;
    const QString list = QStringLiteral("(SELECT %1 FROM json_each(?))").arg(jsonKeyColumns(width, false));
    const QString in = width == 1 ? columns.first() : u'(' + columns.join(u", ") + u')';
    QString out = sql;
    out.replace(m.capturedStart(), m.capturedLength(),
                QStringLiteral("FROM %1 CROSS JOIN %2 ON %3 AND %4 IN %5")
                    .arg(joined, keyTable(Dialect::Sqlite, 2, width), m.captured(2), in, list));
    return out;
}
} // namespace

namespace {
template <typename Fn>
void eachIdOf(const QString &sql, const QSet<int> &ids, const Fn &fn)
{
    QList<int> all(ids.cbegin(), ids.cend());
    std::sort(all.begin(), all.end());
    const bool sqlite = DM1->TovanDB.isSqlite();
    const int chunk = sqlite ? JsonChunk : IdChunk;
    for (qsizetype from = 0; from < all.size(); from += chunk) {
        const qsizetype to = std::min(all.size(), from + chunk);
        // The same list of numbers: a JSON array bound, or written into the text.
        QString list;
        list.reserve((to - from) * 8 + 2);
        for (qsizetype i = from; i < to; ++i) {
            if (i > from)
                list += u',';
            list += QString::number(all[i]);
        }
        if (sqlite)
            run(sql.arg(QStringLiteral("SELECT value FROM json_each(?)")), QVariantList{QString(u'[' + list + u']')}, fn);
        else
            run(sql.arg(list), {}, fn);
    }
}
} // namespace

void eachById(const QString &sql, const QSet<int> &ids, const RowFn &fn)
{
    eachIdOf(sql, ids, fn);
}

void eachById(const QString &sql, const QSet<int> &ids, const RowsFn &fn)
{
    eachIdOf(sql, ids, fn);
}

namespace {
// The chunks of keys given sorted, `width` texts per key, one key after
// another in flat.
QList<KeyChunk> chunksOf(Dialect d, const QString &sql, const QStringList &flat, int width)
{
    const qsizetype keys = flat.size() / width;
    const int rows = d == Dialect::Sqlite ? JsonChunk : std::max(1, KeyChunk::SqlServerValues / width);
    QList<KeyChunk> out;
    for (qsizetype from = 0; from < keys; from += rows) {
        const qsizetype to = std::min(keys, from + rows);
        KeyChunk c;
        int lists = 1;
        const QString embedded = d == Dialect::Sqlite && to - from > 1 ? forEmbedded(sql, width, &lists) : QString();
        c.sql = embedded.isEmpty() ? sql.arg(keyTable(d, int(to - from), width)) : embedded;
        if (d == Dialect::Sqlite && to - from > 1) {
            const QString list = jsonKeys(flat, width, from, to);
            for (int i = 0; i < lists; ++i)
                c.binds << list; // K, and the IN list where there is one
        } else {
            c.binds.reserve((to - from) * width);
            for (qsizetype i = from * width; i < to * width; ++i)
                c.binds << flat[i];
        }
        out << c;
    }
    return out;
}
} // namespace

QList<KeyChunk> keyChunks(Dialect d, const QString &sql, QList<QStringList> all, int width)
{
    width = std::max(1, width);
    // The keys in the order of their lists' comparison, sorted as positions:
    // each pair of texts is compared once (a list's "<" compares equal
    // leading texts twice) and the lists stay where they are.
    const QList<QStringList> &keys = all;
    std::vector<qsizetype> order(size_t(keys.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        const QStringList &x = keys[a];
        const QStringList &y = keys[b];
        const qsizetype common = std::min(x.size(), y.size());
        for (qsizetype i = 0; i < common; ++i) {
            if (const int c = x[i].compare(y[i]))
                return c < 0;
        }
        return x.size() < y.size();
    });
    QStringList flat;
    flat.reserve(keys.size() * width);
    for (const qsizetype at : order) {
        const QStringList &k = keys[at];
        for (int w = 0; w < width; ++w)
            flat << k.value(w);
    }
    return chunksOf(d, sql, flat, width);
}

QList<KeyChunk> sortedKeyChunks(Dialect d, const QString &sql, const QStringList &flat, int width)
{
    return chunksOf(d, sql, flat, std::max(1, width));
}

QList<KeyChunk> keyChunks(Dialect d, const QString &sql, const QSet<QString> &keys)
{
    QStringList flat(keys.cbegin(), keys.cend());
    std::sort(flat.begin(), flat.end());
    return chunksOf(d, sql, flat, 1);
}

QString keyTable(Dialect d, int rows, int width)
{
    width = std::max(1, width);
    QStringList names;
    if (width == 1)
        names << QStringLiteral("KeyText");
    else
        for (int w = 1; w <= width; ++w)
            names << QStringLiteral("Key%1").arg(w);
    if (d == Dialect::Sqlite) {
        // One key, as a changed row brings: a plain select of bound values,
        // which the embedded database compiles faster.
        if (rows == 1) {
            QStringList keys;
            for (int w = 0; w < width; ++w)
                keys << QStringLiteral("? AS %1").arg(names[w]);
            return QStringLiteral("(SELECT %1) AS K").arg(keys.join(u", "));
        }
        // DISTINCT keeps the list a table of its own.
        return QStringLiteral("(SELECT DISTINCT %1 FROM json_each(?)) AS K").arg(jsonKeyColumns(width, true));
    }
    QStringList marks;
    for (int w = 0; w < width; ++w)
        marks << QStringLiteral("?");
    const QString row = u'(' + marks.join(u',') + u')';
    QStringList values;
    values.reserve(rows);
    for (int r = 0; r < rows; ++r)
        values << row;
    return QStringLiteral("(VALUES %1) AS K (%2)").arg(values.join(u','), names.join(u','));
}

void eachByKey(const QString &sql, const QSet<QString> &keys, const RowFn &fn)
{
    runKeys(keyChunks(DM1->TovanDB.dialect(), sql, keys), fn);
}

void eachByKey(const QString &sql, const QSet<QString> &keys, const RowsFn &fn)
{
    runKeys(keyChunks(DM1->TovanDB.dialect(), sql, keys), fn);
}

namespace {
template <typename Fn>
void eachKeysOf(const QString &sql, const QSet<QStringList> &keys, const Fn &fn)
{
    if (keys.isEmpty())
        return;
    int width = 1;
    for (const QStringList &k : keys)
        width = std::max(width, int(k.size()));
    runKeys(keyChunks(DM1->TovanDB.dialect(), sql, QList<QStringList>(keys.cbegin(), keys.cend()), width), fn);
}
} // namespace

void eachByKeys(const QString &sql, const QSet<QStringList> &keys, const RowFn &fn)
{
    eachKeysOf(sql, keys, fn);
}

void eachByKeys(const QString &sql, const QSet<QStringList> &keys, const RowsFn &fn)
{
    eachKeysOf(sql, keys, fn);
}

QHash<QString, QString> codeNames(const QString &table, const QSet<QString> &codes)
{
    QHash<QString, QString> names;
    eachByKey(QStringLiteral("SELECT K.KeyText, C.ADI FROM %1 JOIN %2 AS C WITH(NOLOCK) ON C.KODU = K.KeyText").arg(QStringLiteral("%1"), table),
              codes, [&](const Rows &ds, int r) {
                  const QString code = txt(ds, r, QStringLiteral("KeyText"));
                  if (!names.contains(code))
                      names.insert(code, txt(ds, r, QStringLiteral("ADI")));
              });
    return names;
}

Rows::Rows(Database::Result result) : Rows(std::move(result.columns))
{
    m_rows = std::move(result.rows);
}

Rows::Rows(QStringList columns) : m_columns(std::move(columns))
{
    m_upper.reserve(m_columns.size());
    for (const QString &c : std::as_const(m_columns)) {
        m_upper << c.toUpper();
        m_first.push_back(int(m_upper.indexOf(m_upper.constLast())));
    }
}

QVariant Rows::rawValue(int column) const
{
    if (column < 0 || column >= m_raw->count())
        return {};
    // As readAll makes them: NULL as a null text, a date-time column's text
    // as the date-time it holds (a text that is none stays a text).
    if (m_raw->isNull(column))
        return QVariant(QMetaType::fromType<QString>());
    QVariant v = m_raw->value(column);
    if (m_raw->isDateTimeColumn(column) && v.typeId() == QMetaType::QString) {
        const QDateTime dt = Database::parseDateTime(v);
        if (dt.isValid())
            return dt;
    }
    return v;
}

QString Rows::text(int row, int column) const
{
    // A read row's value taken as a text where it is held, without a value
    // made first; a date-time column's texts are read as date-times.
    if (m_raw && row == m_rawRow && column >= 0 && column < m_raw->count() && !m_raw->isDateTimeColumn(column))
        return m_raw->text(column);
    const QVariant v = value(row, column);
    return v.isNull() ? QString() : v.toString();
}

int Rows::fieldIndex(const QString &column) const
{
    // Names as the statement spells them are found without upper-casing.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == column)
            return m_first[size_t(i)];
    }
    return int(m_upper.indexOf(column.toUpper()));
}

int Provider::col(const Dataset &ds, const QString &column) const
{
    // The same name may belong to another result with other columns: a
    // remembered column must still carry the name it was found by.
    const auto valid = [&ds](const Column &c) {
        return c.index < 0 ? ds.columnCount() == c.columns : c.index < ds.columnCount() && ds.fieldNameAt(c.index) == c.name;
    };
    ColumnHit &hit = m_columnHits[size_t(hitOf(column))];
    if (hit.at == column.constData() && hit.name == column && valid(hit.column))
        return hit.column.index;
    const auto it = m_cols.constFind(column);
    if (it != m_cols.cend() && valid(*it)) {
        hit = {column.constData(), column, *it};
        return it->index;
    }
    const int i = ds.fieldIndex(column);
    const Column found{i, i >= 0 ? ds.fieldNameAt(i) : QString(), ds.columnCount()};
    m_cols.insert(column, found);
    hit = {column.constData(), column, found};
    return i;
}

int Provider::slot(const QString &field) const
{
    SlotHit &hit = m_slotHits[size_t(hitOf(field))];
    if (hit.at == field.constData() && hit.slot >= 0 && m_fields.at(hit.slot) == field)
        return hit.slot;
    const auto it = m_slots.constFind(field);
    if (it == m_slots.cend())
        return -1;
    hit = {field.constData(), *it};
    return *it;
}

QString Provider::txt(const Dataset &ds, int row, const QString &column) const
{
    const QVariant v = ds.value(row, col(ds, column));
    return v.isNull() ? QString() : v.toString();
}

int Provider::num(const Dataset &ds, int row, const QString &column) const
{
    const QVariant v = ds.value(row, col(ds, column));
    return v.isNull() ? 0 : v.toInt();
}

bool Provider::yes(const Dataset &ds, int row, const QString &column) const
{
    return Dataset::isTrue(ds.value(row, col(ds, column)));
}

QSet<int> Provider::idsOf(const Dataset &ds, const QString &column)
{
    QSet<int> ids;
    const int c = ds.fieldIndex(column);
    for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
        const QVariant v = ds.value(r, c);
        const int id = v.isNull() ? 0 : v.toInt();
        if (id > 0)
            ids.insert(id);
    }
    return ids;
}

QSet<QString> Provider::textsOf(const Dataset &ds, const QString &column)
{
    QSet<QString> texts;
    const int c = ds.fieldIndex(column);
    for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
        const QVariant v = ds.value(r, c);
        const QString t = v.isNull() ? QString() : v.toString();
        if (!t.isEmpty())
            texts.insert(t);
    }
    return texts;
}

} // namespace calc
