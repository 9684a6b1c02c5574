// The bulk copy of registration information (the invoice list and its
// status, copying onto the selected invoice's lines or every invoice's under
// the plate rule, twice, deleting by type and number, the refusals and
// texts) and the field copy between lines (the ticked targets, the chosen
// fields, an empty source date, the refusals).

#include "core/datamodule.h"
#include "core/turkish.h"
#include "core/progressthrottle.h"
#include "predeclarations/fieldcopy.h"
#include "predeclarations/formAlanKopyala.h"
#include "predeclarations/formPreDeclarationCopy.h"
#include "predeclarations/registrationcopy.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace RegistrationBulkCopy;

// Exercises two copying tools, one that writes registration rows to many lines at once and one
// that copies expiry date and permit number between lines. threeInvoices() sets up the bulk copy
// tests and fills m_pd and m_lines, while fieldCopy() builds its own three lines. Window tests put
// the answer to a question in the queue before the click that asks it, then compare the recorded
// dialog texts and the table contents. Others call write(), remove(), the text functions and
// OBKID() without a window.
class TestPreDeclCopyTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { f.reset(); }
    void invoiceListAndStatus();
    void bulkCopy_data();
    void bulkCopy();
    void bulkCopyRepaintsSeldom();
    void copyTwiceThenDeleteBoth();
    void refusals_data();
    void refusals();
    void deleteQuestionNamesTheCriteria();
    void obkId_data();
    void obkId();
    void fieldCopy_data();
    void fieldCopy();

private:
    // Invoices F1 (plate 34AB12, two lines), F2 (plate 06XY, one line) and a
    // deleted F3 (one line), all in one pre-declaration.
    void threeInvoices();
    // Counts the registration rows that match a condition; without one it counts the whole table.
    int regs(const QString &where = {});
    std::unique_ptr<PreDeclWindowFixture> f;
    // The declaration under test. It is set by threeInvoices() or by fieldCopy(), so it is stale
    // in a test that calls neither.
    int m_pd = 0;
    // Line ids in insertion order. After threeInvoices() indices 0 and 1 belong to F1, 2 to F2 and
    // 3 to the deleted F3; after fieldCopy() index 0 is the source.
    QList<int> m_lines;
};

void TestPreDeclCopyTools::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
}

// F3 is marked deleted but still has a line in the declaration. That line shows whether a list or
// a bulk write wrongly reaches deleted invoices.
void TestPreDeclCopyTools::threeInvoices()
{
    m_pd = f->preDeclaration();
    const int f1 = f->invoice(QStringLiteral("F1"), {{"billOfLading", "34AB12"}});
    const int f2 = f->invoice(QStringLiteral("F2"), {{"billOfLading", "06XY"}});
    const int f3 = f->invoice(QStringLiteral("F3"), {{"deleted", 1}});
    m_lines = {f->pdLine(m_pd, f->line(f1, 1)), f->pdLine(m_pd, f->line(f1, 2)), f->pdLine(m_pd, f->line(f2, 1)),
               f->pdLine(m_pd, f->line(f3, 1))};
}

int TestPreDeclCopyTools::regs(const QString &where)
{
    return f->count(QStringLiteral("VLQ_RegistrationInfo"), where);
}

