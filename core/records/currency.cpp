// Currency codes, rates of a day and conversion into lira, dollars and euros.

#include "core/ports/ports.h"
#include "core/records/recordio.h"
#include "core/records/records.h"

#include <QHash>
#include <cmath>

using namespace recordio;

namespace {

// Rate column number of every foreign currency code.
const QHash<QString, int> &columns()
{
    static const QHash<QString, int> c = {
        {u"USD"_qs, 1},  {u"AUD"_qs, 2},  {u"DKK"_qs, 3},  {u"GBP"_qs, 4},  {u"CHF"_qs, 5},  {u"SEK"_qs, 6},
        {u"JPY"_qs, 7},  {u"CAD"_qs, 8},  {u"KWP"_qs, 9},  {u"NOK"_qs, 10}, {u"SAR"_qs, 11}, {u"EUR"_qs, 12},
        {u"DEM"_qs, 13}, {u"BEF"_qs, 14}, {u"LUF"_qs, 15}, {u"ESP"_qs, 16}, {u"FRF"_qs, 17}, {u"FFR"_qs, 17},
        {u"IEP"_qs, 18}, {u"ITL"_qs, 19}, {u"NLG"_qs, 20}, {u"ATS"_qs, 21}, {u"PTE"_qs, 22}, {u"FIM"_qs, 23},
        {u"BGL"_qs, 24}, {u"BGN"_qs, 24}, {u"IRR"_qs, 25}, {u"ROL"_qs, 26}, {u"RON"_qs, 26}, {u"SRL"_qs, 27},
        {u"JOD"_qs, 28}, {u"ILS"_qs, 29}, {u"YND"_qs, 30}, {u"RUB"_qs, 31}, {u"AED"_qs, 32}, {u"CNY"_qs, 33},
        {u"KRW"_qs, 34}, {u"PKR"_qs, 35}, {u"NGN"_qs, 36},
    };
    return c;
}

bool isLira(const QString &code) { return code == u"TRY" || code == u"YTL" || code == u"TRL"; }

// The rate of a code from the row's buying ("ALIS") or selling ("SATIS") columns.
double rateOf(const Dataset &row, const QString &prefix, const QString &code)
{
    if (code == u"TRY" || code == u"YTL")
        return 1.0;
    if (code == u"TRL")
        return 0.000001;
    const double r = number(row, prefix + QString::number(columns().value(code)).rightJustified(2, u'0'));
    return code == u"ITL" ? r / 100.0 : r;
}

// Two decimals, an exact half to the even cent.

} // namespace

bool DovizKoduGecerli2(const QString &code)
{
    return isLira(code) || columns().contains(code);
}

bool DovizKurlariGetir2(const QString &rateType, const QString &code, double &rate, const QDate &date,
                        double &buyingRate, double &usdRate, double &eurRate, bool &valid)
{
    valid = DovizKoduGecerli2(code);
    auto q = read(QStringLiteral("SELECT * FROM KURLAR WHERE KURTARIHI BETWEEN ? AND ?"),
                  {QDateTime(date, QTime(0, 0, 0)), QDateTime(date, QTime(23, 59, 59))});
    if (q->isEmpty()) {
        rate = 1;
        usdRate = 0;
        eurRate = 0;
        return false;
    }
    bool result = true;
    rate = 1;
    usdRate = 0;
    eurRate = 0;
    if (rateType == u"DEFAULT" || rateType == u"IM" || rateType == u"EX") {
        const QString prefix = rateType == u"EX" ? QStringLiteral("ALIS") : QStringLiteral("SATIS");
        if (valid)
            rate = rateOf(*q, prefix, code);
        usdRate = number(*q, prefix + QStringLiteral("01"));
        eurRate = number(*q, prefix + QStringLiteral("12"));
    }
    buyingRate = valid ? rateOf(*q, QStringLiteral("ALIS"), code) : 1.0;
    if (!valid) {
        rate = 1;
        usdRate = 0;
        eurRate = 0;
        result = false;
    }
    return result;
}

bool DovizCevir2(const QString &rateType, const QString &code, Currency &liraAmount, const QDate &date, Currency amount,
                 Currency &usdAmount, Currency &eurAmount)
{
    bool result = true;
    liraAmount = {};
    usdAmount = {};
    eurAmount = {};
    double rate = 1, buying = 0, usd = 0, eur = 0;
    bool valid = false;
    if (!DovizKurlariGetir2(rateType, code, rate, date, buying, usd, eur, valid))
        result = false;
    if (!code.isEmpty() && !isLira(code) && valid && rate == 0.0) {
        Ports::dialogs().information(QStringLiteral("Döviz kuru hatalı yada girilmemiş! Lütfen düzeltin..."));
        result = false;
    }
    liraAmount = amount.mulR2(rate);
    usdAmount = code == u"USD" ? amount.R2() : (usd > 0 ? liraAmount.divR2(usd) : Money());
    eurAmount = code == u"EUR" ? amount.R2() : (eur > 0 ? liraAmount.divR2(eur) : Money());
    return result;
}
