/*
 * Builds the statements for two extracts, declaration items and declaration guarantees, and the
 * providers that add calculated columns to their rows. Both statements share the date range, the
 * registration test, the pre-declaration link and the kind filter of turKosulu. The item provider
 * works in two steps that share a table of rates: one loads the rates for the rows to be
 * calculated, the other looks them up row by row. The guarantee provider needs no preparation and
 * computes from the row alone.
 */
#include "reports/vericikart.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "reports/reportcalc.h"

#include <QHash>

namespace VeriCikart {

// The text starts with " AND", so it must follow an existing condition. Import and transit alone
// give " AND (D.BEYANTURU = 'IM' OR D.BEYANTURU = 'TR')"; without the brackets the OR would let
// transit rows past the date range. With no kind checked there is no filter, so declarations of
// any kind are returned.
QString turKosulu(const Kriter &k)
{
    QStringList kinds;
    if (k.ithalat)
        kinds << QStringLiteral("D.BEYANTURU = 'IM'");
    if (k.ihracat)
        kinds << QStringLiteral("D.BEYANTURU = 'EX'");
    if (k.antrepo)
        kinds << QStringLiteral("D.BEYANTURU = 'AN'");
    if (k.transit)
        kinds << QStringLiteral("D.BEYANTURU = 'TR'");
    if (kinds.isEmpty())
        return {};
    return QStringLiteral(" AND (") + kinds.join(QStringLiteral(" OR ")) + u')';
}

// PD.PreDeclarationID > 0 is not true for NULL, so the LEFT JOIN on PD works as an inner join. The
// one on KALEMLER stays outer: a declaration without items gives one row with empty item fields.
BuiltQuery kalemler(const Kriter &k)
{
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT D.DOSYAID, D.TESCILNO, D.TESCILTARIHI, D.BEYANTURU, D.REJIMKODU, PD.PreDeclarationID, "
                           "K.KALEMSIRANO, K.ISTATISTIKIKIYMET, K.CIFDOLAR FROM DOSYALAR AS D WITH(NOLOCK) "
                           "LEFT JOIN KALEMLER AS K WITH(NOLOCK) ON K.DOSYAID = D.DOSYAID "
                           "LEFT JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON PD.TovanDosyaID = D.DOSYAID WHERE ")
        + TarihAraligiSql(QStringLiteral("D.TESCILTARIHI"), k.baslangic, k.bitis)
        + QStringLiteral(" AND D.TESCILNO <> '' AND PD.PreDeclarationID > 0") + turKosulu(k)
        + QStringLiteral(" ORDER BY D.TESCILTARIHI,D.DOSYAID,K.KALEMSIRANO ASC");
    return q;
}

// The WHERE tests on T, DC and PD reject NULL, so a declaration needs a guarantee with a type, an
// approved answer and a pre-declaration to appear. It gives a row per guarantee, so the tied tax
// total repeats on each of them.
BuiltQuery teminatlar(const Kriter &k)
{
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT D.DOSYAID, D.TESCILNO, D.TESCILTARIHI, D.BEYANTURU, D.REJIMKODU, "
                           "DC.TEMINATABAGLANACAKTOPLAMVERGITUTARI, T.TEMINATID, T.TEMINATTURUKODU, T.NAKDITEMINATTUTARI, "
                           "T.TEMINATMEKTUBUNO, T.TEMINATMEKTUBUTUTARI, T.DIGERTEMINATNO, T.DIGERTEMINATTUTARI, "
                           "T.GLOBALTEMINATNO, T.GLOBALTEMINATTUTARI, T.TEMINATDEGERYUZDESI, T.TOPLAMTEMINATTUTARI, T.ORAN, "
                           "T.ACIKLAMA FROM DOSYALAR AS D WITH(NOLOCK) "
                           "LEFT JOIN TEMINAT AS T WITH(NOLOCK) ON D.DOSYAID = T.DOSYAID "
                           "LEFT JOIN DOSYACEVAP AS DC WITH(NOLOCK) ON D.DOSYAID = DC.DOSYAID "
                           "LEFT JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON PD.TovanDosyaID = D.DOSYAID WHERE ")
        + TarihAraligiSql(QStringLiteral("D.TESCILTARIHI"), k.baslangic, k.bitis)
        + QStringLiteral(" AND D.TESCILNO <> '' AND T.TEMINATTURUKODU <> '' AND DC.ONAYLI = '1' AND PD.PreDeclarationID > 0")
        + turKosulu(k) + QStringLiteral(" ORDER BY D.TESCILTARIHI,D.DOSYAID ASC");
    return q;
}

