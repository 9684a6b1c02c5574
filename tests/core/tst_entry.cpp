/*
 * Runs the entry widgets against a fixture database and checks both what the screen shows and what
 * the tables hold. Most tests build a dialog or list on a DM1 query, drive it by typed keys,
 * clicks or direct calls, and then read the row back with SQL. Questions and error messages go to
 * a recording dialog port, where a test queues its yes or no answers beforehand and reads the
 * texts afterwards. Lookup pickers and modal windows are replaced by callbacks, so no test waits
 * for a user. Each test starts with a new fixture and leaves no callback behind.
 */
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/entrydialog.h"
#include "core/entry/radiogroup.h"
#include "core/entry/recorddialog.h"
#include "core/money.h"
#include "tests/support/fixturedb.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Types text as key presses carrying each character.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // A newline is sent as Return with no text, while other characters go as an unknown key
        // whose text is the character. Widgets insert the text, so letters such as ı or Ğ need no
        // key code of their own.
        const int k = c == u'\n' ? Qt::Key_Return : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, c == u'\n' ? QString() : QString(c));
        // sendEvent delivers at once, so the widget has handled each key before the next one and
        // callers can check the result without running an event loop.
        QApplication::sendEvent(w, &press);
    }
}

// Reads one column of one row straight from the database, past the dataset, so a test sees what
// was really written. Table and column names cannot be bound as SQL parameters and are put into
// the text; only the id is bound.
QString stored(Database &db, const QString &table, const QString &column, const QString &key, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {id}).toString();
}
} // namespace

// Qt Test runs each private slot as a test, calling init() before it and cleanup() after it, and
// does so again for each data row. A slot ending in _data only supplies the rows for the slot of
// the same name.
class TestEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void binderStoresEachKind_data();
    void binderStoresEachKind();
    void binderShowsStoredForms();
    void invalidTextRefusesSave();
    void binderShowsRowAfterReopenAndTyping();
    void saveStaysInEditAndCloseCancels();
    void childListRebuildsForParent();
    void childListDeleteAndRestore();
    void childListHooks();
    void childListBoxTabsAsLaidOut();
    void listWithoutSoftDeleteRemovesRows();
    void readOnlyViewOpensRowsAsView();
    void codeBoxPicksAndLooksUpNames();
    void codeBoxTypesCodesInLatinCapitals_data();
    void codeBoxTypesCodesInLatinCapitals();
    void modalRunnerDrivesWindows();
    void recordDialogAppendsSavesAndViews();

private:
    int addInvoice(const QString &no);
    std::unique_ptr<FixtureDb> fx;
    // Each definition the stub picker was called with, in order; emptied by init().
    QList<PickDefinition> m_asked;
    // The code the stub picker returns. While it is empty the picker hands back the code it was
    // started with, which stands for a user who chose nothing. init() does not reset it, so a test
    // that sets it has to empty it again.
    QString m_pickAnswer;
};

void TestEntry::init()
{
    fx = std::make_unique<FixtureDb>();
    m_asked.clear();
    // The lambda holds this test object and reads m_pickAnswer at the time of the call, so a test
    // may change the answer between two picks.
    CodeBox::setPicker([this](const PickDefinition &s, const QString &start) {
        m_asked << s;
        return m_pickAnswer.isEmpty() ? start : m_pickAnswer;
    });
}

void TestEntry::cleanup()
{
    // Both callbacks are set on the class, not on one widget, and would outlive the test. The
    // modal runner in particular refers to a local list of its test, which is gone once that test
    // returns.
    CodeBox::setPicker({});
    EntryDialog::setModalRunner({});
    // Released here so that the old fixture is gone before init() builds the next one; the
    // assignment there would otherwise construct the new one while the old still lives.
    fx.reset();
}

// A list's box reads top to bottom: its buttons, its show-deleted box, then
// its grid; a box built after another follows it.
void TestEntry::childListBoxTabsAsLaidOut()
{
    QWidget w;
    auto *l = new QVBoxLayout(&w);
    auto *header = new QLineEdit(&w);
    l->addWidget(header);
    ChildList lines(DM1->query("AQVLQ_InvoiceLine"), {"VLQ_InvoiceLine", "InvoiceID", "", {{"line_No"}}}, "DBGrid1", &w);
    ChildList partners(DM1->query("AQVLQ_Partners"), {"VLQ_Partners", "InvoiceID", "", {{"addrName"}}}, "DBGrid4", &w);
    // The partners box is built first although its list was created second, so the expected order
    // can only come from the makeBox() calls and the layout, not from the order of the ChildList
    // objects.
    const ChildListBox p = partners.makeBox(&w, {"Muhattaplar", "BitBtn10", "BitBtn11", "BitBtn12", "CheckBox10"});
    const ChildListBox n = lines.makeBox(&w, {"Fatura Kalemleri", "BitBtn19", "BitBtn20", "BitBtn21", "CheckBox19"});
    l->addWidget(p.group);
    l->addWidget(n.group);
    const QList<QWidget *> laidOut = {header,        p.newButton,   p.updateButton, p.deleteButton, p.showDeleted,
                                      partners.grid(), n.newButton, n.updateButton, n.deleteButton, n.showDeleted,
                                      lines.grid()};
    QStringList chain;
    QWidget *c = &w;
    // The focus chain is a ring, so the walk ends when it comes back to the window. It also passes
    // through widgets that are of no interest here, which the contains() test leaves out.
    while ((c = c->nextInFocusChain()) != &w) {
        if (laidOut.contains(c))
            chain << c->objectName();
    }
    QStringList expected;
    for (QWidget *x : laidOut)
        expected << x->objectName();
    // Names are compared rather than pointers so that a failure prints a readable list. The header
    // has no object name and stands as an empty string in both lists.
    QCOMPARE(chain, expected);
}

