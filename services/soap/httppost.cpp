/*
 * Sends one HTTP/1.1 POST and returns the parsed answer, or throws a SoapError. httpPost opens a
 * new socket and waits in a local event loop while each received piece is fed to an
 * HttpAnswerParser. The parser keeps unread bytes in m_buffer and goes from the headers through a
 * plain or chunked body to Done or Failed, wherever the pieces happen to be split. When the
 * connection closes, the last bytes must be fed before finish is called, because finish decides
 * whether the answer is complete or cut off. A parser serves one exchange and isn't reset.
 */
#include "services/soap/httppost.h"

#include "services/soap/soaperror.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace soap {

namespace {

const QString NotHttp = QStringLiteral("Sunucunun cevabı bir HTTP cevabı değil.");
constexpr qsizetype MaxLineBytes = 8 * 1024;

// Accepts ASCII digits only, and at least one. Signs and blanks, which Qt's number conversions
// would let through, are refused here.
bool isDigits(QByteArrayView v)
{
    if (v.isEmpty())
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// The first header of that name wins, in any letter case. A missing header and one without a value
// both read as empty.
QByteArray HttpAnswer::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

HttpAnswerParser::HttpAnswerParser(qint64 maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
{
}

// Empties the buffer and resets m_pos, so a caller inside run must not advance m_pos or slice the
// buffer after a failure.
void HttpAnswerParser::fail(const QString &message)
{
    m_state = State::Failed;
    m_error = message;
    m_buffer.clear();
    m_pos = 0;
}

void HttpAnswerParser::failOverLimit()
{
    m_overLimit = true;
    // A partial body is dropped, so it can't be taken for a whole one.
    m_answer.body.clear();
    fail(QStringLiteral("Sunucunun cevabı %1 baytlık sınırı aşıyor.").arg(m_maxBodyBytes));
}

void HttpAnswerParser::feed(QByteArrayView bytes)
{
    // Bytes that arrive after the end of the answer or after a failure are ignored.
    if (done() || failed() || bytes.isEmpty())
        return;
    m_received += bytes.size();
    m_buffer.append(bytes);
    run();
}

void HttpAnswerParser::finish()
{
    if (done() || failed())
        return;
    // Without a length or chunks the close is the only end mark, so here it completes the answer.
    // In any other unfinished state it means that something is still due.
    if (m_state == State::Body && m_framing == Framing::UntilClose) {
        m_state = State::Done;
        return;
    }
    // httpPost reads this flag to report a transport failure rather than an invalid answer.
    m_cutOff = true;
    fail(QStringLiteral("Sunucunun cevabı yarıda kesildi."));
}

// Takes the next line without its line end: "1a\r\n" gives "1a" and m_pos moves past the newline.
// False means that the line is still incomplete or that the parser has failed; run leaves its loop
// in both cases.
bool HttpAnswerParser::takeLine(QByteArray &line)
{
    const qsizetype nl = m_buffer.indexOf('\n', m_pos);
    if (nl < 0) {
        if (m_buffer.size() - m_pos > MaxLineBytes)
            fail(NotHttp);
        return false;
    }
    qsizetype end = nl;
    if (end > m_pos && m_buffer.at(end - 1) == '\r')
        --end;
    line = m_buffer.mid(m_pos, end - m_pos);
    m_pos = nl + 1;
    return true;
}

void HttpAnswerParser::appendBody(QByteArrayView bytes)
{
    // Checked before the append, so the body never outgrows the limit; a body of exactly the limit
    // is accepted.
    if (m_answer.body.size() + bytes.size() > m_maxBodyBytes) {
        failOverLimit();
        return;
    }
    m_answer.body.append(bytes);
}

// False makes run fail with NotHttp. True means that the next state is set, which can also be
// Failed when a more exact message was given here.
bool HttpAnswerParser::parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    // "HTTP/1.1 200 OK"
    QByteArray status = lines.first();
    if (status.endsWith('\r'))
        status.chop(1);
    // In "HTTP/1.1 200 OK" the blank is at index 8, the code at 9 to 11 and the next blank at 12.
    // "HTTP/1.1 200" without a reason passes, "HTTP/1.1 2000" does not. The size is tested first
    // because the other tests index into the line.
    if (status.size() < 12 || !status.startsWith("HTTP/1.") || status.at(8) != ' '
        || !isDigits(QByteArrayView(status).sliced(9, 3)) || (status.size() > 12 && status.at(12) != ' '))
        return false;
    m_answer.status = status.mid(9, 3).toInt();
    if (m_answer.status < 100)
        return false;
    // Headers of an interim answer must not mix with those of the real one.
    m_answer.headers.clear();

    // -1 means that no length was given, as distinct from 0, an empty body.
    qint64 length = -1;
    bool chunked = false;
    bool transferCoding = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        // The head keeps the newline of its last line, so split gives an empty last entry.
        if (line.isEmpty())
            continue;
        if (line.at(0) == ' ' || line.at(0) == '\t') {
            // A folded line continues the header before it.
            if (m_answer.headers.isEmpty())
                return false;
            m_answer.headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon);
        // "Content-Length : 5" is refused; with the blank in its name it would slip past the
        // comparisons below.
        if (name.contains(' ') || name.contains('\t'))
            return false;
        const QByteArray value = line.mid(colon + 1).trimmed();
        m_answer.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // 18 digits always fit in a qint64, so the conversion can't overflow.
            if (!isDigits(value) || value.size() > 18)
                return false;
            const qint64 n = value.toLongLong();
            // A repeated length is accepted only if it has the same value.
            if (length >= 0 && n != length)
                return false;
            length = n;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            transferCoding = true;
            chunked = value.compare("chunked", Qt::CaseInsensitive) == 0;
            if (!chunked) {
                fail(QStringLiteral("Sunucunun cevabı desteklenmeyen bir aktarım kodlamasıyla geldi: %1")
                         .arg(QString::fromLatin1(value)));
                // Returns true so that the caller doesn't replace this message with NotHttp.
                return true;
            }
        }
    }

