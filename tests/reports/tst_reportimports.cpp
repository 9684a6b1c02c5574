// The imports of the royalty licences, the exporter declarations and the
// export-control list: a clean file (twice), a file that does not read, a
// failure half-way after "delete first" that leaves the old rows whole,
// and the list operations (closing at expiry, deleting an upload, the
// licences' use in declarations).

#include "reports/ihrlisteler.h"
#include "reports/royaltilisans.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/sheetwriter.h"

#include <QTest>

namespace {
// Stands for today in the upload times and as the limit when expired licences are closed.
const QDate Day(2024, 3, 15);

// One sheet row in the column order of the header in royaltyCleanFileTwice. The document code is
// always 0531. The default amount is text in Turkish notation, "1.250,5" for 1250.5, and the
// default end is a blank cell.
QVariantList licence(const QString &ref, const QString &gtip, const QString &tps, const QString &unit,
                     const QVariant &date = "01.02.2024", const QVariant &amount = "1.250,5", const QVariant &end = QVariant())
{
    return {ref, gtip, QString("PARÇA " + gtip), "0531", tps, date, unit, amount, "EUR", end};
}
} // namespace

class TestReportImports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void royaltyCleanFileTwice();
    void royaltyFileThatDoesNotRead_data();
    void royaltyFileThatDoesNotRead();
    void royaltyCloseExpiredAndDeleteUpload();
    void royaltyUse();
    void exporterDeclarationsTwice();
    void exportControlStars_data();
    void exportControlStars();
    void exportControlFailureHalfWay();

private:
    QString sheet(ReportFixture &fx, const QList<QVariantList> &rows);
    QStringList licences(ReportFixture &fx);
    // Runs on across the test methods, since one object serves them all. It gives each sheet a new
    // name, so a second import in the same fixture does not overwrite the first file.
    int m_files = 0;
};

// Writes the rows from the top of the sheet with nothing added, so index 0 of the list is sheet
// row 1. Returns the path inside the fixture's directory.
QString TestReportImports::sheet(ReportFixture &fx, const QList<QVariantList> &rows)
{
    const QString file = fx.f.dir.filePath(QStringLiteral("liste%1.xlsx").arg(++m_files));
    writeTestSheet(file, rows);
    return file;
}

// One text per licence in order of id, so whole tables can be compared at once. A missing amount
// reads as 0, just like a stored zero, and a missing date as an empty text. QString::number keeps
// six significant digits, enough for the 1250.5 used here but not for longer amounts.
QStringList TestReportImports::licences(ReportFixture &fx)
{
    QStringList out;
    QSqlQuery q = fx.db().exec("SELECT FIRMAREFERANSKODU, GTIP, TPSBELGENO, MIKTARBIRIMI, TUTAR, ISIBITTI, BELGETARIHI, "
                               "YUKLEMEGUID FROM VLQ_RoyaltiLisans ORDER BY ROYALTILISANSID");
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           QString::number(q.value(4).toDouble()), q.value(5).toString(),
                           Database::parseDateTime(q.value(6)).date().toString("dd.MM.yyyy"), q.value(7).toString()}
                   .join(u'|');
    return out;
}