// Adds a live invoice directly by SQL and returns its new InvoiceID, which the tests use as the
// parent key. The GUID is made from the number, so "A1" gets "G-A1".
int TestEntry::addInvoice(const QString &no)
{
    return int(fx->db().insert(QStringLiteral("INSERT INTO VLQ_Invoice (invGUID, InvoiceNo, deleted) VALUES (?, ?, 0)"),
                               {QString(QStringLiteral("G-") + no), no}));
}

// The meaning of "typed" depends on the kind: key presses for edits and memos, "1" or "0" for
// check boxes, and the button's index for the radio group. "expected" is the column's text as read
// back from the database. Kind and options travel as int and are cast back in the test.
void TestEntry::binderStoresEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text upper-cased while typed") << int(EntryBinder::Text) << int(EntryBinder::Upper) << "InvoiceNo"
                                                  << "fat-ıi çğ" << "FAT-Iİ ÇĞ";
    QTest::newRow("text as typed") << int(EntryBinder::Text) << 0 << "incotermDesc" << "Mersin" << "Mersin";
    QTest::newRow("memo enter is a blank") << int(EntryBinder::Memo) << int(EntryBinder::EnterAsBlank)
                                           << "PALLETREFERENCE" << "a\nb" << "a b";
    // The dot groups thousands and the comma starts the decimals, so 1.234,5 is stored as 1234.5.
    QTest::newRow("grouped number") << int(EntryBinder::Number) << 0 << "totAmount" << "1.234,5" << "1234.5";
    QTest::newRow("number four decimals") << int(EntryBinder::Number) << 0 << "gWeight" << "0,1255" << "0.1255";
    QTest::newRow("integer") << int(EntryBinder::Integer) << 0 << "numberOfPackages" << "12" << "12";
    QTest::newRow("date") << int(EntryBinder::Date) << 0 << "InvoiceDate" << "05.03.2024"
                          << "2024-03-05 00:00:00.000";
    // Seconds may be left out when typing; they are stored as zero.
    QTest::newRow("date and time") << int(EntryBinder::DateTime) << 0 << "pBFtpsApprovalDate" << "05.03.2024 14:07"
                                   << "2024-03-05 14:07:00.000";
    QTest::newRow("flag ticked") << int(EntryBinder::Flag) << 0 << "focFlag" << "1" << "1";
    QTest::newRow("flag cleared") << int(EntryBinder::Flag) << 0 << "manuelInvoice" << "0" << "0";
    QTest::newRow("bit ticked") << int(EntryBinder::Bit) << 0 << "fromCustomer" << "1" << "1";
    // Index 1 is the second button, so the second entry of the value list, EX, is stored and not
    // the caption.
    QTest::newRow("radio value") << int(EntryBinder::Choice) << 0 << "InvoiceType" << "1" << "EX";
}

// Binds one control of the given kind to one column, enters the value as a user would, saves, and
// compares the column in the database.
void TestEntry::binderStoresEachKind()
{
    QFETCH(int, kind);
    QFETCH(int, options);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    EntryDialog d(DM1->query("AQVLQ_Invoice"));
    EntryBinder &b = d.binder();
    QWidget *w = nullptr;
    const auto k = EntryBinder::Kind(kind);
    if (k == EntryBinder::Memo)
        w = b.memo(&d, "DBMemo1", field, EntryBinder::Options(options));
    else if (k == EntryBinder::Flag || k == EntryBinder::Bit)
        w = b.checkBox(&d, "DBCheckBox1", "x", field, k);
    else if (k == EntryBinder::Choice)
        w = b.radioGroup(&d, "DBRadioGroup1", "Fatura Tipi", {"IM - İthalat Faturası", "EX - İhracat Faturası"},
                         {"IM", "EX"}, field);
    else
        w = b.lineEdit(&d, "DBEdit1", field, k, EntryBinder::Options(options));
    d.beginRecord(true, {{"invGUID", "GUID-1"}, {"deleted", 0}});
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
        // Set to the opposite first, because a check box signals only a real change. Without this,
        // clearing a box that is already clear would do nothing and the "0" row would prove
        // nothing.
        c->setChecked(!(typed == u"1"));
        c->setChecked(typed == u"1");
    } else if (auto *g = qobject_cast<RadioGroup *>(w)) {
        auto buttons = g->findChildren<QAbstractButton *>();
        buttons.at(typed.toInt())->click();
    } else {
        // The focus is moved to the control before typing, as it would be for a user.
        w->setFocus();
        type(w, typed);
    }
    QVERIFY(d.saveRecord());
    QCOMPARE(d.dataset().state(), Dataset::State::Edit);
    // The id is read from the dataset after the save, so this also checks that the key given by
    // the database came back into the row.
    const qint64 id = d.dataset().field("InvoiceID").toLongLong();
    QVERIFY(id > 0);
    QString got = stored(fx->db(), "VLQ_Invoice", field, "InvoiceID", id);
    // Brings the number to one form whatever scale the column has: four decimals, then trailing
    // zeros and a bare point are cut. 1234.5 becomes 1234.5000 and then 1234.5 again.
    if (k == EntryBinder::Number)
        got = Money::fromVariant(got).toString(4).remove(QRegularExpression("0+$")).remove(QRegularExpression("\\.$"));
    QCOMPARE(got, expected);
    QVERIFY(fx->ports.dialogs->shown.isEmpty());
}

