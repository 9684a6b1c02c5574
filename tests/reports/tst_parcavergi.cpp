// The per-part tax report: the selection, the shares of the item's amounts
// and taxes with their remainders, the non-deductible VAT, the columns taken
// from the invoice and the declaration product, and the run as one unit.

#include "reports/parcavergi.h"
#include "tests/reports/reportfixture.h"

#include <QTest>

using namespace ParcaVergi;

namespace {
// The default declaration date of the tests. Files dated Day fall inside the range of kriter(); a
// test that wants a file left out moves its date back with addDays().
const QDate Day(2024, 3, 15);

// Start and end are the same day, so the tests also rely on both ends of the range being included.
// The remaining criteria keep their defaults, under which parts without a kept tax are still
// reported.
Kriter kriter()
{
    Kriter k;
    k.baslangic = Day;
    k.bitis = Day;
    return k;
}

// Turns a database value into text with two decimals, so that expected amounts can be written as
// plain strings and compared to the cent.
QString m(const QVariant &v)
{
    return ReportFixture::money(v).toString(2);
}
} // namespace

// Apart from pool(), which works on a plain list, each test builds its own ReportFixture, so no
// rows carry over between tests and no init() is needed. The usual path is to insert files, items,
// parts and taxes, run Rapor::calistir() and read the report table back through fx.rows(). A slot
// ending in _data supplies the rows for the test of the same name.
class TestParcaVergi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pool();
    void taxShares_data();
    void taxShares();
    void amountsAddUpPerItem();
    void tiedSharesRoundToEvenAndTheLastRowTakesTheRest();
    void approvedTaxesBeforeDeclared();
    void unlinkedPartLinesWriteNothing();
    void itemWithoutKeptTaxes_data();
    void itemWithoutKeptTaxes();
    void zeroItemAmountSharesEqually();
    void nonDeductibleVat();
    void decreeExemptsTheAdditionalObligation();
    void commonColumns();
    void rowsOfTheNextBlockStartEmpty();
    void exporterDeclarationFromTheMasterDataInEveryBlock();
    void invoiceLineJobOrderAndSummaryDeclaration();
    void partLinesAroundAnUnselectedOne();
    void selection_data();
    void selection();
    void stopKeepsTheRowsWritten();
    void failureLeavesTheOldRowsWhole();
    void statementsDoNotGrowPerPartLine();
    void blockReadsSearchTheirIds();
    void taxesOfOneRunOfItemsInTheirOrder();
};

void TestParcaVergi::pool()
{
    TVergiler p;
    KalanVergiEkle(p, 1, "40", "KDV", Money::fromCents(1000), 18, Money::fromCents(180), "1");
    // Same id, code and type as the entry before, so it is merged into it: base 1000 + 500 = 1500
    // and tax 180 + 90 = 270 cents. The next call differs in type and opens a second entry.
    KalanVergiEkle(p, 1, "40", "başka", Money::fromCents(500), 20, Money::fromCents(90), "1");
    KalanVergiEkle(p, 1, "40", "KDV", Money::fromCents(100), 18, Money::fromCents(18), "2");
    QCOMPARE(p.size(), 2);
    QCOMPARE(p[0].Matrah, Money::fromCents(1500));
    QCOMPARE(p[0].Tutar, Money::fromCents(270));
    QCOMPARE(p[0].Aciklama, QStringLiteral("KDV")); // the first description and rate stay
    QCOMPARE(p[0].Oran, 18.0);
    // Takes the given base and tax off the matching entry, which leaves 270 - 70 = 200 cents of
    // tax.
    KalanVergiDus(p, 1, "40", Money::fromCents(500), Money::fromCents(70), "1");
    QCOMPARE(KalanVergiVer(p, 1, "40", "1").Tutar, Money::fromCents(200));
    // Code 99 has no entry in the pool, so this deduction has nothing to reduce.
    KalanVergiDus(p, 1, "99", Money::fromCents(500), Money::fromCents(70), "1");
    // Asking for an id that is not in the pool gives back a record with zero amounts, so a caller
    // needs no separate check that the entry exists.
    const TVergi none = KalanVergiVer(p, 2, "40", "1");
    QCOMPARE(none.Tutar, Money());
    QCOMPARE(none.Matrah, Money());
}

void TestParcaVergi::taxShares_data()
{
    QTest::addColumn<double>("tax");
    QTest::addColumn<QList<double>>("parts");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one part takes the whole tax") << 100.01 << QList<double>{50} << QStringList{"100.01"};
    // 100.01 / 3 is 33.3367 and rounds to 33.34. Two of these make 66.68, which leaves 33.33 for
    // the last part.
    QTest::newRow("three equal parts: the last absorbs -0.01")
        << 100.01 << QList<double>{10, 10, 10} << QStringList{"33.34", "33.34", "33.33"};
    // An even split would be 0.15 each, but the whole 0.30 is already under the limit, so nothing
    // is left for the second part.
    QTest::newRow("a tax below 0.40 goes to the first part") << 0.30 << QList<double>{5, 5} << QStringList{"0.30", "0.00"};
    // Sevenths of 17.00: 2.4286, 4.8571 and 9.7143 round to 2.43, 4.86 and 9.71. They already add
    // up to 17.00, so the last part needs no correction.
    QTest::newRow("uneven parts") << 17.00 << QList<double>{1, 2, 4} << QStringList{"2.43", "4.86", "9.71"};
}

void TestParcaVergi::taxShares()
{
    QFETCH(double, tax);
    QFETCH(QList<double>, parts);
    QFETCH(QStringList, expected);
    ReportFixture fx;
    const int file = fx.file("24340100IM000001", Day);
    double total = 0;
    for (double p : parts)
        total += p;
    // The item amount is the sum of its parts, so each share is the part's amount over this total
    // and the shares add up to one.
    const int item = fx.item(file, 1, total);
    for (int i = 0; i < parts.size(); ++i)
        fx.part(item, QStringLiteral("P%1").arg(i), parts[i]);
    fx.tax(item, "10", tax, tax * 10, 10);
    fx.tax(item, "98", 55); // no columns: no effect

    const Sonuc s = Rapor(fx.db(), fx.user).calistir(kriter());
    // With all parts linked and none left out, the count of written rows must equal the number of
    // parts.
    QCOMPARE(s.yazilan, parts.size());
    const auto rows = fx.rows();
    QStringList got;
    Money sum;
    for (const QVariantMap &r : rows) {
        got << m(r["V_TUTAR_10"]);
        sum += ReportFixture::money(r["V_TUTAR_10"]);
        QCOMPARE(r["V_TIPI_10"].toString(), QStringLiteral("1"));
        QCOMPARE(r["V_ORAN_10"].toDouble(), 10.0);
    }
    QCOMPARE(got, expected);
    // Rounding row by row must not gain or lose a cent against the tax that was entered.
    QCOMPARE(sum, Money::fromDouble(tax));
}

