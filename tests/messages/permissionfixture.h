#pragma once
// Permission rows on the message fixture: a pre-declaration of one job order
// whose invoice lines carry VLQ_PermissionInformation rows, and readers of a
// row's marks and of the journal's relations.

#include "tests/messages/messagesfixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

struct PermissionFixture : MessagesFixture {
    int jo = 0, pd = 0, invoiceA = 0, lineA1 = 0, lineA2 = 0;

    // One job order "J1", invoice "A" (GUID "G-A") with two lines on the
    // pre-declaration.
    PermissionFixture()
    {
        jo = jobOrder(QStringLiteral("J1"));
        invoiceA = invoice(QStringLiteral("A"));
        pd = preDeclaration(QStringLiteral("NCTS"), QStringLiteral("NCTS"));
        lineA1 = invoiceLine(invoiceA, 1);
        lineA2 = invoiceLine(invoiceA, 2);
        pdLine(pd, lineA1, jobOrderLine(jo, 1, QStringLiteral("G-A")), 1);
        pdLine(pd, lineA2, jobOrderLine(jo, 2, QStringLiteral("G-A")), 2);
    }

    int permission(int invoiceLineId, const QString &status, const QVariantMap &more = {})
    {
        return insert(QStringLiteral("VLQ_PermissionInformation"),
                      with({{"InvoiceLineID", invoiceLineId},
                            {"applicationStatus", status},
                            {"appliedAuthority", "TSE"},
                            {"applicationDate", QDateTime(QDate(2024, 3, 1), QTime(9, 15, 30, 250))},
                            {"applicationCode", "TRK1"},
                            {"applicantName", "ALİ VELİ"},
                            {"basvuruGonderildi", 0},
                            {"sonucGonderildi", 0},
                            {"deleted", 0}},
                           more));
    }

    // "basvuru/sonuc" marks of a row as "10", "01", ...
    QString marks(int permissionId)
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT basvuruGonderildi, sonucGonderildi FROM VLQ_PermissionInformation "
                                               "WHERE PermissionInformationID = %1")
                                    .arg(permissionId));
        if (!q.next())
            return QStringLiteral("?");
        return QString::number(q.value(0).toInt()) + QString::number(q.value(1).toInt());
    }
    QVariant column(int permissionId, const QString &name)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM VLQ_PermissionInformation WHERE PermissionInformationID = %2")
                               .arg(name)
                               .arg(permissionId));
    }
    // "ActionCode:RelationType=RecordId" of every journal relation, in order.
    QStringList relations()
    {
        QStringList out;
        QSqlQuery q = db().exec(QStringLiteral("SELECT M.ActionCode, R.RelationType, R.RelationRecordId FROM "
                                               "VLQ_MessageRelation AS R JOIN VLQ_Message AS M ON M.MessageID = R.MessageID "
                                               "ORDER BY R.MessageRelationID"));
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString() + u'=' + q.value(2).toString();
        return out;
    }
};
