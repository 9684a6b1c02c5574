/*
 * Checks the record loaders by writing rows into a RecordsFixture, calling a loader and comparing
 * the filled structure field by field. Each test function builds its own fixture first, since the
 * loaders are handed no database and read what the fixture holds. InvoiceData and
 * PreDeclarationData add the larger row sets that several tests share and keep the ids needed for
 * the calls. Many output structures are filled with stale values beforehand to pin what a loader
 * clears and what it leaves alone. The batch loaders are held against the results of their single
 * counterparts.
 */
#include "core/records/records.h"
#include "tests/support/fixture_records.h"

#include <QTest>

namespace {
QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }
}

class TestRecordsLoaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void invoiceLine();
    void invoiceLineJobOrderLineArgument();
    void invoiceInfo();
    void onBeyanFaturalari();
    void kalemEkAlan();
    void preDeclarationLines();
    void preDeclarationOnlyRD();
    void preDeclarationMissing();
    // Qt Test pairs this with permissionLines by the _data suffix and runs that function once per
    // row, so the two names must change together.
    void permissionLines_data();
    void permissionLines();
    void declarationFile();
    void registrationLines();
    void masterData();
    void exportLists();
};

// An invoice with a deleted and a live line, a seller, costs and two job
// orders of different dates that both carry line 1 of the invoice.
struct InvoiceData {
    // Ids returned by the fixture when the rows are added. Tests pass them to the loaders instead
    // of assuming fixed numbers.
    int invoice, line, deletedLine, oldJol, newJol, deletedJol;
    explicit InvoiceData(RecordsFixture &f)
    {
        // totAmount has five decimals on purpose: it has to come back rounded to four, 1234.56789
        // as 1234.5679. The focFlag "Y" is there to be read as false, because only "1" on the line
        // is expected to count as set.
        invoice = f.add("VLQ_Invoice", {{"InvoiceNo", "A1"}, {"invGUID", "G1"}, {"InvoiceType", "IM"}, {"focFlag", "Y"},
                                        {"totAmount", 1234.56789}, {"paymentBankBranchCode", "044"},
                                        {"InvoiceDate", at(2024, 3, 1)}});
        line = f.add("VLQ_InvoiceLine", {{"InvoiceID", invoice}, {"line_No", 1}, {"itemNo", "P1"}, {"lineFOCFlag", "1"},
                                         {"unit", "ADT"}, {"COMMISSIONNUMBER", "C9"}});
        deletedLine = f.add("VLQ_InvoiceLine", {{"InvoiceID", invoice}, {"line_No", 2}, {"deleted", 1}});
        // Three cost rows, one of them deleted. The loader must drop the deleted one and keep the
        // type XX, which leaves FR and XX in this order.
        f.add("VLQ_InvAddCosts", {{"InvoiceID", invoice}, {"type", "FR"}, {"amount", 10}});
        f.add("VLQ_InvAddCosts", {{"InvoiceID", invoice}, {"type", "IN"}, {"amount", 5}, {"deleted", 1}});
        f.add("VLQ_InvAddCosts", {{"InvoiceID", invoice}, {"type", "XX"}, {"amount", 7}});
        const int oldJo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J-OLD"}, {"JobOrderDate", at(2024, 1, 1)}});
        const int newJo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J-NEW"}, {"JobOrderDate", at(2024, 2, 1)}});
        // This job order has the latest date of the three but is deleted. Its line further down is
        // not deleted itself, so a search that checks only the line's own flag would wrongly pick
        // J-DEL over J-NEW.
        const int deletedJo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J-DEL"}, {"JobOrderDate", at(2024, 3, 1)}, {"deleted", 1}});
        oldJol = f.add("VLQ_JobOrderLine", {{"JobOrderID", oldJo}, {"invGUID", "G1"}, {"line_No", 1}});
        newJol = f.add("VLQ_JobOrderLine", {{"JobOrderID", newJo}, {"invGUID", "G1"}, {"line_No", 1}, {"JobOrderLine", 3}});
        f.add("VLQ_JobOrderLine", {{"JobOrderID", deletedJo}, {"invGUID", "G1"}, {"line_No", 1}});
        // The GUID G9 belongs to no invoice here, so this line cannot turn up in the search by
        // GUID and line number. It is reachable only by its id.
        deletedJol = f.add("VLQ_JobOrderLine", {{"JobOrderID", oldJo}, {"invGUID", "G9"}, {"line_No", 5}, {"deleted", 1}});
        f.add("VLQ_jolRegimeSpecific", {{"JobOrderLineID", newJol}, {"bwhCode", "B1"}});
    }
};

