/*
 * Builds the pre-declaration tab: a scrolling criteria column beside a master grid of
 * pre-declarations and a detail grid of their lines. The query button ends in BitBtn22Click, which
 * checks the criteria and calls OnBeyannameSelect; that one resolves a typed registration number
 * to a file id and reopens the two DM1 datasets behind the grids. showAfterEditing enters at
 * OnBeyannameSelect directly and then looks for one record. The lines are loaded for the whole
 * query, and followMaster filters them to the current pre-declaration.
 */
#include "mainwindow/pages/predeclpage.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "core/tempquery.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/radiogroup.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using PageCommon::designed;

namespace {
// PreDeclarationID is hidden but needed: followMaster filters by it and showAfterEditing searches
// for it. StepRstr, EksikPaketSrt and DCIleCikarildi also feed the row styler.
const QStringList PreDeclarationColumns = {
    "!PreDeclarationID", "PreDeclarationType", "PreDeclarationYear", "PreDeclarationNoStr", "TovanDosyaIDStr",
    "tescilTarihiStr", "tescilNoStr", "TovanFaturaIDStr", "TovanDekontNo", "cpcCode", "SorumluPersonelAdi",
    "CreateTime", "!bwhStr", "StepTStr", "Step2Str", "!Step5BStr", "!Step5RStr", "!Step5KStr", "!Step5CStr",
    "StepKKStr", "Step6Str", "StepINStr", "Step7Str", "StepDStr", "StepCStr", "StepRstr", "StepDXStr", "Step3Str",
    "DCIleCikarildi", "EksikPaketSrt"};
// PreDeclarationID links a line to its master row; the detail filter compares this field.
const QStringList PreDeclLineColumns = {
    "!PreDeclarationLineID", "!PreDeclarationID", "!InvoiceLineID", "!jobOrderLineID", "HVTJobOrderIDStr",
    "InvoiceNoStr", "jobOrderLineStr", "InvoiceLineStr", "invGUIDStr", "KalemDigerID", "KalemSiraNo", "bwhStr",
    "hsCode", "quantity", "unit", "amount", "nWeight", "gWeight", "coo", "lineFOCFlagStr", "!lineFOCFlag",
    "statisticalQuantity", "statisticalUom", "numberPlate", "TempStockExpiryDate", "TempStockExpiryNumber", "TSA",
    "TransferQuantitiy"};
// Captions of the grids' own; the others are the queries' captions.
const QHash<QString, QString> PreDeclarationCaptions = {
    {"PreDeclarationID", "Ön Beyanname ID"}, {"Step3Str", "A"}, {"DCIleCikarildi", "İptal"}, {"EksikPaketSrt", "EP"}};
const QHash<QString, QString> PreDeclLineCaptions = {{"PreDeclarationLineID", "Ön Beyanname Satır ID"},
                                              {"PreDeclarationID", "Ön Beyanname ID"},
                                              {"lineFOCFlag", "Bedelsiz Kalem İşareti"}};
} // namespace

