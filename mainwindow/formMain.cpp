/*
 * Builds the main window in code and ties its parts together. The constructor creates the pages,
 * menus, status bar, timer and shortcuts; the first show then selects the invoice tab, counts the
 * alarms, loads the grid layouts and applies the user's rights. A change of tab goes through
 * PageControl1Change, which opens that tab's query if it is still closed and lets the navigation
 * list follow. Buttons and menu entries of the command table end in runCommand. DM1 must exist
 * before the window is built, because its settings, user data and queries are used throughout.
 */
#include "mainwindow/formMain.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "core/tempquery.h"
#include "core/entry/entrydialog.h"
#include "invoices/formNavlunSigortaDagit.h"
#include "mainwindow/browsers/sqlparts.h"
#include "mainwindow/commands.h"
#include "mainwindow/gridlayout.h"
#include "mainwindow/pages/invoicepage.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/predeclpage.h"
#include "referencedata/alarms/alarmpage.h"
#include "mainwindow/predeclcreate/createcommand.h"
#include "mainwindow/bulkmessaging.h"
#include "mainwindow/predeclrecordcommands.h"
#include "mainwindow/recordcommands.h"
#include "mainwindow/robreportcommand.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The values are tab indexes, so their order must be that of the addTab calls in FormCreate.
// Inserting a tab there without a value here would send PageControl1Change and F7 to the wrong
// page.
enum Tab { TabFatura, TabIsEmri, TabOnBeyanname, TabAlarm, TabAyarlar, TabTakvim };

// The order here is the order on the toolbar. Each id must exist in the command table, because
// buildMenus uses the result of Commands::find without a null check; the same holds for the list
// below and buildSettingsTab.
const QStringList ToolbarCommands = {"AdvGlowButton1Click", "AdvGlowButton2Click", "AdvGlowButton4Click",
                                     "AdvGlowButton5Click", "AdvGlowButton6Click", "AdvGlowButton7Click",
                                     "AdvGlowButton8Click", "AdvGlowButton9Click", "RoyaltiLisansEkliListe1Click",
                                     "hracatKontrolListesi1Click"};
const QStringList SettingsTabCommands = {"BitBtn11Click", "BitBtn12Click", "BitBtn13Click", "BitBtn14Click",
                                         "BitBtn15Click", "BitBtn16Click", "BitBtn17Click", "BitBtn18Click",
                                         "BitBtn19Click", "BitBtn25Click", "BitBtn35Click"};
} // namespace

