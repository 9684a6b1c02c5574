// The export step packages (registration, closure, proof of exit): each sent
// to the fake peer and each written offline for the e-mail, and what the
// builder puts in a request or lists as missing.

#include "messages/dispatcher.h"
#include "messages/exportstep.h"
#include "services/soap/istekxml.h"
#include "tests/messages/messagesfixture.h"

#include <QDomDocument>
#include <QTest>

namespace {

// Goes down by position, not by name, so the prefixes of the envelope do not matter. It relies on
// the body being the envelope's first child element.
QDomElement requestOf(const RecordedRequest &r)
{
    QDomDocument doc;
    doc.setContent(r.body, true);
    return doc.documentElement().firstChildElement().firstChildElement(); // Envelope/Body/ImpExpInterface
}

QString leaf(const QDomElement &parent, const QString &path)
{
    QDomElement e = parent;
    for (const QString &name : path.split(u'/'))
        e = e.firstChildElement(name);
    return e.isNull() ? QStringLiteral("<none>") : e.text();
}

// Counts direct children only, so an element of the same name deeper down is not included.
int countOf(const QDomElement &parent, const QString &name)
{
    int n = 0;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        ++n;
    return n;
}

// Three different moments, so that a date in a message shows which field it was taken from: the
// file's closing, the tax receipts or the exit.
const QDateTime Closed(QDate(2024, 3, 6), QTime(11, 0));
const QDateTime Receipts(QDate(2024, 3, 7), QTime(12, 0));
const QDateTime Exited(QDate(2024, 3, 9), QTime(15, 30));

// An export pre-declaration of two job orders (J1: two lines of invoice A,
// J2: one line of invoice B) linked to a declaration file with one item,
// its border office, closing date and activity record.
struct ExportCase {
    int pd = 0;
    int kalem = 0;
    QList<int> lines;
};

// The values in invoiceA are laid over the defaults of invoice A only. Invoice B keeps payment
// type 3 whatever a test passes.
ExportCase exportCase(MessagesFixture &f, const QVariantMap &invoiceA = {})
{
    ExportCase c;
    // The carrier's reference N-77 comes back as the address number of the NK partner in the
    // registration and closure messages.
    const int carrier = f.insert("ADRES", {{"ADI", "NAKLİYAT A.Ş."}, {"FIRMAREFERANS", "N-77"}});
    // The file has 9 packages and its item 3. The registration info is expected to say 3, so the
    // two numbers must stay different for the check to mean anything.
    const int file = f.insert("DOSYALAR", {{"REJIMKODU", "1000"},
                                           {"BEYANTURU", "EX"},
                                           {"TESCILNO", "24340100EX000001"},
                                           {"TESCILTARIHI", QDateTime(QDate(2024, 3, 1), QTime(10, 0))},
                                           {"KAPADEDI", 9},
                                           {"SINIRGUMRUKKODU", "TR340100"},
                                           {"KAPANMATARIHI", Closed}});
    f.insert("FAALIYETRAPOREK", {{"DOSYAID", file},
                                 {"INTACTARIHI", Exited},
                                 {"VERGIMAKBUZLARIALINMAZAMANI", Receipts},
                                 {"HATDURUMU", 1},
                                 {"TASIYICIFIRMAID", carrier}});
    c.kalem = f.insert("KALEMLER", {{"DOSYAID", file}, {"KALEMSIRANO", 1}, {"KAPADEDI", 3}});
    // All three lines point to this one record, which ties them to the same item; that is how each
    // of them gets the file's registration and the item's vehicle data.
    const int kd = f.insert("KALEMDIGER", {{"KALEMID", c.kalem}});
    const int j1 = f.jobOrder("J1", {{"processType", "EX"}});
    const int j2 = f.jobOrder("J2", {{"processType", "EX"}});
    const int a = f.invoice("A", MessagesFixture::with({{"InvoiceType", "EX"}, {"houseBillOfLading", "HB-1"}}, invoiceA));
    const int b = f.invoice("B", {{"InvoiceType", "EX"}, {"paymentType", "3"}});
    c.pd = f.preDeclaration("IHRACAT (EX)", "1000", {{"TovanDosyaID", file}});
    // The GUID is given to the job-order line, not to the invoice, and it is the one expected as
    // invGUID in the message.
    c.lines << f.pdLine(c.pd, f.invoiceLine(a, 1), f.jobOrderLine(j1, 1, "G-A"), 1, {{"KalemDigerID", kd}})
            << f.pdLine(c.pd, f.invoiceLine(a, 2), f.jobOrderLine(j1, 2, "G-A"), 1, {{"KalemDigerID", kd}})
            << f.pdLine(c.pd, f.invoiceLine(b, 1), f.jobOrderLine(j2, 1, "G-B"), 1, {{"KalemDigerID", kd}});
    return c;
}

struct Built {
    // docs, findings and fileKeys run in parallel: index 0 is the first package built, for J1 in
    // the usual case, and index 1 the one for J2.
    QList<QDomElement> docs;
    QList<QStringList> findings;
    QStringList fileKeys;
    // One parsed document per package, indexed by the number of packages already stored, so a
    // build has room for eight.
    QDomDocument holder[8];
};

// Runs the package builder alone, with no question, sender or journal, and collects what it hands
// over. The options are taken by value because the message type is written into them.
std::unique_ptr<Built> build(int preDeclarationId, const QString &messageType, ExportStepOptions options = {})
{
    options.messageType = messageType;
    ExportStepData data;
    data.loadRecord(preDeclarationId, QStringLiteral("Tümü"));
    data.loadDetails(options);
    auto out = std::make_unique<Built>();
    ExportPackageBuilder(data, options).build([&](StepPackage &p) {
        QDomDocument &doc = out->holder[out->docs.size()];
        // The package is turned into XML text and parsed again, so the tests check what would be
        // written and not the objects behind it.
        doc.setContent(IstekXmlOlustur(*p.document, QStringLiteral("ImpExpInterface")));
        out->docs << doc.documentElement();
        QStringList f;
        // Only the text of a finding is kept, in the order the builder added it.
        for (const TMessageErrorType &e : std::as_const(p.findings.Error))
            f << e.ErrorType;
        out->findings << f;
        out->fileKeys << p.fileKey;
    });
    return out;
}

} // namespace

