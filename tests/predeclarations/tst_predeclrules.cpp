// The rules of a new pre-declaration that need no database.

#include "predeclarations/predeclrules.h"

#include <QTest>

using namespace PreDeclRules;

namespace {
// Builds a Decimal4 from text, so the rows can state exact decimals such as 999.9999 without a
// detour through floating point.
Decimal4 d(const char *text)
{
    return Decimal4::fromText(QString::fromLatin1(text));
}
} // namespace

// Table-driven tests: QTest runs each slot once for each row that the slot of the same name ending
// in _data adds. The class keeps no members, so a row depends on nothing but its own columns, and
// rows can be added or moved freely.
class TestPreDeclRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void regimeType_data();
    void regimeType();
    void mergeConflicts_data();
    void mergeConflicts();
    void amountTolerance_data();
    void amountTolerance();
    void btbRule_data();
    void btbRule();
    void windowStops_data();
    void windowStops();
    void share_data();
    void share();
    void jobOrderShare_data();
    void jobOrderShare();
};

// Each row gives a code and the whole rule expected for it. In these rows types 2, 4 and 5 bring a
// fixed memo text, types 0, 1 and 3 take the name from the table and leave the memo empty, and the
// export ban shows for type 3 alone.
void TestPreDeclRules::regimeType_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("exportBan");
    const QString supalan = QStringLiteral("İthalat edilecek malzeme Supalan/Geçici depolama yoluyla ithal edilecektir");
    const QString tasfiye = QStringLiteral("Tasfiye işlemleri için kullanılacak rejim kodudur.");
    const QString devir = QStringLiteral("Devir işlemleri için kullanılacak rejim kodudur.");
    const QString transfer = QStringLiteral("Transfer için kullanılacak rejim kodudur.");
    // The whole code has to decide here: going by the first digit, 9999 would get type 1 just as
    // 9000 does below.
    QTest::newRow("9999 is temporary storage, not import") << "9999" << 4 << supalan << false << false;
    QTest::newRow("TASF") << "TASF" << 5 << tasfiye << false << false;
    // Letter codes match in either case, so the lower-case rows expect the same result as the
    // upper-case ones.
    QTest::newRow("tasf typed in lower case") << "tasf" << 5 << tasfiye << false << false;
    QTest::newRow("DEVR") << "DEVR" << 5 << devir << false << false;
    QTest::newRow("devr") << "devr" << 5 << devir << false << false;
    QTest::newRow("NCTS") << "NCTS" << 2 << transfer << false << false;
    QTest::newRow("ncts") << "ncts" << 2 << transfer << false << false;
    QTest::newRow("7100 bonded warehouse") << "7100" << 0 << QString() << true << false;
    QTest::newRow("7171") << "7171" << 0 << QString() << true << false;
    QTest::newRow("0100") << "0100" << 1 << QString() << true << false;
    QTest::newRow("4000") << "4000" << 1 << QString() << true << false;
    QTest::newRow("5100") << "5100" << 1 << QString() << true << false;
    QTest::newRow("6323") << "6323" << 1 << QString() << true << false;
    QTest::newRow("9000") << "9000" << 1 << QString() << true << false;
    // Codes starting with 8 do not share one type: 8000 and 8200 give 1, 8100 gives 3, and 8300 is
    // not recognised at all.
    QTest::newRow("8000") << "8000" << 1 << QString() << true << false;
    QTest::newRow("8200") << "8200" << 1 << QString() << true << false;
    QTest::newRow("8100 export") << "8100" << 3 << QString() << true << true;
    QTest::newRow("1000 export") << "1000" << 3 << QString() << true << true;
    QTest::newRow("2300") << "2300" << 3 << QString() << true << true;
    QTest::newRow("3151") << "3151" << 3 << QString() << true << true;
    // A type of -1 means that the code says nothing about the type, so whatever is set already
    // stays. The empty code and unknown letters give the same answer.
    QTest::newRow("8300 leaves the type") << "8300" << -1 << QString() << false << false;
    QTest::newRow("empty leaves the type") << "" << -1 << QString() << false << false;
    QTest::newRow("unknown letters") << "ABCD" << -1 << QString() << false << false;
}

// QTEST compares a value with the column of the given name in the current row, so the expected
// columns need no fetch of their own.
void TestPreDeclRules::regimeType()
{
    QFETCH(QString, code);
    const RegimeRule r = regimeRule(code);
    QTEST(r.typeIndex, "type");
    QTEST(r.memo, "memo");
    QTEST(r.nameFromTable, "named");
    QTEST(r.exportBanVisible, "exportBan");
}

