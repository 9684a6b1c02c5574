// Creating a pre-declaration from selected invoice or job-order lines: the
// window's checks, the entry checks, the build with every value it writes,
// its failures, the numbering between connections and the window itself.

#include "predeclarations/formMyShowMessage.h"
#include "predeclarations/formSelected.h"
#include "predeclarations/predeclbuilder.h"
#include "predeclarations/predeclcreation.h"
#include "tests/predeclarations/predeclfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <barrier>

namespace {
// Tail that is added to an error raised while the declaration is being built. Messages of the
// checks that run before the build come without it, so a test's expected text also tells which
// stage stopped.
const QString NotCreated = QStringLiteral("\rÖn beyanname oluşturulamadı!");

// Brings a database value to a text with four decimals. Amounts then compare the same however the
// driver returns them: 250.125 becomes "250.1250".
QString dec(const QVariant &v)
{
    return Money::fromVariant(v).toString(4);
}

// masters holds the ids of whole invoices and details the ids of single lines; both can be given
// together. A direction of 1 stands for an export browser.
PreDeclarationSelection invoices(QList<int> masters, QList<int> details, int direction = 0)
{
    PreDeclarationSelection s;
    s.masters = std::move(masters);
    s.details = std::move(details);
    s.direction = direction;
    return s;
}

// Reuses invoices() for the id lists, which now mean job orders and their lines, and adds the
// conditions that narrow the lines. The jobOrders flag decides how the ids are read.
PreDeclarationSelection jobOrders(QList<int> masters, QList<int> details, JobOrderLineConditions c = {},
                                  int direction = 0)
{
    PreDeclarationSelection s = invoices(std::move(masters), std::move(details), direction);
    s.jobOrders = true;
    s.conditions = std::move(c);
    return s;
}
} // namespace

// Checks how selected invoice or job-order lines become a pre-declaration, from the checks that
// refuse a selection to the header and line rows written. Most tests fill the fixture's tables and
// call create(), which loads the selection, sets the regime code and presses "Tamam". They then
// look at onBeyannameOlusturuldu, the recorded dialogs and the tables, since a true return by
// itself does not mean that a declaration exists. Two tests call PreDeclBuild::write() without the
// checks, and the last two go through the real window.
class TestPreDeclCreate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void invoiceLinesEndToEnd();
    void exportInvoiceKeepsItsTariffAndTakesCif();
    void jobOrderLinesNarrowedByConditions();
    void jobOrderLineTakesTheLiveInvoiceOfItsGuid();
    void headerBondedWarehouseAndPackages_data();
    void headerBondedWarehouseAndPackages();
    void lineChecks_data();
    void lineChecks();
    void failedLineLeavesNothing();
    void failedWriteLeavesNothingAndFreesTheNumber();
    void iprLineMismatchesReportedTogether();
    void entryChecksStop_data();
    void entryChecksStop();
    void unclosedReferencesOfRegime6323();
    void embargoAndExportBan();
    void embargoOfTheListedParts_data();
    void embargoOfTheListedParts();
    void btbFormNumbers();
    void regimeTypedInLowerCaseIsACode();
    void twoConnectionsNeverShareANumber();
    void manyLinesWrittenInOrderOrNotAtAll();
    void windowCreatesAndReportsBack();
    void windowCancelWritesNothing();

private:
    // Runs "Tamam" on a loaded selection with a regime code; true when the window would close.
    bool create(const PreDeclarationSelection &s, const QString &regime, int focused = 0);
    // Texts of the dialogs so far, in order. The list grows during a test, so later steps look at
    // its last entry.
    QStringList shown() const { return f->fx->ports.dialogs->texts(); }
    // Owns the database that c works on, so it has to outlive c.
    std::unique_ptr<PreDeclFixture> f;
    // The creation made by the latest create() call, kept so that a test can look at its flags and
    // lines afterwards.
    std::unique_ptr<PreDeclarationCreation> c;
};

void TestPreDeclCreate::init()
{
    f = std::make_unique<PreDeclFixture>();
}

// The creation object was given the fixture's database, so it goes first.
void TestPreDeclCreate::cleanup()
{
    c.reset();
    f.reset();
}

// Every call starts with a new object, so calling it again repeats the whole run on the current
// data. load() comes before the regime code, as in the window. True means that the window would
// close, which also happens after a failed build; false means that it stays open.
bool TestPreDeclCreate::create(const PreDeclarationSelection &s, const QString &regime, int focused)
{
    c = std::make_unique<PreDeclarationCreation>(f->db(), s);
    c->load();
    c->setRegimeCode(regime);
    return c->tamam(focused);
}

