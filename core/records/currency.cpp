// The record routines' currency variants: the shared exchange-rate rules,
// reading KURLAR without the NOLOCK hint.

#include "core/kur.h"
#include "core/records/records.h"

bool DovizKoduGecerli2(const QString &code)
{
    return DovizKoduGecerli(code);
}

bool DovizKurlariGetir2(const QString &rateType, const QString &code, double &rate, const QDate &date,
                        double &buyingRate, double &usdRate, double &eurRate, bool &valid)
{
    return Kur::kurlariGetir(rateType, code, rate, date, buyingRate, usdRate, eurRate, valid, false);
}

bool DovizCevir2(const QString &rateType, const QString &code, Currency &liraAmount, const QDate &date, Currency amount,
                 Currency &usdAmount, Currency &eurAmount)
{
    return Kur::cevir(rateType, code, liraAmount, date, amount, usdAmount, eurAmount, false);
}
