// Set-based reads and writes of many rows: the database's row-by-row read
// and many-row insert, the batched master-data and export-list look-ups,
// and the pre-declaration number taken inside a transaction.

#include "core/fonksiyonlar_db.h"
#include "core/records/records.h"
#include "tests/support/fixture_records.h"

#include <QTest>

#include <algorithm>

// Runs the many-row reads and writes on small tables that each test fills through its own
// RecordsFixture. The insert tests write with insertRows or insertFilledRows and read back in ID
// order, mostly through forEach, so a fault in forEach shows there too. The look-up tests take the
// single MasterDataGetir as the measure and ask the batched functions for the same parts.
// Differences of statementCount show how many statements a call ran, so the count is read just
// before the call under test.
class TestBulkRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forEachReadsTypedValues();
    void forEachBindsAndFails();
    void insertRowsWritesEveryRow();
    void insertRowsKeepsEachText();
    void insertRowsFailureRollsBackWithTheTransaction();
    void insertFilledRowsBindsOnlyTheListedCells();
    void insertRowsKeepsNoValueOfTheRowBefore();
    void batchedMasterDataAgreesWithSingleLookUp();
    void batchedMasterDataReadsOnlyTheColumnsAsked();
    void batchedLookUpsTakeEachPartsFirstRowInAnyOrder();
    void exportListMembers();
    void numberInsideTransaction();
};

void TestBulkRows::forEachReadsTypedValues()
{
    RecordsFixture f;
    Database &db = f.db();
    db.exec("CREATE TABLE T (A INTEGER, B NUMERIC(13,4), C VARCHAR(10), D VARCHAR(10))");
    // The two rows cross NULL and empty text: D is NULL in the first, C is empty in the second,
    // and the checks below tell them apart.
    db.exec("INSERT INTO T VALUES (7, 12.5, 'çğ', NULL), (8, 3, '', 'x')");
    QStringList columns;
    QList<QVariantList> rows;
    // The lock hint is SQL Server syntax that forEach has to cope with here, and columns must
    // receive the alias Dee and not the name D.
    db.forEach("SELECT A, B, C, D AS Dee FROM T WITH(NOLOCK) ORDER BY A", {}, [&](const QVariantList &r) { rows << r; },
               &columns);
    QCOMPARE(columns, (QStringList{"A", "B", "C", "Dee"}));
    QCOMPARE(rows.size(), 2);
    // Whole numbers arrive as 64-bit values, whatever the column's declared type.
    QCOMPARE(rows[0][0].typeId(), int(QMetaType::LongLong));
    QCOMPARE(rows[0][0].toInt(), 7);
    QCOMPARE(rows[0][1].toDouble(), 12.5);
    QCOMPARE(rows[0][2].toString(), QString("çğ"));
    QVERIFY(rows[0][3].isNull());
    // Stored as a plain 3; the four decimals come from toString(4).
    QCOMPARE(Money::fromVariant(rows[1][1]).toString(4), QString("3.0000"));
    QVERIFY(!rows[1][2].isNull());
    QCOMPARE(rows[1][3].toString(), QString("x"));
}

void TestBulkRows::forEachBindsAndFails()
{
    RecordsFixture f;
    Database &db = f.db();
    db.exec("CREATE TABLE T (A INTEGER, C VARCHAR(10), W VARCHAR(30))");
    db.exec("INSERT INTO T VALUES (1, 'a', '2024-03-15 10:30:00.000'), (2, 'b', NULL), (3, 'b', NULL)");
    int n = 0;
    const qint64 before = db.statementCount();
    // Values go to the ? marks in order. Two rows have C = 'b', but only A = 3 is above 2, so n
    // becomes 3.
    db.forEach("SELECT A FROM T WHERE C = ? AND A > ?", {"b", 2}, [&](const QVariantList &r) { n += r[0].toInt(); });
    QCOMPARE(n, 3);
    // The date-time has to be bound in the very form the text column holds, milliseconds included,
    // or the row is not matched and n stays at 3 instead of 4.
    QVariantMap named{{"c", "a"}, {"w", QDateTime(QDate(2024, 3, 15), QTime(10, 30))}};
    db.forEach("SELECT A FROM T WHERE C = :c AND W = :w", Binds(named), [&](const QVariantList &r) { n += r[0].toInt(); });
    QCOMPARE(n, 4);
    QCOMPARE(db.statementCount() - before, 2);
    // A bad column name must raise DbError and not pass for an empty result.
    QVERIFY_THROWS_EXCEPTION(DbError, db.forEach("SELECT Nope FROM T", {}, [](const QVariantList &) {}));
}

