// The distribution arithmetic: FOB difference and weights over an invoice's
// lines, a document's amount over several invoices.

#include "invoices/distribution.h"

#include <QTest>

using namespace Distribution;

namespace {
// "600;300" -> amounts
QList<Money> list(const QString &text)
{
    // Empty parts are skipped, so an empty text gives an empty list and not one zero amount. The
    // "no invoices" row of shares_data() depends on this.
    QList<Money> r;
    for (const QString &s : text.split(u';', Qt::SkipEmptyParts))
        r << Money::fromText(s);
    return r;
}
// Four decimals, because weights and remainders go below a cent; two would hide the 0.0001 cases.
QString text(const QList<Money> &values)
{
    QStringList r;
    for (const Money &m : values)
        r << m.toString(4);
    return r.join(u';');
}
Money m(const char *s) { return Money::fromText(QString::fromLatin1(s)); }
} // namespace

// Plain calls on amounts, with neither database nor window. The data rows sit on the limits where
// the outcome or the rounding changes, so a changed figure here means invoices would be
// distributed differently.
class TestDistribution : public QObject {
    Q_OBJECT
private slots:
    void fob_data();
    void fob();
    void weights_data();
    void weights();
    void shares_data();
    void shares();
    void prorationIsExact_data();
    void prorationIsExact();
};

// "remainder" is what the last line takes on top of its rounded part so that the lines meet the
// total. It is already contained in the last figure of "expected".
void TestDistribution::fob_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("gross");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("remainder");
    const int done = int(Outcome::Done), no = int(Outcome::NotNeeded), refused = int(Outcome::Refused);
    // The difference of 100 is spread 600 to 300, which adds 66.67 and 33.33.
    QTest::newRow("two lines, no remainder") << "600;300" << "1000" << done << "666.6700;333.3300" << "0.0000";
    QTest::newRow("three equal lines, last takes 0.01")
        << "300;300;300" << "1000" << done << "333.3300;333.3300;333.3400" << "0.0100";
    // 901 less 900.01 is exactly 0.99, the largest difference that is still left alone.
    QTest::newRow("difference exactly 0.99 is not spread") << "600;300.01" << "901" << no << "" << "0.0000";
    // The difference 0.9901 goes out in cents as 0.66 and 0.33. That makes 600.66 and 300.3399,
    // which is 0.0001 short of 901, and the last line takes it.
    QTest::newRow("difference 0.9901 is spread") << "600;300.0099" << "901" << done << "600.6600;300.3400" << "0.0001";
    QTest::newRow("negative difference") << "600;500" << "1000" << no << "" << "0.0000";
    QTest::newRow("lines below the goods amount") << "500;300" << "1000" << done << "625.0000;375.0000" << "0.0000";
    QTest::newRow("lines without amounts refused") << "0;0" << "1000" << refused << "" << "0.0000";
}

void TestDistribution::fob()
{
    QFETCH(QString, lines);
    QFETCH(QString, gross);
    QFETCH(int, outcome);
    QFETCH(QString, expected);
    QFETCH(QString, remainder);
    const FobResult r = Distribution::fob(list(lines), Money::fromText(gross));
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(text(r.amounts), expected);
    QCOMPARE(r.remainder.toString(4), remainder);
    if (r.outcome == Outcome::Done) // the lines add up to the FOB total
        QCOMPARE(sum(r.amounts), Money::fromText(gross));
    if (r.outcome == Outcome::Refused)
        QCOMPARE(r.error, QStringLiteral("HATA: Fatura kalemlerinin tutar toplamı sıfır olduğundan dağıtım oranı hesaplanamaz!"));
}

// Rows come back only when the weights are recomputed; for the other outcomes the result lists are
// empty.
void TestDistribution::weights_data()
{
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("header"); // gross;net;FOB total
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("newGross");
    QTest::addColumn<QString>("newNet");
    const int done = int(Outcome::Done), no = int(Outcome::NotNeeded), refused = int(Outcome::Refused);
    // 60.004 and 40 make 100.004, which is 100.00 in cents and so agrees with the header.
    QTest::newRow("sums agree in cents: untouched")
        << "600;400" << "60.004;40" << "50;30" << "100;80;1000" << no << "" << "";
    // The net weights add up to 70 against 80 in the header. Each line then gets its part of the
    // FOB total: 600 of 1000 gives 60 gross and 48 net.
    QTest::newRow("only the net differs: both recomputed")
        << "600;400" << "60;40" << "50;20" << "100;80;1000" << done << "60.0000;40.0000" << "48.0000;32.0000";
    // Three times 3.3333 lacks 0.0001 of 10, which the last line takes. Three times 1.6667 is
    // 5.0001, and this excess stays.
    QTest::newRow("thirds: gross remainder to the last line, net excess stays")
        << "1;1;1" << "0;0;0" << "0;0;0" << "10;5;3" << done << "3.3333;3.3333;3.3334" << "1.6667;1.6667;1.6667";
    // The divisor is the header's FOB total and not the sum of the lines. With lines of 1200
    // against 1000, each gets 60 and the gross comes to 120, above the 100 of the header.
    QTest::newRow("negative remainder is not corrected")
        << "600;600" << "0;0" << "0;0" << "100;50;1000" << done << "60.0000;60.0000" << "30.0000;30.0000";
    QTest::newRow("zero FOB total refused") << "600;400" << "0;0" << "0;0" << "100;80;0" << refused << "" << "";
}

