/*
 * Checks the calculated columns that the calc code adds to the program's named queries. The first
 * tests feed plain values to the text and number functions. Most later ones fill a database
 * through RecordsFixture, open a named query, and read the computed fields back from its Dataset.
 * Others compare statement counts before and after an open or a post, to catch look-ups that run
 * once per row. The last group takes the key-list SQL apart: its form in both dialects, SQLite's
 * query plan, the bound values, and whether batched look-ups agree with the single-record loaders.
 */
#include "core/calc/batch.h"
#include "core/calc/calctexts.h"
#include "core/calc/providers.h"
#include "core/db/sqladapter.h"
#include "core/fonksiyonlar_db.h"
#include "core/records/records.h"
#include "tests/support/fixture_records.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace calc;

// Qt Test runs the private slots in the order of declaration and pairs a slot with the one of the
// same name ending in _data, which supplies its rows. The database tests build their
// RecordsFixture as a local, so no records pass from one test or data row to the next. A new test
// needs its declaration here as well as its body.
class TestCalc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void kullanimYuzdesi_data();
    void kullanimYuzdesi();
    void jobOrderPayment_data();
    void jobOrderPayment();
    void eksikPaket_data();
    void eksikPaket();
    void invoice();
    void postRecomputesOnlyThatRow();
    void jobOrder();
    void jobOrderLineLevel();
    void jobOrderLineSelection();
    void exportDeclarationOfALine_data();
    void exportDeclarationOfALine();
    void preDeclarationSteps();
    void preDeclarationLines();
    void zeroTotalDoesNotBreakTheFetch();
    void invoiceLinesWithoutStatementPerRow();
    void preDeclarationsWithoutStatementPerRow();
    void smallerQueries();
    void providersAndLabels();
    void keyStatementsOfBothDialects_data();
    void keyStatementsOfBothDialects();
    void keyListsUseTheTablesIndex_data();
    void keyListsUseTheTablesIndex();
    void keyListsCarryAnyText();
    void keysAreBoundInTheirListsOrder_data();
    void keysAreBoundInTheirListsOrder();
    void lookupRowsReadAsADataset();
    void providerFollowsReopenedColumns();
    void batchedKeysMatchAsTheLoaders_data();
    void batchedKeysMatchAsTheLoaders();
};

// The functions under test are called while this table is being built, so a row already holds the
// finished text and texts() merely compares two strings. A crash inside one of the functions would
// therefore show up before the first row is reported, not under that row's name.
void TestCalc::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The payment text depends on the type first. Type 7 and type 1 have fixed texts, and type 1
    // keeps its text although a bank code is given. For type 3 the bank code decides: empty gives
    // "-", and "X1" gives "Ödeme Geldi".
    QTest::newRow("payment 7") << paymentText("7", "") << "Bedelsiz";
    QTest::newRow("payment 1") << paymentText("1", "X1") << "Mal Mukabili";
    QTest::newRow("payment 3 no bank") << paymentText("3", "") << "-";
    QTest::newRow("payment 3 bank") << paymentText("3", "X1") << "Ödeme Geldi";
    QTest::newRow("ATR 1") << atrDurumuStr(1) << "KOPYA";
    QTest::newRow("ATR 3") << atrDurumuStr(3) << "";
    QTest::newRow("ATR null") << atrDurumuStr(QVariant()) << "";
    // An empty relation counts as related, and "6" is the code that gives the unrelated text. Two
    // later tests lean on this default: smallerQueries with an empty addrRelation, and
    // providerFollowsReopenedColumns where the column is absent from the statement.
    QTest::newRow("relation 6") << addrRelationStr("6") << "Vergi İlişkisiz";
    QTest::newRow("relation empty") << addrRelationStr("") << "Vergi İlişkili";
    QTest::newRow("varligi S") << varligiStr("S") << "Sonradan Verilecek";
    QTest::newRow("varligi v") << varligiStr("v") << "";
    // The flag has three outcomes, not two: "1" and "0" have opposite texts, while an empty flag
    // stays empty and must not be read as "0".
    QTest::newRow("FOC 1") << lineFOCFlagStr("1") << "Bedelli";
    QTest::newRow("FOC 0") << lineFOCFlagStr("0") << "Bedelsiz";
    QTest::newRow("FOC empty") << lineFOCFlagStr("") << "";
    QTest::newRow("status 00") << applicationStatusStr("00") << "Reddedildi";
    QTest::newRow("status 20") << applicationStatusStr("20") << "Onaylandı";
    // Codes without a text of their own give an empty string, neither an error nor the raw code.
    // smallerQueries checks the same for status "30" through a real query.
    QTest::newRow("status 30") << applicationStatusStr("30") << "";
    QTest::newRow("line 4") << hatDurumuStr(4) << "YEŞİL HAT";
    QTest::newRow("line 5") << hatDurumuStr(5) << "";
    QTest::newRow("concern 9") << ilgiTipiStr(9) << "Genel";
    QTest::newRow("concern 3") << ilgiTipiStr(3) << "";
    QTest::newRow("affected 2") << etkilenenTuruStr(2) << "Tovan Beyanname";
    QTest::newRow("deleted") << deletedStr(true) << "Silindi";
    QTest::newRow("cancelled") << iptalStr(false) << "Geçerli";
    // The number is padded with zeros to six digits but never cut: 15 becomes 000015, while the
    // seven digits of 1234567 are kept whole.
    QTest::newRow("file number") << evrakNoFormatla(2024, 15) << "2024/000015";
    QTest::newRow("long file number") << evrakNoFormatla(2024, 1234567) << "2024/1234567";
    // The third argument picks the source of the text. With 0 it is series and number joined by a
    // dash, with 2 the electronic number alone, and with 3 nothing, although the same series,
    // number and electronic number are passed in all three rows.
    QTest::newRow("invoice paper") << tovanFaturaStr("A", "12", 0, "E1") << "A-12";
    QTest::newRow("invoice electronic") << tovanFaturaStr("A", "12", 2, "E1") << "E1";
    QTest::newRow("invoice other type") << tovanFaturaStr("A", "12", 3, "E1") << "";
    QTest::newRow("step CPC") << stepField("CPC") << "Step2Str";
    QTest::newRow("step unknown") << stepField("XX") << "";
}

void TestCalc::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// The result is the first value as a percentage of the second, rounded to two decimals with halves
// going to the even digit. 0.125 of 100 gives 0.12, where plain half-up rounding would give 0.13.
// 0.375 gives 0.38, which rules out simply cutting the third decimal. A zero total gives an empty
// QVariant in place of a division.
void TestCalc::kullanimYuzdesi_data()
{
    QTest::addColumn<double>("kalacak");
    QTest::addColumn<double>("toplam");
    QTest::addColumn<QVariant>("result");
    QTest::newRow("quarter") << 25.0 << 100.0 << QVariant(25.0);
    QTest::newRow("half down to even") << 0.125 << 100.0 << QVariant(0.12);
    QTest::newRow("half up to even") << 0.375 << 100.0 << QVariant(0.38);
    QTest::newRow("zero total") << 5.0 << 0.0 << QVariant();
}

void TestCalc::kullanimYuzdesi()
{
    QFETCH(double, kalacak);
    QFETCH(double, toplam);
    QFETCH(QVariant, result);
    // The calc:: prefix is required despite the using directive, because inside this member
    // function the bare name finds the test slot itself. The call to eksikPaket further down needs
    // it for the same reason.
    QCOMPARE(calc::kullanimYuzdesi(kalacak, toplam), result);
}

// A list entry is written as type|bank for one line of a job order. An order counts as free of
// payment when its lines are all type 7, or when it has no lines. One line with an empty type is
// enough to leave that state and give "-", and one bank code among type 3 and type 1 lines gives
// "Ödeme Geldi".
void TestCalc::jobOrderPayment_data()
{
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QString>("result");
    QTest::newRow("no lines") << QStringList() << "Ödemesiz";
    QTest::newRow("all type 7") << QStringList{"7|", "7|"} << "Ödemesiz";
    QTest::newRow("line without invoice, no bank") << QStringList{"7|", "|"} << "-";
    QTest::newRow("paid") << QStringList{"3|B1", "1|"} << "Ödeme Geldi";
}

void TestCalc::jobOrderPayment()
{
    QFETCH(QStringList, payments);
    QFETCH(QString, result);
    QList<QPair<QString, QString>> p;
    // The text is split at the first bar: "3|B1" becomes the pair 3 and B1, "7|" becomes 7 with an
    // empty bank, and "|" becomes two empty texts, which stands for a line whose invoice was not
    // found.
    for (const QString &s : payments)
        p << qMakePair(s.section(u'|', 0, 0), s.section(u'|', 1));
    QCOMPARE(jobOrderPaymentStr(p), result);
}

// A package is missing when an action was sent for some of the job orders but not for the rest. T
// for J1 and J2 out of three is therefore missing, and an incoming step for J3 completes it just
// as an outgoing one would. DECL carries no job order and is not expected once per order. With no
// steps at all, nothing has begun and nothing is missing.
void TestCalc::eksikPaket_data()
{
    QTest::addColumn<QStringList>("steps"); // action|inout|job order
    QTest::addColumn<QStringList>("jobOrders");
    QTest::addColumn<bool>("missing");
    const QStringList three{"J1", "J2", "J3"};
    QTest::newRow("T for two of three") << QStringList{"T|GIDEN|J1", "T|GIDEN|J2"} << three << true;
    QTest::newRow("T for all three") << QStringList{"T|GIDEN|J1", "T|GIDEN|J2", "T|GIDEN|J3"} << three << false;
    QTest::newRow("DECL once") << QStringList{"DECL|GIDEN|", "T|GIDEN|J1", "T|GIDEN|J2", "T|GIDEN|J3"} << three << false;
    QTest::newRow("incoming answer completes") << QStringList{"T|GIDEN|J1", "T|GIDEN|J2", "T|GELEN|J3"} << three << false;
    QTest::newRow("nothing sent") << QStringList() << three << false;
}

void TestCalc::eksikPaket()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, jobOrders);
    QFETCH(bool, missing);
    QList<JournalStep> s;
    // The three parts fill JournalStep in the order action, direction, job order. "DECL|GIDEN|"
    // leaves the job order empty, which is how a step for the whole declaration is written.
    for (const QString &t : steps)
        s << JournalStep{t.section(u'|', 0, 0), t.section(u'|', 1, 1), t.section(u'|', 2)};
    QCOMPARE(calc::eksikPaket(s, jobOrders), missing);
}