// The models need the DM1 datasets, the grids need the models, and the signals at the end need the
// selection model that exists once the grid has its model.
PreDeclarationPage::PreDeclarationPage(QWidget *parent) : QWidget(parent)
{
    const QDate today = Ports::clock().today();
    // Ten days back from today, so on 15 March the boxes show 5 March and 15 March. resetRange
    // uses the same offset and has to change with it.
    DateTimePicker5 = PageCommon::makeDate(this, "DateTimePicker5", today.addDays(-10));
    DateTimePicker6 = PageCommon::makeDate(this, "DateTimePicker6", today);
    // The captions come from PreDeclarationBrowser::types(), and the chosen index goes back to the
    // same class as the type criterion, so the two sides share one order.
    RadioGroup3 = new RadioGroup("RadioGroup3", {}, PreDeclarationBrowser::types(), 0, this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setToolTip("Tescil No girildiğinde tarih aralığı devre dışı kalır.");
    EditOnBeyannameYil = new QLineEdit(this);
    EditOnBeyannameYil->setObjectName("EditOnBeyannameYil");
    EditOnBeyannameNo = new QLineEdit(this);
    EditOnBeyannameNo->setObjectName("EditOnBeyannameNo");
    CheckBox2 = new QCheckBox("İptal edilenleride göster", this);
    CheckBox2->setObjectName("CheckBox2");
    auto *upper = new TurkishUpperCaseFilter(this);
    // Only the registration number is upper-cased; the year and number boxes are not watched.
    upper->watch(Edit1);

    auto *reset = PageCommon::button(this, "SpeedButton13", "<");
    auto *clearReg = PageCommon::button(this, "BitBtn29", "X");
    auto *clearNo = PageCommon::button(this, "BitBtn36", "X");
    auto *query = PageCommon::button(this, "BitBtn22", "Sorgula (F7)");

    auto *form = new QFormLayout;
    form->addRow("Kayıt Zamanı Başlangıç Tarihi", DateTimePicker5);
    form->addRow("Kayıt Zamanı Bitiş Tarihi", DateTimePicker6);
    form->addRow(reset);
    form->addRow(RadioGroup3);
    auto *reg = new QHBoxLayout;
    reg->addWidget(Edit1);
    reg->addWidget(clearReg);
    form->addRow("Tescil Numarası", reg);
    auto *yearNo = new QHBoxLayout;
    yearNo->addWidget(EditOnBeyannameYil);
    yearNo->addWidget(new QLabel("/", this));
    yearNo->addWidget(EditOnBeyannameNo);
    yearNo->addWidget(clearNo);
    form->addRow("Ön Beyanname Yıl / No", yearNo);
    form->addRow(CheckBox2);
    form->addRow(query);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();

    m_masterModel = new GridModel(&DM1->query("AQVLQ_PreDeclaration"), designed(PreDeclarationColumns, PreDeclarationCaptions), this);
    m_detailModel = new GridModel(&DM1->query("AQVLQ_PreDeclarationLine2"), designed(PreDeclLineColumns, PreDeclLineCaptions), this);
    // The same invalid value that followMaster passes when no pre-declaration is current.
    m_detailModel->setRowFilter("PreDeclarationID", {});
    m_master = PageCommon::makeGrid(this, "cxGrid3DBBandedTableView1", m_masterModel);
    m_detail = PageCommon::makeGrid(this, "cxGrid3DBTableView2", m_detailModel);
    m_master->setItemDelegate(new StyledRowDelegate(
        [this](int row, bool selected) {
            // The initialisation is positional, and the first two values are both strings:
            // swapping them would compile and colour the rows wrongly.
            Styles::PreDeclarationRow r{m_masterModel->value(row, "StepRstr").toString(),
                                        m_masterModel->value(row, "EksikPaketSrt").toString(),
                                        m_masterModel->value(row, "DCIleCikarildi").toInt() == 1};
            return Styles::preDeclaration(r, selected);
        },
        m_master));
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_master);
    split->addWidget(m_detail);
    m_commands = new QHBoxLayout;
    auto *right = new QVBoxLayout;
    right->addLayout(m_commands);
    right->addWidget(split, 1);
    auto *layout = new QHBoxLayout(this);
    // Called once the column is complete, because criteriaPanel measures its width at that moment.
    // The call also moves the column's widgets from this page into the panel.
    layout->addWidget(PageCommon::criteriaPanel(this, left));
    layout->addLayout(right, 1);

    connect(query, &QPushButton::clicked, this, &PreDeclarationPage::BitBtn22Click);
    connect(clearReg, &QPushButton::clicked, this, &PreDeclarationPage::BitBtn29Click);
    connect(clearNo, &QPushButton::clicked, this, &PreDeclarationPage::BitBtn36Click);
    connect(reset, &QPushButton::clicked, this, &PreDeclarationPage::resetRange);
    // clicked reacts to the user only, so changing the box or the type in code starts no query.
    connect(CheckBox2, &QCheckBox::clicked, this, &PreDeclarationPage::BitBtn22Click);
    connect(RadioGroup3, &RadioGroup::clicked, this, &PreDeclarationPage::BitBtn22Click);
    connect(m_master->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PreDeclarationPage::followMaster);
    // A model reset clears the current index without currentRowChanged, so the filter has to be
    // renewed here or it would keep the old PreDeclarationID.
    connect(m_masterModel, &QAbstractItemModel::modelReset, this, &PreDeclarationPage::followMaster);
}

// Copies the boxes as typed. BitBtn22Click and OnBeyannameSelect each take their own copy, so the
// second can also be called alone.
PreDeclarationCriteria PreDeclarationPage::criteria() const
{
    PreDeclarationCriteria c;
    c.start = DateTimePicker5->date();
    c.end = DateTimePicker6->date();
    c.type = RadioGroup3->itemIndex();
    c.registrationNo = Edit1->text();
    c.year = EditOnBeyannameYil->text();
    c.number = EditOnBeyannameNo->text();
    c.showCancelled = CheckBox2->isChecked();
    return c;
}