// The first two tests go through the dispatcher and a sender. The others mostly call build() to
// look at the XML and the findings, and the last two call stepTKIN directly for the question it
// asks.
class TestExportStep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sentToThePeer_data();
    void sentToThePeer();
    void writtenOffline_data();
    void writtenOffline();
    void closureDateByPayment_data();
    void closureDateByPayment();
    void proofOfExitFromTheFirstRowThatHasIt();
    void vehicleDataAndTheirFindings();
    void linesWithoutJobOrderFormOneGroup();
    void withoutLinesNothingIsAsked();
};

void TestExportStep::sentToThePeer_data()
{
    QTest::addColumn<int>("item"); // RadioGroup2
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("mark");
    // The item number picks the step, the caption appears in the question and the mark is what the
    // step leaves behind. The action code and the mark differ in form: K goes with StepKKStr.
    QTest::newRow("registration") << 0 << "T" << "Step TESCİL" << "StepTStr";
    QTest::newRow("closure") << 1 << "K" << "Step KAPAMA" << "StepKKStr";
    QTest::newRow("proof of exit") << 2 << "IN" << "Step İNTAÇ" << "StepINStr";
}

void TestExportStep::sentToThePeer()
{
    QFETCH(int, item);
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, mark);
    MessagesFixture f;
    const ExportCase c = exportCase(f);
    f.accept(2);
    // The question must be answered yes beforehand, or the step would send nothing.
    f.dialogs().answers.enqueue(true); // the step's question
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    StepRun run;
    // The reference is not set here, yet it appears in the question below, so it is filled in on
    // the way through the dispatcher. Tests that call stepTKIN directly set it themselves when
    // they check that text.
    run.pd = f.current(c.pd);
    run.ui = &ui;
    run.sender = &sender;
    StepSelection selection;
    selection.exportItem = item;
    MessageDispatcher(StepCheckInput{}).press(selection, run);

    // The count in the question is one message per job order: two, although the pre-declaration
    // has three lines.
    QCOMPARE(f.dialogs().shown.first().text, "VLQ-2024-000015/" + caption
                                                 + ": Mesaj göndermek istiyor musunuz?\rToplam 2 adet mesaj gönderilecektir.");
    QCOMPARE(f.peer->requests.size(), 2);
    const QDomElement first = requestOf(f.peer->requests.at(0));
    const QDomElement second = requestOf(f.peer->requests.at(1));
    QCOMPARE(leaf(first, "actionCode"), action);
    QCOMPARE(leaf(first, "processType"), QStringLiteral("EX"));
    QCOMPARE(leaf(first, "jobOrder/jobOrderId"), QStringLiteral("J1"));
    QCOMPARE(leaf(second, "jobOrder/jobOrderId"), QStringLiteral("J2"));
    QCOMPARE(leaf(first, "jobOrder/processBasedFields/officeExport"), QStringLiteral("TR340100"));
    const QDomElement invoice = first.firstChildElement("invoice");
    QCOMPARE(leaf(invoice, "invGUID"), QStringLiteral("G-A"));
    // Both lines of J1 belong to invoice A, so they share one invoice element instead of repeating
    // it.
    QCOMPARE(countOf(invoice, "invoiceLine"), 2);
    const QDomElement line = invoice.firstChildElement("invoiceLine");
    QCOMPARE(leaf(line, "lineNo"), QStringLiteral("1"));
    QCOMPARE(leaf(line, "jobOrderLine"), QStringLiteral("10"));
    QCOMPARE(leaf(line, "businessUnitCodeReceived"), QStringLiteral("BU1"));
    QCOMPARE(leaf(line, "item/statisticalQuantity"), QStringLiteral("3"));
    // The commodity code and the procedure code are left out of all three messages, not sent
    // empty.
    QCOMPARE(leaf(line, "item/hsCode"), QStringLiteral("<none>"));
    QCOMPARE(leaf(line, "cpcCode"), QStringLiteral("<none>"));
    // The file's registration of the item, one per line.
    QCOMPARE(countOf(line, "registrationInfo"), 1);
    const QDomElement reg = line.firstChildElement("registrationInfo");
    if (action == u"IN") {
        // Proof of exit: invoice GUID only, the date of the file's activity, an empty registration element.
        QCOMPARE(countOf(invoice, "partners"), 0);
        QCOMPARE(leaf(invoice, "billOfLading"), QStringLiteral("<none>"));
        QCOMPARE(leaf(line, "nWeight"), QStringLiteral("<none>"));
        QVERIFY(reg.firstChildElement().isNull());
        // Only the start of the text is compared, so whatever follows the seconds, such as a time
        // zone, does not matter.
        QVERIFY(leaf(line, "processBasedFields/proofOfExitDate").startsWith(QStringLiteral("2024-03-09T15:30:00")));
    } else {
        QCOMPARE(leaf(invoice, "partners/partnerType"), QStringLiteral("NK"));
        QCOMPARE(leaf(invoice, "partners/partnerAddress/addrNo"), QStringLiteral("N-77"));
        QCOMPARE(leaf(invoice, "billOfLading"), QStringLiteral("34AB12"));
        QCOMPARE(leaf(invoice, "houseBillofLading"), QStringLiteral("HB-1"));
        QCOMPARE(leaf(invoice, "gWeight"), QStringLiteral("<none>"));
        QCOMPARE(leaf(line, "nWeight"), QStringLiteral("10.5"));
        QCOMPARE(leaf(reg, "registrationType"), QStringLiteral("EX"));
        QCOMPARE(leaf(reg, "registrationNumber"), QStringLiteral("24340100EX000001"));
        QCOMPARE(leaf(reg, "registrationPackageCount"), QStringLiteral("3"));
        // This is the block on the invoice line, which is absent here; the one under jobOrder,
        // with the export office, is expected for all three steps.
        QCOMPARE(leaf(line, "processBasedFields"), QStringLiteral("<none>"));
        // Closure: invoice A is paid with type 1, so the file's closing date.
        QCOMPARE(leaf(reg, "closureDate").startsWith(QStringLiteral("2024-03-06T11:00:00")), action == u"K");
    }

    // Journalled as export messages, related to the pre-declaration; the step's mark is set.
    QCOMPARE(f.count("VLQ_Message", QStringLiteral("Status = 1 AND ActionCode = '%1' AND processType = 'EX'").arg(action)), 2);
    // One relation for each message, so both can be found from the pre-declaration.
    QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(c.pd)), 2);
    QVERIFY(steps::stepMarks(c.pd).contains(mark));
    // The case is complete, so a finding here would mean the builder asks for something the
    // fixture does not have.
    QVERIFY(ui.findingsShown.isEmpty());
}

