#pragma once
// One HTTP/1.1 POST over a connection of its own. The request is written
// once and never repeated: a peer that closes without answering ends the
// call with a failure, it never receives the request a second time. One
// deadline holds for the whole call (name look-up, connecting, TLS
// handshake, sending, receiving), however slowly the peer sends, and the
// answer's body has a size limit.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace soap {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpAnswer {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    // The first header of that name (names compared without case).
    QByteArray header(const QByteArray &name) const;
};

// Reads an HTTP/1.1 answer as its bytes arrive: the status line, headers,
// and a body framed by Content-Length, by chunks or by the end of the
// connection. Interim answers (1xx) are skipped.
class HttpAnswerParser {
public:
    static constexpr qsizetype MaxHeaderBytes = 64 * 1024;

    explicit HttpAnswerParser(qint64 maxBodyBytes);

    // Feeds received bytes; after done() or failed() the rest is ignored.
    void feed(QByteArrayView bytes);
    // The peer closed the connection: a body that runs to the end is
    // complete now, anything else unfinished is cut off.
    void finish();

    bool done() const { return m_state == State::Done; }
    bool failed() const { return m_state == State::Failed; }
    // Nothing at all arrived before the connection ended.
    bool nothingReceived() const { return m_received == 0; }
    // Set when failed(): the answer broke the size limit.
    bool overLimit() const { return m_overLimit; }
    // Set when failed(): the connection ended before the answer was complete.
    bool cutOff() const { return m_cutOff; }
    // Set when failed(): the failure as shown to the user.
    const QString &error() const { return m_error; }
    const HttpAnswer &answer() const { return m_answer; }

private:
    enum class State { Headers, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailers, Done, Failed };
    enum class Framing { Length, Chunked, UntilClose };

    void fail(const QString &message);
    void failOverLimit();
    bool takeLine(QByteArray &line);
    bool parseHead(const QByteArray &head);
    void appendBody(QByteArrayView bytes);
    void run();

    qint64 m_maxBodyBytes;
    State m_state = State::Headers;
    Framing m_framing = Framing::UntilClose;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_remaining = 0; // of the length, or of the current chunk
    qint64 m_received = 0;
    qsizetype m_headScan = 0; // from m_pos: where the search for the head's end goes on
    qsizetype m_trailerBytes = 0;
    bool m_overLimit = false;
    bool m_cutOff = false;
    QString m_error;
    HttpAnswer m_answer;
};

struct HttpLimits {
    int deadlineMs;        // the whole call
    qint64 maxAnswerBytes; // of the body
};

// Posts `body` to the http or https address with the given headers (Host,
// Content-Length and "Connection: close" are added). The wait runs in a
// local event loop that leaves out user input. Throws SoapError: Transport
// (no connection, TLS, the peer closing early), Timeout (past the deadline),
// InvalidAnswer (not an HTTP answer, or past the size limit).
HttpAnswer httpPost(const QUrl &url, const HttpHeaders &headers, const QByteArray &body, const HttpLimits &limits);

} // namespace soap
