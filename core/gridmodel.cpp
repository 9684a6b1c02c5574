/*
 * Presents a dataset through a fixed list of columns and an optional row filter, without copying
 * its cells. rebuild() works out two index tables, m_sourceColumn and m_rows, and data()
 * translates each grid cell through them into a dataset cell. Signals of the dataset renew the
 * tables or repaint the view. Values set for columns that the result lacks are kept apart in
 * m_extra, by dataset row.
 */
#include "core/gridmodel.h"

GridModel::GridModel(Dataset *source, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns))
{
    // A row posted or deleted by an entry window shows at once.
    auto reset = [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    };
    // The extra values are keyed by row numbers of the old result, so they go before the tables
    // are rebuilt.
    connect(source, &QAbstractItemModel::modelReset, this, [this, reset] {
        m_extra.clear();
        reset();
    });
    connect(source, &QAbstractItemModel::rowsInserted, this, reset);
    connect(source, &QAbstractItemModel::rowsRemoved, this, reset);
    // Changed values repaint the whole grid but do not run the filter again; the set of rows stays
    // as last built.
    connect(source, &QAbstractItemModel::dataChanged, this, [this] {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
    // A window often holds its dataset as a member, which dies before the
    // views the window's base class frees: from then on the grid reads
    // nothing. Quietly, for the window that would be told is half gone.
    connect(source, &QObject::destroyed, this, [this] { m_source = nullptr; });
    rebuild();
}

int GridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Callers wrap this in beginResetModel and endResetModel because the row count may change; the
// constructor need not, as no view is attached yet. A closed or destroyed dataset leaves no rows
// and every column at -1.
void GridModel::rebuild()
{
    m_sourceColumn.assign(size_t(m_columns.size()), -1);
    m_rows.clear();
    if (!m_source || !m_source->isOpen())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        m_sourceColumn[size_t(i)] = m_source->fieldIndex(m_columns[i].field);
    const int n = m_source->recordCount();
    if (!m_filtered) {
        m_rows.resize(size_t(n));
        for (int r = 0; r < n; ++r)
            m_rows[size_t(r)] = r;
        return;
    }
    if (!m_filterValue.isValid())
        return;
    const int col = m_source->fieldIndex(m_filterField);
    // An unknown filter field shows no row rather than all of them.
    if (col < 0)
        return;
    // If dataset rows 0 and 2 match, m_rows is {0, 2} and grid row 1 reads dataset row 2.
    for (int r = 0; r < n; ++r) {
        if (m_source->value(r, col) == m_filterValue)
            m_rows.push_back(r);
    }
}

void GridModel::setRowFilter(const QString &field, const QVariant &value)
{
    beginResetModel();
    m_filtered = true;
    m_filterField = field;
    m_filterValue = value;
    rebuild();
    endResetModel();
}

// Gives -1 outside the grid, which value() and data() answer with an empty value.
int GridModel::sourceRow(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)] : -1;
}

QVariant GridModel::value(int row, const QString &field) const
{
    const int r = sourceRow(row);
    if (r < 0 || !m_source || !m_source->hasField(field))
        return {};
    return m_source->value(r, field);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source)
        return {};
    const int sc = m_sourceColumn[size_t(index.column())];
    const int sr = sourceRow(index.row());
    // Only the display and edit roles have extra values; other roles of such a column are empty.
    if (sc < 0 && sr >= 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto extra = m_extra.constFind(index.column());
        return extra != m_extra.cend() ? extra->value(sr) : QVariant();
    }
    if (sc < 0 || sr < 0)
        return {};
    return m_source->data(m_source->index(sr, sc), role);
}

void GridModel::setColumnValues(const QString &field, const QHash<int, QVariant> &bySourceRow)
{
    const int c = columnOf(field);
    if (c < 0)
        return;
    // Replaces all earlier values of the column. data() reads them only while the result lacks the
    // field.
    m_extra.insert(c, bySourceRow);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, c), index(rowCount() - 1, c));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The grid's own caption, else the query's caption of the field (known
    // before the query first runs).
    const GridColumn &c = m_columns[section];
    if (!c.caption.isEmpty())
        return c.caption;
    return m_source ? m_source->caption(c.field) : c.field;
}
