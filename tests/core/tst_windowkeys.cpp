// The keyboard alike in every window: Enter on a list grid opens its row and
// Tab leaves it, Enter presses the main action or nothing, and closing a window gives the
// keyboard back to the window it was opened from.

#include "core/windows/windowkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// The slots send real key events to shown windows. Keyboard focus exists only in an active window,
// so they wait for activation before relying on it.
class TestWindowKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void enterOnGrid_data();
    void enterOnGrid();
    void enterPressesOnlyTheMainAction_data();
    void enterPressesOnlyTheMainAction();
    void qtDialogsKeepTheirDefault();
    void tabLeavesListGrid_data();
    void tabLeavesListGrid();
    void focusReturnsToOpener_data();
    void focusReturnsToOpener();
    void firstBoxTakesTyping();
};

// Installed once on the application, so it acts on the windows of all later slots.
void TestWindowKeys::initTestCase()
{
    WindowKeys::install(*qApp);
}

// A grid counts as a list when its cells take no typing. Enter opens the row only there, and only
// if something listens for the double-click; otherwise opened stays -1.
void TestWindowKeys::enterOnGrid_data()
{
    QTest::addColumn<bool>("dialog");    // in a dialog with a main action, or in a plain window
    QTest::addColumn<bool>("editable");  // cells that take typing
    QTest::addColumn<bool>("handler");   // a double-click opens the row
    QTest::addColumn<bool>("editing");   // a cell editor is open when Enter comes
    QTest::addColumn<int>("opened");     // the row Enter opened, -1 none
    QTest::addColumn<bool>("mainAction");
    QTest::newRow("list in a dialog") << true << false << true << false << 1 << false;
    QTest::newRow("list in a plain window") << false << false << true << false << 1 << false;
    QTest::newRow("editable grid") << false << true << true << false << -1 << false;
    QTest::newRow("cell being edited") << true << true << true << true << -1 << false;
    // Without a double-click Enter goes on to the dialog's main action.
    QTest::newRow("grid without double-click") << true << false << false << false << -1 << true;
}

// Row 1 is made current rather than row 0, so a handler that simply took the first row would be
// noticed. The checks cover both possible effects of Enter, the opened row and the pressed save
// button, so one happening in place of the other also fails.
void TestWindowKeys::enterOnGrid()
{
    QFETCH(bool, dialog);
    QFETCH(bool, editable);
    QFETCH(bool, handler);
    QFETCH(bool, editing);
    QFETCH(int, opened);
    QFETCH(bool, mainAction);
    std::unique_ptr<QWidget> window(dialog ? new QDialog : new QWidget);
    auto *l = new QVBoxLayout(window.get());
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto *item = new QStandardItem(QStringLiteral("S%1").arg(r));
            item->setEditable(editable);
            model.setItem(r, c, item);
        }
    }
    auto *grid = new QTableView;
    grid->setModel(&model);
    // Editable cells need both the item flag set above and a trigger that opens the editor, so the
    // two are switched together.
    grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    l->addWidget(grid);
    auto *save = new QPushButton(QStringLiteral("Ka&ydet"));
    l->addWidget(save);
    if (dialog)
        save->setDefault(true);
    int openedRow = -1;
    if (handler)
        connect(grid, &QAbstractItemView::doubleClicked, this, [&](const QModelIndex &i) { openedRow = i.row(); });
    bool saved = false;
    connect(save, &QPushButton::clicked, this, [&] { saved = true; });
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus();
    grid->setCurrentIndex(model.index(1, 0));
    // The open editor takes the focus away from the grid. The key below goes to the focused
    // widget, so in this case it reaches the editor first.
    if (editing) {
        grid->edit(model.index(1, 0));
        QVERIFY(QApplication::focusWidget() != grid);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(openedRow, opened);
    QCOMPARE(saved, mainAction);
    if (editing) // the typed value is taken and the grid has the keyboard again
        QTRY_COMPARE(QApplication::focusWidget(), grid);
}

