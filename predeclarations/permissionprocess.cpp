/*
 * Works out which special permit the part of each pre-declaration line needs and whether the line
 * already has it, then writes the absent permission rows. load joins the lines to their invoices
 * and job orders, fetches master data and existing permissions in bulk, and has statusOf turn the
 * result into a status text. anyMissing and copy go by that text alone, so they need a list load
 * has filled; copy does not work the status out again.
 */
#include "predeclarations/permissionprocess.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/records/records.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace PermitProcess {

// Needs masterData, permitCode and hasPermission already set. The first rule that fits wins: a
// line of regime 5100 with a certificate is Present when the permission exists, and
// InwardProcessing only when it does not.
QString statusOf(const Line &l)
{
    if (!l.masterData)
        return NoMasterData;
    if (l.permitCode.isEmpty())
        return NoPermit;
    if (l.hasPermission)
        return Present;
    if ((l.cpcCode.startsWith(u"51") || l.cpcCode.startsWith(u"71")) && !l.iprCertificate.trimmed().isEmpty())
        return InwardProcessing;
    return Missing;
}

QList<Line> load(int preDeclarationId)
{
    QList<Line> lines;
    Database &db = DM1->TovanDB;
    // The left joins keep a line that has no job order; ISNULL around the deleted flags is what
    // lets its NULL columns pass the WHERE.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT IL.InvoiceLineID, I.invGUID, IL.itemNo, I.InvoiceNo, IL.line_No, JO.HVTJobOrderID, "
                       "JOL.jobOrderLine, JOL.cpcCode, JOL.IPRCertificate, JOL.IPRLine "
                       "FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                       "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                       "LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.jobOrderLineID = PDL.jobOrderLineID "
                       "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                       "LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                       "WHERE PDL.PreDeclarationID = %1 AND ISNULL(I.deleted, 0) = 0 AND ISNULL(IL.deleted, 0) = 0 "
                       "AND ISNULL(JO.deleted, 0) = 0 AND ISNULL(JOL.deleted, 0) = 0 "
                       "ORDER BY I.invGUID, JO.HVTJobOrderID, IL.line_No, JOL.jobOrderLine")
            .arg(preDeclarationId));
    QSet<QString> parts;
    while (q.next()) {
        Line l;
        l.invoiceLineId = q.value(0).toInt();
        l.invGUID = q.value(1).toString();
        l.itemNo = q.value(2).toString();
        l.invoiceNo = q.value(3).toString();
        l.lineNo = q.value(4).toInt();
        l.hvtJobOrderId = q.value(5).toString();
        l.jobOrderLine = q.value(6).toInt();
        l.cpcCode = q.value(7).toString();
        l.iprCertificate = q.value(8).toString();
        l.iprLine = q.value(9).toInt();
        // A blank item number is left out of the look-up, but its line stays in the list. The
        // number goes in untrimmed because the same text is the key searched for below.
        if (!l.itemNo.trimmed().isEmpty())
            parts.insert(l.itemNo);
        lines << l;
    }
    const QHash<QString, TVLQMasterDataType> md =
        MasterDataGetirToplu(parts, {QStringLiteral("TAREKSIZINKODU"), QStringLiteral("TAREKSNO"), QStringLiteral("TAREKSTARIH")});

    // The permission codes every line already has.
    QSet<QString> present;
    // Soft-deleted permissions do not count here, so their line can come out as Missing; copy can
    // then find that row and revive it.
    QSqlQuery p = db.exec(QStringLiteral("SELECT DISTINCT PI.InvoiceLineID, PI.applicationCode FROM VLQ_PermissionInformation "
                                         "AS PI WITH(NOLOCK) JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON "
                                         "PDL.InvoiceLineID = PI.InvoiceLineID WHERE PDL.PreDeclarationID = %1 "
                                         "AND ISNULL(PI.deleted, 0) = 0")
                              .arg(preDeclarationId));
    while (p.next())
        present.insert(p.value(0).toString() + u'|' + p.value(1).toString());

    // Names by permit code, so that KodAdiGetir runs once per distinct code, whatever it returns.
    QHash<QString, QString> names;
    for (Line &l : lines) {
        const auto found = md.constFind(l.itemNo);
        if (found != md.cend()) {
            l.masterData = true;
            l.permitCode = found->TAREKSIZINKODU;
            l.permitNo = found->TAREKSNO;
            l.permitDate = found->TAREKSTARIH;
        }
        l.hasPermission = !l.permitCode.isEmpty()
                          && present.contains(QString::number(l.invoiceLineId) + u'|' + l.permitCode);
        l.status = statusOf(l);
        if (l.status == Present || l.status == InwardProcessing || l.status == Missing) {
            l.izinKodu = l.permitCode;
            if (!names.contains(l.permitCode)) {
                bool ok = false;
                names.insert(l.permitCode, KodAdiGetir(QStringLiteral("OZELIZINLER"), l.permitCode, ok));
            }
            l.izinAdi = names.value(l.permitCode);
        }
    }
    return lines;
}