void TestBulkRows::insertRowsWritesEveryRow()
{
    RecordsFixture f;
    Database &db = f.db();
    db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, A INTEGER, B NUMERIC(13,4), C VARCHAR(10), D VARCHAR(30), E BIT)");
    QList<QVariantList> rows;
    // Odd rows have no date and every third row from 0 has E set, so filled and empty cells
    // alternate within one insert.
    for (int i = 0; i < 450; ++i)
        rows.append({i, 0.25 * i, QString("ş%1").arg(i), i % 2 ? QVariant() : QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4))),
                     i % 3 == 0});
    const qint64 before = db.statementCount();
    db.insertRows("T", {"A", "B", "C", "D", "E"}, rows);
    QCOMPARE(db.statementCount() - before, 1); // one prepared statement
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T").toInt(), 450);
    // Rows 0 and 7 cover both patterns: 0 has a date and E = 1, while 7 has B = 0.25 * 7 = 1.75,
    // no date, and E = 0 as 7 % 3 is 1.
    QSqlQuery q = db.exec("SELECT A, B, C, D, E FROM T WHERE A IN (0, 7) ORDER BY A");
    QVERIFY(q.next());
    // A QDateTime is stored as text with three digits of milliseconds, the form a comparison in
    // SQL has to use.
    QCOMPARE(q.value(3).toString(), QString("2024-01-02 03:04:00.000"));
    QCOMPARE(q.value(4).toInt(), 1);
    QVERIFY(q.next());
    QCOMPARE(Money::fromVariant(q.value(1)).toString(4), QString("1.7500"));
    QCOMPARE(q.value(2).toString(), QString("ş7"));
    QVERIFY(q.value(3).isNull());
    QCOMPARE(q.value(4).toInt(), 0);
    db.insertRows("T", {"A"}, {}); // nothing to write runs nothing
}

void TestBulkRows::insertRowsKeepsEachText()
{
    // Each column's text buffer is reused from row to row: a shorter text
    // after a longer one, an empty text, a NULL and characters outside the
    // basic plane must each come back as written.
    RecordsFixture f;
    Database &db = f.db();
    db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, C VARCHAR(60), D VARCHAR(60))");
    // Nulls as a dataset holds them (of a type) and a null text are NULL.
    const QList<QVariant> texts = {QString("İhracat Yasaklı Malzeme Var ĞÜŞÖÇ"), QString("kısa"), QString(""), QVariant(),
                                   QString::fromUtf8("nota \xF0\x9D\x84\x9E sonu"), QString("x"),
                                   QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<int>()),
                                   QVariant(QString())};
    QList<QVariantList> rows;
    // The second column holds the same text in every row, so a mix-up between the buffers of two
    // columns would show in it.
    for (const QVariant &t : texts)
        rows.append({t, QString("sabit")});
    db.insertRows("T", {"C", "D"}, rows);
    QList<QVariant> back;
    // ID is numbered in the order of insertion, so back[i] belongs to texts[i].
    db.forEach("SELECT C, D FROM T ORDER BY ID", {}, [&](const QVariantList &r) {
        back << r.value(0);
        QCOMPARE(r.value(1).toString(), QString("sabit"));
    });
    QCOMPARE(back.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // A QVariant that holds a null QString does not count as null itself in Qt 6, so the text
        // inside is asked as well.
        const bool null = texts[i].isNull() || (texts[i].typeId() == QMetaType::QString && texts[i].toString().isNull());
        QCOMPARE(back[i].isNull(), null);
        if (texts[i].typeId() != QMetaType::Int) // a null number reads as "0"
            QCOMPARE(back[i].toString(), texts[i].toString());
    }
}

