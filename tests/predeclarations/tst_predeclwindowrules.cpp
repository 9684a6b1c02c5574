// The rules of the pre-declaration window without widgets: the bonded-area
// rule of the save and its one transaction, the send guard, the header's
// colours, the invoice totals file and the delete of a pre-declaration.

#include "core/dataset.h"
#include "predeclarations/invoicetotals.h"
#include "predeclarations/predecldelete.h"
#include "predeclarations/predeclwindowdata.h"
#include "predeclarations/predeclwindowrules.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QFile>
#include <QTest>

using namespace PreDeclWindowRules;

// Qt Test calls init() and cleanup() around each test function and each of its data rows, so a row
// starts on a new fixture database and leaves nothing to the next. The slots ending in _data fill
// the table that the slot of the same name reads with QFETCH. The rule tests call plain functions
// on texts and numbers and do not touch the fixture. The others insert rows through it, call the
// save, the totals or the delete, and then count rows or read back what was written.
class TestPreDeclWindowRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveRule_data();
    void saveRule();
    void sendGuard_data();
    void sendGuard();
    void colours();

    void init();
    void cleanup();
    void saveMarksLinesAndHeaderTogether();
    void failedSaveLeavesNoLineMarked();
    void invoiceTotalsOfTwoInvoices();
    void invoiceTotalsWithoutInvoices();
    void invoiceTotalsNotOpenedSayWhereTheyAre();
    void detailListsByThePreDeclaration();
    void linksOfTheDeclarationProduct();
    void deleteRefusedByTheLinkedFile();
    void deleteRefusedByBondedWarehouseData();
    void deleteRemovesEveryRowOfThePreDeclaration();

private:
    // Lives from init() to cleanup(). Its insert helpers return the id of the new row, which the
    // tests pass on as a foreign key; an id of 0 means no linked row.
    std::unique_ptr<PreDeclWindowFixture> f;
};

// The column sets says whether the save writes generalBWH at all; general has a meaning only when
// sets is true. The regime counts by its first two digits, the warehouse code by how it begins. SS
// and G codes give general = false and TSA lines under 99, but general = true and untouched lines
// under 71. C06 codes give false under both and mark no line.
void TestPreDeclWindowRules::saveRule_data()
{
    QTest::addColumn<QString>("cpc");
    QTest::addColumn<QString>("bwh");
    QTest::addColumn<bool>("sets");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("tsa");
    QTest::newRow("99 and SS: no general, lines TSA") << "9900" << "SS0001" << true << false << true;
    QTest::newRow("71 and SS: general, lines as they are") << "7100" << "SS0001" << true << true << false;
    QTest::newRow("99 and C06") << "9999" << "C06123" << true << false << false;
    QTest::newRow("71 and C06") << "7171" << "C06123" << true << false << false;
    QTest::newRow("99 and G") << "9900" << "G12" << true << false << true;
    QTest::newRow("71 and G") << "7100" << "G12" << true << true << false;
    QTest::newRow("99 and another code") << "9900" << "A0001" << true << true << false;
    // 4071 has 71 at its end only. The rule goes by the start of the code, so nothing is set even
    // though the warehouse code is one that counts under 71.
    QTest::newRow("other regime") << "4071" << "SS0001" << false << false << false;
    QTest::newRow("no code") << "9900" << "" << false << false << false;
    // A code of blanks counts as no code, so a value of spaces must not switch generalBWH.
    QTest::newRow("blank code") << "7100" << "  " << false << false << false;
}

void TestPreDeclWindowRules::saveRule()
{
    QFETCH(QString, cpc);
    QFETCH(QString, bwh);
    QFETCH(bool, sets);
    QFETCH(bool, general);
    QFETCH(bool, tsa);
    const SaveDecision d = PreDeclWindowRules::saveRule(cpc, bwh);
    QCOMPARE(d.setGeneralBwh, sets);
    QCOMPARE(d.generalBwh, general);
    QCOMPARE(d.markLinesTsa, tsa);
}

