// The invoice browser over a large database: 100,000 invoices with
// 1,000,000 lines over 1,000 days. Times a 31-day query with its lines,
// opened into the shared datasets and read through the grid's column model,
// against the same two statements stepped with the bare sqlite3 library in
// the same run, each at its best round on the thread's processor time;
// prints the peak memory and, last, the ratio.
//
// Usage: bench_invoice_browser [invoices] [lines per invoice] [rounds]
// At four times the data: bench_invoice_browser 400000.

#include "bench/benchclock.h"
#include "bench/barereplay.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "mainwindow/browsers/invoicebrowser.h"
#include "mainwindow/gridmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {
// Shared by generate, which counts invoice dates back from it, and by main, whose query window
// ends on it. Moving it in one place only would leave the query with other data than intended.
const QDate Newest(2024, 6, 30);

// Ends the process with code 1 unless the result is the expected one; inserts pass SQLITE_DONE,
// which sqlite3_step returns when a statement has finished.
void check(int rc, sqlite3 *db, int expected = SQLITE_OK)
{
    if (rc != expected) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void generate(const QString &file, int invoices, int linesPerInvoice)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    // All rows go into one transaction, without journal or syncing: a crash could ruin the file,
    // but it is temporary and rebuilt in each run.
    check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *inv = nullptr, *line = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_Invoice (InvoiceID, invGUID, InvoiceNo, InvoiceDate, messageTime, "
                             "InvoiceType, currency, totAmount, billOfLading, deleted) VALUES (?,?,?,?,?,?,?,?,?,0)",
                             -1, &inv, nullptr),
          db);
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No, itemNo, itemDesc, hsCode, quantity, "
                             "amount, unit, deleted) VALUES (?,?,?,?,?,?,?,'ADET',0)",
                             -1, &line, nullptr),
          db);
    // Numbering starts at 1, and i is both the InvoiceID and the key its lines are stored under.
    for (int i = 1; i <= invoices; ++i) {
        // Invoices are spread evenly over 1,000 days, so 100,000 of them put 100 on each day.
        // Invoice 1031 goes back 31 days to 30 May 2024, at 09:11.
        const QDateTime at(Newest.addDays(-(i % 1000)), QTime(8 + i % 10, i % 60));
        const QByteArray when = Database::dateTimeText(at).toUtf8();
        // The number in hexadecimal, padded to 32 digits: invoice 255 ends in "FF" after 30 zeros,
        // so each invoice has its own value.
        const QByteArray guid = QByteArray::number(i, 16).rightJustified(32, '0').toUpper();
        const QByteArray no = "INV-" + QByteArray::number(i).rightJustified(7, '0');
        sqlite3_bind_int(inv, 1, i);
        // Texts built in this loop are copied by SQLite (SQLITE_TRANSIENT); the literals below
        // outlive the statement and can be bound in place with SQLITE_STATIC.
        sqlite3_bind_text(inv, 2, guid.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inv, 3, no.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inv, 4, when.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inv, 5, when.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inv, 6, i % 5 == 0 ? "EX" : "IM", -1, SQLITE_STATIC);
        sqlite3_bind_text(inv, 7, "EUR", -1, SQLITE_STATIC);
        sqlite3_bind_double(inv, 8, 1000.0 + i % 997);
        sqlite3_bind_text(inv, 9, "34BL001", -1, SQLITE_STATIC);
        check(sqlite3_step(inv), db, SQLITE_DONE);
        sqlite3_reset(inv);
        for (int l = 1; l <= linesPerInvoice; ++l) {
            const QByteArray item = "PRC-" + QByteArray::number((i * 7 + l) % 20000);
            sqlite3_bind_int(line, 1, i);
            sqlite3_bind_int(line, 2, l);
            sqlite3_bind_text(line, 3, item.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, "Parça açıklaması", -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 5, "870323191000", -1, SQLITE_STATIC);
            sqlite3_bind_double(line, 6, l);
            sqlite3_bind_double(line, 7, 12.5 * l);
            check(sqlite3_step(line), db, SQLITE_DONE);
            sqlite3_reset(line);
        }
    }
    // Both statements have to be finalised before sqlite3_close, which otherwise refuses to close
    // the connection.
    sqlite3_finalize(inv);
    sqlite3_finalize(line);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Steps one statement with the bare library, reading every value in the
// kind it is stored in, as the program's read takes it (a number is not
// written out as a text).
qint64 bare(sqlite3 *db, const Database &adapter, const BuiltQuery &q)
{
    sqlite3_stmt *st = nullptr;
    // Goes through the same adapter as the program's queries, so that the embedded database is
    // given SQL it can run.
    const QByteArray sql = adapter.adapt(q.sql).toUtf8();
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db);
    QList<QByteArray> keep;
    for (int i = 0; i < q.binds.size(); ++i) {
        // SQLITE_STATIC makes SQLite use these bytes where they are, so keep must hold them until
        // the statement is finalised. Growth of the list moves the QByteArray objects but not the
        // text they point to.
        keep << adapter.bindValue(q.binds[i]).toString().toUtf8();
        sqlite3_bind_text(st, i + 1, keep.last().constData(), -1, SQLITE_STATIC);
    }
    // Each value read as its own kind, as the program reads it.
    qint64 rows = 0, seen = 0;
    // An error ends the loop just as the last row does; rows lost that way show up in main, where
    // the counts are compared.
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        seen += barereplay::readRow(st);
    }
    sqlite3_finalize(st);
    return rows;
}

