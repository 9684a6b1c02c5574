/*
 * Decides from the values handed in, without keeping state, which type a pre-declaration gets,
 * what speaks against its lines and invoices, and what part of an invoice line a job-order line
 * takes. The checks return flags or message texts and show nothing, so acting on them is left to
 * the caller. Amounts and quantities are computed on raw integers; share does the one rounding
 * division, and jobOrderShare chooses the quantities that go into it.
 */
#include "predeclarations/predeclrules.h"

#include "core/codecase.h"
#include "core/turkish.h"

#include <QSet>

namespace PreDeclRules {

RegimeRule regimeRule(const QString &regimeCode)
{
    const QString code = CodeUpperCase(regimeCode);
    const QChar first = code.isEmpty() ? QChar() : code.at(0);
    RegimeRule r;
    // Whole codes are tested before first characters: "9999" would otherwise fall into the '9'
    // case below and get type 1 instead of 4.
    if (code == u"9999") {
        r.typeIndex = 4;
        r.memo = QStringLiteral("İthalat edilecek malzeme Supalan/Geçici depolama yoluyla ithal edilecektir");
    } else if (code == u"TASF") {
        r.typeIndex = 5;
        r.memo = QStringLiteral("Tasfiye işlemleri için kullanılacak rejim kodudur.");
    } else if (code == u"DEVR") {
        r.typeIndex = 5;
        r.memo = QStringLiteral("Devir işlemleri için kullanılacak rejim kodudur.");
    } else if (code == u"NCTS") {
        r.typeIndex = 2;
        r.memo = QStringLiteral("Transfer için kullanılacak rejim kodudur.");
    } else if (first == u'7') {
        r.typeIndex = 0;
        r.nameFromTable = true;
    } else if (first == u'0' || first == u'4' || first == u'5' || first == u'6' || first == u'9' || code == u"8000"
               || code == u"8200") {
        r.typeIndex = 1;
        r.nameFromTable = true;
    } else if (first == u'1' || first == u'2' || first == u'3' || code == u"8100") {
        r.typeIndex = 3;
        r.nameFromTable = true;
        r.exportBanVisible = true;
    }
    // A code that meets no case, such as "8300" or the empty one, comes back with typeIndex -1 and
    // no memo.
    return r;
}

int incotermGroup(const QString &code)
{
    if (code == u"CIF" || code == u"DAP")
        return 1;
    if (code == u"FCA" || code == u"FOB" || code == u"FAZ" || code == u"EXW")
        return 2;
    if (code == u"CFR" || code == u"CPT")
        return 3;
    return 0;
}

QStringList mergeConflicts(const QStringList &codes)
{
    // The pairs in list order (earlier line first, then later line); a pair
    // of codes already listed is not repeated, so a long list of lines of
    // two invoices gives one entry instead of one per pair of lines. Only
    // the first line of each code can open a new entry.
    QStringList entries;
    // The direction counts: CIF, FOB, CIF gives both "CIF <> FOB" and "FOB <> CIF", each once.
    QSet<QString> seen, opened;
    for (int i = 0; i < codes.size(); ++i) {
        if (opened.contains(codes[i]))
            continue;
        opened.insert(codes[i]);
        const int gi = incotermGroup(codes[i]);
        for (int j = i + 1; j < codes.size(); ++j) {
            // Codes outside the three groups share group 0, so two different unknown codes do not
            // conflict, while an unknown one and CIF do.
            if (incotermGroup(codes[j]) == gi)
                continue;
            const QString entry = codes[i] + QStringLiteral(" <> ") + codes[j];
            if (!seen.contains(entry)) {
                seen.insert(entry);
                entries << entry;
            }
        }
    }
    return entries;
}

bool btbChecked(const QString &regimeCode)
{
    // An empty code gives the null character, matches no exception and is therefore checked.
    const QChar first = regimeCode.isEmpty() ? QChar() : regimeCode.at(0);
    if (first == u'1' || first == u'2' || first == u'3')
        return false;
    return !regimeCode.startsWith(QLatin1String("71"));
}

bool btbMissing(const QString &paymentType, const QString &btbFormNo)
{
    return paymentType == u"2" && btbFormNo.isEmpty();
}

bool amountsAgree(Money grossAmount, Money linesTotal)
{
    // Scale raw units make 1.00 and both ends are included: 100.00 agrees with 101.00 but not with
    // 101.0001.
    const std::int64_t d = grossAmount.raw() - linesTotal.raw();
    return d <= Money::Scale && d >= -Money::Scale;
}

QString amountFinding(const QString &invoiceNo, Money grossAmount, Money linesTotal, bool hasLines)
{
    return QStringLiteral("Fatura No: ") + invoiceNo + QStringLiteral(" -> grossAmount: ")
        + TrFormat::number(grossAmount.toDouble(), 4) + QStringLiteral(" <> Satırlar Toplam: ")
        + (hasLines ? TrFormat::number(linesTotal.toDouble(), 4) : QString());
}

QStringList windowStops(const WindowState &s)
{
    QStringList out;
    if (s.regimeCode.trimmed().isEmpty())
        out << QStringLiteral("HATA: Rejim kodu boş bırakılamaz!");
    // The embargo stops only job orders, whereas the export ban below stops both sources, each
    // with its own wording.
    if (s.jobOrders && s.embargo && s.typeIndex == 1)
        out << QStringLiteral("HATA: Ambargolu Malzeme Var! İş emrimden ön beyanname oluşturamazsınız.");
    if (s.jobOrders && s.exportBanned && s.typeIndex == 3)
        out << QStringLiteral("HATA: İhracat Yasaklı Malzeme Var! İş emrinden ön beyanname oluşturamazsınız!\r")
                + s.exportBannedList;
    if (!s.jobOrders && s.exportBanned && s.typeIndex == 3)
        out << QStringLiteral("HATA: İhracat Yasaklı Malzeme Var! Faturadan ön beyanname oluşturamazsınız!\r")
                + s.exportBannedList;
    return out;
}

Decimal4 share(Decimal4 value, Decimal4 numerator, Decimal4 denominator, int decimals)
{
    if (denominator.isZero())
        return {};
    // The step is the raw size of the last kept digit: 100 for two decimals, 1 for four.
    __int128 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // The product of two raw values can exceed 64 bits, hence the wide type. Dividing by the step
    // as well rounds only once: 100 × 1 ÷ 3 to two decimals gives 3333, and times 100 the raw
    // value 333300, which is 33.33.
    const __int128 n = __int128(value.raw()) * __int128(numerator.raw());
    const __int128 d = __int128(denominator.raw()) * step;
    return Decimal4::fromRaw(std::int64_t(divideHalfEven(n, d) * step));
}

ShareResult jobOrderShare(const ShareInput &in)
{
    ShareResult r;
    const Decimal4 zero;
    if (in.lineIprQuantity.isZero()) {
        r.quantity = in.jobQuantity.isZero() ? in.lineQuantity : in.jobQuantity;
        r.unit = in.unit;
        // Only a job quantity that differs from the line's is prorated. An equal or zero one takes
        // the line's values unchanged, so the amount is not even rounded to two decimals.
        if (in.lineQuantity != in.jobQuantity && in.jobQuantity > zero) {
            if (in.lineQuantity.isZero()) {
                r.quantityMissing = true;
                return r;
            }
            // A job quantity of 4 on a line of 10 with a base of 250.00 gives 100.00.
            r.amount = share(in.base, in.jobQuantity, in.lineQuantity, 2);
            r.gWeight = share(in.gWeight, in.jobQuantity, in.lineQuantity, 4);
            r.nWeight = share(in.nWeight, in.jobQuantity, in.lineQuantity, 4);
        } else {
            r.amount = in.base;
            r.gWeight = in.gWeight;
            r.nWeight = in.nWeight;
        }
        // Export and temporary-storage declarations keep the invoice line's
        // statistical quantity; the others take the quantity of the share.
        r.statisticalQuantity = (in.typeIndex == 3 || in.typeIndex == 4) ? in.statisticalQuantity : r.quantity;
        r.statisticalUom = in.statisticalUom;
        return r;
    }
    const Decimal4 ip = in.lineIprQuantity;
    Decimal4 q;
    // The job-order line's own IPR quantity comes first; otherwise it is derived from the plain
    // quantities.
    if (in.jobIprQuantity > zero) {
        q = in.jobIprQuantity;
    } else if (in.jobQuantity.isZero()) {
        q = ip; // no quantity of its own: the whole line
    } else if (in.lineQuantity.isZero()) {
        r.quantityMissing = true;
        return r;
    } else {
        // With 4 of 10 pieces and an IPR quantity of 25 this gives 10, and the amount below then
        // takes 10/25 of the base.
        q = share(in.jobQuantity, ip, in.lineQuantity, 4);
    }
    r.quantity = q;
    r.unit = in.iprUnit;
    r.statisticalQuantity = q;
    r.statisticalUom = in.iprUnit;
    if (q != ip && q > zero) {
        r.statisticalQuantity = ip;
        r.amount = share(in.base, q, ip, 2);
        r.gWeight = share(in.gWeight, q, ip, 4);
        r.nWeight = share(in.nWeight, q, ip, 4);
    } else {
        r.amount = in.base;
        r.gWeight = in.gWeight;
        r.nWeight = in.nWeight;
    }
    return r;
}

} // namespace PreDeclRules
