/*
 * Checks the record rules with data-driven Qt tests: a _data slot fills a table of named rows, and
 * the slot it is named after runs once for each row, fetches the columns by name and compares
 * exactly. Rows therefore hold literal inputs and the literal results the rules must give. The
 * slots that come without a table check fixed values directly. The XML cases work on a file in a
 * temporary directory, because the function takes a path and changes the file in place. The slots
 * share no state, so a row can be added or run alone.
 */
#include "core/records/rules.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

class TestRecordsRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rejimKoduDuzelt_data();
    void rejimKoduDuzelt();
    void muafiyetKoduKontrol_data();
    void muafiyetKoduKontrol();
    void gtipFormatla_data();
    void gtipFormatla();
    void etiketler_data();
    void etiketler();
    void listedeVar_data();
    void listedeVar();
    void metindenTarih_data();
    void metindenTarih();
    void numbers();
    void xmlBaslikEkle_data();
    void xmlBaslikEkle();
    void xmlBaslikEkleMissingFile();
};

void TestRecordsRules::rejimKoduDuzelt_data()
{
    // Column names and types must match the QFETCH calls in rejimKoduDuzelt(), because a mismatch
    // shows up only when the test runs.
    QTest::addColumn<QString>("regime");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("e");
    QTest::addColumn<QString>("result");
    // The last two digits survive here: 5171 becomes 4071. With the same K, 6121 further down
    // loses them and becomes 4000.
    QTest::newRow("5171 KITH: rule 3 then 4") << "5171" << "KITH" << "" << "4071";
    QTest::newRow("4000 exempt K") << "4000" << "YTTSV" << "" << "4200";
    // A K of one blank counts as no K, and an exempt code in E alone does not turn 4000 into 4200.
    QTest::newRow("4000 blank K, exempt E") << "4000" << " " << "YTTSV" << "4000";
    QTest::newRow("4000 K with blanks trimmed") << "4000" << " OHAL " << "" << "4200";
    // This row and the next differ only in E: YTTSV leads to 4200, YTTS2 to 4000.
    QTest::newRow("5300 KITH YTTSV") << "5300" << "KITH" << "YTTSV" << "4200";
    QTest::newRow("5300 KITH other E") << "5300" << "KITH" << "YTTS2" << "4000";
    QTest::newRow("2100 KIHR") << "2100" << "KIHR" << "" << "1000";
    QTest::newRow("3151 GIHR") << "3151" << "GIHR" << "" << "2300";
    QTest::newRow("3151 KIHR") << "3151" << "KIHR" << "" << "1000";
    // Only the first pair of digits is replaced, so 5321 gives 1021, while 3151 with the same K
    // gives 1000.
    QTest::newRow("5321 KIHR only P1") << "5321" << "KIHR" << "" << "1021";
    QTest::newRow("6121 KITH") << "6121" << "KITH" << "" << "4000";
    QTest::newRow("10721 KIHR") << "10721" << "KIHR" << "" << "1000";
    // A lower-case K matches no rule, and the regime comes back unchanged.
    QTest::newRow("K compared exactly") << "5171" << "kith" << "" << "5171";
    QTest::newRow("no rule") << "4000" << "" << "" << "4000";
}

void TestRecordsRules::rejimKoduDuzelt()
{
    QFETCH(QString, regime);
    QFETCH(QString, k);
    QFETCH(QString, e);
    QFETCH(QString, result);
    QCOMPARE(RejimKoduDuzelt(regime, k, e), result);
}

void TestRecordsRules::muafiyetKoduKontrol_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("result");
    // One known code in either argument is enough, and an empty argument on the other side does no
    // harm.
    QTest::newRow("empty A, B OHAL") << "" << "OHAL" << true;
    QTest::newRow("lower case A") << "ohal" << "" << false;
    QTest::newRow("Turkish letters") << "İLAÇ2" << "" << true;
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("unknown codes") << "XYZ" << "GK6" << false;
}

void TestRecordsRules::muafiyetKoduKontrol()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, result);
    QCOMPARE(MuafiyetKoduKontrol(a, b), result);
}

