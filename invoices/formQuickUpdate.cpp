/*
 * Lets the user edit the lines of one invoice in a grid, distribute or copy weights and amounts
 * over them, exchange them with Excel, and then commit or roll back the edits. The QuickUpdate
 * model m_lines holds lines, header and transaction; the window forwards its buttons to it and
 * redraws totals in EditReFresh when the model signals a change. The first show event runs
 * formShow, which restores the column layout and starts the model. Importing asks through
 * TfrmDialogChkBox which fields to take and runs between two setBusy calls. Saving, closing and
 * rejecting lead to finish, which ends the transaction, stores the layout and closes.
 */
#include "invoices/formQuickUpdate.h"

#include "core/datamodule.h"
#include "core/entry/entrydialog.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/progressthrottle.h"
#include "core/turkish.h"
#include "core/xlsx/texcel.h"
#include "invoices/formparts.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Settings group shared by saveLayout and restoreLayout. Changing it makes the window ignore
// column layouts users have already stored.
const QString LayoutSection = QStringLiteral("QUcxGrid1DBTableView1");

QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    // Right alignment suits the numeric boxes, which are the majority; the constructor turns the
    // text boxes back to the left afterwards.
    QLineEdit *e = FormParts::infoBox(parent, name);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(110);
    return e;
}

QString amountText(Money m) { return TrFormat::amount(m.toDouble()); }

// Amount cells are typed in the Turkish form ("1.234,5"), up to four decimals.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A plain line edit replaces the default editor, which for a double would be a spin box and
    // would not accept free text in the Turkish form.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setAlignment(Qt::AlignRight);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The edit role is read rather than the display role, so the editor starts from the value
        // itself with up to four decimals. A null value opens as an empty editor, which keeps "no
        // value" distinct from 0.
        const QVariant v = index.data(Qt::EditRole);
        static_cast<QLineEdit *>(editor)->setText(v.isNull() ? QString() : TrFormat::number(v.toDouble(), 4));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The typed text goes to the model unparsed. Reading the Turkish number form and refusing
        // bad input is therefore left to the model's setData, not to this delegate.
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }
};
} // namespace

// ---------------------------------------------------------------- TfrmDialogChkBox

TfrmDialogChkBox::TfrmDialogChkBox(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDialogChkBox"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Yüklemek istediğiniz alanları seçiniz..."), this));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    l->addWidget(CheckListBox1);
    BitBtnTamam = FormParts::button(this, QStringLiteral("BitBtnTamam"), QStringLiteral("Tamam"));
    BitBtnIptal = FormParts::button(this, QStringLiteral("BitBtnIptal"), QStringLiteral("İptal"));
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtnTamam);
    b->addWidget(BitBtnIptal);
    l->addLayout(b);
    connect(BitBtnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnIptal, &QPushButton::clicked, this, &QDialog::reject);
    resize(300, 260);
}

