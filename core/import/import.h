#pragma once
// The one import path of the program. A source (the spreadsheet reader or
// the text reader) gives rows of texts; a column map gives each column of a
// row its kind and parses it in the fixed Turkish forms; the rows are
// written by an insert-or-update on the map's key, all of them (and the
// deletion of the old list when asked) in one transaction, so a file that
// fails half-way leaves the table as it was. The result carries the
// counters and the refused rows with their row numbers for the window to
// show; a progress callback feeds the window's progress bar.
//
// An importer only declares its map:
//
//     Import::ColumnMap m;
//     m.table = "VLQ_Sepet";
//     m.columns = {Import::key("PARCAKODU"), Import::number("SEPETKG").blankAs("1"), ...};
//     Import::Result r = Import::run(db, m, Import::SheetSource(file), options, progress);
//
// Kinds: a key is compared and stored as read (trimmed when asked) and a
// row without one is skipped; several key columns make one key together (a
// row is skipped when all of them are blank); a text is stored as read (an empty cell
// empties the column; a value longer than the column refuses the row); a number is read in the Turkish form ("1.250,5",
// "18,5", "7"); a date by the shared date reader (15.03.2024, 15/03/2024,
// 15-03-2024); a flag stores "X" for any non-blank cell and an empty text
// otherwise. Numbers and dates that cannot be read, and blank numbers, do
// what the column says (keep the stored value, store NULL, refuse the row
// or stop the import).

#include "core/db/database.h"
#include "core/xlsx/spreadsheetreader.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace Import {

enum class Kind { Key, Text, Number, Date, Flag };

// What a number or date cell that cannot be read does.
enum class OnInvalid {
    KeepStored, // the column is not written (a new row gets the table's default)
    SetNull,    // the column is set to NULL
    RefuseRow,  // the row is not written and is listed in the result
    StopImport  // the import stops and nothing is changed
};

struct Column {
    QString field;       // the table's column
    Kind kind = Kind::Text;
    int source = -1;     // 0-based cell of the row; -1: the cell after the previous column's
    bool trim = false;   // keys and texts: blanks around the value removed
    bool blankKeeps = false; // dates: a blank cell keeps the stored value instead of emptying it
    OnInvalid onInvalid = OnInvalid::KeepStored;
    // Numbers: the text a blank cell is read as; null: a blank cell keeps
    // the stored value.
    QString blank;
    // Texts and keys: applied to the cell's text before it is stored.
    std::function<QString(const QString &)> transform;
    QString label;       // the column's name in messages; empty: the field
    // Keys and texts: the most characters the column holds; a longer value
    // refuses its row. 0: the size the schema declares for the table's column
    // (none when the table or column is not declared there).
    int maxLength = 0;

    Column &at(int cell) { source = cell; return *this; }
    Column &named(const QString &caption) { label = caption; return *this; }
    Column &trimmed() { trim = true; return *this; }
    Column &invalid(OnInvalid what) { onInvalid = what; return *this; }
    Column &blankAs(const QString &text) { blank = text; return *this; }
    Column &keepWhenBlank() { blankKeeps = true; return *this; }
    Column &with(std::function<QString(const QString &)> f) { transform = std::move(f); return *this; }
};

inline Column key(const QString &field) { return Column{field, Kind::Key}; }
inline Column text(const QString &field) { return Column{field, Kind::Text}; }
inline Column number(const QString &field) { return Column{field, Kind::Number}; }
inline Column date(const QString &field) { return Column{field, Kind::Date}; }
inline Column flag(const QString &field) { return Column{field, Kind::Flag}; }

// A value every written row carries that does not come from the file (an
// upload id and the like).
struct Stamp {
    enum class When {
        Always,     // on insert and on update
        OnInsert,   // only new rows
        WhenEmpty   // new rows, and stored rows whose value is NULL or empty
    };
    QString field;
    QVariant value;
    When when = When::Always;
};

