/*
 * Turns table models into .xlsx workbooks with libxlsxwriter. An export function picks its
 * columns, works out a cell kind for them by following proxies back to a dataset and its declared
 * schema, then feeds captions and values to a SheetWriter and returns what finish() gives. The
 * writer owns the workbook and tracks the current row, the bold cells already filled and the
 * longest text per column. Rows must therefore arrive in ascending order, and finish() must come
 * last, since it pads the bold range, sets the widths, saves the file and hands it over for
 * opening.
 */
#include "core/xlsx/texcel.h"

#include "core/dataset.h"
#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "core/ports/openwritten.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryFile>
#include <charconv>
#include <vector>

#include <xlsxwriter.h>

namespace {

// Rows from which a workbook is written in constant-memory mode.
constexpr int BigGridRows = 5000;

// How a column's cells are written: by the kind its schema declaration gives,
// whatever form the driver hands the value in (SQLite gives dates as text and
// Booleans as integers), or by the value's own type for columns the schema
// does not declare (captions, calculated fields, models of other kinds).
enum class CellKind { ByValue, Text, Number, Date, Boolean };

CellKind kindOf(Schema::Type type)
{
    switch (type) {
    case Schema::Type::Identity:
    case Schema::Type::Integer:
    case Schema::Type::Numeric:
        return CellKind::Number;
    case Schema::Type::Varchar:
    case Schema::Type::NText:
        return CellKind::Text;
    case Schema::Type::DateTime:
        return CellKind::Date;
    case Schema::Type::Bit:
        return CellKind::Boolean;
    // An image column leaves the switch without a kind of its own, so the value's type decides
    // when the cell is written.
    case Schema::Type::Image:
        break;
    }
    return CellKind::ByValue;
}

// The declared tables a dataset reads: its base table, then the tables its
// statement names after FROM, JOIN or a comma of a FROM list.
QList<const Schema::Table *> tablesOf(const Dataset &ds)
{
    // The order matters: columnKinds() takes the first table that declares a field, so the base
    // table wins over joined tables that have a field of the same name.
    QList<const Schema::Table *> tables;
    if (const Schema::Table *t = Schema::findTable(ds.baseTable()))
        tables << t;
    // The comma alternative also matches commas outside a FROM list, such as those between
    // selected columns. Such words are harmless as long as findTable() knows no table by that
    // name. "FROM dbo.[A] x, B y" captures A and B.
    static const QRegularExpression re(QStringLiteral(R"((?:\bFROM|\bJOIN|,)\s*(?:\[?dbo\]?\.)?\[?(\w+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(ds.sql()); it.hasNext();) {
        const Schema::Table *t = Schema::findTable(it.next().captured(1));
        if (t && !tables.contains(t))
            tables << t;
    }
    return tables;
}

// The kind of each listed column of the model, found through the dataset
// behind it (the model itself or the source of its proxies).
QList<CellKind> columnKinds(const QAbstractItemModel *model, const QList<int> &columns)
{
    // The result runs parallel to the given columns: entry i is the kind of columns[i], and
    // ByValue stands wherever no declaration was found.
    QList<CellKind> kinds;
    // Keeps the tables found per dataset, so the statement is searched once and not again for
    // every column.
    QHash<const Dataset *, QList<const Schema::Table *>> tables;
    for (int column : columns) {
        CellKind kind = CellKind::ByValue;
        const QAbstractItemModel *m = model;
        int c = column;
        // Goes down one proxy at a time, translating the column number at each step. A column with
        // no counterpart in the source becomes -1 and ends the walk with ByValue.
        while (m && c >= 0) {
            if (const auto *ds = qobject_cast<const Dataset *>(m)) {
                if (!tables.contains(ds))
                    tables.insert(ds, tablesOf(*ds));
                const QString field = ds->fieldNames().value(c);
                // Tables are matched by field name alone; the alias a statement uses for a table
                // plays no part. The inner break keeps the first declaration, the outer one ends
                // the walk at the dataset.
                for (const Schema::Table *t : tables.value(ds)) {
                    if (const Schema::Column *declared = t->column(field)) {
                        kind = kindOf(declared->type);
                        break;
                    }
                }
                break;
            }
            const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m);
            // A column is mapped through a cell of row 0, which an empty proxy does not have.
            // ByValue does no harm then, because there are no data rows to write.
            if (!proxy || proxy->rowCount() == 0)
                break;
            c = proxy->mapToSource(proxy->index(0, c)).column();
            m = proxy->sourceModel();
        }
        kinds << kind;
    }
    return kinds;
}

// A date and time from the value of a date column: QDate and QDateTime as
// they are, texts in the stored form "yyyy-MM-dd HH:mm:ss.zzz" (read at once,
// the commonest case) or another form the database layer reads.
bool dateOf(const QVariant &v, lxw_datetime &x)
{
    // The fast path for stored texts reads digits by position. Whatever it does not accept, other
    // value types included, goes to Database::parseDateTime() below. x is filled only when the
    // result is true.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const QChar *p = s.constData();
        const qsizetype n = s.size();
        auto digits = [&](qsizetype at, int count, int &out) {
            if (at + count > n)
                return false;
            out = 0;
            for (int i = 0; i < count; ++i) {
                const char16_t d = p[at + i].unicode();
                if (d < u'0' || d > u'9')
                    return false;
                out = out * 10 + (d - u'0');
            }
            return true;
        };
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
        // The four lengths are "2024-03-05" (10), with "14:30" (16), with seconds (19) and with
        // milliseconds (23). The length is tested first, so the fixed positions read afterwards
        // lie within the text.
        const bool dateOk = (n == 10 || n == 16 || n == 19 || n == 23) && digits(0, 4, y) && p[4] == u'-'
            && digits(5, 2, mo) && p[7] == u'-' && digits(8, 2, d);
        // A text of 10 characters has no time and leaves the zeros set above. Longer ones need a
        // blank or a T at position 10, and each further part is read only if the length says it is
        // there.
        const bool timeOk = dateOk
            && (n == 10 || ((p[10] == u' ' || p[10] == u'T') && digits(11, 2, h) && p[13] == u':' && digits(14, 2, mi)
                && (n == 16 || (p[16] == u':' && digits(17, 2, sec) && (n == 19 || (p[19] == u'.' && digits(20, 3, ms)))))));
        // The digits may still spell an impossible date such as 2024-02-30, which is left to the
        // general parser.
        if (timeOk && QDate::isValid(y, mo, d) && QTime::isValid(h, mi, sec, ms)) {
            // libxlsxwriter takes the seconds as a fraction: 7 s and 250 ms become 7.25.
            x = {y, mo, d, h, mi, sec + ms / 1000.0};
            return true;
        }
    }
    const QDateTime dt = Database::parseDateTime(v);
    if (!dt.isValid())
        return false;
    const QDate date = dt.date();
    const QTime time = dt.time();
    x = {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
    return true;
}

// Writes one sheet of one workbook: construct it, call write() in row order, then finish() once.
// Formats it hands out belong to the workbook and must not be used after finish().
class SheetWriter {
public:
    SheetWriter(const TExcel &excel, bool constantMemory) : m_excel(excel)
    {
        m_file = excel.Folder.trimmed();
        if (m_file.isEmpty()) {
            // Opening the file creates it under a unique name. With automatic removal off it stays
            // behind, closed at the end of this block, and holds the name until the workbook is
            // saved over it.
            QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/Valdrest_XXXXXX.xlsx"));
            tmp.setAutoRemove(false);
            if (!tmp.open())
                throw ExcelHatasi(QStringLiteral("HATA: Geçici Excel dosyası oluşturulamadı!"));
            m_file = tmp.fileName();
        } else if (!m_file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
            m_file += QStringLiteral(".xlsx");
        }
        // Kept in a named variable because options.tmpdir points into its bytes, which must still
        // exist when workbook_new_opt() reads them.
        const QByteArray tmpDir = QDir::tempPath().toUtf8();
        lxw_workbook_options options = {};
        // In this mode libxlsxwriter keeps only the current row in memory and flushes it once a
        // later row begins. A cell written to an earlier row would be lost, hence the strict row
        // order.
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = const_cast<char *>(tmpDir.constData());
        m_book = workbook_new_opt(m_file.toUtf8().constData(), &options);
        if (!m_book)
            throw ExcelHatasi(QStringLiteral("HATA: Excel dosyası oluşturulamadı: %1").arg(m_file));
        const QString name = excel.WorkSheetsName.isEmpty() ? QStringLiteral("sayfa1") : excel.WorkSheetsName;
        const QByteArray n = name.toUtf8();
        // Excel's rules for sheet names apply: at most 31 characters and none of [ ] : * ? / \.
        if (workbook_validate_sheet_name(m_book, n.constData()) != LXW_NO_ERROR) {
            // A destructor does not run for an object whose constructor throws, so the workbook is
            // closed here by hand.
            workbook_close(m_book);
            throw ExcelHatasi(QStringLiteral("HATA: Geçersiz sayfa adı: %1").arg(name));
        }
        m_sheet = workbook_add_worksheet(m_book, n.constData());
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);