// Both percent and rate are percentages, hence the two divisions by 100. Taxes of 10000 with
// percent 50 and rate 20 give 10000 / 100 * 50 / 100 * 20 = 1000. The type must match a listed
// code exactly, including case; any other type returns total unchanged.
Money hesaplanmisTeminat(const QString &type, Money tiedTaxes, double percent, double rate, Money total)
{
    static const QStringList computed = {QStringLiteral("GLOBAL"), QStringLiteral("GTRANT"), QStringLiteral("GTR1"),
                                         QStringLiteral("GTR2"),   QStringLiteral("UND"),    QStringLiteral("GTR10")};
    if (!computed.contains(type))
        return total;
    return Money::fromDouble(tiedTaxes.toDouble() / 100.0 * percent / 100.0 * rate);
}

namespace {
// Decides the value field and the rate side together in kalemHesaplari, so a row never mixes the
// two. The regime TREX counts as export whatever the declaration kind is.
bool exportLike(const Dataset &ds, int row)
{
    return ds.value(row, QStringLiteral("BEYANTURU")).toString() == u"EX"
        || ds.value(row, QStringLiteral("REJIMKODU")).toString() == u"TREX";
}
} // namespace

std::shared_ptr<CalcProvider> kalemHesaplari()
{
    // Both functions hold this pointer, so the rates live as long as the provider and outlast this
    // call.
    auto rates = std::make_shared<QHash<QDate, QPair<double, double>>>();
    return std::make_shared<ReportCalc>(
        QStringList{QStringLiteral("RAPORKIYMET"), QStringLiteral("USDKUR")},
        [rates](const Dataset &ds) {
            // Rates of an earlier run are dropped first, so a day that no longer has a rate row
            // cannot keep its old value.
            rates->clear();
            QDate first, last;
            for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
                const QDate d = Database::parseDateTime(ds.value(r, QStringLiteral("TESCILTARIHI"))).date();
                // Rows without a readable date are left out, as an invalid QDate would spoil the
                // minimum and maximum.
                if (!d.isValid())
                    continue;
                first = first.isValid() ? std::min(first, d) : d;
                last = last.isValid() ? std::max(last, d) : d;
            }
            // With no dated row there is no range to ask for, so the query is skipped and the
            // table stays empty.
            if (!first.isValid())
                return;
            // The first rate row of each day, as the day's look-up takes it.
            Dataset q(DM1->TovanDB, QStringLiteral("GeciciSorgu"),
                      QStringLiteral("SELECT KURID, KURTARIHI, ALIS01, SATIS01 FROM KURLAR WITH(NOLOCK) WHERE ")
                          + TarihAraligiSql(QStringLiteral("KURTARIHI"), first, last) + QStringLiteral(" ORDER BY KURID"));
            q.open();
            for (int r = 0; r < q.recordCount(); ++r) {
                const QDate d = Database::parseDateTime(q.value(r, QStringLiteral("KURTARIHI"))).date();
                // Rows come ordered by KURID and the first one of a day is kept: with KURID 10 and
                // 11 on the same day, the rates of 10 are used.
                if (!rates->contains(d))
                    rates->insert(d, {q.value(r, QStringLiteral("ALIS01")).toDouble(),
                                      q.value(r, QStringLiteral("SATIS01")).toDouble()});
            }
        },
        [rates](const Dataset &ds, int row, QVariantList &v) {
            const bool ex = exportLike(ds, row);
            v[0] = ds.value(row, ex ? QStringLiteral("ISTATISTIKIKIYMET") : QStringLiteral("CIFDOLAR"));
            const QDate d = Database::parseDateTime(ds.value(row, QStringLiteral("TESCILTARIHI"))).date();
            // A day without a rate row yields 0, not an empty cell. Export-like rows take ALIS01,
            // the others SATIS01.
            const QPair<double, double> rate = rates->value(d, {0.0, 0.0});
            v[1] = ex ? rate.first : rate.second;
        });
}

std::shared_ptr<CalcProvider> teminatHesaplari()
{
    return std::make_shared<ReportCalc>(
        QStringList{QStringLiteral("HESAPLANMISTOPLAMTEMINATTUTARI")}, nullptr,
        [](const Dataset &ds, int row, QVariantList &v) {
            // The arguments go in the order type, taxes, percent, rate, total. percent and rate
            // are both double, so swapping them would compile unnoticed. The Money result is
            // turned into a double for the calculated column.
            v[0] = hesaplanmisTeminat(ds.value(row, QStringLiteral("TEMINATTURUKODU")).toString(),
                                      Money::fromVariant(ds.value(row, QStringLiteral("TEMINATABAGLANACAKTOPLAMVERGITUTARI"))),
                                      ds.value(row, QStringLiteral("TEMINATDEGERYUZDESI")).toDouble(),
                                      ds.value(row, QStringLiteral("ORAN")).toDouble(),
                                      Money::fromVariant(ds.value(row, QStringLiteral("TOPLAMTEMINATTUTARI"))))
                       .toDouble();
        });
}

} // namespace VeriCikart