struct ColumnMap {
    QString table;
    QList<Column> columns; // one Kind::Key, or several that make one key together
    QList<Stamp> stamps;
    // For a key that is not unique in the table: the identity column whose
    // smallest value picks the row an update changes (the first row with the
    // key). Empty: the key is unique.
    QString firstBy;
    bool insertMissing = true; // false: keys not in the table are skipped
    // Rows to import; the others are skipped. Empty: every row.
    std::function<bool(const SheetRow &)> accept;
    // A warning about a written row, listed in the result (empty: none).
    std::function<QString(const SheetRow &, const QString &key)> note;
};

struct Options {
    int firstRow = 1;      // rows before it are not read (a header row)
    int emptyRunLimit = 0; // stop after this many empty rows in a row; 0: never stop
    bool deleteFirst = false; // delete every row of the table first, in the same transaction
    int progressEvery = 500;  // rows between two progress calls
};

struct RowMessage {
    int row = 0;  // the row's number in the file (line or sheet row)
    QString text;
};

struct Result {
    int added = 0;
    int updated = 0;
    int skipped = 0;     // rows without a key, not accepted, or not in the table for an update-only map
    int emptyRows = 0;
    int deleted = 0;     // rows deleted before the import
    QList<RowMessage> refused; // rows not written
    QList<RowMessage> notes;   // written rows with a warning
};

struct Progress {
    int rows = 0;      // rows read so far
    qint64 done = 0;   // how far the source is, in the units of total
    qint64 total = 0;  // 0 when the source cannot tell
};
using ProgressFn = std::function<void(const Progress &)>;

// The import stopped; nothing was changed. text() names the row where it can.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

class Source {
public:
    virtual ~Source() = default;
    // Calls sink for every row from firstRow on, in order, until it returns
    // false or the source ends. Errors of the file are raised as exceptions.
    virtual void read(int firstRow, const std::function<bool(const SheetRow &)> &sink) = 0;
    virtual qint64 done() const { return 0; }
    virtual qint64 total() const { return 0; }
};

// A ";"-separated (or other) text file; each line is one row. A file that
// is not text (see TextReader::read) stops the import.
class TextSource : public Source {
public:
    // terminated: only fields closed by the separator count (see TextReader::split).
    explicit TextSource(QString file, QChar separator = u';', bool terminated = false)
        : m_file(std::move(file)), m_sep(separator), m_terminated(terminated) {}
    // For a format whose first line is a header: the import stops unless
    // check accepts the first line's fields; expected names the header in
    // the message.
    TextSource &header(std::function<bool(const QStringList &fields)> check, QString expected)
    {
        m_header = std::move(check);
        m_expected = std::move(expected);
        return *this;
    }
    void read(int firstRow, const std::function<bool(const SheetRow &)> &sink) override;
    qint64 done() const override { return m_done; }
    qint64 total() const override { return m_total; }

private:
    QString m_file;
    QChar m_sep;
    bool m_terminated;
    std::function<bool(const QStringList &)> m_header;
    QString m_expected;
    qint64 m_done = 0, m_total = 0;
};

// The first sheet (or the given one) of an .xlsx or .xls file.
class SheetSource : public Source {
public:
    explicit SheetSource(QString file, int sheetIndex = 0) : m_file(std::move(file)), m_sheet(sheetIndex) {}
    void read(int firstRow, const std::function<bool(const SheetRow &)> &sink) override;

private:
    QString m_file;
    int m_sheet;
};

// Rows held in memory (tests, and imports that build their rows themselves).
class RowsSource : public Source {
public:
    explicit RowsSource(QList<SheetRow> rows) : m_rows(std::move(rows)) {}
    void read(int firstRow, const std::function<bool(const SheetRow &)> &sink) override;

private:
    QList<SheetRow> m_rows;
};

// Parses and writes every row. Raises ImportError (after rolling back) when
// the file cannot be read, a column stops the import or the database
// refuses a row. Joins the caller's transaction when one is open.
Result run(Database &db, const ColumnMap &map, Source &source, const Options &options = {},
           const ProgressFn &progress = {});

// The refused rows and the notes as lines "Satır N: text", for a message.
QString describe(const QList<RowMessage> &messages, int maxLines = 20);
}
