/*
 * Sets the deleted flag of invoices and job orders, and counts the records related to each id in a
 * list. The two count functions supply only the SQL, and a shared helper runs it and fills both
 * maps. Each statement must therefore hold %1 for the id list and return the id first and the
 * count second.
 */
#include "mainwindow/recordactions.h"

#include "core/db/database.h"
#include "invoices/joborder_rules.h"

#include <QSqlQuery>
#include <QStringList>

namespace RecordActions {

void setInvoiceDeleted(Database &db, int invoiceId, bool deleted)
{
    db.execute(QStringLiteral("UPDATE VLQ_Invoice SET deleted = ? WHERE InvoiceID = %1").arg(invoiceId), {deleted ? 1 : 0});
}

void setJobOrderDeleted(Database &db, int jobOrderId, bool deleted)
{
    // The flag and the restored children are committed together; if restoreChildren throws, commit
    // is not reached. Deleting changes the job order's own row only.
    TransactionGuard tx(db);
    db.execute(QStringLiteral("UPDATE VLQ_JobOrder SET deleted = ? WHERE JobOrderID = %1").arg(jobOrderId), {deleted ? 1 : 0});
    if (!deleted)
        JobOrderRules::restoreChildren(db, jobOrderId);
    tx.commit();
}

namespace {
// Both counts of every id in two grouped statements per chunk of ids, not
// two statements per record.
RelatedCounts counts(Database &db, const QList<int> &ids, const QString &firstSql, const QString &secondSql,
                     const Progress &progress)
{
    constexpr int Chunk = 2000;
    RelatedCounts out;
    // With 4500 ids the chunks hold 2000, 2000 and 500, and progress reports 2000, 4000 and 4500,
    // the minimum keeping the last from reading 6000. An empty list skips the loop, so no
    // statement with an empty IN () is sent.
    for (qsizetype from = 0; from < ids.size(); from += Chunk) {
        QStringList chunk;
        for (int id : ids.mid(from, Chunk))
            chunk << QString::number(id);
        for (auto [sql, into] : {std::pair{&firstSql, &out.first}, std::pair{&secondSql, &out.second}}) {
            QSqlQuery q = db.exec(sql->arg(chunk.join(u',')));
            // The inner joins give no row for an id without related records, so such an id is
            // absent from the map rather than stored as 0.
            while (q.next())
                into->insert(q.value(0).toInt(), q.value(1).toInt());
        }
        if (progress)
            progress(int(std::min<qsizetype>(ids.size(), from + Chunk)));
    }
    return out;
}
} // namespace

// DISTINCT is needed because several lines can lead to the same record: three invoice lines in one
// job order count as 1.
RelatedCounts invoiceCounts(Database &db, const QList<int> &invoiceIds, const Progress &progress)
{
    return counts(db, invoiceIds,
                  QStringLiteral("SELECT I.InvoiceID, COUNT(DISTINCT JL.JobOrderID) AS joordersay FROM VLQ_Invoice AS I WITH(NOLOCK) "
                                 "INNER JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID "
                                 "INNER JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON JL.invGUID = I.invGUID AND JL.line_No = IL.line_No "
                                 "WHERE I.InvoiceID IN (%1) GROUP BY I.InvoiceID"),
                  QStringLiteral("SELECT IL.InvoiceID, COUNT(DISTINCT PL.PreDeclarationID) AS predecsayisi FROM VLQ_InvoiceLine AS IL "
                                 "WITH(NOLOCK) INNER JOIN VLQ_PreDeclarationLine AS PL WITH(NOLOCK) ON PL.InvoiceLineID = IL.InvoiceLineID "
                                 "WHERE IL.InvoiceID IN (%1) GROUP BY IL.InvoiceID"),
                  progress);
}

// Invoices are matched by invGUID alone, so DISTINCT folds the job-order lines that share an
// invoice into one.
RelatedCounts jobOrderCounts(Database &db, const QList<int> &jobOrderIds, const Progress &progress)
{
    return counts(db, jobOrderIds,
                  QStringLiteral("SELECT JL.JobOrderID, COUNT(DISTINCT I.InvoiceID) AS invoicesay FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                                 "INNER JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JL.invGUID "
                                 "WHERE JL.JobOrderID IN (%1) GROUP BY JL.JobOrderID"),
                  QStringLiteral("SELECT JL.JobOrderID, COUNT(DISTINCT PL.PreDeclarationID) AS predecsayisi FROM VLQ_JobOrderLine AS JL "
                                 "WITH(NOLOCK) INNER JOIN VLQ_PreDeclarationLine AS PL WITH(NOLOCK) ON PL.jobOrderLineID = JL.JobOrderLineID "
                                 "WHERE JL.JobOrderID IN (%1) GROUP BY JL.JobOrderID"),
                  progress);
}

} // namespace RecordActions
