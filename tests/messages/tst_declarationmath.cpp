// The arithmetic of the declaration and broker-fee packages: percentages,
// shares and divisions rounded on the exact decimals, the non-deductible VAT
// of an item, the tax totals, conversions at one day's rates, the receipt's
// VAT shares and totals, and the forms of the broker's bill.

#include "messages/declarationmath.h"

#include <QTest>
#include <limits>

using namespace declmath;

namespace {

// Makes an exact amount from a literal, without going through a double. The assertion catches a
// mistyped literal in debug builds; Q_ASSERT does nothing in builds that define QT_NO_DEBUG.
Money m(const char *text)
{
    bool ok = false;
    const Money v = Money::fromText(QString::fromLatin1(text), &ok);
    Q_ASSERT(ok);
    return v;
}

// The amount may be left out where a test depends on the rate alone.
DeclaredTax declared(const char *code, double rate, const char *amount = "0")
{
    return DeclaredTax{QString::fromLatin1(code), rate, m(amount)};
}

// An item with every tax of the non-deductible VAT: VAT 20 %, customs duty
// 10 %, 59 at 5 %, 60 at 10 %, 93 at 2 %, 50 to 52 at 1 %, and the declared
// amounts 500 of tax "20" and 200 of tax "39".
QList<DeclaredTax> fullItem()
{
    // Tax "40" has to stay first: nonDeductibleVat() removes the first entry to get an item
    // without VAT.
    return {declared("40", 20),  declared("10", 10), declared("59", 5),        declared("60", 10),         declared("93", 2),
            declared("50", 1),   declared("51", 1),  declared("52", 1),        declared("20", 0, "500"), declared("39", 0, "200")};
}

Kur::GunKurlari day()
{
    // Only USD and EUR get rates. The others stay as GunKurlari sets them, and the GBP row of
    // conversion_data() relies on that being zero.
    Kur::GunKurlari d;
    d.bulundu = true;
    // Buying (alis) and selling (satis) rates differ for each currency, so a conversion that took
    // the wrong side would show in the result.
    d.alis[0] = 30.10;  // USD
    d.satis[0] = 30.50;
    d.alis[11] = 32.90; // EUR
    d.satis[11] = 33.25;
    return d;
}

} // namespace

// Every test calls the declmath functions directly on literal values, with no database, service or
// window, so the tests are independent of each other. Amounts are Money made from text and results
// are mostly compared as text with a fixed number of decimals, which makes both the rounding and
// the scale part of what is checked. The rule that runs through the rows is rounding of halves to
// the even digit.
class TestDeclarationMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void percentR2_data();
    void percentR2();
    void shareAndDivision();
    void taxAndVatOfACode_data();
    void taxAndVatOfACode();
    void nonDeductibleVat_data();
    void nonDeductibleVat();
    void taxTotals();
    void ratesOfOneValueShareATotal_data();
    void ratesOfOneValueShareATotal();
    void paymentType_data();
    void paymentType();
    void conversion_data();
    void conversion();
    void receiptShares_data();
    void receiptShares();
    void receiptTotalsKeepVatApart();
    void vendorDocNo_data();
    void vendorDocNo();
    void specialTransactions();
};

void TestDeclarationMath::percentR2_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("result");
    QTest::newRow("18 % of 1000") << "1000" << 18.0 << "180.00";
    QTest::newRow("20 % of 180") << "180" << 20.0 << "36.00";
    // 10 % of 0.25 is 0.025, exactly half a cent, and goes to the even 0.02. The next row's 0.035
    // goes up to 0.04 by the same rule.
    QTest::newRow("half cent to even, down") << "0.25" << 10.0 << "0.02";
    QTest::newRow("half cent to even, up") << "0.35" << 10.0 << "0.04";
    // 0.1 % of 1000.05 is 1.00005, which rounds to 1.00.
    QTest::newRow("decimal rate taken exactly") << "1000.05" << 0.1 << "1.00";
    // The product is 2165.8255..., so all four decimals of the rate have to take part and rounding
    // comes last; a rate cut to 17.54 would give 2165.43.
    QTest::newRow("rate with four decimals") << "12345.67" << 17.5432 << "2165.83";
    QTest::newRow("zero rate") << "999.99" << 0.0 << "0.00";
    // The half goes to the even digit on the negative side too: -0.025 becomes -0.02, the mirror
    // of the positive row.
    QTest::newRow("negative amount") << "-0.25" << 10.0 << "-0.02";
}

