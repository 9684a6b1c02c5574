// Creation and upgrade of the schema on the embedded database, checked by
// reading its catalogue.

#include "core/db/invoicing_tables.h"
#include "core/db/schema.h"
#include "core/db/schema_catalogue.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Schema;

namespace {

QVariant value(Database &db, const QString &sql) { return db.scalar(sql); }

QStringList columnNames(Database &db, const QString &table)
{
    QStringList names;
    QSqlQuery q = db.exec(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_qs, {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString columnType(Database &db, const QString &table, const QString &column)
{
    // SQLite reports the types it knows in upper case ("INT").
    return db.scalar(u"SELECT type FROM pragma_table_info(?) WHERE name = ?"_qs, {table, column}).toString().toLower();
}

// SQLite's own tables are left out, such as sqlite_sequence, which appears as soon as a table uses
// AUTOINCREMENT. Views are not listed either.
QStringList tableNames(Database &db)
{
    QStringList names;
    QSqlQuery q = db.exec(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_qs);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The whole catalogue as text, to see that nothing changed.
QString catalogueText(Database &db)
{
    QStringList lines;
    // Indexes that SQLite makes itself for keys have no SQL text, hence IFNULL. Sorting by type
    // and name makes two texts comparable whatever the order of creation, and an added or dropped
    // column shows in the table's SQL.
    QSqlQuery q = db.exec(u"SELECT type, name, IFNULL(sql, '') FROM sqlite_master ORDER BY type, name"_qs);
    while (q.next())
        lines << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
    return lines.join(u'\n');
}

// Foreign keys as "table.column>parent.column".
QSet<QString> foreignKeys(Database &db)
{
    QSet<QString> keys;
    QSqlQuery q = db.exec(u"SELECT m.name, f.\"from\", f.\"table\", f.\"to\" FROM sqlite_master m"
                          " JOIN pragma_foreign_key_list(m.name) f WHERE m.type = 'table'"_qs);
    while (q.next())
        keys << u"%1.%2>%3.%4"_qs.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                       q.value(3).toString());
    return keys;
}

} // namespace

// Each test works on a new, empty database file that init() opens and cleanup() removes. A test
// first brings the file into a starting shape, then runs the schema code, and then reads SQLite's
// catalogue or a few rows to judge the result.
class TestSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void emptyDatabaseGetsEveryTableWithItsColumns();
    void emptyDatabaseGetsKeysForeignKeysAndNoDefaults();
    void emptyDatabaseGetsIndexesAndPlants();
    void secondStartIssuesNoChange();
    void declarationProductReadsOfAFileUseIndexes_data();
    void declarationProductReadsOfAFileUseIndexes();
    void olderShapesReachTheCurrentOne_data();
    void olderShapesReachTheCurrentOne();
    void olderTaxReportGetsOnlyTheMissingTaxCode();
    void existingTableDoesNotGetItsForeignKey();
    void filledPlantTableIsLeftAlone();
    void plantInsertSkipsACodeAnotherStartInserted();
    void secondWorkstationOnTheSameFileFindsItCurrent();
    void refusedStatementEndsTheRunAndLeavesNoHalfChange();
    void kolonEkleAddsOnlyAMissingColumn();
    void createTablesBuildsTheInvoicingFamily();
    void createTablesLeavesAnExistingTableAsItIs();
    void createTablesFailureLeavesNothingBehind();
    void olderTextColumnsGetTheTrimmingCollation();
    void catalogueReadsColumnsAndFindsNamesInAnyCase_data();
    void catalogueReadsColumnsAndFindsNamesInAnyCase();
    void catalogueNamesAreOneInAnyCase_data();
    void catalogueNamesAreOneInAnyCase();
    void catalogueColumnAtItsLikelyPlace_data();
    void catalogueColumnAtItsLikelyPlace();

private:
    // Both objects live from init() to cleanup(), so db() may only be used inside a test.
    QTemporaryDir *m_dir = nullptr;
    Database *m_db = nullptr;
    Database &db() { return *m_db; }
    // Runs several statements in one go. The text is cut at each semicolon, so none may stand
    // inside a literal. An empty text runs nothing, which one of the older-shape rows uses.
    void exec(const QString &statements)
    {
        for (const QString &s : statements.split(u';', Qt::SkipEmptyParts))
            if (!s.trimmed().isEmpty())
                db().exec(s);
    }
};

void TestSchema::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_db = new Database;
    m_db->openSqlite(m_dir->filePath(u"valdrest.db"_qs));
}

void TestSchema::cleanup()
{
    // The connection goes first: it holds the database file open, and some platforms refuse to
    // delete an open file with its directory.
    delete m_db;
    delete m_dir;
}

void TestSchema::emptyDatabaseGetsEveryTableWithItsColumns()
{
    // createAndUpgrade() does not create the declaration product's tables by itself; an
    // older-shape row checks that KULLANICI and FTFATURA stay absent. They have to exist before
    // the call so that their columns can be compared too.
    createDeclarationProductTables(db());
    createAndUpgrade(db());

    const QStringList tables = tableNames(db());
    // The counts are fixed on purpose: a table added to or removed from a declaration list must be
    // changed here as well.
    QCOMPARE(ownTables().size(), 48);
    QCOMPARE(invoicingTables().size(), 36);
    // The list holds pointers so that the three table lists are not copied.
    for (const QList<Table> *list : {&ownTables(), &invoicingTables(), &declarationProductTables()}) {
        for (const Table &t : *list) {
            QVERIFY2(tables.contains(t.name), qPrintable(t.name));
            // Created columns in order, then those the upgrade adds.
            QStringList expected;
            for (const Column &c : t.columns)
                expected << c.name;
            // Whole lists are compared, so a missing column, an extra one or a changed order each
            // fails the test.
            QCOMPARE(columnNames(db(), t.name), expected);
            for (const Column &c : t.columns)
                QCOMPARE(columnType(db(), t.name, c.name), Ddl::columnType(Dialect::Sqlite, c).toLower());
        }
    }

    // A few shapes stated for a fresh database.
    QCOMPARE(columnNames(db(), u"VLQ_Invoice"_qs).size(), 60);
    // Of 60 columns, mid(58) leaves the last two.
    QCOMPARE(columnNames(db(), u"VLQ_Invoice"_qs).mid(58),
             QStringList({u"billOfLadingDate"_qs, u"houseBillOfLadingDate"_qs}));
    QCOMPARE(columnType(db(), u"VLQ_Invoice"_qs, u"billOfLadingDate"_qs), u"varchar(20)"_qs);
    const QStringList report = columnNames(db(), u"VLQ_ParcaVergiRapor"_qs);
    // Of 222 columns, mid(219) leaves the last three. The two checks after it fix the ends of the
    // tax columns: the first follows PRODUCTIONNUMBER directly and the last stands directly before
    // B300REFERANSI.
    QCOMPARE(report.size(), 222);
    QCOMPARE(report.mid(219), QStringList({u"DolarAlis"_qs, u"DolarSatis"_qs, u"INTACTARIHI"_qs}));
    QCOMPARE(report.at(report.indexOf(u"PRODUCTIONNUMBER"_qs) + 1), u"V_MATRAH_10"_qs);
    QCOMPARE(report.at(report.indexOf(u"B300REFERANSI"_qs) - 1), u"V_TIPI_991"_qs);
    QCOMPARE(columnNames(db(), u"VLQ_JobOrderLine"_qs).last(), u"Aciklama"_qs);
    QCOMPARE(columnType(db(), u"VLQ_JobOrderLine"_qs, u"Aciklama"_qs), u"varchar(255)"_qs);
    QCOMPARE(columnType(db(), u"VLQ_MasterData"_qs, u"ACIKLAMA44"_qs), u"varchar(150)"_qs);
    // A fresh table gets three characters here, while the upgrade adds the same column to an older
    // table with two; olderShapesReachTheCurrentOne_data() has that row.
    QCOMPARE(columnType(db(), u"VLQ_PreDeclarationLine"_qs, u"coo"_qs), u"varchar(3)"_qs);
    QCOMPARE(columnType(db(), u"VLQ_ParcaVergiRapor"_qs, u"V_ORAN_991"_qs), u"numeric(9,2)"_qs);
    QCOMPARE(columnNames(db(), u"VLQ_SABITLER"_qs).mid(39),
             QStringList({u"STD_SUPALANPALETLOKASYONU2"_qs, u"STD_SUPALANPALETLOKASYONUFIRMAKODU2"_qs,
                          u"STD_SUPALANPALETLOKASYONU3"_qs, u"STD_SUPALANPALETLOKASYONUFIRMAKODU3"_qs}));
    QCOMPARE(columnNames(db(), u"VLQ_RoyaltiLisans"_qs).last(), u"SURESONU"_qs);
    QCOMPARE(columnNames(db(), u"FTFATURA"_qs).last(), u"FTISLEMDISI"_qs);
}

void TestSchema::emptyDatabaseGetsKeysForeignKeysAndNoDefaults()
{
    createDeclarationProductTables(db());
    createAndUpgrade(db());

    // Named primary keys; an identity key hands out increasing ids.
    const QString invoiceSql = value(db(), u"SELECT sql FROM sqlite_master WHERE name = 'VLQ_Invoice'"_qs).toString();
    // With AUTOINCREMENT SQLite does not hand out an id again, even after the row with the highest
    // id is deleted. The collation test relies on that.
    QVERIFY(invoiceSql.contains(u"CONSTRAINT \"PK_VLQ_INVOICE\" PRIMARY KEY AUTOINCREMENT"_qs));
    // sqlite_master keeps the text of the statement as it was written, so upper and lower case in
    // these fragments count.
    QVERIFY(value(db(), u"SELECT sql FROM sqlite_master WHERE name = 'VLQ_PLANT'"_qs)
                .toString()
                .contains(u"constraint \"PK_VLQ_PLANT\" primary key (\"KODU\")"_qs));

    // Not-null columns: an insert without them fails.
    QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"INSERT INTO VLQ_PreDeclaration (PreDeclarationNo) VALUES (1)"_qs));
    // The missing value is invGUID: the collation test inserts invoices that give it, and they are
    // accepted.
    QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"INSERT INTO VLQ_Invoice (InvoiceNo) VALUES ('A')"_qs));

    const QSet<QString> keys = foreignKeys(db());
    const QSet<QString> own = {
        u"VLQ_Partners.InvoiceID>VLQ_Invoice.InvoiceID"_qs,
        u"VLQ_InvAddCosts.InvoiceID>VLQ_Invoice.InvoiceID"_qs,
        u"VLQ_InvAdditionalFields.InvoiceID>VLQ_Invoice.InvoiceID"_qs,
        u"VLQ_FaturaBelgeler.InvoiceID>VLQ_Invoice.InvoiceID"_qs,
        u"VLQ_InvoiceLine.InvoiceID>VLQ_Invoice.InvoiceID"_qs,
        u"VLQ_PermissionInformation.InvoiceLineID>VLQ_InvoiceLine.InvoiceLineID"_qs,
        u"VLQ_InvLineAdditionalFields.InvoiceLineID>VLQ_InvoiceLine.InvoiceLineID"_qs,
        u"VLQ_KalemBelgeler.InvoiceLineID>VLQ_InvoiceLine.InvoiceLineID"_qs,
        u"VLQ_joPartners.JobOrderID>VLQ_JobOrder.JobOrderID"_qs,
        u"VLQ_JobOrderLine.JobOrderID>VLQ_JobOrder.JobOrderID"_qs,
        u"VLQ_jolRegimeSpecific.JobOrderLineID>VLQ_JobOrderLine.JobOrderLineID"_qs,
        u"VLQ_jolAdditionalFields.JobOrderLineID>VLQ_JobOrderLine.JobOrderLineID"_qs,
        u"VLQ_jolOneToOneStock.JobOrderLineID>VLQ_JobOrderLine.JobOrderLineID"_qs,
        u"VLQ_Documents.PreDeclarationID>VLQ_PreDeclaration.PreDeclarationID"_qs,
        u"VLQ_PreDeclarationLine.PreDeclarationID>VLQ_PreDeclaration.PreDeclarationID"_qs,
        u"VLQ_RegistrationInfo.PreDeclarationLineID>VLQ_PreDeclarationLine.PreDeclarationLineID"_qs,
        u"VLQ_MessageReturn.MessageID>VLQ_Message.MessageID"_qs,
        u"VLQ_MessageRelation.MessageID>VLQ_Message.MessageID"_qs,
        u"VLQ_MessageKey.MessageID>VLQ_Message.MessageID"_qs,
        u"VLQ_BWH.InvoiceLineID>VLQ_InvoiceLine.InvoiceLineID"_qs,
        u"VLQ_Redrese.JobOrderID>VLQ_JobOrder.JobOrderID"_qs,
        u"VLQ_AlarmEtkilenen.AlarmID>VLQ_Alarm.AlarmID"_qs,
    };
    // Going through the expected keys first names the one that is missing. The size check after it
    // then catches a key nobody listed: 22 here and 14 of the invoicing family make 36.
    for (const QString &k : own)
        QVERIFY2(keys.contains(k), qPrintable(k));
    QCOMPARE(keys.size(), own.size() + 14); // and the invoicing family's fourteen
    QVERIFY(value(db(), u"SELECT sql FROM sqlite_master WHERE name = 'VLQ_BWH'"_qs)
                .toString()
                .contains(u"\"FK_VLQ_BWH_REFERENCE_VLQ_INVO\""_qs));
    // An orphan line is refused.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             db().exec(u"INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No) VALUES (999, 1)"_qs));

    // A table created fresh has no column defaults: a column that the upgrade
    // adds with a default has none when the CREATE already gave it.
    db().exec(u"INSERT INTO VLQ_JobOrder (HVTJobOrderID) VALUES ('J1')"_qs);
    // Each first insert into an empty table gets id 1, so the literal 1 refers to the row made in
    // the statement before. Without those parents the foreign keys would refuse the insert.
    db().exec(u"INSERT INTO VLQ_JobOrderLine (JobOrderID, invGUID) VALUES (1, 'G')"_qs);
    db().exec(u"INSERT INTO VLQ_jolRegimeSpecific (JobOrderLineID) VALUES (1)"_qs);
    // An older table gets this column with default 1, as olderShapesReachTheCurrentOne_data()
    // shows. Here nothing fills it.
    QVERIFY(value(db(), u"SELECT fromCustomer FROM VLQ_jolRegimeSpecific"_qs).isNull());
}

