/*
 * Runs the queries built by the invoice, job order and pre-declaration browsers against a small
 * seeded database and compares the rows that come back; the validation and memo checks are called
 * directly. A new database is filled before each data row, so one case cannot disturb another. The
 * data functions name a criterion as text, and the matching test sets that field on top of a
 * ten-day range, builds the query and runs its SQL with its bound values. The expected lists
 * depend on the seeded rows, so a changed row in the setup can alter cases far from it.
 */
#include "mainwindow/browsers/invoicebrowser.h"
#include "mainwindow/browsers/joborderbrowser.h"
#include "mainwindow/browsers/predeclbrowser.h"
#include "tests/mainwindow/browserfixture.h"

#include <QTest>

namespace {
// Ages are counted back from this fixed day, so results do not depend on the day the tests run.
// The base range of ten days is 5 to 15 March 2024.
const QDate Today(2024, 3, 15);
// Gives 9:00 on a day before the fixed one: at(1) is 14 March 2024, at(40) is 4 February 2024.
QDateTime at(int daysBack) { return QDateTime(Today.addDays(-daysBack), QTime(9, 0)); }

// Fields other than the dates keep their defaults. By the "date range only" case, those defaults
// list imports and leave out exports and deleted invoices.
InvoiceCriteria baseInvoice()
{
    InvoiceCriteria c;
    c.start = Today.addDays(-10);
    c.end = Today;
    return c;
}

JobOrderCriteria baseJobOrder()
{
    JobOrderCriteria c;
    c.start = Today.addDays(-10);
    c.end = Today;
    return c;
}
} // namespace

// Qt Test pairs a slot with its data function by name, so renaming one without the other cuts the
// link. init() and cleanup() run around each data row, not once per slot.
class TestBrowserQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Also runs after a failed comparison, which returns early from the test, so the next row
    // still starts without the old fixture.
    void cleanup() { m_fx.reset(); }
    void invoiceCriteria_data();
    void invoiceCriteria();
    void invoiceLinesHideDeletedLines();
    void invoiceValidation_data();
    void invoiceValidation();
    void jobOrderCriteria_data();
    void jobOrderCriteria();
    void jobOrderLinesNarrowedByLineConditions();
    void jobOrderValidation_data();
    void jobOrderValidation();
    void lineConditionsAreBoundValues();
    void invoiceNumberCheck_data();
    void invoiceNumberCheck();
    void preDeclarationCriteria_data();
    void preDeclarationCriteria();
    void preDeclarationValidation_data();
    void preDeclarationValidation();

private:
    // Lives from init() to cleanup(). The tests dereference it without a check.
    std::unique_ptr<BrowserFixture> m_fx;
};

