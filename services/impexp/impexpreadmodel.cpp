/*
 * Turns interface XML into a DOM document and gives typed access to it. ParseInterfaceDocument
 * checks and parses the text, GetImpExpInterface wraps the root, and TXMLNode then looks up child
 * elements by name and converts their text. Qt's DOM handles share the underlying nodes, so a
 * write through a TXMLNode changes the caller's document. Reading creates nothing; missing
 * elements are made on the first write. Failures are reported as ReadModelError.
 */
#include "services/impexp/impexpreadmodel.h"

#include "services/soap/xmldepth.h"

#include <QTextStream>
#include <QXmlStreamReader>

namespace {

const QString RootName = QStringLiteral("ImpExpInterface");

// All three values go into one arg call, so a "%2" inside the document's own text is not taken for
// a placeholder.
[[noreturn]] void conversionError(QStringView name, const QString &text, const char *kind)
{
    throw ReadModelError(QStringLiteral("'%1' öğesinin değeri %2 okunamadı: '%3'")
                             .arg(name.toString(), QString::fromUtf8(kind), text));
}

} // namespace

// The cheap checks run before the DOM is built. The result is assigned at the very end, so after
// an exception the caller's document is unchanged.
void ParseInterfaceDocument(const QString &text, QDomDocument &document)
{
    if (text.size() > MaxInterfaceDocumentSize)
        throw ReadModelError(QStringLiteral("Belge çok büyük (en çok %1 MB okunur).")
                                 .arg(MaxInterfaceDocumentSize / (1024 * 1024)));
    // A document type declaration stands before the root element: the prolog
    // alone is read to find one.
    {
        QXmlStreamReader prolog(text);
        while (!prolog.atEnd()) {
            const auto token = prolog.readNext();
            if (token == QXmlStreamReader::DTD)
                throw ReadModelError(QStringLiteral("Belge tipi tanımı (DOCTYPE) içeren belgeler okunmaz."));
            // A malformed prolog also ends the loop without an error; setContent below then
            // reports it with line and column.
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
                break;
        }
    }
    // Stored documents and the redress answers come from outside: nested no
    // deeper than the SOAP reader allows.
    if (soap::nestedDeeperThan(text))
        throw ReadModelError(QStringLiteral("Belgede elemanlar %1 seviyeden derin.").arg(soap::MaxXmlDepth));
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    // The second argument turns on namespace processing, which supplies the local names and
    // namespace URIs that the lookups compare.
    if (!parsed.setContent(text, true, &message, &line, &column))
        throw ReadModelError(
            QStringLiteral("Belge okunamadı (satır %1, sütun %2): %3").arg(line).arg(column).arg(message));
    document = parsed;
}

// An empty document gets a root without a namespace. A prefixed root such as "x:ImpExpInterface"
// passes through its local name.
TXMLImpExpInterface GetImpExpInterface(QDomDocument &document)
{
    QDomElement root = document.documentElement();
    if (root.isNull()) {
        root = document.createElement(RootName);
        document.appendChild(root);
    }
    if (root.tagName() != RootName && root.localName() != RootName)
        throw ReadModelError(
            QStringLiteral("Belgenin kök öğesi '%1', 'ImpExpInterface' olmalıdır.").arg(root.tagName()));
    return TXMLImpExpInterface(root);
}

// Remembers only where the element belongs; ensure() creates it when something is written.
TXMLNode::TXMLNode(const QDomElement &parent, QStringView name) : m_parent(parent), m_name(name.toString()) {}

QString TXMLNode::xml() const
{
    QString out;
    QTextStream s(&out);
    m_e.save(s, 2);
    return out;
}

bool TXMLNode::named(const QDomNode &candidate, QStringView name)
{
    // An element's tag name is its local name, or, for an element made
    // without namespaces, which has no local name, its whole name. Read in
    // place: a node's name with its prefix would be made anew.
    const QString local = candidate.localName();
    return local.isNull() ? candidate.nodeName() == name : local == name;
}

// A parent without a namespace accepts any child. Otherwise URIs are compared without regard to
// case.
bool TXMLNode::inNamespaceOf(const QDomElement &parent, const QDomNode &candidate)
{
    const QString ns = parent.namespaceURI();
    if (ns.isEmpty())
        return true;
    // A child without a namespace of its own is in its parent's.
    const QString own = candidate.namespaceURI();
    return own.isEmpty() || own.compare(ns, Qt::CaseInsensitive) == 0;
}

// The search includes from itself, so to find the next repeat pass the sibling after the last
// match.
QDomElement TXMLNode::nextMatch(const QDomElement &parent, QDomNode from, QStringView name)
{
    for (; !from.isNull(); from = from.nextSibling())
        if (from.isElement() && named(from, name) && inNamespaceOf(parent, from))
            return from.toElement();
    return {};
}

QDomElement TXMLNode::child(QStringView name) const
{
    return nextMatch(m_e, m_e.firstChild(), name);
}

// A missing and an empty element both give a null string. Text split by a comment or a nested
// element has more than one child and throws.
QString TXMLNode::leafText(QStringView name) const
{
    const QDomElement e = child(name);
    if (e.isNull())
        return {};
    QDomNode only = e.firstChild();
    if (only.isNull())
        return {};
    if (only.nextSibling().isNull() && (only.isText() || only.isCDATASection()))
        return only.nodeValue();
    throw ReadModelError(QStringLiteral("'%1' öğesinin içeriği tek bir metin değil.").arg(name.toString()));
}

QString TXMLNode::leafValue(QStringView name) const
{
    const QString t = leafText(name);
    if (t.isEmpty())
        conversionError(name, t, "boş olduğu için");
    return t;
}

qint32 TXMLNode::leafInt(QStringView name) const
{
    const QString t = leafText(name);
    bool ok = false;
    const qint32 v = t.toInt(&ok);
    if (!ok)
        conversionError(name, t, "tamsayı olarak");
    return v;
}

// Words are tried first, then whole numbers, then decimals: "2" is true, "0.0" fails as an integer
// and becomes false, and empty text throws.
bool TXMLNode::leafBool(QStringView name) const
{
    const QString t = leafText(name);
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    const double d = t.toDouble(&ok);
    if (ok)
        return d != 0;
    conversionError(name, t, "mantıksal değer olarak");
}

// The new element takes its parent's namespace, so later lookups match it, and goes after the
// existing children.
QDomElement TXMLNode::ensure()
{
    if (m_e.isNull()) {
        if (m_parent.isNull())
            throw ReadModelError(QStringLiteral("'%1' öğesinin üst öğesi yok.").arg(m_name));
        const QString ns = m_parent.namespaceURI();
        m_e = ns.isEmpty() ? m_parent.ownerDocument().createElement(m_name)
                           : m_parent.ownerDocument().createElementNS(ns, m_name);
        m_parent.appendChild(m_e);
    }
    return m_e;
}

void TXMLNode::setLeaf(QStringView name, const QString &text)
{
    // Must come before child(), which finds nothing while the node has no element.
    QDomElement parent = ensure();
    QDomElement e = child(name);
    if (e.isNull()) {
        const QString ns = parent.namespaceURI();
        e = ns.isEmpty() ? parent.ownerDocument().createElement(name.toString())
                         : parent.ownerDocument().createElementNS(ns, name.toString());
        parent.appendChild(e);
    }
    // All old content goes, so that one text node remains, the form leafText accepts.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    e.appendChild(e.ownerDocument().createTextNode(text));
}
