#pragma once
// A data module on a fresh embedded database in a temporary folder, for the
// routines that read through DM1. Tests create the few tables they need.

#include "core/datamodule.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

struct TestDataModule {
    QTemporaryDir dir;
    TDM1 dm;
    TDM1 *previous = DM1;
    TestDataModule()
    {
        dm.TovanDB.openSqlite(dir.filePath(QStringLiteral("test.db")));
        dm.AppPath = dir.path() + QDir::separator();
        DM1 = &dm;
    }
    ~TestDataModule() { DM1 = previous; }
    void exec(const QString &sql, const Binds &binds = {}) { dm.TovanDB.exec(sql, binds); }
};