void TestDistribution::weights()
{
    QFETCH(QString, amounts);
    QFETCH(QString, gross);
    QFETCH(QString, net);
    QFETCH(QString, header);
    QFETCH(int, outcome);
    QFETCH(QString, newGross);
    QFETCH(QString, newNet);
    // The header text holds gross, net and FOB total in this order, and the call below passes them
    // on by position.
    const QList<Money> h = list(header);
    const WeightResult r = Distribution::weights(list(amounts), list(gross), list(net), h[0], h[1], h[2]);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(text(r.gross), newGross);
    QCOMPARE(text(r.net), newNet);
    if (r.outcome == Outcome::Refused)
        QCOMPARE(r.error, QStringLiteral("HATA: Fatura toplam tutarı (FOB) sıfır olduğundan ağırlık oranı hesaplanamaz!"));
}

void TestDistribution::shares_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("bases");
    QTest::addColumn<QString>("expected");
    QTest::newRow("insurance over three equal values: last takes the remainder")
        << "100" << "500;500;500" << "33.3300;33.3300;33.3400";
    QTest::newRow("freight by weight 100 kg and 200 kg") << "300" << "100;200" << "100.0000;200.0000";
    // A quarter of 0.10 is 0.025, which rounds to 0.02 twice. The last share is what is left,
    // 0.06, and not its own rounded part of 0.05.
    QTest::newRow("half cent goes to the even cent") << "0.1" << "1;1;2" << "0.0200;0.0200;0.0600";
    QTest::newRow("one invoice takes all") << "123.45" << "7" << "123.4500";
    // A zero base is refused only when the whole total is zero; among others it simply gets
    // nothing.
    QTest::newRow("zero base among others") << "90" << "0;30;60" << "0.0000;30.0000;60.0000";
    QTest::newRow("zero total refused") << "90" << "0;0" << "";
    QTest::newRow("no invoices refused") << "90" << "" << "";
}

void TestDistribution::shares()
{
    QFETCH(QString, amount);
    QFETCH(QString, bases);
    QFETCH(QString, expected);
    // The caller supplies the text of the refusal, and it has to come back unchanged in the
    // result.
    const ShareResult r = Distribution::shares(Money::fromText(amount), list(bases), QStringLiteral("sıfır"));
    QCOMPARE(text(r.shares), expected);
    if (expected.isEmpty()) {
        QCOMPARE(int(r.outcome), int(Outcome::Refused));
        QCOMPARE(r.error, QStringLiteral("sıfır"));
    } else {
        QCOMPARE(sum(r.shares), Money::fromText(amount)); // always adds up
    }
}

// "cents" and "four" are a * b / c rounded to two and to four decimals.
void TestDistribution::prorationIsExact_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("cents");
    QTest::addColumn<QString>("four");
    // This row and the next are both ties at half a cent: 0.125 goes down to 0.12 and 0.135 up to
    // 0.14, each to the even cent. Rounding ties upwards would break the first.
    QTest::newRow("tie to even cent down") << "0.125" << "1" << "1" << "0.1200" << "0.1250";
    QTest::newRow("tie to even cent up") << "0.135" << "1" << "1" << "0.1400" << "0.1350";
    QTest::newRow("third") << "100" << "1" << "3" << "33.3300" << "33.3333";
    QTest::newRow("negative") << "-100" << "2" << "3" << "-66.6700" << "-66.6667";
    // Division by zero gives zero and no failure, so a caller that must refuse it has to test the
    // divisor itself.
    QTest::newRow("divisor zero") << "100" << "1" << "0" << "0.0000" << "0.0000";
}

void TestDistribution::prorationIsExact()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, cents);
    QFETCH(QString, four);
    QCOMPARE(prorateR2(Money::fromText(a), Money::fromText(b), Money::fromText(c)).toString(4), cents);
    QCOMPARE(prorate4(Money::fromText(a), Money::fromText(b), Money::fromText(c)).toString(4), four);
    // The factor is a plain double here: 2.5 times 0.30001 is 0.750025, cut back to four decimals.
    // These two checks use no data column and repeat with each row.
    QCOMPARE(times4(m("2.5"), 0.30001).toString(4), QStringLiteral("0.7500"));
    QCOMPARE(times4(m("3"), 1.25).toString(4), QStringLiteral("3.7500"));
}

// The guiless main creates no QApplication, so a widget cannot be used in this test.
QTEST_GUILESS_MAIN(TestDistribution)
#include "tst_distribution.moc"
