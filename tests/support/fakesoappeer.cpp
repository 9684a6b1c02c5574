#include "tests/support/fakesoappeer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QSslKey>
#include <QSslSocket>

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

static QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    default:
        return "OTHER";
    }
}

FakeSoapPeer::FakeSoapPeer(quint16 port)
    : m_server(std::make_unique<QHttpServer>())
{
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        requests.append({methodName(request.method()), request.url().path(), request.headers(), request.body()});
        ScriptedReply r;
        if (!replies.isEmpty()) {
            r = replies.dequeue();
        } else if (answerer) {
            r = answerer(requests.last());
        } else {
            r.status = 500;
            r.body = "no scripted reply";
            r.contentType = "text/plain";
        }
        responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(r.status));
        responder.writeHeader("Content-Type", r.contentType);
        for (const auto &h : r.headers)
            responder.writeHeader(h.first, h.second);
        responder.writeHeader("Content-Length", QByteArray::number(r.body.size()));
        responder.writeBody(r.body);
        if (answered)
            answered(requests.last());
    });
    m_port = m_server->listen(QHostAddress::LocalHost, port);
}

FakeSoapPeer::~FakeSoapPeer() = default;

QString FakeSoapPeer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QByteArray FakeSoapPeer::envelope(const QByteArray &bodyContent)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        + bodyContent + "</soap:Body></soap:Envelope>";
}

QByteArray FakeSoapPeer::fault(const QByteArray &faultCode, const QByteArray &faultString,
                               const QByteArray &detailContent)
{
    QByteArray f = "<soap:Fault><faultcode>" + faultCode + "</faultcode><faultstring>" + faultString
        + "</faultstring>";
    if (!detailContent.isEmpty())
        f += "<detail>" + detailContent + "</detail>";
    f += "</soap:Fault>";
    return envelope(f);
}

SilentPeer::SilentPeer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection())
            m_sockets.append(s); // kept open, never answered; owned by the server
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString SilentPeer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

namespace {

// A throw-away certificate and key for 127.0.0.1, made for these tests only.
const char TestCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABP6WABP9Ng7+gN7d
+jFYpkcs1erN2uvcJfjfAxxqMKqfS3FSOCLHbAMMYgSK58LaiiKj3jUeOAxSxExq
bQvww1GjQzBBMA8GA1UdEwEB/wQFMAMBAf8wDwYDVR0RBAgwBocEfwAAATAdBgNV
HQ4EFgQU9Y8SlVN7K8tTF1furUSrE6+eObAwCgYIKoZIzj0EAwIDSAAwRQIhALJJ
nJ8zmgCxh+xqLvKgpDxaDKpbJwTQg4LRQC/UzHPeAiAySkSm/xxazD1lIZMyWz+S
1rNmHVCKtyQitjhvItPT0w==
-----END CERTIFICATE-----
)";
const char TestKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgFJOq5GRv2V3r1sxv
lCUOXZwBSYKu0mssoXC8DvOa9rihRANCAAT+lgAT/TYO/oDe3foxWKZHLNXqzdrr
3CX43wMcajCqn0txUjgix2wDDGIEiufC2ooio941HjgMUsRMam0L8MNR
-----END PRIVATE KEY-----
)";

} // namespace

// Hands each accepted connection over as a QTcpSocket, or as a QSslSocket
// that has begun its server handshake.
class RawPeer::Server : public QTcpServer {
public:
    explicit Server(bool tls) : m_tls(tls) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!m_tls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(RawPeer::certificate());
        socket->setPrivateKey(QSslKey(QByteArray(TestKey), QSsl::Ec));
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->startServerEncryption();
        addPendingConnection(socket);
    }

private:
    bool m_tls;
};

struct RawPeer::Connection {
    QTcpSocket *socket = nullptr;
    QByteArray received;
    qsizetype sent = 0;
    QTimer trickle;
};

QSslCertificate RawPeer::certificate()
{
    return QSslCertificate(QByteArray(TestCertificate), QSsl::Pem);
}

RawPeer::RawPeer(RawPeerScript script, bool tls)
    : m_server(std::make_unique<Server>(tls))
    , m_script(std::move(script))
    , m_tls(tls)
{
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
        while (QTcpSocket *s = m_server->nextPendingConnection())
            accepted(s);
    });
    m_server->listen(QHostAddress::LocalHost, 0);
}

RawPeer::~RawPeer()
{
    for (auto &c : m_open) {
        c->trickle.stop();
        QObject::disconnect(c->socket, nullptr, nullptr, nullptr);
    }
}

QString RawPeer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverPort())
        .arg(path);
}

void RawPeer::accepted(QTcpSocket *socket)
{
    ++m_connections;
    m_open.push_back(std::make_unique<Connection>());
    Connection &c = *m_open.back();
    c.socket = socket; // owned by the server
    c.trickle.setInterval(m_script.intervalMs);
    QObject::connect(&c.trickle, &QTimer::timeout, socket, [this, &c] { sendNext(c); });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, &c] { received(c); });
}

void RawPeer::received(Connection &c)
{
    c.received += c.socket->readAll();
    const qsizetype headEnd = c.received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    qsizetype length = 0;
    for (const QByteArray &line : c.received.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    if (c.received.size() < headEnd + 4 + length)
        return;
    requests.append(c.received.left(headEnd + 4 + length));
    c.received.remove(0, headEnd + 4 + length);
    c.sent = 0;
    const qsizetype atOnce = m_script.atOnce < 0 ? m_script.answer.size() : m_script.atOnce;
    c.socket->write(m_script.answer.left(atOnce));
    c.sent = qMin(atOnce, m_script.answer.size());
    m_bytesSent += c.sent;
    if (c.sent < m_script.answer.size())
        c.trickle.start();
    else if (m_script.closeAfter)
        c.socket->disconnectFromHost();
}

void RawPeer::sendNext(Connection &c)
{
    if (c.socket->state() != QAbstractSocket::ConnectedState) {
        c.trickle.stop();
        return;
    }
    c.socket->write(m_script.answer.mid(c.sent, 1));
    ++c.sent;
    ++m_bytesSent;
    if (c.sent >= m_script.answer.size()) {
        c.trickle.stop();
        if (m_script.closeAfter)
            c.socket->disconnectFromHost();
    }
}
