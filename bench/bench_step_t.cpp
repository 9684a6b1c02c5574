// Step T of a pre-declaration of 2,000 lines over 20 job orders, built and
// sent by the message window's dispatcher to a local peer that answers at
// once: the checks, the set-based reads, the 20 requests built, serialised,
// saved as "test.xml", POSTed and journalled.
//
// Set against, in the same process:
//  - the same database reads (the statements the step ran, recorded as it
//    ran them) as bare QSqlQuery statements, every value read;
//  - the same 20 request texts written with a bare QXmlStreamWriter and
//    POSTed one after the other to the same peer with a bare
//    QNetworkAccessManager, each answer read;
//  - the same journal inserts (message and relation, one transaction per
//    request) as bare prepared statements.
// Prints the statements the step runs, per job order, and, last, the ratio.
// The boxes of the road are answered at once, as in the automatic mode.
//
// Usage: bench_step_t [lines] [jobOrders] [rounds]

#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "messages/dispatcher.h"
#include "tests/support/fakesoappeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The boxes of the road, answered at once.
class AnsweringDialogs : public Dialogs {
public:
    void information(const QString &, const QString &) override {}
    void warning(const QString &, const QString &) override {}
    void error(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    bool question(const QString &, const QString &) override { return true; }
    bool confirm(const QString &, const QString &) override { return true; }
    void timedInformation(const QString &, int, const QString &) override {}
};

// The message window's side of the road, without widgets.
struct QuietUi : MessageUi {
    bool confirmFindings(const QString &) override { return true; }
    bool previewXml(const QString &) override { return true; }
    void showXml(const QString &) override {}
    void setStatus(const QString &) override {}
    void setProgress(int, int) override {}
    void setBusy(bool) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void refreshMessages() override {}
};

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

int generate(Database &db, int lines, int jobOrders)
{
    TransactionGuard tx(db);
    const int invoices = jobOrders * 2;
    const int perInvoice = std::max(1, lines / invoices);
    const int pd = int(db.insert(
        QStringLiteral("INSERT INTO VLQ_PreDeclaration (PreDeclarationType, PreDeclarationYear, PreDeclarationNo, cpcCode, "
                       "TovanDosyaID, bwhCode, generalBWH, truckArrivalDate, CreateTime) "
                       "VALUES ('NCTS', 2024, 15, 'NCTS', 0, 'NC01', 1, ?, ?)"),
        {db.bindValue(QDateTime(QDate(2024, 3, 14), QTime(9, 5, 7))), db.bindValue(QDateTime(QDate(2024, 3, 14), QTime(8, 0)))}));
    QSqlQuery jo(db.handle()), inv(db.handle()), partner(db.handle()), il(db.handle()), jol(db.handle()), rs(db.handle()),
        pdl(db.handle()), reg(db.handle());
    jo.prepare(QStringLiteral("INSERT INTO VLQ_JobOrder (HVTJobOrderID, processType, deleted) VALUES (?, 'IM', 0)"));
    inv.prepare(db.adapt(QStringLiteral(
        "INSERT INTO VLQ_Invoice (InvoiceNo, invGUID, InvoiceType, gWeight, nWeight, numberofPackages, billOfLading, "
        "paymentType, incotermCode, incotermDesc, deleted) VALUES (?, ?, 'IM', 1250.5, 1100.25, 40, 'BL-4711', '1', 'FCA', "
        "'İSTANBUL', 0)")));
    partner.prepare(QStringLiteral("INSERT INTO VLQ_Partners (InvoiceID, partnerType, addrName, deleted) VALUES (?, ?, ?, 0)"));
    il.prepare(QStringLiteral("INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No, itemNo, businessUnitCodeReceived, deleted) "
                              "VALUES (?, ?, ?, 'BU1', 0)"));
    jol.prepare(QStringLiteral("INSERT INTO VLQ_JobOrderLine (JobOrderID, jobOrderLine, invGUID, line_No, deleted) "
                               "VALUES (?, ?, ?, ?, 0)"));
    rs.prepare(QStringLiteral("INSERT INTO VLQ_jolRegimeSpecific (JobOrderLineID, registrationType, refInvoiceNo, "
                              "refInvoiceLineNo, quantity, quantitiyUoM, fromCustomer, deleted) VALUES (?, 'IM', ?, ?, 2.5, 'ADT', 0, 0)"));
    pdl.prepare(QStringLiteral(
        "INSERT INTO VLQ_PreDeclarationLine (PreDeclarationID, InvoiceLineID, jobOrderLineID, KalemSiraNo, hsCode, coo, "
        "nWeight, gWeight, statisticalQuantity, statisticalUom, TransferQuantitiy, numberPlate, RedreseIleCikarildi) "
        "VALUES (?, ?, ?, ?, '8708.99.97.90.00', 'DE', ?, ?, ?, 'ADT', 2.5, '34ABC12', 0)"));
    reg.prepare(db.adapt(QStringLiteral(
        "INSERT INTO VLQ_RegistrationInfo (PreDeclarationLineID, registrationType, registrationNumber, registrationDate, "
        "registrationLineNo, registrationPackageCount, lineInformation) VALUES (?, 'TR', ?, ?, ?, 2, 'Y')")));
    auto run = [](QSqlQuery &q) {
        if (!q.exec())
            fail("generate", q.lastError().text());
        return q.lastInsertId().toInt();
    };
    int item = 0;
    std::vector<int> jobOrderIds;
    for (int j = 0; j < jobOrders; ++j) {
        jo.addBindValue(QStringLiteral("HVT%1").arg(j + 1, 6, 10, QLatin1Char('0')));
        jobOrderIds.push_back(run(jo));
    }
    for (int i = 0; i < invoices; ++i) {
        const QString no = QStringLiteral("F-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QString guid = QStringLiteral("GUID-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        inv.addBindValue(no);
        inv.addBindValue(guid);
        const int invoiceId = run(inv);
        for (const char *type : {"SA", "AL"}) {
            partner.addBindValue(invoiceId);
            partner.addBindValue(QString::fromLatin1(type));
            partner.addBindValue(QStringLiteral("FİRMA %1").arg(i));
            run(partner);
        }
        const int count = i + 1 == invoices ? lines - perInvoice * (invoices - 1) : perInvoice;
        for (int n = 1; n <= count; ++n) {
            il.addBindValue(invoiceId);
            il.addBindValue(n);
            il.addBindValue(QStringLiteral("P-%1").arg(n));
            const int invoiceLineId = run(il);
            jol.addBindValue(jobOrderIds[std::size_t(i / 2)]);
            jol.addBindValue(n * 10);
            jol.addBindValue(guid);
            jol.addBindValue(n);
            const int jobOrderLineId = run(jol);
            rs.addBindValue(jobOrderLineId);
            rs.addBindValue(no);
            rs.addBindValue(n);
            run(rs);
            pdl.addBindValue(pd);
            pdl.addBindValue(invoiceLineId);
            pdl.addBindValue(jobOrderLineId);
            pdl.addBindValue(++item);
            pdl.addBindValue(10.5 + n % 7);
            pdl.addBindValue(12.0 + n % 7);
            pdl.addBindValue(n % 9 + 1);
            const int lineId = run(pdl);
            reg.addBindValue(lineId);
            reg.addBindValue(QStringLiteral("24341300TR%1").arg(item, 6, 10, QLatin1Char('0')));
            reg.addBindValue(db.bindValue(QDateTime(QDate(2024, 2, 1), QTime(0, 0))));
            reg.addBindValue(item);
            run(reg);
        }
    }
    tx.commit();
    return pd;
}

// A statement as the step ran it, in the embedded database's text.
struct Ran {
    QString sql;
    Binds binds;
};

// Runs a statement the step ran, through QSqlQuery with the same bound
// values, reading every value of every row.
void replay(Database &db, const Ran &r)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(r.sql))
        fail("bare statement", q.lastError().text());
    for (const QVariant &v : r.binds.list)
        q.addBindValue(db.bindValue(v));
    for (auto it = r.binds.map.cbegin(); it != r.binds.map.cend(); ++it)
        q.bindValue(it.key().startsWith(u':') ? it.key() : u':' + it.key(), db.bindValue(it.value()));
    if (!q.exec())
        fail("bare statement", q.lastError().text());
    std::vector<QVariantList> rows;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        rows.push_back(std::move(row));
    }
}

