/*
 * Keeps an ordered list of selected line ids for each master id, although the line grid holds the
 * lines of a single master. A selection change in the line grid updates the list, a reset of the
 * line model puts the list back into the grid, and collect() joins the lists in the order of the
 * master grid. m_restoring keeps the two directions apart.
 */
#include "mainwindow/predeclcreate/lineselection.h"

#include "core/gridmodel.h"

#include <QItemSelectionModel>
#include <QTableView>

LineSelectionMemory::LineSelectionMemory(QTableView *master, QTableView *detail, QString masterKey, QString lineKey,
                                         QObject *parent)
    : QObject(parent), m_master(master), m_detail(detail), m_masterModel(qobject_cast<GridModel *>(master->model())),
      m_detailModel(qobject_cast<GridModel *>(detail->model())), m_masterKey(std::move(masterKey)),
      m_lineKey(std::move(lineKey))
{
    connect(m_detail->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LineSelectionMemory::detailSelectionChanged);
    // After the line grid was refilled for another master row (its
    // selection is gone), select that row's remembered lines again.
    connect(m_detailModel, &QAbstractItemModel::modelReset, this, &LineSelectionMemory::detailReset);
    // A new query lists other rows: what was selected before is forgotten.
    connect(m_masterModel->source(), &QAbstractItemModel::modelReset, this, &LineSelectionMemory::clear);
}

int LineSelectionMemory::currentMaster() const
{
    const QModelIndex cur = m_master->currentIndex();
    // 0 stands for no focused row, and detailSelectionChanged() stores nothing for it.
    return cur.isValid() ? m_masterModel->value(cur.row(), m_masterKey).toInt() : 0;
}

void LineSelectionMemory::detailSelectionChanged()
{
    if (m_restoring)
        return;
    const int master = currentMaster();
    if (master <= 0)
        return;
    QList<int> now;
    for (const QModelIndex &i : m_detail->selectionModel()->selectedRows())
        now << m_detailModel->value(i.row(), m_lineKey).toInt();
    // Keep the order in which the lines were selected.
    QList<int> kept;
    // With 7, 3 remembered and 3, 5, 7 selected now, kept becomes 7, 3 and then 5. Lines no longer
    // selected drop out.
    for (int id : m_lines.value(master)) {
        if (now.contains(id))
            kept << id;
    }
    for (int id : now) {
        if (!kept.contains(id))
            kept << id;
    }
    if (kept.isEmpty())
        m_lines.remove(master);
    else
        m_lines.insert(master, kept);
}

void LineSelectionMemory::detailReset()
{
    const QList<int> remembered = m_lines.value(currentMaster());
    if (remembered.isEmpty())
        return;
    // select() emits selectionChanged at once. Without the flag that signal would rewrite the list
    // and drop remembered lines the grid does not show.
    m_restoring = true;
    QItemSelection sel;
    for (int r = 0; r < m_detailModel->rowCount(); ++r) {
        if (remembered.contains(m_detailModel->value(r, m_lineKey).toInt()))
            sel.select(m_detailModel->index(r, 0), m_detailModel->index(r, m_detailModel->columnCount() - 1));
    }
    m_detail->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
}

void LineSelectionMemory::clear()
{
    // Empties the memory only; lines still selected in the grid are taken up again by the next
    // collect().
    m_lines.clear();
}

LineSelectionMemory::Selection LineSelectionMemory::collect() const
{
    // The grid's own current selection of lines first, in case no signal
    // carried it yet.
    const_cast<LineSelectionMemory *>(this)->detailSelectionChanged();
    Selection s;
    QSet<int> selectedRows;
    for (const QModelIndex &i : m_master->selectionModel()->selectedRows())
        selectedRows.insert(i.row());
    for (int r = 0; r < m_masterModel->rowCount(); ++r) {
        const int id = m_masterModel->value(r, m_masterKey).toInt();
        if (selectedRows.contains(r)) {
            s.masters << id;
            s.lastMaster = id;
        }
        const QList<int> lines = m_lines.value(id);
        if (!lines.isEmpty()) {
            s.lines += lines;
            s.lastMaster = id;
            s.lastLine = lines.last();
        }
    }
    return s;
}
