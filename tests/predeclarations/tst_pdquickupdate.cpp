// The quick update of a pre-declaration's lines: the transaction from the
// opening to the leaving (transfer quantities, saving, closing, the close
// box and their questions), the calculated columns, the expiry-date copy
// with its prefix and date check, the filter of a view and the do-not-merge
// marks of the filtered lines.

#include "core/turkish.h"
#include "predeclarations/formPDQuickUpdate.h"
#include "predeclarations/pdquickupdate.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

using Leave = PDQuickUpdate::Leave;

// Checks the quick update on two levels: PDQuickUpdate alone, and the window TfrmPDQuickUpdate
// driven through its fields and buttons. QtTest pairs a slot with its _data slot by name and runs
// it once per row, with init() before and cleanup() after. Most cases build lines through the
// fixture, open the object or window on m_pd, edit, and read the table back with SQL on the
// fixture's connection. That reading works while the transaction is open too, so a case can look
// at edits before they are saved or rolled back.
class TestPDQuickUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Runs after the test function has returned, also when a compare failed and returned early. By
    // then the local PDQuickUpdate or window is destroyed, so it never outlives the database it
    // works on.
    void cleanup() { f.reset(); }
    void leaving_data();
    void leaving();
    void calculatedColumns_data();
    void calculatedColumns();
    void proposedExpiry_data();
    void proposedExpiry();
    void expiryCopyByPrefix_data();
    void expiryCopyByPrefix();
    void filterAndNoMergeOfTheVisibleView();
    void editsStoreTheColumnsKind_data();
    void editsStoreTheColumnsKind();
    void manyLinesKeepEachTheirOwnValues();

private:
    // Three lines of three invoices AB-1, AC-2, XY-3 (tariffs 8703, 8703, 8708;
    // origins DE, FR, DE) with transfer quantity 3 and quantity 10.
    void threeLines();
    // A column of the lines as texts (NULL as "").
    QStringList column(const QString &c);
    // Held by pointer so that init() can build a new fixture for each function and data row. Rows
    // left by one case can't reach the next.
    std::unique_ptr<PreDeclWindowFixture> f;
    int m_pd = 0;
    // m_lines holds the line ids in order of creation. column() and the window list the lines by
    // that order too, so index i means the same line in all three.
    QList<int> m_lines, m_invoiceLines;
};

void TestPDQuickUpdate::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
}

void TestPDQuickUpdate::threeLines()
{
    // The new id goes into m_pd, which column() uses for its WHERE. Call this before opening the
    // object or window on m_pd.
    m_pd = f->preDeclaration(QStringLiteral("İTHALAT (IM)"), QStringLiteral("4000"));
    const QStringList invoices = {"AB-1", "AC-2", "XY-3"};
    const QStringList tariffs = {"8703", "8703", "8708"};
    const QStringList origins = {"DE", "FR", "DE"};
    m_lines.clear();
    m_invoiceLines.clear();
    for (int i = 0; i < 3; ++i) {
        const int inv = f->invoice(invoices[i], {{"billOfLading", QStringLiteral("PL-%1").arg(i)}});
        m_invoiceLines << f->line(inv, i + 1, {{"delNoteNo", QStringLiteral("IRS-%1").arg(i)}});
        // The third argument 0 leaves the line without a job-order line. KalemSiraNo counts from
        // 1, so the line at index 1 has number 2.
        m_lines << f->pdLine(m_pd, m_invoiceLines.last(), 0,
                             {{"hsCode", tariffs[i]}, {"coo", origins[i]}, {"TransferQuantitiy", 3}, {"KalemSiraNo", i + 1}});
    }
}

QStringList TestPDQuickUpdate::column(const QString &c)
{
    QStringList out;
    // The column name is put into the text because SQL can't bind an identifier; pass only literal
    // column names. The ORDER BY is needed since the callers compare by position. Uncommitted
    // edits are seen as well.
    for (const QVariantMap &r : f->rows(QStringLiteral("SELECT %1 FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %2 "
                                                        "ORDER BY PreDeclarationLineID")
                                             .arg(c)
                                             .arg(m_pd)))
        out << r.value(c).toString();
    return out;
}