// Two invoices are set up to differ in each computed text: a has no bank code and mixed origins, b
// has a bank code, one origin and the deleted mark. The list is opened twice, with the switch on
// and then off, to separate texts built from other tables from those built from the row itself.
void TestCalc::invoice()
{
    RecordsFixture f;
    const int a = f.add("VLQ_Invoice", {{"paymentType", "3"}, {"paymentBankCode", ""}, {"ATRDURUMU", 2}});
    const int b = f.add("VLQ_Invoice", {{"paymentType", "3"}, {"paymentBankCode", "X1"}, {"deleted", 1}});
    const int la = f.add("VLQ_InvoiceLine", {{"InvoiceID", a}, {"coo", "DE"}});
    // This line is marked deleted and still counts: its FR next to the DE of the live line is what
    // turns the invoice's origin into "Çok". Invoice b has two lines with the same DE, and equal
    // origins collapse to that one code.
    f.add("VLQ_InvoiceLine", {{"InvoiceID", a}, {"coo", "FR"}, {"deleted", 1}});
    f.add("VLQ_InvoiceLine", {{"InvoiceID", b}, {"coo", "DE"}});
    f.add("VLQ_InvoiceLine", {{"InvoiceID", b}, {"coo", "DE"}});
    f.add("VLQ_Partners", {{"InvoiceID", a}, {"partnerType", "AL"}, {"addrNo", "100"}, {"addrName", "Alıcı"},
                           {"addrSreet", "Sokak"}, {"addrCtry", "TR"}});
    // A second partner of the same type on the same invoice. The expected code is 100, so the
    // first one supplies the buyer fields and this one must not overwrite or extend them.
    f.add("VLQ_Partners", {{"InvoiceID", a}, {"partnerType", "AL"}, {"addrNo", "200"}});
    // The only BWH row of invoice a is marked deleted, yet bwhStr below is still expected to be
    // filled, so the look-up does not leave out deleted rows.
    f.add("VLQ_BWH", {{"InvoiceLineID", la}, {"deleted", 1}});

    // Set before open(), since the computed fields are filled from the state of the switch when
    // the list is opened. Changing it later needs another open(), as the end of this test does.
    f.dm->Show_InvoiceCalculated = true;
    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_Invoice"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    QVERIFY(q.locate(QStringLiteral("InvoiceID"), a));
    QCOMPARE(q.text(QStringLiteral("paymentInfoStr")), QStringLiteral("-"));
    QCOMPARE(q.text(QStringLiteral("ATRDURUMUStr")), QStringLiteral("YOK"));
    QCOMPARE(q.text(QStringLiteral("cooStr")), QStringLiteral("Çok"));
    QCOMPARE(q.text(QStringLiteral("AliciKoduStr")), QStringLiteral("100"));
    QCOMPARE(q.text(QStringLiteral("AliciAdiStr")), QStringLiteral("Alıcı Sokak"));
    QCOMPARE(q.text(QStringLiteral("AliciUlkeStr")), QStringLiteral("TR"));
    // Invoice a has partners of type AL only, so the seller's field must stay empty and not borrow
    // the buyer's code.
    QCOMPARE(q.text(QStringLiteral("SaticiKoduStr")), QString());
    QCOMPARE(q.text(QStringLiteral("bwhStr")), QStringLiteral("Tahliye edildi"));
    QCOMPARE(q.text(QStringLiteral("deletedStr")), QStringLiteral("Silinmedi"));
    QVERIFY(q.locate(QStringLiteral("InvoiceID"), b));
    QCOMPARE(q.text(QStringLiteral("paymentInfoStr")), QStringLiteral("Ödeme Geldi"));
    QCOMPARE(q.text(QStringLiteral("cooStr")), QStringLiteral("DE"));
    QCOMPARE(q.text(QStringLiteral("deletedStr")), QStringLiteral("Silindi"));

    // Behind the switch only the row's own texts are computed.
    f.dm->Show_InvoiceCalculated = false;
    q.open();
    QVERIFY(q.locate(QStringLiteral("InvoiceID"), a));
    QCOMPARE(q.text(QStringLiteral("cooStr")), QString());
    QCOMPARE(q.text(QStringLiteral("paymentInfoStr")), QStringLiteral("-"));
}

// Thirty invoices make a full recomputation easy to tell from a recomputation of one row. The
// edited row must show its new payment text, keep the origin text that comes from another table,
// and remain the current row.
void TestCalc::postRecomputesOnlyThatRow()
{
    RecordsFixture f;
    for (int i = 0; i < 30; ++i) {
        const int inv = f.add("VLQ_Invoice", {{"paymentType", "3"}, {"paymentBankCode", ""}});
        f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"coo", i % 2 ? "DE" : "FR"}});
    }
    f.dm->Show_InvoiceCalculated = true;
    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_Invoice"));
    q.open();
    q.setCurrentRow(5);
    // Read before the edit and compared afterwards, so the test does not need to know whether row
    // 5 is a DE or an FR invoice. The check that it is not empty makes sure the later comparison
    // is not between two empty texts.
    const QString coo = q.text(QStringLiteral("cooStr"));
    QVERIFY(!coo.isEmpty());
    q.edit();
    q.setField(QStringLiteral("paymentBankCode"), QStringLiteral("B"));
    // Taken after edit() and setField(), so the count covers the post alone. With one look-up for
    // each of the thirty rows the difference would be far above the allowed 4.
    const qint64 before = f.db().statementCount();
    q.post();
    QVERIFY(f.db().statementCount() - before <= 4); // the update and one look-up per kind
    QCOMPARE(q.currentRow(), 5);
    QCOMPARE(q.text(QStringLiteral("paymentInfoStr")), QStringLiteral("Ödeme Geldi"));
    QCOMPARE(q.text(QStringLiteral("cooStr")), coo);
    // The neighbouring row guards the other side: it must neither take over the new payment text
    // nor lose its origin text when row 5 is computed again.
    q.setCurrentRow(6);
    QCOMPARE(q.text(QStringLiteral("paymentInfoStr")), QStringLiteral("-"));
    QVERIFY(!q.text(QStringLiteral("cooStr")).isEmpty());
}

// Three job orders share two invoices: one order points twice at the free invoice, one has no
// lines, and one mixes the free and the paid invoice. Payment and seller texts are gathered along
// the chain from order to line to invoice GUID to partner.
void TestCalc::jobOrder()
{
    RecordsFixture f;
    const int free = f.add("VLQ_Invoice", {{"invGUID", "GF"}, {"paymentType", "7"}});
    const int paid = f.add("VLQ_Invoice", {{"invGUID", "GP"}, {"paymentType", "3"}, {"paymentBankCode", "B"}});
    f.add("VLQ_Partners", {{"InvoiceID", paid}, {"partnerType", "SA"}, {"addrName", "Satıcı"}, {"addrSreet", "Yol"}});
    f.add("VLQ_Partners", {{"InvoiceID", free}, {"partnerType", "SA"}, {"addrName", "Diğer"}, {"addrSreet", "Yol"}});
    const int allFree = f.add("VLQ_JobOrder", {{"processType", "IM"}});
    const int empty = f.add("VLQ_JobOrder", {{"processType", "IM"}});
    const int mixed = f.add("VLQ_JobOrder", {{"processType", "IM"}});
    f.add("VLQ_JobOrderLine", {{"JobOrderID", allFree}, {"invGUID", "GF"}});
    // A second line to the same invoice, so the same seller is met twice. The expected text names
    // it once, which shows that sellers are compared as distinct values and that repeated lines do
    // not lead to the "several sellers" text.
    f.add("VLQ_JobOrderLine", {{"JobOrderID", allFree}, {"invGUID", "GF"}});
    f.add("VLQ_JobOrderLine", {{"JobOrderID", mixed}, {"invGUID", "GP"}});
    f.add("VLQ_JobOrderLine", {{"JobOrderID", mixed}, {"invGUID", "GF"}});
    // The two rows differ in Tipi, Statu and arrival date. Together they give the mixed order its
    // text "DC Geldi", while the order without such rows keeps an empty one.
    f.add("VLQ_Redrese", {{"JobOrderID", mixed}, {"Tipi", 0}, {"Statu", 1}, {"RedreseGelisZamani", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}});
    f.add("VLQ_Redrese", {{"JobOrderID", mixed}, {"Tipi", 1}, {"Statu", 0}, {"RedreseGelisZamani", QDateTime(QDate(2024, 2, 1), QTime(0, 0))}});

    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_JobOrder"));
    q.open();
    QVERIFY(q.locate(QStringLiteral("JobOrderID"), allFree));
    QCOMPARE(q.text(QStringLiteral("paymentTypeStr")), QStringLiteral("Ödemesiz"));
    QCOMPARE(q.text(QStringLiteral("SaticilarStr")), QStringLiteral("Diğer - Yol"));
    QCOMPARE(q.text(QStringLiteral("rdc_AciklamaStr")), QString());
    QVERIFY(q.locate(QStringLiteral("JobOrderID"), empty));
    QCOMPARE(q.text(QStringLiteral("paymentTypeStr")), QStringLiteral("Ödemesiz"));
    QVERIFY(q.locate(QStringLiteral("JobOrderID"), mixed));
    // The mixed order holds one line of type 3 with bank B and one of type 7. The free line does
    // not hide the payment, the same outcome as the "paid" row of jobOrderPayment_data.
    QCOMPARE(q.text(QStringLiteral("paymentTypeStr")), QStringLiteral("Ödeme Geldi"));
    QCOMPARE(q.text(QStringLiteral("SaticilarStr")), QStringLiteral("ÇOKLU SATICI/ALICI"));
    QCOMPARE(q.text(QStringLiteral("rdc_AciklamaStr")), QStringLiteral("DC Geldi"));
    // The status is compared as a value, since 0 is a real status here and must be kept apart from
    // null, which is what the other status field has to hold.
    QCOMPARE(q.field(QStringLiteral("decl_statuStr")), QVariant(0));
    QVERIFY(q.field(QStringLiteral("rdc_statuStr")).isNull());
}