// An empty refusal means that the declaration may be sent. Only regimes starting with 71 or 99
// need a warehouse code, and the message begins with the full regime code as given, such as 9999,
// not with the two digits that decided it.
void TestPreDeclWindowRules::sendGuard_data()
{
    QTest::addColumn<QString>("cpc");
    QTest::addColumn<QString>("bwh");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("71 without a code") << "7100" << "" << "7100 rejim kodu için Antrepo/Supalan/GDA boş geçemezsiniz !";
    QTest::newRow("99 with a blank code") << "9999" << " " << "9999 rejim kodu için Antrepo/Supalan/GDA boş geçemezsiniz !";
    QTest::newRow("71 with a code") << "7100" << "A1" << "";
    QTest::newRow("40... needs none") << "4071" << "" << "";
    QTest::newRow("no regime") << "" << "" << "";
}

void TestPreDeclWindowRules::sendGuard()
{
    QFETCH(QString, cpc);
    QFETCH(QString, bwh);
    QFETCH(QString, refusal);
    QCOMPARE(PreDeclWindowRules::sendRefusal(cpc, bwh), refusal);
}

void TestPreDeclWindowRules::colours()
{
    // The highlight reaches further than the send guard: 4071 without a code is coloured here,
    // while sendRefusal() lets the same pair pass. 4000 below is not coloured, so the first two
    // digits alone do not decide it.
    QVERIFY(bwhHighlighted(QStringLiteral("4071"), QString()));
    QVERIFY(bwhHighlighted(QStringLiteral("7100"), QStringLiteral(" ")));
    QVERIFY(bwhHighlighted(QStringLiteral("9900"), QString()));
    QVERIFY(!bwhHighlighted(QStringLiteral("9900"), QStringLiteral("A1")));
    QVERIFY(!bwhHighlighted(QStringLiteral("4000"), QString()));
    // Zero packages are highlighted as a value still to be filled in; a count of 3 is not.
    QVERIFY(packagesHighlighted(0));
    QVERIFY(!packagesHighlighted(3));
    // The caption names what the button will do next: a cancelled declaration offers to lift the
    // cancellation, an active one offers to cancel.
    QCOMPARE(cancelCaption(true), QStringLiteral("Ön Beyanname İptal Kaldır"));
    QCOMPARE(cancelCaption(false), QStringLiteral("Ön Beyanname İptal"));
    QCOMPARE(windowCaption(QStringLiteral("ANTREPO")), QStringLiteral("ANTREPO ÖN BEYANNAMESİ"));
}

void TestPreDeclWindowRules::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
}

void TestPreDeclWindowRules::cleanup()
{
    f.reset();
}

namespace {
// Opens the named header query on one pre-declaration and returns it ready for setField(). The
// query belongs to the fixture's data module, so the reference must not outlive the fixture.
Dataset &header(PreDeclWindowFixture &f, int pd)
{
    Dataset &h = f.dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    // The same named query may still be open on other SQL, so it is closed before the text is
    // replaced.
    h.close();
    h.setSql(QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID = %1").arg(pd));
    h.open();
    // The tests set fields straight away, which needs the edit state. save() is expected to leave
    // this state as it is.
    h.edit();
    return h;
}
} // namespace

void TestPreDeclWindowRules::saveMarksLinesAndHeaderTogether()
{
    // generalBWH starts at 1, so finding 0 after the save proves that the rule wrote it and that
    // it was not simply the default.
    const int pd = f->preDeclaration(QStringLiteral("ANTREPO"), QStringLiteral("9900"), {{"generalBWH", 1}});
    f->pdLine(pd, 0);
    f->pdLine(pd, 0);
    // A second pre-declaration with its own line shows that the TSA mark stays within the saved
    // one.
    const int other = f->preDeclaration();
    f->pdLine(other, 0);
    Dataset &h = header(*f, pd);
    h.setField(QStringLiteral("bwhCode"), QStringLiteral("SS0001"));
    h.setField(QStringLiteral("numberOfPackages"), 7);
    // 9900 with SS0001 is the first row of saveRule_data(): generalBWH becomes 0 and the lines are
    // marked.
    const SaveDecision d = save(f->db(), h);
    QVERIFY(d.markLinesTsa);
    // The window goes on editing after a save. The next steps rely on this too, as they set fields
    // on h again without another edit().
    QCOMPARE(h.state(), Dataset::State::Edit);
    // Three lines exist in the database; the two of pd are marked, the third belongs to the other
    // pre-declaration.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("TSA = 1")), 2);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("TSA = 1 AND PreDeclarationID = %1").arg(other)), 0);
    // One row has to meet the three conditions together, so the user's own fields and the value
    // set by the rule have reached the same header.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration"),
                      QStringLiteral("generalBWH = 0 AND bwhCode = 'SS0001' AND numberOfPackages = 7")), 1);
    // Under 71 the same code is a general bonded warehouse and no line changes.
    f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET TSA = 0"));
    // 7100 with SS0001 turns generalBWH back to 1. The marks were cleared by hand just before, so
    // a mark found below could only come from this second save.
    h.setField(QStringLiteral("cpcCode"), QStringLiteral("7100"));
    save(f->db(), h);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration"), QStringLiteral("generalBWH = 1")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("TSA = 1")), 0);
    // Without a code generalBWH stays as it is.
    h.setField(QStringLiteral("bwhCode"), QString());
    save(f->db(), h);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration"), QStringLiteral("generalBWH = 1")), 1);
}