// Enter works only for the default button, whether that button or the text box has the focus. With
// Delete or Close focused nothing may be pressed, not even the main action.
void TestWindowKeys::enterPressesOnlyTheMainAction_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("main");     // the dialog's default button, -1 none
    QTest::addColumn<int>("focused");  // the focused button, -1 the box
    QTest::addColumn<QString>("pressed");
    const QStringList withDelete = {QStringLiteral("&Sil"), QStringLiteral("Ka&ydet"), QStringLiteral("&Kapat")};
    QTest::newRow("typing, main action") << withDelete << 1 << -1 << "Ka&ydet";
    QTest::newRow("typing, no main action") << withDelete << -1 << -1 << "";
    QTest::newRow("delete focused, main action") << withDelete << 1 << 0 << "";
    QTest::newRow("delete focused, no main action") << withDelete << -1 << 0 << "";
    QTest::newRow("close focused, no main action") << withDelete << -1 << 2 << "";
    QTest::newRow("main action focused") << withDelete << 1 << 1 << "Ka&ydet";
}

// Buttons in a QDialog are auto-default in Qt, so without the installed key handling Enter would
// press the focused one, or pick one while the user types in the box. The rows with an empty
// result show that this no longer happens.
void TestWindowKeys::enterPressesOnlyTheMainAction()
{
    QFETCH(QStringList, buttons);
    QFETCH(int, main);
    QFETCH(int, focused);
    QFETCH(QString, pressed);
    QDialog d;
    auto *l = new QVBoxLayout(&d);
    auto *box = new QLineEdit;
    QString clicked;
    QList<QPushButton *> made;
    for (const QString &text : buttons) {
        auto *b = new QPushButton(text);
        l->addWidget(b);
        // The captions are appended, not replaced, so a second or a wrong press stays visible in
        // the result.
        connect(b, &QPushButton::clicked, this, [&clicked, text] { clicked += text; });
        made << b;
    }
    l->addWidget(box);
    if (main >= 0)
        made[main]->setDefault(true);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QWidget *target = focused >= 0 ? static_cast<QWidget *>(made[focused]) : box;
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Return);
    // Return and the keypad's Enter are different key codes and must act alike. The main action is
    // therefore expected twice, as Ka&ydetKa&ydet, and otherwise the text stays empty.
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicked, pressed.isEmpty() ? QString() : pressed + pressed);
    // The space bar still presses a focused button.
    if (focused >= 0) {
        clicked.clear();
        QTest::keyClick(target, Qt::Key_Space);
        QCOMPARE(clicked, buttons[focused]);
    }
}

// A message box sets its own default button, and Enter must still press it. No is chosen as the
// default, so a press of Yes would be caught by the comparison at the end.
void TestWindowKeys::qtDialogsKeepTheirDefault()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Soru"), QStringLiteral("Silinsin mi?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.clickedButton(), box.button(QMessageBox::No));
}

// The column tells whether Tab was used inside the grid: it stays at 0 when the focus leaves and
// becomes 1 when the key moves to the next cell.
void TestWindowKeys::tabLeavesListGrid_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("back");   // Shift+Tab
    QTest::addColumn<QString>("focus"); // where the focus is then: "before", "after" or "grid"
    QTest::addColumn<int>("column");    // the grid's current column then
    QTest::newRow("list, Tab") << false << false << "after" << 0;
    QTest::newRow("list, Shift+Tab") << false << true << "before" << 0;
    // An editable grid goes from cell to cell.
    QTest::newRow("editable, Tab") << true << false << "grid" << 1;
}

