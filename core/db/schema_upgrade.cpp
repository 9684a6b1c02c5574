// Creation and upgrade of the own schema at every start: the missing tables
// with their keys, the column operations, the default plants and the indexes.
//
// The catalogue is read once; the run is planned against it in memory and
// only the statements that change something are issued, so a current
// database costs the catalogue reads and nothing else.
//
// On the server every statement keeps its own catalogue test, so a change
// that another workstation has just made is skipped. On SQLite the whole run
// is one transaction that takes the write lock and plans again under it.

#include "core/db/schema.h"

#include "core/db/invoicing_tables.h"
#include "core/db/schema_catalogue.h"
#include "core/journalkeys.h"


namespace Schema {

namespace {

struct Step {
    enum Kind { Statement, Index, Plant, KeyFill };
    Kind kind = Statement;
    QString sql;
    QString fallback; // Index: the statement without options, tried when the first is refused
    Binds binds;
};

const QString PlantTable = u"VLQ_PLANT"_qs;
const QString MessageTable = u"VLQ_Message"_qs;
const QString MessageKeyTable = u"VLQ_MessageKey"_qs;

int plantRowCount(Database &db, const Catalogue &catalogue)
{
    if (!catalogue.hasTable(PlantTable))
        return 0;
    return db.scalar(u"SELECT COUNT(*) FROM VLQ_PLANT"_qs).toInt();
}

// The key table is there but empty while the journal holds messages: a
// start that made the table did not get to fill it (on the server the fill
// runs after the table, in a transaction of its own).
bool journalKeysUnfilled(Database &db, const Catalogue &catalogue)
{
    return catalogue.hasTable(MessageKeyTable) && catalogue.hasTable(MessageTable)
        && db.scalar(u"SELECT TOP 1 1 FROM VLQ_Message WHERE NOT EXISTS (SELECT 1 FROM VLQ_MessageKey)"_qs).isValid();
}

QList<Step> plan(Dialect d, Catalogue &catalogue, int plantRows, bool keysUnfilled = false)
{
    QList<Step> steps;
    auto statement = [&](const QString &sql) {
        if (!sql.isEmpty())
            steps << Step{Step::Statement, sql, {}, {}};
    };

    // The journal's search keys of the messages written before their table.
    const bool journalKeys =
        catalogue.column(MessageTable, u"MessageXML"_qs) && (!catalogue.hasTable(MessageKeyTable) || keysUnfilled);

    // 5. Tables, each with its keys.
    for (const Table &t : ownTables()) {
        if (catalogue.hasTable(t.name))
            continue;
        statement(Ddl::createTable(d, t));
        catalogue.noteTable(d, t);
        if (t.name == PlantTable)
            plantRows = 0;
    }

    // 6. Column operations.
    for (const Operation &op : upgradeOperations()) {
        if (!catalogue.hasTable(op.table))
            continue; // a table of the declaration product that this database lacks
        const CatalogueColumn *current = catalogue.column(op.table, op.column.name);
        switch (op.kind) {
        case Operation::AddColumn:
            if (current)
                break;
            statement(Ddl::addColumn(d, op.table, op.column, op.defaultValue));
            catalogue.noteColumn(op.table, Catalogue::fromDeclaration(d, op.column, op.defaultValue));
            break;
        case Operation::DropColumn:
            if (!current)
                break;
            statement(Ddl::dropColumn(d, op.table, op.column.name));
            catalogue.noteDroppedColumn(op.table, op.column.name);
            break;
        case Operation::WidenColumn:
            if (!current || current->length != op.oldLength || d == Dialect::Sqlite)
                break;
            statement(Ddl::widenColumn(d, op.table, op.column.name, op.oldLength, op.newLength));
            catalogue.noteLength(op.table, op.column.name, op.newLength);
            break;
        }
    }

    // 7. Default plants.
    if (plantRows == 0) {
        for (const PlantRow &row : defaultPlants()) {
            Binds binds = d == Dialect::Sqlite ? Binds{row.code, row.name} : Binds{row.code, row.name, row.code};
            steps << Step{Step::Plant, Ddl::insertPlant(d), {}, binds};
        }
    }

    // 8. Indexes.
    for (const Index &i : indexes()) {
        if (!catalogue.hasTable(i.table))
            continue;
        const QString name = Ddl::physicalIndexName(d, i);
        if (catalogue.hasIndex(i.table, name))
            continue;
        steps << Step{Step::Index, Ddl::createIndex(d, i, name, true),
                      d == Dialect::Sqlite ? QString() : Ddl::createIndex(d, i, name, false), {}};
        catalogue.noteIndex(i.table, name);
    }
    for (const Index &i : d == Dialect::Sqlite ? embeddedIndexes() : QList<Index>()) {
        if (!catalogue.hasTable(i.table) || catalogue.hasIndex(i.table, i.name))
            continue;
        steps << Step{Step::Index, Ddl::createIndex(d, i, i.name, true), QString(), {}};
        catalogue.noteIndex(i.table, i.name);
    }

    // 9. The search keys of the journal's messages, once their table and its
    // indexes are there.
    if (journalKeys)
        steps << Step{Step::KeyFill, u"-- the journal's search keys"_qs, {}, {}};
    return steps;
}

void execute(Database &db, const QList<Step> &steps)
{
    for (qsizetype n = 0; n < steps.size(); ++n) {
        const Step &s = steps.at(n);
        switch (s.kind) {
        case Step::Statement:
            db.exec(s.sql);
            break;
        case Step::Index:
            if (s.fallback.isEmpty()) {
                db.exec(s.sql);
            } else {
                try {
                    db.exec(s.sql);
                } catch (const DbError &) {
                    db.exec(s.fallback); // a server that does not know the options
                }
            }
            break;
        case Step::Plant: {
            // The rows go in together or not at all.
            TransactionGuard tx(db);
            for (; n < steps.size() && steps.at(n).kind == Step::Plant; ++n)
                db.exec(steps.at(n).sql, steps.at(n).binds);
            --n;
            tx.commit();
            break;
        }
        case Step::KeyFill: {
            // All of the journal's keys or none, so that a cut-off fill is
            // done again at the next start.
            TransactionGuard tx(db);
            JournalKeys::fillKeys(db);
            tx.commit();
            break;
        }
        }
    }
}

// ---- Text collation of an older embedded database ------------------------------
//
// Text columns are created with the RTRIM collation on SQLite. A database made
// by an older build has them without: SQLite cannot change a column's collation
// in place, so such a table is rebuilt with the documented procedure (new
// table, copy, drop, rename, indexes and triggers again), with foreign keys
// switched off so that the children keep their rows and their references.
// The new table is the stored CREATE statement with the collation added, so
// its types, keys and constraints stay as they were.

const QList<const QList<Table> *> &declaredLists()
{
    static const QList<const QList<Table> *> lists = {&ownTables(), &invoicingTables(), &declarationProductTables()};
    return lists;
}

// The declared text columns that still compare with the default BINARY
// collation (a column given another collation on purpose is left alone).
QStringList columnsToCollate(Dialect d, const Table &t, const CatalogueTable &ct)
{
    QStringList out;
    for (const CatalogueColumn &c : ct.columns) {
        const Column *declared = t.column(c.name);
        if (declared && !Ddl::textCollation(d, *declared).isEmpty()
            && c.collation.compare(u"BINARY"_qs, Qt::CaseInsensitive) == 0)
            out << c.name;
    }
    return out;
}

// Whether columnsToCollate() finds any, by the declared text columns looked
// up in the catalogue's table rather than every stored column in the declaration.
bool hasColumnToCollate(Dialect d, const Table &t, const CatalogueTable &ct)
{
    for (qsizetype at = 0; at < t.columns.size(); ++at) {
        const Column &declared = t.columns.at(at);
        if (Ddl::textCollation(d, declared).isEmpty())
            continue;
        // A table made from its declaration has the column at its declared place.
        const CatalogueColumn *c = ct.column(declared.name, at);
        if (c && c->collation.compare(u"BINARY"_qs, Qt::CaseInsensitive) == 0 && t.column(c->name) == &declared)
            return true;
    }
    return false;
}

QList<const Table *> tablesToCollate(Dialect d, const Catalogue &catalogue)
{
    QList<const Table *> out;
    QSet<CatalogueKey> seen; // names in any case, as toLower() compares them
    for (const QList<Table> *list : declaredLists()) {
        for (const Table &t : *list) {
            const CatalogueTable *ct = catalogue.table(t.name);
            if (ct && !seen.contains(CatalogueKey{t.name}) && hasColumnToCollate(d, t, *ct)) {
                seen.insert(CatalogueKey{t.name});
                out << &t;
            }
        }
    }
    return out;
}

// Rebuilds one table with the text collation, keeping its rows, indexes,
// triggers and AUTOINCREMENT counter. False when it is left as it is (a
// statement this program cannot read).
bool rebuildWithTextCollation(Database &db, const Table &t, const CatalogueTable &ct)
{
    const Dialect d = db.dialect();
    const QString name = ct.name;
    const QString rebuilt = name + u"_rebuild"_qs;
    const QString create = Ddl::withTextCollation(
        db.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"_qs, Binds{name}).toString(),
        columnsToCollate(d, t, ct), rebuilt);
    if (create.isEmpty())
        return false;
    QStringList names;
    for (const CatalogueColumn &c : ct.columns)
        names << Ddl::quote(d, c.name);
    QStringList recreate;
    {
        QSqlQuery q = db.exec(
            u"SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') AND sql IS NOT NULL"_qs,
            Binds{name});
        while (q.next())
            recreate << q.value(0).toString();
    }
    QVariant sequence;
    if (db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"_qs).toInt() > 0)
        sequence = db.scalar(u"SELECT seq FROM sqlite_sequence WHERE name = ?"_qs, Binds{name});

    const QString columns = names.join(u", "_qs);
    db.exec(create);
    db.exec(u"INSERT INTO %1 (%2) SELECT %2 FROM %3"_qs.arg(Ddl::quote(d, rebuilt), columns, Ddl::quote(d, name)));
    db.exec(u"DROP TABLE %1"_qs.arg(Ddl::quote(d, name)));
    db.exec(u"ALTER TABLE %1 RENAME TO %2"_qs.arg(Ddl::quote(d, rebuilt), Ddl::quote(d, name)));
    for (const QString &sql : std::as_const(recreate))
        db.exec(sql);
    if (sequence.isValid() && !sequence.isNull()) {
        // Ids handed out before stay handed out, also those of deleted rows.
        if (db.execute(u"UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"_qs, Binds{sequence, name}) == 0)
            db.exec(u"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"_qs, Binds{name, sequence});
    }
    return true;
}

void applyTextCollation(Database &db)
{
    // Foreign keys can only be switched off outside a transaction; a caller's
    // open transaction leaves the rebuild to the next start.
    if (db.inTransaction())
        return;
    struct Restore {
        Database &db;
        ~Restore()
        {
            try {
                db.exec(u"PRAGMA legacy_alter_table = OFF"_qs);
                db.exec(u"PRAGMA foreign_keys = ON"_qs);
            } catch (const DbError &) {
            }
        }
    } restore{db};
    db.exec(u"PRAGMA foreign_keys = OFF"_qs);
    // The rename must not rewrite or check the other tables' references to
    // the table of the same name that it replaces.
    db.exec(u"PRAGMA legacy_alter_table = ON"_qs);
    TransactionGuard tx(db);
    const Catalogue catalogue = Catalogue::read(db); // again, under the write lock
    for (const Table *t : tablesToCollate(db.dialect(), catalogue))
        rebuildWithTextCollation(db, *t, *catalogue.table(t->name));
    tx.commit();
}

} // namespace

QStringList plannedStatements(Dialect d, Catalogue &catalogue, int plantRows)
{
    QStringList out;
    for (const Step &s : plan(d, catalogue, plantRows))
        out << s.sql;
    return out;
}

void createAndUpgrade(Database &db)
{
    Catalogue catalogue = Catalogue::read(db);
    QList<Step> steps =
        plan(db.dialect(), catalogue, plantRowCount(db, catalogue), journalKeysUnfilled(db, catalogue));
    if (!db.isSqlite()) {
        execute(db, steps);
        return;
    }
    if (!steps.isEmpty()) {
        // Another program on the same file may have upgraded it meanwhile:
        // plan again once the write lock is held.
        TransactionGuard tx(db);
        catalogue = Catalogue::read(db);
        steps = plan(db.dialect(), catalogue, plantRowCount(db, catalogue), journalKeysUnfilled(db, catalogue));
        execute(db, steps);
        tx.commit();
    }
    if (!tablesToCollate(db.dialect(), catalogue).isEmpty())
        applyTextCollation(db);
}

void KolonEkle(Database &db, const QString &table, const Column &column)
{
    const Catalogue catalogue = Catalogue::read(db);
    if (!catalogue.hasTable(table) || catalogue.column(table, column.name))
        return;
    db.exec(Ddl::addColumn(db.dialect(), table, column, {}));
}

void createDeclarationProductTables(Database &db)
{
    // On the server these tables belong to the declaration product.
    if (!db.isSqlite())
        return;
    TransactionGuard tx(db);
    const Catalogue catalogue = Catalogue::read(db);
    for (const Table &t : declarationProductTables()) {
        if (!catalogue.hasTable(t.name)) {
            db.exec(Ddl::createTable(db.dialect(), t));
        } else {
            // An embedded database of an older build gets the columns added since.
            for (const Column &c : t.columns) {
                if (c.type != Type::Identity && !catalogue.column(t.name, c.name))
                    db.exec(Ddl::addColumn(db.dialect(), t.name, c, {}));
            }
        }
        // A file's rows and its items' rows are read by the file's and the
        // items' ids (the items in their order), an answer's item answers and
        // their taxes by the answers' ids, which the product's own server
        // indexes; without an index each read would go through the whole
        // table.
        static const QStringList links = {u"DOSYAID"_qs, u"KALEMID"_qs, u"DOSYACEVAPID"_qs, u"KALEMCEVAPID"_qs};
        for (const Column &c : t.columns) {
            if (c.type == Type::Identity || !links.contains(c.name))
                continue;
            Index i{t.name, u"EMB_%1_%2_IDX"_qs.arg(t.name, c.name), {c.name}};
            if (t.name == u"KALEMLER" && c.name == u"DOSYAID")
                i.columns << u"KALEMSIRANO"_qs;
            if (!catalogue.hasIndex(i.table, i.name))
                db.exec(Ddl::createIndex(db.dialect(), i, i.name, true));
        }
    }
    if (!catalogue.hasTable(u"FTFATURA"_qs))
        CreateTables(db);
    // The service invoices of a list of files are read by the files' numbers.
    const Index serviceInvoices{u"FTFATURA"_qs, u"EMB_FTFATURA_FTDOSYANO_IDX"_qs, {u"FTDOSYANO"_qs}};
    if (!catalogue.hasIndex(serviceInvoices.table, serviceInvoices.name))
        db.exec(Ddl::createIndex(db.dialect(), serviceInvoices, serviceInvoices.name, true));
    tx.commit();
}

} // namespace Schema