void TestPreDeclWindowRules::failedSaveLeavesNoLineMarked()
{
    const int pd = f->preDeclaration(QStringLiteral("ANTREPO"), QStringLiteral("9900"));
    f->pdLine(pd, 0);
    Dataset &h = header(*f, pd);
    h.setField(QStringLiteral("bwhCode"), QStringLiteral("G1"));
    // The trigger makes SQLite abort an update of the header table while updates of the lines
    // still go through. A save that did not tie the two together would leave TSA = 1 on the line.
    f->db().execute(QStringLiteral("CREATE TRIGGER kilit BEFORE UPDATE ON VLQ_PreDeclaration BEGIN "
                                   "SELECT RAISE(ABORT, 'kayıt kilitli'); END"));
    QVERIFY_THROWS_EXCEPTION(DbError, save(f->db(), h));
    // The failed save has to end its transaction itself; one left open would swallow the
    // statements that follow on this connection.
    QVERIFY(!f->db().inTransaction());
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("TSA = 1")), 0);
    // The dataset keeps its state and the typed code, so the user can try again without entering
    // the values a second time.
    QCOMPARE(h.state(), Dataset::State::Edit);
    QCOMPARE(h.text(QStringLiteral("bwhCode")), QStringLiteral("G1"));
}

void TestPreDeclWindowRules::invoiceTotalsOfTwoInvoices()
{
    const int f1 = f->invoice(QStringLiteral("F1"), {{"grossAmount", 300}});
    const int f2 = f->invoice(QStringLiteral("F2"), {{"grossAmount", 50.5}});
    // F1 gets three active lines and a deleted one. The file must report 3 as its real line count,
    // so deleted lines are left out.
    const int a = f->line(f1, 1), b = f->line(f1, 2);
    f->line(f1, 3);
    f->line(f1, 4, {{"deleted", 1}});
    const int c = f->line(f2, 1);
    const int pd = f->preDeclaration();
    // Lines a and b of F1 carry 100 + 99.5 = 199.5, which leaves a difference of 300 - 199.5 =
    // 100.5. F2 has 50.5 - 20.25 = 30.25.
    const int la = f->pdLine(pd, a, 0, {{"amount", 100}});
    const int lc = f->pdLine(pd, c, 0, {{"amount", 20.25}});
    const int lb = f->pdLine(pd, b, 0, {{"amount", 99.5}});
    // A line without an invoice line is passed along as well. It must add neither an invoice to
    // the count of 2 nor a block to the file.
    const int none = f->pdLine(pd, 0);
    // The F2 line stands between the two F1 lines on purpose: the totals have to group by invoice
    // and not start a new block whenever the invoice changes.
    const QString name = InvoiceTotals::show(f->db(), f->fx->appPath(), pd, QStringLiteral("VLQ-2024-000001"),
                                             {la, lc, lb, none});
    QCOMPARE(name, f->fx->appPath() + QStringLiteral("OnBeyannameFaturaTutarlari.txt"));
    QCOMPARE(f->fx->ports.opener->opened, QStringList{name});
    QFile file(name);
    // Opened without QIODevice::Text, so the CRLF line ends reach the comparison as they are in
    // the file.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString expected = QStringLiteral(
        "ÖN BEYANNAME NO . . : VLQ-2024-000001\r\n"
        "TOPLAM FATURA SAYISI: 2\r\n"
        "\r\n"
        "Fatura No: F1\r\n"
        "Fatura Gerçek Kalem Sayısı . . . . : 3  Fatura Toplam Tutar(GrossAmount): 300\r\n"
        "Faturanın Ön Beyanname Kalem Sayısı: 2  Kalemler Toplam Tutar . . . . . : 199,5\r\n"
        "FARK: 100,5\r\n"
        "-----------------------------\r\n"
        "Fatura No: F2\r\n"
        "Fatura Gerçek Kalem Sayısı . . . . : 1  Fatura Toplam Tutar(GrossAmount): 50,5\r\n"
        "Faturanın Ön Beyanname Kalem Sayısı: 1  Kalemler Toplam Tutar . . . . . : 20,25\r\n"
        "FARK: 30,25\r\n"
        "-----------------------------\r\n");
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    // Amounts are written with a decimal comma and without trailing zeros: -12.5000 becomes -12,5.
    // A default Money gives 0, not an empty text.
    QCOMPARE(InvoiceTotals::currencyText(Money::fromText(QStringLiteral("-12.5000"))), QStringLiteral("-12,5"));
    QCOMPARE(InvoiceTotals::currencyText(Money()), QStringLiteral("0"));
}

