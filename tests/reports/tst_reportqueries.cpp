// The statements of the query windows run on fixtures and compared row by
// row with what their criteria select: the payment-group query, the invoice
// report, the regime-specific reports, the data extraction, the
// reference-area query and the general process query. Stored values with
// trailing blanks are found as the server finds them.

#include "core/calc/batch.h"
#include "reports/faturasorgu.h"
#include "reports/reportcalc.h"
#include "reports/genelislem.h"
#include "reports/rassorgu.h"
#include "reports/robrapor.h"
#include "reports/vericikart.h"
#include "tests/reports/reportfixture.h"

#include <QTest>

namespace {
// One fixed day keeps the expected texts constant: the file names end in 15.03.2024, and the date
// ranges below are counted back from it, so changing it breaks literals such as "20240315".
const QDate Day(2024, 3, 15);

// Without a time it gives midnight, the usual stored form here. The invoice report passes 23:59 to
// test the far end of a day.
QDateTime at(const QDate &d, int h = 0, int m = 0)
{
    return QDateTime(d, QTime(h, m));
}

// The rows of a statement as texts "a|b|..." of the given columns (the
// calculated ones of a provider included).
QStringList rows(Database &db, const BuiltQuery &q, const QStringList &columns,
                 std::shared_ptr<CalcProvider> provider = nullptr)
{
    // The dataset gets only the statement text; the bound values follow at open, so the same
    // BuiltQuery can be run again on a fresh dataset.
    Dataset ds(db, QStringLiteral("Deneme"), q.sql);
    // Only callers that read calculated columns pass a provider. It is attached before the rows
    // are fetched.
    if (provider)
        ds.setCalcProvider(provider);
    ds.open(q.binds);
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (const QString &c : columns) {
            // A double is printed with QString::number, which keeps six significant digits and
            // drops trailing zeros, so 100.00 reads "100" and 233.33 stays "233.33". A null gives
            // an empty cell, which is why an expected row may end in bare separators such as
            // "PC|||".
            const QVariant v = ds.value(r, c);
            if (v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble());
            else
                cells << v.toString();
        }
        out << cells.join(u'|');
    }
    return out;
}
} // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, one run per row. Every test that needs a database builds its own ReportFixture, so rows
// never carry over from one run to the next.
class TestReportQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paymentGroups_data();
    void paymentGroups();
    void bankNamesAndTheExportName();
    void invoiceReport_data();
    void invoiceReport();
    void robGeneral();
    void robSelection();
    void refRegDate_data();
    void refRegDate();
    void dataExtraction();
    void guaranteeComputation_data();
    void guaranteeComputation();
    void referenceArea_data();
    void referenceArea();
    void referenceAreaRefusals();
    void generalQuery_data();
    void generalQuery();
    void generalQueryRefusalsAndColumns();

private:
    // These helpers take arguments and are plain private methods, not slots, so the test runner
    // does not call them; the tests do.
    void paymentFixture(ReportFixture &fx);
    // pd1 and jobOrder are outputs: the ids of the live pre-declaration and of job order JO-1,
    // which the tests put into their criteria.
    void robFixture(ReportFixture &fx, int &pd1, int &jobOrder);
    void rasFixture(ReportFixture &fx);
};

// ---------------------------------------------------------------- payment groups

void TestReportQueries::paymentFixture(ReportFixture &fx)
{
    // Adds one invoice and one partner row for each type in the list. An empty list leaves the
    // invoice without partners, which is how F4 is made.
    auto invoice = [&](const QString &no, const QString &group, const QDate &date, const QString &btb, bool deleted,
                       const QStringList &partners) {
        // The id that comes back links the partner rows below to the invoice. Bank code 0010 is
        // the same on every invoice; the bank table itself is filled only by the test that needs
        // the name.
        const int id = fx.add("VLQ_Invoice", {{"InvoiceNo", no}, {"invGUID", QString("G-" + no)}, {"InvoiceType", "IM"},
                                              {"InvoiceDate", at(date)}, {"paymentGroupNumber", group},
                                              {"BTBFormNo", btb}, {"billOfLading", QString("34AB" + no)}, {"grossAmount", 100},
                                              {"paymentBankCode", "0010"}, {"deleted", deleted ? 1 : 0}});
        for (const QString &p : partners)
            fx.add("VLQ_Partners", {{"InvoiceID", id}, {"partnerType", p}, {"addrNo", QString(p + no)}, {"addrName", p}, {"deleted", 0}});
    };
    invoice("F1", "PG1 ", Day, "B-1", false, {"SA", "AL"}); // stored with a trailing blank
    // One day older than F1, so the date order and the group order put the two invoices the
    // opposite way round.
    invoice("F2", "PG2", Day.addDays(-1), "B-2", false, {"SA"});
    invoice("F3", "", Day, "", false, {"SA"});
    invoice("F4", "PG1", Day, "", false, {});               // no seller or buyer
    invoice("F5", "PG1", Day, "", true, {"SA"});            // deleted
    invoice("F6", "PG1", Day.addDays(-90), "", false, {"SA"}); // outside the range
    // Has a partner, but of type NK. Like F4 it must stay out, which shows that the partner's type
    // counts and not just that one exists.
    invoice("F7", "PG3", Day, "", false, {"NK"});
}

