// The DİİB check: balances and findings of a permit line (granted, declared
// earlier, this line, minus and plus corrections), the list chosen by the
// permit line code, the tariff codes of the parts, the regime gate, the
// work rows of two users, and the command around the balance report.

#include "core/windows/windowregistry.h"
#include "predeclarations/diibcheck.h"
#include "predeclarations/predeclcommands.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QTest>

// Checks the permit balance by building a permit line, earlier declarations and a pre-declaration,
// and comparing the computed row with figures worked out by hand. Qt Test runs init() and
// cleanup() around each slot and each data row, so the fixture and the invoice counter always
// start anew.
class TestDiibCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void regimeGate_data();
    void regimeGate();
    void balances_data();
    void balances();
    void listByThirdCharacter_data();
    void listByThirdCharacter();
    void missingAndAmbiguousPermitLines();
    void tariffCodesOfTheParts_data();
    void tariffCodesOfTheParts();
    void earlierDeclarationsLeaveBondedFilesOut();
    void linesWithoutPermitLineGiveNoRow();
    void twoUsersKeepTheirOwnRows();
    void commandShowsTheReportAndEmptiesTheRows();

private:
    // A pre-declaration of one line on the permit line; returns its id.
    int sample(const QString &iprLine, const QString &part = QStringLiteral("P-1"), double quantity = 50,
               double amount = 500, const QString &cpc = QStringLiteral("5100"));
    // A permit line of the export (1) or import (2) list with its permit.
    int permitLine(int list, const QString &code, double quantity, double value, bool closed = false,
                   const QString &gtip = QStringLiteral("870323191000"));
    // An earlier declaration item against the plain code.
    void declared(const QString &plain, double quantity, double value, const QString &type = QStringLiteral("EX"));
    std::unique_ptr<PreDeclWindowFixture> f;
    // Numbers the samples within one test: the first gets invoice F1 and job order IE-1, the
    // second F2 and IE-2.
    int m_invoiceNo = 0;
};

void TestDiibCheck::init()
{
    // The counter must restart because the balance test expects F1 and IE-1 in its row.
    m_invoiceNo = 0;
    f = std::make_unique<PreDeclWindowFixture>();
    WindowRegistry::clear();
}

void TestDiibCheck::cleanup()
{
    // Runs even when a check fails and leaves the test early. The registry is shared by the whole
    // program, and an opener set by a test refers to that test's variables, so it is dropped here
    // before the fixture goes.
    WindowRegistry::clear();
    f.reset();
}