void TestRecordsRules::gtipFormatla_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // Digits are grouped as 4.2.2.2.2. A started group is kept (87032 gives 8703.2), fewer than
    // four digits give an empty text, and digits after the twelfth are dropped.
    QTest::newRow("twelve digits") << "870323191000" << "8703.23.19.10.00";
    QTest::newRow("four") << "8703" << "8703";
    QTest::newRow("five") << "87032" << "8703.2";
    QTest::newRow("three") << "123" << "";
    QTest::newRow("beyond twelve dropped") << "87032319100099" << "8703.23.19.10.00";
}

void TestRecordsRules::gtipFormatla()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    QCOMPARE(GtipFormatla(code), result);
    // Taking the dots out again must give back the first twelve digits. For 87032319100099 that is
    // 870323191000; for 123 the three digits are too few and the expected text is empty.
    QCOMPARE(NoktalariSil2(GtipFormatla(code)), code.left(12).size() > 3 ? code.left(12) : QString());
}

void TestRecordsRules::etiketler_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    // The input is built with the writing function, so these rows also prove that EtiketDegerOku
    // reads what EtiketDegerYaz produces. The last row spells the form out by hand, with no tag
    // after the value.
    const QString t = EtiketDegerYaz(QStringLiteral("A"), QStringLiteral("1")) + EtiketDegerYaz(QStringLiteral("B"), QStringLiteral("22"));
    QTest::newRow("second tag") << t << "B" << "22";
    QTest::newRow("first tag") << t << "A" << "1";
    QTest::newRow("absent") << t << "C" << "";
    QTest::newRow("case-sensitive") << t << "b" << "";
    QTest::newRow("up to the end") << "#X#tail" << "X" << "tail";
}

void TestRecordsRules::etiketler()
{
    QFETCH(QString, tagged);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QCOMPARE(EtiketDegerOku(tagged, tag), value);
}

void TestRecordsRules::listedeVar_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("result");
    QTest::newRow("present") << "NCTS" << "TRIM;NCTS;" << true;
    QTest::newRow("case-insensitive") << "ncts" << "TRIM;NCTS;" << true;
    // An item counts only when a semicolon closes it, so whoever builds such a list must end the
    // last item with one too.
    QTest::newRow("last item without ;") << "NCTS" << "TRIM;NCTS" << false;
    QTest::newRow("empty list") << "NCTS" << "" << false;
    QTest::newRow("part of an item") << "NCT" << "TRIM;NCTS;" << false;
}

void TestRecordsRules::listedeVar()
{
    QFETCH(QString, item);
    QFETCH(QString, list);
    QFETCH(bool, result);
    QCOMPARE(ListedeVar(item, list), result);
}

void TestRecordsRules::metindenTarih_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QDateTime>("result");
    const QDateTime d(QDate(2024, 3, 15), QTime(0, 0));
    QTest::newRow("dots") << "15.03.2024" << d;
    QTest::newRow("slashes") << "15/03/2024" << d;
    QTest::newRow("dashes") << "15-03-2024" << d;
    QTest::newRow("digits") << "15032024" << d;
    // The time of day is dropped: 10:30:00 still gives midnight of that day.
    QTest::newRow("with a time") << "15.03.2024 10:30:00" << d;
    // Day and month need both digits. Text that cannot be read gives an invalid QDateTime, and two
    // invalid ones compare equal.
    QTest::newRow("day without its zero") << "1.3.2024" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("no such date") << "32.13.2024" << QDateTime();
    QTest::newRow("text") << "abc" << QDateTime();
}

void TestRecordsRules::metindenTarih()
{
    QFETCH(QString, cell);
    QFETCH(QDateTime, result);
    QCOMPARE(MetindenTarih(3, QStringLiteral("a"), QStringLiteral("b"), cell), result);
}

void TestRecordsRules::numbers()
{
    // The number is padded to six digits, so 7 becomes 000007. In the next check 65537 comes out
    // as 1, which is what remains after taking off 65536, and 1234567 keeps only its first six
    // digits.
    QCOMPARE(ReferansNoOlustur2(2024, 7), QStringLiteral("VLQ-2024-000007"));
    QCOMPARE(ReferansNoOlustur2(65537, 1234567), QStringLiteral("VLQ-1-123456"));
    // Here the number is padded to nine digits: 15 becomes 000000015 after the prefix and the
    // year.
    QCOMPARE(NoBirlestir(QStringLiteral("AB"), 2024, 15), QStringLiteral("AB2024000000015"));
}