// The reverse of the storing test: values are put in by SQL and the boxes must show them in the
// Turkish form. Numbers show no thousands separator, so 1234.5 reads 1234,5 although 1.234,5 is
// accepted when typed.
void TestEntry::binderShowsStoredForms()
{
    const int id = addInvoice("A1");
    fx->db().execute("UPDATE VLQ_Invoice SET totAmount = 1234.5, InvoiceDate = ?, numberOfPackages = 3, focFlag = '1', "
                     "InvoiceType = 'EX', messageTime = ? WHERE InvoiceID = ?",
                     {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)), id});
    Dataset &ds = DM1->query("AQVLQ_Invoice");
    // The query has to stand on the row before beginRecord(false), which edits the current row
    // instead of adding one.
    ds.open();
    EntryDialog d(ds);
    auto *amount = d.binder().lineEdit(&d, "DBEdit1", "totAmount", EntryBinder::Number);
    auto *date = d.binder().lineEdit(&d, "DBEdit2", "InvoiceDate", EntryBinder::Date);
    auto *arrived = d.binder().lineEdit(&d, "DBEdit3", "messageTime", EntryBinder::DateTime);
    auto *packages = d.binder().lineEdit(&d, "DBEdit4", "numberOfPackages", EntryBinder::Integer);
    auto *foc = d.binder().checkBox(&d, "DBCheckBox1", "Bedelsiz", "focFlag");
    auto *type = d.binder().radioGroup(&d, "DBRadioGroup1", "", {"IM", "EX"}, {"IM", "EX"}, "InvoiceType");
    d.beginRecord(false);
    QCOMPARE(amount->text(), "1234,5");
    QCOMPARE(date->text(), "05.03.2024");
    // The stored seconds are shown here, 09:05:07, though they may be left out when typing.
    QCOMPARE(arrived->text(), "05.03.2024 09:05:07");
    QCOMPARE(packages->text(), "3");
    QVERIFY(foc->isChecked());
    QCOMPARE(type->itemIndex(), 1);
    // Loading wrote nothing: closing leaves the row as it was.
    d.reject();
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(stored(fx->db(), "VLQ_Invoice", "focFlag", "InvoiceID", id), "1");
}

// A refused save must write nothing and leave the dataset in Insert, so that the user can correct
// the box and save the same record again.
void TestEntry::invalidTextRefusesSave()
{
    EntryDialog d(DM1->query("AQVLQ_Invoice"));
    auto *amount = d.binder().lineEdit(&d, "DBEdit1", "totAmount", EntryBinder::Number);
    auto *date = d.binder().lineEdit(&d, "DBEdit2", "InvoiceDate", EntryBinder::Date);
    d.beginRecord(true, {{"invGUID", "G"}});
    amount->setText("12,3a");
    QVERIFY(!d.saveRecord());
    QCOMPARE(fx->ports.dialogs->last(), "'12,3a' geçerli bir sayı değildir.");
    QCOMPARE(d.dataset().state(), Dataset::State::Insert);
    // The number is put right before the date is spoilt, so the next refusal can only come from
    // the date. 31.02.2024 has the right shape but is no day in the calendar.
    amount->setText("12,3");
    date->setText("31.02.2024");
    QVERIFY(!d.saveRecord());
    QCOMPARE(fx->ports.dialogs->last(), "'31.02.2024' geçerli bir tarih değildir.");
    QCOMPARE(fx->db().scalar("SELECT COUNT(*) FROM VLQ_Invoice").toInt(), 0);
    // An empty date is valid and is stored as NULL, not refused.
    date->clear();
    QVERIFY(d.saveRecord());
    QCOMPARE(fx->db().scalar("SELECT COUNT(*) FROM VLQ_Invoice WHERE InvoiceDate IS NULL").toInt(), 1);
}

