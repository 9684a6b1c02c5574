#pragma once
// Two tools of the invoice window over the permission rows of the current
// invoice: the copy of chosen fields of one row to other lines of the
// invoice, and the load of an edited spreadsheet of the invoice's rows.
// No widgets.

#include "core/xlsx/spreadsheetreader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

class Dataset;
class QObject;
class QStandardItemModel;

namespace PermissionCopy {

// The nine fields of the copy, in the window's order.
QStringList fields();
// Field -> the text shown for it; a ticked field carries its text, an
// unticked one is left out. Each target line gets a new row with the chosen
// values (dates read from their dd.MM.yyyy text; an empty text gives no
// value) and no send marks. Nothing is written when only the source line is
// ticked or the invoice has a single line. Returns the rows written.
int copy(const QHash<QString, QString> &chosen, int sourceLineId, const QList<int> &tickedLineIds, int invoiceLineCount);

} // namespace PermissionCopy

namespace PermissionSheet {

// The fifteen columns of the list and the spreadsheet, in their order:
// field and caption.
struct Column {
    QString field;
    QString caption;
};
QList<Column> columns();
// Whether a column holds a date-time.
bool isDateColumn(const QString &field);
// The list's rows as the spreadsheet gets them: dates as dates, the line
// number as a number, the rest as shown.
QStandardItemModel *exportModel(const Dataset &list, QObject *parent);

// The status a "Durum" text gives ("00", "10", "20"); empty: the status
// stays as it was.
QString statusOfText(const QString &text);

// The import stopped; nothing was written. text() names the row.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

struct Result {
    int added = 0;
    int updated = 0;
    int skipped = 0; // rows without line number, code or document number, or of a line the invoice lacks
    int deleted = 0;
};

// Loads the rows from `firstRow` until more than seven empty rows in a row:
// a row with line number, code and document number of a line of the invoice
// updates the line's row with that code and document number or adds one.
// With deleteFirst every permission row of the invoice's lines is deleted
// first. All of it in one transaction: a bad date or line number stops the
// import with the row named and leaves the rows as they were.
Result load(int invoiceId, const QList<SheetRow> &rows, bool deleteFirst);

} // namespace PermissionSheet
