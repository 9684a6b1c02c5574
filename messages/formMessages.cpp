/*
 * Builds and runs the dialog that sends, receives and lists the messages of one pre-declaration.
 * The constructor reads that record from the data module, builds the controls and fills in codes
 * and job orders; the first show then loads the message list and opens or closes steps according
 * to the marks already set. A press of the send button gathers radio items, boxes and fields into
 * a selection and a run, picks an online or offline sender by DM1->CalismaTipi and hands them to
 * MessageDispatcher. The dialog is itself the run's user interface, so status, progress, previews
 * and the busy state come back through its own methods. The m_busy counter ties these together:
 * while it is above zero, sending again and closing are refused.
 */
#include "messages/formMessages.h"

#include "core/autobox.h"
#include "core/datamodule.h"
#include "core/entry/codebox.h"
#include "core/entry/typing.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/gridmodel.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"
#include "core/settings.h"
#include "messages/formHataMesajDlg.h"
#include "messages/formUserReLogon.h"
#include "messages/formViewerDlg.h"
#include "messages/messagelist.h"
#include "messages/windowrules.h"
#include "core/ports/openwritten.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDomDocument>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Indexed by int(StepBox), as is BoxCaptions, so the order of both tables must follow the
// enumeration. An entry too many does not compile, but one too few leaves a null pointer at the
// end, which shows up only as a box without name or caption.
const char *const BoxNames[StepBoxCount] = {"CB_StepT",          "CB_Step2",          "CB_Step6",
                                            "CB_Step7",          "CB_StepR",          "CB_StepBeyanname",
                                            "CB_StepCBFee",      "CB_StepBeyannameIptal",
                                            "CB_EXBeyannameTescili", "CB_EXBeyannameKapanis", "CB_EXIntac",
                                            "CB_EXBeyanname",    "CB_EXCBFee"};
const char16_t *const BoxCaptions[StepBoxCount] = {u"Step T",     u"Step 2",      u"Step 6",      u"Step 7",
                                                   u"Step R",     u"Step Beyan",  u"Step CBFee",  u"Step Bey.İp.",
                                                   u"Bey. Tescili", u"Bey. Kapanış", u"İNTAÇ",    u"Beyanname",
                                                   u"CBFee"};
// The position here is the button id that importItemChosen and the dispatcher's selection receive.
// It is not a StepBox value: Step 6 is item 3 in this list but entry 2 in BoxCaptions, because
// Step 5 has a radio item and no box. The two numberings must not be mixed.
const char16_t *const ImportItems[ImportItemCount] = {
    u"Step - T (TRIM/NCTS Bilgisi)", u"Step - 2 (Rejim Kodu Bilgisi)", u"Step - 5 (İzin Bilgileri)",
    u"Step - 6 (Tescil Bilgisi)",    u"Step - 7 (Kapanış Bilgisi)",    u"Step - R (Redrese)",
    u"Step - Beyanname",             u"Step - CBFee (Fatura)",         u"Step - Beyanname İptal"};
const char16_t *const ExportItems[ExportItemCount] = {u"Beyanname Tescili", u"Beyanname Kapanış", u"İNTAÇ",
                                                      u"Beyanname", u"CBFee (Fatura)"};

// The boxes that "Tümü" of the import group sets.
constexpr StepBox TumuBoxes[] = {StepBox::T,         StepBox::S2,    StepBox::R,
                                 StepBox::Beyanname, StepBox::CBFee, StepBox::BeyannameIptal};

// Relies on the enumeration listing the import boxes first and the export boxes from ExTescil to
// the end. The loops in buildControls, exportItemChosen and exTumuClicked depend on the same
// split, so a new import box has to go before ExTescil.
bool isExportBox(StepBox b)
{
    return int(b) >= int(StepBox::ExTescil);
}

// Striped rows; the job-order column centred.
class MessageGridDelegate : public DBGridSatirBoya {
public:
    MessageGridDelegate(int centred, QObject *parent) : DBGridSatirBoya(parent), m_centred(centred) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option first; the alignment is set afterwards so that nothing
        // the base writes can replace it.
        DBGridSatirBoya::initStyleOption(option, index);
        if (index.column() == m_centred)
            option->displayAlignment = Qt::AlignCenter;
    }

private:
    // Model column to centre. The message grid passes 3, the place of HVTJobOrderID in its column
    // list, so moving that column means changing this number too.
    int m_centred;
};

// Common setup of the message grid and the error grid: read-only, with single whole rows selected.
// The current index therefore stands for one message, and the callers take only its row.
QTableView *messagesGrid(QWidget *parent, const QString &name)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

