/*
 * Builds the invoice search tab and runs its queries. The constructor ties two grid models to two
 * datasets of the data module; BitBtn1Click reads the controls into an InvoiceCriteria, has it
 * validated, and reopens both datasets with the SQL built from it. The line dataset is loaded for
 * the whole search, and followMaster narrows the lower grid to the current invoice by a row
 * filter, without another query. Most switches run the search again at once, while typed criteria
 * wait for the query button.
 */
#include "mainwindow/pages/invoicepage.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "mainwindow/gridcolumns.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/radiogroup.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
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
// Code below reads some of these by name: followMaster needs InvoiceID, the row painting needs
// messageTime and deleted, and optionalColumns repeats eight of them. A field renamed here must be
// renamed there too; the leading "!" is not part of the name used in those lookups.
const QStringList InvoiceColumns = {
    "!InvoiceID", "!jobOrderCountStr", "!preDeclCountStr", "InvoiceType", "InvoiceNo", "InvoiceDate", "AliciKoduStr",
    "AliciAdiStr", "AliciUlkeStr", "SaticiKoduStr", "SaticiAdiStr", "SaticiUlkeStr", "cooStr", "invGUID", "customsDate",
    "paymentInfoStr", "bwhStr", "company", "plant", "messageTime", "operationGroup", "totAmount", "grossAmount",
    "discount", "currency", "gWeight", "nWeight", "invCreator", "focFlag", "manuelInvoice", "numberOfPackages",
    "billOfLading", "houseBillOfLading", "INVOICEREFERENCEERP", "incotermCode", "incotermDesc",
    "pBFAuthorizedInvoiceNumber", "pBFInvoiceType", "pBFcancelledInvoiceId", "pBFadditionalCosts",
    "pBFadditionalCostsFOC", "pBFContainerNo", "pBFMotType", "pBFpreferredBWH", "pBFtradeCountry", "paymentType",
    "paymentDate", "paymentBankCode", "paymentBankBranchCode", "paymentGroupNumber", "paymentGroupAmount",
    "PALLETREFERENCE", "paymentBankLetterNumber", "ATRNO", "ATRTARIHI", "ATRDURUMUStr", "EUR1NO", "EUR1TARIHI",
    "BTBFormNo", "BTBFormTarihi", "pBFtpsApprovalId", "pBFtpsApprovalDate", "deletedStr", "!deleted", "fromCustomer"};
// InvoiceID links a line to its invoice through the row filter; itemNo and deleted decide how the
// line is painted.
const QStringList LineColumns = {
    "InvoiceLineID", "InvoiceID", "line_No", "itemNo", "itemDesc", "hsCode", "bwhStr", "coo", "MDcooStr", "cooNameStr",
    "amount", "gWeight", "nWeight", "quantity", "unit", "businessUnitCodeSent", "businessUnitCodeReceived",
    "UnitPrice", "statisticalQuantity", "statisticalUoM", "delNoteNo", "delNoteLineNo", "delNoteDate", "orderNo",
    "orderLineNo", "orderDate", "sapSDDocument", "sapBusProducer", "serialNumber", "lineFOCFlag", "addFUnitDelivery",
    "addFConversationFactor", "ENGINENUMBER", "VINNUMBER", "COMMISSIONNUMBER", "PRODUCTIONNUMBER", "VATRATE",
    "VATRATETYPE", "deletedStr", "deleted"};

// Captions of the grids' own; the others are the queries' captions.
const QHash<QString, QString> InvoiceCaptions = {
    {"InvoiceID", "Fatura ID"},     {"jobOrderCountStr", "İş Emri Sayısı"}, {"preDeclCountStr", "Ön Beyanname Sayısı"},
    {"deleted", "Silindi İşareti"}, {"fromCustomer", "HVT'den Gelen"}};
const QHash<QString, QString> LineCaptions = {
    {"InvoiceLineID", "Fatura Satır ID"}, {"InvoiceID", "Fatura ID"}, {"deleted", "Silindi İşareti"}};

