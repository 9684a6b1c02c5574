#pragma once
// The selection the main window hands to the selection window: whole
// invoices (or job orders) and single lines, the direction of the browser
// they come from and, for job orders, the line conditions of the job-order
// query. A selected invoice or job order stands for all its lines, a
// selected line for itself. The statements here list those lines; ids are
// written into the text as integers, the conditions' values are bound.

#include "core/db/sqlparts.h"
#include "core/joborderlineconditions.h"

#include <QList>

struct PreDeclarationSelection {
    bool jobOrders = false;
    QList<int> masters; // InvoiceID or JobOrderID
    QList<int> details; // InvoiceLineID or JobOrderLineID
    JobOrderLineConditions conditions; // job-order mode; empty in invoice mode
    int direction = 0;                 // 0 import, 1 export

    bool isEmpty() const { return masters.isEmpty() && details.isEmpty(); }
    // The mode names the opener hands over: "INVSELECT" or "JOSELECT".
    QString modeName() const;
};

namespace SelectedLines {
// The listing of the selection window: the columns its grid shows of the
// invoice line and its invoice (invoice mode) or of the job-order line, its
// job order and invoice line (job-order mode), in the order of the list.
BuiltQuery listing(const PreDeclarationSelection &s);
// The names of the listing's columns.
QStringList listingColumns(bool jobOrders);
// The columns the checks and the build read, over the same lines and in the
// same order; in job-order mode a line whose invoice GUID matches several
// invoices comes once per invoice, the lowest invoice id first.
BuiltQuery buildRows(const PreDeclarationSelection &s);
// The invoice columns the build reads, of the given invoices (invoice mode
// reads them once per invoice instead of once per line).
QString buildInvoices(const QList<int> &invoiceIds);
// The condition that picks the selection's lines (aliases IL and I, or JL,
// J, I, IL and P), without the ordering.
SqlCondition where(const PreDeclarationSelection &s);
// The FROM clause of the mode (with the partner join when an address
// condition is given).
QString from(const PreDeclarationSelection &s);
}
