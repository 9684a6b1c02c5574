/*
 * Runs a statement, holds its rows in memory and serves them as a Qt table model with a current
 * row. open() replaces the rows and resets what is cached about them; storedValue() then fills
 * calculated columns and parses date texts when a cell is first read. Code that touches m_rows
 * directly has to call the ensure functions itself, as edit() does, or cope with unparsed text, as
 * data() does. Edits live in m_editBuffer and reach m_rows only through post(), after the database
 * has accepted them. The per-row flags in m_calcReady and m_datesReady are matched to m_rows by
 * position, so adding or erasing a row must treat them alike.
 */
#include "core/dataset.h"

#include "core/turkish.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace {
// QString::toUpper() ignores the locale, so "id" becomes "ID" under a Turkish locale too and not a
// dotted capital.
QString keyOf(const QString &column) { return column.toUpper(); }

// A grid's date-time as the Turkish forms write it ("dd.MM.yyyy" for a
// midnight, else "dd.MM.yyyy HH:mm:ss"), digit by digit: the grid asks for
// every row it shows, and the pattern formatter reads its pattern again for
// every value. The year is one of 1-9999.
QString turkishDateTimeDigits(QDate d, QTime t)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // The separators are already in place; only digit pairs are overwritten.
    char16_t b[] = u"00.00.0000 00:00:00";
    const auto two = [&b](int at, int v) {
        b[at] = char16_t(u'0' + v / 10);
        b[at + 1] = char16_t(u'0' + v % 10);
    };
    two(0, day);
    two(3, m);
    // The year goes in as two pairs: 2024 gives 20 and 24, 987 gives 09 and 87.
    two(6, y / 100);
    two(8, y % 100);
    // Only an exact midnight is cut to the ten characters of the date; half a second past it still
    // prints 00:00:00.
    if (t == QTime(0, 0))
        return QString(reinterpret_cast<const QChar *>(b), 10);
    two(11, t.hour());
    two(14, t.minute());
    two(17, t.second());
    return QString(reinterpret_cast<const QChar *>(b), 19);
}

// A date-time's Turkish form; years outside 1-9999 go to the formatter.
QString gridDateTimeText(const QDateTime &dt)
{
    const QDate d = dt.date();
    // Four digit positions hold no other year: 10000 / 100 is 100, which two() would turn into a
    // character beyond '9'.
    if (d.year() < 1 || d.year() > 9999)
        return dt.time() == QTime(0, 0) ? TrFormat::date(d) : TrFormat::dateTime(dt);
    return turkishDateTimeDigits(d, dt.time());
}

// A day on which every local time is one moment: its start, middle and end
// are valid and have one offset from UTC (no change to or from summer time).
bool steadyLocalDay(QDate d)
{
    int offset = 0;
    bool first = true;
    for (const QTime t : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59, 999)}) {
        const QDateTime dt(d, t);
        // A local time skipped by a clock change may come back invalid or moved to another time,
        // so day and time are compared as well as validity. The first probe has no offset to
        // compare with and only supplies it.
        if (!dt.isValid() || dt.date() != d || dt.time() != t || (!first && dt.offsetFromUtc() != offset))
            return false;
        offset = dt.offsetFromUtc();
        first = false;
    }
    return true;
}
} // namespace

Dataset::Dataset(Database &db, const QString &name, const QString &sql, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_name(name), m_sql(sql)
{
}

Dataset::~Dataset() = default;

// Parameters, declared columns and captions survive the change, so the new statement must still
// deliver the declared columns.
void Dataset::setSql(const QString &sql)
{
    close();
    m_sql = sql;
}

// Names are kept without the colon, so ":Id" and "Id" fill the same entry; open() puts the colon
// back when it searches the statement.
void Dataset::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.startsWith(u':') ? name.mid(1) : name, value);
}

// post() and remove() throw while either name is empty; reading needs neither.
void Dataset::setBaseTable(const QString &table, const QString &keyColumn)
{
    m_baseTable = table;
    m_key = keyColumn;
}