// The boxes follow the row's columns when the list is opened again with
// other columns, and a box typed over shows the row's value again at load.
void TestEntry::binderShowsRowAfterReopenAndTyping()
{
    const int a = addInvoice("A1");
    const int b = addInvoice("B2");
    fx->db().execute("UPDATE VLQ_Invoice SET totAmount = 12.5, InvoiceDate = ?, focFlag = '1' WHERE InvoiceID = ?",
                     {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), a});
    fx->db().execute("UPDATE VLQ_Invoice SET totAmount = 7, focFlag = '0' WHERE InvoiceID = ?", {b});
    // Uses its own dataset rather than a shared DM1 query, because the test replaces the SQL and
    // with it the set of columns.
    Dataset ds(fx->db(), "Fatura",
               QStringLiteral("SELECT InvoiceID, InvoiceNo, totAmount, InvoiceDate, focFlag FROM VLQ_Invoice WHERE InvoiceID = %1").arg(a));
    ds.open();
    EntryDialog d(ds);
    auto *no = d.binder().lineEdit(&d, "DBEdit1", "InvoiceNo");
    auto *amount = d.binder().lineEdit(&d, "DBEdit2", "totAmount", EntryBinder::Number);
    auto *date = d.binder().lineEdit(&d, "DBEdit3", "InvoiceDate", EntryBinder::Date);
    auto *foc = d.binder().checkBox(&d, "DBCheckBox1", "Bedelsiz", "focFlag");
    d.binder().load();
    QCOMPARE(no->text(), "A1");
    QCOMPARE(amount->text(), "12,5");
    QCOMPARE(date->text(), "05.03.2024");
    QVERIFY(foc->isChecked());

    amount->setText("12,5x"); // no number: the row keeps its value
    // setText() alone leaves the cursor at the end, so the 0 checked below can only come from
    // load().
    amount->setCursorPosition(3);
    d.binder().load();
    QCOMPARE(amount->text(), "12,5");
    QCOMPARE(amount->cursorPosition(), 0);

    // Same columns in another order and another row. InvoiceNo moves from second to fourth place,
    // so a box that remembered a column by its old position would show a wrong value. B2 has no
    // date and a cleared flag, so the old date and tick must go as well.
    ds.setSql(QStringLiteral("SELECT InvoiceDate, focFlag, totAmount, InvoiceNo, InvoiceID FROM VLQ_Invoice WHERE InvoiceID = %1").arg(b));
    ds.open();
    d.binder().load();
    QCOMPARE(no->text(), "B2");
    QCOMPARE(amount->text(), "7");
    QCOMPARE(date->text(), "");
    QVERIFY(!foc->isChecked());

    // Now three of the bound columns are missing from the result. Their boxes must turn empty or
    // unticked instead of keeping what they last showed.
    ds.setSql(QStringLiteral("SELECT InvoiceID, InvoiceNo FROM VLQ_Invoice WHERE InvoiceID = %1").arg(a));
    ds.open();
    d.binder().load();
    QCOMPARE(no->text(), "A1");
    QCOMPARE(amount->text(), "");
    QVERIFY(!foc->isChecked());
    // With the dataset closed, load() empties the boxes.
    ds.close();
    d.binder().load();
    QCOMPARE(no->text(), "");
}

// The first save inserts, and the record then counts as existing, so the second save updates the
// same row and the table still holds one invoice. Closing drops only what was typed after the last
// save, here F3.
void TestEntry::saveStaysInEditAndCloseCancels()
{
    EntryDialog d(DM1->query("AQVLQ_Invoice"));
    auto *no = d.binder().lineEdit(&d, "DBEdit1", "InvoiceNo");
    d.beginRecord(true, {{"invGUID", "G"}, {"InvoiceType", "IM"}});
    QVERIFY(d.recordIsNew());
    no->setText("F1");
    QVERIFY(d.saveRecord());
    QVERIFY(!d.recordIsNew());
    const int id = d.dataset().integer("InvoiceID");
    no->setText("F2");
    QVERIFY(d.saveRecord());
    no->setText("F3 not saved");
    d.reject();
    QCOMPARE(d.dataset().state(), Dataset::State::Browse);
    QCOMPARE(d.dataset().text("InvoiceNo"), "F2");
    QCOMPARE(stored(fx->db(), "VLQ_Invoice", "InvoiceNo", "InvoiceID", id), "F2");
    QCOMPARE(fx->db().scalar("SELECT COUNT(*) FROM VLQ_Invoice").toInt(), 1);
    QVERIFY(fx->ports.dialogs->shown.isEmpty());

    // A new row closed before its first save leaves nothing.
    EntryDialog e(DM1->query("AQVLQ_Invoice"));
    e.beginRecord(true, {{"invGUID", "H"}});
    e.reject();
    QCOMPARE(fx->db().scalar("SELECT COUNT(*) FROM VLQ_Invoice").toInt(), 1);
}