// Writing and opening are separate steps. When the opener fails, the file stays, its name is still
// returned, and a single dialog tells the user where it is.
void TestPreDeclWindowRules::invoiceTotalsNotOpenedSayWhereTheyAre()
{
    const int inv = f->invoice(QStringLiteral("F1"), {{"grossAmount", 300}});
    const int pd = f->preDeclaration();
    const int l = f->pdLine(pd, f->line(inv, 1), 0, {{"amount", 100}});
    f->fx->ports.opener->result = false;
    const QString name = InvoiceTotals::show(f->db(), f->fx->appPath(), pd, QStringLiteral("VLQ-2024-000001"), {l});
    QCOMPARE(name, f->fx->appPath() + InvoiceTotals::FileName);
    QCOMPARE(f->fx->ports.opener->opened, QStringList{name});
    QCOMPARE(f->fx->ports.dialogs->texts(),
             QStringList{QStringLiteral("Dosya yazıldı, ancak açılamadı. Dosyanın yeri:\n") + name});
}

// When no line leads to an invoice, show() returns an empty name, and neither writes a file nor
// calls the opener.
void TestPreDeclWindowRules::invoiceTotalsWithoutInvoices()
{
    const int pd = f->preDeclaration();
    const int l = f->pdLine(pd, 0);
    QCOMPARE(InvoiceTotals::show(f->db(), f->fx->appPath(), pd, QStringLiteral("VLQ-2024-000001"), {l}), QString());
    QVERIFY(f->fx->ports.opener->opened.isEmpty());
    QVERIFY(!QFile::exists(f->fx->appPath() + InvoiceTotals::FileName));
}

