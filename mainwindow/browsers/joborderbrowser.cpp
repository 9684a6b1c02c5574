/*
 * Turns the criteria of the job-order browser into parameterised SQL and into refusals for the
 * user. Both statements share jobOrderWhere, so the lines fetched belong to the job orders that
 * the main list is filtered to. Each filled memo becomes a subselect on JobOrderID, built by
 * candidate over the join that holds the memo's column. The builders do not check their input:
 * validate has to run first and its refusal has to stop the query. checkInvoiceNumbers works apart
 * from the SQL, on invoice numbers already listed.
 */
#include "mainwindow/browsers/joborderbrowser.h"

#include "core/fonksiyonlar.h"

using namespace SqlParts;

// True also when the number is empty but the range is switched off. The callers read it as "do not
// filter by date", not as "a number was typed", which is why jobOrderWhere tests the number again.
bool JobOrderCriteria::IsEmriDoluKriterVar() const
{
    return !jobOrderNo.trimmed().isEmpty() || rangeOff;
}

bool JobOrderCriteria::allMemosEmpty() const
{
    // Pointers spare copying eight strings. A memo of nothing but blanks or line breaks counts as
    // empty, and a new memo field has to be added here, or validate would refuse a query that uses
    // it alone.
    for (const QString *m : {&billOfLading, &regimes, &addresses, &invoiceNos, &surveillance, &itemNos, &iprLines,
                             &tariffs}) {
        if (!m->trimmed().isEmpty())
            return false;
    }
    return true;
}

JobOrderLineConditions JobOrderLineConditions::from(const JobOrderCriteria &c)
{
    // Filled by position, so the order must match the fields of JobOrderLineConditions. The other
    // four memos are not passed on: they narrow the job orders, not the lines shown within them.
    return {memoLines(c.billOfLading), memoLines(c.regimes), memoLines(c.addresses), memoLines(c.invoiceNos)};
}