TfrmMessages::TfrmMessages(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmMessages");
    setWindowTitle(QStringLiteral("Mesajları Gönderme&Alma&İzleme"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    // With the query closed or empty, m_pd keeps its default values and the dialog still opens;
    // the lookups below then run with the default PreDeclarationID.
    if (pd.isOpen() && !pd.isEmpty())
        m_pd = MessagePreDeclaration::fromCurrentRow(pd);
    buildControls();

    // The operation group, plant and business code of the lines, and the
    // pre-declaration's job orders.
    try {
        // One try covers both lookups, so what is filled depends on where a DbError occurs. If the
        // codes fail, the code fields and the job orders both stay empty; if only the job orders
        // fail, the codes already set remain.
        const LineCodes codes = kodlariSatirlardanAl(m_pd.PreDeclarationID);
        operasyonGrubu->edit()->setText(codes.operationGroup);
        plant->edit()->setText(codes.plant);
        businessCode->edit()->setText(codes.businessCode);
        operasyonGrubu->refreshName();
        plant->refreshName();
        businessCode->refreshName();
        fillJobOrders(isEmriListesi(m_pd.PreDeclarationID));
    } catch (const DbError &e) {
        AutoBox::error(e.text());
    }
}

TfrmMessages::~TfrmMessages() = default;

// Creates the widgets, layouts, datasets and connections, but runs no query: the datasets are only
// set up here and opened later by MesajSorgula and messageChosen. Some steps depend on earlier
// ones, such as the boxes that both groups lay out and the models that must exist before their
// selection is watched.
void TfrmMessages::buildControls()
{
    // ---- import group
    Panel12 = new QGroupBox(QStringLiteral("İthalat"), this);
    Panel12->setObjectName("Panel12");
    RadioGroup1 = new QGroupBox(Panel12);
    RadioGroup1->setObjectName("RadioGroup1");
    importItems = new QButtonGroup(this);
    auto *r1 = new QVBoxLayout(RadioGroup1);
    r1->setSpacing(2);
    for (int i = 0; i < ImportItemCount; ++i) {
        auto *b = new QRadioButton(QString::fromUtf16(ImportItems[i]), RadioGroup1);
        // The loop index becomes the button id, so checkedId() gives the item number directly, or
        // -1 when no item is chosen.
        importItems->addButton(b, i);
        r1->addWidget(b);
    }
    r1->addStretch();
    auto *importBoxes = new QVBoxLayout;
    importBoxes->setSpacing(2);
    // Import and export boxes are made in one loop so that stepBoxes can be indexed by StepBox;
    // they start as children of the dialog and move to their group when its layout takes them in.
    for (int b = 0; b < StepBoxCount; ++b) {
        auto *c = new QCheckBox(QString::fromUtf16(BoxCaptions[b]), this);
        c->setObjectName(QString::fromLatin1(BoxNames[b]));
        stepBoxes[std::size_t(b)] = c;
        // The clicked signal comes from the user only, not from setChecked. That lets the other
        // handlers and FormShow set or clear boxes without running boxClicked, which would clear
        // the radio choice and rewrite Memo1.
        connect(c, &QCheckBox::clicked, this, [this, b](bool checked) { boxClicked(StepBox(b), checked); });
    }
    for (int b = 0; b <= int(StepBox::BeyannameIptal); ++b)
        importBoxes->addWidget(stepBoxes[std::size_t(b)]);
    CB_Tumu = new QCheckBox(QStringLiteral("Tümü"), this);
    CB_Tumu->setObjectName("CB_Tumu");
    importBoxes->addWidget(CB_Tumu);
    importBoxes->addStretch();
    auto *p12 = new QHBoxLayout(Panel12);
    p12->addWidget(RadioGroup1, 3);
    p12->addLayout(importBoxes, 1);

    // ---- export group
    Panel14 = new QGroupBox(QStringLiteral("İhracat"), this);
    Panel14->setObjectName("Panel14");
    RadioGroup2 = new QGroupBox(Panel14);
    RadioGroup2->setObjectName("RadioGroup2");
    exportItems = new QButtonGroup(this);
    auto *r2 = new QVBoxLayout(RadioGroup2);
    r2->setSpacing(2);
    for (int i = 0; i < ExportItemCount; ++i) {
        auto *b = new QRadioButton(QString::fromUtf16(ExportItems[i]), RadioGroup2);
        exportItems->addButton(b, i);
        r2->addWidget(b);
    }
    r2->addStretch();
    auto *exportBoxes = new QVBoxLayout;
    exportBoxes->setSpacing(2);
    for (int b = int(StepBox::ExTescil); b < StepBoxCount; ++b)
        exportBoxes->addWidget(stepBoxes[std::size_t(b)]);
    CB_EXTumu = new QCheckBox(QStringLiteral("Tümü"), this);
    CB_EXTumu->setObjectName("CB_EXTumu");
    exportBoxes->addWidget(CB_EXTumu);
    exportBoxes->addStretch();
    auto *p14 = new QHBoxLayout(Panel14);
    p14->addWidget(RadioGroup2, 3);
    p14->addLayout(exportBoxes, 1);

    connect(importItems, &QButtonGroup::idClicked, this, &TfrmMessages::importItemChosen);
    connect(exportItems, &QButtonGroup::idClicked, this, &TfrmMessages::exportItemChosen);
    connect(CB_Tumu, &QCheckBox::clicked, this, &TfrmMessages::tumuClicked);
    connect(CB_EXTumu, &QCheckBox::clicked, this, &TfrmMessages::exTumuClicked);

    auto *groups = new QVBoxLayout;
    groups->addWidget(Panel12);
    groups->addWidget(Panel14);
    groups->addStretch();

    // ---- job order, codes and options
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumWidth(160);
    operasyonGrubu = new CodeBox({QStringLiteral("Operasyon Grubu Seçimi"), QStringLiteral("VLQ_OPERASYONGRUPLARI"),
                                  QStringLiteral("KODU, ADI")},
                                 this);
    operasyonGrubu->setNames("EditOperasyonGrubu", "BitBtn11", "Edit4");
    plant = new CodeBox({QStringLiteral("Üretim Yeri Seçimi"), QStringLiteral("VLQ_PLANT"), QStringLiteral("KODU, ADI")}, this);
    plant->setNames("EditPlant", "BitBtn3", "Edit3");
    businessCode = new CodeBox({QStringLiteral(" Ölçü Birimleri"), QStringLiteral("VLQ_ISBIRIMLERI"),
                                QStringLiteral("KODU,ADI,GRUP")},
                               this);
    businessCode->setNames("EditBusinessCode", "BitBtn6", "Edit1");
    // One filter object serves the three code fields; it belongs to the dialog and so lives as
    // long as they do.
    auto *upper = new TurkishUpperCaseFilter(this);
    for (CodeBox *c : {operasyonGrubu, plant, businessCode})
        upper->watch(c->edit());

    CheckBox1 = new QCheckBox(QStringLiteral("Yerel Beyanname Bilgilerinide Kullan\n<registrationInfo>"), this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Mesajları Göstermeden\nGönder"), this);
    CheckBox2->setObjectName("CheckBox2");
    // Ticked means send without preview. FormShow may replace this with the stored setting, except
    // in the automatic mode, where the tick set here stays.
    CheckBox2->setChecked(true);
    BitBtn4 = new QPushButton(QStringLiteral("Kaydet"), this);
    BitBtn4->setObjectName("BitBtn4");
    BitBtn4->setToolTip(QStringLiteral("Mesaj gönderimi sırasında gösterilip gösterilmeyeceğini kalıcı kaydet"));
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmMessages::BitBtn4Click);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("İş Emri No :"), ComboBox1);
    form->addRow(QStringLiteral("Operasyon Grubu :"), operasyonGrubu);
    form->addRow(QStringLiteral("Üretim Yeri :"), plant);
    form->addRow(QStringLiteral("İş Birimi :"), businessCode);
    auto *preview = new QHBoxLayout;
    preview->addWidget(CheckBox2);
    preview->addWidget(BitBtn4);
    preview->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("Gönder"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setFixedWidth(75);
    // Enter presses "Gönder"; the switch to offline work, which asks for a
    // re-logon, is pressed on purpose only.
    BitBtn1->setDefault(true);
    SpeedButton1 = new QPushButton(QStringLiteral("ÇEVRİMDIŞI Çalış"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setCheckable(true);
    SpeedButton1->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmMessages::SpeedButton1Click);
    BitBtn2 = new QPushButton(QStringLiteral("&Kapat"), this);
    BitBtn2->setObjectName("BitBtn2");
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmMessages::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmMessages::reject);
    auto *commands = new QHBoxLayout;
    commands->addWidget(BitBtn1);
    commands->addWidget(SpeedButton1);
    commands->addStretch();
    commands->addWidget(BitBtn2);

    auto *options = new QVBoxLayout;
    options->addLayout(form);
    options->addWidget(CheckBox1);
    options->addLayout(preview);
    options->addStretch();
    options->addLayout(commands);

    // ---- descriptions and counts
    Panel10 = new QWidget(this);
    Panel10->setObjectName("Panel10");
    Memo1 = new QPlainTextEdit(Panel10);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo2 = new QPlainTextEdit(Panel10);
    Memo2->setObjectName("Memo2");
    Memo2->setReadOnly(true);
    auto *p10 = new QVBoxLayout(Panel10);
    p10->setContentsMargins(0, 0, 0, 0);
    p10->addWidget(Memo1, 1);
    p10->addWidget(Memo2, 2);

    auto *top = new QHBoxLayout;
    top->addLayout(groups, 5);
    top->addLayout(options, 4);
    top->addWidget(Panel10, 3);

    // ---- message list, errors and the XML tab
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    DBGrid1 = messagesGrid(TabSheet1, QStringLiteral("DBGrid1"));
    DBGrid8 = messagesGrid(TabSheet1, QStringLiteral("DBGrid8"));
    BitBtn5 = new QPushButton(QStringLiteral("Mesaj Göster"), TabSheet1);
    BitBtn5->setObjectName("BitBtn5");
    auto *listSplit = new QSplitter(Qt::Vertical, TabSheet1);
    listSplit->addWidget(DBGrid1);
    listSplit->addWidget(DBGrid8);
    listSplit->setStretchFactor(0, 3);
    listSplit->setStretchFactor(1, 1);
    auto *t1 = new QVBoxLayout(TabSheet1);
    auto *t1buttons = new QHBoxLayout;
    t1buttons->addWidget(BitBtn5);
    t1buttons->addStretch();
    t1->addLayout(t1buttons);
    t1->addWidget(listSplit, 1);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    WebBrowser1 = xmlGorunumu(TabSheet3, QStringLiteral("WebBrowser1"));
    auto *t3 = new QVBoxLayout(TabSheet3);
    t3->addWidget(WebBrowser1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Mesajlar"));
    PageControl1->addTab(TabSheet3, QStringLiteral("XML Görünümü"));
    // Compares the page, not its number, so the tabs can be reordered. browsTab uses
    // m_messageModel, which is created further down, so the current tab must not be switched to
    // the XML page before that.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (PageControl1->widget(i) == TabSheet3)
            browsTab();
    });
    connect(BitBtn5, &QPushButton::clicked, this, &TfrmMessages::BitBtn5Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmMessages::BitBtn5Click);

    // The dialog owns both datasets, and the grid models get bare pointers to them. A refresh
    // therefore closes and reopens the same Dataset objects; putting a new object in m_messages or
    // m_errors would leave the model with the old address.
    m_messages = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQVLQ_Message"));
    setupMessageList(*m_messages);
    m_errors = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQVLQ_MessageReturn"));
    setupMessageErrors(*m_errors);
    // The order of these seven columns is also used by the delegate's column 3 and by the widths
    // array below. Code that reads a cell asks by field name instead, including MessageID and
    // MessageXML, which are not shown as columns.
    m_messageModel = new GridModel(m_messages.get(),
                                   {{QStringLiteral("InOut")},
                                    {QStringLiteral("MessageTime")},
                                    {QStringLiteral("processType")},
                                    {QStringLiteral("HVTJobOrderID")},
                                    {QStringLiteral("ActionCode")},
                                    {QStringLiteral("ActionCodeStr")},
                                    {QStringLiteral("StatusStr")}},
                                   this);
    DBGrid1->setModel(m_messageModel);
    DBGrid1->setItemDelegate(new MessageGridDelegate(3, DBGrid1));
    const int widths[] = {70, 140, 70, 150, 70, 210, 90};
    for (int c = 0; c < 7; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_errorModel = new GridModel(m_errors.get(), {{QStringLiteral("errorCode")}, {QStringLiteral("errorDescription")}}, this);
    DBGrid8->setModel(m_errorModel);
    DBGrid8->setItemDelegate(new DBGridSatirBoya(DBGrid8));
    DBGrid8->setColumnWidth(0, 90);
    DBGrid8->setColumnWidth(1, 700);
    // setModel gives the view a new selection model, so this connection has to follow it; made
    // earlier, it would find no selection model or watch one that is later replaced.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmMessages::messageChosen);

    // ---- status bar
    auto *status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    statusPanel0 = new QLabel(QStringLiteral("Mesaj Hazırlanıyor"), status);
    statusPanel0->setFixedWidth(200);
    ProgressBar1 = new QProgressBar(status);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(14);
    ProgressBar1->setValue(0);
    status->addWidget(statusPanel0);
    status->addWidget(ProgressBar1, 1);
    status->setContentsMargins(0, 0, 15, 0);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(status);

    // Only prepared here. BitBtn1Click starts it in the automatic mode, and from then on it tries
    // every 100 ms to close the window.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TfrmMessages::Timer1Timer);
    auto *action = new QAction(this);
    action->setObjectName("Action1");
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, &TfrmMessages::Action1Execute);
    // The action sits in no menu or toolbar; adding it to the dialog is what makes its shortcut
    // Ctrl+Alt+V work.
    addAction(action);

    resize(1177, 760);
}

// Replaces the whole list and selects the first entry. With an empty list nothing is selected, and
// currentText() gives an empty job order to the run.
void TfrmMessages::fillJobOrders(const QStringList &ids)
{
    ComboBox1->clear();
    ComboBox1->addItems(ids);
    ComboBox1->setCurrentIndex(0);
}

// A dialog can receive several show events, for instance after being hidden and shown again;
// m_shown limits the loading to the first. The automatic press is queued with a zero timer so that
// this handler returns to the event loop before a possibly long send begins.
void TfrmMessages::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
    // The automatic mode presses "Gönder" once, when the window is up.
    if (DM1->Global_AutoSend)
        QTimer::singleShot(0, this, [this] {
            if (!m_autoPressed) {
                m_autoPressed = true;
                BitBtn1Click();
            }
        });
}