// Runs the main case from selection to table rows and compares all that is written, including the
// values taken from the master data.
void TestPreDeclCreate::invoiceLinesEndToEnd()
{
    // A whole invoice and one line of another: the invoice's live lines and that line.
    const int a = f->invoice("FA-1");
    // The empty origin is to be filled from the part, which has IT.
    const int a1 = f->line(a, 1, {{"itemNo", "P-A1"}, {"coo", ""}});
    // The tariff code is to be replaced by the part's GTIP without its dots, 870323191000. The
    // origin is not empty, so the part's FR must not replace DE.
    const int a2 = f->line(a, 2, {{"itemNo", "P-A2"}, {"hsCode", "999999999999"}});
    // Belongs to a wholly selected invoice but is marked deleted, so it must not become a line.
    f->line(a, 3, {{"deleted", 1}});
    // With an IPR quantity the line takes 20 and KGM as quantity and unit, and the same pair as
    // statistical quantity and unit.
    const int a4 = f->line(a, 4, {{"IPRQUANTITY", 20}, {"IPRUNITDELIVERY", "KGM"}, {"amount", 250.125}});
    const int b = f->invoice("FB-1", {{"billOfLading", "35CD34"}, {"pBFpreferredBWH", "PBW9"}});
    f->line(b, 1);
    const int b5 = f->line(b, 5, {{"amount", 80.5}, {"gWeight", 2.5}});
    // Called once the lines exist: an invoice whose gross amount differs from the sum of its lines
    // is refused before the build, as entryChecksStop() shows.
    f->balance(a);
    f->balance(b);
    f->part("P-A1", {{"COO", "IT"}});
    f->part("P-A2", {{"GTIP", "8703.23.19.10.00"}, {"COO", "FR"}});
    // Numbering goes by year. 2024 has reached 41, so the new declaration becomes 42; number 77 of
    // 2023 is higher but does not count.
    f->insert("VLQ_PreDeclaration", {{"PreDeclarationYear", 2024}, {"PreDeclarationNo", 41}, {"CreateTime", "2024-01-02"}});
    f->insert("VLQ_PreDeclaration", {{"PreDeclarationYear", 2023}, {"PreDeclarationNo", 77}, {"CreateTime", "2023-01-02"}});

    QVERIFY(create(invoices({a}, {b5}), "4000"));
    QCOMPARE(c->lines().recordCount(), 4);
    QVERIFY(c->onBeyannameOlusturuldu);
    QCOMPARE(shown(), QStringList{});
    const auto head = f->rows("SELECT * FROM VLQ_PreDeclaration WHERE PreDeclarationNo = 42");
    QCOMPARE(head.size(), 1);
    const QVariantMap h = head.first();
    // The data module is how the caller learns of the result: KayitID holds the new id and
    // KayitID2 is set to 1.
    QCOMPARE(f->dm().KayitID, h["PreDeclarationID"].toInt());
    QCOMPARE(f->dm().KayitID2, 1);
    QCOMPARE(h["PreDeclarationYear"].toInt(), 2024);
    QCOMPARE(h["CreateTime"].toString(), QString("2024-03-15 10:30:00.000"));
    QCOMPARE(h["SorumluPersonelID"].toInt(), 7);
    QCOMPARE(h["cpcCode"].toString(), QString("4000"));
    QCOMPARE(h["PreDeclarationType"].toString(), QString("İTHALAT (IM)"));
    QCOMPARE(h["palletLocation"].toString(), QString("PLT-1"));
    QCOMPARE(h["customsOfficeCode"].toString(), QString("340100"));
    // The last listed line (line number 5 of FB-1) names the bonded warehouse.
    QCOMPARE(h["bwhCode"].toString(), QString("PBW9"));
    // Selections of invoices leave these two columns NULL. Job orders write numbers there instead,
    // as jobOrderLinesNarrowedByConditions() expects.
    QVERIFY(h["generalBWH"].isNull());
    QVERIFY(h["numberOfPackages"].isNull());

    const auto lines = f->rows("SELECT * FROM VLQ_PreDeclarationLine ORDER BY PreDeclarationLineID");
    QCOMPARE(lines.size(), 4);
    // One expected line row. Decimals are kept as text with four places, to match what dec()
    // returns.
    struct Expected {
        int invoiceLine;
        const char *plate, *coo, *hs, *qty, *unit, *stat, *statUom, *amount, *gw, *nw;
    };
    // The rows follow the order of the listing. The first gets its origin from the part, the
    // second its tariff, and the third has the IPR quantity in both quantity columns.
    const Expected expected[] = {
        {a1, "34AB12", "IT", "870323191000", "10.0000", "ADT", "10.0000", "KG", "100.0000", "5.0000", "4.0000"},
        {a2, "34AB12", "DE", "870323191000", "10.0000", "ADT", "10.0000", "KG", "100.0000", "5.0000", "4.0000"},
        {a4, "34AB12", "DE", "870323191000", "20.0000", "KGM", "20.0000", "KGM", "250.1250", "5.0000", "4.0000"},
        {b5, "35CD34", "DE", "870323191000", "10.0000", "ADT", "10.0000", "KG", "80.5000", "2.5000", "4.0000"},
    };
    for (int i = 0; i < 4; ++i) {
        const QVariantMap &l = lines[i];
        const Expected &e = expected[i];
        QCOMPARE(l["PreDeclarationID"].toInt(), h["PreDeclarationID"].toInt());
        QCOMPARE(l["InvoiceLineID"].toInt(), e.invoiceLine);
        // A line made from an invoice has 0 here, not NULL. PreDeclarationCopy later treats such a
        // line as one without a job order.
        QCOMPARE(l["jobOrderLineID"].toInt(), 0);
        QCOMPARE(l["numberPlate"].toString(), QString(e.plate));
        QCOMPARE(l["TSA"].toInt(), 0);
        QCOMPARE(l["Birlestirilmesin"].toInt(), 0);
        QCOMPARE(l["RedreseIleCikarildi"].toInt(), 0);
        QCOMPARE(l["lineFOCFlag"].toString(), QString("0"));
        QCOMPARE(l["coo"].toString(), QString(e.coo));
        QCOMPARE(l["hsCode"].toString(), QString(e.hs));
        QCOMPARE(dec(l["quantity"]), QString(e.qty));
        QCOMPARE(l["unit"].toString(), QString(e.unit));
        QCOMPARE(dec(l["statisticalQuantity"]), QString(e.stat));
        QCOMPARE(l["statisticalUom"].toString(), QString(e.statUom));
        QCOMPARE(dec(l["amount"]), QString(e.amount));
        QCOMPARE(dec(l["gWeight"]), QString(e.gw));
        QCOMPARE(dec(l["nWeight"]), QString(e.nw));
    }
}

// On an export invoice the line's own tariff code is kept, trimmed of spaces, even though the part
// has another GTIP. The amount comes from amountCIF, 123.45.
void TestPreDeclCreate::exportInvoiceKeepsItsTariffAndTakesCif()
{
    const int e = f->invoice("FE-1", {{"InvoiceType", "EX"}});
    const int l1 = f->line(e, 1, {{"hsCode", "  840999000000 "}, {"amountCIF", 123.45}});
    f->balance(e);
    f->part("P-1", {{"GTIP", "8703.23.19.10.00"}});
    // The setting lists the first two digits of the regimes allowed for invoices. Without 10 in
    // it, regime 1000 would be refused before the build.
    f->db().execute("UPDATE VLQ_SABITLER SET STD_FATURADANIZINVERILENREJIMLER = '10;'");
    QVERIFY(create(invoices({}, {l1}, 1), "1000"));
    QVERIFY(c->onBeyannameOlusturuldu);
    const QVariantMap l = f->rows("SELECT * FROM VLQ_PreDeclarationLine").value(0);
    QCOMPARE(l["hsCode"].toString(), QString("840999000000"));
    QCOMPARE(dec(l["amount"]), QString("123.4500"));
    QCOMPARE(f->rows("SELECT PreDeclarationType FROM VLQ_PreDeclaration").value(0)["PreDeclarationType"].toString(),
             QString("IHRACAT (EX)"));
}

