/*
 * Exercises Dataset, a table model over SQL statements, against a fixture database that is built
 * anew before each test. The tests write through a Dataset and read the result back with plain
 * SQL, or change the table directly and watch what the Dataset makes of it. Calculated columns go
 * through a provider that records its calls, so the tests can tell how often and for which rows
 * work was done. The later tests cover how stored date-time text is shown and how it is read back
 * as values.
 */
#include "core/dataset.h"
#include "core/tempquery.h"
#include "core/turkish.h"
#include "tests/support/fixturedb.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Doubles a column and counts how often it was asked to prepare.
class DoubleProvider : public CalcProvider {
public:
    int prepared = 0;
    QStringList fields() const override { return {QStringLiteral("CalcIki")}; }
    // The row range of each prepare call in order, end exclusive: a first block is recorded as {0,
    // CalcBlock}.
    QList<QPair<int, int>> blocks;
    void prepare(const Dataset &ds) override
    {
        ++prepared;
        blocks.append({ds.calcFromRow(), ds.calcToRow()});
    }
    QHash<int, int> computed; // row -> times computed
    void compute(const Dataset &ds, int row, QVariantList &values) override
    {
        // The hash inserts 0 for a row it has not seen, so the count starts at 1 and rows never
        // computed have no entry.
        ++computed[row];
        // Slot 0 belongs to the first name in fields(). Reading Miktar through the Dataset means
        // the result follows whatever value the row holds at that moment.
        values[0] = ds.value(row, QStringLiteral("Miktar")).toInt() * 2;
    }
};
} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each data row. A slot ending in _data supplies the rows for the test of the same name.
class TestDataset : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // The test's local Datasets are already destroyed here, so none of them outlives the database
    // it was given.
    void cleanup() { m_fx.reset(); }
    void openWithParameterAndNavigate();
    void editInsertPostCancelRemove();
    void typedKeyIsWrittenOnInsertAndChange();
    void calculatedColumnsAreFilledAtTheirFirstRead();
    void calculatedColumnsOfManyRowsComeInGrowingBlocks();
    void aReaderOfEveryRowComputesEachOnce_data();
    void aReaderOfEveryRowComputesEachOnce();
    void replacingStatementMustKeepDeclaredColumns();
    void namedQueryWithZeroParentIsEmpty();
    void temporaryQuerySwallowsErrors();
    void postOnVanishedRowIsRefused_data();
    void postOnVanishedRowIsRefused();
    void dateTimeColumnsShowInTheTurkishForm_data();
    void dateTimeColumnsShowInTheTurkishForm();
    void dateTimeColumnsReadAsDateTimes();
    void dateTimesAcrossChangesOfOffset();

private:
    std::unique_ptr<FixtureDb> m_fx;
    // Adds count lines to the fixture's T_Satir, line i with Miktar i.
    void addLines(int count)
    {
        QList<QVariantList> rows;
        // Counting starts at 0, so behind the fixture's five rows, row r holds Miktar r - 5.
        for (int i = 0; i < count; ++i)
            rows.append({3, QStringLiteral("B%1").arg(i), i});
        TransactionGuard tx(m_fx->db());
        m_fx->db().insertRows("T_Satir", {"BasID", "Ad", "Miktar"}, rows);
        tx.commit();
    }
};

void TestDataset::init()
{
    m_fx = std::make_unique<FixtureDb>();
    Database &db = m_fx->db();
    db.exec("CREATE TABLE T_Satir (SatirID INTEGER PRIMARY KEY AUTOINCREMENT, BasID INT, Ad VARCHAR(20), Miktar INT)");
    // Gives S1 to S3 with BasID 1 and S4 and S5 with BasID 2, Miktar running from 10 to 50. Many
    // expected numbers below rest on these rows and on their SatirID being 1 to 5.
    for (int i = 1; i <= 5; ++i)
        db.insert("INSERT INTO T_Satir (BasID, Ad, Miktar) VALUES (?, ?, ?)", {i <= 3 ? 1 : 2, QStringLiteral("S%1").arg(i), i * 10});
}