void TestSchema::emptyDatabaseGetsIndexesAndPlants()
{
    createAndUpgrade(db());

    // Indexes without SQL text are those SQLite creates itself for primary keys and unique
    // constraints. Leaving them out keeps the count to the declared ones.
    QSqlQuery q = db().exec(u"SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"_qs);
    QSet<QString> found;
    while (q.next())
        found << q.value(0).toString() + u'.' + q.value(1).toString();
    QCOMPARE(found.size(), 28 + embeddedIndexes().size());
    // The per-part tax report finds a user's rows by its own index.
    QVERIFY(found.contains(u"VLQ_ParcaVergiRapor.PVRKULLANICIID_IDX"_qs));
    QVERIFY(found.contains(u"VLQ_MessageRelation.EMB_MRRELATIONRECORDID_IDX"_qs));
    QVERIFY(found.contains(u"VLQ_MessageRelation.EMB_MRMESSAGEID_IDX"_qs));
    QVERIFY(found.contains(u"VLQ_MessageKey.MKKEYVALUE_IDX"_qs));
    QVERIFY(found.contains(u"VLQ_Invoice.INVMESSAGETIME_IDX"_qs));
    // Index names are unique across a whole SQLite database, not per table. INVMESSAGETIME_IDX is
    // already taken by VLQ_Invoice, so the index of the message table carries the table name in
    // front.
    QVERIFY(found.contains(u"VLQ_Message.VLQ_Message_INVMESSAGETIME_IDX"_qs));
    QVERIFY(found.contains(u"VLQ_InvoiceLine.itemNo_idx"_qs));
    QStringList perf;
    // The order of the columns matters as much as their presence, since SQLite searches a compound
    // index from its first column on.
    QSqlQuery cols = db().exec(u"SELECT name FROM pragma_index_info('VLQ_JobOrderLine_Perf_Idx_2') ORDER BY seqno"_qs);
    while (cols.next())
        perf << cols.value(0).toString();
    QCOMPARE(perf, QStringList({u"JobOrderID"_qs, u"JobOrderLineID"_qs, u"deleted"_qs, u"RedreseIleCikarildi"_qs}));

    QStringList plants;
    // The rowid follows the order of insertion, so this also checks that order: N150 comes after
    // N200.
    QSqlQuery p = db().exec(u"SELECT KODU, ADI, IPTAL FROM VLQ_PLANT ORDER BY rowid"_qs);
    while (p.next()) {
        QCOMPARE(p.value(2).toInt(), 0);
        plants << p.value(0).toString() + u'=' + p.value(1).toString();
    }
    QCOMPARE(plants, QStringList({
                         u"1520=Otobüs İthalat,İhracat"_qs,
                         u"1521=Kamyon İthalat,İhracat"_qs,
                         u"1522=Yedek Parça İthalat,İhracat"_qs,
                         u"N100=Bedelli,Bedelsiz UNP Operasyon Grubu (Otobüs)"_qs,
                         u"N200=Bedelli,Bedelsiz UNP Operasyon Grubu (Kamyon)"_qs,
                         u"N150=Bedelli,Bedelsiz UNP Operasyon Grubu (Yedek Parça)"_qs,
                         u"NCBU=CBU Araç,AR-GE Araç İthalat,İhracat"_qs,
                     }));
}