// Takes a job order of several lines, narrows it by plate, and checks how quantity, amount and
// weights are shared out.
void TestPreDeclCreate::jobOrderLinesNarrowedByConditions()
{
    const int i1 = f->invoice("FJ-1", {{"numberOfPackages", 3}});
    // The job order takes 4 of the line's 10 pieces, a share of 0.4. Amount 1000 becomes 400,
    // gross weight 50 becomes 20 and net weight 40 becomes 16. The statistical quantity 7 is not
    // used; the taken 4 goes there.
    const int i1l1 = f->line(i1, 1, {{"amount", 1000}, {"gWeight", 50}, {"nWeight", 40}, {"statisticalQuantity", 7}});
    // Half of the line is taken, 5 of 10, so the IPR quantity 20 gives 10 KGM and the amount 500.
    // The statistical quantity keeps the whole IPR quantity, 20 KGM.
    const int i1l2 = f->line(i1, 2, {{"amount", 1000}, {"gWeight", 50}, {"nWeight", 40}, {"IPRQUANTITY", 20},
                                     {"IPRUNITDELIVERY", "KGM"}});
    // Its plate differs from the one in the conditions, so neither its line nor its packages may
    // show up.
    const int i2 = f->invoice("FJ-2", {{"billOfLading", "99ZZ99"}});
    f->line(i2, 1);
    const int i3 = f->invoice("FJ-3", {{"numberOfPackages", 4}});
    const int i3l1 = f->line(i3, 1);
    for (int i : {i1, i2, i3})
        f->balance(i);
    const int jo = f->jobOrder("HVT-1");
    const int jl1 = f->jobOrderLine(jo, 1, "G-FJ-1", 1, {{"quantity", 4}});
    const int jl2 = f->jobOrderLine(jo, 2, "G-FJ-1", 2, {{"quantity", 5}});
    f->jobOrderLine(jo, 3, "G-FJ-2", 1, {{"quantity", 1}});        // another plate: left out
    f->jobOrderLine(jo, 5, "G-FJ-1", 1, {{"removedLine", 1}});     // taken out of the job order
    const int jl4 = f->jobOrderLine(jo, 4, "G-FJ-3", 1);           // quantity 0: the whole line
    const int other = f->jobOrder("HVT-2");
    f->jobOrderLine(other, 1, "G-FJ-3", 1, {{"quantity", 2}});     // not selected

    JobOrderLineConditions cond;
    // The conditions narrow the lines of the selected job order; they do not bring in lines of job
    // orders that were not chosen.
    cond.billOfLading = {"34AB12"};
    QVERIFY(create(jobOrders({jo}, {}, cond), "4000"));
    QCOMPARE(shown(), QStringList{});
    QVERIFY(c->onBeyannameOlusturuldu);
    const QVariantMap h = f->rows("SELECT * FROM VLQ_PreDeclaration").value(0);
    QCOMPARE(h["PreDeclarationNo"].toInt(), 1);
    QCOMPARE(h["PreDeclarationType"].toString(), QString("İTHALAT (IM)"));
    QCOMPARE(h["generalBWH"].toInt(), 0);
    QCOMPARE(h["DCIleCikarildi"].toInt(), 0);
    // FJ-1 supplies two lines but its 3 packages count once. With the 4 of FJ-3 this makes 7, and
    // FJ-2 adds nothing.
    QCOMPARE(h["numberOfPackages"].toInt(), 7); // FJ-1 and FJ-3 once each
    QVERIFY(h["bwhCode"].isNull());

    const auto lines = f->rows("SELECT * FROM VLQ_PreDeclarationLine ORDER BY PreDeclarationLineID");
    QCOMPARE(lines.size(), 3);
    // In list order (by invoice line number): line ids, then quantity, unit,
    // statistical quantity and unit, amount, weights.
    const QList<QStringList> expected = {
        {QString::number(jl1), QString::number(i1l1), "4.0000", "ADT", "4.0000", "KG", "400.0000", "20.0000", "16.0000"},
        {QString::number(jl4), QString::number(i3l1), "10.0000", "ADT", "10.0000", "KG", "100.0000", "5.0000", "4.0000"},
        {QString::number(jl2), QString::number(i1l2), "10.0000", "KGM", "20.0000", "KGM", "500.0000", "25.0000", "20.0000"},
    };
    // Each row is joined into one text, so a failure shows the whole row and not a single number.
    QStringList got, want;
    for (int i = 0; i < 3; ++i) {
        const QVariantMap &l = lines[i];
        got << QStringList{l["jobOrderLineID"].toString(),  l["InvoiceLineID"].toString(), dec(l["quantity"]),
                           l["unit"].toString(),            dec(l["statisticalQuantity"]), l["statisticalUom"].toString(),
                           dec(l["amount"]),                dec(l["gWeight"]),             dec(l["nWeight"])}
                   .join(u'|');
        want << expected[i].join(u'|');
        QCOMPARE(l["numberPlate"].toString(), QString("34AB12"));
        QCOMPARE(l["hsCode"].toString(), QString("870323191000"));
    }
    QCOMPARE(got, want);
}

// A deleted invoice that shares the GUID (with a lower id) is passed over:
// the line points at the live invoice's line and the packages are counted
// from the live invoice alone.
void TestPreDeclCreate::jobOrderLineTakesTheLiveInvoiceOfItsGuid()
{
    // Inserted first to get the lower id, so a look-up that simply takes the first invoice with
    // this GUID would pick the deleted one.
    const int gone = f->invoice("FD-0", {{"invGUID", "G-FD"}, {"deleted", 1}, {"numberOfPackages", 8}});
    f->line(gone, 1);
    f->balance(gone);
    const int inv = f->invoice("FD-1", {{"invGUID", "G-FD"}, {"numberOfPackages", 2}});
    const int live = f->line(inv, 1);
    f->balance(inv);
    const int jo = f->jobOrder("HVT-D");
    const int jl = f->jobOrderLine(jo, 1, "G-FD", 1);
    QVERIFY(create(jobOrders({jo}, {}), "4000"));
    QCOMPARE(shown(), QStringList{});
    const auto lines = f->rows("SELECT * FROM VLQ_PreDeclarationLine");
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0]["jobOrderLineID"].toInt(), jl);
    QCOMPARE(lines[0]["InvoiceLineID"].toInt(), live);
    // 2 packages come from the live invoice. 8 would mean the deleted one was taken, and 10 that
    // both were added up.
    QCOMPARE(f->rows("SELECT numberOfPackages FROM VLQ_PreDeclaration").value(0)["numberOfPackages"].toInt(), 2);
}

// The warehouse code and the package count of the header depend on the regime and on the kind of
// selection. An invoice's preferred warehouse wins where it is given.
void TestPreDeclCreate::headerBondedWarehouseAndPackages_data()
{
    QTest::addColumn<bool>("jobOrderMode");
    QTest::addColumn<QString>("regime");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("bwh");
    // Held as a QVariant so that a row can ask for NULL, by an invalid value, as distinct from 0.
    QTest::addColumn<QVariant>("packages");
    QTest::addColumn<QString>("type");
    // Regime 7100 writes 0 packages for job orders, although the same invoice gives 3 under 9999
    // and 4000.
    QTest::newRow("job orders, 7100") << true << "7100" << "" << "HVT01" << QVariant(0) << "ANTREPO";
    QTest::newRow("job orders, 7100, preferred warehouse") << true << "7100" << "PBW1" << "PBW1" << QVariant(0) << "ANTREPO";
    QTest::newRow("job orders, 9999") << true << "9999" << "" << "SUP01" << QVariant(3) << "9999";
    // The leading space is expected in the result: the preferred code is written as it stands,
    // without trimming.
    QTest::newRow("job orders, 9999, preferred warehouse") << true << "9999" << " PBW2" << " PBW2" << QVariant(3) << "9999";
    QTest::newRow("job orders, 4000") << true << "4000" << "" << "" << QVariant(3) << "İTHALAT (IM)";
    QTest::newRow("invoices, 7100") << false << "7100" << "" << "HVT01" << QVariant() << "ANTREPO";
    QTest::newRow("invoices, 9999, preferred warehouse") << false << "9999" << "PBW3" << "PBW3" << QVariant() << "9999";
    // Under 9999 an invoice selection without a preferred warehouse gets no code at all, whereas
    // job orders get SUP01.
    QTest::newRow("invoices, 9999") << false << "9999" << "" << "" << QVariant() << "9999";
}

// Builds the same single-line invoice for every row and selects it either directly or through a
// job order.
void TestPreDeclCreate::headerBondedWarehouseAndPackages()
{
    QFETCH(bool, jobOrderMode);
    QFETCH(QString, regime);
    QFETCH(QString, preferred);
    QFETCH(QVariant, packages);
    const int inv = f->invoice("FH-1", {{"pBFpreferredBWH", preferred}});
    const int l1 = f->line(inv, 1);
    f->balance(inv);
    PreDeclarationSelection s = invoices({inv}, {});
    if (jobOrderMode) {
        const int jo = f->jobOrder("HVT-H");
        f->jobOrderLine(jo, 1, "G-FH-1", 1);
        s = jobOrders({jo}, {});
    }
    // The line id is passed as the focused line, the one the list would stand on when "Tamam" is
    // pressed.
    QVERIFY(create(s, regime, l1));
    QCOMPARE(shown(), QStringList{});
    const QVariantMap h = f->rows("SELECT * FROM VLQ_PreDeclaration").value(0);
    // QTEST compares with the data column of that name, which is why bwh and type are not fetched
    // above.
    QTEST(h["bwhCode"].toString(), "bwh");
    // NULL is checked apart from the value, because a NULL read with toInt() would look like 0.
    QCOMPARE(h["numberOfPackages"].isNull(), packages.isNull());
    if (!packages.isNull())
        QCOMPARE(h["numberOfPackages"].toInt(), packages.toInt());
    QTEST(h["PreDeclarationType"].toString(), "type");
}