void TestDataset::openWithParameterAndNavigate()
{
    // WITH(NOLOCK) is a SQL Server hint, while the fixture's tables use SQLite's AUTOINCREMENT;
    // the statement must open all the same.
    Dataset ds(m_fx->db(), "T", "SELECT * FROM T_Satir WITH(NOLOCK) WHERE BasID = :BasID ORDER BY SatirID");
    ds.setParam("BasID", 1);
    ds.open();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.text("ad"), QStringLiteral("S1")); // names ignore letter case
    ds.next();
    ds.next();
    QCOMPARE(ds.integer("Miktar"), 30);
    QVERIFY(!ds.eof());
    // Standing on the last of three rows is not yet eof; only a further step past it is.
    ds.next();
    QVERIFY(ds.eof());
    // The search finds S2 although the cursor stands past the end, and moves it to that row,
    // counted from 0.
    QVERIFY(ds.locate("Ad", "S2"));
    QCOMPARE(ds.currentRow(), 1);
    QVERIFY(!ds.locate("Ad", "S9"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.field("Yok"));
}

void TestDataset::editInsertPostCancelRemove()
{
    Database &db = m_fx->db();
    Dataset ds(db, "T", "SELECT * FROM T_Satir ORDER BY SatirID");
    // Names the table and key column that post() and remove() write to; the statement alone only
    // serves reading.
    ds.setBaseTable("T_Satir", "SatirID");
    ds.open();

    ds.edit();
    ds.setField("Ad", "İğneada");
    QCOMPARE(ds.text("Ad"), QStringLiteral("İğneada"));
    ds.cancel();
    QCOMPARE(ds.text("Ad"), QStringLiteral("S1"));

    // No edit() comes first: setField opens the edit itself. The apostrophe and semicolon must
    // reach the column as plain data, which the scalar below confirms by finding the table and the
    // text intact.
    ds.setField("Ad", "O'Neil; DROP TABLE T_Satir");
    ds.post();
    QCOMPARE(db.scalar("SELECT Ad FROM T_Satir WHERE SatirID = 1").toString(), QStringLiteral("O'Neil; DROP TABLE T_Satir"));

    ds.insert();
    ds.setField("BasID", 3);
    ds.setField("Miktar", 99);
    ds.post();
    QCOMPARE(ds.recordCount(), 6);
    // SatirID was never set, so post() must bring the generated key back into the row. After five
    // fixture rows it is 6.
    QCOMPARE(ds.integer("SatirID"), 6);
    QCOMPARE(db.scalar("SELECT Miktar FROM T_Satir WHERE SatirID = 6").toInt(), 99);

    ds.setCurrentRow(0);
    ds.remove();
    QCOMPARE(ds.recordCount(), 5);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T_Satir WHERE SatirID = 1").toInt(), 0);
    // The rows below move up, so row 0 is now S2 and the cursor stays on a valid record.
    QCOMPARE(ds.text("Ad"), QStringLiteral("S2"));
}

void TestDataset::typedKeyIsWrittenOnInsertAndChange()
{
    Database &db = m_fx->db();
    db.exec("CREATE TABLE T_Kod (KODU VARCHAR(4) NOT NULL PRIMARY KEY, ADI VARCHAR(20))");
    Dataset ds(db, "K", "SELECT * FROM T_Kod");
    ds.setBaseTable("T_Kod", "KODU");
    ds.open();
    ds.insert();
    ds.setField("KODU", "A1");
    ds.setField("ADI", "bir");
    ds.post();
    // The key here is typed by the user, not generated, so the insert must keep A1 rather than put
    // a generated number in its place.
    QCOMPARE(ds.text("KODU"), QStringLiteral("A1"));
    QCOMPARE(db.scalar("SELECT ADI FROM T_Kod WHERE KODU = 'A1'").toString(), QStringLiteral("bir"));
    ds.edit();
    // The update has to look for the row under its old key A1 while writing B2. Searching with the
    // new key would match nothing.
    ds.setField("KODU", "B2");
    ds.post();
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T_Kod WHERE KODU = 'A1'").toInt(), 0);
    QCOMPARE(db.scalar("SELECT ADI FROM T_Kod WHERE KODU = 'B2'").toString(), QStringLiteral("bir"));
    // A code that is taken: the database refuses it and the buffer keeps the typed values.
    ds.insert();
    ds.setField("KODU", "B2");
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    QCOMPARE(ds.state(), Dataset::State::Insert);
    // Cancelling drops the row that was never stored, leaving just the B2 record.
    ds.cancel();
    QCOMPARE(ds.recordCount(), 1);
}