void TestSchema::secondStartIssuesNoChange()
{
    createDeclarationProductTables(db());
    createAndUpgrade(db());
    const QString before = catalogueText(db());
    // The counter is read after the catalogue text was taken, so the difference further down holds
    // only the statements of the second start.
    const qint64 statements = db().statementCount();

    createAndUpgrade(db());

    // The catalogue's tables and columns, its indexes, the plant count and
    // whether the journal's search keys were left unfilled.
    QCOMPARE(db().statementCount() - statements, 4);
    QCOMPARE(catalogueText(db()), before);
    // A second start must not insert the plants again.
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM VLQ_PLANT"_qs).toInt(), 7);
}

void TestSchema::declarationProductReadsOfAFileUseIndexes_data()
{
    // The declaration package's reads of one file: its items in order and the
    // items' sub-records; none may read a whole table or sort in a temporary tree.
    QTest::addColumn<QString>("sql");
    // An index on DOSYAID alone would find the items but leave the sorting to a temporary tree.
    // The index has to go on with KALEMSIRANO to pass.
    QTest::newRow("items in order") << u"SELECT * FROM KALEMLER WHERE DOSYAID = 1 ORDER BY KALEMSIRANO"_qs;
    QTest::newRow("file rows") << u"SELECT * FROM BEYANNAME1 WHERE DOSYAID = 1"_qs;
    // The inner read of KALEMLER appears in the plan as well, so both it and the outer table need
    // a fitting index.
    for (const char *t : {"KALEMGIDENVERGILER", "BELGELER", "MARKA", "TAMAMLAYICIBILGILER", "KONTEYNER"})
        QTest::newRow(t) << u"SELECT * FROM %1 WHERE KALEMID IN (SELECT KALEMID FROM KALEMLER WHERE DOSYAID = 1)"_qs.arg(
            QString::fromLatin1(t));
    // The accepted answer's item answers and their taxes, by the answers' ids.
    QTest::newRow("item answers") << u"SELECT * FROM KALEMCEVAP WHERE DOSYACEVAPID IN (1, 2)"_qs;
    QTest::newRow("approved taxes") << u"SELECT * FROM KALEMVERGILER WHERE KALEMCEVAPID IN (1, 2)"_qs;
}

