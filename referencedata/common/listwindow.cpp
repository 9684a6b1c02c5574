/*
 * Puts table views over a Dataset and adds searching, navigation and editing in place.
 * DatasetGridModel passes on the dataset's rows and change signals and, during an insert, shows
 * the dataset's edit buffer as one further row at the end. bindGrid() sets that model and keeps
 * the current row of grid and dataset equal, so it has to run before showColumns(),
 * setUpdateMode() or a FrozenColumn. In update mode GridEditKeys turns keys and row changes into
 * the start, finish or cancel of an insert. The search boxes upper-case what is typed, and
 * FrozenColumn lays a second view over the grid's first column.
 */
#include "referencedata/common/listwindow.h"

#include "core/dataset.h"
#include "core/entry/entrydialog.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/turkish.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

DatasetGridModel::DatasetGridModel(Dataset &ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // The dataset's own changes, passed on row for row.
    connect(&ds, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The insert row goes away inside the reset, so views learn of it with the reset and need
        // no separate row removal.
        beginResetModel();
        m_inserting = false;
    });
    connect(&ds, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // Row numbers pass through unchanged because the insert row lies behind the dataset's last
    // record.
    connect(&ds, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(&ds, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&ds, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&ds, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&ds, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
        Q_EMIT dataChanged(index(a.row(), a.column()), index(b.row(), b.column()));
    });
}

void DatasetGridModel::setEditable(bool editable)
{
    // A half-typed row is dropped when editing is switched off, since the keys that could post or
    // cancel it stop working then.
    if (!editable)
        cancelInsert();
    m_editable = editable;
}

int DatasetGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_ds.rowCount() + (m_inserting ? 1 : 0);
}

int DatasetGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_ds.columnCount();
}

QVariant DatasetGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // With 5 records, rows 0 to 4 come from the dataset and row 5 is the insert row. Its values
    // are read with field(), from the record being typed, as it is not yet among the dataset's
    // rows.
    if (m_inserting && index.row() == m_ds.recordCount()) {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return m_ds.field(m_ds.fieldNames().value(index.column()));
    }
    // The index is made anew by the dataset, because a model index is valid only for the model
    // that created it.
    return m_ds.data(m_ds.index(index.row(), index.column()), role);
}

QVariant DatasetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_ds.fieldNames().size()) {
        const QString name = m_ds.fieldNames()[section];
        // The titles are walked rather than looked up, because a hash lookup would miss a field
        // name written in another case.
        for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        }
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && m_inserting && section == m_ds.recordCount())
        return QStringLiteral("*");
    return m_ds.headerData(section, orientation, role);
}

Qt::ItemFlags DatasetGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_editable || !index.isValid())
        return f;
    if (!m_readOnly.contains(m_ds.fieldNames().value(index.column()), Qt::CaseInsensitive))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid())
        return false;
    const QString name = m_ds.fieldNames().value(index.column());
    if (m_inserting && index.row() == m_ds.recordCount()) {
        // On the insert row a cell goes into the edit buffer alone; finishInsert() posts the whole
        // row later. On an existing row, below, each changed cell is posted at once.
        m_ds.setField(name, value);
        Q_EMIT dataChanged(index, index);
        return true;
    }
    try {
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty()
            && m_ds.value(index.row(), index.column()).isNull())
            return true;
        // edit() works on the dataset's current row, so the row has to be chosen first. An
        // untouched null cell has already returned above: its editor hands back an empty string,
        // which would otherwise replace the null.
        m_ds.setCurrentRow(index.row());
        m_ds.edit();
        m_ds.setField(name, value);
        m_ds.post();
    } catch (const DbError &e) {
        // Takes the dataset out of the failed edit and drops the refused value before the message
        // is shown.
        m_ds.cancel();
        Ports::dialogs().error(e.text());
        return false;
    }
    return true;
}

