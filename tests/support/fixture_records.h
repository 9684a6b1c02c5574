#pragma once
// A data module on a fresh embedded database with the tables that the record
// loaders, the journal and the calculated fields read, and a row builder.
//
//   RecordsFixture f;                       // DM1 points at its data module
//   int inv = f.add("VLQ_Invoice", {{"InvoiceNo", "A1"}, {"invGUID", "G1"}});

#include "core/datamodule.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class RecordsFixture {
public:
    RecordsFixture();
    ~RecordsFixture();
    RecordsFixture(const RecordsFixture &) = delete;
    RecordsFixture &operator=(const RecordsFixture &) = delete;

    Database &db() { return dm->TovanDB; }
    // Inserts one row with bound values and returns its identity.
    int add(const QString &table, const QVariantMap &values);
    // Rows of a table (for checks).
    int count(const QString &table, const QString &where = {});

    // The tables of the own schema and of the declaration product that the
    // loaders, the journal and the calculated fields read.
    static void createTables(Database &db);

    QTemporaryDir dir;
    std::unique_ptr<TDM1> dm;

private:
    TDM1 *m_previous = nullptr;
};