void TestEntry::childListRebuildsForParent()
{
    const ChildList::Definition definition{"VLQ_Partners", "InvoiceID", "deleted", {{"addrName"}, {"deleted"}}};
    // The filter names NULL separately because in SQL "deleted <> 1" is not true for NULL, and
    // such rows count as live. Asking for deleted rows leaves the filter out, and an empty order
    // column leaves out ORDER BY, as the next check shows.
    QCOMPARE(ChildList::statement(definition, 7, false),
             "SELECT * FROM VLQ_Partners WITH(NOLOCK) WHERE InvoiceID = 7 AND ((deleted <> 1) or (deleted is null)) "
             "ORDER BY deleted");
    QCOMPARE(ChildList::statement({"VLQ_X", "XID", "", {}}, 0, true), "SELECT * FROM VLQ_X WITH(NOLOCK) WHERE XID = 0");

    const int a = addInvoice("A"), b = addInvoice("B");
    // Invoice a gets a live partner, a deleted one and one whose mark is NULL; b gets one live
    // partner. So a lists two rows normally and three with the deleted ones.
    for (const auto &[inv, name, del] : {std::tuple{a, "P1", QVariant(0)}, std::tuple{a, "P2", QVariant(1)},
                                         std::tuple{a, "P3", QVariant()}, std::tuple{b, "Q1", QVariant(0)}})
        fx->db().insert("INSERT INTO VLQ_Partners (InvoiceID, addrName, deleted) VALUES (?, ?, ?)", {inv, name, del});
    // Declared before its child widgets and so destroyed after them. In the other order the window
    // would delete children that live on the stack.
    QWidget w;
    ChildList list(DM1->query("AQVLQ_Partners"), definition, "DBGrid1", &w);
    QCheckBox box("Silinenleri de göster", &w);
    QLabel count(&w);
    QPushButton n("Yeni", &w), u("Güncelle", &w), del("Sil", &w);
    list.setButtons(&n, &u, &del);
    list.setShowDeletedBox(&box);
    list.setCountLabel(&count);
    // Until a parent is given, neither the buttons nor the grid can be used.
    QVERIFY(!n.isEnabled() && !u.isEnabled() && !del.isEnabled());
    QVERIFY(!list.grid()->isEnabled());

    list.open(true, a);
    QCOMPARE(list.dataset().recordCount(), 2);
    QCOMPARE(count.text(), "2");
    QVERIFY(list.grid()->isEnabled());
    QVERIFY(n.isEnabled() && u.isEnabled() && del.isEnabled());
    // Ticking the box runs the query again by itself; no new open() is needed.
    box.setChecked(true);
    QCOMPARE(list.dataset().recordCount(), 3);
    list.open(true, b);
    QCOMPARE(list.dataset().recordCount(), 1);
    QCOMPARE(list.dataset().text("addrName"), "Q1");
    // A parent without rows still allows New, but Update and Delete have no row to work on.
    list.open(true, 999);
    QVERIFY(n.isEnabled() && !u.isEnabled() && !del.isEnabled());
    // open(false) is the state without a parent: even New is disabled.
    list.open(false);
    QVERIFY(!n.isEnabled() && !list.grid()->isEnabled());
}

// Follows one partner through restore and renewed deletion. The mark is only a column value, so
// both rows are still in the table at the end.
void TestEntry::childListDeleteAndRestore()
{
    const int a = addInvoice("A");
    fx->db().insert("INSERT INTO VLQ_Partners (InvoiceID, addrName, deleted) VALUES (?, 'P1', 0)", {a});
    const int p2 = int(fx->db().insert("INSERT INTO VLQ_Partners (InvoiceID, addrName, deleted) VALUES (?, 'P2', 1)", {a}));
    QWidget w;
    // The list is ordered by the deleted mark, so live P1 is row 0 and deleted P2 is row 1, the
    // row selected below.
    ChildList list(DM1->query("AQVLQ_Partners"), {"VLQ_Partners", "InvoiceID", "deleted", {{"addrName"}}}, "DBGrid1", &w);
    QCheckBox box(&w);
    QPushButton n(&w), u("Güncelle", &w), del(&w);
    list.setButtons(&n, &u, &del);
    list.setShowDeletedBox(&box);
    int opened = 0;
    // One number tells both calls apart: a new row adds 100 and an edited row adds 1, so the final
    // 101 means exactly one of each.
    list.openRow = [&](bool isNew) { opened += isNew ? 100 : 1; };
    box.setChecked(true);
    list.open(true, a);

    // The grid and the query keep one current row.
    list.grid()->selectRow(1);
    QCOMPARE(list.dataset().integer("PartnersID"), p2);
    QCOMPARE(del.text(), "Geri Al");
    QVERIFY(!u.isEnabled());
    // Update on a deleted row offers the restore; Cancel keeps it deleted.
    fx->ports.dialogs->answers.enqueue(false);
    // Called directly, since the Update button is disabled on a deleted row. The queued false
    // answers the question it raises.
    list.updateRow();
    QCOMPARE(fx->ports.dialogs->last(), "Gerimi almak istiyor sunuz ?");
    QCOMPARE(stored(fx->db(), "VLQ_Partners", "deleted", "PartnersID", p2), "1");
    QCOMPARE(opened, 0);
    fx->ports.dialogs->answers.enqueue(true);
    list.grid()->selectRow(1);
    list.deleteOrRestore();
    QCOMPARE(stored(fx->db(), "VLQ_Partners", "deleted", "PartnersID", p2), "0");
    // The list was rebuilt; the same row is soft-deleted again.
    QVERIFY(list.dataset().locate("PartnersID", p2));
    QCOMPARE(del.text(), "Sil");
    QVERIFY(u.isEnabled());
    fx->ports.dialogs->answers.enqueue(true);
    list.deleteOrRestore();
    QCOMPARE(fx->ports.dialogs->last(), "Silmek İstiyor musunuz ?");
    QCOMPARE(stored(fx->db(), "VLQ_Partners", "deleted", "PartnersID", p2), "1");
    QCOMPARE(fx->db().scalar("SELECT COUNT(*) FROM VLQ_Partners").toInt(), 2);
    // P2 is marked deleted again, so hiding deleted rows leaves only P1, and updateRow() now opens
    // it without a question.
    box.setChecked(false);
    QCOMPARE(list.dataset().recordCount(), 1);
    list.updateRow();
    list.newRow();
    QCOMPARE(opened, 101);
}