namespace {

const QString XmlHeader = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");

// QStringEncoder writes no byte order mark unless asked to, so the mark is put in front by hand,
// and rows can leave it out.
QByteArray utf16le(const QString &text, bool bom = true)
{
    QStringEncoder encode(QStringEncoder::Utf16LE);
    const QByteArray bytes = encode(text);
    return (bom ? QByteArray("\xFF\xFE") : QByteArray()) + bytes;
}

} // namespace

void TestRecordsRules::xmlBaslikEkle_data()
{
    // The file's bytes and what it holds afterwards; an empty result: the
    // file stays exactly as it was.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("after");
    // The Turkish letters have different bytes in UTF-8, windows-1254 and UTF-16, so a file
    // decoded with the wrong encoding cannot produce the expected bytes.
    const QString body = QStringLiteral("<Kök a=\"ş\">İĞÜ ığü</Kök>");
    const QByteArray rewritten = utf16le(XmlHeader + QStringLiteral("\r\n") + body);

    QTest::newRow("UTF-16 with mark, no declaration") << utf16le(body) << true << rewritten;
    QStringEncoder bigEndian(QStringEncoder::Utf16BE);
    const QByteArray bodyBE = bigEndian(body);
    QTest::newRow("UTF-16 big-endian mark") << QByteArray("\xFE\xFF") + bodyBE << true << rewritten;
    QTest::newRow("UTF-16 without mark, other declaration")
        << utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n") + body, false) << true << rewritten;
    QTest::newRow("UTF-8 without mark") << body.toUtf8() << true << rewritten;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + body.toUtf8() << true << rewritten;
    // This is the same text as body in single bytes. It can only be read through its declaration,
    // which is then replaced together with its line break.
    QTest::newRow("declared windows-1254")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n<K\xF6k a=\"\xFE\">\xDD\xD0\xDC \xFD\xF0\xFC</K\xF6k>")
        << true << rewritten;
    QTest::newRow("declared standalone: one declaration")
        << (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") + body).toUtf8() << true
        << rewritten;
    QTest::newRow("empty") << QByteArray() << true << utf16le(XmlHeader + QStringLiteral("\r\n"));
    // A declaration that is already there is recognised in any case, and the file is then not
    // converted either: the UTF-8 row below keeps its encoding and its plain line feed.
    QTest::newRow("already there, upper case, UTF-16") << utf16le(XmlHeader.toUpper() + QStringLiteral("\r\n") + body)
                                                       << true << QByteArray();
    QTest::newRow("already there, UTF-8") << (XmlHeader + QStringLiteral("\n") + body).toUtf8() << true << QByteArray();
    // From here on the text cannot be decoded. The call must return false and leave the bytes
    // alone.
    QTest::newRow("not UTF-8 and nothing declared") << QByteArray("<K\xF6k>\xFE</K\xF6k>") << false << QByteArray();
    QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-hayal\"?><a/>") << false
                                      << QByteArray();
    QTest::newRow("declared UTF-16, bytes are not")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xC5\x9F</a>") << false << QByteArray();
}

void TestRecordsRules::xmlBaslikEkle()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, ok);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xml"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
    // Closing writes out the buffered bytes before XmlBaslikEkle opens the same path. The same
    // QFile is opened again afterwards to read the result.
    f.close();
    QCOMPARE(XmlBaslikEkle(file), ok);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), after.isEmpty() ? before : after);
}

void TestRecordsRules::xmlBaslikEkleMissingFile()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("yok.xml"));
    // A missing file counts as success, and the call must not create it.
    QVERIFY(XmlBaslikEkle(missing));
    QVERIFY(!QFile::exists(missing));
}

// The class is declared in this source file, so the generated moc code has to be included after
// it.
QTEST_GUILESS_MAIN(TestRecordsRules)
#include "tst_records_rules.moc"
