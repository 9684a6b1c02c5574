// The DDL that the SQL Server dialect renders, checked as text: there is no
// server in the test run.

#include "core/db/schema.h"
#include "core/db/schema_catalogue.h"

#include <QSet>
#include <QTest>

using namespace Schema;

// Compares the SQL text that the Ddl functions and the planner produce with literal expectations.
// The slots ending in _data fill tables of rendered and expected text, and their partners compare
// one row at a time. Other tests check the declared tables and indexes against each other, then
// let plannedStatements bring a Catalogue up to date and look at the statements it returns. The
// class has no fields: each test builds its own catalogue or set and depends on no other test.
// Some rows pick an index by its position in indexes(), so reordering that list affects them.
class TestSchemaDdl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs the two by name: it calls sqlServer_data() first and then sqlServer() once for
    // each row, so a rename has to change both.
    void sqlServer_data();
    void sqlServer();
    void sqliteIndexNamesAreUniquePerDatabase();
    void declarationsAreConsistent();
    void sqlServerRunOnAnEmptyDatabaseThenNothing();
    void sqlServerAddThenWidenInOneRun();
    void textColumnsOfBothDialects_data();
    void textColumnsOfBothDialects();
    void storedStatementGetsTheCollation_data();
    void storedStatementGetsTheCollation();
};