int DatasetGridModel::insertRow() const
{
    return m_inserting ? m_ds.recordCount() : -1;
}

void DatasetGridModel::startInsert()
{
    // Starts from browse state only, so an edit or insert already under way on the dataset is left
    // alone.
    if (!m_editable || m_inserting || !m_ds.isOpen() || m_ds.state() != Dataset::State::Browse)
        return;
    const int row = m_ds.recordCount();
    // The new row's number equals the record count, for example 5 after rows 0 to 4. The flag is
    // raised between the begin and end calls, so rowCount() grows within the announced change, as
    // Qt's model rules require.
    beginInsertRows({}, row, row);
    m_ds.insert();
    m_inserting = true;
    endInsertRows();
}

bool DatasetGridModel::finishInsert()
{
    // With no insert under way there is nothing to post, and true lets the caller go on.
    if (!m_inserting)
        return true;
    const int row = m_ds.recordCount();
    // The insert row is taken out before post(). A record that post() adds to the dataset arrives
    // through the forwarded row signals, and with the insert row still present those would nest in
    // this change or count the row twice.
    beginRemoveRows({}, row, row);
    m_inserting = false;
    endRemoveRows();
    try {
        m_ds.post();
    } catch (const DbError &e) {
        // The typed row stays for correcting.
        beginInsertRows({}, row, row);
        m_inserting = true;
        endInsertRows();
        Ports::dialogs().error(e.text());
        return false;
    }
    return true;
}

void DatasetGridModel::cancelInsert()
{
    if (!m_inserting)
        return;
    const int row = m_ds.recordCount();
    beginRemoveRows({}, row, row);
    m_inserting = false;
    m_ds.cancel();
    endRemoveRows();
}

namespace ListWindow {

namespace {
const char *DatasetProperty = "valdrestDataset";
}

QTableView *makeGrid(QWidget *parent, const QString &name, bool striped)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing stays off until setUpdateMode() sets other triggers.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setHighlightSections(false);
    if (striped)
        g->setItemDelegate(new DBGridSatirBoya(g));
    return g;
}

Dataset *datasetOf(QTableView *grid)
{
    // Gives null for a grid that bindGrid() has not been called on, as the property is then empty.
    return qobject_cast<Dataset *>(grid->property(DatasetProperty).value<QObject *>());
}

DatasetGridModel *bindGrid(QTableView *grid, Dataset &ds)
{
    // The model belongs to the grid, but it holds the dataset by reference, as do the handlers
    // below, so the dataset must outlive the grid.
    auto *model = new DatasetGridModel(ds, grid);
    grid->setModel(model);
    grid->setProperty(DatasetProperty, QVariant::fromValue<QObject *>(&ds));
    QPointer<QTableView> g(grid);
    auto select = [g, &ds](int row) {
        if (!g || !g->selectionModel() || row < 0 || row >= ds.recordCount())
            return;
        const QModelIndex cur = g->currentIndex();
        // Stopping here when the row is already current ends the round trip between grid and
        // dataset, and leaves the user's column as it is.
        if (cur.isValid() && cur.row() == row)
            return;
        const int col = cur.isValid() ? cur.column() : 0;
        const QModelIndex i = g->model()->index(row, std::max(col, 0));
        g->setCurrentIndex(i);
        g->scrollTo(i);
    };
    QObject::connect(&ds, &Dataset::currentRowChanged, grid, select);
    // A reset clears the grid's current index, so it is set again from the dataset. Qt calls slots
    // in the order of connection, and the model connected its own first, so the grid's reset is
    // complete by now.
    QObject::connect(&ds, &QAbstractItemModel::modelReset, grid, [&ds, select] { select(ds.currentRow()); });
    // setModel() gives the grid a new selection model, so this connection has to come after it.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&ds](const QModelIndex &current) {
                         // Outside browse state the dataset is not moved, so selecting the insert
                         // row, which has no record yet, does not disturb the record being typed.
                         if (current.isValid() && current.row() != ds.currentRow() && ds.state() == Dataset::State::Browse)
                             ds.setCurrentRow(current.row());
                     });
    select(ds.currentRow());
    return model;
}