// Checks for three items of different shape that each shared column, tax bases included, adds up
// over the item's rows to exactly the amount on the item.
void TestParcaVergi::amountsAddUpPerItem()
{
    ReportFixture fx;
    const int file = fx.file("24340100IM000002", Day);
    struct Item {
        QList<double> parts;
        double freight, insurance, foreign, domestic, cif, stat, vat, customs;
    };
    // The amounts are picked so that they do not divide evenly. In the second item 10 / 7 rounds
    // to 1.43; six of these make 8.58 and the last row gets 1.42. Its domestic cost of 0.03 rounds
    // to 0.00 six times, so the last row carries all of it.
    const QList<Item> items = {
        {{33.33, 33.33, 33.34}, 100.01, 7.03, 11.11, 0.05, 333.33, 1000.01, 190.01, 10.03},
        {{1, 1, 1, 1, 1, 1, 1}, 10, 1, 0.07, 0.03, 77.77, 13.13, 0.39, 0.41},
        {{12.5, 87.5}, 8.88, 0.01, 0, 4.44, 66.67, 9.99, 123.45, 0.02},
    };
    for (int n = 0; n < items.size(); ++n) {
        const Item &it = items[n];
        double total = 0;
        for (double p : it.parts)
            total += p;
        const int item = fx.item(file, n + 1, total,
                                 {{"NAVLUNTUTARI", it.freight}, {"SIGORTATUTARI", it.insurance},
                                  {"YURTDISIHARCAMALARTUTARI", it.foreign}, {"YURTICIHARCAMALARTUTARI", it.domestic},
                                  {"CIFDOLAR", it.cif}, {"ISTATISTIKIKIYMET", it.stat}});
        for (int p = 0; p < it.parts.size(); ++p)
            fx.part(item, QStringLiteral("I%1P%2").arg(n).arg(p), it.parts[p]);
        // The bases are five and ten times the tax; the list of checks further down repeats these
        // factors, so both places must change together.
        fx.tax(item, "40", it.vat, it.vat * 5, 18);
        fx.tax(item, "10", it.customs, it.customs * 10, 10);
    }
    // One run covers all three items, so a remainder carried from one item into the next would
    // upset the sums below.
    Rapor(fx.db(), fx.user).calistir(kriter());
    for (int n = 0; n < items.size(); ++n) {
        const Item &it = items[n];
        // The items were created with order numbers n + 1, which is what separates their rows
        // again here.
        const auto rows = fx.rows(QStringLiteral("KalemSiraNo = %1").arg(n + 1));
        QCOMPARE(rows.size(), it.parts.size());
        const QList<QPair<const char *, double>> checks = {
            {"ParcaNavlun", it.freight}, {"ParcaSigorta", it.insurance}, {"ParcaYurtDisi", it.foreign},
            {"ParcaYurtIci", it.domestic}, {"ParcaCIFDOLAR", it.cif}, {"PARCAISTATISTIKIKIYMET", it.stat},
            {"V_TUTAR_40", it.vat}, {"V_TUTAR_10", it.customs}, {"V_MATRAH_40", it.vat * 5},
            {"V_MATRAH_10", it.customs * 10}};
        // The message names the item, the column and the sum found, because one loop checks ten
        // columns for each item.
        for (const auto &[column, expected] : checks) {
            Money sum;
            for (const QVariantMap &r : rows)
                sum += ReportFixture::money(r[QLatin1String(column)]);
            QVERIFY2(sum == Money::fromDouble(expected),
                     qPrintable(QStringLiteral("item %1 %2: %3").arg(n + 1).arg(QLatin1String(column), sum.toString(2))));
        }
        // The item's own amounts stand on its first row only.
        QCOMPARE(ReportFixture::money(rows.first()["BeyannameKalemNavlun"]), Money::fromDouble(it.freight));
        // The later rows hold null and not a repeated amount, so adding up this column over the
        // report counts an item's freight once.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows[i]["BeyannameKalemNavlun"].isNull());
    }
}

void TestParcaVergi::tiedSharesRoundToEvenAndTheLastRowTakesTheRest()
{
    ReportFixture fx;
    // Both amounts are an odd number of cents. Split over two equal parts, each half ends in
    // exactly half a cent, which is the tie this test is about.
    const int item = fx.item(fx.file("24340100IM000003", Day), 1, 2, {{"NAVLUNTUTARI", 10.05}, {"SIGORTATUTARI", 0.03}});
    fx.part(item, "A", 1);
    fx.part(item, "B", 1);
    // The tax follows a different rule from the freight: the small rest goes to an earlier row
    // instead of waiting for the last one.
    fx.tax(item, "10", 0.50, 5, 10);
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 2);
    // 5.025 rounds to the even 5.02 twice; the last row takes the cent left.
    QCOMPARE(m(rows[0]["ParcaNavlun"]), QStringLiteral("5.02"));
    QCOMPARE(m(rows[1]["ParcaNavlun"]), QStringLiteral("5.03"));
    // 0.015 rounds to 0.02 twice; the last row gives back the cent too many.
    QCOMPARE(m(rows[0]["ParcaSigorta"]), QStringLiteral("0.02"));
    QCOMPARE(m(rows[1]["ParcaSigorta"]), QStringLiteral("0.01"));
    // 0.25 each; after the first, 0.25 is left, below 0.40: the first takes it.
    QCOMPARE(m(rows[0]["V_TUTAR_10"]), QStringLiteral("0.50"));
    QCOMPARE(m(rows[1]["V_TUTAR_10"]), QStringLiteral("0.00"));
}

