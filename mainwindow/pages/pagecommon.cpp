/*
 * Supplies the building blocks that the browser tabs are assembled from: grids, date boxes,
 * buttons, the criteria column, selection helpers and error display. makeGrid binds a view to a
 * GridModel and gives it a plain striping delegate, which a page may replace with one that has its
 * own row styler. While cells are painted, the delegate asks that styler for a style and writes
 * the resulting colours and fonts into the paint option. The helpers keep no state of their own;
 * what they create hangs on the parent, view or model passed in.
 */
#include "mainwindow/pages/pagecommon.h"

#include "core/autobox.h"
#include "core/db/database.h"
#include "core/turkish.h"
#include "mainwindow/gridcolumns.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

// Qt keeps override cursors on a stack, so guards may nest: each destructor removes one entry, and
// the pointer returns to normal when the outermost guard ends.
BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

StyledRowDelegate::StyledRowDelegate(Styler styler, QObject *parent)
    : QStyledItemDelegate(parent), m_styler(std::move(styler))
{
}

void StyledRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call comes first because it fills font, palette and background from the model's
    // roles and would overwrite what is set below.
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state & QStyle::State_Selected;
    const CellStyle s = m_styler ? m_styler(index.row(), selected) : CellStyle{};
    const Styles::CellPaint p = Styles::paint(s, index.row(), selected, option->palette);
    // A selected cell is drawn with the palette's highlight colours, which would cover
    // backgroundBrush, so the styler's colours have to go into a different place for each case.
    if (selected) {
        option->palette.setColor(QPalette::Highlight, p.background);
        option->palette.setColor(QPalette::HighlightedText, p.text);
    } else {
        option->backgroundBrush = p.background;
        option->palette.setColor(QPalette::Text, p.text);
    }
    option->font.setBold(p.bold);
    option->font.setItalic(p.italic);
}

namespace PageCommon {

// Takes over the layout: setLayout moves its widgets to the inner content widget, and setWidget
// gives that widget to the scroll area. The layout must not be installed on another widget.
QScrollArea *criteriaPanel(QWidget *parent, QLayout *criteria)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("CriteriaPanel"));
    criteria->setContentsMargins(0, 0, 0, 0);
    content->setLayout(criteria);
    auto *area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("CriteriaScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    // Measured after the layout is installed, so call this with a finished column. The bar's width
    // is added because horizontal scrolling is off: boxes 240 wide and a bar of 16 give 256.
    area->setMinimumWidth(content->sizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    area->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return area;
}

// The model is set first, since the column handling below works on the model's columns.
QTableView *makeGrid(QWidget *parent, const QString &name, GridModel *model)
{
    auto *v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->horizontalHeader()->setSectionsMovable(true);
    v->verticalHeader()->setDefaultSectionSize(20);
    v->setItemDelegate(new StyledRowDelegate({}, v));
    // The object is not kept here; JobOrderPage reaches it later through GridColumns::of(view).
    new GridColumns(v);
    applyDesignedVisibility(v);
    return v;
}

QDateEdit *makeDate(QWidget *parent, const QString &name, const QDate &date)
{
    auto *d = new QDateEdit(date, parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// The view's model must be a GridModel itself: with a proxy in between the cast gives null, and it
// is used unchecked. Columns not designed hidden are shown again.
void applyDesignedVisibility(QTableView *view)
{
    auto *m = qobject_cast<GridModel *>(view->model());
    for (int i = 0; i < m->columns().size(); ++i)
        view->setColumnHidden(i, m->columns()[i].hidden);
}

void reportError(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, and
    // those fall back to what(), read as UTF-8.
    if (auto *db = dynamic_cast<const DbError *>(&e))
        AutoBox::error(db->text());
    else
        AutoBox::error(QString::fromUtf8(e.what()));
}

} // namespace PageCommon

namespace PageCommon {

// For example \"!JobOrderID\" becomes the hidden field JobOrderID, while \"messageTime\" stays
// visible. A field without an entry in captions gets an empty caption.
QList<GridColumn> designed(const QStringList &fields, const QHash<QString, QString> &captions)
{
    QList<GridColumn> out;
    for (const QString &f : fields) {
        const bool hidden = f.startsWith(u'!');
        const QString field = hidden ? f.mid(1) : f;
        out.append(GridColumn{field, captions.value(field), hidden});
    }
    return out;
}

// Each view row is mapped to its dataset row and the result is sorted, so the order of clicking is
// lost: view rows 0 and 2 that map to 7 and 3 give 3, 7.
QList<int> selectedSourceRows(QTableView *view)
{
    auto *m = qobject_cast<GridModel *>(view->model());
    QList<int> rows;
    for (const QModelIndex &i : view->selectionModel()->selectedRows())
        rows << m->sourceRow(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// setCurrentIndex fires currentRowChanged, which lets a page's detail grid follow. An empty result
// only takes the focus and is repainted.
void focusFirstRow(QTableView *view)
{
    view->clearSelection();
    view->setFocus();
    if (view->model()->rowCount() > 0) {
        view->setCurrentIndex(view->model()->index(0, 0));
        view->selectRow(0);
    }
    view->viewport()->update();
}

} // namespace PageCommon

// The actions go through click(), which does nothing on a disabled button, so the menu obeys the
// button's state.
void PageCommon::addSelectionMenu(QTableView *view, QAbstractButton *selectAll, QAbstractButton *clearSelection)
{
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(QStringLiteral("Tümünü Seç"), view);
    auto *none = new QAction(QStringLiteral("Seçileni Kaldır"), view);
    QObject::connect(all, &QAction::triggered, selectAll, &QAbstractButton::click);
    QObject::connect(none, &QAction::triggered, clearSelection, &QAbstractButton::click);
    view->addAction(all);
    view->addAction(none);
}

// The state is copied once at the start, because changed reports later changes only. Each
// connection names the other object as context, so it ends when either of the two is destroyed.
void PageCommon::runsAction(QAbstractButton *button, QAction *action)
{
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
}

QPushButton *PageCommon::button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