void Dataset::setCaptions(const QHash<QString, QString> &captions)
{
    m_captions.clear();
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        m_captions.insert(keyOf(it.key()), it.value());
}

void Dataset::setDisplay(const QHash<QString, Display> &display)
{
    m_display.clear();
    for (auto it = display.cbegin(); it != display.cend(); ++it)
        m_display.insert(keyOf(it.key()), it.value());
    refreshDisplay();
}

// Resolves the forms to one entry per column position, so data() needs no name look-up for each
// cell. It has to run again whenever m_columns or m_display changes.
void Dataset::refreshDisplay()
{
    m_displayOf.assign(size_t(m_columns.size()), Display::Plain);
    for (qsizetype i = 0; i < m_columns.size() && !m_display.isEmpty(); ++i)
        m_displayOf[size_t(i)] = m_display.value(keyOf(m_columns[i]), Display::Plain);
}

QString Dataset::caption(const QString &column) const
{
    return m_captions.value(keyOf(column), column);
}

// The provider's columns are added to the column list in open(), so it has to be set before
// opening.
void Dataset::setCalcProvider(std::shared_ptr<CalcProvider> provider)
{
    m_calc = std::move(provider);
}

// The steps that can fail, running the statements and checking the declared columns, come before
// the model reset begins. A throw therefore leaves the dataset closed and not half filled.
void Dataset::open(const QVariantList &positional)
{
    close();
    m_positional = positional;
    // Runs only while no columns are declared and the statement differs from the design one. When
    // both are the same, the result itself supplies the names further down.
    if (m_declared.isEmpty() && !m_designSql.isEmpty() && m_designSql != m_sql) {
        // Learn the declared columns from the design-time statement without
        // fetching rows; every parameter it names is bound as NULL, also one
        // that the caller never set because it replaced the statement.
        QString probe = m_designSql;
        // "SELECT Id FROM T" becomes "SELECT TOP 0 Id FROM T"; 7 is the length of "SELECT " with
        // its space. A statement that starts otherwise runs unchanged, and only its column names
        // are used.
        if (probe.startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive))
            probe = QStringLiteral("SELECT TOP 0 ") + probe.mid(7);
        QVariantMap used;
        static const QRegularExpression named(QStringLiteral(R"(:([A-Za-z_][A-Za-z0-9_]*))"));
        for (auto m = named.globalMatch(probe); m.hasNext();)
            used.insert(m.next().captured(1), QVariant());
        const QSqlRecord rec = m_db.exec(probe, Binds(used)).record();
        for (int i = 0; i < rec.count(); ++i)
            m_declared << rec.fieldName(i);
    }
    // Bind only the parameters the statement names, so a dataset can keep
    // values for a statement that a caller replaced.
    QVariantMap binds;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        if (m_sql.contains(u':' + it.key(), Qt::CaseInsensitive))
            binds.insert(it.key(), it.value());
    }
    Binds b(binds);
    b.list = positional;
    const int spare = m_calc ? int(m_calc->fields().size()) : 0;
    // The embedded database is read straight from its library; its date-time
    // columns stay texts until a row is read (see ensureDates).
    Database::Result result = m_db.readAll(m_sql, b, spare, m_timeout, true);
    QStringList columns = std::move(result.columns);
    std::vector<QVariantList> rows = std::move(result.rows);
    std::vector<char> dateTexts = std::move(result.dateTexts);
    // With no flagged column the list is emptied, which leaves m_datesReady empty too and makes
    // ensureDates() return at once.
    if (std::find(dateTexts.begin(), dateTexts.end(), 1) == dateTexts.end())
        dateTexts.clear();
    // Each column's key is made once: it finds the column, and the name as
    // the result spells it finds the same column below.
    QStringList keys;
    keys.reserve(columns.size());
    QHash<QString, int> index;
    index.reserve(columns.size());
    // Of columns with the same name the first wins: for Id, Name, ID both spellings lead to column
    // 0. The third is reachable by its index only.
    for (int i = 0; i < columns.size(); ++i) {
        keys << keyOf(columns[i]);
        if (!index.contains(keys.back()))
            index.insert(keys.back(), i);
    }
    for (const QString &d : m_declared) {
        if (!index.contains(keyOf(d)))
            throw DbError(QStringLiteral("%1: %2 alanı bulunamadı").arg(m_name, d));
    }
    // The statement is the design one, so its own columns become the declared ones and later
    // statements are checked against them.
    if (m_declared.isEmpty() && !m_designSql.isEmpty() && m_designSql == m_sql)
        m_declared = columns;
    const int n = int(columns.size());

    beginResetModel();
    m_columns = columns;
    m_dataColumns = n;
    m_index = index;
    if (m_calc) {
        // Calculated columns follow the data columns: with 3 data columns, two fields get indexes
        // 3 and 4. insert() replaces an existing entry, so a calculated field takes over the name
        // of a data column spelled alike.
        for (const QString &c : m_calc->fields()) {
            keys << keyOf(c);
            m_index.insert(keys.back(), int(m_columns.size()));
            m_columns << c;
        }
    }
    // Names as the result spells them find their column without upper-casing.
    m_exact.clear();
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_exact.insert(m_columns[i], m_index.value(keys[i]));
    refreshDisplay();
    // A row gets its calculated columns' slots when they are first filled.
    m_rows = std::move(rows);
    m_state = State::Browse;
    // An empty result has no current row (-1) and is at both its beginning and its end.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_calcReady.assign(m_rows.size(), 0);
    m_calcBlock = CalcBlock;
    m_dateTexts = std::move(dateTexts);
    m_datesReady.assign(m_dateTexts.empty() ? 0 : m_rows.size(), 0);
    m_lastDates.clear();
    m_steadyDays.clear();
    endResetModel();
    // Sent after the reset has ended, so that a receiver can read the new rows.
    Q_EMIT currentRowChanged(m_current);
}