// One file with two items: the first has an approved answer, whose taxes replace the declared
// ones; the second has none and falls back to what was declared.
void TestParcaVergi::approvedTaxesBeforeDeclared()
{
    ReportFixture fx;
    const int file = fx.file("24340100IM000004", Day);
    const int withAnswer = fx.item(file, 1, 10);
    const int declaredOnly = fx.item(file, 2, 10);
    fx.part(withAnswer, "A", 10);
    fx.part(declaredOnly, "B", 10);
    // The declared 999 is far from the approved 36, so a mix-up between the two sources would show
    // at once in the first row.
    fx.tax(withAnswer, "40", 999, 5000, 18);
    fx.tax(declaredOnly, "40", 18, 100, 18);
    // Buying and selling rates differ on purpose in this data: a lira amount of 312.50 can come
    // from 31.25 but not from 30.5, which would give 305.00.
    const int answer = fx.add("DOSYACEVAP", {{"DOSYAID", file}, {"ONAYLI", 1}, {"CEVAPTURU", 2},
                                             {"FATURANINDOVIZALISI", 30.5}, {"FATURANINDOVIZSATISI", 31.25}});
    // The item answer holds no item id. It belongs to item 1 through the file's answer and the
    // order number 1, so the order numbers here must match those given to fx.item().
    const int itemAnswer = fx.add("KALEMCEVAP", {{"DOSYACEVAPID", answer}, {"KALEMSIRANO", 1}});
    fx.add("KALEMVERGILER", {{"KALEMCEVAPID", itemAnswer}, {"VERGIKODU", "40"}, {"TUTARI", 36}, {"VERGIMATRAHI", 200},
                             {"VERGININORANI", 18}, {"TIPI", "2"}, {"TANIMI", "KDV"}});
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(m(rows[0]["V_TUTAR_40"]), QStringLiteral("36.00"));
    // Type 2 was entered on the approved tax, so the type is taken from the same source as the
    // amount.
    QCOMPARE(rows[0]["V_TIPI_40"].toString(), QStringLiteral("2"));
    QCOMPARE(m(rows[1]["V_TUTAR_40"]), QStringLiteral("18.00"));
    // The approved answer's rates; the import declaration's lira amounts at the selling rate.
    QCOMPARE(rows[0]["FaturaninDovizAlisi"].toDouble(), 30.5);
    // Item amount 10 times the selling rate 31.25. The single part is the whole item, so the
    // item's column below shows the same figure.
    QCOMPARE(m(rows[0]["ParcaTutariTL"]), QStringLiteral("312.50"));
    QCOMPARE(m(rows[0]["BeyannameKalemTutariTL"]), QStringLiteral("312.50"));
}

// Part lines without a link to a pre-declaration line are counted and take part in the shares, but
// get no row of their own.
void TestParcaVergi::unlinkedPartLinesWriteNothing()
{
    ReportFixture fx;
    const int file = fx.file("24340100IM000005", Day);
    // Five parts of 1 make up the amount of 5, so each is due a fifth of the 1.00 freight.
    const int item = fx.item(file, 1, 5, {{"NAVLUNTUTARI", 1.00}});
    // The false leaves the part line unlinked. Unlinked lines stand before, between and after the
    // linked ones to cover each position.
    fx.part(item, "U0", 1, false);
    fx.part(item, "L1", 1);
    fx.part(item, "U2", 1, false);
    fx.part(item, "L3", 1);
    // The item ends on an unlinked line, so the correction cannot wait for the last part line; it
    // has to reach L3, the last row written.
    fx.part(item, "U4", 1, false);
    const int next = fx.item(file, 2, 1, {{"NAVLUNTUTARI", 3.00}});
    fx.part(next, "N", 1);
    fx.tax(item, "10", 10, 100, 10);
    const Sonuc s = Rapor(fx.db(), fx.user).calistir(kriter());
    // Five lines of the first item and one of the second. The total and the scanned count include
    // the four... unlinked lines that write nothing.
    QCOMPARE(s.toplam, 6);
    QCOMPARE(s.taranan, 6);
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0]["ParcaNo"].toString(), QStringLiteral("L1"));
    QCOMPARE(rows[1]["ParcaNo"].toString(), QStringLiteral("L3"));
    // Each share is 0.20; the item's last written row takes the 0.60 left once.
    QCOMPARE(m(rows[0]["ParcaNavlun"]), QStringLiteral("0.20"));
    QCOMPARE(m(rows[1]["ParcaNavlun"]), QStringLiteral("0.80"));
    // The second item keeps exactly its own 3.00, which shows that the rest of the first item was
    // not added here again.
    QCOMPARE(m(rows[2]["ParcaNavlun"]), QStringLiteral("3.00"));
    // The other item has no kept tax: its row carries "-".
    QCOMPARE(rows[2]["VergiKodu"].toString(), QStringLiteral("-"));
}

// The columns are the box that includes parts without taxes, the tax group, and the number of rows
// expected from one taxed item with one part and one untaxed item with two.
void TestParcaVergi::itemWithoutKeptTaxes_data()
{
    QTest::addColumn<bool>("allParts");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("rows");
    QTest::newRow("box checked: a row with '-'") << true << int(TumVergiler) << 3;
    QTest::newRow("box cleared: no row, no correction elsewhere") << false << int(TumVergiler) << 1;
    // Code 10 is not kept under group 0, so even the taxed item ends up without a kept tax. With
    // the box cleared, neither item writes a row.
    QTest::newRow("group keeps only 59 and 46") << false << 0 << 0;
}

void TestParcaVergi::itemWithoutKeptTaxes()
{
    QFETCH(bool, allParts);
    QFETCH(int, group);
    QFETCH(int, rows);
    ReportFixture fx;
    const int file = fx.file("24340100IM000006", Day);
    const int taxed = fx.item(file, 1, 1, {{"NAVLUNTUTARI", 2.00}});
    fx.part(taxed, "T", 1);
    fx.tax(taxed, "10", 1, 10, 10);
    // No tax is entered for this item. Its freight halves to 2.505, which rounds to the even 2.50
    // and leaves 2.51 for the second part.
    const int untaxed = fx.item(file, 2, 2, {{"NAVLUNTUTARI", 5.01}});
    fx.part(untaxed, "X", 1);
    fx.part(untaxed, "Y", 1);
    Kriter k = kriter();
    k.tumParcalarDahil = allParts;
    k.vergiGrubu = group;
    Rapor(fx.db(), fx.user).calistir(k);
    const auto got = fx.rows();
    QCOMPARE(got.size(), rows);
    // The guards keep the index inside the result for the cases with fewer rows. Where the untaxed
    // item is dropped, this also shows that its 5.01 was not put on the row before it.
    if (rows >= 1)
        QCOMPARE(m(got[0]["ParcaNavlun"]), QStringLiteral("2.00"));
    if (rows == 3) {
        QCOMPARE(got[1]["VergiAdi"].toString(), QStringLiteral("-"));
        QCOMPARE(m(got[1]["ParcaNavlun"]), QStringLiteral("2.50"));
        QCOMPARE(m(got[2]["ParcaNavlun"]), QStringLiteral("2.51"));
    }
}

