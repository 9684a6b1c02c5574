// The start-up's schema step on an up-to-date database: how many statements
// it issues and how long it takes, against the time of opening the connection.
//
// Usage: bench_schema_upgrade [rounds]

#include "core/db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valdrest.db"));

    {
        QElapsedTimer t;
        t.start();
        Database db;
        db.openSqlite(file);
        Schema::createDeclarationProductTables(db);
        Schema::createAndUpgrade(db);
        std::printf("first start on an empty file: %lld statements, %.1f ms\n",
                    static_cast<long long>(db.statementCount()), t.nsecsElapsed() / 1e6);
    }

    qint64 openNs = 0, upgradeNs = 0, statements = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        Database db;
        db.openSqlite(file);
        openNs += t.nsecsElapsed();
        const qint64 before = db.statementCount();
        t.restart();
        Schema::createAndUpgrade(db);
        upgradeNs += t.nsecsElapsed();
        statements += db.statementCount() - before;
    }
    const double open = openNs / 1e6 / rounds;
    const double upgrade = upgradeNs / 1e6 / rounds;
    std::printf("operations declared: %lld column operations, %lld indexes, %lld tables\n",
                static_cast<long long>(Schema::upgradeOperations().size()),
                static_cast<long long>(Schema::indexes().size()),
                static_cast<long long>(Schema::ownTables().size()));
    std::printf("up-to-date start (%d rounds): %.1f statements, upgrade %.3f ms, open %.3f ms, ratio %.2f\n", rounds,
                double(statements) / rounds, upgrade, open, upgrade / open);
    return 0;
}
