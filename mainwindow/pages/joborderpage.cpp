/*
 * Builds the job-order tab: criteria widgets on the left, a master grid of job orders above a
 * detail grid of their lines on the right. A query runs from criteria(), which copies the widgets,
 * through JobOrderBrowser, which refuses the copy or turns it into two SQL statements, to the two
 * DM1 datasets that the grid models are bound to. The line dataset is loaded for the whole query,
 * and followMaster narrows it to the current job order with a row filter instead of querying
 * again. The conditions and marks of a query are stored after both datasets have opened, so
 * highlighting follows the loaded query and not later typing.
 */
#include "mainwindow/pages/joborderpage.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "core/tempquery.h"
#include "mainwindow/commands.h"
#include "mainwindow/gridcolumns.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/radiogroup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using PageCommon::designed;

namespace {
// Column order of the master grid. Hidden fields are still read by the code: the row styler needs
// deleted, rdc_statuStr and processCompleted, and followMaster needs JobOrderID.
const QStringList JobOrderColumns = {
    "!JobOrderID", "!invCountStr", "!preDeclCountStr", "messageTime", "HVTJobOrderID", "SaticilarStr", "processType",
    "JobOrderDate", "JobOrderComments", "paymentTypeStr", "JobOrderCreator", "pBFofficeExport", "rdc_AciklamaStr",
    "deletedComments", "deletedStr", "!deleted", "fromCustomer", "!rdc_statuStr", "decl_statuStr", "!processCompleted"};
// JobOrderID is the field the detail filter compares, and BitBtn6Click looks up ENGINENUMBERStr
// and VINNUMBERStr by name, so those entries must stay even if the layout changes.
const QStringList JobOrderLineColumns = {
    "!JobOrderLineID", "!JobOrderID", "jobOrderLine", "InvoiceNoStr", "line_No", "itemNoStr", "hvthsCodeStr",
    "mdhsCodeStr", "bwhSTR", "quantity", "cpcCode", "paymentTypeStr", "billOfLadingStr", "addrNoStr", "addrNameStr",
    "addrAdresStr", "addrCtryStr", "invGUID", "IPRCertificate", "IPRLine", "ENGINENUMBERStr", "VINNUMBERStr",
    "removedLineStr", "urgentFlagStr", "deletedStr", "!removedLine", "!urgentFlag", "!deleted"};

// Captions of the grids' own; the others are the queries' captions.
const QHash<QString, QString> JobOrderCaptions = {
    {"JobOrderID", "İş Emri ID"},          {"invCountStr", "Fatura Sayısı"},
    {"preDeclCountStr", "Ön Beyanname Sayısı"}, {"rdc_AciklamaStr", "RD/DC  Açıklama "},
    {"deleted", "Silindi İşareti"},        {"fromCustomer", "HVT'den Gelen"},
    {"rdc_statuStr", "RD/DC Statü"},       {"decl_statuStr", "DC Statü"}};
// The keys carry no '!', because designed() strips the mark before it looks up the caption.
const QHash<QString, QString> JobOrderLineCaptions = {{"JobOrderLineID", "İş Emri Satır ID"},
                                              {"JobOrderID", "İş Emri ID"},
                                              {"urgentFlag", "Acil İşareti"},
                                              {"deleted", "Silindi İşareti"}};

// The height is capped at 60 pixels, so a longer list scrolls inside its box instead of stretching
// the criteria column.
QPlainTextEdit *jobOrderMemo(QWidget *parent, const QString &name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setMaximumHeight(60);
    return m;
}

// Duplicates collapse and the order is lost: entries A, B, A give a set of two. The result serves
// as one of the highlight marks for the line grid.
QSet<QString> setOf(const QString &memoText)
{
    // The list needs a name because both iterators must come from the same object; calling
    // memoLines twice would pair the begin of one temporary with the end of another.
    const QStringList l = SqlParts::memoLines(memoText);
    return QSet<QString>(l.begin(), l.end());
}
} // namespace