namespace {
void applyColumns(QTableView *grid, DatasetGridModel *model, const QList<GridColumn> &columns)
{
    Dataset &ds = model->dataset();
    // A closed dataset has no columns to arrange; showColumns() has this run again at the reset
    // that comes with opening.
    if (!ds.isOpen())
        return;
    QHeaderView *h = grid->horizontalHeader();
    const int charWidth = grid->fontMetrics().averageCharWidth();
    for (int c = 0; c < ds.columnCount(); ++c)
        grid->setColumnHidden(c, true);
    int visual = 0;
    // Widths are in characters: 10 at 7 pixels each gives 10 * 7 + 12 = 82 pixels, raised if need
    // be to 40 or to the title's width. A width of 0 or less fits the column to its contents.
    for (const GridColumn &col : columns) {
        const int c = ds.fieldIndex(col.field);
        if (c < 0)
            continue;
        grid->setColumnHidden(c, false);
        // The counter moves on only for fields that were found, so an unknown name leaves no gap
        // in the order.
        h->moveSection(h->visualIndex(c), visual++);
        // A narrow column is still as wide as its title.
        if (col.width > 0)
            grid->setColumnWidth(c, std::max({col.width * charWidth + 12, 40, h->sectionSizeHint(c)}));
        else
            grid->resizeColumnToContents(c);
    }
}
} // namespace

void showColumns(QTableView *grid, const QList<GridColumn> &columns)
{
    auto *model = qobject_cast<DatasetGridModel *>(grid->model());
    if (!model)
        return;
    QHash<QString, QString> titles;
    for (const GridColumn &c : columns) {
        if (!c.title.isEmpty())
            titles.insert(c.field, c.title);
    }
    model->setTitles(titles);
    // The columns stay chosen when the list is opened again (a reset shows every column).
    if (!grid->property("valdrestColumns").toBool()) {
        // The mark keeps a second call on the same grid from connecting a second handler.
        grid->setProperty("valdrestColumns", true);
        QObject::connect(model, &QAbstractItemModel::modelReset, grid,
                         [grid, model, columns] { applyColumns(grid, model, columns); });
    }
    applyColumns(grid, model, columns);
}

QWidget *makeNavigator(QWidget *parent, const QString &name, QTableView *grid)
{
    auto *nav = new QWidget(parent);
    nav->setObjectName(name);
    auto *l = new QHBoxLayout(nav);
    l->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *name;
        const char *text;
        const char *tip;
        void (Dataset::*move)();
    } moves[] = {{"nbFirst", "|◀", "İlk kayıt", &Dataset::first},
                 {"nbPrior", "◀", "Önceki kayıt", &Dataset::prior},
                 {"nbNext", "▶", "Sonraki kayıt", &Dataset::next},
                 {"nbLast", "▶|", "Son kayıt", &Dataset::last}};
    QPointer<QTableView> g(grid);
    for (const auto &m : moves) {
        auto *b = new QToolButton(nav);
        b->setObjectName(QString::fromLatin1(m.name));
        b->setText(QString::fromUtf8(m.text));
        b->setToolTip(QString::fromUtf8(m.tip));
        // A click leaves the keyboard focus where it was, for example in the grid.
        b->setFocusPolicy(Qt::NoFocus);
        // Copied because the table of moves is local to this function and gone by the time a
        // button is clicked.
        auto move = m.move;
        QObject::connect(b, &QToolButton::clicked, nav, [g, move] {
            // The dataset is looked up at the click, so the navigator may be made before the grid
            // is bound. Outside browse state the buttons do nothing, which keeps them from leaving
            // a record that is being edited.
            Dataset *ds = g ? datasetOf(g) : nullptr;
            if (ds && ds->isOpen() && !ds->isEmpty() && ds->state() == Dataset::State::Browse)
                (ds->*move)();
        });
        l->addWidget(b);
    }
    l->addStretch();
    return nav;
}