// Shows how the callbacks take part in marking a row: allowMark can stop it, question replaces the
// standard text, beforePost may change further columns, and afterPost is told whether it was a
// restore or a deletion.
void TestEntry::childListHooks()
{
    const int a = addInvoice("A");
    const int p = int(fx->db().insert("INSERT INTO VLQ_Partners (InvoiceID, addrName, addrCity, deleted) VALUES (?, 'P1', '', 0)", {a}));
    QWidget w;
    ChildList list(DM1->query("AQVLQ_Partners"), {"VLQ_Partners", "InvoiceID", "", {{"addrName"}}}, "DBGrid1", &w);
    bool refuse = true;
    // A refusal ends the action before the question is asked, so the error raised here is the only
    // message recorded in the first round.
    list.allowMark = [&](bool) {
        if (refuse)
            Ports::dialogs().error("HATA: yok");
        return !refuse;
    };
    list.question = [](bool restoring) { return restoring ? QString("geri?") : QString("sil?"); };
    // Set on the dataset before it is posted, so the city is saved along with the deletion mark.
    list.beforePost = [&](bool) { list.dataset().setField("addrCity", "İZ"); };
    QStringList after;
    list.afterPost = [&](bool restoring) { after << (restoring ? "r" : "d"); };
    list.open(true, a);
    list.deleteOrRestore();
    QCOMPARE(fx->ports.dialogs->texts(), QStringList{"HATA: yok"});
    refuse = false;
    fx->ports.dialogs->answers.enqueue(true);
    list.deleteOrRestore();
    QCOMPARE(fx->ports.dialogs->last(), "sil?");
    QCOMPARE(stored(fx->db(), "VLQ_Partners", "addrCity", "PartnersID", p), "İZ");
    QCOMPARE(after, QStringList{"d"});
    // The marked row is gone from the list because no show-deleted box is set and the filter hides
    // it.
    QCOMPARE(list.dataset().recordCount(), 0);
}

void TestEntry::listWithoutSoftDeleteRemovesRows()
{
    const int a = addInvoice("A");
    for (const char *no : {"B1", "B2"})
        fx->db().insert("INSERT INTO VLQ_FaturaBelgeler (InvoiceID, BelgeNo, Varligi) VALUES (?, ?, 'V')", {a, no});
    QWidget w;
    // The last value, false, turns soft deletion off: the statement has no filter on a deleted
    // column, and deleting removes the row itself.
    const ChildList::Definition definition{"VLQ_FaturaBelgeler", "InvoiceID", "", {{"BelgeNo"}}, false};
    QCOMPARE(ChildList::statement(definition, a, false),
             QString("SELECT * FROM VLQ_FaturaBelgeler WITH(NOLOCK) WHERE InvoiceID = %1").arg(a));
    ChildList list(DM1->query("AQVLQ_FaturaBelgeler"), definition, "DBGrid1", &w);
    QPushButton n(&w), u(&w), del("Sil", &w);
    list.setButtons(&n, &u, &del);
    list.open(true, a);
    QCOMPARE(list.dataset().recordCount(), 2);
    // The first answer is no and the second yes, so the question appears twice but only one of the
    // two rows goes.
    fx->ports.dialogs->answers.enqueue(false);
    list.deleteOrRestore();
    fx->ports.dialogs->answers.enqueue(true);
    list.deleteOrRestore();
    QCOMPARE(fx->ports.dialogs->texts(), QStringList({"Kayıtı silmek istiyor musunuz?", "Kayıtı silmek istiyor musunuz?"}));
    QCOMPARE(fx->db().scalar("SELECT COUNT(*) FROM VLQ_FaturaBelgeler").toInt(), 1);
    QCOMPARE(list.dataset().recordCount(), 1);
    QCOMPARE(del.text(), "Sil");
}

