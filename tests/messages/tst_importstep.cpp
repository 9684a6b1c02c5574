// The import step packages T, 2, 6 and 7 as the builder makes them: one
// request per job order, one invoice per GUID, the findings of missing data,
// the distribution of a file's packages and the reads it needs.

#include "messages/importstep.h"
#include "services/soap/istekxml.h"
#include "tests/messages/messagesfixture.h"

#include <QDomDocument>
#include <QTest>

using Items = QList<QPair<int, int>>;

namespace {

// What the tests look at in each package. The lists run in parallel: index n is the nth package in
// all of them. The holders keep the parsed documents alive behind the elements in docs; there are
// eight, so a test may build at most eight packages.
struct Built {
    QList<QDomElement> docs;
    QList<QStringList> findings;
    QList<bool> sendable;
    QStringList jobOrders, fileKeys, requestIds;
    QDomDocument holder[8];
};

// Builds the packages of the pre-declaration without sending them.
std::unique_ptr<Built> build(int preDeclarationId, const QString &messageType, const QString &jobOrder = QStringLiteral("Tümü"),
                             ImportStepOptions options = {})
{
    // The step given as an argument replaces the one in the options, so callers set only the other
    // switches there.
    options.messageType = messageType;
    ImportStepData data;
    // The order matters: the record and its job-order choice come first, then the details for it,
    // and the builder works on the filled data.
    data.loadRecord(preDeclarationId, jobOrder);
    data.loadDetails(options);
    auto out = std::make_unique<Built>();
    // The builder calls this once per package. Everything needed later is copied out here, because
    // the package is only passed by reference for the length of the call.
    ImportPackageBuilder(data, options).build([&](StepPackage &p) {
        // The document is turned into request XML and parsed again, so the tests check the text
        // that would go out and not the builder's inner form. The next free holder is found by the
        // number of elements already stored.
        const QString xml = IstekXmlOlustur(*p.document, QStringLiteral("ImpExpInterface"));
        QDomDocument &doc = out->holder[out->docs.size()];
        doc.setContent(xml);
        out->docs << doc.documentElement();
        QStringList f;
        for (const TMessageErrorType &e : std::as_const(p.findings.Error))
            f << e.ErrorType;
        out->findings << f;
        out->sendable << p.findings.mesajGonderilebilir;
        out->jobOrders << p.hvtJobOrderId;
        out->fileKeys << p.fileKey;
        out->requestIds << p.requestId;
    });
    return out;
}

// Collects the direct children of that name in document order; deeper ones are not found. A null
// parent gives an empty list, so a missing element shows up as a wrong size.
QList<QDomElement> elements(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        out << e;
    return out;
}

QString leaf(const QDomElement &parent, const QString &path)
{
    QDomElement e = parent;
    for (const QString &name : path.split(u'/'))
        e = e.firstChildElement(name);
    return e.isNull() ? QStringLiteral("<none>") : e.text();
}

// A declaration file with its items (item number, package count) and their KALEMDIGER ids.
int declarationFile(MessagesFixture &f, int packages, const QList<QPair<int, int>> &items, QList<int> &kalemDiger)
{
    // The tests tie this file to a pre-declaration through TovanDosyaID. Its type, number and
    // delivery terms come back in the requests as registration type, registration number and
    // incoterm.
    const int file = f.insert(QStringLiteral("DOSYALAR"), {{"REJIMKODU", "NCTS"}, {"BEYANTURU", "IM"}, {"TESCILNO", "24340100IM000001"},
                                                           {"TESCILTARIHI", QDateTime(QDate(2024, 3, 1), QTime(10, 0))},
                                                           {"KAPADEDI", packages}, {"TESLIMSEKLI", "CIF"}, {"TESLIMYERI", "İSTANBUL"}});
    for (const auto &item : items) {
        const int k = f.insert(QStringLiteral("KALEMLER"), {{"DOSYAID", file}, {"KALEMSIRANO", item.first}, {"KAPADEDI", item.second}});
        // The ids are added in the order of the items. With items numbered from 1, item n is found
        // at n - 1.
        kalemDiger << f.insert(QStringLiteral("KALEMDIGER"), {{"KALEMID", k}});
    }
    return file;
}

} // namespace

