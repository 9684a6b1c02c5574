// Reading a stored import/export document of 10,000 fully filled invoice lines
// through the read model, touching every element once, against parsing the
// same text into a QDomDocument and visiting every element once; and the
// message log's filter over 1,000,000 journal rows, opened and read through
// the log's grid columns, against the same statement stepped with the bare
// sqlite3 library; in one run, every side timed in processor time. The
// journal's search keys are written by the start-up's upgrade, as for a
// journal of an older build, and its time is shown. The last line is the
// worse ratio.
//
// Usage: bench_read_model [journal rows, default 1000000] [document lines, default 10000]
// At four times the journal: bench_read_model 4000000. A document of 40,000
// lines is over the read model's 64 MB limit and is refused.

#include "bench/barereplay.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/gridmodel.h"
#include "messages/mesajgunlugu.h"
#include "services/impexp/impexpreadmodel.h"
#include "services/own/valdrestws.h"
#include "services/soap/istekxml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <time.h>

namespace {

// The sample line is serialised once and then repeated, so all invoice lines hold the same text
// and the document's size grows in step with the line count. The text is built before any clock
// starts.
QString documentText(int lines)
{
    // One line of the own service's form carries every line element the
    // read model knows.
    own::invoiceLine sample;
    soap::SampleContext context;
    context.listSize = 1;
    soap::sampleFields(sample, context);
    const QString line = IstekXmlOlustur(sample, QStringLiteral("invoiceLine"));
    QString text = QStringLiteral("<ImpExpInterface><actionCode>I</actionCode><webServiceReqId>0123</webServiceReqId>"
                                  "<jobOrder><jobOrderId>JO-1</jobOrderId></jobOrder><invoice>"
                                  "<invoiceNo>F-1</invoiceNo><focFlag>false</focFlag>"
                                  "<numberOfPackages>3</numberOfPackages>");
    // Room for each line plus its newline; the 64 spare characters cover the two closing tags,
    // which take 28. The appends below therefore never move a buffer of many megabytes.
    text.reserve(text.size() + qsizetype(lines) * (line.size() + 1) + 64);
    for (int i = 0; i < lines; ++i) {
        text += line;
        text += u'\n';
    }
    text += QStringLiteral("</invoice></ImpExpInterface>");
    return text;
}

// Walks the tree depth first and returns a sum: an inner element adds 1, a leaf adds the length of
// its text. For <a><b>xy</b><c/></a> that is 2 for b, 0 for c and 1 for a, so 3. An inner
// element's own text is not read, since QDomElement::text() would gather the text of its whole
// subtree again at each level.
qsizetype visitDom(const QDomElement &e)
{
    qsizetype n = 0;
    bool leaf = true;
    // Stepping by element skips the text nodes, such as the newlines documentText puts between the
    // lines.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        leaf = false;
        n += visitDom(c);
    }
    return leaf ? n + e.text().size() : n + 1;
}

// The parse belongs to the measured work here just as it does in viaReadModel, so both sides start
// from the same string. Text that does not parse gives -1, which no real sum can be.
qsizetype baseline(const QString &text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return -1;
    return visitDom(doc.documentElement());
}

#define S(v, n) n_ += v.n().size()
#define I(v, n) n_ += v.n()

