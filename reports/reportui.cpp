/*
 * Builds the widgets the report windows share and ties them to a ReportModel. A grid starts
 * read-only; a Navigator attached to it switches editing in model and view together and routes
 * inserting, deleting, saving and cancelling to the model or its dataset. The remaining functions
 * save a grid to a file the user picks and report results and errors through the dialog port, so
 * callers need no message boxes of their own.
 */
#include "reports/reportui.h"

#include "core/db/database.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/import/import.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/xlsx/spreadsheetreader.h"
#include "core/xlsx/texcel.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

namespace ReportUi {

QTableView *grid(QWidget *parent, const QString &name, ReportModel *model)
{
    auto *v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    // Read-only until Navigator::setEditing() sets other triggers.
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view is made the delegate's parent because setItemDelegate() does not take ownership.
    v->setItemDelegate(new DBGridSatirBoya(v));
    v->setWordWrap(false);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setHighlightSections(false);
    applyHidden(v);
    // A reset may bring other columns, so the hidden flags are applied again. With the view as
    // context object the connection ends when the view is destroyed.
    QObject::connect(model, &QAbstractItemModel::modelReset, v, [v] { applyHidden(v); });
    return v;
}

// Sets each column both ways, so one that is not flagged hidden becomes visible again. A view over
// another kind of model is left alone.
void applyHidden(QTableView *view)
{
    auto *m = qobject_cast<ReportModel *>(view->model());
    if (!m)
        return;
    for (int i = 0; i < m->columns().size(); ++i)
        view->setColumnHidden(i, m->columns()[i].hidden);
}

void fitColumns(QTableView *view, int maxWidth)
{
    QHeaderView *h = view->horizontalHeader();
    const QFontMetrics fm(h->font());
    auto *m = view->model();
    // At most the first 200 rows are measured, which bounds the time on large results; a longer
    // text further down does not widen its column.
    const int sample = std::min(m->rowCount(), 200);
    for (int c = 0; c < m->columnCount(); ++c) {
        // The header gets 24 pixels of margin and a cell 16, and the larger sum counts. A header
        // of 60 and a widest text of 100 give 84 and 116, so 116; with maxWidth 90 the column
        // becomes 90, even if that cuts the text.
        int w = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()) + 24;
        for (int r = 0; r < sample; ++r)
            w = std::max(w, view->fontMetrics().horizontalAdvance(m->data(m->index(r, c)).toString()) + 16);
        view->setColumnWidth(c, std::min(w, maxWidth));
    }
}

QDateEdit *date(QWidget *parent, const QString &name, const QDate &value)
{
    auto *d = new QDateEdit(value, parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QToolButton *resetButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("<"));
    b->setToolTip(QStringLiteral("Tarih aralığı düzelt"));
    return b;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Otherwise Enter in a field of a dialog could press this button.
    b->setAutoDefault(false);
    return b;
}

// The layout has no parent yet, so the caller has to add it to one that does. The reset button is
// optional and may be null.
QHBoxLayout *dateRow(QWidget *parent, QDateEdit *start, QDateEdit *end, QToolButton *reset, const QString &startCaption,
                     const QString &endCaption)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(startCaption, parent));
    row->addWidget(start);
    row->addSpacing(8);
    row->addWidget(new QLabel(endCaption, parent));
    row->addWidget(end);
    if (reset)
        row->addWidget(reset);
    return row;
}

void sizeToWorkArea(QWidget *window, int width, int height)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all the wanted size itself serves as the area.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width, height);
    window->resize(GenislikSinirla(width, area), YukseklikSinirla(height, area));
}

QString shortDate(const QDate &d)
{
    return TrFormat::date(d);
}

// Returns the name of the written file, or an empty string when the user cancels the file choice
// or the export fails. A failure has already been shown by then, so the caller need not report it.
QString exportGrid(QTableView *grid, const QString &title, const QString &proposed, const QString &filter, bool message)
{
    const QString file = Ports::files().saveFile(title, proposed, filter);
    if (file.isEmpty())
        return {};
    try {
        TExcel excel;
        excel.Folder = file;
        QString written;
        {
            // The inner block ends the wait cursor before the message box below opens.
            WaitCursor wait;
            written = ExcExport(excel, *grid);
        }
        if (message)
            Ports::dialogs().information(QStringLiteral("BİLGİ: Dosyanız ") + written
                                         + QStringLiteral(" adıyla kaydedilmiştir."));
        return written;
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
    }
    return {};
}