        if (!excel.Bold.trimmed().isEmpty())
            m_hasBold = parseRange(excel.Bold.trimmed(), m_boldR1, m_boldC1, m_boldR2, m_boldC2);
        const QString a = excel.AutoFit.Baslangic.trimmed(), b = excel.AutoFit.Bitis.trimmed();
        // Widths are fitted only when both ends of the range are given.
        if (!a.isEmpty() && !b.isEmpty()) {
            // Only the columns matter for widths, so both row results go into one variable that is
            // not used again. "A1" and "F1" give columns 0 to 5.
            lxw_row_t r;
            m_hasFit = parseRange(a + u':' + b, r, m_fitC1, r, m_fitC2);
        }
    }

    // Closes the workbook when an export is left by an exception before finish() took it over.
    // After finish() m_book is null and nothing happens here.
    ~SheetWriter()
    {
        if (m_book)
            workbook_close(m_book);
    }

    // Every call adds a new format to the workbook, which owns it. Callers keep the pointer and
    // reuse it rather than asking again for each cell.
    lxw_format *numberFormat(const QString &code)
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, code.toUtf8().constData());
        return f;
    }

    // Cells are written row by row, columns ascending within a row.
    // Booleans show as "X" or nothing with boolAsX, else as "true" or "false".
    void write(int row, int col, const QVariant &v, CellKind kind = CellKind::ByValue, bool boolAsX = true,
               lxw_format *numFmt = nullptr, bool tolerant = false)
    {
        // Must come before this cell is written: it fills the gaps of the rows before, which can
        // no longer be reached in constant-memory mode once this row has begun.
        moveTo(row);
        lxw_format *bold = inBold(row, col) ? m_bold : nullptr;
        lxw_error err = LXW_NO_ERROR;
        int shown = 0; // characters the cell shows, for the column widths
        // A null value leaves no cell at all, except in the bold range, where a blank cell carries
        // the format.
        if (v.isNull() || !v.isValid()) {
            if (bold)
                err = worksheet_write_blank(m_sheet, row, col, bold);
        } else {
            // kindOfValue() never returns ByValue, so from here on the kind is a concrete one.
            if (kind == CellKind::ByValue)
                kind = kindOfValue(v);
            switch (kind) {
            case CellKind::Boolean: {
                const bool b = v.toBool();
                // With boolAsX a false value looks like an empty cell and is treated like a null.
                if (boolAsX && !b) {
                    if (bold)
                        err = worksheet_write_blank(m_sheet, row, col, bold);
                    break;
                }
                const QString text = boolAsX ? QStringLiteral("X") : QVariant(b).toString();
                shown = int(text.size());
                err = writeText(row, col, text, bold);
                break;
            }
            case CellKind::Number: {
                bool ok = false;
                const double d = v.toDouble(&ok);
                // A value that is no number in C notation stays readable as text: the string
                // "12,5" is written as it is, while "12.5" becomes a number.
                if (!ok) {
                    const QString text = v.toString();
                    shown = int(text.size());
                    err = writeText(row, col, text, bold);
                    break;
                }
                // The length is that of the shortest text that reads back as the same double, 6
                // for 1234.5. It fits in 32 characters, and is worked out only when widths are
                // wanted.
                if (m_hasFit) {
                    char buf[32];
                    shown = int(std::to_chars(buf, buf + sizeof buf, d).ptr - buf);
                }
                lxw_format *f = bold ? (numFmt ? boldNumber() : bold) : numFmt;
                err = worksheet_write_number(m_sheet, row, col, d, f);
                break;
            }
            case CellKind::Date: {
                lxw_datetime x{};
                // A date column may hold a text that is no date; it is written unchanged instead
                // of being dropped.
                if (!dateOf(v, x)) {
                    const QString text = v.toString();
                    shown = int(text.size());
                    err = writeText(row, col, text, bold);
                    break;
                }
                // Midnight counts as having no time, so 2024-03-05 00:00:00 shows as 05.03.2024.
                const bool withTime = x.hour != 0 || x.min != 0 || x.sec != 0;
                // f refers to one of the four member pointers, so a format made below is stored
                // there and serves all later cells of the same sort.
                lxw_format *&f = withTime ? (bold ? m_boldDateTime : m_dateTime) : (bold ? m_boldDate : m_date);
                if (!f) {
                    f = numberFormat(withTime ? QStringLiteral("dd.mm.yyyy hh:mm:ss") : QStringLiteral("dd.mm.yyyy"));
                    if (bold)
                        format_set_bold(f);
                }
                // The lengths of "05.03.2024 14:30:07" and "05.03.2024".
                shown = withTime ? 19 : 10;
                err = worksheet_write_datetime(m_sheet, row, col, &x, f);
                break;
            }
            case CellKind::Text:
            case CellKind::ByValue: {
                const QString text = v.toString();
                shown = int(text.size());
                err = writeText(row, col, text, bold);
                break;
            }
            }
        }
        // libxlsxwriter refuses a cell beyond the sheet's last row or column, for example. That
        // stops the export with the cell's position counted from 1, unless the caller is tolerant,
        // in which case the cell is left out.
        if (err != LXW_NO_ERROR && !tolerant)
            throw ExcelHatasi(QStringLiteral("HATA: Excel hücresi yazılamadı (%1, %2): %3")
                                  .arg(row + 1)
                                  .arg(col + 1)
                                  .arg(QString::fromUtf8(lxw_strerror(err))));
        // A refused cell is not marked, so moveTo() still writes a blank for it if it lies in the
        // bold range.
        if (err == LXW_NO_ERROR)
            markWritten(col, shown);
    }

    QString finish()
    {
        // Moves past both the last written row and the end of the bold range, so that all its
        // cells exist. With a bold range A1:F3 and only row index 0 written, this is moveTo(3),
        // which completes rows 0 to 2.
        moveTo(int(m_hasBold ? std::max<lxw_row_t>(m_boldR2, lxw_row_t(std::max(m_row, 0))) + 1 : m_row + 1));
        if (m_hasFit) {
            for (lxw_col_t c = m_fitC1; c <= m_fitC2; ++c) {
                // Columns that got no text have no entry or a 0, and keep the default width.
                const int chars = c < m_widths.size() ? m_widths[c] : 0;
                // 10 characters give a width of 13; 255 is the widest column Excel allows.
                if (chars > 0)
                    worksheet_set_column(m_sheet, c, c, std::min(255.0, chars * 1.1 + 2.0), nullptr);
            }
        }
        lxw_workbook *book = m_book;
        // Cleared before closing because workbook_close() frees the workbook even when saving
        // fails; otherwise the exception below would lead the destructor to close it a second
        // time.
        m_book = nullptr;
        const lxw_error err = workbook_close(book);
        if (err != LXW_NO_ERROR)
            throw ExcelHatasi(QStringLiteral("HATA: Excel dosyası kaydedilemedi: %1\n%2")
                                  .arg(m_file, QString::fromUtf8(lxw_strerror(err))));
        // Reached only after a successful save, so the desktop's program never gets a half-written
        // file.
        Ports::openWritten(m_file);
        return m_file;
    }

