#include "core/codecase.h"

#include "core/turkish.h"

QChar CodeUpCase(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'i' || u == u'ı')
        return QChar(u'I');
    return TrUpCase(c);
}

QString CodeUpperCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = CodeUpCase(c);
    return out;
}
