/*
 * Checks the cipher at two levels: SifreleCoz, which puts a nine-digit prefix before the text and
 * drops it again when deciphering, and Cipher::transform, the keyed step beneath it, which takes
 * the counter period as an argument. The period and the prefix source are set through static calls
 * and outlive a test, so init() sets both again before each one. Tests that need a known prefix
 * install their own source.
 */
#include "core/cipher.h"

#include <QTest>

class TestCipher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Cipher::setCounterPeriod(12345); Cipher::setPrefixSource({}); }
    void roundTrip_data();
    void roundTrip();
    void samePlainTextEnciphersDifferently();
    void prefixIsNineDigitsPaddedOnTheRight();
    void charactersOutsideTheAlphabetStayInPlace();
    void shortCipherTextDeciphersToEmpty();
    void keyAndPeriodMatter();
};

void TestCipher::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("digits key") << "Gizli.Parola-1" << "482913";
    QTest::newRow("letters key") << "domain\\kullanici" << "QWER";
    QTest::newRow("empty key") << "abc ~ xyz" << "";
    QTest::newRow("empty text") << "" << "482913";
    QTest::newRow("whole alphabet") << [] {
        QString s;
        for (int c = 32; c <= 126; ++c)
            s += QChar(c);
        return s;
    }() << "ZZZZ";
    // 30000 characters against the period of 12345 set in init(), so the counter passes its period
    // twice within one text.
    QTest::newRow("long text over the period") << QString(30000, u'x') << "1";
}

void TestCipher::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    const QString enc = SifreleCoz(text, key, true);
    QCOMPARE(enc.size(), text.size() + 9);
    for (QChar c : enc)
        QVERIFY2(c.unicode() >= 32 && c.unicode() <= 126, "produced character outside blank..~");
    QCOMPARE(SifreleCoz(enc, key, false), text);
}

void TestCipher::samePlainTextEnciphersDifferently()
{
    quint32 n = 100;
    // The source counts up, so the two calls get prefixes made from 100 and 101: same key and
    // text, different cipher text. It holds n by reference; init() drops it before the next test.
    Cipher::setPrefixSource([&n] { return n++; });
    const QString a = SifreleCoz(QStringLiteral("parola"), QStringLiteral("123456"), true);
    const QString b = SifreleCoz(QStringLiteral("parola"), QStringLiteral("123456"), true);
    QVERIFY(a != b);
    QCOMPARE(SifreleCoz(a, QStringLiteral("123456"), false), QStringLiteral("parola"));
    QCOMPARE(SifreleCoz(b, QStringLiteral("123456"), false), QStringLiteral("parola"));
}

void TestCipher::prefixIsNineDigitsPaddedOnTheRight()
{
    // The prefix is the random number's text padded on the right with "0":
    // 42 gives "420000000". The transform is its own inverse, so applying it
    // to the cipher text shows the prefix.
    Cipher::setPrefixSource([] { return 42u; });
    const QString enc = SifreleCoz(QStringLiteral("x"), QStringLiteral("KEY"), true);
    QCOMPARE(Cipher::transform(enc, QStringLiteral("KEY"), 12345), QStringLiteral("420000000x"));
}

void TestCipher::charactersOutsideTheAlphabetStayInPlace()
{
    const QString key = QStringLiteral("654321");
    const QString plain = QStringLiteral("ab\tcd\u00e7e");
    const QString enc = Cipher::transform(plain, key, 12345);
    QCOMPARE(enc.at(2), QChar(u'\t'));
    QCOMPARE(enc.at(5), QChar(u'\u00e7'));
    // The others are enciphered as if the two were absent.
    const QString without = Cipher::transform(QStringLiteral("abcde"), key, 12345);
    // With both removed, the five left equal "abcde" enciphered alone, so a skipped character must
    // not advance the cipher's state.
    QCOMPARE(QString(enc).remove(u'\t').remove(QChar(u'\u00e7')), without);
    QCOMPARE(Cipher::transform(enc, key, 12345), plain);
}

void TestCipher::shortCipherTextDeciphersToEmpty()
{
    // Eight characters cannot hold the nine-digit prefix, so the answer is empty.
    QCOMPARE(SifreleCoz(QStringLiteral("12345678"), QStringLiteral("K"), false), QString());
    QCOMPARE(SifreleCoz(QString(), QStringLiteral("K"), false), QString());
}

void TestCipher::keyAndPeriodMatter()
{
    const QString enc = SifreleCoz(QStringLiteral("parola123"), QStringLiteral("111111"), true);
    QVERIFY(SifreleCoz(enc, QStringLiteral("111112"), false) != QStringLiteral("parola123"));
    // A period shorter than the text changes the states after it.
    const QString t = QString(40, u'a');
    // 40 characters run past a period of 10 but stay below 12345.
    QVERIFY(Cipher::transform(t, QStringLiteral("K"), 10) != Cipher::transform(t, QStringLiteral("K"), 12345));
}

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
