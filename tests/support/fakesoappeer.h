#pragma once
// A fake SOAP peer on 127.0.0.1 for the service tests: it records every
// request (method, path, headers, body) and answers from a script. The silent
// peer accepts connections and never answers, for time-outs. The raw peer
// answers with bytes as scripted -- at once or trickled, closing early or
// not at all -- for the client's deadline, size limit and single sending.

#include <QByteArray>
#include <QHttpServer>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QSslCertificate>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

struct RecordedRequest {
    QByteArray method;
    QString path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const; // case-insensitive name
};

struct ScriptedReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("text/xml; charset=utf-8");
    QList<QPair<QByteArray, QByteArray>> headers;
};

class FakeSoapPeer {
public:
    // Listens on 127.0.0.1 at the given port (0: any free one).
    explicit FakeSoapPeer(quint16 port = 0);
    ~FakeSoapPeer();

    bool listening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port><path>"
    QString url(const QString &path = QStringLiteral("/")) const;

    // Answers in order; without a scripted answer the answerer answers, and
    // without one the peer answers 500.
    QQueue<ScriptedReply> replies;
    std::function<ScriptedReply(const RecordedRequest &)> answerer;
    // Called with each request after it is answered.
    std::function<void(const RecordedRequest &)> answered;
    QList<RecordedRequest> requests;

    void reply(const QByteArray &body, int status = 200) { replies.enqueue({status, body, {}, {}}); }

    // A SOAP 1.1 envelope around the given body content.
    static QByteArray envelope(const QByteArray &bodyContent);
    // A SOAP fault; detail content is put inside <detail> when not empty.
    static QByteArray fault(const QByteArray &faultCode, const QByteArray &faultString,
                            const QByteArray &detailContent = {});

private:
    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
};

class SilentPeer {
public:
    SilentPeer();
    QString url(const QString &path = QStringLiteral("/")) const;
    int accepted() const { return int(m_sockets.size()); }

private:
    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
};

struct RawPeerScript {
    // Sent after each complete request; empty: the peer closes without a word.
    QByteArray answer;
    // Bytes sent at once; the rest goes one byte each intervalMs.
    qsizetype atOnce = -1; // -1: all at once
    int intervalMs = 10;
    // Close the connection when everything is sent; else keep it open.
    bool closeAfter = true;
};

class RawPeer {
public:
    // With tls the peer speaks TLS with a self-signed certificate for
    // 127.0.0.1 (certificate()).
    explicit RawPeer(RawPeerScript script, bool tls = false);
    ~RawPeer();
    RawPeer(const RawPeer &) = delete;
    RawPeer &operator=(const RawPeer &) = delete;

    // "http(s)://127.0.0.1:<port><path>"
    QString url(const QString &path = QStringLiteral("/")) const;
    int connections() const { return m_connections; }
    // Complete requests received (head and Content-Length body), each as received.
    int posts() const { return int(requests.size()); }
    QList<QByteArray> requests;
    // Bytes of the answers sent so far, over all connections.
    qsizetype bytesSent() const { return m_bytesSent; }

    static QSslCertificate certificate();

private:
    struct Connection;
    void accepted(QTcpSocket *socket);
    void received(Connection &c);
    void sendNext(Connection &c);

    class Server;
    std::unique_ptr<Server> m_server;
    RawPeerScript m_script;
    bool m_tls;
    int m_connections = 0;
    qsizetype m_bytesSent = 0;
    std::vector<std::unique_ptr<Connection>> m_open;
};