// m_exeBase has to be set before FormCreate runs, since the GridLayout is built with it there.
// completeBaseName cuts off only the last suffix: "a.b.exe" gives "a.b".
TfrmMain::TfrmMain(QWidget *parent, const QString &exeBaseName)
    : QMainWindow(parent),
      m_exeBase(exeBaseName.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                      : exeBaseName)
{
    setObjectName("frmMain");
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    // Automatic sending starts switched off for each new main window; Action1Execute clears the
    // same flag later.
    DM1->Global_AutoSend = false;
    DM1->Show_InvoiceCalculated = false;
    const QDate today = Ports::clock().today();

    // Navigation panel.
    auto *nav = new QWidget(this);
    auto *navLayout = new QVBoxLayout(nav);
    ListView1 = new QListWidget(nav);
    ListView1->setObjectName("ListView1");
    // These texts must equal the tab captions, because list and tabs are matched by text and not
    // by position. The alarm tab has no item here on purpose of that matching: followTabInList
    // handles a caption it cannot find.
    ListView1->addItems({"Fatura", "İş Emri", "Ön Beyanname", "Ayarlar", "Takvim"});
    // Wide enough for the longest item plus the frame on both sides and 24 pixels to spare, so the
    // splitter cannot squeeze the captions.
    ListView1->setMinimumWidth(ListView1->sizeHintForColumn(0) + 2 * ListView1->frameWidth() + 24);
    LabelTestProd = new QLabel(nav);
    LabelTestProd->setObjectName("LabelTestProd");
    // Any value other than 0 counts as live, not just 1.
    if (DM1->TestProd != 0) {
        LabelTestProd->setText("CANLI");
        LabelTestProd->setStyleSheet("color: #008000; font-weight: bold;");
    } else {
        LabelTestProd->setText("TEST");
        LabelTestProd->setStyleSheet("color: #FF0000; font-weight: bold;");
    }
    LabelDatabaseAdi = new QLabel(DM1->LOKASYONADI, nav);
    LabelDatabaseAdi->setObjectName("LabelDatabaseAdi");
    BitBtnAlarm = new QPushButton(nav);
    BitBtnAlarm->setObjectName("BitBtnAlarm");
    BitBtnAlarm->setVisible(false);
    navLayout->addWidget(ListView1, 1);
    navLayout->addWidget(LabelTestProd);
    navLayout->addWidget(LabelDatabaseAdi);
    navLayout->addWidget(BitBtnAlarm);

    // Pages.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    m_invoice = new InvoicePage;
    m_jobOrder = new JobOrderPage;
    m_jobOrder->setSuperKullanici(DM1->SuperKullanici);
    m_preDecl = new PreDeclarationPage;
    auto *invTab = new QWidget;
    invTab->setObjectName("TabSheetFatura");
    auto *invLayout = new QVBoxLayout(invTab);
    auto *infoButtons = new QHBoxLayout;
    BitBtn33 = new QPushButton("Fatura Bilgi", invTab);
    BitBtn33->setObjectName("BitBtn33");
    BitBtn34 = new QPushButton("İşEmri Bilgi", invTab);
    BitBtn34->setObjectName("BitBtn34");
    // The invoice and job-order record commands; the related-record counts
    // sit on the tab whose rows they count.
    m_records = new RecordCommands(this, m_invoice, m_jobOrder, m_preDecl);
    infoButtons->addWidget(m_records->invoiceBar());
    infoButtons->addWidget(BitBtn33);
    // Adding the button to this layout moves it from the invoice tab, its first parent, to the
    // job-order bar.
    m_records->jobOrderBar()->layout()->addWidget(BitBtn34);
    // The cast is unchecked, so the layout of jobOrderBar() must be a QBoxLayout; a grid or form
    // layout there would be undefined behaviour.
    static_cast<QBoxLayout *>(m_records->jobOrderBar()->layout())->addStretch();
    connect(BitBtn33, &QPushButton::clicked, m_records, &RecordCommands::BitBtn33Click);
    connect(BitBtn34, &QPushButton::clicked, m_records, &RecordCommands::BitBtn34Click);
    infoButtons->addStretch();
    invLayout->addLayout(infoButtons);
    invLayout->addWidget(m_invoice, 1);
    m_jobOrder->setObjectName("TabSheetIsEmri");
    m_preDecl->setObjectName("TabSheetOnBeyanname");
    PageControl1->addTab(invTab, "Fatura");
    auto *joTab = new QWidget;
    joTab->setObjectName("TabSheetIsEmriKomutlar");
    auto *joLayout = new QVBoxLayout(joTab);
    joLayout->setContentsMargins(0, 0, 0, 0);
    joLayout->addWidget(m_records->jobOrderBar());
    joLayout->addWidget(m_jobOrder, 1);
    PageControl1->addTab(joTab, "İş Emri");
    PageControl1->addTab(m_preDecl, "Ön Beyanname");
    PageControl1->addTab(buildAlarmTab(), "Alarm");
    PageControl1->addTab(buildSettingsTab(), "Ayarlar");
    PageControl1->addTab(buildCalendarTab(), "Takvim");

    auto *split = new QSplitter(this);
    split->addWidget(nav);
    split->addWidget(PageControl1);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    buildMenus();

    // Status bar: user, date, version, progress.
    statusBar()->setObjectName("StatusBar1");
    // The first panel is wider because it takes the user name and firm key; date and version get
    // 60 pixels as a minimum and grow with their text.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setMinimumWidth(i == 0 ? 100 : 60);
        statusBar()->addWidget(StatusPanels[i]);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setMaximumWidth(50 - 15 + 100);
    ProgressBar1->setTextVisible(false);
    statusBar()->addWidget(ProgressBar1);
    StatusPanels[0]->setText(DM1->KullaniciADI + QStringLiteral(" (") + DM1->FirmaKey + u')');
    StatusPanels[1]->setText(today.toString(QStringLiteral("dd.MM.yyyy")));
    StatusPanels[2]->setText(u'v' + DM1->Uyarlama + u'_' + DM1->Derleme);

    DM1->Inv_InvType = 0;
    DM1->Jo_ProcessType = 0;

    // Timer, keys.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // One minute in milliseconds. The first timeout comes a full minute after the start, which is
    // why FormShow calls Timer1Timer itself.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();
    Action1 = new QAction(this);
    Action1->setObjectName("Action1");
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    // The application-wide context lets the keys work while another window of the program is
    // active, not just this one. The bulk message dialog names this combination in its text, so
    // both have to change together.
    Action1->setShortcutContext(Qt::ApplicationShortcut);
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, &TfrmMain::Action1Execute);
    auto *f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(f7, &QShortcut::activated, this, &TfrmMain::F7);

    // Every change of tab, by mouse, keyboard, the navigation list or code,
    // runs the tab handling; the navigation list follows the tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrmMain::PageControl1Change);
    // Both signals are needed. currentRowChanged covers the keyboard and a click on a different
    // item; itemClicked covers a click on the item that is still current after a visit to the
    // alarm tab, where the row does not change. A normal click runs the slot twice, and the second
    // run finds the tab already selected. The tab signal is connected only after the addTab calls,
    // because QTabWidget already emits it for the first tab added and that would start a query
    // during construction.
    connect(ListView1, &QListWidget::currentRowChanged, this, &TfrmMain::ListView1Change);
    connect(ListView1, &QListWidget::itemClicked, this, &TfrmMain::ListView1Change);
    connect(BitBtnAlarm, &QPushButton::clicked, this, &TfrmMain::BitBtnAlarmClick);

    // Master and detail view of the three browsers, each under a fixed name. The layout object is
    // only created here; FormShow loads through it and FormClose saves through it.
    const QList<GridView> views = {
        {"cxGrid1DBTableView1", m_invoice->masterView()},       {"cxGrid1DBTableView2", m_invoice->detailView()},
        {"cxGrid2DBTableView1", m_jobOrder->masterView()},      {"cxGrid2DBTableView2", m_jobOrder->detailView()},
        {"cxGrid3DBBandedTableView1", m_preDecl->masterView()}, {"cxGrid3DBTableView2", m_preDecl->detailView()}};
    m_layout = std::make_unique<GridLayout>(DM1->AppPath, m_exeBase, views);
    new PreDeclarationCreateCommand(this);
    // Created before the bulk messaging command, which takes it as an argument.
    auto *preDeclRecords = new PreDeclarationRecordCommands(this, m_preDecl);
    new BulkMessagingCommand(this, m_preDecl, preDeclRecords);
    new RobReportCommand(this);

    setWindowState(Qt::WindowMaximized);
}

