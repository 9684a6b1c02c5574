/*
 * Shows the selected invoice or job-order lines, takes a regime code and has a
 * PreDeclarationCreation build the pre-declaration from them. The constructor builds the widgets
 * for both modes; the first show runs FormShow(), which creates m_creation from the data module's
 * selection, loads the lines and shows one of the two grids. Edit1Exit() passes the regime code to
 * m_creation and displays the type it gives, and BitBtn1Click() starts the build. m_running blocks
 * closing and a second start while the build pumps events. Every way of closing ends in
 * FormClose(), which closes the shared queries and rolls back an open transaction.
 */
#include "predeclarations/formSelected.h"

#include "core/codecase.h"
#include "core/datamodule.h"
#include "core/formayar.h"
#include "core/fonksiyonlar_db.h"
#include "core/gridmodel.h"
#include "core/ports/ports.h"
#include "core/progressthrottle.h"
#include "core/records/rules.h"
#include "core/secim/formsecim.h"
#include "core/turkish.h"
#include "predeclarations/formMyShowMessage.h"
#include "predeclarations/predeclcreation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString InvGridName = QStringLiteral("SLCTINVcxGrid1DBTableView1");
const QString JoGridName = QStringLiteral("SLCTJOScxGrid2DBTableView1");

// Each entry is a field name, its caption and an optional flag that makes makeGrid() hide the
// column. The position in the list is the logical column number that the grid and its footer
// share.
const QList<GridColumn> InvColumns = {
    {"InvoiceType", "Fatura Tipi"},
    {"InvoiceNo", "Fatura No"},
    {"InvoiceDate", "Fatura Tarihi"},
    {"line_No", "Sıra No"},
    {"amount", "Tutar"},
    {"amountCIF", "CIF Tutar"},
    {"gWeight", "Kalem Brüt Ağırlık"},
    {"nWeight", "Kalem Net Ağırlık"},
    {"quantity", "Miktar"},
    {"unit", "Birimi"},
    {"itemNo", "Malzeme No"},
    {"itemDesc", "Malzeme Tanımı"},
    {"UnitPrice", "Birim Fiyatı"},
    {"hsCode", "G.T.İ.P. (HVT)"},
    {"MDhsCodeStr", "G.T.İ.P. (Master Data)"},
    {"statisticalQuantity", "İstatistiki Miktar"},
    {"statisticalUoM", "İstatistiki Ölçü Birimi"},
    {"coo", "Menşe"},
    {"delNoteNo", "İrsaliye No"},
    {"delNoteLineNo", "İrsaliye Satır No"},
    {"delNoteDate", "İrsaliye Tarihi"},
    {"orderNo", "Sipariş No"},
    {"orderLineNo", "Sipariş Kalem No"},
    {"orderDate", "Sipariş Tarihi"},
    {"sapSDDocument", "SAP SD Belge No"},
    {"sapBusProducer", "SAP Bus Üretici"},
    {"serialNumber", "Malzeme Seri No"},
    {"MDAmbargoluStr", "Ambargo"},
    {"invGUID", "Fatura GUID"},
    {"totAmount", "F.Tutarı (FOB)"},
    {"grossAmount", "F.Toplam Tutarı"},
    {"gWeight_1", "F.Bürüt Ağırlık"},
    {"nWeight_1", "F.Net Ağırlık"},
    {"currency", "Döviz"},
    {"invCreator", "Oluşturan"},
    {"numberOfPackages", "Kap Adeti"},
    {"billOfLading", "Konşimento"},
    {"houseBillOfLading", "Ara Konşimento No"},
    {"incotermCode", "Teslim Şekli"},
    {"incotermDesc", "Teslim Yeri"},
    {"pBFContainerNo", "Konteyner No"},
    {"pBFMotType", "Nakil Aracı Türü"},
    {"pBFpreferredBWH", "Tercih Edilen Antrepo"},
    {"pBFtradeCountry", "Ticaret Yapılan Ülke"},
    {"deleted", "Silindi", true},
};
// Fields totalled in the footer. updateSums() looks for them among the grid's columns, so a name
// that is missing from InvColumns is passed over without a message.
const QStringList InvSums = {"amount", "amountCIF", "gWeight", "nWeight", "quantity"};

