// Creating one pre-declaration from 2,000 selected invoice lines on a
// database of 100,000 invoices and 1,000,000 lines: the main window's
// pre-checks, then the selection window's listing, checks and build (the
// header and 2,000 lines). Each stage is timed against its baseline run in
// the same process with the bare sqlite3 library: the same reads (every
// statement the stage issued, stepped with every column read), and for the
// build the same inserts as bare prepared statements in one transaction
// (the header, then one prepared line insert run for every line).
// Prints elapsed and processor times, statement counts and ratios (taken on
// processor time); the last line is the worst ratio.
//
// Usage: bench_predecl_create [invoices] [lines per invoice] [rounds] [scale of the selection, default 1]
// At four times the data: bench_predecl_create 400000 10 9 4 (8,000 selected
// lines of 4,000,000).

#include "bench/benchclock.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "mainwindow/predeclcreate/prechecks.h"
#include "predeclarations/predeclcreation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <limits>
#include <cstdio>
#include <sqlite3.h>

namespace {

using benchclock::Span;
using benchclock::Watch;

// Exits the process at the first result code that isn't the expected one. Prepares and opens leave
// the default SQLITE_OK, while callers that step pass SQLITE_DONE for an insert or SQLITE_ROW for
// a query that must give a row, since a successful step doesn't return SQLITE_OK.
void check(int rc, sqlite3 *db, int expected = SQLITE_OK)
{
    if (rc != expected) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Takes several statements in one string, parted by semicolons, and drops result rows because no
// callback is given.
void exec(sqlite3 *db, const char *sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

// Fills the file over a connection of its own, in one transaction. The line insert names no
// InvoiceLineID: main later works out ids as (invoice - 1) * perInvoice + line, which holds only
// while the lines go into an empty table, invoice by invoice, in this order.
void generate(const QString &file, int invoices, int perInvoice)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    exec(db, "PRAGMA synchronous=OFF; BEGIN");
    sqlite3_stmt *inv = nullptr, *line = nullptr, *part = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_Invoice (InvoiceID, invGUID, InvoiceNo, InvoiceDate, messageTime, InvoiceType, "
                             "currency, grossAmount, totAmount, incotermCode, billOfLading, numberOfPackages, "
                             "pBFtradeCountry, paymentType, ATRNO, deleted) "
                             "VALUES (?,?,?,?,?,'IM','EUR',?,?,'CIF',?,3,'DE','1','ATR-1',0)",
                             -1, &inv, nullptr),
          db);
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No, itemNo, itemDesc, hsCode, coo, quantity, "
                             "unit, amount, amountCIF, gWeight, nWeight, statisticalQuantity, statisticalUoM, deleted) "
                             "VALUES (?,?,?,'Parça açıklaması','870323191000','DE',?,'ADT',?,?,?,?,?,'KG',0)",
                             -1, &line, nullptr),
          db);
    // The total is the same for each invoice, so it is summed once. With 10 lines it is 12.5 * (1
    // + ... + 10) = 687.5, which matches the amounts bound to the lines below.
    double gross = 0;
    for (int l = 1; l <= perInvoice; ++l)
        gross += 12.5 * l;
    for (int i = 1; i <= invoices; ++i) {
        // Spreads the invoices over 1,000 days going back from 30 June 2024, with hours from 8 to
        // 17. Invoice 1 gets 29 June at 09:01, and invoice 1000 gets 30 June at 08:40.
        const QByteArray when =
            Database::dateTimeText(QDateTime(QDate(2024, 6, 30).addDays(-(i % 1000)), QTime(8 + i % 10, i % 60))).toUtf8();
        // The invoice number in hexadecimal, padded to 32 digits: invoice 255 ends in FF after 30
        // zeros. This keeps the GUIDs distinct and the same from run to run.
        const QByteArray guid = QByteArray::number(i, 16).rightJustified(32, '0').toUpper();
        const QByteArray no = "INV-" + QByteArray::number(i).rightJustified(7, '0');
        const QByteArray plate = "34BL" + QByteArray::number(i % 997);
        sqlite3_bind_int(inv, 1, i);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding doesn't depend on how
        // long these byte arrays live.
        sqlite3_bind_text(inv, 2, guid.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inv, 3, no.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inv, 4, when.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inv, 5, when.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(inv, 6, gross);
        sqlite3_bind_double(inv, 7, gross);
        sqlite3_bind_text(inv, 8, plate.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(inv), db, SQLITE_DONE);
        // A stepped statement must be reset before it takes new values. Reset keeps the old
        // bindings, which is harmless here because each pass binds the full set of parameters
        // again.
        sqlite3_reset(inv);
        for (int l = 1; l <= perInvoice; ++l) {
            const QByteArray item = "PRC-" + QByteArray::number((i * 7 + l) % 20000);
            sqlite3_bind_int(line, 1, i);
            sqlite3_bind_int(line, 2, l);
            sqlite3_bind_text(line, 3, item.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 4, l);
            sqlite3_bind_double(line, 5, 12.5 * l);
            sqlite3_bind_double(line, 6, 13.0 * l);
            sqlite3_bind_double(line, 7, 1.5 * l);
            sqlite3_bind_double(line, 8, 1.25 * l);
            sqlite3_bind_double(line, 9, l);
            check(sqlite3_step(line), db, SQLITE_DONE);
            sqlite3_reset(line);
        }
    }
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_MasterData (PARCAKODU, GTIP, COO, IHRBEYANNO, SATIRKODU) "
                             "VALUES (?, '8703.23.19.10.00', 'DE', 'IB-1', '')",
                             -1, &part, nullptr),
          db);
    // The upper bound must stay equal to the modulus used for the item codes above; with fewer
    // parts some lines would have no master data.
    for (int p = 0; p < 20000; ++p) {
        const QByteArray code = "PRC-" + QByteArray::number(p);
        sqlite3_bind_text(part, 1, code.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(part), db, SQLITE_DONE);
        sqlite3_reset(part);
    }
    // Neither code can match a generated line, since those begin with PRC-. The table has rows to
    // look through but gives no hit.
    exec(db, "INSERT INTO VLQ_IhrKontrol (PARCAKODU) VALUES ('YASAK-1'), ('YASAK-2')");
    exec(db, "INSERT INTO VLQ_SABITLER (STD_FATURADANIZINVERILENREJIMLER, STD_PALETLOKASYONU, STD_IMPORTGUMRUK, "
             "HVTANTREPOKODU) VALUES ('40;71;', 'PLT-1', '340100', 'HVT01')");
    // The statements have to be finalized before the close, because sqlite3_close refuses a
    // connection that still has prepared statements.
    sqlite3_finalize(inv);
    sqlite3_finalize(line);
    sqlite3_finalize(part);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// One statement as the observer received it, with its values copied so that it can be run again