// Also sets DateTimePicker7 and DateTimePicker8, which Timer1Timer reads without a check; this tab
// must therefore be built before the first count. Closing an alarm's detail recounts at once
// instead of waiting for the next minute.
QWidget *TfrmMain::buildAlarmTab()
{
    // The alarm list lives in its page; the count uses the page's date range.
    auto *page = new AlarmPage;
    DateTimePicker7 = page->DateTimePicker7;
    DateTimePicker8 = page->DateTimePicker8;
    connect(page, &AlarmPage::detailClosed, this, &TfrmMain::Timer1Timer);
    return page;
}

QWidget *TfrmMain::buildSettingsTab()
{
    auto *tab = new QWidget;
    tab->setObjectName("TabSheetAyarlar");
    auto *layout = new QHBoxLayout(tab);
    auto *tables = new QGroupBox("Tablolar", tab);
    auto *tl = new QVBoxLayout(tables);
    for (const QString &id : SettingsTabCommands) {
        const CommandDef *d = Commands::find(id);
        auto *b = new QPushButton(d->button, tables);
        // Drops the five letters of "Click", so BitBtn11Click names its button BitBtn11.
        b->setObjectName(id.chopped(5));
        // Decided once, while the window is built. An opener registered later does not enable the
        // button, so the openers must be in place before TfrmMain is created; buildMenus works the
        // same way.
        b->setEnabled(Commands::hasOpener(d->window));
        // The id is captured by value, because the loop's reference is gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, this, [this, id] { runCommand(id); });
        tl->addWidget(b);
    }
    auto *fixed = new QGroupBox("Sabit Ayarlar", tab);
    auto *fl = new QVBoxLayout(fixed);
    auto *sabitler = new QPushButton("Sabitler", fixed);
    sabitler->setObjectName("BitBtnSabitler");
    sabitler->setEnabled(Commands::hasOpener("TfrmSabitler"));
    // Uses the same table row as the menu entry, so the rights rule and the reload after closing
    // apply here too.
    connect(sabitler, &QPushButton::clicked, this, [this] { runCommand("Sabitler1Click"); });
    fl->addWidget(sabitler);
    auto *general = new QGroupBox("Genel Ayarlar", tab);
    auto *gl = new QVBoxLayout(general);
    auto *resetLayouts = new QPushButton("Kaydedilmiş Ayarları Sıfırla", general);
    resetLayouts->setObjectName("BitBtn38");
    connect(resetLayouts, &QPushButton::clicked, this, &TfrmMain::BitBtn38Click);
    gl->addWidget(resetLayouts);
    layout->addWidget(tables, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(fixed);
    right->addWidget(general);
    right->addStretch();
    layout->addLayout(right);
    layout->addStretch();
    return tab;
}

QWidget *TfrmMain::buildCalendarTab()
{
    auto *tab = new QWidget;
    tab->setObjectName("TabSheetTakvim");
    // Fifteen months are wider and higher than a laptop screen: they scroll.
    auto *scroll = new QScrollArea(tab);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *months = new QWidget;
    auto *grid = new QGridLayout(months);
    scroll->setWidget(months);
    auto *tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(scroll);
    const QDate today = Ports::clock().today();
    for (int i = 0; i < 15; ++i) {
        auto *cal = new QCalendarWidget(months);
        // Counting from the first of the current month lets addMonths carry the year: from
        // November, i = 3 gives February of the next year.
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(i);
        cal->setCurrentPage(month.year(), month.month());
        cal->setNavigationBarVisible(true);
        // Five months to a row, three rows: i = 7 lands in row 1, column 2, both counted from 0.
        grid->addWidget(cal, i / 5, i % 5);
    }
    return tab;
}

void TfrmMain::buildMenus()
{
    auto *toolbar = addToolBar("Araçlar");
    toolbar->setObjectName("ToolBar1");
    // Shared by toolbar and menus: it makes an action named after the row's id and sends its
    // trigger to runCommand. The id is copied so that the lambda holds no reference to the row.
    // The target must not be null, which for a menu means that the row's title is one of those
    // inserted below.
    auto addCommand = [this](QWidget *where, const CommandDef &d, const QString &caption) {
        auto *a = new QAction(caption, where);
        a->setObjectName(d.id);
        a->setEnabled(Commands::hasOpener(d.window));
        const QString id = d.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        where->addAction(a);
        return a;
    };
    for (const QString &id : ToolbarCommands) {
        const CommandDef *d = Commands::find(id);
        addCommand(toolbar, *d, d->button);
    }
    auto *exit = toolbar->addAction("Çıkış");
    exit->setObjectName("AdvGlowButton3");
    // Leads to closeEvent, so leaving by the toolbar, by F12 or by the window frame asks the same
    // question.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto *bar = menuBar();
    bar->setObjectName("MainMenu1");
    // Keyed by the full title with its ampersand, the form in which the rows name their menu.
    QHash<QString, QMenu *> menus;
    for (const QString &title : {QStringLiteral("İş&lemler"), QStringLiteral("&Tablolar"), QStringLiteral("Listeler"),
                                 QStringLiteral("&Program")})
        menus.insert(title, bar->addMenu(title));
    // The freight and insurance distribution; the invoice query runs again after a distribution.
    auto *distribute = menus.value("İş&lemler")->addAction("Navlun, Sigorta, ATR, TYÜ Dağıt...");
    distribute->setObjectName("NavlunSigortaDat1");
    connect(distribute, &QAction::triggered, this, [this] {
        TfrmNavlunSigortaDagit w(this);
        EntryDialog::execModal(w);
        if (w.DagitimYapildi)
            m_invoice->BitBtn1Click();
    });
    for (const CommandDef &d : Commands::all()) {
        if (!d.menuItem.isEmpty())
            addCommand(menus.value(d.menu), d, d.menuItem);
    }
    auto *quit = new QAction("Programdan çıkış", this);
    quit->setObjectName("Programdankis1");
    quit->setShortcut(QKeySequence(Qt::Key_F12));
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu *program = menus.value("&Program");
    // Puts the exit entry before the third action. With the table's three rows for this menu the
    // order becomes file locks, file maintenance, exit, about. With fewer than three actions
    // value(2) is null, and insertAction then appends.
    program->insertAction(program->actions().value(2), quit);
}

// Qt sends a show event again when the window is hidden and shown or restored. The flag limits the
// start-up work to the first one, and it is set before FormShow so that a nested show event cannot
// start it twice.
void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    // Both buttons are hidden first and come back at the end only for a user with full rights.
    BitBtn33->setVisible(false);
    BitBtn34->setVisible(false);
    // setCurrentIndex emits currentChanged only when the index really changes. On the invoice tab
    // already, the handler has to be called directly, or the first query would not run.
    if (PageControl1->currentIndex() != TabFatura)
        PageControl1->setCurrentIndex(TabFatura); // runs the tab handling
    else
        PageControl1Change();
    Timer1Timer();
    m_layout->load();
    GridLayout::removePreviousBuildFile(DM1->AppPath, m_exeBase, DM1->Derleme, DM1->OncekiDerleme);
    // Comes after load(), so that it has the last word over what a saved layout may have set.
    m_invoice->setOptionalColumnsVisible(false);
    if (Commands::hasFullRights(DM1->SuperKullanici)) {
        BitBtn33->setVisible(true);
        BitBtn34->setVisible(true);
    }
}