// Invoice G1 (import) with a seller and line 2, which has a live BWH row and
// a master-data part; a second, later invoice with the same GUID is ignored.
struct JobOrderLineData {
    // jolWith and jolWithout both carry line number 2 and differ in their GUID: G1 leads to the
    // invoice, while G9 matches none. A look-up that ignored the GUID would give both lines the
    // same data.
    int jo, jolWith, jolWithout;
    explicit JobOrderLineData(RecordsFixture &f)
    {
        const int inv = f.add("VLQ_Invoice", {{"invGUID", "G1"}, {"InvoiceType", "IM"}, {"InvoiceNo", "F1"}, {"paymentType", "1"},
                                              {"billOfLading", "34AB12"}, {"BTBFormNo", "BTB"}});
        f.add("VLQ_Invoice", {{"invGUID", "G1"}, {"InvoiceType", "EX"}, {"InvoiceNo", "F2"}});
        f.add("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", "SA"}, {"addrNo", "S1"}, {"addrName", "Satıcı"},
                               {"addrSreet", "Cadde"}, {"addrCity", "Bursa"}, {"addrCtry", "DE"}});
        const int il = f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", 2}, {"itemNo", "P1"}, {"hsCode", "8703.23"},
                                                 {"VINNUMBER", "VIN"}, {"quantity", 3.5}, {"amount", 100.25}});
        f.add("VLQ_BWH", {{"InvoiceLineID", il}});
        // Reached by the item number P1 of the invoice line, not from the job order line directly.
        // The code is stored with dots, 8703.23.19, and the tests expect 87032319, so dots are
        // removed on the way.
        f.add("VLQ_MasterData", {{"PARCAKODU", "P1"}, {"GTIP", "8703.23.19"}, {"AMBARGOLU", "X"}, {"IHRBEYANTIPI", "MD"}});
        jo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J1"}});
        jolWith = f.add("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"invGUID", "G1"}, {"line_No", 2}, {"urgentFlag", 1}});
        jolWithout = f.add("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"invGUID", "G9"}, {"line_No", 2}, {"removedLine", 1}});
    }
};

// The same order line is read through two named queries: first the one that runs here without a
// parameter, then the one bound to a job order. The fields come from the invoice, its partner, its
// line and the master data, so one wrong link in the chain shows up in several comparisons.
void TestCalc::jobOrderLineLevel()
{
    RecordsFixture f;
    JobOrderLineData d(f);
    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_JobOrderLine2"));
    q.open();
    QVERIFY(q.locate(QStringLiteral("JobOrderLineID"), d.jolWith));
    QCOMPARE(q.text(QStringLiteral("addrNoStr")), QStringLiteral("S1"));
    QCOMPARE(q.text(QStringLiteral("addrCtryStr")), QStringLiteral("DE"));
    QCOMPARE(q.text(QStringLiteral("addrAdresStr")), QStringLiteral("Cadde Bursa"));
    QCOMPARE(q.text(QStringLiteral("VINNUMBERStr")), QStringLiteral("VIN"));
    // The two customs codes come from different places and are treated differently: the invoice
    // line's code keeps its dots, while the master data's code loses them.
    QCOMPARE(q.text(QStringLiteral("hvthsCodeStr")), QStringLiteral("8703.23"));
    QCOMPARE(q.text(QStringLiteral("mdhsCodeStr")), QStringLiteral("87032319"));
    QCOMPARE(q.text(QStringLiteral("billOfLadingStr")), QStringLiteral("34AB12"));
    QCOMPARE(q.text(QStringLiteral("InvoiceNoStr")), QStringLiteral("F1"));
    QCOMPARE(q.text(QStringLiteral("paymentTypeStr")), QStringLiteral("Mal Mukabili"));
    QCOMPARE(q.text(QStringLiteral("urgentFlagStr")), QStringLiteral("Acil"));
    QCOMPARE(q.text(QStringLiteral("bwhSTR")), QStringLiteral("Tahliye edildi"));
    QVERIFY(q.locate(QStringLiteral("JobOrderLineID"), d.jolWithout));
    // Fields taken from an invoice stay empty for the line whose GUID matches nothing, but
    // removedLineStr depends on the line itself and must still be filled.
    QCOMPARE(q.text(QStringLiteral("InvoiceNoStr")), QString());
    QCOMPARE(q.text(QStringLiteral("removedLineStr")), QStringLiteral("Çıkarıldı"));
    QCOMPARE(q.text(QStringLiteral("bwhSTR")), QString());

    Dataset &lines = f.dm->query(QStringLiteral("AQVLQ_JobOrderLine"));
    // The job order has to be set before open(), as the statement is run with the value held at
    // that moment.
    lines.setParam(QStringLiteral("JobOrderID"), d.jo);
    lines.open();
    QVERIFY(lines.locate(QStringLiteral("JobOrderLineID"), d.jolWith));
    QCOMPARE(lines.text(QStringLiteral("InvoiceNoStr")), QStringLiteral("F1"));
    QCOMPARE(lines.text(QStringLiteral("RedreseIleCikarildiStr")), QStringLiteral("-"));
}

void TestCalc::jobOrderLineSelection()
{
    RecordsFixture f;
    JobOrderLineData d(f);
    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_Jo_JoL"));
    q.open();
    QVERIFY(q.locate(QStringLiteral("JobOrderLineID"), d.jolWith));
    QCOMPARE(q.text(QStringLiteral("InvoiceNoStr")), QStringLiteral("F1"));
    QCOMPARE(q.text(QStringLiteral("BTBFormNoStr")), QStringLiteral("BTB"));
    // This query shows the bare payment code, whereas AQVLQ_JobOrderLine2 turns the same 1 into
    // "Mal Mukabili" under the same field name. A shared helper for both must keep that
    // difference.
    QCOMPARE(q.text(QStringLiteral("paymentTypeStr")), QStringLiteral("1"));
    QCOMPARE(q.field(QStringLiteral("quantityStr")).toDouble(), 3.5);
    QCOMPARE(q.field(QStringLiteral("amountStr")).toDouble(), 100.25);
    QCOMPARE(q.text(QStringLiteral("MDhsCodeStr")), QStringLiteral("87032319"));
    QCOMPARE(q.text(QStringLiteral("MDAmbargoluStr")), QStringLiteral("Ambargolu"));
}

// The rows run through the order in which the sources are asked: the list of exporter
// declarations, then the invoice, then the master data. In the first row all three have a value,
// in the second two, and in the third just the last one, so a changed order fails at least one
// row.
void TestCalc::exportDeclarationOfALine_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("invoiceKind");
    QTest::addColumn<QString>("kind");
    QTest::newRow("exporter-declaration list first") << true << "FT" << "LST";
    QTest::newRow("then the invoice") << false << "FT" << "FT";
    QTest::newRow("then the master data") << false << "" << "MD";
}

void TestCalc::exportDeclarationOfALine()
{
    QFETCH(bool, listed);
    QFETCH(QString, invoiceKind);
    QFETCH(QString, kind);
    RecordsFixture f;
    f.add("VLQ_MasterData", {{"PARCAKODU", "P1"}, {"IHRBEYANTIPI", "MD"}});
    if (listed)
        f.add("VLQ_IhrBeyan", {{"IRSALIYENO", "D1"}, {"PARCANO", "P1"}, {"IHRBEYANTIPI", "LST"}, {"IHRBEYANNO", "N"}});
    // In the last row the invoice kind is an empty text, which has to be passed over like an
    // absent one for the master data to be used.
    const int inv = f.add("VLQ_Invoice", {{"IHRBEYANTIPI", invoiceKind}});
    const int line = f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"itemNo", "P1"}, {"delNoteNo", "D1"}});
    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_pdInvoiceLine"));
    q.setParam(QStringLiteral("InvoiceLineID"), line);
    q.open();
    QCOMPARE(q.text(QStringLiteral("ihrBeyanTipiStr")), kind);
}