void TestPDQuickUpdate::leaving_data()
{
    QTest::addColumn<bool>("change");
    // Held as int, so the enum needs no metatype registration; leaving() casts it back to Leave.
    QTest::addColumn<int>("how");      // Leave
    QTest::addColumn<int>("answer");   // -1: no question; 0 Cancel, 1 OK
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("kept");    // the transfer quantities and the change are stored
    const int save = int(Leave::Save), close = int(Leave::Close), box = int(Leave::CloseBox);
    QTest::newRow("no change, close") << false << close << -1 << "" << true << false;
    QTest::newRow("no change, close box") << false << box << -1 << "" << true << false;
    // Saving asks and stores even when nothing was edited, because the transfer quantities alone
    // go from 3 to 10.
    QTest::newRow("no change, save") << false << save << 1 << PDQuickUpdate::SaveQuestion << true << true;
    QTest::newRow("change, save") << true << save << 1 << PDQuickUpdate::SaveQuestion << true << true;
    // Cancel at the save question doesn't keep the window open: it closes and the edit is dropped.
    QTest::newRow("change, save cancelled") << true << save << 0 << PDQuickUpdate::SaveQuestion << true << false;
    QTest::newRow("change, close") << true << close << 1 << PDQuickUpdate::CloseQuestion << true << false;
    // The one row that stays open. Cancel at the close question means going on with the editing,
    // so leave() returns false and the transaction is still running.
    QTest::newRow("change, close cancelled") << true << close << 0 << PDQuickUpdate::CloseQuestion << false << false;
    // The close box differs from Close: here OK stores the change, and Cancel leaves without
    // storing it. With Close, OK is what discards it.
    QTest::newRow("change, close box") << true << box << 1 << PDQuickUpdate::CloseBoxQuestion << true << true;
    QTest::newRow("change, close box cancelled") << true << box << 0 << PDQuickUpdate::CloseBoxQuestion << true << false;
}

void TestPDQuickUpdate::leaving()
{
    QFETCH(bool, change);
    QFETCH(int, how);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, closes);
    QFETCH(bool, kept);
    threeLines();
    // The answer must be queued before leave() asks. With -1 the queue stays empty, as no question
    // is expected.
    if (answer >= 0)
        f->fx->ports.dialogs->answers.enqueue(answer == 1);
    {
        // The inner block destroys q before the table is read. In the row that stays open, it is
        // this destruction that ends the transaction, and the edit is gone afterwards.
        PDQuickUpdate q(f->db(), m_pd);
        // Constructing the object is enough to begin the transaction; there is no separate call to
        // open it.
        QVERIFY(f->db().inTransaction());
        QCOMPARE(q.rowCount(), 3);
        if (change)
            QVERIFY(q.setValue(1, QStringLiteral("hsCode"), QStringLiteral("8704")));
        QCOMPARE(q.changed(), change);
        QCOMPARE(q.leave(Leave(how)), closes);
        // Compares the whole list of shown messages, so a second question or an unexpected one
        // fails too.
        QCOMPARE(f->shown(), answer >= 0 ? QStringList{question} : QStringList{});
        QCOMPARE(q.inTransaction(), !closes);
    }
    QVERIFY(!f->db().inTransaction());
    // Builds three equal texts. When stored, each line's 3 has become its quantity 10; otherwise
    // all three are still 3.
    QCOMPARE(column(QStringLiteral("TransferQuantitiy")), QStringList(3, kept ? QStringLiteral("10") : QStringLiteral("3")));
    // Only the line at index 1 was edited. It reads 8704 if there was a change and it was kept,
    // and 8703 in the other cases.
    QCOMPARE(column(QStringLiteral("hsCode")).value(1),
             kept && change ? QStringLiteral("8704") : QStringLiteral("8703"));
}

