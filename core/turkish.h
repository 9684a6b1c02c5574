#pragma once
// Turkish text and the fixed Turkish formats of numbers and dates.
//
// Upper-casing follows the system's own table and never the machine's
// locale. Numbers and dates that users type or files bring are read and
// written in one fixed form (decimal comma, dot as thousands separator,
// dd.MM.yyyy), whatever the workstation is set to.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

// One character upper-cased: a-z (i to İ), ı to I, ç ğ ö ş ü to Ç Ğ Ö Ş Ü;
// every other character unchanged.
QChar TrUpCase(QChar c);
// TrUpCase applied to every character.
QString TrUpperCase(const QString &text);

namespace TrFormat {
// "1.234,5" / "1234,5" / "-0,25" to a number; ok is false for anything else.
double parseNumber(const QString &text, bool *ok = nullptr);
// A number with a decimal comma and no grouping; up to maxDecimals digits
// after the comma, trailing zeros dropped ("1234,5", "7", "-0,25").
QString number(double value, int maxDecimals = 10);
// The grids' amount form "###,###,###,###,###,###.##": dot-grouped thousands,
// a decimal comma, at most two decimals, trailing zeros dropped and an empty
// text for zero ("1.234,57", "12,5", "").
QString amount(double value);
// "dd.MM.yyyy" (also d.M.yyyy) to a date; invalid for anything else.
QDate parseDate(const QString &text);
QString date(const QDate &d);
// "dd.MM.yyyy HH:mm:ss"
QString dateTime(const QDateTime &dt);
}
