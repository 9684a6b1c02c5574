#pragma once
// Exchange rates from the declaration product's KURLAR and the conversion of
// an amount into lira, US dollars and euros (rounded to cents, an exact half
// going to the even cent).

#include "core/money.h"

#include <QDate>
#include <QString>
#include <array>

// Rate column number (1..36) of a currency code, with its divisor (100 for
// ITL, else 1); 0 for the lira codes and unknown codes.
int DovizKolonNo(const QString &kod, int *bolen = nullptr);
// True for the three lira codes and the 39 codes of the rate table (exact, upper case).
bool DovizKoduGecerli(const QString &kod);
// ALIS01 / SATIS01 of the day; 0 when KURLAR has no row for it.
double DolarAlisKuru(const QDate &tarih);
double DolarSatisKuru(const QDate &tarih);
// Rates of one currency on one day; false when the day has no row or the code is invalid.
// kurTipi: "IM" or "DEFAULT" (selling), "EX" (buying).
bool DovizKurlariGetir(const QString &kurTipi, const QString &dovizKodu, double &kur, const QDate &tarih,
                       double &alisKuru, double &usdKur, double &eurKur, bool &gecerli);
// Converts an amount of the currency; false (amounts still computed) when the
// rates could not be read or a valid foreign currency has a zero rate (then
// the message is shown).
bool DovizCevir(const QString &kurTipi, const QString &dovizKodu, Money &tlTutar, const QDate &tarih,
                const Money &tutar, Money &usdTutar, Money &eurTutar);

namespace Kur {
// The rate row of one day: buying and selling rates of the 36 currencies by
// their column number; `bulundu` is false when KURLAR has no row for the day.
struct GunKurlari {
    bool bulundu = false;
    std::array<double, 36> alis{};
    std::array<double, 36> satis{};
};
GunKurlari gunKurlari(const QDate &tarih, bool nolock);
// DovizKurlariGetir and DovizCevir on a day already read, with the same
// rules; the conversion shows no message: `sifirKur` tells that a valid
// foreign currency had a zero rate (DovizCevir then shows the warning).
bool kurlariGetir(const GunKurlari &gun, const QString &kurTipi, const QString &dovizKodu, double &kur,
                  double &alisKuru, double &usdKur, double &eurKur, bool &gecerli);
bool cevir(const GunKurlari &gun, const QString &kurTipi, const QString &dovizKodu, Money &tlTutar,
           const Money &tutar, Money &usdTutar, Money &eurTutar, bool *sifirKur = nullptr);

// DovizKurlariGetir and DovizCevir, reading KURLAR with or without the NOLOCK hint
// (the record routines' variants read without it).
bool kurlariGetir(const QString &kurTipi, const QString &dovizKodu, double &kur, const QDate &tarih,
                  double &alisKuru, double &usdKur, double &eurKur, bool &gecerli, bool nolock);
bool cevir(const QString &kurTipi, const QString &dovizKodu, Money &tlTutar, const QDate &tarih,
           const Money &tutar, Money &usdTutar, Money &eurTutar, bool nolock);
}
