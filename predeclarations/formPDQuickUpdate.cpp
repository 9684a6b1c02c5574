/*
 * Lets the user edit the lines of one pre-declaration in two grid views that share one table model
 * over PDQuickUpdate. Data runs from m_data through QuickUpdateModel and a separate
 * QuickUpdateFilter for each view; a cell edit goes back through setData, which then calls
 * changed() to mark the data and enable the save button. Bulk actions change m_data directly and
 * reset the model afterwards. The footer is recalculated from the visible view. Each way out calls
 * PDQuickUpdate::leave with its own value, and m_leaving keeps that from happening twice.
 */
#include "predeclarations/formPDQuickUpdate.h"

#include "core/datamodule.h"
#include "core/db/database.h"
#include "core/entry/typing.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "predeclarations/pdquickupdate.h"
#include "predeclarations/toolwidgets.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

// The lines as a grid model over PDQuickUpdate: calculated columns read
// only, stored ones edited in place and written at once.
class QuickUpdateModel : public QAbstractTableModel {
public:
    QuickUpdateModel(PDQuickUpdate &data, QObject *parent) : QAbstractTableModel(parent), m_data(data)
    {
        // A column number is a position in this joined list, calculated columns first. The other
        // methods translate it back to a name, so PDQuickUpdate is addressed by name only.
        m_columns = PDQuickUpdate::calculatedColumns() + PDQuickUpdate::editableColumns();
    }
    const QStringList &columns() const { return m_columns; }
    // A valid parent gets 0 rows and 0 columns, since a table's cells have no children in Qt's
    // model scheme.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_data.rowCount(); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_columns.size()); }
    // Decides which columns are tick boxes. data() and flags() both depend on it, so a column
    // named here loses its text display and its editor.
    bool isFlag(int c) const { return m_columns[c] == u"TSA" || m_columns[c] == u"Birlestirilmesin"; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        const QString &c = m_columns[i.column()];
        const QVariant v = m_data.value(i.row(), c);
        // A flag column answers only the check state role; returning text as well would print it
        // beside the box.
        if (isFlag(i.column()))
            return role == Qt::CheckStateRole ? QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (v.isNull())
            return QString();
        if (c == u"TempStockExpiryDate") {
            const QDateTime dt = Database::parseDateTime(v);
            // Years up to 1899 are shown as blank: 30.12.1899 gives an empty cell, 01.01.1900 is
            // displayed.
            return dt.isValid() && dt.date().year() > 1899 ? TrFormat::date(dt.date()) : QString();
        }
        // The named columns are formatted as numbers even when the value does not arrive as a
        // double, for instance as an integer or text. The same string serves the edit role, so the
        // editor opens with the formatted text and setData receives text back.
        if (v.typeId() == QMetaType::Double || c == u"quantity" || c == u"amount" || c == u"gWeight" || c == u"nWeight"
            || c == u"statisticalQuantity" || c == u"TransferQuantitiy")
            return TrFormat::number(v.toDouble(), 4);
        return v.toString();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return PDQuickUpdate::caption(m_columns.value(s));
        return QAbstractTableModel::headerData(s, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Tick box columns are made checkable instead of editable, so a click toggles them without
        // opening an editor. Calculated columns can only be selected.
        if (PDQuickUpdate::editableColumns().contains(m_columns[i.column()]))
            f |= isFlag(i.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &i, const QVariant &value, int role) override
    {
        QVariant v = value;
        // The view passes a Qt::CheckState, which is turned into a plain bool before it is stored;
        // roles other than check state and edit are refused.
        if (role == Qt::CheckStateRole)
            v = value.toInt() == Qt::Checked;
        else if (role != Qt::EditRole)
            return false;
        try {
            // Listeners are told only when setValue returns true, but the edit counts as accepted
            // either way. The signal spans the whole row so that calculated cells beside the
            // edited one are read again too.
            if (m_data.setValue(i.row(), m_columns[i.column()], v)) {
                Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
                if (onChange)
                    onChange();
            }
            return true;
        } catch (const DbError &e) {
            // No signal is sent after a failed write, and the view goes on showing what m_data
            // holds.
            Ports::dialogs().error(e.text());
            return false;
        }
    }
    // To be called after m_data was changed behind the model's back. The empty begin/end pair
    // makes the filters and views read everything again, which also drops the current cell.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    std::function<void()> onChange;

private:
    PDQuickUpdate &m_data;
    QStringList m_columns;
};

// The filter of one view ("Filtrele" / "Temizle").
class QuickUpdateFilter : public QSortFilterProxyModel {
public:
    QuickUpdateFilter(PDQuickUpdate &data, QObject *parent) : QSortFilterProxyModel(parent), m_data(data) {}
    void setFilter(const PDQuickUpdate::Filter &f, bool active)
    {
        m_filter = f;
        m_active = active;
        // The new criteria take effect only through this call, which makes the proxy test its rows
        // again.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        // The row is a source row, and the model numbers its rows as m_data does, so it can be
        // passed on unchanged.
        return !m_active || m_data.matches(row, m_filter);
    }

private:
    PDQuickUpdate &m_data;
    PDQuickUpdate::Filter m_filter;
    bool m_active = false;
};

using ToolWidgets::button;
using ToolWidgets::edit;

TfrmPDQuickUpdate::TfrmPDQuickUpdate(int preDeclarationId, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPDQuickUpdate"));
    setWindowTitle(QStringLiteral("Ön Beyanname Hızlı Güncelleme"));
    // Created before the widgets because the regime field, the model and both filters read it
    // during construction.
    m_data = std::make_unique<PDQuickUpdate>(DM1->TovanDB, preDeclarationId);

    EditRejim = edit(this, "EditRejim", 60);
    EditRejim->setReadOnly(true);
    EditRejim->setText(m_data->regimeCode());
    EditTarih = edit(this, "EditTarih", 100);
    EditTarih->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    BitBtnTarih = button(this, QStringLiteral(">"), "BitBtnTarih");
    BitBtnTarih->setToolTip(QStringLiteral("3 yıl sonrası 1 gün önceki tarih"));
    BitBtnTarih->setFixedWidth(28);
    BitBtnKopyala = button(this, QStringLiteral("Geçici IM/EX Süre Sonu Kopyala"), "BitBtnKopyala");
    EditFaturaBas = edit(this, "EditFaturaBas", 90);
    BitBtnYardim = button(this, QStringLiteral("<?"), "BitBtnYardim");
    BitBtnYardim->setFixedWidth(32);
    auto *upper = new TurkishUpperCaseFilter(this);
    upper->watch(EditFaturaBas);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Rejim"), this));
    top->addWidget(EditRejim);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Geçici IM/EX Süre Sonu"), this));
    top->addWidget(EditTarih);
    top->addWidget(BitBtnTarih);
    top->addWidget(new QLabel(QStringLiteral("Fatura No Baş.(%)"), this));
    top->addWidget(EditFaturaBas);
    top->addWidget(BitBtnYardim);
    top->addWidget(BitBtnKopyala);
    top->addStretch();

    auto *filter = new QGroupBox(QStringLiteral("Plaka No / Fatura Filtrelemesi"), this);
    filter->setObjectName(QStringLiteral("GroupBoxFiltre"));
    EditFatNo = edit(filter, "EditFatNo", 110);
    EditPlaka = edit(filter, "EditPlaka", 100);
    EditGtip = edit(filter, "EditGtip", 120);
    EditMensei = edit(filter, "EditMensei", 50);
    EditMalzNo = edit(filter, "EditMalzNo", 110);
    EditSatirKodu = edit(filter, "EditSatirKodu", 100);
    BitBtnFiltrele = button(filter, QStringLiteral("Filtrele"), "BitBtnFiltrele");
    BitBtnTemizle = button(filter, QStringLiteral("Temizle"), "BitBtnTemizle");
    BitBtnBirlestirme = button(filter, QStringLiteral("Birleştirme"), "BitBtnBirlestirme");
    BitBtnBirlestir = button(filter, QStringLiteral("Birleştir"), "BitBtnBirlestir");
    auto *fl = new QHBoxLayout(filter);
    const QList<QPair<QString, QLineEdit *>> fields = {{QStringLiteral("Fat. No"), EditFatNo},
                                                        {QStringLiteral("Plaka No"), EditPlaka},
                                                        {QStringLiteral("G.T.İ.P."), EditGtip},
                                                        {QStringLiteral("Menşei"), EditMensei},
                                                        {QStringLiteral("Malz.No"), EditMalzNo},
                                                        {QStringLiteral("Satır Kodu"), EditSatirKodu}};
    for (const auto &f : fields) {
        fl->addWidget(new QLabel(f.first, filter));
        fl->addWidget(f.second);
    }
    fl->addWidget(BitBtnFiltrele);
    fl->addWidget(BitBtnTemizle);
    fl->addSpacing(10);
    fl->addWidget(BitBtnBirlestirme);
    fl->addWidget(BitBtnBirlestir);
    fl->addStretch();

    RadioGorunum1 = new QRadioButton(QStringLiteral("Görünüm 1"), this);
    RadioGorunum1->setObjectName(QStringLiteral("RadioGorunum1"));
    RadioGorunum2 = new QRadioButton(QStringLiteral("Görünüm 2"), this);
    RadioGorunum2->setObjectName(QStringLiteral("RadioGorunum2"));
    // Checked before the toggled signals are connected, so setView() does not run while m_stack is
    // still missing.
    RadioGorunum1->setChecked(true);

    m_model = new QuickUpdateModel(*m_data, this);
    m_model->onChange = [this] { changed(); };
    // Each view has its own filter over the shared model: an edit shows up in both views, while
    // filtering one leaves the other as it was.
    m_filter1 = new QuickUpdateFilter(*m_data, this);
    m_filter1->setSourceModel(m_model);
    m_filter2 = new QuickUpdateFilter(*m_data, this);
    m_filter2->setSourceModel(m_model);
    cxGrid1DBBandedTableView1 = new QTableView(this);
    cxGrid1DBBandedTableView1->setObjectName(QStringLiteral("cxGrid1DBBandedTableView1"));
    cxGrid1DBBandedTableView1->setModel(m_filter1);
    cxGrid1DBTableView1 = new QTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setModel(m_filter2);
    // The table view shows the line's own columns first; the banded view
    // keeps the invoice and job-order band before them.
    const QStringList &cols = m_model->columns();
    // Only the visual order changes; the column numbers of the model stay the same. With
    // calculated columns A, B and editable columns X, Y, the order A B X Y becomes X A B Y and
    // then X Y A B. visualIndex() is asked anew each time because earlier moves shift the
    // sections.
    QHeaderView *h2 = cxGrid1DBTableView1->horizontalHeader();
    for (const QString &c : PDQuickUpdate::editableColumns())
        h2->moveSection(h2->visualIndex(int(cols.indexOf(c))), int(PDQuickUpdate::editableColumns().indexOf(c)));
    for (QTableView *v : {cxGrid1DBBandedTableView1, cxGrid1DBTableView1}) {
        v->setAlternatingRowColors(true);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->verticalHeader()->setDefaultSectionSize(22);
        v->verticalHeader()->hide();
        v->resizeColumnsToContents();
    }
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(cxGrid1DBBandedTableView1);
    m_stack->addWidget(cxGrid1DBTableView1);
    LabelOzet = new QLabel(this);
    LabelOzet->setObjectName(QStringLiteral("LabelOzet"));

    BitBtnKaydet = button(this, QStringLiteral("Ka&ydet"), "BitBtnKaydet");
    // Stays disabled until changed() is called.
    BitBtnKaydet->setEnabled(false);
    BitBtnKapat = button(this, QStringLiteral("&Kapat"), "BitBtnKapat");
    auto *views = new QHBoxLayout;
    views->addWidget(RadioGorunum1);
    views->addWidget(RadioGorunum2);
    views->addStretch();
    views->addWidget(BitBtnKaydet);
    views->addWidget(BitBtnKapat);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(filter);
    layout->addWidget(m_stack, 1);
    layout->addWidget(LabelOzet);
    layout->addLayout(views);
    resize(1200, 640);

    connect(BitBtnTarih, &QPushButton::clicked, this, &TfrmPDQuickUpdate::BitBtnTarihClick);
    connect(BitBtnKopyala, &QPushButton::clicked, this, &TfrmPDQuickUpdate::BitBtnKopyalaClick);
    connect(BitBtnYardim, &QPushButton::clicked, this, [] { Ports::dialogs().information(PDQuickUpdate::PrefixHelp); });
    connect(BitBtnFiltrele, &QPushButton::clicked, this, &TfrmPDQuickUpdate::FiltreleClick);
    connect(BitBtnTemizle, &QPushButton::clicked, this, &TfrmPDQuickUpdate::TemizleClick);
    connect(BitBtnBirlestirme, &QPushButton::clicked, this, [this] { BirlestirmeClick(true); });
    connect(BitBtnBirlestir, &QPushButton::clicked, this, [this] { BirlestirmeClick(false); });
    connect(BitBtnKaydet, &QPushButton::clicked, this, &TfrmPDQuickUpdate::KaydetClick);
    connect(BitBtnKapat, &QPushButton::clicked, this, &TfrmPDQuickUpdate::KapatClick);
    // Switching fires toggled on both radio buttons, once with false and once with true. Acting
    // only on true changes the view once.
    connect(RadioGorunum1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setView(1);
    });
    connect(RadioGorunum2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setView(2);
    });
    // These connections come after setSourceModel, so the filters have handled a change before
    // summarise() counts their rows. A changed filter does not emit these model signals, which is
    // why the filter buttons call summarise() themselves.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TfrmPDQuickUpdate::summarise);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfrmPDQuickUpdate::summarise);
    for (QSortFilterProxyModel *f : {static_cast<QSortFilterProxyModel *>(m_filter1),
                                     static_cast<QSortFilterProxyModel *>(m_filter2)})
        connect(f, &QAbstractItemModel::layoutChanged, this, &TfrmPDQuickUpdate::summarise);
    summarise();
}