void TestPreDeclWindowRules::detailListsByThePreDeclaration()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    // Line b is deleted and must not be listed, although a pre-declaration line points to it.
    const int a = f->line(inv, 1), b = f->line(inv, 2, {{"deleted", 1}}), c = f->line(inv, 3);
    const int jo = f->jobOrder(QStringLiteral("J1"));
    const int ja = f->jobOrderLine(jo, 1, QStringLiteral("G-F1"), 1);
    const int pd = f->preDeclaration();
    // c is linked before a, and a is linked twice. The expected result is a, then c, with a listed
    // once, so the query sets the order itself and drops repeats.
    f->pdLine(pd, c, ja);
    f->pdLine(pd, a);
    f->pdLine(pd, a);
    f->pdLine(pd, b);
    const int other = f->preDeclaration();
    f->pdLine(other, f->line(inv, 4));
    // Collects one integer column in the order the rows arrive, so the comparisons below check the
    // order as well as the content.
    const auto ids = [&](const QString &sql, const char *column) {
        QList<int> out;
        for (const QVariantMap &r : f->rows(sql))
            out << r.value(column).toInt();
        return out;
    };
    QCOMPARE(ids(PreDeclWindowData::invoiceLinesSql(pd), "InvoiceLineID"), (QList<int>{a, c}));
    // Only the line for c names a job order line; the 0 in the others must not produce a row.
    QCOMPARE(ids(PreDeclWindowData::jobOrderLinesSql(pd), "JobOrderLineID"), QList<int>{ja});
    const int empty = f->preDeclaration();
    QVERIFY(f->rows(PreDeclWindowData::invoiceLinesSql(empty)).isEmpty());
    QVERIFY(f->rows(PreDeclWindowData::jobOrderLinesSql(empty)).isEmpty());
}

void TestPreDeclWindowRules::linksOfTheDeclarationProduct()
{
    // The shown file number is the year, a slash and the number padded to six digits: 2019 and 123
    // give 2019/000123.
    const int dosya = f->insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2019}, {"DOSYANO", 123}, {"TESCILNO", "19340100IM000123"},
                                                           {"TESCILTARIHI", QDateTime(QDate(2019, 5, 2), QTime(0, 0))},
                                                           {"CIKISTAKIARACINKIMLIGI", "34 AB 12"}});
    // EFATURATYPE chooses the number of an invoice: with 0 it is series and number, A-17; with 1
    // it is the e-invoice id, even though a series is stored too.
    const int fat = f->insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "A"}, {"FTFATURANO", 17}, {"EFATURATYPE", 0}});
    const int efat = f->insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "A"}, {"EFATURATYPE", 1}, {"EFATURAINVOICEID", "GIB2024"}});
    const int dek = f->insert(QStringLiteral("FTDEKONT"), {{"FTDSIRANO", 55}});
    const PreDeclWindowData::Link l = PreDeclWindowData::file(f->db(), dosya);
    QVERIFY(l.linked);
    QCOMPARE(l.number, QStringLiteral("2019/000123"));
    QCOMPARE(l.registrationNo, QStringLiteral("19340100IM000123"));
    QCOMPARE(l.exitVehicle, QStringLiteral("34 AB 12"));
    QCOMPARE(PreDeclWindowData::invoice(f->db(), fat).number, QStringLiteral("A-17"));
    QCOMPARE(PreDeclWindowData::invoice(f->db(), efat).number, QStringLiteral("GIB2024"));
    QCOMPARE(PreDeclWindowData::receipt(f->db(), dek).number, QStringLiteral("55"));
    // An id of 0 or -1 means nothing is linked. The three lookups then answer with the same
    // caption instead of an empty number.
    for (const PreDeclWindowData::Link &none :
         {PreDeclWindowData::file(f->db(), 0), PreDeclWindowData::invoice(f->db(), -1), PreDeclWindowData::receipt(f->db(), 0)}) {
        QVERIFY(!none.linked);
        QCOMPARE(none.number, QStringLiteral("Bağlanmamış"));
    }
}

void TestPreDeclWindowRules::deleteRefusedByTheLinkedFile()
{
    const int dosya = f->insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2019}, {"DOSYANO", 123}});
    const int pd = f->preDeclaration(QStringLiteral("ANTREPO"), QStringLiteral("4000"), {{"TovanDosyaID", dosya}});
    const int line = f->pdLine(pd, 0);
    // A child row that a delete begun too early would already have removed; the count below shows
    // it is still there.
    f->insert(QStringLiteral("VLQ_RegistrationInfo"), {{"PreDeclarationLineID", line}, {"registrationType", "SD"}});
    // Stays empty if remove() does not throw, so the comparison below fails in that case too.
    QString text;
    try {
        PreDeclarationDelete::remove(f->db(), pd);
    } catch (const PreDeclarationDelete::Refused &e) {
        text = PreDeclarationDelete::failureMessage(e.text());
    }
    QCOMPARE(text, QStringLiteral("HATA : Bu ön beyanname 2019/000123 dosya numaralı TOVAN beyannamesine sahip olduğundan "
                                  "silinemez...\n\nÖn Beyanname Silme işlemi gerçekleştirilemedi...!"));
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo")), 1);
    QVERIFY(!f->db().inTransaction());
}