// With an item amount of zero the usual share, part over item, would divide by zero. The three
// parts then get a third each.
void TestParcaVergi::zeroItemAmountSharesEqually()
{
    ReportFixture fx;
    const int item = fx.item(fx.file("24340100IM000007", Day), 1, 0, {{"NAVLUNTUTARI", 10.00}});
    fx.part(item, "A", 0);
    fx.part(item, "B", 0);
    fx.part(item, "C", 0);
    fx.tax(item, "10", 9.00, 90, 10);
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 3);
    QStringList freight, tax;
    for (const QVariantMap &r : rows) {
        freight << m(r["ParcaNavlun"]);
        tax << m(r["V_TUTAR_10"]);
    }
    // The rounding rule still applies to equal shares: 3.33 twice leaves 3.34 of the freight,
    // while 9.00 divides without a rest.
    QCOMPARE(freight, (QStringList{"3.33", "3.33", "3.34"}));
    QCOMPARE(tax, (QStringList{"3.00", "3.00", "3.00"}));
}

// Builds one item whose non-deductible VAT comes from four sources and then follows the total into
// its two parts.
void TestParcaVergi::nonDeductibleVat()
{
    ReportFixture fx;
    const int file = fx.file("24340100IM000008", Day);
    // The surveillance amount is converted at the selling rate of 30; the buying rate of 29 would
    // give 290 and a different total.
    fx.add("DOSYACEVAP", {{"DOSYAID", file}, {"ONAYLI", 1}, {"CEVAPTURU", 2}, {"FATURANINDOVIZALISI", 29},
                          {"FATURANINDOVIZSATISI", 30}});
    const int item = fx.item(file, 1, 3, {{"YURTDISIHARCAMALARDK", "EUR"}});
    // The parts stand for one third and two thirds of the item.
    fx.part(item, "A", 1);
    fx.part(item, "B", 2);
    // Surveillance 10 EUR at 30 = 300 TL; antidumping 50; additional obligation 20.
    fx.add("KALEMYURTDISITUTARDETAY", {{"KALEMID", item}, {"GOZETIMTUTARI", 10}, {"KALEMKAYITBELGEFARKI", 0}});
    fx.tax(item, "40", 100.00, 1000, 20);
    // The amount is zero but the rate of 10 still counts: it is applied to the 300 of surveillance
    // to give the customs share of 30.
    fx.tax(item, "10", 0, 0, 10);
    fx.tax(item, "20", 50);
    fx.tax(item, "39", 20);
    Rapor(fx.db(), fx.user).calistir(kriter());
    // VAT(300) 60, customs 30 -> VAT 6, antidumping VAT 10, obligation VAT 4.
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 2);
    // At the VAT rate of 20 the sources give 60 + 6 + 10 + 4 = 80.00, which is then shared as
    // 26.67 and 53.33.
    QCOMPARE(m(rows[0]["BeyannameKalemIndirilemeyecekKDV"]), QStringLiteral("80.00"));
    QCOMPARE(m(rows[0]["ParcaIndirilemeyecekKDV"]), QStringLiteral("26.67"));
    QCOMPARE(m(rows[1]["ParcaIndirilemeyecekKDV"]), QStringLiteral("53.33"));
    // The deductible part is what remains of the row's VAT. For the first row that is 33.33 -
    // 26.67 = 6.66, so the two columns must add up to the VAT share on each row.
    for (const QVariantMap &r : rows)
        QCOMPARE(ReportFixture::money(r["ParcaIndirilemeyecekKDV"]) + ReportFixture::money(r["ParcaIndirilebilirKDV"]),
                 ReportFixture::money(r["V_TUTAR_40"]));
}

void TestParcaVergi::decreeExemptsTheAdditionalObligation()
{
    ReportFixture fx;
    // Both runs read this same item and differ in kontrol11973 alone, so the change in the result
    // comes from that switch.
    const int item = fx.item(fx.file("24340100IM000009", Day), 1, 1,
                             {{"GTIP", "8703.23.19.10.00"}, {"MENSEIULKEKODU", "400"}, {"TARIFEMENSEIULKEKODU", "400"}});
    fx.part(item, "A", 1);
    fx.tax(item, "40", 50, 250, 20);
    fx.tax(item, "39", 20);
    Kriter k = kriter();
    Rapor(fx.db(), fx.user).calistir(k);
    // 20 of additional obligation at the VAT rate of 20 percent gives 4.00; once the switch is on,
    // this amount drops out.
    QCOMPARE(m(fx.rows()[0]["BeyannameKalemIndirilemeyecekKDV"]), QStringLiteral("4.00"));
    k.kontrol11973 = true;
    Rapor(fx.db(), fx.user).calistir(k);
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 1); // the second run replaced the first
    QCOMPARE(m(rows[0]["BeyannameKalemIndirilemeyecekKDV"]), QStringLiteral("0.00"));
}