void TestReportQueries::paymentGroups_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("onlyFilled");
    QTest::addColumn<QString>("btb");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    // The order is by group number here: the empty group of F3 comes first, then PG1, then PG2. F4
    // to F7 each fail one condition and are missing.
    QTest::newRow("no criteria: every invoice with a seller or buyer")
        << QString() << false << QString() << 0 << QStringList{"F3|SA", "F1|SA", "F1|AL", "F2|SA"};
    // The two blank lines matter: taken as a group number, a blank would equal the empty group of
    // F3 and bring that invoice in as well.
    QTest::newRow("group numbers OR-ed, blank lines skipped, trailing blank ignored")
        << "PG1\n\n  \nPG2" << false << QString() << 0 << QStringList{"F1|SA", "F1|AL", "F2|SA"};
    QTest::newRow("typed with a trailing blank") << "PG2 " << false << QString() << 0 << QStringList{"F2|SA"};
    // Differs from the first row only by F3, whose group number is empty.
    QTest::newRow("only filled group numbers") << QString() << true << QString() << 0
                                               << QStringList{"F1|SA", "F1|AL", "F2|SA"};
    QTest::newRow("BTB form number") << QString() << false << "B-2" << 0 << QStringList{"F2|SA"};
    // F2 of 14 March comes before F1 of 15 March. The filled-only option drops F3, so the only
    // rows left sharing a day are F1's two partners.
    QTest::newRow("date order") << QString() << true << QString() << 1 << QStringList{"F2|SA", "F1|SA", "F1|AL"};
}

void TestReportQueries::paymentGroups()
{
    QFETCH(QString, memo);
    QFETCH(bool, onlyFilled);
    QFETCH(QString, btb);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    ReportFixture fx;
    paymentFixture(fx);
    FaturaSorgu::GrupKriter k;
    k.grupNolari = memo;
    // Sixty days back is 15 January 2024. F6, dated ninety days back on 16 December 2023, falls
    // before it.
    k.baslangic = Day.addDays(-60);
    k.bitis = Day;
    k.btbFormNo = btb;
    k.sadeceGrupNoDolu = onlyFilled;
    k.siralama = order;
    QStringList got = rows(fx.db(), FaturaSorgu::grupNumara(k), {"InvoiceNo", "addrName"});
    // The first row is left where the statement put it, so F2 of the earlier day still has to
    // lead. The rest is sorted downwards, which gives F1|SA before F1|AL as in the expected list.
    if (order == 1) {
        // Rows of one day keep no set order among themselves.
        std::sort(got.begin() + 1, got.end(), std::greater<QString>());
    }
    QCOMPARE(got, expected);
}

void TestReportQueries::bankNamesAndTheExportName()
{
    ReportFixture fx;
    paymentFixture(fx);
    // The shown bank name is built from two columns, ADI and SUBE, joined by a blank. The code
    // must equal the paymentBankCode that the fixture gives every invoice.
    fx.add("BANKALAR", {{"KODU", "0010"}, {"ADI", "ZİRAAT"}, {"SUBE", "MERKEZ"}});
    FaturaSorgu::GrupKriter k;
    k.baslangic = Day.addDays(-60);
    k.bitis = Day;
    k.grupNolari = "PG2";
    const QStringList got = rows(fx.db(), FaturaSorgu::grupNumara(k), {"InvoiceNo", "paymentBankCodeStr"},
                                 ReportCalcs::codeName("paymentBankCodeStr", "paymentBankCode", "BANKALAR"));
    QCOMPARE(got, QStringList{"F2|ZİRAAT MERKEZ"});
    // The name takes only the first line of the group memo, so PG8 does not appear. With an empty
    // memo nothing stands before the underscore.
    QCOMPARE(FaturaSorgu::grupDosyaAdi("PG7\nPG8", Day), QStringLiteral("PG7_15.03.2024.xlsx"));
    QCOMPARE(FaturaSorgu::grupDosyaAdi(QString(), Day), QStringLiteral("_15.03.2024.xlsx"));
}

// ---------------------------------------------------------------- invoice report

void TestReportQueries::invoiceReport_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    // Type 0 sets no condition on the invoice type. A, B and C come back, C although it is marked
    // deleted; D is missing because of its date alone.
    QTest::newRow("all, deleted ones too") << 0 << QStringList{"A", "B", "C"};
    QTest::newRow("IM") << 1 << QStringList{"A", "C"};
    QTest::newRow("EX") << 2 << QStringList{"B"};
}