void TestReportImports::royaltyCleanFileTwice()
{
    ReportFixture fx;
    // The rows mix the cell kinds the import must take: codes with spaces around them, dates and
    // amounts as text, and a real date and number for F3.
    QList<QVariantList> rows = {{"Firma", "GTIP", "Tanım", "Kod", "TPS", "Tarih", "Birim", "Tutar", "Döviz", "Süre Sonu"},
                                licence(" F1 ", " 8703 ", "TPS/1", "ADET"),
                                licence("F2", "8704", "TPS/2", "", "01.02.2024"), // no unit: skipped
                                licence("F3", "8705", "TPS/3", "KG", QDate(2024, 2, 3), 7)};
    // Seven empty rows in a row do not end the reading: F4 below them is still imported. They are
    // not counted as skipped either.
    for (int i = 0; i < 7; ++i)
        rows << QVariantList{};
    rows << licence("F4", "8706", "TPS/4", "KG", "", "");
    // One more empty row than in the gap above, which is where the reading stops.
    for (int i = 0; i < 8; ++i)
        rows << QVariantList{};
    rows << licence("F5", "8707", "TPS/5", "KG"); // after eight empty rows: not read
    const QString file = sheet(fx, rows);

    RoyaltiLisans::Yukleme first{"A1", QDateTime(Day, QTime(9, 0)), 7};
    // The 2 is the sheet row to start from, which passes over the header. The false leaves the
    // stored rows in place instead of deleting them first.
    Import::Result r = RoyaltiLisans::yukle(fx.db(), file, 2, false, first);
    QCOMPARE(r.added, 3);
    QCOMPARE(r.skipped, 1);
    // The spaces around F1 and 8703 are gone. F4 came without a date and amount and shows as
    // "0|0||": amount 0, not closed, no date.
    QCOMPARE(licences(fx), (QStringList{"F1|8703|TPS/1|ADET|1250.5|0|01.02.2024|A1", "F3|8705|TPS/3|KG|7|0|03.02.2024|A1",
                                        "F4|8706|TPS/4|KG|0|0||A1"}));
    // Closed marks stay through the next import; the same rows are updated
    // and move to the new upload; a blank date or amount keeps the stored one.
    fx.db().exec("UPDATE VLQ_RoyaltiLisans SET ISIBITTI = 1 WHERE GTIP = '8705'");
    // Index 3 is F3, after the header, F1 and F2. Its date and amount are now blank, so the
    // 03.02.2024 and 7 expected below can come from the first import alone.
    rows[3] = licence("F3", "8705", "TPS/3", "KG", "", "");
    RoyaltiLisans::Yukleme second{"B2", QDateTime(Day, QTime(10, 0)), 7};
    r = RoyaltiLisans::yukle(fx.db(), sheet(fx, rows), 2, false, second);
    QCOMPARE(r.added, 0);
    QCOMPARE(r.updated, 3);
    // The closed mark of F3 is still 1, while the upload id at the end of each row has changed
    // from A1 to B2.
    QCOMPARE(licences(fx), (QStringList{"F1|8703|TPS/1|ADET|1250.5|0|01.02.2024|B2", "F3|8705|TPS/3|KG|7|1|03.02.2024|B2",
                                        "F4|8706|TPS/4|KG|0|0||B2"}));
}

void TestReportImports::royaltyFileThatDoesNotRead_data()
{
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("amount");
    // Well formed, but February has no 31st day, so a check of the pattern alone would let it
    // through.
    QTest::newRow("a date that does not read") << false << QVariant("31.02.2024") << QVariant("5");
    // The amount is a word instead of digits. With "delete first" on, the old rows are at stake as
    // well as the new ones.
    QTest::newRow("an amount that does not read, after delete first") << true << QVariant("01.02.2024") << QVariant("beş");
}

// The bad row stands third, behind two good ones, so an import that kept its work row by row would
// leave N1 and N2 in the table.
void TestReportImports::royaltyFileThatDoesNotRead()
{
    QFETCH(bool, deleteFirst);
    QFETCH(QVariant, date);
    QFETCH(QVariant, amount);
    ReportFixture fx;
    RoyaltiLisans::Yukleme y{"OLD", QDateTime(Day, QTime(9, 0)), 7};
    RoyaltiLisans::yukle(fx.db(), sheet(fx, {licence("F1", "8703", "TPS/1", "ADET"), licence("F2", "8704", "TPS/2", "KG")}),
                         1, false, y);
    // The texts include the upload id, so an old row that was merely moved to the new upload would
    // show up as a difference too.
    const QStringList before = licences(fx);
    QCOMPARE(before.size(), 2);
    const QString bad = sheet(fx, {licence("N1", "9001", "TPS/9", "KG"), licence("N2", "9002", "TPS/8", "KG"),
                                   licence("N3", "9003", "TPS/7", "KG", date, amount)});
    RoyaltiLisans::Yukleme next{"NEW", QDateTime(Day, QTime(10, 0)), 7};
    QVERIFY_THROWS_EXCEPTION(Import::ImportError, RoyaltiLisans::yukle(fx.db(), bad, 1, deleteFirst, next));
    QCOMPARE(licences(fx), before);
    // A transaction left open after the exception would take in whatever is written next on this
    // connection.
    QVERIFY(!fx.db().inTransaction());
}