// Two pre-declarations with the same three job order names are given different journals. Messages
// reach a pre-declaration through their relation row, so the test also shows that the journal of
// one does not colour the steps of the other.
void TestCalc::preDeclarationSteps()
{
    RecordsFixture f;
    // The pre-declarations below name their responsible person as 1, so this must be the first
    // user added to the fresh database. Adding another user before it would change the expected
    // name.
    f.add("KULLANICI", {{"ADISOYADI", "Ayşe Yılmaz"}});
    const int file = f.add("DOSYALAR", {{"DOSYAYIL", 2024}, {"DOSYANO", 15}, {"TESCILNO", "24TR"},
                                        {"TESCILTARIHI", QDateTime(QDate(2024, 4, 2), QTime(10, 0, 5))}});
    const int invoice = f.add("FTFATURA", {{"FTFATURASERI", "A"}, {"FTFATURANO", 12}, {"EFATURATYPE", 0}});
    const int dekont = f.add("FTDEKONT", {{"FTDSIRANO", 77}});
    auto preDeclaration = [&](int no) {
        const int pd = f.add("VLQ_PreDeclaration", {{"PreDeclarationYear", 2024}, {"PreDeclarationNo", no},
                                                    {"SorumluPersonelID", 1}, {"TovanDosyaID", file},
                                                    {"TovanFaturaID", invoice}, {"TovanDekontID", dekont}});
        // Each pre-declaration gets its own job orders and lines, but the names J1 to J3 repeat.
        // The names alone therefore cannot tell the two journals apart.
        for (const char *jo : {"J1", "J2", "J3"}) {
            const int j = f.add("VLQ_JobOrder", {{"HVTJobOrderID", jo}});
            const int l = f.add("VLQ_JobOrderLine", {{"JobOrderID", j}});
            f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", l}});
        }
        return pd;
    };
    auto journal = [&](int pd, const char *action, const char *jo, int status) {
        const int m = f.add("VLQ_Message", {{"ActionCode", action}, {"InOut", "GIDEN"}, {"HVTJobOrderID", jo}, {"Status", status}});
        // The record id of the relation is the pre-declaration's id, and the type DECL says so. It
        // is unrelated to the action code of the message, which may be T or DECL.
        f.add("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
    };
    // J1 and J2 count and the refused J3 does not, so T covers two of three orders. The step is
    // marked as done and the package as missing at the same time.
    const int partial = preDeclaration(7);
    journal(partial, "T", "J1", 1);
    journal(partial, "T", "J2", 1);
    journal(partial, "T", "J3", 10); // refused: does not count
    // T is complete for all three orders, and DECL is journaled once with an empty job order. The
    // DECL step is marked, and its lack of job orders does not make the package incomplete.
    const int declOnly = preDeclaration(8);
    for (const char *jo : {"J1", "J2", "J3"})
        journal(declOnly, "T", jo, 1);
    journal(declOnly, "DECL", "", 1);

    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_PreDeclaration"));
    q.open();
    QVERIFY(q.locate(QStringLiteral("PreDeclarationID"), partial));
    QCOMPARE(q.text(QStringLiteral("StepTStr")), QStringLiteral("X"));
    QCOMPARE(q.text(QStringLiteral("EksikPaketSrt")), QStringLiteral("X"));
    QCOMPARE(q.text(QStringLiteral("StepDStr")), QString());
    // The number is padded to six digits like a file number, but the form differs: a prefix and
    // dashes here, a slash for the customs file two lines below.
    QCOMPARE(q.text(QStringLiteral("PreDeclarationNoStr")), QStringLiteral("VLQ-2024-000007"));
    QCOMPARE(q.text(QStringLiteral("SorumluPersonelAdi")), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(q.text(QStringLiteral("TovanDosyaIDStr")), QStringLiteral("2024/000015"));
    QCOMPARE(q.text(QStringLiteral("tescilNoStr")), QStringLiteral("24TR"));
    QCOMPARE(q.text(QStringLiteral("tescilTarihiStr")), QStringLiteral("02.04.2024 10:00:05"));
    QCOMPARE(q.text(QStringLiteral("TovanFaturaIDStr")), QStringLiteral("A-12"));
    // The expected 77 is the FTDSIRANO of the linked record. The pre-declaration itself stores
    // that record's id, so the number has to be looked up.
    QCOMPARE(q.field(QStringLiteral("TovanDekontNo")), QVariant(77));
    QVERIFY(q.locate(QStringLiteral("PreDeclarationID"), declOnly));
    QCOMPARE(q.text(QStringLiteral("StepTStr")), QStringLiteral("X"));
    QCOMPARE(q.text(QStringLiteral("StepDStr")), QStringLiteral("X"));
    QCOMPARE(q.text(QStringLiteral("EksikPaketSrt")), QString());
}

// The first line is linked to an invoice line and a job order line, the second to neither. Reading
// them one after the other shows that a line without links gets empty fields and does not keep the
// values of the line before it.
void TestCalc::preDeclarationLines()
{
    RecordsFixture f;
    const int inv = f.add("VLQ_Invoice", {{"InvoiceNo", "F1"}, {"invGUID", "G"}, {"paymentType", "7"}});
    const int il = f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", 3}, {"itemNo", "P1"}});
    const int jo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J1"}});
    const int jol = f.add("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"JobOrderLine", 5}});
    // A lower-case "x" in the master data is shown as "X", so the mark is not simply copied
    // through.
    f.add("VLQ_MasterData", {{"PARCAKODU", "P1"}, {"BIRLESTIRILMESIN", "x"}});
    const int pd = f.add("VLQ_PreDeclaration", {{"PreDeclarationNo", 1}});
    f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", il}, {"jobOrderLineID", jol},
                                     {"lineFOCFlag", "1"}, {"KalemSiraNo", 1}, {"Birlestirilmesin", 1}});
    f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"lineFOCFlag", ""}, {"KalemSiraNo", 2}});

    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_PreDeclarationLine"));
    q.setParam(QStringLiteral("PreDeclarationID"), pd);
    q.open();
    QCOMPARE(q.recordCount(), 2);
    q.first();
    // The invoice line number is 3 and the job order line number is 5, chosen to differ so that a
    // mix-up of the two links is noticed.
    QCOMPARE(q.text(QStringLiteral("InvoiceLineStr")), QStringLiteral("3"));
    QCOMPARE(q.text(QStringLiteral("InvoiceNoStr")), QStringLiteral("F1"));
    QCOMPARE(q.text(QStringLiteral("paymentTypeStr")), QStringLiteral("7"));
    QCOMPARE(q.text(QStringLiteral("HVTJobOrderIDStr")), QStringLiteral("J1"));
    // This field holds the numeric id of the job order, while HVTJobOrderIDStr above holds its
    // name. Comparing the value as a number keeps the two from being swapped.
    QCOMPARE(q.field(QStringLiteral("JobOrderIDStr")), QVariant(jo));
    QCOMPARE(q.text(QStringLiteral("lineFOCFlagStr")), QStringLiteral("Bedelli"));
    QCOMPARE(q.text(QStringLiteral("BirlestirilmesinStr")), QStringLiteral("X"));
    QCOMPARE(q.text(QStringLiteral("MDBirleştirilmesinStr")), QStringLiteral("X"));
    q.next();
    QCOMPARE(q.text(QStringLiteral("lineFOCFlagStr")), QString());
    QCOMPARE(q.text(QStringLiteral("InvoiceNoStr")), QString());
    QCOMPARE(q.text(QStringLiteral("MDBirleştirilmesinStr")), QString());
}

// The first row has a total of 0 and gets a null percentage; the second gives 25 of 200, which is
// 12.5. Having the zero row first shows that the computation goes on to the rows after it.
void TestCalc::zeroTotalDoesNotBreakTheFetch()
{
    RecordsFixture f;
    f.add("VLQ_DIIBBakiyeRapor", {{"KullaniciID", 7}, {"SatirKodu", "1"}, {"BBSKalacakMiktar", 5}, {"IslemYapilacakToplamMiktar", 0},
                                  {"BelgeKapali", 1}, {"GTIPUyumlu", 0}});
    f.add("VLQ_DIIBBakiyeRapor", {{"KullaniciID", 7}, {"SatirKodu", "2"}, {"BBSKalacakMiktar", 25}, {"IslemYapilacakToplamMiktar", 200},
                                  {"BelgeKapali", 0}, {"GTIPUyumlu", 1}});
    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_DIIBBakiyeRapor"));
    q.setParam(QStringLiteral("KullaniciID"), 7);
    q.open();
    QCOMPARE(q.recordCount(), 2);
    q.first();
    QVERIFY(q.field(QStringLiteral("KullanimYuzdesi")).isNull());
    QCOMPARE(q.text(QStringLiteral("BelgeKapaliStr")), QStringLiteral("KAPALI"));
    QCOMPARE(q.text(QStringLiteral("GTIPUyumluStr")), QStringLiteral("UYUMSUZ"));
    q.next();
    QCOMPARE(q.field(QStringLiteral("KullanimYuzdesi")).toDouble(), 12.5);
    QCOMPARE(q.text(QStringLiteral("GTIPUyumluStr")), QString());
}

// Opens the same list for 3 and for 60 invoice lines and expects the same number of statements.
// The three item numbers take different ways to their data: P0 is a part code, K7 a customer
// material, and T51 stands in the basket table.
void TestCalc::invoiceLinesWithoutStatementPerRow()
{
    RecordsFixture f;
    f.add("ULKELER", {{"KODU", "DE"}, {"ADI", "Almanya"}});
    f.add("VLQ_MasterData", {{"PARCAKODU", "P0"}, {"GTIP", "8703.23"}, {"COO", "DE"}});
    f.add("VLQ_MasterData", {{"PARCAKODU", "X"}, {"KUNDENMATERIAL", "K7"}, {"GTIP", "1.2"}, {"COO", "FR"}});
    f.add("VLQ_Sepet", {{"PARCAKODU", "T51"}, {"GTIP", "99.01"}});
    auto statementsFor = [&](int lines) {
        const int inv = f.add("VLQ_Invoice", {{"InvoiceNo", "N"}});
        for (int i = 0; i < lines; ++i)
            f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", i}, {"itemNo", i % 3 == 0 ? "P0" : i % 3 == 1 ? "K7" : "T51"}});
        Dataset &q = f.dm->query(QStringLiteral("AQVLQ_InvoiceLine"));
        q.setParam(QStringLiteral("InvoiceID"), inv);
        const qint64 before = f.db().statementCount();
        q.open();
        const qint64 used = f.db().statementCount() - before;
        q.close();
        return used;
    };
    // C++ does not fix which argument is evaluated first, so either invoice may be the one last
    // set as parameter. The reads below do not depend on it, because both invoices begin with the
    // same three items.
    QCOMPARE(statementsFor(60), statementsFor(3));

    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_InvoiceLine"));
    q.open();
    q.first();
    QCOMPARE(q.text(QStringLiteral("MDhsCodeStr")), QStringLiteral("870323"));
    QCOMPARE(q.text(QStringLiteral("MDcooStr")), QStringLiteral("DE"));
    QCOMPARE(q.text(QStringLiteral("cooNameStr")), QStringLiteral("Almanya"));
    q.next();
    QCOMPARE(q.text(QStringLiteral("MDhsCodeStr")), QStringLiteral("12"));
    QCOMPARE(q.text(QStringLiteral("MDcooStr")), QStringLiteral("FR"));
    // FR is known from the master data but has no row in ULKELER, so the code is shown and the
    // name stays empty.
    QCOMPARE(q.text(QStringLiteral("cooNameStr")), QString());
    q.next();
    QCOMPARE(q.text(QStringLiteral("MDhsCodeStr")), QStringLiteral("9901"));
    // The basket row supplies a customs code but no origin, and the field must not keep the FR of
    // the previous line.
    QCOMPARE(q.text(QStringLiteral("MDcooStr")), QString());
}

