// Step T of a pre-declaration of 2,000 lines over 20 job orders, built and
// sent by the message window's dispatcher to a local peer that answers at
// once: the checks, the set-based reads, the 20 requests built, serialised,
// saved as "test.xml", POSTed and journalled.
//
// Set against the limit of the same work, in the same process:
//  - the same database reads (the statements the step ran, recorded as it
//    ran them) replayed through the sqlite3 library, every value read
//    (barereplay.h);
//  - the same 20 request texts written by the direct writer (barexml.h),
//    each saved as "test.xml" as the program saves it and POSTed with a
//    minimal HTTP request over a socket to the same peer, one after the
//    other, each answer read to its end;
//  - the same journal inserts (message, its search keys and relation, one
//    transaction per request) as bare sqlite3 prepared statements.
// Both sides are taken on the process's processor time (the peer answers on
// this thread; an HTTP client may work in a thread of its own), each part at
// its best round. Prints the statements the step runs, per job order, and,
// last, the ratio. The boxes of the road are answered at once, as in the
// automatic mode.
//
// Usage: bench_step_t [lines] [jobOrders] [rounds]
// At four times the data: bench_step_t 8000 80.

#include "bench/barereplay.h"
#include "bench/barexml.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "messages/dispatcher.h"
#include "tests/support/fakesoappeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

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

// The processor time of the process in milliseconds: the HTTP clients may
// work in threads of their own.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// One request as the bare side sends it: the request's text taken apart into
// the writer's steps, and the envelope around its content, taken from a body
// the peer received (outside the clock).
struct BareRequest {
    std::vector<barexml::Step> steps;
    QString root;
    QByteArray before, after; // the envelope around the root's content
};

// The minimal POST of a body over a socket to the peer (which answers on
// this thread's event loop); the answer read to its end.
QByteArray post(quint16 port, const QByteArray &head, const QByteArray &body)
{
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        socket.write(head);
        socket.write(QByteArray::number(body.size()));
        socket.write("\r\n\r\n");
        socket.write(body);
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    answer += socket.readAll();
    return answer;
}

