/*
 * Shows the child rows of one parent record in a grid and runs the new, update, delete and restore
 * commands on them. open() builds the statement and opens the dataset; the GridModel feeds the
 * grid, and signals keep the grid's selection, the dataset's current row and the button states
 * together. The commands work on the dataset's current row and call the hooks set by the owning
 * window. Both m_open and the dataset's own state must be true for the list to count as open, and
 * m_syncing stops the two current rows from driving each other in a circle.
 */
#include "core/entry/childlist.h"

#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTableView>

const QColor EntryGridDelegate::DeletedBackground{0xF0, 0xF0, 0xF0};
const QColor EntryGridDelegate::DeletedText{0x9A, 0x9A, 0x9A};

EntryGridDelegate::EntryGridDelegate(GridModel *model, bool striped, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_striped(striped)
{
}

// Colours are settled in layers, each able to replace the one before: stripe or selection, then
// deleted, then the styler. The base class draws only the cell's content on top of the finished
// background.
void EntryGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    QColor background = m_striped ? DBGridSatirRengi(index.row() + 1, selected)
                                  : (selected ? FormRenk::Selected : opt.palette.color(QPalette::Base));
    opt.palette.setColor(QPalette::Text, Qt::black);
    // The view's row is mapped to the dataset's row; a negative result has no record behind it, so
    // the deleted test is skipped.
    const int src = m_model->sourceRow(index.row());
    const Dataset *ds = m_model->source();
    if (ds && src >= 0 && ds->hasField(QStringLiteral("deleted"))) {
        const QVariant d = ds->value(src, QStringLiteral("deleted"));
        const QString s = d.toString().trimmed().toLower();
        // Compared as text, so that bit, number and text columns all work: null, empty, "0" and
        // "false" are not deleted, while "1" or "true" is.
        if (!(d.isNull() || s.isEmpty() || s == u"0" || s == u"false")) {
            background = DeletedBackground;
            opt.palette.setColor(QPalette::Text, DeletedText);
            opt.font.setItalic(selected);
        }
    }
    // Put into the option before the styler runs, so the styler sees the colour chosen so far and
    // may override it.
    opt.backgroundBrush = background;
    if (m_styler)
        m_styler(index.row(), index.column(), opt, selected);
    painter->fillRect(opt.rect, opt.backgroundBrush);
    // Without the selected state the style does not paint its own highlight over the fill above.
    // HighlightedText is set to the same colour as Text in case a style still reads it.
    opt.palette.setColor(QPalette::HighlightedText, opt.palette.color(QPalette::Text));
    opt.state &= ~QStyle::State_Selected;
    opt.backgroundBrush = QBrush();
    QStyledItemDelegate::paint(painter, opt, index);
}

const QString ChildList::DeleteQuestion = QStringLiteral("Silmek İstiyor musunuz ?");
const QString ChildList::RestoreQuestion = QStringLiteral("Gerimi almak istiyor sunuz ?");
// Rows with a null mark need their own test, since in SQL NULL <> 1 is not true and would drop
// them. The leading " AND" lets statement() append the text as it is.
const QString ChildList::NotDeleted = QStringLiteral(" AND ((deleted <> 1) or (deleted is null))");

QTableView *entryGrid(QWidget *parent, const QString &name, GridModel *model, bool striped)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, model->columns()[c].hidden);
    // The designed widths: every column wide enough for its caption.
    grid->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // The grid is the delegate's parent and deletes it; the model is only pointed to and must live
    // as long as the grid paints.
    grid->setItemDelegate(new EntryGridDelegate(model, striped, grid));
    return grid;
}

