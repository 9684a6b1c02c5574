// The copy of a pre-declaration under a new regime: the type a code gives,
// which sources can be copied, the copy read back column by column with its
// registration rows and reference rows, the reference rows added once, and
// a failure on the last line leaving nothing of the copy; the window's
// messages and hand-back.

#include "core/windows/windowregistry.h"
#include "predeclarations/formOnBeyanKopyala.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predeclcopy.h"
#include "predeclarations/predecltoolwindows.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTimer>
#include <QTest>

// Checks PreDeclarationCopy against a database that is rebuilt for each test, mostly by reading
// the tables back with SQL. source() writes the declaration to copy and leaves its ids in the
// members; when a linked file is wanted, file() has to run first, because source() writes
// m_kalemDiger into its first line. The tests then call typeFor(), jobOrderInfo() or copy()
// directly, and the last one goes through the registered window, with a timer pressing its
// buttons. The fixture's fixed clock supplies the copy's year and creation time.
class TestPreDeclCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typeOfTheCopy_data();
    void typeOfTheCopy();
    void onlyLinesWithJobOrdersAreCopied_data();
    void onlyLinesWithJobOrdersAreCopied();
    void copyReadBackColumnByColumn();
    void referenceRowsByTheLinkedFile_data();
    void referenceRowsByTheLinkedFile();
    void failureOnTheLastLineLeavesNothing();
    void windowRunsTheCopy_data();
    void windowRunsTheCopy();

private:
    // A source of two job-order lines; the second line has two registration rows.
    void source(int tovanDosyaId = 0);
    // A declaration file of the given kind with one item; returns its id.
    int file(const QString &kind);
    // Row counts of the four tables a copy writes to, packed into one number; see the definition.
    int counts();
    // Owns the test database and the recorded dialogs. init() makes a new one for each test and
    // each data row.
    std::unique_ptr<PreDeclWindowFixture> f;
    // Ids of the source declaration and its two job-order lines, set by source(). Qt Test runs
    // every slot on one object and init() renews just the fixture, so these keep old values until
    // source() runs again.
    int m_pd = 0, m_jol1 = 0, m_jol2 = 0;
    // Source line ids in insertion order. Index 0 carries the item link and the filled-in line
    // columns; index 1 carries both registration rows.
    QList<int> m_lines;
    // Id of the KALEMDIGER row made by file(), which source() stores as the first line's
    // KalemDigerID. It is 0 as long as file() has not run.
    int m_kalemDiger = 0;
};

// Qt Test calls this before every test function and again before every data row, so no row sees
// the records of another.
void TestPreDeclCopy::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
    // With a fixed clock the copy's values can be stated exactly: year 2025 and CreateTime 2 June
    // 2025, 14:05.
    f->fx->ports.clock->value = QDateTime(QDate(2025, 6, 2), QTime(14, 5, 0));
}

// The registry outlives a single test, so the windows registered by windowRunsTheCopy() are taken
// out here, while the fixture still exists.
void TestPreDeclCopy::cleanup()
{
    WindowRegistry::clear();
    f.reset();
}

// Makes a file with a single item and leaves that item's KALEMDIGER id in m_kalemDiger.
// referenceRowsByTheLinkedFile() finds these values again in the reference rows: the registration
// number as it stands, item number 3 as the reference line number, and 7 May 2025 as the text
// 20250507.
int TestPreDeclCopy::file(const QString &kind)
{
    const int dosya = f->insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2025}, {"DOSYANO", 44}, {"BEYANTURU", kind},
                                                             {"REJIMKODU", "7100"}, {"TESCILNO", "25340100AN000123"},
                                                             {"TESCILTARIHI", QDateTime(QDate(2025, 5, 7), QTime(11, 0))}});
    const int kalem = f->insert(QStringLiteral("KALEMLER"), {{"DOSYAID", dosya}, {"KALEMSIRANO", 3}, {"KAPADEDI", 2}});
    m_kalemDiger = f->insert(QStringLiteral("KALEMDIGER"), {{"KALEMID", kalem}});
    return dosya;
}

