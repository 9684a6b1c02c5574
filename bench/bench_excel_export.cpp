// Spreadsheet export of a large grid: 100,000 rows of 30 columns from a
// model through ExcExportDs, against raw libxlsxwriter writing the same
// cells in constant-memory mode in the same run; then reading the exported
// file back. Prints the times, their ratio, the peak memory after each phase
// and the rows read per second.
//
//   bench_excel_export [rows]

#include "core/ports/ports.h"
#include "core/xlsx/spreadsheetreader.h"
#include "core/xlsx/texcel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include <xlsxwriter.h>

#if defined(__unix__)
#include <sys/resource.h>
static long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
#else
static long peakKb() { return -1; }
#endif

namespace {

constexpr int Columns = 30;

// Column kinds repeat: code text with leading zeros, integer, amount, date, name.
QVariant cellValue(int row, int col)
{
    switch (col % 5) {
    case 0: return QStringLiteral("%1").arg(row * 31 + col, 8, 10, QLatin1Char('0'));
    case 1: return row * 7 + col;
    case 2: return (row % 1000) * 1.25 + col;
    case 3: return QDate(2024, 1, 1).addDays((row + col) % 365);
    default: return QStringLiteral("Parça açıklaması %1 ığüşöç").arg(row % 997);
    }
}

class BigModel : public QAbstractTableModel {
public:
    explicit BigModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex & = {}) const override { return m_rows; }
    int columnCount(const QModelIndex & = {}) const override { return Columns; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return cellValue(i.row(), i.column());
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QStringLiteral("Kolon %1").arg(s + 1);
    }

private:
    int m_rows;
};

class NoOpener : public Opener {
public:
    bool open(const QString &) override { return true; }
};

void rawWrite(const QString &file, int rows)
{
    lxw_workbook_options o = {};
    o.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(file.toUtf8().constData(), &o);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "sayfa1");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    for (int c = 0; c < Columns; ++c)
        worksheet_write_string(ws, 0, c, QStringLiteral("Kolon %1").arg(c + 1).toUtf8().constData(), nullptr);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            const QVariant v = cellValue(r, c);
            switch (c % 5) {
            case 1:
            case 2: worksheet_write_number(ws, r + 1, c, v.toDouble(), nullptr); break;
            case 3: {
                const QDate d = v.toDate();
                lxw_datetime x = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, r + 1, c, &x, date);
                break;
            }
            default: worksheet_write_string(ws, r + 1, c, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    workbook_close(wb);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    Ports::setOpener(std::make_shared<NoOpener>());
    QTemporaryDir dir;
    BigModel model(rows);

    std::printf("rows %d, columns %d; peak memory at start %ld kB\n", rows, Columns, peakKb());

    QElapsedTimer t;
    t.start();
    rawWrite(dir.filePath(QStringLiteral("raw.xlsx")), rows);
    const double rawMs = double(t.elapsed());
    const long rawPeak = peakKb();
    std::printf("raw libxlsxwriter   %9.0f ms   peak %ld kB\n", rawMs, rawPeak);

    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("export.xlsx"));
    e.Bold = QStringLiteral("A1:AD1");
    e.AutoFit = {QStringLiteral("A1"), QStringLiteral("AD1")};
    t.restart();
    ExcExportDs(e, model);
    const double expMs = double(t.elapsed());
    const long expPeak = peakKb();
    std::printf("ExcExportDs         %9.0f ms   peak %ld kB (+%ld kB)\n", expMs, expPeak, expPeak - rawPeak);
    std::printf("ratio export / raw  %9.2f\n", rawMs > 0 ? expMs / rawMs : 0.0);
    std::printf("file sizes: raw %lld bytes, export %lld bytes\n", QFile(dir.filePath(QStringLiteral("raw.xlsx"))).size(),
                QFile(e.Folder).size());

    t.restart();
    qint64 read = 0;
    SpreadsheetReader::read(e.Folder, 2, [&](const SheetRow &r) {
        if (r.cells.size() == Columns)
            ++read;
        return true;
    });
    const double readMs = double(t.elapsed());
    std::printf("read back           %9.0f ms   %lld rows, %.0f rows/s   peak %ld kB\n", readMs, read,
                readMs > 0 ? read * 1000.0 / readMs : 0.0, peakKb());
    return read == rows ? 0 : 1;
}