bool anyMissing(const QList<Line> &lines)
{
    for (const Line &l : lines)
        if (l.status == Missing)
            return true;
    return false;
}

void copy(const QList<Line> &lines, const QString &authority, const QString &applicant)
{
    Database &db = DM1->TovanDB;
    TransactionGuard tx(db);
    for (const Line &l : lines) {
        if (l.status != Missing || l.permitCode == u"KD")
            continue;
        // Runs inside the transaction, so when an invoice line stands in the list twice with the
        // same permit, the second pass finds the row the first one inserted and updates it. Of
        // several matches the lowest id is taken.
        const QVariant id = db.scalar(QStringLiteral("SELECT TOP 1 PermissionInformationID FROM VLQ_PermissionInformation "
                                                     "WHERE InvoiceLineID = %1 AND permissionDocNo = ? AND applicationCode = ? "
                                                     "ORDER BY PermissionInformationID")
                                          .arg(l.invoiceLineId),
                                      {l.permitNo, l.permitCode});
        // Without a valid permit date the four date columns stay out of the statement, so an
        // update keeps the stored dates. With one, validity ends on 31 December of the permit's
        // own year, at midnight.
        QVariant from, to;
        if (l.permitDate.isValid()) {
            from = db.bindValue(l.permitDate);
            to = db.bindValue(QDateTime(QDate(l.permitDate.date().year(), 12, 31), QTime(0, 0)));
        }
        // The order must follow the placeholders of both statements: these five first, then the
        // four dates.
        QVariantList values{QStringLiteral("10"), authority, l.permitCode, applicant, l.permitNo};
        QString dates;
        if (l.permitDate.isValid()) {
            dates = QStringLiteral(", applicationDate = ?, applicationResultDate = ?, permissionValidFrom = ?, "
                                   "permissionValidTo = ?");
            values << from << from << from << to;
        }
        if (!id.isNull()) {
            db.execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET applicationStatus = ?, appliedAuthority = ?, "
                                      "applicationCode = ?, applicantName = ?, permissionDocNo = ?%1, basvuruGonderildi = 0, "
                                      "sonucGonderildi = 0, deleted = 0 WHERE PermissionInformationID = %2")
                           .arg(dates)
                           .arg(id.toInt()),
                       values);
        } else {
            // Column names and marks grow together; a column added here needs its mark below and
            // its value at the same place in values.
            QString cols = QStringLiteral("InvoiceLineID, applicationStatus, appliedAuthority, applicationCode, applicantName, "
                                          "permissionDocNo");
            QString marks = QStringLiteral("%1, ?, ?, ?, ?, ?").arg(l.invoiceLineId);
            if (l.permitDate.isValid()) {
                cols += QStringLiteral(", applicationDate, applicationResultDate, permissionValidFrom, permissionValidTo");
                marks += QStringLiteral(", ?, ?, ?, ?");
            }
            db.insert(QStringLiteral("INSERT INTO VLQ_PermissionInformation (%1, basvuruGonderildi, sonucGonderildi, deleted) "
                                     "VALUES (%2, 0, 0, 0)")
                          .arg(cols, marks),
                      values);
        }
    }
    tx.commit();
}

// Empty when the pre-declaration has no responsible user found in KULLANICI, as the inner join
// then gives no row.
QString responsibleName(int preDeclarationId)
{
    return DM1->TovanDB
        .scalar(QStringLiteral("SELECT K.ADISOYADI FROM VLQ_PreDeclaration AS P WITH(NOLOCK) JOIN KULLANICI AS K WITH(NOLOCK) "
                               "ON K.KULLANICIID = P.SorumluPersonelID WHERE P.PreDeclarationID = %1")
                    .arg(preDeclarationId))
        .toString();
}

} // namespace PermitProcess
