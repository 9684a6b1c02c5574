/*
 * Holds the text, code, date, number and money helpers to exact literals, so any change in what
 * they return shows up as a failed row. A slot with a matching _data function runs once per row,
 * with the columns fetched by name; the remaining slots build their values themselves. No slot
 * keeps state for another, so rows and slots can be added, moved or run alone. Several slots run
 * two functions against one expected column, which keeps such pairs in step.
 */
#include "core/fonksiyonlar.h"
#include "core/money.h"
#include "core/turkish.h"

#include <QTest>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

class TestFonksiyonlar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void upperCase_data();
    void upperCase();
    void padding_data();
    void padding();
    void documentNumbers_data();
    void documentNumbers();
    void guidAndDates();
    void dayRange_data();
    void dayRange();
    void lineCodes_data();
    void lineCodes();
    void countryList_data();
    void countryList();
    void usTariffList_data();
    void usTariffList();
    void turkishNumbers_data();
    void gridAmounts_data();
    void gridAmounts();
    void turkishNumbers();
    void moneyRounding_data();
    void moneyRounding();
    void moneyExtremesToText();
    void moneyOfADoubleIsItsShortestDecimal();
};

// QTest turns these plain literals into QString as UTF-8, so the rows with Turkish letters rely on
// the source staying UTF-8.
void TestFonksiyonlar::upperCase_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // The two i's must stay apart: dotted i gives İ and dotless ı gives I. QString::toUpper knows
    // no Turkish rule and would give ISTANBUL with a plain I.
    QTest::newRow("turkish letters") << "istanbul ılık çiğ şöğüt" << "İSTANBUL ILIK ÇİĞ ŞÖĞÜT";
    // Letters the mapping does not know pass through unchanged. QString::toUpper would give É here
    // and turn ß into SS, which also makes the text longer.
    QTest::newRow("outside the table") << "é â î ß 123-./" << "é â î ß 123-./";
    QTest::newRow("capitals stay") << "I İ ABC Ç" << "I İ ABC Ç";
    QTest::newRow("ascii") << "abc xyz" << "ABC XYZ";
    QTest::newRow("empty") << "" << "";
}

void TestFonksiyonlar::upperCase()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(TrUpperCase(in), out);
    // The empty row has no first character, so indexing it would be out of range; the
    // one-character function is checked for the other rows alone.
    if (!in.isEmpty())
        QCOMPARE(TrUpCase(in[0]), out[0]);
}

// The width is an exact length and not a minimum: short numbers get zeros in front, long ones lose
// digits at the end.
void TestFonksiyonlar::padding_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("w");
    QTest::addColumn<QString>("out");
    QTest::newRow("padded") << 42 << 6 << "000042";
    // Seven digits in six places keep the first six, so the final 7 is lost and the result names
    // another number.
    QTest::newRow("cut to the leading digits") << 1234567 << 6 << "123456";
    QTest::newRow("exact width") << 123456 << 6 << "123456";
    QTest::newRow("zero width") << 5 << 0 << "";
}

void TestFonksiyonlar::padding()
{
    QFETCH(int, n);
    QFETCH(int, w);
    QFETCH(QString, out);
    QCOMPARE(SayiSifirDoldur(n, w), out);
    // The text version must agree with the integer version for the same digits, cut and zero width
    // included.
    QCOMPARE(MetinSifirDoldur(QString::number(n), w), out);
}

// The number is padded to at least six digits, and unlike in the padding rows a longer one is not
// cut to six. The first form is limited to 16 characters in total, the reference is not.
void TestFonksiyonlar::documentNumbers_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("evrak");
    QTest::addColumn<QString>("referans");
    QTest::newRow("small") << 2024 << 15 << "2024/000015" << "VLQ-2024-000015";
    QTest::newRow("seven digits kept") << 2024 << 1234567 << "2024/1234567" << "VLQ-2024-1234567";
    // The whole text would be 123456789/1234567890, 20 characters. Keeping 16 leaves the ten up to
    // the slash and six digits of the second number, while the 24 characters of the reference stay
    // whole.
    QTest::newRow("cut after 16") << 123456789 << 1234567890 << "123456789/123456" << "VLQ-123456789-1234567890";
    QTest::newRow("reference example") << 2024 << 7 << "2024/000007" << "VLQ-2024-000007";
}

void TestFonksiyonlar::documentNumbers()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, evrak);
    QFETCH(QString, referans);
    QCOMPARE(EvrakNoFormatla(a, b), evrak);
    QCOMPARE(EvrakNoFormatla2(a, b), evrak);
    QCOMPARE(ReferansNoOlustur(a, b), referans);
}

