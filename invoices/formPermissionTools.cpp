/*
 * Holds two tools for the permission rows of the current invoice. The copy dialog runs as a chain:
 * showing it loads the invoice lines, the current line loads its permissions, the current
 * permission fills the read-only fields, and a double click freezes those values and enables
 * "Tamam". Changing the current permission withdraws that choice. The spreadsheet dialog shows the
 * permission rows of the whole invoice from a shared dataset of the data module, exports them, or
 * loads a sheet and then re-reads the list. Both take the invoice from the current row of
 * AQVLQ_Invoice.
 */
#include "invoices/formPermissionTools.h"

#include "core/datamodule.h"
#include "core/dataset.h"
#include "core/db/schema.h"
#include "core/entry/entrybinder.h"
#include "core/formayar.h"
#include "core/gridmodel.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/xlsx/spreadsheetreader.h"
#include "core/xlsx/texcel.h"
#include "invoices/permissionexchange.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Gives 0 when the invoice dataset is closed or has no current row, and the queries of both
// dialogs then run for id 0.
int currentInvoiceId()
{
    const Dataset &inv = DM1->query(QStringLiteral("AQVLQ_Invoice"));
    return inv.isOpen() && inv.currentRow() >= 0 ? inv.integer(QStringLiteral("InvoiceID")) : 0;
}

// Common set-up of the grids. Only one row can be selected: in the copy dialog the current line is
// the source, while the target lines are marked by "Evet" or "Hayır" in their first column and not
// by selection.
QTableView *grid(QWidget *parent, const char *name)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setItemDelegate(new DBGridSatirBoya(g));
    return g;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in an input field, such as the first-row box of the spreadsheet dialog, from
    // pressing a button.
    b->setAutoDefault(false);
    return b;
}

// Columns read from VLQ_InvoiceLine, in grid order. The constructor builds the captions and
// showEvent() the cells from this same array, which keeps them aligned; "Seç" takes column 0, so
// "line_No" is column 1 and "coo" column 11.
const char *const LineColumns[] = {"line_No", "amount", "gWeight", "nWeight", "quantity", "unit",
                                   "itemNo",  "itemDesc", "UnitPrice", "hsCode", "coo"};

} // namespace

// ---------------------------------------------------------------- copy

