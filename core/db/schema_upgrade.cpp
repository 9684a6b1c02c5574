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

namespace Schema {

namespace {

struct Step {
    enum Kind { Statement, Index, Plant };
    Kind kind = Statement;
    QString sql;
    QString fallback; // Index: the statement without options, tried when the first is refused
    Binds binds;
};

const QString PlantTable = u"VLQ_PLANT"_qs;

int plantRowCount(Database &db, const Catalogue &catalogue)
{
    if (!catalogue.hasTable(PlantTable))
        return 0;
    return db.scalar(u"SELECT COUNT(*) FROM VLQ_PLANT"_qs).toInt();
}

QList<Step> plan(Dialect d, Catalogue &catalogue, int plantRows)
{
    QList<Step> steps;
    auto statement = [&](const QString &sql) {
        if (!sql.isEmpty())
            steps << Step{Step::Statement, sql, {}, {}};
    };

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
        }
    }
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
    QList<Step> steps = plan(db.dialect(), catalogue, plantRowCount(db, catalogue));
    if (steps.isEmpty())
        return;
    if (!db.isSqlite()) {
        execute(db, steps);
        return;
    }
    // Another program on the same file may have upgraded it meanwhile: plan
    // again once the write lock is held.
    TransactionGuard tx(db);
    catalogue = Catalogue::read(db);
    steps = plan(db.dialect(), catalogue, plantRowCount(db, catalogue));
    execute(db, steps);
    tx.commit();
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
    for (const Table &t : declarationProductTables())
        if (!catalogue.hasTable(t.name))
            db.exec(Ddl::createTable(db.dialect(), t));
    if (!catalogue.hasTable(u"FTFATURA"_qs))
        CreateTables(db);
    tx.commit();
}

} // namespace Schema