// Each call builds a fresh database with the given number of pre-declarations and counts the
// statements of one open(). Two and forty records must cost the same, although person, file,
// lines, BWH rows and journal are all looked up.
void TestCalc::preDeclarationsWithoutStatementPerRow()
{
    auto statementsFor = [](int count) {
        RecordsFixture f;
        const int file = f.add("DOSYALAR", {{"DOSYAYIL", 2024}, {"DOSYANO", 1}});
        f.add("KULLANICI", {{"ADISOYADI", "A"}});
        const int jo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J1"}});
        const int jol = f.add("VLQ_JobOrderLine", {{"JobOrderID", jo}});
        for (int i = 0; i < count; ++i) {
            const int pd = f.add("VLQ_PreDeclaration", {{"PreDeclarationNo", i}, {"TovanDosyaID", file}, {"SorumluPersonelID", 1}});
            const int line = f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", jol}});
            f.add("VLQ_BWH", {{"PreDeclarationLineID", line}});
            const int m = f.add("VLQ_Message", {{"ActionCode", "T"}, {"InOut", "GIDEN"}, {"HVTJobOrderID", "J1"}, {"Status", 1}});
            f.add("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
        }
        Dataset &q = f.dm->query(QStringLiteral("AQVLQ_PreDeclaration"));
        const qint64 before = f.db().statementCount();
        q.open();
        const qint64 used = f.db().statementCount() - before;
        q.last();
        // The last row is examined so that a cheap but incomplete fetch cannot pass. The failure
        // is returned as -1 because the QCOMPARE and QVERIFY macros leave with a plain return,
        // which a lambda that returns a number does not allow.
        if (q.text(QStringLiteral("StepTStr")) != u"X" || q.text(QStringLiteral("bwhStr")) != u"Tahliye edildi")
            return qint64(-1);
        return used;
    };
    const qint64 few = statementsFor(2);
    // Without this check two failed runs would both give -1 and count as equal.
    QVERIFY(few > 0);
    QCOMPARE(statementsFor(40), few);
}

// One shared set of records serves a long table of checks, one computed field per entry. The
// records are linked to each other: the invoice line made here is used again by the documents, the
// permission, the BWH row and the pre-declaration line, so a changed value can affect several
// entries.
void TestCalc::smallerQueries()
{
    RecordsFixture f;
    f.add("VLQ_MUHATAPTURLERI", {{"KODU", "SA"}, {"ADI", "Satıcı"}, {"IPTAL", 1}});
    f.add("VLQ_FIYATLANDIRMAKOSULLARI", {{"KODU", "FR"}, {"ADI", "Navlun"}});
    f.add("OZELIZINLER", {{"KODU", "TSE"}, {"ADI", "TSE İzni"}});
    f.add("ULKELER", {{"KODU", "DE"}, {"ADI", "Almanya"}});
    f.add("KULLANICI", {{"ADISOYADI", "Ali Veli"}});
    const int inv = f.add("VLQ_Invoice", {{"InvoiceNo", "F"}});
    // T51 exists in the basket table and not in the master data. The expected 8471 therefore comes
    // from the basket's 84.71, and the embargo text shows what a part without master data gets.
    const int line = f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"itemNo", "T51"}});
    f.add("VLQ_Sepet", {{"PARCAKODU", "T51"}, {"GTIP", "84.71"}});
    f.add("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", "SA"}, {"addrRelation", "6"}});
    f.add("VLQ_InvAddCosts", {{"InvoiceID", inv}, {"type", "FR"}});
    f.add("VLQ_FaturaBelgeler", {{"InvoiceID", inv}, {"Varligi", "S"}, {"BasvuruSonucuBeklenecek", 1}});
    f.add("VLQ_KalemBelgeler", {{"InvoiceLineID", line}, {"Varligi", "Y"}});
    f.add("VLQ_PermissionInformation", {{"InvoiceLineID", line}, {"applicationCode", "TSE"}, {"applicationStatus", "30"},
                                        {"basvuruGonderildi", 1}, {"deleted", 0}});
    f.add("VLQ_BWH", {{"InvoiceLineID", line}, {"damagedMaterial", "1"}, {"urgentFlag", "0"}});
    const int alarm = f.add("VLQ_Alarm", {{"IlgiTipi", 2}});
    f.add("VLQ_AlarmEtkilenen", {{"AlarmID", alarm}, {"EtkilenenTuru", 1}});
    f.add("VLQ_RoyaltiLisans", {{"YUKLEYENKULLANICI", 1}});
    f.add("VLQ_ParcaVergiRapor", {{"KullaniciID", 7}, {"MenseiUlke", "DE"}, {"HATDURUMU", 2}});
    const int jo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J"}});
    f.add("VLQ_joPartners", {{"JobOrderID", jo}, {"partnerType", "SA"}, {"addrRelation", ""}});
    const int pd = f.add("VLQ_PreDeclaration", {{"PreDeclarationNo", 1}});
    const int pdl = f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", line}});
    f.add("VLQ_BWH", {{"PreDeclarationLineID", pdl}});
    // These code tables share the columns KODU, ADI and IPTAL, so one loop fills them. IPTAL 0
    // gives "Geçerli", while the 1 set on the partner types above gives "İptal".
    for (const char *table : {"VLQ_ISBIRIMLERI", "VLQ_BEYANTURLERI", "VLQ_HATTURLERI", "VLQ_MASRAFTIPLERI", "VLQ_URETIMYERLERI",
                              "VLQ_OLCUBIRIMLERI", "VLQ_OPERASYONGRUPLARI", "VLQ_GELISGONDERIMAMACI"})
        f.add(QLatin1String(table), {{"KODU", "K"}, {"ADI", "Ad"}, {"IPTAL", 0}});

    // An empty param means the query is opened without one, and value is then ignored. The names
    // are string literals, so the plain pointers stay valid for the whole test.
    struct Check {
        const char *query;
        const char *param;
        int value;
        const char *field;
        QString expected;
    };
    const QList<Check> checks = {
        {"AQVLQ_MuhatapTurleri", "", 0, "IPTALSTR", u"İptal"_qs},
        {"AQVLQ_FiyatlandirmaKosullari", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_IsBirimleri", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_BeyanTurleri", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_HatTurleri", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_MasrafTipleri", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_UretimYerleri", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_OlcuBirimleri", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_OperasyonGruplari", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_GelisGonderimAmaci", "", 0, "IPTALSTR", u"Geçerli"_qs},
        {"AQVLQ_joPartners", "JobOrderID", jo, "addrRelationStr", u"Vergi İlişkili"_qs},
        {"AQVLQ_joPartners", "JobOrderID", jo, "partnerTypeStr", u"Satıcı"_qs},
        {"AQVLQ_PreDeclarationLine2", "", 0, "bwhStr", u"Tahliye edildi"_qs},
        {"AQVLQ_PreDeclarationLine2", "", 0, "InvoiceNoStr", u"F"_qs},
        {"AQVLQ_Partners", "InvoiceID", inv, "partnerTypeStr", u"Satıcı"_qs},
        {"AQVLQ_Partners", "InvoiceID", inv, "addrRelationStr", u"Vergi İlişkisiz"_qs},
        {"AQVLQ_InvAddCosts", "InvoiceID", inv, "typeStr", u"Navlun"_qs},
        {"AQVLQ_FaturaBelgeler", "InvoiceID", inv, "VarligiStr", u"Sonradan Verilecek"_qs},
        {"AQVLQ_FaturaBelgeler", "InvoiceID", inv, "BasvuruSonucuBeklenecekStr", u"EVET"_qs},
        {"AQVLQ_KalemBelgeler", "InvoiceLineID", line, "VarligiStr", u"Belge Yok"_qs},
        {"AQVLQ_PermissionInformation", "InvoiceLineID", line, "applicationCodeStr", u"TSE İzni"_qs},
        {"AQVLQ_PermissionInformation", "InvoiceLineID", line, "applicationStatusStr", QString()},
        {"AQVLQ_PermissionInformationALL", "InvoiceID", inv, "basvuruGonderildiStr", u"Gönderildi"_qs},
        {"AQVLQ_PermissionInformationALL", "InvoiceID", inv, "sonucGonderildiStr", u"-"_qs},
        {"AQVLQ_BWH", "", 0, "damagedMaterialStr", u"HASARLI"_qs},
        {"AQVLQ_BWH", "", 0, "urgentFlagStr", u"-"_qs},
        {"AQVLQ_InvoiceLine2", "", 0, "bwhStr", u"Tahliye geldi"_qs},
        {"AQVLQ_Inv_InvLines", "", 0, "MDhsCodeStr", u"8471"_qs},
        {"AQVLQ_Inv_InvLines", "", 0, "MDAmbargoluStr", u"Ambargosuz"_qs},
        {"AQVLQ_Alarm", "", 0, "IlgiTipiStr", u"Redrese"_qs},
        {"AQVLQ_AlarmEtkilenen", "AlarmID", alarm, "EtkilenenTuruStr", u"Ön Beyanname"_qs},
        {"AQVLQ_RoyaltiLisans", "", 0, "YUKLEYENKULLANICIStr", u"Ali Veli"_qs},
        {"AQVLQ_ParcaVergiRapor", "KullaniciID", 7, "MenseiUlkeStr", u"Almanya"_qs},
        {"AQVLQ_ParcaVergiRapor", "KullaniciID", 7, "HATDURUMUStr", u"MAVİ HAT"_qs},
    };
    for (const Check &c : checks) {
        Dataset &q = f.dm->query(QLatin1String(c.query));
        // Looks at the first character: an empty literal consists of its closing zero, so no
        // parameter is set.
        if (*c.param)
            q.setParam(QLatin1String(c.param), c.value);
        // The query is opened anew for each entry, even when the previous entry used the same one,
        // so an entry does not depend on its place in the table.
        q.open();
        QVERIFY2(q.recordCount() >= 1, c.query); // the first row is the one of the case
        QVERIFY2(q.text(QLatin1String(c.field)) == c.expected, c.field);
    }
}

// The tables are empty here: the computed columns and their titles must exist as soon as the query
// is open, without a single row.
void TestCalc::providersAndLabels()
{
    RecordsFixture f;
    Dataset &q = f.dm->query(QStringLiteral("AQVLQ_JobOrderLine2"));
    q.open();
    // The title contains two blanks between the words and is compared exactly, so tidying the
    // label would fail this test.
    QCOMPARE(q.headerData(q.fieldIndex(QStringLiteral("InvoiceNoStr")), Qt::Horizontal).toString(), QStringLiteral("Fatura  No"));
    QCOMPARE(q.headerData(q.fieldIndex(QStringLiteral("bwhSTR")), Qt::Horizontal).toString(), QStringLiteral("Antrepo"));

    // Not every named query has computed fields. For one without them the function returns a null
    // provider, and callers have to expect that.
    QVERIFY(!calcProviderFor(QStringLiteral("AQVLQ_Message")));
    QVERIFY(calcProviderFor(QStringLiteral("AQVLQ_OlcuBirimleri")));
}

