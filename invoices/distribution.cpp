/*
 * Spreads amounts and weights over entries with integer arithmetic on Money's raw value, which
 * counts units of 10^-4. The spreading functions total their inputs with sum, take shares from
 * prorateR2 or prorate4 and put what rounding leaves on the last entry, which weights does only
 * for a positive remainder. They share no state, and a caller has to look at the outcome before it
 * uses the lists.
 */
#include "invoices/distribution.h"

namespace Distribution {

Money prorateR2(Money a, Money b, Money c)
{
    if (c.isZero())
        return {};
    // a·b is in 10^-8; cents are 10^-2: divide by c (10^-4) and by 100.
    const __int128 cents = divideHalfEven(__int128(a.raw()) * b.raw(), __int128(c.raw()) * 100);
    // One cent is 100 raw units. For 10.00 × 1.00 ÷ 30.00 the division is 10^9 ÷ (3·10^7), which
    // rounds to 33 cents and returns raw 3300.
    return Money::fromRaw(std::int64_t(cents * 100));
}

Money prorate4(Money a, Money b, Money c)
{
    if (c.isZero())
        return {};
    return Money::fromRaw(std::int64_t(divideHalfEven(__int128(a.raw()) * b.raw(), c.raw())));
}

Money times4(Money a, double factor)
{
    const DecimalValue d = decimalOf(factor);
    __int128 v = __int128(a.raw()) * d.mantissa;
    // The factor is mantissa ÷ 10^scale: 25 with scale 2 stands for 0.25. Only this branch can
    // round; a negative scale just appends zeros.
    if (d.scale >= 0) {
        __int128 p = 1;
        for (int i = 0; i < d.scale; ++i)
            p *= 10;
        v = divideHalfEven(v, p);
    } else {
        for (int i = 0; i < -d.scale; ++i)
            v *= 10;
    }
    return Money::fromRaw(std::int64_t(v));
}

Money sum(const QList<Money> &values)
{
    Money s;
    for (const Money &m : values)
        s += m;
    return s;
}

FobResult fob(const QList<Money> &lineAmounts, Money grossAmount)
{
    FobResult r;
    const Money lines = sum(lineAmounts);
    // A total below the line sum ends here too, so only positive differences are spread below.
    if (grossAmount - lines <= Money::fromCents(99))
        return r;
    if (lines.isZero()) {
        r.outcome = Outcome::Refused;
        r.error = QStringLiteral("HATA: Fatura kalemlerinin tutar toplamı sıfır olduğundan dağıtım oranı hesaplanamaz!");
        return r;
    }
    // Spread over the lines themselves: they add up to the FOB total even
    // where the goods amount of the header differs from their sum.
    const Money difference = grossAmount - lines;
    Money left = difference;
    r.amounts.reserve(lineAmounts.size());
    for (const Money &amount : lineAmounts) {
        const Money inc = prorateR2(amount, difference, lines);
        r.increments << inc;
        r.amounts << amount + inc;
        left -= inc;
    }
    // Three lines of 10.00 with a total of 31.00 get 0.33 each; left is 0.01, so the last amount
    // becomes 10.34 while its increment stays 0.33.
    if (!left.isZero() && !r.amounts.isEmpty()) {
        r.amounts.last() += left;
        r.remainder = left;
    }
    r.outcome = Outcome::Done;
    return r;
}

WeightResult weights(const QList<Money> &lineAmounts, const QList<Money> &lineGross, const QList<Money> &lineNet,
                     Money headerGross, Money headerNet, Money grossAmount)
{
    WeightResult r;
    if (sum(lineGross).R2() == headerGross.R2() && sum(lineNet).R2() == headerNet.R2())
        return r;
    if (grossAmount.isZero()) {
        r.outcome = Outcome::Refused;
        r.error = QStringLiteral("HATA: Fatura toplam tutarı (FOB) sıfır olduğundan ağırlık oranı hesaplanamaz!");
        return r;
    }
    for (const Money &amount : lineAmounts) {
        r.gross << prorate4(headerGross, amount, grossAmount);
        r.net << prorate4(headerNet, amount, grossAmount);
    }
    if (!r.gross.isEmpty()) {
        // The divisor was the FOB total, so this holds more than rounding when the amounts add up
        // to less.
        const Money g = headerGross - sum(r.gross);
        if (g > Money())
            r.gross.last() += g;
        const Money n = headerNet - sum(r.net);
        if (n > Money())
            r.net.last() += n;
    }
    r.outcome = Outcome::Done;
    return r;
}

ShareResult shares(Money amount, const QList<Money> &bases, const QString &zeroTotalText)
{
    ShareResult r;
    const Money total = sum(bases);
    if (bases.isEmpty() || total.isZero()) {
        r.error = zeroTotalText;
        return r;
    }
    Money given;
    for (int i = 0; i < bases.size(); ++i) {
        // 100.00 over three equal bases gives 33.33, 33.33 and, by subtraction, 33.34.
        const Money share = i + 1 == bases.size() ? amount - given : prorateR2(amount, bases.at(i), total);
        r.shares << share;
        given += share;
    }
    r.outcome = Outcome::Done;
    return r;
}

} // namespace Distribution