void TestDataset::calculatedColumnsAreFilledAtTheirFirstRead()
{
    auto provider = std::make_shared<DoubleProvider>();
    Dataset ds(m_fx->db(), "T", "SELECT * FROM T_Satir ORDER BY SatirID");
    ds.setBaseTable("T_Satir", "SatirID");
    ds.setCalcProvider(provider);
    ds.open();
    // Opening alone computes nothing; the work waits until a calculated column is read.
    QCOMPARE(provider->prepared, 0);
    // Four columns from the table plus CalcIki.
    QCOMPARE(ds.columnCount(), 5);
    QCOMPARE(ds.value(4, "CalcIki").toInt(), 100);
    QCOMPARE(ds.value(0, "CalcIki").toInt(), 20);
    // The first read, at row 4, filled all five rows in one block, so reading row 0 needed no
    // second prepare.
    QCOMPARE(provider->prepared, 1);
    ds.setField("Miktar", 7);
    ds.post();
    // The value computed earlier for this row was 20. It must be computed again after the change,
    // giving 7 * 2 = 14.
    QCOMPARE(ds.field("CalcIki").toInt(), 14);
}

void TestDataset::calculatedColumnsOfManyRowsComeInGrowingBlocks()
{
    // The fixture's five rows and enough more for two blocks and a bit.
    const int total = 12 * Dataset::CalcBlock / 5;
    // The total is 2.4 blocks: with a CalcBlock of 100, say, it would be 240 rows.
    addLines(total - 5);
    auto provider = std::make_shared<DoubleProvider>();
    Dataset ds(m_fx->db(), "T", "SELECT * FROM T_Satir ORDER BY SatirID");
    ds.setCalcProvider(provider);
    ds.open();
    QCOMPARE(ds.recordCount(), total);
    // The first read fills the first block; the last row's block is twice
    // as large, reaching back to the rows already filled; then every row is
    // there.
    QCOMPARE(ds.value(0, "CalcIki").toInt(), 20);
    QCOMPARE(provider->blocks, (QList<QPair<int, int>>{{0, Dataset::CalcBlock}}));
    // The last row is line total - 6 from addLines(), since five fixture rows come first and lines
    // count from 0. That number is also its Miktar.
    QCOMPARE(ds.value(total - 1, "CalcIki").toInt(), 2 * (total - 6));
    // With a CalcBlock of 100 and 240 rows, a block of 200 ending at the last row would begin at
    // 40. Rows 0 to 99 are already filled, so it is cut to {100, 240}.
    QCOMPARE(provider->blocks.last(), qMakePair(Dataset::CalcBlock, total));
    for (int r = 0; r < ds.recordCount(); ++r)
        QCOMPARE(ds.value(r, "CalcIki").toInt(), 2 * ds.value(r, "Miktar").toInt());
    QCOMPARE(provider->prepared, 2);
    // A removed row takes its place in the blocks with it.
    ds.setCurrentRow(0);
    // Needed only now, because remove() writes to the table and the steps before it only read.
    ds.setBaseTable("T_Satir", "SatirID");
    ds.remove();
    // S2 with Miktar 20 has moved up to row 0. Its calculated value must move along without
    // another prepare; a value left behind would show 20.
    QCOMPARE(ds.value(0, "CalcIki").toInt(), 40);
    QCOMPARE(provider->prepared, 2);
}

void TestDataset::aReaderOfEveryRowComputesEachOnce_data()
{
    // An export or a sort reads every row; a grid scrolls up from the end or
    // from where it stands. Blocks grow until one would hold the whole list.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    // Must equal the total in the test itself, since start is derived from it. The extra 7 rows
    // keep the list from being a whole number of blocks.
    const int total = 10 * Dataset::CalcBlock + 7;
    QTest::newRow("downwards") << 0 << 1;
    QTest::newRow("upwards from the end") << total - 1 << -1;
    QTest::newRow("upwards from the middle") << total / 2 << -1;
}

