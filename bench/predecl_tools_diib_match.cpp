// The DİİB check and the line matching over a pre-declaration of 5,000
// lines against a declaration of 999 items (and 999 permit lines), each
// against the same statements run bare through the sqlite3 library in the
// same process: the statements the tool issued are recorded with their bound
// values and replayed as they ran (in one transaction), the reads stepping
// through every value (see barereplay.h). Rounds alternate which side runs
// first; the ratios are taken on the thread's processor time.

#include "bench/barereplay.h"
#include "bench/benchclock.h"
#include "bench/predecl_tools.h"

#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/fonksiyonlar.h"
#include "predeclarations/diibcheck.h"
#include "predeclarations/tovaneslestirme.h"
#include "tests/support/scriptedports.h"

#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Sample {
    int pd = 0, file = 0;
};

// The plain permit line code of a line's permit line: the third digit 1
// (export list) or 2 (import list).
QString plainCodeOf(int index)
{
    return QStringLiteral("12%1%2").arg(index % 2 == 0 ? 1 : 2).arg(index, 8, 10, QLatin1Char('0'));
}

Sample generate(Database &db, int lines, int items)
{
    Sample s;
    TransactionGuard tx(db);
    const QVariant when = db.bindValue(QDateTime(QDate(2025, 1, 2), QTime(9, 0)));
    const int jo = int(db.insert(QStringLiteral("INSERT INTO VLQ_JobOrder (HVTJobOrderID, processType, deleted) VALUES ('J-1', 'EX', 0)")));
    s.file = int(db.insert(QStringLiteral("INSERT INTO DOSYALAR (DOSYAYIL, DOSYANO, BEYANTURU, TESCILNO) VALUES (2025, 1, 'EX', '25EX1')")));
    s.pd = int(db.insert(QStringLiteral("INSERT INTO VLQ_PreDeclaration (PreDeclarationType, PreDeclarationYear, PreDeclarationNo, "
                                        "cpcCode, CreateTime, DCIleCikarildi, TovanDosyaID) VALUES ('IHRACAT (EX)', 2025, 1, '5100', ?, 0, ?)"),
                         {when, s.file}));
    // Permits, their list lines with two corrections each, and the file's items.
    QList<QVariantList> permits, exportList, importList, corrections, itemRows;
    for (int p = 0; p < 10; ++p)
        permits << QVariantList{p + 1, 2025, QStringLiteral("ABC"), QString::number(p), 0};
    db.insertRows(QStringLiteral("DAHILDEISLEME"), {"DAHILDEISLEMEID", "BELGEYIL", "BELGEKODALAN1", "BELGEKODALAN2", "KAPATILDI"},
                  permits);
    for (int i = 0; i < items; ++i) {
        const QString plain = plainCodeOf(i);
        (i % 2 == 0 ? exportList : importList)
            << QVariantList{i + 1, i % 10 + 1, SatirKoduFormatla(plain), QStringLiteral("870323191000"), QStringLiteral("ADT"),
                            100000.0, 1000000.0, QStringLiteral("Malzeme %1").arg(i)};
        corrections << QVariantList{i % 2 == 0 ? 1 : 2, i + 1, 1, 3.0, 30.0} << QVariantList{i % 2 == 0 ? 1 : 2, i + 1, 2, 5.0, 50.0};
        itemRows << QVariantList{i + 1, s.file, i + 1, plain, 40.0, 400.0, 410.0};
    }
    const QStringList listColumns = {"DAHILDEISLEMEID", "SATIRKODU", "GTIP", "BIRIM", "MIKTAR", "DEGER", "MADDEADI"};
    db.insertRows(QStringLiteral("IHRACATLISTESI"), QStringList{"IHRACATLISTESIID"} + listColumns, exportList);
    db.insertRows(QStringLiteral("ITHALATLISTESI"), QStringList{"ITHALATLISTESIID"} + listColumns, importList);
    db.insertRows(QStringLiteral("LISTEFARK"), {"LISTETUR", "LISTEID", "EKSIARTI", "FARKMIKTAR", "FARKGUMRUKKIYMETMIKTAR"},
                  corrections);
    db.insertRows(QStringLiteral("KALEMLER"),
                  {"KALEMID", "DOSYAID", "KALEMSIRANO", "SATIRKODU", "MIKTARISTATISTIKI", "ISTATISTIKIKIYMET", "CIFDOLAR"}, itemRows);

    // Invoices of 100 lines; each line has its job-order line, its part in
    // the master data, its pre-declaration line and one detail row of the
    // file that fits it.
    QList<QVariantList> invoices, invoiceLines, jobOrderLines, pdLines, details, parts;
    for (int i = 0; i < lines; ++i) {
        const int invoice = i / 100 + 1;
        const QString invoiceNo = QStringLiteral("F%1").arg(invoice, 4, 10, QLatin1Char('0'));
        if (i % 100 == 0)
            invoices << QVariantList{invoice, invoiceNo, QString(QStringLiteral("G-") + invoiceNo), when, 0};
        const QString part = QStringLiteral("P-%1").arg(i % 100);
        if (i < 100)
            parts << QVariantList{part, QStringLiteral("8703.23.19.10.00")};
        const double quantity = 10 + i % 7;
        invoiceLines << QVariantList{i + 1, invoice, i % 100 + 1, part, quantity, 0};
        jobOrderLines << QVariantList{i + 1, jo, i + 1, QString(QStringLiteral("G-") + invoiceNo), i % 100 + 1,
                                      plainCodeOf(i % items), QStringLiteral("2025/ABC-1"), QStringLiteral("5100"), 0};
        pdLines << QVariantList{s.pd, i + 1, i + 1, i + 1, quantity, QStringLiteral("ADT"), 100.0 + i, QStringLiteral("8703.23.19.10.00")};
        details << QVariantList{i % items + 1, QStringLiteral("J-1"), invoiceNo, part, quantity, QStringLiteral("ADT")};
    }
    db.insertRows(QStringLiteral("VLQ_Invoice"), {"InvoiceID", "InvoiceNo", "invGUID", "InvoiceDate", "deleted"}, invoices);
    db.insertRows(QStringLiteral("VLQ_InvoiceLine"), {"InvoiceLineID", "InvoiceID", "line_No", "itemNo", "quantity", "deleted"},
                  invoiceLines);
    db.insertRows(QStringLiteral("VLQ_JobOrderLine"),
                  {"JobOrderLineID", "JobOrderID", "jobOrderLine", "invGUID", "line_No", "IPRLine", "IPRCertificate", "cpcCode",
                   "deleted"},
                  jobOrderLines);
    db.insertRows(QStringLiteral("VLQ_PreDeclarationLine"),
                  {"PreDeclarationID", "InvoiceLineID", "jobOrderLineID", "KalemSiraNo", "quantity", "unit", "amount", "hsCode"},
                  pdLines);
    db.insertRows(QStringLiteral("KALEMDIGER"),
                  {"KALEMID", "TALIMATNO", "GONDERICIFATURA", "STOKKODU", "STOKPARCAADETI", "STOKPARCAOLCUBIRIMI"}, details);
    db.insertRows(QStringLiteral("VLQ_MasterData"), {"PARCAKODU", "GTIP"}, parts);
    tx.commit();
    return s;
}

