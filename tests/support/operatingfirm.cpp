/*
 * Answers a recorded SOAP request by parsing its body, finding the first element inside the
 * envelope's Body and echoing its name, namespace and request id in a success reply. The same
 * lookup serves describe, which condenses a request to one line of text.
 */
#include "tests/support/operatingfirm.h"

#include <QDomDocument>

namespace {
const QString SoapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The request element inside the envelope's body; null when there is none.
QDomElement requestElement(const QDomDocument &doc)
{
    const QDomElement envelope = doc.documentElement();
    if (envelope.localName() != u"Envelope" || envelope.namespaceURI() != SoapNs)
        return {};
    // A missing Body gives a null element, whose first child is null as well, so the chain needs
    // no check in between.
    return envelope.firstChildElement(QStringLiteral("Body")).firstChildElement();
}

QString childText(const QDomElement &e, const QString &name)
{
    // Only direct children are searched and the first match wins. Comparing local names lets the
    // request use any prefix.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.localName() == name)
            return c.text();
    }
    return {};
}

QByteArray escaped(const QString &s)
{
    return s.toHtmlEscaped().toUtf8();
}
} // namespace

namespace OperatingFirm {

ScriptedReply answer(const RecordedRequest &request)
{
    QDomDocument doc;
    ScriptedReply r;
    // The true argument turns on namespace processing, which localName() and namespaceURI() depend
    // on.
    if (!doc.setContent(request.body, true) || requestElement(doc).isNull()) {
        r.status = 500;
        r.body = FakeSoapPeer::fault("soap:Client", "İstek okunamadı.");
        return r;
    }
    const QDomElement e = requestElement(doc);
    // A request element Foo with id 12 is answered by Foo_Res carrying 12 and OK. Request text is
    // escaped because it is pasted into XML.
    r.body = FakeSoapPeer::envelope("<n:" + escaped(e.localName()) + "_Res xmlns:n=\"" + escaped(e.namespaceURI())
                                    + "\"><webServiceReqId>" + escaped(childText(e, QStringLiteral("webServiceReqId")))
                                    + "</webServiceReqId><result>OK</result></n:" + escaped(e.localName()) + "_Res>");
    return r;
}

QString describe(const RecordedRequest &request)
{
    QDomDocument doc;
    if (!doc.setContent(request.body, true))
        return {};
    const QDomElement e = requestElement(doc);
    if (e.isNull())
        return {};
    // A missing child leaves its place empty, but both spaces remain.
    return e.localName() + u' ' + childText(e, QStringLiteral("actionCode")) + u' '
        + childText(e, QStringLiteral("webServiceReqId"));
}

} // namespace OperatingFirm
