/*
 * Turns the criteria of two invoice searches into BuiltQuery values; no SQL is run here.
 * grupNumara gathers its conditions in a SqlWhere and takes text and binds from one joined result,
 * while faturaRapor appends fixed text to a date condition. grupDosyaAdi composes a file name from
 * the same memo text that grupNumara splits into numbers.
 */
#include "reports/faturasorgu.h"

#include "core/fonksiyonlar.h"
#include "core/turkish.h"

namespace FaturaSorgu {

BuiltQuery grupNumara(const GrupKriter &k)
{
    SqlWhere w;
    w.add(SqlParts::equalsAny(QStringLiteral("I.paymentGroupNumber"), SqlParts::memoLines(k.grupNolari)));
    // Null group numbers drop out too, because comparing NULL with '' is not true in SQL.
    if (k.sadeceGrupNoDolu)
        w.add(QStringLiteral("I.paymentGroupNumber <> ''"));
    if (!k.btbFormNo.trimmed().isEmpty())
        w.add(SqlCondition{QStringLiteral("I.BTBFormNo = ?"), {k.btbFormNo.trimmed()}});
    w.add(TarihAraligiSql(QStringLiteral("I.InvoiceDate"), k.baslangic, k.bitis));
    // This test on the joined table removes invoices without such a partner, although the join is
    // a LEFT JOIN.
    w.add(QStringLiteral("(P.partnerType = 'SA' OR P.partnerType = 'AL')"));
    // The null branch is needed because NULL <> 1 is not true and would drop those rows.
    w.add(QStringLiteral("((I.deleted <> 1) or (I.deleted is null))"));
    const SqlCondition c = w.joined();
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT I.InvoiceID, I.paymentGroupNumber, P.addrNo, P.addrName, I.InvoiceNo, I.InvoiceDate, "
                           "I.grossAmount, I.currency, I.paymentBankCode, I.billOfLading, I.paymentDate, I.BTBFormNo, "
                           "I.BTBFormTarihi FROM VLQ_Invoice AS I WITH(NOLOCK) "
                           "LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON P.InvoiceID = I.InvoiceID WHERE ")
        + c.sql
        + (k.siralama == 1 ? QStringLiteral(" ORDER BY I.InvoiceDate")
                           : QStringLiteral(" ORDER BY I.paymentGroupNumber, I.billOfLading, I.InvoiceNo"));
    q.binds = c.binds;
    return q;
}

QString grupDosyaAdi(const QString &memo, const QDate &today)
{
    // A memo of "12", newline, "15" gives "12"; an empty memo leaves a name that starts with "_".
    const QString first = memo.isEmpty() ? QString() : memo.split(u'\n').first().trimmed();
    return first + u'_' + TrFormat::date(today) + QStringLiteral(".xlsx");
}

BuiltQuery faturaRapor(const RaporKriter &k)
{
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT InvoiceID, InvoiceType, InvoiceNo, InvoiceDate, invGUID, messageTime, invCreator, "
                           "operationGroup, gWeight, nWeight, totAmount, grossAmount, discount, currency "
                           "FROM VLQ_Invoice AS F WITH(NOLOCK) WHERE ")
        + TarihAraligiSql(QStringLiteral("F.InvoiceDate"), k.baslangic, k.bitis);
    // Any value other than 1 or 2 adds no condition, so the type is not restricted.
    if (k.tip == 1)
        q.sql += QStringLiteral(" AND F.InvoiceType = 'IM'");
    else if (k.tip == 2)
        q.sql += QStringLiteral(" AND F.InvoiceType = 'EX'");
    return q;
}

} // namespace FaturaSorgu