void TestRecordsLoaders::invoiceLine()
{
    RecordsFixture f;
    InvoiceData d(f);

    TVLQInvoiceLineType l;
    // The second argument picks the job-order line: 0 searches by the invoice's GUID and the line
    // number, a positive id loads that very line, and -1 leaves the JobOrderLine member as it was.
    // The other two cases are in invoiceLineJobOrderLineArgument.
    FaturaSatiriGetir(d.line, 0, l);
    QVERIFY(l.found);
    QVERIFY(l.lineFOCFlag);
    QCOMPARE(l.unit_, QStringLiteral("ADT"));
    QCOMPARE(l.COMISSIONNUMBER, QStringLiteral("C9"));
    QVERIFY(l.Invoice.found);
    QVERIFY(!l.Invoice.focFlag); // "Y" is not "1"
    QCOMPARE(l.Invoice.totAmount, Money::fromText("1234.5679"));
    QCOMPARE(l.Invoice.paymentInformation.paymentBankBrachCode, QStringLiteral("044"));
    QCOMPARE(l.Invoice.InvoiceDate, at(2024, 3, 1));
    // Found through the GUID and line number: the newest live job order.
    QVERIFY(l.JobOrderLine.found);
    QCOMPARE(l.JobOrderLine.JobOrderLineID, d.newJol);
    QCOMPARE(l.JobOrderLine.jobOrderLine, 3);
    QCOMPARE(l.JobOrderLine.JobOrder.HVTJobOrderID, QStringLiteral("J-NEW"));
    QCOMPARE(l.JobOrderLine.RegimeSpecific.bwhCode, QStringLiteral("B1"));
    // No seller row: not found, the rest filled.
    QVERIFY(!l.Invoice.Seller.found);
    QCOMPARE(l.Invoice.InvAddCosts.count, 2);
    QCOMPARE(l.Invoice.InvAddCosts.InvAddCosts.size(), 2);
    QCOMPARE(l.Invoice.InvAddCosts.InvAddCosts.at(0)._type, QStringLiteral("FR"));
    QCOMPARE(l.Invoice.InvAddCosts.InvAddCosts.at(1)._type, QStringLiteral("XX"));

    TVLQInvoiceLineType gone;
    // Set beforehand so that the check below proves the loader resets the flag for a deleted line,
    // not merely that it never sets it.
    gone.found = true;
    FaturaSatiriGetir(d.deletedLine, 0, gone);
    QVERIFY(!gone.found);

    // A deleted job-order line is still loaded by its id.
    TVLQJobOrderLineType jol;
    IsEmriSatiriGetir(d.deletedJol, jol);
    QVERIFY(jol.found);
    QVERIFY(jol.deleted);
    QVERIFY(!jol.RegimeSpecific.found);
}

void TestRecordsLoaders::invoiceLineJobOrderLineArgument()
{
    RecordsFixture f;
    InvoiceData d(f);

    TVLQInvoiceLineType given;
    // The older line is asked for by id and must win over the newer J-NEW, which the search by
    // GUID would have returned.
    FaturaSatiriGetir(d.line, d.oldJol, given);
    QCOMPARE(given.JobOrderLine.JobOrderLineID, d.oldJol);
    QCOMPARE(given.JobOrderLine.JobOrder.HVTJobOrderID, QStringLiteral("J-OLD"));

    TVLQInvoiceLineType untouched;
    // 99 is no id of this fixture. It has to survive the call with -1, which shows that this part
    // of the structure is neither loaded nor cleared.
    untouched.JobOrderLine.JobOrderLineID = 99;
    FaturaSatiriGetir(d.line, -1, untouched);
    QVERIFY(untouched.found);
    QCOMPARE(untouched.JobOrderLine.JobOrderLineID, 99);
    QVERIFY(!untouched.JobOrderLine.found);

    // The column is spelled addrSreet and the member addrStreet, so this also checks that the
    // loader maps one to the other.
    const int seller = f.add("VLQ_Partners", {{"InvoiceID", d.invoice}, {"partnerType", "SA"}, {"addrSreet", "Cadde 1"}});
    Q_UNUSED(seller)
    TVLQpartnerType p;
    SaticiGetir(d.invoice, p);
    QVERIFY(p.found);
    QCOMPARE(p.addrStreet, QStringLiteral("Cadde 1"));
}