// The first visit to a browser tab runs its query; later visits keep the rows already loaded, and
// F7 fetches them anew. The alarm, settings and calendar tabs fall to the default case and leave
// the window title as it was.
void TfrmMain::PageControl1Change()
{
    followTabInList();
    switch (PageControl1->currentIndex()) {
    case TabFatura:
        setWindowTitle("Tovan Valdrest - Fatura İşlemleri");
        if (!DM1->query("AQVLQ_Invoice").isOpen())
            m_invoice->BitBtn1Click();
        break;
    case TabIsEmri:
        setWindowTitle("Tovan Valdrest - İş Emri İşlemleri");
        if (!DM1->query("AQVLQ_JobOrder").isOpen())
            m_jobOrder->BitBtn6Click();
        break;
    case TabOnBeyanname:
        setWindowTitle("Tovan Valdrest - Ön Beyanname İşlemleri");
        // Only an empty year is filled, so the user's own entry survives a change of tab. It is
        // done before the query is started below.
        if (m_preDecl->EditOnBeyannameYil->text().isEmpty())
            m_preDecl->EditOnBeyannameYil->setText(QString::number(Ports::clock().today().year()));
        if (!DM1->query("AQVLQ_PreDeclaration").isOpen())
            m_preDecl->BitBtn22Click();
        break;
    default:
        break;
    }
}

