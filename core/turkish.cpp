/*
 * Upper-cases Turkish text and converts numbers and dates by fixed rules. The functions keep no
 * state besides patterns compiled once, and amount builds on number. Bad input is reported through
 * the result and not by an exception: ok set to false with 0, an invalid date or an empty text.
 */
#include "core/turkish.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

QChar TrUpCase(QChar c)
{
    const char16_t u = c.unicode();
    // Must come before the a-z range, which would turn i into a plain I.
    if (u == u'i')
        return QChar(u'İ');
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - u'a' + u'A'));
    switch (u) {
    case u'ı': return QChar(u'I');
    case u'ç': return QChar(u'Ç');
    case u'ğ': return QChar(u'Ğ');
    case u'ö': return QChar(u'Ö');
    case u'ş': return QChar(u'Ş');
    case u'ü': return QChar(u'Ü');
    default: return c;
    }
}

QString TrUpperCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = TrUpCase(c);
    return out;
}

namespace TrFormat {

double parseNumber(const QString &text, bool *ok)
{
    // Groups need exactly three digits, so "1.234,5" is accepted while "12.34" is refused and not
    // read as 1234.
    static const QRegularExpression grouped(QStringLiteral(R"(^[+-]?\d{1,3}(\.\d{3})+(,\d+)?$)"));
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?(\d+(,\d*)?|,\d+)$)"));
    const QString t = text.trimmed();
    // The common form, digits with at most one decimal comma, read without the patterns.
    {
        qsizetype i = 0, digits = 0, commas = 0;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        for (; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c >= u'0' && c <= u'9')
                ++digits;
            else if (c == u',')
                ++commas;
            else
                break;
        }
        // Holds only if the loop reached the end. "1.234" stops at the dot and goes on to the
        // patterns; a lone sign or comma fails for want of a digit.
        if (i == t.size() && digits > 0 && commas <= 1) {
            QString c = t;
            c.replace(u',', u'.');
            bool good = false;
            const double v = c.toDouble(&good);
            if (ok)
                *ok = good;
            return good ? v : 0;
        }
    }
    bool good = grouped.match(t).hasMatch() || plain.match(t).hasMatch();
    double v = 0;
    if (good) {
        // Dots can be dropped here because the pattern has proved them to be separators: "1.234,5"
        // becomes "1234.5".
        QString c = t;
        c.remove(u'.');
        c.replace(u',', u'.');
        v = c.toDouble(&good);
        if (!good)
            v = 0;
    }
    if (ok)
        *ok = good;
    return v;
}

QString number(double value, int maxDecimals)
{
    if (!std::isfinite(value))
        return QString();
    QString s = QString::number(value, 'f', maxDecimals);
    // Zeros are cut only behind a decimal point; with maxDecimals 0 the text "100" must stay
    // whole.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // Rounding can leave a signed zero: -0.001 with two decimals gives "-0.00", cut to "-0".
    if (s == u"-0")
        s = QStringLiteral("0");
    s.replace(u'.', u',');
    return s;
}

QString amount(double value)
{
    // The test follows the rounding, so 0.004 also gives an empty text, as do infinity and NaN.
    QString s = number(value, 2);
    if (s.isEmpty() || s == u"0")
        return QString();
    const bool negative = s.startsWith(u'-');
    if (negative)
        s.remove(0, 1);
    const qsizetype comma = s.indexOf(u',');
    QString whole = comma < 0 ? s : s.left(comma);
    const QString fraction = comma < 0 ? QString() : s.mid(comma);
    // Works from the right: "1234567" becomes "1234.567", then "1.234.567". The sign is off by
    // now, otherwise "-123" would turn into "-.123".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    if (whole == u"0")
        whole.clear(); // "#" digits: no leading zero before the comma
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape; "31.02.2024" passes it and yields an invalid QDate.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString date(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString dateTime(const QDateTime &dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

} // namespace TrFormat