// The dataset is kept by reference, so it must outlive the list. The grid starts disabled until
// open() is called.
ChildList::ChildList(Dataset &dataset, Definition definition, const QString &gridName, QWidget *parent, bool striped)
    : QObject(parent), m_ds(dataset), m_definition(std::move(definition))
{
    m_model = new GridModel(&m_ds, m_definition.columns, this);
    m_grid = entryGrid(parent, gridName, m_model, striped);
    // The cast holds because entryGrid() installs an EntryGridDelegate; another delegate there
    // would break it.
    m_delegate = static_cast<EntryGridDelegate *>(m_grid->itemDelegate());
    m_grid->setEnabled(false);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                // Skips selection changes made by syncGridToDataset(), which already come from the
                // dataset.
                if (m_syncing || !cur.isValid())
                    return;
                const int row = m_model->sourceRow(cur.row());
                // Only a browsing dataset follows the grid; during an edit, selecting another row
                // must not move it off the record being changed.
                if (row >= 0 && m_ds.state() == Dataset::State::Browse)
                    m_ds.setCurrentRow(row);
            });
    connect(&m_ds, &Dataset::currentRowChanged, this, [this] {
        syncGridToDataset();
        refreshButtons();
        Q_EMIT currentChanged();
    });
    // A reset clears the view's current index, so it is set again from the dataset.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        syncGridToDataset();
        refreshButtons();
        Q_EMIT currentChanged();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { refreshButtons(); });
    // A double click takes the same way as the update button but works even while that button is
    // disabled, so updateRow() has to check the row itself.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { updateRow(); });

    m_menu = new QMenu(m_grid);
    m_menu->addAction(QStringLiteral("Grid'in Orj Ayarlarını Yükle"), this,
                      [this] { FormAyarIslem(QStringLiteral("Grd"), m_grid, 5); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_grid->viewport()->mapToGlobal(p)); });
}

void ChildList::restoreLayout()
{
    // Mode 3 has to come first: after mode 6 the user's layout would be in the grid and would be
    // kept as the initial one.
    FormAyarIslem(QStringLiteral("Grd"), m_grid, 3);
    FormAyarIslem(QStringLiteral("Grd"), m_grid, 6);
}

void ChildList::storeLayout()
{
    FormAyarIslem(QStringLiteral("Grd"), m_grid, 4);
}