QPlainTextEdit *memo(QWidget *parent, const QString &name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    // The low height lets several memos fit on one criteria tab; longer lists scroll.
    m->setMaximumHeight(60);
    return m;
}

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}
} // namespace

// One list serves both the chooser's availability test and setOptionalColumnsVisible, so the two
// cannot drift apart. It applies to the invoice grid only; the bwhStr column of the line grid is
// not affected.
const QStringList &InvoicePage::optionalColumns()
{
    static const QStringList c = {"bwhStr",        "AliciKoduStr", "AliciAdiStr",   "AliciUlkeStr",
                                  "SaticiKoduStr", "SaticiAdiStr", "SaticiUlkeStr", "cooStr"};
    return c;
}

// DM1 must exist before the page is created, because the models take the addresses of its
// datasets. Controls come first, then layouts, then models and grids, and the signals last, since
// they need the grids' selection model.
InvoicePage::InvoicePage(QWidget *parent) : QWidget(parent)
{
    const QDate today = Ports::clock().today();
    // The same range is set again by resetRange; change both together.
    DateTimePicker1 = PageCommon::makeDate(this, "DateTimePicker1", today.addDays(-10));
    DateTimePicker2 = PageCommon::makeDate(this, "DateTimePicker2", today);
    // The order of the captions matters: the item index itself is passed on, so Import is 0 and
    // Export is 1 in the criteria and in DM1->Inv_InvType. RadioGroup4 is not part of the
    // criteria; its index goes to the row styles.
    RadioGroup1 = new RadioGroup("RadioGroup1", {}, {"Import", "Export"}, 0, this);
    RadioGroup4 = new RadioGroup("RadioGroup4", {}, {"1 Gün", "3 Gün", "7 Gün"}, 0, this);
    RadioGroupFaturaSiralama = new RadioGroup("RadioGroupFaturaSiralama", " Sıralama ",
                                              {"Fatura No", "Fat. Tarihi", "F.Gel.Tarihi"}, 2, this);
    Chkdeleted = check(this, "Chkdeleted", "Silinenleri de göster");
    ChkInvoiceCalculated = check(this, "ChkInvoiceCalculated", "Hesaplanmış alanlar");
    CheckBoxATRKopya = check(this, "CheckBoxATRKopya", "Sadece \"ATR Kopya\" olanlar");
    EditGUID = edit(this, "EditGUID");
    EditERPFaturaNo = edit(this, "EditERPFaturaNo");
    EditIrsaliyeNo = edit(this, "EditIrsaliyeNo");
    MemoFatura = memo(this, "MemoFatura");
    MemoPlaka = memo(this, "MemoPlaka");
    MemoSaseNo = memo(this, "MemoSaseNo");
    MemoBTBFormNo = memo(this, "MemoBTBFormNo");
    MemoTPSOnayNo = memo(this, "MemoTPSOnayNo");
    MemoOdemeGrupNo = memo(this, "MemoOdemeGrupNo");
    MemoMalzemeNumarasi = memo(this, "MemoMalzemeNumarasi");
    MemoMDGtip = memo(this, "MemoMDGtip");
    auto *reset = PageCommon::button(this, "SpeedButton12", "<");
    auto *clear = PageCommon::button(this, "BitBtn27", "X");
    auto *query = PageCommon::button(this, "BitBtn1", "Sorgula (F7)");

    // One filter object serves the eight memos. The three line edits are not watched, so their
    // text reaches the criteria as typed.
    auto *upper = new TurkishUpperCaseFilter(this);
    for (QWidget *w : {MemoFatura, MemoPlaka, MemoSaseNo, MemoBTBFormNo, MemoTPSOnayNo, MemoOdemeGrupNo,
                       MemoMalzemeNumarasi, MemoMDGtip})
        upper->watch(w);

    // Criteria.
    auto *dates = new QFormLayout;
    dates->addRow("Başlangıç Tarihi", DateTimePicker1);
    dates->addRow("Bitiş Tarihi", DateTimePicker2);
    dates->addRow(reset);
    dates->addRow(new QLabel("Fatura GUID, ERP No, Fatura No, İrsaliye No  için\ntarih aralığı devre dışı kalır.", this));
    auto *switches = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{RadioGroup1, RadioGroup4, RadioGroupFaturaSiralama, Chkdeleted,
                                                       ChkInvoiceCalculated})
        switches->addWidget(w);
    auto *pages = new QTabWidget(this);
    auto *p1 = new QWidget;
    auto *f1 = new QFormLayout(p1);
    f1->addRow("Fatura GUID", EditGUID);
    f1->addRow("ERP Fatura No", EditERPFaturaNo);
    f1->addRow("Fatura No", MemoFatura);
    f1->addRow("Plaka (Konş.No)", MemoPlaka);
    f1->addRow("Araç Şase No", MemoSaseNo);
    f1->addRow("BTB Form No", MemoBTBFormNo);
    f1->addRow("TPS Onay Kodu", MemoTPSOnayNo);
    f1->addRow("Ödeme Grup No", MemoOdemeGrupNo);
    pages->addTab(p1, "Kriterler 1");
    auto *p2 = new QWidget;
    auto *f2 = new QFormLayout(p2);
    f2->addRow("İrsaliye No", EditIrsaliyeNo);
    f2->addRow("Malzeme Numarası (itemNo)", MemoMalzemeNumarasi);
    f2->addRow("M.D. Gtip", MemoMDGtip);
    f2->addRow(CheckBoxATRKopya);
    pages->addTab(p2, "Kriterler 2");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addWidget(query);
    auto *left = new QVBoxLayout;
    left->addLayout(dates);
    left->addLayout(switches);
    left->addWidget(pages);
    left->addLayout(buttons);
    // The stretch comes before the "Ön Beyanname" button, which is added to this layout further
    // down and so sits at the bottom of the panel.
    left->addStretch();

    // Grids.
    m_masterModel = new GridModel(&DM1->query("AQVLQ_Invoice"), designed(InvoiceColumns, InvoiceCaptions), this);
    m_detailModel = new GridModel(&DM1->query("AQVLQ_InvoiceLine2"), designed(LineColumns, LineCaptions), this);
    // No invoice is current yet, so the filter starts with an empty value; followMaster replaces
    // it.
    m_detailModel->setRowFilter("InvoiceID", {});
    m_master = PageCommon::makeGrid(this, "cxGrid1DBTableView1", m_masterModel);
    m_detail = PageCommon::makeGrid(this, "cxGrid1DBTableView2", m_detailModel);
    // The lambda runs while rows are painted and reads the model, the clock and RadioGroup4 at
    // that moment, so nothing has to be stored per row. The view does not take ownership of a
    // delegate, hence m_master is passed as its parent.
    m_master->setItemDelegate(new StyledRowDelegate(
        [this](int row, bool selected) {
            // Only the value 1 counts as deleted; a null converts to 0 and paints as an ordinary
            // row.
            Styles::InvoiceRow r{Database::parseDateTime(m_masterModel->value(row, "messageTime")),
                                 m_masterModel->value(row, "deleted").toInt() == 1};
            return Styles::invoice(r, selected, Ports::clock().today(), RadioGroup4->itemIndex());
        },
        m_master));
    m_detail->setItemDelegate(new StyledRowDelegate(
        [this](int row, bool) {
            // The marks are those of the last successful query, not what the memo holds now. The
            // selected flag is not used for lines.
            Styles::InvoiceLineRow r{m_detailModel->value(row, "itemNo").toString(),
                                     m_detailModel->value(row, "deleted").toInt() == 1};
            return Styles::invoiceLine(r, m_itemMarks);
        },
        m_detail));
    // The optional columns have values only while "Hesaplanmış alanlar" is ticked.
    GridColumns::of(m_master)->setAvailable([this](int column) {
        return ChkInvoiceCalculated->isChecked() || !optionalColumns().contains(m_masterModel->fieldAt(column));
    });
    auto *selectAll = PageCommon::button(this, "SpeedButton3", "Tümünü Seç");
    auto *clearSelection = PageCommon::button(this, "SpeedButton4", "Seçileni Kaldır");
    connect(selectAll, &QPushButton::clicked, m_master, &QTableView::selectAll);
    connect(clearSelection, &QPushButton::clicked, m_master, &QTableView::clearSelection);
    // This is the row that already holds the clear and query buttons; it is part of the left panel
    // by now and simply grows.
    buttons->addWidget(selectAll);
    buttons->addWidget(clearSelection);
    BitBtnOnBeyanname = PageCommon::button(this, "BitBtnOnBeyanname", "Ön Beyanname");
    left->addWidget(BitBtnOnBeyanname);
    PageCommon::addSelectionMenu(m_master, selectAll, clearSelection);
    PageCommon::addSelectionMenu(m_detail, selectAll, clearSelection);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_master);
    split->addWidget(m_detail);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(PageCommon::criteriaPanel(this, left));
    layout->addWidget(split, 1);

    connect(query, &QPushButton::clicked, this, &InvoicePage::BitBtn1Click);
    connect(clear, &QPushButton::clicked, this, &InvoicePage::BitBtn27Click);
    connect(reset, &QPushButton::clicked, this, &InvoicePage::resetRange);
    // clicked comes from the user only; setChecked from code does not emit it, so setting a box in
    // code starts no query. CheckBoxATRKopya is not connected and counts from the next query on.
    connect(Chkdeleted, &QCheckBox::clicked, this, &InvoicePage::BitBtn1Click);
    connect(ChkInvoiceCalculated, &QCheckBox::clicked, this, &InvoicePage::ChkInvoiceCalculatedClick);
    for (RadioGroup *g : {RadioGroup1, RadioGroup4, RadioGroupFaturaSiralama})
        connect(g, &RadioGroup::clicked, this, &InvoicePage::BitBtn1Click);
    // The selection model belongs to the model set on the view at this time; setting another model
    // later would lose this connection.
    connect(m_master->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &InvoicePage::followMaster);
    // Needed besides the row signal: a model reset clears the current index without emitting
    // currentRowChanged, and the lines of the former invoice would otherwise stay.
    connect(m_masterModel, &QAbstractItemModel::modelReset, this, &InvoicePage::followMaster);
}