void TestFonksiyonlar::guidAndDates()
{
    const QUuid g(QStringLiteral("{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"));
    // The digits follow the order of the written GUID, beginning 3F2504E0, and not the
    // byte-swapped order in which the first fields may lie in memory. Braces and hyphens go,
    // letters become capitals.
    QCOMPARE(GuidToHex32(g), QStringLiteral("3F2504E04F8911D39A0C0305E82C3301"));
    QCOMPARE(GuidToHex32(QUuid::createUuid()).size(), 32);

    // Eight bare digits gain hyphens and a midnight time. A text that already has hyphens comes
    // back as it is, without a time, and an empty one stays empty.
    QCOMPARE(TarihXmlFormat(QStringLiteral("20240131")), QStringLiteral("2024-01-31T00:00:00"));
    QCOMPARE(TarihXmlFormat(QStringLiteral("2024-01-31")), QStringLiteral("2024-01-31"));
    QCOMPARE(TarihXmlFormat(QString()), QString());
}

// The end day is included by asking for less than midnight of the day after it. A time such as
// 2024-03-07 18:30 therefore still falls in the range that ends on the 7th, which a comparison
// with the end day's own midnight would miss.
void TestFonksiyonlar::dayRange_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("condition");
    QTest::newRow("three days") << QDate(2024, 3, 5) << QDate(2024, 3, 7)
                                << "(KURTARIHI >= {ts '2024-03-05 00:00:00'} AND KURTARIHI < {ts '2024-03-08 00:00:00'})";
    QTest::newRow("one day") << QDate(2024, 3, 5) << QDate(2024, 3, 5)
                             << "(KURTARIHI >= {ts '2024-03-05 00:00:00'} AND KURTARIHI < {ts '2024-03-06 00:00:00'})";
    // The day after the end must come from the calendar and not from adding one to the day number:
    // 29 February leads to 1 March, and the next row crosses into a new year.
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QDate(2024, 2, 29)
                              << "(KURTARIHI >= {ts '2024-02-29 00:00:00'} AND KURTARIHI < {ts '2024-03-01 00:00:00'})";
    QTest::newRow("year end") << QDate(2024, 12, 31) << QDate(2024, 12, 31)
                              << "(KURTARIHI >= {ts '2024-12-31 00:00:00'} AND KURTARIHI < {ts '2025-01-01 00:00:00'})";
    // The timestamp escape takes a year of four digits, so 812 has to be written as 0812.
    QTest::newRow("year padded") << QDate(812, 1, 2) << QDate(812, 1, 2)
                                 << "(KURTARIHI >= {ts '0812-01-02 00:00:00'} AND KURTARIHI < {ts '0812-01-03 00:00:00'})";
}

void TestFonksiyonlar::dayRange()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, condition);
    QCOMPARE(TarihAraligiSql(QStringLiteral("KURTARIHI"), start, end), condition);
}

// The groups take 2, 1, 5 and 3 characters. A dot is written when the group after it has at least
// one character, so a short code ends in a partial group and never in a dot.
void TestFonksiyonlar::lineCodes_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("eleven") << "abcdefghijk" << "ab.c.defgh.ijk";
    // The groups use up eleven characters and the twelfth is dropped: 87, 0, 32319, 100.
    QTest::newRow("twelve digits") << "870323191000" << "87.0.32319.100";
    // A lone character gives nothing, although later groups may be partial: the first group needs
    // both of its characters.
    QTest::newRow("one") << "a" << "";
    QTest::newRow("two") << "ab" << "ab";
    QTest::newRow("three") << "abc" << "ab.c";
    QTest::newRow("six") << "abcdef" << "ab.c.def";
    QTest::newRow("nine") << "abcdefghi" << "ab.c.defgh.i";
}

void TestFonksiyonlar::lineCodes()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(SatirKoduFormatla(in), out);
    // Does not depend on the row and so repeats for each one. The result is the input of the
    // twelve-digit row, the form SatirKoduFormatla takes.
    QCOMPARE(NoktalariSil(QStringLiteral("8703.23.19.10.00")), QStringLiteral("870323191000"));
}

// Two separate ways lead to true: a listed tariff origin by itself, or a listed origin together
// with a reference that is not blank.
void TestFonksiyonlar::countryList_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("tariffOrigin");
    QTest::addColumn<bool>("out");
    QTest::newRow("tariff origin listed") << "" << "001" << "072" << true;
    QTest::newRow("origin listed, reference") << "ABC" << "666" << "001" << true;
    // Differs from the row above in the reference alone. Three spaces count as no reference, so a
    // plain test for empty text would wrongly pass it.
    QTest::newRow("origin listed, blank reference") << "   " << "666" << "001" << false;
    // Codes are compared as text, so 72 is not 072 and the zeros must survive on the way here.
    QTest::newRow("leading zero missing") << "" << "001" << "72" << false;
    QTest::newRow("nothing listed") << "ABC" << "400" << "052" << false;
}

