#pragma once
// A fully fetched result with a current row: the named queries of the data
// module, the temporary queries and the grids all work on it.
//
// Opening runs the statement (with its parameters bound) and fetches every
// row; grids scroll in memory. Editing goes through bound statements on the
// base table and its key. Calculated columns are filled by a provider when
// they are first read, a block of rows at a time (CalcBlock rows), so that a
// list opens at the speed of its statement and a provider batches its
// look-ups for the rows a grid shows.

#include "core/db/database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

class Dataset;

// Computes the calculated columns of a dataset. prepare() sees the rows of
// one block (calcFromRow() to calcToRow()) before compute() runs for each
// of them.
class CalcProvider {
public:
    virtual ~CalcProvider() = default;
    virtual QStringList fields() const = 0;
    virtual void prepare(const Dataset &ds) { Q_UNUSED(ds) }
    // values has one slot per fields() entry, all null on entry.
    virtual void compute(const Dataset &ds, int row, QVariantList &values) = 0;
};

class Dataset : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    // How a grid shows a column: as stored, as a Turkish date and time, or
    // in the amount form.
    enum class Display { Plain, DateTime, Amount };

    Dataset(Database &db, const QString &name, const QString &sql = {}, QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return m_name; }
    Database &database() const { return m_db; }

    // Statement and parameters. Setting the statement closes the dataset.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name); }
    void setTimeout(int seconds) { m_timeout = seconds; }
    int timeout() const { return m_timeout; }

    // Columns every result must carry (the declared fields); opening a
    // statement that lacks one fails with that column's name.
    void setDeclaredColumns(const QStringList &columns) { m_declared = columns; }
    // The statement whose columns are the declared ones (the named queries'
    // design-time statement); learnt at the first opening.
    void setDesignSql(const QString &sql) { m_designSql = sql; }
    QStringList declaredColumns() const { return m_declared; }
    // Table and key that edits are written to.
    void setBaseTable(const QString &table, const QString &keyColumn);
    QString baseTable() const { return m_baseTable; }
    QString keyColumn() const { return m_key; }
    // Column captions shown in grid headers.
    void setCaptions(const QHash<QString, QString> &captions);
    void setDisplay(const QHash<QString, Display> &display);
    QString caption(const QString &column) const;
    void setCalcProvider(std::shared_ptr<CalcProvider> provider);
    // The rows whose calculated columns are being computed (a block of rows
    // around the first read of one of them, one row after a post), for a
    // provider to restrict its look-ups. The first block after an open holds
    // CalcBlock rows, each further block twice as many as the one before, so
    // that a reader of every row (an export, a sort) costs a few batches.
    static constexpr int CalcBlock = 100; // a screenful of a grid and more
    int calcFromRow() const { return m_calcFrom; }
    int calcToRow() const { return m_calcTo; }

    // Positional values bind the statement's '?' marks; named parameters come from setParam.
    void open(const QVariantList &positional = {});
    void close();
    // Re-runs the statement and stays on the row with the same key when there is one.
    void refresh();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Navigation.
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first row whose column equals the value; false when none does.
    bool locate(const QString &column, const QVariant &value);

    // Fields.
    QStringList fieldNames() const { return m_columns; }
    int fieldIndex(const QString &column) const;
    bool hasField(const QString &column) const { return fieldIndex(column) >= 0; }
    QVariant field(const QString &column) const;
    QVariant value(int row, const QString &column) const;
    QVariant value(int row, int column) const;
    QString text(const QString &column) const { return field(column).toString(); }
    int integer(const QString &column) const { return field(column).toInt(); }
    bool boolean(const QString &column) const;
    // A stored flag: a non-zero number, true, or a text other than empty, "0"
    // and "false" (after trimming, in any case).
    static bool isTrue(const QVariant &v);
    // What toInt() gives (0 for NULL), reading a 64-bit whole number, the
    // kind the embedded database gives, where the value holds it.
    static int wholeNumber(const QVariant &v);
    // The name of a result column, as the statement gave it.
    const QString &fieldNameAt(int column) const { return m_columns.at(column); }
    QDateTime dateTime(const QString &column) const { return Database::parseDateTime(field(column)); }
    bool isNull(const QString &column) const { return field(column).isNull(); }

    // Editing.
    void edit();
    void insert();
    void setField(const QString &column, const QVariant &value);
    void post();
    void cancel();
    void remove();

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // field() by the column's index (fieldIndex()): the edited value while
    // editing, else the current row's; null for a column out of range.
    QVariant fieldAt(int column) const;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    void requireOpen() const;
    void requireBrowse() const;
    void computeCalculated(int fromRow, int toRow);
    // Fills the calculated columns of the block that holds row unless done.
    void ensureCalculated(int row) const;
    // Parses the row's date-time texts into date-times unless done.
    void ensureDates(int row) const;
    // A value shown as a date-time, straight from its stored text where
    // that gives what the parsed value would show; invalid where not.
    QVariant shownFromText(const QVariant &v) const;
    void refreshDisplay();
    QVariant storedValue(int row, int column) const;

    Database &m_db;
    QString m_name;
    QString m_sql;
    QVariantMap m_params;
    int m_timeout = 30;
    QStringList m_declared;
    QString m_designSql;
    QVariantList m_positional;
    QString m_baseTable;
    QString m_key;
    QHash<QString, QString> m_captions;
    QHash<QString, Display> m_display; // upper-cased name -> form
    std::vector<Display> m_displayOf;  // per column of the open result
    std::shared_ptr<CalcProvider> m_calc;
    int m_calcFrom = 0;
    int m_calcTo = 0;

    State m_state = State::Inactive;
    QStringList m_columns;             // data columns, then calculated ones
    int m_dataColumns = 0;
    QHash<QString, int> m_index;       // upper-cased name -> column
    QHash<QString, int> m_exact;       // each column's own name -> the column m_index gives
    std::vector<QVariantList> m_rows;
    std::vector<char> m_calcReady;     // per row: its calculated columns are filled
    // Date-time columns are read as their texts and parsed when a row's
    // values are first read: a list opens without a local date-time made
    // for every row, and a grid shows them from their texts.
    std::vector<char> m_dateTexts;     // per data column: kept as texts until read
    std::vector<char> m_datesReady;    // per row: its date-times are parsed
    std::vector<std::pair<QString, QVariant>> m_lastDates; // per data column: the last text parsed and its value
    mutable QHash<qint64, bool> m_steadyDays; // Julian day -> one offset from UTC all day
    bool m_computing = false;
    int m_calcBlock = CalcBlock;       // rows of the next block
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    QVariantList m_editBuffer;
    QVariantList m_original;
};