using Statement = barereplay::Recorded;

// The statements a routine issues, as the connection ran them.
QList<Statement> record(Database &db, const std::function<void()> &run)
{
    QList<Statement> out;
    db.setStatementObserver([&](const QString &sql, const Binds &b) { out << Statement{sql, b}; });
    run();
    db.setStatementObserver({});
    return out;
}

// The recorded statements with the bulk insert, which the connection reports
// once with its first row, run once for each of its rows.
QList<Statement> expandBulk(const QList<Statement> &statements, const QString &bulkInsert, const QList<QVariantList> &rows)
{
    QList<Statement> out;
    for (const Statement &s : statements) {
        if (!bulkInsert.isEmpty() && s.sql.startsWith(bulkInsert)) {
            for (const QVariantList &r : rows)
                out << Statement{s.sql, Binds(r)};
            continue;
        }
        out << s;
    }
    return out;
}

// Processor time of this thread summed over the rounds.
struct Timing {
    qint64 tool = 0, bare = 0;
    double ratio() const { return bare > 0 ? double(tool) / double(bare) : 0; }
};

void print(const char *what, const Timing &t, int rounds, const QString &detail)
{
    std::printf("%s: %s, %d rounds: tool %.1f ms, bare sqlite3 %.1f ms a run (processor time), ratio %.2f\n", what, qPrintable(detail), rounds,
                double(t.tool) / 1e6 / rounds, double(t.bare) / 1e6 / rounds, t.ratio());
}

} // namespace

