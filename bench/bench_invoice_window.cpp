// The invoice window on a large invoice: 5,000 lines, each part in the
// master data, with partners, costs, header fields and line sub-records.
//
// Times (1) opening the window's data: the header row into edit state and
// the four lists with their calculated columns, as the window does it on
// showing, and (2) saving lines from the line window (post, back to edit
// state, the row's calculated columns), 50 saves of one line each to a run,
// so that one run is long enough to be steady. Each is set against the same
// statements, recorded as the window ran them, replayed bare through the
// sqlite3 library in the same process (barereplay.h: every value read).
// Each save is followed by the bare replay of its own statements under the
// same conditions: a line window built and showing the line, a commit just
// before, the statements kept prepared as the connection keeps them; the
// line is given another quantity first, so that the replayed update changes
// the row and commits it as the save did. (Replaying the saves back to
// back measures the disk's queue still busy from the commit before, which
// makes each commit cheaper than a save ever meets it; replaying them right
// after a line window was dropped measures the allocator gathering the
// window's freed memory, which no save meets either.)
// Widgets are built before the clock starts and are not drawn. Prints the
// statements of one opening (no statement per line) and, last, the worse of
// the two ratios. The ratios are taken on the thread's processor time (the
// median of the rounds), which neither other work on a busy machine nor the
// disk's flush of a write (the same on both sides) inflates; the wall-clock
// times are printed beside them.
//
// Usage: bench_invoice_window [lines] [rounds]
// At four times the data: bench_invoice_window 20000.

#include "bench/barereplay.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/entry/childlist.h"
#include "invoices/formInvoice.h"
#include "invoices/formInvoiceLine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

void generate(Database &db, int lines)
{
    TransactionGuard tx(db);
    const int invoice = int(db.insert(QStringLiteral("INSERT INTO VLQ_Invoice (invGUID, InvoiceNo, InvoiceDate, InvoiceType, "
                                                     "currency, totAmount, deleted, fromCustomer, operationGroup) "
                                                     "VALUES ('G1', 'BÜYÜK-1', '2024-03-01 00:00:00.000', 'IM', 'EUR', 1000, 0, 0, '4')")));
    for (int i = 0; i < 5; ++i) {
        db.insert(QStringLiteral("INSERT INTO VLQ_Partners (InvoiceID, partnerType, addrName, addrRelation, deleted) "
                                 "VALUES (?, 'SA', ?, '6', 0)"),
                  {invoice, QStringLiteral("FİRMA %1").arg(i)});
        db.insert(QStringLiteral("INSERT INTO VLQ_InvAddCosts (InvoiceID, type, amount, deleted) VALUES (?, 'NAVL', 10, 0)"),
                  {invoice});
        db.insert(QStringLiteral("INSERT INTO VLQ_InvAdditionalFields (InvoiceID, type, value, deleted) VALUES (?, 'T', 'V', 0)"),
                  {invoice});
    }
    db.execute(QStringLiteral("INSERT INTO ULKELER (KODU, ADI) VALUES ('052', 'TÜRKİYE'), ('400', 'ABD')"));
    db.execute(QStringLiteral("INSERT INTO VLQ_MUHATAPTURLERI (KODU, ADI) VALUES ('SA', 'SATICI')"));
    db.execute(QStringLiteral("INSERT INTO VLQ_FIYATLANDIRMAKOSULLARI (KODU, ADI) VALUES ('NAVL', 'NAVLUN')"));
    QSqlQuery line(db.handle()), part(db.handle()), field(db.handle()), bwh(db.handle());
    line.prepare(QStringLiteral("INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No, itemNo, itemDesc, hsCode, quantity, amount, "
                                "unit, coo, gWeight, nWeight, lineFOCFlag, deleted) VALUES (?,?,?,?,?,?,?,'ADT','052',?,?,'0',0)"));
    part.prepare(QStringLiteral("INSERT INTO VLQ_MasterData (PARCAKODU, GTIP, COO, AMBARGOLU) VALUES (?,?,?, '')"));
    field.prepare(QStringLiteral("INSERT INTO VLQ_InvLineAdditionalFields (InvoiceLineID, type, value, deleted) VALUES (?, 'RENK', 'MAVİ', 0)"));
    bwh.prepare(QStringLiteral("INSERT INTO VLQ_BWH (InvoiceLineID, HVTJobOrderID, jobOrderLineNo, deleted) VALUES (?, 'HVT', 1, 0)"));
    for (int n = 1; n <= lines; ++n) {
        const QString item = QStringLiteral("PRC-%1").arg(n, 6, 10, QLatin1Char('0'));
        line.addBindValue(invoice);
        line.addBindValue(n);
        line.addBindValue(item);
        line.addBindValue(QStringLiteral("Parça açıklaması %1").arg(n));
        line.addBindValue(QStringLiteral("8703.23.19.10"));
        line.addBindValue(n % 17 + 1);
        line.addBindValue(12.5 * n);
        line.addBindValue(1.25 * n);
        line.addBindValue(1.0 * n);
        line.exec();
        const qint64 lineId = line.lastInsertId().toLongLong();
        part.addBindValue(item);
        part.addBindValue(n % 3 ? QStringLiteral("8703231910") : QStringLiteral("8703231990"));
        part.addBindValue(n % 5 ? QStringLiteral("052") : QStringLiteral("400"));
        part.exec();
        field.addBindValue(lineId);
        field.exec();
        bwh.addBindValue(lineId);
        bwh.exec();
    }
    tx.commit();
}