// Checks that a read-only dialog locks its fields and its save button while the child rows can
// still be opened for viewing.
void TestEntry::readOnlyViewOpensRowsAsView()
{
    const int a = addInvoice("A");
    fx->db().insert("INSERT INTO VLQ_Partners (InvoiceID, addrName, deleted) VALUES (?, 'P1', 1)", {a});
    EntryDialog d(DM1->query("AQVLQ_Invoice"));
    auto *no = d.binder().lineEdit(&d, "DBEdit1", "InvoiceNo");
    auto *close = new QPushButton("&Kapat", &d);
    close->setObjectName("BitBtn2");
    auto *save = new QPushButton("Ka&ydet", &d);
    save->setObjectName("BitBtn1");
    ChildList list(DM1->query("AQVLQ_Partners"), {"VLQ_Partners", "InvoiceID", "", {{"addrName"}}}, "DBGrid1", &d);
    auto *box = new QCheckBox(&d);
    box->setObjectName("CheckBox1");
    // Ticked before the list is opened because its only row is marked deleted and would otherwise
    // not be listed.
    box->setChecked(true);
    QPushButton *b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new QPushButton(&d);
        b[i]->setObjectName(QStringLiteral("BitBtn1%1").arg(i));
    }
    list.setButtons(b[0], b[1], b[2]);
    list.setShowDeletedBox(box);
    int opened = 0;
    list.openRow = [&](bool) { ++opened; };
    DM1->query("AQVLQ_Invoice").open();
    d.beginRecord(false);
    list.open(true, a);
    // The box named in the text, the given list and the close button are exempt from the locking.
    // The list's Update button stays usable as a view button with a new caption, while New and
    // Delete are disabled.
    d.readOnlyView("CheckBox1;", {&list}, close);
    QVERIFY(no->isReadOnly());
    QVERIFY(!save->isEnabled());
    QVERIFY(close->isEnabled());
    QVERIFY(box->isEnabled());
    QCOMPARE(b[1]->text(), "&Gör");
    QVERIFY(b[1]->isEnabled());
    QVERIFY(!b[0]->isEnabled() && !b[2]->isEnabled());
    // A deleted row is viewed, not restored.
    list.updateRow();
    QCOMPARE(opened, 1);
    QVERIFY(fx->ports.dialogs->shown.isEmpty());
    // The buttons keep the states of the view.
    box->setChecked(false);
    QVERIFY(b[1]->isEnabled());
    QVERIFY(!b[0]->isEnabled());
}

void TestEntry::codeBoxTypesCodesInLatinCapitals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("regime") << "trim" << "TRIM";
    // In a code box both i and ı become a plain I, unlike in other upper-casing boxes, where i
    // becomes İ.
    QTest::newRow("dotted and dotless i") << "iı4" << "II4";
    QTest::newRow("letters outside a-z keep the Turkish table") << "çş" << "ÇŞ";
}

void TestEntry::codeBoxTypesCodesInLatinCapitals()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    EntryDialog d(DM1->query("AQVLQ_Invoice"));
    auto *box = new CodeBox({"Ticaret Yapılan Ülke", "ULKELER", "KODU,ADI"}, &d);
    // Bound with the same kind and options as the plain edit below, so the different casing comes
    // from the edit belonging to a CodeBox.
    d.binder().bind(box->edit(), "pBFtradeCountry", EntryBinder::Text, EntryBinder::Upper);
    auto *name = d.binder().lineEdit(&d, "DBEdit1", "InvoiceNo", EntryBinder::Text, EntryBinder::Upper);
    d.beginRecord(true, {{"invGUID", "G"}});
    box->edit()->setFocus();
    type(box->edit(), typed);
    QCOMPARE(box->edit()->text(), expected);
    // The typed code is in the dataset already, without a save.
    QCOMPARE(d.dataset().text("pBFtradeCountry"), expected);
    // A box that is no code box keeps the Turkish rules.
    name->setFocus();
    type(name, "trim");
    QCOMPARE(name->text(), QString("TRİM"));
}

