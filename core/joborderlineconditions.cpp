/*
 * Turns each of the four value lists into an equalsAny term on its column and has SqlWhere join
 * them into one condition.
 */
#include "core/joborderlineconditions.h"

using namespace SqlParts;

SqlCondition JobOrderLineConditions::condition() const
{
    SqlWhere w;
    w.add(equalsAny(QStringLiteral("I.billOfLading"), billOfLading));
    w.add(equalsAny(QStringLiteral("JL.cpcCode"), regimes));
    w.add(equalsAny(QStringLiteral("P.addrNo"), addresses));
    w.add(equalsAny(QStringLiteral("I.InvoiceNo"), invoiceNos));
    return w.joined();
}