// The order of construction matters: the models need the DM1 datasets, the grids need the models,
// and the selection model connected near the end exists only once makeGrid has set the model on
// the view.
JobOrderPage::JobOrderPage(QWidget *parent) : QWidget(parent)
{
    const QDate today = Ports::clock().today();
    // The range starts ten days back: on 15 March the boxes show 5 March and 15 March. resetRange
    // repeats this offset, so both places have to change together.
    DateTimePicker3 = PageCommon::makeDate(this, "DateTimePicker3", today.addDays(-10));
    DateTimePicker4 = PageCommon::makeDate(this, "DateTimePicker4", today);
    EditVOVJobOrdrID = new QLineEdit(this);
    EditVOVJobOrdrID->setObjectName("EditVOVJobOrdrID");
    CheckBoxIsEmriTarihAraligiDevreDisi = new QCheckBox("Tarih aralığını devre dışı bırak", this);
    CheckBoxIsEmriTarihAraligiDevreDisi->setObjectName("CheckBoxIsEmriTarihAraligiDevreDisi");
    CheckBox1 = new QCheckBox("Silinenleri de göster", this);
    CheckBox1->setObjectName("CheckBox1");
    // The item index goes into the criteria as imEx, 0 for Import and 1 for Export, so the order
    // of the captions is part of the query's meaning.
    RadioGroup2 = new RadioGroup("RadioGroup2", {}, {"Import", "Export"}, 0, this);
    // This choice is not part of criteria(); its index goes to Styles::jobOrder when the master
    // rows are painted.
    RadioGroup5 = new RadioGroup("RadioGroup5", {}, {"1 Gün", "3 Gün", "7 Gün"}, 0, this);
    RadioGroupIsEmriSiralama = new RadioGroup("RadioGroupIsEmriSiralama", " Sıralama ",
                                              {"İş Emri Zamanı", "İş Emri Geliş Zamanı"}, 1, this);
    MemoPlaka2 = jobOrderMemo(this, "MemoPlaka2");
    MemoRejim = jobOrderMemo(this, "MemoRejim");
    MemoSatici = jobOrderMemo(this, "MemoSatici");
    MemoFaturaNo = jobOrderMemo(this, "MemoFaturaNo");
    MemoGozetimBelgeNo = jobOrderMemo(this, "MemoGozetimBelgeNo");
    MemoMalzNo2 = jobOrderMemo(this, "MemoMalzNo2");
    MemoDIIBSatirKodu = jobOrderMemo(this, "MemoDIIBSatirKodu");
    MemoGTIP = jobOrderMemo(this, "MemoGTIP");
    // The caption depends on the direction. Index 0 matches the initial Import choice, and
    // BitBtn6Click renews it with each accepted query.
    LabelSatici = new QLabel(JobOrderBrowser::addressCaption(0), this);
    LabelSatici->setObjectName("LabelSatici");

    // The number box and all eight memos are watched. A new text criterion has to be added here,
    // in criteria() and in the list that BitBtn26Click clears.
    auto *upper = new TurkishUpperCaseFilter(this);
    upper->watch(EditVOVJobOrdrID);
    for (QWidget *w : {MemoPlaka2, MemoRejim, MemoSatici, MemoFaturaNo, MemoGozetimBelgeNo, MemoMalzNo2,
                       MemoDIIBSatirKodu, MemoGTIP})
        upper->watch(w);

    auto *reset = PageCommon::button(this, "SpeedButton11", "<");
    auto *check = PageCommon::button(this, "BitBtn40", "[ ? ]");
    auto *clear = PageCommon::button(this, "BitBtn26", "X (Temizle)");
    auto *query = PageCommon::button(this, "BitBtn6", "Sorgula (F7)");

    auto *form = new QFormLayout;
    form->addRow("Başlangıç Tarihi", DateTimePicker3);
    form->addRow("Bitiş Tarihi", DateTimePicker4);
    form->addRow(reset);
    form->addRow("İş Emri No", EditVOVJobOrdrID);
    form->addRow(new QLabel("(İş Emri No girildiğinde tarih aralığı devre dışı kalır.)", this));
    form->addRow(CheckBoxIsEmriTarihAraligiDevreDisi);
    form->addRow(RadioGroup2);
    form->addRow(RadioGroup5);
    form->addRow(RadioGroupIsEmriSiralama);
    form->addRow(CheckBox1);
    auto *pages = new QTabWidget(this);
    // The tab page starts without a parent and passes to the QTabWidget in addTab. The memos were
    // created as children of this page; adding them to a layout installed on p1 moves them to p1.
    auto *p1 = new QWidget;
    auto *f1 = new QFormLayout(p1);
    f1->addRow("Plaka (Konşimento No)", MemoPlaka2);
    f1->addRow("Rejim", MemoRejim);
    f1->addRow(LabelSatici, MemoSatici);
    f1->addRow("Fatura No", MemoFaturaNo);
    f1->addRow(check);
    f1->addRow("Gözetim Belge No", MemoGozetimBelgeNo);
    f1->addRow("Malzeme Numarası", MemoMalzNo2);
    pages->addTab(p1, "Kriterler 1");
    auto *p2 = new QWidget;
    auto *f2 = new QFormLayout(p2);
    f2->addRow("DIIB Satır Kodu", MemoDIIBSatirKodu);
    f2->addRow("G.T.İ.P (HVT)", MemoGTIP);
    pages->addTab(p2, "Kriterler 2");
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(pages);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addWidget(query);
    left->addLayout(buttons);
    left->addStretch();

    // The datasets belong to DM1 and are found by name. BitBtn6Click reopens the same two objects,
    // so the names here and there must agree.
    m_masterModel = new GridModel(&DM1->query("AQVLQ_JobOrder"), designed(JobOrderColumns, JobOrderCaptions), this);
    m_detailModel = new GridModel(&DM1->query("AQVLQ_JobOrderLine2"), designed(JobOrderLineColumns, JobOrderLineCaptions), this);
    // No job order is current yet, so the filter starts with the same invalid value that
    // followMaster passes when the master has no current row.
    m_detailModel->setRowFilter("JobOrderID", {});
    m_master = PageCommon::makeGrid(this, "cxGrid2DBTableView1", m_masterModel);
    m_detail = PageCommon::makeGrid(this, "cxGrid2DBTableView2", m_detailModel);
    // This replaces the plain delegate from makeGrid. A view does not own its delegate, so the
    // grid is passed as parent to delete it.
    m_master->setItemDelegate(new StyledRowDelegate(
        [this](int row, bool selected) {
            Styles::JobOrderRow r;
            r.messageTime = Database::parseDateTime(m_masterModel->value(row, "messageTime"));
            r.deleted = m_masterModel->value(row, "deleted").toInt() == 1;
            r.rdcStatus = m_masterModel->value(row, "rdc_statuStr");
            r.declStatus = m_masterModel->value(row, "decl_statuStr");
            r.processCompleted = m_masterModel->value(row, "processCompleted").toInt() == 1;
            // The styler runs while cells are painted and asks for the date and the RadioGroup5
            // index each time, so a new day or a new choice shows with the next repaint.
            return Styles::jobOrder(r, selected, Ports::clock().today(), RadioGroup5->itemIndex());
        },
        m_master));
    // The selection flag is ignored here. The marks are read through the captured page, so the
    // styler sees the sets of the latest successful query without being replaced.
    m_detail->setItemDelegate(new StyledRowDelegate(
        [this](int row, bool) {
            Styles::JobOrderLineRow r;
            r.deleted = m_detailModel->value(row, "deleted").toInt() == 1;
            r.itemNo = m_detailModel->value(row, "itemNoStr").toString();
            r.iprLine = m_detailModel->value(row, "IPRLine").toString();
            r.hsCode = m_detailModel->value(row, "hvthsCodeStr").toString();
            return Styles::jobOrderLine(r, m_marks);
        },
        m_detail));
    auto *selectAll = PageCommon::button(this, "SpeedButton7", "Tümünü Seç");
    auto *clearSelection = PageCommon::button(this, "SpeedButton8", "Seçileni Kaldır");
    // Selecting all master rows does not move the current row, so the detail grid keeps its filter
    // and only the lines it lets through are selected.
    connect(selectAll, &QPushButton::clicked, this, [this] {
        m_master->selectAll();
        m_detail->selectAll();
    });
    connect(clearSelection, &QPushButton::clicked, this, [this] {
        m_master->clearSelection();
        m_detail->clearSelection();
    });
    buttons->addWidget(selectAll);
    buttons->addWidget(clearSelection);
    BitBtnOnBeyanname = PageCommon::button(this, "BitBtnOnBeyanname", "Ön Beyanname");
    left->addWidget(BitBtnOnBeyanname);
    BitBtn30 = PageCommon::button(this, "BitBtn30", "RÖB Raporu");
    left->addWidget(BitBtn30);
    // Both menus press the same two buttons, so a choice made on one grid acts on both.
    PageCommon::addSelectionMenu(m_master, selectAll, clearSelection);
    PageCommon::addSelectionMenu(m_detail, selectAll, clearSelection);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_master);
    split->addWidget(m_detail);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(split, 1);

    connect(query, &QPushButton::clicked, this, &JobOrderPage::BitBtn6Click);
    connect(clear, &QPushButton::clicked, this, &JobOrderPage::BitBtn26Click);
    connect(check, &QPushButton::clicked, this, &JobOrderPage::BitBtn40Click);
    connect(reset, &QPushButton::clicked, this, &JobOrderPage::resetRange);
    // clicked comes from the user's action and not from setChecked, so setting a box in code
    // starts no query.
    connect(CheckBox1, &QCheckBox::clicked, this, &JobOrderPage::BitBtn6Click);
    connect(CheckBoxIsEmriTarihAraligiDevreDisi, &QCheckBox::clicked, this,
            &JobOrderPage::CheckBoxIsEmriTarihAraligiDevreDisiClick);
    // RadioGroup5 affects only the colouring, yet it runs the query as well, which also refreshes
    // the rows.
    for (RadioGroup *g : {RadioGroup2, RadioGroup5, RadioGroupIsEmriSiralama})
        connect(g, &RadioGroup::clicked, this, &JobOrderPage::BitBtn6Click);
    // The detail grid follows the current row, not the selection: with five job orders selected it
    // still shows the lines of one. Setting another model on the view would replace the selection
    // model and lose this connection.
    connect(m_master->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &JobOrderPage::followMaster);
    // A reset clears the current index without emitting currentRowChanged, so without this
    // connection the filter would stay on a job order from the previous result.
    connect(m_masterModel, &QAbstractItemModel::modelReset, this, &JobOrderPage::followMaster);
}

