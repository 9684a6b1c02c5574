#pragma once
// The two repair batches of "Dosya Bakımı" over data of earlier versions:
// the operating firm's job-order id of sent messages that lack it, read from
// each message's stored request, and the soft deletion of duplicate
// regime-specific rows of job-order lines. Each batch commits its changes
// block by block, so that other users' writes to the same tables never wait
// for the whole run: a stop keeps what was done, a failure keeps the blocks
// committed before it and reports how far the batch got.

#include <QList>
#include <QString>
#include <functional>

class Database;

namespace DosyaBakimi {

// The sent, accepted import/export messages without a job-order id.
QList<int> messagesWithoutJobOrder(const Database &db);
// The regime-specific rows that are not soft-deleted.
int regimeSpecificCount(const Database &db);

struct Progress {
    // After each row: done so far and the total; the text shown for the row
    // ("<action code> - <job-order id>" in the first batch). Returns false
    // to stop after this row.
    std::function<bool(int done, int total, const QString &text)> step;
    // The rows changed in one transaction.
    int blockRows = 200;
};

// The message of a batch that failed: the database's text and how far the
// batch got.
QString failureText(const QString &error, int done, int total);

struct JobOrderResult {
    int done = 0; // rows handled and committed
    int total = 0;
    QString error; // the database's text when the batch failed
};
// Reads jobOrder/jobOrderId of each listed message and stores it in the
// message's HVTJobOrderID. A request that cannot be read is passed over.
JobOrderResult fillJobOrderIds(Database &db, const Progress &progress = {});

struct DuplicateResult {
    int processed = 0; // rows handled and committed
    int deleted = 0;
    QString error; // the database's text when the batch failed
};
// Soft-deletes every regime-specific row whose key equals that of a newer
// row (higher id): the job-order line, the referenced declaration and item
// and the referenced invoice and position, among rows of the same origin
// (sent by the operating firm or added in the office).
DuplicateResult deleteDuplicateRegimeSpecific(Database &db, const Progress &progress = {});

} // namespace DosyaBakimi