// The header gets non-zero values in the columns the copy has to reset (TovanFaturaID 5,
// TovanDekontID 6, DCIleCikarildi 1) and person 3 where the copy gets 7. A value carried over by
// mistake therefore shows up in the comparison. The default of 0 for tovanDosyaId means that no
// file is linked.
void TestPreDeclCopy::source(int tovanDosyaId)
{
    const int inv = f->invoice(QStringLiteral("F1"));
    const int il1 = f->line(inv, 1), il2 = f->line(inv, 2);
    const int jo = f->jobOrder(QStringLiteral("HVT-1"));
    m_jol1 = f->jobOrderLine(jo, 1, QStringLiteral("G-F1"), 1);
    m_jol2 = f->jobOrderLine(jo, 2, QStringLiteral("G-F1"), 2);
    m_pd = f->preDeclaration(QStringLiteral("ANTREPO"), QStringLiteral("7100"),
                             {{"TovanDosyaID", tovanDosyaId}, {"TovanFaturaID", 5}, {"TovanDekontID", 6},
                              {"SorumluPersonelID", 3}, {"generalBWH", 1}, {"bwhCode", "A34001"},
                              {"numberOfPackages", 12}, {"palletLocation", "P-9"}, {"customsOfficeCode", "340100"},
                              {"truckArrivalDate", QDateTime(QDate(2024, 3, 10), QTime(8, 30))},
                              {"DCIleCikarildi", 1}});
    // The first line fills both the columns that are copied, such as numberPlate and TSA, and
    // those the copy must leave NULL, such as KalemSiraNo and TicariTanim. The second sets its own
    // quantity and amount, 4.25 and 42.5, so swapped lines would be noticed.
    m_lines = {f->pdLine(m_pd, il1, m_jol1,
                         {{"KalemDigerID", m_kalemDiger}, {"KalemSiraNo", 1}, {"lineFOCFlag", "B"},
                          {"TempStockExpiryDate", QDateTime(QDate(2026, 1, 31), QTime(0, 0))},
                          {"TempStockExpiryNumber", "IZN-1"}, {"TSA", 1}, {"TransferQuantitiy", 7.5},
                          {"numberPlate", "34AB12"}, {"Birlestirilmesin", 1}, {"RedreseIleCikarildi", 1},
                          {"TicariTanim", "VIDA"}}),
               f->pdLine(m_pd, il2, m_jol2, {{"quantity", 4.25}, {"amount", 42.5}})};
    // Every column that the read-back compares has a value here, so a column left out of the copy
    // makes the two rows differ.
    f->insert(QStringLiteral("VLQ_RegistrationInfo"),
              {{"PreDeclarationLineID", m_lines[1]}, {"registrationType", "SD"}, {"registrationNumber", "OB-1"},
               {"registrationDate", QDateTime(QDate(2024, 2, 1), QTime(0, 0))}, {"registrationLineNo", 4},
               {"registrationPackageCount", 9}, {"lineInformation", "K"},
               {"closureDate", QDateTime(QDate(2024, 2, 9), QTime(0, 0))},
               {"proofOfExitDate", QDateTime(QDate(2024, 2, 10), QTime(0, 0))}});
    // Type and number are all that is given, so the dates have to stay empty in the copy. This is
    // also the last registration row of the last line, and failureOnTheLastLineLeavesNothing()
    // picks it out by its number AN-2.
    f->insert(QStringLiteral("VLQ_RegistrationInfo"),
              {{"PreDeclarationLineID", m_lines[1]}, {"registrationType", "AN"}, {"registrationNumber", "AN-2"}});
}

// Each table gets its own decimal places, so one comparison covers all four. One header, two
// lines, two registration rows and no reference row give 1000000 + 20000 + 200 + 0 = 1020200. The
// places stay apart as long as lines, registration rows and reference rows each number below 100.
int TestPreDeclCopy::counts()
{
    return f->count(QStringLiteral("VLQ_PreDeclaration")) * 1000000 + f->count(QStringLiteral("VLQ_PreDeclarationLine")) * 10000
        + f->count(QStringLiteral("VLQ_RegistrationInfo")) * 100 + f->count(QStringLiteral("VLQ_jolRegimeSpecific"));
}

