// A local stand-in for the operating firm's web services, for a program
// folder whose service addresses point at this machine (a folder made by
// valdrest-prepare): it listens on the loopback ports of the folder's http
// service addresses and accepts every request as the firm does. It serves
// nothing when no address points at the loopback.
//
//   valdrest-standin <program folder>

#include "core/db/database.h"
#include "tests/support/operatingfirm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cstdio>
#include <map>
#include <memory>

namespace {
// The loopback ports of the folder's service addresses.
QList<quint16> loopbackPorts(const QString &dbFile)
{
    Database db;
    db.openSqlite(dbFile);
    QSqlQuery q = db.exec(QStringLiteral("SELECT WSA_IMPEXP, WSA_DECLARATION, WSA_CBFEE, WSA_IMPEXPTEST, "
                                         "WSA_DECLARATIONTEST, WSA_CBFEETEST FROM VLQ_SABITLER"));
    QList<quint16> ports;
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i) {
            const QUrl url(q.value(i).toString());
            if (url.scheme() != u"http" || !QHostAddress(url.host()).isLoopback() || url.port() <= 0)
                continue;
            if (!ports.contains(quint16(url.port())))
                ports << quint16(url.port());
        }
    }
    return ports;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Kullanım: valdrest-standin <program klasörü>\n");
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString dbFile = folder + QStringLiteral("valdrest.db");
    if (!QFile::exists(dbFile)) {
        std::fprintf(stderr, "Veritabanı yok: %s\n", qPrintable(dbFile));
        return 1;
    }
    QList<quint16> ports;
    try {
        ports = loopbackPorts(dbFile);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    if (ports.isEmpty()) {
        std::printf("Servis adresleri bu makineyi göstermiyor; yerel servis başlatılmadı.\n");
        return 0;
    }
    std::map<quint16, std::unique_ptr<FakeSoapPeer>> peers;
    for (quint16 port : ports) {
        auto peer = std::make_unique<FakeSoapPeer>(port);
        if (!peer->listening()) {
            std::fprintf(stderr, "Yerel servis başlatılamadı: 127.0.0.1:%u kullanımda.\n", unsigned(port));
            return 1;
        }
        FakeSoapPeer *p = peer.get();
        p->answerer = OperatingFirm::answer;
        p->answered = [p](const RecordedRequest &r) {
            std::printf("%s %s %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)),
                        qPrintable(r.path), qPrintable(OperatingFirm::describe(r)));
            std::fflush(stdout);
            p->requests.clear(); // nothing is kept
        };
        std::printf("Yerel servis: http://127.0.0.1:%u\n", unsigned(port));
        peers.emplace(port, std::move(peer));
    }
    std::fflush(stdout);
    return app.exec();
}
