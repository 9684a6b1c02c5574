#pragma once
// The invoice and job-order windows that the pre-declaration windows and the
// main window's pre-declaration commands open: by id through their Edit
// class functions, and the sub-record windows of a line (bonded-area
// discharge, regime-specific row) on the data module's current rows.

#include <QString>

class QWidget;

namespace RelatedWindows {

// Whether the invoice and job-order windows are part of this build; the
// commands that open them are disabled otherwise.
bool available();

// TfrmInvoice::Edit with "info" or "edit".
void invoice(const QString &mode, int invoiceId, const QString &caption);
// TfrmInvoiceLine::Edit / TfrmJobOrder::Edit / TfrmJobOrderLine::Edit in information mode.
void invoiceLine(int invoiceLineId, const QString &caption);
void jobOrder(int jobOrderId, const QString &caption);
void jobOrderLine(int jobOrderLineId, const QString &caption);
// TfrmJobOrder on the current row of AQVLQ_JobOrder for updating.
void jobOrderWindow(QWidget *owner);
// TfrmBWH on the current row of AQVLQ_BWH (never a new row).
void bwh(QWidget *owner);
// TfrmJoRegimeSpecific over AQVLQ_jolRegimeSpecific, opened from a pre-declaration.
void regimeSpecific(QWidget *owner, bool isNew);

} // namespace RelatedWindows