// The codes stand for the invoices in line order. Two codes conflict when their groups differ, and
// an empty result means the lines may be merged.
void TestPreDeclRules::mergeConflicts_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("CIF and DAP share group 1") << QStringList{"CIF", "DAP", "CIF"} << QStringList{};
    QTest::newRow("group 2") << QStringList{"FCA", "FOB", "FAZ", "EXW"} << QStringList{};
    QTest::newRow("group 3") << QStringList{"CFR", "CPT"} << QStringList{};
    QTest::newRow("two invoices without incoterm") << QStringList{"", ""} << QStringList{};
    QTest::newRow("CIF with FOB") << QStringList{"CIF", "FOB"} << QStringList{"CIF <> FOB"};
    // The empty code prints as nothing, so the entry begins with the space in front of the sign.
    QTest::newRow("empty with CIF") << QStringList{"", "CIF"} << QStringList{" <> CIF"};
    // DDP belongs to none of the three groups and falls into group 0, where the empty code is too,
    // so the two do not conflict.
    QTest::newRow("other code with empty: both group 0") << QStringList{"DDP", ""} << QStringList{};
    // Case is not folded: "cif" is no known code and lands in group 0, while "CIF" is in group 1.
    QTest::newRow("compared as stored") << QStringList{"cif", "CIF"} << QStringList{"cif <> CIF"};
    QTest::newRow("every pair once, earlier line first")
        << QStringList{"FOB", "CIF", "FOB", "CPT", "FOB"}
        << QStringList{"FOB <> CIF", "FOB <> CPT", "CIF <> FOB", "CIF <> CPT", "CPT <> FOB"};
}

void TestPreDeclRules::mergeConflicts()
{
    QFETCH(QStringList, codes);
    // The namespace has to be written out, because inside the class the plain name finds the test
    // slot and hides the function under test.
    QTEST(PreDeclRules::mergeConflicts(codes), "entries");
}

// For a gross amount of 100 both limits are inclusive: 99.00 and 101.00 pass, while 98.99 and
// 101.0001 are refused. The finding is written with a decimal comma and without trailing zeros, so
// 12.50 appears as 12,5.
void TestPreDeclRules::amountTolerance_data()
{
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<bool>("hasLines");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("finding");
    QTest::newRow("98.99 of 100.00 is refused") << "100.00" << "98.99" << true << false
                                                << "Fatura No: F1 -> grossAmount: 100 <> Satırlar Toplam: 98,99";
    QTest::newRow("99.00 passes") << "100.00" << "99.00" << true << true << "";
    QTest::newRow("101.00 passes") << "100.00" << "101.00" << true << true << "";
    QTest::newRow("101.0001 is refused") << "100.00" << "101.0001" << true << false
                                         << "Fatura No: F1 -> grossAmount: 100 <> Satırlar Toplam: 101,0001";
    // Without lines the sum stays blank in the finding, which tells "no lines" apart from lines
    // that add up to 0.
    QTest::newRow("no lines: empty sum") << "12.50" << "0" << false << false
                                         << "Fatura No: F1 -> grossAmount: 12,5 <> Satırlar Toplam: ";
}

void TestPreDeclRules::amountTolerance()
{
    QFETCH(QString, gross);
    QFETCH(QString, sum);
    QFETCH(bool, hasLines);
    QFETCH(bool, agree);
    QFETCH(QString, finding);
    const Money g = Money::fromText(gross), s = Money::fromText(sum);
    QCOMPARE(amountsAgree(g, s), agree);
    // Passing rows carry an empty finding only to fill the column, so the text is compared for
    // refused amounts alone.
    if (!agree)
        QCOMPARE(amountFinding(QStringLiteral("F1"), g, s, hasLines), finding);
}

// A leading 7 does not settle the matter: 7100 and 7171 are exempt, but 7000 is checked.
void TestPreDeclRules::btbRule_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1000") << "1000" << false;
    QTest::newRow("2300") << "2300" << false;
    QTest::newRow("3151") << "3151" << false;
    QTest::newRow("7100") << "7100" << false;
    QTest::newRow("7171") << "7171" << false;
    QTest::newRow("7000 is checked") << "7000" << true;
    QTest::newRow("4000") << "4000" << true;
    QTest::newRow("5100") << "5100" << true;
    QTest::newRow("9999") << "9999" << true;
    QTest::newRow("TASF") << "TASF" << true;
}

void TestPreDeclRules::btbRule()
{
    QFETCH(QString, regime);
    QTEST(btbChecked(regime), "checked");
    // These four checks do not use the row and simply repeat with each one. A missing BTB is
    // reported for "2" with an empty second value; a filled value, "1" or an empty first value
    // reports nothing.
    QVERIFY(btbMissing("2", ""));
    QVERIFY(!btbMissing("2", "BTB-1"));
    QVERIFY(!btbMissing("1", ""));
    QVERIFY(!btbMissing("", ""));
}

