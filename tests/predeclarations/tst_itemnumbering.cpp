// Item numbering: the order and merge rule over the item keys, the rules
// that give each line its keys, the pre-check, and the pass over a
// pre-declaration in one transaction.

#include "core/calc/batch.h"
#include "predeclarations/itemnumbering.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QTest>

namespace {
// A line with every key set, so that a case changes only what it names.
PDLineType line(int id, const QString &cpc = QStringLiteral("4000"), const QString &hs = QStringLiteral("8703231910"))
{
    // The keys not set here, such as the ATR status, the permit line and the exporter declaration,
    // stay at the defaults of PDLineType. Two lines built with the same arguments therefore differ
    // only in ID and merge until a case changes one of them.
    PDLineType l;
    l.ID = id;
    l.cpcCode = cpc;
    l.hsCode = hs;
    l.unit_ = QStringLiteral("ADT");
    l.statisticalUOM = QStringLiteral("KG");
    l.coo = QStringLiteral("DE");
    l.paymentType = QStringLiteral("1");
    l.TicariTanim = QStringLiteral("BİNEK OTOMOBİL");
    return l;
}

// "id:number" in the sorted order.
QString result(const PDLinesType &lines)
{
    QStringList s;
    for (const PDLineType &l : lines)
        s << QStringLiteral("%1:%2").arg(l.ID).arg(l.KalemSiraNo);
    return s.join(u' ');
}

// A record as the reader would deliver it, complete enough to pass the pre-check. The tariff code
// has dots on purpose, because buildLine must turn 8703.23.19.10 into 8703231910. No job-order
// line, master data or exporter declaration is marked as found, so a case has to switch those on
// itself.
NumberingSource source(int id)
{
    NumberingSource s;
    s.id = id;
    s.hsCode = QStringLiteral("8703.23.19.10");
    s.unit = QStringLiteral("ADT");
    s.statisticalUom = QStringLiteral("KG");
    s.coo = QStringLiteral("DE");
    s.invoiceLineFound = true;
    s.invoiceFound = true;
    s.invoiceType = QStringLiteral("IM");
    return s;
}
} // namespace

using Lines = PDLinesType;
// QTest keeps table cells as QVariant values, so addColumn and QFETCH need the line array as a
// known metatype. The macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(PDLinesType)

class TestItemNumbering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orderAndNumbers_data();
    void orderAndNumbers();
    void sameAsThePassOfSwapsAndScans();
    void keysOfALine_data();
    void keysOfALine();
    void preCheck_data();
    void preCheck();

    // QTest runs init and cleanup around each test function and each data row and does not count
    // them as tests. The cases that need no database therefore get a fixture too.
    void init();
    void cleanup();
    void passNumbersAndStoresTradeDescriptions();
    void passReadsTheNewestJobOrderLineAndItsTag();
    void passReadsExporterDeclarationsAndOrderTypes();
    void exporterDeclarationsAreLookedUpOncePerNoteAndPart();
    void readerTakesTheDoNotMergeMarksOfTheLineQuery();
    void sourcesComeInTheLineQuerysOrder();
    void writeStoresEachLinesNumberAndText();
    void failureInTheMiddleLeavesEveryNumber();
    void refusalAndCancelChangeNothing();
    void doNotMergeMarksOfTheLineQuery();

private:
    // Owned by the test object but replaced for each case, so no rows, queued answers or shown
    // messages pass from one case to the next.
    std::unique_ptr<PreDeclWindowFixture> f;
};

void TestItemNumbering::orderAndNumbers_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("noMerge");
    QTest::addColumn<QString>("expected");

    QTest::newRow("regime descending, equal keys merge")
        << Lines{line(1, "4000"), line(2, "5100"), line(3, "4000")} << false << "2:1 1:2 3:2";
    Lines marked{line(1), line(2)};
    marked[1].Birlestirilmesin = true;
    QTest::newRow("do-not-merge line first with its own number") << marked << false << "2:1 1:2";
    Lines origin{line(1), line(2)};
    // The country of origin is compared with its case, so "de" and "DE" are two items. It is not a
    // sort key, which is why the lines keep their order.
    origin[0].coo = QStringLiteral("de");
    QTest::newRow("origin codes differ in case") << origin << false << "1:1 2:2";
    QTest::newRow("Birleştirme Yapma: one per line") << Lines{line(1), line(2), line(3)} << true << "1:1 2:2 3:3";
    Lines apart{line(1), line(2), line(3)};
    apart[1].coo = QStringLiteral("FR");
    QTest::newRow("equal lines merge though not adjacent") << apart << false << "1:1 2:2 3:1";
    QTest::newRow("tariff code ascending")
        << Lines{line(1, "4000", "9"), line(2, "4000", "1"), line(3, "4000", "5")} << false << "2:1 3:2 1:3";
    Lines atr{line(1), line(2), line(3)};
    atr[0].ATRDurumu = 2;
    atr[2].ATRDurumu = 3;
    QTest::newRow("ATR statuses 2 and 3 do not merge") << atr << false << "1:1 2:2 3:3";
    Lines allMarked{line(1), line(2), line(3)};
    for (PDLineType &l : allMarked)
        l.Birlestirilmesin = true;
    QTest::newRow("every line marked") << allMarked << false << "1:1 2:2 3:3";
    Lines twoMarkedAndOthers{line(1), line(2), line(3), line(4)};
    twoMarkedAndOthers[2].Birlestirilmesin = true;
    QTest::newRow("marked line in a group of equal ones") << twoMarkedAndOthers << false << "3:1 1:2 2:2 4:2";
    Lines textKeys{line(1), line(2), line(3)};
    textKeys[1].surveillanceCertNo = QStringLiteral("G-1 ");
    textKeys[2].surveillanceCertNo = QStringLiteral("G-1");
    QTest::newRow("trimmed surveillance number") << textKeys << false << "1:1 2:2 3:2";
    Lines dates{line(1), line(2)};
    dates[0].ihrbeyantarihi = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    QTest::newRow("exporter declaration date") << dates << false << "1:1 2:2";
    // The regime sorts descending as text, and an empty string is less than any other, so it lands
    // behind "1000".
    QTest::newRow("empty regime code sorts last") << Lines{line(1, ""), line(2, "1000")} << false << "2:1 1:2";
}

