#pragma once
// The rules of a new pre-declaration that need no database: the type a
// regime code gives, the incoterm groups and which lines may share one
// pre-declaration, the BTB form rule, the amount tolerance of an invoice,
// the window's own stops, and the share of an invoice line that a job-order
// line takes (the proration).

#include "core/money.h"

#include <QString>
#include <QStringList>

// Quantities and weights are kept like amounts: four decimal places.
using Decimal4 = Money;

namespace PreDeclRules {

// What leaving the regime-code box does: the memo lines, the type index
// (-1 leaves the type as it is), whether the memo names the code from the
// regime table, and whether the export-ban label is shown.
struct RegimeRule {
    int typeIndex = -1;
    QString memo;
    bool nameFromTable = false;
    bool exportBanVisible = false;
};
// The code is taken in Turkish upper case, as typing makes it.
RegimeRule regimeRule(const QString &regimeCode);

// Incoterm groups: 1 CIF, DAP; 2 FCA, FOB, FAZ, EXW; 3 CFR, CPT; 0 any other
// code, the empty one included. Codes are compared exactly as stored.
int incotermGroup(const QString &code);
// "A <> B" for every pair of lines (in list order, the earlier line's code
// first) whose groups differ; an entry that is already listed is not
// repeated.
QStringList mergeConflicts(const QStringList &incotermCodesInListOrder);

// Whether the BTB form numbers are checked for the regime code: not for
// codes beginning "1", "2", "3" or "71".
bool btbChecked(const QString &regimeCode);
// An invoice of payment type "2" needs its BTB form number.
bool btbMissing(const QString &paymentType, const QString &btbFormNo);

// The invoice's gross amount and the sum of its lines may differ by 1.00 at most.
bool amountsAgree(Money grossAmount, Money linesTotal);
// "Fatura No: ... -> grossAmount: ... <> Satırlar Toplam: ..."; an invoice
// without lines shows an empty sum.
QString amountFinding(const QString &invoiceNo, Money grossAmount, Money linesTotal, bool hasLines);

// The first checks of "Tamam", all evaluated; each stop's message in order.
struct WindowState {
    bool jobOrders = false;
    QString regimeCode;
    int typeIndex = 0;
    bool embargo = false;       // l_ambargo
    bool exportBanned = false;  // IhracatYasakli
    QString exportBannedList;   // IhracatYasaklilar
};
QStringList windowStops(const WindowState &s);

// value × numerator ÷ denominator, rounded to the decimals (2 or 4) with
// exact halves to the even digit; 0 when the denominator is 0.
Decimal4 share(Decimal4 value, Decimal4 numerator, Decimal4 denominator, int decimals);

// The job-order line's share of its invoice line.
struct ShareInput {
    Decimal4 jobQuantity;     // JQ: the job-order line's quantity
    Decimal4 jobIprQuantity;  // the job-order line's IPRQUANTITY
    Decimal4 lineQuantity;    // IQ: the invoice line's quantity
    Decimal4 lineIprQuantity; // IP: the invoice line's IPRQUANTITY (0: none)
    Money base;               // amountCIF for export invoices, else amount
    Decimal4 gWeight, nWeight, statisticalQuantity;
    QString unit, iprUnit, statisticalUom;
    int typeIndex = 0;
};
struct ShareResult {
    Decimal4 quantity, statisticalQuantity, gWeight, nWeight;
    Money amount;
    QString unit, statisticalUom;
    // The share cannot be computed: the invoice line has an inward-processing
    // quantity but no quantity to divide it by.
    bool quantityMissing = false;
};
ShareResult jobOrderShare(const ShareInput &in);

} // namespace PreDeclRules