int TestDiibCheck::sample(const QString &iprLine, const QString &part, double quantity, double amount, const QString &cpc)
{
    // Builds the whole chain the check walks through: invoice, invoice line, job order, job order
    // line with the permit line code, pre-declaration and its line. The counter keeps numbers and
    // GUIDs unique when a test takes several samples.
    const QString no = QStringLiteral("F%1").arg(++m_invoiceNo);
    const int inv = f->invoice(no, {{"InvoiceDate", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    const int il = f->line(inv, 1, {{"itemNo", part}, {"hsCode", "8703.23.19.10.00"}});
    const int jo = f->jobOrder(QStringLiteral("IE-%1").arg(m_invoiceNo));
    const int jol = f->jobOrderLine(jo, 1, QStringLiteral("G-") + no, 1,
                                    {{"IPRLine", iprLine}, {"IPRCertificate", "2024/ABC-1"}, {"cpcCode", cpc}});
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), cpc);
    // Quantity and amount are set on the pre-declaration line. The invoice line keeps its defaults
    // of 10 and 100, so a check that read the wrong table would give other figures.
    f->pdLine(pd, il, jol, {{"quantity", quantity}, {"amount", amount}});
    return pd;
}

int TestDiibCheck::permitLine(int list, const QString &code, double quantity, double value, bool closed,
                              const QString &gtip)
{
    // Each call adds a permit of its own, so two calls with the same line code produce the
    // ambiguous case. Year and both number fields match the certificate "2024/ABC-1" used in
    // sample().
    const int permit = f->insert(QStringLiteral("DAHILDEISLEME"),
                                 {{"BELGEYIL", 2024}, {"BELGEKODALAN1", "ABC"}, {"BELGEKODALAN2", "1"}, {"KAPATILDI", closed}});
    return f->insert(list == 1 ? QStringLiteral("IHRACATLISTESI") : QStringLiteral("ITHALATLISTESI"),
                     {{"DAHILDEISLEMEID", permit}, {"SATIRKODU", code}, {"GTIP", gtip}, {"BIRIM", "ADT"},
                      {"MIKTAR", quantity}, {"DEGER", value}, {"MADDEADI", "Vida"}});
}

void TestDiibCheck::declared(const QString &plain, double quantity, double value, const QString &type)
{
    const int file = f->insert(QStringLiteral("DOSYALAR"), {{"BEYANTURU", type}, {"TESCILNO", "24340100EX000001"}});
    // The CIF value is stored as twice the statistical value, so the result shows which of the two
    // columns was read.
    f->insert(QStringLiteral("KALEMLER"), {{"DOSYAID", file}, {"SATIRKODU", plain}, {"MIKTARISTATISTIKI", quantity},
                                           {"ISTATISTIKIKIYMET", value}, {"CIFDOLAR", value * 2}});
}

void TestDiibCheck::regimeGate_data()
{
    QTest::addColumn<QString>("cpc");
    QTest::addColumn<bool>("passes");
    QTest::newRow("5100") << "5100" << true;
    QTest::newRow("5171") << "5171" << true;
    // The regime is compared exactly: a trailing blank is not trimmed away and leads to refusal.
    QTest::newRow("5100 and a blank") << "5100 " << false;
    QTest::newRow("another regime") << "4000" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDiibCheck::regimeGate()
{
    QFETCH(QString, cpc);
    QFETCH(bool, passes);
    // An empty text means the regime is allowed; otherwise the returned text is the message
    // itself.
    QCOMPARE(DiibCheck::regimeRefusal(cpc).isEmpty(), passes);
    if (!passes)
        QCOMPARE(DiibCheck::regimeRefusal(cpc),
                 QStringLiteral("HATA: Bu işlem sadece 5100 yada 5171 ön beyannamelerde yapılabilmektedir!"));
}

void TestDiibCheck::balances_data()
{
    QTest::addColumn<double>("granted");
    QTest::addColumn<double>("earlier");
    QTest::addColumn<double>("thisLine");
    QTest::addColumn<double>("minus");
    QTest::addColumn<double>("plus");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("finding");
    const QString shortage = QStringLiteral("YETERSİZ DİİB BAKİYESİ");
    const QString closedText = QStringLiteral("DİİB BELGESİ KAPATILMIŞ. KULLANILAMAZ!");
    // Left is granted minus earlier minus this line minus the minus correction plus the plus
    // correction: 100 - 20 - 30 - 10 + 5 = 45.
    QTest::newRow("enough left") << 100.0 << 20.0 << 30.0 << 10.0 << 5.0 << false << 45.0 << QString();
    // A balance of exactly 0 is still enough; the shortage starts below it.
    QTest::newRow("used up exactly") << 100.0 << 60.0 << 40.0 << 0.0 << 0.0 << false << 0.0 << QString();
    QTest::newRow("short by five") << 100.0 << 60.0 << 50.0 << 0.0 << 5.0 << false << -5.0 << shortage;
    // When both findings apply, the shortage is reported and the closed permit is not.
    QTest::newRow("short over closed") << 100.0 << 60.0 << 50.0 << 0.0 << 5.0 << true << -5.0 << shortage;
    QTest::newRow("closed with balance") << 100.0 << 0.0 << 10.0 << 0.0 << 0.0 << true << 90.0 << closedText;
    QTest::newRow("minus correction makes short") << 100.0 << 50.0 << 40.0 << 20.0 << 0.0 << false << -10.0 << shortage;
    QTest::newRow("plus correction saves it") << 100.0 << 60.0 << 50.0 << 0.0 << 12.5 << false << 2.5 << QString();
}

void TestDiibCheck::balances()
{
    QFETCH(double, granted);
    QFETCH(double, earlier);
    QFETCH(double, thisLine);
    QFETCH(double, minus);
    QFETCH(double, plus);
    QFETCH(bool, closed);
    QFETCH(double, left);
    QFETCH(QString, finding);
    const int list = permitLine(1, QStringLiteral("12.1.34567.890"), granted, granted * 10, closed);
    // Corrections are split over two rows of each kind, and one row of the other list must not count.
    for (int kind : {1, 2}) {
        // Kind 1 takes away and kind 2 adds. A correction of 10 is stored as two rows of 5 with a
        // value of 50 each, so the sums must come to 10 and 100; reading a single row would give
        // half.
        const double amount = kind == 1 ? minus : plus;
        for (int half = 0; half < 2; ++half)
            f->insert(QStringLiteral("LISTEFARK"), {{"LISTETUR", 1}, {"LISTEID", list}, {"EKSIARTI", kind},
                                                    {"FARKMIKTAR", amount / 2}, {"FARKGUMRUKKIYMETMIKTAR", amount * 5}});
    }
    // Same list id, but of the other list. If the list type were ignored, the minus correction
    // would be 1000 too high and each case would turn short.
    f->insert(QStringLiteral("LISTEFARK"), {{"LISTETUR", 2}, {"LISTEID", list}, {"EKSIARTI", 1}, {"FARKMIKTAR", 1000}});
    // With 0 no declaration is stored at all, so the case also shows that no earlier rows count as
    // 0.
    if (earlier > 0)
        declared(QStringLiteral("12134567890"), earlier, earlier * 10);
    const int pd = sample(QStringLiteral("12.1.34567.890"), QStringLiteral("P-1"), thisLine, thisLine * 10);
    // The dotted code here and the plain one on the permit line mean the same tariff code and must
    // match.
    f->part(QStringLiteral("P-1"), {{"GTIP", "8703.23.19.10.00"}});

    const QList<DiibCheck::Row> rows = DiibCheck::compute(f->db(), pd, QStringLiteral("IHRACAT (EX)"));
    QCOMPARE(rows.size(), 1);
    const DiibCheck::Row &r = rows.first();
    QCOMPARE(r.IslemYapilacakToplamMiktar.toDouble(), granted);
    QCOMPARE(r.OncedenIslenenMiktar.toDouble(), earlier);
    QCOMPARE(r.YeniIslenenMiktar.toDouble(), thisLine);
    QCOMPARE(r.EksiFark.toDouble(), minus);
    QCOMPARE(r.ArtiFark.toDouble(), plus);
    QCOMPARE(r.BBSKalacakMiktar.toDouble(), left);
    // Values: granted × 10, earlier × 10, this × 10, corrections × 10.
    QCOMPARE(r.BBSKalacakKiymet.toDouble(), left * 10);
    QCOMPARE(r.BelgeKapali, closed);
    QVERIFY(r.GTIPUyumlu);
    QCOMPARE(r.Aciklama, finding);
    QCOMPARE(r.MaddeAdi, QStringLiteral("Vida"));
    QCOMPARE(r.IsEmriNo, QStringLiteral("IE-1"));
    QCOMPARE(r.DIIBBelgeNo, QStringLiteral("2024/ABC-1"));
    QCOMPARE(r.FaturaNo, QStringLiteral("F1"));
    QCOMPARE(r.FaturaTarihi.date(), QDate(2024, 3, 1));
}

void TestDiibCheck::listByThirdCharacter_data()
{
    QTest::addColumn<QString>("iprLine");
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("stored");
    // The third digit picks the list, counted without the dots: 12134567890 and 12.1.34567.890
    // both give 1. The last column is the dotted form under which the lists store the code.
    QTest::newRow("1: export list") << "12134567890" << 1 << "12.1.34567.890";
    QTest::newRow("3: export list") << "12.3.34567.890" << 1 << "12.3.34567.890";
    QTest::newRow("2: import list") << "12234567890" << 2 << "12.2.34567.890";
}

void TestDiibCheck::listByThirdCharacter()
{
    QFETCH(QString, iprLine);
    QFETCH(int, list);
    QFETCH(QString, stored);
    QCOMPARE(DiibCheck::listCode(iprLine), stored);
    permitLine(list, stored, 100, 1000);
    // The same code in the other list would make it ambiguous if it were read.
    permitLine(list == 1 ? 2 : 1, stored, 1, 1);
    const int pd = sample(iprLine);
    f->part(QStringLiteral("P-1"), {{"GTIP", "870323191000"}});
    const QList<DiibCheck::Row> rows = DiibCheck::compute(f->db(), pd, QStringLiteral("IHRACAT (EX)"));
    QCOMPARE(rows.size(), 1);
    // 100 can come only from the list that was meant.
    QCOMPARE(rows.first().IslemYapilacakToplamMiktar.toDouble(), 100.0);
    QCOMPARE(rows.first().Aciklama, QString());
}

void TestDiibCheck::missingAndAmbiguousPermitLines()
{
    // Two permit lines under one code, with different quantities so that picking either one would
    // show.
    permitLine(1, QStringLiteral("12.1.11111.111"), 10, 10);
    permitLine(1, QStringLiteral("12.1.11111.111"), 20, 20);
    const int missing = sample(QStringLiteral("12.1.99999.999"));
    const int twice = sample(QStringLiteral("12.1.11111.111"));
    // A line whose permit cannot be found still gives a row, with the finding in place of a
    // balance.
    QCOMPARE(DiibCheck::compute(f->db(), missing, QString()).first().Aciklama,
             QStringLiteral("DİİB BELGESİ YADA SATIRKODU YOK!"));
    const DiibCheck::Row r = DiibCheck::compute(f->db(), twice, QString()).first();
    QCOMPARE(r.Aciklama, QStringLiteral("HATA:Bu satır koduna ait birden fazla DIIB yada satır kodu var!"));
    QVERIFY(!r.listed);
    // Neither 10 nor 20 nor their sum of 30 is taken: an ambiguous code gives no granted quantity.
    QVERIFY(r.IslemYapilacakToplamMiktar.isZero());
}

void TestDiibCheck::tariffCodesOfTheParts_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("gtip");
    QTest::addColumn<QString>("finding");
    // Both codes appear without dots in the text, whichever way they were stored.
    const QString mismatch = QStringLiteral("GTİP UYUMSUZ -> (MD/Fatura) GTİP: 870323191000 DİİB GTİP: 840999000000");
    // The basket says 8409..., the master data 8703...; the list line 8409...
    QTest::newRow("T5 part from the basket") << "T5-1" << "840999000000" << QString();
    QTest::newRow("part from the master data") << "P-1" << "870323191000" << mismatch;
    // KM-1 is no part number; it is found through the customer material of part X-1.
    QTest::newRow("customer material") << "KM-1" << "870323191000" << mismatch;
    // The row keeps the code with its dots, as it was stored, while the finding prints it without
    // them.
    QTest::newRow("empty part: the invoice line's code") << "" << "8703.23.19.10.00" << mismatch;
}

void TestDiibCheck::tariffCodesOfTheParts()
{
    QFETCH(QString, part);
    QFETCH(QString, gtip);
    QFETCH(QString, finding);
    // Every data row runs with all of these records in place, so the order of the lookups is
    // tested too: T5-1 exists in the basket and in the master data, and the basket has to win.
    f->insert(QStringLiteral("VLQ_Sepet"), {{"PARCAKODU", "T5-1"}, {"GTIP", "8409.99.00.00.00"}});
    f->part(QStringLiteral("T5-1"), {{"GTIP", "8703.23.19.10.00"}});
    f->part(QStringLiteral("P-1"), {{"GTIP", "8703.23.19.10.00"}});
    f->part(QStringLiteral("X-1"), {{"GTIP", "8703.23.19.10.00"}, {"KUNDENMATERIAL", "KM-1"}});
    // The permit's value is 100 and the sample's amount 500, yet the T5 case expects no finding:
    // the shortage is judged by quantity, where 50 of 100 remain.
    permitLine(1, QStringLiteral("12.1.34567.890"), 100, 100, false, QStringLiteral("840999000000"));
    const int pd = sample(QStringLiteral("12134567890"), part);
    const DiibCheck::Row r = DiibCheck::compute(f->db(), pd, QString()).first();
    QCOMPARE(r.GTIP, gtip);
    QCOMPARE(r.GTIPUyumlu, finding.isEmpty());
    QCOMPARE(r.Aciklama, finding);
}

void TestDiibCheck::earlierDeclarationsLeaveBondedFilesOut()
{
    permitLine(1, QStringLiteral("12.1.34567.890"), 100, 1000);
    declared(QStringLiteral("12134567890"), 10, 100, QStringLiteral("EX"));
    // Of the three types this one is left out, so the quantity is 10 + 5 = 15 and not 22.
    declared(QStringLiteral("12134567890"), 7, 70, QStringLiteral("AN"));
    declared(QStringLiteral("12134567890"), 5, 50, QStringLiteral("IM"));
    const int pd = sample(QStringLiteral("12134567890"));
    const DiibCheck::Row ex = DiibCheck::compute(f->db(), pd, QStringLiteral("IHRACAT (EX)")).first();
    QCOMPARE(ex.OncedenIslenenMiktar.toDouble(), 15.0);
    QCOMPARE(ex.OncedenIslenenKiymet.toDouble(), 150.0); // statistical value
    // The same rows, read for an import: the value now comes from the CIF column, 200 + 100 = 300,
    // where the export took 100 + 50 = 150.
    const DiibCheck::Row im = DiibCheck::compute(f->db(), pd, QStringLiteral("İTHALAT (IM)")).first();
    QCOMPARE(im.OncedenIslenenKiymet.toDouble(), 300.0); // CIF dollars
    Money value;
    // The total returns the quantity and hands back the value through its last argument. The code
    // is given with dots, although the declarations store it without them.
    QCOMPARE(DiibCheck::oncedenCekilenToplam(f->db(), QStringLiteral("12.1.34567.890"), false, 0, QString(), value).toDouble(),
             15.0);
    QCOMPARE(value.toDouble(), 150.0);
}

void TestDiibCheck::linesWithoutPermitLineGiveNoRow()
{
    // The job order line carries no permit line code, so there is nothing to check, and fill()
    // reports 0 rows written.
    const int pd = sample(QString());
    QVERIFY(DiibCheck::compute(f->db(), pd, QString()).isEmpty());
    QCOMPARE(DiibCheck::fill(f->db(), pd, QString(), 7), 0);
}

void TestDiibCheck::twoUsersKeepTheirOwnRows()
{
    permitLine(1, QStringLiteral("12.1.34567.890"), 100, 1000);
    const int pd = sample(QStringLiteral("12134567890"));
    QCOMPARE(DiibCheck::fill(f->db(), pd, QString(), 7), 1);
    QCOMPARE(DiibCheck::fill(f->db(), pd, QString(), 8), 1);
    // The second fill for user 7 replaces that user's earlier row; if it added to it, the count
    // below would be 2.
    QCOMPARE(DiibCheck::fill(f->db(), pd, QString(), 7), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_DIIBBakiyeRapor"), QStringLiteral("KullaniciID = 7")), 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_DIIBBakiyeRapor"), QStringLiteral("KullaniciID = 8")), 1);
    // Clearing is limited to one user, so the row of user 8 must be the one that remains.
    DiibCheck::clear(f->db(), 7);
    QCOMPARE(f->count(QStringLiteral("VLQ_DIIBBakiyeRapor")), 1);
    const QVariantMap row = f->rows(QStringLiteral("SELECT * FROM VLQ_DIIBBakiyeRapor")).first();
    QCOMPARE(row.value("KullaniciID").toInt(), 8);
    // The work row keeps the code as the job order line wrote it, without the dots used to look up
    // the permit.
    QCOMPARE(row.value("SatirKodu").toString(), QStringLiteral("12134567890"));
    // 100 granted less the sample's 50.
    QCOMPARE(row.value("BBSKalacakMiktar").toDouble(), 50.0);
    QCOMPARE(row.value("YeniIslenenKiymet").toDouble(), 500.0);
}