    m_answer.body.clear();
    const int code = m_answer.status;
    if (code < 200) {
        m_state = State::Headers; // an interim answer; the real one follows
        return true;
    }
    // These two codes never carry a body, even if a length is given.
    if (code == 204 || code == 304) {
        m_state = State::Done;
        return true;
    }
    // Chunks take precedence over a Content-Length sent along with them.
    if (transferCoding) {
        m_framing = Framing::Chunked;
        m_state = State::ChunkSize;
    } else if (length >= 0) {
        m_framing = Framing::Length;
        // Refused on the announced length, before any of the body is stored.
        if (length > m_maxBodyBytes) {
            failOverLimit();
            return true;
        }
        m_remaining = length;
        // An empty body is done at once; the Body state would wait for a byte that never comes.
        m_state = length == 0 ? State::Done : State::Body;
    } else {
        m_framing = Framing::UntilClose;
        m_state = State::Body;
    }
    return true;
}

void HttpAnswerParser::run()
{
    // A continue means that a step was made and the next state can try the same buffer. A break
    // from the switch reaches the break below it and leaves the loop, until more bytes come or for
    // good.
    for (;;) {
        const qsizetype available = m_buffer.size() - m_pos;
        switch (m_state) {
        case State::Headers: {
            // The status line must begin like one; no need to wait for more.
            const QByteArrayView start = QByteArrayView(m_buffer).sliced(m_pos, qMin<qsizetype>(available, 7));
            // The constant is tested against what has arrived: "HT" passes and waits for more,
            // "<ht" fails at once.
            if (!QByteArrayView("HTTP/1.").startsWith(start)) {
                fail(NotHttp);
                return;
            }
            // The head ends at an empty line; the search goes on where it
            // stopped, so that a head that arrives byte by byte is read once.
            qsizetype end = -1;
            qsizetype skip = 0;
            qsizetype i = m_buffer.indexOf('\n', m_pos + m_headScan);
            while (i >= 0 && i - m_pos <= MaxHeaderBytes) {
                if (i + 1 >= m_buffer.size())
                    break;
                const char next = m_buffer.at(i + 1);
                if (next == '\n') {
                    end = i + 1;
                    skip = 1;
                    break;
                }
                // For "A: b\r\n\r\n" the first newline is at offset 5, so end is 6 and skip 2: the
                // head is "A: b\r\n" and reading goes on at offset 8.
                if (next == '\r') {
                    if (i + 2 >= m_buffer.size())
                        break;
                    if (m_buffer.at(i + 2) == '\n') {
                        end = i + 1;
                        skip = 2;
                        break;
                    }
                }
                i = m_buffer.indexOf('\n', i + 1);
            }
            if (end < 0 || end - m_pos > MaxHeaderBytes) {
                if (end >= 0 || available > MaxHeaderBytes) {
                    fail(QStringLiteral("Sunucunun cevabının başlıkları %1 baytlık sınırı aşıyor.").arg(MaxHeaderBytes));
                    return;
                }
                // If the bytes after a newline haven't arrived, the search resumes at that
                // newline, otherwise at the end of the buffer. The offset counts from m_pos, so it
                // stays right when run removes the part already read.
                m_headScan = (i >= 0 ? i : m_buffer.size()) - m_pos;
                break;
            }
            // After an interim answer the next head is searched from its own start.
            m_headScan = 0;
            const QByteArray head = m_buffer.mid(m_pos, end - m_pos);
            m_pos = end + skip;
            if (!parseHead(head))
                fail(NotHttp);
            continue;
        }
        case State::Body:
        case State::ChunkData: {
            // A body to the close takes everything; a length or a chunk its rest.
            if (available == 0)
                break;
            const bool untilClose = m_state == State::Body && m_framing == Framing::UntilClose;
            // Never takes more than the rest of the chunk, since the bytes after it are the line
            // end and the next size line.
            const qsizetype take = untilClose ? available : qsizetype(qMin<qint64>(available, m_remaining));
            appendBody(QByteArrayView(m_buffer).sliced(m_pos, take));
            if (failed())
                return;
            m_pos += take;
            if (!untilClose) {
                m_remaining -= take;
                if (m_remaining == 0)
                    m_state = m_state == State::Body ? State::Done : State::ChunkDataEnd;
            }
            continue;
        }
        case State::ChunkSize: {
            QByteArray line;
            if (!takeLine(line))
                break;
            const qsizetype semicolon = line.indexOf(';');
            const QByteArray hex = (semicolon >= 0 ? line.left(semicolon) : line).trimmed();
            // A size line "1A;x=y" gives 26, as extensions are cut off. 15 hex digits stay below
            // 2^60, so neither the conversion nor the sum with the body size below can overflow.
            bool ok = !hex.isEmpty() && hex.size() <= 15;
            const qint64 size = ok ? hex.toLongLong(&ok, 16) : 0;
            if (!ok || size < 0 || hex.startsWith('+') || hex.startsWith('-')) {
                fail(NotHttp);
                return;
            }
            if (size == 0) {
                m_state = State::Trailers;
            } else if (m_answer.body.size() + size > m_maxBodyBytes) {
                failOverLimit();
                return;
            } else {
                m_remaining = size;
                m_state = State::ChunkData;
            }
            continue;
        }
        case State::ChunkDataEnd: {
            QByteArray line;
            if (!takeLine(line))
                break;
            // The data must be followed directly by a line end; anything else means that the
            // announced size and the data don't agree.
            if (!line.isEmpty()) {
                fail(NotHttp);
                return;
            }
            m_state = State::ChunkSize;
            continue;
        }
        case State::Trailers: {
            QByteArray line;
            if (!takeLine(line))
                break;
            // Adds up all trailer lines, counting two bytes for each line end, since takeLine
            // limits just a single unfinished line. Their contents are discarded.
            m_trailerBytes += line.size() + 2;
            if (m_trailerBytes > MaxHeaderBytes) {
                fail(QStringLiteral("Sunucunun cevabının başlıkları %1 baytlık sınırı aşıyor.").arg(MaxHeaderBytes));
                return;
            }
            if (line.isEmpty())
                m_state = State::Done;
            continue;
        }
        case State::Done:
        case State::Failed:
            break;
        }
        break;
    }
    if (failed())
        return;
    if (done()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 0) {
        // Dropping the bytes already read keeps the buffer from growing with the length of the
        // answer.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

// Blocks the caller until the exchange ends, while a nested event loop goes on delivering events
// other than user input.
HttpAnswer httpPost(const QUrl &url, const HttpHeaders &headers, const QByteArray &body, const HttpLimits &limits)
{
    const bool tls = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    // This text goes into the error messages, so a user name or password in the URL is left out.
    const QString address = url.toString(QUrl::RemoveUserInfo);

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::EncodeUnicode).toLatin1();
    // An IPv6 host needs brackets, or its colons would run into the port: "::1" with port 8080
    // becomes "[::1]:8080".
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(port);

    QByteArray request = "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    // Host, Content-Length and Connection are written here, so the caller must not pass them as
    // well.
    for (const auto &h : headers)
        request += h.first + ": " + h.second + "\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;

    std::unique_ptr<QTcpSocket> socket(tls ? new QSslSocket : new QTcpSocket);
    // What is received goes to the parser at once; the socket holds no more.
    socket->setReadBufferSize(256 * 1024);
    HttpAnswerParser parser(limits.maxAnswerBytes);
    enum class Outcome { Waiting, Ended, TimedOut, SocketFailed };
    Outcome outcome = Outcome::Waiting;
    QString socketError;
    QStringList certificateErrors;
    QEventLoop loop;

    // The first outcome wins. A disconnect that follows a complete answer or a timeout changes
    // nothing.
    auto endWith = [&](Outcome o) {
        if (outcome != Outcome::Waiting)
            return;
        outcome = o;
        loop.quit();
    };
    auto take = [&] {
        parser.feed(socket->readAll());
        if (parser.done() || parser.failed())
            endWith(Outcome::Ended);
    };
    auto closed = [&] {
        // The socket can still hold bytes when it closes; without this last read finish would see
        // a complete answer as cut off.
        take();
        parser.finish();
        endWith(Outcome::Ended);
    };
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, take);
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, closed);
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        // Qt reports a close by the server as an error, but after "Connection: close" it is the
        // normal end. If disconnected follows, closed runs again without effect, as finish and
        // endWith ignore a second call.
        if (e == QAbstractSocket::RemoteHostClosedError) {
            closed();
            return;
        }
        socketError = socket->errorString();
        endWith(Outcome::SocketFailed);
    });

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { endWith(Outcome::TimedOut); });
    // One deadline covers connecting, TLS, sending and receiving; arriving data doesn't extend it.
    deadline.start(limits.deadlineMs);

    // The request is written once, when the connection (and its TLS) stands.
    if (tls) {
        auto *ssl = static_cast<QSslSocket *>(socket.get());
        // The errors are only collected for the message. As they are not ignored, Qt gives up the
        // handshake and errorOccurred ends the wait.
        QObject::connect(ssl, &QSslSocket::sslErrors, &loop, [&](const QList<QSslError> &errors) {
            for (const QSslError &e : errors)
                certificateErrors << e.errorString();
        });
        QObject::connect(ssl, &QSslSocket::encrypted, &loop, [&] { socket->write(request); });
        ssl->connectToHostEncrypted(url.host(), port);
    } else {
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, [&] { socket->write(request); });
        socket->connectToHost(url.host(), port);
    }
    // If connecting has already failed, quit came before exec and would be lost, leaving the loop
    // waiting.
    if (outcome == Outcome::Waiting)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    // Must precede abort, which can emit disconnected and so run closed again.
    QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
    socket->abort();

    switch (outcome) {
    case Outcome::TimedOut:
        throw SoapError(SoapError::Kind::Timeout,
                        QStringLiteral("Sunucu %1 ms içinde cevap vermedi: %2").arg(limits.deadlineMs).arg(address));
    case Outcome::SocketFailed:
        if (!certificateErrors.isEmpty())
            throw SoapError(SoapError::Kind::Transport, QStringLiteral("Sunucunun sertifikası doğrulanamadı (%1): %2")
                                                            .arg(certificateErrors.join(QStringLiteral("; ")), address));
        throw SoapError(SoapError::Kind::Transport,
                        QStringLiteral("Sunucuya bağlanılamadı (%1): %2").arg(socketError, address));
    case Outcome::Waiting:
    case Outcome::Ended:
        break;
    }
    if (parser.failed()) {
        if (parser.cutOff() && parser.nothingReceived())
            throw SoapError(SoapError::Kind::Transport,
                            QStringLiteral("Sunucu cevap vermeden bağlantıyı kapattı: %1").arg(address));
        // The parser's message ends in a full stop, which is removed so that the address can
        // follow.
        if (parser.cutOff())
            throw SoapError(SoapError::Kind::Transport, parser.error().chopped(1) + QStringLiteral(": ") + address);
        throw SoapError(SoapError::Kind::InvalidAnswer, parser.error());
    }
    // The status isn't judged here: a 500 is returned just like a 200, and the caller has to check
    // it.
    return parser.answer();
}

} // namespace soap
