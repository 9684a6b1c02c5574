#include "services/soap/soapobject.h"

#include "services/soap/soaperror.h"

#include <QTimeZone>

namespace soap {

namespace {

void appendEscaped(QString &out, const QString &text)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QLatin1StringView entity;
        switch (p[i].unicode()) {
        case u'<': entity = QLatin1StringView("&lt;"); break;
        case u'>': entity = QLatin1StringView("&gt;"); break;
        case u'&': entity = QLatin1StringView("&amp;"); break;
        case u'"': entity = QLatin1StringView("&quot;"); break;
        case u'\r': entity = QLatin1StringView("&#13;"); break;
        default: continue;
        }
        out.append(p + from, i - from);
        out.append(entity);
        from = i + 1;
    }
    out.append(p + from, n - from);
}

} // namespace

void XmlOut::newLine()
{
    if (m_startOpen) {
        m_out += u'>';
        m_startOpen = false;
    }
    // The first element begins the text without a line break.
    if (!m_out.isEmpty())
        m_out += u'\n';
    m_out.resize(m_out.size() + qsizetype(2 * m_open.size()), u' ');
}

void XmlOut::start(const QString &name)
{
    newLine();
    m_out += u'<';
    m_out += name;
    m_open.push_back(name);
    m_startOpen = true;
}

void XmlOut::end()
{
    if (m_open.empty())
        return;
    if (m_startOpen) {
        m_out += QLatin1StringView("/>");
        m_startOpen = false;
        m_open.pop_back();
        return;
    }
    const QString name = std::move(m_open.back());
    m_open.pop_back();
    newLine();
    m_out += QLatin1StringView("</");
    m_out += name;
    m_out += u'>';
}

void XmlOut::text(const QString &name, const QString &value)
{
    newLine();
    m_out += u'<';
    m_out += name;
    if (value.isEmpty()) {
        m_out += QLatin1StringView("/>");
        return;
    }
    m_out += u'>';
    if (isXmlSafe(value))
        appendEscaped(m_out, value);
    else
        appendEscaped(m_out, xmlSafeText(value));
    m_out += QLatin1StringView("</");
    m_out += name;
    m_out += u'>';
}

void XmlOut::nil(const QString &name)
{
    // The instance namespace is declared on the element itself.
    newLine();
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
    if (value.isEmpty())
        value = e.attribute(QStringLiteral("xsi:nil"));
    value = value.trimmed();
    return value == u"true" || value == u"1";
}

void readFields(SoapObject &object, const QDomElement &element)
{
    const Fields fields = object.fields();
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
    return SoapError(SoapError::Kind::InvalidAnswer,
                     QStringLiteral("\"%1\" elemanında geçersiz %2 değeri: %3").arg(elementNameOf(e), what, e.text()));
}

void readValue(QString &v, const QDomElement &e)
{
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
    v = (++c.counter % 2) == 1;
}

void sampleValue(qint32 &v, SampleContext &c, const QString &)
{
    v = ++c.counter;
}

void sampleValue(qint64 &v, SampleContext &c, const QString &)
{
    v = 10000000000LL + ++c.counter;
}

void sampleValue(SoapDecimal &v, SampleContext &c, const QString &)
{
    v.setText(QString::number(++c.counter) + QStringLiteral(".25"));
}

void sampleValue(SoapDateTime &v, SampleContext &c, const QString &)
{
    v.setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 123), QTimeZone(3 * 3600)).addSecs(++c.counter));
}

} // namespace detail
} // namespace soap
