#pragma once
// Codes (regimes, customs offices, countries, units and the like) are
// upper-cased as codes: a-z to A-Z, with the dotless ı also as I, so that a
// typed "trim" is the code "TRIM" and never "TRİM". The other Turkish letters
// follow the Turkish table; names keep TrUpperCase.

#include <QChar>
#include <QString>

QChar CodeUpCase(QChar c);
QString CodeUpperCase(const QString &text);
