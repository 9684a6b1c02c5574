#include "tests/support/fakesoappeer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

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

FakeSoapPeer::FakeSoapPeer()
    : m_server(std::make_unique<QHttpServer>())
{
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        requests.append({methodName(request.method()), request.url().path(), request.headers(), request.body()});
        ScriptedReply r;
        if (replies.isEmpty()) {
            r.status = 500;
            r.body = "no scripted reply";
            r.contentType = "text/plain";
        } else {
            r = replies.dequeue();
        }
        responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(r.status));
        responder.writeHeader("Content-Type", r.contentType);
        for (const auto &h : r.headers)
            responder.writeHeader(h.first, h.second);
        responder.writeHeader("Content-Length", QByteArray::number(r.body.size()));
        responder.writeBody(r.body);
    });
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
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
