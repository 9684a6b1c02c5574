/*
 * Sets up everything a send test needs and replaces the window and the remote service with
 * scripted ones. The constructor prepares the user and settings and points the interface at the
 * local peer. A test then inserts rows through the builders, whose returned ids link one table to
 * the next, queues the peer's answers and runs the code under test with a ScriptedMessageUi.
 * Afterwards it checks what the window recorded and what the tables hold. The destructor resets
 * state that outlives a single test.
 */
#pragma once
// A fixture for the message window's tests: a program folder with the whole
// schema, the settings row pointing the import/export interface at a fake
// SOAP peer, builders for pre-declarations with their invoices, job orders
// and lines, and a scripted message window.

#include "core/settings.h"
#include "messages/prechecks.h"
#include "services/send/sender.h"
#include "tests/support/fakesoappeer.h"
#include "tests/support/fixturedb.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <memory>

// The message window as the send path sees it, scripted.
struct ScriptedMessageUi : MessageUi {
    // Each dialog uses up one entry. Once the list is empty the answer is true, so a test lists
    // answers only up to the last refusal: {true, false} refuses the second dialog alone.
    QList<bool> findingsAnswers; // answers of the findings dialog, in order (default true)
    QList<bool> previewAnswers;  // answers of the preview (default true)
    QStringList findingsShown;
    QStringList previewsShown;   // the file's text at each preview
    QStringList statuses;
    int refreshes = 0;
    // Depth of open setBusy(true) calls. It is back at 0 when each one was matched by a
    // setBusy(false); a surplus setBusy(false) makes it negative.
    int busy = 0;
    // Highest depth reached. It tells a run that was busy and finished from one that was never
    // busy, as busy is 0 in both cases.
    int maxBusy = 0;

    bool confirmFindings(const QString &text) override
    {
        findingsShown << text;
        return findingsAnswers.isEmpty() ? true : findingsAnswers.takeFirst();
    }
    bool previewXml(const QString &file) override
    {
        QFile f(file);
        // The content is read now because the file may change or vanish after the preview. An
        // unreadable file adds a null string, so the list still has one entry per preview.
        previewsShown << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
        return previewAnswers.isEmpty() ? true : previewAnswers.takeFirst();
    }
    void showXml(const QString &) override {}
    void setStatus(const QString &text) override { statuses << text; }
    void setProgress(int, int) override {}
    void setBusy(bool b) override
    {
        // Counts instead of storing the flag, which exposes nested calls: true, true, false, false
        // ends with busy 0 and maxBusy 2.
        busy += b ? 1 : -1;
        maxBusy = std::max(maxBusy, busy);
    }
    void refreshMessages() override { ++refreshes; }
};

inline const QByteArray ImpExpNs = "http://tirel.com.tr/Tirel/ImpExpInterface";

// Owns one database and one peer per test. The members are destroyed in reverse order, so the peer
// goes before the database, and the destructor's body runs while both still exist.
struct MessagesFixture {
    std::unique_ptr<FixtureDb> fx = std::make_unique<FixtureDb>();
    std::unique_ptr<FakeSoapPeer> peer = std::make_unique<FakeSoapPeer>();

    Database &db() { return fx->db(); }
    TDM1 &dm() { return fx->dm; }
    ScriptedDialogs &dialogs() { return *fx->ports.dialogs; }

    MessagesFixture()
    {
        dm().KullaniciId = 7;
        dm().KullaniciADI = QStringLiteral("Deneme Kullanıcı");
        dm().SuperKullanici = 1;
        dm().CalismaTipi = true;
        dm().TestProd = 0;
        // Must run before the UPDATE, which can only change a row that is already there.
        SabitleriYukle(); // the default row
        db().execute(QStringLiteral("UPDATE VLQ_SABITLER SET WSA_IMPEXPTEST = ?, WEBSERVICEUSER = ?, WEBSERVICEPASSWORD = ?, "
                                    "STEP5KONTROL = 0, ITHALAT9999KONTROL = 0, DOVIZHESAPLAMAZORUNLU = 0, STD_CBUFAZI = 0"),
                     {peer->url(QStringLiteral("/impexp")), QStringLiteral("wsuser"), QStringLiteral("wspass")});
        // Loads the settings again, since the UPDATE changed only the table and not the values
        // already read from it.
        SabitleriYukle();
    }
    ~MessagesFixture()
    {
        // The call hook is static and DM1 is global, so a value left by one test would carry over
        // into the next.
        OnlineSender::setImpExpCall({});
        DM1->Global_AutoSend = false;
    }

