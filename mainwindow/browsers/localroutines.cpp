#include "mainwindow/browsers/localroutines.h"

namespace MwRoutines {

QChar trUpCase(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'i')
        return QChar(u'İ');
    if (u == u'ı')
        return QChar(u'I');
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - u'a' + u'A'));
    switch (u) {
    case u'ç': return QChar(u'Ç');
    case u'ğ': return QChar(u'Ğ');
    case u'ö': return QChar(u'Ö');
    case u'ş': return QChar(u'Ş');
    case u'ü': return QChar(u'Ü');
    default: return c;
    }
}

QString trUpperCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = trUpCase(c);
    return out;
}

QString noktalariSil(const QString &text)
{
    QString out = text;
    out.remove(u'.');
    return out;
}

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
    QString out;
    if (t.size() > 1)
        out = t.left(2);
    if (t.size() > 2)
        out += u'.' + t.mid(2, 1);
    if (t.size() > 3)
        out += u'.' + t.mid(3, 5);
    if (t.size() > 8)
        out += u'.' + t.mid(8, 3);
    return out;
}

} // namespace MwRoutines