// Copies the widgets unchecked: memos stay raw text and radio groups stay indexes. BitBtn6Click
// takes one copy and uses it for validation, SQL and marks, so these cannot disagree.
JobOrderCriteria JobOrderPage::criteria() const
{
    JobOrderCriteria c;
    c.start = DateTimePicker3->date();
    c.end = DateTimePicker4->date();
    c.rangeOff = CheckBoxIsEmriTarihAraligiDevreDisi->isChecked();
    c.imEx = RadioGroup2->itemIndex();
    c.sort = RadioGroupIsEmriSiralama->itemIndex();
    c.showDeleted = CheckBox1->isChecked();
    c.jobOrderNo = EditVOVJobOrdrID->text();
    c.billOfLading = MemoPlaka2->toPlainText();
    c.regimes = MemoRejim->toPlainText();
    c.addresses = MemoSatici->toPlainText();
    c.invoiceNos = MemoFaturaNo->toPlainText();
    c.surveillance = MemoGozetimBelgeNo->toPlainText();
    c.itemNos = MemoMalzNo2->toPlainText();
    c.iprLines = MemoDIIBSatirKodu->toPlainText();
    c.tariffs = MemoGTIP->toPlainText();
    return c;
}

// Validates, builds both statements, reopens the datasets and then stores what belongs to the new
// result. A refusal returns before anything on screen or in DM1 changes.
void JobOrderPage::BitBtn6Click()
{
    BusyCursor busy;
    const JobOrderCriteria c = criteria();
    if (const auto refusal = JobOrderBrowser::validate(c)) {
        // The focus moves before the message appears, so the user returns to the box to correct. A
        // refusal with another focus value leaves the focus where it was.
        if (refusal->focus == QueryRefusal::RangeSwitch)
            CheckBoxIsEmriTarihAraligiDevreDisi->setFocus();
        else if (refusal->focus == QueryRefusal::StartDate)
            DateTimePicker3->setFocus();
        Ports::dialogs().error(refusal->message);
        return;
    }
    try {
        // Both statements are built before a dataset is closed, so an exception while building
        // leaves the loaded rows in place.
        const BuiltQuery q = JobOrderBrowser::mainQuery(c);
        const BuiltQuery lines = JobOrderBrowser::lineQuery(c);
        LabelSatici->setText(JobOrderBrowser::addressCaption(c.imEx));
        // The two columns are shown for imEx 1 and hidden for imEx 0. Looking them up by name
        // keeps this independent of their position in JobOrderLineColumns.
        for (const char *f : {"ENGINENUMBERStr", "VINNUMBERStr"}) {
            const int col = m_detailModel->columnOf(QString::fromLatin1(f));
            GridColumns::of(m_detail)->setVisible(col, c.imEx != 0);
        }
        // Set before the datasets open, so code that reads it during loading sees the direction of
        // the new query.
        DM1->Jo_ProcessType = c.imEx;
        Dataset &jo = DM1->query("AQVLQ_JobOrder");
        // The dataset may still be open from the previous query, so it is closed before its
        // statement is replaced.
        jo.close();
        jo.setSql(q.sql);
        jo.open(q.binds);
        Dataset &ln = DM1->query("AQVLQ_JobOrderLine2");
        ln.close();
        ln.setSql(lines.sql);
        ln.open(lines.binds);
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
        return;
    }
    // Reached only when both datasets have opened, so lastLineConditions() keeps describing the
    // last successful query after a refusal, an error or further typing.
    m_lineConditions = JobOrderLineConditions::from(c);
    // The initialisation is positional: item numbers, IPR lines, then tariffs. Swapping two of the
    // sets would still compile but mark the wrong fields.
    m_marks = {setOf(c.itemNos), setOf(c.iprLines), setOf(c.tariffs)};
    // Making the first row current fires currentRowChanged, and followMaster then shows that job
    // order's lines.
    PageCommon::focusFirstRow(m_master);
}

