#pragma once
// What the database holds: its tables with their columns (type, length,
// nullability, default) and its indexes, read in a few catalogue queries.
// The upgrade reads it once per start and keeps it current in memory as it
// plans its changes.

#include "core/db/schema.h"

#include <QHash>
#include <QSet>

namespace Schema {

// A table, column or index name as the catalogue's hashes key it: names
// that lower-case to the same text are one name. Built without a copy of
// the text.
struct CatalogueKey {
    QString name;
};
size_t qHash(const CatalogueKey &key, size_t seed = 0) noexcept;
bool operator==(const CatalogueKey &a, const CatalogueKey &b) noexcept;

struct CatalogueColumn {
    QString name;
    QString type;     // as the catalogue names it ("varchar(30)" on SQLite, "varchar" on SQL Server)
    int length = -1;  // varchar length in characters, -1 when not a varchar
    bool notNull = false;
    QString defaultValue; // the default's SQL text, empty when none
    QString collation;    // SQLite: the column's collating sequence ("BINARY", "RTRIM"); empty on SQL Server
};

struct CatalogueTable {
    QString name;
    QList<CatalogueColumn> columns; // in column order
    const CatalogueColumn *column(const QString &name) const;
    CatalogueColumn *column(const QString &name);
    // The same, looked for first at a position where it is likely to be (a
    // declared column's place in its table). On a server whose collation
    // tells case apart, a table may hold two names of one lower case: the
    // one at that place is then found.
    const CatalogueColumn *column(const QString &name, qsizetype likelyAt) const;
    void append(const CatalogueColumn &c);
    void append(CatalogueColumn &&c);
    // All the columns at once, in column order.
    void setColumns(QList<CatalogueColumn> columns);
    void remove(const QString &name);

private:
    qsizetype position(const QString &name) const;
    // name -> index in columns, made when a name is first looked up in it
    mutable QHash<CatalogueKey, qsizetype> m_position;
    mutable bool m_indexed = false;
    // Every name is plain ASCII: then no two of them are one name (the
    // database refuses such a table), and a name found anywhere is the one.
    bool m_plainNames = true;
};

class Catalogue {
public:
    static Catalogue read(Database &db);

    bool hasTable(const QString &table) const;
    const CatalogueTable *table(const QString &table) const;
    const CatalogueColumn *column(const QString &table, const QString &column) const;
    bool hasIndex(const QString &table, const QString &physicalName) const;
    QStringList tableNames() const;
    // Index names of one table, as the database holds them.
    QStringList indexNames(const QString &table) const;

    // Changes noted while planning, so later steps see them.
    void noteTable(Dialect d, const Table &t);
    void noteColumn(const QString &table, const CatalogueColumn &c);
    void noteDroppedColumn(const QString &table, const QString &column);
    void noteLength(const QString &table, const QString &column, int length);
    void noteIndex(const QString &table, const QString &physicalName);

    static CatalogueColumn fromDeclaration(Dialect d, const Column &c, const QString &defaultValue);

private:
    QHash<CatalogueKey, CatalogueTable> m_tables;
    QHash<CatalogueKey, QStringList> m_indexes; // table -> index names
};

// The statements the schema part of the start-up issues against a database whose catalogue
// this is, in order (with the plant table holding plantRows rows); the
// catalogue is left in the state they bring.
QStringList plannedStatements(Dialect d, Catalogue &catalogue, int plantRows);

} // namespace Schema
