#pragma once
// Amounts: a 64-bit count of ten-thousandths (four decimal places, as the
// database's money columns hold them). Rounding to cents goes half to the
// even cent and is exact on decimal ties, because every operation works on
// the decimal digits and never on a binary approximation.

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// A double as an exact decimal: value = mantissa × 10^-scale (scale may be
// negative for large numbers). Taken from the shortest round-trip text.
struct DecimalValue {
    __int128 mantissa = 0;
    int scale = 0;
};

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { Money m; m.m_raw = tenThousandths; return m; }
    static Money fromCents(std::int64_t cents) { return fromRaw(cents * 100); }
    // The decimal value of the double's shortest text form, rounded half to
    // even at the fourth decimal (0.1 is exactly 0.1, 10.125 exactly 10.125).
    static Money fromDouble(double v);
    // A decimal text with a dot ("1234.5", "-0.125") as databases return it.
    static Money fromText(const QString &text, bool *ok = nullptr);
    // A value read from the database (number or text); null gives 0.
    static Money fromVariant(const QVariant &v);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // "1234.5600" style text with the given decimals (0 to 4), dot separator.
    QString toString(int decimals = 2) const;

    // Rounded to cents, an exact half going to the even cent.
    Money R2() const;
    // this × rate and this ÷ rate, each rounded to cents half to even; the
    // rate is taken by its shortest decimal form. Division by zero gives 0.
    Money mulR2(double rate) const;
    Money divR2(double rate) const;
    // mulR2 with the rate's decimal form (decimalOf) found once, for many
    // amounts multiplied by one rate.
    Money mulR2(const DecimalValue &rate) const;

    Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money operator-() const { return fromRaw(-m_raw); }
    Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    auto operator<=>(const Money &) const = default;
    bool isZero() const { return m_raw == 0; }

private:
    std::int64_t m_raw = 0;
};

DecimalValue decimalOf(double v);
// numerator / denominator rounded to the nearest integer, an exact half going to the even one.
__int128 divideHalfEven(__int128 numerator, __int128 denominator);