void TestWindowKeys::tabLeavesListGrid()
{
    QFETCH(bool, editable);
    QFETCH(bool, back);
    QFETCH(QString, focus);
    QFETCH(int, column);
    QWidget w;
    auto *l = new QVBoxLayout(&w);
    auto *before = new QLineEdit;
    auto *grid = new QTableView;
    auto *after = new QPushButton(QStringLiteral("Güncelle"));
    // Three columns give Tab a next cell in the row, so an editable grid has somewhere to go from
    // column 0.
    QStandardItemModel model(2, 3);
    grid->setModel(&model);
    grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    // Adding a widget to the layout makes it a child of the window, and Qt's tab order follows
    // that sequence. The grid must stay in the middle, since the expected neighbours depend on it.
    for (QWidget *c : {static_cast<QWidget *>(before), static_cast<QWidget *>(grid), static_cast<QWidget *>(after)})
        l->addWidget(c);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    // Qt reports Shift+Tab as a key of its own, Backtab, together with the Shift modifier.
    QTest::keyClick(grid, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget *expected = focus == u"before" ? static_cast<QWidget *>(before)
                        : focus == u"after" ? static_cast<QWidget *>(after)
                                            : static_cast<QWidget *>(grid);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    QCOMPARE(grid->currentIndex().column(), column);
}

void TestWindowKeys::focusReturnsToOpener_data()
{
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("owned"); // the dialog has the window as its parent
    QTest::newRow("modal") << true << true;
    QTest::newRow("modeless") << false << true;
    QTest::newRow("modal without owner") << true << false;
}

// The second box has the focus when the dialog opens, not the first, so a return to the window
// that merely focused its first box would fail.
void TestWindowKeys::focusReturnsToOpener()
{
    QFETCH(bool, modal);
    QFETCH(bool, owned);
    QWidget main;
    auto *l = new QVBoxLayout(&main);
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    l->addWidget(first);
    l->addWidget(second);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    second->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), second);

    QDialog dialog(owned ? &main : nullptr);
    auto *dl = new QVBoxLayout(&dialog);
    auto *box = new QLineEdit;
    dl->addWidget(box);
    bool wasActive = false;
    if (modal) {
        // exec() blocks until the dialog closes, so the key press is queued beforehand and runs
        // inside the dialog's event loop. The result is kept in wasActive and checked afterwards,
        // because a QVERIFY here would only leave the lambda and the dialog would stay open.
        QTimer::singleShot(0, &dialog, [&] {
            wasActive = QTest::qWaitForWindowActive(&dialog);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        dialog.exec();
    } else {
        dialog.show();
        wasActive = QTest::qWaitForWindowActive(&dialog);
        QTest::keyClick(box, Qt::Key_Escape);
    }
    // Had the dialog never been active, the focus would not have moved and the last check would
    // prove nothing.
    QVERIFY(wasActive);
    QVERIFY(!dialog.isVisible());
    // Activation comes back from the window system with a delay, so it is waited for before the
    // focus is compared.
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    QCOMPARE(QApplication::focusWidget(), second);
}

// The candidates are laid out so that each one before the right answer must be skipped for its own
// reason: a button, a read-only box, a disabled box and a box on a tab page not shown. The combo
// box is left as the first that takes input.
void TestWindowKeys::firstBoxTakesTyping()
{
    QWidget w;
    auto *l = new QVBoxLayout(&w);
    auto *button = new QPushButton(QStringLiteral("&Yeni"));
    auto *shown = new QLineEdit(QStringLiteral("VLQ-2024-000001"));
    shown->setReadOnly(true);
    auto *off = new QLineEdit;
    off->setEnabled(false);
    auto *tabs = new QTabWidget;
    auto *visiblePage = new QWidget;
    auto *hiddenPage = new QWidget;
    auto *onHiddenPage = new QLineEdit(hiddenPage);
    auto *kind = new QComboBox(visiblePage);
    // The hidden page is added first, so its box comes before the combo box and is passed over
    // only because its page is not the current one.
    tabs->addTab(hiddenPage, QStringLiteral("Diğer"));
    tabs->addTab(visiblePage, QStringLiteral("Genel"));
    tabs->setCurrentWidget(visiblePage);
    auto *last = new QLineEdit;
    for (QWidget *c : {static_cast<QWidget *>(button), static_cast<QWidget *>(shown), static_cast<QWidget *>(off),
                       static_cast<QWidget *>(tabs), static_cast<QWidget *>(last)})
        l->addWidget(c);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Q_UNUSED(onHiddenPage)
    QCOMPARE(WindowKeys::firstBox(&w), kind);
    QVERIFY(WindowKeys::focusFirstBox(&w));
    QTRY_COMPARE(QApplication::focusWidget(), kind);
    // Taking the boxes away one by one moves the answer to the next: first to the last box, then
    // to null once that is read-only too.
    kind->setEnabled(false);
    QCOMPARE(WindowKeys::firstBox(&w), last);
    last->setReadOnly(true);
    QCOMPARE(WindowKeys::firstBox(&w), nullptr);
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
