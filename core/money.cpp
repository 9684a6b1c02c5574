/*
 * Does money arithmetic on decimal digits held in 128-bit integers. A double is first turned into
 * a mantissa and a power of ten by decimalOf, text is read digit by digit, and both then pass
 * through shiftDecimal to the count of ten-thousandths. Rounding is left to divideHalfEven, so
 * conversions, products, quotients and printing share one tie rule. Products and quotients are
 * built in full and rounded once, straight to cents.
 */
#include "core/money.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// 10^n; zero or a negative n gives 1. The largest power that fits in 128 bits is 10^38.
__int128 pow10i(int n)
{
    __int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// value × 10^shift, where shift may be negative (then rounded half to even).
__int128 shiftDecimal(__int128 value, int shift)
{
    if (shift >= 0)
        return value * pow10i(shift);
    return divideHalfEven(value, pow10i(-shift));
}

} // namespace

// Rounds on magnitudes and puts the sign back last, so negative amounts mirror positive ones:
// 25/10 gives 2, 35/10 gives 4, -25/10 gives -2. A zero denominator gives 0.
__int128 divideHalfEven(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return 0;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const __int128 n = negative ? -numerator : numerator;
    __int128 q = n / denominator;
    const __int128 r = n % denominator;
    // Comparing twice the remainder with the denominator finds the exact half without a fraction,
    // for odd denominators too.
    const __int128 twice = r * 2;
    if (twice > denominator || (twice == denominator && (q % 2) != 0))
        ++q;
    return negative ? -q : q;
}

// Splits the shortest text of v into digits and a scale: 1.5e-07 has mantissa 15, one fraction
// digit and exponent -7, so scale 8. Zero, infinities and NaN give mantissa 0, which divR2 relies
// on.
DecimalValue decimalOf(double v)
{
    DecimalValue d;
    if (!std::isfinite(v) || v == 0)
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const std::string s(buf, res.ptr);
    bool negative = false;
    int exponent = 0;
    int fraction = 0;
    bool inFraction = false;
    __int128 m = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            inFraction = true;
        } else if (c == 'e' || c == 'E') {
            exponent = std::stoi(s.substr(i + 1));
            break;
        } else if (c >= '0' && c <= '9') {
            m = m * 10 + (c - '0');
            if (inFraction)
                ++fraction;
        }
    }
    d.mantissa = negative ? -m : m;
    d.scale = fraction - exponent;
    return d;
}

Money Money::fromDouble(double v)
{
    // Most stored amounts have at most four decimals. Below 10^11 no two
    // numbers of four decimals give the same double, so a whole scaled value
    // that gives v back is the one the shortest decimal form of v gives,
    // found without writing v out.
    const double scaled = v * Scale;
    if (std::fabs(v) < 1e11 && scaled == std::trunc(scaled) && scaled / Scale == v)
        return fromRaw(std::int64_t(scaled));
    // The slow path takes values with more than four decimals, large ones and non-finite ones:
    // 1.23456 is 123456 at scale 5, and dropping one digit gives 12346, that is 1.2346.
    const DecimalValue d = decimalOf(v);
    return fromRaw(std::int64_t(shiftDecimal(d.mantissa, 4 - d.scale)));
}

// Accepts surrounding spaces, one leading sign, ASCII digits and one dot; a comma, an exponent or
// a second dot fails the whole text and gives 0. "-0.125" is read as 125 with three fraction
// digits, then becomes -1250.
Money Money::fromText(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool good = !t.isEmpty();
    bool negative = false;
    bool inFraction = false;
    int fraction = 0;
    __int128 m = 0;
    int digits = 0;
    for (int i = 0; good && i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == 0 && (c == u'-' || c == u'+')) {
            negative = c == u'-';
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            // The cap keeps m and the later scaling inside 128 bits. Fraction digits past it are
            // not counted either, so m and fraction stay matched.
            if (digits < 30) {
                m = m * 10 + (c.unicode() - u'0');
                ++digits;
                if (inFraction)
                    ++fraction;
            }
        } else {
            good = false;
        }
    }
    // A lone sign or dot passes the loop but is no number.
    if (good && digits == 0)
        good = false;
    if (ok)
        *ok = good;
    if (!good)
        return {};
    return fromRaw(std::int64_t(shiftDecimal(negative ? -m : m, 4 - fraction)));
}

Money Money::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromRaw(v.toLongLong() * Scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default: {
        bool ok = false;
        const Money m = fromText(v.toString(), &ok);
        return ok ? m : Money();
    }
    }
}

QString Money::toString(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    // Rounding comes before the split so that a carry reaches the whole part: 1.9995 becomes 200
    // cents and prints "2.00". The sign is taken from the rounded value, so -0.0049 prints "0.00"
    // without a minus.
    const __int128 scaled = divideHalfEven(m_raw, pow10i(4 - decimals));
    const bool negative = scaled < 0;
    // The magnitude of the smallest amount does not fit a signed 64-bit number.
    const quint64 a = quint64(negative ? -scaled : scaled);
    const quint64 unit = quint64(pow10i(decimals));
    QString s = QString::number(a / unit);
    if (decimals > 0)
        s += u'.' + QStringLiteral("%1").arg(a % unit, decimals, 10, QLatin1Char('0'));
    return negative ? u'-' + s : s;
}

Money Money::R2() const
{
    return fromRaw(std::int64_t(divideHalfEven(m_raw, 100) * 100));
}

Money Money::mulR2(double rate) const
{
    return mulR2(decimalOf(rate));
}

Money Money::mulR2(const DecimalValue &d) const
{
    // raw × mantissa × 10^-scale is in ten-thousandths; cents need a further ÷100.
    const __int128 product = __int128(m_raw) * d.mantissa;
    // One division does both the rate's scale and the step to cents: 0.25 × 0.1 is 2500 × 1 with
    // shift -3, and 2500/1000 is a tie that goes to 2 cents.
    const int shift = -(d.scale + 2);
    __int128 cents;
    if (shift >= 0)
        cents = product * pow10i(shift);
    else
        cents = divideHalfEven(product, pow10i(-shift));
    return fromRaw(std::int64_t(cents * 100));
}

Money Money::divR2(double rate) const
{
    const DecimalValue d = decimalOf(rate);
    if (d.mantissa == 0)
        return {};
    // raw / (mantissa × 10^-scale) = raw × 10^scale / mantissa, in ten-thousandths.
    __int128 numerator = m_raw;
    // The factor 100 makes the quotient cents: 10 ÷ 3 is 100000/300, so 333 cents. A negative
    // mantissa is handled by divideHalfEven.
    __int128 denominator = d.mantissa * 100;
    if (d.scale >= 0)
        numerator *= pow10i(d.scale);
    else
        denominator *= pow10i(-d.scale);
    return fromRaw(std::int64_t(divideHalfEven(numerator, denominator) * 100));
}