void TestDataset::aReaderOfEveryRowComputesEachOnce()
{
    QFETCH(int, start);
    QFETCH(int, step);
    const int total = 10 * Dataset::CalcBlock + 7;
    addLines(total - 5);
    auto provider = std::make_shared<DoubleProvider>();
    Dataset ds(m_fx->db(), "T", "SELECT * FROM T_Satir ORDER BY SatirID");
    ds.setCalcProvider(provider);
    ds.open();
    QCOMPARE(ds.recordCount(), total);
    // The reader's own rows, then the rest of the list from its start.
    for (int r = start; r >= 0 && r < total; r += step)
        QCOMPARE(ds.value(r, "CalcIki").toInt(), 2 * ds.value(r, "Miktar").toInt());
    // Fills what the first pass left out, such as the lower half when reading upwards from the
    // middle, and rereads the rest, which must not be computed again.
    for (int r = 0; r < total; ++r)
        QCOMPARE(ds.value(r, "CalcIki").toInt(), 2 * ds.value(r, "Miktar").toInt());
    // The size shows that no row was missed, and the loop after it that no row was done twice. Row
    // numbers can serve as keys because no row is added or removed here.
    QCOMPARE(provider->computed.size(), total);
    for (auto it = provider->computed.cbegin(); it != provider->computed.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("row %1 computed %2 times").arg(it.key()).arg(it.value())));
}

void TestDataset::replacingStatementMustKeepDeclaredColumns()
{
    Dataset ds(m_fx->db(), "AQT_Satir", "SELECT * FROM T_Satir WITH(NOLOCK)");
    // Declares the columns of the present statement as the ones that any replacement must still
    // deliver.
    ds.setDesignSql(ds.sql());
    ds.setSql("SELECT SatirID, BasID, Ad FROM T_Satir WHERE BasID = 2");
    try {
        ds.open();
        QFAIL("opened without a declared column");
    } catch (const DbError &e) {
        // The error has to name the missing column, so that the faulty statement can be corrected
        // from the message.
        QVERIFY2(e.text().contains("Miktar"), qPrintable(e.text()));
    }
    // The same Dataset opens after the failed attempt. A column beyond the declared ones, here Ek,
    // is accepted.
    ds.setSql("SELECT *, 1 AS Ek FROM T_Satir WHERE BasID = 2");
    ds.open();
    QCOMPARE(ds.recordCount(), 2);
}

// The try block spans the whole function, so a DbError thrown at any step ends the test as a
// failure carrying the database's text.
void TestDataset::namedQueryWithZeroParentIsEmpty()
try {
    const qint64 invoice = m_fx->db().insert("INSERT INTO VLQ_Invoice (invGUID) VALUES (?)", {"0123456789ABCDEF0123456789ABCDEF"});
    m_fx->db().insert("INSERT INTO VLQ_Partners (InvoiceID) VALUES (?)", {invoice});
    Dataset &q = DM1->query("AQVLQ_Partners");
    // Asking again by name gives the same object, so parameters and rows set through one reference
    // are seen through the other.
    QCOMPARE(&q, &DM1->query("AQVLQ_Partners"));
    q.setParam("InvoiceID", 0);
    q.open();
    QVERIFY(q.isEmpty());
    // A new parameter value takes effect through another open(), with no separate close in
    // between.
    q.setParam("InvoiceID", invoice);
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, DM1->query("AQYok"));

    // Grid headers show the schema's captions; a column without one shows its name.
    Dataset &inv = DM1->query("AQVLQ_Invoice");
    inv.open();
    QCOMPARE(inv.headerData(inv.fieldIndex("InvoiceNo"), Qt::Horizontal).toString(), QStringLiteral("Fatura No"));
    QCOMPARE(inv.headerData(inv.fieldIndex("InvoiceID"), Qt::Horizontal).toString(), QStringLiteral("InvoiceID"));

    // Dates and amounts show in the Turkish forms; the edit value stays as stored.
    inv.setField("InvoiceDate", QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));
    inv.setField("totAmount", 1234.5);
    inv.post();
    const int row = inv.currentRow();
    QCOMPARE(inv.data(inv.index(row, inv.fieldIndex("InvoiceDate"))).toString(), QStringLiteral("01.03.2024 14:05:09"));
    QCOMPARE(inv.data(inv.index(row, inv.fieldIndex("totAmount"))).toString(), QStringLiteral("1.234,5"));
    QCOMPARE(inv.data(inv.index(row, inv.fieldIndex("totAmount")), Qt::EditRole).toDouble(), 1234.5);
} catch (const DbError &e) {
    QFAIL(qPrintable(e.text()));
}