// Fills rows fromRow up to but not including toRow, skipping those flagged as ready. A row to be
// computed again must have its flag cleared first, as post() does.
void Dataset::computeCalculated(int fromRow, int toRow)
{
    if (!m_calc || m_columns.size() == m_dataColumns || fromRow >= toRow)
        return;
    // Set before prepare(), which reads the range through calcFromRow() and calcToRow().
    m_calcFrom = fromRow;
    m_calcTo = toRow;
    // While the flag is set ensureCalculated() does nothing, so a provider that reads a calculated
    // column cannot start another block from within this one. The destructor puts the earlier
    // value back even when the provider throws.
    const bool wasComputing = std::exchange(m_computing, true);
    struct Restore {
        bool &flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{m_computing, wasComputing};
    m_calc->prepare(*this);
    const int count = int(m_columns.size()) - m_dataColumns;
    // One list of slots for every row, emptied before each.
    QVariantList values;
    for (int r = fromRow; r < toRow; ++r) {
        if (size_t(r) < m_calcReady.size() && m_calcReady[size_t(r)])
            continue; // filled by an earlier block
        values.resize(count);
        // resize() keeps what the previous row left, and compute() is promised null slots.
        for (QVariant &v : values)
            v = QVariant();
        m_calc->compute(*this, r, values);
        QVariantList &row = m_rows[size_t(r)];
        // A fetched row can be as short as its data columns; it is widened here, before the
        // calculated slots are written.
        if (row.size() < m_columns.size())
            row.resize(m_columns.size());
        for (int i = 0; i < count && i < values.size(); ++i)
            row[m_dataColumns + i] = std::move(values[i]);
        // Flagged only once filled: if compute() throws, the row stays open and the next read
        // tries again.
        if (size_t(r) < m_calcReady.size())
            m_calcReady[size_t(r)] = 1;
    }
}

void Dataset::ensureCalculated(int row) const
{
    // A provider reads only data columns; a read of a calculated column
    // while one block is being computed gets what is there.
    if (m_computing || size_t(row) >= m_calcReady.size() || m_calcReady[size_t(row)])
        return;
    // Reading is const for callers and views, but the first read fills the cache in place.
    auto *self = const_cast<Dataset *>(this);
    const int size = m_calcBlock;
    // Doubles before computing: 100, 200, 400 and so on. The limit keeps the doubling well inside
    // the range of int.
    self->m_calcBlock = size < (1 << 24) ? size * 2 : size;
    // The block reaches a little back, for a reader that goes upwards; rows
    // already filled are left as they are (a reader of every row would
    // otherwise have half the list computed twice), those at either end not
    // even looked up.
    int from = std::max(0, std::min(row - size / 4, recordCount() - size));
    int to = std::min(recordCount(), from + size);
    // Both trims stop at the requested row, which is known to be unfilled, so it stays in the
    // range.
    while (from < row && m_calcReady[size_t(from)])
        ++from;
    while (to > row + 1 && m_calcReady[size_t(to - 1)])
        --to;
    self->computeCalculated(from, to);
}

void Dataset::ensureDates(int row) const
{
    // A negative row becomes a huge size_t and so fails the bounds test too.
    if (size_t(row) >= m_datesReady.size() || m_datesReady[size_t(row)])
        return;
    auto *self = const_cast<Dataset *>(this);
    self->m_datesReady[size_t(row)] = 1;
    QVariantList &r = self->m_rows[size_t(row)];
    self->m_lastDates.resize(m_dateTexts.size());
    for (size_t c = 0; c < m_dateTexts.size() && qsizetype(c) < r.size(); ++c) {
        QVariant &v = r[qsizetype(c)];
        if (!m_dateTexts[c] || v.isNull() || v.typeId() != QMetaType::QString)
            continue;
        // As the database's read makes them: a text that is no date-time
        // stays a text. Neighbouring rows often hold the same one.
        const QString &text = *static_cast<const QString *>(v.constData());
        auto &[lastText, lastValue] = self->m_lastDates[c];
        // An invalid lastValue marks a slot not used yet; without that test an empty text would
        // equal the slot's initial empty lastText and take its invalid value.
        if (!lastValue.isValid() || text != lastText) {
            const QDateTime dt = Database::parseDateTime(v);
            lastText = text;
            // A text that does not parse is remembered as itself, so repeats of it are not parsed
            // again either.
            lastValue = dt.isValid() ? QVariant(dt) : v;
        }
        // This has to come last, because text refers to the string held inside v.
        v = lastValue;
    }
}

// An invalid return sends data() the longer way, through the parsed value.
QVariant Dataset::shownFromText(const QVariant &v) const
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return {};
    QDate d;
    QTime t;
    if (!Database::storedDateTimeParts(*static_cast<const QString *>(v.constData()), &d, &t))
        return {};
    const qint64 day = d.toJulianDay();
    // The three probes of steadyLocalDay() run once per calendar day after an open, however many
    // rows share that day.
    auto steady = m_steadyDays.constFind(day);
    if (steady == m_steadyDays.cend())
        steady = m_steadyDays.insert(day, steadyLocalDay(d));
    // On such a day the parsed date-time has the text's day and time.
    return *steady ? QVariant(turkishDateTimeDigits(d, t)) : QVariant();
}

