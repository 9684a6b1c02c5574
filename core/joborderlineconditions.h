#pragma once
// The line conditions of the job-order browser's last query, as values: the
// windows that list the selected job-order lines (the pre-declaration
// selection window, the regime-specific report) restrict their lines with
// them. An empty list restricts nothing.

#include "core/db/sqlparts.h"

#include <QStringList>

struct JobOrderCriteria;

struct JobOrderLineConditions {
    QStringList billOfLading; // I.billOfLading  ("Plaka")
    QStringList regimes;      // JL.cpcCode      ("Rejim")
    QStringList addresses;    // P.addrNo        (seller or buyer address)
    QStringList invoiceNos;   // I.InvoiceNo     ("Fatura No")

    bool isEmpty() const
    {
        return billOfLading.isEmpty() && regimes.isEmpty() && addresses.isEmpty() && invoiceNos.isEmpty();
    }
    // Made by the main window from the job-order criteria (the browser's
    // memo lines).
    static JobOrderLineConditions from(const JobOrderCriteria &c);
    // The conditions ANDed over the aliases JL (job-order line), I (its
    // invoice) and P (the invoice's partners), with bound values.
    SqlCondition condition() const;
};