void TestBrowserQueries::init()
{
    m_fx = std::make_unique<BrowserFixture>();
    BrowserFixture &f = *m_fx;
    // Invoices: A recent import, B old import (outside the range), C export,
    // D deleted import, E with wildcard characters in its number.
    const int a = f.invoice("INV-A1", at(1), "IM",
                            {{"billOfLading", "34ABC12"}, {"BTBFormNo", "BTB77"}, {"INVOICEREFERENCEERP", "ERP100"},
                             {"paymentGroupNumber", "PG1"}, {"pBFtpsApprovalId", "TPS9"}, {"ATRDURUMU", 1}});
    // B is 40 days old, so it can appear in a result only if some criterion has lifted the ten-day
    // range. Several cases use it as the proof of that.
    const int b = f.invoice("INV-B1", at(40), "IM", {{"INVOICEREFERENCEERP", "ERP200"}});
    f.invoice("INV-C1", at(2), "EX");
    const int d = f.invoice("INV-D1", at(3), "IM", {{"deleted", 1}});
    // If the number were used as a LIKE pattern unescaped, its percent sign and underscore would
    // act as wildcards. The quote in the bill of lading tests the same point for an equality
    // criterion.
    f.invoice("X%_1", at(4), "IM", {{"billOfLading", "O'Brien"}});
    f.insert("VLQ_InvoiceLine", {{"InvoiceID", a}, {"line_No", 1}, {"itemNo", "P-1"}, {"VINNUMBER", "VIN1"}, {"delNoteNo", "DN1"}});
    // A deleted line on an invoice that is not deleted: it shows whether lines are filtered by
    // their own flag.
    f.insert("VLQ_InvoiceLine", {{"InvoiceID", a}, {"line_No", 2}, {"itemNo", "P-9"}, {"deleted", 1}});
    f.insert("VLQ_InvoiceLine", {{"InvoiceID", b}, {"line_No", 1}, {"itemNo", "P-2"}, {"delNoteNo", "DN2"}});
    f.insert("VLQ_InvoiceLine", {{"InvoiceID", d}, {"line_No", 1}, {"itemNo", "P-3"}});
    // Links to invoice B through the part code, since B's line carries item P-2. No other seeded
    // part has master data.
    f.insert("VLQ_MasterData", {{"PARCAKODU", "P-2"}, {"GTIP", "8703.23.19.10.00"}});
    // Hangs on invoice A. The job order search by address has to go from this row to the invoice
    // and on to the line of J1.
    f.insert("VLQ_Partners", {{"InvoiceID", a}, {"partnerType", "SA"}, {"addrNo", "S100"}});

    // Job orders: J1 recent import with a line of invoice A, J2 old import, J3 export.
    const int j1 = f.insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-0001"}, {"processType", "IM"}, {"messageTime", at(1)},
                                            {"JobOrderDate", at(1)}});
    // J2 is 300 days old but has a line of invoice A and regime 4000 like J1, so the date range
    // alone keeps it out of searches that match both.
    const int j2 = f.insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-0002"}, {"processType", "IM"}, {"messageTime", at(300)},
                                            {"JobOrderDate", at(300)}});
    f.insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-0003"}, {"processType", "EX"}, {"messageTime", at(1)},
                              {"JobOrderDate", at(1)}});
    f.insert("VLQ_JobOrderLine", {{"JobOrderID", j1}, {"jobOrderLine", 1}, {"invGUID", "G-INV-A1"}, {"line_No", 1},
                                  {"cpcCode", "4000"}, {"surveillanceCertNo", "GB1"}, {"IPRLine", "12.3.45678.901"}});
    // Refers to invoice B, which lies outside the ten days. J1 is still found by INV-B1, because
    // the range applies to the job order.
    f.insert("VLQ_JobOrderLine", {{"JobOrderID", j1}, {"jobOrderLine", 2}, {"invGUID", "G-INV-B1"}, {"line_No", 1},
                                  {"cpcCode", "5100"}});
    f.insert("VLQ_JobOrderLine", {{"JobOrderID", j1}, {"jobOrderLine", 3}, {"invGUID", "G-NONE"}, {"cpcCode", "4000"}, {"RedreseIleCikarildi", 1}});
    f.insert("VLQ_JobOrderLine", {{"JobOrderID", j2}, {"jobOrderLine", 1}, {"cpcCode", "4000"}, {"invGUID", "G-INV-A1"},
                                  {"line_No", 1}});
    // Stored without dots, while the tariff case types 8703.23.19.10. The IPR line above is the
    // reverse: stored with dots and typed without.
    f.db().exec("UPDATE VLQ_InvoiceLine SET hsCode = '8703231910' WHERE itemNo = 'P-1'");

    // Pre-declarations and a declaration file.
    const int file = f.insert("DOSYALAR", {{"TESCILNO", "24TR1"}});
    // Numbers 1 and 2 have different types but share one file, so a search by registration number
    // can show that the type is ignored.
    f.insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"PreDeclarationYear", 2024}, {"PreDeclarationNo", 1},
                                    {"CreateTime", at(1)}, {"TovanDosyaID", file}});
    f.insert("VLQ_PreDeclaration", {{"PreDeclarationType", "NCTS"}, {"PreDeclarationYear", 2024}, {"PreDeclarationNo", 2},
                                    {"CreateTime", at(2)}, {"TovanDosyaID", file}});
    // Has no file, another year and an age of 200 days. It appears only where the range is not
    // applied.
    f.insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"PreDeclarationYear", 2023}, {"PreDeclarationNo", 3},
                                    {"CreateTime", at(200)}});
}