// Drops the rows and any unposted edit but keeps statement, parameters and positional values,
// which refresh() needs to open again. Closing twice does no second model reset.
void Dataset::close()
{
    if (m_state == State::Inactive)
        return;
    beginResetModel();
    m_state = State::Inactive;
    m_rows.clear();
    m_calcReady.clear();
    m_dateTexts.clear();
    m_datesReady.clear();
    m_columns.clear();
    m_index.clear();
    m_exact.clear();
    m_dataColumns = 0;
    m_current = -1;
    m_eof = m_bof = true;
    m_editBuffer.clear();
    m_original.clear();
    endResetModel();
}

void Dataset::refresh()
{
    // The key has to be read before open() discards the rows.
    QVariant key;
    if (isOpen() && !m_key.isEmpty() && m_current >= 0 && hasField(m_key))
        key = field(m_key);
    const int row = m_current;
    open(m_positional);
    if (key.isValid() && locate(m_key, key))
        return;
    // When the key is gone the cursor goes to its old row number. If that is past the new end, it
    // stays on row 0, where open() put it.
    if (row >= 0 && row < recordCount())
        setCurrentRow(row);
}

void Dataset::requireOpen() const
{
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("%1: veri kümesi kapalı").arg(m_name));
}

void Dataset::requireBrowse() const
{
    requireOpen();
    if (m_state != State::Browse)
        throw DbError(QStringLiteral("%1: veri kümesi düzenleme kipinde").arg(m_name));
}