void TestPDQuickUpdate::calculatedColumns_data()
{
    QTest::addColumn<bool>("ownRow");     // a VLQ_IhrBeyan row for the delivery note and part
    QTest::addColumn<bool>("invoiceRow"); // the invoice's exporter declaration
    QTest::addColumn<bool>("partRow");    // the part's master data
    QTest::addColumn<QStringList>("declaration");
    // All three sources exist here, and the following rows take away the strongest one left. This
    // pins the order of precedence: own row, invoice, part. Type, number and date come from the
    // same source.
    QTest::newRow("own row first") << true << true << true << QStringList{"EX", "IB-1", "01.02.2024"};
    QTest::newRow("then the invoice's") << false << true << true << QStringList{"IM", "FB-1", "02.03.2024"};
    QTest::newRow("then the part's") << false << false << true << QStringList{"TR", "MB-1", "03.04.2024"};
    QTest::newRow("none") << false << false << false << QStringList{"", "", ""};
}

void TestPDQuickUpdate::calculatedColumns()
{
    QFETCH(bool, ownRow);
    QFETCH(bool, invoiceRow);
    QFETCH(bool, partRow);
    QFETCH(QStringList, declaration);
    m_pd = f->preDeclaration();
    QVariantMap inv = {{"billOfLading", "34PL99"}};
    if (invoiceRow)
        inv.insert({{"IHRBEYANTIPI", "IM"}, {"IHRBEYANNO", "FB-1"}, {"IHRBEYANTARIHI", QDateTime(QDate(2024, 3, 2), QTime())}});
    // The invoice line has number 4 and the job-order line below has 5, so a mix-up of the two
    // number columns would show.
    const int il = f->line(f->invoice(QStringLiteral("F-7"), inv), 4, {{"itemNo", "PX"}, {"delNoteNo", "IRS-7"}});
    if (ownRow)
        f->insert(QStringLiteral("VLQ_IhrBeyan"), {{"IRSALIYENO", "IRS-7"}, {"PARCANO", "PX"}, {"IHRBEYANTIPI", "EX"},
                                                   {"IHRBEYANNO", "IB-1"},
                                                   {"IHRBEYANTARIHI", QDateTime(QDate(2024, 2, 1), QTime())}});
    if (partRow)
        f->part(QStringLiteral("PX"), {{"IHRBEYANTIPI", "TR"}, {"IHRBEYANNO", "MB-1"},
                                       {"IHRBEYANTARIHI", QDateTime(QDate(2024, 4, 3), QTime())}});
    const int jo = f->jobOrder(QStringLiteral("HVT-7"));
    const int jol = f->jobOrderLine(jo, 5, QStringLiteral("G-F-7"), 4, {{"IPRCertificate", "D-1"}, {"IPRLine", "12.34"}});
    f->pdLine(m_pd, il, jol, {{"Birlestirilmesin", 1}});
    // Created second and therefore row 1: a line with neither invoice line nor job-order line, for
    // the check that the calculated columns stay empty.
    f->pdLine(m_pd, 0, 0, {{"KalemSiraNo", 9}});

    PDQuickUpdate q(f->db(), m_pd);
    QCOMPARE(q.rowCount(), 2);
    const QVariantMap expected = {{"InvoiceLineStr", 4},      {"InvoiceNoStr", "F-7"},     {"invGUIDStr", "G-F-7"},
                                  {"itemNoStr", "PX"},        {"billOfLadingStr", "34PL99"}, {"BirlestirilmesinStr", "X"},
                                  {"jobOrderLineStr", 5},     {"HVTJobOrderIDStr", "HVT-7"}, {"IPRCertificateStr", "D-1"},
                                  {"IPRLineStr", "12.34"},    {"ihrBeyanTipiStr", declaration[0]},
                                  {"ihrBeyanNoStr", declaration[1]}, {"ihrBeyanTarihiStr", declaration[2]}};
    // Compared as texts, so the number 4 and the text "4" count as equal. The key is the failure
    // message and names the column that differs.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(q.value(0, it.key()).toString() == it.value().toString(), qPrintable(it.key()));
    // A line without invoice or job-order line has none of them.
    for (const QString &c : PDQuickUpdate::calculatedColumns())
        QVERIFY2(q.value(1, c).toString().isEmpty(), qPrintable(c));
}

