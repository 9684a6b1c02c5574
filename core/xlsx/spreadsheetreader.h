#pragma once
// Reads the rows of a spreadsheet for the imports: .xlsx (zip with its XML
// parts) and the older .xls. Each cell comes back as the text a user sees on
// a Turkish desktop: numbers with a decimal comma, dates as dd.MM.yyyy
// (with the time when the cell's format shows one), shared and inline
// strings as they are. A file that cannot be read raises SpreadsheetError
// with a clear message.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QIODevice;

class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

struct SheetRow {
    int number = 0;     // 1-based row number in the sheet
    QStringList cells;  // column A first; trailing empty cells may be missing
    bool isEmpty() const;
};

namespace SpreadsheetReader {
// Limits that keep a crafted file from taking the memory of the machine: the
// size of a part of an .xlsx file once inflated (the sheet is streamed, the
// other parts are held while reading), the length of a cell's text (the most
// Excel allows), the number of cells that rows() collects.
constexpr qint64 MaxSheetBytes = qint64(1) << 30;
constexpr qint64 MaxPartBytes = qint64(128) << 20;
constexpr int MaxCellLength = 32767;
constexpr qint64 MaxCollectedCells = qint64(8) << 20;
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// Calls onRow for every row from firstRow on, empty rows included, until it
// returns false or the sheet ends. sheetIndex counts from 0.
void read(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex = 0);
// The rows from firstRow until emptyRunLimit empty rows in a row or the
// sheet's end; the empty rows of the final run are left out. More than
// MaxCollectedCells cells in all is an error.
QList<SheetRow> rows(const QString &file, int firstRow = 2, int emptyRunLimit = 8, int sheetIndex = 0);
// The older .xls format is read in a child process (the helper program
// valdrest-xls beside the program), so that a crafted file cannot reach the
// program's memory; whatever makes the child fail or end early is reported
// as "Dosya geçerli bir .xls dosyası değil.". Longest a child may take:
constexpr int XlsTimeoutMs = 120000;
// The helper's side: reads the .xls file in this process and writes its
// rows (or the error) to out in the form read() takes them back.
void writeXlsRows(const QString &file, int firstRow, int sheetIndex, QIODevice &out);
// Reads an .xls file in this process (the helper's work).
void readXlsHere(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex);
// The text a cell shows for a number, given whether its format is a date
// format and whether it shows a time (1900 or 1904 date system). A number
// outside the dates Excel knows (up to 31.12.9999) shows as a number.
QString numberText(double value, bool dateFormat, bool timeFormat, bool date1904 = false);
// Whether a number format code shows a date and whether it shows a time.
void classifyFormat(const QString &code, bool &isDate, bool &hasTime);
}