// The first digit alone does not settle the type. 9999 is a type of its own while 9100 is an
// import; 8000 and 8200 are imports, 8100 is an export, and 8300 matches no rule and falls to
// DIGER.
void TestPreDeclCopy::typeOfTheCopy_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::newRow("9999") << "9999" << "9999";
    // TASF and DEVR give the same DIGER as a code without a rule, whereas NCTS keeps its own name
    // as the type.
    QTest::newRow("TASF") << "TASF" << "DIGER";
    QTest::newRow("DEVR") << "DEVR" << "DIGER";
    QTest::newRow("NCTS") << "NCTS" << "NCTS";
    QTest::newRow("bonded 7") << "7100" << "ANTREPO";
    QTest::newRow("import 4") << "4000" << "İTHALAT (IM)";
    QTest::newRow("import 9 not 9999") << "9100" << "İTHALAT (IM)";
    QTest::newRow("8000") << "8000" << "İTHALAT (IM)";
    QTest::newRow("8200") << "8200" << "İTHALAT (IM)";
    QTest::newRow("export 1") << "1000" << "IHRACAT (EX)";
    QTest::newRow("8100") << "8100" << "IHRACAT (EX)";
    QTest::newRow("8300 no rule") << "8300" << "DIGER";
    QTest::newRow("letters no rule") << "ABCD" << "DIGER";
    QTest::newRow("empty") << "" << "DIGER";
}

void TestPreDeclCopy::typeOfTheCopy()
{
    QFETCH(QString, code);
    QFETCH(QString, type);
    QCOMPARE(PreDeclarationCopy::typeFor(code), type);
}

// A single line without a job order is enough to refuse the whole declaration, and it makes no
// difference whether the column holds 0 or NULL.
void TestPreDeclCopy::onlyLinesWithJobOrdersAreCopied_data()
{
    QTest::addColumn<QList<int>>("jobOrderLines"); // one line each; -1 for NULL
    QTest::addColumn<bool>("copyable");
    // A declaration without lines is refused too, so a test of the kind "no line lacks a job
    // order" would not be enough by itself.
    QTest::newRow("no line") << QList<int>{} << false;
    QTest::newRow("invoice lines only") << QList<int>{0, 0} << false;
    QTest::newRow("one without job order") << QList<int>{1, 0} << false;
    QTest::newRow("one with NULL") << QList<int>{1, -1} << false;
    QTest::newRow("all with job orders") << QList<int>{1, 1} << true;
}

void TestPreDeclCopy::onlyLinesWithJobOrdersAreCopied()
{
    QFETCH(QList<int>, jobOrderLines);
    QFETCH(bool, copyable);
    const int pd = f->preDeclaration();
    // The extra column value takes the place of the 0 passed as job-order line, and an invalid
    // QVariant writes NULL for -1.
    for (int j : jobOrderLines)
        f->pdLine(pd, 1, 0, {{"jobOrderLineID", j < 0 ? QVariant() : QVariant(j)}});
    QCOMPARE(PreDeclarationCopy::jobOrderInfo(f->db(), pd), copyable);
}