void TestDiibCheck::commandShowsTheReportAndEmptiesTheRows()
{
    permitLine(1, QStringLiteral("12.1.34567.890"), 100, 1000);
    const int pd = sample(QStringLiteral("12134567890"));
    const int other = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("4000"));
    // A row left over from an earlier run of the same user; the command has to remove it before it
    // shows the report.
    f->insert(QStringLiteral("VLQ_DIIBBakiyeRapor"), {{"KullaniciID", 7}, {"SatirKodu", "old"}});
    // -1 means that the report did not open, or opened while its query was closed.
    int shownRows = -1;
    // Stands in for the report window and counts the rows while the command still has it open.
    // Afterwards they are gone, so this is the one moment to see them.
    WindowRegistry::setOpener(QStringLiteral("TfrmDIIBBakiyeRapor"), [&](QWidget *) {
        Dataset &work = f->dm().query(QStringLiteral("AQVLQ_DIIBBakiyeRapor"));
        shownRows = work.isOpen() ? work.recordCount() : -1;
    });
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    // Reopened so that the query holds both pre-declarations added above.
    h.close();
    h.open();

    // Wrong regime: the message, nothing written.
    h.locate(QStringLiteral("PreDeclarationID"), other);
    // The lines are opened here so that the refusal comes from the regime and not from missing
    // lines.
    f->lines(other);
    DiibCheck::run(nullptr);
    QCOMPARE(f->fx->ports.dialogs->last(), QStringLiteral("HATA: Bu işlem sadece 5100 yada 5171 ön beyannamelerde yapılabilmektedir!"));
    QCOMPARE(shownRows, -1);
    // No lines.
    h.locate(QStringLiteral("PreDeclarationID"), pd);
    // The regime is right this time, so the closed line query alone leads to the message.
    f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).close();
    DiibCheck::run(nullptr);
    QCOMPARE(f->fx->ports.dialogs->last(), DiibCheck::NoLines);
    QCOMPARE(shownRows, -1);
    // The report sees this run's row alone; afterwards the user's rows are gone.
    f->lines(pd);
    DiibCheck::run(nullptr);
    // With the leftover row still there, this would be 2.
    QCOMPARE(shownRows, 1);
    QCOMPARE(f->count(QStringLiteral("VLQ_DIIBBakiyeRapor")), 0);
    // The query is closed again after the report, so the next run reads fresh rows.
    QVERIFY(!f->dm().query(QStringLiteral("AQVLQ_DIIBBakiyeRapor")).isOpen());
}

QTEST_MAIN(TestDiibCheck)
#include "tst_diibcheck.moc"
