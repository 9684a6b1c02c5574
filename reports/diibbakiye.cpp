/*
 * Turns the work rows of the balance report into one footer per run of equal line codes. A first
 * pass over the rows collects maxima and sums, a second pass over the groups derives the remaining
 * quantity and percentage from them. The rows must arrive ordered by SatirKodu, since a code is
 * compared only with the group before it.
 */
#include "reports/diibbakiye.h"

#include "core/dataset.h"
#include "core/turkish.h"

#include <cmath>

namespace DiibBakiye {

// Both raw values have the same scale, so it cancels out: 1 of 3 gives 33.333, scaled to 3333.3,
// rounded to 3333, returned as 33.33. A zero total returns 0 before the division.
double kalanYuzde(Money kalacak, Money toplam)
{
    if (toplam.isZero())
        return 0;
    // Two decimals, halves to even, from the exact ten-thousandths.
    const double v = double(kalacak.raw()) * 100.0 / double(toplam.raw());
    return std::nearbyint(v * 100.0) / 100.0;
}

QString yuzdeText(double yuzde)
{
    return QString::number(yuzde, 'f', 2).replace(u'.', u',') + u'%';
}

const QStringList &footerCaptions()
{
    static const QStringList c = {QStringLiteral("İşlem Yapılacak Toplam Miktar"), QStringLiteral("Önceden İşlenen Miktar"),
                                  QStringLiteral("Yeni İşlenen Miktar"),           QStringLiteral("Artı Fark"),
                                  QStringLiteral("Eksi Fark"),                     QStringLiteral("BBS Kalacak Miktar"),
                                  QStringLiteral("Kalan%")};
    return c;
}

QList<GroupFooter> footers(const Dataset &rows, bool onlyProblems)
{
    QList<GroupFooter> out;
    auto money = [&](int r, const char *f) { return Money::fromVariant(rows.value(r, QLatin1String(f))); };
    // The first row's value is taken as it is, so a negative one is not lost against the slot's
    // initial value.
    auto maxOf = [](Money &slot, Money v, bool first) { slot = first || v > slot ? v : slot; };
    for (int r = 0; r < rows.recordCount(); ++r) {
        // Rows filtered out here count nowhere: firstRow, rowCount and the sum of
        // YeniIslenenMiktar cover only the rows kept.
        if (onlyProblems && rows.value(r, QStringLiteral("Aciklama")).toString().isEmpty())
            continue;
        const QString code = rows.value(r, QStringLiteral("SatirKodu")).toString();
        const bool first = out.isEmpty() || out.last().satirKodu != code;
        if (first) {
            GroupFooter g;
            g.satirKodu = code;
            g.firstRow = r;
            out << g;
        }
        GroupFooter &g = out.last();
        ++g.rowCount;
        maxOf(g.toplam, money(r, "IslemYapilacakToplamMiktar"), first);
        maxOf(g.onceden, money(r, "OncedenIslenenMiktar"), first);
        maxOf(g.arti, money(r, "ArtiFark"), first);
        maxOf(g.eksi, money(r, "EksiFark"), first);
        g.yeni += money(r, "YeniIslenenMiktar");
    }
    for (GroupFooter &g : out) {
        // Needs the finished sum, hence the second pass. Total 1000, earlier 300, new 200, minus
        // 50, plus 20 leaves 470, which is 47 %.
        g.kalacak = g.toplam - (g.onceden + g.yeni) - g.eksi + g.arti;
        g.yuzde = kalanYuzde(g.kalacak, g.toplam);
    }
    return out;
}

} // namespace DiibBakiye