void TestSchemaDdl::sqlServer_data()
{
    QTest::addColumn<QString>("rendered");
    QTest::addColumn<QString>("expected");
    const Dialect d = Dialect::SqlServer;
    // Taken by position because the index name alone is ambiguous: entries 15 and 16 share it on
    // different tables. The check below returns from this function on a mismatch, before any row
    // is added.
    const Index messageTime = indexes().at(16);
    QCOMPARE(messageTime.table, u"VLQ_Message"_qs);

    QTest::newRow("table with its keys")
        << Ddl::createTable(d, *findTable(u"VLQ_Partners"_qs))
        << u"if not exists (select 1 from sysobjects where id = object_id('VLQ_Partners') and type = 'U') "
           "create table [dbo].[VLQ_Partners] ([PartnersID] int identity(1,1) not null, [InvoiceID] int "
           "null, [partnerType] varchar(4) null, [addrNo] varchar(15) null, [addrName] varchar(40) null, "
           "[addrSreet] varchar(80) null, [addrCity] varchar(80) null, [addrCtry] varchar(3) null, "
           "[addrState] varchar(10) null, [addrZip] varchar(10) null, [addrRelation] varchar(1) null, "
           "[deleted] bit null, constraint [PK_VLQ_PARTNERS] primary key ([PartnersID]), constraint "
           "[FK_VLQ_PART_REFERENCE_VLQ_INVO] foreign key ([InvoiceID]) references [dbo].[VLQ_Invoice] "
           "([InvoiceID]))"_qs;
    QTest::newRow("code table")
        << Ddl::createTable(d, *findTable(u"VLQ_PLANT"_qs))
        << u"if not exists (select 1 from sysobjects where id = object_id('VLQ_PLANT') and type = 'U') "
           "create table [dbo].[VLQ_PLANT] ([KODU] varchar(4) not null, [ADI] varchar(120) null, [IPTAL] "
           "bit null, constraint [PK_VLQ_PLANT] primary key ([KODU]))"_qs;
    // "with values" matters because the column is nullable: without it SQL Server would leave the
    // existing rows null and use the default for later inserts only.
    QTest::newRow("added column with default")
        << Ddl::addColumn(d, u"VLQ_Invoice"_qs, bit(u"fromCustomer"_qs), u"0"_qs)
        << u"if not exists (select 1 from syscolumns where name = 'fromCustomer' and id = "
           "object_id('VLQ_Invoice')) alter table [dbo].[VLQ_Invoice] add [fromCustomer] bit null default 0 "
           "with values"_qs;
    // The default is passed as finished SQL text, so a string value brings its own quotes: '0'
    // here, against the bare 0 of the bit column above.
    QTest::newRow("added text column with default")
        << Ddl::addColumn(d, u"VLQ_InvoiceLine"_qs, varchar(u"subjectToHandling"_qs, 1), u"'0'"_qs)
        << u"if not exists (select 1 from syscolumns where name = 'subjectToHandling' and id = "
           "object_id('VLQ_InvoiceLine')) alter table [dbo].[VLQ_InvoiceLine] add [subjectToHandling] "
           "varchar(1) null default '0' with values"_qs;
    // The two numbers are the old and the new length. The old one, 2, becomes the guard "length =
    // 2" and the new one, 3, the type varchar(3), so repeating the statement after the widening
    // does nothing.
    QTest::newRow("widening")
        << Ddl::widenColumn(d, u"VLQ_Invoice"_qs, u"pBFtradeCountry"_qs, 2, 3)
        << u"if exists (select 1 from syscolumns where name = 'pBFtradeCountry' and id = "
           "object_id('VLQ_Invoice') and length = 2) alter table [dbo].[VLQ_Invoice] alter column "
           "[pBFtradeCountry] varchar(3) null"_qs;
    // SQL Server refuses to drop a column while a default constraint depends on it, and that
    // constraint may carry a generated name. The batch therefore looks the name up first. With no
    // default @sql stays null and the exec is skipped.
    QTest::newRow("dropped column with its default")
        << Ddl::dropColumn(d, u"VLQ_Invoice"_qs, u"TestProd"_qs)
        << u"if exists (select 1 from syscolumns where name = 'TestProd' and id = object_id('VLQ_Invoice'))\n"
           "begin\n"
           "declare @sql nvarchar(400);\n"
           "select @sql = N'alter table [dbo].[VLQ_Invoice] drop constraint ' + quotename(d.name) from sys.default_constraints d where d.parent_object_id = object_id('VLQ_Invoice') and d.parent_column_id = columnproperty(object_id('VLQ_Invoice'), 'TestProd', 'ColumnId');\n"
           "if @sql is not null exec sp_executesql @sql;\n"
           "alter table [dbo].[VLQ_Invoice] drop column [TestProd];\n"
           "end"_qs;
    // The last argument selects the form with the option list, whose guard reads sys.indexes;
    // "type > 0" leaves out the heap entry. The doubled spaces in the options are part of the
    // compared text.
    QTest::newRow("index")
        << Ddl::createIndex(d, messageTime, Ddl::physicalIndexName(d, messageTime), true)
        << u"if not exists (select 1 from sys.indexes where type > 0 and name = 'INVMESSAGETIME_IDX' and "
           "object_name(object_id) = 'VLQ_Message') CREATE NONCLUSTERED INDEX [INVMESSAGETIME_IDX] ON "
           "[dbo].[VLQ_Message] ([MessageTime] ASC) WITH (PAD_INDEX  = OFF, STATISTICS_NORECOMPUTE  = OFF, "
           "SORT_IN_TEMPDB = OFF, IGNORE_DUP_KEY = OFF, DROP_EXISTING = OFF, ONLINE = OFF, ALLOW_ROW_LOCKS  "
           "= ON, ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]"_qs;
    // With false the option list goes and the guard reads the older sysindexes view, where the
    // table id column is called id.
    QTest::newRow("index without options")
        << Ddl::createIndex(d, messageTime, Ddl::physicalIndexName(d, messageTime), false)
        << u"if not exists (select name from sysindexes where name = 'INVMESSAGETIME_IDX' and "
           "object_name(id) = 'VLQ_Message') CREATE NONCLUSTERED INDEX [INVMESSAGETIME_IDX] ON "
           "[dbo].[VLQ_Message] ([MessageTime] ASC) ON [PRIMARY]"_qs;
    // Relies on this index being the last one declared, so appending another to indexes() changes
    // what this row renders.
    const Index userRows = indexes().last();
    QTest::newRow("index of a user's report rows")
        << Ddl::createIndex(d, userRows, Ddl::physicalIndexName(d, userRows), true)
        << u"if not exists (select 1 from sys.indexes where type > 0 and name = 'PVRKULLANICIID_IDX' and "
           "object_name(object_id) = 'VLQ_ParcaVergiRapor') CREATE NONCLUSTERED INDEX [PVRKULLANICIID_IDX] ON "
           "[dbo].[VLQ_ParcaVergiRapor] ([KullaniciID] ASC) WITH (PAD_INDEX  = OFF, STATISTICS_NORECOMPUTE  = OFF, "
           "SORT_IN_TEMPDB = OFF, IGNORE_DUP_KEY = OFF, DROP_EXISTING = OFF, ONLINE = OFF, ALLOW_ROW_LOCKS  "
           "= ON, ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]"_qs;
    // The placeholders bind in the order code, name, code again. The updlock and holdlock hints
    // hold the searched key range, so two sessions starting together cannot both find the plant
    // missing and insert it twice.
    QTest::newRow("default plant")
        << Ddl::insertPlant(d)
        << u"insert into VLQ_PLANT (KODU, ADI, IPTAL) select ?, ?, 0 where not exists (select 1 from "
           "VLQ_PLANT with (updlock, holdlock) where KODU = ?)"_qs;
}