void TestDeclarationMath::percentR2()
{
    QFETCH(QString, amount);
    QFETCH(double, percent);
    QFETCH(QString, result);
    // The namespace has to be written out, because inside the class the test function of the same
    // name hides the one under test.
    QCOMPARE(declmath::percentR2(Money::fromText(amount), percent).toString(2), result);
}

void TestDeclarationMath::shareAndDivision()
{
    // The FOB value of an item: the file's FOB dollars by the item's share.
    QCOMPARE(shareR2(m("1000"), m("300"), m("400")).toString(2), QStringLiteral("750.00"));
    QCOMPARE(shareR2(m("100"), m("1"), m("3")).toString(2), QStringLiteral("33.33"));
    // Half of 0.05 is 0.025, again rounded to the even cent.
    QCOMPARE(shareR2(m("0.05"), m("1"), m("2")).toString(2), QStringLiteral("0.02"));
    // A whole of zero gives a share of zero and not a division by zero.
    QCOMPARE(shareR2(m("1000"), m("300"), Money()).toString(2), QStringLiteral("0.00"));

    // A lira amount in dollars, to four decimals; no dollar rate, no amount.
    QCOMPARE(divideR4(m("1234.56"), 30.5)->toString(4), QStringLiteral("40.4774"));
    QCOMPARE(divideR4(m("1"), 3)->toString(4), QStringLiteral("0.3333"));
    // 0.00005 lies halfway between 0.0000 and 0.0001 and goes to the even one.
    QCOMPARE(divideR4(m("0.00005"), 1)->toString(4), QStringLiteral("0.0000"));
    // A zero rate gives no value instead of zero, so a caller must test the result before using
    // it.
    QVERIFY(!divideR4(m("1234.56"), 0).has_value());
    QCOMPARE(round4(1.23456789), 1.2346);
    // The half is judged on the decimal 2.00005, not on the binary number next to it, so it goes
    // to the even 2.0000.
    QCOMPARE(round4(2.00005), 2.0);
}

void TestDeclarationMath::taxAndVatOfACode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("others");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("vat");
    // ORAN 18 on 1000.00 with VAT 20: 180.00 and 36.00.
    QTest::newRow("worked example") << "10" << "1000" << "0" << "180.00" << "36.00";
    // The other shares join the base before the rate is applied: 18 % of 1250 is 225.00, and 20 %
    // VAT on that is 45.00.
    QTest::newRow("other shares in the base") << "10" << "1000" << "250" << "225.00" << "45.00";
    QTest::newRow("no row of the code") << "59" << "1000" << "0" << "0.00" << "0.00";
    // Codes are not trimmed, so "10 " with a trailing blank finds no row and gives zeros.
    QTest::newRow("code compared exactly") << "10 " << "1000" << "0" << "0.00" << "0.00";
}

void TestDeclarationMath::taxAndVatOfACode()
{
    QFETCH(QString, code);
    QFETCH(QString, base);
    QFETCH(QString, others);
    QFETCH(QString, tax);
    QFETCH(QString, vat);
    // Code "10" stands twice on purpose. Only its first row, 18 %, may count; the second would
    // turn the worked example's 180.00 into 990.00.
    const QList<DeclaredTax> taxes = {declared("40", 20), declared("10", 18), declared("10", 99)};
    const TaxAndVat r = taxAndVat(taxes, code, Money::fromText(base), Money::fromText(others), 20);
    QCOMPARE(r.tax.toString(2), tax);
    QCOMPARE(r.vat.toString(2), vat);
    // Starts at a value other than zero, so the zero checked at the end must have been written by
    // taxRate() and is not left over from the start.
    Money amount = m("7");
    QCOMPARE(taxRate(taxes, QStringLiteral("10"), &amount), 18.0); // the first row only
    QCOMPARE(taxRate(taxes, QStringLiteral("60"), &amount), 0.0);
    QVERIFY(amount.isZero());
}

