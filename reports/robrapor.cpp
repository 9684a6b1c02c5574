/*
 * Builds the SQL of two reports over the same regime-specific table and supplies their calculated
 * columns. genel and secili collect conditions in a SqlWhere, join them, and return the text with
 * its binds; ids go into the text as integers, while regime codes are bound. Both select the same
 * reference columns, so the provider from hesaplananlar can serve either result and checks which
 * fields are present.
 */
#include "reports/robrapor.h"

#include "core/fonksiyonlar.h"
#include "reports/reportcalc.h"

namespace RobRapor {

namespace {
// The NULL half is needed because NULL <> 1 is not true in SQL. It also keeps rows for which a
// LEFT JOIN found no partner: a line without a regime-specific row has ROB.deleted NULL and stays
// in the report.
QString notSet(const QString &column)
{
    return QStringLiteral("((%1 <> 1) OR (%1 IS NULL))").arg(column);
}

// Both statements must give VLQ_jolRegimeSpecific the alias ROB for this text to work. The
// quantity is renamed because genel also selects PDL.quantity.
const QString ReferenceColumns = QStringLiteral(
    "ROB.registrationType, ROB.refInvoiceNo, ROB.refRegistrationNo, ROB.refRegistrationLineNo, "
    "ROB.quantity AS ROB_quantity, ROB.quantitiyUoM AS ROB_quantitiyUOM, ROB.addInfo");
} // namespace

BuiltQuery genel(const GenelKriter &k)
{
    SqlWhere w;
    // With 0 the id alone picks the rows, so unregistered pre-declarations can appear too.
    // Otherwise the condition on D.TESCILTARIHI drops lines whose declaration is missing, in spite
    // of the LEFT JOIN.
    if (k.raporCagriEkran == 0) {
        w.add(QStringLiteral("PD.PreDeclarationID = %1").arg(k.preDeclarationId));
    } else {
        w.add(TarihAraligiSql(QStringLiteral("D.TESCILTARIHI"), k.baslangic, k.bitis));
        w.add(SqlCondition{QStringLiteral("PD.cpcCode = ?"), {k.rejimKodu.trimmed()}});
    }
    w.add(notSet(QStringLiteral("PDL.RedreseIleCikarildi")));
    w.add(notSet(QStringLiteral("PD.DCIleCikarildi")));
    for (const char *alias : {"JOL", "JO", "ROB", "I"})
        w.add(notSet(QLatin1String(alias) + QStringLiteral(".deleted")));
    const SqlCondition c = w.joined();
    BuiltQuery q;
    q.sql = QStringLiteral(
                "SELECT PD.PreDeclarationID, PD.PreDeclarationYear, PD.PreDeclarationNo, PD.cpcCode AS PD_cpcCode, "
                "KD.STOKKODU, D.BEYANTURU, D.TESCILNO, D.TESCILTARIHI, K.KALEMSIRANO, K.GTIP, I.InvoiceNo, JOL.line_No, "
                "JOL.cpcCode, K.MIKTAR31, K.OLCUBIRIMI31, PDL.quantity, PDL.unit AS PDL_unit, JO.HVTJobOrderID, "
                "JOL.jobOrderLine, ")
        + ReferenceColumns
        + QStringLiteral(" FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                         "LEFT JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON PD.PreDeclarationID = PDL.PreDeclarationID "
                         "LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.JobOrderLineID = PDL.JobOrderLineID "
                         "LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                         "LEFT JOIN VLQ_jolRegimeSpecific AS ROB WITH(NOLOCK) ON ROB.JobOrderLineID = JOL.JobOrderLineID "
                         "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JOL.invGUID "
                         "LEFT JOIN KALEMDIGER AS KD WITH(NOLOCK) ON KD.KALEMDIGERID = PDL.KalemDigerID "
                         "LEFT JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = KD.KALEMID "
                         "LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID WHERE ")
        + c.sql
        + QStringLiteral(" ORDER BY D.TESCILNO, K.KALEMSIRANO, JO.HVTJobOrderID, JOL.jobOrderLine, ROB.refRegistrationNo");
    // The fixed text has no ? mark, so the binds of the WHERE part are those of the whole
    // statement, in the same order.
    q.binds = c.binds;
    return q;
}

BuiltQuery secili(const SeciliKriter &k)
{
    SqlWhere w;
    w.add(QStringLiteral("J.JobOrderID = %1").arg(k.jobOrderId));
    // A blank regime adds no condition, so lines of any regime are returned; in genel the code is
    // compared even when blank.
    if (!k.rejim.trimmed().isEmpty())
        w.add(SqlCondition{QStringLiteral("JL.cpcCode = ?"), {k.rejim.trimmed()}});
    QStringList chosen;
    for (int id : k.jobOrders)
        chosen << QStringLiteral("J.JobOrderID=%1").arg(id);
    for (int id : k.jobOrderLines)
        chosen << QStringLiteral("JL.JobOrderLineID=%1").arg(id);
    if (!chosen.isEmpty())
        w.add(u'(' + chosen.join(QStringLiteral(" OR ")) + u')');
    // One flag decides both the condition on P and the join that defines P; either must not appear
    // without the other. The join stays out otherwise because an invoice with several partner rows
    // would repeat its lines.
    const bool partners = !k.conditions.addresses.isEmpty();
    if (partners)
        w.add(QStringLiteral("P.partnerType IN ('SA','AL')"));
    w.add(k.conditions.condition());
    w.add(notSet(QStringLiteral("JL.deleted")));
    w.add(notSet(QStringLiteral("JL.removedLine")));
    for (const char *alias : {"J", "ROB", "I"})
        w.add(notSet(QLatin1String(alias) + QStringLiteral(".deleted")));
    const SqlCondition c = w.joined();
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT J.HVTJobOrderID, J.processType, I.InvoiceNo, JL.line_No, JL.cpcCode, JL.jobOrderLine, "
                           "JL.IPRCertificate, JL.IPRLine, JL.surveillanceCertNo, JL.surveillanceCertDate, ")
        + ReferenceColumns
        + QStringLiteral(" FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                         "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JL.JobOrderID "
                         "LEFT JOIN VLQ_jolRegimeSpecific AS ROB WITH(NOLOCK) ON ROB.JobOrderLineID = JL.JobOrderLineID "
                         "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JL.invGUID "
                         "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID AND IL.line_No = JL.line_No")
        + (partners ? QStringLiteral(" LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON P.InvoiceID = I.InvoiceID") : QString())
        + QStringLiteral(" WHERE ") + c.sql
        + QStringLiteral(" ORDER BY J.HVTJobOrderID, JL.jobOrderLine, ROB.refRegistrationNo");
    q.binds = c.binds;
    return q;
}

