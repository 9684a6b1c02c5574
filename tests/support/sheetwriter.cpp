/*
 * Writes an .xlsx file through libxlsxwriter, asking a generator for one row at a time and
 * choosing the cell type from each value's QVariant type. The overload for ready-made rows wraps
 * its list in such a generator. Failure to create or close the workbook is thrown as a
 * runtime_error.
 */
#include "tests/support/sheetwriter.h"

#include <QDate>
#include <QFile>
#include <stdexcept>

#include <xlsxwriter.h>

void writeTestSheet(const QString &file, int rows, const SheetRowGenerator &generator, bool constantMemory)
{
    lxw_workbook_options options{};
    // Constant-memory mode flushes each row once a later one begins, so cells must be written in
    // row order, as the loops below do.
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook *wb = workbook_new_opt(name.constData(), &options);
    if (!wb)
        throw std::runtime_error("workbook_new_opt failed");
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    for (int r = 1; r <= rows; ++r) {
        const QVariantList cells = generator(r);
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant &v = cells[c];
            // A null value is skipped but keeps its column: 1, null, 3 fills A and C.
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Int:
            case QMetaType::LongLong:
                // Generator rows start at 1 and library rows at 0, so row 1 lands in sheet row 0.
                // Integers are stored as doubles, exact up to 2^53.
                worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c), v.toDouble(), nullptr);
                break;
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(r - 1), lxw_col_t(c), &dt, dateFormat);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c), t.constData(), nullptr);
                break;
            }
            }
        }
    }
    // Closing is what assembles the file and frees the workbook, so write errors can surface here.
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("workbook_close failed");
}

void writeTestSheet(const QString &file, const QList<QVariantList> &rows)
{
    // The 1-based row number is turned back into a list index.
    writeTestSheet(file, int(rows.size()), [&](int r) { return rows[r - 1]; });
}