void TestReportQueries::invoiceReport()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    ReportFixture fx;
    fx.add("VLQ_Invoice", {{"InvoiceNo", "A"}, {"invGUID", "GA"}, {"InvoiceType", "IM"}, {"InvoiceDate", at(Day)}});
    // One minute before midnight on the last day: a comparison with the end date at 00:00 would
    // lose this invoice.
    fx.add("VLQ_Invoice", {{"InvoiceNo", "B"}, {"invGUID", "GB"}, {"InvoiceType", "EX"}, {"InvoiceDate", at(Day, 23, 59)}});
    // Fifteen days back is 29 February 2024, exactly the first day of the range, so the start is
    // inclusive. D lies one day earlier and must stay out.
    fx.add("VLQ_Invoice", {{"InvoiceNo", "C"}, {"invGUID", "GC"}, {"InvoiceType", "IM"}, {"InvoiceDate", at(Day.addDays(-15))},
                           {"deleted", 1}});
    fx.add("VLQ_Invoice", {{"InvoiceNo", "D"}, {"invGUID", "GD"}, {"InvoiceType", "IM"}, {"InvoiceDate", at(Day.addDays(-16))}});
    // The criteria are filled by position: start, end, type. A change in the order of the members
    // would change the meaning of this line.
    FaturaSorgu::RaporKriter k{Day.addDays(-15), Day, type};
    QStringList got = rows(fx.db(), FaturaSorgu::faturaRapor(k), {"InvoiceNo"});
    // Sorted here because this test checks which invoices are selected, not the order in which the
    // report lists them.
    got.sort();
    QCOMPARE(got, expected);
}

// ---------------------------------------------------------------- regime-specific reports

void TestReportQueries::robFixture(ReportFixture &fx, int &pd1, int &jobOrder)
{
    const int file = fx.file("24340100IM000100", Day);
    const int item = fx.item(file, 1, 10, {{"MIKTAR31", 5}, {"OLCUBIRIMI31", "ADET"}});
    // The job order lines carry the same invGUID "G9", which ties them to this invoice; the
    // selection test finds them by its number F-9.
    const int inv = fx.add("VLQ_Invoice", {{"InvoiceNo", "F-9"}, {"invGUID", "G9"}, {"InvoiceType", "IM"}, {"deleted", 0}});
    jobOrder = fx.add("VLQ_JobOrder", {{"HVTJobOrderID", "JO-1"}, {"processType", "IM"}, {"deleted", 0}});
    const int other = fx.add("VLQ_JobOrder", {{"HVTJobOrderID", "JO-2"}, {"processType", "IM"}, {"deleted", 0}});
    // The number is used both as the job order line and as the invoice line. It is unique over
    // both job orders, so a line can be looked up later by its number alone.
    auto jol = [&](int jo, int no, const QString &cpc, bool removed = false) {
        return fx.add("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"jobOrderLine", no}, {"invGUID", "G9"}, {"line_No", no},
                                           {"cpcCode", cpc}, {"deleted", 0}, {"removedLine", removed ? 1 : 0}});
    };
    const int l1 = jol(jobOrder, 1, "5100");
    const int l2 = jol(jobOrder, 2, "5100 ");
    const int l3 = jol(other, 3, "5100");
    // A removed line of JO-1. It gets no pre-declaration line, and the selection report must leave
    // it out although its job order is the chosen one.
    jol(jobOrder, 4, "5100", true);
    // R-2 is stored before R-1, while the tests expect R-1 first, so the order has to come from
    // the statement and not from the order of insertion.
    fx.add("VLQ_jolRegimeSpecific", {{"JobOrderLineID", l1}, {"refRegistrationNo", "R-2"}, {"addInfo", "#REFREGDATE#20240301||"},
                                     {"deleted", 0}});
    fx.add("VLQ_jolRegimeSpecific", {{"JobOrderLineID", l1}, {"refRegistrationNo", "R-1"}, {"deleted", 0}});
    fx.add("VLQ_jolRegimeSpecific", {{"JobOrderLineID", l1}, {"refRegistrationNo", "R-X"}, {"deleted", 1}});
    Q_UNUSED(inv)
    pd1 = fx.preDeclaration("İTHALAT (IM)", {{"cpcCode", "4000 "}});
    // Same regime as pd1, but flagged as cancelled. Its line l3 is itself in order, so only this
    // flag keeps it out of the general report.
    const int pd2 = fx.preDeclaration("İTHALAT (IM)", {{"cpcCode", "4000"}, {"DCIleCikarildi", 1}});
    // Each call makes a part of its own under the item and links it to the pre-declaration and the
    // job order line.
    auto pdl = [&](int pd, int jl, bool redress = false) {
        const int kd = fx.part(item, "P", 1, false);
        return fx.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", jl}, {"KalemDigerID", kd},
                                                 {"quantity", 2}, {"unit", "ADT"},
                                                 {"RedreseIleCikarildi", redress ? 1 : 0}});
    };
    pdl(pd1, l1);
    pdl(pd1, l2);
    // A third line of pd1, flagged as taken out by a redress. Without that flag the report would
    // show JO-2 as well.
    pdl(pd1, l3, true);
    pdl(pd2, l3);
}