void TestSchema::declarationProductReadsOfAFileUseIndexes()
{
    QFETCH(QString, sql);
    createDeclarationProductTables(db());
    createAndUpgrade(db());
    // EXPLAIN QUERY PLAN does not run the read, so the empty tables are enough. Its fourth column
    // holds the readable step.
    QSqlQuery q = db().exec(u"EXPLAIN QUERY PLAN "_qs + sql);
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join(u" | ");
    // SQLite writes SEARCH for a lookup and SCAN for a walk through a table or through a whole
    // index, so a full walk of an index fails as well. The plan is printed on failure.
    QVERIFY2(!text.contains(u"SCAN") && !text.contains(u"TEMP B-TREE"), qPrintable(text));
}

void TestSchema::olderShapesReachTheCurrentOne_data()
{
    QTest::addColumn<QString>("older");   // statements that build the older shape
    QTest::addColumn<QString>("check");   // one value after the upgrade
    QTest::addColumn<QVariant>("expected");

    // The older invoice table has three columns the upgrade drops and one narrower than today. Its
    // single row shows what existing data receives when columns are added.
    const QString invoice = u"CREATE TABLE VLQ_Invoice (InvoiceID INTEGER PRIMARY KEY, invGUID varchar(50) NOT NULL,"
                            " InvoiceDate datetime, TestProd int, paymentTime datetime, paymentMessageID int,"
                            " pBFtradeCountry varchar(2));"
                            "INSERT INTO VLQ_Invoice (invGUID) VALUES ('G1');"_qs;
    QTest::newRow("added with default: existing rows get it") << invoice
        << u"SELECT fromCustomer FROM VLQ_Invoice"_qs << QVariant(0);
    QTest::newRow("added with default: integer zero") << invoice
        << u"SELECT ATRDURUMU FROM VLQ_Invoice"_qs << QVariant(0);
    // IFNULL makes the null visible: the results are compared as text, where a null and an empty
    // value would look the same.
    QTest::newRow("added without default: null") << invoice
        << u"SELECT IFNULL(messageTime, 'null') FROM VLQ_Invoice"_qs << QVariant(u"null"_qs);
    QTest::newRow("dropped columns") << invoice
        << u"SELECT COUNT(*) FROM pragma_table_info('VLQ_Invoice') WHERE name IN ('TestProd','paymentTime','paymentMessageID')"_qs
        << QVariant(0);
    // The newest column comes first in this list, so the expected text is the reverse of the order
    // of adding: ATRDURUMU, EUR1NO, EUR1TARIHI.
    QTest::newRow("added after the created columns") << invoice
        << u"SELECT group_concat(name) FROM (SELECT name FROM pragma_table_info('VLQ_Invoice') ORDER BY cid DESC LIMIT 3)"_qs
        << QVariant(u"EUR1TARIHI,EUR1NO,ATRDURUMU"_qs);
    // SQLite cannot change a declared type and does not enforce the length:
    // the widening is left out there.
    QTest::newRow("narrower column: widening is a no-op on SQLite") << invoice
        << u"SELECT type FROM pragma_table_info('VLQ_Invoice') WHERE name = 'pBFtradeCountry'"_qs
        << QVariant(u"varchar(2)"_qs);

    // typeof shows that the default arrives as the text '0' and not as a number.
    QTest::newRow("text default") << u"CREATE TABLE VLQ_InvoiceLine (InvoiceLineID INTEGER PRIMARY KEY, InvoiceID int,"
                                     " line_No int, itemNo varchar(30));"
                                     "INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No) VALUES (1, 1);"_qs
                                  << u"SELECT subjectToHandling || '/' || typeof(subjectToHandling) FROM VLQ_InvoiceLine"_qs
                                  << QVariant(u"0/text"_qs);

    const QString regime = u"CREATE TABLE VLQ_JobOrder (JobOrderID INTEGER PRIMARY KEY, JobOrderDate datetime);"
                           "CREATE TABLE VLQ_JobOrderLine (JobOrderLineID INTEGER PRIMARY KEY, JobOrderID int,"
                           " invGUID varchar(50) NOT NULL);"
                           "CREATE TABLE VLQ_jolRegimeSpecific (jolRegimeSpecificID INTEGER PRIMARY KEY,"
                           " JobOrderLineID int, addInfo varchar(240));"
                           "INSERT INTO VLQ_jolRegimeSpecific (JobOrderLineID) VALUES (1);"_qs;
    // The default belongs to the table, not to the column name: fromCustomer starts as 1 here and
    // as 0 in VLQ_Invoice.
    QTest::newRow("default 1 fills existing rows") << regime
        << u"SELECT fromCustomer FROM VLQ_jolRegimeSpecific WHERE jolRegimeSpecificID = 1"_qs << QVariant(1);
    QTest::newRow("the default stays on the column")
        << regime << u"SELECT dflt_value FROM pragma_table_info('VLQ_jolRegimeSpecific') WHERE name = 'fromCustomer'"_qs
        << QVariant(1);
    // IPRNo and IPRLineNo must be gone while the four current IPR columns are there, and one list
    // shows both.
    QTest::newRow("old job-order line columns dropped")
        << u"CREATE TABLE VLQ_JobOrderLine (JobOrderLineID INTEGER PRIMARY KEY, JobOrderID int,"
           " invGUID varchar(50) NOT NULL, IPRNo varchar(20), IPRLineNo int)"_qs
        << u"SELECT group_concat(name) FROM pragma_table_info('VLQ_JobOrderLine') WHERE name LIKE 'IPR%'"_qs
        << QVariant(u"IPRCertificate,IPRLine,IPRUNITDELIVERY,IPRQUANTITY"_qs);

    QTest::newRow("added as a narrower type")
        << u"CREATE TABLE VLQ_PreDeclarationLine (PreDeclarationLineID INTEGER PRIMARY KEY, PreDeclarationID int)"_qs
        << u"SELECT type FROM pragma_table_info('VLQ_PreDeclarationLine') WHERE name = 'coo'"_qs
        << QVariant(u"varchar(2)"_qs);

    const QString settings = u"CREATE TABLE VLQ_SABITLER (SabitID INTEGER PRIMARY KEY, SIRKETKODU varchar(6));"
                             "INSERT INTO VLQ_SABITLER (SIRKETKODU) VALUES ('X');"_qs;
    // Three switches are read in one value. If one of them were null, the whole concatenation
    // would be null and the row would fail.
    QTest::newRow("settings switches default on") << settings
        << u"SELECT ITHALAT9999KONTROL || STEP5KONTROL || SABITEXPORTBANKAKODUKULLAN FROM VLQ_SABITLER"_qs
        << QVariant(u"111"_qs);
    QTest::newRow("settings switches default off") << settings
        << u"SELECT DOVIZHESAPLAMAZORUNLU || STD_CBUFAZI FROM VLQ_SABITLER"_qs << QVariant(u"00"_qs);
    QTest::newRow("service address added wide") << settings
        << u"SELECT type FROM pragma_table_info('VLQ_SABITLER') WHERE name = 'WSA_IMPEXP'"_qs
        << QVariant(u"varchar(510)"_qs);
    QTest::newRow("service address added without a value") << settings
        << u"SELECT IFNULL(WSA_IMPEXP, 'null') FROM VLQ_SABITLER"_qs << QVariant(u"null"_qs);

    // This table is upgraded when it exists but not created when it is missing; the next row
    // checks the second half with no older statements at all.
    QTest::newRow("declaration product's user table")
        << u"CREATE TABLE KULLANICI (KULLANICIID INTEGER PRIMARY KEY, LOGONADI varchar(30));"
           "INSERT INTO KULLANICI (LOGONADI) VALUES ('a')"_qs
        << u"SELECT WINDOWSYETKILENDIRME || '/' || IFNULL(DOMAINADI, 'null') FROM KULLANICI"_qs
        << QVariant(u"0/null"_qs);
    QTest::newRow("declaration product's table missing: nothing done") << QString()
        << u"SELECT COUNT(*) FROM sqlite_master WHERE name IN ('KULLANICI','SABITLER','DOSYALAR','FTFATURA')"_qs
        << QVariant(0);
    QTest::newRow("message journal keeps nulls")
        << u"CREATE TABLE VLQ_Message (MessageID INTEGER PRIMARY KEY, MessageTime datetime);"
           "INSERT INTO VLQ_Message (MessageTime) VALUES (NULL)"_qs
        << u"SELECT COUNT(*) FROM VLQ_Message WHERE HVTJobOrderID IS NULL"_qs << QVariant(1);
}

