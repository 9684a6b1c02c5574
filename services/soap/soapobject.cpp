#include "services/soap/soapobject.h"

#include "services/soap/soaperror.h"

#include <QTimeZone>

namespace soap {

void XmlOut::text(const QString &name, const QString &value)
{
    w.writeStartElement(name);
    if (!value.isEmpty()) {
        const QString safe = xmlSafeText(value);
        // A reader turns a carriage return of the text into a line feed; as
        // a character reference it comes back as it was.
        qsizetype from = 0;
        for (qsizetype cr = safe.indexOf(u'\r'); cr >= 0; cr = safe.indexOf(u'\r', from)) {
            if (cr > from)
                w.writeCharacters(safe.mid(from, cr - from));
            w.writeEntityReference(QStringLiteral("#13"));
            from = cr + 1;
        }
        if (from == 0)
            w.writeCharacters(safe);
        else if (from < safe.size())
            w.writeCharacters(safe.mid(from));
    }
    w.writeEndElement();
}

void XmlOut::nil(const QString &name)
{
    // The instance namespace is declared on the element itself.
    w.writeEmptyElement(name);
    w.writeAttribute(QStringLiteral("xmlns:xsi"), XsiNamespace);
    w.writeAttribute(QStringLiteral("xsi:nil"), QStringLiteral("true"));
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

static QString nameOf(const QDomElement &e)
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
        const QString name = nameOf(child);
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
                     QStringLiteral("\"%1\" elemanında geçersiz %2 değeri: %3").arg(nameOf(e), what, e.text()));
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