// Fills the tables around one item with two part lines and checks which columns are shared by both
// rows and which belong to a single part line.
void TestParcaVergi::commonColumns()
{
    ReportFixture fx;
    // Year and number form the 2024/000077 expected below, and the service invoice is entered
    // under the same pair.
    const int file = fx.file("24340100IM000010", Day, "IM",
                             {{"DOSYAYIL", 2024}, {"DOSYANO", 77}, {"REJIMKODU", "4000"}, {"ODEMEARACIKODU", "1"}});
    fx.add("KURLAR", {{"KURTARIHI", QDateTime(Day, QTime(0, 0))}, {"ALIS01", 31.1}, {"SATIS01", 31.2}});
    fx.add("FAALIYETRAPOREK", {{"DOSYAID", file}, {"VERGIMAKBUZLARINO", "VM-1"}, {"HATDURUMU", 2}});
    const int item = fx.item(file, 3, 10);
    // Left unlinked here so that fx.link() below can create the link with its own delivery note
    // and business unit. PRC-2 gets the fixture's standard link instead.
    const int kd = fx.part(item, "PRC-1", 10, false, {{"TALIMATNO", "T-9"}});
    fx.part(item, "PRC-2", 5, true, {{"TALIMATNO", "T-8"}});
    const int inv = fx.invoice();
    fx.add("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", "SA"}, {"addrName", "SATICI AŞ"}, {"deleted", 0}});
    // The cost type FREIGHT is what brings this document number into the freight invoice column.
    fx.add("VLQ_InvAddCosts", {{"InvoiceID", inv}, {"type", "FREIGHT"}, {"belgeNo", "NAV-1"},
                               {"belgeTarihi", QDateTime(QDate(2024, 3, 2), QTime(0, 0))}, {"deleted", 0}});
    fx.link(kd, "PRC-1", {{"delNoteNo", "IRS-5"}, {"businessUnitCodeReceived", "B1"}});
    // The list entry carries the delivery note IRS-5 and the part number PRC-1, both equal to the
    // values on the linked part line.
    fx.add("VLQ_IhrBeyan", {{"IRSALIYENO", "IRS-5"}, {"PARCANO", "PRC-1"}, {"IHRBEYANTIPI", "FB"}, {"IHRBEYANNO", "FB-77"}});
    // Two payment codes on one item come out as a single text, "1,5", in the order they are
    // entered here.
    fx.add("KALEMODEMESEKLI", {{"KALEMID", item}, {"ODEMESEKLIKODU", "1"}});
    fx.add("KALEMODEMESEKLI", {{"KALEMID", item}, {"ODEMESEKLIKODU", "5"}});
    fx.add("BELGELER", {{"KALEMID", item}, {"BELGEKODU", "0301"}, {"REFERANSI", "ATR-1"}, {"VARLIGI", "V"}});
    // Same document code as the row before, but with VARLIGI S. The first one supplies
    // B301REFERANSI; this one appears in BEYANBELGE with its code, name, reference, date and
    // VARLIGI.
    fx.add("BELGELER", {{"KALEMID", item}, {"BELGEKODU", "0301"}, {"BELGEADI", "ATR"}, {"REFERANSI", "ATR-2"},
                        {"TAMAMLAMATARIHI", QDateTime(QDate(2024, 3, 3), QTime(0, 0))}, {"VARLIGI", "S"}});
    fx.add("FTFATURA", {{"FTDOSYAYIL", 2024}, {"FTDOSYANO", 77}, {"EFATURAINVOICEID", "EF-1"}, {"FTIPTAL", 0},
                        {"FTISLEMDISI", 0}});
    // This record refers to the declaration by its registration number, unlike the service invoice
    // above, which uses the file's year and number.
    fx.add("FTDEKONT", {{"FTDTESCILNO", "24340100IM000010"}, {"FTDSIRANO", 12}, {"FTDIPTAL", 0}});
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 2);
    const QVariantMap &r = rows[0];
    QCOMPARE(r["Tedarikci"].toString(), QStringLiteral("SATICI AŞ"));
    // The plate, like the gross weight checked below, is not set in this test; both come from the
    // fixture's own default values.
    QCOMPARE(r["Plaka"].toString(), QStringLiteral("34AB12"));
    QCOMPARE(r["FaturaNavlunNo"].toString(), QStringLiteral("NAV-1"));
    QCOMPARE(r["IsBirimi"].toString(), QStringLiteral("B1"));
    QCOMPARE(r["IhracatciBeyanNo"].toString(), QStringLiteral("FB-77"));
    QCOMPARE(r["BrutKG"].toDouble(), 3.0);
    // The item's and the file's columns are on every part line of the item;
    // the part line's own ones differ.
    const char *talimat[] = {"T-9", "T-8"};
    for (int i = 0; i < 2; ++i) {
        // This r hides the outer one, so the checks in the loop read row i and not the first row.
        const QVariantMap &r = rows[i];
        QCOMPARE(r["TALIMATNO"].toString(), QString::fromLatin1(talimat[i]));
        QCOMPARE(r["KalemOdemeSekli"].toString(), QStringLiteral("1,5"));
        QCOMPARE(r["DOSYANO"].toString(), QStringLiteral("2024/000077"));
        QCOMPARE(r["DolarAlis"].toDouble(), 31.1);
        QCOMPARE(r["VergiMakbuzlariNo"].toString(), QStringLiteral("VM-1"));
        QCOMPARE(r["B301REFERANSI"].toString(), QStringLiteral("ATR-1"));
        QCOMPARE(r["BEYANBELGE"].toString(), QStringLiteral("[0301-ATR - ATR-2 - 03.03.2024 - S ]"));
        QCOMPARE(r["HIZMETFATURANO"].toString(), QStringLiteral("EF-1"));
        QCOMPARE(r["BEYANNAMEDEKONTNO"].toString(), QStringLiteral("12"));
        QCOMPARE(r["KalemSiraNo"].toInt(), 3);
        QCOMPARE(r["ODEMEARACIKODU"].toString(), QStringLiteral("1"));
    }
}

// The rows are written in blocks of 500: a row of the next block keeps
// none of the values an earlier row had.
void TestParcaVergi::rowsOfTheNextBlockStartEmpty()
{
    ReportFixture fx;
    {
        // The many inserts share one transaction, which has to be committed before the report
        // runs.
        TransactionGuard tx(fx.db());
        const int first = fx.file("24340100IM000020", Day);
        // The answer, the tax receipt and the VAT belong to the first file alone. They are the
        // values that could be left behind for the row of the second file.
        fx.add("DOSYACEVAP", {{"DOSYAID", first}, {"ONAYLI", 1}, {"CEVAPTURU", 2}, {"FATURANINDOVIZALISI", 30.5},
                              {"FATURANINDOVIZSATISI", 31.25}});
        fx.add("FAALIYETRAPOREK", {{"DOSYAID", first}, {"VERGIMAKBUZLARINO", "VM-1"}});
        // 500 parts of 1 fill the first block exactly, so part B becomes the first row of the
        // second block.
        const int big = fx.item(first, 1, 500, {{"NAVLUNTUTARI", 5}});
        for (int i = 0; i < 500; ++i)
            fx.part(big, QStringLiteral("A%1").arg(i), 1);
        fx.tax(big, "40", 90, 500, 18);
        const int small = fx.item(fx.file("24340100IM000021", Day), 1, 10);
        fx.part(small, "B", 10);
        fx.tax(small, "10", 1, 10, 10);
        tx.commit();
    }
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 501);
    // Part numbers hardly repeat: each row has its own, also once the block
    // reads them plainly.
    for (int i = 0; i < 500; ++i)
        QCOMPARE(rows[i]["ParcaNo"].toString(), QStringLiteral("A%1").arg(i));
    // Row 499 is the last one of the full block and still carries the receipt number; the row
    // right after it must not.
    QCOMPARE(rows[499]["VergiMakbuzlariNo"].toString(), QStringLiteral("VM-1"));
    const QVariantMap &last = rows[500];
    QCOMPARE(last["ParcaNo"].toString(), QStringLiteral("B"));
    // Each of these columns depends on the first file's answer, receipt or VAT. The second file
    // has code 10 as its one tax, so null is the expected value here.
    for (const char *empty : {"FaturaninDovizAlisi", "ParcaTutariTL", "VergiMakbuzlariNo", "V_TUTAR_40", "V_TIPI_40",
                              "ParcaIndirilebilirKDV"})
        QVERIFY2(last[empty].isNull(), empty);
    QCOMPARE(m(last["V_TUTAR_10"]), QStringLiteral("1.00"));
}