void TestSchema::olderShapesReachTheCurrentOne()
{
    QFETCH(QString, older);
    QFETCH(QString, check);
    QFETCH(QVariant, expected);
    exec(older);

    createAndUpgrade(db());

    // Both sides are compared as text, because SQLite returns 64-bit integers while the rows give
    // plain ints.
    QCOMPARE(value(db(), check).toString(), expected.toString());
    // Every declared table exists afterwards, and a second start finds nothing to do.
    for (const Table &t : ownTables())
        QVERIFY2(tableNames(db()).contains(t.name), qPrintable(t.name));
    const QString shape = catalogueText(db());
    createAndUpgrade(db());
    QCOMPARE(catalogueText(db()), shape);
}

void TestSchema::olderTaxReportGetsOnlyTheMissingTaxCode()
{
    createAndUpgrade(db());
    db().exec(u"INSERT INTO VLQ_ParcaVergiRapor (KullaniciID) VALUES (7)"_qs);
    // The older shape is made by taking the four columns of one tax code out of a current table
    // that already holds a row.
    for (const QString &c : {u"V_MATRAH_991"_qs, u"V_ORAN_991"_qs, u"V_TUTAR_991"_qs, u"V_TIPI_991"_qs})
        db().exec(u"ALTER TABLE VLQ_ParcaVergiRapor DROP COLUMN "_qs + c);
    const QStringList before = columnNames(db(), u"VLQ_ParcaVergiRapor"_qs);

    createAndUpgrade(db());

    const QStringList after = columnNames(db(), u"VLQ_ParcaVergiRapor"_qs);
    QCOMPARE(after.mid(0, before.size()), before);
    // The upgrade can only append, so the columns now stand at the end, while in a fresh table
    // they stand before B300REFERANSI. Code that reads this table must go by column name and not
    // by position.
    QCOMPARE(after.mid(before.size()),
             QStringList({u"V_MATRAH_991"_qs, u"V_ORAN_991"_qs, u"V_TUTAR_991"_qs, u"V_TIPI_991"_qs}));
    QVERIFY(value(db(), u"SELECT V_TUTAR_991 FROM VLQ_ParcaVergiRapor"_qs).isNull());
}

void TestSchema::existingTableDoesNotGetItsForeignKey()
{
    // SQLite cannot add a foreign key to an existing table with ALTER TABLE, so an older table
    // stays without one. Its own addrCtry type also stays as declared.
    exec(u"CREATE TABLE VLQ_Partners (PartnersID INTEGER PRIMARY KEY, InvoiceID int, addrCtry varchar(5),"
         " partnerType varchar(2))"_qs);
    createAndUpgrade(db());
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM pragma_foreign_key_list('VLQ_Partners')"_qs).toInt(), 0);
    QCOMPARE(columnType(db(), u"VLQ_Partners"_qs, u"addrCtry"_qs), u"varchar(5)"_qs);
    // The table created in the same run refers to the one that existed.
    QCOMPARE(value(db(), u"SELECT \"table\" FROM pragma_foreign_key_list('VLQ_InvAddCosts')"_qs).toString(),
             u"VLQ_Invoice"_qs);
}