void TestDeclarationMath::nonDeductibleVat_data()
{
    QTest::addColumn<QString>("surveillance");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<bool>("exempt");
    QTest::addColumn<QList<double>>("parts"); // cents
    QTest::addColumn<QString>("total");
    // Surveillance 1000: VAT 200; 10 -> 100 (VAT 20); 59 -> 50 (VAT 10);
    // 60 on 1000 + 150 -> 115 (VAT 23); 93 on 1000 + 150 + 115 -> 25.30
    // (VAT 5.06); 50, 51, 52 -> 12.65 each (VAT 2.53). Tax "20" 500: VAT
    // 100; 60 -> 50 (VAT 10); 93 on 550 -> 11 (VAT 2.20); 50-52 -> 5.50
    // (VAT 1.10). Tax "39" 200: VAT 40; 60 -> 20 (VAT 4); 93 on 220 -> 4.40
    // (VAT 0.88); 50-52 -> 2.20 (VAT 0.44).
    const QList<double> block39 = {40, 4, 0.88, 0.44, 0.44, 0.44};
    // Fifteen of the 21 parts, in the order of the result: VAT of the surveillance and of the
    // document difference, then of 10, 59, 60, 93 and 50 to 52, then the six parts of tax "20".
    // The six of tax "39" follow from block39. The first nine add up to 265.65, the next six to
    // 115.50 and block39 to 46.20, together 427.35.
    const QList<double> head = {200, 0, 20, 10, 23, 5.06, 2.53, 2.53, 2.53, 100, 10, 2.2, 1.1, 1.1, 1.1};
    QTest::newRow("every part once") << "1000" << "0" << false << head + block39 << "427.35";
    // The exemption clears just the six parts of tax "39": 427.35 less 46.20 is 381.15.
    QTest::newRow("exempt from 39") << "1000" << "0" << true << head + QList<double>(6, 0) << "381.15";
    // With the base split 500 and 500, only the VAT on the base itself is divided over two parts,
    // 100 each. The taxes work on the sum of 1000, so the other parts and the total do not change.
    QList<double> split = head;
    split[0] = 100;
    split[1] = 100; // 500 + 500: the same base in two parts
    QTest::newRow("surveillance and document difference")
        << "500" << "500" << false << split + block39 << "427.35";
    // Without surveillance or difference the first nine parts are zero, but the declared amounts
    // of "20" and "39" still count: 115.50 and 46.20 make 161.70.
    QList<double> onlyBlocks = QList<double>(9, 0) + head.mid(9) + block39;
    QTest::newRow("nothing added") << "0" << "0" << false << onlyBlocks << "161.70";
}

void TestDeclarationMath::nonDeductibleVat()
{
    QFETCH(QString, surveillance);
    QFETCH(QString, difference);
    QFETCH(bool, exempt);
    QFETCH(QList<double>, parts);
    QFETCH(QString, total);
    const NonDeductibleVat r =
        declmath::nonDeductibleVat(fullItem(), Money::fromText(surveillance), Money::fromText(difference), exempt);
    // The loop below reads 21 entries of the row, so a list of another length has to stop the test
    // here.
    QCOMPARE(parts.size(), 21);
    for (int i = 0; i < 21; ++i)
        QCOMPARE(r.parts[std::size_t(i)], Money::fromDouble(parts[i]));
    QCOMPARE(r.total.toString(2), total);

    // Without the VAT "40" every part is 0.
    QList<DeclaredTax> noVat = fullItem();
    // Takes away the "40" entry, which fullItem() puts first. Without a VAT rate even the declared
    // amounts of "20" and "39" add nothing.
    noVat.removeFirst();
    QVERIFY(declmath::nonDeductibleVat(noVat, Money::fromText(surveillance), {}, exempt).total.isZero());
}