// Each row spoils one value of an otherwise complete line and names the message that must result.
// Where the two kinds of selection have different wordings, both are listed.
void TestPreDeclCreate::lineChecks_data()
{
    QTest::addColumn<bool>("jobOrderMode");
    QTest::addColumn<QVariantMap>("invoice");
    QTest::addColumn<QVariantMap>("line");
    QTest::addColumn<QString>("message");
    // Ends in a space, and the messages begin with one, so the two spaces in the full text are
    // intended.
    const QString prefix = "HATA: FL-1 nolu faturanın 1. satırının ";
    // An origin made up of a space counts as missing, just like an empty one.
    QTest::newRow("origin") << false << QVariantMap{} << QVariantMap{{"coo", " "}} << prefix + " Menşe alanı eksik!";
    QTest::newRow("origin, job orders") << true << QVariantMap{} << QVariantMap{{"coo", ""}}
                                        << prefix + " Menşei alanı eksik!";
    QTest::newRow("tariff") << false << QVariantMap{} << QVariantMap{{"hsCode", ""}} << prefix + " G.T.İ.P. No alanı eksik!";
    QTest::newRow("quantity") << false << QVariantMap{} << QVariantMap{{"quantity", 0}} << prefix + " Miktar alanı eksik!";
    // NULL is treated like 0: both mean that the quantity is missing.
    QTest::newRow("quantity missing, job orders") << true << QVariantMap{} << QVariantMap{{"quantity", QVariant()}}
                                                  << prefix + " Miktar alanı eksik!";
    QTest::newRow("unit") << false << QVariantMap{} << QVariantMap{{"unit", ""}} << prefix + " Birimi (unit) alanı eksik!";
    // An IPR quantity calls for its own unit, IPRUNITDELIVERY. The line's normal unit does not
    // stand in for it, although the invoice message still says "unit".
    QTest::newRow("IPR unit") << false << QVariantMap{} << QVariantMap{{"IPRQUANTITY", 5}}
                              << prefix + " Birimi (unit) alanı eksik!";
    QTest::newRow("IPR unit, job orders") << true << QVariantMap{} << QVariantMap{{"IPRQUANTITY", 5}}
                                          << prefix + " Birimi (IPRUNITDELIVERY) alanı eksik!";
    // The job order's share is its quantity divided by the line's quantity. A line quantity of 0
    // must therefore be refused even when an IPR quantity is present.
    QTest::newRow("IPR without a quantity to share, job orders")
        << true << QVariantMap{} << QVariantMap{{"IPRQUANTITY", 5}, {"IPRUNITDELIVERY", "KGM"}, {"quantity", 0}}
        << prefix + " Miktar alanı eksik!";
    QTest::newRow("amount") << false << QVariantMap{} << QVariantMap{{"amount", 0}} << prefix + " Tutar alanı (amount) eksik!";
    // An export is checked on amountCIF and not on amount, the same column it is later written
    // from.
    QTest::newRow("CIF amount of an export")
        << false << QVariantMap{{"InvoiceType", "EX"}} << QVariantMap{{"amountCIF", 0}}
        << prefix + " Tutar alanı (amountCIF) eksik!";
    QTest::newRow("gross weight") << false << QVariantMap{} << QVariantMap{{"gWeight", 0}}
                                  << prefix + " Bürüt Ağırlığı alanı eksik!";
    QTest::newRow("net weight") << true << QVariantMap{} << QVariantMap{{"nWeight", QVariant()}}
                                << prefix + " Net Ağırlığı alanı eksik!";
    QTest::newRow("statistical quantity") << false << QVariantMap{} << QVariantMap{{"statisticalQuantity", 0}}
                                          << prefix + " İstatistiki Miktarı alanı eksik!";
    QTest::newRow("statistical unit") << false << QVariantMap{} << QVariantMap{{"statisticalUoM", ""}}
                                      << prefix + " İstatistiki Ölçü Birimi alanı eksik!";
}

// Puts the spoiled line through the whole creation and expects one message and no rows.
void TestPreDeclCreate::lineChecks()
{
    QFETCH(bool, jobOrderMode);
    QFETCH(QVariantMap, invoice);
    QFETCH(QVariantMap, line);
    QFETCH(QString, message);
    const int inv = f->invoice("FL-1", invoice);
    f->line(inv, 1, line);
    // Both regimes used below have to be allowed for invoices, or the regime check would stop the
    // run before the line is looked at.
    f->db().execute("UPDATE VLQ_SABITLER SET STD_FATURADANIZINVERILENREJIMLER = '40;10;'");
    PreDeclarationSelection s = invoices({inv}, {});
    if (jobOrderMode) {
        const int jo = f->jobOrder("HVT-L");
        f->jobOrderLine(jo, 1, "G-FL-1", 1, {{"quantity", 5}});
        s = jobOrders({jo}, {});
    }
    // The gross amount agrees with the line, so only the line check stops.
    f->db().execute("UPDATE VLQ_Invoice SET grossAmount = (SELECT COALESCE(SUM(CASE WHEN InvoiceType = 'EX' THEN amountCIF "
                    "ELSE amount END), 0) FROM VLQ_InvoiceLine)");
    // The regime has to suit the kind of invoice: 1000 for the export row and 4000 for the others.
    QVERIFY(create(s, invoice.value("InvoiceType") == "EX" ? "1000" : "4000"));
    QVERIFY(!c->onBeyannameOlusturuldu);
    // A single message that ends with the failure text: the entry checks passed, and the build
    // stopped at this line.
    QCOMPARE(shown(), QStringList{message + NotCreated});
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 0);
}

// Two good lines come before the bad one, so a build that wrote rows as it went would leave them
// behind.
void TestPreDeclCreate::failedLineLeavesNothing()
{
    const int inv = f->invoice("FF-1");
    f->line(inv, 1);
    f->line(inv, 2);
    const int third = f->line(inv, 3, {{"nWeight", 0}});
    f->balance(inv);
    QVERIFY(create(invoices({inv}, {}), "4000"));
    QCOMPARE(shown(), QStringList{"HATA: FF-1 nolu faturanın 3. satırının  Net Ağırlığı alanı eksik!" + NotCreated});
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 0);
    // No id may reach the caller after a failure, since it would point at a declaration that does
    // not exist.
    QCOMPARE(f->dm().KayitID, 0);
    // Mended, the same selection gets the number the failure did not keep.
    f->db().execute(QStringLiteral("UPDATE VLQ_InvoiceLine SET nWeight = 4 WHERE InvoiceLineID = %1").arg(third));
    QVERIFY(create(invoices({inv}, {}), "4000"));
    // Number 1 again: the failed attempt did not use up a number.
    QCOMPARE(f->rows("SELECT PreDeclarationNo FROM VLQ_PreDeclaration").value(0)["PreDeclarationNo"].toInt(), 1);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 3);
}