// Each test fills a fresh fixture, builds the packages from it and reads the resulting XML and
// findings; nothing is sent. Most start from one job order J1 and one invoice A, whose GUID is
// G-A, and change a single thing.
class TestImportStep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneRequestPerJobOrder();
    void invoiceSplitOverJobOrders();
    void lineWithoutJobOrderKeepsTheOthersJobOrder();
    void shipNameFindingOncePerLine();
    void step2LeavesOutNcRowsOnNcts();
    void step2CarrierAndArrivalTime();
    void packageDistribution_data();
    void packageDistribution();
    void missingData_data();
    void missingData();
    void regimeSpecificRowsOfTheOffice();
    void readsDoNotGrowWithTheLines();
};

void TestImportStep::oneRequestPerJobOrder()
{
    MessagesFixture f;
    const int pd = f.twoJobOrders();
    auto all = build(pd, QStringLiteral("ST"));
    QCOMPARE(all->docs.size(), 2);
    QCOMPARE(all->jobOrders, (QStringList{"J1", "J2"}));
    // The two requests must be told apart later, so an id may not be shared between packages of
    // one press.
    QVERIFY(all->requestIds.at(0) != all->requestIds.at(1));
    QCOMPARE(elements(elements(all->docs.at(0), "invoice").at(0), "invoiceLine").size(), 2);
    // Complete data gives an empty list of findings for both packages, so a finding in another
    // test comes from what that test changed or left out.
    QCOMPARE(all->findings, (QList<QStringList>{{}, {}}));

    // With a job order chosen, the lines of J1 are left out altogether: one package, holding J2
    // and its own invoice.
    auto one = build(pd, QStringLiteral("ST"), QStringLiteral("J2"));
    QCOMPARE(one->docs.size(), 1);
    QCOMPARE(leaf(one->docs.at(0), "jobOrder/jobOrderId"), QStringLiteral("J2"));
    QCOMPARE(leaf(one->docs.at(0), "invoice/invGUID"), QStringLiteral("G-B"));
}

void TestImportStep::invoiceSplitOverJobOrders()
{
    MessagesFixture f;
    const int j1 = f.jobOrder("J1"), j2 = f.jobOrder("J2");
    const int a = f.invoice("A");
    const int pd = f.preDeclaration("NCTS", "NCTS");
    f.pdLine(pd, f.invoiceLine(a, 1), f.jobOrderLine(j1, 1, "G-A"), 1);
    f.pdLine(pd, f.invoiceLine(a, 2), f.jobOrderLine(j2, 2, "G-A"), 2);
    auto b = build(pd, "ST");
    QCOMPARE(b->docs.size(), 2);
    for (const QDomElement &doc : std::as_const(b->docs)) {
        QCOMPARE(elements(doc, "invoice").size(), 1);
        QCOMPARE(leaf(doc, "invoice/invGUID"), QStringLiteral("G-A"));
    }
    QCOMPARE(leaf(b->docs.at(1), "invoice/invoiceLine/lineNo"), QStringLiteral("2"));
}

void TestImportStep::lineWithoutJobOrderKeepsTheOthersJobOrder()
{
    // A line without a job order forms its own request without a job order;
    // the request of the job order after it keeps its job order.
    MessagesFixture f;
    const int j1 = f.jobOrder("J1");
    const int a = f.invoice("A"), b = f.invoice("B");
    const int pd = f.preDeclaration("NCTS", "NCTS");
    // 0 stands for no job-order line. This line comes first, so an empty job order carried over to
    // the next package would show up there.
    f.pdLine(pd, f.invoiceLine(a, 1), 0, 1);
    f.pdLine(pd, f.invoiceLine(b, 1), f.jobOrderLine(j1, 1, "G-B"), 2);
    auto built = build(pd, "ST");
    QCOMPARE(built->docs.size(), 2);
    // The element is left out entirely, not sent empty.
    QVERIFY(built->docs.at(0).firstChildElement("jobOrder").isNull());
    QCOMPARE(built->jobOrders.at(0), QString());
    // Without a job order the invoice's GUID serves as the file key; with one, the key is the job
    // order's id, as for the second package.
    QCOMPARE(built->fileKeys.at(0), QStringLiteral("G-A"));
    QCOMPARE(leaf(built->docs.at(1), "jobOrder/jobOrderId"), QStringLiteral("J1"));
    QCOMPARE(built->fileKeys.at(1), QStringLiteral("J1"));
}