// An empty field name sets nothing. The expected lists are in ascending order because the test
// sorts what it gets.
void TestBrowserQueries::invoiceCriteria_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("date range only") << "" << "" << QStringList{"INV-A1", "X%_1"};
    QTest::newRow("export") << "imEx" << "1" << QStringList{"INV-C1"};
    QTest::newRow("deleted shown") << "showDeleted" << "1" << QStringList{"INV-A1", "INV-D1", "X%_1"};
    // "INV-B" is only the beginning of the number, so this checks the partial match as well as the
    // lifted range.
    QTest::newRow("invoice number lifts range") << "invoiceNos" << "INV-B" << QStringList{"INV-B1"};
    // The line holding one space has to be skipped. Taken as a search text of its own, an empty
    // beginning would match X%_1 too.
    QTest::newRow("memo lines joined with OR") << "invoiceNos" << "INV-A\n \nINV-B\n" << QStringList{"INV-A1", "INV-B1"};
    QTest::newRow("wildcards typed match literally") << "invoiceNos" << "X%_" << QStringList{"X%_1"};
    // As a wildcard this would list the undeleted imports. X%_1 contains the sign but does not
    // begin with it, so this also shows that the match starts at the first character.
    QTest::newRow("percent alone matches nothing") << "invoiceNos" << "%" << QStringList{};
    QTest::newRow("quote returns no rows") << "invoiceNos" << "O'B" << QStringList{};
    QTest::newRow("quote in equal criterion") << "billOfLading" << "O'Brien" << QStringList{"X%_1"};
    QTest::newRow("erp number") << "erpNo" << "ERP2" << QStringList{"INV-B1"};
    QTest::newRow("guid") << "guid" << "G-INV-A" << QStringList{"INV-A1"};
    QTest::newRow("vin") << "vins" << "VIN1" << QStringList{"INV-A1"};
    // A value that finds nothing must still restrict the query. If the condition were dropped, the
    // list for the date range would come back.
    QTest::newRow("unknown vin gives none") << "vins" << "NOPE" << QStringList{};
    QTest::newRow("delivery note of any date") << "deliveryNote" << "DN2" << QStringList{"INV-B1"};
    // P-2 belongs to B, which is too old, so an item number does not lift the range as an invoice
    // number does.
    QTest::newRow("item number within range") << "itemNos" << "P-1\nP-2" << QStringList{"INV-A1"};
    QTest::newRow("md tariff without dots, range applies") << "mdTariffs" << "870323191000" << QStringList{};
    // The ERP number lifts the range here and lets the tariff reach B through item P-2. With the
    // tariff alone, the case above stays empty.
    QTest::newRow("md tariff with key criterion") << "mdTariffs+erp" << "8703.23.19.10.00" << QStringList{"INV-B1"};
    QTest::newRow("md tariff matching no part") << "mdTariffs" << "9999" << QStringList{};
    QTest::newRow("bill of lading") << "billOfLading" << "34ABC12" << QStringList{"INV-A1"};
    QTest::newRow("btb form") << "btbForms" << "BTB7" << QStringList{"INV-A1"};
    QTest::newRow("tps approval") << "tpsApprovals" << "TPS" << QStringList{"INV-A1"};
    QTest::newRow("payment group") << "paymentGroups" << "PG" << QStringList{"INV-A1"};
    QTest::newRow("atr copy only") << "atrCopyOnly" << "1" << QStringList{"INV-A1"};
    // One criterion matches X%_1 and the other matches A. Joined with AND they give nothing; with
    // OR they would give both.
    QTest::newRow("combined narrows") << "billOfLading+atr" << "O'Brien" << QStringList{};
}