// Brings the controls to the state of the pre-declaration. Each database step has its own try, so
// an error is reported and the remaining steps still run. The message list comes before the step
// marks, and neither uses the other's result.
void TfrmMessages::FormShow()
{
    try {
        SabitleriYukle();
    } catch (const DbError &e) {
        AutoBox::error(e.text());
    }
    if (const QScreen *s = screen())
        resize(GenislikSinirla(1177, s->availableGeometry()), height());
    MesajSorgula();

    // If reading the marks fails, the set stays empty and stepControls decides from the
    // pre-declaration and the data module alone.
    QSet<QString> marks;
    try {
        marks = steps::stepMarks(m_pd.PreDeclarationID);
    } catch (const DbError &e) {
        AutoBox::error(e.text());
    }
    const StepControls c = stepControls(m_pd, marks, *DM1);
    Panel12->setVisible(c.importGroup);
    Panel12->setEnabled(c.importGroup);
    Panel14->setVisible(c.exportGroup);
    Panel14->setEnabled(c.exportGroup);
    for (int i = 0; i < ImportItemCount; ++i)
        importItems->button(i)->setEnabled(c.importItems[std::size_t(i)]);
    for (int i = 0; i < ExportItemCount; ++i)
        exportItems->button(i)->setEnabled(c.exportItems[std::size_t(i)]);
    for (int b = 0; b < StepBoxCount; ++b) {
        stepBoxes[std::size_t(b)]->setEnabled(c.boxes[std::size_t(b)]);
        // Marks only add ticks and never remove one. A box can be ticked and disabled at once, and
        // BitBtn1Click still reports it as ticked in the selection.
        if (c.ticked[std::size_t(b)])
            stepBoxes[std::size_t(b)]->setChecked(true);
    }
    CB_Tumu->setEnabled(c.importAll);
    CB_EXTumu->setEnabled(c.exportAll);

    if (!DM1->CalismaTipi)
        offlineLook(true);

    if (!DM1->Global_AutoSend) {
        // The save button makes sense only when the settings file exists, so it is hidden
        // otherwise. With a file that holds no value for this setting, the default tick from
        // buildControls stays.
        const OnizlemeAyari a = onizlemeAyariOku();
        if (!a.fileExists)
            BitBtn4->hide();
        else if (a.sendWithoutPreview)
            CheckBox2->setChecked(*a.sendWithoutPreview);
    }
}