void TestSchemaDdl::sqlServer()
{
    QFETCH(QString, rendered);
    QFETCH(QString, expected);
    QCOMPARE(rendered, expected);
}

// SQLite keeps index names in one namespace for the whole database, while SQL Server scopes them
// to the table. A name declared for two tables therefore needs a different physical name on SQLite
// only.
void TestSchemaDdl::sqliteIndexNamesAreUniquePerDatabase()
{
    QSet<QString> names;
    // Lowered because SQLite compares identifiers without regard to case, so names differing only
    // in case would collide. A collision leaves the set smaller than the list.
    for (const Index &i : indexes())
        names << Ddl::physicalIndexName(Dialect::Sqlite, i).toLower();
    QCOMPARE(names.size(), indexes().size());
    // Of the two entries sharing a name, the first keeps it bare and the second gets its table
    // name in front; SQL Server keeps the bare name for the second as well.
    QCOMPARE(Ddl::physicalIndexName(Dialect::Sqlite, indexes().at(15)), u"INVMESSAGETIME_IDX"_qs);
    QCOMPARE(Ddl::physicalIndexName(Dialect::Sqlite, indexes().at(16)), u"VLQ_Message_INVMESSAGETIME_IDX"_qs);
    QCOMPARE(Ddl::physicalIndexName(Dialect::SqlServer, indexes().at(16)), u"INVMESSAGETIME_IDX"_qs);
}

void TestSchemaDdl::declarationsAreConsistent()
{
    // Every change names a declared column (or brings its own type), every
    // foreign key and index names declared tables and columns, and every
    // parent table is created before its children.
    QSet<QString> created;
    for (const QList<Table> *list : {&ownTables(), &invoicingTables()}) {
        // Cleared for each list, so a foreign key may only point to a parent within its own list,
        // not to a table of the other one.
        created.clear();
        for (const Table &t : *list) {
            QVERIFY2(t.column(t.keyColumn), qPrintable(t.name));
            for (const ForeignKey &fk : t.foreignKeys) {
                // The table's own name is added only after its keys are checked, so a key to the
                // table itself fails too. A failure returns here, before the next line
                // dereferences the looked-up parent.
                QVERIFY2(created.contains(fk.parentTable), qPrintable(fk.name));
                QVERIFY2(findTable(fk.parentTable)->column(fk.parentColumn), qPrintable(fk.name));
                QVERIFY2(t.column(fk.column), qPrintable(fk.name));
            }
            for (const Change &c : t.changes)
                if (c.kind == Change::Add)
                    QVERIFY2(c.as || t.column(c.column), qPrintable(t.name + u'.' + c.column));
            // A column marked upgradeAdded needs an operation in upgradeOperations() with the same
            // table and column name; without one, existing databases would not receive it.
            for (const Column &c : t.columns)
                if (c.upgradeAdded) {
                    bool added = false;
                    for (const Operation &op : upgradeOperations())
                        added = added || (op.table == t.name && op.column.name == c.name);
                    QVERIFY2(added, qPrintable(t.name + u'.' + c.name));
                }
            created << t.name;
        }
    }
    for (const Index &i : indexes())
        for (const QString &c : i.columns)
            QVERIFY2(findTable(i.table)->column(c), qPrintable(i.name));
    // Fixed totals, so that losing or adding a declaration is noticed; a deliberate new index or
    // foreign key has to change the number here.
    QCOMPARE(indexes().size(), 28);
    int foreignKeys = 0;
    for (const Table &t : invoicingTables())
        foreignKeys += t.foreignKeys.size();
    QCOMPARE(foreignKeys, 14);
}