qsizetype viaReadModel(const QString &text)
{
    QDomDocument doc;
    ParseInterfaceDocument(text, doc);
    const TXMLImpExpInterface root = GetImpExpInterface(doc);
    qsizetype n_ = 0;
    S(root, actionCode); S(root, webServiceReqId);
    S(root.jobOrder(), jobOrderId);
    const auto invoices = root.invoice();
    for (int k = 0; k < invoices.Count(); ++k) {
        const auto inv = invoices[k];
        S(inv, invoiceNo); I(inv, focFlag); I(inv, numberOfPackages);
        const auto lines = inv.invoiceLine();
        // Taken once before the loop, so that whatever counting the lines costs is not paid again
        // on each of the thousands of passes.
        const int count = lines.Count();
        for (int i = 0; i < count; ++i) {
            // The line is looked up by index once and then held; its fields and nested groups are
            // all read from this one object.
            const auto ln = lines[i];
            I(ln, lineNo); I(ln, jobOrderLine); S(ln, amount); S(ln, amountCIF); S(ln, nWeight); S(ln, gWeight);
            S(ln, quantity); S(ln, unit); S(ln, cpcCode); S(ln, businessUnitCodeSent); S(ln, businessUnitCodeReceived);
            const auto it = ln.item();
            S(it, itemNo); S(it, itemDesc); S(it, unitPrice); S(it, hsCode); S(it, statisticalQuantity);
            S(it, statisticalUoM); S(it, coo);
            const auto dn = ln.deliveryNote();
            S(dn, delNoteNo); I(dn, delNoteLineNo); S(dn, delNoteDate);
            const auto od = ln.order();
            S(od, orderNo); I(od, orderLineNo); S(od, orderDate);
            const auto bm = ln.bom();
            S(bm, no); S(bm, var);
            const auto perms = ln.permissionInformation();
            // The nested lists are read to their actual length, so an empty one adds nothing and
            // is no error.
            for (int j = 0; j < perms.Count(); ++j) {
                const auto a = perms[j];
                S(a, applicationStatus); S(a, appliedAuthority); S(a, applicationDate); S(a, applicationCode);
                S(a, applicantName); S(a, applicationResultDate); S(a, permissionDocNo);
                S(a, permissionValidFrom); S(a, permissionValidTo);
            }
            const auto regs = ln.regimeSpecific();
            for (int j = 0; j < regs.Count(); ++j) {
                const auto a = regs[j];
                S(a, registrationType); S(a, refInvoiceNo); I(a, refInvoiceLineNo); S(a, refRegistrationNo);
                I(a, refRegistrationLineNo); S(a, quantity); S(a, quantityUoM); S(a, bwhCode); S(a, addInfo);
            }
            const auto infos = ln.registrationInfo();
            for (int j = 0; j < infos.Count(); ++j) {
                const auto a = infos[j];
                S(a, registrationType); S(a, registrationNumber); S(a, registrationDate);
                I(a, registrationLineNo); I(a, registrationPackageCount); S(a, lineInformation); S(a, closureDate);
            }
            const auto p = ln.processBasedFields();
            S(p, proofOfExitDate); S(p, bwhCode); S(p, bwhUnloadingDate); S(p, bwhUnloadingQty);
            I(p, bwhUnloadingPackQty); I(p, generalBWH); I(p, damagedMaterial); S(p, bwhUnloadingComment);
            S(p, taxReceiptDate); S(p, SAPSDDocument); S(p, SAPBusProducer); S(p, serialNumber);
            S(p, palletLocation); S(p, truckArrivalDate); I(p, lineFOCFlag); S(p, numberPlate); I(p, urgentFlag);
            I(p, removedLine); I(p, countDiffJobOrder); S(p, surveillanceCertNo); S(p, surveillanceCertDate);
            const auto adds = ln.additionalFields();
            for (int j = 0; j < adds.Count(); ++j) {
                const auto a = adds[j];
                S(a, type); S(a, value);
            }
            const auto stocks = ln.oneToOneStock();
            for (int j = 0; j < stocks.Count(); ++j)
                S(stocks[j], stockKey);
        }
    }
    return n_;
}

// Processor time of the process in milliseconds: on a shared machine the
// clock on the wall also counts the time other work holds the processors.
double processorMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000,000 ns give 2500. Only
    // the difference between two calls is of use.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Runs f three times and returns the shortest time, because disturbances such as cold caches only
// ever add to it. The result is overwritten on each round, so the caller gets the last round's
// value.
template<class F>
double bestMs(F f, qsizetype &result)
{
    double best = 1e18;
    for (int round = 0; round < 3; ++round) {
        const double start = processorMs();
        result = f();
        best = std::min(best, processorMs() - start);
    }
    return best;
}