void TestSchema::filledPlantTableIsLeftAlone()
{
    exec(u"CREATE TABLE VLQ_PLANT (KODU varchar(4) NOT NULL PRIMARY KEY, ADI varchar(120), IPTAL bit);"
         "INSERT INTO VLQ_PLANT VALUES ('X1', 'iptal', 1)"_qs);
    // The plants are inserted only into an empty table. One row of any code is enough to keep all
    // seven out, and X1 stays the only entry.
    createAndUpgrade(db());
    QCOMPARE(value(db(), u"SELECT group_concat(KODU) FROM VLQ_PLANT"_qs).toString(), u"X1"_qs);
}

void TestSchema::plantInsertSkipsACodeAnotherStartInserted()
{
    createAndUpgrade(db());
    // Another workstation's rows are there when this start inserts its own.
    const QString insert = Ddl::insertPlant(Dialect::Sqlite);
    // exec() throws when the database refuses a statement, so getting past this line already shows
    // that the duplicate code raises no key error. The next check shows that the existing name is
    // not overwritten.
    db().exec(insert, {u"1520"_qs, u"başka"_qs});
    QCOMPARE(value(db(), u"SELECT ADI FROM VLQ_PLANT WHERE KODU = '1520'"_qs).toString(),
             u"Otobüs İthalat,İhracat"_qs);
}

void TestSchema::secondWorkstationOnTheSameFileFindsItCurrent()
{
    Database other;
    // The second connection is opened while the file is still empty, so it has to notice tables
    // that another connection creates later.
    other.openSqlite(m_dir->filePath(u"valdrest.db"_qs));
    createAndUpgrade(db());
    const QString shape = catalogueText(db());
    const qint64 statements = other.statementCount();
    // The other connection must find everything in place and issue only the four reading
    // statements, as in secondStartIssuesNoChange().
    createAndUpgrade(other);
    QCOMPARE(other.statementCount() - statements, 4);
    QCOMPARE(catalogueText(db()), shape);
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM VLQ_PLANT"_qs).toInt(), 7);
}

void TestSchema::refusedStatementEndsTheRunAndLeavesNoHalfChange()
{
    // An index of an older build on a column that the upgrade drops: the
    // database refuses the drop.
    exec(u"CREATE TABLE VLQ_Invoice (InvoiceID INTEGER PRIMARY KEY, invGUID varchar(50) NOT NULL,"
         " InvoiceDate datetime, TestProd int);"
         "CREATE INDEX OLD_TESTPROD_IDX ON VLQ_Invoice (TestProd)"_qs);
    const QString before = catalogueText(db());
    try {
        createAndUpgrade(db());
        QFAIL("the refused statement must end the run");
    } catch (const DbError &e) {
        // The message must name the column, which proves that the run ended at this statement and
        // not at some other one.
        QVERIFY2(e.text().contains(u"TestProd"_qs), qPrintable(e.text()));
    }
    // The run must have rolled back its own transaction. In SQLite creating and altering tables is
    // part of the transaction, so the catalogue is the same as before.
    QVERIFY(!db().inTransaction());
    // No table, column, plant or index of the run stays half made.
    QCOMPARE(catalogueText(db()), before);
}

void TestSchema::kolonEkleAddsOnlyAMissingColumn()
{
    createAndUpgrade(db());
    db().exec(u"ALTER TABLE VLQ_ParcaVergiRapor DROP COLUMN FaturaSira"_qs);
    // The column was taken out just before, so this call has to add it again with the declared
    // type.
    KolonEkle(db(), u"VLQ_ParcaVergiRapor"_qs, integer(u"FaturaSira"_qs));
    QCOMPARE(columnType(db(), u"VLQ_ParcaVergiRapor"_qs, u"FaturaSira"_qs), u"int"_qs);

    const QString shape = catalogueText(db());
    // An existing column is left alone even if the asked type differs, so FaturaSira stays int.
    // The call after it names a table that does not exist, which must neither throw nor create
    // anything.
    KolonEkle(db(), u"VLQ_ParcaVergiRapor"_qs, varchar(u"FaturaSira"_qs, 10)); // present with another type
    KolonEkle(db(), u"YOK_BOYLE_TABLO"_qs, integer(u"FaturaSira"_qs));
    QCOMPARE(catalogueText(db()), shape);
}

void TestSchema::createTablesBuildsTheInvoicingFamily()
{
    QVERIFY(CreateTables(db()));
    const QStringList tables = tableNames(db());
    for (const Table &t : invoicingTables())
        QVERIFY2(tables.contains(t.name), qPrintable(t.name));
    // These are the fourteen keys that the test of the empty database adds to its own list.
    QCOMPARE(foreignKeys(db()).size(), 14);
    // Unlike the tables checked in emptyDatabaseGetsKeysForeignKeysAndNoDefaults(), this family is
    // created with its defaults, so an insert that leaves out the flag gets 0.
    QCOMPARE(value(db(), u"SELECT dflt_value FROM pragma_table_info('FTFATURA') WHERE name = 'FTIPTAL'"_qs).toString(),
             u"0"_qs);
    db().exec(u"INSERT INTO FTDEKONT (FTDADI) VALUES ('a')"_qs);
    QCOMPARE(value(db(), u"SELECT FTDIPTAL FROM FTDEKONT"_qs).toInt(), 0);
}

void TestSchema::createTablesLeavesAnExistingTableAsItIs()
{
    // An older table with two columns and no foreign key must not stop the others from being
    // created, and it gains neither columns nor a key itself.
    exec(u"CREATE TABLE FTDEKONTDETAIL (FTDEKONTDETAILID INTEGER PRIMARY KEY, FTDEKONTID int)"_qs);
    CreateTables(db());
    QVERIFY(tableNames(db()).contains(u"FTFATURA"_qs));
    QVERIFY(tableNames(db()).contains(u"FTDEKONT"_qs));
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM pragma_foreign_key_list('FTDEKONTDETAIL')"_qs).toInt(), 0);
    QCOMPARE(columnNames(db(), u"FTDEKONTDETAIL"_qs).size(), 2);
}

void TestSchema::createTablesFailureLeavesNothingBehind()
{
    // Something else already carries the name of a later table of the family.
    exec(u"CREATE VIEW FTBANKA AS SELECT 1 AS x"_qs);
    QVERIFY_THROWS_EXCEPTION(DbError, CreateTables(db()));
    QVERIFY(!db().inTransaction());
    // FTFATURA comes before FTBANKA in the family, so its absence shows that tables already
    // created in the same call were rolled back.
    QVERIFY(!tableNames(db()).contains(u"FTFATURA"_qs));
}