// Unlike in the invoice grid, the deleted column is visible here, next to removedLine; either of
// them gives the line the deleted colours.
const QList<GridColumn> JoColumns = {
    {"JobOrderID", {}, true},
    {"HVTJobOrderID", "İş Emri No"},
    {"jobOrderLine", "İş Emri Satır No"},
    {"cpcCode", "Rejim"},
    {"IPRLine", "D.İ.İ.B. Satır No"},
    {"IPRCertificate", "D.İ.İ.B. No"},
    {"itemNo", "Malzeme No"},
    {"itemDesc", "Malzeme Tanımı"},
    {"quantity", "Miktar"},
    {"nWeightStr", "Net Ağırlık"},
    {"gWeightStr", "Brüt Ağırlık"},
    {"amountStr", "Tutar"},
    {"hsCode", "G.T.İ.P. (HVT)"},
    {"MDhsCodeStr", "G.T.İ.P. (Master Data)"},
    {"InvoiceNoStr", "Fatura No"},
    {"line_No", "Fatura Satır No"},
    {"invGUID", "Fatura GUID"},
    {"MDAmbargoluStr", "Ambargo"},
    {"JobOrderDate", "İş Emri Tarihi"},
    {"JobOrderComments", "Gümrük Müşavirliğine Not"},
    {"deletedComments", "Silinme Nedeni"},
    {"removedLine", "İş Emrinden Çıkarıldı"},
    {"pBFofficeExport", "İntaç Tarihi"},
    {"deleted", "Silindi"},
};
const QStringList JoSums = {"quantity", "nWeightStr", "gWeightStr", "amountStr"};

const QColor Purple(0x80, 0x00, 0x80);

// Embargoed and export-banned lines in red, deleted (and removed) lines white on purple.
class LineDelegate : public QStyledItemDelegate {
public:
    enum Kind { Normal, Red, Deleted };
    // The kind is asked for by row at each painting instead of being stored, so the colours follow
    // the loaded data and m_creation, which does not exist yet when the delegates are made.
    LineDelegate(std::function<Kind(int)> kind, QObject *parent) : QStyledItemDelegate(parent), m_kind(std::move(kind)) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model and has to come first, or it would
        // overwrite the colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const Kind k = m_kind(index.row());
        if (k == Deleted) {
            option->backgroundBrush = Purple;
            option->palette.setColor(QPalette::Text, Qt::white);
        } else if (k == Red) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // A selected row is drawn with HighlightedText rather than Text, so it needs a red of
            // its own, a pale one that can be read on the selection colour.
            option->palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xC0, 0xC0));
        }
    }

private:
    std::function<Kind(int)> m_kind;
};

// Accepts the number 1, a boolean true, and the strings "1" and "true". Null, 0, 2 and "True"
// count as false, since the text comparison is case-sensitive.
bool truthy(const QVariant &v)
{
    return !v.isNull() && (v.toInt() == 1 || v.toString() == u"true");
}

QTableView *makeGrid(QWidget *parent, const QString &name, GridModel *model)
{
    auto *v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setAlternatingRowColors(true);
    // Once the user moves a column, its visual position differs from its logical number; the
    // footer code therefore translates between the two.
    v->horizontalHeader()->setSectionsMovable(true);
    v->verticalHeader()->setDefaultSectionSize(20);
    v->verticalHeader()->hide();
    for (int i = 0; i < model->columns().size(); ++i)
        v->setColumnHidden(i, model->columns()[i].hidden);
    return v;
}