double benchDiibCheckAndMatching(int lines, int rounds)
{
    const int items = 999;
    QTemporaryDir dir;
    ScriptedPorts ports;
    TDM1 dm;
    DM1 = &dm;
    dm.AppPath = dir.path() + u'/';
    dm.KullaniciId = 1;
    Database &db = dm.TovanDB;
    db.openSqlite(dir.filePath(QStringLiteral("valdrest.db")));
    Schema::createDeclarationProductTables(db);
    Schema::createAndUpgrade(db);
    const Sample s = generate(db, lines, items);
    const QString type = QStringLiteral("IHRACAT (EX)");

    // The DİİB check: the statements of one run, and the rows its insert writes.
    const QList<DiibCheck::Row> computed = DiibCheck::compute(db, s.pd, type);
    const QList<QVariantList> workRows = DiibCheck::workRows(db, computed, dm.KullaniciId);
    const QList<Statement> diibStatements = record(db, [&] { DiibCheck::fill(db, s.pd, type, dm.KullaniciId); });
    const QList<Statement> diibBare = expandBulk(diibStatements, QStringLiteral("INSERT INTO VLQ_DIIBBakiyeRapor"), workRows);
    Timing diib;
    benchclock::Watch t;
    for (int r = 0; r < rounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            const bool tool = (side == 0) == (r % 2 == 0);
            t.restart();
            if (tool)
                DiibCheck::fill(db, s.pd, type, dm.KullaniciId);
            else
                barereplay::Replayer(db).replay(diibBare);
            (tool ? diib.tool : diib.bare) += t.elapsed().cpu;
        }
    }
    const int written = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_DIIBBakiyeRapor")).toInt();
    print("DİİB check", diib, rounds,
          QStringLiteral("%1 lines on %2 permit lines, %3 work rows, %4 statements").arg(lines).arg(items).arg(written).arg(diibStatements.size()));

    // The matching: every line unmatched before each run.
    const auto unmatch = [&] { db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET KalemDigerID = NULL, KalemSiraNo = 0")); };
    unmatch();
    int matched = 0;
    const QList<Statement> matchStatements = record(db, [&] { matched = TovanEslestirme::match(db, s.pd, s.file).matched; });
    Timing match;
    for (int r = 0; r < rounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            const bool tool = (side == 0) == (r % 2 == 0);
            unmatch();
            t.restart();
            if (tool)
                TovanEslestirme::match(db, s.pd, s.file);
            else
                barereplay::Replayer(db).replay(matchStatements);
            (tool ? match.tool : match.bare) += t.elapsed().cpu;
        }
    }
    print("line matching", match, rounds,
          QStringLiteral("%1 lines against %2 items, %3 matched, %4 statements").arg(lines).arg(items).arg(matched).arg(matchStatements.size()));
    return std::max(diib.ratio(), match.ratio());
}