void TestDataset::temporaryQuerySwallowsErrors()
{
    std::unique_ptr<Dataset> q;
    QVERIFY(!SorguAc(q, "SELECT * FROM YokTablo"));
    // A failed query reports false instead of throwing, yet still leaves an object behind, which
    // SorguKapat releases and sets to null.
    QVERIFY(q);
    SorguKapat(q);
    QVERIFY(!q);
    // The same pointer can be used again after closing. SorguAc is given no database, yet it
    // reaches the table that init() created in the fixture.
    QVERIFY(SorguAc(q, "SELECT Ad FROM T_Satir WHERE Ad = ?", {"S3"}));
    QCOMPARE(q->recordCount(), 1);
    SorguKapat(q);
}

void TestDataset::postOnVanishedRowIsRefused_data()
{
    QTest::addColumn<QString>("otherUser");
    // Both statements leave no row with key 2, so the later update matches nothing; in the second
    // case the record lives on under key 20.
    QTest::newRow("row deleted") << "DELETE FROM T_Satir WHERE SatirID = 2";
    QTest::newRow("key changed") << "UPDATE T_Satir SET SatirID = 20 WHERE SatirID = 2";
}

void TestDataset::postOnVanishedRowIsRefused()
{
    QFETCH(QString, otherUser);
    Dataset ds(m_fx->db(), "T", "SELECT * FROM T_Satir ORDER BY SatirID");
    ds.setBaseTable("T_Satir", "SatirID");
    ds.open();
    QVERIFY(ds.locate("SatirID", 2));
    ds.edit();
    ds.setField("Ad", "Yeni");
    m_fx->db().exec(otherUser); // another user, meanwhile
    try {
        ds.post();
        QFAIL("the lost edit was not reported");
    } catch (const DbError &e) {
        // The message names the key as it was read at open(), 2, even where the record now has
        // another.
        QCOMPARE(e.text(), QStringLiteral("HATA: Kayıt kaydedilemedi. Kayıt başka bir kullanıcı tarafından silinmiş ya da "
                                          "anahtarı değiştirilmiş (SatirID = 2).\nListeyi yenileyip değişikliği yeniden "
                                          "yapınız."));
    }
    // The edit is still there, for the window to show or cancel.
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(ds.text("Ad"), QStringLiteral("Yeni"));
    // The refused edit must leave no trace in the table, neither as a change nor as a newly added
    // row.
    QCOMPARE(m_fx->db().scalar("SELECT COUNT(*) FROM T_Satir WHERE Ad = 'Yeni'").toInt(), 0);
    ds.cancel();
    // The old text comes from the Dataset's own copy, as the table no longer has a row with this
    // key.
    QCOMPARE(ds.text("Ad"), QStringLiteral("S2"));
}