void TestFonksiyonlar::countryList()
{
    QFETCH(QString, ref);
    QFETCH(QString, origin);
    QFETCH(QString, tariffOrigin);
    QFETCH(bool, out);
    QCOMPARE(UlkeListesiKontrol(ref, origin, tariffOrigin), out);
}

// Two conditions must both hold: one of the two origins is 400, and the code begins with a listed
// prefix.
void TestFonksiyonlar::usTariffList_data()
{
    QTest::addColumn<QString>("gtip");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("tariffOrigin");
    QTest::addColumn<bool>("out");
    QTest::newRow("car, origin 400") << "8703.23.19.10.00" << "400" << "052" << true;
    QTest::newRow("car, tariff origin 400") << "8703.23.19.10.00" << "052" << "400" << true;
    QTest::newRow("car, other origins") << "8703.23.19.10.00" << "052" << "052" << false;
    QTest::newRow("dotted prefix") << "2106.90.92.00.00" << "400" << "" << true;
    // The same digits as the row above without dots. The comparison is on the text as given, so a
    // prefix that holds a dot cannot match.
    QTest::newRow("undotted code misses dotted prefix") << "210690920000" << "400" << "" << false;
    QTest::newRow("unlisted heading") << "2106.10.00.00.00" << "400" << "" << false;
}

void TestFonksiyonlar::usTariffList()
{
    QFETCH(QString, gtip);
    QFETCH(QString, origin);
    QFETCH(QString, tariffOrigin);
    QFETCH(bool, out);
    QCOMPARE(AbdGtipKontrol(gtip, origin, tariffOrigin), out);
}

// The comma is the decimal sign and a dot is accepted as a group separator before three digits.
// Refused texts must also return 0, since the value is compared in those rows too.
void TestFonksiyonlar::turkishNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("grouped") << "1.234,56" << true << 1234.56;
    QTest::newRow("plain") << "1234,5" << true << 1234.5;
    QTest::newRow("negative") << "-0,25" << true << -0.25;
    QTest::newRow("integer") << "42" << true << 42.0;
    // Dropping the dot would read this as 123456, a hundred times too much, so a dot without three
    // digits after it refuses the whole text.
    QTest::newRow("dot decimal refused") << "1234.56" << false << 0.0;
    QTest::newRow("text") << "abc" << false << 0.0;
    QTest::newRow("comma first") << ",5" << true << 0.5;
    QTest::newRow("comma last") << "+12," << true << 12.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    // Digits may be missing on one side of the comma, as in the rows ",5" and "+12,", but not on
    // both.
    QTest::newRow("comma alone") << "," << false << 0.0;
    QTest::newRow("blanks around") << " 18 " << true << 18.0;
    QTest::newRow("english decimal") << "1.5" << false << 0.0;
}

void TestFonksiyonlar::gridAmounts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("grouped, rounded to two") << 1234567.5679 << "1.234.567,57";
    QTest::newRow("trailing zeros dropped") << 12.5 << "12,5";
    QTest::newRow("whole") << 1000.0 << "1.000";
    QTest::newRow("zero is empty") << 0.0 << "";
    // The zero before the comma is left out. parseNumber reads this form back, see its "comma
    // first" row.
    QTest::newRow("no leading zero") << 0.5 << ",5";
    QTest::newRow("negative") << -9876.54 << "-9.876,54";
}

void TestFonksiyonlar::gridAmounts()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(TrFormat::amount(value), shown);
}

void TestFonksiyonlar::turkishNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Starts as the opposite of what is expected, so a parser that never sets the flag fails the
    // check below.
    bool good = !ok;
    QCOMPARE(TrFormat::parseNumber(text, &good), value);
    QCOMPARE(good, ok);
    // No group dot here, whereas TrFormat::amount would write one: the two formats are not
    // interchangeable.
    QCOMPARE(TrFormat::number(1234.5), QStringLiteral("1234,5"));
    QCOMPARE(TrFormat::parseDate(QStringLiteral("31.01.2024")), QDate(2024, 1, 31));
    QCOMPARE(TrFormat::date(QDate(2024, 1, 5)), QStringLiteral("05.01.2024"));
}