// The file every request is saved to before it goes, written as the program
// writes it: the old file removed, the declaration, the text, a line end.
void saveRequest(const QByteArray &file, const QByteArray &text)
{
    static constexpr char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    ::unlink(file.constData());
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, declaration, sizeof declaration - 1) < 0 || ::write(fd, text.constData(), size_t(text.size())) < 0
        || ::write(fd, "\n", 1) < 0)
        fail("bare file", QString::fromLocal8Bit(file));
    ::close(fd);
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
    const QByteArray testXml = QFile::encodeName(dm.AppPath + QStringLiteral("test.xml"));
    const quint16 port = quint16(QUrl(peer.url()).port());
    std::vector<double> stepMs, readMs, postMs, insertMs;
    qint64 statements = 0, readCount = 0, inserts = 0;
    qint64 bytes = 0;
    bool sameText = true;
    for (int r = 0; r <= rounds; ++r) { // round 0 warms up
        // (1) The step as the window runs it.
        peer.requests.clear();
        const qint64 before = db.statementCount();
        QList<barereplay::Recorded> ran;
        db.setStatementObserver([&ran](const QString &sql, const Binds &binds) { ran.append({sql, binds}); });
        double c = cpuMs();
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
        const double step = cpuMs() - c;
        db.setStatementObserver({});
        statements = db.statementCount() - before;
        QList<barereplay::Recorded> reads;
        inserts = 0;
        for (const barereplay::Recorded &st : std::as_const(ran)) {
            if (st.sql.trimmed().startsWith(u"SELECT", Qt::CaseInsensitive))
                reads.append(st);
            else if (st.sql.trimmed().startsWith(u"INSERT", Qt::CaseInsensitive))
                ++inserts;
        }
        readCount = qint64(reads.size());
        if (peer.requests.size() != jobOrders)
            fail("step T", QStringLiteral("%1 requests for %2 job orders").arg(peer.requests.size()).arg(jobOrders));

        // The same requests' texts, the head they went with, the journal rows.
        QFile saved(QString::fromLocal8Bit(testXml));
        if (!saved.open(QIODevice::ReadOnly))
            fail("step T", QStringLiteral("no test.xml"));
        const QString lastText = QString::fromUtf8(saved.readAll()).section(u'\n', 1).chopped(1);
        const QString root = lastText.mid(1, lastText.indexOf(u'>') - 1);
        std::vector<BareRequest> requests;
        bytes = 0;
        for (const QByteArray &raw : std::as_const(peer.requests)) {
            const QByteArray body = raw.mid(raw.indexOf("\r\n\r\n") + 4);
            const qsizetype from = body.indexOf('>', body.indexOf("<SOAP-ENV:Body>") + 15) + 1;
            const qsizetype to = body.lastIndexOf("</", body.lastIndexOf("</SOAP-ENV:Body>") - 1);
            const QString text = u'<' + root + u'>' + QString::fromUtf8(body.sliced(from, to - from)) + QStringLiteral("</")
                                 + root + u'>';
            requests.push_back({barexml::stepsOf(text), root, body.left(from), body.mid(to)});
            bytes += body.size();
        }
        sameText = sameText && barexml::write(requests.back().steps) == lastText;
        const QByteArray head = "POST /impexp HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                                + "\r\nContent-Type: " + headerOf(peer.requests.first(), "Content-Type")
                                + "\r\nSOAPAction: " + headerOf(peer.requests.first(), "SOAPAction")
                                + "\r\nAuthorization: " + headerOf(peer.requests.first(), "Authorization")
                                + "\r\nConnection: close\r\nContent-Length: ";
        struct Row {
            QVariantList values;
            QList<QPair<QByteArray, QByteArray>> keys; // the message's search keys: name, value
        };
        std::vector<Row> journal;
        {
            QSqlQuery q(db.handle());
            q.exec(QStringLiteral("SELECT MessageTime, MessageType, ActionCode, webServiceReqId, processType, InOut, MessageXML, "
                                  "ResponseXML, insert_user, Status, HVTJobOrderID, MessageID FROM VLQ_Message "
                                  "ORDER BY MessageID DESC LIMIT %1")
                       .arg(jobOrders));
            QSqlQuery k(db.handle());
            k.prepare(QStringLiteral("SELECT KeyName, KeyValue FROM VLQ_MessageKey WHERE MessageID = ? ORDER BY MessageKeyID"));
            while (q.next()) {
                Row row;
                for (int i = 0; i < 11; ++i)
                    row.values << q.value(i);
                k.addBindValue(q.value(11));
                k.exec();
                while (k.next())
                    row.keys.append({k.value(0).toString().toUtf8(), k.value(1).toString().toUtf8()});
                journal.push_back(row);
            }
        }
        std::vector<barereplay::Statement> journalBare;
        barereplay::Replayer journalStatements(db);
        {
            QList<barereplay::Recorded> rows;
            for (const Row &row : journal)
                rows.append({QStringLiteral("INSERT INTO VLQ_Message (MessageTime, MessageType, ActionCode, webServiceReqId, "
                                            "processType, InOut, MessageXML, ResponseXML, insert_user, Status, HVTJobOrderID) "
                                            "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                             Binds(row.values)});
            journalBare = journalStatements.load(rows);
        }

        // (2) The same reads, bare.
        c = cpuMs();
        barereplay::Replayer(db).replay(reads);
        const double readTime = cpuMs() - c;

        // (3) The same requests written, saved and POSTed, bare.
        c = cpuMs();
        for (const BareRequest &req : requests) {
            const QByteArray text = barexml::write(req.steps).toUtf8();
            saveRequest(testXml, text);
            const qsizetype content = req.root.size() + 2;
            const QByteArray body = req.before + QByteArrayView(text).sliced(content, text.size() - 2 * content - 1) + req.after;
            const QByteArray answer = post(port, head, body);
            if (!answer.contains("<result>OK</result>"))
                fail("bare POST", QString::fromUtf8(answer.left(200)));
        }
        const double posts = cpuMs() - c;

        // (4) The same journal inserts, bare: the message, its search keys and
        // its relation, one transaction each.
        c = cpuMs();
        {
            sqlite3 *raw = db.sqliteHandle();
            sqlite3_stmt *relation = nullptr, *key = nullptr;
            sqlite3_prepare_v2(raw, "INSERT INTO VLQ_MessageRelation (MessageID, RelationType, RelationRecordId) VALUES (?,?,?)",
                               -1, &relation, nullptr);
            sqlite3_prepare_v2(raw, "INSERT INTO VLQ_MessageKey (MessageID, KeyName, KeyValue) VALUES (?,?,?)", -1, &key,
                               nullptr);
            for (size_t m = 0; m < journalBare.size(); ++m) {
                sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
                journalStatements.run(journalBare[m]);
                const sqlite3_int64 id = sqlite3_last_insert_rowid(raw);
                for (const auto &[name, value] : std::as_const(journal[m].keys)) {
                    sqlite3_bind_int64(key, 1, id);
                    sqlite3_bind_text(key, 2, name.constData(), int(name.size()), SQLITE_STATIC);
                    sqlite3_bind_text(key, 3, value.constData(), int(value.size()), SQLITE_STATIC);
                    if (sqlite3_step(key) != SQLITE_DONE)
                        fail("bare insert", QString::fromUtf8(sqlite3_errmsg(raw)));
                    sqlite3_reset(key);
                }
                sqlite3_bind_int64(relation, 1, id);
                sqlite3_bind_text(relation, 2, "DECL", 4, SQLITE_STATIC);
                sqlite3_bind_int64(relation, 3, pd + 1000000); // not this pre-declaration's: its marks stay as they are
                if (sqlite3_step(relation) != SQLITE_DONE)
                    fail("bare insert", QString::fromUtf8(sqlite3_errmsg(raw)));
                sqlite3_reset(relation);
                sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_finalize(relation);
            sqlite3_finalize(key);
        }
        const double inserts = cpuMs() - c;
        if (r == 0)
            continue;
        stepMs.push_back(step);
        readMs.push_back(readTime);
        postMs.push_back(posts);
        insertMs.push_back(inserts);
    }
    const double stepBest = best(stepMs);
    const double bareBest = best(readMs) + best(postMs) + best(insertMs);
    std::printf("step T, %d lines, %d job orders, %d requests of %.0f kB each on average (best of %d rounds, processor time)\n", lines,
                jobOrders, jobOrders, bytes / 1024.0 / jobOrders, rounds);
    std::printf("  statements run by the step     : %lld (%.2f per job order): %lld reads, %lld inserts\n", statements,
                double(statements) / jobOrders, readCount, inserts);
    std::printf("  dispatcher, build, send, journal: %8.2f ms\n", stepBest);
    std::printf("  bare sqlite3 reads              : %8.2f ms\n", best(readMs));
    std::printf("  direct writer + file + POSTs    : %8.2f ms (same text: %s)\n", best(postMs), sameText ? "yes" : "NO");
    std::printf("  bare journal inserts            : %8.2f ms\n", best(insertMs));
    std::printf("  bare total                      : %8.2f ms\n", bareBest);
    std::printf("ratio %.2f\n", stepBest / bareBest);
    return 0;
}
