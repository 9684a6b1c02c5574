/*
 * Formats numbers, dates and codes as fixed-shape text and answers two duty-exemption questions
 * from built-in lists. The number formatters build on the zero-padding routines, which cut as well
 * as pad, so callers that must keep all digits test the length first. Results depend on the
 * arguments alone.
 */
#include "core/fonksiyonlar.h"

#include <QStringList>

QString MetinSifirDoldur(const QString &t, int w)
{
    if (w < 0)
        w = 0;
    // "1234" at width 3 gives "123", while "12" at width 5 gives "00012".
    if (t.size() >= w)
        return t.left(w);
    return QString(w - t.size(), u'0') + t;
}

QString SayiSifirDoldur(int n, int w)
{
    return MetinSifirDoldur(QString::number(n), w);
}

QString EvrakNoFormatla(int a, int b)
{
    QString bs = QString::number(b);
    // Padding is called only for short numbers because it would cut a longer one to 6. For
    // example, 2024 and 7 give "2024/000007".
    if (bs.size() < 6)
        bs = MetinSifirDoldur(bs, 6);
    return QString(QString::number(a) + u'/' + bs).left(16);
}

QString EvrakNoFormatla2(int a, int b)
{
    return EvrakNoFormatla(a, b);
}

QString ReferansNoOlustur(int n, int m)
{
    QString ms = QString::number(m);
    if (ms.size() < 6)
        ms = SayiSifirDoldur(m, 6);
    return QStringLiteral("VLQ-") + QString::number(n) + u'-' + ms;
}

QString GuidToHex32(const QUuid &guid)
{
    return guid.toString(QUuid::Id128).toUpper();
}

QString TarihXmlFormat(const QString &text)
{
    // Only the length is tested, not that the characters are digits. "20240315" becomes
    // "2024-03-15T00:00:00".
    if (text.size() != 8)
        return text;
    return text.mid(0, 4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2) + QStringLiteral("T00:00:00");
}

namespace {
QString sqlDate(const QDate &d)
{
    return SayiSifirDoldur(d.year(), 4) + u'-' + SayiSifirDoldur(d.month(), 2) + u'-' + SayiSifirDoldur(d.day(), 2);
}
} // namespace

QString TarihAraligiSql(const QString &fieldName, const QDate &start, const QDate &end)
{
    // Below the start of the next day rather than up to 23:59:59: a value
    // stored with a fraction of the last second still belongs to its day.
    return u'(' + fieldName + QStringLiteral(" >= {ts '") + sqlDate(start) + QStringLiteral(" 00:00:00'} AND ") + fieldName
        + QStringLiteral(" < {ts '") + sqlDate(end.addDays(1)) + QStringLiteral(" 00:00:00'})");
}

QString SatirKoduFormatla(const QString &t)
{
    // "12345678901" becomes "12.3.45678.901". Shorter text ends at the last group it reaches, a
    // single character gives an empty result, and characters after the eleventh are dropped.
    QString r;
    if (t.size() > 1)
        r = t.mid(0, 2);
    if (t.size() > 2)
        r += u'.' + t.mid(2, 1);
    if (t.size() > 3)
        r += u'.' + t.mid(3, 5);
    if (t.size() > 8)
        r += u'.' + t.mid(8, 3);
    return r;
}

QString NoktalariSil(const QString &t)
{
    QString r = t;
    r.remove(u'.');
    return r;
}

bool UlkeListesiKontrol(const QString &belgeReferansi, const QString &menseiUlke, const QString &gtipMenseiUlke)
{
    static const QStringList ulkeler = {
        QStringLiteral("666"), QStringLiteral("516"), QStringLiteral("247"), QStringLiteral("700"),
        QStringLiteral("664"), QStringLiteral("696"), QStringLiteral("716"), QStringLiteral("662"),
        QStringLiteral("520"), QStringLiteral("669"), QStringLiteral("072"), QStringLiteral("690")};
    // The tariff origin is enough alone; the goods' origin counts only together with a non-blank
    // document reference.
    if (ulkeler.contains(gtipMenseiUlke))
        return true;
    return !belgeReferansi.trimmed().isEmpty() && ulkeler.contains(menseiUlke);
}

bool AbdGtipKontrol(const QString &gtip, const QString &menseiUlke, const QString &gtipMenseiUlke)
{
    static const QStringList onekler = {
        QStringLiteral("0802"),    QStringLiteral("1006"),    QStringLiteral("2106.90"), QStringLiteral("2208"),
        QStringLiteral("2401"),    QStringLiteral("2701"),    QStringLiteral("2704.00"), QStringLiteral("2713.11"),
        QStringLiteral("3304"),    QStringLiteral("3904.10"), QStringLiteral("3908.10"), QStringLiteral("3926"),
        QStringLiteral("4401"),    QStringLiteral("4802"),    QStringLiteral("4804"),    QStringLiteral("4811"),
        QStringLiteral("5502.10"), QStringLiteral("7308.90"), QStringLiteral("8413.70"), QStringLiteral("8479.89"),
        QStringLiteral("8703"),    QStringLiteral("9022.19")};
    // Either origin being 400 is enough to go on to the tariff list.
    if (menseiUlke != u"400" && gtipMenseiUlke != u"400")
        return false;
    for (const QString &p : onekler) {
        // Some prefixes contain a dot, so the code must come in dotted: "2106.90.92" matches
        // "2106.90", but "21069092" does not.
        if (gtip.startsWith(p))
            return true;
    }
    return false;
}