void TestCalc::keyStatementsOfBothDialects_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    const QString names = u"SELECT K.KeyText, C.ADI FROM %1 JOIN ULKELER AS C WITH(NOLOCK) ON C.KODU = K.KeyText"_qs;
    // On SQL Server each text has its own placeholder, so the statement grows with the number of
    // keys: three keys give three groups, two pairs give two groups of two.
    QTest::newRow("SQL Server, one key") << keyTable(Dialect::SqlServer, 1) << "(VALUES (?)) AS K (KeyText)";
    QTest::newRow("SQL Server, three keys") << keyTable(Dialect::SqlServer, 3) << "(VALUES (?),(?),(?)) AS K (KeyText)";
    QTest::newRow("SQL Server, pairs") << keyTable(Dialect::SqlServer, 2, 2) << "(VALUES (?,?),(?,?)) AS K (Key1,Key2)";
    // A single key or pair on SQLite is bound directly, without JSON. From two keys on, the whole
    // list travels in one placeholder and the statement no longer depends on the number of keys.
    QTest::newRow("SQLite, one key") << keyTable(Dialect::Sqlite, 1) << "(SELECT ? AS KeyText) AS K";
    QTest::newRow("SQLite, one pair") << keyTable(Dialect::Sqlite, 1, 2) << "(SELECT ? AS Key1, ? AS Key2) AS K";
    // DISTINCT matters because this list is joined to a table: a key that occurred twice in the
    // JSON text would return its matching rows twice.
    QTest::newRow("SQLite, three keys") << keyTable(Dialect::Sqlite, 3)
                                        << "(SELECT DISTINCT CAST(value AS TEXT) AS KeyText FROM json_each(?)) AS K";
    QTest::newRow("SQLite, pairs") << keyTable(Dialect::Sqlite, 2, 2)
                                   << "(SELECT DISTINCT CAST(json_extract(value, '$[0]') AS TEXT) AS Key1, "
                                      "CAST(json_extract(value, '$[1]') AS TEXT) AS Key2 FROM json_each(?)) AS K";
    // The code names as each dialect runs them: the table's column stands on
    // the left of "=", so its collation decides.
    const auto first = [](Dialect d, const QString &sql, int keys, int width = 1) {
        // Makes up the keys "0", "1" and so on, repeated across the width, since just the
        // statement text is of interest. Should no chunk come back, value(0) yields an empty one
        // and the comparison fails without a crash.
        QList<QStringList> all;
        for (int k = 0; k < keys; ++k)
            all << QStringList(width, QString::number(k));
        return keyChunks(d, sql, all, width).value(0).sql;
    };
    QTest::newRow("SQL Server, code names") << first(Dialect::SqlServer, names, 2)
        << "SELECT K.KeyText, C.ADI FROM (VALUES (?),(?)) AS K (KeyText) JOIN ULKELER AS C WITH(NOLOCK) ON C.KODU = K.KeyText";
    // The table is moved in front of the list, and CROSS JOIN makes SQLite keep that order. The
    // added IN condition gives the table a way to use its index. The list now appears twice, so it
    // has to be bound twice. The locking hint is gone after toSqlite.
    QTest::newRow("SQLite, code names") << SqlAdapter::toSqlite(first(Dialect::Sqlite, names, 2))
        << "SELECT K.KeyText, C.ADI FROM ULKELER AS C CROSS JOIN (SELECT DISTINCT CAST(value AS TEXT) AS KeyText "
           "FROM json_each(?)) AS K ON C.KODU = K.KeyText AND C.KODU IN (SELECT CAST(value AS TEXT) FROM json_each(?))";
    QTest::newRow("SQLite, one code name") << SqlAdapter::toSqlite(first(Dialect::Sqlite, names, 1))
        << "SELECT K.KeyText, C.ADI FROM (SELECT ? AS KeyText) AS K JOIN ULKELER AS C ON C.KODU = K.KeyText";
    // The join names Key2 before Key1, but the added condition lists the columns by key number, as
    // (B.X, B.Y), to match the order of the values in each JSON pair. The WHERE clause must remain
    // behind the extended join condition.
    QTest::newRow("SQLite, pairs in any order")
        << first(Dialect::Sqlite, u"SELECT K.Key1 FROM %1 INNER JOIN B AS B ON B.Y = K.Key2 AND B.X = K.Key1 WHERE B.Z = 1"_qs, 2, 2)
        << "SELECT K.Key1 FROM B AS B CROSS JOIN (SELECT DISTINCT CAST(json_extract(value, '$[0]') AS TEXT) AS Key1, "
           "CAST(json_extract(value, '$[1]') AS TEXT) AS Key2 FROM json_each(?)) AS K ON B.Y = K.Key2 AND B.X = K.Key1 "
           "AND (B.X, B.Y) IN (SELECT CAST(json_extract(value, '$[0]') AS TEXT), CAST(json_extract(value, '$[1]') AS TEXT) "
           "FROM json_each(?)) WHERE B.Z = 1";
    // Here the placeholder follows a JOIN and not FROM. Such a statement is not rearranged; the
    // list is simply put in place of %1 and bound once.
    QTest::newRow("SQLite, another form stays") << first(Dialect::Sqlite, u"SELECT 1 FROM T JOIN %1 ON T.X = K.KeyText"_qs, 2)
        << "SELECT 1 FROM T JOIN (SELECT DISTINCT CAST(value AS TEXT) AS KeyText FROM json_each(?)) AS K ON T.X = K.KeyText";
}

void TestCalc::keyStatementsOfBothDialects()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(statement, expected);
}

void TestCalc::keyListsUseTheTablesIndex_data()
{
    // How the embedded database reads a list of keys: the table by its index
    // where it has one, else once through with each row tested against the
    // list; never once per key, and the list never once per row.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("tableRead");
    QTest::newRow("part code, the table's key")
        << "SELECT K.KeyText, M.GTIP FROM %1 JOIN VLQ_MasterData AS M WITH(NOLOCK) ON M.PARCAKODU = K.KeyText" << 1
        << "SEARCH M USING INDEX";
    QTest::newRow("customer material, no index")
        << "SELECT K.KeyText, M.GTIP FROM %1 JOIN VLQ_MasterData AS M WITH(NOLOCK) ON M.KUNDENMATERIAL = K.KeyText" << 1
        << "SCAN M";
    // Two texts make up one key, hence the width of 2. The statement's own ORDER BY must survive
    // the rearrangement too.
    QTest::newRow("delivery note and part, no index")
        << "SELECT K.Key1, K.Key2, B.IHRBEYANNO FROM %1 JOIN VLQ_IhrBeyan AS B ON B.IRSALIYENO = K.Key1 "
           "AND B.PARCANO = K.Key2 ORDER BY B.IHRBEYANID" << 2 << "SCAN B";
    QTest::newRow("item number, an index")
        << "SELECT K.KeyText, IL.line_No FROM %1 JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.itemNo = K.KeyText" << 1
        << "SEARCH IL USING INDEX itemNo_idx";
    // The invoice's lines by its GUID, in the order of the lines: the lines
    // joined after the list must not make the list a table read once per
    // invoice found.
    QTest::newRow("invoice lines by the GUID, in line order")
        << "SELECT K.KeyText, IL.InvoiceLineID, IL.line_No FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText "
           "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID ORDER BY IL.InvoiceLineID"
        << 1 << "SEARCH I USING COVERING INDEX INVGUID_IDX";
    // InvoiceNo is also selected here and is not part of the index, so the plan says plain INDEX.
    // The row before needs just the GUID and the id, which the index can answer alone, hence
    // COVERING INDEX.
    QTest::newRow("invoices by the GUID, in invoice order")
        << "SELECT K.KeyText, I.InvoiceID, I.InvoiceNo FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText "
           "ORDER BY I.InvoiceID"
        << 1 << "SEARCH I USING INDEX INVGUID_IDX";
}

// Builds the statement for fifty keys, asks SQLite for its plan without running it, and checks two
// things: how the table is read, and that the key list is not scanned again inside another loop.
void TestCalc::keyListsUseTheTablesIndex()
{
    QFETCH(QString, statement);
    QFETCH(int, width);
    QFETCH(QString, tableRead);
    RecordsFixture f;
    QList<QStringList> keys;
    for (int k = 0; k < 50; ++k)
        keys << QStringList(width, QString::number(k));
    const KeyChunk chunk = keyChunks(Dialect::Sqlite, statement, keys, width).value(0);
    QSqlQuery q = f.db().exec(u"EXPLAIN QUERY PLAN "_qs + chunk.sql, chunk.binds);
    QStringList plan, loops; // every line; the statement's own loops, outermost first
    while (q.next()) {
        plan << q.value(3).toString();
        const QString step = q.value(3).toString();
        // In the output of EXPLAIN QUERY PLAN the second column is the parent step and the fourth
        // the description. Parent 0 marks the steps of the statement itself, so scans inside
        // subqueries, such as the one behind IN, are not taken for its loops.
        if (q.value(1).toInt() == 0 && (step.startsWith(u"SCAN "_qs) || step.startsWith(u"SEARCH "_qs)))
            loops << step;
    }
    const QString text = plan.join(u'\n');
    // The expected text must begin a line of the plan, which the multi-line option allows. The
    // word boundary at the end keeps "SCAN M" from matching a longer table name that starts with
    // M.
    QVERIFY2(text.contains(QRegularExpression(u"^"_qs + QRegularExpression::escape(tableRead) + u"\\b"_qs,
                                              QRegularExpression::MultilineOption)),
             qPrintable(text));
    // The list is read once: it drives the loops, or each row finds its keys by an index.
    const bool listOutermost = loops.value(0) == u"SCAN K"_qs;
    // With the list outermost, exactly one scan of K is allowed. Otherwise K must not be scanned
    // in any of the statement's loops, and the next check demands the automatic index that finds
    // the keys for a row.
    QVERIFY2(listOutermost ? loops.count(u"SCAN K"_qs) == 1 : !loops.contains(u"SCAN K"_qs), qPrintable(text));
    QVERIFY2(listOutermost || text.contains(u"SEARCH K USING AUTOMATIC"_qs), qPrintable(text));
}

namespace {
// Gives one text column of an empty table another collation, as a database
// created with another default would have it.
void recollate(Database &db, const QString &table, const QString &column, const QString &collation)
{
    // The table's own CREATE statement is read back from SQLite and must be fetched before the
    // table is dropped. The table is then made again from the changed text. Rows would be lost, so
    // this has to run before the first record is added, and separately created indexes go with the
    // table.
    QString sql = db.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"_qs, {table}).toString();
    // The captured part holds the quoted column name and its varchar length, so only the collation
    // behind it changes. Columns of the same table with other names keep RTRIM.
    sql.replace(QRegularExpression(u"(\"%1\" varchar\\(\\d+\\)) COLLATE RTRIM"_qs.arg(column)), u"\\1 COLLATE "_qs + collation);
    // Checked before the table is dropped, so a column declared in some other way leaves the table
    // as it was.
    QVERIFY(sql.contains(u"COLLATE "_qs + collation));
    db.exec(u"DROP TABLE "_qs + table);
    db.exec(sql);
}
} // namespace