void TestPDQuickUpdate::proposedExpiry_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("proposed");
    QTest::newRow("ordinary day") << QDate(2024, 3, 15) << QDate(2027, 3, 14);
    QTest::newRow("first of the month") << QDate(2023, 3, 1) << QDate(2026, 2, 28);
    // Fixes the order of the steps: three years first, then one day back. 29.02.2024 plus three
    // years is 28.02.2027, as 2027 has no 29 February, and a day less is the 27th. Taking the day
    // off first would give 28.02.2027.
    QTest::newRow("29 February") << QDate(2024, 2, 29) << QDate(2027, 2, 27);
}

void TestPDQuickUpdate::proposedExpiry()
{
    QFETCH(QDate, today);
    QFETCH(QDate, proposed);
    QCOMPARE(PDQuickUpdate::proposedExpiry(today), proposed);
}

void TestPDQuickUpdate::expiryCopyByPrefix_data()
{
    QTest::addColumn<QString>("typed"); // into the prefix field
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<bool>>("dated");
    // The typed "ab" becomes "AB" and matches only AB-1. The next row's "A" matches AB-1 and AC-2,
    // and an empty prefix matches all three.
    QTest::newRow("two characters typed in lower case") << "ab" << "31.12.2027" << PDQuickUpdate::CopyDone
                                                         << QList<bool>{true, false, false};
    QTest::newRow("one character") << "a" << "31.12.2027" << PDQuickUpdate::CopyDone << QList<bool>{true, true, false};
    QTest::newRow("no prefix") << "" << "31.12.2027" << PDQuickUpdate::CopyDone << QList<bool>{true, true, true};
    // Month 13 doesn't exist. The message puts the rejected text before WrongDate, and no line
    // gets a date, although the empty prefix would match them all.
    QTest::newRow("unreadable date") << "" << "31.13.2027"
                                     << QStringLiteral("'31.13.2027' geçerli bir tarih değil\r") + PDQuickUpdate::WrongDate
                                     << QList<bool>{false, false, false};
}

void TestPDQuickUpdate::expiryCopyByPrefix()
{
    QFETCH(QString, typed);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QList<bool>, dated);
    threeLines();
    TfrmPDQuickUpdate w(m_pd);
    w.show();
    // Sends real key events, so the field's own conversion to upper case runs. An empty text sends
    // none.
    QTest::keyClicks(w.EditFaturaBas, typed);
    QCOMPARE(w.EditFaturaBas->text(), TrUpperCase(typed));
    w.EditTarih->setText(date);
    w.BitBtnKopyala->click();
    QCOMPARE(f->shown(), QStringList{message});
    QVERIFY(w.BitBtnKaydet->isEnabled());
    // Read before any saving, inside the open transaction.
    const QStringList stored = column(QStringLiteral("TempStockExpiryDate"));
    // An empty text parses to a null date, which equals QDate(). That is how the undated lines are
    // compared.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Database::parseDateTime(stored[i]).date(), dated[i] ? QDate(2027, 12, 31) : QDate());
}