void TestRecordsLoaders::invoiceInfo()
{
    RecordsFixture f;
    InvoiceData d(f);
    f.add("VLQ_Partners", {{"InvoiceID", d.invoice}, {"partnerType", "AL"}, {"addrName", "Alıcı"}});
    // Partners are told apart by partnerType: AL fills Buyer and GM fills CB. The GM row is
    // deleted, so CB must stay not found although a row exists.
    f.add("VLQ_Partners", {{"InvoiceID", d.invoice}, {"partnerType", "GM"}, {"addrName", "Müşavir"}, {"deleted", 1}});

    TVLQInvoiceInfoType i;
    FaturaBilgiGetir(d.invoice, i);
    QVERIFY(i.found);
    QCOMPARE(i.Count, 1);
    QVERIFY(i.Buyer.found);
    QCOMPARE(i.Buyer.addrName, QStringLiteral("Alıcı"));
    QVERIFY(!i.CB.found);
    QVERIFY(!i.Seller.found);

    const int deleted = f.add("VLQ_Invoice", {{"InvoiceNo", "D"}, {"deleted", 1}});
    TVLQInvoiceInfoType none;
    FaturaBilgiGetir(deleted, none);
    QCOMPARE(none.Count, 0);
    QVERIFY(!none.found);

    // Many invoices at once read as each alone; a deleted one has no entry.
    f.add("VLQ_Partners", {{"InvoiceID", d.invoice}, {"partnerType", "AL"}, {"addrName", "İkinci alıcı"}});
    // Two live buyers exist by now, and the batch call must settle on the first one added, as the
    // comparison with "Alıcı" shows. The deleted invoice and the unknown 999 are both left out of
    // the hash, so callers have to expect missing keys.
    const QHash<int, TVLQInvoiceInfoType> many = FaturaBilgiGetirToplu({d.invoice, deleted, 999});
    QCOMPARE(many.size(), 1);
    const TVLQInvoiceInfoType &b = many.value(d.invoice);
    QVERIFY(b.found);
    QCOMPARE(b.Count, 1);
    QCOMPARE(b.InvoiceNo, i.InvoiceNo);
    QCOMPARE(b.gWeight, i.gWeight);
    QCOMPARE(b.billOfLading, i.billOfLading);
    QCOMPARE(b.Buyer.addrName, QStringLiteral("Alıcı"));
    QVERIFY(!b.CB.found);
}

void TestRecordsLoaders::onBeyanFaturalari()
{
    RecordsFixture f;
    const int i1 = f.add("VLQ_Invoice", {{"InvoiceNo", "A1"}});
    // A second invoice with the same number A1 but another id. The list is expected to hold each
    // invoice number once, so three lines yield two entries, and the A1 entry keeps the id of i1,
    // whose line comes first.
    const int i2 = f.add("VLQ_Invoice", {{"InvoiceNo", "A1"}});
    const int i3 = f.add("VLQ_Invoice", {{"InvoiceNo", "B7"}, {"currency", "EUR"}});
    const int l1 = f.add("VLQ_InvoiceLine", {{"InvoiceID", i3}});
    const int l2 = f.add("VLQ_InvoiceLine", {{"InvoiceID", i1}});
    const int l3 = f.add("VLQ_InvoiceLine", {{"InvoiceID", i2}});
    const int pd = f.add("VLQ_PreDeclaration", {{"PreDeclarationNo", 1}});
    for (int l : {l1, l2, l3})
        f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", l}});

    TVLQFaturalarType r;
    OnBeyanFaturalari(pd, r);
    QCOMPARE(r.Count, 2);
    QCOMPARE(r.Fatura.size(), 2);
    // B7 leads although its invoice was added last, because its line is the first of the
    // pre-declaration.
    QCOMPARE(r.Fatura.at(0).FaturaNo, QStringLiteral("B7"));
    QCOMPARE(r.Fatura.at(0).Dövizi, QStringLiteral("EUR"));
    QCOMPARE(r.Fatura.at(1).FaturaNo, QStringLiteral("A1"));
    QCOMPARE(r.Fatura.at(1).InvoiceID, i1);
}

void TestRecordsLoaders::kalemEkAlan()
{
    RecordsFixture f;
    const int line = f.add("VLQ_InvoiceLine", {{"InvoiceID", f.add("VLQ_Invoice", {{"InvoiceNo", "A"}})}});
    // The quote in the type checks that it is matched as plain text. The deleted row comes first
    // and holds another value, so a lookup that ignores the deleted flag could return "old".
    f.add("VLQ_InvLineAdditionalFields", {{"InvoiceLineID", line}, {"type", "X'1"}, {"value", "old"}, {"deleted", 1}});
    f.add("VLQ_InvLineAdditionalFields", {{"InvoiceLineID", line}, {"type", "X'1"}, {"value", "v"}});
    QCOMPARE(KalemEkAlanDegeri(line, QStringLiteral("X'1")), QStringLiteral("v"));
    QCOMPARE(KalemEkAlanDegeri(line, QStringLiteral("Y")), QString());
}

