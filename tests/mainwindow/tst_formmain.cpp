/*
 * Drives the main window through Qt Test against a database fixture that is rebuilt for each test
 * function and each data row. A test seeds records, rights or files first, then calls open(), acts
 * through widgets, actions or the window's own handlers, and checks models, captions, data-module
 * flags and the layout file on disk. Dialogs are not shown to anyone: a test queues the answer
 * before the step that asks, and reads the recorded texts afterwards. The window reads rights and
 * existing files while it starts, so preparation that affects the start has to come before open().
 */
#include "app/wiring.h"
#include "core/db/sampledata.h"
#include "mainwindow/gridcolumns.h"
#include "mainwindow/commands.h"
#include "mainwindow/formMain.h"
#include "mainwindow/gridlayout.h"
#include "mainwindow/gridmodel.h"
#include "mainwindow/pages/invoicepage.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "core/windows/windowregistry.h"
#include "tests/mainwindow/browserfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {
// The tests expect the window to take this day as current: the status panel shows it as
// 15.03.2024, and the invoice range starts ten days earlier, on 5 March. Seeded records are dated
// relative to it, so they stay inside or outside the ranges whenever the tests run.
const QDate Today(2024, 3, 15);
// Counts back from Today at a fixed 08:00, so daysBack(1) is 14 March 2024 08:00. Two records with
// the same n carry the same time and cannot be told apart by it.
QDateTime daysBack(int n) { return QDateTime(Today.addDays(-n), QTime(8, 0)); }

// Types text as key presses carrying each character (keyClicks takes only ASCII).
void type(QWidget *w, const QString &text)
{
    // sendEvent() delivers synchronously, so the widget has handled one character before the next
    // is sent and the text can be checked right after the call. The loop goes by QChar, which
    // suits the Turkish letters used here; a character outside the basic plane would arrive as two
    // halves.
    for (QChar c : text) {
        // The key code is left unknown because the widget takes the character from the event's
        // text. The event lives on the stack, which sendEvent() allows since it does not take
        // ownership.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
} // namespace

// Qt Test runs these slots in declaration order, with init() and cleanup() around each one and
// around each data row. A slot ending in _data fills the table for the slot of the same name, so
// the two must be renamed together.
class TestFormMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showSetsUpFrame_data();
    void showSetsUpFrame();
    void alarmCount_data();
    void alarmCount();
    void tabChangeAndF7();
    void tabFollowsEveryWayOfChanging();
    void refusedQueryKeepsLists();
    void rightsRefusals_data();
    void rightsRefusals();
    void fullRightsOpensAndReloadsSettings();
    void rangeSwitchNeedsFullRights();
    void closingAsksAndSavesLayout();
    void layoutSurvivesRestart();
    void resetAnsweredNoDeletesNothing();
    void resetDeletesOtherWindowsFiles();
    void typedCriteriaAreTurkishUpperCase();
    void ctrlAltVStopsBulkSending();
    void calculatedColumnsSwitch();
    void detailFollowsFocusedMaster();
    void sampleRecordsShowInAllBrowsers();
    void jobOrderExportAndInvoiceCheck();
    void captions_data();
    void captions();
    void columnsOpenWideEnough();
    void hiddenColumnsKeepTheirWidth();
    void columnChooser();
    void lockManagementCommand();
    void commandEnabledAlikeInEveryPlace_data();
    void commandEnabledAlikeInEveryPlace();

private:
    std::unique_ptr<TfrmMain> open();
    // Joins the two parts without adding a separator, so appPath() has to end in one.
    QString file(const QString &name) const { return m_fx->fx->appPath() + name; }
    // Holds the database, data module and recorded dialogs the windows work on. Tests keep their
    // windows in locals, which are destroyed before cleanup() resets this pointer; a window kept
    // longer would outlive its data.
    std::unique_ptr<BrowserFixture> m_fx;
};

// Gives each test the same start: a user with full rights, two invoices, one job order and one
// pre-declaration, all recent enough for the default date ranges. Many row counts below depend on
// exactly these records, so another record here changes their expected numbers.
void TestFormMain::init()
{
    m_fx = std::make_unique<BrowserFixture>();
    TDM1 &dm = m_fx->fx->dm;
    dm.TestProd = 1;
    dm.LOKASYONADI = "MERKEZ";
    dm.KullaniciADI = "Ayşe Yılmaz";
    dm.FirmaKey = "F01";
    // These values build names the tests check: "2" and "118" give the version panel "v2_118", 118
    // also names the current Valdrest118.ini, and the previous build 117 names the Valdrest117.ini
    // that the start removes.
    dm.Uyarlama = "2";
    dm.Derleme = "118";
    dm.OncekiDerleme = "117";
    dm.SuperKullanici = 1;
    // INV-1 is one day newer than INV-2, and the list shows the newest first, so INV-1 is row 0
    // and INV-2 row 1.
    m_fx->invoice("INV-1", daysBack(1));
    m_fx->invoice("INV-2", daysBack(2));
    m_fx->insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-1"}, {"processType", "IM"}, {"messageTime", daysBack(1)},
                                  {"JobOrderDate", daysBack(1)}});
    m_fx->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"PreDeclarationYear", 2024},
                                        {"PreDeclarationNo", 1}, {"CreateTime", daysBack(1)}});
    // Openers are registered on Commands itself and so outlast the fixture. One left over would
    // enable a command that a test expects to be disabled for want of a window.
    Commands::clearOpeners();
}

void TestFormMain::cleanup()
{
    // The openers that tests register capture locals of the test function by reference, so they
    // must be gone once it has returned.
    Commands::clearOpeners();
    // An empty function takes the place of a reloader that may refer to a counter of the finished
    // test.
    Commands::setSettingsReloader({});
    m_fx.reset();
}

// Returns a shown window without a parent, so the caller's pointer is its sole owner and leaving
// the scope destroys it. When it returns, the first tab has run its query and the grid layout has
// been loaded or, if there was no file, written. The name passed in is also the prefix of the ini
// files the tests look for.
std::unique_ptr<TfrmMain> TestFormMain::open()
{
    auto w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    return w;
}