void TestPreDeclWindowRules::deleteRefusedByBondedWarehouseData()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    const int il = f->line(inv, 1);
    const int pd = f->preDeclaration();
    // Both pre-declaration lines use the same invoice line. Only b has warehouse rows, while a has
    // the registration row that must survive the refusal.
    const int a = f->pdLine(pd, il);
    const int b = f->pdLine(pd, il);
    f->insert(QStringLiteral("VLQ_RegistrationInfo"), {{"PreDeclarationLineID", a}, {"registrationType", "SD"}});
    f->insert(QStringLiteral("VLQ_BWH"), {{"InvoiceLineID", il}, {"PreDeclarationLineID", b}, {"deleted", 1}});
    // This row, not deleted, is the one that causes the refusal. Its id is kept so that the test
    // can switch it to deleted later.
    const int active = f->insert(QStringLiteral("VLQ_BWH"), {{"InvoiceLineID", il}, {"PreDeclarationLineID", b}, {"deleted", 0}});
    QVERIFY_THROWS_EXCEPTION(PreDeclarationDelete::Refused, PreDeclarationDelete::remove(f->db(), pd));
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine")), 2);
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo")), 1);
    // A deleted discharge row does not refuse.
    f->db().execute(QStringLiteral("UPDATE VLQ_BWH SET deleted = 1 WHERE BwhID = %1").arg(active));
    PreDeclarationDelete::remove(f->db(), pd);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine")), 0);
}

// The delete takes the header with its lines, registration data, documents and the regime rows
// tied to its lines. Invoice lines, job order lines and the message with its relation stay.
void TestPreDeclWindowRules::deleteRemovesEveryRowOfThePreDeclaration()
{
    const int inv = f->invoice(QStringLiteral("F1"));
    const int il = f->line(inv, 1);
    const int jo = f->jobOrder(QStringLiteral("J1"));
    const int jol = f->jobOrderLine(jo, 1, QStringLiteral("G-F1"), 1);
    const int pd = f->preDeclaration();
    const int a = f->pdLine(pd, il, jol);
    f->insert(QStringLiteral("VLQ_RegistrationInfo"), {{"PreDeclarationLineID", a}, {"registrationType", "SD"}});
    f->insert(QStringLiteral("VLQ_jolRegimeSpecific"), {{"JobOrderLineID", jol}, {"PreDeclarationLineID", a}});
    // Same job order line, but not tied to a pre-declaration line: the delete must select by
    // PreDeclarationLineID, not by JobOrderLineID.
    f->insert(QStringLiteral("VLQ_jolRegimeSpecific"), {{"JobOrderLineID", jol}});
    f->insert(QStringLiteral("VLQ_Documents"), {{"PreDeclarationID", pd}, {"docNo", "D1"}});
    const int msg = f->insert(QStringLiteral("VLQ_Message"), {{"ActionCode", "T"}, {"Status", 1}});
    f->insert(QStringLiteral("VLQ_MessageRelation"), {{"MessageID", msg}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
    // A second pre-declaration on the same invoice line. Its four rows account for the counts of 1
    // in the header, line, registration and document tables.
    const int keep = f->preDeclaration();
    const int kept = f->pdLine(keep, il);
    f->insert(QStringLiteral("VLQ_RegistrationInfo"), {{"PreDeclarationLineID", kept}});
    f->insert(QStringLiteral("VLQ_Documents"), {{"PreDeclarationID", keep}});

    PreDeclarationDelete::remove(f->db(), pd);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_Documents")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_jolRegimeSpecific")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_Message")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_MessageRelation")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_InvoiceLine")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_JobOrderLine")), 1);
}

// Supplies main(). The moc file is included after it because the class with Q_OBJECT is declared
// in a .cpp file, and its slots need the generated code.
QTEST_MAIN(TestPreDeclWindowRules)
#include "tst_predeclwindowrules.moc"