void TestItemNumbering::orderAndNumbers()
{
    QFETCH(Lines, lines);
    QFETCH(bool, noMerge);
    QFETCH(QString, expected);
    // Sorting has to come first: numberLines counts up in the order of the array, so its numbers
    // depend on the order it is given.
    ItemNumbering::sortLines(lines);
    ItemNumbering::numberLines(lines, noMerge);
    QCOMPARE(result(lines), expected);
}

// The pass as the rule states it: passes of adjacent swaps until none, then
// for each unnumbered line a scan of the whole array. The sort and the
// grouping by key must give the same numbers on any input.
void TestItemNumbering::sameAsThePassOfSwapsAndScans()
{
    // The array is taken by value, so the caller can feed the same input to both ways of
    // numbering. It returns the lines in sorted order with KalemSiraNo filled in, ready for
    // result().
    auto literal = [](PDLinesType a, bool noMerge) {
        bool swapped = a.size() >= 2;
        while (swapped) {
            swapped = false;
            for (qsizetype i = 0; i + 1 < a.size(); ++i) {
                const PDLineType &x = a[i], &y = a[i + 1];
                // The order is regime descending, tariff code ascending, then marked lines before
                // unmarked ones. Each comparison is strict, so a pair with equal keys is never
                // swapped; that keeps the input order among equals and lets the loop end. Codes
                // compare as text, so "10" comes before "2".
                const bool swap = x.cpcCode < y.cpcCode || (x.cpcCode == y.cpcCode && x.hsCode > y.hsCode)
                    || (x.cpcCode == y.cpcCode && x.hsCode == y.hsCode && !x.Birlestirilmesin && y.Birlestirilmesin);
                if (swap) {
                    std::swap(a[i], a[i + 1]);
                    swapped = true;
                }
            }
        }
        int counter = 0;
        // Setted says that a line already has its number. It is cleared first so that a value
        // brought in with the input can't make the scan skip a line.
        for (PDLineType &l : a)
            l.Setted = false;
        for (qsizetype j = 0; j < a.size(); ++j) {
            // With merging switched off, neither the marks nor sameItem matter: each line takes
            // the next number. The sort above still applies, so marked lines keep their place at
            // the front of their regime and tariff code.
            if (noMerge) {
                a[j].KalemSiraNo = ++counter;
                continue;
            }
            if (a[j].Setted)
                continue;
            a[j].KalemSiraNo = ++counter;
            a[j].Setted = true;
            // A marked line uses up its number and ends there. Without this exit the scan below
            // would pull equal unmarked lines into its item.
            if (a[j].Birlestirilmesin)
                continue;
            for (PDLineType &k : a) {
                // The scan starts at the beginning of the array, and Setted keeps lines numbered
                // earlier from being changed. Marked lines are left out here as well, so a mark
                // works in both directions: such a line neither takes others in nor is taken in.
                if (!k.Setted && !k.Birlestirilmesin && k.ID != a[j].ID && ItemNumbering::sameItem(k, a[j])) {
                    k.KalemSiraNo = counter;
                    k.Setted = true;
                }
            }
        }
        return a;
    };
    // A fixed seed gives the same sequence of inputs on each run with the same C library, so a
    // failing round can be repeated.
    std::srand(13);
    // The pools are small so that arrays of up to twelve lines often hold equal keys. They also
    // carry the awkward values: an empty regime, "10" against "2" for text order, and "DE" against
    // "de" for case.
    const QStringList cpcs{"4000", "5100", "", "4051"}, hss{"1", "2", "10"}, coos{"DE", "de", "FR"};
    for (int round = 0; round < 300; ++round) {
        PDLinesType lines;
        const int n = 1 + std::rand() % 12;
        for (int i = 0; i < n; ++i) {
            // Ids run from 100 upwards without repeats. The scan above tells lines apart by ID,
            // and result() prints it, so a repeated id would blur the comparison.
            PDLineType l = line(100 + i, cpcs[std::rand() % cpcs.size()], hss[std::rand() % hss.size()]);
            l.coo = coos[std::rand() % coos.size()];
            // About one line in four is marked and about one in three gets ATR status 2, so
            // marked, unmarked and differing lines meet in the same group.
            l.Birlestirilmesin = std::rand() % 4 == 0;
            l.ATRDurumu = std::rand() % 3 == 0 ? 2 : 0;
            lines << l;
        }
        const bool noMerge = std::rand() % 5 == 0;
        PDLinesType ours = lines;
        ItemNumbering::sortLines(ours);
        ItemNumbering::numberLines(ours, noMerge);
        QCOMPARE(result(ours), result(literal(lines, noMerge)));
    }
}

