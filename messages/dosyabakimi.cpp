#include "messages/dosyabakimi.h"

#include "core/db/database.h"
#include "services/impexp/impexpreadmodel.h"

#include <QSqlQuery>
#include <QVariant>

namespace DosyaBakimi {

namespace {
const QString ListWhere = QStringLiteral(
    "FROM VLQ_Message WITH(NOLOCK) WHERE (HVTJobOrderID IS NULL OR HVTJobOrderID = '') AND InOut = 'GIDEN' "
    "AND ActionCode <> 'DECL' AND ActionCode <> 'CBFEE' AND Status = 1");
} // namespace

QList<int> messagesWithoutJobOrder(const Database &db)
{
    QList<int> ids;
    db.forEach(QStringLiteral("SELECT MessageID ") + ListWhere + QStringLiteral(" ORDER BY MessageID"), {},
               [&](const QVariantList &row) { ids << row.at(0).toInt(); });
    return ids;
}

int regimeSpecificCount(const Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_jolRegimeSpecific WHERE deleted = 0 OR deleted IS NULL"))
        .toInt();
}

JobOrderResult fillJobOrderIds(Database &db, const Progress &progress)
{
    const QList<int> ids = messagesWithoutJobOrder(db);
    JobOrderResult result;
    result.total = int(ids.size());
    TransactionGuard transaction(db);
    for (int id : ids) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT MessageXML, ActionCode FROM VLQ_Message WHERE MessageID = ?"), {id});
        QString text;
        if (q.next()) {
            try {
                QDomDocument document;
                ParseInterfaceDocument(q.value(0).toString(), document);
                const QString jobOrderId = GetImpExpInterface(document).jobOrder().jobOrderId();
                text = q.value(1).toString() + QStringLiteral(" - ") + jobOrderId;
                db.execute(QStringLiteral("UPDATE VLQ_Message SET HVTJobOrderID = ? WHERE MessageID = ?"),
                           {jobOrderId, id});
            } catch (const ReadModelError &) {
                // A request that cannot be read stays in the list.
            }
        }
        ++result.done;
        if (progress.step && !progress.step(result.done, result.total, text))
            break;
    }
    transaction.commit();
    return result;
}

DuplicateResult deleteDuplicateRegimeSpecific(Database &db, const Progress &progress)
{
    struct Row {
        qint64 id;
        QVariantList key;
    };
    QList<Row> rows;
    db.forEach(QStringLiteral(
                   "SELECT jolRegimeSpecificID, JobOrderLineID, refRegistrationNo, refRegistrationLineNo, refInvoiceNo, "
                   "refInvoiceLineNo, COALESCE(fromCustomer, 1) FROM VLQ_jolRegimeSpecific "
                   "WHERE deleted = 0 OR deleted IS NULL ORDER BY COALESCE(JobOrderLineID, 0), "
                   "COALESCE(refRegistrationNo, ''), COALESCE(refRegistrationLineNo, 0), COALESCE(refInvoiceNo, ''), "
                   "COALESCE(refInvoiceLineNo, 0), COALESCE(fromCustomer, 1), jolRegimeSpecificID DESC"),
               {}, [&](const QVariantList &row) { rows.append({row.at(0).toLongLong(), row.mid(1)}); });

    // Empty texts and zeros stand for missing values, as the rows were written.
    const auto normal = [](const QVariantList &key) {
        return QStringList{QString::number(key.at(0).toLongLong()), key.at(1).toString(),
                           QString::number(key.at(2).toLongLong()), key.at(3).toString(),
                           QString::number(key.at(4).toLongLong()), QString::number(key.at(5).toLongLong())};
    };
    DuplicateResult result;
    const int total = int(rows.size());
    TransactionGuard transaction(db);
    QStringList kept{QStringLiteral("0"), QString(), QStringLiteral("0"), QString(), QStringLiteral("0"),
                     QStringLiteral("-")};
    for (const Row &row : rows) {
        const QStringList key = normal(row.key);
        if (key == kept) {
            db.execute(QStringLiteral("UPDATE VLQ_jolRegimeSpecific SET deleted = 1 WHERE jolRegimeSpecificID = ?"),
                       {row.id});
            ++result.deleted;
        } else {
            kept = key;
        }
        ++result.processed;
        if (progress.step && !progress.step(result.processed, total, QString()))
            break;
    }
    transaction.commit();
    return result;
}

} // namespace DosyaBakimi