void TestEntry::codeBoxPicksAndLooksUpNames()
{
    fx->db().execute("INSERT INTO ULKELER (KODU, ADI) VALUES ('052', 'TÜRKİYE'), ('400', 'ABD')");
    EntryDialog d(DM1->query("AQVLQ_Invoice"));
    // The first column listed is the one returned as the code, and the name shown comes from ADI.
    // The blank before ADI in the list must not stop it from being found.
    auto *box = new CodeBox({"Ticaret Yapılan Ülke", "ULKELER", "KODU,ISO_KOD_A2, ADI"}, &d);
    box->setNames("DBEdit30", "Button5", "Edit5");
    d.binder().bind(box->edit(), "pBFtradeCountry", EntryBinder::Text, EntryBinder::Upper);
    d.beginRecord(true, {{"invGUID", "G"}});
    QSignalSpy picked(box, &CodeBox::picked);
    m_pickAnswer = "400";
    // One click has to do it all: ask the picker, put the code into the record, show its name and
    // emit picked once.
    box->button()->click();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].table, "ULKELER");
    QCOMPARE(m_asked[0].returnColumn, "KODU");
    QCOMPARE(d.dataset().text("pBFtradeCountry"), "400");
    QCOMPARE(box->nameEdit()->text(), "ABD");
    QCOMPARE(picked.count(), 1);
    // Nothing chosen: the code stays.
    m_pickAnswer.clear();
    // With no answer set the stub returns the current code, which counts as no choice: the code
    // stays 400 and picked is not emitted again.
    box->pick();
    QCOMPARE(d.dataset().text("pBFtradeCountry"), "400");
    QCOMPARE(picked.count(), 1);
    // Leaving the box looks the typed code up.
    box->edit()->clear();
    box->edit()->setFocus();
    type(box->edit(), "052");
    // Called directly instead of moving the focus away.
    box->refreshName();
    QCOMPARE(box->nameEdit()->text(), "TÜRKİYE");
    QVERIFY(box->found());
    box->edit()->setText("999");
    box->refreshName();
    QCOMPARE(box->nameEdit()->text(), "");
    QVERIFY(!box->found());
    // An unknown code clears the name and found(), but the code itself is kept in the record.
    QCOMPARE(d.dataset().text("pBFtradeCountry"), "999");
}

void TestEntry::modalRunnerDrivesWindows()
{
    QStringList seen;
    // The runner takes the place of the blocking exec: it notes the title, accepts the window and
    // returns the result that execModal() passes on.
    EntryDialog::setModalRunner([&](QDialog &dlg) {
        seen << dlg.windowTitle();
        dlg.accept();
        return dlg.result();
    });
    EntryDialog d(DM1->query("AQVLQ_Invoice"));
    d.setWindowTitle(EntryDialog::direction("IM") + " Muhatap " + EntryDialog::modeWord(true));
    QCOMPARE(EntryDialog::execModal(d), int(QDialog::Accepted));
    QCOMPARE(seen, QStringList{"İthalat Muhatap Girişi"});
    QCOMPARE(EntryDialog::direction("EX") + " " + EntryDialog::modeWord(false), "İhracat Güncelleme");
    // An empty invoice type counts as export.
    QCOMPARE(EntryDialog::direction(""), "İhracat");
}

namespace {
// The smallest useful RecordDialog: one bound field in the fields area, plus the preset values for
// a new row.
class FieldWindow : public RecordDialog {
public:
    explicit FieldWindow(int invoiceId)
        : RecordDialog(DM1->query("AQVLQ_InvAdditionalFields"), nullptr, "frmAdditionalFields", "Ek Bilgi", true),
          m_invoiceId(invoiceId)
    {
        type = binder().lineEdit(fieldsArea(), "DBEdit1", "type", EntryBinder::Text, EntryBinder::Upper);
    }
    QLineEdit *type;

protected:
    // Ties a new row to its invoice and marks it live. The SQL count in the test checks both
    // columns.
    QVariantMap presets() const override { return {{"InvoiceID", m_invoiceId}, {"deleted", 0}}; }

private:
    int m_invoiceId;
};
} // namespace

// Takes one row through two windows: the first adds it and closes on saving, the second shows it
// in view mode. Each window lives in its own block, so it is destroyed before the next step.
void TestEntry::recordDialogAppendsSavesAndViews()
{
    const int a = addInvoice("A");
    // Starts from a closed query, so the window has to open it itself.
    DM1->query("AQVLQ_InvAdditionalFields").close();
    {
        FieldWindow w(a);
        // Has to be set before show(), because showing the window is what begins the record.
        w.YeniKayit = true;
        w.show();
        QCOMPARE(w.dataset().state(), Dataset::State::Insert);
        w.type->setText("NOT");
        w.BitBtn1->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QCOMPARE(fx->db().scalar("SELECT COUNT(*) FROM VLQ_InvAdditionalFields WHERE InvoiceID = ? AND type = 'NOT' "
                             "AND deleted = 0", {a}).toInt(), 1);
    // Also set before the window is shown. YeniKayit is left alone this time, so the window opens
    // the existing row; the dataset still goes into Edit, but the field is read-only and only the
    // closing button works.
    DM1->FormOnlyInfo = true;
    {
        FieldWindow w(a);
        w.show();
        QCOMPARE(w.dataset().state(), Dataset::State::Edit);
        QCOMPARE(w.type->text(), "NOT");
        QVERIFY(w.type->isReadOnly());
        QVERIFY(!w.BitBtn1->isEnabled());
        QVERIFY(w.BitBtn2->isEnabled());
        // Closing cancels the edit and returns the dataset to Browse.
        w.BitBtn2->click();
        QCOMPARE(w.dataset().state(), Dataset::State::Browse);
    }
    DM1->FormOnlyInfo = false;
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