// Follows the status column from the first listing, through a deletion made in the same window, to
// the list being read again.
void TestPreDeclCopyTools::invoiceListAndStatus()
{
    threeInvoices();
    // Only F2's line gets a registration row, so the two listed invoices must show different
    // states.
    f->insert(QStringLiteral("VLQ_RegistrationInfo"),
              {{"PreDeclarationLineID", m_lines[2]}, {"registrationType", "SD"}, {"registrationNumber", "OB-9"}});
    TfrmPreDeclarationCopy w(m_pd);
    // Two rows and not three: the deleted F3 is left out.
    QCOMPARE(w.DBGrid1->rowCount(), 2);
    QCOMPARE(w.DBGrid1->item(0, 0)->text(), QStringLiteral("F1"));
    // Column 9 holds the status. "Yok" in red marks an invoice whose lines have no registration
    // row, and "Var" one that has some.
    QCOMPARE(w.DBGrid1->item(0, 9)->text(), QStringLiteral("Yok"));
    QCOMPARE(w.DBGrid1->item(0, 9)->foreground().color(), QColor(Qt::red));
    QCOMPARE(w.DBGrid1->item(1, 9)->text(), QStringLiteral("Var"));
    // The lower grid follows the current invoice. F1 is current after loading and has two lines;
    // moving to the second row brings up the single line of F2.
    QCOMPARE(w.DBGrid2->rowCount(), 2);
    w.DBGrid1->setCurrentCell(1, 0);
    QCOMPARE(w.DBGrid2->rowCount(), 1);
    QCOMPARE(w.DBGrid2->item(0, 3)->text(), QStringLiteral("OB-9"));
    // Deleting it by type and number shows "Yok" once the list is read again.
    w.EditTuru->setText(QStringLiteral("SD"));
    w.EditNo->setText(QStringLiteral("OB-9"));
    // The test dialog takes its answer from this queue, so the answer must be there before the
    // click. True stands for agreeing.
    f->fx->ports.dialogs->answers.enqueue(true);
    w.BitBtn3->click();
    QCOMPARE(f->shown().last(), deleteDone(1));
    QCOMPARE(w.DBGrid1->item(1, 9)->text(), QStringLiteral("Yok"));
    // A pre-declaration without invoices says so.
    TfrmPreDeclarationCopy none(f->preDeclaration());
    QCOMPARE(f->shown().last(), NoInvoices);
    QCOMPARE(none.DBGrid1->rowCount(), 0);
}

// The last column lists line positions from 1 to 4 in the order of m_lines. Position 4, the line
// of the deleted invoice, is expected in no row.
void TestPreDeclCopyTools::bulkCopy_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<int>("fromLine"); // the line list's current row (selected invoice only)
    QTest::addColumn<QList<int>>("written"); // lines 1-4 that got a row
    QTest::newRow("selected invoice") << false << "" << 0 << QList<int>{1, 2};
    QTest::newRow("selected invoice from its second line") << false << "" << 1 << QList<int>{2};
    QTest::newRow("all invoices") << true << "" << 0 << QList<int>{1, 2, 3};
    // The plate is compared with the invoice's billOfLading, which is 06XY for F2 alone.
    QTest::newRow("all invoices of a plate") << true << "06XY" << 0 << QList<int>{3};
    // 06X is the beginning of F2's plate 06XY, and still nothing may be written: the plate has to
    // match in full.
    QTest::newRow("a plate no invoice has") << true << "06X" << 0 << QList<int>{};
}

// Fills in all fields of the window, copies once, and checks which lines got a row and what the
// row holds.
void TestPreDeclCopyTools::bulkCopy()
{
    QFETCH(bool, all);
    QFETCH(QString, plate);
    QFETCH(int, fromLine);
    QFETCH(QList<int>, written);
    threeInvoices();
    TfrmPreDeclarationCopy w(m_pd);
    w.CheckBox1->setChecked(all);
    w.EditPlaka->setText(plate);
    // Has to come after the window is built, since loading fills this grid. In the "all" rows the
    // value stays 0.
    w.DBGrid2->setCurrentCell(fromLine, 0);
    w.EditTuru->setText(QStringLiteral("SD"));
    w.EditNo->setText(QStringLiteral("OB-1"));
    // The text is day, month, year: 05.06.2025 must be stored as 5 June and not as 6 May.
    w.EditTarih->setText(QStringLiteral("05.06.2025"));
    w.EditKalem->setText(QStringLiteral("3"));
    w.EditKap->setText(QStringLiteral("12"));
    w.EditHat->setText(QStringLiteral("K"));
    f->fx->ports.dialogs->answers.enqueue(true);
    w.BitBtn1->click();
    // Exactly two dialogs appear, the question and the result. The result gives the number of rows
    // written, and it is shown even when that number is 0.
    QCOMPARE(f->shown(), (QStringList{copyQuestion(all), copyDone(all, int(written.size()))}));
    // The loop index starts at 0 and the expected positions at 1, hence i + 1. A line must have
    // exactly one row or none.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(regs(QStringLiteral("PreDeclarationLineID = %1").arg(m_lines[i])), written.contains(i + 1) ? 1 : 0);
    if (written.isEmpty())
        return;
    // Every line written gets the same typed values, so looking at the first row is enough.
    const QVariantMap r = f->rows(QStringLiteral("SELECT * FROM VLQ_RegistrationInfo")).value(0);
    QCOMPARE(r.value("registrationType").toString(), QStringLiteral("SD"));
    QCOMPARE(r.value("registrationNumber").toString(), QStringLiteral("OB-1"));
    QCOMPARE(Database::parseDateTime(r.value("registrationDate")).date(), QDate(2025, 6, 5));
    QCOMPARE(r.value("registrationLineNo").toInt(), 3);
    QCOMPARE(r.value("registrationPackageCount").toInt(), 12);
    QCOMPARE(r.value("lineInformation").toString(), QStringLiteral("K"));
}

