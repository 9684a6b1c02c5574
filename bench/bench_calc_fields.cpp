// Opening the invoice-line and pre-declaration queries with their calculated
// fields over 100,000 generated rows, against the same statements without
// calculated fields. Prints the times, the ratios and the statements issued.
//
//   bench_calc_fields [rows]

#include "core/calc/providers.h"
#include "tests/support/fixture_records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

struct Result {
    qint64 ms;
    qint64 statements;
    int rows;
};

Result openOnce(Database &db, const QString &sql, std::shared_ptr<CalcProvider> provider)
{
    Dataset ds(db, QStringLiteral("bench"), sql);
    ds.setCalcProvider(std::move(provider));
    const qint64 before = db.statementCount();
    QElapsedTimer t;
    t.start();
    ds.open();
    return {t.elapsed(), db.statementCount() - before, ds.recordCount()};
}

void compare(Database &db, const char *name, const QString &sql)
{
    const Result plain = openOnce(db, sql, nullptr);
    const Result calc = openOnce(db, sql, calcProviderFor(QString::fromLatin1(name)));
    std::printf("%-26s rows %7d  plain %6lld ms  calculated %6lld ms  ratio %5.2f  statements %lld\n", name, calc.rows,
                static_cast<long long>(plain.ms), static_cast<long long>(calc.ms),
                plain.ms > 0 ? double(calc.ms) / double(plain.ms) : 0.0, static_cast<long long>(calc.statements));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    RecordsFixture f;
    Database &db = f.db();

    {
        TransactionGuard tx(db);
        f.add("ULKELER", {{"KODU", "DE"}, {"ADI", "Almanya"}});
        for (int p = 0; p < 1000; ++p)
            f.add("VLQ_MasterData", {{"PARCAKODU", QStringLiteral("P%1").arg(p)}, {"GTIP", "8703.23.19"}, {"COO", "DE"}});
        const int invoices = rows / 10;
        for (int i = 0; i < invoices; ++i)
            f.add("VLQ_Invoice", {{"InvoiceNo", QStringLiteral("F%1").arg(i)}, {"invGUID", QStringLiteral("G%1").arg(i)}});
        for (int l = 0; l < rows; ++l) {
            f.add("VLQ_InvoiceLine", {{"InvoiceID", l / 10 + 1}, {"line_No", l % 10}, {"itemNo", QStringLiteral("P%1").arg(l % 1200)}});
            if (l % 7 == 0)
                f.add("VLQ_BWH", {{"InvoiceLineID", l + 1}});
        }
        for (int j = 0; j < 3; ++j) {
            const int jo = f.add("VLQ_JobOrder", {{"HVTJobOrderID", QStringLiteral("J%1").arg(j)}});
            f.add("VLQ_JobOrderLine", {{"JobOrderID", jo}});
        }
        for (int p = 0; p < rows; ++p) {
            const int pd = f.add("VLQ_PreDeclaration", {{"PreDeclarationYear", 2024}, {"PreDeclarationNo", p}});
            f.add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", 1 + p % 3}, {"InvoiceLineID", p + 1}});
            if (p % 5 == 0) {
                const int m = f.add("VLQ_Message", {{"ActionCode", "T"}, {"InOut", "GIDEN"}, {"HVTJobOrderID", "J0"}, {"Status", 1}});
                f.add("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
            }
        }
        tx.commit();
    }

    compare(db, "AQVLQ_InvoiceLine2", QStringLiteral("SELECT * FROM VLQ_InvoiceLine WITH(NOLOCK) ORDER BY InvoiceID"));
    compare(db, "AQVLQ_PreDeclaration", QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK)"));
    return 0;
}
