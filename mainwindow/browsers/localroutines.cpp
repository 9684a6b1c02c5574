/*
 * Gives the browsers their text routines, forwarding to the core except for the tariff code, which
 * is grouped here.
 */
#include "mainwindow/browsers/localroutines.h"

#include "core/fonksiyonlar.h"
#include "core/turkish.h"

namespace MwRoutines {

QChar trUpCase(QChar c)
{
    return TrUpCase(c);
}

QString trUpperCase(const QString &text)
{
    return TrUpperCase(text);
}

QString noktalariSil(const QString &text)
{
    return NoktalariSil(text);
}

// Expects a code without dots, since a dot would count as a character. "87032" gives "8703.2", and
// characters after the twelfth are dropped.
QString gtipFormatla(const QString &code)
{
    const qsizetype n = code.size();
    if (n <= 3)
        return {};
    QString out = code.left(4);
    if (n > 4)
        out += u'.' + code.mid(4, 2);
    if (n > 6)
        out += u'.' + code.mid(6, 2);
    if (n > 8)
        out += u'.' + code.mid(8, 2);
    if (n > 10)
        out += u'.' + code.mid(10, 2);
    return out;
}

QString satirKoduFormatla(const QString &t)
{
    return SatirKoduFormatla(t);
}

} // namespace MwRoutines