void TestFormMain::showSetsUpFrame_data()
{
    QTest::addColumn<int>("testProd");
    QTest::addColumn<QString>("label");
    QTest::newRow("live") << 1 << "CANLI";
    QTest::newRow("test") << 0 << "TEST";
}

// Checks the frame after a first start, once as live and once as test system. The row's value
// replaces the TestProd set in init(), and must do so before open(), because the label is filled
// during the start.
void TestFormMain::showSetsUpFrame()
{
    QFETCH(int, testProd);
    QFETCH(QString, label);
    m_fx->fx->dm.TestProd = testProd;
    // Empty files stand for the settings of two builds: the start has to delete the one numbered
    // 117 and leave the one numbered 118.
    QFile previous(file("Valdrest117.ini")), current(file("Valdrest118.ini"));
    QVERIFY(previous.open(QIODevice::WriteOnly));
    QVERIFY(current.open(QIODevice::WriteOnly));
    // Closed before the window opens, since some platforms refuse to delete a file that is still
    // open.
    previous.close();
    current.close();

    auto w = open();
    QStringList tabs;
    for (int i = 0; i < w->PageControl1->count(); ++i)
        tabs << w->PageControl1->tabText(i);
    // The order matters beyond this check: other tests address tabs by index, with 3 for the
    // alarms and 4 for the settings.
    QCOMPARE(tabs, (QStringList{"Fatura", "İş Emri", "Ön Beyanname", "Alarm", "Ayarlar", "Takvim"}));
    QCOMPARE(w->windowTitle(), QString("Tovan Valdrest - Fatura İşlemleri"));
    QCOMPARE(w->LabelTestProd->text(), label);
    QCOMPARE(w->LabelDatabaseAdi->text(), QString("MERKEZ"));
    QCOMPARE(w->StatusPanels[0]->text(), QString("Ayşe Yılmaz (F01)"));
    QCOMPARE(w->StatusPanels[1]->text(), QString("15.03.2024"));
    QCOMPARE(w->StatusPanels[2]->text(), QString("v2_118"));
    QCOMPARE(w->invoicePage()->DateTimePicker1->date(), Today.addDays(-10));
    QCOMPARE(w->invoicePage()->masterModel()->rowCount(), 2); // the first tab queried itself
    // A tab runs its query when it is first entered, so the job orders must still be closed here.
    QVERIFY(!DM1->query("AQVLQ_JobOrder").isOpen());
    // isHidden() reads the button's own state and not whether its tab is showing, so the check
    // holds while another tab is in front.
    QVERIFY(!w->BitBtn33->isHidden());
    // First start: the layout file is written with every column and the user told.
    QCOMPARE(m_fx->fx->ports.dialogs->texts(), QStringList{GridLayout::MsgFileRecreated});
    QSettings ini(file("ValdrestGrdConf.ini"), QSettings::IniFormat);
    // The layout file has one section for each column, named view.field, with keys such as
    // ColumnIndex, ColumnWidth and ColumnVisible inside it.
    QVERIFY(ini.childGroups().contains("cxGrid3DBTableView2.TransferQuantitiy"));
    QCOMPARE(ini.value("cxGrid1DBTableView1.InvoiceNo/ColumnIndex").toInt(), 4);
    QVERIFY(!previous.exists());
    QVERIFY(current.exists());
    // The eight optional columns are hidden at every start.
    const int bwh = w->invoicePage()->masterModel()->columnOf("bwhStr");
    QVERIFY(w->invoicePage()->masterView()->isColumnHidden(bwh));
}

// Each row inserts one alarm per flag, three days old, and sets the start of the range fromBack
// days ago. {0, null, 1, 0} gives "3": two zeros and the null count, the 1 does not. In the last
// row the range starts yesterday, so both unread alarms fall before it and the caption is empty.
void TestFormMain::alarmCount_data()
{
    QTest::addColumn<QVariantList>("flags");
    QTest::addColumn<int>("fromBack");
    QTest::addColumn<QString>("caption");
    QTest::newRow("none unread") << QVariantList{1, 1} << 10 << "";
    QTest::newRow("null flags count as unread") << QVariantList{0, QVariant(), 1, 0} << 10 << "3";
    QTest::newRow("range moved past them") << QVariantList{0, 0} << 1 << "";
}

// Calls the timer's handler directly instead of waiting out its 60000 ms interval. A count of zero
// is shown as an empty caption on a hidden button, so both are checked against the same expected
// value.
void TestFormMain::alarmCount()
{
    QFETCH(QVariantList, flags);
    QFETCH(int, fromBack);
    QFETCH(QString, caption);
    for (const QVariant &f : flags)
        m_fx->insert("VLQ_Alarm", {{"AlarmGelisZamani", daysBack(3)}, {"Okundu", f}});
    // Dated 4 February, well before the widest start of 5 March. It is unread, so a count that
    // ignored the range would be one too high in each row.
    m_fx->insert("VLQ_Alarm", {{"AlarmGelisZamani", daysBack(40)}, {"Okundu", 0}}); // outside every range
    auto w = open();
    w->DateTimePicker7->setDate(Today.addDays(-fromBack));
    w->Timer1Timer();
    QCOMPARE(w->BitBtnAlarm->text(), caption);
    QCOMPARE(w->BitBtnAlarm->isHidden(), caption.isEmpty());
    QCOMPARE(w->Timer1->interval(), 60000);
}