namespace JobOrderBrowser {

const QString MsgNoCriterion =
    QStringLiteral("HATA: Tarih aralığı devre dışı bırakıldığında en az bir adet kriter girilmesi zorunludur!");
const QString MsgNoRights = QStringLiteral("HATA: Bu işlemi yapabilmek için yönetici yetkisine sahip olmalısınız.");
const QString MsgInvoiceMemoEmpty =
    QStringLiteral("HATA: Fatura no sorgulama kutucuğu boş! listede olmayan faturalar sorgulanamaz.");
const QString MsgNoJobOrderListed = QStringLiteral("HATA: Listede sorgulanmış iş emri kaydı yok!");
const QString MsgAllInvoicesListed = QStringLiteral("Tüm fatura no'lar listede mevcut");

std::optional<QueryRefusal> validate(const JobOrderCriteria &c)
{
    // Without dates, number and memos the query would have nothing to narrow it but the direction
    // and the deleted flag.
    if (c.rangeOff && c.jobOrderNo.trimmed().isEmpty() && c.allMemosEmpty())
        return QueryRefusal{MsgNoCriterion, QueryRefusal::RangeSwitch};
    // The dates are compared only when they are going to be used. Equal dates pass and give a
    // range of one day.
    if (!c.IsEmriDoluKriterVar() && c.end < c.start)
        return QueryRefusal{InvoiceBrowser::MsgStartAfterEnd, QueryRefusal::StartDate};
    return std::nullopt;
}

namespace {

const QString JoinA = QStringLiteral(
    "VLQ_JobOrderLine AS JOL WITH(NOLOCK) LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JOL.JobOrderID "
    "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON JOL.invGUID = I.invGUID");
// Enough for columns stored on the job-order line itself, which need no invoice.
const QString JoinB = QStringLiteral(
    "VLQ_JobOrderLine AS JOL WITH(NOLOCK) LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JOL.JobOrderID");
// Built from JoinA, so it must stay below it: constants of one source file are initialised from
// top to bottom.
const QString JoinC = JoinA + QStringLiteral(" LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON I.InvoiceID = P.InvoiceID");
const QString JoinD = JoinA + QStringLiteral(
    " LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID AND JOL.line_No = IL.line_No");
// Only rows with all four present can carry a job order and a tariff code, so
// the chain of outer joins reads as inner joins.
const QString JoinE = QStringLiteral(
    "VLQ_JobOrderLine AS JOL WITH(NOLOCK) INNER JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JOL.JobOrderID "
    "INNER JOIN VLQ_Invoice AS I WITH(NOLOCK) ON JOL.invGUID = I.invGUID "
    "INNER JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID AND JOL.line_No = IL.line_No");

// The column chosen for sorting is also the one the date range filters on, so both must come from
// here. Any sort value but ByJobOrderDate gives messageTime. The prefix is "J." inside the joins
// and empty where VLQ_JobOrder stands alone.
QString dateColumn(const JobOrderCriteria &c, const QString &prefix)
{
    return prefix + (c.sort == JobOrderCriteria::ByJobOrderDate ? QStringLiteral("JobOrderDate")
                                                                : QStringLiteral("messageTime"));
}

// Repeats the outer restriction inside a memo's subselect, so that the subselect does not collect
// job orders the outer statement would reject anyway.
SqlCondition jobOrderFilter(const JobOrderCriteria &c)
{
    if (c.IsEmriDoluKriterVar())
        return contains(QStringLiteral("J.HVTJobOrderID"), c.jobOrderNo.trimmed());
    return dateRange(dateColumn(c, QStringLiteral("J.")), c.start, c.end);
}

// Since each memo gets its own subselect, one line of a job order may satisfy the regime memo and
// another line the item memo. A job order without lines is found by no memo, as the joins start
// from the lines.
SqlCondition candidate(const JobOrderCriteria &c, const QString &join, const SqlCondition &lineCondition,
                       const QString &extra = {})
{
    SqlWhere w;
    w.add(jobOrderFilter(c));
    if (!extra.isEmpty())
        w.add(extra);
    w.add(lineCondition);
    const SqlCondition j = w.joined();
    return {QStringLiteral("JobOrderID IN (SELECT DISTINCT J.JobOrderID FROM ") + join + QStringLiteral(" WHERE ")
                + j.sql + u')',
            j.binds};
}

QStringList transformed(const QStringList &lines, QString (*f)(const QString &))
{
    QStringList out;
    for (const QString &l : lines)
        out << f(l);
    return out;
}

// Dots are taken out first so that a code typed with or without them ends in the same dotted form,
// the one compared with IPRLine.
QString iprLineForm(const QString &line)
{
    return SatirKoduFormatla(NoktalariSil(line));
}

// Column names carry no alias here, because the text is used both directly by mainQuery and inside
// the subselect of lineQuery. In both places VLQ_JobOrder is the table they resolve to.
SqlCondition jobOrderWhere(const JobOrderCriteria &c)
{
    SqlWhere w;
    if (!c.IsEmriDoluKriterVar())
        w.add(dateRange(dateColumn(c, {}), c.start, c.end));
    // Zero means import; any other value is treated as export, as in addressCaption.
    w.add(c.imEx == 0 ? QStringLiteral("processType = 'IM'") : QStringLiteral("processType = 'EX'"));
    if (!c.jobOrderNo.trimmed().isEmpty())
        w.add(contains(QStringLiteral("HVTJobOrderID"), c.jobOrderNo.trimmed()));

    auto memo = [&](const QString &text, const QString &join, const QString &column,
                    QString (*f)(const QString &) = nullptr, const QString &extra = {}) {
        // An empty memo adds no condition at all, so it leaves the result unrestricted instead of
        // matching nothing.
        QStringList lines = memoLines(text);
        if (lines.isEmpty())
            return;
        // Typed lines are brought to the stored form before they are bound, since the column
        // itself is left unconverted.
        if (f)
            lines = transformed(lines, f);
        w.add(candidate(c, join, equalsAny(column, lines), extra));
    };
    memo(c.billOfLading, JoinA, QStringLiteral("I.billOfLading"));
    memo(c.regimes, JoinB, QStringLiteral("JOL.cpcCode"));
    // The partner type restricts the match to one side, so the same address code on another
    // partner of the invoice does not count.
    memo(c.addresses, JoinC, QStringLiteral("P.addrNo"), nullptr,
         c.imEx == 0 ? QStringLiteral("P.partnerType = 'SA'") : QStringLiteral("P.partnerType = 'AL'"));
    memo(c.invoiceNos, JoinA, QStringLiteral("I.InvoiceNo"));
    memo(c.surveillance, JoinB, QStringLiteral("JOL.surveillanceCertNo"));
    memo(c.itemNos, JoinD, QStringLiteral("IL.itemNo"));
    memo(c.iprLines, JoinB, QStringLiteral("JOL.IPRLine"), &iprLineForm);
    memo(c.tariffs, JoinE, QStringLiteral("IL.hsCode"), &NoktalariSil);
    // The null test is needed: in SQL null <> 1 is not true, so rows whose flag was never set
    // would vanish.
    if (!c.showDeleted)
        w.add(QStringLiteral("((deleted <> 1) or (deleted is null))"));
    return w.joined();
}

} // namespace

BuiltQuery mainQuery(const JobOrderCriteria &c)
{
    const SqlCondition w = jobOrderWhere(c);
    return {QStringLiteral("SELECT * FROM VLQ_JobOrder WITH(NOLOCK) WHERE ") + w.sql + QStringLiteral(" ORDER BY ")
                + dateColumn(c, {}) + QStringLiteral(" DESC"),
            w.binds};
}

BuiltQuery lineQuery(const JobOrderCriteria &c)
{
    const SqlCondition w = jobOrderWhere(c);
    SqlWhere lw;
    // The binds of the subselect are added first because its placeholders stand first in the text;
    // they are matched by position.
    lw.add(SqlCondition{QStringLiteral("JL.JobOrderID IN (SELECT JobOrderID FROM VLQ_JobOrder WITH(NOLOCK) WHERE ")
                            + w.sql + u')',
                        w.binds});
    lw.add(JobOrderLineConditions::from(c).condition());
    // Deleted lines stay out even when showDeleted lets deleted job orders in.
    lw.add(QStringLiteral("(JL.deleted <> 1 or JL.deleted is null)"));
    lw.add(QStringLiteral("(JL.RedreseIleCikarildi <> 1 or JL.RedreseIleCikarildi is null)"));
    const SqlCondition l = lw.joined();
    // An invoice with several partners repeats each of its lines in the join, and DISTINCT folds
    // them again. It also requires the sort column to be among the selected ones, which JL.*
    // ensures.
    return {QStringLiteral("SELECT DISTINCT JL.* FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                           "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JL.invGUID "
                           "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID AND IL.line_No = JL.line_No "
                           "LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON I.InvoiceID = P.InvoiceID WHERE ")
                + l.sql + QStringLiteral(" ORDER BY JL.JobOrderID"),
            l.binds};
}

QString addressCaption(int imEx)
{
    return imEx == 0 ? QStringLiteral("Satıcı HVT Adres Kodu") : QStringLiteral("Alıcı HVT Adres Kodu");
}

// Only an empty memo or an empty list is a refusal; missing numbers are a normal report. With A1
// and A2 typed and A1 listed, the message names A2. The comparison is exact, including upper and
// lower case.
InvoiceCheck checkInvoiceNumbers(const QString &memo, int listedJobOrders, const QSet<QString> &listed)
{
    if (memo.trimmed().isEmpty())
        return {true, MsgInvoiceMemoEmpty};
    if (listedJobOrders == 0)
        return {true, MsgNoJobOrderListed};
    QStringList missing;
    for (const QString &no : memoLines(memo)) {
        if (!listed.contains(no))
            missing << no;
    }
    if (missing.isEmpty())
        return {false, MsgAllInvoicesListed};
    return {false, QStringLiteral("Listede bulunamayan fatura no'lar:") + u'\n' + missing.join(u'\n')};
}

} // namespace JobOrderBrowser