// Follows one copy through header, lines and registration rows, telling apart the columns that are
// carried over, reset to 0, left NULL or newly set.
void TestPreDeclCopy::copyReadBackColumnByColumn()
{
    // The year 2025 already has number 41, so the copy, dated 2025 by the clock, must become 42.
    // The source belongs to 2024 and has no say in it.
    f->preDeclaration(QStringLiteral("DIGER"), QStringLiteral("TASF"), {{"PreDeclarationYear", 2025}, {"PreDeclarationNo", 41}});
    source();
    const PreDeclarationCopy::Result r = PreDeclarationCopy::copy(f->db(), m_pd, QStringLiteral("8100"), 7,
                                                                  f->fx->ports.clock->value);
    QCOMPARE(r.type, QStringLiteral("IHRACAT (EX)"));
    // A reference is the prefix, the year and the number padded to six digits, so number 2 of 2024
    // reads VLQ-2024-000002.
    QCOMPARE(r.sourceReference, QStringLiteral("VLQ-2024-000002"));
    QCOMPARE(r.copyReference, QStringLiteral("VLQ-2025-000042"));

    const QVariantMap h = f->rows(QStringLiteral("SELECT * FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1")
                                      .arg(r.preDeclarationId))
                              .value(0);
    // Warehouse, packages, pallet location and customs office come from the source. Type, code,
    // year, number and responsible person are new, and the Tovan ids and DCIleCikarildi go back to
    // 0.
    const QVariantMap expectedHeader = {
        {"PreDeclarationType", "IHRACAT (EX)"}, {"PreDeclarationYear", 2025}, {"PreDeclarationNo", 42},
        {"cpcCode", "8100"}, {"TovanDosyaID", 0}, {"TovanFaturaID", 0}, {"TovanDekontID", 0}, {"SorumluPersonelID", 7},
        {"generalBWH", 1}, {"bwhCode", "A34001"}, {"numberOfPackages", 12}, {"palletLocation", "P-9"},
        {"customsOfficeCode", "340100"}, {"DCIleCikarildi", 0}};
    // Values are compared as text because the database may hand back another numeric type than the
    // int written here. The column name is the failure message.
    for (auto it = expectedHeader.cbegin(); it != expectedHeader.cend(); ++it)
        QVERIFY2(h.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
    QCOMPARE(Database::parseDateTime(h.value("CreateTime")), QDateTime(QDate(2025, 6, 2), QTime(14, 5)));
    QCOMPARE(Database::parseDateTime(h.value("truckArrivalDate")), QDateTime(QDate(2024, 3, 10), QTime(8, 30)));

    // Both lists are read in id order, so index i means the same line in source and copy, provided
    // the copy writes its lines in the order of the source.
    const QList<QVariantMap> src = f->rows(
        QStringLiteral("SELECT * FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1 ORDER BY PreDeclarationLineID").arg(m_pd));
    const QList<QVariantMap> copy = f->rows(QStringLiteral("SELECT * FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1 "
                                                           "ORDER BY PreDeclarationLineID")
                                                .arg(r.preDeclarationId));
    QCOMPARE(copy.size(), 2);
    // These must equal the source value even where that is NULL, as it may be for columns the
    // second line was not given.
    const QStringList copied = {"InvoiceLineID", "jobOrderLineID", "lineFOCFlag", "coo", "hsCode", "quantity", "unit",
                                "amount", "nWeight", "gWeight", "statisticalQuantity", "statisticalUom",
                                "TempStockExpiryDate", "TempStockExpiryNumber", "TSA", "TransferQuantitiy", "numberPlate"};
    // NULL is demanded here and not 0, unlike KalemDigerID, which must read as 0 in the copy.
    const QStringList empty = {"KalemSiraNo", "Birlestirilmesin", "RedreseIleCikarildi", "TicariTanim"};
    for (int i = 0; i < 2; ++i) {
        for (const QString &c : copied)
            QVERIFY2(copy[i].value(c) == src[i].value(c), qPrintable(c));
        for (const QString &c : empty)
            QVERIFY2(copy[i].value(c).isNull(), qPrintable(c));
        QCOMPARE(copy[i].value("KalemDigerID").toInt(), 0);
    }
    // The registration rows of the second line, with their empty dates empty.
    const QString regs = QStringLiteral("SELECT registrationType, registrationNumber, registrationDate, registrationLineNo, "
                                        "registrationPackageCount, lineInformation, closureDate, proofOfExitDate "
                                        "FROM VLQ_RegistrationInfo WHERE PreDeclarationLineID = %1 ORDER BY registrationInfoID");
    // The query leaves out the row's own id and its line id, which have to differ, and compares
    // everything else in id order. It covers number, order and content of the rows at once.
    QCOMPARE(f->rows(regs.arg(copy[1].value("PreDeclarationLineID").toInt())), f->rows(regs.arg(m_lines[1])));
    // The first source line has no registration rows. A row found here would mean that the rows
    // were attached to the wrong copied line.
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo"),
                      QStringLiteral("PreDeclarationLineID = %1").arg(copy[0].value("PreDeclarationLineID").toInt())),
             0);
    // The source is not touched; an unlinked source gives no reference rows.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("PreDeclarationID = %1").arg(m_pd)), 2);
    QCOMPARE(f->count(QStringLiteral("VLQ_jolRegimeSpecific")), 0);
}