void TestSchema::olderTextColumnsGetTheTrimmingCollation()
{
    // Tables of an older build: the same declarations without the collation,
    // with rows, a child with its foreign key, an index of their own, and an
    // id handed out to a row deleted since.
    for (const QString &name : {u"VLQ_Invoice"_qs, u"VLQ_InvAddCosts"_qs, u"ULKELER"_qs})
        db().exec(Ddl::createTable(Dialect::Sqlite, *findTable(name)).remove(u" COLLATE RTRIM"_qs));
    exec(u"CREATE INDEX OLD_COST_TYPE ON VLQ_InvAddCosts (type);"
         "INSERT INTO VLQ_Invoice (invGUID, InvoiceNo) VALUES ('G1  ', 'F1');"
         "INSERT INTO VLQ_Invoice (invGUID, InvoiceNo) VALUES ('G2', 'F2');"
         "INSERT INTO VLQ_Invoice (invGUID, InvoiceNo) VALUES ('G3', 'F3');"
         "DELETE FROM VLQ_Invoice WHERE InvoiceID = 3;"
         "INSERT INTO VLQ_InvAddCosts (InvoiceID, type) VALUES (1, 'FR ');"
         "INSERT INTO ULKELER (KODU, ADI) VALUES ('DE ', 'Almanya')"_qs);
    // This is the starting point: with the default comparison the stored 'G1  ' with its two
    // blanks is not equal to 'G1'.
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM VLQ_Invoice WHERE invGUID = 'G1'"_qs).toInt(), 0);

    // A caller's open transaction cannot switch the foreign keys off: the
    // next start does it.
    {
        TransactionGuard tx(db());
        createDeclarationProductTables(db());
        createAndUpgrade(db());
        tx.commit();
    }
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM VLQ_Invoice WHERE invGUID = 'G1'"_qs).toInt(), 0);
    // With no transaction open, this call makes the change that the one above had to leave out.
    createAndUpgrade(db());

    // Trailing blanks no longer matter for "=", on either side.
    QCOMPARE(value(db(), u"SELECT InvoiceNo FROM VLQ_Invoice WHERE invGUID = 'G1'"_qs).toString(), u"F1"_qs);
    QCOMPARE(value(db(), u"SELECT InvoiceNo FROM VLQ_Invoice WHERE invGUID = 'G2   '"_qs).toString(), u"F2"_qs);
    QCOMPARE(value(db(), u"SELECT InvoiceID FROM VLQ_InvAddCosts WHERE type = 'FR'"_qs).toInt(), 1);
    QCOMPARE(value(db(), u"SELECT ADI FROM ULKELER WHERE KODU = 'DE'"_qs).toString(), u"Almanya"_qs);
    // Everything else is as it was.
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM VLQ_Invoice"_qs).toInt(), 2);
    // Only the comparison changes, not the data: the two blanks are still stored.
    QCOMPARE(value(db(), u"SELECT invGUID FROM VLQ_Invoice WHERE InvoiceID = 1"_qs).toString(), u"G1  "_qs);
    // The child must still refer to VLQ_Invoice by that name after its parent was changed, and the
    // checks after it show that no row lost its parent and that enforcement is on again.
    QVERIFY(foreignKeys(db()).contains(u"VLQ_InvAddCosts.InvoiceID>VLQ_Invoice.InvoiceID"_qs));
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM pragma_foreign_key_check"_qs).toInt(), 0);
    QCOMPARE(value(db(), u"PRAGMA foreign_keys"_qs).toInt(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"INSERT INTO VLQ_InvAddCosts (InvoiceID) VALUES (99)"_qs));
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'OLD_COST_TYPE'"_qs).toInt(), 1);
    // No helper table with rebuild in its name may be left in the file.
    QCOMPARE(value(db(), u"SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%rebuild%'"_qs).toInt(), 0);
    // Ids 1 and 2 are in use and 3 belonged to the deleted row, so the next one must be 4. If the
    // id counter were lost on the way, 3 would be handed out again.
    QCOMPARE(db().insert(u"INSERT INTO VLQ_Invoice (invGUID) VALUES ('G4')"_qs), 4);

    // A second start finds it current.
    const QString shape = catalogueText(db());
    const qint64 statements = db().statementCount();
    createAndUpgrade(db());
    QCOMPARE(db().statementCount() - statements, 4);
    QCOMPARE(catalogueText(db()), shape);
}


void TestSchema::catalogueReadsColumnsAndFindsNamesInAnyCase_data()
{
    QTest::addColumn<QString>("column"); // as asked, in another case than stored
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("notNull");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("collation");

    // A default is reported as the SQL expression, quotes included, and a column without one has
    // an empty text.
    QTest::newRow("varchar") << u"kod"_qs << u"varchar(30)"_qs << 30 << true << u"'A'"_qs << u"RTRIM"_qs;
    QTest::newRow("blanks and case") << u"adi"_qs << u"VarChar ( 12 )"_qs << 12 << false << QString() << u"BINARY"_qs;
    QTest::newRow("char") << u"TIP"_qs << u"char(3)"_qs << 3 << false << QString() << u"NOCASE"_qs;
    // A length is read only for varchar and char. The nvarchar column reports -1 although its type
    // names 10.
    QTest::newRow("other text types") << u"nvar"_qs << u"nvarchar(10)"_qs << -1 << false << QString() << u"BINARY"_qs;
    QTest::newRow("no length") << u"Aciklama"_qs << u"varchar"_qs << -1 << false << QString() << u"BINARY"_qs;
    QTest::newRow("number") << u"id"_qs << u"INTEGER"_qs << -1 << false << QString() << u"BINARY"_qs;
    // The collation is registered and declared in lower case but reported in upper case.
    QTest::newRow("own collation") << u"ozel"_qs << u"TEXT"_qs << -1 << false << QString() << u"DIGER"_qs;
    QTest::newRow("turkish letters") << u"çİzgİİ"_qs << u"INT"_qs << -1 << false << u"0"_qs << u"BINARY"_qs;
}