// Checks which steps cost a query. The handler is also called by hand after setCurrentIndex(), so
// running it twice for one change has to do no harm.
void TestFormMain::tabChangeAndF7()
{
    auto w = open();
    const qint64 before = m_fx->db().statementCount();
    // The settings tab has no list to query, so neither entering it nor F7 may add a statement,
    // and the caption of the invoice tab stays.
    w->PageControl1->setCurrentIndex(4);
    w->PageControl1Change();
    w->F7();
    QCOMPARE(m_fx->db().statementCount(), before); // nothing runs on the settings tab
    QCOMPARE(w->windowTitle(), QString("Tovan Valdrest - Fatura İşlemleri"));

    w->PageControl1->setCurrentIndex(2);
    // A year that is already filled in survives the tab handling; further down the field is
    // cleared, and the handling then fills in the current year, 2024.
    w->preDeclarationPage()->EditOnBeyannameYil->setText("2023");
    w->PageControl1Change();
    QCOMPARE(w->windowTitle(), QString("Tovan Valdrest - Ön Beyanname İşlemleri"));
    QCOMPARE(w->preDeclarationPage()->EditOnBeyannameYil->text(), QString("2023"));
    w->preDeclarationPage()->EditOnBeyannameYil->clear();
    w->PageControl1->setCurrentIndex(1);
    w->PageControl1Change();
    QCOMPARE(w->jobOrderPage()->masterModel()->rowCount(), 1);
    w->PageControl1->setCurrentIndex(2);
    // The count is taken after the tab has changed, so it measures the handler call alone. The
    // local name open hides the open() method for the rest of this function.
    const qint64 open = m_fx->db().statementCount();
    w->PageControl1Change(); // query open: no new query
    QCOMPARE(m_fx->db().statementCount(), open);
    QCOMPARE(w->preDeclarationPage()->EditOnBeyannameYil->text(), QString("2024"));

    // The navigation list changes the tab with the tab handling.
    w->ListView1->setCurrentRow(0);
    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QCOMPARE(w->windowTitle(), QString("Tovan Valdrest - Fatura İşlemleri"));
}

// Goes through mouse, keyboard, navigation list, code and the alarm button, and asks after each
// that page, title and list agree. The steps build on one another: each starts from the tab the
// one before it left.
void TestFormMain::tabFollowsEveryWayOfChanging()
{
    auto w = open();
    // Focus and key handling need an active window; without the wait the results would depend on
    // how fast the window system is.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTabBar *bar = w->PageControl1->tabBar();
    // Pending events are processed first, so a late focus change that would pull the tab back has
    // its chance to do so before the comparison. For tabs 0 to 2 the list's row must equal the tab
    // index. Tab 3 passes without looking at the list, and a higher tab is compared by the text of
    // the list's item.
    auto shows = [&](int tab, const QString &title) {
        QCoreApplication::processEvents();
        return w->PageControl1->currentIndex() == tab && w->windowTitle() == title
               && (tab >= 3 ? tab == 3 || w->ListView1->currentItem()->text() == w->PageControl1->tabText(tab)
                            : w->ListView1->currentRow() == tab);
    };
    const QString invoices = "Tovan Valdrest - Fatura İşlemleri", jobOrders = "Tovan Valdrest - İş Emri İşlemleri",
                  preDecls = "Tovan Valdrest - Ön Beyanname İşlemleri";
    QVERIFY(shows(0, invoices));

    // Mouse: the first click on another tab, with the focus in the invoice grid, stays there.
    w->invoicePage()->masterView()->setFocus();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QVERIFY(shows(1, jobOrders));
    QCOMPARE(w->jobOrderPage()->masterModel()->rowCount(), 1); // its query ran
    // Once the focus has settled on a widget the tab is checked a second time, since moving the
    // focus could itself switch the page.
    QTRY_VERIFY(w->focusWidget() != nullptr);
    QVERIFY(shows(1, jobOrders));

    // Keyboard: arrows on the tab bar, Ctrl+Tab in the page control.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QVERIFY(shows(2, preDecls));
    QCOMPARE(w->preDeclarationPage()->masterModel()->rowCount(), 1);
    // The key goes to an edit field inside the page, not to the page control, so it has to travel
    // up from the child to take effect.
    QTest::keyClick(w->preDeclarationPage()->Edit1, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(shows(3, preDecls)); // the alarm tab keeps the caption
    // The alarm tab is not marked in the navigation list, so no entry may stay selected while it
    // shows.
    QVERIFY(w->ListView1->selectedItems().isEmpty());

    // The navigation list: a click, then the keyboard.
    QListWidget *list = w->ListView1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(shows(0, invoices));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(shows(1, jobOrders));
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(shows(2, preDecls));

    // Code, and the alarm button.
    w->PageControl1->setCurrentIndex(0);
    QVERIFY(shows(0, invoices));
    w->BitBtnAlarmClick();
    // The title is that of the last tab that had one: the pre-declarations when Ctrl+Tab led here
    // above, the invoices this time.
    QVERIFY(shows(3, invoices));
    // From the alarm tab the list's marked item leads back to its tab.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(shows(0, invoices));
}

// A refused or fruitless search must leave the rows on screen alone and give the cursor back.
// Three cases are tried: a range too long, a start after the end, and a registration number that
// matches nothing.
void TestFormMain::refusedQueryKeepsLists()
{
    auto w = open();
    InvoicePage *p = w->invoicePage();
    QCOMPARE(p->masterModel()->rowCount(), 2);
    // Moves the start to 12 February and leaves the end date as it is, which makes the range
    // longer than the browser accepts.
    p->DateTimePicker1->setDate(Today.addDays(-32));
    // The first start has already recorded the message about the new layout file. Clearing it lets
    // the next comparison demand that the refusal is the sole text.
    m_fx->fx->ports.dialogs->shown.clear();
    p->BitBtn1Click();
    QCOMPARE(m_fx->fx->ports.dialogs->texts(), QStringList{InvoiceBrowser::MsgRangeTooLong});
    QCOMPARE(p->masterModel()->rowCount(), 2);
    // The busy cursor has to be taken back on the refused path too, or the application would go on
    // showing it.
    QVERIFY(!QApplication::overrideCursor());

    p->DateTimePicker1->setDate(Today.addDays(1));
    p->BitBtn1Click();
    QCOMPARE(m_fx->fx->ports.dialogs->last(), InvoiceBrowser::MsgStartAfterEnd);
    QCOMPARE(p->masterModel()->rowCount(), 2);
    QVERIFY(!QApplication::overrideCursor());

    PreDeclarationPage *pd = w->preDeclarationPage();
    // This tab has not been entered yet, so its list is filled once here; otherwise there would be
    // no row for the failed search to keep.
    pd->BitBtn22Click();
    QCOMPARE(pd->masterModel()->rowCount(), 1);
    pd->Edit1->setText("YOK123");
    pd->BitBtn22Click();
    QCOMPARE(m_fx->fx->ports.dialogs->last(), QString("YOK123 numaralı tescile sahip ön beyanname bulunamamıştır"));
    QCOMPARE(pd->masterModel()->rowCount(), 1);
}

void TestFormMain::rightsRefusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("message");
    QTest::newRow("performance report") << "AdvGlowButton9Click" << "TfrmPerfReport" << Commands::MsgReportAdminOnly;
    QTest::newRow("lock management") << "DosyaKilitYnetimi1Click" << "TfrmKilitYonetimi" << Commands::MsgFullRightsOnly;
    QTest::newRow("file maintenance") << "DosyaBakm1Click" << "TfrmDosyaBakimi" << Commands::MsgFullRightsOnly;
    QTest::newRow("settings") << "Sabitler1Click" << "TfrmSabitler" << Commands::MsgSettingsAdminOnly;
}