void TestImportStep::shipNameFindingOncePerLine()
{
    MessagesFixture f;
    const int j1 = f.jobOrder("J1");
    // Only invoice B has a ship name, so one request shows both cases: a finding for A and a field
    // for B.
    const int a = f.invoice("A"), b = f.invoice("B", {{"SHIPNAME", "MV DENİZ"}});
    const int pd = f.preDeclaration("NCTS", "NCTS");
    for (int l = 1; l <= 3; ++l)
        f.pdLine(pd, f.invoiceLine(a, l), f.jobOrderLine(j1, l, "G-A"), l);
    f.pdLine(pd, f.invoiceLine(b, 1), f.jobOrderLine(j1, 4, "G-B"), 4);
    ImportStepOptions o;
    o.STD_CBUFAZI = true;
    auto built = build(pd, "ST", "Tümü", o);
    // The name is missing once on the invoice but reported for each of its three lines, hence 3.
    // The fourth line belongs to B and adds nothing.
    QCOMPARE(built->findings.at(0).count(QStringLiteral("A nolu Faturanın Ek Bilgiler : <SHIPNAME> Gemi Adı Eksik!...")), 3);
    const QList<QDomElement> invoices = elements(built->docs.at(0), "invoice");
    // A gets no additional field at all, not one with an empty value.
    QVERIFY(invoices.at(0).firstChildElement("additionalFields").isNull());
    QCOMPARE(leaf(invoices.at(1), "additionalFields/type"), QStringLiteral("SHIPNAME"));
    QCOMPARE(leaf(invoices.at(1), "additionalFields/value"), QStringLiteral("MV DENİZ"));
}

void TestImportStep::step2LeavesOutNcRowsOnNcts()
{
    MessagesFixture f;
    const int j1 = f.jobOrder("J1");
    const int a = f.invoice("A");
    const int pd = f.preDeclaration("NCTS", "NCTS");
    const int line = f.pdLine(pd, f.invoiceLine(a, 1), f.jobOrderLine(j1, 1, "G-A"), 1);
    // One row of each type on the same line: step 2 must drop NC and keep TR, while step T below
    // sends both from the same data.
    f.registration(line, "NC");
    f.registration(line, "TR");
    auto built = build(pd, "S2");
    const QList<QDomElement> rows = elements(built->docs.at(0).firstChildElement("invoice").firstChildElement("invoiceLine"),
                                             "registrationInfo");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(leaf(rows.at(0), "registrationType"), QStringLiteral("TR"));

    auto t = build(pd, "ST");
    QCOMPARE(elements(t->docs.at(0).firstChildElement("invoice").firstChildElement("invoiceLine"), "registrationInfo").size(), 2);

    // Without "Yerel Beyanname Bilgilerinide Kullan" the lines' rows stay at home.
    ImportStepOptions noLocal;
    // The switch is on in the default options, as the rows sent above show. Turned off, it removes
    // the TR row as well, not only NC.
    noLocal.localRegistrations = false;
    auto none = build(pd, "ST", "Tümü", noLocal);
    QVERIFY(none->docs.at(0).firstChildElement("invoice").firstChildElement("invoiceLine").firstChildElement("registrationInfo").isNull());
}

void TestImportStep::step2CarrierAndArrivalTime()
{
    MessagesFixture f;
    const int carrier = f.insert("ADRES", {{"ADI", "NAKLİYAT A.Ş."}, {"FIRMAREFERANS", "N-77"}});
    // The carrier's address id is given both as a stored setting and in the options handed to the
    // builder.
    f.setting("STD_NAKLIYECIADRESID", carrier);
    const int pd = f.twoJobOrders();
    ImportStepOptions o;
    o.STD_NAKLIYECIADRESID = carrier;
    auto built = build(pd, "S2", "J1", o);
    const QDomElement invoice = built->docs.at(0).firstChildElement("invoice");
    // The carrier goes out as a partner of the invoice, with the address row's reference as number
    // and its name. The arrival time sits one level lower, on the invoice line.
    QCOMPARE(leaf(invoice, "partners/partnerType"), QStringLiteral("NK"));
    QCOMPARE(leaf(invoice, "partners/partnerAddress/addrNo"), QStringLiteral("N-77"));
    QCOMPARE(leaf(invoice, "partners/partnerAddress/addrName"), QStringLiteral("NAKLİYAT A.Ş."));
    const QDomElement line = invoice.firstChildElement("invoiceLine");
    QCOMPARE(leaf(line, "additionalFields/type"), QStringLiteral("TRACKARRIVALTIME"));
    QCOMPARE(leaf(line, "additionalFields/value"), QStringLiteral("090507"));
    // The other steps send no carrier.
    QVERIFY(build(pd, "ST", "J1")->docs.at(0).firstChildElement("invoice").firstChildElement("partners").isNull());
}