void TestBulkRows::insertRowsFailureRollsBackWithTheTransaction()
{
    RecordsFixture f;
    Database &db = f.db();
    db.exec("CREATE TABLE T (A INTEGER NOT NULL)");
    try {
        // The guard lives inside the try block: when the insert throws, it is destroyed without a
        // commit and rolls back before the handler runs.
        TransactionGuard tx(db);
        // The third row breaks the rule after two good ones, so rows written before the failure
        // have to be undone as well.
        db.insertRows("T", {"A"}, {{1}, {2}, {QVariant()}, {4}});
        tx.commit();
        // Reached only when the insert did not throw.
        QFAIL("a NULL in a NOT NULL column must fail");
    } catch (const DbError &e) {
        QVERIFY(e.text().contains("NOT NULL"));
    }
    // The guard is gone by now, so this shows that it closed the transaction as well as undoing
    // the rows.
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T").toInt(), 0);
}

namespace {

// Table T of the insert tests: a number, an amount, a text and a date-time.
void createWideTable(Database &db)
{
    // The tests leave ID out of their column lists; the database numbers it in insertion order,
    // and wideTableRows sorts by it.
    db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, A INTEGER, B NUMERIC(13,4), C VARCHAR(60), D DATETIME)");
}

// T's rows in order, each as "A|B|C|D" with NULL for an empty cell.
QStringList wideTableRows(Database &db)
{
    QStringList back;
    db.forEach("SELECT A, B, C, D FROM T ORDER BY ID", {}, [&](const QVariantList &r) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << (v.isNull() ? QString("NULL") : v.toString());
        back << cells.join(u'|');
    });
    return back;
}

} // namespace

void TestBulkRows::insertFilledRowsBindsOnlyTheListedCells()
{
    // Each row gives only its filled cells; the other columns are NULL even
    // where the row before filled them, and the texts' buffers are shared
    // by column across rows (a shorter text after a longer one).
    RecordsFixture f;
    Database &db = f.db();
    createWideTable(db);
    const QDateTime at(QDate(2024, 2, 29), QTime(23, 5, 1, 7));
    const QList<QVariantList> rows = {{7, 1.25, QString("İhracat uzun metin"), at},
                                      {8, QString("kısa")},
                                      {},
                                      {at.addMSecs(993), 2.5, 9},
                                      {QString()}};
    // Entry k of a row's list names the column of that row's cell k, in any order. The fourth row
    // lists 3, 1, 0, so its date goes to D, 2.5 to B and 9 to A, while C stays NULL.
    const std::vector<std::vector<int>> filled = {{0, 1, 2, 3}, {0, 2}, {}, {3, 1, 0}, {2}};
    const qint64 before = db.statementCount();
    db.insertFilledRows("T", {"A", "B", "C", "D"}, rows, filled);
    // Five rows with five different sets of cells still count as one statement.
    QCOMPARE(db.statementCount() - before, 1);
    // 993 ms added to 23:05:01.007 give 23:05:02.000, so the carry into the seconds is checked
    // too. The last row does list C, but its text is null and ends as NULL like the cells not
    // listed.
    QCOMPARE(wideTableRows(db), (QStringList{"7|1.25|İhracat uzun metin|2024-02-29 23:05:01.007", "8|NULL|kısa|NULL", "NULL|NULL|NULL|NULL",
                                "9|2.5|NULL|2024-02-29 23:05:02.000", "NULL|NULL|NULL|NULL"}));
}

void TestBulkRows::insertRowsKeepsNoValueOfTheRowBefore()
{
    // Whole rows: a cell empty after a filled one (a null, a null text, a
    // row shorter than the columns) is NULL, not the value of the row before.
    RecordsFixture f;
    Database &db = f.db();
    createWideTable(db);
    const QDateTime at(QDate(2024, 2, 29), QTime(23, 5, 1, 7));
    // The first row fills every column, and each kind of empty cell follows it: an untyped null, a
    // null text, a typed null, a row one cell short and a row with none. The full last row shows
    // that a NULL does not stick either.
    const QList<QVariantList> rows = {{7, 1.25, QString("İhracat uzun metin"), at},
                                      {QVariant(), 2.5, QString(), QVariant(QMetaType::fromType<QDateTime>())},
                                      {8, QVariant(), QString("kısa")},
                                      {},
                                      {9, 3.75, QString("son"), at}};
    db.insertRows("T", {"A", "B", "C", "D"}, rows);
    QCOMPARE(wideTableRows(db), (QStringList{"7|1.25|İhracat uzun metin|2024-02-29 23:05:01.007", "NULL|2.5|NULL|NULL",
                                "8|NULL|kısa|NULL", "NULL|NULL|NULL|NULL", "9|3.75|son|2024-02-29 23:05:01.007"}));
}