// after the stage has ended.
struct Statement {
    QString sql;
    Binds binds;
};

// Binds positional and named values alike. Text is bound with SQLITE_STATIC, so SQLite reads
// straight from the buffers in keep: the caller must hold that list until the statement is
// finalized. Growing the list moves the QByteArray objects but not the characters they point to,
// so earlier bindings stay valid.
void bindAll(sqlite3_stmt *st, const Database &adapter, const Binds &b, QList<QByteArray> &keep)
{
    auto bind = [&](int index, const QVariant &raw) {
        // Values first go through the program's own conversion, so the baseline searches with the
        // values the database layer would bind.
        const QVariant v = adapter.bindValue(raw);
        // Null is tested before the type, because a null integer or double would otherwise be
        // bound as 0 and match other rows.
        if (v.isNull()) {
            sqlite3_bind_null(st, index);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
            sqlite3_bind_int64(st, index, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, index, v.toDouble());
        } else {
            keep << v.toString().toUtf8();
            sqlite3_bind_text(st, index, keep.last().constData(), -1, SQLITE_STATIC);
        }
    };
    // The list counts from 0, SQLite's parameters from 1.
    for (int i = 0; i < b.list.size(); ++i)
        bind(i + 1, b.list[i]);
    for (auto it = b.map.cbegin(); it != b.map.cend(); ++it) {
        // SQLite looks a parameter up by its name including the colon, so keys stored without one
        // get it here: "id" is looked up as ":id".
        const QByteArray name = (it.key().startsWith(u':') ? it.key() : u':' + it.key()).toUtf8();
        bind(sqlite3_bind_parameter_index(st, name.constData()), it.value());
    }
}