void TestReportQueries::robGeneral()
{
    ReportFixture fx;
    int pd1 = 0, jobOrder = 0;
    robFixture(fx, pd1, jobOrder);
    const QStringList cols{"PreDeclarationNoStr", "HVTJobOrderID", "jobOrderLine", "refRegistrationNo", "REFREGDATE"};
    // The pre-declaration: its lines with their regime-specific rows, a
    // line without one too; the line removed by a redress is left out.
    RobRapor::GenelKriter k;
    // The mode chooses the criteria: 0 reports one pre-declaration by its id, 1 selects by regime
    // code and registration dates.
    k.raporCagriEkran = 0;
    k.preDeclarationId = pd1;
    const QStringList expected{"VLQ-2024-000001|JO-1|1|R-1|", "VLQ-2024-000001|JO-1|1|R-2|01.03.2024",
                               "VLQ-2024-000001|JO-1|2||"};
    QCOMPARE(rows(fx.db(), RobRapor::genel(k), cols, RobRapor::hesaplananlar()), expected);
    // The general report by regime and registration date: the typed regime
    // matches the stored one with a trailing blank; the cancelled
    // pre-declaration is left out.
    k.raporCagriEkran = 1;
    k.baslangic = Day;
    k.bitis = Day;
    // The leading blank has to be trimmed by the query, since only trailing blanks are ignored
    // when the server compares texts.
    k.rejimKodu = " 4000";
    QCOMPARE(rows(fx.db(), RobRapor::genel(k), cols, RobRapor::hesaplananlar()), expected);
    // Now 10 to 14 March, while the file is registered on the 15th. No provider is passed, because
    // with no rows the calculated column is never read.
    k.bitis = Day.addDays(-1);
    k.baslangic = Day.addDays(-5);
    QVERIFY(rows(fx.db(), RobRapor::genel(k), cols).isEmpty());
}

void TestReportQueries::robSelection()
{
    ReportFixture fx;
    int pd1 = 0, jobOrder = 0;
    robFixture(fx, pd1, jobOrder);
    const QStringList cols{"HVTJobOrderID", "jobOrderLine", "refRegistrationNo"};
    RobRapor::SeciliKriter k;
    k.jobOrderId = jobOrder;
    k.jobOrders = {jobOrder};
    // Line number 3 occurs once in the fixture, on JO-2, so the number alone finds the id.
    const int otherLine = fx.db().scalar("SELECT JobOrderLineID FROM VLQ_JobOrderLine WHERE jobOrderLine = 3").toInt();
    k.jobOrderLines = {otherLine};
    // Only the job order current in the main window, though another one's line is selected.
    QCOMPARE(rows(fx.db(), RobRapor::secili(k), cols), (QStringList{"JO-1|1|R-1", "JO-1|1|R-2", "JO-1|2|"}));
    // "Rejim" compares as the server does: "5100 " is "5100".
    k.rejim = "5100";
    QCOMPARE(rows(fx.db(), RobRapor::secili(k), cols).size(), 3);
    // The main window's line conditions.
    k.conditions.invoiceNos = {"F-NONE"};
    QVERIFY(rows(fx.db(), RobRapor::secili(k), cols).isEmpty());
    // The invoice number now fits, so the empty result comes from the address: the fixture holds
    // no partner with number SA-1.
    k.conditions.invoiceNos = {"F-9"};
    k.conditions.addresses = {"SA-1"};
    QVERIFY(rows(fx.db(), RobRapor::secili(k), cols).isEmpty());
}

void TestReportQueries::refRegDate_data()
{
    QTest::addColumn<QString>("addInfo");
    QTest::addColumn<QString>("expected");
    // "#REFREG#" is the beginning of the wanted tag's name. A search that did not compare the
    // whole tag would wrongly return 01.01.2024.
    QTest::newRow("no tag") << "#REFREG#20240101||" << QString();
    QTest::newRow("first tag") << "#REFREGDATE#20240301||" << "01.03.2024";
    // The value ends at "||", so neither the tag before nor the one after it gets into the date.
    QTest::newRow("among others") << "#BWH#X||#REFREGDATE#19991231||#Y#1||" << "31.12.1999";
}

void TestReportQueries::refRegDate()
{
    QFETCH(QString, addInfo);
    QFETCH(QString, expected);
    QCOMPARE(RobRapor::refRegDate(addInfo), expected);
}

// ---------------------------------------------------------------- data extraction