// Pre-declaration with lines of job orders J2 and J1 (J1 created first), one
// line taken out by a redress.
struct PreDeclarationData {
    // Ids of the pre-declaration and its four lines. j1a and j1b are named by their expected order
    // within J1, not by the order in which they are added.
    int pd, j1a, j1b, j2, removed;
    explicit PreDeclarationData(RecordsFixture &f)
    {
        const int jo1 = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J1"}});
        const int jo2 = f.add("VLQ_JobOrder", {{"HVTJobOrderID", "J2"}});
        const int inv = f.add("VLQ_Invoice", {{"InvoiceNo", "F1"}, {"invGUID", "G"}});
        // Adds a job-order line and an invoice line with the same number and returns both ids,
        // job-order line first. JobOrderLine is ten times line_No, so a test can tell which of the
        // two columns was read: number 3 gives 30.
        auto line = [&](int jo, int no) {
            const int jol = f.add("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"line_No", no}, {"JobOrderLine", no * 10}});
            const int il = f.add("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", no}, {"permitsToBeTaken", "P"}});
            return qMakePair(jol, il);
        };
        pd = f.add("VLQ_PreDeclaration", {{"PreDeclarationYear", 2024}, {"PreDeclarationNo", 7}, {"TovanDosyaID", 3},
                                          {"TovanDekontID", 9}});
        auto a = line(jo2, 1), b = line(jo1, 2), c = line(jo1, 3), d = line(jo1, 4);
        // Insertion order, item number and job order all disagree here. Sorting by KalemSiraNo
        // alone would put j2 with 1 first, and insertion order would put j1b before j1a; sorting
        // by job order and then by item number gives j1a (2), j1b (3), j2 (1).
        j2 = f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", a.first}, {"InvoiceLineID", a.second}, {"KalemSiraNo", 1}});
        j1b = f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", b.first}, {"InvoiceLineID", b.second}, {"KalemSiraNo", 3}});
        j1a = f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", c.first}, {"InvoiceLineID", c.second}, {"KalemSiraNo", 2}, {"lineFOCFlag", "1"}});
        // KalemSiraNo 0 in J1 would make this line the very first one, so it shows up at once if
        // the RedreseIleCikarildi filter is lost.
        removed = f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", d.first}, {"InvoiceLineID", d.second}, {"KalemSiraNo", 0}, {"RedreseIleCikarildi", 1}});
        // Only j1b gets a registration of type RD. The tests that pass true as the second argument
        // rely on it being the single line left.
        f.add("VLQ_RegistrationInfo", {{"PreDeclarationLineID", j1b}, {"registrationType", "RD"}, {"registrationNumber", "R1"}});
        f.add("VLQ_Documents", {{"PreDeclarationID", pd}, {"docType", "N380"}, {"docDate", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))}});
    }
};

