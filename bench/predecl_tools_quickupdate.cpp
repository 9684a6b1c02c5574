// The quick update's commit: a pre-declaration of 5,000 lines is opened in
// the quick update (its transaction begun, transfer quantities set, the lines
// read), then every line's quantity is changed through the window's model
// class and the transaction committed; against it the same 5,000 updates as
// one bare sqlite3 prepared statement executed per line in one transaction
// and committed. Rounds alternate which side runs first; the times are the
// thread's processor time.

#include "bench/benchclock.h"
#include "bench/predecl_tools.h"

#include "core/datamodule.h"
#include "core/db/schema.h"
#include "predeclarations/pdquickupdate.h"
#include "tests/support/scriptedports.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Writes one header and n lines in a single transaction and returns the header's id, which both
// the window's model and the id query use to find the lines.
int generate(Database &db, int n)
{
    TransactionGuard tx(db);
    const int pd = int(db.insert(QStringLiteral("INSERT INTO VLQ_PreDeclaration (PreDeclarationType, PreDeclarationYear, "
                                                "PreDeclarationNo, cpcCode, CreateTime, DCIleCikarildi) "
                                                "VALUES ('İTHALAT (IM)', 2025, 1, '4000', ?, 0)"),
                                 {db.bindValue(QDateTime(QDate(2025, 1, 2), QTime(9, 0)))}));
    QList<QVariantList> rows;
    // The line number is i + 1, so ordering by it gives back the order of insertion. For i = 123
    // the code is 870323191023, the quantity 10 + 4 = 14, the amount 223.5 and the plate 34AB3.
    for (int i = 0; i < n; ++i)
        rows << QVariantList{pd, 0, 0, i + 1, QStringLiteral("8703231910%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                             QStringLiteral("DE"), 10 + i % 7, QStringLiteral("ADT"), 100.5 + i, 4.25, 5.5,
                             QStringLiteral("34AB%1").arg(i % 40)};
    db.insertRows(QStringLiteral("VLQ_PreDeclarationLine"),
                  {QStringLiteral("PreDeclarationID"), QStringLiteral("InvoiceLineID"), QStringLiteral("jobOrderLineID"),
                   QStringLiteral("KalemSiraNo"), QStringLiteral("hsCode"), QStringLiteral("coo"), QStringLiteral("quantity"),
                   QStringLiteral("unit"), QStringLiteral("amount"), QStringLiteral("nWeight"), QStringLiteral("gWeight"),
                   QStringLiteral("numberPlate")},
                  rows);
    tx.commit();
    return pd;
}

} // namespace

// Returns the tool's time divided by the bare statement's, so 1.5 means the tool took half as long
// again.
double benchQuickUpdate(int n, int rounds)
{
    // Declared ahead of dm and therefore destroyed after it, so the directory outlives the object
    // that holds the database file.
    QTemporaryDir dir;
    ScriptedPorts ports;
    TDM1 dm;
    // The global points at a local object here, which is why it is set back to null before
    // returning.
    DM1 = &dm;
    dm.AppPath = dir.path() + u'/';
    dm.KullaniciId = 1;
    Database &db = dm.TovanDB;
    db.openSqlite(dir.filePath(QStringLiteral("valdrest.db")));
    Schema::createDeclarationProductTables(db);
    Schema::createAndUpgrade(db);
    const int pd = generate(db, n);
    QList<int> ids;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1 "
                                             "ORDER BY KalemSiraNo")
                                  .arg(pd));
        while (q.next())
            ids << q.value(0).toInt();
    }

    // Processor time of this thread, summed over the rounds.
    qint64 toolNs = 0, bareNs = 0, openNs = 0;
    benchclock::Watch t;
    // Raised by each run of either side, so a run never writes the quantities already stored: row
    // 0 gets 1001 from the first tool run and 1002 from the bare run after it.
    double value = 1000;
    const auto tool = [&] {
        t.restart();
        PDQuickUpdate q(db, pd);
        // Opening is timed apart and stays out of the ratio; the restart below limits toolNs to
        // the edits and the commit.
        openNs += t.elapsed().cpu;
        value += 1;
        t.restart();
        for (int r = 0; r < q.rowCount(); ++r)
            q.setValue(r, QStringLiteral("quantity"), value + r);
        q.commit();
        toolNs += t.elapsed().cpu;
    };
    sqlite3 *raw = db.sqliteHandle();
    const auto bare = [&] {
        value += 1;
        t.restart();
        // SQLite does not nest BEGIN, so the tool's transaction on this connection must have ended
        // before this runs.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *u = nullptr;
        const char *sql = "UPDATE VLQ_PreDeclarationLine SET quantity = ? WHERE PreDeclarationLineID = ?";
        // Prepared inside the timed stretch, so the bare side also pays for compiling its
        // statement once per run.
        if (sqlite3_prepare_v2(raw, sql, -1, &u, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(raw));
            std::exit(1);
        }
        for (int r = 0; r < ids.size(); ++r) {
            sqlite3_bind_double(u, 1, value + r);
            sqlite3_bind_int64(u, 2, ids[r]);
            if (sqlite3_step(u) != SQLITE_DONE) {
                std::fprintf(stderr, "update: %s\n", sqlite3_errmsg(raw));
                std::exit(1);
            }
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(u);
        }
        sqlite3_finalize(u);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        bareNs += t.elapsed().cpu;
    };
    tool(); // warm-up of both sides
    bare();
    // Drops the warm-up's times; value keeps counting.
    toolNs = bareNs = openNs = 0;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            tool();
            bare();
        } else {
            bare();
            tool();
        }
    }
    // Guards the division when no bare time was measured, as with zero rounds.
    const double ratio = bareNs > 0 ? double(toolNs) / double(bareNs) : 0;
    // Nanoseconds over 1e6 are milliseconds, then averaged per round: 600,000,000 ns over 5 rounds
    // prints 120.0.
    std::printf("quick update: %d changed lines posted and committed in %.1f ms (opening the window's data %.1f ms)\n",
                n, toolNs / 1e6 / rounds, openNs / 1e6 / rounds);
    std::printf("quick update: the same updates as one bare sqlite3 prepared statement in one transaction %.1f ms (processor time)\n",
                bareNs / 1e6 / rounds);
    std::printf("quick update: ratio %.2f\n", ratio);
    db.close();
    DM1 = nullptr;
    return ratio;
}