// Steps one read with the bare library, reading every column.
qint64 bareRead(sqlite3 *db, const Database &adapter, const Statement &s)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = s.sql.toUtf8();
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db);
    // Must outlive the stepping below, as the bound text lives in it.
    QList<QByteArray> keep;
    bindAll(st, adapter, s.binds, keep);
    qint64 rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        // Asking for the text makes SQLite fetch and convert the value, numbers included. Stepping
        // alone would leave columns unread and make the baseline cheaper than a real read.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sqlite3_column_text(st, c);
    }
    sqlite3_finalize(st);
    return rows;
}

// Picks what replay runs again. The query for the highest pre-declaration number is left out
// although it is a SELECT, because bareInserts runs its own and it would count twice in the
// baseline.
bool isRead(const QString &sql)
{
    return sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && !sql.contains(QLatin1String("MAX(PreDeclarationNo)"));
}

// The build's writes the bare way: the number, the header and one prepared
// line insert run for every line, in one transaction.
void bareInserts(sqlite3 *db, int lines)
{
    // IMMEDIATE takes the write lock before the highest number is read, so no other connection can
    // use the same number between the read and the insert.
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *max = nullptr, *head = nullptr, *line = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT MAX(PreDeclarationNo) FROM VLQ_PreDeclaration WHERE PreDeclarationYear = ?", -1,
                             &max, nullptr),
          db);
    sqlite3_bind_int(max, 1, 2024);
    // An aggregate without GROUP BY gives one row even on an empty table, so SQLITE_ROW is
    // expected here. The value is then NULL, which reads as 0, and the first number becomes 1.
    check(sqlite3_step(max), db, SQLITE_ROW);
    const int no = sqlite3_column_int(max, 0) + 1;
    sqlite3_finalize(max);
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_PreDeclaration (PreDeclarationYear, PreDeclarationNo, CreateTime, "
                             "SorumluPersonelID, cpcCode, PreDeclarationType, palletLocation, customsOfficeCode) "
                             "VALUES (2024, ?, '2024-07-01 10:00:00.000', 1, '4000', 'İTHALAT (IM)', 'PLT-1', '340100')",
                             -1, &head, nullptr),
          db);
    sqlite3_bind_int(head, 1, no);
    check(sqlite3_step(head), db, SQLITE_DONE);
    sqlite3_finalize(head);
    // Has to be read before the line inserts, which would replace it with their own row ids.
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_PreDeclarationLine (PreDeclarationID,InvoiceLineID,jobOrderLineID,TSA,"
                             "Birlestirilmesin,RedreseIleCikarildi,lineFOCFlag,numberPlate,coo,hsCode,quantity,unit,"
                             "statisticalQuantity,statisticalUom,amount,gWeight,nWeight) "
                             "VALUES (?,?,0,0,0,0,'0',?,?,?,?,?,?,?,?,?,?)",
                             -1, &line, nullptr),
          db);
    for (int i = 1; i <= lines; ++i) {
        sqlite3_bind_int64(line, 1, id);
        sqlite3_bind_int(line, 2, i);
        sqlite3_bind_text(line, 3, "34BL1", -1, SQLITE_STATIC);
        sqlite3_bind_text(line, 4, "DE", -1, SQLITE_STATIC);
        sqlite3_bind_text(line, 5, "870323191000", -1, SQLITE_STATIC);
        sqlite3_bind_double(line, 6, i % 10 + 1);
        sqlite3_bind_text(line, 7, "ADT", -1, SQLITE_STATIC);
        sqlite3_bind_double(line, 8, i % 10 + 1);
        sqlite3_bind_text(line, 9, "KG", -1, SQLITE_STATIC);
        sqlite3_bind_double(line, 10, 12.5 * (i % 10 + 1));
        sqlite3_bind_double(line, 11, 1.5 * (i % 10 + 1));
        sqlite3_bind_double(line, 12, 1.25 * (i % 10 + 1));
        check(sqlite3_step(line), db, SQLITE_DONE);
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    // The commit belongs to the measured work, since the program's side has to make its rows
    // durable too.
    exec(db, "COMMIT");
}

