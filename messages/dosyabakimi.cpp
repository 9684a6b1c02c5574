/*
 * Runs two repairs row by row: one writes the job-order id found in a message's stored XML into
 * its row, the other marks repeated regime-specific rows as deleted. Both read their whole work
 * list first, then pass the rows through a BlockTransaction, with beginRow before a row's changes
 * and endRow after them. The result counters move only after a commit, so on a database error they
 * still tell what was kept. A progress callback that returns false ends the loop, and the closing
 * commit keeps the part-filled block.
 */
#include "messages/dosyabakimi.h"

#include "core/db/database.h"
#include "services/impexp/impexpreadmodel.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <memory>

namespace DosyaBakimi {

namespace {
// A row whose ActionCode, InOut or Status is NULL fails these comparisons and is not listed.
const QString ListWhere = QStringLiteral(
    "FROM VLQ_Message WITH(NOLOCK) WHERE (HVTJobOrderID IS NULL OR HVTJobOrderID = '') AND InOut = 'GIDEN' "
    "AND ActionCode <> 'DECL' AND ActionCode <> 'CBFEE' AND Status = 1");
} // namespace

namespace {

// Commits the batch's rows every `blockRows` rows. A failure undoes only
// the open block; the rows of the blocks before it stay committed.
class BlockTransaction {
public:
    // A block size of zero or less becomes one, so each row is committed alone.
    BlockTransaction(Database &db, int blockRows) : m_db(db), m_blockRows(std::max(1, blockRows)) {}
    void beginRow()
    {
        // The transaction opens with the first row of a block, so an empty list opens none and
        // nothing is held between a commit and the next row.
        if (!m_guard)
            m_guard = std::make_unique<TransactionGuard>(m_db);
    }
    // True when the row filled its block and the block was committed.
    bool endRow()
    {
        if (++m_rows < m_blockRows)
            return false;
        commit();
        return true;
    }
    void commit()
    {
        // When the last row has just filled a block there is no guard, and the closing commit does
        // nothing.
        if (m_guard) {
            m_guard->commit();
            m_guard.reset();
        }
        m_rows = 0;
    }

private:
    Database &m_db;
    int m_blockRows;
    std::unique_ptr<TransactionGuard> m_guard;
    int m_rows = 0;
};

} // namespace

QString failureText(const QString &error, int done, int total)
{
    // Both %1 markers take `done`: 400 of 1000 gives "İşlem 400 / 1000". The error text is joined
    // outside the arg calls, so a percent sign in it is not taken for a marker.
    return error
           + QStringLiteral("\r\rİşlem %1 / %2 kayıttan sonra kesildi; işlenen %1 kayıt kaydedildi.").arg(done).arg(total);
}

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
    BlockTransaction block(db, progress.blockRows);
    int handled = 0;
    try {
        for (int id : ids) {
            block.beginRow();
            QSqlQuery q =
                db.exec(QStringLiteral("SELECT MessageXML, ActionCode FROM VLQ_Message WHERE MessageID = ?"), {id});
            QString text;
            if (q.next()) {
                // Only a read failure is caught here; a DbError from the update passes on to the
                // outer handler and ends the batch.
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
            ++handled;
            // With blocks of 200, an error at row 430 leaves `done` at 400, since rows 401 to 429
            // belong to the open block.
            if (block.endRow())
                result.done = handled;
            if (progress.step && !progress.step(handled, result.total, text))
                break;
        }
        block.commit();
        result.done = handled;
    } catch (const DbError &e) {
        // The open block was undone; the rows before it stay.
        result.error = e.text();
    }
    return result;
}

DuplicateResult deleteDuplicateRegimeSpecific(Database &db, const Progress &progress)
{
    struct Row {
        qint64 id;
        QVariantList key;
    };
    QList<Row> rows;
    // The sort puts equal keys side by side with the highest id first, so comparing with the last
    // kept key is enough. Its COALESCE defaults have to match what `normal` makes of NULL.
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
    BlockTransaction block(db, progress.blockRows);
    int processed = 0, deleted = 0;
    // No number reads "-", so the first row can never equal this start value, even when its other
    // key fields are empty.
    QStringList kept{QStringLiteral("0"), QString(), QStringLiteral("0"), QString(), QStringLiteral("0"),
                     QStringLiteral("-")};
    try {
        for (const Row &row : rows) {
            block.beginRow();
            const QStringList key = normal(row.key);
            // Ids 9, 7 and 4 with one key: 9 is kept, 7 and 4 are marked.
            if (key == kept) {
                db.execute(QStringLiteral("UPDATE VLQ_jolRegimeSpecific SET deleted = 1 WHERE jolRegimeSpecificID = ?"),
                           {row.id});
                ++deleted;
            } else {
                kept = key;
            }
            ++processed;
            if (block.endRow()) {
                result.processed = processed;
                result.deleted = deleted;
            }
            if (progress.step && !progress.step(processed, total, QString()))
                break;
        }
        block.commit();
        result.processed = processed;
        result.deleted = deleted;
    } catch (const DbError &e) {
        // The open block was undone; the rows before it stay.
        result.error = e.text();
    }
    return result;
}

} // namespace DosyaBakimi
