// The quick update of an invoice of 5,000 lines: opening the window's lines
// (with their master-data and country names), one FOB distribution and the
// commit; and the spreadsheet import of the 5,000 lines with a new gross and
// net weight on every line. Each is timed against the same statements run
// bare through the sqlite3 library (replayed with their bound values, as the
// quick update issued them; see barereplay.h) and, for the import, the project's spreadsheet reader
// reading the same file alone. Ratios are taken on the process's processor
// time (a busy machine does not inflate it); wall-clock times are printed
// beside them. The last line is the worst ratio.
//
//   bench_quick_update [lines, default 5000] [rounds, default 3]
// At four times the data: bench_quick_update 20000.

#include "bench/barereplay.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/xlsx/spreadsheetreader.h"
#include "invoices/quickupdate.h"
#include "tests/support/scriptedports.h"
#include "tests/support/sheetwriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
    void keepBest(double w, double c)
    {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

template <typename F> void timed(Timing &t, F &&f)
{
    QElapsedTimer clock;
    const double c0 = cpuSeconds();
    clock.start();
    f();
    t.keepBest(clock.nsecsElapsed() / 1e9, cpuSeconds() - c0);
}

using Statement = barereplay::Recorded;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no window is shown; the bench runs on a machine without a display too
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(10, std::atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir dir;
    TDM1 dm;
    DM1 = &dm;
    dm.AppPath = dir.path() + u'/';
    Database &db = dm.TovanDB;
    db.openSqlite(dir.filePath(QStringLiteral("bench.db")));
    Schema::createDeclarationProductTables(db);
    Schema::createAndUpgrade(db);
    ScriptedPorts ports; // the result boxes are recorded, not shown

    // An invoice of `lines` lines, half of their parts in the master data.
    QElapsedTimer gen;
    gen.start();
    db.begin();
    for (const char *c : {"052", "400", "276", "156", "392"})
        db.exec(QStringLiteral("INSERT INTO ULKELER (KODU, ADI) VALUES (?, ?)"), {QString::fromLatin1(c), QString(QStringLiteral("ÜLKE ") + QLatin1String(c))});
    const int invoiceId = int(db.insert(QStringLiteral("INSERT INTO VLQ_Invoice (InvoiceNo, invGUID, InvoiceType, totAmount, "
                                                       "grossAmount, gWeight, nWeight, deleted) VALUES ('B-1', 'G', 'IM', ?, "
                                                       "?, 1000, 800, 0)"),
                                        {QString::number(lines * 10), QString::number(lines * 11)}));
    QList<QVariantList> rows, parts;
    for (int i = 1; i <= lines; ++i) {
        rows << QVariantList{invoiceId, i, QStringLiteral("P-%1").arg(i), QStringLiteral("87089997%1").arg(i % 10),
                             QStringLiteral("10"), QStringLiteral("1.5"), QStringLiteral("1.2"), QStringLiteral("2"),
                             QStringLiteral("052"), 0};
        if (i % 2 == 0)
            parts << QVariantList{QStringLiteral("P-%1").arg(i), QStringLiteral("8708999%1").arg(i % 10), QStringLiteral("400")};
    }
    db.insertRows(QStringLiteral("VLQ_InvoiceLine"),
                  {QStringLiteral("InvoiceID"), QStringLiteral("line_No"), QStringLiteral("itemNo"), QStringLiteral("hsCode"),
                   QStringLiteral("amount"), QStringLiteral("gWeight"), QStringLiteral("nWeight"), QStringLiteral("quantity"),
                   QStringLiteral("coo"), QStringLiteral("deleted")},
                  rows);
    db.insertRows(QStringLiteral("VLQ_MasterData"), {QStringLiteral("PARCAKODU"), QStringLiteral("GTIP"), QStringLiteral("COO")},
                  parts);
    db.commit();
    const QString sheet = dir.filePath(QStringLiteral("lines.xlsx"));
    writeTestSheet(sheet, lines + 1, [](int r) -> QVariantList {
        if (r == 1)
            return {QStringLiteral("Kalem No")};
        const int n = r - 1;
        return {n, QStringLiteral("P-%1").arg(n), QString(), QString(), 10, 2, QString(), 2.25 + n % 7, 1.75, QStringLiteral("400")};
    }, true);
    std::printf("generated an invoice of %d lines and its sheet in %.1f s\n", lines, gen.nsecsElapsed() / 1e9);

    QuickUpdate::Header header;
    header.invoiceId = invoiceId;
    header.totAmount = Money::fromCents(qint64(lines) * 1000);
    header.grossAmount = Money::fromCents(qint64(lines) * 1100);
    header.gWeight = Money::fromCents(100000);
    header.nWeight = Money::fromCents(80000);
    auto reset = [&] {
        db.exec(QStringLiteral("UPDATE VLQ_InvoiceLine SET amount = 10, gWeight = 1.5, nWeight = 1.2, coo = '052'"));
    };

    Timing fob, fobBare, import, importBare;
    QList<Statement> recorded;
    auto record = [&](const QString &sql, const Binds &b) { recorded << Statement{sql, b}; };
    for (int round = 0; round < rounds; ++round) {
        // Open, one FOB distribution, commit.
        reset();
        recorded.clear();
        db.setStatementObserver(record);
        timed(fob, [&] {
            QuickUpdate q(db);
            q.start(header, false);
            q.distributeFob();
            q.commit();
        });
        db.setStatementObserver({});
        if (!ports.dialogs->last().startsWith(QStringLiteral("Dağıtma"))) {
            std::fprintf(stderr, "distribution failed: %s\n", qPrintable(ports.dialogs->last()));
            return 2;
        }
        const QList<Statement> fobStatements = recorded;
        reset();
        timed(fobBare, [&] { barereplay::Replayer(db).replay(fobStatements); });

        // The import inside the open transaction (opening the lines is not timed).
        reset();
        {
            QuickUpdate q(db);
            q.start(header, false);
            recorded.clear();
            db.setStatementObserver(record);
            QuickUpdate::ImportOutcome r;
            timed(import, [&] { r = q.importSheet(sheet, 2, {}); });
            db.setStatementObserver({});
            if (!r.ok || r.linesChanged != lines) {
                std::fprintf(stderr, "import failed: %s (%d lines)\n", qPrintable(r.error), r.linesChanged);
                return 2;
            }
            q.rollback();
        }
        const QList<Statement> importStatements = recorded;
        db.begin();
        timed(importBare, [&] {
            int n = 0;
            SpreadsheetReader::read(sheet, 2, [&](const SheetRow &row) {
                n += int(row.cells.size());
                return true;
            });
            barereplay::Replayer(db).replay(importStatements);
        });
        db.rollback();
    }
    const double r1 = fob.cpu / fobBare.cpu;
    const double r2 = import.cpu / importBare.cpu;
    std::printf("open + FOB distribution + commit of %d lines: %.3f s (cpu %.3f s), bare statements %.3f s (cpu %.3f s), "
                "ratio %.2f\n",
                lines, fob.wall, fob.cpu, fobBare.wall, fobBare.cpu, r1);
    std::printf("import of %d lines: %.3f s (cpu %.3f s), reader + bare statements %.3f s (cpu %.3f s), ratio %.2f\n",
                lines, import.wall, import.cpu, importBare.wall, importBare.cpu, r2);
    std::printf("ratio %.2f\n", std::max(r1, r2));
    DM1 = nullptr;
    return 0;
}