void TestExportStep::writtenOffline_data()
{
    QTest::addColumn<QString>("messageType");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("action");
    QTest::newRow("registration") << "TESCIL" << int(StepBox::ExTescil) << "T";
    QTest::newRow("closure") << "KAPAMA" << int(StepBox::ExKapanis) << "K";
    QTest::newRow("proof of exit") << "INTAC" << int(StepBox::ExIntac) << "IN";
}

void TestExportStep::writtenOffline()
{
    QFETCH(QString, messageType);
    QFETCH(int, box);
    QFETCH(QString, action);
    MessagesFixture f;
    // Switches to offline work for this test; the last line switches it back.
    f.dm().CalismaTipi = false;
    // A finding does not stop a package offline, and is not shown.
    const ExportCase c = exportCase(f, {{"invGUID", ""}});
    f.fx->ports.mail->present = true;
    f.dialogs().answers << true << true; // the run's question, then the mail went
    ScriptedMessageUi ui;
    OfflineSender sender(ui);
    StepRun run;
    run.pd = f.current(c.pd);
    run.ui = &ui;
    run.sender = &sender;
    StepSelection selection;
    // Offline the steps are chosen by check boxes, indexed by the StepBox value, where the online
    // test sets exportItem.
    selection.boxes[std::size_t(box)] = true;
    MessageDispatcher(StepCheckInput{}).press(selection, run);

    QVERIFY(f.peer->requests.isEmpty());
    QVERIFY(ui.findingsShown.isEmpty());
    const QString dir = f.fx->appPath();
    QCOMPARE(f.fx->ports.mail->sent.size(), 1);
    // A file name is made of the job order, the running number of the package and the action code,
    // for example qjv_J1_1_T.xml. Both files go out with a single mail.
    QCOMPARE(f.fx->ports.mail->sent.first().attachments,
             (QStringList{dir + "qjv_J1_1_" + action + ".xml", dir + "qjv_J2_2_" + action + ".xml"}));
    // The messages are journalled with status 1 just as when they are sent online, although no
    // peer was asked.
    QCOMPARE(f.count("VLQ_Message", QStringLiteral("ActionCode = '%1' AND processType = 'EX' AND Status = 1").arg(action)), 2);
    QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(c.pd)), 2);
    // The written file is gone from the application folder once the mail has been sent.
    QVERIFY(!QFile::exists(dir + "qjv_J1_1_" + action + ".xml"));
    f.dm().CalismaTipi = true;
}

