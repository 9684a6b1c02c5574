#pragma once
// Scalar values of the service documents that are kept as text: decimals and
// date-times. Their text is written unchanged, so what is sent never depends
// on the workstation's locale.

#include <QDateTime>
#include <QString>

class Money;

namespace soap {

// A decimal kept as its text: plain notation, "." as the decimal separator,
// no group separators, no exponent.
class SoapDecimal {
public:
    SoapDecimal() = default;
    static SoapDecimal fromNumber(double value);
    static SoapDecimal fromMoney(const Money &value);
    static SoapDecimal fromText(const QString &text);

    // Digits that a number keeps, and digits that the packed decimal holds.
    static constexpr int NumberDigits = 15;
    static constexpr int PackedDigits = 64;

    // Sets the value from a number by way of a packed decimal: the number is
    // rounded to 15 significant digits, so the binary noise of a computed
    // double never reaches the text (0.1 + 0.2 gives "0.3", 1.15 * 100 gives
    // "115"); trailing zeros are dropped. The packed decimal holds 64 digits:
    // a number of 10^64 or more is refused, one below its last place (10^-64)
    // gives "0". Refuses NaN and infinities, which have no decimal text.
    void setNumber(double value);
    // An amount exactly as it is held (up to four decimals, trailing zeros
    // dropped): 12345678901234.5678 stays 12345678901234.5678.
    void setMoney(const Money &value);
    void setText(const QString &text) { m_text = text; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// A date-time kept as its text, e.g. "2024-03-05T10:20:30.123+03:00".
class SoapDateTime {
public:
    SoapDateTime() = default;
    static SoapDateTime fromDateTime(const QDateTime &value);
    static SoapDateTime fromText(const QString &text);

    // The wall time of the value (local time for a local value) with its
    // offset from UTC as +hh:mm / -hh:mm, or "Z" when the offset is zero.
    // An invalid value leaves the date-time not set: the writer then leaves
    // an optional element out and writes a required one as nil.
    void setDateTime(const QDateTime &value);
    void setText(const QString &text) { m_text = text; }
    bool isSet() const { return !m_text.isEmpty(); }
    // Drops ".000" when the milliseconds are zero.
    void omitZeroMilliseconds();
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// XML 1.0 can carry neither most control characters nor lone surrogates nor
// U+FFFE/U+FFFF. Text bound for a document is passed through here; such
// characters are dropped so that every written document reads back.
QString xmlSafeText(const QString &text);
bool isXmlSafe(const QString &text);

} // namespace soap
