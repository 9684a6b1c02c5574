#pragma once
// The distribution arithmetic of the invoice tools: the FOB difference and
// the header weights spread over an invoice's lines, and a freight or
// insurance document spread over several invoices. Every value is a
// four-decimal Money and every share is computed exactly (a × b ÷ c on the
// decimal digits, rounded half to even), so totals always add up to the
// amount distributed and equal amounts compare equal.

#include "core/money.h"

#include <QList>
#include <QString>

namespace Distribution {

// a × b ÷ c rounded half to even to cents (R2) or to four decimals; 0 when c is 0.
Money prorateR2(Money a, Money b, Money c);
Money prorate4(Money a, Money b, Money c);
// a × factor to four decimals, half to even, the factor taken by its
// shortest decimal form (a quantity times a basket weight).
Money times4(Money a, double factor);
Money sum(const QList<Money> &values);

enum class Outcome {
    Done,      // the new values are in the result
    NotNeeded, // nothing to distribute; the caller shows NoNeedText
    Refused    // error holds the reason; nothing may change
};

inline const QString NoNeedText = QStringLiteral("Herhangi bir dağıtım yapılmasına gerek yoktur !");

// The difference between the invoice's FOB total (grossAmount) and the sum
// of its line amounts spread over the lines in proportion to them: each line
// gets its amount × difference ÷ sum in cents, the last line also what the
// rounding left, so that the lines add up to the FOB total. Not needed
// unless the FOB total exceeds the sum by more than 0.99. Lines that add up
// to 0 are refused.
struct FobResult {
    Outcome outcome = Outcome::NotNeeded;
    QList<Money> amounts;   // the new line amounts
    QList<Money> increments;
    Money remainder;        // what the last line got on top of its increment
    QString error;
};
FobResult fob(const QList<Money> &lineAmounts, Money grossAmount);

// The header's gross and net weight spread over the lines by their share of
// the FOB total (amount ÷ grossAmount), to four decimals; a positive
// remainder of either sum goes to the last line, a negative one stays. Not
// needed when both sums already agree with the header in cents. A FOB total
// of 0 is refused.
struct WeightResult {
    Outcome outcome = Outcome::NotNeeded;
    QList<Money> gross, net;
    QString error;
};
WeightResult weights(const QList<Money> &lineAmounts, const QList<Money> &lineGross, const QList<Money> &lineNet,
                     Money headerGross, Money headerNet, Money grossAmount);

// An amount spread over bases (the invoices' values or gross weights): every
// share but the last is amount × base ÷ total in cents, the last takes the
// amount minus the shares before it. A total of 0 is refused with
// zeroTotalText.
struct ShareResult {
    Outcome outcome = Outcome::Refused;
    QList<Money> shares;
    QString error;
};
ShareResult shares(Money amount, const QList<Money> &bases, const QString &zeroTotalText);

} // namespace Distribution