TfrmPDQuickUpdate::~TfrmPDQuickUpdate()
{
    // The model, its two filters and summarise() read m_data, a member that
    // dies before the dialog's base class frees its children. The views and
    // the models go first, without telling this window: the filters before
    // the model, so that losing their source makes nothing re-read.
    for (QObject *o : {static_cast<QObject *>(m_model), static_cast<QObject *>(m_filter1),
                       static_cast<QObject *>(m_filter2)})
        o->disconnect(this);
    // Deleting a QObject also removes it from its parent's children, so the base class does not
    // free these objects a second time.
    delete m_stack; // both views
    delete m_filter1;
    delete m_filter2;
    delete m_model;
}

QTableView *TfrmPDQuickUpdate::visibleView() const
{
    // Page 0 is the banded view because it was added to the stack first; visibleFilter() and
    // setView() rely on the same order.
    return m_stack->currentIndex() == 0 ? cxGrid1DBBandedTableView1 : cxGrid1DBTableView1;
}

QuickUpdateFilter *TfrmPDQuickUpdate::visibleFilter() const
{
    return m_stack->currentIndex() == 0 ? m_filter1 : m_filter2;
}

void TfrmPDQuickUpdate::setView(int view)
{
    m_stack->setCurrentIndex(view == 2 ? 1 : 0);
    summarise();
}

