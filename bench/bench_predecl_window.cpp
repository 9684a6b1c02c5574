// The pre-declaration window over a pre-declaration of 5,000 lines: the
// opening of its data (header, lines, both detail lists, the documents and
// the sub-record tabs of the first line) and the item numbering of the 5,000
// lines, each timed and then compared with the same statements, recorded
// as they ran, replayed bare through the sqlite3 library in the same run
// (see barereplay.h: every row and column read, no datasets, no widgets).
// Prints both ratios and, last, the worse of the two as "ratio N.NN"; also the time the window itself
// takes to come up. The program and its baseline run in turns, round by
// round, each taken at its best round on processor time (see benchclock.h),
// the elapsed times printed beside it.
//
// Usage: bench_predecl_window [lines] [rounds]
// At four times the data: bench_predecl_window 20000.

#include "bench/barereplay.h"
#include "bench/benchclock.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/entry/childlist.h"
#include "predeclarations/formPreDeclaration.h"
#include "predeclarations/itemnumbering.h"
#include "predeclarations/predeclwindowdata.h"
#include "tests/support/scriptedports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using Traced = barereplay::Recorded;

// Binds by position from 0, so the values must be in the order of the placeholders. The same
// prepared query is used for many rows; binding again replaces the values of the row before.
void exec(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "insert: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(q.lastQuery()));
        std::exit(1);
    }
}