void TfrmMain::followTabInList()
{
    // The list always has a current item once a tab was shown, so taking the
    // focus never makes it pick one (which would switch back to the first tab).
    const QSignalBlocker block(ListView1);
    const QString caption = PageControl1->tabText(PageControl1->currentIndex());
    const QList<QListWidgetItem *> items = ListView1->findItems(caption, Qt::MatchExactly);
    if (!items.isEmpty()) {
        ListView1->setCurrentItem(items.first());
    } else {
        // A tab without an item (the alarm tab): nothing is marked, the
        // current item stays.
        if (!ListView1->currentItem() && ListView1->count() > 0)
            ListView1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        // Clears the mark but not the current item. That item can therefore be clicked again
        // without a row change, the case for which itemClicked is connected.
        ListView1->clearSelection();
    }
}

// Searches by caption because rows and tabs are numbered differently: "Ayarlar" is row 3 in the
// list but tab 4, as the alarm tab has no row. Without a current item nothing happens.
void TfrmMain::ListView1Change()
{
    const QListWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    for (int i = 0; i < PageControl1->count(); ++i) {
        if (PageControl1->tabText(i) == item->text()) {
            if (PageControl1->currentIndex() != i)
                PageControl1->setCurrentIndex(i);
            else
                followTabInList(); // the item is marked again after the alarm tab
            return;
        }
    }
}

