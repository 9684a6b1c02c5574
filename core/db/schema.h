#pragma once
// The database schema as data.
//
// Every table the program creates is declared once (columns with their kind,
// size, nullability and default, the named primary key, foreign keys and the
// display captions of the named queries), together with the ordered column
// changes that bring a table of an older build to the current shape, and the
// indexes. Each dialect renders its own DDL from these declarations; nothing
// else writes DDL.
//
// At every start createAndUpgrade() reads the catalogue once, works out what
// is missing and issues only that: a current database costs a few catalogue
// reads and no change.

#include "core/db/database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace Schema {

enum class Type { Identity, Integer, Varchar, Numeric, DateTime, Bit, NText, Image };

struct Column {
    QString name;
    Type type = Type::Integer;
    int size = 0;  // varchar length in characters, numeric precision
    int scale = 0; // numeric digits after the point
    bool required = false;
    QString defaultValue; // SQL literal written into the CREATE statement
    QString caption;      // display caption in the named query over the table
    bool upgradeAdded = false; // not in the CREATE statement: a column change adds it
    bool caseless = false;     // compares and sorts without regard to ASCII case on SQLite too

    Column notNull() const;
    Column withDefault(const QString &literal) const;
    Column addedByUpgrade() const;
    // A text column searched by prefix with LIKE: on SQLite the NOCASE
    // collation, so that an index on it serves the (ASCII case-blind) LIKE as
    // the server's case-insensitive collation does.
    Column ignoringCase() const;
    bool isVarchar() const { return type == Type::Varchar; }
    bool isText() const { return type == Type::Varchar || type == Type::NText; }
};

Column identity(const QString &name);
Column integer(const QString &name, const QString &caption = {});
Column varchar(const QString &name, int length, const QString &caption = {});
Column numeric(const QString &name, int precision, int scale, const QString &caption = {});
Column dateTime(const QString &name, const QString &caption = {});
Column bit(const QString &name, const QString &caption = {});
Column ntext(const QString &name, const QString &caption = {});
Column image(const QString &name, const QString &caption = {});

struct ForeignKey {
    QString name;
    QString column;
    QString parentTable;
    QString parentColumn;
};

// One column change of a table's upgrade list, in declaration form.
struct Change {
    enum Kind { Add, Drop, Widen, TaxCodeColumns };
    Kind kind = Add;
    QString column;
    QString defaultValue;    // Add: written into existing rows and kept as the column default
    std::optional<Column> as; // Add: a type other than the table's declaration
    int oldLength = 0;       // Widen: only a column of exactly this length changes
    int newLength = 0;
};

Change add(const QString &column, const QString &defaultValue = {});
Change addAs(const Column &column);
Change drop(const QString &column);
Change widen(const QString &column, int oldLength, int newLength);
// The four columns of every tax code of the per-part tax report, code by code.
Change taxCodeColumns();

struct Table {
    QString name;
    QString primaryKey; // constraint name
    QString keyColumn;
    QList<Column> columns; // in order, the ones a change adds included
    QList<ForeignKey> foreignKeys;
    QList<Change> changes;

    const Column *column(const QString &name) const;
    // The columns of the CREATE statement.
    QList<Column> createdColumns() const;
};

struct Index {
    QString table;
    QString name;
    QStringList columns; // ascending
};

// A flattened column operation of the start-up's upgrade list.
struct Operation {
    enum Kind { AddColumn, DropColumn, WidenColumn };
    Kind kind = AddColumn;
    QString table;
    Column column; // AddColumn: the full column; otherwise only its name matters
    QString defaultValue;
    int oldLength = 0;
    int newLength = 0;
};

struct PlantRow {
    QString code;
    QString name;
};

// ---- The declarations -------------------------------------------------------

// The own tables in creation order (every referenced table comes first).
const QList<Table> &ownTables();
// The column operations of the start-up, in the order they run.
const QList<Operation> &upgradeOperations();
// The indexes of the start-up, in the order they are created.
const QList<Index> &indexes();
// Indexes the embedded database gets besides: look-ups that SQL Server's
// plans answer without an index (by hashing) would read a whole table there.
const QList<Index> &embeddedIndexes();
// The rows the plant table gets when it is empty.
const QList<PlantRow> &defaultPlants();
// The tax codes of the per-part tax report, in column order.
const QStringList &taxCodes();
// The four per-tax-code columns of one tax code.
QList<Column> taxCodeColumnDeclarations(const QString &code);
QList<Operation> ParcaVergiRapor_VergiEkle(const QString &code);

// The declaration product's invoicing family, in creation order.
const QList<Table> &invoicingTables();
// The declaration product's tables the program reads and writes (embedded mode).
const QList<Table> &declarationProductTables();

// A declared table of any of the lists above, or nullptr.
const Table *findTable(const QString &name);

// ---- DDL of one dialect ----------------------------------------------------

namespace Ddl {
QString quote(Dialect d, const QString &name);
QString columnType(Dialect d, const Column &c);
// The collation a text column gets: on SQLite the built-in RTRIM, so that
// trailing blanks never matter for "=" (as on SQL Server, which always pads),
// or NOCASE for a column declared ignoringCase(); empty for other columns and
// on SQL Server, whose columns keep the database's.
QString textCollation(Dialect d, const Column &c);
// SQLite: a table's stored CREATE statement with the RTRIM collation added to
// the named columns (names compared without regard to case) and the table
// renamed; everything else (types, keys, constraints, defaults) stays as
// written. Empty when the statement cannot be read.
QString withTextCollation(const QString &createSql, const QStringList &columns, const QString &newName);
// The CREATE statement with its primary key and foreign keys inside, so a
// table never exists without its keys.
QString createTable(Dialect d, const Table &t);
// KolonEkle / KolonEkleVarsayilan: a column added with its default written into existing rows.
QString addColumn(Dialect d, const QString &table, const Column &c, const QString &defaultValue);
// KolonSil: the column's default constraint goes first, so the drop is not refused.
QString dropColumn(Dialect d, const QString &table, const QString &column);
// KolonBoyuDegistir; empty on SQLite, which cannot change a column's declared
// type in place and does not enforce varchar lengths anyway.
QString widenColumn(Dialect d, const QString &table, const QString &column, int oldLength, int newLength);
// IndexOlustur: the statement with the index options, and the plain fallback.
QString createIndex(Dialect d, const Index &i, const QString &physicalName, bool withOptions);
// Inserts one default plant unless its code is there: ?, ? are code and name.
QString insertPlant(Dialect d);
// The name an index has in the database. SQLite index names are unique per
// database, so a name that an earlier index of another table already uses
// gets the table's name in front.
QString physicalIndexName(Dialect d, const Index &i);
}

// ---- Start-up ----------------------------------------------------------------

// Embedded mode and test fixtures only: the declaration product's tables the
// system reads and writes (only the columns it uses), created where missing.
void createDeclarationProductTables(Database &db);
// Start-up steps 5 to 8 in their order, then the search keys of the journal's
// messages when their table is new; throws DbError when the server refuses a statement.
void createAndUpgrade(Database &db);
// Adds a column to a table when the table exists and lacks it.
void KolonEkle(Database &db, const QString &table, const Column &column);

} // namespace Schema
