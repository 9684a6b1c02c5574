#pragma once
// A fake SOAP peer on 127.0.0.1 for the service tests: it records every
// request (method, path, headers, body) and answers from a script. The silent
// peer accepts connections and never answers, for time-outs.

#include <QByteArray>
#include <QHttpServer>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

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
    FakeSoapPeer();
    ~FakeSoapPeer();

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port><path>"
    QString url(const QString &path = QStringLiteral("/")) const;

    // Answers in order; without a scripted answer the peer answers 500.
    QQueue<ScriptedReply> replies;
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