// The common end of cell edits and bulk actions: it records in m_data that there is something to
// keep and makes saving available.
void TfrmPDQuickUpdate::changed()
{
    m_data->setChanged();
    BitBtnKaydet->setEnabled(true);
}

void TfrmPDQuickUpdate::summarise()
{
    // The footer of the visible view: its rows and their totals.
    QuickUpdateFilter *f = visibleFilter();
    double q = 0, a = 0, g = 0, n = 0;
    for (int r = 0; r < f->rowCount(); ++r) {
        // The loop runs over filtered rows, so hidden lines are left out of the totals. Each is
        // mapped to its source row to add the raw value from m_data instead of the rounded cell
        // text; a null counts as 0.
        const int row = f->mapToSource(f->index(r, 0)).row();
        q += m_data->value(row, QStringLiteral("quantity")).toDouble();
        a += m_data->value(row, QStringLiteral("amount")).toDouble();
        g += m_data->value(row, QStringLiteral("gWeight")).toDouble();
        n += m_data->value(row, QStringLiteral("nWeight")).toDouble();
    }
    // The four formatted totals are filled in by one arg() call, so inserted text is not searched
    // for place markers again.
    LabelOzet->setText(QStringLiteral("Satır: %1    Miktar: %2    Tutar: %3    Bürüt: %4    Net: %5")
                           .arg(f->rowCount())
                           .arg(TrFormat::number(q, 4), TrFormat::amount(a), TrFormat::number(g, 4),
                                TrFormat::number(n, 4)));
}