// Registers an opener for the window, so a refusal can come from the user's rights alone and not
// from a missing window. The counter staying 0 shows that the check comes before the opener is
// called.
void TestFormMain::rightsRefusals()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, message);
    // Set before open(), because the two buttons checked below are hidden during the start.
    m_fx->fx->dm.SuperKullanici = 0;
    int opened = 0;
    Commands::setOpener(window, [&](QWidget *) { ++opened; });
    auto w = open();
    QVERIFY(w->BitBtn33->isHidden());
    QVERIFY(w->BitBtn34->isHidden());
    m_fx->fx->ports.dialogs->shown.clear();
    w->runCommand(command);
    QCOMPARE(opened, 0);
    QCOMPARE(m_fx->fx->ports.dialogs->texts(), QStringList{message});
}

// The opener records its owner and then throws, which tests two things at once: the error ends up
// as a dialog text instead of leaving runCommand(), and the settings are reloaded although the
// window failed.
void TestFormMain::fullRightsOpensAndReloadsSettings()
{
    QList<QWidget *> owners;
    int reloaded = 0;
    Commands::setOpener("TfrmSabitler", [&](QWidget *owner) {
        owners << owner;
        throw DbError("Sunucu hatası");
    });
    Commands::setSettingsReloader([&] { ++reloaded; });
    auto w = open();
    // Commands without a window are present but disabled.
    auto *perf = w->findChild<QAction *>("AdvGlowButton9Click");
    QVERIFY(perf && !perf->isEnabled());
    w->runCommand("Sabitler1Click");
    // The main window itself is handed to the opener as owner, exactly once.
    QCOMPARE(owners, QList<QWidget *>{w.get()});
    QCOMPARE(reloaded, 1); // also after a failing window
    QCOMPARE(m_fx->fx->ports.dialogs->last(), QString("Sunucu hatası"));
}

void TestFormMain::rangeSwitchNeedsFullRights()
{
    m_fx->fx->dm.SuperKullanici = 0;
    auto w = open();
    JobOrderPage *p = w->jobOrderPage();
    // click() takes the path of a real click and ticks the box first, so an unticked box
    // afterwards means that the refusal took the tick back.
    p->CheckBoxIsEmriTarihAraligiDevreDisi->click();
    QVERIFY(!p->CheckBoxIsEmriTarihAraligiDevreDisi->isChecked());
    QCOMPARE(m_fx->fx->ports.dialogs->last(), JobOrderBrowser::MsgNoRights);
}

// Closes twice, first answering no and then yes. The layout file must appear with the second close
// and not with the first.
void TestFormMain::closingAsksAndSavesLayout()
{
    auto w = open();
    // The first start wrote this file. Unless it is removed, its presence later would not prove
    // that closing saved it.
    QVERIFY(QFile::remove(file("ValdrestGrdConf.ini")));
    // Answers are taken from the queue in order, so each has to be queued just before the close
    // that asks for it.
    m_fx->fx->ports.dialogs->answers.enqueue(false);
    QVERIFY(!w->close());
    QVERIFY(!QFile::exists(file("ValdrestGrdConf.ini")));
    m_fx->fx->ports.dialogs->answers.enqueue(true);
    QVERIFY(w->close());
    QCOMPARE(m_fx->fx->ports.dialogs->last(), QString("Programdan çıkmak istiyor musunuz?"));
    QVERIFY(QFile::exists(file("ValdrestGrdConf.ini")));
    QVERIFY(!DM1->query("AQVLQ_Invoice").isOpen());
}

// Hides, moves and resizes one column each, saves without closing, and expects the same in a
// second window. Between the two, the section for "plant" is removed from the file to show that a
// column without one does not disturb the loading of the others. The first window lives in its own
// block so that it is gone before the second starts.
void TestFormMain::layoutSurvivesRestart()
{
    {
        auto w = open();
        QTableView *v = w->invoicePage()->masterView();
        GridModel *m = w->invoicePage()->masterModel();
        v->setColumnHidden(m->columnOf("currency"), true);
        // moveSection() counts by position on screen, while columnOf() gives the model's column,
        // hence the conversion through visualIndex(). Resizing and hiding take the model's column
        // directly.
        v->horizontalHeader()->moveSection(v->horizontalHeader()->visualIndex(m->columnOf("billOfLading")), 0);
        v->horizontalHeader()->resizeSection(m->columnOf("InvoiceNo"), 177);
        QVERIFY(w->gridLayout().save());
    }
    // An older file without a section for a column: that column keeps its design.
    QSettings(file("ValdrestGrdConf.ini"), QSettings::IniFormat).remove("cxGrid1DBTableView1.plant");
    // Drops the message of the first start, so the empty list below speaks for the second start
    // alone.
    m_fx->fx->ports.dialogs->shown.clear();
    auto w = open();
    QTableView *v = w->invoicePage()->masterView();
    GridModel *m = w->invoicePage()->masterModel();
    QVERIFY(m_fx->fx->ports.dialogs->shown.isEmpty()); // loads silently
    QVERIFY(v->isColumnHidden(m->columnOf("currency")));
    QCOMPARE(v->horizontalHeader()->visualIndex(m->columnOf("billOfLading")), 0);
    QCOMPARE(v->horizontalHeader()->sectionSize(m->columnOf("InvoiceNo")), 177);
    QVERIFY(!v->isColumnHidden(m->columnOf("plant")));
}