void TestExportStep::closureDateByPayment_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QVariant>("fileClosed");
    QTest::addColumn<QVariant>("receiptsTaken");
    QTest::addColumn<QString>("closure");
    QTest::addColumn<QString>("finding");
    // An invalid variant, bound as the value of the UPDATE to clear the date.
    const QVariant none;
    QTest::newRow("cash: the file's closing") << "1" << QVariant(Closed) << QVariant(Receipts) << "2024-03-06T11:00:00"
                                              << "";
    // The receipts are missing on purpose: with payment type 7 they are not needed and must not
    // give a finding.
    QTest::newRow("broker: the file's closing") << "7" << QVariant(Closed) << none << "2024-03-06T11:00:00" << "";
    QTest::newRow("cash, file not closed") << "1" << none << QVariant(Receipts) << "<none>"
                                           << "A nolu Faturanın Beyanname Bilgileri : Beyanname KAPANMA (Tovan Kapanma) "
                                              "Tarihi eksik";
    // Both dates are present, so the result shows that type 3 takes the receipts and ignores the
    // file's closing.
    QTest::newRow("other: the tax receipts") << "3" << QVariant(Closed) << QVariant(Receipts) << "2024-03-07T12:00:00"
                                             << "";
    QTest::newRow("other, no receipts") << "3" << QVariant(Closed) << none << "<none>"
                                        << "A nolu Faturanın Beyanname Bilgileri : Beyanname KAPANMA (Vergi Makbuzları "
                                           "alınma Zamanı)Tarihi eksik";
}