void TestReportQueries::dataExtraction()
{
    ReportFixture fx;
    // The two rates differ so that the result shows which was taken: the export and the TREX
    // transit expect ALIS01 with 31.5, the import SATIS01 with 32.5.
    fx.add("KURLAR", {{"KURTARIHI", at(Day)}, {"ALIS01", 31.5}, {"SATIS01", 32.5}});
    const int ex = fx.file("EX-1", Day, "EX");
    const int im = fx.file("IM-1", Day, "IM");
    const int tr = fx.file("TR-1", Day, "TR", {{"REJIMKODU", "TREX"}});
    // Gets an item but no pre-declaration, so it must not appear although its date and kind fit.
    const int alone = fx.file("IM-2", Day, "IM");
    // Both amounts are on every item, so RAPORKIYMET shows the choice made: 111, the statistical
    // value, for EX-1 and TR-1, and 222, the CIF value, for IM-1.
    for (int f : {ex, im, tr, alone})
        fx.item(f, 1, 1, {{"ISTATISTIKIKIYMET", 111}, {"CIFDOLAR", 222}});
    for (int f : {ex, im, tr})
        fx.preDeclaration("9999", {{"TovanDosyaID", f}});
    VeriCikart::Kriter k;
    k.baslangic = Day.addDays(-30);
    k.bitis = Day;
    const QStringList cols{"TESCILNO", "RAPORKIYMET", "USDKUR"};
    QCOMPARE(rows(fx.db(), VeriCikart::kalemler(k), cols, VeriCikart::kalemHesaplari()),
             (QStringList{"EX-1|111|31.5", "IM-1|222|32.5", "TR-1|111|31.5"}));
    // Fresh criteria have all kinds switched on, as the first result shows. With only exports left
    // TR-1 goes as well: its regime TREX affects the value and rate, not the kind it is filtered
    // by.
    k.ithalat = k.antrepo = k.transit = false;
    QCOMPARE(rows(fx.db(), VeriCikart::kalemler(k), cols, VeriCikart::kalemHesaplari()), QStringList{"EX-1|111|31.5"});
    k.ihracat = false;
    // With no kind chosen there is no condition to build, and the text is empty. The window
    // refuses such a choice before it runs the statement.
    QVERIFY(VeriCikart::turKosulu(k).isEmpty());

    // Guarantees: only with an approved answer and a guarantee type.
    k = VeriCikart::Kriter();
    // The criteria were reset just above, so all kinds are on again and the range must be set
    // anew.
    k.baslangic = Day.addDays(-30);
    k.bitis = Day;
    fx.add("DOSYACEVAP", {{"DOSYAID", im}, {"ONAYLI", 1}, {"TEMINATABAGLANACAKTOPLAMVERGITUTARI", 1000}});
    fx.add("DOSYACEVAP", {{"DOSYAID", ex}, {"ONAYLI", 0}, {"TEMINATABAGLANACAKTOPLAMVERGITUTARI", 1000}});
    // GTR1 is computed: 1000 x 50% x 10% = 50. The stored total of 7 must not show. The NAKIT row
    // has no percentages and shows its own 7.
    fx.add("TEMINAT", {{"DOSYAID", im}, {"TEMINATTURUKODU", "GTR1"}, {"TEMINATDEGERYUZDESI", 50}, {"ORAN", 10},
                       {"TOPLAMTEMINATTUTARI", 7}});
    fx.add("TEMINAT", {{"DOSYAID", im}, {"TEMINATTURUKODU", "NAKIT"}, {"TOPLAMTEMINATTUTARI", 7}});
    // Its type would qualify, but the answer for EX-1 is not approved, so the 9 must not come
    // back.
    fx.add("TEMINAT", {{"DOSYAID", ex}, {"TEMINATTURUKODU", "GTR1"}, {"TOPLAMTEMINATTUTARI", 9}});
    QCOMPARE(rows(fx.db(), VeriCikart::teminatlar(k), {"TESCILNO", "TEMINATTURUKODU", "HESAPLANMISTOPLAMTEMINATTUTARI"},
                  VeriCikart::teminatHesaplari()),
             (QStringList{"IM-1|GTR1|50", "IM-1|NAKIT|7"}));
}

void TestReportQueries::guaranteeComputation_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("GTR1") << "GTR1" << "50.00";
    QTest::newRow("GLOBAL") << "GLOBAL" << "50.00";
    QTest::newRow("GTR10") << "GTR10" << "50.00";
    QTest::newRow("another type: its own total") << "NAKIT" << "12.34";
}

void TestReportQueries::guaranteeComputation()
{
    QFETCH(QString, type);
    QFETCH(QString, expected);
    // The amounts are in cents: 100000 is 1000.00, of which 50% and then 10% make 50.00, while
    // 1234 is the stored total 12.34 used for other types.
    QCOMPARE(VeriCikart::hesaplanmisTeminat(type, Money::fromCents(100000), 50, 10, Money::fromCents(1234)).toString(2),
             expected);
}

// ---------------------------------------------------------------- reference area

