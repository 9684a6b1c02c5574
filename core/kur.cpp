/*
 * Looks up one day's exchange rates and converts amounts with them. A currency code is mapped to a
 * column number, gunKurlari() loads the day's buying (ALIS) and selling (SATIS) columns,
 * kurlariGetir() picks the rates for the code and rate type, and cevir() turns an amount into
 * lira, dollars and euros. The overloads taking a GunKurlari do no query, so one loaded day can
 * serve many conversions; those taking a date load the day first.
 */
#include "core/kur.h"

#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "core/datamodule.h"

#include <QHash>

namespace {

const QHash<QString, int> &kolonlar()
{
    static const QHash<QString, int> h = [] {
        QHash<QString, int> m;
        const char *kodlar[] = {"USD", "AUD", "DKK", "GBP", "CHF", "SEK", "JPY", "CAD", "KWP", "NOK", "SAR", "EUR",
                                "DEM", "BEF", "LUF", "ESP", "FRF", "IEP", "ITL", "NLG", "ATS", "PTE", "FIM", "BGL",
                                "IRR", "ROL", "SRL", "JOD", "ILS", "YND", "RUB", "AED", "CNY", "KRW", "PKR", "NGN"};
        // A code's place in the list is its column number: USD at index 0 gives 1, EUR at index 11
        // gives 12. Inserting a code in the middle would shift all later ones onto wrong columns.
        for (int i = 0; i < 36; ++i)
            m.insert(QString::fromLatin1(kodlar[i]), i + 1);
        // Second codes for columns already in the list: FFR shares FRF's, BGN shares BGL's and RON
        // shares ROL's.
        m.insert(QStringLiteral("FFR"), 17);
        m.insert(QStringLiteral("BGN"), 24);
        m.insert(QStringLiteral("RON"), 26);
        return m;
    }();
    return h;
}

bool liraKodu(const QString &kod)
{
    // Lira codes have no rate column, so callers must test for them before using a column number.
    return kod == u"TRY" || kod == u"YTL" || kod == u"TRL";
}

double liraKuru(const QString &kod)
{
    // One million TRL make one lira, so 5,000,000 TRL convert to 5.
    return kod == u"TRL" ? 0.000001 : 1.0;
}

QString kolonAdi(const char *onek, int no)
{
    return QString::fromLatin1(onek) + SayiSifirDoldur(no, 2);
}

// A temporary query on the rate rows of one day; database errors reach the caller.
std::unique_ptr<Dataset> kurSorgusu(const QString &kolonlar, const QDate &tarih, bool nolock = true)
{
    // NOLOCK lets SQL Server read without waiting for writers, at the price of seeing uncommitted
    // rates; pass false where that is not acceptable.
    const QString tablo = nolock ? QStringLiteral("KURLAR WITH(NOLOCK)") : QStringLiteral("KURLAR");
    auto q = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("GeciciSorgu"),
                                       QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(kolonlar, tablo)
                                           + TarihAraligiSql(QStringLiteral("KURTARIHI"), tarih, tarih));
    q->setTimeout(90);
    q->open();
    return q;
}

double tekKur(const QDate &tarih, const char *kolon)
{
    const QString c = QString::fromLatin1(kolon);
    auto q = kurSorgusu(QStringLiteral("KURID,KURTARIHI,") + c, tarih);
    // A day without a row gives 0, which the caller cannot tell from a stored rate of 0.
    return q->isEmpty() ? 0 : q->field(c).toDouble();
}

} // namespace

int DovizKolonNo(const QString &kod, int *bolen)
{
    // Lira codes give 0 just like unknown ones; DovizKoduGecerli() tells them apart. The
    // comparison is case-sensitive.
    const int no = kolonlar().value(kod, 0);
    // The ITL column is taken as the rate for 100 units: a stored 2 becomes 0.02 for one.
    if (bolen)
        *bolen = kod == u"ITL" ? 100 : 1;
    return no;
}

bool DovizKoduGecerli(const QString &kod)
{
    return liraKodu(kod) || kolonlar().contains(kod);
}

double DolarAlisKuru(const QDate &tarih) { return tekKur(tarih, "ALIS01"); }
double DolarSatisKuru(const QDate &tarih) { return tekKur(tarih, "SATIS01"); }

bool DovizKurlariGetir(const QString &kurTipi, const QString &dovizKodu, double &kur, const QDate &tarih,
                       double &alisKuru, double &usdKur, double &eurKur, bool &gecerli)
{
    return Kur::kurlariGetir(kurTipi, dovizKodu, kur, tarih, alisKuru, usdKur, eurKur, gecerli, true);
}

Kur::GunKurlari Kur::gunKurlari(const QDate &tarih, bool nolock)
{
    GunKurlari gun;
    auto q = kurSorgusu(QStringLiteral("*"), tarih, nolock);
    // With no row, bulundu keeps its initial value, and kurlariGetir() tests it before reading any
    // rate.
    if (q->isEmpty())
        return gun;
    gun.bulundu = true;
    for (int n = 1; n <= 36; ++n) {
        // Columns count from 1, the arrays from 0; oku() below makes the same shift.
        gun.alis[std::size_t(n - 1)] = q->field(kolonAdi("ALIS", n)).toDouble();
        gun.satis[std::size_t(n - 1)] = q->field(kolonAdi("SATIS", n)).toDouble();
    }
    return gun;
}