void TestFormMain::resetAnsweredNoDeletesNothing()
{
    auto w = open();
    // Created after the start, as empty files that close at the end of each pass, so just the
    // reset can be responsible if they vanish.
    for (const char *n : {"Valdrest118.ini", "ValdrestGrd.ini"}) {
        QFile f(file(n));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // This is the "no" to the reset question. The question is also the last recorded text, so no
    // message about a finished reset followed it.
    m_fx->fx->ports.dialogs->answers.enqueue(false);
    w->BitBtn38Click();
    QVERIFY(QFile::exists(file("Valdrest118.ini")));
    QVERIFY(QFile::exists(file("ValdrestGrd.ini")));
    QCOMPARE(m_fx->fx->ports.dialogs->last(), GridLayout::MsgResetQuestion);
}

// The counterpart with the answer yes. The two files created here go, while ValdrestGrdConf.ini,
// which holds the main window's own grid layout, exists afterwards; the closing message is then
// the last text and not the question.
void TestFormMain::resetDeletesOtherWindowsFiles()
{
    auto w = open();
    for (const char *n : {"Valdrest118.ini", "ValdrestGrd.ini"}) {
        QFile f(file(n));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_fx->fx->ports.dialogs->answers.enqueue(true);
    w->BitBtn38Click();
    QVERIFY(!QFile::exists(file("Valdrest118.ini")));
    QVERIFY(!QFile::exists(file("ValdrestGrd.ini")));
    QVERIFY(QFile::exists(file("ValdrestGrdConf.ini")));
    QCOMPARE(m_fx->fx->ports.dialogs->last(), GridLayout::MsgResetDone);
}

void TestFormMain::typedCriteriaAreTurkishUpperCase()
{
    auto w = open();
    type(w->invoicePage()->MemoFatura, "iışçx1");
    QCOMPARE(w->invoicePage()->MemoFatura->toPlainText(), QString("İIŞÇX1"));
    // The job-order tab is not in front here; the events are sent straight to the field, so
    // neither focus nor visibility is needed.
    type(w->jobOrderPage()->EditVOVJobOrdrID, "üi");
    QCOMPARE(w->jobOrderPage()->EditVOVJobOrdrID->text(), QString("Üİ"));
}

void TestFormMain::ctrlAltVStopsBulkSending()
{
    auto w = open();
    DM1->Global_AutoSend = true;
    // The shortcut and the effect are checked separately: the key combination by comparison, the
    // effect by triggering the action. That way the test does not depend on the window being
    // active.
    QCOMPARE(w->Action1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    w->Action1->trigger();
    QVERIFY(!DM1->Global_AutoSend);
}

// Ticking the box sets the flag in the data module, runs the query again and shows the optional
// columns; unticking it clears the flag and hides them. The new query is needed because the values
// in those columns are computed only while the flag is set.
void TestFormMain::calculatedColumnsSwitch()
{
    auto w = open();
    InvoicePage *p = w->invoicePage();
    const qint64 before = m_fx->db().statementCount();
    p->ChkInvoiceCalculated->click();
    QVERIFY(DM1->Show_InvoiceCalculated);
    QVERIFY(m_fx->db().statementCount() > before); // the query ran again
    for (const QString &f : InvoicePage::optionalColumns())
        QVERIFY(!p->masterView()->isColumnHidden(p->masterModel()->columnOf(f)));
    p->ChkInvoiceCalculated->click();
    QVERIFY(!DM1->Show_InvoiceCalculated);
    QVERIFY(p->masterView()->isColumnHidden(p->masterModel()->columnOf("cooStr")));
}

// Both lines belong to INV-2, which is the second row. The detail list is therefore empty while
// INV-1 has the focus and holds two rows once the focus moves, which shows that it follows the row
// and does not merely load once.
void TestFormMain::detailFollowsFocusedMaster()
{
    const int id = m_fx->db().scalar("SELECT InvoiceID FROM VLQ_Invoice WHERE InvoiceNo = 'INV-2'").toInt();
    m_fx->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 1}, {"itemNo", "K-1"}});
    m_fx->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 2}, {"itemNo", "K-2"}});
    auto w = open();
    InvoicePage *p = w->invoicePage();
    GridModel *m = p->masterModel();
    QCOMPARE(m->value(0, "InvoiceNo").toString(), QString("INV-1")); // newest arrival first, focused
    QCOMPARE(p->detailModel()->rowCount(), 0);
    // Moving the current row is all that happens here. The detail must be loaded by the time the
    // call returns, as no events are processed before the check.
    p->masterView()->setCurrentIndex(m->index(1, 0));
    QCOMPARE(p->detailModel()->rowCount(), 2);
    QCOMPARE(p->detailModel()->value(1, "itemNo").toString(), QString("K-2"));
}

void TestFormMain::sampleRecordsShowInAllBrowsers()
{
    // A new installation: the prepared folder's sample records, nothing else.
    m_fx.reset();
    // The old fixture is released before this one is built, so the two never exist side by side.
    // The records from init() go with it, which makes the counts below those of the sample data
    // alone.
    m_fx = std::make_unique<BrowserFixture>();
    SampleData::insertSampleRecords(m_fx->db());
    // The rights set in init() were lost with the old fixture.
    m_fx->fx->dm.SuperKullanici = 1;
    auto w = open();
    QCOMPARE(w->invoicePage()->masterModel()->rowCount(), 2);
    QCOMPARE(w->invoicePage()->detailModel()->rowCount(), 2); // lines of the focused, newest invoice
    // The pop-up menu of the invoice view selects all, clears the selection
    // and makes a pre-declaration of it.
    auto *view = w->invoicePage()->findChild<QTableView *>("cxGrid1DBTableView1");
    QVERIFY(view);
    const QList<QAction *> menu = view->actions();
    QVERIFY(menu.size() >= 3); // the record commands' entries follow
    QCOMPARE(menu[0]->text(), QStringLiteral("Tümünü Seç"));
    QCOMPARE(menu[1]->text(), QStringLiteral("Seçileni Kaldır"));
    QVERIFY(std::any_of(menu.begin(), menu.end(), [](QAction *a) { return a->text() == QStringLiteral("Ön Beyanname"); }));
    menu[0]->trigger();
    // selectedRows() counts a row when all its columns are selected, so this also checks that the
    // entry selects whole rows.
    QCOMPARE(view->selectionModel()->selectedRows().size(), 2);
    menu[1]->trigger();
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
    w->PageControl1->setCurrentIndex(1);
    w->PageControl1Change();
    QCOMPARE(w->jobOrderPage()->masterModel()->rowCount(), 1);
    QCOMPARE(w->jobOrderPage()->detailModel()->rowCount(), 3); // one for each invoice line
    w->PageControl1->setCurrentIndex(2);
    w->PageControl1Change();
    QCOMPARE(w->preDeclarationPage()->masterModel()->rowCount(), 1);
}

