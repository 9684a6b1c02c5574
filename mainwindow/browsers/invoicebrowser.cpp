/*
 * Turns the criteria of the invoice search into SQL text with its bind values, and checks the date
 * range beforehand. Both the invoice list and the line list are built on invoiceWhere(), so they
 * select the same invoices. Criteria on lines become subqueries over VLQ_InvoiceLine that yield
 * invoice ids. The builders do not call validate() themselves.
 */
#include "mainwindow/browsers/invoicebrowser.h"

#include "core/fonksiyonlar.h"
#include "core/records/rules.h"

using namespace SqlParts;

// Only these five fields count as key criteria. Item numbers, tariffs, bills of lading and the
// other memo fields leave the date range in force. Text made of blanks counts as empty.
bool InvoiceCriteria::FaturaDoluKriterVar() const
{
    return !guid.trimmed().isEmpty() || !erpNo.trimmed().isEmpty() || !memoLines(invoiceNos).isEmpty()
        || !deliveryNote.trimmed().isEmpty() || !memoLines(vins).isEmpty();
}

namespace InvoiceBrowser {

const QString MsgRangeTooLong = QStringLiteral(
    "HATA: Sorgulama tarih aralığınız maksimum 31 gün olabilir! Lütfen tarih aralığını gözden geçiriniz.");
const QString MsgStartAfterEnd =
    QStringLiteral("HATA: Başlangıç tarihi bitiş tarihinden büyük olamaz! Lütfen düzeltiniz.");

std::optional<QueryRefusal> validate(const InvoiceCriteria &c)
{
    if (c.FaturaDoluKriterVar())
        return std::nullopt;
    // The day difference is compared, so 1 January to 1 February (31) passes and 1 January to 2
    // February (32) is refused. A reversed range gives a negative number and falls through to the
    // next check.
    if (c.start.daysTo(c.end) > 31)
        return QueryRefusal{MsgRangeTooLong, QueryRefusal::None};
    if (c.end < c.start)
        return QueryRefusal{MsgStartAfterEnd, QueryRefusal::StartDate};
    return std::nullopt;
}

namespace {

// The sort choice also picks the date that is filtered: arrival uses the message time, while
// sorting by number or by date uses the invoice date.
SqlCondition dateCondition(const InvoiceCriteria &c)
{
    const QString column = c.sort == InvoiceCriteria::ByArrival ? QStringLiteral("I.messageTime")
                                                                : QStringLiteral("I.InvoiceDate");
    return dateRange(column, c.start, c.end);
}

// Step 5: the key conditions of the candidate queries.
SqlWhere keyConditions(const InvoiceCriteria &c)
{
    SqlWhere w;
    if (!c.guid.trimmed().isEmpty())
        w.add(startsWith(QStringLiteral("I.invGUID"), c.guid));
    if (!c.erpNo.trimmed().isEmpty())
        w.add(startsWith(QStringLiteral("I.INVOICEREFERENCEERP"), c.erpNo));
    w.add(startsWithAny(QStringLiteral("I.InvoiceNo"), memoLines(c.invoiceNos)));
    return w;
}

SqlCondition candidate(const SqlWhere &where)
{
    const SqlCondition w = where.joined();
    return {QStringLiteral("I.InvoiceID IN (SELECT DISTINCT I.InvoiceID FROM VLQ_InvoiceLine AS IL WITH(NOLOCK) "
                           "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID WHERE ")
                + w.sql + u')',
            w.binds};
}

// The WHERE of the invoice list, shared by the list and its lines.
SqlCondition invoiceWhere(const InvoiceCriteria &c)
{
    // With a key criterion the date range is left out entirely, so an invoice of any date can be
    // found.
    const bool key = c.FaturaDoluKriterVar();
    SqlWhere w;
    if (!key)
        w.add(dateCondition(c));
    w.add(c.imEx == 0 ? QStringLiteral("I.InvoiceType = 'IM'") : QStringLiteral("I.InvoiceType = 'EX'"));
    if (!c.guid.trimmed().isEmpty())
        w.add(startsWith(QStringLiteral("I.invGUID"), c.guid));
    if (!c.erpNo.trimmed().isEmpty())
        w.add(startsWith(QStringLiteral("I.INVOICEREFERENCEERP"), c.erpNo));

    // a. VIN numbers, with the key conditions.
    const QStringList vins = memoLines(c.vins);
    if (!vins.isEmpty()) {
        SqlWhere cw;
        cw.add(equalsAny(QStringLiteral("IL.VINNUMBER"), vins));
        const SqlCondition k = keyConditions(c).joined();
        cw.add(k);
        w.add(candidate(cw));
    }
    // b. Item numbers and the parts of the master data with the typed tariffs.
    const QStringList items = memoLines(c.itemNos);
    const QStringList tariffs = memoLines(c.mdTariffs);
    if (!items.isEmpty() || !tariffs.isEmpty()) {
        SqlWhere cw;
        QStringList parts;
        QVariantList binds;
        // Item numbers and tariffs widen each other: a line matches if it has a typed item number
        // or its part carries a typed tariff. The binds are appended in the same order as the SQL
        // parts because the placeholders are positional.
        if (!items.isEmpty()) {
            const SqlCondition e = equalsAny(QStringLiteral("IL.itemNo"), items);
            parts << e.sql;
            binds << e.binds;
        }
        if (!tariffs.isEmpty()) {
            QStringList formatted;
            // The typed codes are brought into one format before the comparison with GTIP, whether
            // or not they were typed with dots.
            for (const QString &t : tariffs)
                formatted << GtipFormatla(NoktalariSil(t));
            const SqlCondition g = equalsAny(QStringLiteral("GTIP"), formatted);
            parts << QStringLiteral("IL.itemNo IN (SELECT DISTINCT PARCAKODU FROM VLQ_MasterData WITH(NOLOCK) WHERE ")
                    + g.sql + u')';
            binds << g.binds;
        }
        cw.add(SqlCondition{u'(' + parts.join(QStringLiteral(" OR ")) + u')', binds});
        // Repeats the outer restriction inside the subquery, by key or by date, so its binds occur
        // a second time in the list.
        cw.add(key ? keyConditions(c).joined() : dateCondition(c));
        w.add(candidate(cw));
    }
    // c. Delivery note, alone.
    if (!c.deliveryNote.trimmed().isEmpty()) {
        SqlWhere cw;
        cw.add(SqlCondition{QStringLiteral("IL.delNoteNo = ?"), {c.deliveryNote}});
        w.add(candidate(cw));
    }
    if (c.atrCopyOnly)
        w.add(QStringLiteral("(ATRDURUMU = 1)"));
    w.add(startsWithAny(QStringLiteral("I.InvoiceNo"), memoLines(c.invoiceNos)));
    w.add(equalsAny(QStringLiteral("I.billOfLading"), memoLines(c.billOfLading)));
    w.add(startsWithAny(QStringLiteral("I.BTBFormNo"), memoLines(c.btbForms)));
    w.add(startsWithAny(QStringLiteral("I.pBFtpsApprovalId"), memoLines(c.tpsApprovals)));
    w.add(startsWithAny(QStringLiteral("I.paymentGroupNumber"), memoLines(c.paymentGroups)));
    // The null test is needed because in SQL a null compared with <> 1 is not true, and such
    // invoices would vanish from the list.
    if (!c.showDeleted)
        w.add(QStringLiteral("((I.deleted <> 1) or (I.deleted is null))"));
    return w.joined();
}

} // namespace

BuiltQuery mainQuery(const InvoiceCriteria &c)
{
    const SqlCondition w = invoiceWhere(c);
    QString order;
    switch (c.sort) {
    case InvoiceCriteria::ByInvoiceNo: order = QStringLiteral(" ORDER BY I.InvoiceNo DESC"); break;
    case InvoiceCriteria::ByInvoiceDate: order = QStringLiteral(" ORDER BY I.InvoiceDate DESC"); break;
    default: order = QStringLiteral(" ORDER BY I.messageTime DESC"); break;
    }
    return {QStringLiteral("SELECT I.* FROM VLQ_Invoice AS I WITH(NOLOCK) WHERE ") + w.sql + order, w.binds};
}

// Uses the invoice condition as a subquery without the list's ORDER BY, which SQL Server does not
// accept there. Deleted lines stay out even when showDeleted lets deleted invoices in.
BuiltQuery lineQuery(const InvoiceCriteria &c)
{
    const SqlCondition w = invoiceWhere(c);
    return {QStringLiteral("SELECT * FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceID IN "
                           "(SELECT I.InvoiceID FROM VLQ_Invoice AS I WITH(NOLOCK) WHERE ")
                + w.sql + QStringLiteral(") AND ((deleted <> 1) or (deleted is null)) ORDER BY InvoiceID"),
            w.binds};
}

} // namespace InvoiceBrowser