// A plain copy of the controls, with no trimming or checking; the memos are passed as whole text,
// line breaks included. ChkInvoiceCalculated is absent because it travels through
// DM1->Show_InvoiceCalculated instead.
InvoiceCriteria InvoicePage::criteria() const
{
    InvoiceCriteria c;
    c.start = DateTimePicker1->date();
    c.end = DateTimePicker2->date();
    c.imEx = RadioGroup1->itemIndex();
    c.sort = RadioGroupFaturaSiralama->itemIndex();
    c.showDeleted = Chkdeleted->isChecked();
    c.atrCopyOnly = CheckBoxATRKopya->isChecked();
    c.guid = EditGUID->text();
    c.erpNo = EditERPFaturaNo->text();
    c.deliveryNote = EditIrsaliyeNo->text();
    c.invoiceNos = MemoFatura->toPlainText();
    c.billOfLading = MemoPlaka->toPlainText();
    c.vins = MemoSaseNo->toPlainText();
    c.btbForms = MemoBTBFormNo->toPlainText();
    c.tpsApprovals = MemoTPSOnayNo->toPlainText();
    c.paymentGroups = MemoOdemeGrupNo->toPlainText();
    c.itemNos = MemoMalzemeNumarasi->toPlainText();
    c.mdTariffs = MemoMDGtip->toPlainText();
    return c;
}