// Follows the switch from process type 0 to 1. The seller's label becomes the buyer's, the VIN
// column appears in the detail view, and the list is queried again.
void TestFormMain::jobOrderExportAndInvoiceCheck()
{
    const int jo = m_fx->db().scalar("SELECT JobOrderID FROM VLQ_JobOrder").toInt();
    m_fx->insert("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"jobOrderLine", 1}, {"invGUID", "G-INV-1"}, {"line_No", 1}});
    auto w = open();
    w->PageControl1->setCurrentIndex(1);
    w->PageControl1Change();
    JobOrderPage *p = w->jobOrderPage();
    QCOMPARE(p->LabelSatici->text(), QString("Satıcı HVT Adres Kodu"));
    QVERIFY(p->detailView()->isColumnHidden(p->detailModel()->columnOf("VINNUMBERStr")));

    // Numbers are entered one to a line. INV-1 is known and INV-9 is not, so the message names
    // INV-9 alone.
    p->MemoFaturaNo->setPlainText("INV-1\nINV-9");
    p->BitBtn40Click();
    QCOMPARE(m_fx->fx->ports.dialogs->last(), QString("Listede bulunamayan fatura no'lar:\nINV-9"));
    QCOMPARE(DM1->Jo_ProcessType, 0);

    // With the invoice numbers gone, the empty list at the end can be put down to the process type
    // and not to a search for INV-9.
    p->MemoFaturaNo->clear();
    p->RadioGroup2->setItemIndex(1);
    p->BitBtn6Click();
    QCOMPARE(DM1->Jo_ProcessType, 1);
    QCOMPARE(p->LabelSatici->text(), QString("Alıcı HVT Adres Kodu"));
    QVERIFY(!p->detailView()->isColumnHidden(p->detailModel()->columnOf("VINNUMBERStr")));
    // The one job order is seeded with process type "IM", so it does not belong in the list after
    // the switch.
    QCOMPARE(p->masterModel()->rowCount(), 0);
}

namespace {
// Lists the master and then the detail view of each page. A page added to the window has to be
// added here as well, or its captions go unchecked.
QList<QTableView *> sixViews(TfrmMain *w)
{
    return {w->invoicePage()->masterView(),    w->invoicePage()->detailView(),
            w->jobOrderPage()->masterView(),   w->jobOrderPage()->detailView(),
            w->preDeclarationPage()->masterView(), w->preDeclarationPage()->detailView()};
}

// Expects a view whose model is a GridModel and a field that model knows; the result of the cast
// is used without a check.
QString caption(QTableView *v, const QString &field)
{
    auto *m = qobject_cast<GridModel *>(v->model());
    return m->headerData(m->columnOf(field), Qt::Horizontal).toString();
}
} // namespace

void TestFormMain::captions_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::newRow("step A") << "cxGrid3DBBandedTableView1" << "Step3Str" << "A";
    QTest::newRow("cancelled") << "cxGrid3DBBandedTableView1" << "DCIleCikarildi" << "İptal";
    QTest::newRow("missing package") << "cxGrid3DBBandedTableView1" << "EksikPaketSrt" << "EP";
    QTest::newRow("step R") << "cxGrid3DBBandedTableView1" << "StepRstr" << "R";
    // The double space and the space at the end are part of the caption and compared exactly.
    QTest::newRow("redress text") << "cxGrid2DBTableView1" << "rdc_AciklamaStr" << "RD/DC  Açıklama ";
    QTest::newRow("redress status") << "cxGrid2DBTableView1" << "rdc_statuStr" << "RD/DC Statü";
    QTest::newRow("schema caption") << "cxGrid1DBTableView1" << "InvoiceNo" << "Fatura No";
    QTest::newRow("calculated field") << "cxGrid2DBTableView2" << "itemNoStr" << "Parça Kodu";
}

// The captions must be there before a query has run, so they cannot depend on a result set. After
// the one caption of the data row, the test goes through all six views, which repeats the same
// sweep for each row.
void TestFormMain::captions()
{
    QFETCH(QString, view);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    // Before any query has run on the job-order and pre-declaration tabs.
    auto w = open();
    QVERIFY(!DM1->query("AQVLQ_PreDeclaration").isOpen());
    QTableView *v = w->findChild<QTableView *>(view);
    QVERIFY(v);
    // The local caption hides the helper function of that name, so the call needs the leading ::.
    QCOMPARE(::caption(v, field), caption);
    // No column of any view shows its field name, and no two of a view (the
    // column chooser lists them) share a caption.
    for (QTableView *g : sixViews(w.get())) {
        auto *m = qobject_cast<GridModel *>(g->model());
        // Starts empty for each view, so the same caption may appear in two different views but
        // not twice in one.
        QSet<QString> seen;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString shown = m->headerData(c, Qt::Horizontal).toString();
            const QString where = g->objectName() + u'.' + m->fieldAt(c);
            // Compared without regard to case, so a field name that was merely capitalised
            // differently does not pass as a caption.
            QVERIFY2(!shown.isEmpty() && shown.compare(m->fieldAt(c), Qt::CaseInsensitive) != 0, qPrintable(where));
            QVERIFY2(!seen.contains(shown), qPrintable(where + " " + shown));
            seen.insert(shown);
        }
    }
}