// Dates, check boxes and radio groups keep their values, so the query that follows still passes
// through validation and can be refused.
void JobOrderPage::BitBtn26Click()
{
    EditVOVJobOrdrID->clear();
    for (QPlainTextEdit *m : {MemoPlaka2, MemoRejim, MemoSatici, MemoFaturaNo, MemoGozetimBelgeNo, MemoMalzNo2,
                              MemoDIIBSatirKodu, MemoGTIP})
        m->clear();
    BitBtn6Click();
}

// Compares the typed invoice numbers with those found for the loaded lines. It reads the whole
// line dataset rather than the filtered detail grid, so lines of every listed job order count.
void JobOrderPage::BitBtn40Click()
{
    Dataset &jo = DM1->query("AQVLQ_JobOrder");
    const int listed = jo.isOpen() ? jo.recordCount() : 0;
    QSet<QString> invoiceNos;
    // With no job orders or a blank memo the database is left alone; checkInvoiceNumbers then gets
    // an empty set and chooses the message from the other two arguments.
    if (listed > 0 && !MemoFaturaNo->toPlainText().trimmed().isEmpty()) {
        // This guard ends with the block, so the normal pointer is back before the result dialog
        // opens.
        BusyCursor busy;
        Dataset &ln = DM1->query("AQVLQ_JobOrderLine2");
        QStringList ids;
        for (int r = 0; ln.isOpen() && r < ln.recordCount(); ++r)
            ids << QString::number(ln.value(r, "JobOrderLineID").toInt());
        // A closed or empty line dataset gives no ids, and the statement would end in \"IN ()\",
        // which SQL Server rejects.
        if (!ids.isEmpty()) {
            std::unique_ptr<Dataset> q;
            if (SorguAc(q, QStringLiteral("SELECT DISTINCT I.InvoiceNo FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                                          "INNER JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JL.invGUID "
                                          "WHERE JL.JobOrderLineID IN (")
                                + ids.join(u',') + u')')) {
                for (int r = 0; r < q->recordCount(); ++r)
                    invoiceNos.insert(q->value(r, "InvoiceNo").toString());
            }
            // Runs whether or not the statement opened; a failed one just leaves invoiceNos empty.
            SorguKapat(q);
        }
    }
    const auto result = JobOrderBrowser::checkInvoiceNumbers(MemoFaturaNo->toPlainText(), listed, invoiceNos);
    if (result.refused)
        Ports::dialogs().error(result.message);
    else
        Ports::dialogs().information(result.message);
}

// Only switching the range off needs rights; unticking passes without a check. setChecked(false)
// emits no clicked, so this handler is not entered again. No query starts here; the switch counts
// from the next one.
void JobOrderPage::CheckBoxIsEmriTarihAraligiDevreDisiClick()
{
    if (CheckBoxIsEmriTarihAraligiDevreDisi->isChecked() && !Commands::hasFullRights(m_superKullanici)) {
        CheckBoxIsEmriTarihAraligiDevreDisi->setChecked(false);
        Ports::dialogs().error(JobOrderBrowser::MsgNoRights);
    }
}

// Changes the boxes only; the grids keep their rows until the next query.
void JobOrderPage::resetRange()
{
    const QDate today = Ports::clock().today();
    DateTimePicker4->setDate(today);
    DateTimePicker3->setDate(today.addDays(-10));
}

// Runs on each change of the current row and after each reset of the master model. The view row is
// translated to a JobOrderID through the model, and an invalid value stands for no current row, as
// after an empty result.
void JobOrderPage::followMaster()
{
    const QModelIndex cur = m_master->currentIndex();
    m_detailModel->setRowFilter("JobOrderID", cur.isValid() ? m_masterModel->value(cur.row(), "JobOrderID") : QVariant());
}