// Counts how often the progress bar really changes during a bulk copy in which no time passes.
void TestPreDeclCopyTools::bulkCopyRepaintsSeldom()
{
    threeInvoices();
    // A third live invoice is needed so that there is a middle step to leave out. Its line also
    // brings the total to 2 + 1 + 1 = 4 rows.
    const int f4 = f->invoice(QStringLiteral("F4"), {{"billOfLading", "34AB12"}});
    f->pdLine(m_pd, f->line(f4, 1));
    TfrmPreDeclarationCopy w(m_pd);
    w.CheckBox1->setChecked(true);
    w.EditTuru->setText(QStringLiteral("SD"));
    w.EditNo->setText(QStringLiteral("OB-1"));
    f->fx->ports.dialogs->answers.enqueue(true);
    // No 50 ms pass between the three invoices: the bar shows the first and
    // the last, then goes back to 0.
    ProgressThrottle::Ticks still;
    // The spy is attached after the window is built, so changes made while loading are not
    // counted.
    QSignalSpy painted(w.ProgressBar1, &QProgressBar::valueChanged);
    w.BitBtn1->click();
    QCOMPARE(f->shown(), (QStringList{copyQuestion(true), copyDone(true, 4)}));
    QList<int> values;
    for (const QList<QVariant> &v : painted)
        values << v.value(0).toInt();
    // The three invoices stand at 0, 1 and 2. The 1 is missing because the throttle skips the
    // middle step, and the final 0 is the reset.
    QCOMPARE(values, (QList<int>{0, 2, 0}));
}

// Uses the functions behind the window directly. Writing the same values again adds another row,
// and deleting by type and number then takes out both.
void TestPreDeclCopyTools::copyTwiceThenDeleteBoth()
{
    threeInvoices();
    // The third value is the date. A text that cannot be read as a date does not stop the write;
    // the column is stored as NULL.
    const Values v{QStringLiteral("AN"), QStringLiteral("B-7"), QStringLiteral("yanlış"), QString(), QString(), QString()};
    write(f->db(), {m_lines[0]}, v);
    write(f->db(), {m_lines[0]}, v);
    write(f->db(), {m_lines[0]}, {QStringLiteral("AN"), QStringLiteral("B-8")});
    // Two rows come from the unreadable date and one from the write that gave no date, so all
    // three have NULL.
    QCOMPARE(regs(QStringLiteral("registrationDate IS NULL")), 3);
    // Here the fourth value, "2,5", makes the write fail with an exception, and the count on the
    // next statement confirms that no row was left behind.
    QVERIFY_THROWS_EXCEPTION(DbError, write(f->db(), {m_lines[1]}, {QStringLiteral("AN"), QStringLiteral("B-7"), {},
                                                                    QStringLiteral("2,5")}));
    QCOMPARE(regs(), 3);
    const int f1 = f->db().scalar(QStringLiteral("SELECT InvoiceID FROM VLQ_Invoice WHERE InvoiceNo = 'F1'")).toInt();
    // The deletion is limited to the lines of the given invoices and to this type and number. Two
    // rows match B-7, and the row with B-8 stays.
    QCOMPARE(remove(f->db(), m_pd, {f1}, QStringLiteral("AN"), QStringLiteral("B-7")), 2);
    QCOMPARE(regs(), 1);
}

// Type is checked before number: with both empty, as in "delete without type", the message speaks
// of the type.
void TestPreDeclCopyTools::refusals_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy without type") << "" << "B-1" << false
                                       << "HATA: Kopyalama işlemi yapılacak kayıtların türü belirtilmek zorundadır! Devam edilemez.";
    QTest::newRow("copy without number") << "SD" << "" << false
                                         << "HATA: Kopyalama işlemi yapılacak kayıtların belge numarası belirtilmek "
                                            "zorundadır! Devam edilemez.";
    QTest::newRow("delete without type") << "" << "" << true
                                         << "HATA: Silme işlemi yapılacak kayıtların türü belirtilmek zorundadır! Devam edilemez.";
    QTest::newRow("delete without number") << "SD" << "" << true
                                           << "HATA: Silme işlemi yapılacak kayıtların belge numarası belirtilmek "
                                              "zorundadır! Devam edilemez.";
}

