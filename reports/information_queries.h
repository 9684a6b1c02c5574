#pragma once
// What the invoice and job-order information dialogs list, apart from their
// windows: the statements of the related job orders, invoices and
// pre-declarations, the calculated columns of the pre-declarations, and the
// kind index a chosen record hands back.

#include "core/dataset.h"

#include <QString>
#include <memory>

namespace InformationQueries {

// The invoice's job orders: those with a line of the invoice's GUID and one
// of its (live) line numbers; deleted lines and job orders only when asked.
QString invoiceJobOrders(int invoiceId, bool withDeleted);
// The pre-declarations built from the invoice's live lines.
QString invoicePreDeclarations(int invoiceId);
// The invoices of the job order's live lines, neither invoice nor line deleted.
QString jobOrderInvoices(int jobOrderId);
// The pre-declarations built from the job order's live lines.
QString jobOrderPreDeclarations(int jobOrderId);

// SorumluPersonelAdi, PreDeclarationNoStr, TovanDosyaNoStr,
// TovanTescilTarihiStr and TovanTescilNoStr of a pre-declaration list, read
// with one statement per look-up table.
std::shared_ptr<CalcProvider> preDeclarationColumns();

// The index of the main window's kind selector: 0 for "IM", 1 otherwise.
int directionIndex(const QString &type);
// The pre-declaration type's index (0 ANTREPO ... 5 DIGER); -1 for another text.
int preDeclarationTypeIndex(const QString &type);

} // namespace InformationQueries