private:
    // Gives zero-based, inclusive bounds: "$B$2" alone gives row 1 and column 1 for both ends. It
    // returns true or throws, so a flag set from it means a usable range.
    static bool parseRange(const QString &range, lxw_row_t &r1, lxw_col_t &c1, lxw_row_t &r2, lxw_col_t &c2)
    {
        static const QRegularExpression re(QStringLiteral(R"(^\$?([A-Za-z]{1,3})\$?(\d+)(?::\$?([A-Za-z]{1,3})\$?(\d+))?$)"));
        const auto m = re.match(range);
        if (!m.hasMatch())
            throw ExcelHatasi(QStringLiteral("HATA: Geçersiz hücre aralığı: %1").arg(range));
        // The dollar signs are left out and the letters capitalised, as the name functions of
        // libxlsxwriter read only capitals.
        const QByteArray first = (m.captured(1) + m.captured(2)).toUpper().toLatin1();
        const QByteArray last = m.captured(3).isEmpty() ? first : (m.captured(3) + m.captured(4)).toUpper().toLatin1();
        r1 = lxw_name_to_row(first.constData());
        c1 = lxw_name_to_col(first.constData());
        r2 = lxw_name_to_row(last.constData());
        c2 = lxw_name_to_col(last.constData());
        // Rows and columns are ordered separately, so "F1:A3" becomes A1:F3.
        if (r1 > r2)
            std::swap(r1, r2);
        if (c1 > c2)
            std::swap(c1, c2);
        return true;
    }

    bool inBold(int row, int col) const
    {
        return m_hasBold && lxw_row_t(row) >= m_boldR1 && lxw_row_t(row) <= m_boldR2 && lxw_col_t(col) >= m_boldC1
            && lxw_col_t(col) <= m_boldC2;
    }

    // Decides by the stored type and never by content: the string "00123" stays text and keeps its
    // zeros. Types not listed, byte arrays among them, are written as text too.
    static CellKind kindOfValue(const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::Bool:
            return CellKind::Boolean;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
            return CellKind::Number;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return CellKind::Date;
        default:
            return CellKind::Text;
        }
    }

    // The bold form of the long-number format (the only number format the exports set).
    lxw_format *boldNumber()
    {
        if (!m_boldNumber) {
            m_boldNumber = numberFormat(QStringLiteral("##################"));
            format_set_bold(m_boldNumber);
        }
        return m_boldNumber;
    }

    lxw_error writeText(int row, int col, QString text, lxw_format *f)
    {
        // 32767 characters is the most a cell can hold, and libxlsxwriter refuses a longer string,
        // which would end the whole export.
        if (text.size() > 32767)
            text.truncate(32767);
        return worksheet_write_string(m_sheet, row, col, text.toUtf8().constData(), f);
    }

    // Records what later steps need: which columns of the current row are filled, for moveTo(),
    // and the longest text per fitted column, for finish(). Cells outside both ranges leave no
    // trace.
    void markWritten(int col, int shown)
    {
        if (m_hasBold && size_t(col) < m_written.size())
            m_written[size_t(col)] = true;
        if (m_hasFit && lxw_col_t(col) >= m_fitC1 && lxw_col_t(col) <= m_fitC2) {
            if (m_widths.size() <= size_t(col))
                m_widths.resize(size_t(col) + 1, 0);
            m_widths[size_t(col)] = std::max(m_widths[size_t(col)], shown);
        }
    }

    // Finishes the rows before 'row': bold cells of the range that got no value are written blank.
    void moveTo(int row)
    {
        if (row == m_row)
            return;
        if (m_hasBold) {
            // Begins with the current row, which may be partly filled, and goes through any rows
            // skipped on the way. Before the first write m_row is -1 and the start is row 0.
            for (int r = std::max(m_row, 0); r < row; ++r) {
                if (lxw_row_t(r) < m_boldR1 || lxw_row_t(r) > m_boldR2)
                    continue;
                for (lxw_col_t c = m_boldC1; c <= m_boldC2; ++c) {
                    // The marks describe the current row only; skipped rows are blank throughout.
                    // With bold A1:F1 and three captions, D1 to F1 are written here.
                    if (r == m_row && size_t(c) < m_written.size() && m_written[size_t(c)])
                        continue;
                    worksheet_write_blank(m_sheet, r, c, m_bold);
                }
            }
            // Starts the new row with nothing marked, with room up to the last bold column.
            m_written.assign(size_t(m_boldC2) + 1, false);
        }
        m_row = row;
    }

    const TExcel &m_excel;
    QString m_file;
    // Null once finish() has taken the workbook over.
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr, *m_date = nullptr, *m_dateTime = nullptr, *m_boldDate = nullptr,
               *m_boldDateTime = nullptr, *m_boldNumber = nullptr;
    bool m_hasBold = false, m_hasFit = false;
    // Zero-based bounds, both ends included; they mean something only while m_hasBold or m_hasFit
    // is set.
    lxw_row_t m_boldR1 = 0, m_boldR2 = 0;
    lxw_col_t m_boldC1 = 0, m_boldC2 = 0, m_fitC1 = 0, m_fitC2 = 0;
    // The row being written, or -1 before the first one.
    int m_row = -1;
    std::vector<bool> m_written;
    std::vector<int> m_widths;
};