// Peak resident memory of the whole process in kB, read from Linux's /proc, or -1 if that is not
// available. It covers the generating of the data as well as the queries.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n')) {
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, since the platform plugin is chosen there;
    // "offscreen" lets the run do without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int invoices = argc > 1 ? atoi(argv[1]) : 100000;
    const int perInvoice = argc > 2 ? atoi(argv[2]) : 10;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valdrest.db"));
    {
        // This connection ends with the block, before generate writes to the file through its own.
        Database db;
        db.openSqlite(file);
        Schema::createDeclarationProductTables(db);
        Schema::createAndUpgrade(db);
    }
    QElapsedTimer t;
    t.start();
    generate(file, invoices, perInvoice);
    std::printf("generated %d invoices, %d lines in %.1f s\n", invoices, invoices * perInvoice, t.elapsed() / 1000.0);

    TDM1 dm;
    // The global points to an object on main's stack, so it is cleared again before that object
    // goes out of scope.
    DM1 = &dm;
    dm.TovanDB.openSqlite(file);
    InvoiceCriteria c;
    c.end = Newest;
    c.start = Newest.addDays(-31);
    // Both queries are built once, outside the clock, and both sides run the same SQL with the
    // same values.
    const BuiltQuery main = InvoiceBrowser::mainQuery(c);
    const BuiltQuery lines = InvoiceBrowser::lineQuery(c);

    // A connection of its own, read-only, opened once the data is complete; opening it is not part
    // of the time measured.
    sqlite3 *raw = nullptr;
    check(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), raw);

    const QList<GridColumn> columns = {{"InvoiceNo"}, {"InvoiceDate"}, {"messageTime"}, {"currency"}, {"totAmount"}};
    QList<benchclock::Span> browserRuns, bareRuns;
    benchclock::Watch w;
    qint64 shownInvoices = 0, shownLines = 0;
    for (int r = 0; r < rounds; ++r) {
        w.restart();
        // The dataset is fetched by name and used again in each round, so it is closed before it
        // gets its SQL and is opened anew. That makes every round pay for the full fetch.
        Dataset &inv = dm.query(QStringLiteral("AQVLQ_Invoice"));
        inv.close();
        inv.setSql(main.sql);
        inv.open(main.binds);
        Dataset &ln = dm.query(QStringLiteral("AQVLQ_InvoiceLine2"));
        ln.close();
        ln.setSql(lines.sql);
        ln.open(lines.binds);
        // Only the invoices pass through the grid; the lines are loaded into their dataset but not
        // read cell by cell.
        GridModel grid(&inv, columns);
        qint64 cells = 0;
        for (int row = 0; row < grid.rowCount(); ++row) {
            // Asks the model for every cell of every row, not just for a visible part, so the cost
            // grows with the size of the result.
            for (int col = 0; col < grid.columnCount(); ++col)
                cells += grid.data(grid.index(row, col)).isValid();
        }
        // The clock is read before the counts are taken, which keeps this bookkeeping out of the
        // browser's time.
        browserRuns << w.elapsed();
        shownInvoices = inv.recordCount();
        shownLines = ln.recordCount();

        w.restart();
        const qint64 a = bare(raw, dm.TovanDB, main);
        const qint64 b = bare(raw, dm.TovanDB, lines);
        bareRuns << w.elapsed();
        // Times are comparable only if both sides read the same rows, so the first differing round
        // stops the run with code 1.
        if (a != shownInvoices || b != shownLines) {
            std::fprintf(stderr, "row counts differ: %lld/%lld vs %lld/%lld\n", (long long)a, (long long)b,
                         (long long)shownInvoices, (long long)shownLines);
            return 1;
        }
    }
    sqlite3_close(raw);
    using benchclock::Span;
    // Nanoseconds to milliseconds; the best round of each side is chosen on its own, so the two
    // need not come from the same round.
    const double browser = benchclock::best(browserRuns, &Span::cpu) / 1e6;
    const double plain = benchclock::best(bareRuns, &Span::cpu) / 1e6;
    std::printf("31-day query: %lld invoices, %lld lines\n", (long long)shownInvoices, (long long)shownLines);
    std::printf("browser (datasets + grid) %.1f ms (elapsed %.1f ms), bare sqlite3 %.1f ms (elapsed %.1f ms); processor "
                "time, best of %d rounds\n",
                browser, benchclock::best(browserRuns, &Span::wall) / 1e6, plain,
                benchclock::best(bareRuns, &Span::wall) / 1e6, rounds);
    std::printf("peak memory: %ld kB\n", peakKb());
    std::printf("ratio %.2f\n", browser / plain);
    // The data module is shut down while DM1 still points to it, and only then is the global
    // cleared.
    dm.DataModuleDestroy();
    DM1 = nullptr;
    return 0;
}
