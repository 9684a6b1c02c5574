/*
 * Turns the radio choice of a permission window into the SQL of its list, supplies the list's
 * readable status columns, and writes the menu's corrections to the database. The item index is
 * the thread between the first parts: statusOfItem maps it to a status code, and listSql builds
 * its filter from that code. The corrections change the same columns the filter tests, so a
 * corrected row can drop out of the list at its next reading. Nothing is kept between calls.
 */
#include "invoices/permissionstatus.h"

#include "core/datamodule.h"
#include "core/dataset.h"

namespace PermissionStatus {

QStringList items()
{
    return {QStringLiteral("Reddedilmiş İzinler"), QStringLiteral("Başvurulmuş İzinler"),
            QStringLiteral("Onaylanmış İzinler"), QStringLiteral("İzin İptali"), QStringLiteral("Bütün İzinleri Gör")};
}

// The index follows the order of items(), so both must change together. Item 4 and an index out of
// range give an empty text, which listSql takes as no filter.
QString statusOfItem(int item)
{
    switch (item) {
    case 0: return QStringLiteral("00");
    case 1: return QStringLiteral("10");
    case 2: return QStringLiteral("20");
    case 3: return QStringLiteral("30");
    default: return {};
    }
}

QString listSql(int preDeclarationId, int item)
{
    // The WHERE condition on PDL drops permission rows without a pre-declaration line despite the
    // LEFT JOIN; job order and invoice may be absent. ISNULL makes a null flag count as 0.
    QString sql = QStringLiteral(
                      "SELECT PI.*, JO.HVTJobOrderID, I.invGUID, I.InvoiceNo FROM VLQ_PermissionInformation AS PI WITH(NOLOCK) "
                      "LEFT JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON PDL.InvoiceLineID = PI.InvoiceLineID "
                      "LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.jobOrderLineID = PDL.jobOrderLineID "
                      "LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                      "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PI.InvoiceLineID "
                      "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                      "WHERE PDL.PreDeclarationID = %1 AND ISNULL(PDL.RedreseIleCikarildi, 0) = 0 "
                      "AND ISNULL(PI.deleted, 0) = 0")
                      .arg(preDeclarationId);
    const QString status = statusOfItem(item);
    // Status 10 is tested against the application mark, the other three against the result mark.
    // Item 1 adds applicationStatus = '10' AND ISNULL(PI.basvuruGonderildi, 0) <> 1, so a null
    // mark counts as not sent.
    if (!status.isEmpty()) {
        // The status is one of the four fixed codes, never typed text.
        sql += QStringLiteral(" AND PI.applicationStatus = '%1' AND ISNULL(PI.%2, 0) <> 1")
                   .arg(status, status == u"10" ? QStringLiteral("basvuruGonderildi") : QStringLiteral("sonucGonderildi"));
    }
    return sql + QStringLiteral(" ORDER BY JO.HVTJobOrderID, I.invGUID, IL.line_No, PI.PermissionInformationID");
}

QString statusText(const QString &status)
{
    if (status == u"00")
        return QStringLiteral("Reddedildi");
    if (status == u"10")
        return QStringLiteral("Başvuruldu");
    if (status == u"20")
        return QStringLiteral("Onaylandı");
    if (status == u"30")
        return QStringLiteral("İptal");
    return {};
}

QString sentText(bool sent)
{
    return sent ? QStringLiteral("Gönderildi") : QStringLiteral("Gönderilmedi");
}

namespace {
class Provider : public CalcProvider {
public:
    QStringList fields() const override
    {
        return {QStringLiteral("applicationStatusStr"), QStringLiteral("basvuruGonderildiStr"),
                QStringLiteral("sonucGonderildiStr")};
    }
    // The positions in v follow the order of fields(); both lists must be changed together.
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // A null mark reads as not sent, as in the filter of listSql.
        auto flag = [&](const char *c) {
            const QVariant x = ds.value(row, QString::fromLatin1(c));
            return !x.isNull() && x.toInt() == 1;
        };
        v[0] = statusText(ds.value(row, QStringLiteral("applicationStatus")).toString());
        v[1] = sentText(flag("basvuruGonderildi"));
        v[2] = sentText(flag("sonucGonderildi"));
    }
};
} // namespace

std::shared_ptr<CalcProvider> calcProvider()
{
    return std::make_shared<Provider>();
}

void apply(MenuCommand command, const QList<int> &ids)
{
    QString set;
    // The status commands leave the send marks alone, and the clearing commands leave the status
    // alone.
    switch (command) {
    case MenuCommand::Applied: set = QStringLiteral("applicationStatus = '10'"); break;
    case MenuCommand::Approved: set = QStringLiteral("applicationStatus = '20'"); break;
    case MenuCommand::Rejected: set = QStringLiteral("applicationStatus = '00'"); break;
    case MenuCommand::ClearApplicationSent: set = QStringLiteral("basvuruGonderildi = 0, sonucGonderildi = 0"); break;
    case MenuCommand::ClearResultSent: set = QStringLiteral("sonucGonderildi = 0"); break;
    }
    // Each row is posted at once, as the list's rows are edited one by one.
    for (int id : ids)
        DM1->TovanDB.execute(
            QStringLiteral("UPDATE VLQ_PermissionInformation SET %1 WHERE PermissionInformationID = %2").arg(set).arg(id));
}

} // namespace PermissionStatus