// One request as a flat list of the writer's steps, taken from a body the
// peer received (outside the clock).
struct XmlEvent {
    enum Kind { Start, Text, End } kind;
    QString name; // element name, or the text
    QString ns;
};

std::vector<XmlEvent> eventsOf(const QByteArray &body)
{
    std::vector<XmlEvent> out;
    QXmlStreamReader r(body);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            out.push_back({XmlEvent::Start, r.name().toString(), r.namespaceUri().toString()});
            break;
        case QXmlStreamReader::Characters:
            if (!r.isWhitespace())
                out.push_back({XmlEvent::Text, r.text().toString(), {}});
            break;
        case QXmlStreamReader::EndElement: out.push_back({XmlEvent::End, {}, {}}); break;
        default: break;
        }
    }
    return out;
}

QByteArray write(const std::vector<XmlEvent> &events)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    for (const XmlEvent &e : events) {
        switch (e.kind) {
        case XmlEvent::Start:
            if (e.ns.isEmpty())
                w.writeStartElement(e.name);
            else
                w.writeStartElement(e.ns, e.name);
            break;
        case XmlEvent::Text: w.writeCharacters(e.name); break;
        case XmlEvent::End: w.writeEndElement(); break;
        }
    }
    w.writeEndDocument();
    return out;
}