// Starts from an empty catalogue and relies on plannedStatements recording its own statements in
// it, which is why the second call can use the same object.
void TestSchemaDdl::sqlServerRunOnAnEmptyDatabaseThenNothing()
{
    Catalogue catalogue;
    const QStringList first = plannedStatements(Dialect::SqlServer, catalogue, 0);
    // Counts statements that contain the text anywhere, not occurrences. The text cannot be
    // matched at the start, because the create and alter statements open with an "if" guard.
    auto count = [&](const QString &start) {
        return std::count_if(first.cbegin(), first.cend(), [&](const QString &s) { return s.contains(start); });
    };
    QCOMPARE(count(u") create table [dbo]."_qs), 48);
    QCOMPARE(count(u"CREATE NONCLUSTERED INDEX"_qs), 28);
    // The last argument of plannedStatements decides the plants: 0 gives seven inserts here, and 7
    // in the second call gives none.
    QCOMPARE(count(u"insert into VLQ_PLANT"_qs), 7);
    // Only the columns the CREATE statements lack are added ...
    QCOMPARE(count(u" add ["_qs), 2 + 1 + 4 + 1 + 3);
    // ... and the server widens the service addresses that the CREATE gives 255.
    QCOMPARE(count(u" alter column "_qs), 6);
    QVERIFY(first.contains(Ddl::widenColumn(Dialect::SqlServer, u"VLQ_SABITLER"_qs, u"WSA_CBFEE"_qs, 255, 510)));

    // The catalogue now is the current shape: a second start issues nothing.
    QCOMPARE(plannedStatements(Dialect::SqlServer, catalogue, 7), QStringList());
}

// Ages an up-to-date catalogue by hand and expects exactly the repairs, in order. The list is
// compared as a whole, so an extra, missing or moved statement fails.
void TestSchemaDdl::sqlServerAddThenWidenInOneRun()
{
    Catalogue catalogue;
    // Run only for its effect on the catalogue, which then describes the current shape; the
    // statements are not needed.
    plannedStatements(Dialect::SqlServer, catalogue, 0);
    catalogue.noteDroppedColumn(u"VLQ_PreDeclarationLine"_qs, u"coo"_qs);
    CatalogueColumn old;
    old.name = u"TestProd"_qs;
    old.type = u"int"_qs;
    catalogue.noteColumn(u"VLQ_Invoice"_qs, old);
    catalogue.noteLength(u"VLQ_Partners"_qs, u"addrCtry"_qs, 2);
    // Widening applies only when the recorded length equals the old length, so 5 must produce no
    // statement; none for partnerType appears in the list below.
    catalogue.noteLength(u"VLQ_Partners"_qs, u"partnerType"_qs, 5); // neither the old nor the new length

    const QStringList run = plannedStatements(Dialect::SqlServer, catalogue, 7);
    // The column coo was missing, so it is added in its old type varchar(2) and then widened from
    // 2 to 3. The second step appears only if the planner notes the added column in the catalogue
    // during the same run.
    QCOMPARE(run, QStringList({
                      Ddl::dropColumn(Dialect::SqlServer, u"VLQ_Invoice"_qs, u"TestProd"_qs),
                      Ddl::widenColumn(Dialect::SqlServer, u"VLQ_Partners"_qs, u"addrCtry"_qs, 2, 3),
                      Ddl::addColumn(Dialect::SqlServer, u"VLQ_PreDeclarationLine"_qs, varchar(u"coo"_qs, 2), {}),
                      Ddl::widenColumn(Dialect::SqlServer, u"VLQ_PreDeclarationLine"_qs, u"coo"_qs, 2, 3),
                  }));
}

