#include "core/db/schema_catalogue.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>

namespace Schema {

namespace {
QString key(const QString &name) { return name.toLower(); }

int varcharLength(const QString &type)
{
    static const QRegularExpression re(u"^\\s*(?:var)?char\\s*\\(\\s*(\\d+)\\s*\\)"_qs,
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void readSqlite(Database &db, QHash<QString, CatalogueTable> &tables, QHash<QString, QStringList> &indexes)
{
    QSqlQuery q = db.exec(u"SELECT m.name, p.name, p.type, p.\"notnull\", p.dflt_value FROM sqlite_master m"
                          " JOIN pragma_table_info(m.name) p WHERE m.type = 'table' ORDER BY m.name, p.cid"_qs);
    while (q.next()) {
        CatalogueTable &t = tables[key(q.value(0).toString())];
        t.name = q.value(0).toString();
        CatalogueColumn c;
        c.name = q.value(1).toString();
        c.type = q.value(2).toString();
        c.length = varcharLength(c.type);
        c.notNull = q.value(3).toInt() != 0;
        c.defaultValue = q.value(4).toString();
        t.append(c);
    }
    // The collation of each column, which no pragma gives: asked of the
    // library's schema, without a statement.
    const QVariant h = db.handle().driver()->handle();
    sqlite3 *raw = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(h.data()) : nullptr;
    for (CatalogueTable &t : tables) {
        const QByteArray table = t.name.toUtf8();
        for (CatalogueColumn &c : t.columns) {
            const char *collation = nullptr;
            if (raw && sqlite3_table_column_metadata(raw, "main", table.constData(), c.name.toUtf8().constData(), nullptr,
                                                     &collation, nullptr, nullptr, nullptr) == SQLITE_OK && collation)
                c.collation = QString::fromUtf8(collation).toUpper();
        }
    }
    QSqlQuery i = db.exec(u"SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'"_qs);
    while (i.next())
        indexes[key(i.value(0).toString())] << i.value(1).toString();
}

void readSqlServer(Database &db, QHash<QString, CatalogueTable> &tables, QHash<QString, QStringList> &indexes)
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

const CatalogueColumn *CatalogueTable::column(const QString &n) const
{
    const auto it = m_position.constFind(key(n));
    return it == m_position.cend() ? nullptr : &columns.at(*it);
}

CatalogueColumn *CatalogueTable::column(const QString &n)
{
    const auto it = m_position.constFind(key(n));
    return it == m_position.cend() ? nullptr : &columns[*it];
}

void CatalogueTable::append(const CatalogueColumn &c)
{
    m_position.insert(key(c.name), columns.size());
    columns << c;
}

void CatalogueTable::remove(const QString &n)
{
    const auto it = m_position.constFind(key(n));
    if (it == m_position.cend())
        return;
    columns.removeAt(*it);
    m_position.clear();
    for (qsizetype i = 0; i < columns.size(); ++i)
        m_position.insert(key(columns.at(i).name), i);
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