void TestExportStep::closureDateByPayment()
{
    QFETCH(QString, payment);
    QFETCH(QVariant, fileClosed);
    QFETCH(QVariant, receiptsTaken);
    QFETCH(QString, closure);
    QFETCH(QString, finding);
    MessagesFixture f;
    const ExportCase c = exportCase(f, {{"paymentType", payment}});
    // There is no WHERE, so every file in the fixture gets the value; the same goes for the
    // activity records below.
    f.db().execute(QStringLiteral("UPDATE DOSYALAR SET KAPANMATARIHI = ?"), {fileClosed});
    f.db().execute(QStringLiteral("UPDATE FAALIYETRAPOREK SET VERGIMAKBUZLARIALINMAZAMANI = ?"), {receiptsTaken});
    ExportStepOptions o;
    o.localRegistrations = false;
    auto built = build(c.pd, "KAPAMA", o);
    const QDomElement reg = built->docs.at(0).firstChildElement("invoice").firstChildElement("invoiceLine").firstChildElement(
        "registrationInfo");
    QVERIFY(leaf(reg, "closureDate").startsWith(closure));
    // The finding comes twice because the first package holds two lines of invoice A and each line
    // reports it.
    QCOMPARE(built->findings.at(0), finding.isEmpty() ? QStringList() : (QStringList{finding, finding}));
}

void TestExportStep::proofOfExitFromTheFirstRowThatHasIt()
{
    // Three local rows, only the second with a date: one finding (from the
    // first), the second's date; the file's date is not needed then.
    MessagesFixture f;
    const ExportCase c = exportCase(f);
    f.registration(c.lines.at(0), "EX");
    f.registration(c.lines.at(0), "EX", {{"proofOfExitDate", QDateTime(QDate(2024, 3, 8), QTime(9, 0))}});
    f.registration(c.lines.at(0), "EX", {{"proofOfExitDate", QDateTime(QDate(2024, 3, 10), QTime(9, 0))}});
    auto built = build(c.pd, "INTAC");
    const QDomElement line = built->docs.at(0).firstChildElement("invoice").firstChildElement("invoiceLine");
    // The date of the second row wins over the later one in the third: the first row with a date
    // is taken, not the newest.
    QVERIFY(leaf(line, "processBasedFields/proofOfExitDate").startsWith(QStringLiteral("2024-03-08T09:00:00")));
    QCOMPARE(countOf(line, "registrationInfo"), 4); // three local rows and the file's
    // The third row adds nothing, as the search has ended by then. The second line of the invoice
    // has no local rows and takes the file's date, so it adds no finding either.
    QCOMPARE(built->findings.at(0), QStringList{"A nolu Faturanın pBF Bilgileri : (proofOfExitDate) İntaç Tarihi Eksik"});
    // Without the file's activity date the other lines list each row that had none.
    f.db().execute(QStringLiteral("UPDATE FAALIYETRAPOREK SET INTACTARIHI = NULL"));
    // Index 1 is J2, whose line has no local rows. With the file's date gone nothing is left to
    // take, and its one line gives one finding.
    QCOMPARE(build(c.pd, "INTAC")->findings.at(1),
             QStringList{"B nolu Faturanın pBF Bilgileri : (proofOfExitDate) İntaç Tarihi Eksik"});
}