// Results are rounded to two decimals, and an exact half goes to the even digit: 10.125 to 10.12,
// 10.375 to 10.38.
void TestFonksiyonlar::moneyRounding_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("quotient");
    QTest::newRow("half down to even") << "10.125" << 1.0 << "10.12" << "10.12";
    QTest::newRow("half up to even") << "10.375" << 1.0 << "10.38" << "10.38";
    QTest::newRow("decimal rate") << "100" << 32.1567 << "3215.67" << "3.11";
    // 0.5 times 0.01 is 0.005, a tie that goes to 0.00. The double nearest to 0.01 lies slightly
    // above it, so a product worked out from the binary value would pass the tie and give 0.01.
    QTest::newRow("tie through a rate") << "0.5" << 0.01 << "0.00" << "50.00";
    QTest::newRow("lira of old lira") << "1000000" << 0.000001 << "1.00" << "1000000000000.00";
    QTest::newRow("negative tie") << "-0.125" << 1.0 << "-0.12" << "-0.12";
    // A zero rate gives a zero quotient; callers get no error to react to.
    QTest::newRow("zero rate") << "5" << 0.0 << "0.00" << "0.00";
}

void TestFonksiyonlar::moneyRounding()
{
    QFETCH(QString, amount);
    QFETCH(double, rate);
    QFETCH(QString, product);
    QFETCH(QString, quotient);
    const Money m = Money::fromText(amount);
    QCOMPARE(m.mulR2(rate).toString(2), product);
    QCOMPARE(m.divR2(rate).toString(2), quotient);
    // An amount must survive the way through a double and back unchanged.
    QCOMPARE(Money::fromDouble(m.toDouble()), m);
}

void TestFonksiyonlar::moneyExtremesToText()
{
    // The raw integer counts ten-thousandths. The minimum has no positive counterpart in 64 bits,
    // so a toString that simply negated it would overflow.
    const Money smallest = Money::fromRaw(std::numeric_limits<std::int64_t>::min());
    const Money largest = Money::fromRaw(std::numeric_limits<std::int64_t>::max());
    QCOMPARE(smallest.toString(4), QStringLiteral("-922337203685477.5808"));
    QCOMPARE(largest.toString(4), QStringLiteral("922337203685477.5807"));
    // The fraction .5808 rounds the last whole digit from 7 to 8, away from zero because it is
    // more than a half.
    QCOMPARE(smallest.toString(0), QStringLiteral("-922337203685478"));
}

// No widget is used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestFonksiyonlar)
// A double read from the database becomes the amount its shortest decimal
// form names, rounded half to even at four decimals; amounts of up to four
// decimals take a shorter road that must give the same.
void TestFonksiyonlar::moneyOfADoubleIsItsShortestDecimal()
{
    // The reference road: to_chars without a precision gives the fewest digits that read back as
    // the same double. It writes no closing NUL, hence the explicit length.
    auto viaText = [](double v) {
        char buf[400];
        const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
        return Money::fromText(QString::fromLatin1(buf, end - buf));
    };
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // Includes ties at the fourth decimal: 0.00005 goes to 0, while 0.00015 and 0.00025 both go to
    // 0.0002. 1e15 + 0.5 and 4503599627370495.5 exceed the largest Money, so for them the check
    // asks just that both roads agree.
    QList<double> values = {0.1, 0.2, 0.3, 0.1 + 0.2, 1.005, 2.675, 0.00005, 0.00015, 0.00025, -0.00005, 12345.6789,
                            -12345.6789, 99999999999.9999, 100000000000.0001, 1e11, 1e15 + 0.5, 4503599627370495.5,
                            123456789.12345, 0.0001, -0.0001, 1e-9, 5e-5, 1.23e-3};
    for (int i = 0; i < 200000; ++i) {
        const int decimals = int(random() % 7);
        const double magnitude = std::pow(10.0, double(random() % 13));
        // With two decimals and magnitude 1000, whole is 0 to 100000 and v reaches 1000.00. The
        // largest bound is 10^12 times 10^6, which still fits 64 bits.
        const double whole = double(random() % std::uint64_t(magnitude * std::pow(10.0, decimals) + 1));
        const double v = whole / std::pow(10.0, decimals) * (random() % 2 ? 1 : -1);
        // The product and the quotient usually bring long decimal tails, which the shorter road
        // cannot take.
        values << v << v * 1.1 << v / 3;
    }
    for (double v : std::as_const(values)) {
        // A value printed with 17 significant digits identifies the double exactly, so the failing
        // case can be rebuilt from the message.
        if (Money::fromDouble(v) != viaText(v))
            QFAIL(qPrintable(QStringLiteral("%1: %2, not %3").arg(v, 0, 'g', 17).arg(Money::fromDouble(v).toString(4),
                                                                                    viaText(v).toString(4))));
    }
}

#include "tst_fonksiyonlar.moc"