namespace {
// The keys of a grid in update mode.
class GridEditKeys : public QObject {
public:
    GridEditKeys(QTableView *grid, DatasetGridModel *model) : QObject(grid), m_grid(grid), m_model(model)
    {
        // The new selection is queued because this runs inside a change of the current row;
        // setting another row at once would nest one change in the other.
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                         [this](const QModelIndex &current, const QModelIndex &previous) {
                             // Leaving the new row posts it; a refused one is selected again.
                             if (m_model->inserting() && previous.row() == m_model->insertRow()
                                 && current.row() != previous.row() && !m_model->finishInsert())
                                 QMetaObject::invokeMethod(m_grid, [this] { selectInsertRow(); }, Qt::QueuedConnection);
                         });
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The filter stays installed when update mode ends; this test then lets the keys through
        // to the grid.
        if (e->type() != QEvent::KeyPress || !m_model->editable())
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        switch (k->key()) {
        case Qt::Key_Insert:
            // During an insert startInsert() does nothing, so the key just leads back to the open
            // row.
            m_model->startInsert();
            selectInsertRow();
            return true;
        case Qt::Key_Delete:
            // While a row is being inserted, Delete drops that row and leaves the stored records
            // alone, wherever the cursor is.
            if (m_model->inserting())
                m_model->cancelInsert();
            else
                KayitSil(m_model->dataset());
            return true;
        case Qt::Key_Escape:
            // Without an insert, Escape goes on to the grid and its window, which may close on it.
            if (!m_model->inserting())
                return false;
            m_model->cancelInsert();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is taken only on the insert row; elsewhere it keeps its usual effect.
            if (!m_model->inserting() || m_grid->currentIndex().row() != m_model->insertRow())
                return false;
            m_model->finishInsert();
            return true;
        default:
            return false;
        }
    }

private:
    void selectInsertRow()
    {
        // The call may come from the event queue, and the insert can have ended in the meantime.
        if (!m_model->inserting())
            return;
        // Without a current cell the column is -1, which is raised to 0.
        const QModelIndex i = m_model->index(m_model->insertRow(), std::max(m_grid->currentIndex().column(), 0));
        m_grid->setCurrentIndex(i);
        m_grid->scrollTo(i);
    }
    QTableView *m_grid;
    DatasetGridModel *m_model;
};
} // namespace