void TestReportImports::royaltyCloseExpiredAndDeleteUpload()
{
    ReportFixture fx;
    auto add = [&](const QString &gtip, const QVariant &end, int closed, const QString &guid) {
        return fx.add("VLQ_RoyaltiLisans", {{"GTIP", gtip}, {"SURESONU", end}, {"ISIBITTI", closed}, {"YUKLEMEGUID", guid}});
    };
    // The cases around the limit: A ended yesterday, B ends today, C tomorrow, D has no end, E has
    // expired but is closed already, and F has expired but is kept out of the list passed on. A
    // and B are closed, so the end day itself counts as expired. E does not add to the returned 2.
    const QList<int> ids = {add("A", QDateTime(Day.addDays(-1), QTime(0, 0)), 0, "U1"),
                            add("B", QDateTime(Day, QTime(0, 0)), 0, "U1"),
                            add("C", QDateTime(Day.addDays(1), QTime(0, 0)), 0, "U2"),
                            add("D", QVariant(), 0, "U2"),
                            add("E", QDateTime(Day.addDays(-3), QTime(0, 0)), 1, "U2"),
                            add("F", QDateTime(Day.addDays(-3), QTime(0, 0)), 0, "U2")};
    // Only the listed rows are closed: the list as it is filtered.
    QCOMPARE(RoyaltiLisans::sureSonuGelenleriKapat(fx.db(), ids.mid(0, 5), Day), 2);
    QStringList closed;
    QSqlQuery q = fx.db().exec("SELECT GTIP FROM VLQ_RoyaltiLisans WHERE ISIBITTI = 1 ORDER BY GTIP");
    while (q.next())
        closed << q.value(0).toString();
    // F is missing although it ended three days ago, because its id was not among those passed.
    QCOMPARE(closed, (QStringList{"A", "B", "E"}));

    RoyaltiLisans::Kriter k;
    // With 0 there is no choice between open and closed: upload U2 lists the open C, D and F and
    // the closed E, four rows.
    k.acikKapali = 0;
    k.yuklemeGuid = "U2";
    // The SQL and its binds come from two calls with the same criteria, so they fit each other.
    // Changing k between the calls could break that.
    QSqlQuery listed = fx.db().exec(RoyaltiLisans::liste(k).sql, Binds(RoyaltiLisans::liste(k).binds));
    int n = 0;
    while (listed.next())
        ++n;
    QCOMPARE(n, 4);
    QCOMPARE(RoyaltiLisans::yuklemeyiSil(fx.db(), "U2"), 4);
    // What remains is A and B of upload U1.
    QCOMPARE(fx.f.count("VLQ_RoyaltiLisans"), 2);
}

