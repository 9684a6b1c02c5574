/*
 * Computes in whole numbers: a double rate becomes a decimal mantissa and scale, is multiplied
 * with the raw amount in 128 bits and is rounded once, half to even. The percentage function feeds
 * the tax functions, where nonDeductibleVat chains taxAndVat so that one tax's result enters the
 * base of the next. The receipt functions share VAT out over lines and add it up. The free
 * functions keep no state; ExpenseCounters does, and its results are read after count has been
 * called for the expense types.
 */
#include "messages/declarationmath.h"

#include "core/records/rules.h"

#include <cmath>

namespace declmath {

namespace {

// Gives 1 for n of zero or less; n may go up to 38, the last power of ten that fits in 128 bits.
__int128 pow10(int n)
{
    __int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// value × 10^-shift rounded half to even (shift may be negative).
__int128 scaleDown(__int128 value, int shift)
{
    return shift >= 0 ? divideHalfEven(value, pow10(shift)) : value * pow10(-shift);
}

// Raw amounts count ten-thousandths, so 1800 cents become raw 180000; the result must fit in 64
// bits.
Money fromCents(__int128 cents)
{
    return Money::fromRaw(std::int64_t(cents * 100));
}

// Whether two rates have the same decimal value (decimalOf), as the totals
// compare them: a finite rate other than zero has a value of its own, which
// its shortest text gives back exactly, so two such rates are the same when
// they are equal; zero, infinities and NaN all have the value zero.
bool sameRate(double a, double b)
{
    const auto own = [](double r) { return std::isfinite(r) && r != 0; };
    return own(a) && own(b) ? a == b : own(a) == own(b);
}

} // namespace

Money percentR2(Money amount, double percent)
{
    // raw is in ten-thousandths: cents = raw × mantissa × 10^-scale / 100 / 100.
    const DecimalValue d = decimalOf(percent);
    // The shift holds both divisions by 100, so rounding happens once. 100.00 at 18 %: 1000000 ×
    // 18 / 10^4 = 1800 cents, 18.00.
    return fromCents(scaleDown(__int128(amount.raw()) * d.mantissa, d.scale + 4));
}

Money shareR2(Money amount, Money part, Money whole)
{
    if (whole.isZero())
        return {};
    // The raw units of part and whole cancel out, and the extra 100 turns ten-thousandths into
    // cents: 10.00 × 3.00 / 9.00 gives 333 cents, 3.33.
    return fromCents(divideHalfEven(__int128(amount.raw()) * part.raw(), __int128(whole.raw()) * 100));
}

Money multiplyR4(Money amount, double rate)
{
    const DecimalValue d = decimalOf(rate);
    // The raw amount already has four decimals, so only the rate's own scale is taken off.
    return Money::fromRaw(std::int64_t(scaleDown(__int128(amount.raw()) * d.mantissa, d.scale)));
}

std::optional<Money> divideR4(Money amount, double rate)
{
    const DecimalValue d = decimalOf(rate);
    // Besides zero, infinities and NaN have a zero mantissa too, so they also end here and not in
    // a division by zero.
    if (d.mantissa == 0)
        return std::nullopt;
    // raw / (mantissa × 10^-scale) = raw × 10^scale / mantissa.
    __int128 numerator = amount.raw();
    __int128 denominator = d.mantissa;
    // The power of ten goes to whichever side keeps both numbers whole. 10.00 / 2.5: 100000 × 10 /
    // 25 = 40000, which is 4.0000.
    if (d.scale >= 0)
        numerator *= pow10(d.scale);
    else
        denominator *= pow10(-d.scale);
    return Money::fromRaw(std::int64_t(divideHalfEven(numerator, denominator)));
}

double round4(double value)
{
    return Money::fromDouble(value).toDouble();
}

double taxRate(const QList<DeclaredTax> &taxes, const QString &code, Money *amount)
{
    for (const DeclaredTax &t : taxes) {
        if (t.code == code) {
            if (amount)
                *amount = t.amount;
            return t.rate;
        }
    }
    // Written also when the code is not found, so the caller never reads an older amount.
    if (amount)
        *amount = Money();
    return 0;
}

TaxAndVat taxAndVat(const QList<DeclaredTax> &taxes, const QString &code, Money base, Money otherShares, double vatRate)
{
    for (const DeclaredTax &t : taxes) {
        if (t.code == code) {
            TaxAndVat r;
            r.tax = percentR2(base + otherShares, t.rate);
            // The VAT is taken on the tax already rounded to cents, not on its exact value.
            r.vat = percentR2(r.tax, vatRate);
            return r;
        }
    }
    return {};
}

NonDeductibleVat nonDeductibleVat(const QList<DeclaredTax> &taxes, Money surveillanceTL, Money documentDiffTL,
                                  bool exemptFrom39)
{
    NonDeductibleVat r;
    const double r40 = taxRate(taxes, QStringLiteral("40"));
    auto &p = r.parts;
    if (surveillanceTL > Money())
        p[0] = percentR2(surveillanceTL, r40);
    if (documentDiffTL > Money())
        p[1] = percentR2(documentDiffTL, r40);

    // The taxes that fall on an added amount: 60 on top of the others given,
    // then 93, 50, 51 and 52 on top of 60 and those.
    auto cascade = [&](Money added, Money before60, std::size_t at) {
        // With 100.00 added, 5.00 before it and "60" at 10 %, the tax is 10.50; the four codes
        // that follow are then computed on 100.00 + 15.50.
        const TaxAndVat t60 = taxAndVat(taxes, QStringLiteral("60"), added, before60, r40);
        p[at] = t60.vat;
        const Money shares = before60 + t60.tax;
        std::size_t i = at + 1;
        for (const char16_t *code : {u"93", u"50", u"51", u"52"})
            p[i++] = taxAndVat(taxes, QString::fromUtf16(code), added, shares, r40).vat;
    };

    const Money h = surveillanceTL + documentDiffTL;
    // The sum decides here, while the two parts above are tested one by one; blocks that are
    // skipped leave their places in `parts` at zero.
    if (h > Money()) {
        const TaxAndVat t10 = taxAndVat(taxes, QStringLiteral("10"), h, {}, r40);
        const TaxAndVat t59 = taxAndVat(taxes, QStringLiteral("59"), h, {}, r40);
        p[2] = t10.vat;
        p[3] = t59.vat;
        // Each cascade fills five places: 4 to 8 here, 10 to 14 for "20" and 16 to 20 for "39".
        cascade(h, t10.tax + t59.tax, 4);
    }
    Money a20;
    taxRate(taxes, QStringLiteral("20"), &a20);
    if (a20 > Money()) {
        p[9] = percentR2(a20, r40);
        cascade(a20, {}, 10);
    }
    Money a39;
    taxRate(taxes, QStringLiteral("39"), &a39);
    if (!exemptFrom39 && a39 > Money()) {
        p[15] = percentR2(a39, r40);
        cascade(a39, {}, 16);
    }
    for (const Money &part : p)
        r.total += part;
    return r;
}

void addTax(TVergiler &totals, const QString &code, const QString &name, Money base, double rate, Money value,
            const QString &paymentType)
{
    for (TVergi &v : totals) {
        // The name is not compared: a line keeps the name and rate it was first added with.
        if (v.VergiKodu == code && v.OdemeSekli == paymentType && sameRate(v.VergiOrani, rate)) {
            v.VergiMatrahi += base;
            v.Tutar += value;
            return;
        }
    }
    totals.append(TVergi{code, name, base, rate, value, paymentType});
}

QString dutyPaymentType(const QString &tipi)
{
    if (tipi.isEmpty())
        return {};
    switch (tipi.at(0).unicode()) {
    case u'C': return QStringLiteral("T");
    case u'P': return QStringLiteral("P");
    case u'S': return QStringLiteral("S");
    default: return {};
    }
}

Conversion convert(const Kur::GunKurlari &day, const QString &rateKind, const QString &currency, Money amount)
{
    Conversion c;
    Money eur;
    // The euro amount is asked for by the call but not passed on.
    c.ok = Kur::cevir(day, rateKind, currency, c.lira, amount, c.usd, eur, &c.zeroRate);
    c.noRates = !day.bulundu;
    c.badCode = !DovizKoduGecerli(currency);
    double rate = 1, buying = 1, usdRate = 0, eurRate = 0;
    bool valid = false;
    // Asked a second time only for the dollar rate; the other values filled in here are not used.
    Kur::kurlariGetir(day, rateKind, currency, rate, buying, usdRate, eurRate, valid);
    c.noDollarRate = currency != u"USD" && usdRate <= 0;
    return c;
}

QList<ReceiptLineVat> receiptVatAmounts(const QList<ReceiptLine> &lines)
{
    Money pool, base;
    for (const ReceiptLine &l : lines)
        (l.vatLine ? pool : base) += l.amount;
    // Both totals must be above zero, which also keeps shareR2 from a zero or negative whole.
    const bool share = pool > Money() && base > Money();
    QList<ReceiptLineVat> out;
    Money left = pool;
    for (const ReceiptLine &l : lines) {
        if (l.vatLine)
            continue;
        ReceiptLineVat v;
        v.vat = l.vat;
        if (share) {
            const Money s = shareR2(l.amount, pool, base);
            v.vat += s;
            left -= s;
        }
        v.gross = l.amount + v.vat;
        out.append(v);
    }
    // Expense lines of 10.00 three times with a pool of 1.00 get 0.33 each; the last 0.01 makes
    // the third line's VAT 0.34 while its gross stays 10.33. When nothing was shared, the whole
    // pool lands here.
    if (!left.isZero() && !out.isEmpty())
        out.last().vat += left;
    return out;
}

ReceiptTotals receiptTotals(const QList<ReceiptLine> &lines)
{
    ReceiptTotals t;
    for (const ReceiptLine &l : lines) {
        t.vat += l.vat;
        (l.vatLine ? t.vat : t.withoutVat) += l.amount;
    }
    t.total = t.withoutVat + t.vat;
    return t;
}

std::optional<QString> vendorDocNo(int eInvoiceType, const QString &series, const QDate &date, int number)
{
    if (eInvoiceType == 0)
        return series + u'-' + QString::number(number);
    if (eInvoiceType == 1 || eInvoiceType == 2)
        return NoBirlestir(series, date.year(), number);
    return std::nullopt;
}

void ExpenseCounters::count(const QString &t)
{
    // The place of a list is the index in m_special and must match the order of the codes in
    // specialTrans. The texts are compared exactly, so each spelling needs its own entry.
    static const QStringList special[] = {{QStringLiteral("ÖZ-1")},
                                          {QStringLiteral("ÖZ-2")},
                                          {QStringLiteral("ÖZ-3")},
                                          {QStringLiteral("ÖZ-4"), QStringLiteral("ÖZ-4.1"), QStringLiteral("ÖZ-4.2"),
                                           QStringLiteral("ÖZ4.1"), QStringLiteral("ÖZ4.2")},
                                          {QStringLiteral("ÖZ-5")},
                                          {QStringLiteral("ÖZ-6")}};
    for (std::size_t i = 0; i < m_special.size(); ++i)
        if (special[i].contains(t))
            ++m_special[i];
    if (t == u"İTH-11" || t == u"ITH-11")
        ++m_ith11;
    if (t == u"G25")
        m_g25 = true;
    if (t == u"G2" || t == u"G20")
        m_g2 = true;
    if (t == u"İHR-5" || t == u"IHR-5")
        m_ihr5 = true;
}

QString ExpenseCounters::specialTrans(bool exportDeclaration) const
{
    const QString codes[] = {QStringLiteral("OZ1"), QStringLiteral("OZ2"), QStringLiteral("OZ3"),
                             exportDeclaration ? QStringLiteral("OZ4.2") : QStringLiteral("OZ4.1"),
                             QStringLiteral("OZ5"), QStringLiteral("OZ6")};
    QString out;
    // Kinds with no count are left out. Two "ÖZ-1" and one "ÖZ-4.1" give "OZ1,2;OZ4.2,1" for an
    // export: the flag, not the counted text, decides the ending.
    for (std::size_t i = 0; i < m_special.size(); ++i) {
        if (m_special[i] <= 0)
            continue;
        if (!out.isEmpty())
            out += u';';
        out += codes[i] + u',' + QString::number(m_special[i]);
    }
    return out;
}

} // namespace declmath