// Each row starts from the complete source and lists in "change" the members to override. "field"
// names the one key of the built line to look at, and "expected" is its value as text, also for
// numbers such as the ATR status.
void TestItemNumbering::keysOfALine_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("headerCpc");
    QTest::addColumn<QVariantMap>("change");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const QString im = ItemNumbering::TypeImport, ex = ItemNumbering::TypeExport;
    QTest::newRow("tariff code without dots") << im << "4000" << QVariantMap{} << "hsCode" << "8703231910";
    QTest::newRow("regime from the job-order line")
        << im << "4000" << QVariantMap{{"jobOrderLineFound", true}, {"jolCpc", "5100"}} << "cpcCode" << "5100";
    // A regime of one blank counts as missing, so the header's 4000 is used even though a
    // job-order line was found.
    QTest::newRow("regime from the header when the line has none")
        << im << "4000" << QVariantMap{{"jobOrderLineFound", true}, {"jolCpc", " "}} << "cpcCode" << "4000";
    QTest::newRow("trade country of an import invoice")
        << im << "4000" << QVariantMap{{"tradeCountry", "DE"}} << "tradeCountry" << "DE";
    QTest::newRow("no trade country of an export invoice under import")
        << im << "4000" << QVariantMap{{"tradeCountry", "DE"}, {"invoiceType", "EX"}} << "tradeCountry" << "";
    QTest::newRow("buyer's country for export")
        << ex << "1000" << QVariantMap{{"invoiceType", "EX"}, {"buyerCountry", "FR"}} << "tradeCountry" << "FR";
    QTest::newRow("ATR 1 counts as 0") << im << "4000" << QVariantMap{{"atrDurumu", 1}} << "ATRDurumu" << "0";
    QTest::newRow("ATR 2 stays") << im << "4000" << QVariantMap{{"atrDurumu", 2}} << "ATRDurumu" << "2";
    QTest::newRow("payment type trimmed") << im << "4000" << QVariantMap{{"paymentType", " 2 "}} << "paymentType" << "2";
    // The type of the exporter declaration has three sources in a fixed order: the declaration row
    // found for the line, the invoice's value, the master data. This row and the next two take the
    // higher one away step by step: EX1, then INV, then MD.
    QTest::newRow("exporter declaration row first")
        << im << "4000"
        << QVariantMap{{"ihrBeyanFound", true}, {"ihrBeyanRowTipi", "EX1"}, {"ihrBeyanTipi", "INV"}} << "ihrbeyantipi"
        << "EX1";
    QTest::newRow("then the invoice's")
        << im << "4000" << QVariantMap{{"ihrBeyanTipi", "INV"}, {"mdBeyanTipi", "MD"}} << "ihrbeyantipi" << "INV";
    QTest::newRow("then the master data's") << im << "4000" << QVariantMap{{"mdBeyanTipi", "MD"}} << "ihrbeyantipi" << "MD";
    QTest::newRow("none for export")
        << ex << "1000" << QVariantMap{{"ihrBeyanFound", true}, {"ihrBeyanRowTipi", "EX1"}} << "ihrbeyantipi" << "";
    QTest::newRow("order type field before the line's")
        << im << "4000" << QVariantMap{{"orderTypeField", "ZOR"}, {"orderType", "STD"}} << "orderType" << "ZOR";
    QTest::newRow("the line's order type") << im << "4000" << QVariantMap{{"orderType", "STD"}} << "orderType" << "STD";
    QTest::newRow("permit line of the job-order line")
        << im << "4000" << QVariantMap{{"jobOrderLineFound", true}, {"jolCpc", "5100"}, {"jolIprLine", "12.3.45678.901"}}
        << "IPRLine" << "12.3.45678.901";
    QTest::newRow("no permit line of the job-order line under header 71")
        << im << "7100" << QVariantMap{{"jobOrderLineFound", true}, {"jolIprLine", "123"}} << "IPRLine" << "";
    QTest::newRow("export takes the invoice line's permit line")
        << ex << "1000" << QVariantMap{{"iprLine", "555"}, {"jobOrderLineFound", true}, {"jolIprLine", "123"}}
        << "IPRLine" << "555";
    // The tag is read from the add-info text as what stands between "#IPRLINE#" and the next "||",
    // here 999, skipping the ORIGIN entry before it. It replaces the 123 of the job-order line.
    QTest::newRow("IPRLINE tag of regime 4051 wins")
        << im << "4000"
        << QVariantMap{{"jobOrderLineFound", true}, {"jolCpc", "4051"}, {"jolIprLine", "123"}, {"regimeSpecificFound", true},
                       {"regimeSpecificAddInfo", "#ORIGIN#DE||#IPRLINE#999||"}}
        << "IPRLine" << "999";
    QTest::newRow("surveillance number cleared by a permit line")
        << im << "4000"
        << QVariantMap{{"jobOrderLineFound", true}, {"jolIprLine", "123"}, {"jolSurveillanceCertNo", "G-9"}}
        << "surveillanceCertNo" << "";
    QTest::newRow("surveillance number trimmed")
        << im << "4000" << QVariantMap{{"jobOrderLineFound", true}, {"jolSurveillanceCertNo", " G-9 "}}
        << "surveillanceCertNo" << "G-9";
    QTest::newRow("trade description of the master data")
        << im << "4000" << QVariantMap{{"md", true}} << "TicariTanim" << "OTOMOBİL";
    // The permit line is compared with the master data's line code without its dots:
    // 11.1.11111.111 becomes 11111111111, which equals SATIRKODU, so DIIBISMI replaces the trade
    // description.
    QTest::newRow("DİİB name of the matching line code")
        << im << "4000" << QVariantMap{{"md", true}, {"jobOrderLineFound", true}, {"jolIprLine", "11.1.11111.111"}}
        << "TicariTanim" << "DİİB BİR";
    // Both line codes now equal the permit line. The second match overrides the first, so the text
    // is that of DIIBISMI2.
    QTest::newRow("second matching line code wins")
        << im << "4000"
        << QVariantMap{{"md", true}, {"mdSatirKodu2", "11111111111"}, {"jobOrderLineFound", true},
                       {"jolIprLine", "11.1.11111.111"}}
        << "TicariTanim" << "DİİB İKİ";
    QTest::newRow("regime 4051 keeps the trade description")
        << im << "4000"
        << QVariantMap{{"md", true}, {"jobOrderLineFound", true}, {"jolCpc", "4051"}, {"jolIprLine", "11.1.11111.111"}}
        << "TicariTanim" << "OTOMOBİL";
    // Once a permit line is present, the master data's trade description is no fallback: 99 equals
    // neither line code, so the text stays empty instead of becoming OTOMOBİL.
    QTest::newRow("no match, no description")
        << im << "4000" << QVariantMap{{"md", true}, {"jobOrderLineFound", true}, {"jolIprLine", "99"}} << "TicariTanim"
        << "";
    // For export the permit line comes from the invoice line, and its text from the table of
    // export list names given to buildLine, not from the master data.
    QTest::newRow("export list name for export")
        << ex << "1000" << QVariantMap{{"md", true}, {"iprLine", "11.1.11111.111"}} << "TicariTanim" << "LİSTE ADI";
}