// The buttons belong to the parent widget, but the layout is created without a parent and has to
// be placed in the window.
Navigator::Navigator(QWidget *parent, QTableView *grid, ReportModel *model, QVariantMap presets)
    : QObject(parent), m_grid(grid), m_model(model), m_layout(new QHBoxLayout)
{
    auto add = [&](const char *name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setMinimumWidth(28);
        m_layout->addWidget(b);
        return b;
    };
    auto *first = add("NavIlk", QStringLiteral("|<"), QStringLiteral("İlk kayıt"));
    auto *prior = add("NavOnceki", QStringLiteral("<"), QStringLiteral("Önceki kayıt"));
    auto *next = add("NavSonraki", QStringLiteral(">"), QStringLiteral("Sonraki kayıt"));
    auto *last = add("NavSon", QStringLiteral(">|"), QStringLiteral("Son kayıt"));
    auto *ins = add("NavEkle", QStringLiteral("+"), QStringLiteral("Kayıt ekle"));
    auto *del = add("NavSil", QStringLiteral("-"), QStringLiteral("Kayıt sil"));
    auto *edit = add("NavDuzenle", QStringLiteral("▲"), QStringLiteral("Düzenle"));
    auto *post = add("NavKaydet", QStringLiteral("✓"), QStringLiteral("Kaydet"));
    auto *cancel = add("NavVazgec", QStringLiteral("✗"), QStringLiteral("Vazgeç"));
    m_layout->addStretch();
    m_editButtons = {ins, del, edit, post, cancel};
    connect(first, &QToolButton::clicked, this, [this] { move(0); });
    // Without a current cell row() is -1: this button then asks for row -2, which move() ignores,
    // while the next one asks for 0 and lands on the first row.
    connect(prior, &QToolButton::clicked, this, [this] { move(m_grid->currentIndex().row() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { move(m_grid->currentIndex().row() + 1); });
    connect(last, &QToolButton::clicked, this, [this] { move(m_model->rowCount() - 1); });
    // The presets are captured by value, so each new row starts from the same ones. If a row is
    // already pending, startInsert() does nothing and move() just returns to it, as it is the
    // last.
    connect(ins, &QToolButton::clicked, this, [this, presets] {
        m_model->startInsert(presets);
        move(m_model->rowCount() - 1);
    });
    connect(del, &QToolButton::clicked, this, [this] {
        // The new row is not written yet: deleting it drops it.
        if (m_model->inserting()) {
            m_model->cancelInsert();
            return;
        }
        const int row = m_grid->currentIndex().row();
        if (row < 0 || !m_model->source())
            return;
        // A row number of the grid is also the dataset's, since the model does not reorder;
        // KayitSil() is then given the dataset positioned on that row.
        m_model->source()->setCurrentRow(row);
        KayitSil(*m_model->source());
    });
    connect(edit, &QToolButton::clicked, this, [this] {
        if (m_grid->currentIndex().isValid())
            m_grid->edit(m_grid->currentIndex());
    });
    // Leaving the cell editor (the click on the button) writes the cell; a
    // new row is written then.
    connect(post, &QToolButton::clicked, this, [this] {
        // Has to come before finishInsert(): the cell still being typed reaches the new row's map
        // only when its editor closes. Without a new row nothing more is needed, since setData()
        // has posted the cell.
        m_grid->setFocus();
        if (m_model->inserting() && m_model->finishInsert())
            move(m_model->rowCount() - 1);
    });
    connect(cancel, &QToolButton::clicked, this, [this] {
        // Two independent things are dropped: the row held only in the model, and an edit open in
        // the dataset.
        m_model->cancelInsert();
        if (m_model->source())
            m_model->source()->cancel();
        m_grid->setFocus();
    });
    // Comes last, as it needs the button list filled above.
    setEditing(false);
}

// The model's flag and the view's triggers have to change together: triggers alone open no editor
// on cells the model calls read-only. The model is reset by this, so the current cell is lost, and
// switching off discards a row not yet saved.
void Navigator::setEditing(bool editing)
{
    for (QToolButton *b : std::as_const(m_editButtons))
        b->setEnabled(editing);
    m_model->setEditable(editing);
    m_grid->setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
}

// Rows out of range are ignored, which lets the buttons pass row - 1, row + 1 or the -1 of an
// empty grid without checking.
void Navigator::move(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->selectRow(row);
    // max() turns the column -1 of an invalid current index into 0.
    m_grid->setCurrentIndex(m_model->index(row, std::max(0, m_grid->currentIndex().column())));
}

void importDone(const Import::Result &r)
{
    // Each arg() fills the lowest marker left, so the order added, updated, skipped has to match
    // the text.
    Ports::dialogs().information(QStringLiteral("BİLGİ: Yükleme tamamlandı. Eklenen: %1, güncellenen: %2, atlanan: %3")
                                     .arg(r.added)
                                     .arg(r.updated)
                                     .arg(r.skipped));
}

// Meant for a catch of std::exception: the types with a text() of their own are tried first, and
// what() is the fallback, read as UTF-8. A new error class with its own text() needs a branch
// here, or only its what() is shown.
void reportError(const std::exception &e)
{
    if (auto *db = dynamic_cast<const DbError *>(&e))
        Ports::dialogs().error(db->text());
    else if (auto *x = dynamic_cast<const ExcelHatasi *>(&e))
        Ports::dialogs().error(x->text());
    else if (auto *i = dynamic_cast<const Import::ImportError *>(&e))
        Ports::dialogs().error(i->text());
    else if (auto *s = dynamic_cast<const SpreadsheetError *>(&e))
        Ports::dialogs().error(s->text());
    else
        Ports::dialogs().error(QString::fromUtf8(e.what()));
}

} // namespace ReportUi
