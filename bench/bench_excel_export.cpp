// Spreadsheet export and read-back of a large sheet, each against its raw
// baseline in the same run:
//  - export: ExcExportDs of a dataset of 100,000 rows of 30 columns read from
//    the embedded database (dates come as text and Booleans as integers, as
//    SQLite gives them; the kinds come from the schema), with a bold header
//    and fitted columns, against raw libxlsxwriter writing the same cells
//    from the same values in constant-memory mode;
//  - read-back: SpreadsheetReader::read over the exported sheet against a
//    bare pass over the same sheet (inflate plus QXmlStreamReader, no cell
//    handling).
// Each side runs the given number of rounds, alternating; the best round of
// each counts, on the thread's processor time (the elapsed times are printed
// beside them). Prints both ratios, the peak memory, and as the last line the
// worse of the two ratios.
//
//   bench_excel_export [rows] [rounds]
// At four times the data: bench_excel_export 400000.

#include "bench/benchclock.h"
#include "core/dataset.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "core/xlsx/spreadsheetreader.h"
#include "core/xlsx/texcel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>

#include <sqlite3.h>
#include <unzip.h>
#include <xlsxwriter.h>

namespace {

// Thirty columns of the invoice-line table, five kinds in turn.
enum Kind { Code, Integer, Amount, Date, Name, Flag };
// Ties a column's name to its kind. generate picks the stored value by the kind and rawWrite picks
// the cell type by it, so both switches must know every kind in use.
struct Col {
    const char *name;
    Kind kind;
};
// The order is shared by everything below: entry c is bound as parameter c + 1, selected as field
// c and written to sheet column c. Kinds must match what generate stores, since rawWrite trusts
// them without looking at the value.
const Col Columns[] = {
    {"itemNo", Code},           {"line_No", Integer},        {"amount", Amount},      {"delNoteDate", Date},
    {"itemDesc", Name},         {"hsCode", Code},            {"delNoteLineNo", Integer}, {"amountCIF", Amount},
    {"orderDate", Date},        {"description", Name},       {"delNoteNo", Code},     {"orderLineNo", Integer},
    {"gWeight", Amount},        {"ipPermissionDate", Date},  {"manufacturer", Name},  {"orderNo", Code},
    {"packSubjToHandling", Integer}, {"nWeight", Amount},    {"actualArrival", Date}, {"brandName", Name},
    {"serialNumber", Code},     {"modelYear", Integer},      {"quantity", Amount},    {"exemptionCommitDate", Date},
    {"deleted", Flag},          {"IPRCertificate", Code},    {"cylinderCount", Integer}, {"UnitPrice", Amount},
    {"testPeriodEnd", Date},    {"countDiffJobOrder", Flag},
};
// Follows the table by itself, but the header range "A1:AD1" in main is typed by hand (AD is
// column 26 + 4 = 30) and has to change with it.
constexpr int ColumnCount = int(sizeof Columns / sizeof Columns[0]);

// Ends the process with code 1 on any result other than the expected one. The expected code is a
// parameter because sqlite3_step reports a finished INSERT as SQLITE_DONE, not SQLITE_OK.
void check(int rc, sqlite3 *db, int expected = SQLITE_OK)
{
    if (rc != expected) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The rows, stored as the program stores them on SQLite.
void generate(const QString &file, int rows)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    // One transaction holds all inserts; without BEGIN each row would be committed on its own.
    // Journal and syncing can be off because the file is a throwaway that is built afresh in each
    // run.
    check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
    // Builds "(InvoiceID,itemNo,...) VALUES (1,?,?,...)": the invoice is fixed at 1 and each entry
    // of Columns gets one placeholder, in table order.
    QByteArray sql = "INSERT INTO VLQ_InvoiceLine (InvoiceID";
    for (const Col &c : Columns)
        sql += QByteArray(",") + c.name;
    sql += ") VALUES (1" + QByteArray(",?").repeated(ColumnCount) + ")";
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db);
    const QDate first(2024, 1, 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            switch (Columns[c].kind) {
            case Code: {
                // Row 2, column 5 gives 2 * 31 + 5 = 67, stored as "00000067". The leading zeros
                // are why codes have to stay text in the sheet.
                const QByteArray v = QByteArray::number(r * 31 + c).rightJustified(8, '0');
                // SQLITE_TRANSIENT makes SQLite take its own copy; v is gone at the end of this
                // case, well before the row is stepped.
                sqlite3_bind_text(st, c + 1, v.constData(), -1, SQLITE_TRANSIENT);
                break;
            }
            case Integer: sqlite3_bind_int(st, c + 1, r * 7 + c); break;
            case Amount: sqlite3_bind_double(st, c + 1, (r % 1000) * 1.25 + c); break;
            case Date: {
                // Date columns at an even index get midnight and those at an odd index a time of
                // day, so both date formats of rawWrite are used. Row 61, column 3 lands 64 days
                // after 1 January, on 5 March 2024 at 09:01.
                const QDateTime at(first.addDays((r + c) % 365), c % 2 ? QTime(8 + r % 10, r % 60) : QTime(0, 0));
                const QByteArray v = Database::dateTimeText(at).toUtf8();
                sqlite3_bind_text(st, c + 1, v.constData(), -1, SQLITE_TRANSIENT);
                break;
            }
            case Name: {
                // The text repeats after 997 rows and holds letters outside ASCII, so the writers
                // also handle multi-byte UTF-8.
                const QByteArray v = QStringLiteral("Parça açıklaması %1 ığüşöç").arg(r % 997).toUtf8();
                sqlite3_bind_text(st, c + 1, v.constData(), -1, SQLITE_TRANSIENT);
                break;
            }
            case Flag: sqlite3_bind_int(st, c + 1, (r + c) % 2); break;
            }
        }
        check(sqlite3_step(st), db, SQLITE_DONE);
        // A stepped statement must be reset before it can take new values and run again; every
        // parameter is bound anew for the next row.
        sqlite3_reset(st);
    }
    // Must come before sqlite3_close, which refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Answers every request to open a file with success and starts nothing, so no viewer is launched