void TestBrowserQueries::invoiceCriteria()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    InvoiceCriteria c = baseInvoice();
    // The list is sorted again before the comparison, so this exercises the sort option in the SQL
    // without checking the order it yields.
    c.sort = InvoiceCriteria::ByInvoiceNo;
    // The tests below are independent, with no final else. A field name from the data function
    // that is missing here leaves the base criteria unchanged, and the case then runs as a plain
    // date range.
    if (field == "imEx") c.imEx = value.toInt();
    if (field == "showDeleted") c.showDeleted = true;
    if (field == "invoiceNos") c.invoiceNos = value;
    if (field == "billOfLading") c.billOfLading = value;
    if (field == "erpNo") c.erpNo = value;
    if (field == "guid") c.guid = value;
    if (field == "vins") c.vins = value;
    if (field == "deliveryNote") c.deliveryNote = value;
    if (field == "itemNos") c.itemNos = value;
    if (field == "mdTariffs") c.mdTariffs = value;
    if (field == "mdTariffs+erp") { c.mdTariffs = value; c.erpNo = "ERP2"; }
    if (field == "btbForms") c.btbForms = value;
    if (field == "tpsApprovals") c.tpsApprovals = value;
    if (field == "paymentGroups") c.paymentGroups = value;
    if (field == "atrCopyOnly") c.atrCopyOnly = true;
    if (field == "billOfLading+atr") { c.billOfLading = value; c.atrCopyOnly = true; }

    const BuiltQuery q = InvoiceBrowser::mainQuery(c);
    QStringList got = m_fx->column(q.sql, q.binds, "InvoiceNo");
    got.sort();
    QCOMPARE(got, expected);
    // Typed text must reach the database as a bound value, not inside the SQL. Empty text is
    // exempt because every string contains it, and "1" because it stands for a switch. For the "%"
    // case this also means that the SQL holds no percent sign.
    QVERIFY2(!q.sql.contains(value) || value.isEmpty() || value == "1", qPrintable(q.sql));
}

void TestBrowserQueries::invoiceLinesHideDeletedLines()
{
    InvoiceCriteria c = baseInvoice();
    // Brings in invoice D with P-3. A's line P-9 stays out through its own flag, and B's P-2
    // through the date range.
    c.showDeleted = true;
    const BuiltQuery q = InvoiceBrowser::lineQuery(c);
    QStringList items = m_fx->column(q.sql, q.binds, "itemNo");
    items.sort();
    QCOMPARE(items, (QStringList{"P-1", "P-3"})); // deleted invoice listed, deleted line never
}

// The focus column is compared only for a refusal, so the 0 in the passing cases has no meaning.
void TestBrowserQueries::invoiceValidation_data()
{
    QTest::addColumn<int>("startBack");
    QTest::addColumn<int>("endBack");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // The limit lies between these two cases: 13 February to 15 March passes, and one day more is
    // refused.
    QTest::newRow("31 days pass") << 31 << 0 << "" << "" << 0;
    QTest::newRow("32 days refused") << 32 << 0 << "" << InvoiceBrowser::MsgRangeTooLong << int(QueryRefusal::None);
    QTest::newRow("start after end") << 0 << 2 << "" << InvoiceBrowser::MsgStartAfterEnd << int(QueryRefusal::StartDate);
    // The start is 400 days after the end, and the invoice number alone makes it pass.
    QTest::newRow("key criterion lifts both") << 0 << 400 << "INV" << "" << 0;
    QTest::newRow("blank memo is no key") << 40 << 0 << " \n\t" << InvoiceBrowser::MsgRangeTooLong << int(QueryRefusal::None);
}