// This time the lines pass the checks and the database itself refuses the last one, in the middle
// of writing.
void TestPreDeclCreate::failedWriteLeavesNothingAndFreesTheNumber()
{
    const int inv = f->invoice("FW-1");
    for (int i = 1; i <= 250; ++i) // more lines than one insert statement takes
        f->line(inv, i, {{"amount", 1}});
    // The tariff code serves as a marker for the trigger, and the line is the 251st, so other rows
    // have been sent before it fails.
    f->line(inv, 251, {{"amount", 1}, {"hsCode", "000000000001"}});
    f->balance(inv);
    // The abort raises a database error that carries this text, which must appear in the message
    // shown to the user.
    f->db().exec("CREATE TRIGGER bozuk BEFORE INSERT ON VLQ_PreDeclarationLine WHEN NEW.hsCode = '000000000001' "
                 "BEGIN SELECT RAISE(ABORT, 'satır yazılamadı'); END");
    QVERIFY(create(invoices({inv}, {}), "4000"));
    QVERIFY(!c->onBeyannameOlusturuldu);
    QCOMPARE(shown().size(), 1);
    QVERIFY(shown().first().contains("satır yazılamadı"));
    QVERIFY(shown().first().endsWith(NotCreated));
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 0);
    // The rollback has to be finished when tamam() returns, or the retry below would start inside
    // the old transaction.
    QVERIFY(!f->db().inTransaction());
    f->db().exec("DROP TRIGGER bozuk");
    QVERIFY(create(invoices({inv}, {}), "4000"));
    // The header that took number 1 was rolled back with its lines, so the retry gets number 1 as
    // well.
    QCOMPARE(f->rows("SELECT PreDeclarationNo FROM VLQ_PreDeclaration").value(0)["PreDeclarationNo"].toInt(), 1);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 251);
}

// Compares each job-order line's code with the two codes of its part. Unlike the other line checks
// it goes on after the first mismatch and lists them all in one message.
void TestPreDeclCreate::iprLineMismatchesReportedTogether()
{
    const int inv = f->invoice("FD-1");
    f->line(inv, 1, {{"itemNo", "P-D"}});
    f->line(inv, 2, {{"itemNo", "P-D"}});
    f->line(inv, 3, {{"itemNo", "P-D"}});
    f->balance(inv);
    // Codes are compared without dots, so these two read 11233 and 44566.
    f->part("P-D", {{"SATIRKODU", "11.2.33"}, {"SATIRKODU2", "44.5.66"}});
    const int jo = f->jobOrder("HVT-D");
    f->jobOrderLine(jo, 1, "G-FD-1", 1, {{"IPRLine", "99.9.99"}});
    // Spaces and dots are dropped before comparing, so this reads 44566 even though its dot stands
    // elsewhere.
    f->jobOrderLine(jo, 2, "G-FD-1", 2, {{"IPRLine", " 4456.6 "}}); // matches the second code
    f->jobOrderLine(jo, 3, "G-FD-1", 3, {{"IPRLine", "77.7.77"}});
    // Regime 5100 is refused for invoices in entryChecksStop(), but that list of allowed regimes
    // does not hold for job orders.
    QVERIFY(create(jobOrders({jo}, {}), "5100"));
    QCOMPARE(shown(),
             QStringList{"HATA: \r"
                         "HVT-D nolu iş emrinin 1 nolu satırındaki Satır Kodu: 99999 ile MASTERDATA.SatırKodu(1): 11233 "
                         "yada MASTERDATA.SatırKodu(2): 44566 kodundan farklı!\r"
                         "HVT-D nolu iş emrinin 3 nolu satırındaki Satır Kodu: 77777 ile MASTERDATA.SatırKodu(1): 11233 "
                         "yada MASTERDATA.SatırKodu(2): 44566 kodundan farklı!"
                         + NotCreated});
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 0);
}

// The first column is a keyword by which the test arranges its data; the second is the full text
// of the one expected dialog.
void TestPreDeclCreate::entryChecksStop_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("message");
    QTest::newRow("regime not allowed for invoices")
        << "regime" << "Faturadan ön beyanname olurturmak için seçtiğiniz [Rejim Kodu] uygun değildir. "
                       "Geçerli rejimler: 40;71;99;";
    // An empty list names the setting to fill instead of listing nothing.
    QTest::newRow("no regime allowed for invoices")
        << "regime-empty" << "Faturadan ön beyanname olurturmak için seçtiğiniz [Rejim Kodu] uygun değildir. "
                             "Faturadan ön beyannameye izin verilen rejim yok: Sabitler penceresinin \"Genel "
                             "Ayarlar\" sayfasında \"Faturadan Ön Beyannameye İzin verilecek rejim kodlarının ilk "
                             "iki rakamı\" ayarını doldurunuz.";
    // The difference is a single invoice of 98.99 whose gross amount says 100. The message writes
    // the sum with a decimal comma.
    QTest::newRow("lines do not add up")
        << "amounts" << "Fatura No: FX-1 -> grossAmount: 100 <> Satırlar Toplam: 98,99\r\n\rİşleme devam edilemez!";
    QTest::newRow("incoterms that do not merge")
        << "merge" << "Faturada birleştirilemez kalemler bulunmaktadır!\r\rCIF <> FOB\r\n\r"
                      "Lütfen uygun fatura satırlarını seçiniz!";
    QTest::newRow("incoterms that do not merge, job orders")
        << "merge-jo" << "İş emrinde birlştirilemez kalemler bulunmaktadır!\r\rCIF <> FOB\r\n\r"
                         "Lütfen uygun Fatura satırlarını seçiniz!";
    // The job order still points at the line, but the line is deleted, so no live invoice line can
    // be found for it.
    QTest::newRow("job-order line whose invoice line is deleted")
        << "deleted-line" << "Fatura Satırlarından Birisi için İş Emri yok!...";
}

// Covers the checks that run after the window's own and before the build, which is why the
// messages lack the "could not be created" ending.
void TestPreDeclCreate::entryChecksStop()
{
    QFETCH(QString, scenario);
    QFETCH(QString, message);
    const int x = f->invoice("FX-1");
    // FOB differs from the incoterm CIF of the first invoice. The regime rows select both invoices
    // too, and their single message shows that the regime is checked first.
    const int y = f->invoice("FY-1", {{"incotermCode", "FOB"}});
    f->line(x, 1, {{"amount", 98.99}});
    f->line(y, 1, {{"deleted", scenario == "deleted-line" ? 1 : 0}});
    // In the "amounts" case the gross amount is set 1.01 above the line total; in the others it
    // agrees, so that check stays quiet.
    f->db().execute(QStringLiteral("UPDATE VLQ_Invoice SET grossAmount = %1 WHERE InvoiceID = %2")
                        .arg(scenario == "amounts" ? "100" : "98.99")
                        .arg(x));
    f->balance(y);
    PreDeclarationSelection s = invoices({x, y}, {});
    QString regime = "4000";
    if (scenario == "regime")
        regime = "5100";
    // A setting made up of a space counts as empty and leads to the message that names the
    // setting.
    if (scenario == "regime-empty")
        f->db().execute("UPDATE VLQ_SABITLER SET STD_FATURADANIZINVERILENREJIMLER = ' '");
    // One invoice alone, so that the mixed incoterms cannot be what stops the run.
    if (scenario == "amounts")
        s = invoices({x}, {});
    // The same two invoices are reached through one job order, one line for each.
    if (scenario == "merge-jo" || scenario == "deleted-line") {
        const int jo = f->jobOrder("HVT-X");
        f->jobOrderLine(jo, 1, "G-FX-1", 1);
        f->jobOrderLine(jo, 2, "G-FY-1", 1);
        s = jobOrders({jo}, {});
    }
    // Past the window's own checks the window closes, created or not.
    QVERIFY(create(s, regime));
    QVERIFY(!c->onBeyannameOlusturuldu);
    QCOMPARE(shown(), QStringList{message});
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
}