// A list of keys is bound as one JSON text on the embedded database: every
// character a code may hold reaches the look-up as typed.
void TestCalc::keyListsCarryAnyText()
{
    RecordsFixture f;
    // The quote and the backslash have a meaning in JSON, and the tab, line feed and character 1
    // must be escaped in it. The eighth code is six literal characters beginning with a backslash;
    // it must not be turned into the letter A on the way.
    const QStringList codes = {u"A\"B"_qs, u"C\\D"_qs, u"E\tF"_qs, u"G\nH"_qs, u"I"_qs + QChar(1) + u"J"_qs,
                               u"ĞİŞçö"_qs, u"K/L'M"_qs, u"\\u0041"_qs, u"P1"_qs};
    for (const QString &c : codes)
        f.add("VLQ_MasterData", QVariantMap{{u"PARCAKODU"_qs, c}, {u"GTIP"_qs, QString(c + u"!"_qs)}});
    // A and B are the pieces that would remain if the code with a quote between them were broken
    // apart. They are not stored, so the result must hold no more entries than there are codes.
    QSet<QString> keys(codes.cbegin(), codes.cend());
    keys << u"A"_qs << u"B"_qs; // not stored
    QHash<QString, QString> found;
    // The result is filed under the key text that the statement returns, not under the one sent. A
    // code altered on its way in or out would therefore be missing from the hash.
    eachByKey(u"SELECT K.KeyText, M.GTIP FROM %1 JOIN VLQ_MasterData AS M ON M.PARCAKODU = K.KeyText"_qs, keys,
              [&](const Dataset &r, int row) { found.insert(txt(r, row, u"KeyText"_qs), txt(r, row, u"GTIP"_qs)); });
    QCOMPARE(found.size(), codes.size());
    for (const QString &c : codes)
        QCOMPARE(found.value(c), c + u"!"_qs);
    // Pairs too.
    QSet<QStringList> pairs;
    for (const QString &c : codes)
        pairs << QStringList{c, c + u"!"_qs};
    int rows = 0;
    eachByKeys(u"SELECT K.Key1 FROM %1 JOIN VLQ_MasterData AS M ON M.PARCAKODU = K.Key1 AND M.GTIP = K.Key2"_qs, pairs,
               [&](const Dataset &, int) { ++rows; });
    // Each pair fits one stored row, as the second text is the code with an exclamation mark
    // added. Nine pairs must give nine rows; fewer would mean a damaged text, more a repeated
    // match.
    QCOMPARE(rows, codes.size());
}

// Keys of several texts are bound in the order their lists compare in:
// text by text, a shorter list before a longer one that starts with it, a
// missing text bound as a null one.
void TestCalc::keysAreBoundInTheirListsOrder_data()
{
    QTest::addColumn<QList<QStringList>>("keys");
    QTest::addColumn<int>("width");
    // The order is that of texts, not numbers. Sorted, the pairs are IRS-1 P1, IRS-1 P2, IRS-10
    // P1, IRS-2 P10, IRS-2 P9: IRS-10 stands before IRS-2, and P10 before P9.
    QTest::newRow("same delivery note, parts in any order")
        << QList<QStringList>{{u"IRS-2"_qs, u"P9"_qs}, {u"IRS-1"_qs, u"P2"_qs}, {u"IRS-2"_qs, u"P10"_qs},
                              {u"IRS-1"_qs, u"P1"_qs}, {u"IRS-10"_qs, u"P1"_qs}}
        << 2;
    QTest::newRow("prefixes, empty and null texts, Turkish letters")
        << QList<QStringList>{{u"Ş"_qs, u"a"_qs}, {u"S"_qs, u""_qs}, {u"S"_qs, QString()}, {u""_qs, u"b"_qs},
                              {u"S"_qs, u"ab"_qs}, {u"İ"_qs, u"a"_qs}, {u"I"_qs, u"a"_qs}, {u"S"_qs, u"a"_qs}}
        << 2;
    // The key that holds just B sorts before B with 1, and its absent second text becomes null.
    // The bound values are A, 1, A, 2, B, null, B, 1.
    QTest::newRow("a shorter key among pairs")
        << QList<QStringList>{{u"B"_qs, u"1"_qs}, {u"B"_qs}, {u"A"_qs, u"2"_qs}, {u"A"_qs, u"1"_qs}} << 2;
    // Equal keys are not merged at this stage: four keys of three texts give twelve bound values,
    // with X, 1, b occurring twice in a row at the end.
    QTest::newRow("three texts, equal keys")
        << QList<QStringList>{{u"X"_qs, u"1"_qs, u"b"_qs}, {u"X"_qs, u"1"_qs, u"a"_qs}, {u"X"_qs, u"1"_qs, u"b"_qs},
                              {u"W"_qs, u"2"_qs, u"a"_qs}}
        << 3;
}

void TestCalc::keysAreBoundInTheirListsOrder()
{
    QFETCH(QList<QStringList>, keys);
    QFETCH(int, width);
    QList<QStringList> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    QVariantList expected;
    for (const QStringList &k : std::as_const(sorted)) {
        // value() returns a null text past the end of a shorter list, so each key contributes
        // exactly width values and the following keys stay in step with their placeholders.
        for (int w = 0; w < width; ++w)
            expected << k.value(w);
    }
    const QList<KeyChunk> chunks =
        keyChunks(Dialect::SqlServer, u"SELECT 1 FROM %1 JOIN T AS T ON T.A = K.Key1"_qs, keys, width);
    QCOMPARE(chunks.size(), 1);
    QCOMPARE(chunks.first().binds, expected);
    // Qt treats a null and an empty string as equal, so the comparison above cannot tell them
    // apart. Their null state is therefore compared separately.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(chunks.first().binds[i].isNull(), expected[i].isNull());
}

// A look-up's plain rows give each name the value a dataset of the same
// statement gives it: any case, the first of two equal names, null for a
// name the result lacks and for a row past the end; NULL, a date-time, a
// text that is no date-time in a date-time column, a number and Turkish
// letters as the dataset holds them.
void TestCalc::lookupRowsReadAsADataset()
{
    RecordsFixture f;
    // The three parts cover different states: P1 has real values, P2 has nothing besides its code,
    // and P3 has a zero rate, which must not be confused with the missing one of P2.
    f.add("VLQ_MasterData", QVariantMap{{u"PARCAKODU"_qs, u"P1"_qs}, {u"GTIP"_qs, u"8703"_qs},
                                        {u"IHRBEYANTARIHI"_qs, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
                                        {u"KDVORANI"_qs, 18.5}, {u"PARCATANIMITR"_qs, u"Şasi İğnesi"_qs}});
    f.add("VLQ_MasterData", QVariantMap{{u"PARCAKODU"_qs, u"P2"_qs}});
    f.add("VLQ_MasterData", QVariantMap{{u"PARCAKODU"_qs, u"P3"_qs}, {u"KDVORANI"_qs, 0}});
    // Written by a plain statement to place a word and an integer in date columns, which SQLite
    // accepts. Both readers must treat such values alike.
    f.db().execute(u"UPDATE VLQ_MasterData SET IHRBEYANTARIHI = 'sonra', EKLEMETARIH = 20240305 WHERE PARCAKODU = 'P3'"_qs);
    // The third column is the part code under the name gtip, which equals GTIP when case is
    // ignored. For P1 the two hold P1 and 8703, so the value shows which column a name was
    // resolved to.
    const QString sql = u"SELECT K.KeyText, M.GTIP, M.PARCAKODU AS gtip, M.IHRBEYANTARIHI, M.KDVORANI, M.PARCATANIMITR, "
                        u"M.EKLEMETARIH FROM %1 JOIN VLQ_MasterData AS M ON M.PARCAKODU = K.KeyText"_qs;
    QList<QVariantList> fromRows, fromDataset;
    const QStringList names = {u"KeyText"_qs,        u"keytext"_qs,  u"GTIP"_qs,          u"gtip"_qs,       u"Gtip"_qs,
                               u"IHRBEYANTARIHI"_qs, u"KDVORANI"_qs, u"PARCATANIMITR"_qs, u"EKLEMETARIH"_qs, u"YOK"_qs};
    // The same lambda reads both Rows and Dataset, which is why its first parameter is auto. After
    // the named values it asks for a row past the end, column 9 of seven and column -1; each must
    // give the same answer from both types.
    const auto read = [&](auto &rows, int row, QList<QVariantList> &into) {
        QVariantList values;
        for (const QString &n : names)
            values << rows.value(row, n);
        values << rows.value(row + 5, 0) << rows.value(row, 9) << rows.value(row, -1);
        into << values;
    };
    const QSet<QString> keys = {u"P1"_qs, u"P2"_qs, u"P3"_qs};
    QStringList textsTaken, textsOfValues; // a value read as a text is the value's text
    eachByKey(sql, keys, [&](const Rows &r, int row) {
        read(r, row, fromRows);
        // Runs from one column before the first to one behind the last, so the text reading is
        // compared for columns outside the result as well.
        for (int c = -1; c <= r.columnCount(); ++c) {
            const QVariant v = r.value(row, c);
            textsTaken << r.text(row, c);
            textsOfValues << (v.isNull() ? QString() : v.toString());
        }
    });
    eachByKey(sql, keys, [&](const Dataset &r, int row) { read(r, row, fromDataset); });
    QCOMPARE(fromRows.size(), 3);
    QCOMPARE(fromRows, fromDataset);
    // QVariant can call values of different number types equal, for example an integer 0 and a
    // floating-point 0. The types are compared separately so that such a difference is noticed.
    for (qsizetype r = 0; r < fromRows.size(); ++r) {
        for (qsizetype c = 0; c < fromRows[r].size(); ++c)
            QCOMPARE(fromRows[r][c].typeId(), fromDataset[r][c].typeId());
    }
    QCOMPARE(fromRows.first().at(3), QVariant(u"8703"_qs)); // "gtip" is the first of the two
    QCOMPARE(fromRows.first().at(5), QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))));
    QCOMPARE(fromRows.first().at(7), QVariant(u"Şasi İğnesi"_qs));
    QCOMPARE(fromRows.at(1).at(5).isNull(), true);
    QCOMPARE(fromRows.at(2).at(5), QVariant(u"sonra"_qs));
    QCOMPARE(textsTaken, textsOfValues);
    // Makes sure the comparison of texts included a real number, the rate 18.5 of P1, and not just
    // empty and plain texts.
    QVERIFY(textsTaken.contains(u"18.5"_qs));
}