// One row under a grid that carries the column sums, kept in step with the
// grid's columns and horizontal scrolling.
QTableView *makeFooter(QWidget *parent, QTableView *grid)
{
    auto *f = new QTableView(parent);
    f->setObjectName(grid->objectName() + QStringLiteral("Footer"));
    // The column count is taken from the grid's model here and not adjusted later, so the grid
    // must already have its model and its full set of columns.
    auto *m = new QStandardItemModel(1, grid->model()->columnCount(), f);
    f->setModel(m);
    f->horizontalHeader()->hide();
    f->verticalHeader()->hide();
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f->setSelectionMode(QAbstractItemView::NoSelection);
    f->setFocusPolicy(Qt::NoFocus);
    f->verticalHeader()->setDefaultSectionSize(22);
    f->setFixedHeight(24);
    QFont bold = f->font();
    bold.setBold(true);
    f->setFont(bold);
    QHeaderView *h = grid->horizontalHeader();
    for (int c = 0; c < m->columnCount(); ++c) {
        f->setColumnHidden(c, grid->isColumnHidden(c));
        f->setColumnWidth(c, h->sectionSize(c));
    }
    // With the footer as context object the connection ends when the footer is destroyed, so the
    // lambda cannot run on a dead pointer.
    QObject::connect(h, &QHeaderView::sectionResized, f, [f](int c, int, int size) { f->setColumnWidth(c, size); });
    // Replays the whole order from left to right instead of the single move. Positions already
    // settled are not disturbed, because a section is only ever fetched from further right.
    // Example: the grid shows columns 2, 0, 1 and the footer 0, 1, 2; moving column 2 to position
    // 0 gives 2, 0, 1, and the remaining steps change nothing.
    QObject::connect(h, &QHeaderView::sectionMoved, f, [f, h](int, int, int) {
        QHeaderView *fh = f->horizontalHeader();
        for (int visual = 0; visual < h->count(); ++visual) {
            const int logical = h->logicalIndex(visual);
            fh->moveSection(fh->visualIndex(logical), visual);
        }
    });
    // The footer's own scroll bar is switched off but still holds the scroll position, so it can
    // be driven by the grid's. The link runs one way.
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, f->horizontalScrollBar(),
                     &QScrollBar::setValue);
    return f;
}

// Puts the footer's columns where the grid's are (after a restored layout,
// which moves and sizes the grid's columns without telling).
void syncFooter(QTableView *grid, QTableView *footer)
{
    QHeaderView *h = grid->horizontalHeader();
    QHeaderView *fh = footer->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        footer->setColumnHidden(c, h->isSectionHidden(c));
        footer->setColumnWidth(c, h->sectionSize(c));
    }
    // The same left-to-right replay as in makeFooter(), needed here because no sectionMoved signal
    // has reported the restored order.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        fh->moveSection(fh->visualIndex(logical), visual);
    }
}

} // namespace