void TestSchema::catalogueReadsColumnsAndFindsNamesInAnyCase()
{
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(int, length);
    QFETCH(bool, notNull);
    QFETCH(QString, defaultValue);
    QFETCH(QString, collation);
    // SQLite refuses a CREATE TABLE that names an unknown collation, so it must be registered on
    // this connection first. The texts arrive with a length and without a closing zero, hence the
    // views.
    sqlite3_create_collation(db().sqliteHandle(), "diger", SQLITE_UTF8, nullptr,
                             [](void *, int a, const void *x, int b, const void *y) {
                                 return QByteArrayView(static_cast<const char *>(x), a)
                                     .compare(QByteArrayView(static_cast<const char *>(y), b));
                             });
    exec(uR"(CREATE TABLE "Vlq_Deneme" (ID INTEGER, KOD varchar(30) COLLATE RTRIM NOT NULL DEFAULT 'A',
             ADI VarChar ( 12 ), tip char(3) COLLATE NOCASE, NVAR nvarchar(10), ACIKLAMA varchar,
             OZEL TEXT COLLATE diger, "ÇİZGİİ" int DEFAULT 0))"_qs);

    const Catalogue catalogue = Catalogue::read(db());
    QVERIFY(catalogue.hasTable(u"VLQ_DENEME"_qs));
    // A name is found in any case but keeps the spelling stored in the database.
    QCOMPARE(catalogue.table(u"vlq_deneme"_qs)->name, u"Vlq_Deneme"_qs);
    QCOMPARE(catalogue.table(u"vlq_deneme"_qs)->columns.size(), 8);
    // A longer name that begins like an existing one is not a match: KOD exists, KODU does not.
    QVERIFY(!catalogue.column(u"VLQ_DENEME"_qs, u"KODU"_qs));
    const CatalogueColumn *c = catalogue.column(u"VLQ_DENEME"_qs, column);
    QVERIFY(c);
    QCOMPARE(c->name.toLower(), column.toLower());
    QCOMPARE(c->type, type);
    QCOMPARE(c->length, length);
    QCOMPARE(c->notNull, notNull);
    QCOMPARE(c->defaultValue, defaultValue);
    QCOMPARE(c->collation, collation);
}

void TestSchema::catalogueNamesAreOneInAnyCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("one");

    QTest::newRow("case") << u"Kod"_qs << u"kOD"_qs << true;
    QTest::newRow("longer names") << u"KALEMSIRANO_IDX"_qs << u"kalemSiraNo_idx"_qs << true;
    QTest::newRow("one letter more") << u"KOD"_qs << u"KODU"_qs << false;
    // @ and ` differ only in the bit that separates upper from lower case letters, and so do _ and
    // the character 7F. A comparison that ignored this bit for every character would take the two
    // names for one.
    QTest::newRow("signs that differ in the case bit") << u"AB_@"_qs << u"AB\x7f`"_qs << false;
    QTest::newRow("digits and signs") << u"V_MATRAH_10"_qs << u"V_MATRAH_01"_qs << false;
    QTest::newRow("turkish letters in case") << u"ÇİZGİİ"_qs << u"çİzgİİ"_qs << true;
    // The Kelvin sign lower-cases to a plain k, so a name with a character outside ASCII can equal
    // one that is pure ASCII.
    QTest::newRow("kelvin sign and k") << u"\u212AOD"_qs << u"kod"_qs << true;
    QTest::newRow("empty and none") << u""_qs << QString() << true;
}

// Names that lower-case to the same text are one name, and hash alike.
void TestSchema::catalogueNamesAreOneInAnyCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, one);
    QCOMPARE(CatalogueKey{a} == CatalogueKey{b}, one);
    // Comparing in both directions catches a shortcut that looks at only one of the two sides.
    QCOMPARE(CatalogueKey{b} == CatalogueKey{a}, one);
    if (one) {
        QCOMPARE(qHash(CatalogueKey{a}), qHash(CatalogueKey{b}));
        // A hash table passes its own seed, so equal names must hash alike with a seed too, or a
        // lookup could miss its entry.
        QCOMPARE(qHash(CatalogueKey{a}, 7), qHash(CatalogueKey{b}, 7));
    }
}

void TestSchema::catalogueColumnAtItsLikelyPlace_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("likelyAt");
    QTest::addColumn<int>("found"); // -1: none

    const QStringList plain = {u"ID"_qs, u"KOD"_qs, u"ADI"_qs, u"Aciklama"_qs};
    QTest::newRow("at its place") << plain << u"ADI"_qs << 2 << 2;
    QTest::newRow("in another case") << plain << u"aciklama"_qs << 3 << 3;
    // A wrong place is only a failed guess: KOD is asked for at 3 and still found at 1. Places
    // outside the list, -1 and 4 here, must work the same way.
    QTest::newRow("elsewhere") << plain << u"KOD"_qs << 3 << 1;
    QTest::newRow("place before the first") << plain << u"KOD"_qs << -1 << 1;
    QTest::newRow("place past the last") << plain << u"KOD"_qs << 4 << 1;
    QTest::newRow("not there") << plain << u"KODU"_qs << 1 << -1;
    // Names of other letters may be one name twice: the one column() finds.
    const QStringList turkish = {u"ID"_qs, u"ÇİZGİ"_qs, u"çİzgİ"_qs};
    // Positions 1 and 2 hold the same name in different case. The guess points at 1, yet 2 is
    // expected, because the place may speed up the search but must not change its answer.
    QTest::newRow("other letters") << turkish << u"ÇİZGİ"_qs << 1 << 2;
}

void TestSchema::catalogueColumnAtItsLikelyPlace()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, asked);
    QFETCH(int, likelyAt);
    QFETCH(int, found);
    CatalogueTable t;
    QList<CatalogueColumn> columns;
    for (const QString &name : stored)
        columns.append(CatalogueColumn{name, u"INTEGER"_qs});
    t.setColumns(std::move(columns));
    // Reading through a const reference keeps the list from detaching, so the pointers compared
    // below refer to the same elements.
    const CatalogueTable &table = t;
    const CatalogueColumn *c = table.column(asked, likelyAt);
    // The distance from the first element turns the pointer back into a position, with -1 for no
    // match.
    QCOMPARE(c ? int(c - table.columns.constData()) : -1, found);
    QCOMPARE(c, table.column(asked));
    // A column added later is found at its place and by its name.
    t.append(CatalogueColumn{u"YENI"_qs, u"INTEGER"_qs});
    QCOMPARE(table.column(u"yeni"_qs, stored.size()), &table.columns.last());
    QCOMPARE(table.column(u"yeni"_qs), &table.columns.last());
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