QList<int> visibleColumns(const QTableView &grid)
{
    QList<int> cols;
    const QAbstractItemModel *m = grid.model();
    if (!m)
        return cols;
    const QHeaderView *h = grid.horizontalHeader();
    // v is the position on screen, so the columns come out in the order the user has dragged them
    // into, as model column numbers. Without a model the list is empty.
    for (int v = 0; v < m->columnCount(); ++v) {
        const int logical = h ? h->logicalIndex(v) : v;
        if (logical >= 0 && !grid.isColumnHidden(logical))
            cols << logical;
    }
    return cols;
}

// The number formats the columns name (NumberFormatRole), one format per code.
QList<lxw_format *> numberFormats(SheetWriter &w, const QAbstractItemModel *m, const QList<int> &columns)
{
    // Parallel to the columns; a null entry means the column names no format. Columns with the
    // same code share one format object.
    QList<lxw_format *> out;
    QHash<QString, lxw_format *> made;
    for (int c : columns) {
        const QString code = m ? m->headerData(c, Qt::Horizontal, NumberFormatRole).toString() : QString();
        lxw_format *f = nullptr;
        if (!code.isEmpty()) {
            f = made.value(code);
            if (!f) {
                f = w.numberFormat(code);
                made.insert(code, f);
            }
        }
        out << f;
    }
    return out;
}