void TestBrowserQueries::invoiceValidation()
{
    QFETCH(int, startBack);
    QFETCH(int, endBack);
    QFETCH(QString, invoiceNo);
    QFETCH(QString, message);
    QFETCH(int, focus);
    InvoiceCriteria c;
    c.start = Today.addDays(-startBack);
    c.end = Today.addDays(-endBack);
    c.invoiceNos = invoiceNo;
    const auto r = InvoiceBrowser::validate(c);
    // An empty result means the criteria were accepted. It is turned into an empty message so that
    // one comparison serves both outcomes.
    QCOMPARE(r ? r->message : QString(), message);
    if (r)
        QCOMPARE(int(r->focus), focus);
}

void TestBrowserQueries::jobOrderCriteria_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("date range") << "" << "" << QStringList{"HVT-0001"};
    QTest::newRow("export") << "imEx" << "1" << QStringList{"HVT-0003"};
    // "0002" stands at the end of the number, so a job order number is searched anywhere inside,
    // unlike an invoice number. J2 is outside the range and still listed.
    QTest::newRow("number inside, range ignored") << "jobOrderNo" << "0002" << QStringList{"HVT-0002"};
    QTest::newRow("number with wildcard") << "jobOrderNo" << "_" << QStringList{};
    // Both job orders have a line with regime 4000. With the range off, the 300-day-old one joins
    // the list; the export has no lines.
    QTest::newRow("range off with regime") << "rangeOff+regimes" << "4000" << QStringList{"HVT-0001", "HVT-0002"};
    QTest::newRow("bill of lading") << "billOfLading" << "34ABC12" << QStringList{"HVT-0001"};
    QTest::newRow("invoice number") << "invoiceNos" << "INV-B1" << QStringList{"HVT-0001"};
    QTest::newRow("address of seller") << "addresses" << "S100" << QStringList{"HVT-0001"};
    QTest::newRow("surveillance") << "surveillance" << "GB1" << QStringList{"HVT-0001"};
    QTest::newRow("item number") << "itemNos" << "P-1" << QStringList{"HVT-0001"};
    QTest::newRow("iprline without dots") << "iprLines" << "12345678901" << QStringList{"HVT-0001"};
    QTest::newRow("tariff with dots") << "tariffs" << "8703.23.19.10" << QStringList{"HVT-0001"};
    QTest::newRow("quote returns nothing") << "regimes" << "40'00" << QStringList{};
}

// Sets one criterion by name on the ten-day base, as the invoice test does, and sorts the result
// before comparing. Here too an unmatched name would run as a plain range.
void TestBrowserQueries::jobOrderCriteria()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    JobOrderCriteria c = baseJobOrder();
    if (field == "imEx") c.imEx = 1;
    if (field == "jobOrderNo") c.jobOrderNo = value;
    if (field == "rangeOff+regimes") { c.rangeOff = true; c.regimes = value; }
    if (field == "regimes") c.regimes = value;
    if (field == "billOfLading") c.billOfLading = value;
    if (field == "invoiceNos") c.invoiceNos = value;
    if (field == "addresses") c.addresses = value;
    if (field == "surveillance") c.surveillance = value;
    if (field == "itemNos") c.itemNos = value;
    if (field == "iprLines") c.iprLines = value;
    if (field == "tariffs") c.tariffs = value;
    const BuiltQuery q = JobOrderBrowser::mainQuery(c);
    QStringList got = m_fx->column(q.sql, q.binds, "HVTJobOrderID");
    got.sort();
    QCOMPARE(got, expected);
}

