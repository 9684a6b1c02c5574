/*
 * Sets up a temporary database with its tables in the constructor, then fills it and reads it back
 * for tests. invoice() completes a set of values and hands it to insert(), which builds the
 * statement and returns the new row's id, while column() reads results back as text.
 */
#pragma once
// A fixture database with the whole schema and a few rows builders for the
// browsers' tests.

#include "core/db/schema.h"
#include "tests/support/fixturedb.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

struct BrowserFixture {
    std::unique_ptr<FixtureDb> fx = std::make_unique<FixtureDb>();
    Database &db() { return fx->db(); }

    BrowserFixture()
    {
        Schema::createDeclarationProductTables(db());
        Schema::createAndUpgrade(db());
    }

    int invoice(const QString &no, const QDateTime &arrived, const QString &type = QStringLiteral("IM"),
                const QVariantMap &more = {})
    {
        // Starts from the caller's extras; number, arrival and type then replace any given there,
        // while date and GUID are filled in only if absent. Number "A1" gives GUID "G-A1".
        QVariantMap v = more;
        v.insert(QStringLiteral("InvoiceNo"), no);
        v.insert(QStringLiteral("messageTime"), arrived);
        if (!v.contains(QStringLiteral("InvoiceDate")))
            v.insert(QStringLiteral("InvoiceDate"), arrived);
        v.insert(QStringLiteral("InvoiceType"), type);
        if (!v.contains(QStringLiteral("invGUID")))
            v.insert(QStringLiteral("invGUID"), QString(QStringLiteral("G-") + no));
        return insert(QStringLiteral("VLQ_Invoice"), v);
    }

    // Table and column names go into the statement as text and the values are bound, so {a: 1, b:
    // 2} becomes "(a,b) VALUES (?,?)". All three lists are filled in one pass, which keeps them in
    // the same order.
    int insert(const QString &table, const QVariantMap &values)
    {
        QStringList cols, marks;
        QVariantList binds;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        return int(db().insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')),
                               binds));
    }

    // The values of one column of every row the statement returns.
    QStringList column(const QString &sql, const QVariantList &binds, const QString &name)
    {
        QSqlQuery q = db().exec(sql, binds);
        QStringList out;
        while (q.next())
            out << q.value(name).toString();
        return out;
    }
};
