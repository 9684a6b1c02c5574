/*
 * Serves a list of designed columns over a dataset as a table model, with at most one unwritten
 * row after the last record. Reads go through stored(), which picks the new row's map or the
 * dataset, and then through format() for display or typedValue() for editing. Typed text goes the
 * other way: setData() parses it, then keeps it in the map or posts it to the dataset at once.
 * Structural signals of the dataset reset the model and drop the pending row, which is why
 * finishInsert() takes that row off before it posts.
 */
#include "reports/reportmodel.h"

#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/xlsx/texcel.h"

#include <QBrush>

namespace {
// Whatever is not empty, "0" or "false" after trimming and lower-casing counts as true: "-1" and
// "X" are true, " False " is not.
bool flagValue(const QVariant &v)
{
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == u"0" || s == u"false");
}
} // namespace

// m_allColumns asks the member, because the parameter has already been moved from. This relies on
// m_columns being declared before m_allColumns in the class, since members are initialised in that
// order.
ReportModel::ReportModel(Dataset *source, QList<ReportColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns)), m_allColumns(m_columns.isEmpty())
{
    // Shared by the three structural signals of the source. The unwritten row is discarded and the
    // field indexes are resolved again, as the result may now have other fields; attached views
    // lose their current cell and selection with the reset.
    auto reset = [this] {
        beginResetModel();
        m_inserting = false;
        m_newRow.clear();
        rebuild();
        endResetModel();
    };
    connect(source, &QAbstractItemModel::modelReset, this, reset);
    connect(source, &QAbstractItemModel::rowsInserted, this, reset);
    connect(source, &QAbstractItemModel::rowsRemoved, this, reset);
    // The range from the source is not mapped to model columns, as the two orders can differ; the
    // whole grid is announced instead. The row test keeps an empty grid from asking for row -1.
    connect(source, &QAbstractItemModel::dataChanged, this, [this] {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
    rebuild();
}

void ReportModel::rebuild()
{
    // Without designed columns the list is remade from the result on each rebuild, so it follows a
    // query whose fields change.
    if (m_allColumns) {
        m_columns.clear();
        if (m_source && m_source->isOpen()) {
            for (const QString &f : m_source->fieldNames())
                m_columns << ReportColumn{f, f, ReportColumn::Kind::Text};
        }
    }
    // -1 marks a column the result lacks, which stored() answers with null. The vector is sized
    // before the return for a closed dataset, so it has an entry for each column even then.
    m_sourceColumn.assign(size_t(m_columns.size()), -1);
    if (!m_source || !m_source->isOpen())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        m_sourceColumn[size_t(i)] = m_allColumns ? i : m_source->fieldIndex(m_columns[i].field);
}

int ReportModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The field need not be a column of the grid: for a record, whatever field the dataset has can be
// read, so a window's rules may use fields it does not show.
QVariant ReportModel::value(int row, const QString &field) const
{
    // The pending row's number is one past the last record: with 5 records (rows 0 to 4) it is row
    // 5. Its map is searched linearly because the keys of a QVariantMap are case-sensitive and
    // field names are compared here without case.
    if (m_inserting && row == sourceRows()) {
        for (auto it = m_newRow.cbegin(); it != m_newRow.cend(); ++it) {
            if (it.key().compare(field, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return {};
    }
    if (!m_source || !m_source->isOpen() || row < 0 || row >= m_source->recordCount() || !m_source->hasField(field))
        return {};
    return m_source->value(row, field);
}

int ReportModel::sourceRows() const
{
    return m_source && m_source->isOpen() ? m_source->recordCount() : 0;
}

QVariant ReportModel::stored(int row, int column) const
{
    if (!m_source || column < 0 || column >= m_columns.size())
        return {};
    if (m_inserting && row == sourceRows())
        return value(row, m_columns[column].field);
    // The index found by rebuild() spares a look-up by name for each painted cell.
    const int sc = m_sourceColumn[size_t(column)];
    if (sc < 0 || row < 0 || row >= m_source->recordCount())
        return {};
    return m_source->value(row, sc);
}

// Does nothing when the grid is read-only or a new row is already pending, so a second call keeps
// the values typed so far.
void ReportModel::startInsert(const QVariantMap &presets)
{
    if (!m_editable || m_inserting || !m_source || !m_source->isOpen())
        return;
    const int row = sourceRows();
    // The row is announced before the flag is set, because rowCount() must still give the old
    // count at this point. With 3 records, row 3 is announced and the count then goes from 3 to 4.
    beginInsertRows({}, row, row);
    m_newRow = presets;
    m_inserting = true;
    endInsertRows();
}

// Writes the pending row. True also when there is none, so false means only that the database
// refused the row and it is still in the grid.
bool ReportModel::finishInsert()
{
    if (!m_inserting)
        return true;
    const int row = sourceRows();
    // A copy, because m_newRow is cleared below and the values are needed again for the write and
    // for restoring a refused row.
    const QVariantMap values = m_newRow;
    // The dataset adds the written row itself.
    beginRemoveRows({}, row, row);
    m_inserting = false;
    m_newRow.clear();
    endRemoveRows();
    try {
        m_source->insert();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_source->setField(it.key(), it.value());
        m_source->post();
    } catch (const DbError &e) {
        // The dataset is put back first: a structural signal from it runs the reset, which would
        // wipe the row if it had been restored before. The error box comes last, when the refused
        // values are visible again.
        m_source->cancel();
        beginInsertRows({}, row, row);
        m_newRow = values;
        m_inserting = true;
        endInsertRows();
        Ports::dialogs().error(e.text());
        return false;
    }
    return true;
}

void ReportModel::cancelInsert()
{
    if (!m_inserting)
        return;
    const int row = sourceRows();
    beginRemoveRows({}, row, row);
    m_inserting = false;
    m_newRow.clear();
    endRemoveRows();
}

// Null gives an empty text for each kind, so a missing amount stays blank instead of showing as
// zero.
QString ReportModel::format(const QVariant &v, ReportColumn::Kind kind)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (kind) {
    case ReportColumn::Kind::Text:
        return v.toString();
    case ReportColumn::Kind::Date:
    case ReportColumn::Kind::DateTime: {
        const QDateTime dt = Database::parseDateTime(v);
        // A value that does not read as a date is shown as it is stored, not hidden.
        if (!dt.isValid())
            return v.toString();
        if (kind == ReportColumn::Kind::Date || dt.time() == QTime(0, 0))
            return TrFormat::date(dt.date());
        return TrFormat::dateTime(dt);
    }
    case ReportColumn::Kind::Amount:
        return TrFormat::amount(v.toDouble());
    case ReportColumn::Kind::Number:
        return TrFormat::number(v.toDouble(), 4);
    case ReportColumn::Kind::Integer:
        return QString::number(v.toLongLong());
    case ReportColumn::Kind::Flag:
        return flagValue(v) ? QStringLiteral("X") : QString();
    }
    return v.toString();
}

QVariant ReportModel::typedValue(const QVariant &v, ReportColumn::Kind kind)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (kind) {
    case ReportColumn::Kind::Text:
        return v.toString();
    case ReportColumn::Kind::Date: {
        const QDateTime dt = Database::parseDateTime(v);
        return dt.isValid() ? QVariant(dt.date()) : QVariant(v.toString());
    }
    case ReportColumn::Kind::DateTime: {
        const QDateTime dt = Database::parseDateTime(v);
        return dt.isValid() ? QVariant(dt) : QVariant(v.toString());
    }
    case ReportColumn::Kind::Amount:
    case ReportColumn::Kind::Number:
        return v.toDouble();
    case ReportColumn::Kind::Integer:
        return v.toLongLong();
    case ReportColumn::Kind::Flag:
        return flagValue(v);
    }
    return v;
}

QVariant ReportModel::typed(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    return typedValue(stored(row, column), m_columns[column].kind);
}

QString ReportModel::shown(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    return format(stored(row, column), m_columns[column].kind);
}

// A table has no child rows, hence 0 for a valid parent. The pending row adds one to the records.
int ReportModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source || !m_source->isOpen())
        return 0;
    return m_source->recordCount() + (m_inserting ? 1 : 0);
}

int ReportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ReportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shown(index.row(), index.column());
    case Qt::EditRole:
        return typed(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const ReportColumn::Kind k = m_columns[index.column()].kind;
        if (k == ReportColumn::Kind::Amount || k == ReportColumn::Kind::Number || k == ReportColumn::Kind::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    case Qt::ForegroundRole:
        // The colour rules are asked only for records; for the pending row the number would lie
        // past the end of the dataset.
        if (m_rowColour && !(m_inserting && index.row() == sourceRows())) {
            const QColor c = m_rowColour(index.row());
            if (c.isValid())
                return QBrush(c);
        }
        return {};
    case Qt::BackgroundRole:
        if (m_rowBackground && !(m_inserting && index.row() == sourceRows())) {
            const QColor c = m_rowBackground(index.row());
            if (c.isValid())
                return QBrush(c);
        }
        return {};
    default:
        return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The field name under UserRole identifies a column independently of its caption.
    if (orientation == Qt::Horizontal && role == Qt::UserRole && section >= 0 && section < m_columns.size())
        return m_columns[section].field;
    // Amounts go to a spreadsheet as numbers shown with two decimals.
    if (orientation == Qt::Horizontal && role == NumberFormatRole && section >= 0 && section < m_columns.size())
        return m_columns[section].kind == ReportColumn::Kind::Amount ? QVariant(QStringLiteral("#,##0.00")) : QVariant();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ReportColumn &c = m_columns[section];
    if (!c.caption.isEmpty())
        return c.caption;
    return m_source ? m_source->caption(c.field) : c.field;
}

// The reset makes views ask flags() again and also covers the row that disappears when editing
// ends with an insert pending.
void ReportModel::setEditable(bool editable)
{
    beginResetModel();
    m_editable = editable;
    if (!editable) {
        m_inserting = false;
        m_newRow.clear();
    }
    endResetModel();
}

QVariant ReportModel::parse(const QString &text, ReportColumn::Kind kind, bool *ok)
{
    *ok = true;
    const QString t = text.trimmed();
    // Clearing a cell is valid input: it gives null with ok true. Text is exempt and keeps an
    // empty string.
    if (kind != ReportColumn::Kind::Text && t.isEmpty())
        return {};
    switch (kind) {
    case ReportColumn::Kind::Text:
        // The untrimmed text, so typed leading and trailing blanks are kept.
        return text;
    case ReportColumn::Kind::Date:
    case ReportColumn::Kind::DateTime: {
        const QDate d = TrFormat::parseDate(t);
        *ok = d.isValid();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    }
    case ReportColumn::Kind::Amount:
    case ReportColumn::Kind::Number: {
        const double v = TrFormat::parseNumber(t, ok);
        return *ok ? QVariant(v) : QVariant();
    }
    case ReportColumn::Kind::Integer: {
        const qlonglong v = t.toLongLong(ok);
        return *ok ? QVariant(v) : QVariant();
    }
    case ReportColumn::Kind::Flag:
        // "X", "x" and "1" give 1 and other text gives 0; a flag is never refused.
        return QVariant(t.compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0 || t == u"1" ? 1 : 0);
    }
    return {};
}

Qt::ItemFlags ReportModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_editable || !index.isValid() || !m_source)
        return f;
    // Only the base table's own columns, not its key.
    const Schema::Table *t = Schema::findTable(m_source->baseTable());
    const Schema::Column *col = t ? t->column(m_columns[index.column()].field) : nullptr;
    // A field missing from the schema of the base table, such as a calculated or joined one, gets
    // no edit flag, nor does an identity column. If the base table is not in the schema, the whole
    // grid stays read-only.
    if (col && col->type != Schema::Type::Identity)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ReportModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid() || !m_source)
        return false;
    const ReportColumn &c = m_columns[index.column()];
    bool ok = false;
    // Only text needs parsing; an editor that delivers a typed value has it taken over unchanged.
    const QVariant v = value.typeId() == QMetaType::QString ? parse(value.toString(), c.kind, &ok) : value;
    if (value.typeId() != QMetaType::QString)
        ok = true;
    if (!ok)
        return false;
    // Cells of the new row only go into the map, so an incomplete row does not reach the database
    // before finishInsert().
    if (m_inserting && index.row() == sourceRows()) {
        m_newRow.insert(c.field, v);
        Q_EMIT dataChanged(index, index);
        return true;
    }
    try {
        // setField() and post() work on the dataset's current row, so it has to be moved to the
        // edited one first.
        m_source->setCurrentRow(index.row());
        m_source->setField(c.field, v);
        m_source->post();
    } catch (const DbError &e) {
        // The edit is withdrawn before the error box opens, and false tells the view that the cell
        // was not changed.
        m_source->cancel();
        Ports::dialogs().error(e.text());
        return false;
    }
    // No dataChanged here, unlike for the new row: the dataset's own signal is passed on by the
    // connection made in the constructor.
    return true;
}