void TestRecordsLoaders::preDeclarationLines()
{
    RecordsFixture f;
    PreDeclarationData d(f);

    TVLQPredecleration p;
    OnBeyanGetir2(d.pd, false, p);
    QCOMPARE(p.count, 1);
    QVERIFY(p.PreDecleration.found);
    QCOMPARE(p.PreDecleration.TovanDosyaID, 3);
    // The row holds 9 in TovanDekontID, yet the loaded field is expected to be 0, unlike
    // TovanDosyaID, which comes through as stored.
    QCOMPARE(p.PreDecleration.TovanDekontID, 0);
    const TVLQPreDeclerationLine_Array_Type &lines = p.PreDecleration.PreDeclarationLine;
    QCOMPARE(lines.count, 3);
    // Counts distinct job orders, not lines: two lines of J1 and one of J2 give 2.
    QCOMPARE(lines.JobOrderCount, 2);
    QCOMPARE(lines.PreDeclerationLine.at(0).PreDeclarationLineID, d.j1a);
    QCOMPARE(lines.PreDeclerationLine.at(1).PreDeclarationLineID, d.j1b);
    QCOMPARE(lines.PreDeclerationLine.at(2).PreDeclarationLineID, d.j2);
    QVERIFY(lines.PreDeclerationLine.at(0).lineFOCFlag);
    QCOMPARE(lines.PreDeclerationLine.at(0).HVTJobOrderID, QStringLiteral("J1"));
    QCOMPARE(lines.PreDeclerationLine.at(0).permitsToBeTaken, QStringLiteral("P"));
    QCOMPARE(lines.PreDeclerationLine.at(0).jobOrderLine, 30);
    // Registration information: found, or one element not found with count 0.
    QCOMPARE(lines.PreDeclerationLine.at(1).RegistrationInfo.count, 1);
    QCOMPARE(lines.PreDeclerationLine.at(1).RegistrationInfo.RegistrationInfo.at(0).registrationNumber, QStringLiteral("R1"));
    // A line without registration still carries one element, so callers must go by count or found
    // and not by the size of the list.
    QCOMPARE(lines.PreDeclerationLine.at(0).RegistrationInfo.count, 0);
    QCOMPARE(lines.PreDeclerationLine.at(0).RegistrationInfo.RegistrationInfo.size(), 1);
    QVERIFY(!lines.PreDeclerationLine.at(0).RegistrationInfo.RegistrationInfo.at(0).found);
    QCOMPARE(p.PreDecleration.Documents.count, 1);
    QCOMPARE(p.PreDecleration.Documents.Documents.at(0).docDate, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

    // One job order only, without the further invoice-line columns.
    TVLQPredecleration one;
    // Unlike OnBeyanGetir2, this variant takes a job order and leaves permitsToBeTaken empty,
    // although the invoice line holds "P".
    OnBeyanGetir(d.pd, false, QStringLiteral("J2"), one);
    QCOMPARE(one.PreDecleration.PreDeclarationLine.count, 1);
    QCOMPARE(one.PreDecleration.PreDeclarationLine.PreDeclerationLine.at(0).permitsToBeTaken, QString());

    // No line of that job order: one element not found.
    TVLQPreDeclerationLine_Array_Type none;
    // The quotes belong to the value. Read as SQL, the OR part would match every line; compared as
    // text, it names a job order that does not exist.
    OnBeyanSatirlariGetir(d.pd, false, QStringLiteral("J9' OR '1'='1"), none);
    QCOMPARE(none.count, 0);
    QCOMPARE(none.PreDeclerationLine.size(), 1);
    QVERIFY(!none.PreDeclerationLine.at(0).found);
}

void TestRecordsLoaders::preDeclarationOnlyRD()
{
    RecordsFixture f;
    PreDeclarationData d(f);
    TVLQPreDeclerationLine_Array_Type lines;
    OnBeyanSatirlariGetir2(d.pd, true, lines);
    QCOMPARE(lines.count, 1);
    QCOMPARE(lines.JobOrderCount, 1);
    QCOMPARE(lines.PreDeclerationLine.size(), 1);
    QCOMPARE(lines.PreDeclerationLine.at(0).PreDeclarationLineID, d.j1b);

    // Every line left out: an empty array, no element not found.
    TVLQPreDeclerationLine_Array_Type empty;
    // J2 does have a line, but without an RD registration. The query finds it and the filter then
    // removes it, which gives an empty array, whereas a query that finds nothing gives one element
    // not found.
    OnBeyanSatirlariGetir(d.pd, true, QStringLiteral("J2"), empty);
    QCOMPARE(empty.count, 0);
    QVERIFY(empty.PreDeclerationLine.isEmpty());
}

void TestRecordsLoaders::preDeclarationMissing()
{
    RecordsFixture f;
    TVLQPredecleration p;
    // Stale on purpose: the loader must clear the flag when the id does not exist.
    p.PreDecleration.found = true;
    OnBeyanGetir(4711, false, QStringLiteral("J1"), p);
    QCOMPARE(p.count, 0);
    QVERIFY(!p.PreDecleration.found);
    QVERIFY(p.PreDecleration.PreDeclarationLine.PreDeclerationLine.isEmpty());
    QVERIFY(p.PreDecleration.Documents.Documents.isEmpty());
}

void TestRecordsLoaders::permissionLines_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("basvuru");
    QTest::addColumn<bool>("sonuc");
    QTest::addColumn<int>("lines");
    QTest::newRow("10: application not sent, result sent") << "10" << false << true << 1;
    // Status 10 looks only at basvuruGonderildi and status 20 only at sonucGonderildi. A line is
    // listed while the flag that belongs to its status is unset; the rows set the other flag the
    // opposite way to prove that it is ignored.
    QTest::newRow("10: application sent") << "10" << true << false << 0;
    QTest::newRow("20: result not sent") << "20" << true << false << 1;
    QTest::newRow("20: result sent") << "20" << false << true << 0;
    QTest::newRow("00 compared as text") << "00" << false << false << 1;
    QTest::newRow("unknown status") << "2" << false << false << 0;
}

void TestRecordsLoaders::permissionLines()
{
    QFETCH(QString, status);
    QFETCH(bool, basvuru);
    QFETCH(bool, sonuc);
    QFETCH(int, lines);
    RecordsFixture f;
    PreDeclarationData d(f);
    // PreDeclarationData keeps only the pre-declaration line ids, while permissions hang on the
    // invoice line, so its id is read back from the database.
    const int invoiceLine = f.db().scalar(QStringLiteral("SELECT InvoiceLineID FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID = ?"),
                                          {d.j1a}).toInt();
    // For the unknown status the row is stored as "20" and asked for as "2". A prefix match would
    // find it, an exact one does not.
    const QString stored = status == u"2" ? QStringLiteral("20") : status;
    f.add("VLQ_PermissionInformation", {{"InvoiceLineID", invoiceLine}, {"applicationStatus", stored},
                                        {"basvuruGonderildi", basvuru}, {"sonucGonderildi", sonuc}, {"PermissionReqNo", "R"}});
    // A deleted permission on the same line. It must not raise the permission count above 1, nor
    // bring the line back in rows where the live permission is filtered out.
    f.add("VLQ_PermissionInformation", {{"InvoiceLineID", invoiceLine}, {"applicationStatus", stored}, {"deleted", 1}});

    TVLQPreDeclerationLine_AT r;
    // No job order is called "Tümü"; the value switches the job-order filter off. A real name such
    // as J2 below narrows the list again.
    OnBeyanSatirlariIzinli(d.pd, status, QStringLiteral("Tümü"), r);
    QCOMPARE(r.count, lines);
    if (lines == 0) {
        // The same two kinds of empty result as for the plain lines: no permission with this
        // status gives one element not found, while a permission that was found and then filtered
        // out by its flag gives an empty array.
        QCOMPARE(r.PreDeclerationLine.size(), status == u"2" ? 1 : 0);
        return;
    }
    QCOMPARE(r.JobOrderCount, 1);
    QCOMPARE(r.InvoiceNoCount, 1);
    const TVLQ_PDL_Type &l = r.PreDeclerationLine.at(0);
    QCOMPARE(l.InvoiceNo, QStringLiteral("F1"));
    QCOMPARE(l.PermissionInformation.count, 1);
    QCOMPARE(l.PermissionInformation.PermissionInformation.at(0).PermissionReqNo, QStringLiteral("R"));

    TVLQPreDeclerationLine_AT otherJob;
    OnBeyanSatirlariIzinli(d.pd, status, QStringLiteral("J2"), otherJob);
    QCOMPARE(otherJob.count, 0);
}