// Changes the look only; DM1->CalismaTipi has to be set by the caller. It can be called
// repeatedly, because the online branch takes its colours from the application palette and not
// from what the dialog had before.
void TfrmMessages::offlineLook(bool offline)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, offline ? QColor(Qt::red) : QApplication::palette().color(QPalette::Button));
    // The captions of closed steps are greyed; grey on the offline red cannot
    // be read, so offline they are written in a dark red instead.
    p.setColor(QPalette::Disabled, QPalette::WindowText,
               offline ? QColor(0x33, 0, 0) : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    setPalette(p);
    setAutoFillBackground(offline);
    SpeedButton1->setChecked(offline);
    SpeedButton1->setText(offline ? QStringLiteral("ÇEVRİMİÇİ Çalış") : QStringLiteral("ÇEVRİMDIŞI Çalış"));
    BitBtn1->setText(offline ? QStringLiteral("ePosta Gönder") : QStringLiteral("Gönder"));
    BitBtn1->setFixedWidth(offline ? 100 : 75);
}

// Returns the dialog's result, where 1 means accepted. When m_reLogon is set it answers instead,
// and no window is opened.
int TfrmMessages::userReLogon()
{
    if (m_reLogon)
        return m_reLogon();
    TfrmUserReLogon dialog(this);
    return dialog.exec();
}

