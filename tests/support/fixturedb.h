#pragma once
// A fixture database: a temporary program folder with an embedded SQLite
// database, the data module DM1 connected to it and the ports scripted.

#include "core/datamodule.h"
#include "tests/support/scriptedports.h"

#include <QTemporaryDir>
#include <memory>

class FixtureDb {
public:
    // withSchema: the declaration product's tables and the own tables, as the
    // start-up makes them.
    explicit FixtureDb(bool withSchema = true);
    ~FixtureDb();

    QString appPath() const { return m_dir.path() + u'/'; }
    QString dbFile() const { return appPath() + QStringLiteral("valdrest.db"); }
    Database &db() { return dm.TovanDB; }

    ScriptedPorts ports;
    TDM1 dm;

private:
    QTemporaryDir m_dir;
};