QVariant cell(const QAbstractItemModel &m, int row, int col)
{
    // The edit role is meant to give the value itself, not the text formatted for display, so that
    // numbers and dates can keep their type.
    return m.data(m.index(row, col), Qt::EditRole);
}

QString caption(const QAbstractItemModel &m, int col)
{
    return m.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace

QStringList ExcelListeBol(const QString &liste)
{
    QStringList out;
    // ";A;;B" gives A and B.
    for (const QString &s : liste.split(u';')) {
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

QString ExcelAlanAdi(const QAbstractItemModel &model, int column)
{
    if (const auto *ds = qobject_cast<const Dataset *>(&model))
        return ds->fieldNames().value(column);
    // For models that are not a Dataset themselves, a proxy over one included, the name comes from
    // the header.
    const QVariant user = model.headerData(column, Qt::Horizontal, Qt::UserRole);
    return user.isValid() ? user.toString() : caption(model, column);
}

QString ExcExport(const TExcel &excel, const QTableView &grid)
{
    const QAbstractItemModel *m = grid.model();
    const int rows = m ? m->rowCount() : 0;
    // The writer comes first because the formats below are created in its workbook.
    SheetWriter w(excel, rows >= BigGridRows);
    const QList<int> cols = visibleColumns(grid);
    const QList<CellKind> kinds = columnKinds(m, cols);
    const QList<lxw_format *> formats = numberFormats(w, m, cols);
    // Without a model there are no columns and no rows, so the loops never dereference m.
    for (int i = 0; i < cols.size(); ++i)
        w.write(0, i, caption(*m, cols[i]), CellKind::Text);
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols.size(); ++i)
            w.write(r + 1, i, cell(*m, r, cols[i]), kinds[i], false, formats[i]);
    }
    return w.finish();
}

QString ExcExport2Grid(const TExcel &excel, const QTableView &grid1, const QTableView &grid2)
{
    const QAbstractItemModel *m1 = grid1.model();
    const QAbstractItemModel *m2 = grid2.model();
    const int rows = m1 ? m1->rowCount() : 0;
    SheetWriter w(excel, rows >= BigGridRows);
    const QList<int> c1 = visibleColumns(grid1);
    const QList<int> c2 = visibleColumns(grid2);
    const QList<CellKind> k1 = columnKinds(m1, c1);
    const QList<CellKind> k2 = columnKinds(m2, c2);
    const QList<lxw_format *> f1 = numberFormats(w, m1, c1);
    const QList<lxw_format *> f2 = numberFormats(w, m2, c2);
    for (int i = 0; i < c1.size(); ++i)
        w.write(0, i, caption(*m1, c1[i]), CellKind::Text);
    // The second grid starts right after the first: with three columns on the left its first
    // caption goes to column index 3.
    for (int i = 0; i < c2.size(); ++i)
        w.write(0, int(c1.size()) + i, caption(*m2, c2[i]), CellKind::Text);
    // Stays -1 when the second grid has no rows, and its cells are then left empty. Otherwise the
    // dataset's own current row takes precedence over the grid's, and row 0 serves when neither
    // has one.
    int current2 = -1;
    if (m2 && m2->rowCount() > 0) {
        current2 = grid2.currentIndex().isValid() ? grid2.currentIndex().row() : 0;
        if (const auto *ds = qobject_cast<const Dataset *>(m2); ds && ds->currentRow() >= 0)
            current2 = ds->currentRow();
    }
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < c1.size(); ++i)
            w.write(r + 1, i, cell(*m1, r, c1[i]), k1[i], false, f1[i]);
        // The same row is repeated beside every row of the first grid. If the first grid is empty,
        // only the captions are written.
        for (int i = 0; current2 >= 0 && i < c2.size(); ++i)
            w.write(r + 1, int(c1.size()) + i, cell(*m2, current2, c2[i]), k2[i], false, f2[i]);
    }
    return w.finish();
}