// Presses the copy or the delete button with a required field missing. No answer is queued,
// because the refusal must come before any question.
void TestPreDeclCopyTools::refusals()
{
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(bool, deleting);
    QFETCH(QString, message);
    threeInvoices();
    TfrmPreDeclarationCopy w(m_pd);
    w.EditTuru->setText(type);
    w.EditNo->setText(number);
    (deleting ? w.BitBtn3 : w.BitBtn1)->click();
    // A list of exactly one message also shows that the question was not asked.
    QCOMPARE(f->shown(), QStringList{message});
    QCOMPARE(regs(), 0);
}

// Pins the exact wording of the delete question. The carriage returns are part of the text and
// separate the lines in the dialog.
void TestPreDeclCopyTools::deleteQuestionNamesTheCriteria()
{
    QCOMPARE(deleteQuestion(deleteCriteria(false, QStringLiteral("F1"), QStringLiteral("34AB12"), QStringLiteral("SD"),
                                           QStringLiteral("OB-1"))),
             QStringLiteral("Ön beyanname kalemlerinden belirtilmiş olan kriterlere uygun \"Registration Info\" bilgileri "
                            "silinecektir.\r Onaylıyor musunuz?\r\rKriterler:Sadece F1 nolu faturalara ait ön beyanname "
                            "kalemlerinden ve \r34AB12 nolu plakaya sahip fatura kalemlerinden ve \rTürü SD olan "
                            "Registration Info kayıtlarından ve \rbelge numarası OB-1 olan Registration Info "
                            "kayıtlarından\rsilme yapılacaktır."));
    // A plate made up of spaces counts as no plate, so its clause disappears. With "all" set, the
    // invoice number F1 is not mentioned either, although it is passed in.
    QCOMPARE(deleteCriteria(true, QStringLiteral("F1"), QStringLiteral("  "), QStringLiteral("SD"), QStringLiteral("1")),
             QStringLiteral("Tüm ön beyanname kalemlerinden ve \rTürü SD olan Registration Info kayıtlarından ve \rbelge "
                            "numarası 1 olan Registration Info kayıtlarından"));
}

// The id is the number between an opening and a closing bracket at the start of the item text. A
// missing bracket, an empty pair or an empty text gives 0.
void TestPreDeclCopyTools::obkId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::newRow("item") << "(125)-HVT-1,2,F1,3,P-1" << 125;
    QTest::newRow("no bracket") << "(125-HVT" << 0;
    QTest::newRow("nothing between") << "()-x" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestPreDeclCopyTools::obkId()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QCOMPARE(FieldCopy::OBKID(text), id);
}

// The source holds 31.01.2026 and IZN-1, and the targets hold 01.01.2025 with ESKI-2 and ESKI-3.
// The last column shows what each target must contain afterwards.
void TestPreDeclCopyTools::fieldCopy_data()
{
    QTest::addColumn<bool>("sourceDated");
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QList<int>>("untick"); // target items to clear (0-based)
    QTest::addColumn<QString>("message");  // the last one shown
    QTest::addColumn<QStringList>("after"); // lines 2 and 3: "date|number"
    QTest::newRow("both fields onto both")
        << true << true << true << QList<int>{} << FieldCopy::done(2) << QStringList{"31.01.2026|IZN-1", "31.01.2026|IZN-1"};
    // Fields that are not ticked must stay as they were, so both targets keep their own permit
    // numbers.
    QTest::newRow("date only keeps the numbers")
        << true << true << false << QList<int>{} << FieldCopy::done(2) << QStringList{"31.01.2026|ESKI-2", "31.01.2026|ESKI-3"};
    // An empty source date is copied like any other value and clears the target. The second target
    // is unticked and keeps its date.
    QTest::newRow("undated source empties the dates")
        << false << true << false << QList<int>{1} << FieldCopy::done(1) << QStringList{"|ESKI-2", "01.01.2025|ESKI-3"};
    // Both refusals leave the targets as they were. Here no field is ticked; in the next row it is
    // the targets that are missing.
    QTest::newRow("no field") << true << false << false << QList<int>{} << FieldCopy::NoField
                              << QStringList{"01.01.2025|ESKI-2", "01.01.2025|ESKI-3"};
    QTest::newRow("no line ticked") << true << true << true << QList<int>{0, 1} << FieldCopy::NoTarget
                                    << QStringList{"01.01.2025|ESKI-2", "01.01.2025|ESKI-3"};
}