void TfrmPDQuickUpdate::BitBtnTarihClick()
{
    // Only fills in the field; the lines are not touched until the copy button is pressed.
    EditTarih->setText(TrFormat::date(PDQuickUpdate::proposedExpiry(Ports::clock().today())));
}

void TfrmPDQuickUpdate::BitBtnKopyalaClick()
{
    const QString text = EditTarih->text().trimmed();
    const QDate date = TrFormat::parseDate(text);
    // The text must parse as a date before m_data is touched; on failure the message quotes the
    // input and the focus returns to the field.
    if (!date.isValid()) {
        Ports::dialogs().error(QStringLiteral("'%1' geçerli bir tarih değil").arg(text) + u'\r' + PDQuickUpdate::WrongDate);
        EditTarih->setFocus();
    } else {
        try {
            m_data->copyExpiry(date, EditFaturaBas->text());
            Ports::dialogs().information(PDQuickUpdate::CopyDone);
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text() + u'\r' + PDQuickUpdate::CopyFailed);
        }
        // Also reached after a database error, so the grid shows what m_data holds at that point
        // rather than the state before the attempt.
        m_model->reset();
    }
    changed();
}

void TfrmPDQuickUpdate::FiltreleClick()
{
    // The values are matched to the members of Filter by position, so their order here must follow
    // the declaration there.
    PDQuickUpdate::Filter f{EditFatNo->text(),  EditPlaka->text(),  EditGtip->text(),
                            EditMensei->text(), EditMalzNo->text(), EditSatirKodu->text()};
    visibleFilter()->setFilter(f, true);
    summarise();
}

