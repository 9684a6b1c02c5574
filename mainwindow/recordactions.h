#pragma once
// The writes and counts behind the main window's invoice and job-order
// commands, apart from the window: the soft delete and restore of an invoice
// or a job order, and the related-record counts of listed invoices and job
// orders.

#include <QHash>
#include <QList>
#include <functional>

class Database;

namespace RecordActions {

// Marks the invoice deleted, or not deleted again.
void setInvoiceDeleted(Database &db, int invoiceId, bool deleted);
// Marks the job order deleted, or restores it together with the lines and
// partners its cancel marked: all or nothing.
void setJobOrderDeleted(Database &db, int jobOrderId, bool deleted);

// Two counts per record id (ids without a related record are absent).
struct RelatedCounts {
    QHash<int, int> first, second;
};
// Called with the number of records counted so far.
using Progress = std::function<void(int counted)>;
// Per invoice: the job orders whose lines name it, and the pre-declarations
// of its lines.
RelatedCounts invoiceCounts(Database &db, const QList<int> &invoiceIds, const Progress &progress = {});
// Per job order: the invoices of its lines' GUIDs, and the pre-declarations
// of its lines.
RelatedCounts jobOrderCounts(Database &db, const QList<int> &jobOrderIds, const Progress &progress = {});

} // namespace RecordActions