// A part without an exporter declaration of its own (no list entry for its
// delivery note, none on its invoice) takes the master data's; a part seen in
// an earlier block takes it just the same, a part without master data none.
void TestParcaVergi::exporterDeclarationFromTheMasterDataInEveryBlock()
{
    ReportFixture fx;
    fx.add("VLQ_MasterData", {{"PARCAKODU", "MD-1"}, {"IHRBEYANTIPI", "FB"}, {"IHRBEYANNO", "MD-77"},
                              {"IHRBEYANTARIHI", QDateTime(QDate(2024, 2, 1), QTime(0, 0))}});
    const int file = fx.file("24340100IM000023", Day);
    // Items 1 and 3 pair MD-1 with YOK-1, which has no master data; item 2 holds MD-1 twice. The
    // same part therefore returns both within an item and in later items.
    for (int i = 1; i <= 3; ++i) {
        const int item = fx.item(file, i, 10);
        fx.part(item, "MD-1", 5);
        fx.part(item, i == 2 ? "MD-1" : "YOK-1", 5);
    }
    Rapor r(fx.db(), fx.user);
    // The smallest block size spreads the repeated part over several blocks. With the usual size
    // all six lines would be read together and the repeat would not be tested.
    r.setBlokBoyu(1);
    r.calistir(kriter());
    QStringList got;
    for (const QVariantMap &row : fx.rows())
        got << row["ParcaNo"].toString() + u' ' + row["IhracatciBeyanTipi"].toString() + u' '
                + row["IhracatciBeyanNo"].toString() + u' ' + row["IhracatciBeyanTarihi"].toDateTime().toString(u"dd.MM.yyyy"_qs);
    // Missing values turn into empty text, so a part without a declaration is its number followed
    // by the three separating blanks.
    QCOMPARE(got, (QStringList{"MD-1 FB MD-77 01.02.2024", "YOK-1   ", "MD-1 FB MD-77 01.02.2024",
                               "MD-1 FB MD-77 01.02.2024", "MD-1 FB MD-77 01.02.2024", "YOK-1   "}));
}

// A part line's pre-declaration line brings its invoice line (unless
// deleted), the procedure code of its job-order line and the summary
// declaration registered for its invoice line.
void TestParcaVergi::invoiceLineJobOrderAndSummaryDeclaration()
{
    ReportFixture fx;
    const int item = fx.item(fx.file("24340100IM000022", Day), 1, 10);
    // fx.link() returns the id of the new pre-declaration line, which the statements below use to
    // attach the job-order line and to find the invoice line.
    const int pd = fx.link(fx.part(item, "A", 5, false), "A");
    // The flag goes on B's invoice line. The row for B must still be written, but without the
    // columns that come from the invoice line.
    fx.link(fx.part(item, "B", 5, false), "B", {{"deleted", 1}});
    const int order = fx.add("VLQ_JobOrder", {{"HVTJobOrderID", "J1"}});
    const int jol = fx.add("VLQ_JobOrderLine", {{"JobOrderID", order}, {"invGUID", "G-F-1"}, {"cpcCode", "5100"}});
    // The link to the job-order line is added afterwards by this update; the code 5100 reaches the
    // row through it.
    fx.db().exec(u"UPDATE VLQ_PreDeclarationLine SET JobOrderLineID = ? WHERE PreDeclarationLineID = ?"_qs, {jol, pd});
    const QVariant line =
        fx.db().scalar(u"SELECT InvoiceLineID FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID = ?"_qs, {pd});
    // The summary declaration hangs on a second pre-declaration line that shares the invoice line
    // with part A. The registration is found through that shared line, not through A's own
    // pre-declaration line.
    const int summaryLine = fx.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", fx.preDeclaration(u"9999"_qs)},
                                                              {"InvoiceLineID", line}});
    fx.add("VLQ_RegistrationInfo", {{"PreDeclarationLineID", summaryLine}, {"registrationType", "SD"},
                                    {"registrationNumber", "OB-1"}, {"registrationLineNo", 4}});
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0]["FaturaNo"].toString(), QStringLiteral("F-1"));
    QCOMPARE(rows[0]["ParcaRejimKodu"].toString(), QStringLiteral("5100"));
    QCOMPARE(rows[0]["OZETBEYANNO"].toString(), QStringLiteral("OB-1"));
    QCOMPARE(rows[0]["OZETBEYANSIRANO"].toInt(), 4);
    QCOMPARE(rows[1]["ParcaNo"].toString(), QStringLiteral("B"));
    for (const char *empty : {"FaturaNo", "IrsaliyeNo", "ParcaRejimKodu", "OZETBEYANNO"})
        QVERIFY2(rows[1][empty].isNull(), empty);
}

// The block reads find runs of ids and single ids alike, and nothing of a
// part line the selection left out between them.
void TestParcaVergi::partLinesAroundAnUnselectedOne()
{
    ReportFixture fx;
    for (int i = 1; i <= 5; ++i) {
        // The fourth file is dated one day earlier and falls out of the range, which leaves a gap
        // in the ids between files 3 and 5.
        const QDate day = i == 4 ? Day.addDays(-1) : Day;
        const int file = fx.file(QStringLiteral("24340100IM00003%1").arg(i), day, "IM", {{"ODEMEARACIKODU", "1"}});
        // Rates and tax grow with the file number, so a row that picked up the values of a
        // neighbouring file would not match.
        fx.add("DOSYACEVAP", {{"DOSYAID", file}, {"ONAYLI", 1}, {"CEVAPTURU", 2}, {"FATURANINDOVIZALISI", 30 + i},
                              {"FATURANINDOVIZSATISI", 40 + i}});
        const int item = fx.item(file, 1, 10);
        fx.part(item, QStringLiteral("P%1").arg(i), 10);
        fx.tax(item, "40", i, 10, 18);
    }
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QStringList parts;
    for (const QVariantMap &r : rows) {
        // The file number is read back from the part name: P3 gives 3, so its buying rate must be
        // 33 and its VAT 3.00.
        const int i = r["ParcaNo"].toString().mid(1).toInt();
        parts << r["ParcaNo"].toString();
        QCOMPARE(r["FaturaNo"].toString(), QStringLiteral("F-1"));
        QCOMPARE(r["ODEMEARACIKODU"].toString(), QStringLiteral("1"));
        QCOMPARE(r["FaturaninDovizAlisi"].toDouble(), 30.0 + i);
        QCOMPARE(m(r["V_TUTAR_40"]), Money::fromDouble(i).toString(2));
    }
    QCOMPARE(parts, (QStringList{"P1", "P2", "P3", "P5"}));
}