void TfrmPDQuickUpdate::TemizleClick()
{
    // The typed criteria stay in the fields and can be applied again; with active false the filter
    // lets every row through.
    visibleFilter()->setFilter({}, false);
    summarise();
}

// Sets or clears the no-merge mark on all rows that pass the visible view's filter, whatever is
// selected. If the filter leaves source rows 2, 5 and 7, exactly these three numbers are handed
// over. They are collected first, while the proxy's mapping still matches what the user sees.
void TfrmPDQuickUpdate::BirlestirmeClick(bool noMerge)
{
    QuickUpdateFilter *f = visibleFilter();
    QList<int> rows;
    for (int r = 0; r < f->rowCount(); ++r)
        rows << f->mapToSource(f->index(r, 0)).row();
    try {
        m_data->setNoMerge(rows, noMerge);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    m_model->reset();
    // The reset has dropped the current cell, so the first row is made current again. In an empty
    // view the index is invalid, which leaves no current cell.
    visibleView()->setCurrentIndex(f->index(0, 0));
    changed();
}

void TfrmPDQuickUpdate::KaydetClick()
{
    // Tells reject() that leaving is already being handled, so a close event does not call leave()
    // again.
    m_leaving = true;
    try {
        m_data->leave(PDQuickUpdate::Leave::Save);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    QDialog::accept();
}

void TfrmPDQuickUpdate::KapatClick()
{
    bool closes = true;
    try {
        closes = m_data->leave(PDQuickUpdate::Leave::Close);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // A false result keeps the window open. m_leaving is still unset then, so the next attempt to
    // close goes through leave() again. After a database error closes is still true and the window
    // goes.
    if (!closes)
        return;
    m_leaving = true;
    // Calls the base class directly, past the override below, because leave() has already run.
    QDialog::reject();
}

void TfrmPDQuickUpdate::reject()
{
    // The close box and Escape: leaving asks whether to keep the changes.
    if (!m_leaving) {
        // Set before leave() so that a second close request arriving while it runs does not start
        // it again. The result of leave() is not used here: unlike KapatClick, this path goes on
        // to close the dialog.
        m_leaving = true;
        try {
            m_data->leave(PDQuickUpdate::Leave::CloseBox);
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    }
    QDialog::reject();
}