// Every visible column must be wide enough for its header and for its content, up to a limit. The
// long invoice number makes sure that at least one column has content wider than its header.
void TestFormMain::columnsOpenWideEnough()
{
    m_fx->invoice("INV-WITH-A-RATHER-LONG-NUMBER-0001", daysBack(1));
    auto w = open();
    QTableView *v = w->invoicePage()->masterView();
    GridModel *m = w->invoicePage()->masterModel();
    QHeaderView *h = v->horizontalHeader();
    QVERIFY(m->rowCount() > 0);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (v->isColumnHidden(c))
            continue;
        const QString name = m->fieldAt(c);
        QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c), qPrintable(name)); // the caption shows
        // QTableView declares sizeHintForColumn() protected, while it is public in
        // QAbstractItemView, so the call goes through the base class.
        const int content = static_cast<QAbstractItemView *>(v)->sizeHintForColumn(c);
        // Content wider than MaximumFitWidth needs only that width. With a limit of 300, for
        // example, content of 500 would ask for 300 and content of 120 for 120.
        QVERIFY2(h->sectionSize(c) >= std::min(content, int(GridColumns::MaximumFitWidth)), qPrintable(name));
    }
    const int no = m->columnOf("InvoiceNo");
    QVERIFY(h->sectionSize(no) > h->sectionSizeHint(no)); // widened for its content
    // A width that the saved layout gives stays.
    m_fx->fx->ports.dialogs->answers.enqueue(true);
    w->close();
    // Written after the window has saved on closing, which would otherwise overwrite it. 77 is
    // narrower than the long number needs, so finding it again shows that a saved width wins over
    // fitting to the content.
    QSettings(file("ValdrestGrdConf.ini"), QSettings::IniFormat).setValue("cxGrid1DBTableView1.InvoiceNo/ColumnWidth", 77);
    auto again = open();
    QCOMPARE(again->invoicePage()->masterView()->columnWidth(no), 77);
}

// A hidden header section reports a size of 0, and saving that would bring the column back without
// a width. The test first checks what is saved for a hidden column, then that a file with such
// zeros still opens with usable columns.
void TestFormMain::hiddenColumnsKeepTheirWidth()
{
    int width = 0, coo = -1;
    {
        auto w = open();
        InvoicePage *p = w->invoicePage();
        coo = p->masterModel()->columnOf("cooStr");
        QVERIFY(p->masterView()->isColumnHidden(coo)); // hidden at every start
        // Taken from the design and not from the view, since the column is hidden at this point.
        width = GridColumns::of(p->masterView())->designedWidth(coo);
        m_fx->fx->ports.dialogs->answers.enqueue(true);
        w->close();
    }
    QSettings ini(file("ValdrestGrdConf.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("cxGrid1DBTableView1.cooStr/ColumnVisible").toInt(), 0);
    QCOMPARE(ini.value("cxGrid1DBTableView1.cooStr/ColumnWidth").toInt(), width); // never 0

    // A file that an older build wrote with width 0 for the hidden columns.
    for (const QString &f : InvoicePage::optionalColumns())
        ini.setValue("cxGrid1DBTableView1." + f + "/ColumnWidth", 0);
    // The settings object stays alive while the next window reads the file, so its changes must be
    // written out here.
    ini.sync();
    // The first pass starts from the zeros, the second from what the first one saved on closing. A
    // width repaired on screen but not in the file would fail in the second.
    for (int restart = 0; restart < 2; ++restart) {
        auto w = open();
        InvoicePage *p = w->invoicePage();
        p->ChkInvoiceCalculated->click();
        for (const QString &f : InvoicePage::optionalColumns()) {
            const int c = p->masterModel()->columnOf(f);
            QVERIFY(!p->masterView()->isColumnHidden(c));
            QVERIFY2(p->masterView()->columnWidth(c) >= GridColumns::MinimumWidth, qPrintable(f));
        }
        QVERIFY(p->masterView()->columnWidth(coo) >= width);
        m_fx->fx->ports.dialogs->answers.enqueue(true);
        w->close();
    }
}

// Works on the menu that shows and hides columns, in three parts: its entries and their effect,
// their return after a restart, and the entries that must be disabled.
void TestFormMain::columnChooser()
{
    {
        auto w = open();
        QTableView *v = w->jobOrderPage()->masterView();
        GridModel *m = w->jobOrderPage()->masterModel();
        // Without a parent nobody else deletes the menu, so the test owns it.
        std::unique_ptr<QMenu> menu(GridColumns::of(v)->chooserMenu(nullptr));
        // Every column by its caption, in its place, ticked when shown.
        const QList<QAction *> items = menu->actions();
        // One entry for each model column, in the same order; the lookups below use a column
        // number as the index of an action and rely on this.
        QCOMPARE(items.size(), m->columnCount());
        QCOMPARE(items[0]->text(), QString("İş Emri ID"));
        QVERIFY(!items[0]->isChecked());
        QCOMPARE(items[12]->text(), QString("RD/DC  Açıklama "));
        QVERIFY(items[12]->isChecked());
        // Showing a hidden column gives it a usable width; hiding one hides it.
        const int status = m->columnOf("rdc_statuStr");
        items[status]->trigger();
        QVERIFY(!v->isColumnHidden(status));
        QVERIFY(v->columnWidth(status) >= GridColumns::MinimumWidth);
        const int creator = m->columnOf("JobOrderCreator");
        items[creator]->trigger();
        QVERIFY(v->isColumnHidden(creator));
        m_fx->fx->ports.dialogs->answers.enqueue(true);
        w->close();
    }
    // The choice is saved with the layout and comes back at the next start.
    auto w = open();
    QTableView *v = w->jobOrderPage()->masterView();
    GridModel *m = w->jobOrderPage()->masterModel();
    QVERIFY(!v->isColumnHidden(m->columnOf("rdc_statuStr")));
    QVERIFY(v->isColumnHidden(m->columnOf("JobOrderCreator")));

    // The optional invoice columns are offered only while their values are computed.
    InvoicePage *p = w->invoicePage();
    const int coo = p->masterModel()->columnOf("cooStr");
    std::unique_ptr<QMenu> menu(GridColumns::of(p->masterView())->chooserMenu(nullptr));
    QVERIFY(!menu->actions()[coo]->isEnabled());
    QVERIFY(menu->actions()[p->masterModel()->columnOf("InvoiceNo")]->isEnabled());
    p->ChkInvoiceCalculated->click();
    // The menu is built anew after the switch, so the check looks at entries made from the changed
    // state. reset() deletes the earlier menu.
    menu.reset(GridColumns::of(p->masterView())->chooserMenu(nullptr));
    QVERIFY(menu->actions()[coo]->isEnabled());

    // The last shown column cannot be hidden.
    QTableView *lines = w->preDeclarationPage()->detailView();
    for (int c = 1; c < lines->model()->columnCount(); ++c)
        lines->setColumnHidden(c, true);
    // Column 0 is now the one visible column. Its entry stays ticked but disabled, since without a
    // header there would be nothing left to click.
    lines->setColumnHidden(0, false);
    menu.reset(GridColumns::of(lines)->chooserMenu(nullptr));
    QVERIFY(menu->actions()[0]->isChecked());
    QVERIFY(!menu->actions()[0]->isEnabled());
}

void TestFormMain::lockManagementCommand()
{
    installWindowOpeners();
    m_fx->insert("KILITYONETIMI", {{"TABLOKODU", 10}, {"KAYITID", 1}, {"KULLANICIID", 1}, {"ZAMAN", daysBack(0)}});
    auto w = open();
    auto *command = w->findChild<QAction *>("DosyaKilitYnetimi1Click");
    QVERIFY(command && command->isEnabled());
    QString title;
    // Stays -1 if the grid is not found, which keeps that case apart from a grid with no rows.
    int rows = -1;
    // Queued before the trigger, because trigger() does not return while the modal window is open.
    // The timer fires in that window's loop, reads title and row count, and closes the window so
    // that the test can go on.
    QTimer::singleShot(0, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown)
            return;
        title = shown->windowTitle();
        if (auto *grid = shown->findChild<QTableView *>("grdKilitler"))
            rows = grid->model()->rowCount();
        shown->close();
    });
    command->trigger();
    QCOMPARE(title, QString("Dosya Kilit Yönetimi"));
    QCOMPARE(rows, 1);

    // A user without full rights is refused before the window opens.
    DM1->SuperKullanici = 0;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *shown = QApplication::activeModalWidget()) {
            opened = true;
            shown->close();
        }
    });
    // The rights were withdrawn after the main window had opened, so they must be read when the
    // command runs and not just at the start.
    command->trigger();
    // No modal loop ran this time, so the timer may still be waiting. It has to fire here, while
    // the local it refers to exists and before the check reads it.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(m_fx->fx->ports.dialogs->last(), Commands::MsgFullRightsOnly);
}