// Two items and two licences agree in tariff code, document code and reference and differ in the
// unit, so the unit alone has to decide which item uses which licence.
void TestReportImports::royaltyUse()
{
    ReportFixture fx;
    const int file = fx.file("USE-1", Day);
    const int item = fx.item(file, 4, 10, {{"GTIP", "8703"}, {"OLCUBIRIMI31", "ADET"}, {"MIKTAR31", 3}});
    const int other = fx.item(file, 5, 10, {{"GTIP", "8703"}, {"OLCUBIRIMI31", "KG"}});
    fx.add("BELGELER", {{"KALEMID", item}, {"BELGEKODU", "0531"}, {"REFERANSI", "TPS/1"}});
    fx.add("BELGELER", {{"KALEMID", other}, {"BELGEKODU", "0531"}, {"REFERANSI", "TPS/1"}});
    fx.add("VLQ_RoyaltiLisans", {{"GTIP", "8703"}, {"BELGEKODU", "0531"}, {"TPSBELGENO", "TPS/1"}, {"MIKTARBIRIMI", "ADET"},
                                 {"FIRMAREFERANSKODU", "F1"}, {"ISIBITTI", 0}});
    fx.add("VLQ_RoyaltiLisans", {{"GTIP", "8703"}, {"BELGEKODU", "0531"}, {"TPSBELGENO", "TPS/1"}, {"MIKTARBIRIMI", "KG"},
                                 {"FIRMAREFERANSKODU", "F2"}, {"ISIBITTI", 1}});
    // Asks for the unit ADET, so item 4 is found and item 5, in KG, is not.
    const BuiltQuery one = RoyaltiLisans::kullanim("0531", "TPS/1", "8703", "ADET");
    QSqlQuery q = fx.db().exec(one.sql, Binds(one.binds));
    QVERIFY(q.next());
    QCOMPARE(q.value("KALEMSIRANO").toInt(), 4);
    QVERIFY(!q.next());
    // Despite its name it returns the company references and not a number, in the order the query
    // gives them.
    auto count = [&](int isiBitti) {
        QSqlQuery g = fx.db().exec(RoyaltiLisans::genelKullanim(isiBitti).sql);
        QStringList refs;
        while (g.next())
            refs << g.value("FIRMAREFERANSKODU").toString();
        return refs;
    };
    // The argument is a choice and not the value of the ISIBITTI column: 0 takes both licences, 1
    // the open one (ISIBITTI 0) and 2 the finished one (ISIBITTI 1).
    QCOMPARE(count(0), (QStringList{"F1", "F2"}));
    QCOMPARE(count(1), QStringList{"F1"});
    QCOMPARE(count(2), QStringList{"F2"});
}

void TestReportImports::exporterDeclarationsTwice()
{
    ReportFixture fx;
    // No header here, so the import starts from sheet row 1. The blank date of IRS-2 is accepted,
    // whereas a blank delivery note makes the row skipped.
    const QList<QVariantList> rows = {{"IRS-1 ", "P1", "FB", "FB-1", "10.01.2024", "ilk"},
                                      {"", "P2", "FB", "FB-2", "", ""}, // no delivery note: skipped
                                      {"IRS-2", "P2", "FB", "FB-3", "", "tarihsiz"}};
    const QDateTime now(Day, QTime(8, 0));
    Import::Result r = IhrBeyanListesi::yukle(fx.db(), sheet(fx, rows), 1, false, now);
    QCOMPARE(r.added, 2);
    QCOMPARE(r.skipped, 1);
    fx.db().exec("UPDATE VLQ_IhrBeyan SET ISIBITTI = 1 WHERE PARCANO = 'P1'");
    // The same rows a minute later have to find their stored records again; otherwise the count
    // below would be 4 instead of 2.
    r = IhrBeyanListesi::yukle(fx.db(), sheet(fx, rows), 1, false, now.addSecs(60));
    QCOMPARE(r.updated, 2);
    QCOMPARE(fx.f.count("VLQ_IhrBeyan"), 2);
    // Proves two things at once: the space after "IRS-1 " was cut off on import, and the finished
    // mark set by hand outlived the second import.
    QCOMPARE(fx.f.count("VLQ_IhrBeyan", "ISIBITTI = 1 AND IRSALIYENO = 'IRS-1'"), 1);
    // The default search leaves the finished ones out; the box shows them.
    IhrBeyanListesi::Kriter k;
    QSqlQuery q = fx.db().exec(IhrBeyanListesi::liste(k).sql);
    QVERIFY(q.next());
    QCOMPARE(q.value("PARCANO").toString(), QStringLiteral("P2"));
    QVERIFY(!q.next());
    k.tamamlananlar = true;
    // A part of the number is enough: "IRS-" finds both IRS-1 and IRS-2.
    k.irsaliyeNo = "IRS-";
    const BuiltQuery all = IhrBeyanListesi::liste(k);
    QSqlQuery a = fx.db().exec(all.sql, Binds(all.binds));
    int n = 0;
    while (a.next())
        ++n;
    QCOMPARE(n, 2);
    // A date that does not read stops the import; nothing changes.
    QVERIFY_THROWS_EXCEPTION(Import::ImportError,
                             IhrBeyanListesi::yukle(fx.db(), sheet(fx, {{"IRS-9", "P9", "FB", "X", "32.13.2024", ""}}), 1,
                                                    true, now));
    // The import was asked to delete first, so a count of 2 means that the old rows did not go and
    // that IRS-9 did not come in.
    QCOMPARE(fx.f.count("VLQ_IhrBeyan"), 2);
}