// Wall-clock and processor milliseconds of one measured step.
struct Clock {
    QElapsedTimer wall;
    double cpu0 = 0;
    static double cpuMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    void restart()
    {
        wall.restart();
        cpu0 = cpuMs();
    }
    void record(std::vector<double> &wallMs, std::vector<double> &cpuMsOut) const
    {
        cpuMsOut.push_back(cpuMs() - cpu0);
        wallMs.push_back(wall.nsecsElapsed() / 1e6);
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    // The windows are built offscreen: their widgets are no part of the measurement.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    QTemporaryDir dir;
    TDM1 dm;
    DM1 = &dm;
    dm.AppPath = dir.path() + u'/';
    dm.TovanDB.openSqlite(dir.filePath(QStringLiteral("valdrest.db")));
    Schema::createDeclarationProductTables(dm.TovanDB);
    Schema::createAndUpgrade(dm.TovanDB);
    QElapsedTimer t;
    t.start();
    generate(dm.TovanDB, lines);
    std::printf("generated 1 invoice, %d lines with their master data and sub-records in %.1f s\n", lines,
                t.elapsed() / 1000.0);
    Database &db = dm.TovanDB;
    const int invoiceId = db.scalar(QStringLiteral("SELECT InvoiceID FROM VLQ_Invoice")).toInt();

    Dataset &inv = dm.query(QStringLiteral("AQVLQ_Invoice"));
    inv.setSql(QStringLiteral("SELECT * FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID = %1").arg(invoiceId));
    inv.open();

    QList<barereplay::Recorded> recorded;
    db.setStatementObserver([&](const QString &sql, const Binds &binds) { recorded.append({sql, binds}); });

    // (1) Opening.
    std::vector<double> openMs, openBareMs, openCpu, openBareCpu;
    Clock c;
    qint64 statements = 0;
    int listed = 0;
    TfrmInvoice w;
    for (int r = 0; r < rounds; ++r) {
        inv.cancel();
        for (ChildList *l : {w.lines, w.fields, w.costs, w.partners})
            l->close();
        const qint64 before = db.statementCount();
        recorded.clear();
        c.restart();
        w.beginRecord(false);
        w.TablolariAc(true);
        c.record(openMs, openCpu);
        statements = db.statementCount() - before;
        listed = w.lines->dataset().recordCount();
        const QList<barereplay::Recorded> opening = recorded;

        c.restart();
        barereplay::Replayer(db).replay(opening);
        c.record(openBareMs, openBareCpu);
    }

    // (2) Saving lines from the line window: a run is savesPerRun saves of
    // one line each, each followed by its bare replay. Both are timed with a
    // line window built and showing the line, as a save meets it, and both
    // come after a commit (the save's after the replay before it, the
    // replay's after the line was given another quantity, so that its
    // update changes the row and commits as the save did). The windows are
    // built and closed outside the clock.
    std::vector<double> saveMs, saveBareMs, saveCpu, saveBareCpu;
    Dataset &ln = w.lines->dataset();
    const int savesPerRun = 50;
    qsizetype saveStatements = 0;
    const auto observe = [&] {
        db.setStatementObserver([&](const QString &sql, const Binds &binds) { recorded.append({sql, binds}); });
    };
    for (int r = 0; r < rounds; ++r) {
        double wallMs = 0, cpuMs = 0, bareWallMs = 0, bareCpuMs = 0;
        saveStatements = 0;
        barereplay::Replayer replayer(db); // keeps its statements prepared, as the connection does
        for (int k = 0; k < savesPerRun; ++k) {
            const int n = r * savesPerRun + k;
            ln.setCurrentRow((lines / 4 + n) % lines);
            const qint64 lineId = ln.field(QStringLiteral("InvoiceLineID")).toLongLong();
            const auto lineWindow = [&](TfrmInvoiceLine &f) {
                f.YeniKayit = false;
                f.beginRecord(false);
                qobject_cast<QLineEdit *>(f.binder().widget(QStringLiteral("quantity")))->setText(QString::number(100 + n));
            };
            QList<barereplay::Recorded> save;
            {
                TfrmInvoiceLine f(&w);
                lineWindow(f);
                std::vector<double> oneMs, oneCpu;
                recorded.clear();
                c.restart();
                if (!f.saveRecord()) {
                    std::fprintf(stderr, "save failed\n");
                    return 1;
                }
                c.record(oneMs, oneCpu);
                save = recorded;
                wallMs += oneMs.front();
                cpuMs += oneCpu.front();
                f.cancelRecord();
            }
            saveStatements += save.size();
            db.setStatementObserver({});
            db.execute(QStringLiteral("UPDATE VLQ_InvoiceLine SET quantity = -1 WHERE InvoiceLineID = %1").arg(lineId));
            {
                TfrmInvoiceLine f(&w);
                lineWindow(f);
                const std::vector<barereplay::Statement> statements = replayer.load(save);
                std::vector<double> oneMs, oneCpu;
                c.restart();
                replayer.run(statements);
                c.record(oneMs, oneCpu);
                bareWallMs += oneMs.front();
                bareCpuMs += oneCpu.front();
                f.cancelRecord();
            }
            observe();
        }
        saveMs.push_back(wallMs);
        saveCpu.push_back(cpuMs);
        saveBareMs.push_back(bareWallMs);
        saveBareCpu.push_back(bareCpuMs);
    }
    db.setStatementObserver({});

    const double openRatio = median(openCpu) / median(openBareCpu);
    const double saveRatio = median(saveCpu) / median(saveBareCpu);
    std::printf("opening: %d lines listed, %lld statements (no statement per line)\n", listed, (long long)statements);
    std::printf("opening the window's data %.1f ms (processor %.1f ms), bare sqlite3 %.1f ms (processor %.1f ms), ratio %.2f\n",
                median(openMs), median(openCpu), median(openBareMs), median(openBareCpu), openRatio);
    std::printf("saving %d lines one by one (%lld statements) %.2f ms (processor %.2f ms), bare sqlite3 %.2f ms (processor %.2f ms), ratio "
                "%.2f\n",
                savesPerRun, static_cast<long long>(saveStatements), median(saveMs), median(saveCpu), median(saveBareMs), median(saveBareCpu), saveRatio);
    if (statements > 50) {
        std::fprintf(stderr, "opening ran %lld statements\n", (long long)statements);
        return 1;
    }
    std::printf("ratio %.2f\n", std::max(openRatio, saveRatio));
    return 0;
}