// The file's package count is a stock that the lines use up in order. The first line of an item
// takes the item's count, or what is left if that is less; a further line of the same item, or a
// line met by an empty stock, sends no count.
void TestImportStep::packageDistribution_data()
{
    QTest::addColumn<int>("filePackages");
    QTest::addColumn<Items>("items"); // item number and its package count
    QTest::addColumn<QList<int>>("lineItems");           // the item of each line, in order
    QTest::addColumn<QStringList>("sent");               // registrationPackageCount of each line's file row
    // From 10, item 1 takes 6 and leaves 4. Its second line sends nothing, item 2 wants 6 and gets
    // the last 4, and item 3 finds 0 left.
    QTest::newRow("same item twice, then the rest, then nothing")
        << 10 << Items{{1, 6}, {2, 6}, {3, 6}} << QList<int>{1, 1, 2, 3}
        << QStringList{"6", "<none>", "4", "<none>"};
    // Item 1 takes 3 of 5, so item 2 gets 2 instead of its 3.
    QTest::newRow("never beyond the file")
        << 5 << Items{{1, 3}, {2, 3}} << QList<int>{1, 2} << QStringList{"3", "2"};
    // With nothing to hand out the element is left out; a 0 is not sent.
    QTest::newRow("file without packages")
        << 0 << Items{{1, 3}} << QList<int>{1} << QStringList{"<none>"};
    // The items need 6 of the 8. Each sends its own 2, and the remaining 2 are not spread over the
    // lines.
    QTest::newRow("fractions of the file are whole")
        << 8 << Items{{1, 2}, {2, 2}, {3, 2}} << QList<int>{1, 2, 3} << QStringList{"2", "2", "2"};
}

void TestImportStep::packageDistribution()
{
    QFETCH(int, filePackages);
    QFETCH(Items, items);
    QFETCH(QList<int>, lineItems);
    QFETCH(QStringList, sent);
    MessagesFixture f;
    QList<int> kalemDiger;
    const int file = declarationFile(f, filePackages, items, kalemDiger);
    const int j1 = f.jobOrder("J1");
    const int a = f.invoice("A");
    // The link to the declaration file; without it the lines would have no file row to take type,
    // number and packages from.
    const int pd = f.preDeclaration("NCTS", "NCTS", {{"TovanDosyaID", file}});
    // lineItems holds item numbers from 1, so the id of the item's KALEMDIGER row is at that
    // number minus 1. Lines of the same item share one row.
    for (int i = 0; i < lineItems.size(); ++i)
        f.pdLine(pd, f.invoiceLine(a, i + 1), f.jobOrderLine(j1, i + 1, "G-A"), lineItems.at(i),
                 {{"KalemDigerID", kalemDiger.at(lineItems.at(i) - 1)}});
    auto built = build(pd, "ST");
    const QList<QDomElement> lines = elements(built->docs.at(0).firstChildElement("invoice"), "invoiceLine");
    QCOMPARE(lines.size(), sent.size());
    QStringList got;
    for (const QDomElement &l : lines) {
        // Type and number are sent for every line, also for one that gets no package count.
        QCOMPARE(leaf(l, "registrationInfo/registrationType"), QStringLiteral("IM"));
        QCOMPARE(leaf(l, "registrationInfo/registrationNumber"), QStringLiteral("24340100IM000001"));
        got << leaf(l, "registrationInfo/registrationPackageCount");
    }
    QCOMPARE(got, sent);
    // The file's delivery terms are the invoice's incoterm.
    QCOMPARE(leaf(built->docs.at(0), "invoice/incoterm/code"), QStringLiteral("CIF"));
}

