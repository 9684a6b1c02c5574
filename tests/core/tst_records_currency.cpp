/*
 * Checks currency conversion and rate lookup against one KURLAR row with hand-picked rates. Both
 * test functions put that row into a fresh RecordsFixture through addRates before they call the
 * code under test. convert runs once per row of convert_data and compares the return value, three
 * amounts and the dialog texts, while rates calls the lookup directly and reuses its output
 * variables between calls.
 */
#include "core/records/records.h"
#include "tests/support/fixture_records.h"
#include "tests/support/scriptedports.h"

#include <QTest>

class TestRecordsCurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convert_data();
    void convert();
    void rates();
};

namespace {
const QDate Day(2024, 3, 5);
const QString ZeroRate = QStringLiteral("Döviz kuru hatalı yada girilmemiş! Lütfen düzeltin...");

void addRates(RecordsFixture &f)
{
    // The row is stamped 15:30 but looked up by the plain date, so the time of day must not
    // matter. Where SATIS and ALIS are both given they differ, so a mix-up shows.
    f.add("KURLAR", {{"KURTARIHI", QDateTime(Day, QTime(15, 30))}, {"SATIS01", 32.1567}, {"ALIS01", 32.0},
                     {"SATIS12", 35.0}, {"ALIS12", 34.5}, {"SATIS19", 2.0}, {"SATIS17", 5.0}, {"ALIS17", 4.0}, {"SATIS04", 0}});
}
} // namespace

void TestRecordsCurrency::convert_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("result");
    QTest::addColumn<double>("lira");
    QTest::addColumn<double>("usd");
    QTest::addColumn<double>("eur");
    QTest::addColumn<QString>("shown");
    QTest::newRow("USD at the selling rate") << "IM" << "USD" << Day << 100.0 << true << 3215.67 << 100.0 << 91.88 << "";
    QTest::newRow("half cent down to even") << "IM" << "TRY" << Day << 10.125 << true << 10.12 << 0.31 << 0.29 << "";
    QTest::newRow("half cent up to even") << "IM" << "TRY" << Day << 10.375 << true << 10.38 << 0.32 << 0.30 << "";
    // The double nearest to 2.675 lies just below the tie, so rounding the binary value would give
    // 2.67. The tie has to be seen in decimal, where 2.68 is the even neighbour.
    QTest::newRow("decimal tie that a double misses") << "IM" << "TRY" << Day << 2.675 << true << 2.68 << 0.08 << 0.08 << "";
    QTest::newRow("ITL divided by 100") << "DEFAULT" << "ITL" << Day << 5000.0 << true << 100.0 << 3.11 << 2.86 << "";
    QTest::newRow("TRL") << "IM" << "TRL" << Day << 1000000.0 << true << 1.0 << 0.03 << 0.03 << "";
    // EX takes the ALIS columns throughout: 10 * 4.0 = 40 lira, 40 / 32.0 = 1.25 and 40 / 34.5 =
    // 1.159, rounded to 1.16.
    QTest::newRow("FFR uses the FRF column") << "EX" << "FFR" << Day << 10.0 << true << 40.0 << 1.25 << 1.16 << "";
    QTest::newRow("no rate row") << "IM" << "EUR" << Day.addDays(1) << 50.0 << false << 50.0 << 0.0 << 50.0 << "";
    QTest::newRow("invalid code") << "IM" << "XYZ" << Day << 7.0 << false << 7.0 << 0.0 << 0.0 << "";
    QTest::newRow("lower case is invalid") << "IM" << "usd" << Day << 7.0 << false << 7.0 << 0.0 << 0.0 << "";
    QTest::newRow("zero rate of a valid currency") << "IM" << "GBP" << Day << 7.0 << false << 0.0 << 0.0 << 0.0 << ZeroRate;
}

void TestRecordsCurrency::convert()
{
    QFETCH(QString, type);
    QFETCH(QString, code);
    QFETCH(QDate, date);
    QFETCH(double, amount);
    QFETCH(bool, result);
    QFETCH(double, lira);
    QFETCH(double, usd);
    QFETCH(double, eur);
    QFETCH(QString, shown);
    ScriptedPorts ports;
    RecordsFixture f;
    addRates(f);
    // No row expects -1 cent, so an output that the conversion leaves unwritten fails the
    // comparison.
    Currency l = Money::fromCents(-1), u = l, e = l;
    QCOMPARE(DovizCevir2(type, code, l, date, Money::fromDouble(amount), u, e), result);
    QCOMPARE(l, Money::fromDouble(lira));
    QCOMPARE(u, Money::fromDouble(usd));
    QCOMPARE(e, Money::fromDouble(eur));
    QCOMPARE(ports.dialogs->texts(), shown.isEmpty() ? QStringList() : QStringList{shown});
}

void TestRecordsCurrency::rates()
{
    RecordsFixture f;
    addRates(f);
    double rate = 0, buying = 0, usd = 0, eur = 0;
    bool valid = false;
    QVERIFY(DovizKurlariGetir2(QStringLiteral("EX"), QStringLiteral("EUR"), rate, Day, buying, usd, eur, valid));
    QVERIFY(valid);
    QCOMPARE(rate, 34.5);
    QCOMPARE(buying, 34.5);
    QCOMPARE(usd, 32.0);
    QCOMPARE(eur, 34.5);

    // An unknown type still succeeds: rate falls back to 1 and usd to 0, but buying is read from
    // ALIS01.
    QVERIFY(DovizKurlariGetir2(QStringLiteral("XX"), QStringLiteral("USD"), rate, Day, buying, usd, eur, valid));
    QCOMPARE(rate, 1.0);
    QCOMPARE(usd, 0.0);
    QCOMPARE(buying, 32.0);

    // Without a row for the day, rate is reset to 1 while buying keeps what the caller had in it.
    buying = 9;
    QVERIFY(!DovizKurlariGetir2(QStringLiteral("IM"), QStringLiteral("USD"), rate, Day.addDays(-1), buying, usd, eur, valid));
    QCOMPARE(rate, 1.0);
    QCOMPARE(buying, 9.0);
    QVERIFY(DovizKoduGecerli2(QStringLiteral("YTL")));
    QVERIFY(DovizKoduGecerli2(QStringLiteral("NGN")));
    QVERIFY(!DovizKoduGecerli2(QStringLiteral("TL")));
}

QTEST_GUILESS_MAIN(TestRecordsCurrency)
#include "tst_records_currency.moc"