void TestItemNumbering::keysOfALine()
{
    QFETCH(QString, type);
    QFETCH(QString, headerCpc);
    QFETCH(QVariantMap, change);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    NumberingSource s = source(7);
    // QVariantMap iterates in ascending key order, so "md" is applied before "mdSatirKodu2". The
    // row that overrides the second line code relies on this, since "md" writes that code as well.
    // A key not handled in the chain fails the case, so a misspelt name in the table can't pass
    // unnoticed.
    for (auto it = change.cbegin(); it != change.cend(); ++it) {
        const QString k = it.key();
        const QVariant v = it.value();
        if (k == u"jobOrderLineFound")
            s.jobOrderLineFound = v.toBool();
        else if (k == u"jolCpc")
            s.jolCpc = v.toString();
        else if (k == u"jolIprLine")
            s.jolIprLine = v.toString();
        else if (k == u"jolSurveillanceCertNo")
            s.jolSurveillanceCertNo = v.toString();
        else if (k == u"tradeCountry")
            s.tradeCountry = v.toString();
        else if (k == u"invoiceType")
            s.invoiceType = v.toString();
        else if (k == u"buyerCountry")
            s.buyerCountry = v.toString();
        else if (k == u"atrDurumu")
            s.atrDurumu = v.toInt();
        else if (k == u"paymentType")
            s.paymentType = v.toString();
        else if (k == u"ihrBeyanFound")
            s.ihrBeyanFound = v.toBool();
        else if (k == u"ihrBeyanRowTipi")
            s.ihrBeyanRowTipi = v.toString();
        else if (k == u"ihrBeyanTipi")
            s.ihrBeyanTipi = v.toString();
        else if (k == u"mdBeyanTipi") {
            // Giving a value of the master data also marks the record as found, so the row needs
            // no separate key for it.
            s.masterData.found = true;
            s.masterData.BEYANTIPI = v.toString();
        } else if (k == u"orderTypeField")
            s.orderTypeField = v.toString();
        else if (k == u"orderType")
            s.orderType = v.toString();
        else if (k == u"iprLine")
            s.iprLine = v.toString();
        else if (k == u"regimeSpecificFound")
            s.regimeSpecificFound = v.toBool();
        else if (k == u"regimeSpecificAddInfo")
            s.regimeSpecificAddInfo = v.toString();
        else if (k == u"md") {
            // One fixed master data record for the description rows. The blanks around OTOMOBİL
            // and after DİİB BİR are there to be trimmed, and the two line codes differ so that at
            // most one matches unless a row changes the second.
            s.masterData.found = true;
            s.masterData.TICARITANIMI = QStringLiteral(" OTOMOBİL ");
            s.masterData.SATIRKODU = QStringLiteral("11111111111");
            s.masterData.DIIBISMI = QStringLiteral("DİİB BİR ");
            s.masterData.SATIRKODU2 = QStringLiteral("22222222222");
            s.masterData.DIIBISMI2 = QStringLiteral("DİİB İKİ");
        } else if (k == u"mdSatirKodu2")
            s.masterData.SATIRKODU2 = v.toString();
        else
            QFAIL(qPrintable(k));
    }
    // The key goes through exportListKey, so the table is filled in the same form that the lookup
    // in buildLine has to use.
    const QHash<QString, QString> names{{ItemNumbering::exportListKey(QStringLiteral("11.1.11111.111")), QStringLiteral("LİSTE ADI")}};
    const PDLineType l = ItemNumbering::buildLine(s, type, headerCpc, names);
    const QHash<QString, QString> fields{{"hsCode", l.hsCode},
                                         {"cpcCode", l.cpcCode},
                                         {"tradeCountry", l.tradeCountry},
                                         {"ATRDurumu", QString::number(l.ATRDurumu)},
                                         {"paymentType", l.paymentType},
                                         {"ihrbeyantipi", l.ihrbeyantipi},
                                         {"orderType", l.orderType},
                                         {"IPRLine", l.IPRLine},
                                         {"surveillanceCertNo", l.surveillanceCertNo},
                                         {"TicariTanim", l.TicariTanim}};
    // QHash::value gives an empty string for an unknown key, which would satisfy the rows that
    // expect "". The name is therefore checked first.
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), expected);
}