// The kind travels as an int and is turned back into the enum in selection(). The expected list
// names the parts in row order, so the order is checked too.
void TestParcaVergi::selection_data()
{
    QTest::addColumn<QString>("tescilNo");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("parts");
    // An empty registration number means no filter on it; the date range and the kind decide.
    QTest::newRow("IM, TRIM in the range") << QString() << int(Beyannameler::ImTrim) << QStringList{"IM", "TRIM"};
    QTest::newRow("exports") << QString() << int(Beyannameler::Ihracat) << QStringList{"EX"};
    QTest::newRow("all kinds") << QString() << int(Beyannameler::Tumu) << QStringList{"IM", "TRIM", "EX", "AN"};
    // OLD-1 is an export dated 40 days before the range, yet it is found under the import kind: a
    // given number replaces both other filters.
    QTest::newRow("registration number: no date, no kind") << "OLD-1" << int(Beyannameler::ImTrim) << QStringList{"OLD"};
    // Three blanks are neither trimmed to an empty number nor treated as a lone number filter. All
    // three conditions apply, and no file here has a blank number.
    QTest::newRow("blanks: date and kind, and the blank number") << "   " << int(Beyannameler::ImTrim) << QStringList{};
}

void TestParcaVergi::selection()
{
    QFETCH(QString, tescilNo);
    QFETCH(int, kind);
    QFETCH(QStringList, parts);
    ReportFixture fx;
    // Creates one file with a single item and part, and names the part after its case so that the
    // result reads as the list of chosen declarations.
    auto declared = [&](const QString &reg, const QDate &date, const QString &beyan, const QString &regime,
                        const QString &part) {
        const int item = fx.item(fx.file(reg, date, beyan, {{"REJIMKODU", regime}}), 1, 1);
        fx.part(item, part, 1);
    };
    declared("R-IM", Day, "IM", "4000", "IM");
    // Declared as TR, but its regime TRIM puts it with the imports in the first case.
    declared("R-TRIM", Day, "TR", "TRIM", "TRIM");
    declared("R-EX", Day, "EX", "1000", "EX");
    declared("R-AN", Day, "AN", "7100", "AN");
    declared("OLD-1", Day.addDays(-40), "EX", "1000", "OLD");
    Kriter k = kriter();
    k.tescilNo = tescilNo;
    k.beyannameler = Beyannameler(kind);
    Rapor(fx.db(), fx.user).calistir(k);
    QStringList got;
    for (const QVariantMap &r : fx.rows())
        got << r["ParcaNo"].toString();
    QCOMPARE(got, parts);
}

void TestParcaVergi::stopKeepsTheRowsWritten()
{
    ReportFixture fx;
    const int file = fx.file("24340100IM000011", Day);
    for (int i = 1; i <= 3; ++i) {
        // Half of 1.01 is 0.505 and rounds to the even 0.50, so a finished item shows 0.50 and
        // 0.51. This makes it visible whether the rest was applied.
        const int item = fx.item(file, i, 2, {{"NAVLUNTUTARI", 1.01}});
        fx.part(item, QStringLiteral("A%1").arg(i), 1);
        fx.part(item, QStringLiteral("B%1").arg(i), 1);
    }
    QList<int> seen;
    int totals = 0;
    // The callback receives the count of lines done and the total; returning false asks the run to
    // stop.
    const Sonuc s = Rapor(fx.db(), fx.user).calistir(kriter(), [&](int n, int total) -> bool {
        seen << n;
        totals = total;
        return n < 3;
    });
    QCOMPARE(totals, 6);
    QVERIFY(s.durduruldu);
    // The callback is not called again after it returns false. The third line itself is still
    // kept, as the three rows below show.
    QCOMPARE(seen, (QList<int>{1, 2, 3}));
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 3);
    // The finished item got its remainder; the stopped one did not.
    QCOMPARE(m(rows[1]["ParcaNavlun"]), QStringLiteral("0.51"));
    QCOMPARE(m(rows[2]["ParcaNavlun"]), QStringLiteral("0.50"));
}

// The first run leaves one row. The second one fails part of the way, and the earlier result must
// come back unchanged.
void TestParcaVergi::failureLeavesTheOldRowsWhole()
{
    ReportFixture fx;
    const int file = fx.file("24340100IM000012", Day);
    const int item = fx.item(file, 1, 2);
    fx.part(item, "OK", 1);
    Rapor(fx.db(), fx.user).calistir(kriter());
    QCOMPARE(fx.rows().size(), 1);
    // GOOD comes before the failing part, so the second run has already replaced the old row and
    // handled new lines when the error occurs. All of that has to be undone together.
    const int other = fx.item(file, 2, 2);
    fx.part(other, "GOOD", 1);
    fx.part(other, "BOOM", 1);
    // The SQLite trigger makes the insert of this one part fail, which the report passes on as a
    // DbError.
    fx.db().exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON VLQ_ParcaVergiRapor WHEN NEW.ParcaNo = 'BOOM' "
                                "BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    QVERIFY_THROWS_EXCEPTION(DbError, Rapor(fx.db(), fx.user).calistir(kriter()));
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["ParcaNo"].toString(), QStringLiteral("OK"));
    // A failed run must also close its transaction, or later work on the same connection would
    // still be inside it.
    QVERIFY(!fx.db().inTransaction());
}

void TestParcaVergi::statementsDoNotGrowPerPartLine()
{
    // Runs the report on a new fixture with the given number of items, two part lines each, and
    // returns how many reads it made.
    auto reads = [](int items) {
        ReportFixture fx;
        const int file = fx.file("24340100IM000013", Day);
        for (int i = 1; i <= items; ++i) {
            const int item = fx.item(file, i, 3);
            fx.part(item, QStringLiteral("A%1").arg(i), 1);
            fx.part(item, QStringLiteral("B%1").arg(i), 2);
            fx.tax(item, "40", 10, 50, 20);
        }
        Rapor r(fx.db(), fx.user);
        // 1000 is larger than both data sets, so each run is one block. With smaller blocks the
        // larger set would need more of them, and the counts would differ for that reason.
        r.setBlokBoyu(1000);
        const Sonuc s = r.calistir(kriter());
        return s.okumalar;
    };
    // 40 and 400 part lines must need the same number of reads, which holds as long as no query is
    // made per line or per item.
    QCOMPARE(reads(20), reads(200));
}