void PreDeclarationPage::BitBtn22Click()
{
    const PreDeclarationCriteria c = criteria();
    // Exactly 31 days pass: 1 January to 1 February is accepted, 2 February gives 32 and is
    // refused. A registration number lifts the limit. A start after the end gives a negative
    // count, so it passes here and goes on to validate().
    if (c.start.daysTo(c.end) > 31 && !c.hasRegistrationNo()) {
        DateTimePicker5->setFocus();
        Ports::dialogs().error(InvoiceBrowser::MsgRangeTooLong);
        return;
    }
    // Starts after the range check, so that refusal is shown with the normal pointer.
    BusyCursor busy;
    if (const auto refusal = PreDeclarationBrowser::validate(c)) {
        DateTimePicker5->setFocus();
        Ports::dialogs().error(refusal->message);
        return;
    }
    if (OnBeyannameSelect())
        m_master->setFocus();
}

// Loads both datasets from the current boxes without the checks of BitBtn22Click. Returns false
// when the registration number matches no file or a step throws, and true when both datasets are
// open, even with no rows.
bool PreDeclarationPage::OnBeyannameSelect()
{
    const PreDeclarationCriteria c = criteria();
    try {
        // Left unset when no registration number was typed; both query builders receive it in that
        // form.
        std::optional<int> fileId;
        if (c.hasRegistrationNo()) {
            const BuiltQuery lookup = PreDeclarationBrowser::fileLookup(c);
            std::unique_ptr<Dataset> q;
            const bool ok = SorguAc(q, lookup.sql, lookup.binds);
            // Only the first row counts. A failed statement and an empty result both leave fileId
            // unset and lead to the same message below.
            if (ok && !q->isEmpty())
                fileId = q->value(0, "DOSYAID").toInt();
            // Closed before the message opens, so the lookup is not held while the user reads it.
            SorguKapat(q);
            if (!fileId) {
                Ports::dialogs().information(PreDeclarationBrowser::fileNotFoundMessage(c));
                // Returns before the datasets are touched, so the grids keep the previous result.
                return false;
            }
        }
        // Both statements are ready before the first close, so an exception while building leaves
        // the loaded rows in place.
        const BuiltQuery main = PreDeclarationBrowser::mainQuery(c, fileId);
        const BuiltQuery lines = PreDeclarationBrowser::lineQuery(c, fileId);
        Dataset &pd = DM1->query("AQVLQ_PreDeclaration");
        pd.close();
        pd.setSql(main.sql);
        pd.open(main.binds);
        // The dataset has a current record of its own beside the grid's current row, so it is
        // placed at the start explicitly.
        pd.first();
        Dataset &ln = DM1->query("AQVLQ_PreDeclarationLine2");
        ln.close();
        ln.setSql(lines.sql);
        ln.open(lines.binds);
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
        return false;
    }
    // Makes the first row current, which brings followMaster to filter the lines.
    PageCommon::focusFirstRow(m_master);
    return true;
}

// Reloads the grids and moves to the given pre-declaration. If the id is not among the rows,
// because the criteria exclude it, the first row stays current.
void PreDeclarationPage::showAfterEditing(int preDeclarationId)
{
    // The order of the tests matters. With Global_AutoSend set nothing is reloaded, whereas an id
    // of 0 or less is tested last, so the grids are still refreshed and only the search is
    // skipped.
    if (DM1->Global_AutoSend || !OnBeyannameSelect() || preDeclarationId <= 0)
        return;
    for (int r = 0; r < m_masterModel->rowCount(); ++r) {
        if (m_masterModel->value(r, "PreDeclarationID").toInt() == preDeclarationId) {
            // Drops the first row, which the reload has just selected.
            m_master->clearSelection();
            m_master->setCurrentIndex(m_masterModel->index(r, 0));
            m_master->selectRow(r);
            // The grid row can differ from the dataset row, so it is mapped first: if grid row 0
            // shows dataset row 4, the dataset moves to 4.
            DM1->query("AQVLQ_PreDeclaration").setCurrentRow(m_masterModel->sourceRow(r));
            break;
        }
    }
}

// Without the registration number the 31-day limit applies again, so the query started here can be
// refused for its range.
void PreDeclarationPage::BitBtn29Click()
{
    Edit1->clear();
    BitBtn22Click();
}

// Clears only the number; the year stays and remains part of the next query's criteria.
void PreDeclarationPage::BitBtn36Click()
{
    EditOnBeyannameNo->clear();
    BitBtn22Click();
}

// Changes the two boxes only; the loaded rows stay until the next query.
void PreDeclarationPage::resetRange()
{
    const QDate today = Ports::clock().today();
    DateTimePicker6->setDate(today);
    DateTimePicker5->setDate(today.addDays(-10));
}

// Filters the loaded lines without a query. An empty master result has no current row, so the
// filter then gets an invalid value instead of an id.
void PreDeclarationPage::followMaster()
{
    const QModelIndex cur = m_master->currentIndex();
    m_detailModel->setRowFilter("PreDeclarationID",
                                cur.isValid() ? m_masterModel->value(cur.row(), "PreDeclarationID") : QVariant());
}