void TestReportImports::exportControlStars_data()
{
    QTest::addColumn<bool>("clean");
    QTest::addColumn<QString>("stored");
    QTest::newRow("stars removed") << true << "AB12";
    QTest::newRow("kept as read") << false << "*A*B12*";
}

// The same code stands twice in the sheet. Its first row is added and the second updates it, so
// one record is left with the later description "ikinci". The row without a code is in neither
// count, and the one deleted is OLD.
void TestReportImports::exportControlStars()
{
    QFETCH(bool, clean);
    QFETCH(QString, stored);
    ReportFixture fx;
    fx.add("VLQ_IhrKontrol", {{"PARCAKODU", "OLD"}, {"PARCATANIMI", "eski"}});
    const Import::Result r = IhracatKontrolListesi::yukle(
        fx.db(), sheet(fx, {{"Kod", "Tanım"}, {"*A*B12*", "PARÇA"}, {"", "kodsuz"}, {"*A*B12*", "ikinci"}}), 2, true, clean);
    QCOMPARE(r.deleted, 1);
    QCOMPARE(r.added, 1);
    QCOMPARE(r.updated, 1);
    QCOMPARE(fx.db().scalar("SELECT PARCAKODU FROM VLQ_IhrKontrol").toString(), stored);
    QCOMPARE(fx.db().scalar("SELECT PARCATANIMI FROM VLQ_IhrKontrol").toString(), QStringLiteral("ikinci"));
    // With the flag off the text comes back untouched, stars included.
    QCOMPARE(IhracatKontrolListesi::YildizTemizle("*X*", false), QStringLiteral("*X*"));
}

void TestReportImports::exportControlFailureHalfWay()
{
    ReportFixture fx;
    fx.add("VLQ_IhrKontrol", {{"PARCAKODU", "OLD"}, {"PARCATANIMI", "eski"}});
    // The database refuses the third row of the file.
    QSqlQuery trigger(fx.db().handle());
    // In SQLite, ABORT undoes the refused statement alone and leaves the transaction open with its
    // earlier changes. The removal of OLD and the inserts of A1 and B2 therefore have to be rolled
    // back by the import.
    QVERIFY(trigger.exec("CREATE TRIGGER IhrKontrolRefuses BEFORE INSERT ON VLQ_IhrKontrol "
                         "WHEN NEW.PARCAKODU = 'C3' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString file = sheet(fx, {{"A1", "bir"}, {"B2", "iki"}, {"C3", "üç"}, {"D4", "dört"}});
    // Caught by hand instead of with the macro used above, because the text of the error is
    // checked as well.
    try {
        IhracatKontrolListesi::yukle(fx.db(), file, 1, true, false);
        QFAIL("the import went through");
    } catch (const Import::ImportError &e) {
        // C3 is in sheet row 3, and the message has to name that row. What follows the colon is
        // left unchecked.
        QVERIFY2(e.text().startsWith(QStringLiteral("HATA: Dosyanın 3. satırı kaydedilemedi:")), qPrintable(e.text()));
    }
    QVERIFY(!fx.db().inTransaction());
    QCOMPARE(fx.f.count("VLQ_IhrKontrol"), 1);
    // Together with the count of 1 this shows that the deleted row is back and that neither A1 nor
    // B2 stayed.
    QCOMPARE(fx.db().scalar("SELECT PARCAKODU FROM VLQ_IhrKontrol").toString(), QStringLiteral("OLD"));
}

QTEST_MAIN(TestReportImports)
#include "tst_reportimports.moc"