// CalismaTipi true means online. Qt has already toggled the checkable button when this runs:
// online, a click checks it, and setChecked(!true) unchecks it again, so a refused or cancelled
// change leaves it as it was. Going offline needs SuperKullanici equal to 1 and a re-logon; going
// back online needs only the re-logon. The flag is changed before offlineLook, which then sets the
// button to its new state.
void TfrmMessages::SpeedButton1Click()
{
    const bool goingOffline = DM1->CalismaTipi;
    // The button shows the state of the data module until a re-logon changes it.
    SpeedButton1->setChecked(!DM1->CalismaTipi);
    if (goingOffline && DM1->SuperKullanici != 1) {
        My_ShowMessage(QStringLiteral("HATA: Bu işlemi sadece YÖNETİCİ yetkisine sahip kullanıcılar yapabilir."));
        return;
    }
    if (userReLogon() != 1)
        return;
    DM1->CalismaTipi = !goingOffline;
    offlineLook(goingOffline);
    if (goingOffline)
        Ports::dialogs().warning(QStringLiteral("Sayın ") + DM1->KullaniciADI
                                 + QStringLiteral(",\r\rSistemi ÇEVRİMDIŞI çalışması için ayarladınz!!!\r\r"
                                                  "Bundan sonra göndreceğiniz PAKET MESAJLARI e-posta yoluyla "
                                                  "gönderilecektir !!!"));
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for a
// moment and restored. Afterwards checkedId() is -1, which BitBtn1Click passes on as no item.
void TfrmMessages::clearChoice(QButtonGroup *group)
{
    group->setExclusive(false);
    if (QAbstractButton *b = group->checkedButton())
        b->setChecked(false);
    group->setExclusive(true);
}

// Runs on a user's click on an import item, with the item's index. It drops the choice made
// through "Tümü", describes the step in Memo1 and adapts the job-order box to what the step needs.
void TfrmMessages::importItemChosen(int item)
{
    // "Tümü" is cleared and with it the boxes it governs (not 6 and 7).
    if (CB_Tumu->isChecked()) {
        CB_Tumu->setChecked(false);
        for (StepBox b : TumuBoxes)
            box(b)->setChecked(false);
    }
    Memo1->setPlainText(importItemDescription(item).join(u'\n'));
    try {
        // Keep leaves both the entries and the enabled state, so after a Disable item the box
        // stays disabled until a Refill item is chosen. The new list is fetched before
        // fillJobOrders clears the box, so a DbError leaves the former entries in place.
        switch (jobOrderBoxFor(item)) {
        case JobOrderBox::Refill:
            ComboBox1->setEnabled(true);
            fillJobOrders(isEmriListesi(m_pd.PreDeclarationID));
            break;
        case JobOrderBox::RefillWithPermissions:
            ComboBox1->setEnabled(true);
            fillJobOrders(izinliIsEmriListesi(m_pd.PreDeclarationID));
            break;
        case JobOrderBox::Disable: ComboBox1->setEnabled(false); break;
        case JobOrderBox::Keep: break;
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// Unlike the import side, this clears every export box, whether or not "Tümü" was ticked, so an
// export item and export boxes are not chosen together.
void TfrmMessages::exportItemChosen(int item)
{
    CB_EXTumu->setChecked(false);
    for (int b = int(StepBox::ExTescil); b < StepBoxCount; ++b)
        stepBoxes[std::size_t(b)]->setChecked(false);
    Memo1->setPlainText(exportItemDescription(item).join(u'\n'));
}

// Ticking a box gives up the radio item of its own group and leaves the other group alone.
// Unticking changes only the description, as no radio item needs to give way.
void TfrmMessages::boxClicked(StepBox b, bool checked)
{
    Memo1->setPlainText(boxDescription());
    if (checked)
        clearChoice(isExportBox(b) ? exportItems : importItems);
}

// Passes the tick on to the enabled boxes only, so a closed step keeps the state FormShow gave it.
// Steps 6 and 7 are not in TumuBoxes and have to be ticked one by one.
void TfrmMessages::tumuClicked(bool checked)
{
    for (StepBox b : TumuBoxes) {
        if (box(b)->isEnabled())
            box(b)->setChecked(checked);
    }
    Memo1->setPlainText(boxDescription());
    if (checked)
        clearChoice(importItems);
}

void TfrmMessages::exTumuClicked(bool checked)
{
    for (int b = int(StepBox::ExTescil); b < StepBoxCount; ++b) {
        if (stepBoxes[std::size_t(b)]->isEnabled())
            stepBoxes[std::size_t(b)]->setChecked(checked);
    }
    Memo1->setPlainText(boxDescription());
    if (checked)
        clearChoice(exportItems);
}

// Called by the dispatcher through its focus callback, to put the cursor in the field that a check
// objected to; None leaves the focus where it is.
void TfrmMessages::applyFocus(CheckFocus focus)
{
    switch (focus) {
    case CheckFocus::Plant: plant->edit()->setFocus(); break;
    case CheckFocus::OperationGroup: operasyonGrubu->edit()->setFocus(); break;
    case CheckFocus::BusinessCode: businessCode->edit()->setFocus(); break;
    case CheckFocus::None: break;
    }
}

// Collects the input and runs the chosen steps. The first test stops a second run from starting
// inside the first, since events are processed while a step waits. The choices are only read here:
// validation and the order of the steps are left to the dispatcher.
void TfrmMessages::BitBtn1Click()
{
    if (m_busy > 0)
        return;
    StepSelection selection;
    selection.importItem = importItems->checkedId();
    selection.exportItem = exportItems->checkedId();
    for (int b = 0; b < StepBoxCount; ++b)
        selection.boxes[std::size_t(b)] = stepBoxes[std::size_t(b)]->isChecked();

    // Copies the texts and ticks once, before anything is sent, so edits made in the fields during
    // the run do not reach these values.
    StepRun run;
    run.pd = m_pd;
    run.jobOrder = ComboBox1->currentText();
    run.plant = plant->edit()->text();
    run.operationGroup = operasyonGrubu->edit()->text();
    run.businessCode = businessCode->edit()->text();
    run.localRegistrations = CheckBox1->isChecked();
    run.ui = this;

    // The sender belongs to this function and run.sender is a bare pointer to it, so press must be
    // finished with the run when it returns. Only the online sender takes the preview tick.
    std::unique_ptr<StepSender> sender;
    if (DM1->CalismaTipi)
        sender = std::make_unique<OnlineSender>(*this, CheckBox2->isChecked());
    else
        sender = std::make_unique<OfflineSender>(*this);
    if (sender) {
        run.sender = sender.get();
        StepCheckInput checks;
        checks.STEP5KONTROL = DM1->STEP5KONTROL;
        checks.ITHALAT9999KONTROL = DM1->ITHALAT9999KONTROL;
        checks.DOVIZHESAPLAMAZORUNLU = DM1->DOVIZHESAPLAMAZORUNLU;
        MessageDispatcher dispatcher(checks);
        dispatcher.focus = [this](CheckFocus f) { applyFocus(f); };
        // Errors are shown and end here, so in the automatic mode the closing timer starts after a
        // failed run as well.
        try {
            dispatcher.press(selection, run);
        } catch (const DbError &e) {
            AutoBox::error(e.text());
        } catch (const std::exception &e) {
            AutoBox::error(QString::fromUtf8(e.what()));
        }
    }
    // The automatic mode closes the window after the press.
    if (DM1->Global_AutoSend)
        Timer1->start();
}

void TfrmMessages::Timer1Timer()
{
    // Never while a step is still at work (a service call waits in a local
    // event loop in which this timer fires); it tries again 100 ms later.
    if (m_busy > 0)
        return;
    Timer1->stop();
    // Calls the base class directly, since the busy test of the overridden reject has just been
    // made above.
    QDialog::reject();
}

// Leaves the automatic mode for the whole data module, not just for this window. Pressed during a
// run, it keeps BitBtn1Click from starting the timer at the end; pressed later, it stops the
// timer. A first press that is already queued still takes place.
void TfrmMessages::Action1Execute()
{
    DM1->Global_AutoSend = false;
    Timer1->stop();
}

// Escape and the "Kapat" button arrive here, while the window frame's close button goes through
// closeEvent; both need the busy test so that the dialog is not closed under a running step.
void TfrmMessages::reject()
{
    if (m_busy > 0)
        return;
    QDialog::reject();
}

void TfrmMessages::closeEvent(QCloseEvent *event)
{
    if (m_busy > 0) {
        event->ignore();
        return;
    }
    m_errors->close();
    m_messages->close();
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- message list

void TfrmMessages::MesajSorgula()
{
    // Taken before the dataset is closed, because reopening can change the current index. It is a
    // row number and not a message id, so if new messages move the rows, another message may end
    // up selected.
    const int kept = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    DBGrid1->setEnabled(false);
    try {
        m_messages->close();
        m_messages->open({m_pd.PreDeclarationID});
        QStringList jobOrders;
        // Starts at 1, so the first entry of the job-order box is left out: with three entries,
        // the summary gets the second and the third.
        for (int i = 1; i < ComboBox1->count(); ++i)
            jobOrders << ComboBox1->itemText(i);
        Memo2->setPlainText(messageSummary(listedMessages(*m_messages), jobOrders).join(u'\n'));
    } catch (const DbError &e) {
        AutoBox::error(e.text());
    }
    DBGrid1->setEnabled(true);
    // Limits the old row to the new list: row 5 with three rows left becomes min(5, 2) = 2. An
    // empty list is skipped, as the limit would be -1.
    if (m_messageModel->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_messageModel->index(std::min(kept, m_messageModel->rowCount() - 1), 0));
    // Called directly because currentRowChanged does not fire when the row number stays the same
    // or the list is empty, and the errors would then belong to the earlier list.
    messageChosen();
}

// Closes the old errors first, so when no message is current the error set stays closed instead of
// showing the rows of a previous message.
void TfrmMessages::messageChosen()
{
    const QModelIndex i = DBGrid1->currentIndex();
    m_errors->close();
    if (!i.isValid() || m_messageModel->rowCount() == 0)
        return;
    try {
        m_errors->open({m_messageModel->value(i.row(), QStringLiteral("MessageID"))});
    } catch (const DbError &e) {
        AutoBox::error(e.text());
    }
}

// Falls back to the first row when the grid has no current index, and gives an empty string when
// there are no messages.
QString TfrmMessages::currentMessageXml() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (m_messageModel->rowCount() == 0)
        return {};
    return m_messageModel->value(i.isValid() ? i.row() : 0, QStringLiteral("MessageXML")).toString();
}

// Writes UTF-8. QSaveFile works on a temporary file and replaces message.xml only at commit, so a
// reader does not meet a half-written file.
void TfrmMessages::writeMessageXml(const QString &xml)
{
    QSaveFile f(DM1->AppPath + QStringLiteral("message.xml"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(xml.toUtf8());
        f.commit();
    }
}

void TfrmMessages::BitBtn5Click()
{
    if (m_messageModel->rowCount() == 0)
        return;
    const QString file = DM1->AppPath + QStringLiteral("message.xml");
    // The journal's text as UTF-16, the form the header routine reads and writes.
    const QString xml = currentMessageXml();
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        // FF FE is the byte order mark of little-endian UTF-16. size() counts 16-bit units, hence
        // the factor 2: a text of 3 units gives 2 + 6 = 8 bytes.
        f.write(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(xml.utf16()), xml.size() * 2));
        f.commit();
    }
    // Works on the file by name, so it must come after the commit above, and before the viewer
    // opens the result.
    XmlBaslikEkle(file);
    Ports::openWritten(file);
}

// Writes the raw text first and then, if it parses, overwrites it with an indented copy that has
// an XML declaration. Text that is not well formed therefore still appears in the tab, just as it
// was stored.
void TfrmMessages::browsTab()
{
    if (m_messageModel->rowCount() == 0)
        return;
    const QString file = DM1->AppPath + QStringLiteral("message.xml");
    const QString xml = currentMessageXml();
    writeMessageXml(xml);
    QDomDocument doc;
    if (doc.setContent(xml)) {
        doc.insertBefore(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                         QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                         doc.firstChild());
        QSaveFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(doc.toByteArray(2));
            f.commit();
        }
    }
    showXml(file);
}

// ---------------------------------------------------------------- MessageUi

bool TfrmMessages::confirmFindings(const QString &text)
{
    // Only the dialog result 1 counts as consent; closing the window in another way gives false,
    // as it does in previewXml.
    return TfrmHataMesajDlg::ViewHataMesajDlg(text, this) == 1;
}

bool TfrmMessages::previewXml(const QString &file)
{
    return TfrmViewerDlg::ViewXMLDlg(file, this) == 1;
}

// Shows the file as plain text in the XML tab without switching to that tab. It serves the step
// run as well as browsTab.
void TfrmMessages::showXml(const QString &file)
{
    WebBrowser1->setPlainText(xmlDosyaMetni(file));
}

void TfrmMessages::setStatus(const QString &text)
{
    statusPanel0->setText(text);
}

// The maximum has to be set first, because QProgressBar ignores a value outside its range: with
// the bar still at 100, a call for 150 of 200 would lose the 150. A negative maximum becomes 0,
// which Qt draws as a busy indicator when the minimum is 0 too.
void TfrmMessages::setProgress(int value, int maximum)
{
    ProgressBar1->setMaximum(std::max(0, maximum));
    ProgressBar1->setValue(value);
}

// Counts nested calls, so each true needs its matching false. Over 0, 1, 2, 1, 0 the buttons
// change only at the first step up and the last step down; a missing false would leave the dialog
// impossible to close.
void TfrmMessages::setBusy(bool busy)
{
    const bool was = m_busy > 0;
    m_busy += busy ? 1 : -1;
    const bool on = m_busy > 0;
    if (on == was)
        return;
    // The control that had the focus (the pressed "Gönder") gets it back
    // after the work, instead of whatever the disabled buttons passed it to.
    if (on)
        m_focusBeforeBusy = QApplication::focusWidget();
    BitBtn1->setEnabled(!on);
    SpeedButton1->setEnabled(!on);
    BitBtn2->setEnabled(!on);
    // The remembered control may have been disabled, hidden or moved to another window during the
    // work, so it gets the focus back only if it can still use it here.
    if (!on && m_focusBeforeBusy && m_focusBeforeBusy->isEnabled() && m_focusBeforeBusy->isVisible()
        && m_focusBeforeBusy->window() == this)
        m_focusBeforeBusy->setFocus();
}

// Handles events only during a run, when the busy tests in BitBtn1Click, reject, closeEvent and
// Timer1Timer keep them from starting a second run or closing the dialog.
void TfrmMessages::processEvents()
{
    if (m_busy > 0)
        QCoreApplication::processEvents();
}

// Stores the current preview tick, which FormShow reads the next time the dialog opens outside the
// automatic mode. The confirmation appears only if saving reports success.
void TfrmMessages::BitBtn4Click()
{
    if (onizlemeAyariKaydet(CheckBox2->isChecked()))
        Ports::dialogs().information(QStringLiteral("Statü kaydedildi."));
}