void TestBulkRows::batchedMasterDataAgreesWithSingleLookUp()
{
    RecordsFixture f;
    f.add("VLQ_MasterData", {{"PARCAKODU", "P1"}, {"GTIP", "8703.23"}, {"COO", "DE"}, {"AMBARGOLU", "X"},
                             {"IHRBEYANNO", "B1"}, {"IHRBEYANTARIHI", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
                             {"KDVORANI", 18}, {"SATIRKODU", "11.2"}, {"ZORUNLUDIIB", "X"}});
    // P2 is asked for below by its customer material number K2, not by its own code.
    f.add("VLQ_MasterData", {{"PARCAKODU", "P2"}, {"KUNDENMATERIAL", "K2"}, {"GTIP", "4011"}});
    // T5-1 is in VLQ_Sepet only, so the look-up has to go on to that table for it.
    f.add("VLQ_Sepet", {{"PARCAKODU", "T5-1"}, {"GTIP", "9999"}, {"SEPETKG", 2.5}, {"KDVORANI", 8}});
    // YOK is in neither table, and the two blank codes must be passed over without a match.
    const QSet<QString> parts = {"P1", "K2", "T5-1", "YOK", " ", ""};
    const QHash<QString, TVLQMasterDataType> batch = MasterDataGetirToplu(parts);
    // The keys are the codes asked for, so P2's record stands under K2. Codes not found have no
    // entry at all, not an empty one.
    QCOMPARE(QSet<QString>(batch.keyBegin(), batch.keyEnd()), (QSet<QString>{"P1", "K2", "T5-1"}));
    for (const QString &p : parts) {
        TVLQMasterDataType one;
        MasterDataGetir(p, one);
        // Runs for the missing and blank codes too, so both ways must also agree on what is not
        // found.
        QCOMPARE(batch.contains(p), one.found);
        if (!one.found)
            continue;
        const TVLQMasterDataType &b = batch[p];
        QCOMPARE(b.PARCAKODU, one.PARCAKODU);
        QCOMPARE(b.GTIP, one.GTIP);
        QCOMPARE(b.COO, one.COO);
        QCOMPARE(b.BEYANNO, one.BEYANNO);
        QCOMPARE(b.BEYANTARIHI, one.BEYANTARIHI);
        QCOMPARE(b.AMBARGOLU, one.AMBARGOLU);
        QCOMPARE(b.ZORUNLUDIIB, one.ZORUNLUDIIB);
        QCOMPARE(b.SATIRKODU, one.SATIRKODU);
        QCOMPARE(b.KDVORANI, one.KDVORANI);
        QCOMPARE(b.SEPETKG, one.SEPETKG);
        QCOMPARE(b.AKTIFPARCA, one.AKTIFPARCA);
    }
    // The record itself keeps the table's own code, though its key is the material number.
    QCOMPARE(batch["K2"].PARCAKODU, QString("P2"));
    QCOMPARE(batch["T5-1"].SEPETKG, 2.5);
    // The codes alone, as the pre-declaration checks and build read them, for the same parts.
    const QHash<QString, TPartCodes> codes = ParcaKodlariGetirToplu(parts);
    QCOMPARE(QSet<QString>(codes.keyBegin(), codes.keyEnd()), (QSet<QString>{"P1", "K2", "T5-1"}));
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        const TVLQMasterDataType &b = batch[it.key()];
        QVERIFY(it->found);
        QCOMPARE(it->GTIP, b.GTIP);
        QCOMPARE(it->COO, b.COO);
        QCOMPARE(it->SATIRKODU, b.SATIRKODU);
        QCOMPARE(it->SATIRKODU2, b.SATIRKODU2);
        QCOMPARE(it->BEYANNO, b.BEYANNO);
        QCOMPARE(it->ZORUNLUDIIB, b.ZORUNLUDIIB);
    }
    // BEYANNO is filled from the table's column IHRBEYANNO.
    QCOMPARE(codes["P1"].BEYANNO, QString("B1"));
    QVERIFY(codes["P1"].ZORUNLUDIIB);
    QCOMPARE(codes["K2"].GTIP, QString("4011"));
    QCOMPARE(codes["T5-1"].GTIP, QString("9999"));
}