    // Builds the statement from the map and returns the new row's id, which the other builders
    // pass on as a foreign key. Table and column names go into the SQL text as they are; the
    // values are bound.
    int insert(const QString &table, const QVariantMap &values)
    {
        QStringList cols, marks;
        QVariantList binds;
        // Names, marks and values are collected in the same pass, so each value lands on its own
        // column whatever order the map yields.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        return int(db().insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), binds));
    }
    // The condition is placed after WHERE unchanged, so it must be complete SQL with its literals
    // quoted. Without one, all rows are counted.
    int count(const QString &table, const QString &where = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : u" WHERE " + where))
            .toInt();
    }
    // Changes one setting in the middle of a test. The reload belongs to it, as code that uses the
    // loaded settings would otherwise keep the old value.
    void setting(const QString &column, const QVariant &value)
    {
        db().execute(QStringLiteral("UPDATE VLQ_SABITLER SET %1 = ?").arg(column), {value});
        SabitleriYukle();
    }

    // Takes base by value and lets more win, which is how a test overrides a builder's default:
    // {{"deleted", 1}} turns a live row into a deleted one.
    static QVariantMap with(QVariantMap base, const QVariantMap &more)
    {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            base.insert(it.key(), it.value());
        return base;
    }

    int jobOrder(const QString &hvtId, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_JobOrder"),
                      with({{"HVTJobOrderID", hvtId}, {"processType", "IM"}, {"deleted", 0}}, more));
    }
    // Stores the number twice, as jobOrderLine in steps of ten and as line_No unchanged: lineNo 2
    // gives 20 and 2. The invGUID must equal that of the invoice meant.
    int jobOrderLine(int jobOrderId, int lineNo, const QString &invGUID, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_JobOrderLine"),
                      with({{"JobOrderID", jobOrderId}, {"jobOrderLine", lineNo * 10}, {"invGUID", invGUID},
                            {"line_No", lineNo}, {"deleted", 0}},
                           more));
    }
    // The invGUID is derived from the number, so invoice "A" gets G-A. Job order lines refer to it
    // by this text and not by the returned id.
    int invoice(const QString &no, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_Invoice"),
                      with({{"InvoiceNo", no},
                            {"invGUID", QString(QStringLiteral("G-") + no)},
                            {"InvoiceType", "IM"},
                            {"gWeight", 120.5},
                            {"nWeight", 100.25},
                            {"numberofPackages", 4},
                            {"billOfLading", "34AB12"},
                            {"paymentType", "1"},
                            {"operationGroup", "OG1"},
                            {"plant", "PL1"},
                            {"deleted", 0}},
                           more));
    }
    int invoiceLine(int invoiceId, int lineNo, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_InvoiceLine"),
                      with({{"InvoiceID", invoiceId},
                            {"line_No", lineNo},
                            {"itemNo", QStringLiteral("P-%1").arg(lineNo)},
                            {"businessUnitCodeReceived", "BU1"},
                            {"deleted", 0}},
                           more));
    }
    // TovanDosyaID 0 leaves the pre-declaration without a customs file. The arrival time 09:05:07
    // has single-digit parts, which shows missing zero padding in formatted output.
    int preDeclaration(const QString &type, const QString &cpc, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_PreDeclaration"),
                      with({{"PreDeclarationType", type},
                            {"PreDeclarationYear", 2024},
                            {"PreDeclarationNo", 15},
                            {"cpcCode", cpc},
                            {"TovanDosyaID", 0},
                            {"bwhCode", "NC01"},
                            {"truckArrivalDate", QDateTime(QDate(2024, 3, 14), QTime(9, 5, 7))},
                            {"CreateTime", QDateTime(QDate(2024, 3, 14), QTime(8, 0))}},
                           more));
    }
    // Joins a pre-declaration, an invoice line and a job order line, so all three must be inserted
    // first. The weights are fixed and not derived from the invoice's totals.
    int pdLine(int preDeclarationId, int invoiceLineId, int jobOrderLineId, int item, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_PreDeclarationLine"),
                      with({{"PreDeclarationID", preDeclarationId},
                            {"InvoiceLineID", invoiceLineId},
                            {"jobOrderLineID", jobOrderLineId},
                            {"KalemSiraNo", item},
                            {"hsCode", "8703.23.19.10.00"},
                            {"coo", "DE"},
                            {"nWeight", 10.5},
                            {"gWeight", 12},
                            {"statisticalQuantity", 3},
                            {"statisticalUom", "ADT"},
                            {"TransferQuantitiy", 2.5},
                            {"numberPlate", "34ABC12"},
                            {"RedreseIleCikarildi", 0}},
                           more));
    }
    // The number follows from the type, so two registrations of one type on a line share it unless
    // more supplies another.
    int registration(int pdLineId, const QString &type, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_RegistrationInfo"),
                      with({{"PreDeclarationLineID", pdLineId},
                            {"registrationType", type},
                            {"registrationNumber", QString(QStringLiteral("R-") + type)},
                            {"registrationDate", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
                            {"registrationLineNo", 1},
                            {"registrationPackageCount", 2},
                            {"lineInformation", "Y"}},
                           more));
    }

    // Makes one pre-declaration with three items: 1 and 2 belong to J1 and invoice A, 3 to J2 and
    // invoice B. Code that splits by job order must therefore produce groups of two and one.
    int twoJobOrders()
    {
        const int j1 = jobOrder(QStringLiteral("J1"));
        const int j2 = jobOrder(QStringLiteral("J2"));
        const int a = invoice(QStringLiteral("A"));
        const int b = invoice(QStringLiteral("B"));
        const int pd = preDeclaration(QStringLiteral("NCTS"), QStringLiteral("NCTS"));
        // The two inner inserts may run in either order, as C++ leaves the order of arguments
        // open. They go to different tables, so the numbering within each table is unaffected.
        pdLine(pd, invoiceLine(a, 1), jobOrderLine(j1, 1, QStringLiteral("G-A")), 1);
        pdLine(pd, invoiceLine(a, 2), jobOrderLine(j1, 2, QStringLiteral("G-A")), 2);
        pdLine(pd, invoiceLine(b, 1), jobOrderLine(j2, 1, QStringLiteral("G-B")), 3);
        return pd;
    }

    // Reopens the query so that rows inserted since the last opening are seen, then reads the row
    // it moved to. The shared dataset stays on that row afterwards. Pass an id that exists.
    MessagePreDeclaration current(int preDeclarationId)
    {
        Dataset &q = dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
        q.close();
        q.open();
        q.locate(QStringLiteral("PreDeclarationID"), preDeclarationId);
        return MessagePreDeclaration::fromCurrentRow(q);
    }

    // The result and error texts are put into the XML unescaped, so a caller must escape
    // characters such as & and <. Each pair is code first, then description; the request id is
    // always X and doesn't echo the request.
    static QByteArray answer(const QByteArray &result, const QList<QPair<QByteArray, QByteArray>> &errors = {})
    {
        QByteArray body = "<n:ImpExpInterface_Res xmlns:n=\"" + ImpExpNs + "\"><webServiceReqId>X</webServiceReqId><result>"
                          + result + "</result>";
        for (const auto &e : errors)
            body += "<errors><errorCode>" + e.first + "</errorCode><errorDescription>" + e.second
                    + "</errorDescription></errors>";
        return FakeSoapPeer::envelope(body + "</n:ImpExpInterface_Res>");
    }
    // Scripts one OK answer per expected call, so times must match the number of messages the test
    // sends: with twoJobOrders() sent as one message per job order, that is 2.
    void accept(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            peer->reply(answer("OK"));
    }
};