void TestBrowserQueries::jobOrderLinesNarrowedByLineConditions()
{
    JobOrderCriteria c = baseJobOrder();
    c.showDeleted = true;
    BuiltQuery q = JobOrderBrowser::lineQuery(c);
    // Compared without sorting, so the order of the lines counts. The third line stays out even
    // though deleted rows are asked for.
    QCOMPARE(m_fx->column(q.sql, q.binds, "jobOrderLine"), (QStringList{"1", "2"})); // redress line never shown

    c.billOfLading = "34ABC12";
    q = JobOrderBrowser::lineQuery(c);
    QCOMPARE(m_fx->column(q.sql, q.binds, "jobOrderLine"), QStringList{"1"});

    c.billOfLading.clear();
    c.surveillance = "GB1"; // narrows the job orders, not the lines
    q = JobOrderBrowser::lineQuery(c);
    QCOMPARE(m_fx->column(q.sql, q.binds, "jobOrderLine"), (QStringList{"1", "2"}));
}

void TestBrowserQueries::jobOrderValidation_data()
{
    QTest::addColumn<bool>("rangeOff");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("startBack");
    QTest::addColumn<int>("endBack");
    QTest::addColumn<QString>("message");
    // The 31-day limit of the invoices does not apply to job orders.
    QTest::newRow("a whole year passes") << false << "" << 365 << 0 << "";
    QTest::newRow("range off without criterion") << true << "" << 1 << 0 << JobOrderBrowser::MsgNoCriterion;
    // With the range off, the dates are not checked: the end lies five days before the start and
    // the criteria still pass.
    QTest::newRow("range off with number") << true << "12" << 0 << 5 << "";
    QTest::newRow("start after end") << false << "" << 0 << 1 << InvoiceBrowser::MsgStartAfterEnd;
}

void TestBrowserQueries::jobOrderValidation()
{
    QFETCH(bool, rangeOff);
    QFETCH(QString, number);
    QFETCH(int, startBack);
    QFETCH(int, endBack);
    QFETCH(QString, message);
    JobOrderCriteria c;
    c.rangeOff = rangeOff;
    c.jobOrderNo = number;
    c.start = Today.addDays(-startBack);
    c.end = Today.addDays(-endBack);
    const auto r = JobOrderBrowser::validate(c);
    QCOMPARE(r ? r->message : QString(), message);
}

void TestBrowserQueries::lineConditionsAreBoundValues()
{
    JobOrderCriteria c;
    // Pasted into SQL text, the quote in the first line would end the string literal. The second
    // line checks that the memo is split at the line break.
    c.billOfLading = "A'; DROP TABLE VLQ_JobOrder; --\nB";
    c.regimes = "4000";
    const JobOrderLineConditions lc = JobOrderLineConditions::from(c);
    QCOMPARE(lc.billOfLading, (QStringList{"A'; DROP TABLE VLQ_JobOrder; --", "B"}));
    const SqlCondition cond = lc.condition();
    // Values of one criterion are joined with OR, and different criteria with AND. The three
    // question marks must match the order of the three bound values: two bills, then the regime.
    QCOMPARE(cond.sql, QString("(I.billOfLading = ? OR I.billOfLading = ?) AND (JL.cpcCode = ?)"));
    QCOMPARE(cond.binds, (QVariantList{"A'; DROP TABLE VLQ_JobOrder; --", "B", "4000"}));
    // Without criteria there is no condition at all, so a caller can leave the clause out.
    QVERIFY(JobOrderLineConditions{}.condition().isEmpty());
}

void TestBrowserQueries::invoiceNumberCheck_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    // The blank memo is refused although three job orders are listed, so the memo is judged before
    // the list.
    QTest::newRow("empty memo") << "  " << 3 << true << JobOrderBrowser::MsgInvoiceMemoEmpty;
    QTest::newRow("nothing listed") << "F1" << 0 << true << JobOrderBrowser::MsgNoJobOrderListed;
    QTest::newRow("all there") << "F1\nF2" << 2 << false << JobOrderBrowser::MsgAllInvoicesListed;
    // A missing number is reported in the message but is not a refusal. F1 and F2 are known, so
    // only F9 is named.
    QTest::newRow("one missing of three") << "F1\nF9\nF2" << 2 << false
                                          << QString("Listede bulunamayan fatura no'lar:\nF9");
}