// Regime 6323 wants the earlier declarations its lines refer to closed. The test goes through a
// refused question, an accepted one, and a run that has nothing to ask.
void TestPreDeclCreate::unclosedReferencesOfRegime6323()
{
    const int inv = f->invoice("FR-1");
    f->line(inv, 1, {{"coo", ""}});
    f->balance(inv);
    const int jo = f->jobOrder("HVT-R");
    // Line number 7 appears in the memo padded to four digits, as 0007.
    const int jl = f->jobOrderLine(jo, 7, "G-FR-1", 1, {{"cpcCode", "6323"}});
    // No file has this registration number, so the reference counts as open and must be listed.
    f->insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", jl}, {"refRegistrationNo", "REF-OPEN"}});
    // The tag #ORIGIN# inside addInfo supplies the origin CN that the new line is expected to get,
    // the invoice line having none.
    f->insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", jl}, {"refRegistrationNo", "REF-CLOSED"},
                                        {"addInfo", "#PLACE#X||#ORIGIN#CN||"}});
    // A row without a reference number has nothing to be closed and must not appear in the memo.
    f->insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", jl}, {"refRegistrationNo", ""}});
    // REF-CLOSED's declaration had its closing message accepted.
    const int file = f->insert("DOSYALAR", {{"TESCILNO", "REF-CLOSED"}});
    // A reference is closed through a chain: its number is the file's TESCILNO, this declaration
    // points at the file by TovanDosyaID, and an IN message with status 1 is related to the
    // declaration.
    const int old = f->insert("VLQ_PreDeclaration", {{"PreDeclarationYear", 2023}, {"PreDeclarationNo", 3},
                                                     {"CreateTime", "2023-05-05"}, {"TovanDosyaID", file}});
    const int msg = f->insert("VLQ_Message", {{"ActionCode", "IN"}, {"Status", 1}});
    f->insert("VLQ_MessageRelation", {{"MessageID", msg}, {"RelationType", "DECL"}, {"RelationRecordId", old}});

    // create() is not used here, because confirmReferences has to be set before tamam() is called.
    c = std::make_unique<PreDeclarationCreation>(f->db(), jobOrders({jo}, {}));
    c->load();
    c->setRegimeCode("6323");
    QStringList asked;
    // Gets the memo text and returns whether to go on. Returning false leaves the window open and
    // nothing is written.
    c->confirmReferences = [&](const QString &memo) {
        asked << memo;
        return false;
    };
    QVERIFY(!c->tamam(0)); // the window stays open
    // The memo names just the open reference; the closed one and the empty one are missing.
    QCOMPARE(asked, QStringList{PreDeclarationCreation::referencesMemo({"HVT-R / 0007 - REF-OPEN"})});
    QCOMPARE(asked.first(), QString("Bazı iş emri kalemlerinin referans beyannameleri için INTAC paketi gönderilmemiş!\n"
                                    "6323 Rejimi için devam edilemez.\n"
                                    "Eğer ön beyanname oluşturmak için devam etmek istiyorsanız <Devam İçin Onayla> "
                                    "butonuna basınız.\n\nHVT-R / 0007 - REF-OPEN"));
    // The one declaration is the earlier one inserted above, so the refusal wrote nothing.
    QCOMPARE(f->count("VLQ_PreDeclaration"), 1);
    c->confirmReferences = [](const QString &) { return true; };
    QVERIFY(c->tamam(0));
    QVERIFY(c->onBeyannameOlusturuldu);
    // The origin of regime 6323 comes from the regime-specific row's tag.
    QCOMPARE(f->rows("SELECT coo FROM VLQ_PreDeclarationLine").value(0)["coo"].toString(), QString("CN"));
    // Once the open reference is closed too, nothing is asked.
    f->db().execute("UPDATE DOSYALAR SET TESCILNO = 'REF-OPEN'");
    // Emptied so that the check below speaks for the third run alone.
    asked.clear();
    c->confirmReferences = [&](const QString &memo) {
        asked << memo;
        return false;
    };
    // The file now carries the other number, so this row would have become an open reference.
    // Deleting it also removes the CN tag.
    f->db().execute("DELETE FROM VLQ_jolRegimeSpecific WHERE refRegistrationNo = 'REF-CLOSED'");
    // With the tag gone, the origin has to come from the invoice line itself.
    f->db().execute("UPDATE VLQ_InvoiceLine SET coo = 'TR'");
    // The same object is used without another load(), and the changed origin still reaches the new
    // line, so tamam() must read current data for the build.
    QVERIFY(c->tamam(0));
    QVERIFY(asked.isEmpty());
    QVERIFY(c->onBeyannameOlusturuldu);
    // The newest line comes first, because the second run already left a line with CN.
    QCOMPARE(f->rows("SELECT coo FROM VLQ_PreDeclarationLine ORDER BY PreDeclarationLineID DESC").value(0)["coo"].toString(),
             QString("TR"));
}

// The embargo mark of the listing is the part's as the master data look-up
// finds it: by its code first, else by the customer's material number;
// basket parts carry none.
void TestPreDeclCreate::embargoOfTheListedParts_data()
{
    QTest::addColumn<QString>("itemNo");
    QTest::addColumn<QVariantMap>("masterData"); // one row; PARCAKODU given in it
    QTest::addColumn<bool>("embargoed");
    QTest::newRow("by code") << "P-1" << QVariantMap{{"PARCAKODU", "P-1"}, {"AMBARGOLU", "X"}} << true;
    QTest::newRow("by code, not marked") << "P-1" << QVariantMap{{"PARCAKODU", "P-1"}, {"AMBARGOLU", ""}} << false;
    // The line's item number is not a part code here. It matches KUNDENMATERIAL of part P-9, whose
    // mark then applies.
    QTest::newRow("by customer material") << "C-1"
                                          << QVariantMap{{"PARCAKODU", "P-9"}, {"KUNDENMATERIAL", "C-1"}, {"AMBARGOLU", "X"}}
                                          << true;
    // Another part's mark must not spread to an item that the master data does not know.
    QTest::newRow("not in the master data") << "P-2" << QVariantMap{{"PARCAKODU", "P-9"}, {"AMBARGOLU", "X"}} << false;
    // The part exists under this very code and is marked, yet the item number's form makes it a
    // basket part, and the mark is ignored.
    QTest::newRow("basket part") << "T5-1" << QVariantMap{{"PARCAKODU", "T5-1"}, {"AMBARGOLU", "X"}} << false;
}

// load() alone works out the marks, so neither a regime code nor tamam() is needed.
void TestPreDeclCreate::embargoOfTheListedParts()
{
    QFETCH(QString, itemNo);
    QFETCH(QVariantMap, masterData);
    QFETCH(bool, embargoed);
    const int inv = f->invoice("FB-1");
    f->line(inv, 1, {{"itemNo", itemNo}});
    // A second, unmarked part shows that the mark belongs to single items, while l_ambargo speaks
    // for the whole listing.
    f->line(inv, 2, {{"itemNo", "P-FREE"}});
    f->balance(inv);
    f->part("P-FREE");
    f->part(masterData.value("PARCAKODU").toString(), masterData);
    c = std::make_unique<PreDeclarationCreation>(f->db(), invoices({inv}, {}));
    c->load();
    QCOMPARE(c->l_ambargo, embargoed);
    QCOMPARE(c->embargoed(itemNo), embargoed);
    QVERIFY(!c->embargoed("P-FREE"));
}

