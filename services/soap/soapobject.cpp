/*
 * Writes objects as indented XML text, reads elements back into objects and fills objects with
 * sample values. All three walk the table that fields() returns, so one table governs names and
 * order. XmlOut either adds up lengths or appends text, and both modes must follow the same
 * branches for the measured size to fit. Calls to start and end are paired; text and nil each
 * write a complete element in between.
 */
#include "services/soap/soapobject.h"

#include "services/soap/soaperror.h"

#include <QTimeZone>

#include <algorithm>

namespace soap {

namespace {

// Appends the text with its markup characters and carriage returns as
// entities, in one pass; false, with `out` as it was, when the text holds a
// character XML cannot carry (see xmlSafeText).
bool appendEscapedIfSafe(QString &out, const QString &text)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    const qsizetype before = out.size();
    // Start of the run not yet copied. For "a<b" the loop copies "a" and "&lt;" and sets this to
    // 2; the last append adds "b".
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u'>' && c < 0xD800)
            continue;
        QLatin1StringView entity;
        switch (c) {
        case u'<': entity = QLatin1StringView("&lt;"); break;
        case u'>': entity = QLatin1StringView("&gt;"); break;
        case u'&': entity = QLatin1StringView("&amp;"); break;
        case u'"': entity = QLatin1StringView("&quot;"); break;
        // A bare carriage return would be turned into a line feed by the XML parser that reads the
        // text.
        case u'\r': entity = QLatin1StringView("&#13;"); break;
        default:
            if (c >= 0x20 || c == u'\t' || c == u'\n') {
                if (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD))
                    continue;
                // A valid surrogate pair stays as it is and both halves are passed over. A lone
                // half falls through to the rollback.
                if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                    ++i;
                    continue;
                }
            }
            // Removes the runs and entities already appended, so that the caller can start over
            // with a cleaned text.
            out.truncate(before);
            return false;
        }
        out.append(reinterpret_cast<const QChar *>(p) + from, i - from);
        out.append(entity);
        from = i + 1;
    }
    out.append(reinterpret_cast<const QChar *>(p) + from, n - from);
    return true;
}

} // namespace

// Grows the text by the most this line can need and returns where to write. Nothing may be
// appended to the text until finish() has cut off the unused rest, since the pointer would no
// longer hold.
QChar *XmlOut::newLine(qsizetype room)
{
    const qsizetype at = m_out.size();
    // Two spaces for each open element. The further 2 in the resize is for a pending '>' and the
    // line break.
    const qsizetype indent = 2 * qsizetype(m_open.size());
    m_out.resize(at + 2 + indent + room);
    QChar *const begin = m_out.data();
    QChar *p = begin + at;
    if (m_startOpen) {
        *p++ = u'>';
        m_startOpen = false;
    }
    // The first element begins the text without a line break.
    if (p != begin)
        *p++ = u'\n';
    std::fill_n(p, indent, QChar(u' '));
    return p + indent;
}

void XmlOut::finish(const QChar *end)
{
    m_out.truncate(end - m_out.constData());
}

namespace {
QChar *copyName(QChar *p, const QString &name)
{
    std::copy_n(name.constData(), name.size(), p);
    return p + name.size();
}
} // namespace

void XmlOut::start(const QString &name)
{
    if (m_measuring) {
        m_measured += measuredLine() + 1 + name.size();
        m_openLengths.push_back(name.size());
        // The '>' is held back until something follows, so that end() can close an element without
        // content as "/>".
        m_startOpen = true;
        return;
    }
    QChar *p = newLine(1 + name.size());
    *p++ = u'<';
    finish(copyName(p, name));
    m_open.push_back(name);
    m_startOpen = true;
}

void XmlOut::end()
{
    if (m_measuring) {
        if (m_openLengths.empty())
            return;
        const qsizetype name = m_openLengths.back();
        m_openLengths.pop_back();
        // Either the 2 characters of "/>", or a line with "</", the name and '>'.
        m_measured += m_startOpen ? 2 : measuredLine() + 3 + name;
        m_startOpen = false;
        return;
    }
    if (m_open.empty())
        return;
    if (m_startOpen) {
        m_out += QLatin1StringView("/>");
        m_startOpen = false;
        m_open.pop_back();
        return;
    }
    const QString name = std::move(m_open.back());
    // Removed before newLine() counts the open elements, so the end tag lines up with its start
    // tag.
    m_open.pop_back();
    QChar *p = newLine(3 + name.size());
    *p++ = u'<';
    *p++ = u'/';
    p = copyName(p, name);
    *p++ = u'>';
    finish(p);
}

void XmlOut::text(const QString &name, const QString &value)
{
    if (m_measuring) {
        // Name "id" with value "7" counts 3 + 7 = 10, the length of <id>7</id>; an empty value
        // counts 5 for <id/>. Entities are not counted.
        m_measured += measuredLine() + 1 + name.size() + (value.isEmpty() ? 2 : 4 + value.size() + name.size());
        m_startOpen = false;
        return;
    }
    const qsizetype n = value.size();
    QChar *p = newLine(2 * name.size() + n + 5);
    *p++ = u'<';
    p = copyName(p, name);
    if (n == 0) {
        *p++ = u'/';
        *p++ = u'>';
        finish(p);
        return;
    }
    *p++ = u'>';
    // Most texts need no entity: they are copied as they are.
    const char16_t *v = reinterpret_cast<const char16_t *>(value.constData());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = v[i];
        if ((c > u'>' && c < 0xD800)
            || (c >= 0x20 && c < u'>' && c != u'<' && c != u'&' && c != u'"') || c == u'\t' || c == u'\n')
            continue;
        break;
    }
    // Stopped at a character that may need an entity or cannot be carried. finish() first drops
    // the reserved room, because the escaping appends at the end of the text. If that refuses the
    // value, it is repeated on the cleaned one.
    if (i < n) {
        finish(p);
        if (!appendEscapedIfSafe(m_out, value))
            appendEscapedIfSafe(m_out, xmlSafeText(value));
        m_out += QLatin1StringView("</");
        m_out += name;
        m_out += u'>';
        return;
    }
    std::copy_n(value.constData(), n, p);
    p += n;
    *p++ = u'<';
    *p++ = u'/';
    p = copyName(p, name);
    *p++ = u'>';
    finish(p);
}