void TestExportStep::vehicleDataAndTheirFindings()
{
    MessagesFixture f;
    const ExportCase c = exportCase(f);
    // The model is empty while the brand and the year are filled, so one of the three values is
    // missing.
    f.insert("MARKA", {{"KALEMID", c.kalem}, {"MARKA_ADI", "MARKA-X"}, {"MODEL_YILI", "2023"}, {"MODEL", ""}});
    ExportStepOptions o;
    o.STD_CBUFAZI = true;
    o.localRegistrations = false;
    auto tescil = build(c.pd, "TESCIL", o);
    // The second package is used because J2 has a single line, so each finding appears once and
    // not once per line.
    const QDomElement line = tescil->docs.at(1).firstChildElement("invoice").firstChildElement("invoiceLine");
    // Only the brand and the year are written. The empty model gives a finding instead of an empty
    // element.
    QCOMPARE(countOf(line, "additionalFields"), 2);
    QCOMPARE(leaf(line, "additionalFields/type"), QStringLiteral("VEHICLEBRAND"));
    QCOMPARE(leaf(line, "additionalFields/value"), QStringLiteral("MARKA-X"));
    QCOMPARE(tescil->findings.at(1), QStringList{"B nolu Faturanın Ek Bilgiler : (MODELDETAIL) Araç Model bigileri eksik..."});
    // The proof of exit lists all three, whatever the item has.
    auto intac = build(c.pd, "INTAC", o);
    QCOMPARE(intac->findings.at(1), (QStringList{"B nolu Faturanın Ek Bilgiler : (VEHICLEBRAND) Araç Markası bigisi eksik...",
                                                 "B nolu Faturanın Ek Bilgiler : (MODELYEAR) Araç Model Yılı bigisi eksik...",
                                                 "B nolu Faturanın Ek Bilgiler : (MODELDETAIL) Araç Model bigileri eksik..."}));
    // An item without vehicle data.
    f.db().execute(QStringLiteral("DELETE FROM MARKA"));
    // With no vehicle row at all, a single general finding takes the place of one for each missing
    // value.
    QCOMPARE(build(c.pd, "KAPAMA", o)->findings.at(1),
             QStringList{"B nolu Faturanın Ek Bilgiler GENEL: (MARKA/MODEL) Araç Model bigileri eksik..."});
}

void TestExportStep::linesWithoutJobOrderFormOneGroup()
{
    // Lines whose job order has no HVT id are one group: asked about and sent
    // as one request, which names the empty job order; the file is named by
    // the invoice's GUID. Without a declaration file the registration and
    // closure miss the export office.
    MessagesFixture f;
    const int jo = f.jobOrder("");
    const int a = f.invoice("A", {{"InvoiceType", "EX"}});
    const int pd = f.preDeclaration("IHRACAT (EX)", "1000");
    // A statistical quantity of 0 counts as missing, which gives one finding for each of the two
    // lines.
    f.pdLine(pd, f.invoiceLine(a, 1), f.jobOrderLine(jo, 1, "G-A"), 1, {{"statisticalQuantity", 0}});
    f.pdLine(pd, f.invoiceLine(a, 2), f.jobOrderLine(jo, 2, "G-A"), 2, {{"statisticalQuantity", 0}});
    ExportStepOptions o;
    auto built = build(pd, "TESCIL", o);
    QCOMPARE(built->docs.size(), 1);
    QCOMPARE(leaf(built->docs.at(0), "jobOrder/jobOrderId"), QString());
    QCOMPARE(built->fileKeys, QStringList{"G-A"});
    const QString item = "A nolu Faturanın fatura satırı : (statisticalQuantity, statisticalUOM) İstatistiki Miktar eksik";
    // The finding about the export office belongs to the job order and comes once, ahead of those
    // of the lines.
    QCOMPARE(built->findings.at(0), (QStringList{"A nolu Faturanın Iş Emri : İhracat Gümrük bilgisi eksik", item, item}));
    // The proof of exit neither needs the office nor the statistical quantity.
    QCOMPARE(build(pd, "INTAC", o)->findings.at(0), QStringList{});

    // The answer is no, since this part only looks at the question: it must count the group
    // without an id as one message.
    f.dialogs().answers.enqueue(false);
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    StepRun run;
    run.pd = f.current(pd);
    run.reference = QStringLiteral("VLQ-2024-000015");
    run.ui = &ui;
    run.sender = &sender;
    stepTKIN(run, "TESCIL", "Step TESCİL");
    QCOMPARE(f.dialogs().last(),
             QStringLiteral("VLQ-2024-000015/Step TESCİL: Mesaj göndermek istiyor musunuz?\rToplam 1 adet mesaj gönderilecektir."));
}

void TestExportStep::withoutLinesNothingIsAsked()
{
    MessagesFixture f;
    const int pd = f.preDeclaration("IHRACAT (EX)", "1000");
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    StepRun run;
    run.pd = f.current(pd);
    run.ui = &ui;
    run.sender = &sender;
    // No answer is queued and none is needed: with no lines there is no package, so the step ends
    // before its question and before any request.
    stepTKIN(run, "KAPAMA", "Step KAPAMA");
    QVERIFY(f.dialogs().shown.isEmpty());
    QVERIFY(f.peer->requests.isEmpty());
}

QTEST_MAIN(TestExportStep)
#include "tst_exportstep.moc"