void TestRecordsLoaders::declarationFile()
{
    RecordsFixture f;
    const int file = f.add("DOSYALAR", {{"TESCILNO", "24TR1"}, {"REJIMKODU", "4000"}, {"GONDERILENGUMRUKKODU", "034"},
                                        {"KAPADEDI", 12}});
    const int item = f.add("KALEMLER", {{"DOSYAID", file}, {"GTIP", "870323191000"}, {"KALEMSIRANO", 2}});
    const int other = f.add("KALEMLER", {{"DOSYAID", file}, {"KALEMSIRANO", 1}});
    // KalemGetir takes the id of a KALEMDIGER row, goes from there to its KALEMLER row and on to
    // the DOSYALAR row. Passing a KALEMLER id would address the wrong table.
    const int kd = f.add("KALEMDIGER", {{"KALEMID", item}});
    const int kdOther = f.add("KALEMDIGER", {{"KALEMID", other}});
    // Only the row with VERGIKODU 40 feeds KDVOrani and KDVOdemeTipi, and its TIPI "C" is turned
    // into "T". The other item has just code 41 and therefore ends with 0 and an empty type.
    f.add("KALEMGIDENVERGILER", {{"KALEMID", item}, {"VERGIKODU", "40"}, {"ORAN", 18}, {"TIPI", "C"}});
    f.add("KALEMGIDENVERGILER", {{"KALEMID", other}, {"VERGIKODU", "41"}, {"ORAN", 5}, {"TIPI", "B"}});

    TVLQKalemType k;
    KalemGetir(kd, k);
    QVERIFY(k.found);
    QCOMPARE(k.kalemsirano, 2);
    QCOMPARE(k.KDVOrani, 18.0);
    QCOMPARE(k.KDVOdemeTipi, QStringLiteral("T"));
    QVERIFY(k.Dosya.found);
    QCOMPARE(k.Dosya.GönderilenGumrukKodu, QStringLiteral("034"));
    QCOMPARE(k.Dosya.KapAdeti, 12);

    TVLQKalemType k2;
    KalemGetir(kdOther, k2);
    QVERIFY(k2.found);
    QCOMPARE(k2.KDVOrani, 0.0);
    QCOMPARE(k2.KDVOdemeTipi, QString());

    // The unknown id 999 gets no entry here, so two results come back for three ids.
    const QHash<int, TVLQKalemType> many = KalemGetirToplu({kd, kdOther, 999});
    QCOMPARE(many.size(), 2);
    QCOMPARE(many.value(kd).kalemsirano, 2);
    QCOMPARE(many.value(kd).KDVOrani, 18.0);
    QCOMPARE(many.value(kd).KDVOdemeTipi, QStringLiteral("T"));
    QCOMPARE(many.value(kd).Dosya.KapAdeti, 12);
    QCOMPARE(many.value(kdOther).KDVOrani, 0.0);
    QCOMPARE(many.value(kdOther).gtip, k2.gtip);

    TVLQKalemType none;
    KalemGetir(999, none);
    QVERIFY(!none.found);
    TVLQDosyaType noFile;
    DosyaGetir(999, noFile);
    QVERIFY(!noFile.found);
}

