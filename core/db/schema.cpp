/*
 * Describes tables, columns and changes as plain values and turns them into SQL text for SQLite or
 * SQL Server; nothing here runs a statement. The helpers build columns and changes for the table
 * lists, findTable() and Table::column() look them up, and the Ddl functions write one statement
 * or batch from them. The server's texts for tables, columns and indexes test for existence
 * themselves, whereas the SQLite ones do not, so there the caller has to know the current state.
 * An empty string from widenColumn() means nothing to run, from withTextCollation() a statement
 * that could not be read.
 */
#include "core/db/schema.h"

#include <QSet>

namespace Schema {

// ---- Column and change helpers ----------------------------------------------

Column Column::notNull() const
{
    // Works on a copy, as the other modifiers do, so calls can be chained on a temporary, as in
    // varchar("KeyValue", 100).notNull().ignoringCase(), and the source column stays unchanged.
    Column c = *this;
    c.required = true;
    return c;
}

// The literal goes into the DDL as it is, so text must arrive already quoted as SQL. Only
// columnDefinition() reads it; addColumn() takes its default as a separate argument.
Column Column::withDefault(const QString &literal) const
{
    Column c = *this;
    c.defaultValue = literal;
    return c;
}

// Keeps the column out of createdColumns(), and so out of CREATE TABLE, while Table::column()
// still finds it.
Column Column::addedByUpgrade() const
{
    Column c = *this;
    c.upgradeAdded = true;
    return c;
}

// Takes effect on SQLite only, where textCollation() then picks NOCASE; the server keeps its own
// collation.
Column Column::ignoringCase() const
{
    Column c = *this;
    c.caseless = true;
    return c;
}

namespace {
// size is the length of a varchar but the precision of a numeric; types that use neither pass 0.
Column make(const QString &name, Type type, int size, int scale, const QString &caption)
{
    Column c;
    c.name = name;
    c.type = type;
    c.size = size;
    c.scale = scale;
    c.caption = caption;
    return c;
}
} // namespace

Column identity(const QString &name)
{
    Column c = make(name, Type::Identity, 0, 0, {});
    c.required = true;
    return c;
}
Column integer(const QString &name, const QString &caption) { return make(name, Type::Integer, 0, 0, caption); }
Column varchar(const QString &name, int length, const QString &caption)
{
    return make(name, Type::Varchar, length, 0, caption);
}
Column numeric(const QString &name, int precision, int scale, const QString &caption)
{
    return make(name, Type::Numeric, precision, scale, caption);
}
Column dateTime(const QString &name, const QString &caption) { return make(name, Type::DateTime, 0, 0, caption); }
Column bit(const QString &name, const QString &caption) { return make(name, Type::Bit, 0, 0, caption); }
Column ntext(const QString &name, const QString &caption) { return make(name, Type::NText, 0, 0, caption); }
Column image(const QString &name, const QString &caption) { return make(name, Type::Image, 0, 0, caption); }

// Carries just the name and a default for rows already present; the type has to be looked up in
// the table's column list.
Change add(const QString &column, const QString &defaultValue)
{
    Change c;
    c.kind = Change::Add;
    c.column = column;
    c.defaultValue = defaultValue;
    return c;
}

// For a column that was first added with a definition other than today's. The full column travels
// in `as`, and its name is repeated so that both kinds of Add can be matched by name.
Change addAs(const Column &column)
{
    Change c;
    c.kind = Change::Add;
    c.column = column.name;
    c.as = column;
    return c;
}

Change drop(const QString &column)
{
    Change c;
    c.kind = Change::Drop;
    c.column = column;
    return c;
}

// oldLength is a condition, not a note: widenColumn() alters the column only while it still has
// that length.
Change widen(const QString &column, int oldLength, int newLength)
{
    Change c;
    c.kind = Change::Widen;
    c.column = column;
    c.oldLength = oldLength;
    c.newLength = newLength;
    return c;
}

Change taxCodeColumns()
{
    Change c;
    c.kind = Change::TaxCodeColumns;
    return c;
}

// Ignores case, as both databases do for column names in SQL. The pointer leads into the table's
// own list, so it holds only while the Table lives and its columns are not changed; an unknown
// name gives null.
const Column *Table::column(const QString &n) const
{
    for (const Column &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QList<Column> Table::createdColumns() const
{
    QList<Column> out;
    for (const Column &c : columns)
        if (!c.upgradeAdded)
            out << c;
    return out;
}

const QStringList &taxCodes()
{
    static const QStringList codes = {u"10"_qs, u"19"_qs, u"20"_qs, u"29"_qs, u"32"_qs, u"33"_qs, u"36"_qs,
                                      u"37"_qs, u"38"_qs, u"39"_qs, u"40"_qs, u"46"_qs, u"49"_qs, u"50"_qs,
                                      u"51"_qs, u"52"_qs, u"59"_qs, u"60"_qs, u"69"_qs, u"70"_qs, u"89"_qs,
                                      u"91"_qs, u"93"_qs, u"95"_qs, u"991"_qs};
    return codes;
}

// Four columns per code: for 10 these are V_MATRAH_10, V_ORAN_10, V_TUTAR_10 and V_TIPI_10. The 25
// codes of taxCodes() therefore make 100 columns.
QList<Column> taxCodeColumnDeclarations(const QString &code)
{
    return {numeric(u"V_MATRAH_"_qs + code, 18, 2), numeric(u"V_ORAN_"_qs + code, 9, 2),
            numeric(u"V_TUTAR_"_qs + code, 18, 2), varchar(u"V_TIPI_"_qs + code, 3)};
}

// Only describes the four additions for one code, in declaration order; executing them is left to
// the caller.
QList<Operation> ParcaVergiRapor_VergiEkle(const QString &code)
{
    QList<Operation> ops;
    for (const Column &c : taxCodeColumnDeclarations(code)) {
        Operation op;
        op.kind = Operation::AddColumn;
        op.table = u"VLQ_ParcaVergiRapor"_qs;
        op.column = c;
        ops << op;
    }
    return ops;
}

const Table *findTable(const QString &name)
{
    // The lists are searched in this order, so if a name stood in two of them the own table would
    // win. The result points into those lists and must not be deleted.
    for (const QList<Table> *list : {&ownTables(), &invoicingTables(), &declarationProductTables()})
        for (const Table &t : *list)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

// ---- DDL ---------------------------------------------------------------------

namespace Ddl {

namespace {
// Doubles embedded quotes, so that O'Neil becomes 'O''Neil' and cannot end the string early.
QString literal(const QString &text)
{
    QString t = text;
    return u'\'' + t.replace(u'\'', u"''"_qs) + u'\'';
}

QString columnDefinition(Dialect d, const Table &t, const Column &c)
{
    const bool sqlite = d == Dialect::Sqlite;
    QString s = quote(d, c.name) + u' ' + columnType(d, c);
    if (!textCollation(d, c).isEmpty())
        s += u" COLLATE "_qs + textCollation(d, c);
    // Identity leaves early: the server's type text already says not null and its key constraint
    // is added by createTable(), while SQLite accepts AUTOINCREMENT only inside the column
    // definition.
    if (c.type == Type::Identity) {
        // The key of an identity table; on SQLite an AUTOINCREMENT rowid, so an
        // id is never handed out twice, as on the server.
        if (sqlite)
            s += u" NOT NULL CONSTRAINT "_qs + quote(d, t.primaryKey) + u" PRIMARY KEY AUTOINCREMENT"_qs;
        return s;
    }
    // The server text spells out null as well, because what an unmarked column becomes there
    // depends on session settings.
    s += c.required ? (sqlite ? u" NOT NULL"_qs : u" not null"_qs) : (sqlite ? QString() : u" null"_qs);
    if (!c.defaultValue.isEmpty())
        s += (sqlite ? u" DEFAULT "_qs : u" default "_qs) + c.defaultValue;
    return s;
}
} // namespace

// Only the closing character needs doubling: a]b becomes [a]]b] on the server, and a"b becomes
// "a""b" on SQLite.
QString quote(Dialect d, const QString &name)
{
    if (d == Dialect::Sqlite) {
        QString n = name;
        return u'"' + n.replace(u'"', u"\"\""_qs) + u'"';
    }
    QString n = name;
    return u'[' + n.replace(u']', u"]]"_qs) + u']';
}

QString columnType(Dialect d, const Column &c)
{
    const bool sqlite = d == Dialect::Sqlite;
    switch (c.type) {
    case Type::Identity:
        // SQLite needs exactly INTEGER here; with int the key would not be the rowid and
        // AUTOINCREMENT would be refused.
        return sqlite ? u"INTEGER"_qs : u"int identity(1,1) not null"_qs;
    case Type::Integer:
        return u"int"_qs;
    case Type::Varchar:
        return u"varchar(%1)"_qs.arg(c.size);
    case Type::Numeric:
        return u"numeric(%1,%2)"_qs.arg(c.size).arg(c.scale);
    case Type::DateTime:
        return u"datetime"_qs;
    case Type::Bit:
        return u"bit"_qs;
    case Type::NText:
        return u"ntext"_qs;
    case Type::Image:
        return sqlite ? u"blob"_qs : u"image"_qs;
    }
    return {};
}

// RTRIM makes SQLite ignore trailing spaces in comparisons, as the server does for varchar. NOCASE
// folds ASCII letters only. An empty result means that no COLLATE clause is written.
QString textCollation(Dialect d, const Column &c)
{
    if (d != Dialect::Sqlite || !c.isText())
        return {};
    return c.caseless ? u"NOCASE"_qs : u"RTRIM"_qs;
}

namespace {
// One significant token of a stored CREATE statement: its span, and whether it
// is an identifier or keyword (bare, or quoted with "", [], ``).
struct Token {
    qsizetype begin = 0;
    qsizetype end = 0; // one past
    QChar first;
};

// Splits the statement into tokens, skipping blanks and comments; false when a
// quote or comment is not closed.
bool tokens(const QString &sql, QList<Token> &out)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto closing = [&](QChar open) -> QChar { return open == u'[' ? u']' : open; };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype e = sql.indexOf(u"*/"_qs, i + 2);
            if (e < 0)
                return false;
            i = e + 2;
        } else if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = closing(c);
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                if (sql.at(j) == close) {
                    // A doubled quote is part of the text, so 'it''s' stays one token. A bracket
                    // has no such escape in SQLite and ends at the first ].
                    if (close != u']' && j + 1 < n && sql.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out << Token{i, j + 1, c};
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
            // Digits count as word characters, but a point does not: 1.5 gives three tokens, which
            // is enough for a caller that looks at parentheses, commas and the ends of
            // definitions.
            qsizetype j = i;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_' || sql.at(j) == u'$'))
                ++j;
            out << Token{i, j, c};
            i = j;
        } else {
            out << Token{i, i + 1, c};
            ++i;
        }
    }
    return true;
}

// Gives the bare name for comparison: "a""b" becomes a"b. A string literal keeps its quotes and so
// cannot equal a keyword.
QString unquoted(const QString &sql, const Token &t)
{
    const QString text = sql.mid(t.begin, t.end - t.begin);
    if (t.first == u'"' || t.first == u'[' || t.first == u'`') {
        QString inner = text.mid(1, text.size() - 2);
        if (t.first != u'[')
            inner.replace(QString(2, t.first), QString(t.first));
        return inner;
    }
    return text;
}
} // namespace

// Writes the CREATE statement for a copy of a table under newName, with COLLATE RTRIM added to the
// given columns and the rest of the definitions kept as stored. For column b, CREATE TABLE t (a
// int, b varchar(5)) gives CREATE TABLE "n" (a int, b varchar(5) COLLATE RTRIM).
QString withTextCollation(const QString &createSql, const QStringList &columns, const QString &newName)
{
    QList<Token> toks;
    if (!tokens(createSql, toks))
        return {};
    // CREATE TABLE [IF NOT EXISTS] name ( definitions ) [options]
    qsizetype open = -1;
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (toks[i].first == u'(' && toks[i].end - toks[i].begin == 1) {
            open = i;
            break;
        }
    }
    // CREATE, TABLE and a name make at least three tokens before the parenthesis. Without one,
    // open is still -1 and the statement is refused too.
    if (open < 3 || unquoted(createSql, toks[0]).compare(u"CREATE"_qs, Qt::CaseInsensitive) != 0)
        return {};
    QSet<QString> wanted;
    for (const QString &c : columns)
        wanted.insert(c.toLower());
    // These words open a table constraint only when bare; a column quoted as "check" is still a
    // column.
    static const QSet<QString> tableConstraints = {u"constraint"_qs, u"primary"_qs, u"foreign"_qs, u"unique"_qs,
                                                   u"check"_qs};
    // Positions (one past the last token of a definition) where the collation goes.
    QList<qsizetype> inserts;
    int depth = 0;
    qsizetype partStart = open + 1;
    qsizetype close = -1;
    for (qsizetype i = open + 1; i < toks.size() && close < 0; ++i) {
        const Token &t = toks[i];
        const bool single = t.end - t.begin == 1;
        // Decided before depth changes, so the comma in numeric(18,2), at depth 1, ends nothing,
        // while the parenthesis closing the whole list is met at depth 0 and ends the last
        // definition.
        const bool endsPart = single && depth == 0 && (t.first == u',' || t.first == u')');
        if (single && t.first == u'(')
            ++depth;
        else if (single && t.first == u')' && depth > 0)
            --depth;
        if (!endsPart)
            continue;
        if (i > partStart) {
            const Token &head = toks[partStart];
            const bool bare = head.first != u'"' && head.first != u'[' && head.first != u'`';
            const QString name = unquoted(createSql, head).toLower();
            // The clause goes right after the last token, ahead of any comment before the comma;
            // behind a -- comment it would be swallowed.
            if (!(bare && tableConstraints.contains(name)) && wanted.contains(name))
                inserts << toks[i - 1].end;
        }
        partStart = i + 1;
        if (t.first == u')')
            close = i;
    }
    if (close < 0)
        return {};
    QString out = createSql;
    // Works from the back, since each insertion moves the text after it by 14 characters and would
    // spoil the later positions.
    for (qsizetype k = inserts.size() - 1; k >= 0; --k)
        out.insert(inserts[k], u" COLLATE RTRIM"_qs);
    // Everything before the definitions becomes CREATE TABLE with the new name.
    return u"CREATE TABLE "_qs + quote(Dialect::Sqlite, newName) + u' ' + out.mid(toks[open].begin);
}

QString createTable(Dialect d, const Table &t)
{
    const bool sqlite = d == Dialect::Sqlite;
    QStringList parts;
    bool keyInline = false;
    for (const Column &c : t.createdColumns()) {
        parts << columnDefinition(d, t, c);
        keyInline = keyInline || (sqlite && c.type == Type::Identity);
    }
    // When the key already stands in the identity column, a second primary key would make SQLite
    // reject the statement.
    if (!keyInline)
        parts << u"constraint %1 primary key (%2)"_qs.arg(quote(d, t.primaryKey), quote(d, t.keyColumn));
    for (const ForeignKey &fk : t.foreignKeys) {
        parts << u"constraint %1 foreign key (%2) references %3 (%4)"_qs.arg(
            quote(d, fk.name), quote(d, fk.column),
            sqlite ? quote(d, fk.parentTable) : u"[dbo]."_qs + quote(d, fk.parentTable), quote(d, fk.parentColumn));
    }
    if (sqlite)
        return u"CREATE TABLE "_qs + quote(d, t.name) + u" ("_qs + parts.join(u", "_qs) + u')';
    return u"if not exists (select 1 from sysobjects where id = object_id(%1) and type = 'U') create table [dbo].%2 ("_qs
               .arg(literal(t.name), quote(d, t.name))
        + parts.join(u", "_qs) + u')';
}

// The default comes from the argument; c.defaultValue is not read. A required column needs one if
// the table has rows, and SQLite refuses ADD COLUMN with NOT NULL without a non-null default.
QString addColumn(Dialect d, const QString &table, const Column &c, const QString &defaultValue)
{
    if (d == Dialect::Sqlite) {
        QString s = u"ALTER TABLE %1 ADD COLUMN %2 %3"_qs.arg(quote(d, table), quote(d, c.name), columnType(d, c));
        if (!textCollation(d, c).isEmpty())
            s += u" COLLATE "_qs + textCollation(d, c);
        if (c.required)
            s += u" NOT NULL"_qs;
        if (!defaultValue.isEmpty())
            s += u" DEFAULT "_qs + defaultValue; // existing rows read the default
        return s;
    }
    QString s = u"if not exists (select 1 from syscolumns where name = %1 and id = object_id(%2)) alter table [dbo].%3 add %4 %5 %6"_qs
                    .arg(literal(c.name), literal(table), quote(d, table), quote(d, c.name), columnType(d, c),
                         c.required ? u"not null"_qs : u"null"_qs);
    // Without "with values", existing rows of a nullable column would get null instead of the
    // default.
    if (!defaultValue.isEmpty())
        s += u" default "_qs + defaultValue + u" with values"_qs;
    return s;
}

QString dropColumn(Dialect d, const QString &table, const QString &column)
{
    if (d == Dialect::Sqlite)
        return u"ALTER TABLE %1 DROP COLUMN %2"_qs.arg(quote(d, table), quote(d, column));
    const QString t = literal(table);
    const QString c = literal(column);
    // The server will not drop a column while a default constraint hangs on it, and that name may
    // be generated, so it is looked up first; with no default @sql stays null and is skipped. The
    // table name inside the N'...' string has its quotes doubled.
    return u"if exists (select 1 from syscolumns where name = %1 and id = object_id(%2))\n"
           "begin\n"
           "declare @sql nvarchar(400);\n"
           "select @sql = N'alter table [dbo].%3 drop constraint ' + quotename(d.name) from sys.default_constraints d"
           " where d.parent_object_id = object_id(%2) and d.parent_column_id = columnproperty(object_id(%2), %1, 'ColumnId');\n"
           "if @sql is not null exec sp_executesql @sql;\n"
           "alter table [dbo].%3 drop column %4;\n"
           "end"_qs.arg(c, t, quote(d, table).replace(u'\'', u"''"_qs), quote(d, column));
}

QString widenColumn(Dialect d, const QString &table, const QString &column, int oldLength, int newLength)
{
    // SQLite does not enforce the length of a varchar, so there is nothing to alter.
    if (d == Dialect::Sqlite)
        return {};
    // The length test lets the change run once: after 2 to 3 it no longer matches, and a column of
    // another length is left alone. The altered column allows null.
    return u"if exists (select 1 from syscolumns where name = %1 and id = object_id(%2) and length = %3) alter table [dbo].%4 alter column %5 varchar(%6) null"_qs
        .arg(literal(column), literal(table))
        .arg(oldLength)
        .arg(quote(d, table), quote(d, column))
        .arg(newLength);
}

QString createIndex(Dialect d, const Index &i, const QString &physicalName, bool withOptions)
{
    QStringList cols;
    for (const QString &c : i.columns)
        cols << quote(d, c) + u" ASC"_qs;
    const QString columnList = cols.join(u',');
    if (d == Dialect::Sqlite)
        return u"CREATE INDEX %1 ON %2 (%3)"_qs.arg(quote(d, physicalName), quote(d, i.table), columnList);
    const QString create = u" CREATE NONCLUSTERED INDEX %1 ON [dbo].%2 (%3)"_qs.arg(quote(d, physicalName),
                                                                                     quote(d, i.table), columnList);
    // withOptions changes only the server text. Both forms look for the name together with the
    // table, since a server index name is unique only within its table.
    if (withOptions)
        return u"if not exists (select 1 from sys.indexes where type > 0 and name = %1 and object_name(object_id) = %2)"_qs
                   .arg(literal(physicalName), literal(i.table))
            + create
            + u" WITH (PAD_INDEX  = OFF, STATISTICS_NORECOMPUTE  = OFF, SORT_IN_TEMPDB = OFF, IGNORE_DUP_KEY = OFF,"
              " DROP_EXISTING = OFF, ONLINE = OFF, ALLOW_ROW_LOCKS  = ON, ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]"_qs;
    return u"if not exists (select name from sysindexes where name = %1 and object_name(id) = %2)"_qs.arg(
               literal(physicalName), literal(i.table))
        + create + u" ON [PRIMARY]"_qs;
}

// The number of values to bind differs: SQLite takes KODU and ADI, the server KODU, ADI and KODU
// again. OR IGNORE skips a repeated code only where a unique constraint covers it.
QString insertPlant(Dialect d)
{
    if (d == Dialect::Sqlite)
        return u"INSERT OR IGNORE INTO VLQ_PLANT (KODU, ADI, IPTAL) VALUES (?, ?, 0)"_qs;
    // The key-range lock keeps two workstations starting together from
    // inserting the same code.
    return u"insert into VLQ_PLANT (KODU, ADI, IPTAL) select ?, ?, 0 where not exists"
           " (select 1 from VLQ_PLANT with (updlock, holdlock) where KODU = ?)"_qs;
}

QString physicalIndexName(Dialect d, const Index &i)
{
    if (d != Dialect::Sqlite)
        return i.name;
    for (const Index &other : indexes()) {
        if (other.name.compare(i.name, Qt::CaseInsensitive) != 0)
            continue;
        if (other.table.compare(i.table, Qt::CaseInsensitive) == 0)
            return i.name; // the first index of that name keeps it
        return i.table + u'_' + i.name;
    }
    return i.name;
}

} // namespace Ddl
} // namespace Schema