void TestReportQueries::rasFixture(ReportFixture &fx)
{
    const int file = fx.file("RAS-1", Day);
    // An item whose amount is 0, the case in which a share cannot be computed.
    const int zero = fx.item(file, 2, 0, {{"CIFDOLAR", 50}});
    // Amount 100 and CIF 333.33: the parts of 30 and 70 below take 30% and 70% of it.
    const int item = fx.item(file, 1, 100, {{"CIFDOLAR", 333.33}, {"MENSEIULKEKODU", "052"}});
    fx.add("ULKELER", {{"KODU", "052"}, {"ADI", "TÜRKİYE"}});
    // Two documents on one item. Queries that do not ask for documents must still give each part
    // once, not once per document.
    fx.add("BELGELER", {{"KALEMID", item}, {"BELGEKODU", "0300"}, {"REFERANSI", "REF-A"}});
    fx.add("BELGELER", {{"KALEMID", item}, {"BELGEKODU", "0301"}, {"REFERANSI", "REF-B"}});
    const int inv = fx.add("VLQ_Invoice", {{"InvoiceNo", "R-F"}, {"invGUID", "RG"}, {"BTBFormNo", "TBF123"}, {"deleted", 0}});
    // Builds the whole chain for one part: the part, its invoice line, its job order line and a
    // pre-declaration, all tied together by the pre-declaration line at the end.
    auto line = [&](int it, double amount, const QString &itemNo, const QString &surveillance, const QString &cpc,
                    bool redress = false) {
        const int kd = fx.add("KALEMDIGER", {{"KALEMID", it}, {"FATURATUTARI", amount}});
        const int il = fx.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"itemNo", itemNo}, {"deleted", 0}});
        const int jl = fx.add("VLQ_JobOrderLine", {{"invGUID", "RG"}, {"surveillanceCertNo", surveillance}, {"deleted", 0}});
        const int pd = fx.preDeclaration("İTHALAT (IM)", {{"cpcCode", cpc}});
        fx.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", il}, {"jobOrderLineID", jl},
                                          {"KalemDigerID", kd}, {"RedreseIleCikarildi", redress ? 1 : 0}});
    };
    line(item, 30, "PA", "GZ-1", "4000");
    line(item, 70, "PB", "GZ-2", "5100");
    line(zero, 0, "PC", "GZ-1", "4000");
    // Same certificate number as PA but taken out by a redress, so no expected list contains PD.
    line(item, 0, "PD", "GZ-1", "4000", true);
}

void TestReportQueries::referenceArea_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("regimes");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<QStringList>("expected");
    // PA's share is 333.33 x 30 / 100 = 99.999, shown as 100 after rounding to two decimals. PC
    // belongs to the zero item and keeps an empty share; its row is not dropped.
    QTest::newRow("surveillance number; a zero item gives no share") << 0 << "GZ-1" << "" << "" << ""
                                                                      << QStringList{"PA|100||", "PC|||"};
    // SERBEST is a keyword, not a certificate number. Of the two listed parts only PB has
    // procedure 5100, and its share is 333.33 x 70 / 100 = 233.331, rounded to 233.33.
    QTest::newRow("SERBEST: all, filtered by procedure and part")
        << 0 << "SERBEST" << "" << "5100" << "PB\nPA" << QStringList{"PB|233.33||"};
    // All lines hang on the one invoice with TBF123, so the pattern fits every one of them and the
    // part filter narrows the result to PA.
    QTest::newRow("BTB pattern") << 1 << "TBF%" << "" << "" << "PA" << QStringList{"PA|100||"};
    // Codes are alternatives, the reference an additional condition: of the item's two documents
    // only 0301 with REF-B is left. PC is missing because its item has no documents.
    QTest::newRow("document codes and a reference") << 2 << "0300\n0301" << "REF-B" << "" << ""
                                                    << QStringList{"PA|100|0301|REF-B", "PB|233.33|0301|REF-B"};
}

void TestReportQueries::referenceArea()
{
    QFETCH(int, tab);
    QFETCH(QString, value);
    QFETCH(QString, second);
    QFETCH(QString, regimes);
    QFETCH(QString, parts);
    QFETCH(QStringList, expected);
    ReportFixture fx;
    rasFixture(fx);
    RasSorgu::Kriter k;
    k.baslangic = Day;
    k.bitis = Day;
    k.sekme = RasSorgu::Sekme(tab);
    k.rejimKodlari = regimes;
    k.parcaKodlari = parts;
    // Each tab reads its own field, so the value goes where the chosen tab looks for it. Only the
    // document tab uses the second value.
    if (tab == 0)
        k.gozetimNo = value;
    else if (tab == 1)
        k.btbFormlari = value;
    else {
        k.belgeKodlari = value;
        k.belgeReferanslari = second;
    }
    QVERIFY(RasSorgu::kontrol(k).isEmpty());
    const BuiltQuery q = RasSorgu::sorgu(k);
    // The part's share of the item's CIF: no division by a zero item amount.
    QVERIFY(q.sql.contains(QStringLiteral("NULLIF(K.FATURATUTARI, 0)")));
    // The rows are compared unsorted, so the statement itself has to return PA before PC and PB.
    QCOMPARE(rows(fx.db(), q, {"itemNo", "Parça CIF Kıymet", "Belge Kodu", "Belge Referansı"}), expected);
}

