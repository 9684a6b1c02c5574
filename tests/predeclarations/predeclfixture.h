/*
 * Sets up a fresh database for a test and fills it through small builders that return the new
 * row's id, which the caller passes on to the next builder. An invoice comes first, then its
 * lines, then a job order whose lines refer back to the invoice by GUID and line number. Most
 * builders start from default values and let the caller override single columns, and all inserts
 * run through one generic method. The reading helpers at the end let a test check what the tested
 * code wrote.
 */
#pragma once
// A fixture database with the whole schema, the settings row the build
// reads and builders for invoices, job orders and their lines.

#include "core/db/sqlparts.h"
#include "tests/support/fixturedb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <memory>

struct PreDeclFixture {
    std::unique_ptr<FixtureDb> fx = std::make_unique<FixtureDb>();
    Database &db() { return fx->db(); }
    TDM1 &dm() { return fx->dm; }

    PreDeclFixture()
    {
        // The current user is 7; tests that look for a user's own rows count on this number.
        dm().KullaniciId = 7;
        insert(QStringLiteral("VLQ_SABITLER"), {{"STD_FATURADANIZINVERILENREJIMLER", "40;71;99;"},
                                                {"STD_PALETLOKASYONU", "PLT-1"},
                                                {"STD_IMPORTGUMRUK", "340100"},
                                                {"HVTANTREPOKODU", "HVT01"},
                                                {"SUPALANKODU", "SUP01"}});
    }

    int insert(const QString &table, const QVariantMap &values)
    {
        // Names, marks and values are collected in one pass, so each value lines up with its
        // column: {a: 1, b: 2} gives "(a,b) VALUES (?,?)" with 1 and 2 bound. Table and column
        // names go into the statement as text. The map needs at least one entry, since SQLite
        // rejects an empty column list.
        QStringList cols, marks;
        QVariantList binds;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        return int(db().insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), binds));
    }

    // An import invoice; its GUID is "G-" + number.
    int invoice(const QString &no, const QVariantMap &more = {})
    {
        QVariantMap v = {{"InvoiceNo", no},         {"invGUID", QString(QStringLiteral("G-") + no)}, {"InvoiceType", "IM"},
                         {"grossAmount", 0},        {"incotermCode", "CIF"}, {"billOfLading", "34AB12"},
                         {"numberOfPackages", 3},   {"ATRNO", "ATR-1"},      {"paymentType", "1"},
                         {"pBFtradeCountry", "DE"}, {"deleted", 0}};
        // insert() on a map replaces an existing key, so the caller's values win over the defaults
        // and new columns are added.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return insert(QStringLiteral("VLQ_Invoice"), v);
    }

    // A complete line: 10 ADT, amount 100, CIF 110, 5 / 4 kg.
    int line(int invoiceId, int lineNo, const QVariantMap &more = {})
    {
        // Adding a line leaves the invoice's gross amount at its default of 0; call balance()
        // after the last line when the totals have to agree.
        QVariantMap v = {{"InvoiceID", invoiceId},
                         {"line_No", lineNo},
                         {"itemNo", QStringLiteral("P-%1").arg(lineNo)},
                         {"hsCode", "870323191000"},
                         {"coo", "DE"},
                         {"quantity", 10},
                         {"unit", "ADT"},
                         {"amount", 100},
                         {"amountCIF", 110},
                         {"gWeight", 5},
                         {"nWeight", 4},
                         {"statisticalQuantity", 10},
                         {"statisticalUoM", "KG"},
                         {"deleted", 0}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return insert(QStringLiteral("VLQ_InvoiceLine"), v);
    }

    // Sets the invoice's gross amount to the sum of its lines' amounts.
    void balance(int invoiceId)
    {
        // Export invoices add up amountCIF, others amount: two default lines give 220 for "EX" and
        // 200 for "IM". Lines marked deleted are left out, while a NULL mark counts as not
        // deleted. With no lines left, SUM is NULL and so is the gross amount.
        db().execute(QStringLiteral("UPDATE VLQ_Invoice SET grossAmount = (SELECT SUM(CASE WHEN VLQ_Invoice.InvoiceType = 'EX' "
                                    "THEN amountCIF ELSE amount END) FROM VLQ_InvoiceLine L WHERE L.InvoiceID = VLQ_Invoice.InvoiceID "
                                    "AND (L.deleted <> 1 OR L.deleted IS NULL)) WHERE InvoiceID = %1")
                         .arg(invoiceId));
    }

    int jobOrder(const QString &hvt, const QString &processType = QStringLiteral("IM"))
    {
        return insert(QStringLiteral("VLQ_JobOrder"), {{"HVTJobOrderID", hvt}, {"processType", processType}, {"deleted", 0}});
    }

    int jobOrderLine(int jobOrderId, int no, const QString &invGUID, int lineNo, const QVariantMap &more = {})
    {
        // The line finds its invoice line through invGUID and line_No, not through an id, so both
        // must match what invoice() and line() stored.
        QVariantMap v = {{"JobOrderID", jobOrderId}, {"jobOrderLine", no}, {"invGUID", invGUID},
                         {"line_No", lineNo},        {"quantity", 0},      {"cpcCode", "4000"},
                         {"deleted", 0}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return insert(QStringLiteral("VLQ_JobOrderLine"), v);
    }

    void part(const QString &code, const QVariantMap &more = {})
    {
        QVariantMap v = {{"PARCAKODU", code}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        insert(QStringLiteral("VLQ_MasterData"), v);
    }

    int count(const QString &table, const QString &where = {})
    {
        // The condition goes into the statement as it stands, so text values need their own
        // quotes; an empty one counts the whole table.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                           + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

    // The rows of a statement as column -> value maps.
    QList<QVariantMap> rows(const QString &sql)
    {
        QList<QVariantMap> out;
        QSqlQuery q = db().exec(sql);
        while (q.next()) {
            // Columns are keyed by name, so two result columns of the same name would leave the
            // last value. A statement without rows gives an empty list, which callers must rule
            // out before they use first().
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            out << m;
        }
        return out;
    }
};