// Messages of the checks, printed; questions answered yes.
class PrintedDialogs : public Dialogs {
public:
    // Counts the messages of the whole run. Main returns 1 unless this is still 0, so a check that
    // speaks up makes the run fail even though its question was answered.
    int shown = 0;
    void information(const QString &t, const QString &) override { print(t); }
    void warning(const QString &t, const QString &) override { print(t); }
    void error(const QString &t, const QString &) override { print(t); }
    // The comma operator prints first and then yields true, so the flow goes on without a person
    // to answer.
    bool question(const QString &t, const QString &) override { return print(t), true; }
    bool confirm(const QString &t, const QString &) override { return print(t), true; }
    void timedInformation(const QString &t, int, const QString &) override { print(t); }

private:
    void print(const QString &t)
    {
        ++shown;
        std::fprintf(stderr, "message: %s\n", qPrintable(t));
    }
};

// The rounds of one stage, each side taken at its best round (see
// benchclock.h); the elapsed times are printed beside the ratio.
struct Stage {
    const char *name;
    // Times of the program and of the baseline, one entry for each measured round. The two lists
    // are reduced separately, so the best rounds compared needn't be the same round.
    QList<Span> spans, bareSpans;
    // Overwritten in each run, so the printed count is that of the last round.
    qint64 statements = 0;
    static double best(const QList<Span> &l, qint64 Span::*field) { return benchclock::best(l, field); }
    // Processor time of the program over that of the baseline: 30 ms against 20 ms gives 1.50.
    // Both lists need at least one entry, which main ensures by keeping rounds at 1 or more.
    double ratio() const { return best(spans, &Span::cpu) / best(bareSpans, &Span::cpu); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int invoices = argc > 1 ? atoi(argv[1]) : 100000;
    const int perInvoice = argc > 2 ? atoi(argv[2]) : 10;
    // Nine rounds: the best of five still swung by a tenth on a shared machine.
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 9;
    // Deletes the directory with the database when it is destroyed. It is declared before dm, so
    // it goes after it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valdrest.db"));
    {
        // The block ends this connection before generate opens the same file with the bare
        // library.
        Database db;
        db.openSqlite(file);
        Schema::createDeclarationProductTables(db);
        Schema::createAndUpgrade(db);
    }
    QElapsedTimer t;
    t.start();
    generate(file, invoices, perInvoice);
    std::printf("generated %d invoices, %d lines in %.1f s\n", invoices, invoices * perInvoice, t.elapsed() / 1000.0);

    auto dialogs = std::make_shared<PrintedDialogs>();
    Ports::setDialogs(dialogs);
    TDM1 dm;
    // The global must point at the module before the stages run: InvoicePreChecks, for one, is
    // handed no database. It is cleared again at the end, before dm goes out of scope.
    DM1 = &dm;
    dm.AppPath = dir.path() + u'/';
    dm.KullaniciId = 1;
    dm.TovanDB.openSqlite(file);
    sqlite3 *raw = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &raw), raw);
    // Program and baseline write to one file over two connections. The baseline waits up to 10
    // seconds for a lock instead of failing at once.
    sqlite3_busy_timeout(raw, 10000);

    // 150 whole invoices (1,500 lines) and two lines of each of 250 others,
    // times the scale.
    const int scale = argc > 4 ? std::max(1, atoi(argv[4])) : 1;
    PreDeclarationSelection sel;
    // With 100,000 invoices the whole ones are 1000 to 1149 and the partly chosen ones 2000 to
    // 2249. The ranges don't overlap, so no line is chosen twice. The database must hold invoices
    // up to first + 1250 * scale - 1 and at least two lines in each.
    const int first = std::min(1000, invoices / 4);
    for (int i = first; i < first + 150 * scale; ++i)
        sel.masters << i;
    for (int i = first + 1000 * scale; i < first + 1000 * scale + 250 * scale; ++i) {
        // Ids of the first two lines of invoice i. With 10 lines each, invoice 2000 gives 19991
        // and 19992.
        sel.details << (i - 1) * perInvoice + 1 << (i - 1) * perInvoice + 2;
    }
    // By default 150 * 10 + 500 = 2,000. Both runCreation and bareInserts rely on this number.
    const int expectedLines = (150 * perInvoice + 500) * scale;

    QList<Statement> issued;
    bool capture = false;
    QElapsedTimer traceClock;
    traceClock.start();
    const bool trace = qEnvironmentVariableIsSet("TRACE");
    qint64 lastAt = 0;
    QString lastSql;
    // The observer refers to local variables of main, so it is taken off again before they go. It
    // stores statements only while a stage has capture switched on.
    dm.TovanDB.setStatementObserver([&](const QString &sql, const Binds &b) {
        if (capture)
            issued.append({sql, b});
        if (trace) {
            // A statement is printed when the next one arrives, so its time also holds the
            // program's own work between the two.
            const qint64 now = traceClock.nsecsElapsed();
            if (!lastSql.isEmpty())
                std::printf("%8.2f ms  %s\n", (now - lastAt) / 1e6, qPrintable(lastSql.left(110)));
            lastAt = now;
            lastSql = sql;
        }
    });
    // With TRACE, each statement is printed with the time up to the next
    // one or to the end of its stage.
    auto endOfStage = [&](const char *name) {
        if (!trace)
            return;
        if (!lastSql.isEmpty())
            std::printf("%8.2f ms  %s\n", (traceClock.nsecsElapsed() - lastAt) / 1e6, qPrintable(lastSql.left(110)));
        std::printf("-- end of %s\n", name);
        // Forgetting the statement keeps the pause between two stages from being charged to it
        // when the next stage starts.
        lastSql.clear();
    };
    auto replay = [&](const QList<Statement> &list) {
        for (const Statement &s : list) {
            if (!isRead(s.sql))
                continue;
            QElapsedTimer one;
            one.start();
            bareRead(raw, dm.TovanDB, s);
            if (trace)
                std::printf("   bare %8.2f ms  %s\n", one.nsecsElapsed() / 1e6, qPrintable(s.sql.left(100)));
        }
    };

    Watch w;
    Stage checks{"pre-checks"}, listing{"window listing"}, creation{"creation (\"Tamam\": checks, build, write)"};
    QList<Statement> checkReads, listingReads, creationReads;
    // Runs the checks once and keeps their statements for bareChecks. The span is taken before the
    // trace output of endOfStage, so that last print isn't measured.
    auto runChecks = [&](bool measure) {
        issued.clear();
        capture = true;
        const qint64 before = dm.TovanDB.statementCount();
        w.restart();
        const TMessageError_Array_Tipi findings = InvoicePreChecks(sel.masters, sel.details, 0).run();
        if (measure)
            checks.spans << w.elapsed();
        endOfStage("pre-checks");
        checks.statements = dm.TovanDB.statementCount() - before;
        capture = false;
        checkReads = issued;
        return findings.Count;
    };
    // Times two stages in one pass, because the build needs the selection that load has just
    // listed. The captured list is emptied between them so that each stage is replayed with its
    // own statements.
    auto runCreation = [&](bool measure) {
        issued.clear();
        capture = true;
        qint64 before = dm.TovanDB.statementCount();
        w.restart();
        PreDeclarationCreation c(dm.TovanDB, sel);
        c.load();
        c.setRegimeCode(QStringLiteral("4000"));
        if (measure)
            listing.spans << w.elapsed();
        endOfStage("listing");
        listing.statements = dm.TovanDB.statementCount() - before;
        listingReads = issued;
        issued.clear();
        before = dm.TovanDB.statementCount();
        w.restart();
        c.tamam(0);
        if (measure)
            creation.spans << w.elapsed();
        endOfStage("creation");
        creation.statements = dm.TovanDB.statementCount() - before;
        capture = false;
        creationReads = issued;
        // Read before close, while the listing is still open.
        const int listed = c.lines().recordCount();
        c.close();
        // Stops the run if nothing was created or the listing has another size, as the baseline
        // inserts expectedLines rows and the ratio would compare unequal work.
        if (!c.onBeyannameOlusturuldu || listed != expectedLines) {
            std::fprintf(stderr, "no pre-declaration of %d lines was created (%d listed)\n", expectedLines, listed);
            std::exit(1);
        }
    };
    // Replays the statements of the latest runChecks. In the rounds where the baseline goes first
    // these come from the round before.
    auto bareChecks = [&] {
        w.restart();
        replay(checkReads);
        checks.bareSpans << w.elapsed();
    };
    auto bareCreation = [&] {
        w.restart();
        replay(listingReads);
        listing.bareSpans << w.elapsed();
        w.restart();
        replay(creationReads);
        // Only a reading for the trace. The watch isn't restarted, so the span stored below covers
        // the reads and the inserts together.
        const qint64 reads = w.elapsed().wall;
        bareInserts(raw, expectedLines);
        creation.bareSpans << w.elapsed();
        if (trace)
            std::printf("   bare inserts %.2f ms\n", (w.elapsed().wall - reads) / 1e6);
    };
    // A first round learns the statements; then each stage runs the program
    // and its baseline in turns, so that neither always finds the other's
    // writes in its way (each connection rereads pages another one changed).
    std::printf("pre-check findings: %d\n", runChecks(false));
    runCreation(false);
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            runChecks(true);
            bareChecks();
            runCreation(true);
            bareCreation();
        } else {
            bareChecks();
            runChecks(true);
            bareCreation();
            runCreation(true);
        }
    }
    sqlite3_close(raw);
    // Counts the rows of both sides. At nine rounds and 2,000 lines the baseline alone has added
    // 18,000.
    const int written = dm.TovanDB.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine")).toInt();
    std::printf("selection: %d invoices whole, %d lines alone, %d lines listed; %d pre-declaration lines written\n",
                int(sel.masters.size()), int(sel.details.size()), expectedLines, written);
    double worst = 0;
    for (const Stage *s : {&checks, &listing, &creation}) {
        std::printf("%s: %.1f ms (processor %.1f ms), %lld statements; bare sqlite3 %.1f ms (processor %.1f ms); "
                    "ratio %.2f (processor time, best of %d rounds)\n",
                    s->name, Stage::best(s->spans, &Span::wall) / 1e6, Stage::best(s->spans, &Span::cpu) / 1e6,
                    (long long)s->statements, Stage::best(s->bareSpans, &Span::wall) / 1e6,
                    Stage::best(s->bareSpans, &Span::cpu) / 1e6, s->ratio(), rounds);
        worst = std::max(worst, s->ratio());
    }
    // Must come before the module shuts down, so that statements issued from here on don't reach
    // the observer.
    dm.TovanDB.setStatementObserver({});
    dm.DataModuleDestroy();
    DM1 = nullptr;
    Ports::setDialogs(nullptr);
    std::printf("ratio %.2f\n", worst);
    // The exit code reports whether a dialog appeared, not how good the ratio is.
    return dialogs->shown == 0 ? 0 : 1;
}