void TestBulkRows::batchedMasterDataReadsOnlyTheColumnsAsked()
{
    RecordsFixture f;
    f.add("VLQ_MasterData", {{"PARCAKODU", "P1"}, {"GTIP", "8703"}, {"COO", "DE"}, {"SATIRKODU", "1"}});
    const qint64 before = f.db().statementCount();
    // The second argument names the columns to read; the others stay at their defaults.
    const auto batch = MasterDataGetirToplu({"P1"}, {"GTIP", "SATIRKODU"});
    QCOMPARE(f.db().statementCount() - before, 1);
    QVERIFY(batch["P1"].found);
    QCOMPARE(batch["P1"].GTIP, QString("8703"));
    QCOMPARE(batch["P1"].SATIRKODU, QString("1"));
    // The table holds DE for this part, so an empty COO proves that the column was not read.
    QVERIFY(batch["P1"].COO.isEmpty());
}

void TestBulkRows::batchedLookUpsTakeEachPartsFirstRowInAnyOrder()
{
    // Codes sharing long beginnings, one the start of another, with Turkish
    // letters; parts found by the customer's material number come back in the
    // table's order (that column has no index), here the reverse of the codes'.
    RecordsFixture f;
    QSet<QString> parts{QStringLiteral(" "), QString()};
    const auto part = [&](const QString &code, const QString &material, const QString &gtip, bool embargo = false) {
        // COO is the end of the GTIP, such as 029 for 8703029, so it differs from part to part and
        // a row given to the wrong code shows up.
        QVariantMap row{{"PARCAKODU", code}, {"GTIP", gtip}, {"COO", gtip.right(3)}};
        if (!material.isEmpty())
            row.insert("KUNDENMATERIAL", material);
        if (embargo)
            row.insert("AMBARGOLU", "X");
        f.add("VLQ_MasterData", row);
    };
    for (int i = 29; i >= 0; --i) {
        const QString n = QString::number(i).rightJustified(3, u'0');
        // Every seventh number is embargoed: 0, 7, 14, 21 and 28, which makes five.
        part("ORTAK-PARCA-" + n, {}, "8703" + n, i % 7 == 0);
        part("M-" + n, "MUSTERI-" + n, "4011" + n);
        parts << "ORTAK-PARCA-" + n << "MUSTERI-" + n << "YOK-" + n;
    }
    part("D-1", "MUSTERI-IKI", "1111");
    // Shares its material number with D-1, which was added first, so the look-up must give D-1's
    // 1111 and not 2222.
    part("D-2", "MUSTERI-IKI", "2222");
    part("ÇIKIŞ-1", {}, "3333", true);
    part("D-3", "İÇ-MÜŞTERİ", "4444");
    part("AB", {}, "5555");
    part("AB1", {}, "6666");
    f.add("VLQ_Sepet", {{"PARCAKODU", "T5-1"}, {"GTIP", "9999"}});
    f.add("VLQ_Sepet", {{"PARCAKODU", "T5-10"}, {"GTIP", "9998"}});
    // A and T5-2 are in no table. A is only the start of AB, and T5-2 resembles the T5 codes, so a
    // match on part of a code would wrongly find them.
    parts << "MUSTERI-IKI" << "ÇIKIŞ-1" << "İÇ-MÜŞTERİ" << "AB" << "AB1" << "A" << "T5-1" << "T5-10" << "T5-2";

    const QHash<QString, TPartCodes> codes = ParcaKodlariGetirToplu(parts);
    const QHash<QString, TVLQMasterDataType> batch = MasterDataGetirToplu(parts);
    const QSet<QString> embargoed = AmbargoluParcalar(parts);
    QSet<QString> found, embargoedOne;
    for (const QString &p : parts) {
        TVLQMasterDataType one;
        MasterDataGetir(p, one);
        if (!one.found)
            continue;
        found << p;
        if (one.AMBARGOLU)
            embargoedOne << p;
        // value() gives an empty record for a missing key, so a part the batch failed to find
        // fails here against the filled GTIP.
        QCOMPARE(codes.value(p).GTIP, one.GTIP);
        QCOMPARE(codes.value(p).COO, one.COO);
        QCOMPARE(batch.value(p).PARCAKODU, one.PARCAKODU);
        QCOMPARE(batch.value(p).GTIP, one.GTIP);
    }
    // 30 ORTAK-PARCA and 30 MUSTERI codes, and seven of the single ones: MUSTERI-IKI, ÇIKIŞ-1,
    // İÇ-MÜŞTERİ, AB, AB1, T5-1 and T5-10.
    QCOMPARE(found.size(), 67);
    QCOMPARE(QSet<QString>(codes.keyBegin(), codes.keyEnd()), found);
    QCOMPARE(QSet<QString>(batch.keyBegin(), batch.keyEnd()), found);
    QCOMPARE(embargoed, embargoedOne);
    // The five embargoed ORTAK-PARCA codes and ÇIKIŞ-1.
    QCOMPARE(embargoed.size(), 6);
    // A list of the same codes, each twice and in another order, blank ones among them:
    // every place of a found part gets its codes, the others none.
    QStringList list = QStringList(parts.cbegin(), parts.cend()) + QStringList(parts.cbegin(), parts.cend());
    // Only the second half is turned round, so the two places of a code mirror each other: with
    // 101 codes the list has 202 places, and 0 and 201 hold the same one.
    std::reverse(list.begin() + list.size() / 2, list.end());
    QList<int> calls(list.size(), 0);
    // The callback gets the place in the list, not the code, so a code that stands twice must be
    // reported once for each place.
    ParcaKodlariGetirListe(list, [&](qsizetype at, const TPartCodes &c) {
        ++calls[at];
        QVERIFY(c.found);
        QCOMPARE(c.GTIP, codes.value(list.at(at)).GTIP);
        QCOMPARE(c.COO, codes.value(list.at(at)).COO);
    });
    // Exactly one call for a found place: a count of 2 would mean it was reported twice, and blank
    // or unknown codes must stay at 0.
    for (qsizetype i = 0; i < list.size(); ++i)
        QCOMPARE(calls.at(i), found.contains(list.at(i)) ? 1 : 0);
    QCOMPARE(codes.value("MUSTERI-IKI").GTIP, QString("1111"));
    QCOMPARE(codes.value("İÇ-MÜŞTERİ").GTIP, QString("4444"));
    // AB is the start of AB1, whose own row must win over the 5555 of AB.
    QCOMPARE(codes.value("AB1").GTIP, QString("6666"));
}

