/*
 * Writes linked records from the top down and reads the finished report rows back. Each builder
 * returns the id of its new row, which the caller passes to the next: file() to item(), item() to
 * part() or tax(), and part() calls link() unless told otherwise. Links share one invoice and one
 * pre-declaration, both created when first needed. Where a builder takes a map of extra values,
 * these override its defaults. rows() returns what a report wrote for the user whom the
 * constructor logs in.
 */
#pragma once
// A fixture database for the reports: the whole schema with the declaration
// product's tables, scripted ports, and builders for declaration files,
// items, part lines and the invoices and pre-declarations behind them.

#include "core/datamodule.h"
#include "core/money.h"
#include "tests/support/fixture_records.h"
#include "tests/support/scriptedports.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

struct ReportFixture {
    RecordsFixture f;
    ScriptedPorts ports;
    // The constructor copies this id into the data module and rows() filters by it. Changing it
    // later moves only the filter, not the logged-in user.
    int user = 7;

    ReportFixture()
    {
        f.dm->KullaniciId = user;
        f.dm->KullaniciADI = QStringLiteral("Deneme Kullanıcı");
        f.dm->SuperKullanici = 1;
    }

    Database &db() { return f.db(); }
    int add(const QString &table, const QVariantMap &values) { return f.add(table, values); }

    // Values in more win over those in base: with({A: 1, B: 2}, {B: 3, C: 4}) gives A 1, B 3, C 4.
    // The base is a copy, so the caller's map stays as it was.
    static QVariantMap with(QVariantMap base, const QVariantMap &more)
    {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            base.insert(it.key(), it.value());
        return base;
    }

    // A registered declaration file.
    int file(const QString &reg, const QDate &date, const QString &kind = QStringLiteral("IM"),
             const QVariantMap &more = {})
    {
        // The counter is static and goes on across the fixtures of one test program. File numbers
        // do not repeat, but a test cannot expect its first file to be number 1.
        static int no = 0;
        return add(QStringLiteral("DOSYALAR"), with({{"DOSYAYIL", date.year()},
                                                    {"DOSYANO", ++no},
                                                    {"TESCILNO", reg},
                                                    {"TESCILTARIHI", QDateTime(date, QTime(0, 0))},
                                                    {"BEYANTURU", kind},
                                                    {"REJIMKODU", QStringLiteral("4000")}},
                                                   more));
    }

    int item(int fileId, int sira, double amount, const QVariantMap &more = {})
    {
        // The caller gives the item's place in the file; nothing here numbers it or checks for
        // duplicates.
        return add(QStringLiteral("KALEMLER"), with({{"DOSYAID", fileId},
                                                    {"KALEMSIRANO", sira},
                                                    {"FATURATUTARI", amount},
                                                    {"FATURADK", QStringLiteral("EUR")},
                                                    {"GTIP", QStringLiteral("8703.23.19.10.00")}},
                                                   more));
    }

    int invoice()
    {
        // 0 means not created yet. Later calls return the same invoice, so lines from several
        // links end up on one invoice.
        if (m_invoice == 0)
            m_invoice = add(QStringLiteral("VLQ_Invoice"), {{"InvoiceNo", "F-1"},
                                                           {"invGUID", "G-F-1"},
                                                           {"InvoiceType", "IM"},
                                                           {"InvoiceDate", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
                                                           {"billOfLading", "34AB12"},
                                                           {"deleted", 0}});
        return m_invoice;
    }

    int preDeclaration(const QString &type = QStringLiteral("İTHALAT (IM)"), const QVariantMap &more = {})
    {
        // Each call makes a new pre-declaration with the next number, starting at 1 in each
        // fixture. The one used by link() is kept separately, so calling this directly does not
        // change where links go.
        return add(QStringLiteral("VLQ_PreDeclaration"),
                   with({{"PreDeclarationType", type},
                         {"PreDeclarationYear", 2024},
                         {"PreDeclarationNo", ++m_preDeclNo},
                         {"CreateTime", QDateTime(QDate(2024, 3, 1), QTime(9, 0))}},
                        more));
    }

    // A part line of an item; linked: with an invoice line and a pre-declaration line.
    int part(int itemId, const QString &stock, double amount, bool linked = true, const QVariantMap &more = {})
    {
        // The extra values go to the part line only; the rows made by link() keep their defaults.
        // A test that needs other invoice line values passes linked as false and calls link()
        // itself.
        const int kd = add(QStringLiteral("KALEMDIGER"),
                           with({{"KALEMID", itemId}, {"STOKKODU", stock}, {"FATURATUTARI", amount}, {"STOKPARCAADETI", 1}},
                                more));
        if (linked)
            link(kd, stock);
        return kd;
    }

    // A pre-declaration line (with its invoice line) for a part line.
    int link(int kalemDigerId, const QString &stock = {}, const QVariantMap &lineMore = {})
    {
        // The first link creates the shared pre-declaration with the default import type.
        if (m_preDecl == 0)
            m_preDecl = preDeclaration();
        // Line numbers run on through the fixture, so they stay unique on the shared invoice.
        const int line = add(QStringLiteral("VLQ_InvoiceLine"),
                             with({{"InvoiceID", invoice()}, {"line_No", ++m_lineNo}, {"itemNo", stock}, {"deleted", 0}},
                                  lineMore));
        // The weights are fixed, so expected sums follow from the number of links: three lines
        // give 6 net and 9 gross.
        return add(QStringLiteral("VLQ_PreDeclarationLine"), {{"PreDeclarationID", m_preDecl},
                                                             {"InvoiceLineID", line},
                                                             {"KalemDigerID", kalemDigerId},
                                                             {"nWeight", 2},
                                                             {"gWeight", 3}});
    }

    // A declared tax of an item.
    int tax(int itemId, const QString &code, double amount, double base = 0, double rate = 0,
            const QString &type = QStringLiteral("1"))
    {
        return add(QStringLiteral("KALEMGIDENVERGILER"), {{"KALEMID", itemId},
                                                         {"VERGIKODU", code},
                                                         {"MIKTAR", amount},
                                                         {"VERGIMATRAHI", base},
                                                         {"ORAN", rate},
                                                         {"TIPI", type},
                                                         {"ACIKLAMA", QString(QStringLiteral("Vergi ") + code)}});
    }

    // The report rows of the user in the order they were written.
    QList<QVariantMap> rows(const QString &where = {})
    {
        QList<QVariantMap> out;
        // The condition is put in by the last arg(), so a % inside it is not taken for a
        // placeholder. It follows an AND, so a condition with OR needs its own brackets.
        QSqlQuery q = db().exec(QStringLiteral("SELECT * FROM VLQ_ParcaVergiRapor WHERE KullaniciID = %1%2 ORDER BY "
                                               "ParcaVergiRaporID")
                                    .arg(user)
                                    .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where));
        while (q.next()) {
            QVariantMap m;
            // Each row becomes a map under the column names the database reports, so tests read
            // values by name and not by position.
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                m.insert(rec.fieldName(i), q.value(i));
            out << m;
        }
        return out;
    }

    static Money money(const QVariant &v) { return Money::fromVariant(v); }

private:
    // Ids of the shared records, with 0 for not created, followed by the counters for the numbers
    // given out.
    int m_invoice = 0;
    int m_preDecl = 0;
    int m_preDeclNo = 0;
    int m_lineNo = 0;
};