// Cuts the date by position, without checking that the characters are digits. For
// "#REFREGDATE#20240315" the tag is 12 long, so at is 12: the day is read at 18, the month at 16
// and the year at 12, giving "15.03.2024". The first tag in the text counts, and mid returns fewer
// characters when the text ends early.
QString refRegDate(const QString &addInfo)
{
    static const QString tag = QStringLiteral("#REFREGDATE#");
    const int p = int(addInfo.indexOf(tag));
    if (p < 0)
        return {};
    // Positions after the tag: the year in 4, the month in 2, the day in 2.
    const int at = p + int(tag.size());
    return addInfo.mid(at + 6, 2) + u'.' + addInfo.mid(at + 4, 2) + u'.' + addInfo.mid(at, 4);
}

std::shared_ptr<CalcProvider> hesaplananlar()
{
    return std::make_shared<ReportCalc>(
        QStringList{QStringLiteral("PreDeclarationNoStr"), QStringLiteral("REFREGDATE")}, nullptr,
        [](const Dataset &ds, int row, QVariantList &v) {
            // The result of secili has no PreDeclarationNo, hence the field test before the values
            // are read. A null id means the join found no pre-declaration, and the number then
            // stays unset. The indexes of v follow the order of the names passed above.
            if (ds.hasField(QStringLiteral("PreDeclarationNo")) && !ds.value(row, QStringLiteral("PreDeclarationID")).isNull())
                v[0] = ReferansNoOlustur(ds.value(row, QStringLiteral("PreDeclarationYear")).toInt(),
                                         ds.value(row, QStringLiteral("PreDeclarationNo")).toInt());
            v[1] = refRegDate(ds.value(row, QStringLiteral("addInfo")).toString());
        });
}

} // namespace RobRapor