// Builds everything for both modes, since the mode is not read until FormShow(). m_creation is
// still null here, so whatever can run before the first show has to test it.
TfrmSelected::TfrmSelected(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmSelected");
    setWindowTitle(QStringLiteral("Ön Beyanname oluşturmak için seçilmiş kalemler..."));

    auto *regime = new QGroupBox(QStringLiteral("Rejim Kodu"), this);
    regime->setObjectName("GroupBox1");
    Edit1 = new QLineEdit(regime);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(4);
    Edit1->setMaximumWidth(80);
    QFont big = Edit1->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Edit1->setFont(big);
    BitBtn3 = new QPushButton(QStringLiteral(">"), regime);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setMaximumWidth(30);
    // Keeps Enter for the default button BitBtn1, even while this button has the focus.
    BitBtn3->setAutoDefault(false);
    Memo1 = new QPlainTextEdit(regime);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setMaximumHeight(48);
    auto *rl = new QHBoxLayout(regime);
    rl->addWidget(Edit1);
    rl->addWidget(BitBtn3);
    rl->addWidget(Memo1, 1);

    RadioGroup1 = new QGroupBox(QStringLiteral("Beyan Türü"), this);
    RadioGroup1->setObjectName("RadioGroup1");
    auto *group = new QButtonGroup(RadioGroup1);
    auto *gl = new QGridLayout(RadioGroup1);
    const QStringList types = OnBeyanTurleri();
    // The button's index is the type index that showType() receives, so the order of
    // OnBeyanTurleri() has to agree with PreDeclarationCreation::typeIndex(). Three buttons go in
    // a row: index 4 lands in row 1, column 1.
    for (int i = 0; i < types.size(); ++i) {
        auto *b = new QRadioButton(types[i], RadioGroup1);
        group->addButton(b, i);
        gl->addWidget(b, i / 3, i % 3);
        typeButtons << b;
    }
    // The type follows the regime code; the user does not choose it, but
    // reads it clearly.
    for (QRadioButton *b : typeButtons) {
        // The buttons are made unreachable by mouse and keyboard instead of being disabled, which
        // would grey out their text.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
    }

    LabelAmbargo = new QLabel(this);
    LabelAmbargo->setObjectName("LabelAmbargo");
    LabelIhracatYasakli = new QLabel(this);
    LabelIhracatYasakli->setObjectName("LabelIhracatYasakli");
    QFont labelFont = LabelAmbargo->font();
    labelFont.setBold(true);
    LabelAmbargo->setFont(labelFont);
    LabelIhracatYasakli->setFont(labelFont);
    auto *labels = new QVBoxLayout;
    labels->addWidget(LabelAmbargo);
    labels->addWidget(LabelIhracatYasakli);
    labels->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(regime, 3);
    top->addWidget(RadioGroup1, 2);
    top->addLayout(labels, 1);

    // The models sit directly on queries of the data module, which outlive this window;
    // FormClose() therefore has to close them.
    m_invModel = new GridModel(&DM1->query(QStringLiteral("AQVLQ_Inv_InvLines")), InvColumns, this);
    m_joModel = new GridModel(&DM1->query(QStringLiteral("AQVLQ_Jo_JoL")), JoColumns, this);
    InvGrid = makeGrid(this, InvGridName, m_invModel);
    JoGrid = makeGrid(this, JoGridName, m_joModel);
    InvFooter = makeFooter(this, InvGrid);
    JoFooter = makeFooter(this, JoGrid);
    InvGrid->setItemDelegate(new LineDelegate(
        [this](int row) {
            // Deletion is tested before the embargo and the export ban, so a line that is both
            // shows as deleted.
            if (truthy(m_invModel->value(row, "deleted")))
                return LineDelegate::Deleted;
            const QString part = m_invModel->value(row, "itemNo").toString();
            if (m_creation && (m_creation->embargoed(part) || m_creation->exportBanned(part)))
                return LineDelegate::Red;
            return LineDelegate::Normal;
        },
        InvGrid));
    JoGrid->setItemDelegate(new LineDelegate(
        [this](int row) {
            // A job-order line taken out of its order gets the same colours as a deleted one.
            if (truthy(m_joModel->value(row, "deleted")) || truthy(m_joModel->value(row, "removedLine")))
                return LineDelegate::Deleted;
            const QString part = m_joModel->value(row, "itemNo").toString();
            if (m_creation && (m_creation->embargoed(part) || m_creation->exportBanned(part)))
                return LineDelegate::Red;
            return LineDelegate::Normal;
        },
        JoGrid));
    LabelNavigator = new QLabel(this);
    LabelNavigator->setObjectName("cxDBNavigator1");

    BitBtn1 = new QPushButton(QStringLiteral("&Tamam"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LabelNavigator);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setMinimumWidth(200);
    ProgressBar = new QProgressBar(StatusBar1);
    ProgressBar->setObjectName("ProgressBar1");
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    StatusBar1->addWidget(StatusPanel);
    StatusBar1->addWidget(ProgressBar, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(InvGrid, 1);
    layout->addWidget(InvFooter);
    layout->addWidget(JoGrid, 1);
    layout->addWidget(JoFooter);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(1100, 620);

    // textEdited reports typing and not setText(), so the replacement below does not call this
    // lambda again. setText() puts the cursor at the end, hence the saved position: without it, a
    // letter typed in the middle of the code would throw the cursor out of place.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &t) {
        // The regime code in the upper case of codes.
        const QString upper = CodeUpperCase(t);
        if (upper != t) {
            const int at = Edit1->cursorPosition();
            Edit1->setText(upper);
            Edit1->setCursorPosition(at);
        }
    });
    connect(Edit1, &QLineEdit::editingFinished, this, &TfrmSelected::Edit1Exit);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmSelected::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSelected::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmSelected::BitBtn2Click);
    for (QTableView *g : {InvGrid, JoGrid}) {
        // The selection model exists because makeGrid() has set the model already. Setting another
        // model on the grid would bring a new selection model and lose this connection.
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmSelected::updateNavigator);
        connect(g->model(), &QAbstractItemModel::modelReset, this, &TfrmSelected::updateNavigator);
    }
}