QString ExcExportDs(const TExcel &excel, const QAbstractItemModel &model)
{
    const int rows = model.rowCount();
    const int cols = model.columnCount();
    SheetWriter w(excel, rows >= BigGridRows);
    QList<int> all;
    for (int c = 0; c < cols; ++c)
        all << c;
    const QList<CellKind> kinds = columnKinds(&model, all);
    for (int c = 0; c < cols; ++c)
        w.write(0, c, caption(model, c), CellKind::Text);
    for (int r = 0; r < rows; ++r) {
        // Booleans show as X here, no number format is used, and a cell that libxlsxwriter refuses
        // is skipped rather than ending the export.
        for (int c = 0; c < cols; ++c)
            w.write(r + 1, c, cell(model, r, c), kinds[c], true, nullptr, true);
    }
    return w.finish();
}

QString ExcExportInvInvLine(const TExcel &excel, const QTableView &grid, const QVariant &faturaNo,
                            const QVariant &faturaTarihi, const QString &faturaGuid, const QString &plakaNo,
                            const QString &basliklar, const QString &alanlar)
{
    Q_UNUSED(basliklar) // the header row uses the columns' own captions
    const QAbstractItemModel *m = grid.model();
    const int rows = m ? m->rowCount() : 0;
    SheetWriter w(excel, rows >= BigGridRows);
    // Excel's general format turns numbers of 12 or more digits into scientific notation; this one
    // shows all their digits.
    lxw_format *longNumber = w.numberFormat(QStringLiteral("##################"));
    const QString line = QStringLiteral("----------------");
    const QStringList captions = {QStringLiteral("Fatura No"), QStringLiteral("Fatura Tarihi"),
                                  QStringLiteral("Fatura GUID"), QStringLiteral("Plaka No"), line};
    const QVariantList values = {faturaNo, faturaTarihi, faturaGuid, plakaNo, line};
    for (int r = 0; r < 5; ++r) {
        w.write(r, 0, captions[r], CellKind::Text);
        w.write(r, 1, values[r], CellKind::ByValue, false, r == 2 ? longNumber : nullptr);
    }
    const QStringList names = ExcelListeBol(alanlar);
    QList<int> cols;
    if (m) {
        for (int c : visibleColumns(grid)) {
            // The list only filters; the order stays that of the grid. Names are compared exactly,
            // including case.
            if (names.contains(ExcelAlanAdi(*m, c)))
                cols << c;
        }
    }
    const QList<CellKind> kinds = columnKinds(m, cols);
    for (int i = 0; i < cols.size(); ++i)
        w.write(5, i, caption(*m, cols[i]), CellKind::Text);
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols.size(); ++i)
            w.write(6 + r, i, cell(*m, r, cols[i]), kinds[i], false, longNumber);
    }
    return w.finish();
}

QString ExcExportSchema(const TExcel &excel, const QString &basliklar)
{
    // A single row of captions needs no constant-memory mode.
    SheetWriter w(excel, false);
    const QStringList captions = ExcelListeBol(basliklar);
    for (int i = 0; i < captions.size(); ++i)
        w.write(0, i, captions[i], CellKind::Text);
    return w.finish();
}