// Out-of-range rows are clamped to the nearest end. A call clears both end marks even if the row
// stays the same, but the signal is sent only for a real move.
void Dataset::setCurrentRow(int row)
{
    if (m_rows.empty()) {
        m_current = -1;
        m_eof = m_bof = true;
        return;
    }
    row = std::clamp(row, 0, recordCount() - 1);
    m_bof = m_eof = false;
    if (row != m_current) {
        m_current = row;
        Q_EMIT currentRowChanged(row);
    }
}

void Dataset::first()
{
    setCurrentRow(0);
    // Set after the move, because setCurrentRow() clears it.
    m_bof = true;
    m_eof = m_rows.empty();
}

void Dataset::last()
{
    setCurrentRow(recordCount() - 1);
    m_eof = m_rows.empty();
}

// The end is reached by stepping past the last row, not by standing on it. With 3 rows two calls
// go from row 0 to row 2, and the third stays there and sets eof, so a loop until eof() handles
// the last row too.
void Dataset::next()
{
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    setCurrentRow(m_current + 1);
}

void Dataset::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    setCurrentRow(m_current - 1);
}

// Searches from the top; a calculated column is computed block by block on the way. When nothing
// matches, the current row stays where it was.
bool Dataset::locate(const QString &column, const QVariant &value)
{
    const int c = fieldIndex(column);
    if (c < 0)
        return false;
    for (int r = 0; r < recordCount(); ++r) {
        const QVariant v = storedValue(r, c);
        // The text comparison lets a number 5 match the text "5". Nulls are kept out of it, as
        // their text is empty and would match an empty string.
        if (v == value || (!v.isNull() && !value.isNull() && v.toString() == value.toString())) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

// Tries the spelling of the result first and folds the name to upper case only when that misses;
// -1 means no such column.
int Dataset::fieldIndex(const QString &column) const
{
    const auto exact = m_exact.constFind(column);
    if (exact != m_exact.cend())
        return *exact;
    return m_index.value(keyOf(column), -1);
}

QVariant Dataset::storedValue(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_columns.size())
        return {};
    if (column >= m_dataColumns)
        ensureCalculated(row);
    else if (size_t(column) < m_dateTexts.size() && m_dateTexts[size_t(column)])
        ensureDates(row);
    // Taken after the two calls above, which may widen the row or replace its values. A calculated
    // slot that does not exist yet reads as null.
    const QVariantList &r = m_rows[size_t(row)];
    return column < r.size() ? r[column] : QVariant();
}

QVariant Dataset::field(const QString &column) const
{
    const int c = fieldIndex(column);
    if (c < 0) {
        // A closed dataset has no columns, so a name gives null there; in an open one an unknown
        // name is an error.
        if (m_state == State::Inactive)
            return {};
        throw DbError(QStringLiteral("%1: %2 alanı bulunamadı").arg(m_name, column));
    }
    if (m_state == State::Edit || m_state == State::Insert)
        return m_editBuffer.value(c);
    return storedValue(m_current, c);
}

// Reads the stored rows even during an edit, so unposted changes do not show here. An unknown
// column gives null, where field() would throw.
QVariant Dataset::value(int row, const QString &column) const
{
    return storedValue(row, fieldIndex(column));
}

QVariant Dataset::value(int row, int column) const
{
    return storedValue(row, column);
}

int Dataset::wholeNumber(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong) {
        const qlonglong n = *static_cast<const qlonglong *>(v.constData());
        // A number outside the range of int is left to toInt() below.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    }
    return v.toInt();
}

bool Dataset::isTrue(const QVariant &v)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong() != 0;
    case QMetaType::Bool:
        return v.toBool();
    default:
        break;
    }
    // Other types are judged by their text: a double 0.0 prints as "0" and is false, while the
    // text "0.0" is true.
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == u"0" || s == u"false");
}

