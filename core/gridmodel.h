#pragma once
// A grid's designed columns over a dataset: the view shows the columns in
// their designed order whatever the statement returns (a column the result
// lacks stays empty), optionally only the rows whose key column equals the
// focused master row's value (the detail grids).

#include "core/dataset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <vector>

struct GridColumn {
    QString field;
    QString caption; // empty: the dataset's caption of the field
    bool hidden = false;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(Dataset *source, QList<GridColumn> columns, QObject *parent = nullptr);

    Dataset *source() const { return m_source; }
    const QList<GridColumn> &columns() const { return m_columns; }
    QString fieldAt(int column) const { return m_columns.value(column).field; }
    int columnOf(const QString &field) const;
    // The dataset row shown in the grid row.
    int sourceRow(int row) const;
    QVariant value(int row, const QString &field) const;

    // Detail grids: only rows whose column equals the value; an invalid value
    // shows no row.
    void setRowFilter(const QString &field, const QVariant &value);
    // Values of a designed column that the statement does not return (counts
    // a command worked out), by dataset row; forgotten when the dataset is
    // opened again.
    void setColumnValues(const QString &field, const QHash<int, QVariant> &bySourceRow);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rebuild();
    QPointer<Dataset> m_source;
    QList<GridColumn> m_columns;
    std::vector<int> m_sourceColumn; // -1 when the result lacks the field
    QString m_filterField;
    QVariant m_filterValue;
    bool m_filtered = false;
    std::vector<int> m_rows;
    QHash<int, QHash<int, QVariant>> m_extra; // column -> dataset row -> value
};