void TestDataset::dateTimeColumnsShowInTheTurkishForm_data()
{
    // Both columns are QVariant so that NULL can be told apart from text.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("shown");
    QTest::newRow("date and time") << QVariant("2024-02-29 13:45:07.089") << QVariant("29.02.2024 13:45:07");
    QTest::newRow("midnight: the day") << QVariant("2024-02-29 00:00:00.000") << QVariant("29.02.2024");
    // Only an exact midnight drops the time. Half a second later it is shown, even though it reads
    // 00:00:00.
    QTest::newRow("just after midnight") << QVariant("2024-02-29 00:00:00.500") << QVariant("29.02.2024 00:00:00");
    QTest::newRow("day only") << QVariant("2024-03-01") << QVariant("01.03.2024");
    QTest::newRow("first year") << QVariant("0001-01-01 01:02:03") << QVariant("01.01.0001 01:02:03");
    QTest::newRow("three-digit year") << QVariant("0999-01-05 08:09:10") << QVariant("05.01.0999 08:09:10");
    // Fractions are cut off, not rounded; rounding .999 up would carry into the year 10000.
    QTest::newRow("last day") << QVariant("9999-12-31 23:59:59.999") << QVariant("31.12.9999 23:59:59");
    // Text that cannot be parsed as a date is shown as stored, so the user still sees what the
    // column holds.
    QTest::newRow("no date") << QVariant("yarın") << QVariant("yarın");
    QTest::newRow("NULL") << QVariant() << QVariant();
}

void TestDataset::dateTimeColumnsShowInTheTurkishForm()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, shown);
    Database &db = m_fx->db();
    db.exec("CREATE TABLE T_Zaman (ZamanID INTEGER PRIMARY KEY AUTOINCREMENT, Zaman DATETIME)");
    db.insert("INSERT INTO T_Zaman (Zaman) VALUES (?)", {stored});
    Dataset ds(db, "Z", "SELECT Zaman FROM T_Zaman");
    // Written in lower case on purpose of the check: the column is Zaman, and the display setting
    // must find it whatever the letter case.
    ds.setDisplay({{"zaman", Dataset::Display::DateTime}});
    ds.open();
    const QVariant got = ds.data(ds.index(0, 0));
    // A null and an empty text both give an empty string, so the null state is compared
    // separately.
    QCOMPARE(got.isNull(), shown.isNull());
    QCOMPARE(got.toString(), shown.toString());
}