void TestDeclarationMath::taxTotals()
{
    TVergiler totals;
    addTax(totals, QStringLiteral("40"), QStringLiteral("KDV"), m("100"), 18, m("18"), QStringLiteral("T"));
    // Same code, rate and payment type as the first call, so it is added to that total: base 100 +
    // 200 = 300 and tax 18 + 36 = 54. The different name does not separate them.
    addTax(totals, QStringLiteral("40"), QStringLiteral("KDV 2"), m("200"), 18.0, m("36"), QStringLiteral("T"));
    // Each of the next three calls differs from the first in one part of the key, the rate, the
    // payment type or a blank in the code, and so opens a total of its own.
    addTax(totals, QStringLiteral("40"), QStringLiteral("KDV"), m("50"), 8, m("4"), QStringLiteral("T"));
    addTax(totals, QStringLiteral("40"), QStringLiteral("KDV"), m("10"), 18, m("1.8"), QString());
    addTax(totals, QStringLiteral("40 "), QStringLiteral("KDV"), m("10"), 18, m("1.8"), QStringLiteral("T"));
    // 0.1 + 0.2 gives the double 0.30000000000000004, the very number of the next call, so both
    // land in one total.
    addTax(totals, QStringLiteral("10"), QStringLiteral("GV"), m("0.1"), 0.1 + 0.2, m("0.01"), QStringLiteral("P"));
    addTax(totals, QStringLiteral("10"), QStringLiteral("GV"), m("0.1"), 0.30000000000000004, m("0.01"),
           QStringLiteral("P"));
    // Seven calls leave five totals, in the order in which each key first came.
    QCOMPARE(totals.size(), 5);
    QCOMPARE(totals[0].VergiAdi, QStringLiteral("KDV")); // the first name stays
    QCOMPARE(totals[0].VergiMatrahi, m("300"));
    QCOMPARE(totals[0].Tutar, m("54"));
    QCOMPARE(totals[1].VergiOrani, 8.0);
    QCOMPARE(totals[2].OdemeSekli, QString());
    QCOMPARE(totals[3].VergiKodu, QStringLiteral("40 "));
    QCOMPARE(totals[4].Tutar, m("0.02"));
}

void TestDeclarationMath::ratesOfOneValueShareATotal_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<bool>("shared");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("same number") << 18.0 << 18.0 << true;
    // The two doubles differ only in their last digits, yet they are different rates: nothing is
    // compared with a tolerance.
    QTest::newRow("neighbouring numbers") << 0.3 << 0.30000000000000004 << false;
    QTest::newRow("sign") << 18.0 << -18.0 << false;
    // The two zeros have the same decimal value, so the sign of zero must not open a second total.
    QTest::newRow("zero and minus zero") << 0.0 << -0.0 << true;
    // 5e-324 is the smallest positive double; it must not be rounded away to zero when rates are
    // compared.
    QTest::newRow("smallest number and zero") << 5e-324 << 0.0 << false;
    QTest::newRow("no number and zero") << nan << 0.0 << true;
    QTest::newRow("infinity and zero") << infinity << 0.0 << true;
    // Infinity counts as zero here, not as a very large rate, and so stays apart from 1e308.
    QTest::newRow("infinity and a number") << infinity << 1e308 << false;
}

// Taxes of one code and payment type share a total when their rates have
// the same decimal value (a rate with none counts as zero).
void TestDeclarationMath::ratesOfOneValueShareATotal()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(bool, shared);
    TVergiler totals;
    addTax(totals, QStringLiteral("40"), QStringLiteral("KDV"), m("100"), first, m("18"), QStringLiteral("T"));
    addTax(totals, QStringLiteral("40"), QStringLiteral("KDV"), m("200"), second, m("36"), QStringLiteral("T"));
    QCOMPARE(totals.size(), shared ? 1 : 2);
    // When shared, the first total holds 18 + 36 = 54; otherwise it keeps its own 18 and the
    // second call stands in the next total.
    QCOMPARE(totals[0].Tutar, shared ? m("54") : m("18"));
}

void TestDeclarationMath::paymentType_data()
{
    QTest::addColumn<QString>("tipi");
    QTest::addColumn<QString>("type");
    QTest::newRow("cash") << "C" << "T";
    // Only the first character decides, so text after the C is ignored.
    QTest::newRow("first character counts") << "CX" << "T";
    QTest::newRow("P") << "P" << "P";
    QTest::newRow("S") << "S" << "S";
    // An unknown letter gives an empty type, and so do the lower-case and empty inputs below;
    // there is no default payment type.
    QTest::newRow("other") << "X" << "";
    QTest::newRow("lower case") << "c" << "";
    QTest::newRow("empty") << "" << "";
}

void TestDeclarationMath::paymentType()
{
    QFETCH(QString, tipi);
    QFETCH(QString, type);
    QCOMPARE(dutyPaymentType(tipi), type);
}

