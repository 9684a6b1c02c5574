#pragma once
// The grids of the report windows: designed columns over a dataset, each
// with the kind of its values. A grid shows a value in the fixed Turkish
// form of its kind (dates dd.MM.yyyy, amounts with a decimal comma), and
// gives the typed value (a date-time, a number) to the spreadsheet export,
// whichever dialect the rows came from. A column the result lacks stays
// empty; rows can be coloured by a rule of the window.

#include "core/dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>
#include <vector>

struct ReportColumn {
    enum class Kind {
        Text,
        Date,     // the date alone
        DateTime, // the date, with the time when it is not midnight
        Amount,   // two decimals, dot-grouped
        Number,   // as many decimals as it has
        Integer,
        Flag      // a Boolean, shown as "X"
    };
    QString field;
    QString caption; // empty: the dataset's caption, else the field name
    Kind kind = Kind::Text;
    bool hidden = false;
};

// Shorthands of the column lists.
inline ReportColumn textCol(const QString &f, const QString &c = {}) { return {f, c, ReportColumn::Kind::Text}; }
inline ReportColumn dateCol(const QString &f, const QString &c = {}) { return {f, c, ReportColumn::Kind::Date}; }
inline ReportColumn timeCol(const QString &f, const QString &c = {}) { return {f, c, ReportColumn::Kind::DateTime}; }
inline ReportColumn amountCol(const QString &f, const QString &c = {}) { return {f, c, ReportColumn::Kind::Amount}; }
inline ReportColumn numberCol(const QString &f, const QString &c = {}) { return {f, c, ReportColumn::Kind::Number}; }
inline ReportColumn intCol(const QString &f, const QString &c = {}) { return {f, c, ReportColumn::Kind::Integer}; }
inline ReportColumn flagCol(const QString &f, const QString &c = {}) { return {f, c, ReportColumn::Kind::Flag}; }

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Empty columns: every column of the result, as text, under its caption.
    ReportModel(Dataset *source, QList<ReportColumn> columns, QObject *parent = nullptr);

    Dataset *source() const { return m_source; }
    const QList<ReportColumn> &columns() const { return m_columns; }
    int columnOf(const QString &field) const;
    // The value of a row's field as stored (null when the result lacks it).
    QVariant value(int row, const QString &field) const;
    // The typed value of a cell, as the export writes it.
    QVariant typed(int row, int column) const;
    // The shown text of a cell.
    QString shown(int row, int column) const;

    // Editing in the grid: a changed cell is written to the row at once
    // (the dataset's base table); calculated columns stay read-only.
    void setEditable(bool editable);
    bool editable() const { return m_editable; }
    // A new row typed in the grid: startInsert() shows it at the end with
    // the presets, finishInsert() writes it (a refused row stays for
    // correcting, after the error box), cancelInsert() drops it. Nothing is
    // written before finishInsert().
    bool inserting() const { return m_inserting; }
    void startInsert(const QVariantMap &presets = {});
    bool finishInsert();
    void cancelInsert();
    // A typed text parsed by the column's kind; invalid when it does not read.
    static QVariant parse(const QString &text, ReportColumn::Kind kind, bool *ok);

    // A colour for a row's text (invalid: the grid's own).
    void setRowColour(std::function<QColor(int row)> rule) { m_rowColour = std::move(rule); }
    // A background colour for a row (invalid: the grid's own).
    void setRowBackground(std::function<QColor(int row)> rule) { m_rowBackground = std::move(rule); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static QString format(const QVariant &stored, ReportColumn::Kind kind);
    static QVariant typedValue(const QVariant &stored, ReportColumn::Kind kind);

private:
    void rebuild();
    int sourceRows() const;
    // The stored value of a cell, from the new row's values for its row.
    QVariant stored(int row, int column) const;
    QPointer<Dataset> m_source;
    bool m_inserting = false;
    QVariantMap m_newRow;
    QList<ReportColumn> m_columns;
    bool m_allColumns = false;
    bool m_editable = false;
    std::vector<int> m_sourceColumn;
    std::function<QColor(int)> m_rowColour;
    std::function<QColor(int)> m_rowBackground;
};