QByteArray headerOf(const QByteArray &raw, const QByteArray &name)
{
    for (const QByteArray &line : raw.left(raw.indexOf("\r\n\r\n")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

double best(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.front();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(20, atoi(argv[1])) : 2000;
    const int jobOrders = argc > 2 ? std::clamp(atoi(argv[2]), 1, lines / 2) : 20;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    QTemporaryDir dir;
    TDM1 dm;
    DM1 = &dm;
    dm.AppPath = dir.path() + u'/';
    dm.TovanDB.openSqlite(dir.filePath(QStringLiteral("valdrest.db")));
    Schema::createDeclarationProductTables(dm.TovanDB);
    Schema::createAndUpgrade(dm.TovanDB);
    Ports::setDialogs(std::make_shared<AnsweringDialogs>());
    Database &db = dm.TovanDB;

    // The peer answers every request at once, in one write, and closes.
    const QByteArray okAnswer = FakeSoapPeer::envelope(
        "<n:ImpExpInterface_Res xmlns:n=\"http://tirel.com.tr/Tirel/ImpExpInterface\"><webServiceReqId>X</webServiceReqId>"
        "<result>OK</result></n:ImpExpInterface_Res>");
    RawPeerScript script;
    script.answer = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
                    + QByteArray::number(okAnswer.size()) + "\r\nConnection: close\r\n\r\n" + okAnswer;
    RawPeer peer(script);
    dm.KullaniciId = 7;
    dm.SuperKullanici = 1;
    dm.CalismaTipi = true;
    dm.Global_AutoSend = true;
    dm.TestProd = 0;
    SabitleriYukle();
    db.execute(QStringLiteral("UPDATE VLQ_SABITLER SET WSA_IMPEXPTEST = ?, WEBSERVICEUSER = ?, WEBSERVICEPASSWORD = ?, "
                              "STEP5KONTROL = 0, ITHALAT9999KONTROL = 0, DOVIZHESAPLAMAZORUNLU = 0, STD_CBUFAZI = 0"),
               {peer.url(QStringLiteral("/impexp")), QStringLiteral("wsuser"), QStringLiteral("wspass")});
    SabitleriYukle();

    QElapsedTimer t;
    t.start();
    const int pd = generate(db, lines, jobOrders);
    std::printf("generated a pre-declaration of %d lines over %d job orders in %.1f s\n", lines, jobOrders,
                t.elapsed() / 1000.0);
    Dataset &pds = dm.query(QStringLiteral("AQVLQ_PreDeclaration"));
    pds.open();
    pds.locate(QStringLiteral("PreDeclarationID"), pd);
    const MessagePreDeclaration current = MessagePreDeclaration::fromCurrentRow(pds);

    QuietUi ui;
    StepSelection selection;
    selection.box(StepBox::T) = true;
    QNetworkAccessManager nam;
    std::vector<double> stepMs, readMs, postMs, insertMs;
    qint64 statements = 0, readCount = 0, inserts = 0;
    qint64 bytes = 0;
    for (int r = 0; r <= rounds; ++r) { // round 0 warms up
        // (1) The step as the window runs it.
        peer.requests.clear();
        const qint64 before = db.statementCount();
        std::vector<Ran> ran;
        db.setStatementObserver([&ran](const QString &sql, const Binds &binds) { ran.push_back({sql, binds}); });
        t.restart();
        {
            OnlineSender sender(ui, true);
            StepRun run;
            run.pd = current;
            run.jobOrder = QStringLiteral("Tümü");
            run.ui = &ui;
            run.sender = &sender;
            StepCheckInput checks;
            MessageDispatcher(checks).press(selection, run);
        }
        const double step = t.nsecsElapsed() / 1e6;
        db.setStatementObserver({});
        statements = db.statementCount() - before;
        std::vector<Ran> reads;
        inserts = 0;
        for (const Ran &st : ran) {
            if (st.sql.trimmed().startsWith(u"SELECT", Qt::CaseInsensitive))
                reads.push_back(st);
            else if (st.sql.trimmed().startsWith(u"INSERT", Qt::CaseInsensitive))
                ++inserts;
        }
        readCount = qint64(reads.size());
        if (peer.requests.size() != jobOrders)
            fail("step T", QStringLiteral("%1 requests for %2 job orders").arg(peer.requests.size()).arg(jobOrders));

        // The same requests' texts, the headers they went with, the journal rows.
        std::vector<std::vector<XmlEvent>> requests;
        bytes = 0;
        for (const QByteArray &raw : std::as_const(peer.requests)) {
            const QByteArray body = raw.mid(raw.indexOf("\r\n\r\n") + 4);
            requests.push_back(eventsOf(body));
            bytes += body.size();
        }
        const QByteArray soapAction = headerOf(peer.requests.first(), "SOAPAction");
        const QByteArray contentType = headerOf(peer.requests.first(), "Content-Type");
        const QByteArray auth = headerOf(peer.requests.first(), "Authorization");
        struct Row {
            QVariantList values;
        };
        std::vector<Row> journal;
        {
            QSqlQuery q(db.handle());
            q.exec(QStringLiteral("SELECT MessageTime, MessageType, ActionCode, webServiceReqId, processType, InOut, MessageXML, "
                                  "ResponseXML, insert_user, Status, HVTJobOrderID FROM VLQ_Message ORDER BY MessageID DESC "
                                  "LIMIT %1")
                       .arg(jobOrders));
            while (q.next()) {
                Row row;
                for (int i = 0; i < 11; ++i)
                    row.values << q.value(i);
                journal.push_back(row);
            }
        }

        // (2) The same reads, bare.
        t.restart();
        for (const Ran &st : reads)
            replay(db, st);
        const double readTime = t.nsecsElapsed() / 1e6;

        // (3) The same requests written and POSTed, bare.
        t.restart();
        for (const auto &events : requests) {
            QNetworkRequest req(QUrl(peer.url(QStringLiteral("/impexp"))));
            req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
            req.setRawHeader("SOAPAction", soapAction);
            req.setRawHeader("Authorization", auth);
            QNetworkReply *reply = nam.post(req, write(events));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            QXmlStreamReader answer(reply->readAll());
            QString result;
            while (!answer.atEnd()) {
                if (answer.readNext() == QXmlStreamReader::StartElement && answer.name() == u"result")
                    result = answer.readElementText();
            }
            if (result != u"OK")
                fail("bare POST", reply->errorString());
            reply->deleteLater();
        }
        const double posts = t.nsecsElapsed() / 1e6;

        // (4) The same journal inserts, bare.
        t.restart();
        {
            QSqlQuery message(db.handle()), relation(db.handle());
            message.prepare(QStringLiteral("INSERT INTO VLQ_Message (MessageTime, MessageType, ActionCode, webServiceReqId, "
                                           "processType, InOut, MessageXML, ResponseXML, insert_user, Status, HVTJobOrderID) "
                                           "VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
            relation.prepare(QStringLiteral("INSERT INTO VLQ_MessageRelation (MessageID, RelationType, RelationRecordId) "
                                            "VALUES (?,?,?)"));
            for (const Row &row : journal) {
                db.begin();
                for (const QVariant &v : row.values)
                    message.addBindValue(v);
                if (!message.exec())
                    fail("bare insert", message.lastError().text());
                relation.addBindValue(message.lastInsertId());
                relation.addBindValue(QStringLiteral("DECL"));
                relation.addBindValue(pd + 1000000); // not this pre-declaration's: its marks stay as they are
                if (!relation.exec())
                    fail("bare insert", relation.lastError().text());
                db.commit();
            }
        }
        const double inserts = t.nsecsElapsed() / 1e6;
        if (r == 0)
            continue;
        stepMs.push_back(step);
        readMs.push_back(readTime);
        postMs.push_back(posts);
        insertMs.push_back(inserts);
    }
    const double stepBest = best(stepMs);
    const double bareBest = best(readMs) + best(postMs) + best(insertMs);
    std::printf("step T, %d lines, %d job orders, %d requests of %.0f kB each on average (best of %d rounds)\n", lines,
                jobOrders, jobOrders, bytes / 1024.0 / jobOrders, rounds);
    std::printf("  statements run by the step     : %lld (%.2f per job order): %lld reads, %lld inserts\n", statements,
                double(statements) / jobOrders, readCount, inserts);
    std::printf("  dispatcher, build, send, journal: %8.2f ms\n", stepBest);
    std::printf("  bare reads                      : %8.2f ms\n", best(readMs));
    std::printf("  bare writer + POSTs             : %8.2f ms\n", best(postMs));
    std::printf("  bare journal inserts            : %8.2f ms\n", best(insertMs));
    std::printf("  bare total                      : %8.2f ms\n", bareBest);
    std::printf("ratio %.2f\n", stepBest / bareBest);
    return 0;
}