// A command can appear as a button and in the pop-up menus, sometimes under different captions,
// which are listed together. places is the total over both kinds, so it has to change when a
// button or menu entry is added or removed.
void TestFormMain::commandEnabledAlikeInEveryPlace_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("captions"); // the button's and the pop-up's captions
    QTest::addColumn<int>("places");
    QTest::newRow("RÖB Raporu") << 1 << QStringList{"RÖB Raporu"} << 4;
    QTest::newRow("Ön Beyanname (job orders)") << 1 << QStringList{"Ön Beyanname"} << 3;
    QTest::newRow("Alan Kopyala") << 0 << QStringList{"Alan Kopyala", "Alan Kopyalama"} << 2;
    // The two spellings differ in the dotted capital İ. Captions are compared exactly, so both are
    // needed.
    QTest::newRow("Sorunlu GTIP'ler") << 0 << QStringList{"Sorunlu GTIP'ler", "Sorunlu GTİP'ler"} << 2;
    QTest::newRow("Ön Beyanname (invoices)") << 0 << QStringList{"Ön Beyanname", "Ön Beyanname için Seç"} << 3;
    QTest::newRow("Kopyala") << 2 << QStringList{"Kopyala"} << 2;
    QTest::newRow("Sil (pre-declarations)") << 2 << QStringList{"Sil", "Ön Beyannameyi Sil"} << 2;
}

// Collects all buttons and view actions of one page that carry the captions, then requires them to
// be enabled or disabled alike in three selection states. It does not say which of the two is
// right, just that all places agree.
void TestFormMain::commandEnabledAlikeInEveryPlace()
{
    QFETCH(int, tab);
    QFETCH(QStringList, captions);
    QFETCH(int, places);
    m_fx->invoice("INV-3", daysBack(1));
    // Openers that do nothing are enough: they keep the commands from being disabled for lack of a
    // window, so that the selection decides.
    WindowRegistry::setOpener("TfrmInvoiceFieldCopy", [](QWidget *) {});
    WindowRegistry::setOpener("TfrmOnBeyanKopyala", [](QWidget *) {});
    auto w = open();
    w->PageControl1->setCurrentIndex(tab);
    w->PageControl1Change();
    QWidget *page = w->PageControl1->widget(tab);
    // Removes the & that marks a keyboard mnemonic. The text is taken by value because remove()
    // changes it.
    const auto plain = [](QString t) { return t.remove(u'&'); };
    QList<QObject *> found;
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
        if (captions.contains(plain(b->text())))
            found << b;
    QList<QTableView *> views = page->findChildren<QTableView *>();
    for (QTableView *v : views)
        for (QAction *a : v->actions())
            if (captions.contains(plain(a->text())))
                found << a;
    // Also protects the steps below: with nothing found the function ends here, before first() is
    // called on an empty list.
    QCOMPARE(found.size(), places);
    // An action is not a widget, so it is tried first; whatever else was collected is a button and
    // can be cast without a check.
    const auto enabled = [](QObject *o) {
        if (auto *a = qobject_cast<QAction *>(o))
            return a->isEnabled();
        return static_cast<QWidget *>(o)->isEnabled();
    };
    // Compares each place with the first one found. A failing QVERIFY2 leaves just this lambda, so
    // the remaining states are still tried and reported.
    const auto agree = [&](const char *state) {
        for (QObject *o : found)
            QVERIFY2(enabled(o) == enabled(found.first()),
                     qPrintable(QStringLiteral("%1 (%2) against %3 with %4").arg(o->objectName(), plain(o->property("text").toString()),
                                                                              found.first()->objectName(), QLatin1String(state))));
    };
    // Takes the view whose name ends in 1 as master, and the first view found if there is none.
    // value(0) yields null for an empty list instead of failing.
    QTableView *master = views.value(0);
    for (QTableView *v : views)
        if (v->objectName().endsWith(u'1'))
            master = v;
    agree("the first row");
    // Clears the selection but leaves the current row where it was, so this state differs from
    // having no current row.
    master->clearSelection();
    agree("nothing selected");
    master->selectAll();
    agree("every row selected");
}

// Supplies main() with the application object that widgets need. The generated moc file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFormMain)
#include "tst_formmain.moc"
