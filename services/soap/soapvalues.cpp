#include "services/soap/soapvalues.h"

#include "services/soap/soaperror.h"

#include <QLocale>
#include <cmath>

namespace soap {

SoapDecimal SoapDecimal::fromNumber(double value)
{
    SoapDecimal d;
    d.setNumber(value);
    return d;
}

SoapDecimal SoapDecimal::fromText(const QString &text)
{
    SoapDecimal d;
    d.setText(text);
    return d;
}

void SoapDecimal::setNumber(double value)
{
    if (!std::isfinite(value))
        throw SoapError(SoapError::Kind::InvalidRequest,
                        QStringLiteral("Ondalık alan için geçersiz sayı değeri."));
    if (value == 0.0)
        value = 0.0; // no "-0"
    // QString::number is locale-independent; 'f' with the shortest precision
    // gives plain notation without exponent.
    m_text = QString::number(value, 'f', QLocale::FloatingPointShortest);
}

SoapDateTime SoapDateTime::fromDateTime(const QDateTime &value)
{
    SoapDateTime d;
    d.setDateTime(value);
    return d;
}

SoapDateTime SoapDateTime::fromText(const QString &text)
{
    SoapDateTime d;
    d.setText(text);
    return d;
}

static void appendPadded(QString &out, int value, int width)
{
    const QString digits = QString::number(value);
    for (int i = digits.size(); i < width; ++i)
        out += u'0';
    out += digits;
}

void SoapDateTime::setDateTime(const QDateTime &value)
{
    if (!value.isValid()) {
        m_text.clear();
        return;
    }
    const QDate d = value.date();
    const QTime t = value.time();
    QString s;
    s.reserve(29);
    appendPadded(s, d.year(), 4);
    s += u'-';
    appendPadded(s, d.month(), 2);
    s += u'-';
    appendPadded(s, d.day(), 2);
    s += u'T';
    appendPadded(s, t.hour(), 2);
    s += u':';
    appendPadded(s, t.minute(), 2);
    s += u':';
    appendPadded(s, t.second(), 2);
    s += u'.';
    appendPadded(s, t.msec(), 3);
    const int offset = value.offsetFromUtc();
    if (offset == 0) {
        s += u'Z';
    } else {
        const int minutes = std::abs(offset) / 60;
        s += offset < 0 ? u'-' : u'+';
        appendPadded(s, minutes / 60, 2);
        s += u':';
        appendPadded(s, minutes % 60, 2);
    }
    m_text = s;
}

void SoapDateTime::omitZeroMilliseconds()
{
    // The milliseconds stand right after the seconds: "...T10:20:30.000+03:00".
    const int tpos = m_text.indexOf(u'T');
    if (tpos < 0)
        return;
    const int pos = m_text.indexOf(u".000", tpos);
    if (pos < 0)
        return;
    const int after = pos + 4;
    if (after < m_text.size() && m_text.at(after).isDigit())
        return; // more fractional digits than milliseconds
    m_text.remove(pos, 4);
}

static bool xmlAllowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isXmlSafe(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (!xmlAllowed(c) || QChar::isSurrogate(c))
            return false;
    }
    return true;
}

QString xmlSafeText(const QString &text)
{
    if (isXmlSafe(text))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(i + 1);
            ++i;
            continue;
        }
        if (c.isSurrogate() || !xmlAllowed(c.unicode()))
            continue;
        out += c;
    }
    return out;
}

} // namespace soap