void TestItemNumbering::preCheck_data()
{
    QTest::addColumn<QVariantMap>("blankFields");
    QTest::addColumn<QString>("headerCpc");
    QTest::addColumn<QString>("expected");
    // The text starts with a blank because it follows the list of faults. Each of the first four
    // names brings its own comma, which gives "BİRİM (unit), alan(lar)ı"; the regime, the last
    // name, has none.
    const QString tail = QStringLiteral(" alan(lar)ı girilmemiş kalemler var! Kalem sıra numaraları belirlenemez.");
    QTest::newRow("complete") << QVariantMap{} << "4000" << "";
    QTest::newRow("every line without a unit") << QVariantMap{{"unit", true}} << "4000"
                                               << QStringLiteral("HATA: BİRİM (unit),") + tail;
    // The faults are spread over both lines and the header, yet come out in one fixed order, each
    // once. The header regime is a single blank and counts as missing.
    QTest::newRow("all faults in order")
        << QVariantMap{{"coo", true}, {"hsCode", true}, {"statisticalUom", true}, {"unit", true}} << " "
        << QStringLiteral("HATA: GTİP,BİRİM (unit),İSTATİSTİKİ BİRİM (statisticalUOM),MENŞEİ ÜLKE,REJİM KODU") + tail;
    // The header has no regime at all, but both lines name a job-order line that supplies 4000, so
    // there is nothing to report.
    QTest::newRow("regime of the named job-order line") << QVariantMap{{"ownJol", true}} << "" << "";
    QTest::newRow("blank origin") << QVariantMap{{"coo", true}} << "4000" << QStringLiteral("HATA: MENŞEİ ÜLKE,") + tail;
}

void TestItemNumbering::preCheck()
{
    QFETCH(QVariantMap, blankFields);
    QFETCH(QString, headerCpc);
    QFETCH(QString, expected);
    // Two sources are used so that a fault on only one of them is seen too: the blank tariff code
    // and origin sit on the second, the statistical unit is cleared on the first, and the unit on
    // both, which must still be named once.
    NumberingSource a = source(1), b = source(2);
    if (blankFields.contains("hsCode"))
        b.hsCode = QStringLiteral(" ");
    if (blankFields.contains("unit"))
        a.unit.clear(), b.unit.clear();
    if (blankFields.contains("statisticalUom"))
        a.statisticalUom.clear();
    if (blankFields.contains("coo"))
        b.coo = QStringLiteral("  ");
    if (blankFields.contains("ownJol")) {
        for (NumberingSource *s : {&a, &b}) {
            // The line needs the id of its job-order line, the mark that it was found, and a
            // regime in it. This is a different set of members from the jol ones used by
            // buildLine.
            s->jobOrderLineId = 5;
            s->ownJobOrderLineFound = true;
            s->ownJobOrderLineCpc = QStringLiteral("4000");
        }
    }
    QCOMPARE(ItemNumbering::preCheckMessage({a, b}, headerCpc), expected);
}

// ------------------------------------------------------------------ over the database

void TestItemNumbering::init()
{
    // The assignment builds the new fixture before it would destroy an old one. The reset in
    // cleanup makes sure that none is left at this point, so two fixtures never exist side by
    // side.
    f = std::make_unique<PreDeclWindowFixture>();
}

void TestItemNumbering::cleanup()
{
    f.reset();
}

void TestItemNumbering::passNumbersAndStoresTradeDescriptions()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    f->part(QStringLiteral("P-1"), {{"TICARITANIMI", " BİNEK "}});
    f->part(QStringLiteral("P-2"), {{"TICARITANIMI", "KAMYON"}});
    const int l1 = f->line(inv, 1), l2 = f->line(inv, 2), l3 = f->line(inv, 3, {{"itemNo", "P-1"}});
    const int pd = f->preDeclaration();
    const int a = f->pdLine(pd, l1), b = f->pdLine(pd, l2), c = f->pdLine(pd, l3);
    // The answer must be queued before run(), which asks its question while it runs. A true lets
    // the pass go on to write.
    f->fx->ports.dialogs->answers.enqueue(true);
    ItemNumberingPass pass(f->db(), f->lines(pd), pd, ItemNumbering::TypeImport, QStringLiteral("4000"));
    QVERIFY(pass.run());
    // P-1 twice share a number; P-2's description differs.
    QCOMPARE(f->numbers(pd), (QMap<int, int>{{a, 1}, {b, 2}, {c, 1}}));
    QCOMPARE(f->shown(), (QStringList{ItemNumbering::MsgQuestion, ItemNumbering::MsgDone}));
    // The rows are read in the order of their ids, which is the order the lines were added, so row
    // 0 is a and row 1 is b. The stored text is trimmed: " BİNEK " becomes BİNEK.
    const auto rows = f->rows(QStringLiteral("SELECT TicariTanim FROM VLQ_PreDeclarationLine ORDER BY PreDeclarationLineID"));
    QCOMPARE(rows.value(0).value("TicariTanim").toString(), QStringLiteral("BİNEK"));
    QCOMPARE(rows.value(1).value("TicariTanim").toString(), QStringLiteral("KAMYON"));
    // The line query is open again with the new numbers.
    QCOMPARE(f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).recordCount(), 3);
    QCOMPARE(f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).value(0, QStringLiteral("KalemSiraNo")).toInt(), 1);
}

void TestItemNumbering::passReadsTheNewestJobOrderLineAndItsTag()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    const int l1 = f->line(inv, 1), l2 = f->line(inv, 2);
    const int oldJo = f->insert(QStringLiteral("VLQ_JobOrder"),
                                {{"HVTJobOrderID", "J-OLD"}, {"JobOrderDate", QDateTime(QDate(2024, 1, 1), QTime(8, 0))}, {"deleted", 0}});
    const int newJo = f->insert(QStringLiteral("VLQ_JobOrder"),
                                {{"HVTJobOrderID", "J-NEW"}, {"JobOrderDate", QDateTime(QDate(2024, 2, 1), QTime(8, 0))}, {"deleted", 0}});
    f->jobOrderLine(oldJo, 1, QStringLiteral("G-F1"), 1, {{"cpcCode", "4000"}});
    const int jol = f->jobOrderLine(newJo, 1, QStringLiteral("G-F1"), 1, {{"cpcCode", "4051"}});
    f->jobOrderLine(newJo, 2, QStringLiteral("G-F1"), 2, {{"cpcCode", "4051"}});
    f->insert(QStringLiteral("VLQ_jolRegimeSpecific"), {{"JobOrderLineID", jol}, {"addInfo", "#IPRLINE#11.1.1||"}, {"deleted", 0}});
    const int pd = f->preDeclaration(ItemNumbering::TypeImport, QStringLiteral("4000"));
    const int a = f->pdLine(pd, l1), b = f->pdLine(pd, l2);
    const ItemNumberingReader::Sources src = ItemNumberingReader::read(f->db(), pd, ItemNumbering::TypeImport);
    QCOMPARE(src.size(), 2);
    QVERIFY(src.value(a).jobOrderLineFound);
    QCOMPARE(src.value(a).jolCpc, QStringLiteral("4051"));
    QVERIFY(src.value(a).regimeSpecificFound);
    QVERIFY(!src.value(b).regimeSpecificFound);
    // The header says 4000, but the newest job-order line says 4051, and its tag supplies the
    // permit line. This joins what the reader found to the rules that buildLine applies.
    const PDLineType la = ItemNumbering::buildLine(src.value(a), ItemNumbering::TypeImport, QStringLiteral("4000"), {});
    QCOMPARE(la.IPRLine, QStringLiteral("11.1.1"));
    QCOMPARE(la.cpcCode, QStringLiteral("4051"));
}