// An embargoed part leads to a question or a refusal, depending on the kind of selection. A part
// under export ban is refused on an export.
void TestPreDeclCreate::embargoAndExportBan()
{
    const int inv = f->invoice("FB-1");
    f->line(inv, 1, {{"itemNo", "P-EMB"}});
    f->line(inv, 2, {{"itemNo", "P-BAN"}});
    f->balance(inv);
    f->part("P-EMB", {{"AMBARGOLU", "X"}});
    f->insert("VLQ_IhrKontrol", {{"PARCAKODU", "P-BAN"}});
    c = std::make_unique<PreDeclarationCreation>(f->db(), invoices({inv}, {}));
    c->load();
    QVERIFY(c->l_ambargo);
    QVERIFY(c->IhracatYasakli);
    QCOMPARE(c->IhracatYasaklilar, QString("P-BAN(FB-1-2)"));
    QCOMPARE(c->typeIndex(), 0);
    // From invoices an embargoed part is asked about; Cancel stops.
    c->setRegimeCode("4000");
    // False stands for Cancel. The window stays open, and the next step goes on with the same
    // object.
    f->fx->ports.dialogs->answers.enqueue(false);
    QVERIFY(!c->tamam(0));
    QCOMPARE(f->fx->ports.dialogs->shown.last().kind, QString("confirm"));
    QCOMPARE(shown(), QStringList{"Ambargolu Malzeme Var!!!\r\rDevam Etmek İstiyor musunuz?"});
    // An export of a banned part is refused before anything is asked.
    c->setRegimeCode("1000");
    // No second answer is queued: the ban must be reported before the embargo question would come
    // up.
    QVERIFY(!c->tamam(0));
    QCOMPARE(shown().last(), QString("HATA: İhracat Yasaklı Malzeme Var! Faturadan ön beyanname oluşturamazsınız!\r"
                                     "P-BAN(FB-1-2)"));
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);

    // From job orders an embargoed part is refused on an import.
    const int jo = f->jobOrder("HVT-E");
    f->jobOrderLine(jo, 1, "G-FB-1", 1);
    c = std::make_unique<PreDeclarationCreation>(f->db(), jobOrders({jo}, {}, {}, 1));
    c->load();
    QCOMPARE(c->typeIndex(), 3); // an export browser presets "IHRACAT (EX)"
    // The preset type was export. The code 4000 turns it into an import, and there the embargo is
    // a plain refusal without a question.
    c->setRegimeCode("4000");
    QVERIFY(!c->tamam(0));
    QCOMPARE(shown().last(), QString("HATA: Ambargolu Malzeme Var! İş emrimden ön beyanname oluşturamazsınız."));
}

// Codes are raised by the plain rule, where i becomes I. The Turkish rule would give "TRİM" with a
// dotted capital, which is not the code.
void TestPreDeclCreate::regimeTypedInLowerCaseIsACode()
{
    const int inv = f->invoice("FR-1");
    f->line(inv, 1);
    f->balance(inv);
    c = std::make_unique<PreDeclarationCreation>(f->db(), invoices({inv}, {}));
    c->load();
    c->setRegimeCode("trim");
    QCOMPARE(c->regimeCode(), QString("TRIM"));
}

// An invoice with payment type 2 and no BTB form number blocks the creation. The window's own
// check stops it, so create() returns false.
void TestPreDeclCreate::btbFormNumbers()
{
    // Only this invoice lacks the form number; FT-2 keeps the fixture's values and is acceptable.
    const int a = f->invoice("FT-1", {{"paymentType", "2"}, {"BTBFormNo", ""}});
    const int b = f->invoice("FT-2");
    f->line(a, 1);
    f->line(a, 2);
    const int b1 = f->line(b, 3);
    f->balance(a);
    f->balance(b);
    // The list standing on the other invoice's line does not let it pass.
    QVERIFY(!create(invoices({a, b}, {}), "4000", b1));
    QCOMPARE(shown(), QStringList{"Bu fatura için BTB Form No su Boş olduğu için \r\nÖn Beyanname oluşturulamaz!"});
    const int jo = f->jobOrder("HVT-T");
    // Two job-order lines lead to FT-1, which is why its number appears twice in the message
    // below; names are listed once for each line.
    f->jobOrderLine(jo, 1, "G-FT-1", 1);
    f->jobOrderLine(jo, 2, "G-FT-1", 2);
    f->jobOrderLine(jo, 3, "G-FT-2", 3);
    QVERIFY(!create(jobOrders({jo}, {}), "4000"));
    QCOMPARE(shown().last(), QString(" FT-1 FT-1\r\nfaturaları için BTB Form No su Boş olduğu için \r\n"
                                     "Ön Beyanname oluşturulamaz!"));
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
    // Bonded-warehouse regimes need no BTB form.
    QVERIFY(create(invoices({a, b}, {}), "7100"));
    QVERIFY(c->onBeyannameOlusturuldu);
}

// Two threads create declarations on the same database file at the same moment. Reading the
// highest number and writing the header must not let the other connection in between.
void TestPreDeclCreate::twoConnectionsNeverShareANumber()
{
    constexpr int Each = 25;
    const QString file = f->fx->dbFile();
    // Both threads wait here before each write, so every one of the 25 rounds starts as a race.
    std::barrier sync(2);
    std::atomic<int> failures = 0;
    auto worker = [&](int user) {
        // Each thread opens its own connection, as two separate users would have. The fixture's
        // connection is not shared with them.
        Database db;
        db.openSqlite(file);
        PreDeclHeader h;
        h.year = 2024;
        h.createTime = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        h.userId = user;
        h.cpcCode = QStringLiteral("4000");
        h.type = QStringLiteral("İTHALAT (IM)");
        PreDeclLine l;
        l.hsCode = QStringLiteral("870323191000");
        for (int i = 0; i < Each; ++i) {
            sync.arrive_and_wait();
            // The exception is caught and counted so that the loop goes on. A thread that left
            // early would keep the other one waiting at the barrier.
            try {
                PreDeclBuild::write(db, h, {l, l});
            } catch (const DbError &) {
                ++failures;
            }
        }
    };
    std::unique_ptr<QThread> a(QThread::create(worker, 1));
    std::unique_ptr<QThread> b(QThread::create(worker, 2));
    a->start();
    b->start();
    // The time limit turns a deadlock into a failed test instead of an endless wait.
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    QCOMPARE(failures.load(), 0);
    // 50 headers, 50 different numbers and a highest number of 50 together mean that 1 to 50 were
    // given out without a gap or a repeat.
    QCOMPARE(f->count("VLQ_PreDeclaration"), 2 * Each);
    QCOMPARE(f->db().scalar("SELECT COUNT(DISTINCT PreDeclarationNo) FROM VLQ_PreDeclaration").toInt(), 2 * Each);
    QCOMPARE(f->db().scalar("SELECT MAX(PreDeclarationNo) FROM VLQ_PreDeclaration").toInt(), 2 * Each);
    // Each of the 50 writes has two lines, so 4 * 25 = 100 rows.
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 4 * Each);
}