// while the benchmark runs.
class NoOpener : public Opener {
public:
    bool open(const QString &) override { return true; }
};

// libxlsxwriter alone: the same cells from the same values, each column's
// kind known beforehand, dates taken from their stored text.
void rawWrite(const QString &file, const Dataset &ds)
{
    // Kept in a named variable because o.tmpdir only points at its bytes; a temporary would leave
    // the pointer dangling before the workbook is created.
    const QByteArray tmp = QDir::tempPath().toUtf8();
    lxw_workbook_options o = {};
    // In this mode a row is flushed once a later one is begun, so cells have to be written row by
    // row, as the loops below do.
    o.constant_memory = LXW_TRUE;
    o.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(file.toUtf8().constData(), &o);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "sayfa1");
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format *dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
    for (int c = 0; c < ColumnCount; ++c)
        worksheet_write_string(ws, 0, c, ds.headerData(c, Qt::Horizontal).toString().toUtf8().constData(), bold);
    // Sheet row 0 holds the header, so dataset row r goes to sheet row r + 1.
    for (int r = 0; r < ds.recordCount(); ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            const QVariant v = ds.value(r, c);
            switch (Columns[c].kind) {
            case Integer:
            case Amount: worksheet_write_number(ws, r + 1, c, v.toDouble(), nullptr); break;
            case Date: {
                // "yyyy-MM-dd HH:mm:ss.zzz", as the rows were stored
                const QString t = v.toString();
                // Reads count digits from position at with no check: "05" becomes 0 * 10 + 5 = 5.
                // The text must have its full 23 characters, as the milliseconds are read up to
                // position 22.
                auto num = [&](int at, int count) {
                    int out = 0;
                    for (int i = 0; i < count; ++i)
                        out = out * 10 + (t[at + i].unicode() - u'0');
                    return out;
                };
                // The seconds field is a double, so milliseconds are added as a fraction: "30.250"
                // becomes 30.25.
                lxw_datetime x = {num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2) + num(20, 3) / 1000.0};
                // Midnight counts as a date without a time and gets the short format; milliseconds
                // alone do not bring in the long one.
                const bool withTime = x.hour || x.min || x.sec;
                worksheet_write_datetime(ws, r + 1, c, &x, withTime ? dateTime : date);
                break;
            }
            case Flag:
                // A false flag writes no cell at all, so only true ones add to the sheet.
                if (v.toInt())
                    worksheet_write_string(ws, r + 1, c, "X", nullptr);
                break;
            // Code and Name arrive here; writing them as strings keeps the leading zeros of a
            // code.
            default: worksheet_write_string(ws, r + 1, c, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // Assembles the .xlsx from the collected parts and frees the workbook with its sheet and
    // formats, so it belongs to the time measured.
    workbook_close(wb);
}

// Inflate and tokenise the sheet, nothing else.
qint64 barePass(const QString &file)
{
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    // The entry must be located before it can be opened, and the short-circuit keeps that order.
    // Any failure ends the run, as there would be no baseline to divide by.
    if (!z || unzLocateFile(z, "xl/worksheets/sheet1.xml", 0) != UNZ_OK || unzOpenCurrentFile(z) != UNZ_OK)
        std::exit(1);
    QXmlStreamReader x;
    QByteArray buf(1 << 16, Qt::Uninitialized);
    qint64 tokens = 0;
    int n;
    // The result is the number of bytes inflated, 0 at the end of the entry and negative on an
    // error; both of the latter end the loop.
    while ((n = unzReadCurrentFile(z, buf.data(), unsigned(buf.size()))) > 0) {
        x.addData(QByteArray(buf.constData(), n));
        // Invalid also means that the chunk ran out in mid-document. The reader keeps its state
        // and goes on after the next addData, so the sheet is never held whole as one buffer.
        while (x.readNext() != QXmlStreamReader::Invalid)
            ++tokens;
    }
    unzCloseCurrentFile(z);
    unzClose(z);
    return tokens;
}

// Gives the highest resident memory of the process so far, from Linux's /proc, or -1 where that
// cannot be read. It never falls, so a later figure includes everything before it.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n')) {
        // "VmHWM:   123456 kB" loses its six-character label and the padding, and the part before
        // the space gives 123456.
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi returns 0 for text that is no number, which is raised to 1 here, as are negative
    // counts.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    Ports::setOpener(std::make_shared<NoOpener>());
    // Declared before db and ds and so destroyed after them: the folder is removed only once they
    // are gone.
    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("valdrest.db"));
    {
        // The inner scope ends this connection before generate opens the same file directly
        // through sqlite3.
        Database schema;
        schema.openSqlite(dbFile);
        Schema::createDeclarationProductTables(schema);
        Schema::createAndUpgrade(schema);
    }
    QElapsedTimer t;
    t.start();
    generate(dbFile, rows);
    Database db;
    db.openSqlite(dbFile);
    QString select;
    for (const Col &c : Columns)
        select += (select.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1String(c.name);
    Dataset ds(db, QStringLiteral("bench"),
               QStringLiteral("SELECT %1 FROM VLQ_InvoiceLine WITH(NOLOCK) ORDER BY InvoiceLineID").arg(select));
    // Opened once, before the clock starts; both writers then take their values from this one
    // dataset.
    ds.open();
    std::printf("rows %d, columns %d, generated and fetched in %.1f s; peak memory %ld kB\n", ds.recordCount(),
                ColumnCount, t.elapsed() / 1000.0, peakKb());

    const QString raw = dir.filePath(QStringLiteral("raw.xlsx"));
    TExcel e;
    // Despite its name, Folder takes the full path of the file; it is used as such for the file
    // size and for both read passes.
    e.Folder = dir.filePath(QStringLiteral("export.xlsx"));
    e.Bold = QStringLiteral("A1:AD1");
    e.AutoFit = {QStringLiteral("A1"), QStringLiteral("AD1")};
    using benchclock::Span;
    QList<Span> rawRuns, expRuns;
    benchclock::Watch w;
    for (int i = 0; i < rounds; ++i) {
        w.restart();
        rawWrite(raw, ds);
        rawRuns << w.elapsed();
        w.restart();
        ExcExportDs(e, ds);
        expRuns << w.elapsed();
    }
    // The member pointer chooses which time is compared, and dividing by 1e6 turns nanoseconds
    // into milliseconds. The best elapsed time printed beside it may come from another round.
    const double rawMs = benchclock::best(rawRuns, &Span::cpu) / 1e6, expMs = benchclock::best(expRuns, &Span::cpu) / 1e6;
    const double exportRatio = expMs / rawMs;
    std::printf("raw libxlsxwriter   %9.0f ms (elapsed %.0f ms)   %lld bytes\n", rawMs,
                benchclock::best(rawRuns, &Span::wall) / 1e6, QFile(raw).size());
    std::printf("ExcExportDs         %9.0f ms (elapsed %.0f ms)   %lld bytes\n", expMs,
                benchclock::best(expRuns, &Span::wall) / 1e6, QFile(e.Folder).size());
    std::printf("export ratio        %9.2f\n", exportRatio);

    QList<Span> bareRuns, readRuns;
    qint64 read = 0, tokens = 0;
    for (int i = 0; i < rounds; ++i) {
        w.restart();
        tokens = barePass(e.Folder);
        bareRuns << w.elapsed();
        w.restart();
        // Cleared in each round so that the final count is that of one pass, not the sum of all
        // rounds.
        read = 0;
        // Starting at row 2 leaves out the header, which the comparison of read with rows at the
        // end depends on.
        SpreadsheetReader::read(e.Folder, 2, [&](const SheetRow &) {
            ++read;
            return true;
        });
        readRuns << w.elapsed();
    }
    const double bareMs = benchclock::best(bareRuns, &Span::cpu) / 1e6, readMs = benchclock::best(readRuns, &Span::cpu) / 1e6;
    const double readRatio = readMs / bareMs;
    std::printf("bare pass           %9.0f ms (elapsed %.0f ms)   %lld tokens\n", bareMs,
                benchclock::best(bareRuns, &Span::wall) / 1e6, tokens);
    // Rows per second of processor time: 100,000 rows in 500 ms would print 200,000.
    std::printf("read back           %9.0f ms (elapsed %.0f ms)   %lld rows, %.0f rows/s\n", readMs,
                benchclock::best(readRuns, &Span::wall) / 1e6, read, read * 1000.0 / readMs);
    std::printf("read ratio          %9.2f\n", readRatio);
    std::printf("peak memory %ld kB\n", peakKb());
    std::printf("ratio %.2f\n", std::max(exportRatio, readRatio));
    // The exit code reflects only whether every row came back; a poor ratio does not fail the run.
    return read == rows ? 0 : 1;
}