// A block's items are often not one run of ids (the selection leaves other
// files' items out between them): the reads by item, answer and invoice ids
// still look their rows up by the ids' index instead of walking the whole
// table in the order of a key once per block.
void TestParcaVergi::blockReadsSearchTheirIds()
{
    ReportFixture fx;
    {
        TransactionGuard tx(fx.db());
        for (int f = 1; f <= 16; ++f) {
            // Files with odd numbers are selected and even ones lie three days earlier, so the
            // selected items form groups of three ids with gaps between them.
            const bool selected = f % 2 == 1;
            const int file = fx.file(QStringLiteral("24340100IM0001%1").arg(f, 2, 10, QLatin1Char('0')),
                                     selected ? Day : Day.addDays(-3));
            // The files left out get answers and taxes too, so their rows lie between the wanted
            // ones in these tables as well.
            const int answer = fx.add("DOSYACEVAP", {{"DOSYAID", file}, {"ONAYLI", 1}, {"CEVAPTURU", 2}});
            for (int s = 1; s <= 3; ++s) {
                const int item = fx.item(file, s, 10);
                fx.part(item, QStringLiteral("P%1-%2").arg(f).arg(s), 10);
                fx.tax(item, "40", 1, 10, 18);
                const int itemAnswer = fx.add("KALEMCEVAP", {{"DOSYACEVAPID", answer}, {"KALEMSIRANO", s}});
                fx.add("KALEMVERGILER", {{"KALEMCEVAPID", itemAnswer}, {"VERGIKODU", "40"}, {"TUTARI", 2},
                                         {"VERGIMATRAHI", 10}, {"VERGININORANI", 18}, {"TIPI", "1"}});
            }
        }
        tx.commit();
    }
    QStringList reads;
    // Collects the text of the SELECT statements while the report runs, so that their query plans
    // can be examined afterwards.
    fx.db().setStatementObserver([&reads](const QString &sql, const Binds &) {
        if (sql.startsWith(u"SELECT"_qs))
            reads << sql;
    });
    Rapor(fx.db(), fx.user).calistir(kriter());
    // Removed before fx.rows() is called, so the test's own reading does not end up in the list.
    fx.db().setStatementObserver({});
    // Eight selected files with three items of one part each make 24 rows.
    QCOMPARE(fx.rows().size(), 24);
    // The names must be written as they appear in the query plan, where an aliased table is shown
    // under its alias.
    const QStringList searched = {"KALEMVERGILER", "KALEMGIDENVERGILER", "KALEMCEVAP", "DOSYACEVAP", "KALEMODEMESEKLI",
                                  "BELGELER", "KALEMYURTDISITUTARDETAY", "TCGBACMA", "OZETBEYAN", "VLQ_Partners",
                                  "VLQ_InvAddCosts", "FTFATURA",
                                  // the summary declarations' pre-declaration lines and registrations, by their names
                                  // in that read
                                  "PDL", "RI"};
    QStringList scans;
    for (const QString &sql : std::as_const(reads)) {
        QSqlQuery plan(fx.db().handle());
        if (!plan.exec(u"EXPLAIN QUERY PLAN "_qs + sql))
            continue; // a look-up by bound keys
        while (plan.next()) {
            // Column 3 of SQLite's EXPLAIN QUERY PLAN holds the description of the step; SCAN
            // there means the table is walked and SEARCH that it is looked up.
            const QString step = plan.value(3).toString();
            for (const QString &table : searched) {
                // The match needs a blank or the end of the text after the name, so that a short
                // alias such as RI does not also match a longer name that starts with it.
                if (step.startsWith(u"SCAN "_qs + table + u' ') || step == u"SCAN "_qs + table)
                    scans << table;
            }
        }
    }
    // Comparing the joined names with an empty text makes a failure print the tables that were
    // scanned.
    QCOMPARE(scans.join(u", "_qs), QString());
}

// A block whose items (and item answers) form one run of ids: each item's
// taxes are still taken in the order they were entered, though the rows of
// the items were entered in turns. The pool keeps the rate of an item's first
// entry of a code and type, so the second entry's rate must not show.
void TestParcaVergi::taxesOfOneRunOfItemsInTheirOrder()
{
    ReportFixture fx;
    const int file = fx.file("24340100IM000014", Day);
    const int answer = fx.add("DOSYACEVAP", {{"DOSYAID", file}, {"ONAYLI", 1}, {"CEVAPTURU", 2}});
    // itemAnswers[i] belongs to items[i + 3], since answers are created for items 4 to 6 only.
    QList<int> items, itemAnswers;
    // All items are created one after the other with nothing between them, which gives the
    // unbroken run of ids this test needs.
    for (int s = 1; s <= 6; ++s) {
        items << fx.item(file, s, 10);
        fx.part(items.last(), QStringLiteral("R%1").arg(s), 10);
    }
    // Items 4 to 6 have an approved answer, items 1 to 3 only declared taxes.
    for (int s = 4; s <= 6; ++s)
        itemAnswers << fx.add("KALEMCEVAP", {{"DOSYACEVAPID", answer}, {"KALEMSIRANO", s}});
    // The first round enters 10 at rate 18 and the second 20 at rate 8, so each item has two
    // entries of the same code and type.
    for (int round = 0; round < 2; ++round) {
        const double rate = round == 0 ? 18 : 8;
        // Counting down enters the rows in the item order 3, 2, 1, 3, 2, 1. Neither entry order
        // nor item order alone keeps an item's two rows together.
        for (int i = 2; i >= 0; --i)
            fx.tax(items[i], "40", 10 * (round + 1), 50, rate);
        for (int i = 2; i >= 0; --i)
            fx.add("KALEMVERGILER", {{"KALEMCEVAPID", itemAnswers[i]}, {"VERGIKODU", "40"}, {"TUTARI", 10 * (round + 1)},
                                     {"VERGIMATRAHI", 50}, {"VERGININORANI", rate}, {"TIPI", "1"}});
    }
    Rapor(fx.db(), fx.user).calistir(kriter());
    const auto rows = fx.rows();
    QCOMPARE(rows.size(), 6);
    for (const auto &row : rows) {
        // Rate 18 shows that the first entry was taken first, and 30.00 is 10 + 20, so the second
        // entry was added and not dropped. This holds for declared and approved taxes alike.
        QCOMPARE(row["V_ORAN_40"].toDouble(), 18.0);
        QCOMPARE(m(row["V_TUTAR_40"]), QStringLiteral("30.00"));
    }
}

// As the test class with its Q_OBJECT is declared in this .cpp file, its moc output has to be
// included here as well.
QTEST_MAIN(TestParcaVergi)
#include "tst_parcavergi.moc"