void TestRecordsLoaders::registrationLines()
{
    RecordsFixture f;
    const QDateTime reg(QDate(2024, 4, 1), QTime(9, 0));
    const int file = f.add("DOSYALAR", {{"TESCILNO", "24TR1"}, {"REJIMKODU", "TREX"}, {"BEYANTURU", "IM"}, {"TESCILTARIHI", reg}});
    const int item1 = f.add("KALEMLER", {{"DOSYAID", file}, {"KALEMSIRANO", 1}, {"KAPADEDI", 4}});
    f.add("KALEMLER", {{"DOSYAID", file}, {"KALEMSIRANO", 2}, {"KAPADEDI", 6}});
    const int kd = f.add("KALEMDIGER", {{"KALEMID", item1}});
    // This row yields an entry of its own, its number joined from OZETBEYANNO and TASIMASENEDINO
    // as OB1/TS0, besides the entries from the OBTASIMASENETLERI row below.
    const int ob = f.add("OZETBEYAN", {{"DOSYAID", file}, {"OZETBEYANNO", "OB1"}, {"TASIMASENEDINO", "TS0"},
                                       {"TASIMASENEDITEKLICOKLU", 0}});
    const int ts = f.add("OBTASIMASENETLERI", {{"OZETBEYANID", ob}, {"TASIMASENEDINO", "TS1"}});
    // Each of these three rows produces one entry, all with the same number OB1/TS1; repeated
    // numbers are not merged.
    for (int i = 0; i < 3; ++i)
        f.add("OBTASIMASENEDISATIRLARI", {{"TASIMASENETID", ts}});
    f.add("FAALIYETRAPOREK", {{"DOSYAID", file}, {"HATDURUMU", 3}, {"VERGIMAKBUZLARIALINMAZAMANI", reg.addDays(2)}});

    TRegistrationInfos all;
    DosyaOzetBeyanGetir(file, 0, all);
    // 1 entry for OB1/TS0, 3 for OB1/TS1 and one TX entry for each of the two items make 6. The
    // second argument 0 means the whole file.
    QCOMPARE(all.size(), 6);
    QCOMPARE(all.at(0).registrationType, QStringLiteral("SD"));
    QCOMPARE(all.at(0).registrationNumber, QStringLiteral("OB1/TS0"));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(all.at(i).registrationNumber, QStringLiteral("OB1/TS1"));
    QCOMPARE(all.at(4).registrationType, QStringLiteral("TX"));
    QCOMPARE(all.at(4).registrationNumber, QStringLiteral("24TR1"));
    QCOMPARE(all.at(4).registrationDate, reg);
    // The R comes from HATDURUMU 3 and the closure date from VERGIMAKBUZLARIALINMAZAMANI, both in
    // the FAALIYETRAPOREK row.
    QCOMPARE(all.at(4).lineInformation, QStringLiteral("R"));
    QCOMPARE(all.at(4).closureDate, reg.addDays(2));
    QCOMPARE(all.at(5).registrationLineNo, 2);
    QCOMPARE(all.at(5).registrationPackageCount, 6.0);

    TRegistrationInfos one;
    DosyaOzetBeyanGetir(file, kd, one);
    // With an item given, the four SD entries stay but only that item's TX entry is added, so 5.
    // The SD entries now carry the item's line number and its 4 packages too.
    QCOMPARE(one.size(), 5);
    QCOMPARE(one.at(0).registrationLineNo, 1);
    QCOMPARE(one.at(0).registrationPackageCount, 4.0);
    QCOMPARE(one.at(4).registrationLineNo, 1);

    TRegistrationInfos missing;
    DosyaOzetBeyanGetir(999, 0, missing);
    QVERIFY(missing.isEmpty());

    // Many items of the file at once: each list as the single call gives it.
    const int item2 = f.db().scalar("SELECT KALEMID FROM KALEMLER WHERE KALEMSIRANO = 2").toInt();
    const int kd2 = f.add("KALEMDIGER", {{"KALEMID", item2}});
    const QHash<int, TRegistrationInfos> many = DosyaOzetBeyanGetirToplu(file, {kd, kd2, 999});
    // Unlike KalemGetirToplu, this batch call keeps an entry for the unknown id 999, which must
    // equal what the single call gives. Only an unknown file yields an empty hash.
    QCOMPARE(many.size(), 3);
    for (int id : {kd, kd2, 999}) {
        TRegistrationInfos single;
        DosyaOzetBeyanGetir(file, id, single);
        const TRegistrationInfos &batch = many.value(id);
        QCOMPARE(batch.size(), single.size());
        for (int i = 0; i < single.size(); ++i) {
            QCOMPARE(batch.at(i).registrationType, single.at(i).registrationType);
            QCOMPARE(batch.at(i).registrationNumber, single.at(i).registrationNumber);
            QCOMPARE(batch.at(i).registrationLineNo, single.at(i).registrationLineNo);
            QCOMPARE(batch.at(i).registrationPackageCount, single.at(i).registrationPackageCount);
            QCOMPARE(batch.at(i).closureDate, single.at(i).closureDate);
            QCOMPARE(batch.at(i).lineInformation, single.at(i).lineInformation);
        }
    }
    QVERIFY(DosyaOzetBeyanGetirToplu(999, {kd}).isEmpty());
}