void TestDeclarationMath::conversion_data()
{
    QTest::addColumn<bool>("withRates");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("lira");
    QTest::addColumn<QString>("why"); // "", "noRates", "zeroRate", "badCode"
    // 100 USD at the selling rate 30.50 give 3050.00. Only the "EX" row takes the buying rate,
    // 30.10, for 3010.00.
    QTest::newRow("import: selling rate") << true << "IM" << "USD" << true << "3050.00" << "";
    QTest::newRow("default: selling rate") << true << "DEFAULT" << "EUR" << true << "3325.00" << "";
    QTest::newRow("export: buying rate") << true << "EX" << "USD" << true << "3010.00" << "";
    // Lira passes through unchanged and needs no rate in the table.
    QTest::newRow("lira") << true << "IM" << "TRY" << true << "100.00" << "";
    // When the conversion fails for want of rates, or below for a bad code, lira holds the amount
    // unconverted, 100.00. It looks like a result, so ok has to be checked before it is used.
    QTest::newRow("no rates for the day") << false << "IM" << "USD" << false << "100.00" << "noRates";
    // GBP is a known currency without a rate in day(), so the amount becomes 0.00 and zeroRate
    // tells this apart from an unknown code.
    QTest::newRow("zero rate") << true << "IM" << "GBP" << false << "0.00" << "zeroRate";
    QTest::newRow("not a currency") << true << "IM" << "XYZ" << false << "100.00" << "badCode";
    QTest::newRow("no currency") << true << "IM" << "" << false << "100.00" << "badCode";
}

void TestDeclarationMath::conversion()
{
    QFETCH(bool, withRates);
    QFETCH(QString, kind);
    QFETCH(QString, currency);
    QFETCH(bool, ok);
    QFETCH(QString, lira);
    QFETCH(QString, why);
    const Conversion c = convert(withRates ? day() : Kur::GunKurlari(), kind, currency, m("100"));
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.lira.toString(2), lira);
    // Every flag is compared in every row, so a success sets none of them and a failure exactly
    // the one named.
    QCOMPARE(c.noRates, why == u"noRates");
    QCOMPARE(c.zeroRate, why == u"zeroRate");
    QCOMPARE(c.badCode, why == u"badCode");
}

void TestDeclarationMath::receiptShares_data()
{
    QTest::addColumn<QList<ReceiptLine>>("lines");
    QTest::addColumn<QStringList>("vat");
    QTest::addColumn<QStringList>("gross");
    // Lines 100 and 300 with a "TOPLAM KDV" line of 80: shares 20 and 60.
    QTest::newRow("worked example") << QList<ReceiptLine>{{m("100"), {}, false}, {m("80"), {}, true},
                                                          {m("300"), {}, false}}
                                    << QStringList{"20.00", "60.00"} << QStringList{"120.00", "360.00"};
    // Each line gets 33.33 of the 100, and the missing 0.01 goes to the last line's VAT, 33.34.
    // Its gross stays at 133.33, so there gross is not the amount plus the VAT shown.
    QTest::newRow("remainder to the last line's VAT only")
        << QList<ReceiptLine>{{m("100"), {}, false}, {m("100"), {}, false}, {m("100"), {}, false},
                              {m("100"), {}, true}}
        << QStringList{"33.33", "33.33", "33.34"} << QStringList{"133.33", "133.33", "133.33"};
    // With no VAT line there is nothing to share out: the line without VAT of its own gets 0.00,
    // and the 18 of the other is not spread.
    QTest::newRow("own VAT of a line kept") << QList<ReceiptLine>{{m("100"), m("18"), false}, {m("300"), {}, false}}
                                            << QStringList{"18.00", "0.00"} << QStringList{"118.00", "300.00"};
    // The expenses add up to zero, so no share can be worked out. The whole 50 goes to the last
    // line's VAT, while its gross stays 0.00.
    QTest::newRow("no expense to share over: the pool to the last line")
        << QList<ReceiptLine>{{m("0"), {}, false}, {m("50"), {}, true}} << QStringList{"50.00"}
        << QStringList{"0.00"};
    // VAT lines get no entry in the result, so a receipt made of nothing else gives empty lists.
    QTest::newRow("only a VAT line") << QList<ReceiptLine>{{m("50"), {}, true}} << QStringList{} << QStringList{};
}