// Covers a window destroyed without passing through done(). After a normal close the m_closed flag
// makes this call do nothing.
TfrmSelected::~TfrmSelected()
{
    FormClose();
}

// The grid of the current mode; before m_creation exists this is the invoice grid.
QTableView *TfrmSelected::grid() const
{
    return m_creation && m_creation->jobOrders() ? JoGrid : InvGrid;
}

// Like the three getters below, this gives a neutral value (false, an empty string or 0) until
// FormShow() has created m_creation.
bool TfrmSelected::l_ambargo() const
{
    return m_creation && m_creation->l_ambargo;
}

bool TfrmSelected::IhracatYasakli() const
{
    return m_creation && m_creation->IhracatYasakli;
}

QString TfrmSelected::IhracatYasaklilar() const
{
    return m_creation ? m_creation->IhracatYasaklilar : QString();
}

int TfrmSelected::typeIndex() const
{
    return m_creation ? m_creation->typeIndex() : 0;
}

void TfrmSelected::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can receive further show events, for instance after being hidden; the flag keeps
    // the lines from being loaded and m_creation from being replaced a second time.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmSelected::FormShow()
{
    PreDeclarationSelection sel;
    // Any SecimModu other than "JOSELECT" is treated as invoice mode. The mode picks the id lists
    // and the direction, and line conditions are passed on for job orders alone.
    sel.jobOrders = DM1->SecimModu == u"JOSELECT";
    sel.masters = sel.jobOrders ? DM1->jomaster : DM1->master;
    sel.details = sel.jobOrders ? DM1->jodetail : DM1->detail;
    sel.conditions = sel.jobOrders ? lineConditions : JobOrderLineConditions{};
    sel.direction = sel.jobOrders ? DM1->Jo_ProcessType : DM1->Inv_InvType;
    m_creation = std::make_unique<PreDeclarationCreation>(DM1->TovanDB, sel);
    m_creation->confirmReferences = [this](const QString &memo) { return TfrmMyShowMessage::onayla(memo, this); };
    // The bar and the line counter follow the build at most every 50 ms and
    // at its last line: a repaint for each line cost more than the build.
    m_creation->progress = [this, repaint = ProgressThrottle()](int done, int total) mutable {
        if (!repaint.due(done, total))
            return;
        ProgressBar->setValue(total > 0 ? int(qRound64(double(done) * ProgressBar->maximum() / total)) : 0);
        StatusPanel->setText(QStringLiteral("Ön Beyanname Satır =") + QString::number(done));
        // Repaints the bar during the build, but also delivers clicks and close requests;
        // m_running is what holds those off.
        QApplication::processEvents();
    };

    StatusPanel->setText(QStringLiteral("Ön Beyanname Satır ="));
    Edit1->setFocus();
    LabelAmbargo->setText(QStringLiteral("Ambargolu Malzeme Yok"));
    LabelIhracatYasakli->setText(QStringLiteral("İhracat Yasaklı Malzeme Yok"));
    for (QLabel *l : {LabelAmbargo, LabelIhracatYasakli})
        l->setStyleSheet(QStringLiteral("color: #008000;"));

    const bool jo = sel.jobOrders;
    setWindowTitle(jo ? QStringLiteral("Ön Beyanname oluşturmak için seçilmiş İş Emri kalemleri...")
                      : QStringLiteral("Ön Beyanname oluşturmak için seçilmiş Fatura kalemleri..."));
    InvGrid->setVisible(!jo);
    InvFooter->setVisible(!jo);
    JoGrid->setVisible(jo);
    JoFooter->setVisible(jo);
    try {
        // Declared inside the try block, so it is destroyed before the handler opens the error
        // dialog. After a failed load the window stays open and the steps below still run.
        WaitCursor wait;
        m_creation->load();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    showMarks();
    showType();
    // At opening the type index decides whether the ban label shows; after a regime code is
    // entered, Edit1Exit() goes by exportBanVisible instead.
    LabelIhracatYasakli->setVisible(m_creation->typeIndex() == 3);
    updateSums();
    // Columns as wide as their contents, unless the user's layout is kept.
    QTableView *g = grid();
    // The order matters: widths from the contents first, then the kept layout over them, and last
    // the footer, which copies the result.
    g->resizeColumnsToContents();
    FormAyarIslem(DM1->Derleme, g, 6);
    syncFooter(g, jo ? JoFooter : InvFooter);
    // Gives BitBtn1Click() a focused line from the start. An empty grid keeps no current row.
    if (g->model()->rowCount() > 0)
        g->setCurrentIndex(g->model()->index(0, 0));
    updateNavigator();
}

// Only switches the labels to their red state. The green texts have to be set beforehand, as
// FormShow() does, and the call must come after load().
void TfrmSelected::showMarks()
{
    if (m_creation->l_ambargo) {
        LabelAmbargo->setText(QStringLiteral("Ambargolu Malzeme Var"));
        LabelAmbargo->setStyleSheet(QStringLiteral("color: #FF0000;"));
    }
    if (m_creation->IhracatYasakli) {
        LabelIhracatYasakli->setText(QStringLiteral("İhracat Yasaklı Malzeme Var"));
        LabelIhracatYasakli->setStyleSheet(QStringLiteral("color: #FF0000;"));
        LabelIhracatYasakli->setToolTip(m_creation->IhracatYasaklilar);
    }
}

void TfrmSelected::showType()
{
    const int i = m_creation->typeIndex();
    // An index outside the list leaves the checked button as it was. Checking one button clears
    // the others through the exclusive button group.
    if (i >= 0 && i < typeButtons.size())
        typeButtons[i]->setChecked(true);
}

void TfrmSelected::Edit1Exit()
{
    if (!m_creation)
        return;
    // Memo and ban label are reset before the lookup, so a DbError does not leave the description
    // of the previous code beside the new one.
    Memo1->clear();
    LabelIhracatYasakli->setVisible(false);
    try {
        const auto view = m_creation->setRegimeCode(Edit1->text());
        Memo1->setPlainText(view.memo);
        LabelIhracatYasakli->setVisible(view.exportBanVisible);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    showType();
}

void TfrmSelected::BitBtn3Click()
{
    const QString code = SecimBeyanTurlu(QStringLiteral("Rejim Kodu Seçimi"), QStringLiteral("REJIMKODLARI"),
                                         QStringLiteral("KODU,ADI"), QStringLiteral("KODU"), Edit1->text(), false,
                                         m_creation ? m_creation->typeIndex() : 0, 9);
    Edit1->setText(code);
    // setText() does not emit editingFinished, so the chosen code has to be processed by an
    // explicit call.
    Edit1Exit();
}

void TfrmSelected::BitBtn1Click()
{
    if (m_running || !m_creation)
        return;
    m_running = true;
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    // Catches a code that Edit1Exit() has not processed, for example when the field holds "2300"
    // and m_creation still has "1000". An empty memo repeats the lookup too, as after one that
    // failed.
    if (CodeUpperCase(Edit1->text()) != m_creation->regimeCode() || Memo1->toPlainText().isEmpty())
        Edit1Exit();
    // Stays 0 when no row is current. Otherwise it is the line's id from the field that belongs to
    // the mode.
    int focused = 0;
    const QModelIndex cur = grid()->currentIndex();
    if (cur.isValid()) {
        GridModel *m = m_creation->jobOrders() ? m_joModel : m_invModel;
        focused = m->value(cur.row(), m_creation->jobOrders() ? "JobOrderLineID" : "InvoiceLineID").toInt();
    }
    bool close = false;
    {
        WaitCursor wait;
        close = m_creation->tamam(focused);
    }
    // Has to be cleared before accept() or reject() below, because done() returns at once while it
    // is set and the window would stay open.
    m_running = false;
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
    ProgressBar->setValue(0);
    // The build asked to keep the window open, so the user goes back to the regime code and can
    // try again.
    if (!close) {
        Edit1->setFocus();
        return;
    }
    // Copied to the window's own member, which the opener reads after closing; it also decides the
    // dialog's result.
    onBeyannameOlusturuldu = m_creation->onBeyannameOlusturuldu;
    if (onBeyannameOlusturuldu)
        accept();
    else
        reject();
}

void TfrmSelected::BitBtn2Click()
{
    onBeyannameOlusturuldu = false;
    reject();
}

void TfrmSelected::closeEvent(QCloseEvent *event)
{
    // Close requests can arrive through processEvents() in the progress callback; closing now
    // would end the queries and the transaction under the running build.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmSelected::done(int r)
{
    // accept(), reject() and the Esc key all come through here, so this one test covers them
    // during a build.
    if (m_running)
        return;
    // Runs before the base call, so the opener finds the queries closed and the transaction ended
    // once exec() returns.
    FormClose();
    QDialog::done(r);
}

void TfrmSelected::FormClose()
{
    // Runs its body once, whether first reached from done() or from the destructor, and does
    // nothing when the data module no longer exists.
    if (m_closed || !DM1)
        return;
    m_closed = true;
    // The layout of the grid the window showed; the other keeps its own.
    if (m_shown && m_creation)
        FormAyarIslem(DM1->Derleme, grid(), 4);
    DM1->query(QStringLiteral("AQVLQ_Inv_InvLines")).close();
    DM1->query(QStringLiteral("AQVLQ_Jo_JoL")).close();
    // Discards whatever is still uncommitted on TovanDB, so a successful build must have committed
    // before the window closes.
    if (DM1->TovanDB.inTransaction())
        DM1->TovanDB.rollback();
}

void TfrmSelected::updateNavigator()
{
    QTableView *g = grid();
    const int count = g->model()->rowCount();
    // Rows count from 1 for the user, and 0 means no current row: the first of 12 lines reads "1 /
    // 12", an empty grid "0 / 0".
    const int at = g->currentIndex().isValid() ? g->currentIndex().row() + 1 : 0;
    LabelNavigator->setText(QString::number(at) + QStringLiteral(" / ") + QString::number(count));
}

// Adds up the rows in the model at the time of the call; a later change of the lines needs another
// call. Columns are matched by logical number, so moved columns keep their sums.
void TfrmSelected::updateSums()
{
    const bool jo = m_creation && m_creation->jobOrders();
    GridModel *m = jo ? m_joModel : m_invModel;
    QTableView *footer = jo ? JoFooter : InvFooter;
    auto *fm = qobject_cast<QStandardItemModel *>(footer->model());
    const QStringList &sums = jo ? JoSums : InvSums;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString field = m->fieldAt(c);
        QString text;
        if (sums.contains(field)) {
            // Summing in Money and converting to double once, for the display, keeps rounding
            // errors from piling up over many lines.
            Money total;
            for (int r = 0; r < m->rowCount(); ++r)
                total += Money::fromVariant(m->value(r, field));
            text = TrFormat::amount(total.toDouble());
        }
        auto *item = new QStandardItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the item and deletes the one it replaces. Columns without a
        // sum get an empty item.
        fm->setItem(0, c, item);
    }
}