void TestBrowserQueries::invoiceNumberCheck()
{
    QFETCH(QString, memo);
    QFETCH(int, listed);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    // The known numbers are the same for each case; only the memo and the count of listed job
    // orders vary.
    const auto r = JobOrderBrowser::checkInvoiceNumbers(memo, listed, {"F1", "F2"});
    QCOMPARE(r.refused, refused);
    QCOMPARE(r.message, message);
}

// The expected numbers are in the order the query returns them, higher first, and the test does
// not sort. Type 0 selects the ANTREPO rows.
void TestBrowserQueries::preDeclarationCriteria_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("range and type") << 0 << "" << "2024" << "" << QStringList{"1"};
    QTest::newRow("registration lists both, any type") << 4 << "24TR1" << "" << "" << QStringList{"2", "1"};
    // Year and number together replace both other filters: number 3 is 200 days old and of a
    // different type than the one chosen.
    QTest::newRow("year and number ignore type and range") << 1 << "" << "2023" << "3" << QStringList{"3"};
    // Without a year the number is ignored, and so is the range, so both ANTREPO rows come back,
    // not just number 3.
    QTest::newRow("number only, year emptied: type alone") << 0 << "" << "" << "3" << QStringList{"3", "1"};
    QTest::newRow("number not a number") << 0 << "" << "2024" << "1'" << QStringList{};
}

void TestBrowserQueries::preDeclarationCriteria()
{
    QFETCH(int, type);
    QFETCH(QString, registration);
    QFETCH(QString, year);
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    PreDeclarationCriteria c;
    c.start = Today.addDays(-10);
    c.end = Today;
    c.type = type;
    c.registrationNo = registration;
    c.year = year;
    c.number = number;
    // Stays empty unless a registration number was typed. Otherwise the file id is looked up first
    // and handed to both queries, since they take the id and not the typed text.
    std::optional<int> file;
    if (c.hasRegistrationNo()) {
        const BuiltQuery l = PreDeclarationBrowser::fileLookup(c);
        file = m_fx->db().scalar(l.sql, l.binds).toInt();
    }
    const BuiltQuery q = PreDeclarationBrowser::mainQuery(c, file);
    QCOMPARE(m_fx->column(q.sql, q.binds, "PreDeclarationNo"), expected);
    const BuiltQuery lines = PreDeclarationBrowser::lineQuery(c, file);
    m_fx->db().exec(lines.sql, lines.binds); // runs
}

void TestBrowserQueries::preDeclarationValidation_data()
{
    QTest::addColumn<int>("startBack");
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("31 days pass") << 31 << "" << "" << "";
    QTest::newRow("32 days refused") << 32 << "" << "" << InvoiceBrowser::MsgRangeTooLong;
    // The list ignores the range once year and number are given, yet validation still applies the
    // 31-day limit to it. Only the registration number lifts that limit here.
    QTest::newRow("year and number do not lift the rule") << 32 << "" << "5" << InvoiceBrowser::MsgRangeTooLong;
    QTest::newRow("registration lifts it") << 90 << "24TR1" << "" << "";
}

void TestBrowserQueries::preDeclarationValidation()
{
    QFETCH(int, startBack);
    QFETCH(QString, registration);
    QFETCH(QString, number);
    QFETCH(QString, message);
    PreDeclarationCriteria c;
    c.start = Today.addDays(-startBack);
    c.end = Today;
    c.registrationNo = registration;
    c.year = "2024";
    c.number = number;
    const auto r = PreDeclarationBrowser::validate(c);
    QCOMPARE(r ? r->message : QString(), message);
}

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestBrowserQueries)
#include "tst_browserqueries.moc"
