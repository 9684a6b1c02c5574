// The start-up's schema step, on an empty file and on an up-to-date
// database: how many statements it issues and how long it takes, against the
// same statements (recorded as the step ran them) run through the sqlite3
// library directly on a connection opened the same way (barereplay.h), with
// the same look-ups of the columns' collations in the library's schema. Each
// round opens fresh connections outside the clock; both sides are taken at
// their best round on the thread's processor time. The last line is the
// worse of the two ratios.
//
// Usage: bench_schema_upgrade [rounds, default 50]
// The step works on the schema, not on rows: four times the data leaves it
// as it is.

#include "bench/barereplay.h"
#include "bench/benchclock.h"
#include "core/db/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

using benchclock::Span;

namespace {

// The statements replayed bare; for every column the catalogue's read lists,
// the library is asked for its collation, as the step asks it.
void bare(Database &db, const QList<barereplay::Recorded> &recorded)
{
    barereplay::Replayer replayer(db);
    sqlite3 *raw = db.sqliteHandle();
    for (const barereplay::Recorded &r : recorded) {
        const barereplay::Statement s = replayer.load(r);
        if (!s.st)
            continue;
        if (!std::strstr(sqlite3_sql(s.st), "pragma_table_info")) {
            replayer.run(s);
            continue;
        }
        replayer.each(s, [&](sqlite3_stmt *st) {
            const char *table = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            const char *column = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            for (int c = 2; c < 5; ++c)
                sqlite3_column_text(st, c);
            const char *collation = nullptr;
            sqlite3_table_column_metadata(raw, "main", table, column, nullptr, &collation, nullptr, nullptr, nullptr);
        });
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valdrest.db"));
    benchclock::Watch w;

    // The first start on an empty file, a few rounds on fresh files.
    QList<Span> first, firstBare;
    qint64 firstStatements = 0;
    const int firstRounds = std::max(1, std::min(rounds, 5));
    for (int r = 0; r < firstRounds; ++r) {
        QList<barereplay::Recorded> recorded;
        {
            Database db;
            db.openSqlite(dir.filePath(QStringLiteral("first-%1.db").arg(r)));
            db.setStatementObserver([&](const QString &sql, const Binds &b) { recorded.append({sql, b}); });
            const qint64 before = db.statementCount();
            w.restart();
            Schema::createDeclarationProductTables(db);
            Schema::createAndUpgrade(db);
            first << w.elapsed();
            firstStatements = db.statementCount() - before;
            db.setStatementObserver({});
        }
        Database bareDb;
        bareDb.openSqlite(dir.filePath(QStringLiteral("bare-%1.db").arg(r)));
        w.restart();
        bare(bareDb, recorded);
        firstBare << w.elapsed();
    }
    QFile::copy(dir.filePath(QStringLiteral("first-0.db")), file);

    // The up-to-date start.
    QList<Span> upgrade, upgradeBare;
    qint64 statements = 0;
    for (int r = 0; r < rounds; ++r) {
        QList<barereplay::Recorded> recorded;
        {
            Database db;
            db.openSqlite(file);
            db.setStatementObserver([&](const QString &sql, const Binds &b) { recorded.append({sql, b}); });
            const qint64 before = db.statementCount();
            w.restart();
            Schema::createAndUpgrade(db);
            upgrade << w.elapsed();
            statements = db.statementCount() - before;
            db.setStatementObserver({});
        }
        Database bareDb;
        bareDb.openSqlite(file);
        w.restart();
        bare(bareDb, recorded);
        upgradeBare << w.elapsed();
    }

    const auto ms = [](const QList<Span> &s) { return benchclock::best(s, &Span::cpu) / 1e6; };
    const double firstRatio = ms(first) / ms(firstBare);
    const double upgradeRatio = ms(upgrade) / ms(upgradeBare);
    std::printf("operations declared: %lld column operations, %lld indexes, %lld tables\n",
                static_cast<long long>(Schema::upgradeOperations().size()),
                static_cast<long long>(Schema::indexes().size()),
                static_cast<long long>(Schema::ownTables().size()));
    std::printf("first start on an empty file (%d rounds): %lld statements, %.2f ms, bare sqlite3 %.2f ms, ratio %.2f\n",
                firstRounds, static_cast<long long>(firstStatements), ms(first), ms(firstBare), firstRatio);
    std::printf("up-to-date start (%d rounds): %lld statements, %.3f ms, bare sqlite3 %.3f ms, ratio %.2f\n", rounds,
                static_cast<long long>(statements), ms(upgrade), ms(upgradeBare), upgradeRatio);
    std::printf("(processor time, best round)\n");
    std::printf("ratio %.2f\n", std::max(firstRatio, upgradeRatio));
    return 0;
}