TfrmPermissionCopy::TfrmPermissionCopy(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPermissionCopy"));
    setWindowTitle(QStringLiteral("İzin Bilgilerini Kopyala"));
    cxGrid1 = grid(this, "cxGrid1");
    m_lines = new QStandardItemModel(this);
    QStringList captions{QStringLiteral("Seç")};
    const Schema::Table *lineTable = Schema::findTable(QStringLiteral("VLQ_InvoiceLine"));
    for (const char *c : LineColumns) {
        const Schema::Column *col = lineTable ? lineTable->column(QString::fromLatin1(c)) : nullptr;
        // The caption comes from the schema; when the table, the column or its caption is not
        // found there, the column name itself is shown.
        captions << (col && !col->caption.isEmpty() ? col->caption : QString::fromLatin1(c));
    }
    m_lines->setHorizontalHeaderLabels(captions);
    cxGrid1->setModel(m_lines);
    m_perms = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQLPermissionInformation"));
    QHash<QString, Dataset::Display> dates;
    // Only the date columns get a DateTime display.
    for (const QString &f : PermissionCopy::fields())
        if (PermissionSheet::isDateColumn(f))
            dates.insert(f, Dataset::Display::DateTime);
    m_perms->setDisplay(dates);
    cxGrid2 = grid(this, "cxGrid2");
    m_permModel = new GridModel(m_perms.get(),
                                {{QStringLiteral("applicationStatus"), QStringLiteral("Başvuru Durumu")},
                                 {QStringLiteral("appliedAuthority"), QStringLiteral("Başvurulan Yer")},
                                 {QStringLiteral("applicationDate"), QStringLiteral("Başvuru Tarihi")},
                                 {QStringLiteral("applicationCode"), QStringLiteral("İzin Kodu")},
                                 {QStringLiteral("applicantName"), QStringLiteral("Başvuran Kişi")},
                                 {QStringLiteral("applicationResultDate"), QStringLiteral("Kabul Red Tarihi")},
                                 {QStringLiteral("permissionDocNo"), QStringLiteral("Doküman No")},
                                 {QStringLiteral("permissionValidFrom"), QStringLiteral("Başlangıç Tarihi")},
                                 {QStringLiteral("permissionValidTo"), QStringLiteral("Süre Sonu")}},
                                this);
    cxGrid2->setModel(m_permModel);

    auto *fieldsBox = new QGroupBox(this);
    auto *fg = new QGridLayout(fieldsBox);
    // The order and number of these captions must match PermissionCopy::fields(): ticks and shown
    // are filled in this order but later indexed by the position in fields(). A caption moved on
    // its own would put a value beside the wrong name and copy the wrong field.
    const QStringList captionsOfFields = {QStringLiteral("Başvuru Durumu"), QStringLiteral("İzin Kodu"),
                                          QStringLiteral("Başvurulan Yer"), QStringLiteral("Başvuru Tarihi"),
                                          QStringLiteral("Başvuran Kişi"),  QStringLiteral("Kabul Red Tarihi"),
                                          QStringLiteral("Doküman No"),     QStringLiteral("Başlangıç Tarihi"),
                                          QStringLiteral("Süre Sonu")};
    for (int i = 0; i < captionsOfFields.size(); ++i) {
        auto *t = new QCheckBox(captionsOfFields.at(i), fieldsBox);
        t->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        auto *e = new QLineEdit(fieldsBox);
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        e->setReadOnly(true);
        // Five fields to a column, each taking a tick cell and a text cell. For i = 6 the row is 6
        // % 5 = 1 and the tick column (6 / 5) * 2 = 2, with the text in column 3.
        fg->addWidget(t, i % 5, (i / 5) * 2);
        fg->addWidget(e, i % 5, (i / 5) * 2 + 1);
        ticks << t;
        shown << e;
    }
    LabelHint = new QLabel(this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelHint->setAlignment(Qt::AlignCenter);
    // The two hint texts differ in length; the fixed width keeps the label the same size when
    // focusPermission() and the double click exchange them.
    LabelHint->setFixedWidth(600);
    Button1 = button(this, "Button1", QStringLiteral("Tümünü Seç"));
    Button2 = button(this, "Button2", QStringLiteral("Tümünü Kaldır"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Tamam"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Vazgeç"));
    // Stays disabled until a permission is double-clicked, because before that m_values holds
    // nothing to copy.
    BitBtn1->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(Button1);
    top->addWidget(Button2);
    top->addStretch();
    auto *hint = new QHBoxLayout;
    hint->addStretch();
    hint->addWidget(LabelHint);
    hint->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(cxGrid1, 2);
    l->addWidget(cxGrid2, 1);
    l->addLayout(hint);
    l->addWidget(fieldsBox);
    l->addLayout(buttons);

    // Only a click in the "Seç" column changes a mark; a click elsewhere just moves to that line.
    connect(cxGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            toggle(i.row());
    });
    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would not hear the row changes. The same holds for cxGrid2 below.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { focusLine(i.row()); });
    connect(cxGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { focusPermission(i.row()); });
    connect(cxGrid2, &QAbstractItemView::doubleClicked, this, [this] { cxGrid2DBTableView1DblClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(Button2, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPermissionCopy::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 680);
}

TfrmPermissionCopy::~TfrmPermissionCopy() = default;

int TfrmPermissionCopy::invoiceId() const
{
    return currentInvoiceId();
}

// Reads the InvoiceLineID that showEvent() stored under Qt::UserRole in the first cell. Without a
// current line the row is -1 and the result 0.
int TfrmPermissionCopy::focusedLineId() const
{
    const int row = cxGrid1->currentIndex().row();
    return row >= 0 ? m_lines->item(row, 0)->data(Qt::UserRole).toInt() : 0;
}

void TfrmPermissionCopy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (QCheckBox *t : std::as_const(ticks))
        t->setChecked(false);
    // Removes the rows only; clear() would also drop the header captions set in the constructor.
    m_lines->removeRows(0, m_lines->rowCount());
    try {
        Dataset q(DM1->TovanDB, QStringLiteral("AQLInvoiceLine"),
                  QStringLiteral("SELECT * FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceID = %1 AND ISNULL(deleted, 0) = 0 "
                                 "ORDER BY line_No")
                      .arg(invoiceId()));
        q.open();
        for (int r = 0; r < q.recordCount(); ++r) {
            QList<QStandardItem *> row;
            // The first cell carries three things: the visible text, the InvoiceLineID under
            // Qt::UserRole and the mark as a bool under Qt::UserRole + 1. BitBtn1Click() reads the
            // bool and not the text, so toggle() and setAll() have to change both.
            auto *pick = new QStandardItem(QStringLiteral("Hayır"));
            pick->setData(q.value(r, QStringLiteral("InvoiceLineID")), Qt::UserRole);
            pick->setData(false, Qt::UserRole + 1);
            row << pick;
            for (const char *c : LineColumns)
                row << new QStandardItem(q.value(r, QString::fromLatin1(c)).toString());
            m_lines->appendRow(row);
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // Making the first line current starts the chain: currentRowChanged calls focusLine(), which
    // loads the permissions of that line.
    if (m_lines->rowCount() > 0)
        cxGrid1->setCurrentIndex(m_lines->index(0, 1));
}

// The row argument is not used. Qt has already updated the current index when it emits
// currentRowChanged, so focusedLineId() returns the id of the new line.
void TfrmPermissionCopy::focusLine(int row)
{
    Q_UNUSED(row)
    m_perms->close();
    m_perms->setSql(QStringLiteral("SELECT PermissionInformationID, InvoiceLineID, applicationStatus, appliedAuthority, "
                                   "applicationDate, applicationCode, applicantName, applicationResultDate, permissionDocNo, "
                                   "permissionValidFrom, permissionValidTo FROM VLQ_PermissionInformation WITH(NOLOCK) "
                                   "WHERE InvoiceLineID = %1 AND ISNULL(deleted, 0) = 0 ORDER BY PermissionInformationID")
                        .arg(focusedLineId()));
    try {
        m_perms->open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    cxGrid2->resizeColumnsToContents();
    // With rows, making the first one current reaches focusPermission() through the selection
    // signal. With none there is no row to move to, so the fields are emptied by a direct call
    // with -1.
    if (!m_perms->isEmpty())
        cxGrid2->setCurrentIndex(m_permModel->index(0, 0));
    else
        focusPermission(-1);
}

// Shows one permission in the read-only fields; a row of -1, or one beyond the records, empties
// them all. In every case the earlier choice is withdrawn: the hint goes back to its first text,
// m_chosen is cleared and "Tamam" is disabled until the next double click.
void TfrmPermissionCopy::focusPermission(int row)
{
    const QStringList fields = PermissionCopy::fields();
    for (int i = 0; i < fields.size(); ++i) {
        QString text;
        if (row >= 0 && row < m_perms->recordCount()) {
            const QVariant v = m_perms->value(m_permModel->sourceRow(row), fields.at(i));
            // Dates are recognised by name: "applicationResultDate" by its ending,
            // "permissionValidTo" by its beginning, while "permissionDocNo" is neither and is
            // shown as plain text. A null date becomes an empty text, not a formatted one.
            const bool isDate = fields.at(i).endsWith(u"Date") || fields.at(i).startsWith(u"permissionValid");
            text = isDate ? (v.isNull() ? QString() : TrFormat::date(Database::parseDateTime(v).date())) : v.toString();
        }
        shown.at(i)->setText(text);
    }
    LabelHint->setStyleSheet(QString());
    LabelHint->setText(QStringLiteral("Hangi satırdaki bilgiler kopyalanacaksa, o satır üzerinde iki kez tıklayınız."));
    m_chosen = false;
    BitBtn1->setEnabled(false);
}

// Freezes the texts now shown as the values to copy, keyed by field name. The first press of a
// double click has already made the row current, so the fields show the clicked permission. Dates
// are therefore kept in the displayed text form, not as database values.
void TfrmPermissionCopy::cxGrid2DBTableView1DblClick()
{
    if (m_perms->isEmpty() || cxGrid2->currentIndex().row() < 0)
        return;
    const QStringList fields = PermissionCopy::fields();
    m_values.clear();
    for (int i = 0; i < fields.size(); ++i)
        m_values.insert(fields.at(i), shown.at(i)->text());
    LabelHint->setStyleSheet(QStringLiteral("color: red;"));
    LabelHint->setText(QStringLiteral("Kopyalanacak izin Seçildi"));
    m_chosen = true;
    BitBtn1->setEnabled(true);
}

void TfrmPermissionCopy::toggle(int row)
{
    QStandardItem *pick = m_lines->item(row, 0);
    // item() returns null for a row outside the model, and nothing is changed then.
    if (!pick)
        return;
    // Inverts the stored bool and lets the text follow: false with "Hayır" becomes true with
    // "Evet", and the next click turns it back.
    const bool on = !pick->data(Qt::UserRole + 1).toBool();
    pick->setData(on, Qt::UserRole + 1);
    pick->setText(on ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
}

void TfrmPermissionCopy::setAll(bool ticked)
{
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        m_lines->item(r, 0)->setData(ticked, Qt::UserRole + 1);
        m_lines->item(r, 0)->setText(ticked ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
    }
}

// Copies after a confirmation, using the values frozen at the double click. The dialog closes as
// accepted whatever the answer was, so an accepted result tells the opener only that "Tamam" was
// pressed.
void TfrmPermissionCopy::BitBtn1Click()
{
    if (Ports::dialogs().confirm(QStringLiteral("Seçilen satırın, Seçilen Alanları kopyalansın mı?"))) {
        // Only ticked fields enter the map, so two ticks give two entries. A ticked field that is
        // empty in the source is included with an empty text.
        QHash<QString, QString> chosen;
        const QStringList fields = PermissionCopy::fields();
        for (int i = 0; i < fields.size(); ++i)
            if (ticks.at(i)->isChecked())
                chosen.insert(fields.at(i), m_values.value(fields.at(i)));
        // The targets are the InvoiceLineIDs of the lines marked "Evet"; the source is the current
        // line, passed separately.
        QList<int> targets;
        for (int r = 0; r < m_lines->rowCount(); ++r)
            if (m_lines->item(r, 0)->data(Qt::UserRole + 1).toBool())
                targets << m_lines->item(r, 0)->data(Qt::UserRole).toInt();
        try {
            PermissionCopy::copy(chosen, focusedLineId(), targets, m_lines->rowCount());
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    }
    accept();
}

// ---------------------------------------------------------------- spreadsheet

TfrmPermissionExcel::TfrmPermissionExcel(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPermissionExcel"));
    setWindowTitle(QStringLiteral("Fatura İzin Excele Çıkarma & Geri Yükleme"));
    cxGrid1 = grid(this, "cxGrid1");
    QList<GridColumn> cols;
    for (const PermissionSheet::Column &c : PermissionSheet::columns())
        cols.append({c.field, c.caption});
    QHash<QString, Dataset::Display> display;
    // This display setting is made on the shared dataset itself, not on a copy, and so is the grid
    // model below.
    for (const PermissionSheet::Column &c : PermissionSheet::columns())
        if (PermissionSheet::isDateColumn(c.field))
            display.insert(c.field, Dataset::Display::DateTime);
    list().setDisplay(display);
    m_model = new GridModel(&list(), cols, this);
    cxGrid1->setModel(m_model);
    auto *first = new QLabel(QStringLiteral("Excel İçin İlk Satır:"), this);
    // First sheet row to read; BitBtn4Click() falls back to the same 2 when the text is not
    // usable.
    EditBaslangicSatir = new QLineEdit(QStringLiteral("2"), this);
    EditBaslangicSatir->setObjectName(QStringLiteral("EditBaslangicSatir"));
    EditBaslangicSatir->setMaximumWidth(60);
    CheckBoxSilinsin = new QCheckBox(QStringLiteral("Yükleme öncesi mevcut kayıtlar silinsin"), this);
    CheckBoxSilinsin->setObjectName(QStringLiteral("CheckBoxSilinsin"));
    BitBtn12 = button(this, "BitBtn12", QStringLiteral("Excel'e Çıkar"));
    BitBtn4 = button(this, "BitBtn4", QStringLiteral("Excel Dosyasından Yükle (.xlsx)"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("&Kapat"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(BitBtn12);
    bar->addSpacing(20);
    bar->addWidget(first);
    bar->addWidget(EditBaslangicSatir);
    bar->addWidget(CheckBoxSilinsin);
    bar->addWidget(BitBtn4);
    bar->addStretch();
    bar->addWidget(BitBtn3);
    auto *l = new QVBoxLayout(this);
    l->addLayout(bar);
    l->addWidget(cxGrid1, 1);
    connect(BitBtn12, &QPushButton::clicked, this, &TfrmPermissionExcel::BitBtn12Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmPermissionExcel::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // Stands in for the work area when Qt reports no primary screen.
    QRect work(0, 0, 1920, 1080);
    if (QScreen *s = QApplication::primaryScreen())
        work = s->availableGeometry();
    resize(GenislikSinirla(1380, work), YukseklikSinirla(600, work));
}

// The dataset belongs to the data module and not to this dialog, which is why done() closes it but
// nothing here deletes it.
Dataset &TfrmPermissionExcel::list() const
{
    return DM1->query(QStringLiteral("AQVLQ_PermissionInformationALL"));
}

void TfrmPermissionExcel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    openList();
}

// accept() and reject() both end in done(), so the shared dataset is closed for "Kapat" as well as
// for Esc.
void TfrmPermissionExcel::done(int result)
{
    list().close();
    QDialog::done(result);
}

void TfrmPermissionExcel::openList()
{
    Dataset &l = list();
    try {
        // The dataset is closed first so that the new InvoiceID takes effect when it is opened
        // again.
        l.close();
        l.setParam(QStringLiteral("InvoiceID"), currentInvoiceId());
        l.open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    cxGrid1->resizeColumnsToContents();
}

void TfrmPermissionExcel::BitBtn12Click()
{
    const Dataset &inv = DM1->query(QStringLiteral("AQVLQ_Invoice"));
    const QString no = inv.isOpen() && inv.currentRow() >= 0 ? inv.text(QStringLiteral("InvoiceNo")) : QString();
    // The suggested name carries the invoice number: "A12" gives "IzinData_A12.xlsx", and without
    // a current invoice it is "IzinData_.xlsx". An empty result means that no file was chosen, and
    // nothing is written.
    const QString file = Ports::files().saveFile(QStringLiteral("İzin Bilgileri Excel'e Çıkar"),
                                                 QStringLiteral("IzinData_") + no + QStringLiteral(".xlsx"),
                                                 QStringLiteral("*.xlsx|*.xlsx"));
    if (file.isEmpty())
        return;
    try {
        TExcel x;
        x.Folder = file;
        QStandardItemModel *rows = PermissionSheet::exportModel(list(), this);
        ExcExportDs(x, *rows);
        // The model is needed only while the sheet is written and is deleted here.
        delete rows;
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
        // Leaves before the message below, which would otherwise report a saved file.
        return;
    }
    Ports::dialogs().information(QStringLiteral("BİLGİ: Dosyanız ") + file + QStringLiteral(" adıyla kaydedilmiştir."));
}

void TfrmPermissionExcel::BitBtn4Click()
{
    const QString file = Ports::files().openFile(QStringLiteral("İzin Bilgileri Yükleme (xlsx formatı)"), QString(),
                                                 QStringLiteral("XLSX Formatı ;|*.xlsx|Tüm Dosyalar|*.*"));
    if (file.isEmpty())
        return;
    if (!Ports::dialogs().confirm(file + QStringLiteral(" Dosyasından izin verileriniz yüklenecektir. Onaylıyor musunuz?")))
        return;
    bool ok = false;
    // Text that is not a number, an empty box, 0 and negative numbers all give 2; "5" is taken as
    // 5.
    int firstRow = EditBaslangicSatir->text().trimmed().toInt(&ok);
    if (!ok || firstRow < 1)
        firstRow = 2;
    // None of the three buttons can be pressed while the load runs. They are enabled again after
    // the catch blocks, so a reported error does not leave them disabled.
    for (QPushButton *b : {BitBtn12, BitBtn4, BitBtn3})
        b->setEnabled(false);
    try {
        // The sheet is read completely before load() is called. A file that cannot be read
        // therefore ends in the first catch, before the option to delete the existing rows has any
        // effect.
        const QList<SheetRow> rows = SpreadsheetReader::rows(file, firstRow, 8);
        PermissionSheet::load(currentInvoiceId(), rows, CheckBoxSilinsin->isChecked());
    } catch (const SpreadsheetError &e) {
        Ports::dialogs().error(e.text());
    } catch (const PermissionSheet::Error &e) {
        Ports::dialogs().error(e.text());
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    for (QPushButton *b : {BitBtn12, BitBtn4, BitBtn3})
        b->setEnabled(true);
    // Runs after an error as well, so the grid shows what the database now holds and not what was
    // expected from the sheet.
    openList();
}