bool Kur::kurlariGetir(const QString &kurTipi, const QString &dovizKodu, double &kur, const QDate &tarih,
                       double &alisKuru, double &usdKur, double &eurKur, bool &gecerli, bool nolock)
{
    return kurlariGetir(gunKurlari(tarih, nolock), kurTipi, dovizKodu, kur, alisKuru, usdKur, eurKur, gecerli);
}

bool Kur::kurlariGetir(const GunKurlari &gun, const QString &kurTipi, const QString &dovizKodu, double &kur,
                       double &alisKuru, double &usdKur, double &eurKur, bool &gecerli)
{
    const bool kodGecerli = DovizKoduGecerli(dovizKodu);
    bool sonuc;
    // No rates for the day: kur becomes a neutral 1 and the result false, while alisKuru keeps the
    // caller's value.
    if (!gun.bulundu) {
        kur = 1;
        usdKur = 0;
        eurKur = 0;
        sonuc = false;
    } else {
        sonuc = true;
        kur = 1;
        int bolen = 1;
        const int no = DovizKolonNo(dovizKodu, &bolen);
        auto oku = [&](bool alis, int n) { return (alis ? gun.alis : gun.satis)[std::size_t(n - 1)]; };
        auto doviz = [&](bool alis) -> double {
            // The lira test comes first because lira codes also have no == 0. An unknown code must
            // stop at the next test, since oku() with 0 would index before the array.
            if (liraKodu(dovizKodu))
                return liraKuru(dovizKodu);
            if (no == 0)
                return 1;
            return oku(alis, no) / bolen;
        };
        const QString tip = kurTipi;
        // Imports and the default use selling rates, exports buying rates; 1 and 12 are the USD
        // and EUR columns. Another type leaves kur at 1 and both cross rates at 0, yet still
        // returns true.
        if (tip == u"DEFAULT" || tip == u"IM") {
            kur = doviz(false);
            usdKur = oku(false, 1);
            eurKur = oku(false, 12);
        } else if (tip == u"EX") {
            kur = doviz(true);
            usdKur = oku(true, 1);
            eurKur = oku(true, 12);
        } else {
            usdKur = 0;
            eurKur = 0;
        }
        alisKuru = doviz(true);
    }
    // Comes last so that an invalid code overrides whatever was set above, with or without rates
    // for the day.
    if (!kodGecerli) {
        kur = 1;
        usdKur = 0;
        eurKur = 0;
        sonuc = false;
    }
    gecerli = kodGecerli;
    return sonuc;
}

bool DovizCevir(const QString &kurTipi, const QString &dovizKodu, Money &tlTutar, const QDate &tarih,
                const Money &tutar, Money &usdTutar, Money &eurTutar)
{
    return Kur::cevir(kurTipi, dovizKodu, tlTutar, tarih, tutar, usdTutar, eurTutar, true);
}

bool Kur::cevir(const QString &kurTipi, const QString &dovizKodu, Money &tlTutar, const QDate &tarih,
                const Money &tutar, Money &usdTutar, Money &eurTutar, bool nolock)
{
    bool sifirKur = false;
    const bool sonuc = cevir(gunKurlari(tarih, nolock), kurTipi, dovizKodu, tlTutar, tutar, usdTutar, eurTutar,
                             &sifirKur);
    // Only this overload shows the warning; the one working on a loaded day just reports the zero
    // rate through sifirKur.
    if (sifirKur)
        Ports::dialogs().warning(QStringLiteral("Döviz kuru hatalı yada girilmemiş! Lütfen düzeltin..."));
    return sonuc;
}

bool Kur::cevir(const GunKurlari &gun, const QString &kurTipi, const QString &dovizKodu, Money &tlTutar,
                const Money &tutar, Money &usdTutar, Money &eurTutar, bool *sifirKur)
{
    bool sonuc = true;
    // The outputs are cleared before tutar is read, so tutar must not be the same object as one of
    // them.
    tlTutar = usdTutar = eurTutar = Money();
    double kur = 1, alis = 1, usd = 0, eur = 0;
    bool gecerli = false;
    if (!Kur::kurlariGetir(gun, kurTipi, dovizKodu, kur, alis, usd, eur, gecerli))
        sonuc = false;
    // Catches a day that has a row but a rate of 0 for this currency. A missing day gives kur 1,
    // so it fails without setting this flag.
    const bool sifir = !dovizKodu.isEmpty() && !liraKodu(dovizKodu) && gecerli && kur == 0;
    if (sifirKur)
        *sifirKur = sifir;
    if (sifir)
        sonuc = false;
    tlTutar = tutar.mulR2(kur);
    // An amount already in the target currency is taken directly, not through lira and back. 100
    // USD at 30 gives 3000 lira and stays 100 USD; with EUR at 40 it gives 75 EUR. A cross rate of
    // 0 gives a zero amount instead of a division by zero.
    if (dovizKodu == u"USD")
        usdTutar = tutar.R2();
    else
        usdTutar = usd > 0 ? tlTutar.divR2(usd) : Money();
    if (dovizKodu == u"EUR")
        eurTutar = tutar.R2();
    else
        eurTutar = eur > 0 ? tlTutar.divR2(eur) : Money();
    return sonuc;
}