// Ends the program with code 1 on an unexpected SQLite result. A step that inserts a row reports
// SQLITE_DONE and not SQLITE_OK, so such calls must pass the expected code themselves.
void check(int rc, sqlite3 *db, int expected = SQLITE_OK)
{
    if (rc != expected) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// A fixed day rather than today, so that the generated rows and the filters in main, which both
// count back from it, select the same messages on every run.
const QDate Newest(2024, 6, 30);

// Journal rows over 1,000 days, one in three related to an invoice.
void generateJournal(const QString &file, int rows)
{
    // Fills the tables through the bare library on a connection of its own. The schema must
    // already be in the file, or preparing the inserts below fails.
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *msg = nullptr, *rel = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_Message (MessageID, MessageTime, MessageType, ActionCode, webServiceReqId, "
                             "processType, InOut, MessageXML, Status) VALUES (?, ?, 'IMPEXP', ?, ?, 'IM', ?, ?, ?)",
                             -1, &msg, nullptr),
          db);
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO VLQ_MessageRelation (MessageID, RelationType, RelationRecordId) "
                             "VALUES (?, 'INV', ?)",
                             -1, &rel, nullptr),
          db);
    // The length must match the i % 6 below. The strings live as long as the program, so they can
    // be bound as SQLITE_STATIC.
    static const char *const actions[] = {"I", "IU", "J", "T", "CPC", "AP"};
    for (int i = 1; i <= rows; ++i) {
        // Message 1 falls one day before Newest at 08:00:01, and message 1001 on the same day at
        // 08:16:41. The day offset runs from 0 to 999 and the time ends at 17:59:59 at the latest,
        // so it never wraps past midnight.
        const QDateTime when(Newest.addDays(-(i % 1000)), QTime(8, 0).addSecs(i % 36000));
        const QByteArray time = Database::dateTimeText(when).toUtf8();
        // The message number in hexadecimal, padded to 32 digits: message 26 ends in 1A. It serves
        // as the request id and as the invGUID, so it is unique and a GUID prefix selects a
        // contiguous run of message numbers.
        const QByteArray req = QByteArray::number(i, 16).rightJustified(32, '0').toUpper();
        const QByteArray xml = "<ImpExpInterface>\n  <invoice>\n    <invoiceNo>F" +
                               QByteArray::number(i).rightJustified(8, '0') + "</invoiceNo>\n    <invGUID>" + req +
                               "</invGUID>\n  </invoice>\n</ImpExpInterface>";
        sqlite3_bind_int(msg, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the bytes. A binding outlives sqlite3_reset, while
        // these byte arrays end with the loop pass.
        sqlite3_bind_text(msg, 2, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(msg, 3, actions[i % 6], -1, SQLITE_STATIC);
        sqlite3_bind_text(msg, 4, req.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(msg, 5, i % 2 ? "GELEN" : "GIDEN", -1, SQLITE_STATIC);
        sqlite3_bind_text(msg, 6, xml.constData(), -1, SQLITE_TRANSIENT);
        // Every seventh message gets status 10, the others 1.
        sqlite3_bind_int(msg, 7, i % 7 ? 1 : 10);
        check(sqlite3_step(msg), db, SQLITE_DONE);
        // Without the reset, the binds of the next pass would be refused, since a statement that
        // has been stepped takes no new values until then.
        sqlite3_reset(msg);
        if (i % 3 == 0) {
            sqlite3_bind_int(rel, 1, i);
            // Message 3 is related to record 1, message 6 to record 2, and so on, so no record id
            // is used twice.
            sqlite3_bind_int(rel, 2, i / 3);
            check(sqlite3_step(rel), db, SQLITE_DONE);
            sqlite3_reset(rel);
        }
    }
    // Both statements must be finalized before the close, because sqlite3_close refuses a
    // connection that still has statements.
    sqlite3_finalize(msg);
    sqlite3_finalize(rel);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Runs the log's query without Dataset or GridModel and returns the number of rows, which main
// compares with the log's count. Preparing the statement is part of the timed work, as opening the
// log is on the other side.
qint64 bare(sqlite3 *db, const Database &adapter, const MesajGunlugu::Sorgu &q)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = adapter.adapt(q.sql).toUtf8();
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db);
    QList<QByteArray> keep;
    for (int i = 0; i < q.params.size(); ++i) {
        // The bytes are bound without a copy, so keep must hold them until the statement is
        // finalized. Growing the list moves only the QByteArray handles and not their character
        // data, so pointers bound earlier stay valid.
        keep << adapter.bindValue(q.params[i]).toString().toUtf8();
        sqlite3_bind_text(st, i + 1, keep.last().constData(), -1, SQLITE_STATIC);
    }
    // Each value read as its own kind, as the program reads it.
    qint64 rows = 0, seen = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        seen += barereplay::readRow(st);
    }
    sqlite3_finalize(st);
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is no number gives 0 and is raised to the minimum. At least 1,000 rows are needed
    // for each of the 1,000 days to have a message.
    const int journalRows = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int documentLines = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;

    const QString text = documentText(documentLines);
    std::printf("document: %d invoice lines, %lld characters\n", documentLines, static_cast<long long>(text.size()));
    qsizetype a = 0, b = 0;
    const double raw = bestMs([&] { return baseline(text); }, a);
    const double model = bestMs([&] { return viaReadModel(text); }, b);
    const double documentRatio = model / raw;
    std::printf("QDomDocument parse and visit: %.1f ms\n", raw);
    std::printf("read model parse and read:    %.1f ms; ratio %.2f\n", model, documentRatio);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valdrest.db"));
    {
        // The tables are made in a scope of their own, so this Database is gone before
        // generateJournal opens the same file.
        Database db;
        db.openSqlite(file);
        Schema::createDeclarationProductTables(db);
        Schema::createAndUpgrade(db);
    }
    QElapsedTimer t;
    t.start();
    generateJournal(file, journalRows);
    std::printf("journal: %d messages generated in %.1f s\n", journalRows, t.elapsed() / 1000.0);
    {
        // The search keys of the messages, as the upgrade that brings their
        // table writes them for a journal of an older build.
        Database db;
        db.openSqlite(file);
        // The schema step above already made this table, and the bare inserts bypassed it.
        // Dropping it makes the upgrade build it anew from the stored messages; the clock restarts
        // afterwards, so the drop is not counted.
        db.exec(QStringLiteral("DROP TABLE VLQ_MessageKey"));
        t.restart();
        Schema::createAndUpgrade(db);
        std::printf("journal: search keys written by the upgrade in %.1f s\n", t.elapsed() / 1000.0);
    }

    TDM1 dm;
    DM1 = &dm;
    dm.TovanDB.openSqlite(file);
    sqlite3 *rawDb = nullptr;
    // A second connection to the same file, opened read-only, so the bare side reads the very rows
    // the log reads and cannot change them.
    check(sqlite3_open_v2(file.toUtf8().constData(), &rawDb, SQLITE_OPEN_READONLY, nullptr), rawDb);

    struct Case {
        const char *name;
        MesajGunlugu::Filtre filter;
    };
    MesajGunlugu::Filtre month;
    // Both ends count, which makes 31 days, or day offsets 0 to 30. At the default size each day
    // has 1,000 messages, so 31,000 rows are expected.
    month.start = Newest.addDays(-30);
    month.end = Newest;
    month.direction = 0;
    MesajGunlugu::Filtre invoice = month;
    // Invoice numbers are F and eight digits, so as a prefix this fits messages 1 to 9999. Within
    // the 31 days that leaves 309 of them.
    invoice.invoiceNo = QStringLiteral("F0000");
    MesajGunlugu::Filtre guid = month;
    guid.direction = 0;
    // Reaches back to the oldest generated day, so that the dates exclude nothing and the GUID
    // alone narrows the result.
    guid.start = Newest.addDays(-999);
    guid.invGuid = QStringLiteral("0000000000000000000000000001");
    const Case cases[] = {{"31 days, all messages", month},
                          {"31 days, invoice number prefix", invoice},
                          {"1000 days, GUID prefix", guid}};
    // Starting from the document's ratio lets the final line cover both halves of the benchmark.
    double worst = documentRatio;
    for (const Case &c : cases) {
        const MesajGunlugu::Sorgu q = MesajGunlugu::logSql(c.filter);
        qint64 shown = 0, plainRows = 0;
        double logMs = 1e18, bareMs = 1e18;
        // The two sides take turns within each round, so a slow spell of the machine is likely to
        // touch both, and each keeps its own best time.
        for (int round = 0; round < 3; ++round) {
            double start = processorMs();
            // Built anew after the clock is read, so setting up, opening and reading the log all
            // count in each round.
            Dataset log(dm.TovanDB, QStringLiteral("AQVLQ_Message"));
            MesajGunlugu::setupLog(log);
            log.setSql(q.sql);
            log.open(q.params);
            GridModel grid(&log, {{"InOutStr"}, {"InOut"}, {"MessageID"}, {"MessageTime"}, {"MessageType"},
                                  {"processType"}, {"ActionCode"}, {"ActionCodeStr"}, {"webServiceReqId"},
                                  {"StatusStr"}, {"MesajAidiyetStr"}, {"MesajAidiyetAnahtarStr"}});
            qint64 cells = 0;
            // Asking for each cell makes the model produce its value, as showing the whole grid
            // would. Opening the query alone would leave that work out.
            for (int row = 0; row < grid.rowCount(); ++row)
                for (int col = 0; col < grid.columnCount(); ++col)
                    cells += grid.data(grid.index(row, col)).isValid();
            logMs = std::min(logMs, processorMs() - start);
            // Read after the log's time has been taken, so it adds to neither side.
            shown = log.recordCount();
            start = processorMs();
            plainRows = bare(rawDb, dm.TovanDB, q);
            bareMs = std::min(bareMs, processorMs() - start);
        }
        // The ratio means something only if both sides read the same number of rows; otherwise the
        // run ends with code 1 and prints no final ratio.
        if (plainRows != shown) {
            std::fprintf(stderr, "row counts differ: %lld vs %lld\n", (long long)shown, (long long)plainRows);
            return 1;
        }
        const double ratio = logMs / bareMs;
        worst = std::max(worst, ratio);
        std::printf("log filter, %s: %lld rows, %.1f ms; bare sqlite3 %.1f ms; ratio %.2f\n", c.name,
                    (long long)shown, logMs, bareMs, ratio);
    }
    sqlite3_close(rawDb);
    dm.DataModuleDestroy();
    // dm is a local of main, so the global pointer is cleared before the object it points to goes
    // away.
    DM1 = nullptr;
    std::printf("ratio %.2f\n", worst);
    return 0;
}