// Reference rows depend on the kind of the linked file: AN gives them, while EX and an unlinked
// source give none.
void TestPreDeclCopy::referenceRowsByTheLinkedFile_data()
{
    QTest::addColumn<QString>("kind"); // empty: no file linked
    QTest::addColumn<int>("rowsAfterTwoCopies");
    QTest::newRow("not linked") << "" << 0;
    QTest::newRow("file of kind EX") << "EX" << 0;
    // Line 1 (item 3 of the file) and line 2 (every item: one) each get one
    // row; the second copy has equal quantities and adds none.
    QTest::newRow("file of kind AN") << "AN" << 2;
}

// Copies the same source twice, because the second run must recognise the quantities already
// referenced and add nothing.
void TestPreDeclCopy::referenceRowsByTheLinkedFile()
{
    QFETCH(QString, kind);
    QFETCH(int, rowsAfterTwoCopies);
    // The argument is evaluated before source() starts, so m_kalemDiger is already set when the
    // first line is written.
    source(kind.isEmpty() ? 0 : file(kind));
    // This result is kept because the reference rows must belong to the lines of the first copy
    // and not to those of the second.
    const PreDeclarationCopy::Result first =
        PreDeclarationCopy::copy(f->db(), m_pd, QStringLiteral("7100"), 7, f->fx->ports.clock->value);
    PreDeclarationCopy::copy(f->db(), m_pd, QStringLiteral("7100"), 7, f->fx->ports.clock->value);
    QCOMPARE(f->count(QStringLiteral("VLQ_jolRegimeSpecific")), rowsAfterTwoCopies);
    if (kind != u"AN")
        return;
    // The join brings in the quantity and declaration of the line each reference row points at, so
    // the row can be checked against that line.
    const QList<QVariantMap> rs = f->rows(QStringLiteral(
        "SELECT R.*, L.quantity AS lineQuantity, L.PreDeclarationID AS pd FROM VLQ_jolRegimeSpecific R "
        "JOIN VLQ_PreDeclarationLine L ON L.PreDeclarationLineID = R.PreDeclarationLineID ORDER BY R.jolRegimeSpecificID"));
    QCOMPARE(rs[0].value("JobOrderLineID").toInt(), m_jol1);
    QCOMPARE(rs[1].value("JobOrderLineID").toInt(), m_jol2);
    for (const QVariantMap &row : rs) {
        QCOMPARE(row.value("pd").toInt(), first.preDeclarationId);
        QCOMPARE(row.value("registrationType").toString(), QStringLiteral("AN"));
        QCOMPARE(row.value("refRegistrationNo").toString(), QStringLiteral("25340100AN000123"));
        // Item number 3 is expected on both rows. The first line is linked to that item; the
        // second has no link and takes the file's items, of which there is one.
        QCOMPARE(row.value("refRegistrationLineNo").toInt(), 3);
        QCOMPARE(row.value("quantity").toDouble(), row.value("lineQuantity").toDouble());
        QCOMPARE(row.value("quantitiyUoM").toString(), QStringLiteral("ADT"));
        QCOMPARE(row.value("bwhCode").toString(), QStringLiteral("A34001"));
        // The registration date, 7 May 2025, is written as year, month and day inside a tag that
        // ends with two bars.
        QCOMPARE(row.value("addInfo").toString(), QStringLiteral("#REFREGDATE#20250507||"));
        QCOMPARE(row.value("fromCustomer").toInt(), 0);
    }
}