void TestReportQueries::referenceAreaRefusals()
{
    RasSorgu::Kriter k;
    // No tab is set, so this checks the default one, the surveillance number. A field holding only
    // blanks counts as empty.
    k.gozetimNo = "  ";
    QCOMPARE(RasSorgu::kontrol(k), QStringLiteral("HATA: Gözetim No alanı boş olamaz!"));
    k.sekme = RasSorgu::Sekme::Btb;
    k.btbFormlari = "\n \n";
    QCOMPARE(RasSorgu::kontrol(k), QStringLiteral("HATA: BTB Form No alanı boş olamaz!"));
    k.sekme = RasSorgu::Sekme::Belge;
    QCOMPARE(RasSorgu::kontrol(k), QStringLiteral("HATA: Belge kodu ve Belge Referansı alanları aynı anda boş olamaz!"));
    // Either of the two document fields is enough; the refusal above needs both to be empty.
    k.belgeReferanslari = "R";
    QVERIFY(RasSorgu::kontrol(k).isEmpty());
}

// ---------------------------------------------------------------- general query

void TestReportQueries::generalQuery_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("regimes");
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("tariffs");
    QTest::addColumn<QStringList>("expected");
    // The invoice has the partners SA and AL, so one part gives two rows. They are listed in
    // sorted order because the test sorts what it gets.
    QTest::newRow("IM, TRIM in the range: one row per partner")
        << int(GenelIslem::Tur::ImTrim) << "" << "" << "" << QStringList{"G-IM|P1|AL", "G-IM|P1|SA"};
    QTest::newRow("exports") << int(GenelIslem::Tur::Ihracat) << "" << "" << "" << QStringList{"G-EX|P2|SA"};
    // The second code is typed with a trailing blank and must still match 1000. G-OLD has the same
    // procedure but lies outside the dates.
    QTest::newRow("free procedures") << int(GenelIslem::Tur::Serbest) << "3151\n1000 " << "" << ""
                                     << QStringList{"G-EX|P2|SA"};
    // The given number overrides the rest: G-OLD is an export registered 100 days earlier, found
    // although IM/TRIM and the two-day range are set. Its NK partner gives no row.
    QTest::newRow("registration number: no date, kind or procedure")
        << int(GenelIslem::Tur::ImTrim) << "" << "G-OLD" << "" << QStringList{"G-OLD|P3|SA"};
    // A field of blanks switches the date condition off but selects no number, so G-OLD appears.
    // G-IM stays out because of its kind.
    QTest::newRow("blanks only: no date and no number, the kind stays")
        << int(GenelIslem::Tur::Ihracat) << "" << "   " << "" << QStringList{"G-EX|P2|SA", "G-OLD|P3|SA"};
    QTest::newRow("tariff typed without dots") << int(GenelIslem::Tur::ImTrim) << "" << "" << "87032319"
                                               << QStringList{"G-IM|P1|AL", "G-IM|P1|SA"};
    QTest::newRow("another tariff") << int(GenelIslem::Tur::ImTrim) << "" << "" << "8704" << QStringList{};
}