void InvoicePage::BitBtn1Click()
{
    const InvoiceCriteria c = criteria();
    // A refusal ends here, before anything is closed, so both grids keep their rows and the item
    // marks stay.
    if (const auto refusal = InvoiceBrowser::validate(c)) {
        if (refusal->focus == QueryRefusal::StartDate)
            DateTimePicker1->setFocus();
        Ports::dialogs().error(refusal->message);
        return;
    }
    // Created after the check, so the refusal dialog appears before the busy cursor exists; it
    // lasts until the method returns.
    BusyCursor busy;
    try {
        // Both statements are built before either dataset is closed, so an exception while
        // building leaves the old result in the grids. A failure further down can leave the first
        // dataset already renewed.
        const BuiltQuery q = InvoiceBrowser::mainQuery(c);
        const BuiltQuery lines = InvoiceBrowser::lineQuery(c);
        // Set before the datasets open, so code running during the opening already sees the new
        // direction.
        DM1->Inv_InvType = c.imEx;
        Dataset &inv = DM1->query("AQVLQ_Invoice");
        inv.close();
        inv.setSql(q.sql);
        inv.open(q.binds);
        Dataset &ln = DM1->query("AQVLQ_InvoiceLine2");
        ln.close();
        ln.setSql(lines.sql);
        ln.open(lines.binds);
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
        return;
    }
    // Reached only after both queries succeeded. The set drops repeated numbers and gives the line
    // painting a quick lookup.
    const QStringList items = SqlParts::memoLines(c.itemNos);
    m_itemMarks = QSet<QString>(items.begin(), items.end());
    PageCommon::focusFirstRow(m_master);
}