void TestItemNumbering::passReadsExporterDeclarationsAndOrderTypes()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    const int l1 = f->line(inv, 1, {{"delNoteNo", "IRS-1"}});
    const int l2 = f->line(inv, 2, {{"delNoteNo", "IRS-1"}});
    const int l3 = f->line(inv, 3); // no delivery note
    // Note and part match a declaration, but the invoice line is marked deleted. The reader still
    // returns an entry for d, with neither an invoice line nor a declaration found.
    const int l4 = f->line(inv, 4, {{"delNoteNo", "IRS-1"}, {"itemNo", "P-1"}, {"deleted", 1}});
    const QDateTime first(QDate(2024, 2, 1), QTime(0, 0)), second(QDate(2024, 3, 1), QTime(0, 0));
    // Two declarations of note IRS-1 and part P-1: the first one counts.
    f->insert(QStringLiteral("VLQ_IhrBeyan"),
              {{"IRSALIYENO", "IRS-1"}, {"PARCANO", "P-1"}, {"IHRBEYANTIPI", "EX1"}, {"IHRBEYANTARIHI", first}});
    f->insert(QStringLiteral("VLQ_IhrBeyan"),
              {{"IRSALIYENO", "IRS-1"}, {"PARCANO", "P-1"}, {"IHRBEYANTIPI", "EX2"}, {"IHRBEYANTARIHI", second}});
    f->insert(QStringLiteral("VLQ_IhrBeyan"), {{"IRSALIYENO", ""}, {"PARCANO", "P-3"}, {"IHRBEYANTIPI", "EX3"}});
    // Two order type rows for the same invoice line: the one added first, Z1, has to be taken.
    // Line a has no such row and reads as empty.
    f->insert(QStringLiteral("VLQ_InvLineAdditionalFields"),
              {{"InvoiceLineID", l2}, {"type", "ORDERTYPE"}, {"value", "Z1"}, {"deleted", 0}});
    f->insert(QStringLiteral("VLQ_InvLineAdditionalFields"),
              {{"InvoiceLineID", l2}, {"type", "ORDERTYPE"}, {"value", "Z2"}, {"deleted", 0}});
    const int pd = f->preDeclaration();
    const int a = f->pdLine(pd, l1), b = f->pdLine(pd, l2), c = f->pdLine(pd, l3), d = f->pdLine(pd, l4);
    const ItemNumberingReader::Sources src = ItemNumberingReader::read(f->db(), pd, ItemNumbering::TypeImport);
    QCOMPARE(src.size(), 4);
    QVERIFY(src.value(a).ihrBeyanFound);
    QCOMPARE(src.value(a).ihrBeyanRowTipi, QStringLiteral("EX1"));
    QCOMPARE(src.value(a).ihrBeyanRowTarihi, first);
    QVERIFY(!src.value(b).ihrBeyanFound); // IRS-1 with part P-2
    QVERIFY(src.value(c).ihrBeyanFound);  // no note reads as an empty one
    QCOMPARE(src.value(c).ihrBeyanRowTipi, QStringLiteral("EX3"));
    QVERIFY(!src.value(d).invoiceLineFound);
    QVERIFY(!src.value(d).ihrBeyanFound);
    QCOMPARE(src.value(b).orderTypeField, QStringLiteral("Z1"));
    QVERIFY(src.value(a).orderTypeField.isEmpty());
}

// The delivery notes and parts of the lines are bound as the key list of
// their distinct pairs would be: repeated pairs once, a missing note as an
// empty one, in the order of their texts.
void TestItemNumbering::exporterDeclarationsAreLookedUpOncePerNoteAndPart()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    // Ten lines with seven distinct pairs: IRS-2/P-1 and IRS-1/P-2 come twice, and the missing
    // note with P-3 equals the empty one with P-3. IRS-1 beside IRS-10, and the Turkish letters,
    // test the order of the texts.
    const QList<QPair<QVariant, QString>> given = {
        {"IRS-2", "P-1"}, {"IRS-1", "P-2"}, {"IRS-2", "P-1"}, {QVariant(), "P-3"}, {"", "P-3"},
        {"IRS-1", "P-10"}, {"İRS-3", "Ş-1"}, {"IRS-1", "P-2"}, {"IRS-10", "P-1"}, {QVariant(), "P-4"}};
    const int pd = f->preDeclaration();
    QSet<QStringList> pairs;
    for (int i = 0; i < given.size(); ++i) {
        f->pdLine(pd, f->line(inv, i + 1, {{"delNoteNo", given[i].first}, {"itemNo", given[i].second}}));
        pairs << QStringList{given[i].first.isNull() ? QStringLiteral("") : given[i].first.toString(), given[i].second};
    }
    QVariantList bound;
    // The observer sees the statements as they run and keeps the binds of those that name the
    // declaration table. It captures a local variable by reference, so it has to be taken off
    // again before the function ends, as the fixture outlives it.
    f->db().setStatementObserver([&](const QString &sql, const Binds &b) {
        if (sql.contains(QLatin1String("VLQ_IhrBeyan")))
            bound = b.list;
    });
    ItemNumberingReader::read(f->db(), pd, ItemNumbering::TypeImport);
    f->db().setStatementObserver({});
    // The SQL given here only serves to get the chunks built; just the binds are compared. A QSet
    // has no fixed order, so the order of the pairs has to come from keyChunks.
    const QList<calc::KeyChunk> expected =
        calc::keyChunks(f->db().dialect(), QStringLiteral("SELECT 1 FROM %1 JOIN T AS T ON T.A = K.Key1"),
                        QList<QStringList>(pairs.cbegin(), pairs.cend()), 2);
    // Guards the call of first() below, which must not be made on an empty list. It also fails if
    // the reader sent no bound statement for the declarations.
    QVERIFY(!bound.isEmpty());
    QCOMPARE(bound.first(), expected.first().binds.first());
}