// Each row describes one situation of the window and the messages that stop it, in the order in
// which they are shown. An empty list lets the user go on.
void TestPreDeclRules::windowStops_data()
{
    QTest::addColumn<bool>("jobOrders");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("embargo");
    QTest::addColumn<bool>("banned");
    QTest::addColumn<QStringList>("stops");
    const QString empty = "HATA: Rejim kodu boş bırakılamaz!";
    const QString embargo = "HATA: Ambargolu Malzeme Var! İş emrimden ön beyanname oluşturamazsınız.";
    // The list of parts follows the sentence after a carriage return, and the wording depends on
    // whether the source is job orders or invoices.
    const QString joBan = "HATA: İhracat Yasaklı Malzeme Var! İş emrinden ön beyanname oluşturamazsınız!\rP1(HVT-1-2)";
    const QString invBan = "HATA: İhracat Yasaklı Malzeme Var! Faturadan ön beyanname oluşturamazsınız!\rP1(HVT-1-2)";
    QTest::newRow("nothing stops") << true << "4000" << 1 << false << false << QStringList{};
    // The code is a single space, so blank text counts as empty. The first message does not end
    // the checking: the embargo is reported as well.
    QTest::newRow("empty code, job orders, embargo on import: two messages")
        << true << " " << 1 << true << false << QStringList{empty, embargo};
    QTest::newRow("embargo from invoices is only asked") << false << "4000" << 1 << true << false << QStringList{};
    // The embargo stops import type 1 but not export type 3; the export ban further down works the
    // other way round.
    QTest::newRow("embargo on an export") << true << "1000" << 3 << true << false << QStringList{};
    QTest::newRow("export ban, job orders") << true << "1000" << 3 << false << true << QStringList{joBan};
    QTest::newRow("export ban, invoices") << false << "1000" << 3 << false << true << QStringList{invBan};
    QTest::newRow("export ban on an import") << false << "4000" << 1 << false << true << QStringList{};
}

void TestPreDeclRules::windowStops()
{
    QFETCH(bool, jobOrders);
    QFETCH(QString, code);
    QFETCH(int, type);
    QFETCH(bool, embargo);
    QFETCH(bool, banned);
    // The braces fill the input by position, so the order must match the struct's fields. The part
    // list is passed for all rows but appears only in the export-ban messages.
    QTEST(PreDeclRules::windowStops({jobOrders, code, type, embargo, banned, QStringLiteral("P1(HVT-1-2)")}), "stops");
}

void TestPreDeclRules::share_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QString>("den");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("result");
    QTest::newRow("a third of 100 in cents") << "100" << "1" << "3" << 2 << "33.3300";
    QTest::newRow("a third of 10 in ten-thousandths") << "10" << "1" << "3" << 4 << "3.3333";
    // Exact halves go to the even digit: 0.05 / 2 = 0.025 becomes 0.02, and 0.15 / 2 = 0.075 in
    // the next row becomes 0.08.
    QTest::newRow("half a cent down to even") << "0.05" << "1" << "2" << 2 << "0.0200";
    QTest::newRow("half a cent up to even") << "0.15" << "1" << "2" << 2 << "0.0800";
    // A zero denominator yields 0 instead of a division error.
    QTest::newRow("zero denominator") << "10" << "1" << "0" << 2 << "0.0000";
}

void TestPreDeclRules::share()
{
    QFETCH(QString, value);
    QFETCH(QString, num);
    QFETCH(QString, den);
    QFETCH(int, decimals);
    QFETCH(QString, result);
    QCOMPARE(PreDeclRules::share(Decimal4::fromText(value), Decimal4::fromText(num), Decimal4::fromText(den), decimals)
                 .toString(4),
             result);
}