// One provider over a list opened again with its columns in another order
// and with a column less: each value still comes from its own column.
void TestCalc::providerFollowsReopenedColumns()
{
    // The provider is set once and the statement is changed twice under it. A provider that
    // remembered column positions from the first open would read the relation from the id column
    // after the second.
    RecordsFixture f;
    f.add("VLQ_MUHATAPTURLERI", {{"KODU", "SA"}, {"ADI", "Satıcı"}});
    f.add("VLQ_MUHATAPTURLERI", {{"KODU", "AL"}, {"ADI", "Alıcı"}});
    const int invoice = f.add("VLQ_Invoice", {{"InvoiceNo", "F1"}});
    f.add("VLQ_Partners", {{"InvoiceID", invoice}, {"partnerType", "SA"}, {"addrRelation", "6"}});
    f.add("VLQ_Partners", {{"InvoiceID", invoice}, {"partnerType", "AL"}, {"addrRelation", "1"}});
    // This dataset is made directly on the database, not taken from the data module, so its SQL
    // can be changed freely. It borrows the provider of AQVLQ_Partners by name.
    Dataset ds(f.db(), u"Muhatap"_qs);
    ds.setCalcProvider(calcProviderFor(u"AQVLQ_Partners"_qs));
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.value(r, u"partnerTypeStr"_qs).toString() + u'/' + ds.value(r, u"addrRelationStr"_qs).toString();
        return out;
    };
    const QStringList expected = {u"Satıcı/Vergi İlişkisiz"_qs, u"Alıcı/Vergi İlişkili"_qs};
    ds.setSql(u"SELECT PartnersID, partnerType, addrRelation FROM VLQ_Partners ORDER BY PartnersID"_qs);
    ds.open();
    QCOMPARE(shown(), expected);
    ds.setSql(u"SELECT addrRelation, PartnersID, partnerType FROM VLQ_Partners ORDER BY PartnersID"_qs);
    ds.open();
    QCOMPARE(shown(), expected);
    ds.setSql(u"SELECT partnerType FROM VLQ_Partners ORDER BY PartnersID"_qs);
    ds.open();
    // Without addrRelation in the statement the relation is read as empty, which counts as
    // related. The first row therefore changes from "Vergi İlişkisiz" to "Vergi İlişkili", while
    // the partner names stay right.
    QCOMPARE(shown(), (QStringList{u"Satıcı/Vergi İlişkili"_qs, u"Alıcı/Vergi İlişkili"_qs}));
}

void TestCalc::batchedKeysMatchAsTheLoaders_data()
{
    // A look-up of the calculated fields against the loader or the database's
    // own "=" for the same key: they must agree in every case.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("collation"); // empty: the schema's own
    QTest::addColumn<bool>("found");
    // Six kinds of look-up go through the same five comparisons. The schema's RTRIM collation
    // explains the expectations: blanks at the end are ignored on either side, while a leading
    // blank or a different case makes another key.
    for (const char *kind : {"part", "basket", "customer material", "country", "export list", "invoice"}) {
        const QString k = QLatin1String(kind);
        const QString code = k == u"basket" ? u"T51"_qs : k == u"country" ? u"DE"_qs : u"AB1"_qs;
        QTest::addRow("%s: same text", kind) << k << code << code << QString() << true;
        QTest::addRow("%s: blanks after the stored code", kind) << k << code + u"  "_qs << code << QString() << true;
        QTest::addRow("%s: blank after the row's code", kind) << k << code << code + u' ' << QString() << true;
        QTest::addRow("%s: a leading blank counts", kind) << k << code << u' ' + code << QString() << false;
        QTest::addRow("%s: case counts", kind) << k << code << code.toLower() << QString() << false;
    }
    // Keys travel as bound values: quotes, backslashes and Turkish letters as typed.
    QTest::newRow("part: quotes and letters") << "part" << u"A\"B'\\ç/İ"_qs << u"A\"B'\\ç/İ"_qs << QString() << true;
    QTest::newRow("export list: quotes and letters") << "export list" << u"İ\"'\\1"_qs << u"İ\"'\\1"_qs << QString() << true;
    // With NOCASE on the column, ab1 must find AB1. That works only if the match is left to the
    // database column; a comparison of the returned keys in C++ by exact text would lose the row.
    QTest::newRow("part: a case-blind column") << "part" << "AB1" << "ab1" << "NOCASE" << true;
    QTest::newRow("country: a case-blind column") << "country" << "DE" << "de" << "NOCASE" << true;
    QTest::newRow("invoice: a case-blind column") << "invoice" << "AB1" << "ab1" << "NOCASE" << true;
}

// For one stored and one typed key two answers are gathered: grid, from the computed field of an
// opened list, and loader, from the single-record function or a direct statement. Both have to
// equal the expected result, so the batched and single look-ups cannot drift apart.
void TestCalc::batchedKeysMatchAsTheLoaders()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, collation);
    QFETCH(bool, found);
    RecordsFixture f;
    bool grid = false, loader = false;
    if (kind == u"part" || kind == u"basket" || kind == u"customer material") {
        // The collation has to be changed before the first record goes into the table, since
        // recollate drops and recreates it. The branches below follow the same order.
        if (!collation.isEmpty())
            recollate(f.db(), u"VLQ_MasterData"_qs, u"PARCAKODU"_qs, collation);
        if (kind == u"basket")
            f.add("VLQ_Sepet", {{"PARCAKODU", stored}, {"GTIP", "84.71"}});
        else if (kind == u"part")
            f.add("VLQ_MasterData", {{"PARCAKODU", stored}, {"GTIP", "84.71"}});
        else
            f.add("VLQ_MasterData", {{"PARCAKODU", "X"}, {"KUNDENMATERIAL", stored}, {"GTIP", "84.71"}});
        const int inv = f.add("VLQ_Invoice", {{"InvoiceNo", "N"}});
        f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"itemNo", typed}});
        Dataset &q = f.dm->query(u"AQVLQ_InvoiceLine"_qs);
        q.setParam(u"InvoiceID"_qs, inv);
        q.open();
        // The stored customs code serves as the sign of a match: 84.71 appears as 8471 once the
        // part was found, whichever of the three ways led to it.
        grid = q.text(u"MDhsCodeStr"_qs) == u"8471";
        TVLQMasterDataType md;
        MasterDataGetir(typed, md);
        loader = md.found;
    } else if (kind == u"country") {
        if (!collation.isEmpty())
            recollate(f.db(), u"ULKELER"_qs, u"KODU"_qs, collation);
        f.add("ULKELER", {{"KODU", stored}, {"ADI", "Almanya"}});
        // The typed country code is placed on the master data and the invoice line points at P1,
        // so the part is always found and just the step from origin to country name is tested.
        f.add("VLQ_MasterData", {{"PARCAKODU", "P1"}, {"COO", typed}});
        const int inv = f.add("VLQ_Invoice", {{"InvoiceNo", "N"}});
        f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"itemNo", "P1"}});
        Dataset &q = f.dm->query(u"AQVLQ_InvoiceLine"_qs);
        q.setParam(u"InvoiceID"_qs, inv);
        q.open();
        grid = q.text(u"cooNameStr"_qs) == u"Almanya";
        // Opening the list also leaves the found flag of the data module in line with its result.
        // It is read before KodAdiGetir is called, so it reflects the list alone.
        QCOMPARE(f.dm->DegerBulundu, grid);
        KodAdiGetir(u"ULKELER"_qs, typed, loader);
    } else if (kind == u"export list") {
        f.add("VLQ_IhrBeyan", {{"IRSALIYENO", stored}, {"PARCANO", "P1"}, {"IHRBEYANTIPI", "LST"}});
        // The invoice is added inside the argument list and its id used at once. It carries no
        // declaration kind, and there is no master data, so LST can come from the list alone.
        const int line = f.add("VLQ_InvoiceLine", {{"InvoiceID", f.add("VLQ_Invoice", {{"InvoiceNo", "N"}})}, {"itemNo", "P1"}, {"delNoteNo", typed}});
        Dataset &q = f.dm->query(u"AQVLQ_pdInvoiceLine"_qs);
        q.setParam(u"InvoiceLineID"_qs, line);
        q.open();
        grid = q.text(u"ihrBeyanTipiStr"_qs) == u"LST";
        TVLQIhrBeyanDataType ihr;
        IhrBeyanGetir(typed, u"P1"_qs, ihr);
        loader = ihr.found;
    } else {
        if (!collation.isEmpty())
            recollate(f.db(), u"VLQ_Invoice"_qs, u"invGUID"_qs, collation);
        f.add("VLQ_Invoice", {{"InvoiceNo", "F1"}, {"invGUID", stored}});
        const int jo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J"}});
        f.add("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"invGUID", typed}, {"line_No", 1}});
        // Three queries show the invoice number of a job order line. The first one sets grid and
        // the other two are compared with it, so AQVLQ_JobOrderLine has to stay first in this
        // list.
        for (const char *query : {"AQVLQ_JobOrderLine", "AQVLQ_Jo_JoL", "AQVLQ_JobOrderLine2"}) {
            Dataset &q = f.dm->query(QLatin1String(query));
            q.setParam(u"JobOrderID"_qs, jo);
            q.open();
            QVERIFY2(q.recordCount() == 1, query);
            const bool shown = q.text(u"InvoiceNoStr"_qs) == u"F1";
            if (qstrcmp(query, "AQVLQ_JobOrderLine") == 0)
                grid = shown;
            else
                QVERIFY2(shown == grid, query);
        }
        // This kind has no loader to ask, so the database's own comparison is the reference. The
        // column stands left of the equals sign and the typed key is bound, so the collation of
        // invGUID decides.
        loader = f.db().scalar(u"SELECT COUNT(*) FROM VLQ_Invoice WHERE invGUID = ?"_qs, {typed}).toInt() > 0;
    }
    QCOMPARE(loader, found);
    QCOMPARE(grid, found);
}

// Starts the tests with a core application and no GUI. The moc file is included at the end because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCalc)
#include "tst_calc.moc"