void TestBulkRows::exportListMembers()
{
    RecordsFixture f;
    f.add("VLQ_IhrKontrol", {{"PARCAKODU", "B1"}});
    f.add("VLQ_IhrKontrol", {{"PARCAKODU", "B2"}});
    QSet<QString> many;
    // 2000 codes that are not in the table surround the one that is. B1 is in the table but is not
    // asked for, so it must not come back.
    for (int i = 0; i < 2000; ++i)
        many.insert(QString("X%1").arg(i));
    many << "B2";
    QCOMPARE(IhracatKontrolListesindekiler(many), QSet<QString>{"B2"});
    QVERIFY(IhracatKontrolListesindekiler({}).isEmpty());
}

void TestBulkRows::numberInsideTransaction()
{
    RecordsFixture f;
    Database &db = f.db();
    f.add("VLQ_PreDeclaration", {{"PreDeclarationYear", 2024}, {"PreDeclarationNo", 9}, {"CreateTime", "2024-01-01"}});
    // The higher number of another year, which must not influence the count for 2024.
    f.add("VLQ_PreDeclaration", {{"PreDeclarationYear", 2023}, {"PreDeclarationNo", 40}, {"CreateTime", "2023-01-01"}});
    // Outside a transaction the number is refused, so this check has to come before the guard
    // below.
    QVERIFY_THROWS_EXCEPTION(DbError, SonrakiOnBeyanNoAyir(db, 2024));
    TransactionGuard tx(db);
    // The highest number of 2024 is 9, so the next is 10; a year with no records, such as 2022,
    // starts at 1.
    QCOMPARE(SonrakiOnBeyanNoAyir(db, 2024), 10);
    QCOMPARE(SonrakiOnBeyanNoAyir(db, 2022), 1);
    // Still 10: taking the number did not use it up, as no declaration with it has been added. The
    // guard is never committed and ends before f, while the database still exists.
    QCOMPARE(SonrakiOnBeyanNo(2024), 10);
}

// Starts only a core application, so these tests need no display.
QTEST_GUILESS_MAIN(TestBulkRows)
#include "tst_bulkrows.moc"