// Empties the text criteria and the ATR switch only. Dates, direction, sorting and the two display
// switches keep their values, so the search that follows still runs within the chosen date range.
void InvoicePage::BitBtn27Click()
{
    for (QLineEdit *e : {EditGUID, EditERPFaturaNo, EditIrsaliyeNo})
        e->clear();
    for (QPlainTextEdit *m : {MemoFatura, MemoPlaka, MemoSaseNo, MemoBTBFormNo, MemoTPSOnayNo, MemoOdemeGrupNo,
                              MemoMalzemeNumarasi, MemoMDGtip})
        m->clear();
    CheckBoxATRKopya->setChecked(false);
    BitBtn1Click();
}

// Changes the two dates and nothing else; the grids keep their rows until the next query.
void InvoicePage::resetRange()
{
    const QDate today = Ports::clock().today();
    DateTimePicker2->setDate(today);
    DateTimePicker1->setDate(today.addDays(-10));
}

void InvoicePage::ChkInvoiceCalculatedClick()
{
    // The flag must be set before BitBtn1Click so that the reload already runs under it. If the
    // criteria are refused or the query fails, the flag and the columns stay changed all the same.
    DM1->Show_InvoiceCalculated = ChkInvoiceCalculated->isChecked();
    setOptionalColumnsVisible(ChkInvoiceCalculated->isChecked());
    BitBtn1Click();
}

void InvoicePage::setOptionalColumnsVisible(bool visible)
{
    for (const QString &f : optionalColumns()) {
        // A field the model does not have gives a negative index and is passed over. Going through
        // GridColumns rather than the view gives a column shown without a usable width its
        // designed one.
        const int c = m_masterModel->columnOf(f);
        if (c >= 0)
            GridColumns::of(m_master)->setVisible(c, visible);
    }
}

// Serves both signals, so it takes no argument and asks the view for its current row. With
// InvoiceID 512 current, the filter value becomes 512; with no current row it is an invalid
// QVariant, the same empty state as at construction.
void InvoicePage::followMaster()
{
    const QModelIndex cur = m_master->currentIndex();
    m_detailModel->setRowFilter("InvoiceID", cur.isValid() ? m_masterModel->value(cur.row(), "InvoiceID") : QVariant());
}
