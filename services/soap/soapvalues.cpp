/*
 * Turns numbers, money amounts and date-times into the text that the value classes hold, and drops
 * from strings the characters that XML cannot carry. The static factories build an empty value and
 * hand it to the matching setter, so the rules, and for numbers the SoapError, come from the
 * setters. Each setter replaces the whole text; the source value is not kept. omitZeroMilliseconds
 * edits that stored text, so it has to be called after the date-time was set. The XML functions at
 * the end work on plain strings and share nothing with the value classes.
 */
#include "services/soap/soapvalues.h"

#include "services/soap/soaperror.h"

#include "core/money.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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

namespace {

// A positive finite number in scientific form: its significant digits
// (without trailing zeros) and the power of ten of the first one.
struct Scientific {
    char digits[40];
    int count = 0;
    int exponent = 0;
};

// precision < 0: the shortest digits that read back to the same double;
// otherwise that many digits after the first one, rounded.
Scientific scientific(double value, int precision)
{
    // to_chars ignores the locale, and with at most 17 digits, a point and an exponent such as
    // "e-308" the text stays well within 64 characters.
    char buf[64];
    const std::to_chars_result r = precision < 0
        ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific)
        : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision);
    // "d.ddde+XX" (no point when there is one digit)
    Scientific s;
    const char *p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && s.count < int(sizeof s.digits))
            s.digits[s.count++] = *p;
    // from_chars accepts a minus but no plus, so a "+" after the "e" is stepped over first.
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, s.exponent);
    // One digit always stays. 0.1 + 0.2 rounded to 15 digits arrives as "3.00000000000000e-01" and
    // is cut to the single digit 3 with exponent -1.
    while (s.count > 1 && s.digits[s.count - 1] == '0')
        --s.count;
    return s;
}

} // namespace

void SoapDecimal::setNumber(double value)
{
    // Both refusals come before any assignment to m_text, so a caller that catches the error still
    // has the previous text.
    if (!std::isfinite(value))
        throw SoapError(SoapError::Kind::InvalidRequest,
                        QStringLiteral("Ondalık alan için geçersiz sayı değeri."));
    if (value == 0.0) {
        m_text = QStringLiteral("0"); // no "-0"
        return;
    }
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    // The shortest form is the rounded one whenever it has no more digits.
    Scientific s = scientific(magnitude, -1);
    if (s.count > NumberDigits)
        s = scientific(magnitude, NumberDigits - 1);
    // Checked after the rounding, because rounding can carry into a new power of ten: a number
    // just below 10^64 may have become 10^64.
    if (s.exponent >= PackedDigits)
        throw SoapError(SoapError::Kind::InvalidRequest,
                        QStringLiteral("Sayı ondalık alana sığmıyor: %1").arg(QString::number(value, 'g', NumberDigits)));
    // count - 1 - exponent is the number of decimal places. 1.234e-63 has 3 + 63 = 66 of them, two
    // too many.
    if (s.count - 1 - s.exponent > PackedDigits) {
        // Beyond the packed decimal's last place.
        if (s.exponent < -PackedDigits) {
            m_text = QStringLiteral("0");
            return;
        }
        // Rounds again from the original magnitude, keeping just the digits that end at place 64:
        // for 1.234e-63 the precision is 64 - 63 = 1, which gives 1.2e-63.
        s = scientific(magnitude, PackedDigits + s.exponent);
    }

    // At most 64 digits, a sign, a point and a leading zero.
    char out[PackedDigits + 4];
    int n = 0;
    if (negative)
        out[n++] = '-';
    // Whole digits run up to the exponent, filled with zeros when the digits run out: digits 12
    // with exponent 3 give "1200", digits 12345 with exponent 3 give "1234.5".
    if (s.exponent >= 0) {
        for (int i = 0; i <= s.exponent; ++i)
            out[n++] = i < s.count ? s.digits[i] : '0';
        if (s.count > s.exponent + 1) {
            out[n++] = '.';
            for (int i = s.exponent + 1; i < s.count; ++i)
                out[n++] = s.digits[i];
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        // Adds the zeros between the point and the first digit: exponent -3 adds two, so digits 12
        // become "0.0012".
        for (int i = -1; i > s.exponent; --i)
            out[n++] = '0';
        for (int i = 0; i < s.count; ++i)
            out[n++] = s.digits[i];
    }
    m_text = QString::fromLatin1(out, n);
}

void SoapDecimal::setMoney(const Money &value)
{
    const std::int64_t raw = value.raw();
    // The magnitude as unsigned, so that the smallest amount has one too.
    const std::uint64_t magnitude = raw < 0 ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    const std::uint64_t scale = std::uint64_t(Money::Scale);
    // Written from the last digit back: at most 20 digits, a point and a sign.
    char out[24];
    char *p = out + sizeof out;
    std::uint64_t fraction = magnitude % scale;
    // The guard is needed for the loop below as well: a fraction of 0 would divide by ten forever.
    if (fraction != 0) {
        // Four places belong to a scale of 10000 and have to change along with Money::Scale.
        // Counting places keeps leading zeros: a fraction of 50 becomes 5 with three places,
        // written as ".005".
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (; places > 0; --places, fraction /= 10)
            *--p = char('0' + fraction % 10);
        *--p = '.';
    }
    std::uint64_t whole = magnitude / scale;
    // Runs at least once, so an amount below one still gets its leading "0".
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (raw < 0)
        *--p = '-';
    m_text = QString::fromLatin1(p, out + sizeof out - p);
}

SoapDecimal SoapDecimal::fromMoney(const Money &value)
{
    SoapDecimal d;
    d.setMoney(value);
    return d;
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
    // Only pads: a value wider than the width is written in full, never cut.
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
    // 29 is the length of the form with an offset, as in "2024-03-05T10:20:30.123+03:00".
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
        // The offset is in seconds and the sign is written separately, so the division works on
        // the absolute value: -12600 gives 210 minutes and "-03:30".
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
    // Text given to setText may have a finer fraction: cutting ".000" out of ".0005" would leave a
    // stray 5 behind the seconds.
    if (after < m_text.size() && m_text.at(after).isDigit())
        return; // more fractional digits than milliseconds
    m_text.remove(pos, 4);
}

static bool xmlAllowed(char32_t c)
{
    // Takes a code point, but the callers below pass single UTF-16 units, so they have to deal
    // with surrogate pairs before asking here.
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
        // A high and a low surrogate together always form a code point from U+10000 to U+10FFFF,
        // all of which XML allows, so the pair is accepted without decoding it.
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
    // Text with nothing to drop is returned as it is, without being rebuilt character by
    // character.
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
        // Dropped characters leave no replacement: "a", U+0001, "b" becomes "ab", and a text made
        // only of such characters becomes empty.
        if (c.isSurrogate() || !xmlAllowed(c.unicode()))
            continue;
        out += c;
    }
    return out;
}

} // namespace soap