void setUpdateMode(QTableView *grid, bool update)
{
    auto *model = qobject_cast<DatasetGridModel *>(grid->model());
    if (!model)
        return;
    // A second filter would handle every key twice, so the mark allows one for each grid.
    if (!grid->property("valdrestEditKeys").toBool()) {
        grid->installEventFilter(new GridEditKeys(grid, model));
        grid->setProperty("valdrestEditKeys", true);
    }
    // The model changes first, because follow() asks it whether the frozen column is to be shown
    // or hidden.
    model->setEditable(update);
    if (auto *frozen = grid->findChild<FrozenColumn *>(QString(), Qt::FindDirectChildrenOnly))
        frozen->follow();
    grid->setEditTriggers(update ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

void addRecordCommands(QWidget *window, QTableView *grid, const std::function<void()> &newRow,
                       const std::function<void()> &change, const std::function<void()> &remove)
{
    // The references to the three functions need to last only for this call, as connect() stores a
    // copy of each.
    const struct {
        const char *caption;
        Qt::Key key;
        const std::function<void()> &run;
    } commands[] = {{"&Yeni", Qt::Key_F6, newRow}, {"Değiştir", Qt::Key_F2, change}, {"Kayıt &Sil", Qt::Key_F9, remove}};
    for (const auto &c : commands) {
        auto *a = new QAction(QString::fromUtf8(c.caption), window);
        a->setShortcut(c.key);
        a->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(a, &QAction::triggered, window, c.run);
        // The window carries the action so that its shortcut works throughout the window; the grid
        // carries it for the context menu, which ActionsContextMenu builds from the grid's
        // actions.
        window->addAction(a);
        grid->addAction(a);
    }
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(grid, &QTableView::doubleClicked, window, change);
}

void emptyKeyIsNull(EntryDialog *window, QLineEdit *box, const QString &field)
{
    // Waits for the binder to report the edit of this field, then replaces the value with null if
    // the box is empty. Field names are compared without regard to case.
    QObject::connect(&window->binder(), &EntryBinder::edited, window, [window, box, field](const QString &edited) {
        if (edited.compare(field, Qt::CaseInsensitive) == 0 && box->text().isEmpty())
            window->dataset().setField(field, QVariant());
    });
}

} // namespace ListWindow

namespace {
// Turns each typed character to its Turkish upper case and searches with it.
class SearchKeys : public QObject {
public:
    SearchKeys(SearchLine *line) : QObject(line), m_line(line) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        // Backspace, arrows and Ctrl or Alt combinations go on to the line edit, so they change or
        // move in the text without starting a search.
        if (t.size() != 1 || !t[0].isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QLineEdit *edit = m_line->edit();
        // insert() replaces selected text, as ordinary typing would, and the search then runs with
        // the whole text of the box. The key is consumed, or the character would appear twice.
        edit->insert(QString(TrUpCase(t[0])));
        m_line->search();
        Q_UNUSED(o)
        return true;
    }

private:
    SearchLine *m_line;
};
} // namespace

void SearchBoxKeys::watch(QLineEdit *box)
{
    box->installEventFilter(this);
}

bool SearchBoxKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Consuming Enter keeps it from also pressing the default button of the dialog.
        m_search();
        return true;
    }
    const QString t = k->text();
    // Only lower-case letters are replaced here; digits, capitals and signs reach the box in the
    // normal way.
    if (t.size() == 1 && t[0].isLower() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The cast relies on watch(), which installs the filter on line edits only.
        static_cast<QLineEdit *>(watched)->insert(QString(TrUpCase(t[0])));
        return true;
    }
    return false;
}

SearchLine::SearchLine(Dataset &ds, const QString &column, QWidget *parent)
    : QWidget(parent), m_ds(ds), m_column(column)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_search = new QPushButton(QStringLiteral("&Araştır"), this);
    m_search->setObjectName(QStringLiteral("BitBtnAra"));
    m_next = new QPushButton(QStringLiteral("S&onraki"), this);
    m_next->setObjectName(QStringLiteral("BitBtnSonraki"));
    // Keeps the two buttons from taking over as default button of the dialog when they get the
    // focus.
    m_search->setAutoDefault(false);
    m_next->setAutoDefault(false);
    l->addWidget(m_edit, 1);
    l->addWidget(m_search);
    l->addWidget(m_next);
    m_edit->installEventFilter(new SearchKeys(this));
    connect(m_search, &QPushButton::clicked, this, &SearchLine::search);
    connect(m_next, &QPushButton::clicked, this, &SearchLine::searchNext);
}

void SearchLine::search()
{
    // Differs from searchNext() in one argument alone, the last but one: true here, false there.
    KayitAra(m_ds, m_column, m_edit->text(), QChar(), QString(), QString(), QChar(), true, true);
}

void SearchLine::searchNext()
{
    KayitAra(m_ds, m_column, m_edit->text(), QChar(), QString(), QString(), QChar(), false, true);
}

