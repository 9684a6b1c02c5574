#pragma once
// Scalar values of the service documents that are kept as text: decimals and
// date-times. Their text is written unchanged, so what is sent never depends
// on the workstation's locale.

#include <QDateTime>
#include <QString>

namespace soap {

// A decimal kept as its text: plain notation, "." as the decimal separator,
// no group separators, no exponent.
class SoapDecimal {
public:
    SoapDecimal() = default;
    static SoapDecimal fromNumber(double value);
    static SoapDecimal fromText(const QString &text);

    // Sets the value from a number (shortest text that reads back to the
    // same double). Refuses NaN and infinities, which have no decimal text.
    void setNumber(double value);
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
    void setDateTime(const QDateTime &value);
    void setText(const QString &text) { m_text = text; }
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