void TestItemNumbering::readerTakesTheDoNotMergeMarksOfTheLineQuery()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    f->part(QStringLiteral("P-1"), {{"BIRLESTIRILMESIN", "x"}});
    // This part is marked, but line e reaches it only through KUNDENMATERIAL, not through its
    // code, so e must stay unmarked. The lower-case "x" of P-1, on the other hand, counts as a
    // mark.
    f->part(QStringLiteral("P-9"), {{"KUNDENMATERIAL", "K-1"}, {"BIRLESTIRILMESIN", "X"}});
    const int pd = f->preDeclaration();
    const int a = f->pdLine(pd, f->line(inv, 1, {{"itemNo", "P-1"}}));
    const int b = f->pdLine(pd, f->line(inv, 2, {{"itemNo", "P-2"}}), 0, {{"Birlestirilmesin", 1}});
    const int c = f->pdLine(pd, f->line(inv, 3, {{"itemNo", "P-2"}}));
    const int d = f->pdLine(pd, f->line(inv, 4, {{"itemNo", "P-1"}, {"deleted", 1}}));
    const int e = f->pdLine(pd, f->line(inv, 5, {{"itemNo", "K-1"}}));
    const ItemNumberingReader::Sources src = ItemNumberingReader::read(f->db(), pd, ItemNumbering::TypeImport);
    // As the line query's BirlestirilmesinStr and MDBirleştirilmesinStr show
    // them: the part's mark by its code, also for a deleted invoice line.
    QVERIFY(src.value(a).noMerge);
    QVERIFY(src.value(b).noMerge);
    QVERIFY(!src.value(c).noMerge);
    QVERIFY(src.value(d).noMerge);
    QVERIFY(!src.value(d).invoiceLineFound);
    QVERIFY(!src.value(e).noMerge);
    // The same marks are compared with what the line query shows, row by row. An X in either of
    // its two columns has to equal noMerge, so the reader and the screen can't drift apart.
    Dataset &lines = f->lines(pd);
    for (int r = 0; r < lines.recordCount(); ++r) {
        const bool shown = lines.value(r, QStringLiteral("BirlestirilmesinStr")).toString() == u"X"
            || lines.value(r, QStringLiteral("MDBirleştirilmesinStr")).toString() == u"X";
        QCOMPARE(src.value(lines.value(r, QStringLiteral("PreDeclarationLineID")).toInt()).noMerge, shown);
    }
}

void TestItemNumbering::sourcesComeInTheLineQuerysOrder()
{
    // The query shows the lines by their old numbers, against the order
    // they were added; one of them is deleted and one added after it opened.
    const int inv = f->invoice(QStringLiteral("F1"));
    const int pd = f->preDeclaration();
    QList<int> ids;
    // The old numbers become 0, 3, 1, 4, 2, so the order of the query differs from the order of
    // the ids and the two can't be confused.
    for (int i = 0; i < 5; ++i)
        ids << f->pdLine(pd, f->line(inv, i + 1), 0, {{"KalemSiraNo", (i * 3) % 5}});
    // The query is opened at this point, before the line is added and the other deleted. Opening
    // it later would show both changes and leave nothing to tell apart. The added line has number
    // 0, so a fresh read would put it near the front.
    Dataset &lines = f->lines(pd);
    const int added = f->pdLine(pd, f->line(inv, 6), 0, {{"KalemSiraNo", 0}});
    f->db().execute(QStringLiteral("DELETE FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID = ?"), {ids[1]});
    ItemNumberingPass pass(f->db(), lines, pd, ItemNumbering::TypeImport, QStringLiteral("4000"));
    QList<int> got;
    for (const NumberingSource &s : pass.sources())
        got << s.id;
    // KalemSiraNo 0, 3, 1, 4, 2: shown as ids 0, 2, 4, 1, 3.
    QCOMPARE(got, (QList<int>{ids[0], ids[2], ids[4], ids[3]}));
    QVERIFY(!got.contains(added));
}