void TestRecordsLoaders::masterData()
{
    RecordsFixture f;
    f.add("VLQ_MasterData", {{"PARCAKODU", "P1"}, {"GTIP", "8703"}, {"DAMPING", "x"}, {"AMBARGOLU", "X"},
                             {"IHRBEYANTIPI", "EX"}, {"KUNDENMATERIAL", "KM1"}});
    // T5123 exists in both tables with conflicting data. The VLQ_Sepet row must win: GTIP is 9999
    // and AMBARGOLU is false despite the X stored here.
    f.add("VLQ_MasterData", {{"PARCAKODU", "T5123"}, {"AMBARGOLU", "X"}});
    f.add("VLQ_Sepet", {{"PARCAKODU", "T5123"}, {"GTIP", "9999"}, {"SEPETKG", 2.5}});

    // The statement count is taken first to show that a blank part code returns without touching
    // the database.
    const qint64 before = f.db().statementCount();
    TVLQMasterDataType blank;
    MasterDataGetir(QStringLiteral(" "), blank);
    QVERIFY(!blank.found);
    QCOMPARE(f.db().statementCount(), before);

    TVLQMasterDataType p;
    MasterDataGetir(QStringLiteral("P1"), p);
    QVERIFY(p.found);
    // The flag columns hold text and only a capital X counts as set, so the "x" in DAMPING reads
    // as false.
    QVERIFY(!p.DAMPING);
    QVERIFY(p.AMBARGOLU);
    QCOMPARE(p.BEYANTIPI, QStringLiteral("EX"));

    TVLQMasterDataType byCustomer;
    // KM1 is no PARCAKODU, so the row is found through KUNDENMATERIAL and returns its own part
    // code P1.
    MasterDataGetir(QStringLiteral("KM1"), byCustomer);
    QVERIFY(byCustomer.found);
    QCOMPARE(byCustomer.PARCAKODU, QStringLiteral("P1"));

    TVLQMasterDataType basket;
    // A basket hit resets the members it does not fill, so this old text must be gone afterwards.
    // A part that is not found at all, as in the last case, only clears found and leaves the other
    // members untouched.
    basket.ACIKLAMA1 = QStringLiteral("önceki");
    MasterDataGetir(QStringLiteral("T5123"), basket);
    QVERIFY(basket.found);
    QVERIFY(basket.AKTIFPARCA);
    QVERIFY(!basket.AMBARGOLU);
    QCOMPARE(basket.GTIP, QStringLiteral("9999"));
    QCOMPARE(basket.SEPETKG, 2.5);
    QCOMPARE(basket.ACIKLAMA1, QString());

    TVLQMasterDataType missing;
    missing.GTIP = QStringLiteral("kalır");
    missing.found = true;
    MasterDataGetir(QStringLiteral("YOK"), missing);
    QVERIFY(!missing.found);
    QCOMPARE(missing.GTIP, QStringLiteral("kalır"));
}

void TestRecordsLoaders::exportLists()
{
    RecordsFixture f;
    f.add("VLQ_IhrBeyan", {{"IRSALIYENO", "I1"}, {"PARCANO", "P1"}, {"IHRBEYANNO", "B1"}, {"ISIBITTI", 1}});
    f.add("VLQ_IhrKontrol", {{"PARCAKODU", "P1"}});
    f.add("FTMASRAFFIRMA", {{"KOD1", "M1"}, {"ADI", "Nakliyeci"}, {"VERGIDAIRESI", "Kadıköy"}, {"VERGINO", "123"}});
    f.add("KURLAR", {{"KURTARIHI", QDateTime(QDate(2024, 3, 5), QTime(15, 0))}, {"ALIS01", 31.5}, {"SATIS01", 31.7}});

    TVLQIhrBeyanDataType b;
    IhrBeyanGetir(QStringLiteral("I1"), QStringLiteral("P1"), b);
    QVERIFY(b.found);
    QVERIFY(b.ISIBITTI);
    QCOMPARE(b.IHRBEYANNO, QStringLiteral("B1"));
    // The same structure is reused, so found has to drop back to false when the second key part
    // does not match.
    IhrBeyanGetir(QStringLiteral("I1"), QStringLiteral("P2"), b);
    QVERIFY(!b.found);

    QVERIFY(IhracatKontrolVar(QStringLiteral("P1")));
    QVERIFY(!IhracatKontrolVar(QStringLiteral("P1' OR '1'='1")));

    QString name = QStringLiteral("x"), office, number;
    // An empty code returns false and still clears the name that the caller passed in.
    QVERIFY(!MasrafFirmaGetir(QString(), name, office, number));
    QCOMPARE(name, QString());
    QVERIFY(MasrafFirmaGetir(QStringLiteral("M1"), name, office, number));
    QCOMPARE(office, QStringLiteral("Kadıköy"));

    double buying = 1, selling = 1;
    QVERIFY(UsdKurlariGetir(buying, selling, QDate(2024, 3, 5)));
    QCOMPARE(buying, 31.5);
    QCOMPARE(selling, 31.7);
    // For a day without rates buying is set to 0, unlike DovizKurlariGetir2, which leaves the
    // caller's value in place.
    QVERIFY(!UsdKurlariGetir(buying, selling, QDate(2024, 3, 6)));
    QCOMPARE(buying, 0.0);

    // A failing statement reaches the caller.
    f.db().exec(QStringLiteral("DROP TABLE VLQ_IhrKontrol"));
    QVERIFY_THROWS_EXCEPTION(DbError, IhracatKontrolVar(QStringLiteral("P1")));
}

QTEST_GUILESS_MAIN(TestRecordsLoaders)
#include "tst_records_loaders.moc"