void XmlOut::nil(const QString &name)
{
    if (m_measuring) {
        // The - 1 takes off the terminating zero that sizeof counts.
        m_measured += measuredLine() + 1 + name.size() + qsizetype(sizeof " xmlns:xsi=\"\" xsi:nil=\"true\"/>") - 1
            + XsiNamespace.size();
        m_startOpen = false;
        return;
    }
    // The instance namespace is declared on the element itself.
    finish(newLine());
    m_out += u'<';
    m_out += name;
    m_out += QLatin1StringView(" xmlns:xsi=\"");
    m_out += XsiNamespace;
    m_out += QLatin1StringView("\" xsi:nil=\"true\"/>");
}

void writeFields(XmlOut &out, const SoapObject &object)
{
    for (const FieldDef &f : object.fields())
        f.write(object, out, f.element);
}

void writeElement(XmlOut &out, const QString &name, const SoapObject &object)
{
    out.start(name);
    writeFields(out, object);
    out.end();
}

static QString elementNameOf(const QDomElement &e)
{
    const QString local = e.localName();
    return local.isEmpty() ? e.tagName() : local;
}

bool isNil(const QDomElement &e)
{
    QString value = e.attributeNS(XsiNamespace, QStringLiteral("nil"));
    // Without namespace processing the attribute is known only by its literal name, so the usual
    // prefix is tried.
    if (value.isEmpty())
        value = e.attribute(QStringLiteral("xsi:nil"));
    value = value.trimmed();
    return value == u"true" || value == u"1";
}

void readFields(SoapObject &object, const QDomElement &element)
{
    const Fields fields = object.fields();
    // Children may come in any order. Unknown ones are skipped, a field whose element is absent is
    // not touched, and a repeated element calls its field's read again.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = elementNameOf(child);
        for (const FieldDef &f : fields) {
            if (f.element == name) {
                f.read(object, child);
                break;
            }
        }
    }
}

void sampleFields(SoapObject &object, SampleContext &context)
{
    for (const FieldDef &f : object.fields())
        f.sample(object, context, f.element);
}

namespace detail {

static SoapError badValue(const QDomElement &e, const QString &what)
{
    // All three values go in by one call, so a percent sign in the element's text is not taken for
    // a placeholder.
    return SoapError(SoapError::Kind::InvalidAnswer,
                     QStringLiteral("\"%1\" elemanında geçersiz %2 değeri: %3").arg(elementNameOf(e), what, e.text()));
}

void readValue(QString &v, const QDomElement &e)
{
    // Kept with its surrounding white space, unlike the other types, which are trimmed.
    v = e.text();
}

void readValue(bool &v, const QDomElement &e)
{
    const QString t = e.text().trimmed();
    if (t == u"true" || t == u"1")
        v = true;
    else if (t == u"false" || t == u"0")
        v = false;
    else
        throw badValue(e, QStringLiteral("mantıksal"));
}

void readValue(qint32 &v, const QDomElement &e)
{
    bool ok = false;
    // Text that is empty, not a number or out of range, such as 2147483648, clears ok; the field
    // then keeps its old value.
    const qint32 value = e.text().trimmed().toInt(&ok);
    if (!ok)
        throw badValue(e, QStringLiteral("tamsayı"));
    v = value;
}

void readValue(qint64 &v, const QDomElement &e)
{
    bool ok = false;
    const qint64 value = e.text().trimmed().toLongLong(&ok);
    if (!ok)
        throw badValue(e, QStringLiteral("tamsayı"));
    v = value;
}

void readValue(SoapDecimal &v, const QDomElement &e)
{
    v.setText(e.text().trimmed());
}

void readValue(SoapDateTime &v, const QDomElement &e)
{
    v.setText(e.text().trimmed());
}

void sampleValue(QString &v, SampleContext &c, const QString &n)
{
    v = n + u'-' + QString::number(++c.counter);
}

void sampleValue(bool &v, SampleContext &c, const QString &)
{
    // Odd counts give true and even ones false, so neighbouring flags can differ.
    v = (++c.counter % 2) == 1;
}

void sampleValue(qint32 &v, SampleContext &c, const QString &)
{
    v = ++c.counter;
}

void sampleValue(qint64 &v, SampleContext &c, const QString &)
{
    // The base is too large for 32 bits, so the sample shows the wider range: count 1 gives
    // 10000000001.
    v = 10000000000LL + ++c.counter;
}

void sampleValue(SoapDecimal &v, SampleContext &c, const QString &)
{
    v.setText(QString::number(++c.counter) + QStringLiteral(".25"));
}

void sampleValue(SoapDateTime &v, SampleContext &c, const QString &)
{
    // A fixed moment at UTC+3 plus the count in seconds, so samples repeat from run to run: count
    // 1 gives 10:20:31.123.
    v.setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 123), QTimeZone(3 * 3600)).addSecs(++c.counter));
}

} // namespace detail
} // namespace soap