// Each row damages an otherwise complete pre-declaration with SQL and names the finding this must
// give. The updates have no WHERE, which is enough because the test makes a single invoice with a
// single line. The last column tells whether the package may still be sent.
void TestImportStep::missingData_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("finding");
    QTest::addColumn<bool>("sendable");
    // Findings about a line open with this text; those about the invoice as a whole or the
    // declaration do not use it.
    const QString line = QStringLiteral("A nolu Faturanın 1 nolu satırında ");
    QTest::newRow("no gross weight") << "ST" << "UPDATE VLQ_Invoice SET gWeight = 0"
                                     << "A nolu Faturanın (gWeight) brüt ağırlık sıfır olamaz!" << true;
    QTest::newRow("no packages") << "S6" << "UPDATE VLQ_Invoice SET numberofPackages = 0"
                                 << "A nolu Faturanın (numberofPackages) paket sıfır olamaz!" << true;
    QTest::newRow("no bill of lading") << "S7" << "UPDATE VLQ_Invoice SET billOfLading = ''"
                                       << "A nolu Faturanın (billOfLading) Konşimento boş olamaz!" << true;
    QTest::newRow("no tariff code") << "ST" << "UPDATE VLQ_PreDeclarationLine SET hsCode = ''"
                                    << line + "fatura satırı : GTIP eksik" << true;
    QTest::newRow("no plate") << "S2" << "UPDATE VLQ_PreDeclarationLine SET numberPlate = ''"
                              << line + "pBF Bilgileri : (numberPlate) Tır Plaka nosu eksik" << true;
    QTest::newRow("no arrival on NCTS") << "ST" << "UPDATE VLQ_PreDeclaration SET truckArrivalDate = NULL"
                                        << line + "pBF Bilgileri : (truckarrivalDate) araç varış tarihi eksik" << true;
    // A date in the year 2000 counts as not filled in and gives the same finding as the NULL of
    // the row before.
    QTest::newRow("arrival in 2000 is none") << "ST" << "UPDATE VLQ_PreDeclaration SET truckArrivalDate = '2000-12-30 00:00:00.000'"
                                             << line + "pBF Bilgileri : (truckarrivalDate) araç varış tarihi eksik" << true;
    QTest::newRow("no bonded warehouse on NCTS") << "ST" << "UPDATE VLQ_PreDeclaration SET bwhCode = ''"
                                                 << line + "Antrepo Kodu : <bwhCode> Antrepo kodu eksik!..." << true;
    QTest::newRow("no job-order line on step 6") << "S6" << "UPDATE VLQ_JobOrderLine SET jobOrderLine = 0"
                                                 << line + "fatura satırı : (jobOrderLine) İş emri satır numarası eksik" << true;
    // Needs no update: the line made by the test has no declaration item behind it, so there is no
    // VAT rate and the numbers in the text are 0 or empty.
    QTest::newRow("no VAT rate on step 7") << "S7" << ""
                                           << line + "KDV Oranı : eksik!... Kalem Diğer ID: 0 Beyanname No:  Kalem Sıra: 0 KDV Oranı: 0" << true;
    QTest::newRow("no temporary expiry on 53") << "S6" << "UPDATE VLQ_PreDeclaration SET cpcCode = '5300'"
                                               << line + "Geçici İthalat Süre sonu/ATA KARNE Süre sonu <TEMPSTOCKEXPIRYDATE> girilmemiştir. " << true;
    // Two statements, separated by the semicolon at which the test splits. The first adds a local
    // row without an item number to the line, the second sets the regime under which step 2 asks
    // for that number.
    QTest::newRow("local row without number on step 2 of 71")
        << "S2" << "INSERT INTO VLQ_RegistrationInfo (PreDeclarationLineID, registrationType) SELECT PreDeclarationLineID, 'AN' FROM VLQ_PreDeclarationLine; UPDATE VLQ_PreDeclaration SET cpcCode = '7100'"
        << line + "Beyanname Bilgileri :: (registrationLineNo) Beyanname Kalem Nosu eksik" << true;
    // The one row that blocks sending; the other findings are only reported and let the request
    // go.
    QTest::newRow("no summary declaration on 99") << "S2" << "UPDATE VLQ_PreDeclaration SET cpcCode = '9900'"
                                                  << "Özet Beyan : eksik! (Mesag gönderilemez)..." << false;
}

void TestImportStep::missingData()
{
    QFETCH(QString, step);
    QFETCH(QString, update);
    QFETCH(QString, finding);
    QFETCH(bool, sendable);
    MessagesFixture f;
    const int j1 = f.jobOrder("J1");
    const int a = f.invoice("A");
    const int pd = f.preDeclaration("NCTS", "NCTS");
    f.pdLine(pd, f.invoiceLine(a, 1), f.jobOrderLine(j1, 1, "G-A"), 1);
    // Skipping empty parts lets a row without SQL run nothing. Every semicolon splits, so none may
    // stand inside a quoted value.
    for (const QString &sql : update.split(u';', Qt::SkipEmptyParts))
        f.db().execute(sql.trimmed());
    auto built = build(pd, step);
    // The finding must equal a whole entry, down to a trailing blank; other findings may stand
    // beside it. On failure all entries are printed.
    QVERIFY2(built->findings.at(0).contains(finding), qPrintable(built->findings.at(0).join(u'\n')));
    QCOMPARE(built->sendable.at(0), sendable);
    // Without the missing value the request still goes with everything else.
    QCOMPARE(elements(built->docs.at(0).firstChildElement("invoice"), "invoiceLine").size(), 1);
}