// Copies from the first of three lines to the others through the window, then reads the two
// targets back from the table.
void TestPreDeclCopyTools::fieldCopy()
{
    QFETCH(bool, sourceDated);
    QFETCH(bool, date);
    QFETCH(bool, number);
    QFETCH(QList<int>, untick);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    m_pd = f->preDeclaration();
    const QDateTime old(QDate(2025, 1, 1), QTime(0, 0));
    m_lines = {f->pdLine(m_pd, 0, 0, {{"KalemSiraNo", 1}, {"TempStockExpiryNumber", "IZN-1"},
                                      {"TempStockExpiryDate", sourceDated ? QVariant(QDateTime(QDate(2026, 1, 31), QTime()))
                                                                          : QVariant()}}),
               f->pdLine(m_pd, 0, 0, {{"KalemSiraNo", 2}, {"TempStockExpiryNumber", "ESKI-2"}, {"TempStockExpiryDate", old}}),
               f->pdLine(m_pd, 0, 0, {{"KalemSiraNo", 3}, {"TempStockExpiryNumber", "ESKI-3"}, {"TempStockExpiryDate", old}})};
    Dataset &l = f->lines(m_pd);
    // The window takes the dataset's current record as the source, so the dataset has to be
    // positioned before the window is made.
    QVERIFY(l.locate(QStringLiteral("PreDeclarationLineID"), m_lines[0]));
    TfrmAlanKopyala w(l, m_pd);
    QCOMPARE(w.BitBtnHepsi->text(), QStringLiteral("+ &Hepsini Seç"));
    QCOMPARE(w.BitBtnHicbiri->text(), QStringLiteral("- H&epsini Kaldır"));
    // Three lines exist but two are offered, because the source is not a target of itself.
    QCOMPARE(w.CheckListBox1->count(), 2);
    // The item text begins with the line id in brackets, the form that OBKID() turns back into an
    // id.
    QVERIFY(w.CheckListBox1->item(0)->text().startsWith(QStringLiteral("(%1)-").arg(m_lines[1])));
    QCOMPARE(w.EditSureSonu->text(), sourceDated ? QStringLiteral("31.01.2026") : QString());
    w.CheckBoxSureSonu->setChecked(date);
    w.CheckBoxIzinNo->setChecked(number);
    // Targets are ticked from the start, so the test just clears the ones that should be left out.
    for (int i : untick)
        w.CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    // The two refusals come before the question. An answer queued for them would remain unused.
    const bool asks = message != FieldCopy::NoField && message != FieldCopy::NoTarget;
    if (asks)
        f->fx->ports.dialogs->answers.enqueue(true);
    w.BitBtn5->click();
    QCOMPARE(f->shown().last(), message);
    // The question names the source id and the number of ticked targets: with one of the two
    // cleared, 2 - 1 = 1.
    if (asks)
        QCOMPARE(f->shown().first(), FieldCopy::question(m_lines[0], 2 - int(untick.size())));
    QStringList got;
    for (int i : {1, 2}) {
        const QVariantMap r = f->rows(QStringLiteral("SELECT TempStockExpiryDate, TempStockExpiryNumber FROM "
                                                     "VLQ_PreDeclarationLine WHERE PreDeclarationLineID = %1")
                                          .arg(m_lines[i]))
                                  .value(0);
        const QDateTime d = Database::parseDateTime(r.value("TempStockExpiryDate"));
        // A NULL date is written as an empty text before the bar, giving "|ESKI-2" for the undated
        // case.
        got << (d.isValid() ? TrFormat::date(d.date()) : QString()) + u'|' + r.value("TempStockExpiryNumber").toString();
    }
    QCOMPARE(got, after);
    // The caller's dataset must still stand on the source record after the copy, even though other
    // lines were updated.
    QCOMPARE(l.integer(QStringLiteral("PreDeclarationLineID")), m_lines[0]);
}

// As the grids, check boxes and buttons are real widgets, the generated main() has to create a
// QApplication.
QTEST_MAIN(TestPreDeclCopyTools)
#include "tst_predeclcopytools.moc"
