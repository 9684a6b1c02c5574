#pragma once
// The text routines the browsers use. Most forward to the shared routines of
// the core; the tariff-code form stands in for the shared one of the record
// routines until that is available here.

#include <QChar>
#include <QString>

namespace MwRoutines {
// Turkish upper case of one character (i -> İ, ı -> I, ç ğ ö ş ü, a-z).
QChar trUpCase(QChar c);
QString trUpperCase(const QString &text);
// The text without its dots.
QString noktalariSil(const QString &text);
// Dotted tariff code: 8703.23.19.10.00; three characters or fewer give "".
QString gtipFormatla(const QString &code);
// Dotted line code: ab.c.defgh.ijk; one character gives "".
QString satirKoduFormatla(const QString &text);
}