// The query is prepared directly on the connection's handle, so the text has to go through adapt
// here. A failure ends the process, so callers can use the result without a check.
QSqlQuery prepared(Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    if (!q.prepare(db.adapt(sql))) {
        std::fprintf(stderr, "prepare: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    return q;
}

// One pre-declaration of n lines from 50-line invoices, half of them with a
// job-order line, with master data, exporter declarations, order types,
// regime-specific rows, registrations, documents, permissions and discharges.
int generate(Database &db, int n)
{
    // One transaction around the whole generation; otherwise SQLite would commit each of the many
    // thousand inserts by itself.
    db.exec(QStringLiteral("BEGIN"));
    db.exec(QStringLiteral("INSERT INTO VLQ_PreDeclaration (PreDeclarationID, PreDeclarationType, PreDeclarationYear, "
                           "PreDeclarationNo, cpcCode, CreateTime, DCIleCikarildi) VALUES (1, 'İTHALAT (IM)', 2024, 1, "
                           "'4000', '2024-03-15 09:00:00.000', 0)"));
    const int perInvoice = 50;
    // Rounds up so that a last, partly filled invoice is counted: 5,000 lines need 100 invoices
    // and 10 lines need 1.
    const int invoices = (n + perInvoice - 1) / perInvoice;
    QSqlQuery inv = prepared(db, QStringLiteral("INSERT INTO VLQ_Invoice (InvoiceID, invGUID, InvoiceNo, InvoiceType, "
                                                "paymentType, paymentGroupNumber, pBFtradeCountry, ATRDURUMU, grossAmount, "
                                                "deleted) VALUES (?,?,?,'IM','1','G1','DE',?,1000,0)"));
    QSqlQuery line = prepared(db, QStringLiteral("INSERT INTO VLQ_InvoiceLine (InvoiceLineID, InvoiceID, line_No, itemNo, "
                                                 "hsCode, quantity, unit, amount, coo, statisticalUoM, delNoteNo, "
                                                 "lineFOCFlag, deleted) VALUES (?,?,?,?,?,1,'ADT',10,'DE','KG',?,'1',0)"));
    QSqlQuery jo = prepared(db, QStringLiteral("INSERT INTO VLQ_JobOrder (JobOrderID, HVTJobOrderID, processType, "
                                               "JobOrderDate, deleted) VALUES (?,?,'IM',?,0)"));
    QSqlQuery jol = prepared(db, QStringLiteral("INSERT INTO VLQ_JobOrderLine (JobOrderLineID, JobOrderID, jobOrderLine, "
                                                "invGUID, line_No, cpcCode, IPRLine, surveillanceCertNo, deleted) "
                                                "VALUES (?,?,?,?,?,?,?,?,0)"));
    QSqlQuery rs = prepared(db, QStringLiteral("INSERT INTO VLQ_jolRegimeSpecific (JobOrderLineID, addInfo, fromCustomer, "
                                               "deleted) VALUES (?,?,1,0)"));
    QSqlQuery field = prepared(db, QStringLiteral("INSERT INTO VLQ_InvLineAdditionalFields (InvoiceLineID, type, value, "
                                                  "deleted) VALUES (?,'ORDERTYPE',?,0)"));
    QSqlQuery pdl = prepared(db, QStringLiteral("INSERT INTO VLQ_PreDeclarationLine (PreDeclarationLineID, PreDeclarationID, "
                                                "InvoiceLineID, jobOrderLineID, KalemSiraNo, hsCode, quantity, unit, amount, "
                                                "coo, statisticalUom, statisticalQuantity, nWeight, gWeight, Birlestirilmesin) "
                                                "VALUES (?,1,?,?,NULL,?,1,'ADT',10,?,'KG',1,1,1,?)"));
    exec(jo, {1, QStringLiteral("HVT-1"), Database::dateTimeText(QDateTime(QDate(2024, 3, 1), QTime(8, 0)))});
    exec(jo, {2, QStringLiteral("HVT-2"), Database::dateTimeText(QDateTime(QDate(2024, 3, 2), QTime(8, 0)))});
    // id serves as both the invoice line's and the pre-declaration line's key, so the two match
    // one to one. jolId counts separately, as only even ids get a job-order line.
    int id = 0, jolId = 0;
    for (int i = 1; i <= invoices; ++i) {
        // The invoice number as 32 hexadecimal digits, so invoice 26 ends in 1A. Job-order lines
        // carry the same GUID and line number, which is what ties them to the invoice line.
        const QString guid = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper();
        exec(inv, {i, guid, QStringLiteral("INV-%1").arg(i), i % 4});
        // The second condition stops at n in the middle of an invoice: with n = 10 the only
        // invoice gets 10 lines instead of 50.
        for (int l = 1; l <= perInvoice && id < n; ++l) {
            ++id;
            // 700 different parts, the same range the master data below is filled with, so each
            // line finds its part.
            const QString part = QStringLiteral("PRC-%1").arg(id % 700);
            const QString hs = QStringLiteral("8703.%1.19.10").arg(10 + id % 40);
            exec(line, {id, i, l, part, hs, QStringLiteral("IRS-%1").arg(i)});
            // Stays 0 on lines with an odd id and is stored that way, meaning no job-order line.
            int jl = 0;
            if (id % 2 == 0) {
                jl = ++jolId;
                exec(jol, {jl, 1 + jl % 2, l, guid, l, id % 6 == 0 ? QStringLiteral("4051") : QStringLiteral("4000"),
                           id % 10 == 0 ? QStringLiteral("11.1.11111.111") : QString(), id % 7 == 0 ? QStringLiteral("G-7") : QString()});
                // The same condition as for regime 4051 above, so exactly those job-order lines
                // get a regime-specific row. The two must be changed together.
                if (id % 6 == 0)
                    exec(rs, {jl, QStringLiteral("#ORIGIN#DE||#IPRLINE#11.1.11111.112||")});
            }
            if (id % 3 == 0)
                exec(field, {id, QStringLiteral("Z%1").arg(id % 3)});
            // KalemSiraNo was inserted as NULL, leaving the lines unnumbered until the first
            // numbering pass. Each 50th line has origin FR and each 97th the Birlestirilmesin
            // flag, so the lines aren't uniform: 100 and 51 of them among 5,000.
            exec(pdl, {id, id, jl, hs, id % 50 == 0 ? QStringLiteral("FR") : QStringLiteral("DE"), id % 97 == 0 ? 1 : 0});
        }
    }
    QSqlQuery md = prepared(db, QStringLiteral("INSERT INTO VLQ_MasterData (PARCAKODU, GTIP, TICARITANIMI, SATIRKODU, DIIBISMI, "
                                               "GOZETIMGRUBU, BIRLESTIRILMESIN, IHRBEYANTIPI) VALUES (?,?,?,?,?,?,?,?)"));
    // Must cover the same 700 codes as the lines. Descriptions repeat after 90 parts, and the
    // optional values sit on 140 parts (GZ), 7 parts (X) and 78 parts (EX1).
    for (int p = 0; p < 700; ++p)
        exec(md, {QStringLiteral("PRC-%1").arg(p), QStringLiteral("870323191000"), QStringLiteral("PARÇA %1").arg(p % 90),
                  QStringLiteral("11111111111"), QStringLiteral("DİİB ADI"), p % 5 == 0 ? QStringLiteral("GZ") : QString(),
                  p % 113 == 0 ? QStringLiteral("X") : QString(), p % 9 == 0 ? QStringLiteral("EX1") : QString()});
    QSqlQuery ihr = prepared(db, QStringLiteral("INSERT INTO VLQ_IhrBeyan (IRSALIYENO, PARCANO, IHRBEYANTIPI) VALUES (?,?,'EX9')"));
    // One row for each third invoice, 34 for 100 invoices, so exporter declarations exist for only
    // some of the delivery notes.
    for (int i = 1; i <= invoices; i += 3)
        exec(ihr, {QStringLiteral("IRS-%1").arg(i), QStringLiteral("PRC-%1").arg(i % 700)});
    for (int i = 0; i < 3; ++i) {
        db.exec(QStringLiteral("INSERT INTO VLQ_Documents (PreDeclarationID, docType, docNo) VALUES (1, 'N380', ?)"),
                {QStringLiteral("D-%1").arg(i)});
        db.exec(QStringLiteral("INSERT INTO VLQ_RegistrationInfo (PreDeclarationLineID, registrationType, registrationNumber) "
                               "VALUES (?, 'SD', ?)"),
                {1 + i, QStringLiteral("R-%1").arg(i)});
        db.exec(QStringLiteral("INSERT INTO VLQ_PermissionInformation (InvoiceLineID, applicationStatus, deleted) VALUES (1, '10', 0)"));
        db.exec(QStringLiteral("INSERT INTO VLQ_BWH (InvoiceLineID, PreDeclarationLineID, deleted) VALUES (1, 1, 0)"));
    }
    db.exec(QStringLiteral("INSERT INTO KULLANICI (LOGONADI, ADISOYADI) VALUES ('OPERATOR', 'Operatör')"));
    db.exec(QStringLiteral("COMMIT"));
    return 1;
}

// The window's data, as the window opens it.
void openWindowData(TDM1 &dm, int id)
{
    Dataset &pd = dm.query(QStringLiteral("AQVLQ_PreDeclaration"));
    // Closed first so that the statement is issued anew. This function runs once for each round,
    // and a query left open would have nothing to measure.
    pd.close();
    pd.setSql(QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID = %1").arg(id));
    pd.open();
    Dataset &users = dm.query(QStringLiteral("AQVLQ_Kullanici"));
    users.close();
    users.open();
    PreDeclWindowData::openLineQueries(id);
    Dataset &lines = dm.query(QStringLiteral("AQVLQ_PreDeclarationLine"));
    // These keys come from the row the line query stands on after opening, so openLineQueries has
    // to run first. The lists below depend on them.
    const int line = lines.integer(QStringLiteral("PreDeclarationLineID"));
    const int invoiceLine = lines.integer(QStringLiteral("InvoiceLineID"));
    // Is 0 for half of the generated lines. The regime-specific list is then still opened, with
    // parent 0.
    const int jobOrderLine = lines.integer(QStringLiteral("jobOrderLineID"));
    // Builds a child list's statement from its table and parent key and opens it in the named
    // query. softDelete is true for the tables whose generated rows carry a deleted column, and
    // false for documents and registrations.
    auto openList = [&](const char *query, const char *table, const char *key, int parent, bool softDelete) {
        Dataset &ds = dm.query(QString::fromLatin1(query));
        ds.close();
        ChildList::Definition definition{QString::fromLatin1(table), QString::fromLatin1(key), QString(), {}, softDelete};
        ds.setSql(ChildList::statement(definition, parent, false));
        ds.open();
    };
    openList("AQVLQ_Documents", "VLQ_Documents", "PreDeclarationID", id, false);
    openList("AQVLQ_PermissionInformation", "VLQ_PermissionInformation", "InvoiceLineID", invoiceLine, true);
    openList("AQVLQ_jolRegimeSpecific", "VLQ_jolRegimeSpecific", "JobOrderLineID", jobOrderLine, true);
    openList("AQVLQ_BWH", "VLQ_BWH", "InvoiceLineID", invoiceLine, true);
    openList("AQVLQ_RegistrationInfo", "VLQ_RegistrationInfo", "PreDeclarationLineID", line, false);
    // The results of these three lookups are dropped; they are called for the work they do when
    // the window opens. The generated header gives no value for these three columns.
    PreDeclWindowData::file(dm.TovanDB, pd.integer(QStringLiteral("TovanDosyaID")));
    PreDeclWindowData::invoice(dm.TovanDB, pd.integer(QStringLiteral("TovanFaturaID")));
    PreDeclWindowData::receipt(dm.TovanDB, pd.integer(QStringLiteral("TovanDekontID")));
}

using benchclock::Span;
using benchclock::Watch;
// Spans are in nanoseconds, hence the division. The member pointer chooses between elapsed and
// processor time.
double bestMs(const QList<Span> &spans, qint64 Span::*field) { return benchclock::best(spans, field) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    // The window's own line needs a platform for its widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A plain QCoreApplication wouldn't do here, because the window at the end creates widgets.
    QApplication app(argc, argv);
    // Keeps at least 10 lines, so a missing or unreadable number, which atoi turns into 0, doesn't
    // lead to an empty pre-declaration.
    const int n = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valdrest.db"));

    ScriptedPorts ports;
    TDM1 dm;
    // Set before the window data is opened and cleared at the end, since the global points to a
    // local object.
    DM1 = &dm;
    dm.AppPath = dir.path() + u'/';
    dm.KullaniciId = 1;
    dm.TovanDB.openSqlite(file);
    Schema::createDeclarationProductTables(dm.TovanDB);
    Schema::createAndUpgrade(dm.TovanDB);
    QElapsedTimer t;
    t.start();
    const int id = generate(dm.TovanDB, n);
    std::printf("generated a pre-declaration of %d lines in %.1f s\n", n, t.elapsed() / 1000.0);

    QList<Traced> recorded;
    // Limits the list to the two measured stages. The warm-up, the replays and the closing queries
    // leave it off, so a replay can't add to the list it is made from.
    bool recording = false;
    dm.TovanDB.setStatementObserver([&](const QString &sql, const Binds &binds) {
        if (recording)
            recorded.append({sql, binds});
    });

    // Warm-up: the named queries learn their columns once.
    openWindowData(dm, id);

    QList<Span> open, openBare, number, numberBare;
    int openStatements = 0, numberStatements = 0;
    Watch w;
    for (int r = 0; r < rounds; ++r) {
        // Emptied before each stage, so that a replay holds the statements of that one run only.
        recorded.clear();
        recording = true;
        w.restart();
        openWindowData(dm, id);
        open << w.elapsed();
        recording = false;
        // Keeps this run apart from the recorder, which is cleared again for the numbering. QList
        // shares its data until one side changes, so the copy costs next to nothing.
        const QList<Traced> openRun = recorded;
        openStatements = int(openRun.size());
        w.restart();
        barereplay::Replayer(dm.TovanDB).replay(openRun);
        openBare << w.elapsed();

        // The dataset that openWindowData has just opened in this round; numbering works on its
        // rows, so the opening has to come first.
        Dataset &lines = dm.query(QStringLiteral("AQVLQ_PreDeclarationLine"));
        ItemNumberingPass pass(dm.TovanDB, lines, id, ItemNumbering::TypeImport, QStringLiteral("4000"));
        // Puts a yes in the queue before the pass runs, as nobody is there to answer its question.
        // One answer is added for each round.
        ports.dialogs->answers.enqueue(true);
        recorded.clear();
        recording = true;
        w.restart();
        // A pass that fails ends the benchmark with the last dialog text, because a run cut short
        // would give a meaningless time.
        if (!pass.run()) {
            std::fprintf(stderr, "numbering failed: %s\n", qPrintable(ports.dialogs->last()));
            return 1;
        }
        number << w.elapsed();
        recording = false;
        const QList<Traced> numberRun = recorded;
        numberStatements = int(numberRun.size());
        // Restarted so that copying the list and counting the statements stay out of the
        // baseline's time.
        w.restart();
        barereplay::Replayer(dm.TovanDB).replay(numberRun);
        numberBare << w.elapsed();
    }
    // The observer refers to local variables and has done its work, so it is removed before the
    // window issues statements of its own.
    dm.TovanDB.setStatementObserver({});
    // COUNT(DISTINCT) skips NULL, so lines without a number wouldn't add an item.
    const int items = dm.TovanDB.scalar(QStringLiteral("SELECT COUNT(DISTINCT KalemSiraNo) FROM VLQ_PreDeclarationLine")).toInt();

    // The window itself coming up on the same data.
    double windowMs = 0;
    {
        // Opened again outside the timer, so the figure covers building and showing the window on
        // data that is already loaded.
        openWindowData(dm, id);
        t.restart();
        // Hides the Watch of the same name inside this block; the time is taken with t instead.
        TfrmPreDeclaration w;
        w.show();
        // show only queues much of the work. Handling the pending events lets layout and painting
        // happen before the time is read.
        QCoreApplication::processEvents();
        windowMs = t.nsecsElapsed() / 1e6;
        w.reject();
    }

    // Above 1 the program used more processor time than the bare replay: 12 ms against 8 ms gives
    // 1.50.
    const double openRatio = bestMs(open, &Span::cpu) / bestMs(openBare, &Span::cpu);
    const double numberRatio = bestMs(number, &Span::cpu) / bestMs(numberBare, &Span::cpu);
    std::printf("window data of %d lines: %d statements, %.1f ms (processor %.1f ms); bare sqlite3 %.1f ms (processor "
                "%.1f ms); ratio %.2f (processor time, best of %d rounds)\n",
                n, openStatements, bestMs(open, &Span::wall), bestMs(open, &Span::cpu), bestMs(openBare, &Span::wall),
                bestMs(openBare, &Span::cpu), openRatio, rounds);
    std::printf("item numbering of %d lines into %d items: %d statements, %.1f ms (processor %.1f ms); bare sqlite3 "
                "%.1f ms (processor %.1f ms); ratio %.2f (processor time, best of %d rounds)\n",
                n, items, numberStatements, bestMs(number, &Span::wall), bestMs(number, &Span::cpu),
                bestMs(numberBare, &Span::wall), bestMs(numberBare, &Span::cpu), numberRatio, rounds);
    std::printf("the window shown with its grids: %.1f ms\n", windowMs);
    // Printed last and by itself, so the result can be taken from the final line of the output.
    // The window's own time isn't part of it.
    std::printf("ratio %.2f\n", std::max(openRatio, numberRatio));
    // The module is shut down while DM1 still points to it, and only then is the pointer cleared.
    dm.DataModuleDestroy();
    DM1 = nullptr;
    return 0;
}