void TestImportStep::regimeSpecificRowsOfTheOffice()
{
    MessagesFixture f;
    const int j1 = f.jobOrder("J1");
    const int a = f.invoice("A");
    const int pd = f.preDeclaration("NCTS", "NCTS");
    const int jol = f.jobOrderLine(j1, 1, "G-A");
    f.pdLine(pd, f.invoiceLine(a, 1), jol, 1);
    // Three rows on one job-order line: the first comes from the customer, the second is deleted,
    // and only the third is neither, so it alone may be sent.
    f.insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", jol}, {"registrationType", "XX"}, {"fromCustomer", 1}, {"deleted", 0}});
    f.insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", jol}, {"registrationType", "DL"}, {"fromCustomer", 0}, {"deleted", 1}});
    f.insert("VLQ_jolRegimeSpecific", {{"JobOrderLineID", jol}, {"registrationType", "IM"}, {"refInvoiceNo", "F-9"},
                                       {"quantity", 1.5}, {"fromCustomer", 0}, {"deleted", 0}});
    auto built = build(pd, "ST");
    const QList<QDomElement> rows = elements(built->docs.at(0).firstChildElement("invoice").firstChildElement("invoiceLine"),
                                             "regimeSpecific");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(leaf(rows.at(0), "registrationType"), QStringLiteral("IM"));
    QCOMPARE(leaf(rows.at(0), "refInvoiceNo"), QStringLiteral("F-9"));
    // The fraction is written with a point and without padding zeros.
    QCOMPARE(leaf(rows.at(0), "quantity"), QStringLiteral("1.5"));
    // A column left unset gives no element, unlike the filled ones above.
    QCOMPARE(leaf(rows.at(0), "refInvoiceLineNo"), QStringLiteral("<none>"));
}

void TestImportStep::readsDoNotGrowWithTheLines()
{
    // The reads run per pre-declaration, not per line.
    auto statements = [](int lines) -> qint64 {
        MessagesFixture f;
        QList<int> kalemDiger;
        QList<QPair<int, int>> items;
        // One package per item and as many packages as lines in the file, so every line has an
        // item of its own.
        for (int i = 1; i <= lines; ++i)
            items << QPair<int, int>{i, 1};
        const int file = declarationFile(f, lines, items, kalemDiger);
        f.insert("FAALIYETRAPOREK", {{"DOSYAID", file}, {"ANTREPOYAALINMAZAMANI", QDateTime(QDate(2024, 3, 2), QTime(8, 0))}});
        const int pd = f.preDeclaration("NCTS", "NCTS", {{"TovanDosyaID", file}});
        for (int i = 0; i < lines; ++i) {
            // The names alternate between J0 and J1, while invoice, declaration item and
            // registration row are new for each line. A read made once per line for one of these
            // would raise the count.
            const int jo = f.jobOrder(QStringLiteral("J%1").arg(i % 2));
            const int inv = f.invoice(QStringLiteral("F%1").arg(i));
            const int line = f.pdLine(pd, f.invoiceLine(inv, 1), f.jobOrderLine(jo, 1, QStringLiteral("G-F%1").arg(i)), i + 1,
                                      {{"KalemDigerID", kalemDiger.at(i)}});
            f.registration(line, "TR");
        }
        // Taken after all inserts, so the difference holds only the statements of the two loads.
        const qint64 before = f.db().statementCount();
        ImportStepOptions o;
        o.messageType = QStringLiteral("S2");
        ImportStepData data;
        // Loads everything for all job orders but builds no package: what is measured is the
        // reading alone.
        data.loadRecord(pd, QStringLiteral("Tümü"));
        data.loadDetails(o);
        if (data.lines().count != lines)
            return -1;
        return f.db().statementCount() - before;
    };
    // Ten times the lines must cost exactly the same number of statements. When adding data to a
    // step, read it for the whole pre-declaration at once, or this comparison fails.
    QCOMPARE(statements(30), statements(3));
}

QTEST_MAIN(TestImportStep)
#include "tst_importstep.moc"
