#include "core/db/schema_catalogue.h"

#include <sqlite3.h>

#include <cstring>

namespace Schema {

namespace {
CatalogueKey key(const QString &name) { return CatalogueKey{name}; }

bool isAsciiSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool startsWithNoCase(QStringView text, qsizetype at, QLatin1StringView word)
{
    return text.size() - at >= word.size() && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The length of a "varchar(n)" or "char(n)" type, -1 for any other type.
int varcharLength(QStringView type)
{
    qsizetype i = 0;
    const qsizetype n = type.size();
    while (i < n && isAsciiSpace(type[i].unicode()))
        ++i;
    if (startsWithNoCase(type, i, QLatin1StringView("var")))
        i += 3;
    if (!startsWithNoCase(type, i, QLatin1StringView("char")))
        return -1;
    i += 4;
    while (i < n && isAsciiSpace(type[i].unicode()))
        ++i;
    if (i == n || type[i] != u'(')
        return -1;
    ++i;
    while (i < n && isAsciiSpace(type[i].unicode()))
        ++i;
    const qsizetype digits = i;
    while (i < n && type[i] >= u'0' && type[i] <= u'9')
        ++i;
    if (i == digits)
        return -1;
    const QStringView number = type.sliced(digits, i - digits);
    while (i < n && isAsciiSpace(type[i].unicode()))
        ++i;
    if (i == n || type[i] != u')')
        return -1;
    return number.toInt(); // 0 beyond an int, as before
}

// The collating sequence as the catalogue keeps it, upper-case; the usual
// ones without a new text each.
QString collationName(const char *name)
{
    static const QString binary = u"BINARY"_qs, rtrim = u"RTRIM"_qs, nocase = u"NOCASE"_qs;
    if (qstrcmp(name, "BINARY") == 0)
        return binary;
    if (qstrcmp(name, "RTRIM") == 0)
        return rtrim;
    if (qstrcmp(name, "NOCASE") == 0)
        return nocase;
    return QString::fromUtf8(name).toUpper();
}

// Read as the library holds the rows (Database::forEachRaw): the catalogue
// is read at every start, so a row's texts are taken as their bytes,
// without a value made of each.
void readSqlite(Database &db, QHash<CatalogueKey, CatalogueTable> &tables, QHash<CatalogueKey, QStringList> &indexes)
{
    sqlite3 *raw = db.sqliteHandle();
    // A type names many columns: its text and length are made once.
    struct Type {
        QString text;
        int length = -1;
    };
    QHash<QByteArray, Type> types;
    // The rows come table by table: each table's columns are gathered and
    // handed over whole.
    QByteArray table; // as the library gives it, UTF-8
    bool inTable = false;
    // A table's columns gather here, and go to the table in a list of their
    // number: the gathering room is used again for every table.
    std::vector<CatalogueColumn> columns;
    const auto flush = [&] {
        if (!inTable)
            return;
        const QString name = QString::fromUtf8(table);
        CatalogueTable &t = tables[key(name)];
        t.name = name;
        QList<CatalogueColumn> list;
        list.reserve(qsizetype(columns.size()));
        for (CatalogueColumn &c : columns)
            list.append(std::move(c));
        columns.clear();
        t.setColumns(std::move(list));
    };
    db.forEachRaw(
        u"SELECT m.name, p.name, p.type, p.\"notnull\", p.dflt_value FROM sqlite_master m"
        " JOIN pragma_table_info(m.name) p WHERE m.type = 'table' ORDER BY m.name, p.cid"_qs,
        {}, [&](const Database::RawRow &row) {
            if (const QByteArrayView name = row.utf8(0); !inTable || name != QByteArrayView(table)) {
                flush();
                table = name.toByteArray();
                inTable = true;
            }
            CatalogueColumn &c = columns.emplace_back();
            const QByteArrayView columnName = row.utf8(1); // the library ends its texts with a nul
            const char *column = columnName.data();
            c.name = QString::fromUtf8(columnName);
            const QByteArrayView typeText = row.utf8(2);
            auto type = types.constFind(QByteArray::fromRawData(typeText.data(), typeText.size()));
            if (type == types.cend()) {
                Type t{QString::fromUtf8(typeText), -1};
                t.length = varcharLength(t.text);
                type = types.insert(typeText.toByteArray(), t);
            }
            c.type = type->text;
            c.length = type->length;
            c.notNull = row.integer(3) != 0;
            if (!row.isNull(4))
                c.defaultValue = QString::fromUtf8(row.utf8(4));
            // The collation of the column, which no pragma gives: asked of
            // the library's schema, without a statement.
            const char *collation = nullptr;
            if (raw && column
                && sqlite3_table_column_metadata(raw, "main", table.constData(), column, nullptr, &collation,
                                                 nullptr, nullptr, nullptr)
                    == SQLITE_OK
                && collation)
                c.collation = collationName(collation);
        });
    flush();
    db.forEachRaw(u"SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'"_qs, {},
                  [&](const Database::RawRow &row) {
                      indexes[key(QString::fromUtf8(row.utf8(0)))] << QString::fromUtf8(row.utf8(1));
                  });
}

void readSqlServer(Database &db, QHash<CatalogueKey, CatalogueTable> &tables, QHash<CatalogueKey, QStringList> &indexes)
{
    QSqlQuery q = db.exec(
        u"select o.name, c.name, type_name(c.xtype), c.length, c.isnullable,"
        " (select d.definition from sys.default_constraints d where d.object_id = c.cdefault)"
        " from sysobjects o join syscolumns c on c.id = o.id where o.type = 'U' order by o.name, c.colid"_qs);
    while (q.next()) {
        CatalogueTable &t = tables[key(q.value(0).toString())];
        t.name = q.value(0).toString();
        CatalogueColumn c;
        c.name = q.value(1).toString();
        c.type = q.value(2).toString();
        // syscolumns gives the stored length in bytes, which is the length in
        // characters for varchar.
        c.length = c.type.compare(u"varchar"_qs, Qt::CaseInsensitive) == 0 ? q.value(3).toInt() : -1;
        c.notNull = q.value(4).toInt() == 0;
        c.defaultValue = q.value(5).toString();
        t.append(c);
    }
    QSqlQuery i;
    try {
        i = db.exec(u"select object_name(object_id), name from sys.indexes where type > 0 and name is not null"_qs);
    } catch (const DbError &) {
        i = db.exec(u"select object_name(id), name from sysindexes where name is not null"_qs);
    }
    while (i.next())
        indexes[key(i.value(0).toString())] << i.value(1).toString();
}
} // namespace

// The names are plain ASCII identifiers: they are compared and hashed as
// lower-case without the Unicode tables; any other name as QString::toLower()
// gives it, so that both ways agree.
namespace {
// The hash of a name's UTF-16 units, each with its 0x20 bit set: a letter and
// its capital hash alike (other units may meet, which a hash allows). Four
// units are taken at a time. ascii, when given, is set to whether every unit
// is below 0x80.
size_t foldedHash(const char16_t *p, qsizetype n, size_t seed, bool *ascii)
{
    constexpr quint64 Fold = 0x0020002000200020ull, High = 0xff80ff80ff80ff80ull;
    quint64 h = quint64(seed) ^ 0x9E3779B97F4A7C15ull ^ quint64(n);
    quint64 high = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        high |= w;
        h = (h ^ (w | Fold)) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) {
        high |= p[i];
        h = (h ^ (p[i] | 0x20u)) * 0x100000001b3ull;
    }
    if (ascii)
        *ascii = (high & High) == 0;
    return size_t(h ^ (h >> 32));
}

size_t lowerHash(const QString &lower, size_t seed)
{
    return foldedHash(reinterpret_cast<const char16_t *>(lower.constData()), lower.size(), seed, nullptr);
}

bool isAscii(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
} // namespace

size_t qHash(const CatalogueKey &key, size_t seed) noexcept
{
    bool ascii = true;
    const size_t h =
        foldedHash(reinterpret_cast<const char16_t *>(key.name.constData()), key.name.size(), seed, &ascii);
    // A name with other letters hashes as its lower case, which for a plain
    // name is the hash above.
    return ascii ? h : lowerHash(key.name.toLower(), seed);
}

bool operator==(const CatalogueKey &a, const CatalogueKey &b) noexcept
{
    const qsizetype n = a.name.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(a.name.constData());
    const char16_t *q = reinterpret_cast<const char16_t *>(b.name.constData());
    if (n == b.name.size()) {
        // Names are nearly always asked as they are stored.
        if (n == 0 || p == q || std::memcmp(p, q, size_t(n) * sizeof(char16_t)) == 0)
            return true;
        for (qsizetype i = 0; i < n; ++i) {
            char16_t x = p[i], y = q[i];
            if (x >= 0x80 || y >= 0x80)
                return a.name.toLower() == b.name.toLower();
            x = x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x;
            y = y >= u'A' && y <= u'Z' ? char16_t(y + 32) : y;
            if (x != y)
                return false;
        }
        return true;
    }
    // Of different lengths only names with other letters can be one name.
    return !(isAscii(a.name) && isAscii(b.name)) && a.name.toLower() == b.name.toLower();
}

qsizetype CatalogueTable::position(const QString &n) const
{
    if (!m_indexed) {
        m_position.clear();
        m_position.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i)
            m_position.insert(key(columns.at(i).name), i);
        m_indexed = true;
    }
    return m_position.value(key(n), -1);
}

const CatalogueColumn *CatalogueTable::column(const QString &n) const
{
    const qsizetype i = position(n);
    return i < 0 ? nullptr : &columns.at(i);
}

CatalogueColumn *CatalogueTable::column(const QString &n)
{
    const qsizetype i = position(n);
    return i < 0 ? nullptr : &columns[i];
}

const CatalogueColumn *CatalogueTable::column(const QString &n, qsizetype likelyAt) const
{
    if (m_plainNames && likelyAt >= 0 && likelyAt < columns.size() && key(columns.at(likelyAt).name) == key(n))
        return &columns.at(likelyAt);
    return column(n);
}

void CatalogueTable::append(const CatalogueColumn &c)
{
    append(CatalogueColumn(c));
}

void CatalogueTable::setColumns(QList<CatalogueColumn> list)
{
    columns = std::move(list);
    m_position.clear();
    m_indexed = false;
    m_plainNames = true;
    for (const CatalogueColumn &c : std::as_const(columns))
        m_plainNames = m_plainNames && isAscii(c.name);
}

void CatalogueTable::append(CatalogueColumn &&c)
{
    m_plainNames = m_plainNames && isAscii(c.name);
    if (m_indexed)
        m_position.insert(key(c.name), columns.size());
    columns.append(std::move(c));
}

void CatalogueTable::remove(const QString &n)
{
    const qsizetype i = position(n);
    if (i < 0)
        return;
    columns.removeAt(i);
    m_indexed = false;
}

Catalogue Catalogue::read(Database &db)
{
    Catalogue c;
    if (db.isSqlite())
        readSqlite(db, c.m_tables, c.m_indexes);
    else
        readSqlServer(db, c.m_tables, c.m_indexes);
    return c;
}

bool Catalogue::hasTable(const QString &t) const { return m_tables.contains(key(t)); }

const CatalogueTable *Catalogue::table(const QString &t) const
{
    const auto it = m_tables.constFind(key(t));
    return it == m_tables.cend() ? nullptr : &*it;
}

const CatalogueColumn *Catalogue::column(const QString &t, const QString &c) const
{
    const CatalogueTable *table = this->table(t);
    return table ? table->column(c) : nullptr;
}

bool Catalogue::hasIndex(const QString &t, const QString &physicalName) const
{
    for (const QString &n : m_indexes.value(key(t)))
        if (n.compare(physicalName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Catalogue::tableNames() const
{
    QStringList names;
    for (const CatalogueTable &t : m_tables)
        names << t.name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList Catalogue::indexNames(const QString &t) const { return m_indexes.value(key(t)); }

CatalogueColumn Catalogue::fromDeclaration(Dialect d, const Column &c, const QString &defaultValue)
{
    CatalogueColumn out;
    out.name = c.name;
    out.type = Ddl::columnType(d, c);
    out.length = c.isVarchar() ? c.size : -1;
    out.notNull = c.required;
    out.defaultValue = defaultValue;
    if (d == Dialect::Sqlite)
        out.collation = c.isText() ? Ddl::textCollation(d, c) : u"BINARY"_qs;
    return out;
}

void Catalogue::noteTable(Dialect d, const Table &t)
{
    CatalogueTable &ct = m_tables[key(t.name)];
    ct.name = t.name;
    ct = CatalogueTable();
    ct.name = t.name;
    for (const Column &c : t.createdColumns())
        ct.append(fromDeclaration(d, c, c.defaultValue));
}

void Catalogue::noteColumn(const QString &t, const CatalogueColumn &c)
{
    if (CatalogueTable *table = m_tables.contains(key(t)) ? &m_tables[key(t)] : nullptr)
        table->append(c);
}

void Catalogue::noteDroppedColumn(const QString &t, const QString &column)
{
    if (!m_tables.contains(key(t)))
        return;
    m_tables[key(t)].remove(column);
}

void Catalogue::noteLength(const QString &t, const QString &column, int length)
{
    if (!m_tables.contains(key(t)))
        return;
    if (CatalogueColumn *c = m_tables[key(t)].column(column))
        c->length = length;
}

void Catalogue::noteIndex(const QString &t, const QString &physicalName) { m_indexes[key(t)] << physicalName; }

} // namespace Schema