void TestPDQuickUpdate::filterAndNoMergeOfTheVisibleView()
{
    threeLines();
    TfrmPDQuickUpdate w(m_pd);
    w.show();
    w.RadioGorunum2->setChecked(true);
    QCOMPARE(w.visibleView(), w.cxGrid1DBTableView1);
    // Either condition alone would match two lines: 8703 the first and second, DE the first and
    // third. Only both together leave the first.
    w.EditGtip->setText(QStringLiteral("8703"));
    w.EditMensei->setText(QStringLiteral("DE"));
    w.BitBtnFiltrele->click();
    QCOMPARE(w.cxGrid1DBTableView1->model()->rowCount(), 1);
    // The filter belongs to the visible view; the other view still has all three lines.
    QCOMPARE(w.cxGrid1DBBandedTableView1->model()->rowCount(), 3);
    // Filtering is no edit, so there is nothing to save yet. The marking below is what enables the
    // button.
    QVERIFY(!w.BitBtnKaydet->isEnabled());
    w.BitBtnBirlestirme->click();
    QVERIFY(w.BitBtnKaydet->isEnabled());
    // Only the line passing the filter got 1. The hidden ones keep NULL, which column() gives as
    // "".
    QCOMPARE(column(QStringLiteral("Birlestirilmesin")), (QStringList{"1", "", ""}));
    // The grid's mark and the line's number follow the edit.
    QCOMPARE(w.data().value(0, QStringLiteral("BirlestirilmesinStr")).toString(), QStringLiteral("X"));
    QCOMPARE(w.data().value(1, QStringLiteral("BirlestirilmesinStr")).toString(), QString());
    QCOMPARE(w.data().lineId(2), f->db().scalar("SELECT MAX(PreDeclarationLineID) FROM VLQ_PreDeclarationLine").toInt());
    // An index past the last line gives the id 0 instead of failing.
    QCOMPARE(w.data().lineId(3), 0);
    w.BitBtnTemizle->click();
    QCOMPARE(w.cxGrid1DBTableView1->model()->rowCount(), 3);
    w.BitBtnBirlestir->click();
    // With the filter cleared the button reaches all three lines and writes 0, also where NULL
    // stood before. The grid shows no X for 0.
    QCOMPARE(column(QStringLiteral("Birlestirilmesin")), (QStringList{"0", "0", "0"}));
    QCOMPARE(w.data().value(0, QStringLiteral("BirlestirilmesinStr")).toString(), QString());
    // Saving keeps the marks.
    f->fx->ports.dialogs->answers.enqueue(true);
    w.BitBtnKaydet->click();
    QVERIFY(!f->db().inTransaction());
    QCOMPARE(column(QStringLiteral("Birlestirilmesin")), (QStringList{"0", "0", "0"}));
}

void TestPDQuickUpdate::editsStoreTheColumnsKind_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("stored"); // typeof:value of the second line
    // Turkish notation: the dot groups thousands and the comma is the decimal sign, so "1.234,5"
    // is stored as 1234.5.
    QTest::newRow("number as Turkish text") << "quantity" << QVariant(u"1.234,5"_qs) << true << "real:1234.5";
    QTest::newRow("number as a number") << "quantity" << QVariant(12.25) << true << "real:12.25";
    // The line already holds 10. The double, the int and the text all count as the same value, so
    // nothing is written and the stored type stays integer.
    QTest::newRow("the same number") << "quantity" << QVariant(10.0) << false << "integer:10";
    QTest::newRow("the same number as a whole one") << "quantity" << QVariant(10) << false << "integer:10";
    QTest::newRow("the same number as text") << "quantity" << QVariant(u"10"_qs) << false << "integer:10";
    // A blank text in a number column stores NULL, not 0.
    QTest::newRow("number emptied") << "quantity" << QVariant(u" "_qs) << true << "null:";
    QTest::newRow("line order rounded") << "KalemSiraNo" << QVariant(u"7,4"_qs) << true << "integer:7";
    QTest::newRow("the same line order") << "KalemSiraNo" << QVariant(2) << false << "integer:2";
    QTest::newRow("flag set") << "TSA" << QVariant(true) << true << "integer:1";
    // NULL and 0 are different here: clearing a flag that was never set is a change and writes 0.
    QTest::newRow("flag cleared where none was") << "TSA" << QVariant(false) << true << "integer:0";
    QTest::newRow("date") << "TempStockExpiryDate" << QVariant(QDate(2027, 3, 14)) << true
                          << "text:2027-03-14 00:00:00.000";
    QTest::newRow("date as Turkish text") << "TempStockExpiryDate" << QVariant(u"14.03.2027"_qs) << true
                                          << "text:2027-03-14 00:00:00.000";
    QTest::newRow("text") << "hsCode" << QVariant(u"8704"_qs) << true << "text:8704";
    QTest::newRow("the same text") << "hsCode" << QVariant(u"8703"_qs) << false << "text:8703";
    QTest::newRow("text with Turkish letters") << "numberPlate" << QVariant(u"34 ŞĞÜ 07"_qs) << true
                                               << "text:34 ŞĞÜ 07";
}