void TestReportQueries::generalQuery()
{
    QFETCH(int, kind);
    QFETCH(QString, regimes);
    QFETCH(QString, registration);
    QFETCH(QString, tariffs);
    QFETCH(QStringList, expected);
    ReportFixture fx;
    // Writes one complete declaration, from file and item through invoice, partners and job order
    // line to the pre-declaration. "G-" plus the registration number is the GUID shared by the
    // invoice and its job order line.
    auto declared = [&](const QString &reg, const QDate &date, const QString &beyan, const QString &part, const QString &cpc,
                        const QStringList &partners) {
        const int item = fx.item(fx.file(reg, date, beyan), 1, 1, {{"GTIP", "8703.23.19"}});
        const int kd = fx.add("KALEMDIGER", {{"KALEMID", item}});
        const int inv = fx.add("VLQ_Invoice", {{"InvoiceNo", QString("I-" + reg)}, {"invGUID", QString("G-" + reg)}, {"InvoiceType", beyan},
                                               {"InvoiceDate", at(date)}, {"deleted", 0}});
        for (const QString &p : partners)
            fx.add("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", p}, {"addrName", p}, {"deleted", 0}});
        const int il = fx.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"itemNo", part}, {"coo", "052"}, {"deleted", 0},
                                                  {"ENGINENUMBER", QString("M-" + part)}});
        const int jl = fx.add("VLQ_JobOrderLine", {{"invGUID", QString("G-" + reg)}, {"cpcCode", cpc}, {"deleted", 0}});
        // The pre-declaration gets a code of its own, such as "PDP1", so a result column shows
        // whether it was read from here or from the job order line with 4000 or 1000.
        const int pd = fx.preDeclaration("İTHALAT (IM)", {{"cpcCode", QString("PD" + part)}});
        fx.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", il}, {"jobOrderLineID", jl},
                                          {"KalemDigerID", kd}});
    };
    declared("G-IM", Day, "IM", "P1", "4000", {"SA", "AL"});
    declared("G-EX", Day, "EX", "P2", "1000", {"SA"});
    declared("G-OLD", Day.addDays(-100), "EX", "P3", "1000", {"SA", "NK"});
    fx.add("ULKELER", {{"KODU", "052"}, {"ADI", "TÜRKİYE"}});
    GenelIslem::Kriter k;
    k.baslangic = Day.addDays(-1);
    k.bitis = Day;
    k.tur = GenelIslem::Tur(kind);
    k.rejimKodlari = regimes;
    k.tescilNo = registration;
    k.gtipler = tariffs;
    // The check comes before the statement is built, as it may change the criteria: it clears
    // unusable regime codes.
    QVERIFY(GenelIslem::kontrol(k).isEmpty());
    QStringList got = rows(fx.db(), GenelIslem::sorgu(k, fx.db().dialect()), {"TESCİL NO", "PARÇA KODU", "MÜŞTERİ ADI"});
    got.sort();
    QCOMPARE(got, expected);
    if (!expected.isEmpty()) {
        // A second run with the provider, as country name and procedure text are calculated
        // columns. Country 052 must become TÜRKİYE.
        const QStringList calc = rows(fx.db(), GenelIslem::sorgu(k, fx.db().dialect()),
                                      {"menseUlkeAdiStr", "ob_cpcCodeStr", "FATURA TARİHİ"}, GenelIslem::hesaplananlar());
        QVERIFY2(calc.first().startsWith(QStringLiteral("TÜRKİYE|PDP")), qPrintable(calc.first()));
        // Dates as text in the chosen style (YYYYAAGG by default).
        QVERIFY2(QRegularExpression(QStringLiteral("\\|\\d{8}$")).match(calc.first()).hasMatch(), qPrintable(calc.first()));
    }
}

void TestReportQueries::generalQueryRefusalsAndColumns()
{
    GenelIslem::Kriter k;
    k.tur = GenelIslem::Tur::Serbest;
    // "x" is no usable regime code. The check reports the field as empty and really empties it,
    // which the assertion after the message confirms.
    k.rejimKodlari = "x";
    QCOMPARE(GenelIslem::kontrol(k), QStringLiteral("HATA: Serbest rejim kodu belirlemede \"Rejim Kodu\" alanı boş olamaz!"));
    QVERIFY(k.rejimKodlari.isEmpty());
    k.rejimKodlari = "1000\n3151";
    QVERIFY(GenelIslem::kontrol(k).isEmpty());
    // Under free procedures the engine and chassis columns depend on the codes: shown with 3151 in
    // the list, hidden with 1000 alone. For exports they are shown, until a registration number is
    // given.
    QVERIFY(GenelIslem::motorSasiGoster(k));
    k.rejimKodlari = "1000";
    QVERIFY(!GenelIslem::motorSasiGoster(k));
    k.tur = GenelIslem::Tur::Ihracat;
    QVERIFY(GenelIslem::motorSasiGoster(k));
    k.tescilNo = "X";
    QVERIFY(!GenelIslem::motorSasiGoster(k));
    // On SQL Server the style number goes straight into CONVERT, where 104 stands for dd.mm.yyyy
    // and 112 for yyyymmdd.
    QCOMPARE(GenelIslem::tarihMetni(Dialect::SqlServer, "D.TESCILTARIHI", 104),
             QStringLiteral("CONVERT(varchar(10), D.TESCILTARIHI, 104)"));
    QCOMPARE(GenelIslem::dosyaOneki(GenelIslem::Tur::Ithalat), QStringLiteral("IM_AN_TRIM"));

    // Both date styles on the embedded database.
    ReportFixture fx;
    // The only file in this fixture, so the two SELECTs below need no condition to reach it.
    fx.file("STYLE", Day);
    const QString on = GenelIslem::tarihMetni(fx.db().dialect(), "TESCILTARIHI", 112);
    QCOMPARE(fx.db().scalar("SELECT " + on + " FROM DOSYALAR").toString(), QStringLiteral("20240315"));
    const QString dotted = GenelIslem::tarihMetni(fx.db().dialect(), "TESCILTARIHI", 104);
    QCOMPARE(fx.db().scalar("SELECT " + dotted + " FROM DOSYALAR").toString(), QStringLiteral("15.03.2024"));
}

// Supplies main() and runs the slots. The .moc include after it is needed because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestReportQueries)
#include "tst_reportqueries.moc"
