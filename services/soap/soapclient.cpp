/*
 * Wraps a request's XML text in a SOAP envelope, posts it over HTTP and turns the answer into the
 * fields of the caller's object or into a thrown SoapError. Both ways in, from an object or from
 * ready text, meet in envelopeOfText and post. The address is checked before anything is sent;
 * then status and body go to readAnswer, which looks for a fault before it judges the status. The
 * binding sets element names, namespace and wrapping for both directions, and a call leaves the
 * client's own state unchanged.
 */
#include "services/soap/soapclient.h"

#include "services/soap/httppost.h"
#include "services/soap/istekxml.h"
#include "services/soap/soapfault.h"
#include "services/soap/xmldepth.h"

#include <QDomDocument>
#include <QHostAddress>
#include <QUrl>
#include <QXmlStreamReader>

namespace soap {

namespace {

QString nameOf(const QDomElement &e)
{
    // localName() is empty for an element made without namespace processing; tagName() still gives
    // its name then.
    return e.localName().isEmpty() ? e.tagName() : e.localName();
}

// Gives a null element when no child has that name. Its text() is empty, so readAnswer can read an
// absent faultstring without a test of its own.
QDomElement firstChildNamed(const QDomElement &parent, QStringView name)
{
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (nameOf(c) == name)
            return c;
    return {};
}

QString displayAddress(const QUrl &url)
{
    // The result goes into messages for the user, so a user name or password written into the
    // address is left out.
    return url.toString(QUrl::RemoveUserInfo);
}

} // namespace

// Basic credentials travel readable: only over https, or over plain http to
// a service on this computer (a stand-in the office runs locally).
bool mayCarryCredentials(const QUrl &url)
{
    if (url.scheme().compare(u"https", Qt::CaseInsensitive) == 0)
        return true;
    const QString host = url.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

namespace {

} // namespace

SoapClient::SoapClient(Binding binding, QString address, QString user, QString password, int timeoutMs,
                       qint64 maxAnswerBytes)
    : m_binding(std::move(binding))
    , m_address(std::move(address))
    , m_user(std::move(user))
    , m_password(std::move(password))
    , m_timeoutMs(timeoutMs > 0 ? timeoutMs : DefaultTimeoutMs)
    , m_maxAnswerBytes(maxAnswerBytes > 0 ? maxAnswerBytes : DefaultMaxAnswerBytes)
{
}

SoapClient::~SoapClient() = default;

QByteArray SoapClient::envelope(const SoapObject &request) const
{
    // One writer for every request: the text that is previewed and
    // journalled is also what goes on the wire.
    return envelopeOfText(IstekXmlOlustur(request, m_binding.requestElement).toUtf8());
}

QByteArray SoapClient::envelopeOfText(QByteArrayView text) const
{
    // The text is one element, without a declaration or namespaces: its
    // content lies between the end of its start tag and its end tag; a root
    // written as an empty element ("<name/>") has none.
    QByteArrayView content;
    // A leading declaration is skipped, or its closing "?>" would be taken for the end of the
    // root's start tag. One that never closes leaves nothing to search and so an empty content.
    qsizetype from = 0;
    if (text.startsWith("<?")) {
        const qsizetype end = text.indexOf("?>");
        from = end < 0 ? text.size() : end + 2;
    }
    // Found by searching, not parsing, so the root's start tag must hold no '>' inside an
    // attribute. In "<a><b>1</b></a>" the start tag ends at 2 and the last "</" is at 11, which
    // leaves the 8 bytes "<b>1</b>".
    const qsizetype startTagEnd = text.indexOf('>', from);
    if (startTagEnd > 0 && text[startTagEnd - 1] != '/') {
        const qsizetype endTag = text.lastIndexOf("</");
        if (endTag > startTagEnd)
            content = text.sliced(startTagEnd + 1, endTag - startTagEnd - 1);
    }

    // The service namespace is declared on the element that it qualifies;
    // the elements below it are unqualified.
    const QByteArray ns = m_binding.ns.toHtmlEscaped().toUtf8();
    // Without a namespace there is no prefix either, since a prefix that is not declared would
    // make the envelope invalid.
    const QByteArray qualified = ns.isEmpty() ? QByteArray() : QByteArrayLiteral("n1:");
    // With namespace "urn:x", request element Req and no operation, the body holds <n1:Req
    // xmlns:n1="urn:x">. With operation Op it holds <n1:Op xmlns:n1="urn:x"><Req>, and Req stays
    // unqualified.
    const QByteArray outer = (m_binding.operation.isEmpty() ? m_binding.requestElement : m_binding.operation).toUtf8();
    QByteArray out;
    out.reserve(content.size() + 2 * outer.size() + ns.size() + 256);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"";
    out += SoapEnvelopeNamespace.toUtf8();
    out += "\"><SOAP-ENV:Body><";
    out += qualified;
    out += outer;
    if (!ns.isEmpty()) {
        out += " xmlns:n1=\"";
        // Escaped above, so a quote or ampersand in the namespace cannot end the attribute early.
        out += ns;
        out += '"';
    }
    out += '>';
    if (m_binding.operation.isEmpty()) {
        out += content;
    } else {
        // The request element inside the operation element.
        const QByteArray inner = m_binding.requestElement.toUtf8();
        out += '<';
        out += inner;
        out += '>';
        out += content;
        out += "</";
        out += inner;
        out += '>';
    }
    out += "</";
    out += qualified;
    out += outer;
    out += "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return out;
}

void SoapClient::readAnswer(const QByteArray &body, int httpStatus, SoapObject &answer) const
{
    // Tested on the raw bytes, before a tree is built from them. It comes before the status too,
    // so an error page nested too deeply is reported as an invalid answer.
    if (nestedDeeperThan(body))
        throw SoapError(SoapError::Kind::InvalidAnswer,
                        QStringLiteral("Sunucunun cevabında elemanlar %1 seviyeden derin.").arg(MaxXmlDepth));
    QDomDocument doc;
    // Namespace processing is switched on because the fault's namespace is compared below. After a
    // failed parse the elements that follow are simply null, and the status can still be reported.
    const bool parsed = !body.isEmpty() && doc.setContent(body, true);
    const QDomElement envelope = doc.documentElement();
    const bool isSoap = parsed && nameOf(envelope) == u"Envelope";
    const QDomElement bodyElement = isSoap ? firstChildNamed(envelope, u"Body") : QDomElement();
    const QDomElement first = bodyElement.isNull() ? QDomElement() : bodyElement.firstChildElement();

    // Faults come before the status check because SOAP 1.1 services send them with HTTP 500; the
    // other way round, the service's own message would be lost behind the bare status.
    if (!first.isNull() && nameOf(first) == u"Fault") {
        const QString faultString = firstChildNamed(first, u"faultstring").text().trimmed();
        const QString faultCode = firstChildNamed(first, u"faultcode").text().trimmed();
        const QDomElement detail = firstChildNamed(first, u"detail");
        const QString message = faultString.isEmpty() ? faultCode : faultString;
        if (!m_binding.faultNamespace.isEmpty() && !detail.isNull()) {
            const QDomElement sfm = firstChildNamed(detail, u"StandardFaultMessage");
            // Name and namespace must both match. Any other detail falls through to the plain
            // fault below.
            if (!sfm.isNull() && sfm.namespaceURI() == m_binding.faultNamespace) {
                auto fault = std::make_shared<StandardFaultMessage>();
                readFields(*fault, sfm);
                SoapError error(SoapError::Kind::StandardFault, message);
                error.httpStatus = httpStatus;
                error.faultCode = faultCode;
                error.standardFault = std::move(fault);
                throw error;
            }
        }
        SoapError error(SoapError::Kind::Fault, message);
        error.httpStatus = httpStatus;
        error.faultCode = faultCode;
        throw error;
    }

    // Reached without a fault in the body, for example with a proxy's HTML page under status 503.
    if (httpStatus >= 400) {
        SoapError error(SoapError::Kind::Http, QStringLiteral("Sunucu HTTP %1 hatası döndü.").arg(httpStatus));
        error.httpStatus = httpStatus;
        throw error;
    }
    if (first.isNull())
        throw SoapError(SoapError::Kind::InvalidAnswer, QStringLiteral("Sunucunun cevabı bir SOAP mesajı değil."));

    // The expected element may stand directly in the body. With an operation, the first child of
    // whatever element stands there is taken, and its name is not compared.
    QDomElement answerElement;
    if (nameOf(first) == m_binding.answerElement)
        answerElement = first;
    else if (!m_binding.operation.isEmpty())
        answerElement = first.firstChildElement(); // inside the operation's answer element
    if (answerElement.isNull())
        throw SoapError(SoapError::Kind::InvalidAnswer,
                        QStringLiteral("Sunucunun cevabında \"%1\" elemanı yok.").arg(m_binding.answerElement));
    // A malformed value throws from here after earlier fields were set, so the caller's object can
    // be partly filled when a call fails.
    readFields(answer, answerElement);
}

void SoapClient::invoke(const SoapObject &request, SoapObject &answer)
{
    post(envelope(request), answer);
}

void SoapClient::invokeText(const QByteArray &requestText, SoapObject &answer)
{
    post(envelopeOfText(requestText), answer);
}

void SoapClient::post(const QByteArray &body, SoapObject &answer)
{
    // Strict mode does not repair a malformed address: the URL becomes invalid with an empty host,
    // and the checks below stop the call.
    const QUrl url(m_address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // No server to send to: the address's setting is to be filled.
    if (!m_addressCaption.isEmpty() && url.host().isEmpty()
        && (scheme.isEmpty() || scheme == u"http" || scheme == u"https"))
        throw SoapError(SoapError::Kind::Transport,
                        QStringLiteral("Servis adresinde sunucu yok: \"%1\". Sabitler penceresinin \"%2\" sayfasında "
                                       "\"%3\" ayarını doldurunuz.")
                            .arg(displayAddress(url).isEmpty() ? m_address : displayAddress(url), m_addressPage,
                                 m_addressCaption));
    // Takes what the check above lets pass: other schemes, and missing hosts when no caption was
    // set. An invalid URL has no display form, so the message then shows the address as
    // configured.
    if (m_address.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != u"http" && scheme != u"https"))
        throw SoapError(SoapError::Kind::Transport, QStringLiteral("Geçersiz servis adresi: \"%1\"")
                                                         .arg(displayAddress(url).isEmpty() ? m_address
                                                                                            : displayAddress(url)));

    // The user name alone decides; a password without one is not sent.
    const bool withCredentials = !m_user.isEmpty();
    if (withCredentials && !mayCarryCredentials(url))
        throw SoapError(SoapError::Kind::Transport,
                        QStringLiteral("Kullanıcı adı ve parola şifresiz bağlantıyla gönderilmez: \"%1\" ayarındaki "
                                       "adres (%2) http ile başlıyor. Adresi https ile yazınız; http yalnızca bu "
                                       "bilgisayardaki bir servis için kullanılabilir.")
                            .arg(m_addressSetting.isEmpty() ? QStringLiteral("servis adresi") : m_addressSetting,
                                 displayAddress(url)));

    // SOAP 1.1 wants the action in double quotes. An empty action still sends the header, as a
    // bare pair of quotes.
    HttpHeaders headers{{"Content-Type", "text/xml; charset=utf-8"},
                        {"SOAPAction", '"' + m_binding.soapAction.toUtf8() + '"'}};
    if (withCredentials)
        headers.emplaceBack("Authorization", "Basic " + (m_user + u':' + m_password).toUtf8().toBase64());

    // Connection failures, timeouts and oversized answers leave httpPost as SoapError and pass
    // through unchanged.
    const HttpAnswer reply = httpPost(url, headers, body, HttpLimits{m_timeoutMs, m_maxAnswerBytes});
    const int status = reply.status;
    // A redirect is never followed: credentials must not go to another address.
    if (status >= 300 && status < 400) {
        // Must be handled here, because readAnswer treats only 400 and above as HTTP errors.
        // Location is filled in last, so a sequence such as %20 in it is not taken for a
        // placeholder.
        SoapError error(SoapError::Kind::Http,
                        QStringLiteral("Sunucu isteği başka bir adrese yönlendirdi (HTTP %1): %2. Yönlendirme "
                                       "izlenmedi; servis adresini kontrol ediniz.")
                            .arg(status)
                            .arg(QString::fromUtf8(reply.header("Location"))));
        error.httpStatus = status;
        throw error;
    }
    readAnswer(reply.body, status, answer);
}

} // namespace soap