// Shares the grid's model and selection model, so rows, values and selection agree without
// copying. The grid must already be bound, and both must keep their models for as long as this
// view lives.
FrozenColumn::FrozenColumn(QTableView *grid, QString field) : QTableView(grid), m_grid(grid), m_field(std::move(field))
{
    setObjectName(grid->objectName() + QStringLiteral("_Sabit"));
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    setItemDelegate(grid->itemDelegate());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both views scroll by pixel because their scroll bars exchange raw values; with rows on one
    // side and pixels on the other they would drift apart.
    setVerticalScrollMode(ScrollPerPixel);
    grid->setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setContextMenuPolicy(grid->contextMenuPolicy());
    // Puts the grid's own cells beneath this view, which covers them.
    grid->viewport()->stackUnder(this);

    QHeaderView *gh = grid->horizontalHeader();
    connect(gh, &QHeaderView::sectionResized, this, [this](int logical) {
        if (logical == m_column)
            follow();
    });
    connect(gh, &QHeaderView::sortIndicatorChanged, this, [this, gh](int logical, Qt::SortOrder order) {
        horizontalHeader()->setSortIndicatorShown(gh->isSortIndicatorShown() && logical == m_column);
        horizontalHeader()->setSortIndicator(logical, order);
    });
    // A click on this header is raised as a click on the grid's header, so whatever listens there,
    // such as sorting, works for the covered column too.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, gh, &QHeaderView::sectionClicked);
    // The two connections do not loop, because a scroll bar sends no signal when it is set to the
    // value it already has.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, grid->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(this, &QAbstractItemView::doubleClicked, grid, &QAbstractItemView::doubleClicked);
    connect(this, &QWidget::customContextMenuRequested, grid, [grid, this](const QPoint &p) {
        // The point is relative to this viewport, so it goes through screen coordinates to become
        // one of the grid's viewport.
        Q_EMIT grid->customContextMenuRequested(grid->viewport()->mapFromGlobal(viewport()->mapToGlobal(p)));
    });
    // Queued, so that the other reset handlers, such as the one that orders and hides columns, are
    // done before the position is worked out.
    connect(model(), &QAbstractItemModel::modelReset, this, &FrozenColumn::follow, Qt::QueuedConnection);
    grid->installEventFilter(this);
    follow();
}

void FrozenColumn::follow()
{
    Dataset *ds = ListWindow::datasetOf(m_grid);
    // The field is looked up again on every call, as its column number can differ after the
    // dataset is reopened; -1 stands for closed or not found.
    m_column = ds && ds->isOpen() ? ds->fieldIndex(m_field) : -1;
    if (m_column < 0 || m_grid->isColumnHidden(m_column)) {
        hide();
        return;
    }
    QHeaderView *gh = m_grid->horizontalHeader();
    // The real column has to be leftmost in the grid, or this view would cover a different one.
    if (gh->visualIndex(m_column) != 0)
        gh->moveSection(gh->visualIndex(m_column), 0);
    for (int c = 0; c < model()->columnCount(); ++c)
        setColumnHidden(c, c != m_column);
    setColumnWidth(m_column, m_grid->columnWidth(m_column));
    horizontalHeader()->setFixedHeight(gh->height());
    const int f = m_grid->frameWidth();
    // Starts inside the frame and, if shown, right of the row header. With a frame of 1, no row
    // header, a column of 80, a header of 24 and a viewport of 300, it lies at 1, 1 and measures
    // 80 by 324.
    setGeometry(f + (m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0), f,
                m_grid->columnWidth(m_column), m_grid->viewport()->height() + gh->height());
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    auto *gm = qobject_cast<DatasetGridModel *>(m_grid->model());
    // In update mode the view is hidden, because it takes no focus and has no edit triggers, so it
    // would block editing of the cells under it.
    setVisible(!(gm && gm->editable()));
}

bool FrozenColumn::eventFilter(QObject *watched, QEvent *event)
{
    // Resizing changes the height to cover, and the grid's sizes may be settled only when it is
    // shown.
    if (watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        follow();
    return QTableView::eventFilter(watched, event);
}