void TfrmDialogChkBox::addItem(const QString &text, bool checked)
{
    // Passing the list as parent both appends the item and gives the list ownership, so no addItem
    // call or delete is needed.
    auto *item = new QListWidgetItem(text, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The check state has to be set even for an unticked item: a list item draws no check box
    // until it has a state.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TfrmDialogChkBox::checked(const QString &text) const
{
    // The caption is the key, compared exactly and with case, so the text must be identical to the
    // one given to addItem. A caption that was not added counts as unticked; importClick relies on
    // this for the two fields it offers only with full rights.
    const QList<QListWidgetItem *> found = CheckListBox1->findItems(text, Qt::MatchExactly);
    return !found.isEmpty() && found.first()->checkState() == Qt::Checked;
}

bool TfrmDialogChkBox::Execute() { return EntryDialog::execModal(*this) == QDialog::Accepted; }

// ---------------------------------------------------------------- TfrmQuickUpdate

TfrmQuickUpdate::TfrmQuickUpdate(QWidget *owner) : QDialog(owner), m_lines(new QuickUpdate(DM1->TovanDB, this))
{
    setObjectName(QStringLiteral("frmQuickUpdate"));
    setWindowTitle(QStringLiteral("Hızlı Güncelleme"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // Header of the invoice.
    auto *head = new QGridLayout;
    int n = 0;
    // Places a caption and its box as one pair. The col argument counts pairs, not grid columns:
    // col 0 uses grid columns 0 and 1, col 2 uses 4 and 5.
    auto box = [&](const QString &caption, const QString &name, int row, int col) {
        QLineEdit *e = readOnlyBox(this, name);
        auto *label = new QLabel(caption, this);
        label->setBuddy(e);
        head->addWidget(label, row, col * 2);
        head->addWidget(e, row, col * 2 + 1);
        ++n;
        return e;
    };
    edtInvoiceNo = box(QStringLiteral("Fatura No"), QStringLiteral("edtInvoiceNo"), 0, 0);
    edtInvoiceDate = box(QStringLiteral("Fatura Tarihi"), QStringLiteral("edtInvoiceDate"), 1, 0);
    edtGUID = box(QStringLiteral("Fatura GUID"), QStringLiteral("edtGUID"), 2, 0);
    edtGWeight = box(QStringLiteral("Brüt Ağırlik"), QStringLiteral("edtGWeight"), 0, 1);
    edtNWeight = box(QStringLiteral("Net Ağırlık"), QStringLiteral("edtNWeight"), 1, 1);
    edtPackages = box(QStringLiteral("Kap Adeti"), QStringLiteral("edtPackages"), 2, 1);
    edtTotAmount = box(QStringLiteral("Fatura Mal Tutarı"), QStringLiteral("edtTotAmount"), 0, 2);
    edtGrossAmount = box(QStringLiteral("Fat.Top Tutarı FOB"), QStringLiteral("edtGrossAmount"), 1, 2);
    // Number, date and GUID are text, so they undo the right alignment that readOnlyBox applies.
    edtInvoiceNo->setAlignment(Qt::AlignLeft);
    edtInvoiceDate->setAlignment(Qt::AlignLeft);
    edtGUID->setAlignment(Qt::AlignLeft);
    edtGUID->setMinimumWidth(260);

    // Commands.
    auto btn = [this](const char *name, const QString &caption) {
        return FormParts::button(this, QString::fromLatin1(name), caption);
    };
    BitBtnFob = btn("BitBtnFob", QStringLiteral("Fatura FOB Tutarını Dağıt"));
    BitBtnWeights = btn("BitBtnWeights", QStringLiteral("Brüt/Net Ağırlık Dağıt"));
    BitBtnNetToGross = btn("BitBtnNetToGross", QStringLiteral("Net Agırlık -> Brüt Ağırlık"));
    BitBtnGrossToNet = btn("BitBtnGrossToNet", QStringLiteral("Brüt Ağırlık -> Net Agırlık"));
    BitBtnBasket = btn("BitBtnBasket", QStringLiteral("Sepet Ağırlık Dağıt"));
    edtCopyGross = new QLineEdit(this);
    edtCopyGross->setObjectName(QStringLiteral("edtCopyGross"));
    BitBtnCopyGross = btn("BitBtnCopyGross", QStringLiteral("Brüt Ağırlık Kopyala"));
    edtOrigin = new QLineEdit(this);
    edtOrigin->setObjectName(QStringLiteral("edtOrigin"));
    edtOrigin->setMaxLength(3);
    BitBtnCopyOrigin = btn("BitBtnCopyOrigin", QStringLiteral("Menşe Kopyala"));
    BitBtnOriginInfo = btn("BitBtnOriginInfo", QStringLiteral("? >"));
    // Prefilled with 2, which leaves row 1 of the sheet out of the import. The box accepts free
    // text, and importClick validates it only when a file is loaded.
    edtFirstRow = new QLineEdit(QStringLiteral("2"), this);
    edtFirstRow->setObjectName(QStringLiteral("edtFirstRow"));
    edtFirstRow->setMaximumWidth(60);
    BitBtnExport = btn("BitBtnExport", QStringLiteral("Çıkar"));
    BitBtnImport = btn("BitBtnImport", QStringLiteral("Yükle"));
    BitBtnKaydet = btn("BitBtnKaydet", QStringLiteral("Ka&ydet"));
    BitBtnKapat = btn("BitBtnKapat", QStringLiteral("&Kapat"));

    auto *ops = new QGridLayout;
    ops->addWidget(BitBtnFob, 0, 0);
    ops->addWidget(BitBtnWeights, 0, 1);
    ops->addWidget(BitBtnNetToGross, 0, 2);
    ops->addWidget(BitBtnGrossToNet, 0, 3);
    ops->addWidget(BitBtnBasket, 0, 4);
    ops->addWidget(new QLabel(QStringLiteral("Kopyalanacak Brüt Ağr."), this), 1, 0);
    ops->addWidget(edtCopyGross, 1, 1);
    ops->addWidget(BitBtnCopyGross, 1, 2);
    ops->addWidget(new QLabel(QStringLiteral("Menşe"), this), 2, 0);
    auto *origin = new QHBoxLayout;
    origin->addWidget(edtOrigin);
    origin->addWidget(BitBtnOriginInfo);
    ops->addLayout(origin, 2, 1);
    ops->addWidget(BitBtnCopyOrigin, 2, 2);
    ops->addWidget(new QLabel(QStringLiteral("Excel İçin İlk Satır:"), this), 1, 3);
    auto *sheet = new QHBoxLayout;
    sheet->addWidget(edtFirstRow);
    sheet->addWidget(BitBtnExport);
    sheet->addWidget(BitBtnImport);
    ops->addLayout(sheet, 1, 4);

    // The invoice's values above the commands, so that the window fits a laptop screen.
    auto *top = new QVBoxLayout;
    auto *headRow = new QHBoxLayout;
    headRow->addLayout(head);
    headRow->addStretch();
    auto *opsRow = new QHBoxLayout;
    opsRow->addLayout(ops);
    opsRow->addStretch();
    top->addLayout(headRow);
    top->addLayout(opsRow);

    // Grid and footer.
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The model comes before the column calls below, because hiding and resizing act on header
    // sections, and those exist only once the view has a model.
    cxGrid1->setModel(m_lines);
    cxGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    cxGrid1->verticalHeader()->setDefaultSectionSize(20);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setSectionsMovable(true);
    // Hidden in the view only; the column stays in the model and keeps its index. Columns are
    // addressed by their position in QuickUpdate::columns(), so the model's column order has to
    // match that list.
    cxGrid1->setColumnHidden(int(QuickUpdate::columns().indexOf(QStringLiteral("businessUnitCodeReceived"))), true);
    // Every column wide enough for its caption.
    const QFontMetrics fm(cxGrid1->horizontalHeader()->font());
    // Caption width plus 24 pixels of padding, but at least 90. A 50 pixel caption gives 74 and is
    // raised to 90; a 120 pixel caption gives 144. A layout restored later in formShow replaces
    // these widths.
    for (int c = 0; c < QuickUpdate::columns().size(); ++c)
        cxGrid1->setColumnWidth(c, std::max(90, fm.horizontalAdvance(QuickUpdate::caption(QuickUpdate::columns().at(c))) + 24));
    // One delegate serves the amount columns. The view does not take ownership of a delegate, so
    // the grid is made its parent to have it deleted with the grid.
    auto *amounts = new AmountDelegate(cxGrid1);
    for (int c = 0; c < QuickUpdate::columns().size(); ++c)
        if (QuickUpdate::isAmountField(QuickUpdate::columns().at(c)))
            cxGrid1->setItemDelegateForColumn(c, amounts);
    // The widget scope limits the shortcut to focus inside the grid, leaving Ctrl+C in the other
    // input boxes alone. It copies the display text of the current cell, even when several cells
    // are selected.
    auto *copy = new QShortcut(QKeySequence::Copy, cxGrid1, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, [this] {
        const QModelIndex i = cxGrid1->currentIndex();
        if (i.isValid())
            QApplication::clipboard()->setText(i.data(Qt::DisplayRole).toString());
    });

    auto footerLabel = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    footerAmount = footerLabel("footerAmount");
    footerGross = footerLabel("footerGross");
    footerNet = footerLabel("footerNet");
    footerStatQuantity = footerLabel("footerStatQuantity");
    auto *footer = new QHBoxLayout;
    footer->addWidget(new QLabel(QStringLiteral("Toplamlar:"), this));
    for (auto [caption, label] : {std::pair{QStringLiteral("Kalem Tutarı"), footerAmount},
                                  std::pair{QStringLiteral("Brüt Ağırlık"), footerGross},
                                  std::pair{QStringLiteral("Net Ağırlık"), footerNet},
                                  std::pair{QStringLiteral("İstatistiki Miktar"), footerStatQuantity}}) {
        footer->addWidget(new QLabel(caption, this));
        footer->addWidget(label);
    }
    footer->addStretch();
    footer->addWidget(BitBtnKaydet);
    footer->addWidget(BitBtnKapat);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // An empty label at least 200 pixels wide keeps the progress bar away from the left edge; the
    // bar takes the rest through its stretch factor of 1.
    auto *first = new QLabel(this);
    first->setMinimumWidth(200);
    status->addWidget(first);
    ProgressBar1 = new QProgressBar(status);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    status->addWidget(ProgressBar1, 1);

    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(cxGrid1, 1);
    l->addLayout(footer);
    l->addWidget(status);
    resize(1300, 760);

    // These commands go straight to the model, with no handler in the window. Their effect on
    // totals and on the save button arrives through the signals connected to EditReFresh below.
    connect(BitBtnFob, &QPushButton::clicked, m_lines, &QuickUpdate::distributeFob);
    connect(BitBtnWeights, &QPushButton::clicked, m_lines, &QuickUpdate::distributeWeights);
    connect(BitBtnNetToGross, &QPushButton::clicked, m_lines, &QuickUpdate::copyNetToGross);
    connect(BitBtnGrossToNet, &QPushButton::clicked, m_lines, &QuickUpdate::copyGrossToNet);
    connect(BitBtnBasket, &QPushButton::clicked, m_lines, &QuickUpdate::basketWeights);
    // The lambdas read the boxes at the moment of the click, so the model receives the current
    // text, unparsed.
    connect(BitBtnCopyGross, &QPushButton::clicked, this, [this] { m_lines->copyGross(edtCopyGross->text()); });
    connect(BitBtnCopyOrigin, &QPushButton::clicked, this, [this] { m_lines->copyOrigin(edtOrigin->text()); });
    connect(BitBtnOriginInfo, &QPushButton::clicked, this, [] {
        Ports::dialogs().warning(QStringLiteral(
            "UYARI: Bu işlem sadece menşei alanı boş ise yada kullanıcı TAM YETKİLİ kullanıcı ise yapılabilir!"));
    });
    connect(BitBtnExport, &QPushButton::clicked, this, &TfrmQuickUpdate::exportClick);
    connect(BitBtnImport, &QPushButton::clicked, this, &TfrmQuickUpdate::importClick);
    connect(BitBtnKaydet, &QPushButton::clicked, this, &TfrmQuickUpdate::saveClick);
    connect(BitBtnKapat, &QPushButton::clicked, this, &TfrmQuickUpdate::closeClick);
    // Both signals are needed: a model reset replaces the rows as a whole, while linesChanged
    // reports changes the model makes without one. Either can alter the totals and the changed
    // state.
    connect(m_lines, &QuickUpdate::linesChanged, this, &TfrmQuickUpdate::EditReFresh);
    connect(m_lines, &QAbstractItemModel::modelReset, this, &TfrmQuickUpdate::EditReFresh);
}

TfrmQuickUpdate::~TfrmQuickUpdate() = default;

void TfrmQuickUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can receive show events repeatedly, for example after being minimized. The flag
    // makes formShow run once, so the model is not started again over edits in progress.
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void TfrmQuickUpdate::formShow()
{
    // Has to run before the amountCIF column is shown or hidden below, because a restored header
    // state also brings back the hidden flags of an earlier session.
    restoreLayout();
    try {
        const QuickUpdate::Header h = QuickUpdate::readHeader(DM1->query(QStringLiteral("AQVLQ_Invoice")));
        QuickUpdate::Header header = h;
        // A positive InvoiceID set on the window wins over the id in the query row. Only the id is
        // replaced: number, date, weights and amounts still come from the AQVLQ_Invoice row, so
        // that query should stand on the same invoice.
        header.invoiceId = InvoiceID > 0 ? InvoiceID : h.invoiceId;
        edtInvoiceNo->setText(header.invoiceNo);
        edtInvoiceDate->setText(TrFormat::date(Database::parseDateTime(header.invoiceDate).date()));
        edtGUID->setText(header.invGUID);
        edtGWeight->setText(amountText(header.gWeight));
        edtNWeight->setText(amountText(header.nWeight));
        edtPackages->setText(header.numberOfPackages);
        edtTotAmount->setText(amountText(header.totAmount));
        edtGrossAmount->setText(amountText(header.grossAmount));
        // The column is visible only for invoice type EX. It is set on each opening, so the state
        // saved with another type of invoice does not carry over.
        cxGrid1->setColumnHidden(int(QuickUpdate::columns().indexOf(QStringLiteral("amountCIF"))),
                                 header.invoiceType != u"EX");
        m_lines->start(header, DM1->SuperKullanici == 1);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    cxGrid1->setFocus();
    // With no lines, either because the invoice has none or because loading failed, there is no
    // cell to make current.
    if (m_lines->lineCount() > 0)
        cxGrid1->setCurrentIndex(m_lines->index(0, 0));
    // Called explicitly so that the save button and totals are also set when a DbError ended the
    // loading early.
    EditReFresh();
}

void TfrmQuickUpdate::EditReFresh()
{
    // The save button follows the model's changed state, so it stays disabled until there is
    // something to commit.
    BitBtnKaydet->setEnabled(m_lines->changed());
    const QuickUpdate::Header &h = m_lines->header();
    // Colours a header box red when the lines do not add up to it. The values are compared as
    // Money, not as formatted text, so a header gross weight of 120 against lines totalling 119.5
    // turns red, and equal sums restore the information colour.
    auto mark = [](QLineEdit *box, Money header, Money footer) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, header == footer ? FormRenk::InfoBk : QColor(Qt::red));
        box->setPalette(p);
    };
    const Money amount = m_lines->footer(QStringLiteral("amount"));
    const Money gross = m_lines->footer(QStringLiteral("gWeight"));
    const Money net = m_lines->footer(QStringLiteral("nWeight"));
    mark(edtGWeight, h.gWeight, gross);
    mark(edtNWeight, h.nWeight, net);
    // The sum of the line amounts is checked against grossAmount, not totAmount; the total amount
    // and package boxes are not checked.
    mark(edtGrossAmount, h.grossAmount, amount);
    footerAmount->setText(TrFormat::amount(amount.toDouble()));
    footerGross->setText(TrFormat::amount(gross.toDouble()));
    footerNet->setText(TrFormat::amount(net.toDouble()));
    footerStatQuantity->setText(TrFormat::amount(m_lines->footer(QStringLiteral("statisticalQuantity")).toDouble()));
}

void TfrmQuickUpdate::exportClick()
{
    // The proposed file name comes from the model's header, as number, underscore and date. An
    // empty answer means the user cancelled, and nothing is written.
    const QuickUpdate::Header &h = m_lines->header();
    const QString file = Ports::files().saveFile(
        QStringLiteral("Excel'e Çıkar"),
        h.invoiceNo + u'_' + TrFormat::date(Database::parseDateTime(h.invoiceDate).date()) + QStringLiteral(".xlsx"),
        QStringLiteral("*.xls"));
    if (file.isEmpty())
        return;
    try {
        TExcel excel;
        // Despite its name, Folder receives the full path of the chosen file. ExcExport is given
        // the grid widget itself, and an ExcelHatasi returns before the success message.
        excel.Folder = file;
        ExcExport(excel, *cxGrid1);
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    Ports::dialogs().information(QStringLiteral("BİLGİ: Fatura kalemleriniz ") + file
                                 + QStringLiteral(" adıyla kaydedilmiştir."));
}

void TfrmQuickUpdate::importClick()
{
    const QString file = Ports::files().openFile(QStringLiteral("Yükleme (Excel formatı)"), DM1->AppPath,
                                                 QStringLiteral("Excel Dosyaları (*.xls*);;Tüm Dosyalar (*)"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    if (!Ports::dialogs().confirm(file
                                  + QStringLiteral(" Dosyasından fatura satırı verileriniz yüklenecektir. Onaylıyor musunuz?")))
        return;
    // The captions used here are repeated in the checked calls below and must stay the same in
    // both places. The first three fields start ticked; the two offered only with full rights
    // start unticked.
    TfrmDialogChkBox choice(this);
    choice.addItem(QStringLiteral("Menşe"), true);
    choice.addItem(QStringLiteral("Brüt Ağırlık"), true);
    choice.addItem(QStringLiteral("Net Ağırlık"), true);
    if (m_lines->fullRights()) {
        choice.addItem(QStringLiteral("Malzeme No"), false);
        choice.addItem(QStringLiteral("HVT GTİP No"), false);
    }
    if (!choice.Execute())
        return;
    // Empty text, letters, 0 and negative numbers stop the import here, before the window is set
    // busy; " 2 " passes because of the trim. Rows count from 1.
    bool ok = false;
    const int firstRow = edtFirstRow->text().trimmed().toInt(&ok);
    if (!ok || firstRow < 1) {
        Ports::dialogs().error(QStringLiteral("'") + edtFirstRow->text()
                               + QStringLiteral("' geçerli bir satır numarası değildir."));
        return;
    }
    // Without full rights the last two captions were never added, so checked returns false and
    // those fields stay out of the import.
    QuickUpdate::ImportFields fields;
    fields.origin = choice.checked(QStringLiteral("Menşe"));
    fields.gross = choice.checked(QStringLiteral("Brüt Ağırlık"));
    fields.net = choice.checked(QStringLiteral("Net Ağırlık"));
    fields.itemNo = choice.checked(QStringLiteral("Malzeme No"));
    fields.hsCode = choice.checked(QStringLiteral("HVT GTİP No"));
    setBusy(true);
    // The throttle lives inside the lambda and keeps its state between calls, hence mutable. Calls
    // that are not due return at once, so a long sheet is not slowed by repainting for each row.
    m_lines->importFile(file, firstRow, fields, [this, repaint = ProgressThrottle()](int rows) mutable {
        if (!repaint.due())
            return;
        // The total row count is not known here, so the bar wraps instead of showing a percentage.
        // With the busy maximum of 10000, row 10000 fills it, row 10001 starts again at 0 and row
        // 25000 shows 4998.
        ProgressBar1->setValue(rows % (ProgressBar1->maximum() + 1));
        // Lets the bar repaint during the import. It also delivers user input, which is why
        // setBusy disables the grid and the command buttons first.
        QCoreApplication::processEvents();
    });
    setBusy(false);
}

void TfrmQuickUpdate::setBusy(bool busy)
{
    // Calls must come in pairs: override cursors are stacked, so each setBusy(true) needs one
    // setBusy(false) to bring the normal cursor back.
    for (QPushButton *b : {BitBtnKaydet, BitBtnKapat, BitBtnFob, BitBtnWeights, BitBtnNetToGross, BitBtnGrossToNet,
                           BitBtnCopyGross, BitBtnCopyOrigin, BitBtnBasket, BitBtnExport, BitBtnImport})
        b->setEnabled(!busy);
    cxGrid1->setEnabled(!busy);
    ProgressBar1->setRange(0, busy ? 10000 : 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // Must follow the loop above, which enables the save button regardless of state; EditReFresh
    // disables it again when nothing has changed.
    if (!busy)
        EditReFresh();
}

void TfrmQuickUpdate::saveClick()
{
    // Either answer closes the window: yes commits the changes, no rolls them back.
    const bool save = Ports::dialogs().confirm(QStringLiteral("Yapılan değişiklikler Kaydedilsin mi?"));
    finish(save);
}

void TfrmQuickUpdate::closeClick()
{
    // Asks only when there are changes in an open transaction. Declining keeps the window open
    // with the edits intact; otherwise the changes are rolled back.
    if (m_lines->changed() && m_lines->inTransaction()
        && !Ports::dialogs().confirm(QStringLiteral("Yapılan değişiklikler kaydedilmeden Kapatılacaktır!")))
        return;
    finish(false);
}

void TfrmQuickUpdate::reject()
{
    // Escape and the title bar's close button arrive here. Once finish has run, the call goes
    // straight to the base class, so the user is not asked again and the transaction is not ended
    // a second time.
    if (m_closed) {
        QDialog::reject();
        return;
    }
    // Unlike closeClick, the question here offers to save: yes commits and no rolls back, and the
    // window closes both ways. Without pending changes it rolls back without asking.
    bool save = false;
    if (m_lines->changed() && m_lines->inTransaction())
        save = Ports::dialogs().confirm(QStringLiteral("Yapılan değişiklikler kaydedililecektir!"));
    finish(save);
}

void TfrmQuickUpdate::finish(bool commit)
{
    try {
        if (commit)
            m_lines->commit();
        else
            m_lines->rollback();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    saveLayout();
    // Set before done, so that a reject arriving while the dialog closes takes the short path.
    m_closed = true;
    QDialog::done(commit ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmQuickUpdate::saveLayout()
{
    QSettings ini(FormAyarDosyasi(DM1->Derleme), QSettings::IniFormat);
    ini.beginGroup(LayoutSection);
    // The header state holds column order, widths and hidden flags in one binary value. It is
    // saved on commit and rollback alike, since the layout is independent of the invoice data.
    ini.setValue(QStringLiteral("Kolonlar"), cxGrid1->horizontalHeader()->saveState());
}

void TfrmQuickUpdate::restoreLayout()
{
    QSettings ini(FormAyarDosyasi(DM1->Derleme), QSettings::IniFormat);
    ini.beginGroup(LayoutSection);
    const QByteArray state = ini.value(QStringLiteral("Kolonlar")).toByteArray();
    // On the first run nothing is stored, and the widths computed in the constructor stay in
    // force.
    if (!state.isEmpty())
        cxGrid1->horizontalHeader()->restoreState(state);
}