bool Dataset::boolean(const QString &column) const
{
    return isTrue(field(column));
}

void Dataset::edit()
{
    requireBrowse();
    if (m_current < 0)
        throw DbError(QStringLiteral("%1: düzenlenecek kayıt yok").arg(m_name));
    // The row is copied straight from m_rows, past storedValue(), so its calculated columns and
    // dates have to be filled first.
    ensureCalculated(m_current);
    ensureDates(m_current);
    m_editBuffer = m_rows[size_t(m_current)];
    m_editBuffer.resize(m_columns.size());
    // The untouched copy is what post() compares with to find the changed columns and the old key.
    m_original = m_editBuffer;
    m_state = State::Edit;
}

// The new record exists only in the buffer and the current row does not move, so cancel() has
// nothing to undo in m_rows.
void Dataset::insert()
{
    requireBrowse();
    m_editBuffer.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        m_editBuffer << QVariant();
    m_original = m_editBuffer;
    m_state = State::Insert;
}

// Setting a field while browsing starts an edit of the current row by itself.
void Dataset::setField(const QString &column, const QVariant &value)
{
    if (m_state == State::Browse)
        edit();
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("%1: veri kümesi kapalı").arg(m_name));
    const int c = fieldIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("%1: %2 alanı bulunamadı").arg(m_name, column));
    m_editBuffer[c] = value;
}

// The database is written first and the row in memory after it. If the statement throws, state and
// buffer are kept, and the caller can post again or cancel.
void Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_baseTable.isEmpty() || m_key.isEmpty())
        throw DbError(QStringLiteral("%1: güncellenecek tablo tanımlı değil").arg(m_name));
    const int keyCol = fieldIndex(m_key);
    // A key the user types (a code) is written like any other column; an
    // identity key is left to the database.
    const bool typedKey = keyCol >= 0
        && (m_state == State::Insert ? !m_editBuffer[keyCol].isNull() : m_editBuffer[keyCol] != m_original[keyCol]);
    QStringList names;
    QVariantList values;
    // Calculated columns lie beyond m_dataColumns and are never written to the table.
    for (int c = 0; c < m_dataColumns; ++c) {
        if (c == keyCol && !typedKey)
            continue;
        // An insert names only the columns that have a value, which leaves the others to the
        // defaults of the table. An edit names only those that differ from the original.
        const bool changed = m_state == State::Insert ? !m_editBuffer[c].isNull()
                                                      : m_editBuffer[c] != m_original[c];
        if (changed) {
            names << m_columns[c];
            values << m_editBuffer[c];
        }
    }
    if (m_state == State::Insert) {
        QString sql;
        // With nothing set there is no column list to write, and an INSERT with empty parentheses
        // is not valid.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_baseTable);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_baseTable, names.join(u','), marks.join(u','));
        }
        const qint64 id = m_db.insert(sql, Binds(values));
        if (keyCol >= 0 && !typedKey)
            m_editBuffer[keyCol] = id;
        // The new row goes to the end of the list, whatever order the statement sorts by, until
        // the next refresh().
        const int row = recordCount();
        beginInsertRows({}, row, row);
        m_rows.push_back(m_editBuffer);
        m_calcReady.push_back(0);
        if (!m_dateTexts.empty())
            m_datesReady.push_back(1); // the values as set
        endInsertRows();
        m_state = State::Browse;
        computeCalculated(row, row + 1);
        setCurrentRow(row);
    } else {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : names)
                sets << n + QStringLiteral(" = ?");
            // The original key goes last, matching the final mark in WHERE. Changing Id from 5 to
            // 8 gives "SET Id = ? WHERE Id = ?" with the values 8 and 5.
            values << m_original.value(keyCol);
            const int changed = m_db.execute(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_baseTable, sets.join(u','), m_key), Binds(values));
            // No row with that key any more: another user deleted it or changed
            // its key. The edit stays in the buffer and the user is told.
            if (changed == 0)
                throw DbError(QStringLiteral("HATA: Kayıt kaydedilemedi. Kayıt başka bir kullanıcı tarafından silinmiş "
                                             "ya da anahtarı değiştirilmiş (%1 = %2).\nListeyi yenileyip değişikliği "
                                             "yeniden yapınız.")
                                  .arg(m_key, m_original.value(keyCol).toString()));
        }
        m_rows[size_t(m_current)] = m_editBuffer;
        m_state = State::Browse;
        if (size_t(m_current) < m_calcReady.size())
            m_calcReady[size_t(m_current)] = 0; // computed again from the posted values
        computeCalculated(m_current, m_current + 1);
        // The whole row is reported, since calculated columns may have changed along with the
        // edited ones.
        Q_EMIT dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    }
    m_editBuffer.clear();
    m_original.clear();
}