void TestSchemaDdl::textColumnsOfBothDialects_data()
{
    QTest::addColumn<QString>("rendered");
    QTest::addColumn<QString>("expected");
    const Table &plant = *findTable(u"VLQ_PLANT"_qs);
    // SQL Server ignores trailing spaces when it compares varchar values, and COLLATE RTRIM gives
    // SQLite the same behaviour: 'A ' equals 'A'. The bit column holds no text and gets no
    // collation.
    QTest::newRow("SQLite table: text columns trim, others not")
        << Ddl::createTable(Dialect::Sqlite, plant)
        << u"CREATE TABLE \"VLQ_PLANT\" (\"KODU\" varchar(4) COLLATE RTRIM NOT NULL, \"ADI\" varchar(120) COLLATE RTRIM, "
           "\"IPTAL\" bit, constraint \"PK_VLQ_PLANT\" primary key (\"KODU\"))"_qs;
    QTest::newRow("SQL Server table: the database's collation")
        << Ddl::createTable(Dialect::SqlServer, plant)
        << u"if not exists (select 1 from sysobjects where id = object_id('VLQ_PLANT') and type = 'U') "
           "create table [dbo].[VLQ_PLANT] ([KODU] varchar(4) not null, [ADI] varchar(120) null, [IPTAL] "
           "bit null, constraint [PK_VLQ_PLANT] primary key ([KODU]))"_qs;
    const Table &keys = *findTable(u"VLQ_MessageKey"_qs);
    // A column has one collation, so KeyValue takes NOCASE in place of RTRIM, and trailing spaces
    // count there. SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY column, so this key
    // constraint stands inside the column and not at the end of the table.
    QTest::newRow("SQLite journal keys: the searched value ignores case")
        << Ddl::createTable(Dialect::Sqlite, keys)
        << u"CREATE TABLE \"VLQ_MessageKey\" (\"MessageKeyID\" INTEGER NOT NULL CONSTRAINT \"PK_VLQ_MESSAGEKEY\" "
           "PRIMARY KEY AUTOINCREMENT, \"MessageID\" int NOT NULL, \"KeyName\" varchar(10) COLLATE RTRIM NOT NULL, "
           "\"KeyValue\" varchar(100) COLLATE NOCASE NOT NULL, constraint \"FK_VLQ_MESSKEY_REF_VLQ_MESS\" foreign key "
           "(\"MessageID\") references \"VLQ_Message\" (\"MessageID\"))"_qs;
    QTest::newRow("SQL Server journal keys")
        << Ddl::createTable(Dialect::SqlServer, keys)
        << u"if not exists (select 1 from sysobjects where id = object_id('VLQ_MessageKey') and type = 'U') "
           "create table [dbo].[VLQ_MessageKey] ([MessageKeyID] int identity(1,1) not null, [MessageID] int not null, "
           "[KeyName] varchar(10) not null, [KeyValue] varchar(100) not null, constraint [PK_VLQ_MESSAGEKEY] primary key "
           "([MessageKeyID]), constraint [FK_VLQ_MESSKEY_REF_VLQ_MESS] foreign key ([MessageID]) references "
           "[dbo].[VLQ_Message] ([MessageID]))"_qs;
    // SQLite's ADD COLUMN has no existence test, so unlike the SQL Server form this statement
    // fails when the column is already there. It needs no "with values", since SQLite applies the
    // default to existing rows.
    QTest::newRow("SQLite added text column")
        << Ddl::addColumn(Dialect::Sqlite, u"VLQ_InvoiceLine"_qs, varchar(u"subjectToHandling"_qs, 1), u"'0'"_qs)
        << u"ALTER TABLE \"VLQ_InvoiceLine\" ADD COLUMN \"subjectToHandling\" varchar(1) COLLATE RTRIM DEFAULT '0'"_qs;
    // An empty default argument leaves out the DEFAULT clause altogether.
    QTest::newRow("SQLite added long text")
        << Ddl::addColumn(Dialect::Sqlite, u"T"_qs, ntext(u"Memo"_qs), {})
        << u"ALTER TABLE \"T\" ADD COLUMN \"Memo\" ntext COLLATE RTRIM"_qs;
    QTest::newRow("SQLite added number")
        << Ddl::addColumn(Dialect::Sqlite, u"T"_qs, integer(u"N"_qs), u"0"_qs) << u"ALTER TABLE \"T\" ADD COLUMN \"N\" int DEFAULT 0"_qs;
    QTest::newRow("SQLite added date")
        << Ddl::addColumn(Dialect::Sqlite, u"T"_qs, dateTime(u"D"_qs), {}) << u"ALTER TABLE \"T\" ADD COLUMN \"D\" datetime"_qs;
}

