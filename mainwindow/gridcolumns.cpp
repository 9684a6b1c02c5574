/*
 * Sets a table view's column widths, fits them once to the first rows that arrive, and builds the
 * column chooser opened from the header. The constructor reads the column count and captions from
 * the view's model, so the model must already be set. Each later model reset leads to
 * fitToContent, and a tick in the chooser goes through setVisible.
 */
#include "mainwindow/gridcolumns.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

GridColumns::GridColumns(QTableView *view) : QObject(view), m_view(view)
{
    setObjectName(QStringLiteral("GridColumns"));
    QHeaderView *h = view->horizontalHeader();
    // Content widths look at the rows on screen and this many more.
    h->setResizeContentsPrecision(200);
    const int n = view->model()->columnCount();
    m_designed.resize(n);
    m_unfitted.fill(true, n);
    for (int c = 0; c < n; ++c) {
        const bool hidden = h->isSectionHidden(c);
        if (hidden)
            h->setSectionHidden(c, false); // the caption's width is measured on a shown section
        m_designed[c] = std::max(MinimumWidth, h->sectionSizeHint(c));
        h->resizeSection(c, m_designed[c]);
        if (hidden)
            h->setSectionHidden(c, true);
    }
    // A reset that brings no rows uses nothing up; the fit waits for the first one with rows.
    connect(view->model(), &QAbstractItemModel::modelReset, this, &GridColumns::fitToContent);

    h->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(h, &QWidget::customContextMenuRequested, this, [this, h](const QPoint &pos) {
        QMenu *menu = chooserMenu(h);
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(h->viewport()->mapToGlobal(pos));
    });
}

GridColumns *GridColumns::of(const QTableView *view)
{
    return view ? view->findChild<GridColumns *>(QStringLiteral("GridColumns"), Qt::FindDirectChildrenOnly) : nullptr;
}

int GridColumns::designedWidth(int column) const
{
    // An index outside the measured columns yields MinimumWidth instead of failing.
    return m_designed.value(column, MinimumWidth);
}

void GridColumns::setVisible(int column, bool visible)
{
    m_view->setColumnHidden(column, !visible);
    // Checked after showing, because Qt reports a hidden section's size as 0.
    if (visible && m_view->horizontalHeader()->sectionSize(column) < MinimumWidth)
        m_view->horizontalHeader()->resizeSection(column, designedWidth(column));
}

void GridColumns::fitToContent()
{
    if (m_view->model()->rowCount() == 0)
        return;
    QHeaderView *h = m_view->horizontalHeader();
    for (int c = 0; c < m_designed.size(); ++c) {
        if (!m_unfitted[c] || h->isSectionHidden(c))
            continue;
        // Marked even when the width is kept below, so later queries never resize this column.
        // Hidden columns are skipped before this and get their fit at a reset after they are
        // shown.
        m_unfitted[c] = false;
        // A width from the saved layout or from the user stays.
        if (h->sectionSize(c) != m_designed[c])
            continue;
        // (public on the item view, protected on the table view)
        // Room for the bold text of highlighted rows.
        int content = static_cast<const QAbstractItemView *>(m_view)->sizeHintForColumn(c);
        content += content / 8;
        // With a caption of 80, content 160 becomes 180 and is used, while 400 becomes 450 and is
        // cut to 360. A caption wider than 360 raises the upper bound, since std::clamp needs low
        // <= high.
        h->resizeSection(c, std::clamp(content, m_designed[c], std::max(MaximumFitWidth, m_designed[c])));
    }
}

QMenu *GridColumns::chooserMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("KolonSecici"));
    QHeaderView *h = m_view->horizontalHeader();
    const QAbstractItemModel *m = m_view->model();
    int shown = 0;
    for (int c = 0; c < m->columnCount(); ++c)
        shown += h->isSectionHidden(c) ? 0 : 1;
    // Listed in the order on screen, but the action keeps the logical index, which moving columns
    // does not change.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        QAction *a = menu->addAction(m->headerData(c, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!h->isSectionHidden(c));
        a->setEnabled((!m_available || m_available(c)) && !(a->isChecked() && shown == 1));
        a->setData(c);
        // Connected after setChecked, so the initial tick does not call setVisible.
        connect(a, &QAction::toggled, this, [this, c](bool on) { setVisible(c, on); });
    }
    return menu;
}
