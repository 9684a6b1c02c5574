#pragma once
// Spreadsheet export: grids, datasets, an invoice with its lines and empty
// import templates, written as an .xlsx file and opened with the desktop's
// program for it (the Opener port).
//
// Cells keep their type: texts stay texts (codes keep their leading zeros),
// numbers are numbers, dates are dates. The type of a dataset's column is the
// one its schema declaration gives (whatever form the driver hands the value
// in: SQLite gives dates as text and Booleans as integers); columns the
// schema does not declare go by their values' types. A range set in Bold is written bold;
// the columns of the AutoFit range get widths computed from their content.
// Without a Folder the workbook is saved under a temporary name. Large
// grids are written in constant-memory mode.

#include <QString>
#include <QVariant>
#include <stdexcept>

class QAbstractItemModel;
class QTableView;

struct TAutoFit {
    QString Baslangic; // first cell of the range, e.g. "A1"
    QString Bitis;     // last cell, e.g. "F1"
};

struct TExcel {
    QString WorkSheetsName; // "sayfa1" when empty
    QString Folder;         // file name to save as; a temporary file when empty
    TAutoFit AutoFit;
    QString Bold;           // a cell range such as "A1:F1"; nothing when empty
};

// A workbook that could not be written; text() is the message the user sees.
class ExcelHatasi : public std::runtime_error {
public:
    explicit ExcelHatasi(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A grid's column may name the number format its numbers are written with
// (an amount's "#,##0.00") as its header's data in this role; without one a
// number is written as it is.
constexpr int NumberFormatRole = Qt::UserRole + 1;

// Each routine returns the saved file's name after handing it to the Opener.
// Row 1: the captions of the grid's visible columns; from row 2 its rows.
QString ExcExport(const TExcel &excel, const QTableView &grid);
// The visible columns of both grids; per row of the first grid its values
// followed by the second grid's current row.
QString ExcExport2Grid(const TExcel &excel, const QTableView &grid1, const QTableView &grid2);
// Row 1: the model's column captions; from row 2 its rows, each value by its
// type (Boolean as "X" or empty, NULL as an empty cell).
QString ExcExportDs(const TExcel &excel, const QAbstractItemModel &model);
// The invoice block in rows 1-5, the captions of the listed visible columns
// in row 6 and the lines from row 7. Lists are ";"-separated.
QString ExcExportInvInvLine(const TExcel &excel, const QTableView &grid, const QVariant &faturaNo,
                            const QVariant &faturaTarihi, const QString &faturaGuid, const QString &plakaNo,
                            const QString &basliklar, const QString &alanlar);
// Row 1: the ";"-separated captions, nothing else.
QString ExcExportSchema(const TExcel &excel, const QString &basliklar);

// The ";"-list split into its items, empty ones skipped.
QStringList ExcelListeBol(const QString &liste);
// The field name of a model column (a Dataset's column name, else the
// header's Qt::UserRole, else its caption).
QString ExcelAlanAdi(const QAbstractItemModel &model, int column);