void TestSchemaDdl::textColumnsOfBothDialects()
{
    QFETCH(QString, rendered);
    QFETCH(QString, expected);
    QCOMPARE(rendered, expected);
}

// withTextCollation takes a stored CREATE TABLE statement, puts the new table name in and adds
// COLLATE RTRIM to the listed columns, keeping the rest of the text as it was.
void TestSchemaDdl::storedStatementGetsTheCollation_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("expected"); // empty: cannot be read
    // The listed names match whatever their case: addrctry finds addrCtry. InvoiceID is not listed
    // and stays as it is.
    QTest::newRow("bare names")
        << "CREATE TABLE VLQ_Partners (PartnersID INTEGER PRIMARY KEY, InvoiceID int, addrCtry varchar(5), partnerType varchar(2))"
        << QStringList{"addrctry", "PARTNERTYPE"}
        << "CREATE TABLE \"X_rebuild\" (PartnersID INTEGER PRIMARY KEY, InvoiceID int, addrCtry varchar(5) COLLATE RTRIM, "
           "partnerType varchar(2) COLLATE RTRIM)";
    // The comma and brackets inside 'a,(b)' must not end the column definition. The collation
    // follows the existing constraints, and P gets one although it is an int: the list decides,
    // not the type.
    QTest::newRow("constraints and defaults stay, table constraints untouched")
        << "CREATE TABLE \"T\" (\"ID\" INTEGER NOT NULL CONSTRAINT \"PK_T\" PRIMARY KEY AUTOINCREMENT, \"K\" varchar(4) NOT NULL "
           "DEFAULT 'a,(b)', \"P\" int, constraint \"FK_T\" foreign key (\"P\") references \"U\" (\"ID\"))"
        << QStringList{"K", "P"}
        << "CREATE TABLE \"X_rebuild\" (\"ID\" INTEGER NOT NULL CONSTRAINT \"PK_T\" PRIMARY KEY AUTOINCREMENT, \"K\" varchar(4) "
           "NOT NULL DEFAULT 'a,(b)' COLLATE RTRIM, \"P\" int COLLATE RTRIM, constraint \"FK_T\" foreign key (\"P\") references "
           "\"U\" (\"ID\"))";
    // Names are listed without their quotes and with doubled quotes reduced, so d"e stands for
    // "D""E".
    QTest::newRow("columns added later, other quotes")
        << "CREATE TABLE T ([A b] varchar(2), `C` varchar(3), \"D\"\"E\" varchar(1))" << QStringList{"a b", "c", "d\"e"}
        << "CREATE TABLE \"X_rebuild\" ([A b] varchar(2) COLLATE RTRIM, `C` varchar(3) COLLATE RTRIM, \"D\"\"E\" varchar(1) "
           "COLLATE RTRIM)";
    // The collation has to go before the "--", or it would become part of the comment. The commas
    // and brackets inside both comments do not split the column list.
    QTest::newRow("a comment after a column")
        << "CREATE TABLE T (A varchar(2) -- the code, (old)\n, B int /* , */)" << QStringList{"A"}
        << "CREATE TABLE \"X_rebuild\" (A varchar(2) COLLATE RTRIM -- the code, (old)\n, B int /* , */)";
    // Only the bare word CHECK starts a table constraint; in quotes it is an ordinary column name.
    QTest::newRow("a column named like a constraint keyword, quoted")
        << "CREATE TABLE T (\"CHECK\" varchar(2), CHECK (length(\"CHECK\") > 0))" << QStringList{"check"}
        << "CREATE TABLE \"X_rebuild\" (\"CHECK\" varchar(2) COLLATE RTRIM, CHECK (length(\"CHECK\") > 0))";
    // The unclosed literal swallows the closing bracket, so the column list has no end.
    QTest::newRow("open quote") << "CREATE TABLE T (A varchar(2) DEFAULT 'x)" << QStringList{"A"} << "";
    QTest::newRow("no column list") << "CREATE TABLE T AS SELECT 1" << QStringList{"A"} << "";
}

void TestSchemaDdl::storedStatementGetsTheCollation()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, columns);
    QFETCH(QString, expected);
    QCOMPARE(Ddl::withTextCollation(stored, columns, u"X_rebuild"_qs), expected);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSchemaDdl)
#include "tst_schema_ddl.moc"