// The values are positional: nine inputs and eight outputs, in the order given below. The plain
// case takes 4 of 10, so 1000, 50 and 40 become 400, 20 and 16.
void TestPreDeclRules::jobOrderShare_data()
{
    // jq, jipr, iq, ip, base, gW, nW, stat, type -> quantity, unit, stat, statUom, amount, gW, nW, missing
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<QStringList>("out");
    QTest::newRow("4 of 10 pieces, import")
        << QStringList{"4", "0", "10", "0", "1000", "50", "40", "7", "1"}
        << QStringList{"4.0000", "ADT", "4.0000", "KG", "400.0000", "20.0000", "16.0000", "0"};
    // Type 3 keeps the line's own statistical quantity of 7, where type 1 above replaces it with
    // the shared quantity of 4.
    QTest::newRow("4 of 10 pieces, export keeps the line's statistical quantity")
        << QStringList{"4", "0", "10", "0", "1000", "50", "40", "7", "3"}
        << QStringList{"4.0000", "ADT", "7.0000", "KG", "400.0000", "20.0000", "16.0000", "0"};
    QTest::newRow("4 of 10 pieces, temporary storage keeps it too")
        << QStringList{"4", "0", "10", "0", "1000", "50", "40", "7", "4"}
        << QStringList{"4.0000", "ADT", "7.0000", "KG", "400.0000", "20.0000", "16.0000", "0"};
    QTest::newRow("quantity 0 takes the whole line")
        << QStringList{"0", "0", "10", "0", "1000", "50", "40", "7", "1"}
        << QStringList{"10.0000", "ADT", "10.0000", "KG", "1000.0000", "50.0000", "40.0000", "0"};
    // Taking everything must skip the rounding to cents, which would turn 999.9999 into 1000.00.
    QTest::newRow("the whole quantity is no share")
        << QStringList{"10", "0", "10", "0", "999.9999", "50", "40", "7", "1"}
        << QStringList{"10.0000", "ADT", "10.0000", "KG", "999.9999", "50.0000", "40.0000", "0"};
    QTest::newRow("a third: amount in cents, weights to four decimals")
        << QStringList{"1", "0", "3", "0", "100", "10", "5", "3", "1"}
        << QStringList{"1.0000", "ADT", "1.0000", "KG", "33.3300", "3.3333", "1.6667", "0"};
    // With an IPR quantity the share is counted in that unit: 20 * 5 / 10 = 10 KGM, and 10 / 20
    // halves the amount and the weights. The statistical quantity is the line's full 20.
    QTest::newRow("inward processing: 5 of 10 pieces of IPR 20")
        << QStringList{"5", "0", "10", "20", "1000", "50", "40", "7", "1"}
        << QStringList{"10.0000", "KGM", "20.0000", "KGM", "500.0000", "25.0000", "20.0000", "0"};
    // The job-order line's own 8 takes the place of the calculated 10, so the fraction is 8 / 20
    // and the amount 400.
    QTest::newRow("inward processing: the job-order line's own IPR quantity")
        << QStringList{"5", "8", "10", "20", "1000", "50", "40", "7", "1"}
        << QStringList{"8.0000", "KGM", "20.0000", "KGM", "400.0000", "20.0000", "16.0000", "0"};
    QTest::newRow("inward processing: the whole line")
        << QStringList{"10", "0", "10", "20", "1000", "50", "40", "7", "1"}
        << QStringList{"20.0000", "KGM", "20.0000", "KGM", "1000.0000", "50.0000", "40.0000", "0"};
    QTest::newRow("inward processing: quantity 0 takes the whole line")
        << QStringList{"0", "0", "10", "20", "1000", "50", "40", "7", "1"}
        << QStringList{"20.0000", "KGM", "20.0000", "KGM", "1000.0000", "50.0000", "40.0000", "0"};
    // The 5 pieces cannot be converted with a line quantity of 0, so the result is left empty and
    // the missing flag is set.
    QTest::newRow("inward processing: no line quantity to divide by")
        << QStringList{"5", "0", "0", "20", "1000", "50", "40", "7", "1"}
        << QStringList{"0.0000", "", "0.0000", "", "0.0000", "0.0000", "0.0000", "1"};
}

// Fills the input from the row by index, runs the rule and flattens the result to text for a
// single comparison.
void TestPreDeclRules::jobOrderShare()
{
    QFETCH(QStringList, in);
    QFETCH(QStringList, out);
    ShareInput i;
    // The temporary byte array lives until the end of the statement, long enough for d() to read
    // its characters.
    i.jobQuantity = d(in[0].toLatin1());
    i.jobIprQuantity = d(in[1].toLatin1());
    i.lineQuantity = d(in[2].toLatin1());
    i.lineIprQuantity = d(in[3].toLatin1());
    i.base = d(in[4].toLatin1());
    i.gWeight = d(in[5].toLatin1());
    i.nWeight = d(in[6].toLatin1());
    i.statisticalQuantity = d(in[7].toLatin1());
    i.typeIndex = in[8].toInt();
    // The three units are fixed and different, so the unit in the result shows whether the piece
    // or the IPR branch was taken.
    i.unit = QStringLiteral("ADT");
    i.iprUnit = QStringLiteral("KGM");
    i.statisticalUom = QStringLiteral("KG");
    const ShareResult r = PreDeclRules::jobOrderShare(i);
    // Comparing one list lets QTest report the index of the first differing value; the order must
    // match the "out" column.
    const QStringList got = {r.quantity.toString(4), r.unit, r.statisticalQuantity.toString(4), r.statisticalUom,
                             r.amount.toString(4), r.gWeight.toString(4), r.nWeight.toString(4),
                             r.quantityMissing ? "1" : "0"};
    QCOMPARE(got, out);
}

// The rules need no widgets, so the guiless main runs them without a GUI application.
QTEST_GUILESS_MAIN(TestPreDeclRules)
#include "tst_predeclrules.moc"