void TestPreDeclCreate::manyLinesWrittenInOrderOrNotAtAll()
{
    // More lines than the writer binds at once: every one written in its
    // order with its own values, and a line that fails in a later block
    // takes the blocks before it back with it.
    PreDeclHeader h;
    h.year = 2024;
    h.createTime = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    h.userId = 1;
    h.cpcCode = QStringLiteral("4000");
    h.type = QStringLiteral("İTHALAT (IM)");
    QList<PreDeclLine> lines;
    // The line number goes into InvoiceLineID, the origin alternates and the amount grows with i.
    // A row shifted or mixed up between blocks would therefore be noticed.
    for (int i = 1; i <= 1201; ++i) {
        PreDeclLine l;
        l.InvoiceLineID = i;
        l.coo = i % 2 ? QStringLiteral("DE") : QStringLiteral("FR");
        l.hsCode = i == 1001 ? QStringLiteral("000000000001") : QStringLiteral("870323191000");
        l.amount = Money::fromRaw(qint64(i) * 125);
        lines << l;
    }
    const int id = PreDeclBuild::write(f->db(), h, lines);
    // Counts the rows as they arrive and at the same time gives the value each row must hold,
    // since ids rise in writing order.
    int read = 0;
    f->db().forEach("SELECT InvoiceLineID, coo, amount FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = ? "
                    "ORDER BY PreDeclarationLineID",
                    {id}, [&](const QVariantList &row) {
                        ++read;
                        QCOMPARE(row.value(0).toInt(), read);
                        QCOMPARE(row.value(1).toString(), read % 2 ? QString("DE") : QString("FR"));
                        QCOMPARE(Money::fromVariant(row.value(2)), Money::fromRaw(qint64(read) * 125));
                    });
    QCOMPARE(read, 1201);

    f->db().exec("CREATE TRIGGER bozuk BEFORE INSERT ON VLQ_PreDeclarationLine WHEN NEW.hsCode = '000000000001' "
                 "BEGIN SELECT RAISE(ABORT, 'satır yazılamadı'); END");
    QVERIFY_THROWS_EXCEPTION(DbError, PreDeclBuild::write(f->db(), h, lines));
    QVERIFY(!f->db().inTransaction());
    // What remains is the first write: one header and its 1201 lines.
    QCOMPARE(f->count("VLQ_PreDeclaration"), 1);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 1201);
}

// Goes through the real window, from the selection in the data module to the ids handed back to
// the caller.
void TestPreDeclCreate::windowCreatesAndReportsBack()
{
    const int inv = f->invoice("FW-1");
    f->line(inv, 1, {{"itemNo", "P-EMB"}});
    f->line(inv, 2);
    f->balance(inv);
    f->part("P-EMB", {{"AMBARGOLU", "X"}});
    f->insert("REJIMKODLARI", {{"KODU", "4000"}, {"ADI", "Serbest dolaşıma giriş"}});
    TDM1 &dm = f->dm();
    // The window is given no arguments. It reads the mode, the selected ids and the direction from
    // the data module, so these are set before it is constructed.
    dm.SecimModu = "INVSELECT";
    dm.LOKASYONADI = "MERKEZ";
    dm.master = {inv};
    dm.Inv_InvType = 1;
    f->fx->ports.dialogs->answers.enqueue(true); // the embargo question

    TfrmSelected w;
    QStringList seen;
    // exec() blocks, so the steps run from a timer inside its event loop. Values are collected in
    // seen and compared after the window has closed.
    QTimer::singleShot(0, &w, [&] {
        seen << w.windowTitle() << QString::number(w.grid()->model()->rowCount()) << w.LabelAmbargo->text()
             << w.LabelIhracatYasakli->text() << QString::number(w.LabelIhracatYasakli->isVisible())
             << QString::number(w.typeIndex()) << QString::number(w.typeButtons[3]->isChecked());
        // Sent as key presses, so the typing passes through the field's own handling and comes out
        // as "TASF".
        QTest::keyClicks(w.Edit1, "tasf");
        seen << w.Edit1->text();
        // Called directly in place of moving the focus away. It derives the type and the
        // description from the code that was typed.
        w.Edit1Exit();
        seen << QString::number(w.typeIndex()) << w.Memo1->toPlainText();
        // The second code must replace everything the first one set: type 5 becomes 1, and the
        // description now comes from the REJIMKODLARI row.
        w.Edit1->setText("4000");
        w.Edit1Exit();
        seen << QString::number(w.typeIndex()) << w.Memo1->toPlainText()
             << QString::number(w.typeButtons[1]->isChecked());
        w.BitBtn1->click();
    });
    w.exec();
    // In order: title, row count, both warning labels, the ban label's visibility, the preset
    // export type and its button, then the results for "tasf" and for "4000".
    QCOMPARE(seen, (QStringList{"Ön Beyanname oluşturmak için seçilmiş Fatura kalemleri...", "2", "Ambargolu Malzeme Var",
                                "İhracat Yasaklı Malzeme Yok", "1", "3", "1", "TASF", "5",
                                "Tasfiye işlemleri için kullanılacak rejim kodudur.", "1", "Serbest dolaşıma giriş",
                                "1"}));
    QVERIFY(w.onBeyannameOlusturuldu);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The counter shows the last line however seldom it is repainted.
    QCOMPARE(w.StatusPanel->text(), QString("Ön Beyanname Satır =2"));
    QCOMPARE(dm.KayitID2, 1);
    QCOMPARE(dm.KayitID, f->db().scalar("SELECT PreDeclarationID FROM VLQ_PreDeclaration").toInt());
    QCOMPARE(dm.LOKASYONADI, QString("MERKEZ")); // the location name is not the selection mode
    // The window closes the query it listed from, so the shared dataset is not left open for the
    // next user.
    QVERIFY(!dm.query("AQVLQ_Inv_InvLines").isOpen());
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 2);
}

// Opens the window on a job order, tries to go on without a regime code, and then cancels.
void TestPreDeclCreate::windowCancelWritesNothing()
{
    const int inv = f->invoice("FC-1");
    f->line(inv, 1);
    f->balance(inv);
    const int jo = f->jobOrder("HVT-C");
    f->jobOrderLine(jo, 1, "G-FC-1", 1);
    TDM1 &dm = f->dm();
    // This mode makes the window read jomaster instead of master, and its title speaks of job
    // orders.
    dm.SecimModu = "JOSELECT";
    dm.jomaster = {jo};
    TfrmSelected w;
    int listed = -1;
    QString title;
    QTimer::singleShot(0, &w, [&] {
        listed = w.grid()->model()->rowCount();
        title = w.windowTitle();
        // An empty regime code stays in the window.
        w.BitBtn1->click();
        // Pressed in the same step, right after the refused attempt. It ends exec(), which would
        // otherwise go on waiting.
        w.BitBtn2->click();
    });
    w.exec();
    QCOMPARE(listed, 1);
    QCOMPARE(title, QString("Ön Beyanname oluşturmak için seçilmiş İş Emri kalemleri..."));
    // One message in all: cancelling adds none.
    QCOMPARE(shown(), QStringList{"HATA: Rejim kodu boş bırakılamaz!"});
    QVERIFY(!w.onBeyannameOlusturuldu);
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
    QVERIFY(!dm.query("AQVLQ_Jo_JoL").isOpen());
}

// The window tests need a QApplication, which the generated main() sets up before the test object
// runs.
QTEST_MAIN(TestPreDeclCreate)
#include "tst_predeclcreate.moc"