void TfrmMain::BitBtnAlarmClick()
{
    PageControl1->setCurrentIndex(TabAlarm);
}

int TfrmMain::unreadAlarmCount(const QDate &from, const QDate &to)
{
    // The alarm list shows rows without a read flag as unread, so the count
    // takes them too.
    const SqlCondition range = SqlParts::dateRange(QStringLiteral("AlarmGelisZamani"), from, to);
    std::unique_ptr<Dataset> q;
    int count = 0;
    // In SQL a comparison with NULL is not true, so the IS NULL test is what brings in rows
    // without a flag. The brackets matter as well: AND binds tighter than OR, and without them the
    // date range would limit only the NULL rows. If the query fails or returns no row, count stays
    // 0.
    if (SorguAc(q,
                QStringLiteral("SELECT COUNT(*) AS TOPLAM FROM VLQ_Alarm WHERE (Okundu <> 1 OR Okundu IS NULL) AND ")
                    + range.sql,
                range.binds)
        && !q->isEmpty())
        count = q->value(0, "TOPLAM").toInt();
    SorguKapat(q);
    return count;
}

// Runs on each timeout, at the first show and after an alarm's detail is closed. The count covers
// the dates now set on the alarm page, so changing them there changes the number at the next run.
// A count of 0, also after a failed query, hides the button.
void TfrmMain::Timer1Timer()
{
    const int count = unreadAlarmCount(DateTimePicker7->date(), DateTimePicker8->date());
    if (count > 0) {
        BitBtnAlarm->setText(QString::number(count));
        BitBtnAlarm->setVisible(true);
    } else {
        BitBtnAlarm->setText({});
        BitBtnAlarm->setVisible(false);
    }
}

// Only lowers the flag; work in progress stops when it next reads it, not at the key press.
void TfrmMain::Action1Execute()
{
    DM1->Global_AutoSend = false;
}

// Unlike a change of tab, this runs the query even when it is already open. On the other tabs the
// key does nothing.
void TfrmMain::F7()
{
    switch (PageControl1->currentIndex()) {
    case TabFatura: m_invoice->BitBtn1Click(); break;
    case TabIsEmri: m_jobOrder->BitBtn6Click(); break;
    case TabOnBeyanname: m_preDecl->BitBtn22Click(); break;
    default: break;
    }
}

void TfrmMain::BitBtn38Click()
{
    GridLayout::reset(DM1->AppPath, m_exeBase, DM1->Derleme);
}

// The rights value is read at each call, so a change in DM1 takes effect without rebuilding the
// menus. The result can be dropped because Commands::run shows the refusal itself.
void TfrmMain::runCommand(const QString &id)
{
    Commands::run(id, this, DM1->SuperKullanici);
}

// The one place where closing is decided. On "no" the event is ignored and nothing has been saved
// or closed yet, so work goes on unchanged.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!Ports::dialogs().question(QStringLiteral("Programdan çıkmak istiyor musunuz?"))) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Saves the layouts while the queries are still open, then closes them with the line queries ahead
// of their masters: AQVLQ_InvoiceLine2 before AQVLQ_Invoice, and both job-order line queries
// before AQVLQ_JobOrder.
void TfrmMain::FormClose()
{
    m_layout->save();
    for (const char *name : {"AQVLQ_InvoiceLine2", "AQVLQ_Invoice", "AQVLQ_JobOrderLine2", "AQVLQ_JobOrderLine",
                             "AQVLQ_JobOrder"})
        DM1->query(QString::fromLatin1(name)).close();
}