void TestDataset::dateTimeColumnsReadAsDateTimes()
{
    Database &db = m_fx->db();
    db.exec("CREATE TABLE T_Zaman (ZamanID INTEGER PRIMARY KEY AUTOINCREMENT, Zaman DATETIME, Ad VARCHAR(20))");
    const QVariantList stored = {"2024-02-29 13:45:07.089", "2024-02-29 13:45:07.089", "2024-03-01", "yarın", "",
                                 QVariant(), "2024-02-29 13:45:07.089"};
    for (const QVariant &v : stored)
        db.insert("INSERT INTO T_Zaman (Zaman, Ad) VALUES (?, ?)", {v, "a"});
    Dataset ds(db, "Z", "SELECT * FROM T_Zaman ORDER BY ZamanID");
    ds.setBaseTable("T_Zaman", "ZamanID");
    ds.setDisplay({{"Zaman", Dataset::Display::DateTime}});
    ds.open();
    QCOMPARE(ds.recordCount(), int(stored.size()));
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7, 89));
    // The grid shows a row before anything else reads it.
    QCOMPARE(ds.data(ds.index(6, 1)).toString(), QStringLiteral("29.02.2024 13:45:07"));
    // Expects one of three results for a row: null for NULL, a real QDateTime where the stored
    // text parses, and otherwise the text unchanged. The edit role must agree with value() for
    // dates.
    const auto check = [&](int row) {
        const QVariant v = ds.value(row, "zaman");
        const QDateTime expected = Database::parseDateTime(stored[row]);
        if (stored[row].isNull()) {
            QVERIFY(v.isNull());
        } else if (expected.isValid()) {
            QCOMPARE(v.typeId(), int(QMetaType::QDateTime));
            QCOMPARE(v.toDateTime(), expected);
            QCOMPARE(ds.data(ds.index(row, 1), Qt::EditRole).toDateTime(), expected);
        } else {
            QCOMPARE(v.typeId(), int(QMetaType::QString));
            QCOMPARE(v.toString(), stored[row].toString());
        }
    };
    // Runs from the last row upwards, so reading must not depend on earlier rows having been read
    // first.
    for (int row = ds.recordCount() - 1; row >= 0; --row)
        check(row);
    // The stored text is only a day, 2024-03-01, but it matches a search for midnight of that day,
    // because the comparison is between date-times and not texts.
    QVERIFY(ds.locate("Zaman", QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0)))));
    QCOMPARE(ds.currentRow(), 2);
    // An edited row keeps its date-time; a row added shows what was set.
    ds.setCurrentRow(1);
    ds.setField("Ad", "b");
    QCOMPARE(ds.field("Zaman").toDateTime(), when);
    ds.post();
    // Checked during the edit and again after post(): writing Ad alone must not turn the untouched
    // Zaman back into text or lose its milliseconds.
    QCOMPARE(ds.value(1, "Zaman").toDateTime(), when);
    QCOMPARE(ds.value(1, "Ad").toString(), QStringLiteral("b"));
    ds.insert();
    ds.setField("Zaman", QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    ds.post();
    QCOMPARE(ds.value(ds.recordCount() - 1, "Zaman").toDateTime(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(ds.data(ds.index(ds.recordCount() - 1, 1)).toString(), QStringLiteral("02.01.2025 03:04:05"));
    ds.setCurrentRow(0);
    ds.remove();
    QCOMPARE(ds.value(0, "Zaman").toDateTime(), when);
    // With row 0 removed, former rows 1 and 3 stand at 0 and 2. Converted dates and plain texts
    // must move up together with their rows.
    QCOMPARE(ds.value(2, "Zaman").toString(), QStringLiteral("yarın"));
}

void TestDataset::dateTimesAcrossChangesOfOffset()
{
    // A zone with summer time: the days it starts (a gap) and ends (an hour
    // twice) show and read as the parsed value does, like an ordinary day.
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Puts the zone back on leaving the function, also when a failed comparison returns early, so
    // that later tests do not run in Berlin time.
    struct Restore {
        QByteArray tz;
        ~Restore() { qputenv("TZ", tz); }
    } restore{savedTz};
    // On 31 March 2024 the clock jumps from 02:00 to 03:00, so 02:30 does not exist, while 01:30
    // and 03:30 lie on either side. On 27 October 02:30 comes twice. The midnight of that day and
    // a July date are the ordinary cases.
    const QStringList texts = {"2024-03-31 02:30:00.000", "2024-03-31 01:30:00.000", "2024-03-31 03:30:00.000",
                               "2024-10-27 02:30:00.000", "2024-10-27 00:00:00.000", "2024-07-01 02:30:00.000"};
    Database &db = m_fx->db();
    db.exec("CREATE TABLE T_Zaman (ZamanID INTEGER PRIMARY KEY AUTOINCREMENT, Zaman DATETIME)");
    for (const QString &t : texts)
        db.insert("INSERT INTO T_Zaman (Zaman) VALUES (?)", {t});
    Dataset ds(db, "Z", "SELECT Zaman FROM T_Zaman ORDER BY ZamanID");
    ds.setDisplay({{"Zaman", Dataset::Display::DateTime}});
    ds.open();
    for (int row = 0; row < texts.size(); ++row) {
        const QDateTime parsed = Database::parseDateTime(texts[row]);
        // The expected text is built from the parsed value by the display rules: unparsed text as
        // it is, midnight as the day alone, anything else with its time.
        const QString shown = !parsed.isValid() ? texts[row]
            : parsed.time() == QTime(0, 0)      ? TrFormat::date(parsed.date())
                                                : TrFormat::dateTime(parsed);
        QCOMPARE(ds.data(ds.index(row, 0)).toString(), shown);
        const QVariant v = ds.value(row, 0);
        QCOMPARE(v.typeId(), int(parsed.isValid() ? QMetaType::QDateTime : QMetaType::QString));
        // (Which of an hour that comes twice the zone gives depends on what
        // it was asked before, so the local day and time are compared.)
        if (parsed.isValid()) {
            QCOMPARE(v.toDateTime().date(), parsed.date());
            QCOMPARE(v.toDateTime().time(), parsed.time());
            QCOMPARE(v.toDateTime().timeSpec(), Qt::LocalTime);
        }
        // Shown once more after value() has read the cell, since reading it must not alter the
        // display.
        QCOMPARE(ds.data(ds.index(row, 0)).toString(), shown);
    }
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is declared in a
// source file rather than a header, and its meta-object code needs that declaration.
QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