void TestItemNumbering::writeStoresEachLinesNumberAndText()
{
    // Texts shared by lines, a null text beside an empty one and a
    // repeated text across chunks of three lines.
    const int inv = f->invoice(QStringLiteral("F1"));
    const int pd = f->preDeclaration();
    // With chunks of three this gives {A, null, ""}, {A, B, null} and {A}: A comes back in each
    // chunk, and a null stands next to an empty text in the first.
    const QStringList texts{QStringLiteral("A"), QString(), QStringLiteral(""), QStringLiteral("A"), QStringLiteral("B"),
                            QString(), QStringLiteral("A")};
    PDLinesType lines;
    for (int i = 0; i < texts.size(); ++i) {
        PDLineType l;
        // The old text is neither null nor one of the new ones, so a row that was passed over
        // would show up, also where a null is expected.
        l.ID = f->pdLine(pd, f->line(inv, i + 1), 0, {{"TicariTanim", "ESKİ"}});
        l.KalemSiraNo = 10 - i;
        l.TicariTanim = texts[i];
        lines << l;
    }
    ItemNumberingPass pass(f->db(), f->lines(pd), pd, ItemNumbering::TypeImport, QStringLiteral("4000"));
    pass.chunk = 3;
    pass.write(lines);
    const auto rows = f->rows(QStringLiteral("SELECT KalemSiraNo, TicariTanim FROM VLQ_PreDeclarationLine ORDER BY "
                                             "PreDeclarationLineID"));
    QCOMPARE(rows.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(rows[i].value("KalemSiraNo").toInt(), 10 - i);
        // The null state needs its own check, because a null value also reads as an empty string
        // and would pass the comparison of the texts.
        QCOMPARE(rows[i].value("TicariTanim").isNull(), texts[i].isNull());
        QCOMPARE(rows[i].value("TicariTanim").toString(), texts[i]);
    }
}

void TestItemNumbering::failureInTheMiddleLeavesEveryNumber()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    const int pd = f->preDeclaration();
    QList<int> ids;
    for (int i = 1; i <= 4; ++i)
        ids << f->pdLine(pd, f->line(inv, i, {{"itemNo", QStringLiteral("P-%1").arg(i)}}), 0,
                         {{"KalemSiraNo", 10 + i}, {"TicariTanim", "ESKİ"}});
    const QMap<int, int> before = f->numbers(pd);
    f->fx->ports.dialogs->answers.enqueue(true);
    ItemNumberingPass pass(f->db(), f->lines(pd), pd, ItemNumbering::TypeImport, QStringLiteral("4000"));
    // One line per chunk makes the hook run after each line. It throws when two are written, with
    // two more still to come.
    pass.chunk = 1;
    int written = 0;
    pass.afterWrite = [&](int n) {
        written = n;
        if (n == 2)
            throw DbError(QStringLiteral("bağlantı koptu"));
    };
    QVERIFY(!pass.run());
    // Shows that two lines had really been written when the error came. Without it, unchanged
    // numbers could also mean that the pass never got as far as writing.
    QCOMPARE(written, 2);
    QCOMPARE(f->numbers(pd), before);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("TicariTanim = 'ESKİ'")), 4);
    QCOMPARE(f->fx->ports.dialogs->last(), ItemNumbering::MsgFailed);
    // run() turns the error into a false result and a message. It must also end its transaction,
    // otherwise later statements would still run inside it.
    QVERIFY(!f->db().inTransaction());
}

void TestItemNumbering::refusalAndCancelChangeNothing()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    const int pd = f->preDeclaration();
    const int a = f->pdLine(pd, f->line(inv, 1), 0, {{"KalemSiraNo", 5}});
    // The empty unit makes the pre-check refuse. That happens before the question, so no answer is
    // queued for the first pass and the fault message is the only one shown.
    const int b = f->pdLine(pd, f->line(inv, 2), 0, {{"KalemSiraNo", 6}, {"unit", ""}});
    {
        // The inner scope ends the first pass before the unit is filled in and the line query is
        // fetched again for the second one.
        ItemNumberingPass pass(f->db(), f->lines(pd), pd, ItemNumbering::TypeImport, QStringLiteral("4000"));
        QVERIFY(!pass.run());
    }
    QCOMPARE(f->shown(), QStringList{QStringLiteral("HATA: BİRİM (unit), alan(lar)ı girilmemiş kalemler var! Kalem sıra "
                                                    "numaraları belirlenemez.")});
    f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET unit = 'ADT'"));
    f->fx->ports.dialogs->answers.enqueue(false);
    ItemNumberingPass pass(f->db(), f->lines(pd), pd, ItemNumbering::TypeImport, QStringLiteral("4000"));
    QVERIFY(!pass.run());
    QCOMPARE(f->numbers(pd), (QMap<int, int>{{a, 5}, {b, 6}}));
    // The question is the last message, so neither a success nor a failure text follows a refusal
    // by the user.
    QCOMPARE(f->shown().last(), ItemNumbering::MsgQuestion);
}

void TestItemNumbering::doNotMergeMarksOfTheLineQuery()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    f->part(QStringLiteral("P-1"), {{"BIRLESTIRILMESIN", "x"}});
    const int pd = f->preDeclaration();
    // Two equal lines of a part marked in the master data, two equal ones
    // of which the second is marked on the line.
    const int a = f->pdLine(pd, f->line(inv, 1, {{"itemNo", "P-1"}}));
    const int b = f->pdLine(pd, f->line(inv, 2, {{"itemNo", "P-1"}}));
    const int c = f->pdLine(pd, f->line(inv, 3, {{"itemNo", "P-2"}}));
    const int d = f->pdLine(pd, f->line(inv, 4, {{"itemNo", "P-2"}}), 0, {{"Birlestirilmesin", 1}});
    f->fx->ports.dialogs->answers.enqueue(true);
    ItemNumberingPass pass(f->db(), f->lines(pd), pd, ItemNumbering::TypeImport, QStringLiteral("4000"));
    QVERIFY(pass.run());
    // Regime and tariff code are equal, so the marked lines a, b and d come first and get 1, 2 and
    // 3. Line c was added before d but is unmarked, so it follows with 4 and can't join d's item.
    QCOMPARE(f->numbers(pd), (QMap<int, int>{{a, 1}, {b, 2}, {c, 4}, {d, 3}}));
}

// Supplies main(), which runs the slots of the class. The moc output has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestItemNumbering)
#include "tst_itemnumbering.moc"