void TestPDQuickUpdate::editsStoreTheColumnsKind()
{
    // This local text hides the method column() in the rest of the function, so the stored values
    // are read with scalar() queries.
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, changed);
    QFETCH(QString, stored);
    threeLines();
    PDQuickUpdate q(f->db(), m_pd);
    // Each edit binds the same two places again: the first line's edit comes
    // before, the third line's after.
    QVERIFY(q.setValue(0, QStringLiteral("hsCode"), u"9999"_qs));
    QCOMPARE(q.setValue(1, column, value), changed);
    // True in every row because of the edit to the first line above. Whether the tested edit
    // changed something is told by what setValue() returns.
    QCOMPARE(q.changed(), true);
    QVERIFY(q.setValue(2, QStringLiteral("numberPlate"), u"Ç"_qs));
    // Gives type and value in one text, such as "real:1234.5". IFNULL is needed because joining
    // NULL would make the whole text NULL; an emptied number thus reads "null:".
    const auto read = [&](int line) {
        return f->db()
            .scalar(QStringLiteral("SELECT typeof(%1) || ':' || IFNULL(%1, '') FROM VLQ_PreDeclarationLine "
                                   "WHERE PreDeclarationLineID = ?")
                        .arg(column),
                    {m_lines[line]})
            .toString();
    };
    QCOMPARE(read(1), stored);
    QCOMPARE(f->db().scalar("SELECT hsCode FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID = ?", {m_lines[0]}).toString(),
             u"9999"_qs);
    QCOMPARE(f->db().scalar("SELECT numberPlate FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID = ?", {m_lines[2]})
                 .toString(),
             u"Ç"_qs);
    // Set again, nothing changes.
    QVERIFY(!q.setValue(1, column, value));
    q.rollback();
}

void TestPDQuickUpdate::manyLinesKeepEachTheirOwnValues()
{
    // Enough lines that the window holds them in more than one block of
    // memory; edits at the seams and at the end must land on their own line.
    m_pd = f->preDeclaration(QStringLiteral("İTHALAT (IM)"), QStringLiteral("4000"));
    m_lines.clear();
    // Two full blocks of 64 lines and a third with only two.
    const int n = 130;
    for (int i = 0; i < n; ++i)
        m_lines << f->pdLine(m_pd, 0, 0, {{"KalemSiraNo", i + 1}, {"quantity", i}, {"numberPlate", QStringLiteral("P%1").arg(i)}});
    PDQuickUpdate q(f->db(), m_pd);
    // First line, both sides of the seams at 64 and 128, and the last line, 129.
    const QList<int> edited = {0, 63, 64, 127, 128, n - 1};
    const auto check = [&](bool afterEdits, int added) {
        QCOMPARE(q.rowCount(), n);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(q.lineId(i), m_lines[i]);
            const int want = (afterEdits && edited.contains(i) ? 1000 + i : i) + added;
            QCOMPARE(q.value(i, QStringLiteral("quantity")).toInt(), want);
            QCOMPARE(q.value(i, QStringLiteral("numberPlate")).toString(), QStringLiteral("P%1").arg(i));
        }
        // One past the end: id 0 and an invalid value.
        QCOMPARE(q.lineId(n), 0);
        QVERIFY(!q.value(n, QStringLiteral("quantity")).isValid());
    };
    check(false, 0);
    for (int i : edited)
        QVERIFY(q.setValue(i, QStringLiteral("quantity"), 1000 + i));
    check(true, 0);
    QStringList quantities;
    for (int i = 0; i < n; ++i)
        quantities << QString::number(edited.contains(i) ? 1000 + i : i);
    // The table must agree with what the object holds in memory, before anything is committed.
    QCOMPARE(column(QStringLiteral("quantity")), quantities);
    // Read again inside the transaction: the same lines, once each, as they
    // now are.
    f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET quantity = quantity + 1 WHERE PreDeclarationID = ?"),
                    {m_pd});
    // The UPDATE went past the object, so its memory is out of date until this call. The earlier
    // edits survive, as they are already in the table within the same transaction.
    q.reload();
    check(true, 1);
    q.rollback();
}

// Creates the QApplication that the window cases need. The class with Q_OBJECT is declared in this
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestPDQuickUpdate)
#include "tst_pdquickupdate.moc"