void Dataset::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_editBuffer.clear();
    m_original.clear();
}

// The row leaves the database first, so a throw there leaves the list as it was.
void Dataset::remove()
{
    requireBrowse();
    if (m_current < 0)
        return;
    if (m_baseTable.isEmpty() || m_key.isEmpty())
        throw DbError(QStringLiteral("%1: güncellenecek tablo tanımlı değil").arg(m_name));
    m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_baseTable, m_key), Binds{field(m_key)});
    const int row = m_current;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    // The flags go at the same position as the row; otherwise those of the later rows would
    // describe their neighbours.
    if (size_t(row) < m_calcReady.size())
        m_calcReady.erase(m_calcReady.begin() + row);
    if (size_t(row) < m_datesReady.size())
        m_datesReady.erase(m_datesReady.begin() + row);
    endRemoveRows();
    // The row that moves up has the same number but is another record; -1 makes setCurrentRow()
    // see a move and send its signal. Removing row 2 of 3 selects row 1.
    m_current = -1;
    setCurrentRow(std::min(row, recordCount() - 1));
}

// A table has no child rows, so a valid parent gives 0, as the Qt model rules require.
int Dataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int row = index.row(), column = index.column();
    // A date-time column not read yet is shown from its stored text.
    if (role == Qt::DisplayRole && column < m_dataColumns && size_t(column) < m_displayOf.size()
        && m_displayOf[size_t(column)] == Display::DateTime && row >= 0 && row < recordCount()) {
        // Read directly from the row, since storedValue() would parse all the date texts of the
        // row just to show one.
        const QVariantList &r = m_rows[size_t(row)];
        if (column < r.size()) {
            if (QVariant shown = shownFromText(r[column]); shown.isValid())
                return shown;
        }
    }
    const QVariant v = storedValue(row, column);
    // An editor or other EditRole reader gets the stored value; only the display is formatted.
    if (role != Qt::DisplayRole || v.isNull() || size_t(index.column()) >= m_displayOf.size())
        return v;
    switch (m_displayOf[size_t(index.column())]) {
    case Display::DateTime: {
        // Reached when the text shortcut does not apply: the value is already a date-time, or its
        // day has a clock change. What does not parse is shown as it is.
        const QDateTime dt = Database::parseDateTime(v);
        if (!dt.isValid())
            return v;
        return gridDateTimeText(dt);
    }
    case Display::Amount:
        return TrFormat::amount(v.toDouble());
    case Display::Plain:
        break;
    }
    return v;
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_columns.size())
        return {};
    return caption(m_columns[section]);
}

QVariant Dataset::fieldAt(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    // As in field(), the buffer hides the stored row during an edit or insert.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_editBuffer.value(column);
    return storedValue(m_current, column);
}