// Makes the write of the very last registration row fail and expects the counts to be what they
// were before the copy began.
void TestPreDeclCopy::failureOnTheLastLineLeavesNothing()
{
    source(file(QStringLiteral("AN")));
    // Taken after source(), so the source's own rows are part of the number that must come back.
    const int before = counts();
    // The last line's registration rows cannot be written.
    f->db().exec(QStringLiteral("CREATE TRIGGER fail_copy BEFORE INSERT ON VLQ_RegistrationInfo "
                                "WHEN NEW.registrationNumber = 'AN-2' AND NEW.PreDeclarationLineID > %1 "
                                "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END")
                     .arg(m_lines[1]));
    // The database error has to reach the caller; a copy that swallowed it would fail here.
    QVERIFY_THROWS_EXCEPTION(DbError, PreDeclarationCopy::copy(f->db(), m_pd, QStringLiteral("7100"), 7,
                                                                f->fx->ports.clock->value));
    // A transaction left open would hold the partial copy and get in the way of the next write on
    // this connection.
    QVERIFY(!f->db().inTransaction());
    QCOMPARE(counts(), before);
}

void TestPreDeclCopy::windowRunsTheCopy_data()
{
    QTest::addColumn<bool>("withJobOrders");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("copied");
    QTest::newRow("copied") << true << false << PreDeclarationCopy::Done << true;
    QTest::newRow("no job order") << false << false << PreDeclarationCopy::NoJobOrder << false;
    QTest::newRow("failed") << true << true << PreDeclarationCopy::Failed << false;
}

// Drives the window through its three outcomes and checks the message, the hand-back and the
// number of declarations for each.
void TestPreDeclCopy::windowRunsTheCopy()
{
    QFETCH(bool, withJobOrders);
    QFETCH(bool, failing);
    QFETCH(QString, message);
    QFETCH(bool, copied);
    source();
    // Clearing one of the two lines is enough for the refusal.
    if (!withJobOrders)
        f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET jobOrderLineID = 0 WHERE PreDeclarationLineID = %1")
                            .arg(m_lines[0]));
    // The trigger lets the source's lines alone and rejects a line of any other declaration, so
    // the copy fails at its first line.
    if (failing)
        f->db().exec(QStringLiteral("CREATE TRIGGER fail_copy BEFORE INSERT ON VLQ_PreDeclarationLine "
                                    "WHEN NEW.PreDeclarationID <> %1 BEGIN SELECT RAISE(ABORT, 'x'); END")
                         .arg(m_pd));
    // No id is passed when the window is opened, so the shared dataset has to stand on the source
    // record beforehand.
    Dataset &pd = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    pd.close();
    pd.setSql(QStringLiteral("SELECT * FROM VLQ_PreDeclaration"));
    pd.open();
    QVERIFY(pd.locate(QStringLiteral("PreDeclarationID"), m_pd));
    const int before = f->count(QStringLiteral("VLQ_PreDeclaration"));

    registerPreDeclarationTools();
    // The hand-back is shared state, so it is emptied first; otherwise a result from an earlier
    // data row could pass for this one.
    OnBeyanKopyalaSonucu() = {};
    // open() does not return while the modal window is up. The zero timer fires inside the
    // window's own event loop and does the clicking from there.
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<TfrmOnBeyanKopyala *>(QApplication::activeModalWidget());
        QVERIFY(w);
        w->Edit1->setText(QStringLiteral("NCTS"));
        w->BitBtn1->click();
        // After a refusal or failure the window may stay open. Closing it here lets open() return,
        // so the test does not hang.
        if (w->isVisible())
            w->BitBtn2->click();
    });
    QVERIFY(WindowRegistry::open(PreDeclWindows::Copy, nullptr));
    QCOMPARE(f->shown().value(0), message);
    QCOMPARE(OnBeyanKopyalaSonucu().Kopyalandi, copied);
    // The chosen type is handed back after a successful copy and is empty otherwise, so a caller
    // can rely on Kopyalandi and the type agreeing.
    QCOMPARE(OnBeyanKopyalaSonucu().LocalPreDeclarationType, copied ? QStringLiteral("NCTS") : QString());
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration")), before + (copied ? 1 : 0));
}

// Supplies main() with a QApplication, which the window test needs. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPreDeclCopy)
#include "tst_predeclcopy.moc"