void ChildList::syncGridToDataset()
{
    if (!isOpen())
        return;
    const int row = m_ds.currentRow();
    // An empty list or a dataset without a current row leaves the selection alone.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_syncing = true;
    m_grid->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

void ChildList::setButtons(QAbstractButton *newButton, QAbstractButton *updateButton, QAbstractButton *deleteButton)
{
    // Buttons given before no longer act on the list.
    for (QAbstractButton *b : {m_new.data(), m_update.data(), m_delete.data()}) {
        // Removes every connection from this button to the list, so a button given twice does not
        // run its command twice. The pointers are QPointers and turn null when a button is
        // destroyed elsewhere.
        if (b)
            b->disconnect(this);
    }
    m_new = newButton;
    m_update = updateButton;
    m_delete = deleteButton;
    if (m_new)
        connect(m_new, &QAbstractButton::clicked, this, &ChildList::newRow);
    if (m_update)
        connect(m_update, &QAbstractButton::clicked, this, &ChildList::updateRow);
    if (m_delete)
        connect(m_delete, &QAbstractButton::clicked, this, &ChildList::deleteOrRestore);
    refreshButtons();
}

// Parts whose name is empty are not created and stay null in the returned struct, so callers must
// test them. The list keeps guarded pointers to the parts, while the group box owns them.
ChildListBox ChildList::makeBox(QWidget *parent, const BoxDefinition &definition)
{
    ChildListBox b;
    b.group = new QGroupBox(definition.caption, parent);
    auto button = [&](const QString &name, const QString &caption) -> QPushButton * {
        if (name.isEmpty())
            return nullptr;
        auto *p = new QPushButton(caption, b.group);
        p->setObjectName(name);
        // In a dialog, an auto-default button would be pressed by Enter while it has the focus.
        p->setAutoDefault(false);
        return p;
    };
    b.newButton = button(definition.newName, definition.newCaption);
    b.updateButton = button(definition.updateName, QStringLiteral("Güncelle"));
    b.deleteButton = button(definition.deleteName, QStringLiteral("Sil"));
    auto *row = new QHBoxLayout;
    for (QPushButton *p : {b.newButton, b.updateButton, b.deleteButton}) {
        if (p)
            row->addWidget(p);
    }
    if (!definition.countName.isEmpty()) {
        b.count = new QLabel(b.group);
        b.count->setObjectName(definition.countName);
        row->addWidget(b.count);
        setCountLabel(b.count);
    }
    row->addStretch();
    if (!definition.boxName.isEmpty()) {
        b.showDeleted = new QCheckBox(definition.boxCaption, b.group);
        b.showDeleted->setObjectName(definition.boxName);
        row->addWidget(b.showDeleted);
        setShowDeletedBox(b.showDeleted);
    }
    setButtons(b.newButton, b.updateButton, b.deleteButton);
    // The grid was created under the constructor's parent; from here the frame owns it and deletes
    // it.
    m_grid->setParent(b.group);
    // Tab reads the box as it is laid out: the row above, then the grid
    // (which was made before the box).
    QWidget *last = nullptr;
    for (QWidget *w : {static_cast<QWidget *>(b.newButton), static_cast<QWidget *>(b.updateButton),
                       static_cast<QWidget *>(b.deleteButton), static_cast<QWidget *>(b.showDeleted)}) {
        if (w)
            last = w;
    }
    if (last)
        QWidget::setTabOrder(last, m_grid);
    auto *l = new QVBoxLayout(b.group);
    l->addLayout(row);
    l->addWidget(m_grid, 1);
    return b;
}

void ChildList::setShowDeletedBox(QCheckBox *box)
{
    m_showDeleted = box;
    // While the list is closed reopen() does nothing; the box is then read at the next open().
    connect(box, &QCheckBox::toggled, this, [this] { reopen(); });
}

void ChildList::setCountLabel(QLabel *label)
{
    m_count = label;
    refreshButtons();
}

// For table T, key P, parent 7 and order N, with deleted rows hidden, the result is SELECT * FROM
// T WITH(NOLOCK) WHERE P = 7 AND ((deleted <> 1) or (deleted is null)) ORDER BY N. Table, key and
// order go in as plain SQL text, so they must come from the program and not from typed input.
QString ChildList::statement(const Definition &definition, int parentId, bool showDeleted)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WITH(NOLOCK) WHERE %2 = %3")
                      .arg(definition.table, definition.parentKey)
                      .arg(parentId);
    if (!showDeleted && definition.softDelete)
        sql += NotDeleted;
    if (!definition.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + definition.orderBy;
    return sql;
}

bool ChildList::showDeleted() const
{
    return m_showDeleted && m_showDeleted->isChecked();
}

void ChildList::open(bool state, int parentId)
{
    if (state) {
        m_parentId = parentId;
        m_ds.close();
        m_ds.setSql(statement(m_definition, parentId, showDeleted()));
        // Set before the dataset opens, so handlers that run during the opening already find the
        // list open. Closing clears it first for the same reason.
        m_open = true;
        m_ds.open();
    } else {
        m_open = false;
        m_ds.close();
    }
    m_grid->setEnabled(state);
    syncGridToDataset();
    refreshButtons();
}

void ChildList::reopen()
{
    // Tests m_open and not isOpen(), so a list whose dataset was closed elsewhere is still
    // rebuilt.
    if (m_open)
        open(true, m_parentId);
}

bool ChildList::isOpen() const
{
    return m_open && m_ds.isOpen();
}

bool ChildList::hasRows() const
{
    return isOpen() && !m_ds.isEmpty();
}

bool ChildList::currentDeleted() const
{
    // Without soft delete this is false even if the table has a `deleted` field, so such rows are
    // never offered for restore.
    return m_definition.softDelete && hasRows() && m_ds.currentRow() >= 0 && m_ds.hasField(QStringLiteral("deleted"))
        && m_ds.boolean(QStringLiteral("deleted"));
}

void ChildList::refreshButtons()
{
    // The count is updated before the read-only return, so it stays right even where the buttons
    // are frozen.
    if (m_count)
        m_count->setText(QString::number(isOpen() ? m_ds.recordCount() : 0));
    if (m_readOnly && !m_follow)
        return;
    const bool open = isOpen();
    const bool rows = hasRows();
    const bool deleted = currentDeleted();
    if (m_new)
        m_new->setEnabled(open && opensRows);
    // On a deleted row the button is off by default; it is on when disableUpdateOnDeleted is false
    // or in a read-only view, where opening a row changes nothing.
    if (m_update)
        m_update->setEnabled(rows && opensRows && (m_readOnly || !(deleted && disableUpdateOnDeleted)));
    if (m_delete) {
        m_delete->setEnabled(rows);
        m_delete->setText(deleted ? QStringLiteral("Geri Al") : QStringLiteral("Sil"));
    }
}

bool ChildList::openRowById(int id)
{
    if (!isOpen())
        return false;
    // Starts at 0 when there is no current row (-1). Rows before the current one are not searched.
    for (int r = std::max(0, m_ds.currentRow()); r < m_ds.recordCount(); ++r) {
        if (m_ds.value(r, m_ds.keyColumn()).toInt() == id) {
            m_ds.setCurrentRow(r);
            // Goes through updateRow(), so a deleted row brings the restore question here too;
            // true means the row was found, not that a window opened.
            updateRow();
            return true;
        }
    }
    return false;
}

void ChildList::newRow()
{
    // Checked again here because the command can be called without the button.
    if (!isOpen() || !openRow || !opensRows)
        return;
    openRow(true);
}

void ChildList::updateRow()
{
    if (!hasRows())
        return;
    // In a read-only view a deleted row falls through and is opened like any other.
    if (currentDeleted() && !m_readOnly) {
        if (restoreOnUpdate)
            deleteOrRestore();
        return;
    }
    if (openRow && opensRows)
        openRow(false);
}

// Without soft delete the row is removed physically, and beforePost, afterPost and reopenAfterMark
// play no part. With it, the same command flips the `deleted` mark and posts the row.
void ChildList::deleteOrRestore()
{
    if (!hasRows())
        return;
    if (!m_definition.softDelete) {
        if (allowMark && !allowMark(false))
            return;
        if (question) {
            // A question of the list's own, then the same physical delete.
            if (Ports::dialogs().confirm(question(false))) {
                try {
                    m_ds.remove();
                } catch (const DbError &) {
                    Ports::dialogs().error(QStringLiteral("HATA : Kayıt silinemedi!"));
                }
            }
        } else {
            KayitSil(m_ds);
        }
        refreshButtons();
        Q_EMIT currentChanged();
        return;
    }
    // Read once before the edit, because setting `deleted` below would turn the answer round for
    // the hooks that follow.
    const bool restoring = currentDeleted();
    if (allowMark && !allowMark(restoring))
        return;
    const QString text = question ? question(restoring) : (restoring ? RestoreQuestion : DeleteQuestion);
    if (Ports::dialogs().confirm(text)) {
        try {
            m_ds.edit();
            m_ds.setField(QStringLiteral("deleted"), restoring ? 0 : 1);
            // Runs inside the open edit, so the hook's fields are saved by the same post as the
            // mark.
            if (beforePost)
                beforePost(restoring);
            m_ds.post();
        } catch (const DbError &e) {
            // Drops the edit so the dataset does not stay in edit state with the failed change;
            // afterPost and the rebuild are skipped.
            m_ds.cancel();
            Ports::dialogs().error(e.text());
            return;
        }
        if (afterPost)
            afterPost(restoring);
    }
    // Also reached when the user answers no, so the list is rebuilt then as well.
    if (reopenAfterMark)
        reopen();
    else
        refreshButtons();
}

// Call it after setButtons(), otherwise there is no update button to rename. With followButtons
// false, refreshButtons() returns early from now on, so the update button is enabled here by hand
// and the other two keep the state they have.
void ChildList::setReadOnlyView(bool followButtons)
{
    m_readOnly = true;
    m_follow = followButtons;
    if (m_update) {
        m_update->setText(QStringLiteral("&Gör"));
        m_update->setEnabled(opensRows);
    }
    refreshButtons();
}