void TestDeclarationMath::receiptShares()
{
    QFETCH(QList<ReceiptLine>, lines);
    QFETCH(QStringList, vat);
    QFETCH(QStringList, gross);
    // The results follow the order of the expense lines with the VAT lines left out, so their
    // indexes do not match those of the input once a VAT line stands in between.
    const QList<ReceiptLineVat> r = receiptVatAmounts(lines);
    QStringList gotVat, gotGross;
    for (const ReceiptLineVat &v : r) {
        gotVat << v.vat.toString(2);
        gotGross << v.gross.toString(2);
    }
    QCOMPARE(gotVat, vat);
    QCOMPARE(gotGross, gross);
}

void TestDeclarationMath::receiptTotalsKeepVatApart()
{
    // The "TOPLAM KDV" line is VAT, not an amount without VAT; the total stays.
    const ReceiptTotals t =
        receiptTotals({{m("100"), {}, false}, {m("80"), {}, true}, {m("300"), {}, false}, {m("10"), m("1.8"), false}});
    // 100 + 300 + 10, leaving out the VAT line of 80. The VAT below is that 80 plus the last
    // line's own 1.8, so both kinds of VAT are counted once.
    QCOMPARE(t.withoutVat, m("410"));
    QCOMPARE(t.vat, m("81.8"));
    QCOMPARE(t.total, m("491.8"));
}

void TestDeclarationMath::vendorDocNo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("number");
    // Electronic documents join the series, the year and the number padded to nine digits, 16
    // characters in all: ABC, 2024, 000000057. A paper bill has just the series, a hyphen and the
    // plain number.
    QTest::newRow("e-invoice") << 1 << "ABC2024000000057";
    QTest::newRow("e-archive") << 2 << "ABC2024000000057";
    QTest::newRow("paper") << 0 << "ABC-57";
    // Types other than 0, 1 and 2 give no number; the "-" comes from value_or() in the test, not
    // from the function.
    QTest::newRow("other type") << 3 << "-";
    QTest::newRow("negative type") << -1 << "-";
}

void TestDeclarationMath::vendorDocNo()
{
    QFETCH(int, type);
    QFETCH(QString, number);
    const auto no = declmath::vendorDocNo(type, QStringLiteral("ABC"), QDate(2024, 5, 6), 57);
    QCOMPARE(no.value_or(QStringLiteral("-")), number);
}

void TestDeclarationMath::specialTransactions()
{
    ExpenseCounters c;
    QCOMPARE(c.specialTrans(false), QString());
    // Mixes codes that count with near misses: "OZ-1" and "öz-1" are not taken as "ÖZ-1", while
    // "İTH-11" and "ITH-11" both count as the same code.
    for (const char *t : {"ÖZ-1", "ÖZ-4.2", "ÖZ-1", "İTH-11", "ITH-11", "G20", "OZ-1", "öz-1"})
        c.count(QString::fromUtf8(t));
    // Two "ÖZ-1" and one "ÖZ-4.2" of an import; an export names the 4.2 part.
    QCOMPARE(c.specialTrans(false), QStringLiteral("OZ1,2;OZ4.1,1"));
    QCOMPARE(c.specialTrans(true), QStringLiteral("OZ1,2;OZ4.2,1"));
    QCOMPARE(c.ith11(), 2);
    QCOMPARE(c.g2Flag(), QStringLiteral("X"));
    QCOMPARE(c.g25Flag(), QString());
    QCOMPARE(c.ihr5Flag(), QString());
    // Added to the same counters, so earlier counts go on: "ÖZ4.1" without a hyphen joins the
    // "ÖZ-4.2" from before and makes OZ4.1,2. The codes are given out of order to show that the
    // text lists them by number.
    for (const char *t : {"ÖZ-6", "ÖZ-2", "ÖZ4.1", "ÖZ-3", "ÖZ-5", "G25", "IHR-5"})
        c.count(QString::fromUtf8(t));
    QCOMPARE(c.specialTrans(false), QStringLiteral("OZ1,2;OZ2,1;OZ3,1;OZ4.1,2;OZ5,1;OZ6,1"));
    QCOMPARE(c.g25Flag(), QStringLiteral("X"));
    QCOMPARE(c.ihr5Flag(), QStringLiteral("X"));
}

// The arithmetic needs no window system, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestDeclarationMath)
#include "tst_declarationmath.moc"
