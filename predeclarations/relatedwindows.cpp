/*
 * Opens the invoice and job-order windows in two ways. The calls that take an id hand it to the
 * window's own Edit together with a fixed record kind, while those that take an owner build the
 * window as a local object, set its members and run it through EntryDialog::execModal. Nothing is
 * kept between calls.
 */
#include "predeclarations/relatedwindows.h"

#include "core/datamodule.h"
#include "invoices/formInvoice.h"
#include "invoices/formInvoiceLine.h"
#include "invoices/formInvoiceSubRecords.h"
#include "invoices/formJobOrder.h"
#include "invoices/formJobOrderLine.h"
#include "invoices/formJobOrderSubRecords.h"

namespace RelatedWindows {

bool available()
{
    return true;
}

void invoice(const QString &mode, int invoiceId, const QString &caption)
{
    TfrmInvoice::Edit(mode, QStringLiteral("fatura kalem"), invoiceId, caption);
}

void invoiceLine(int invoiceLineId, const QString &caption)
{
    TfrmInvoiceLine::Edit(QStringLiteral("info"), QStringLiteral("fatura kalem"), invoiceLineId, caption);
}

void jobOrder(int jobOrderId, const QString &caption)
{
    TfrmJobOrder::Edit(QStringLiteral("info"), QStringLiteral("işemri"), jobOrderId, caption);
}

void jobOrderLine(int jobOrderLineId, const QString &caption)
{
    TfrmJobOrderLine::Edit(QStringLiteral("info"), QStringLiteral("işemri kalem"), jobOrderLineId, caption);
}

void jobOrderWindow(QWidget *owner)
{
    TfrmJobOrder w(owner);
    // Set before execModal, so that the window already knows when it opens that it updates the
    // current row.
    w.yeniKayit = false;
    EntryDialog::execModal(w);
}

void bwh(QWidget *owner)
{
    TfrmBWH w(owner);
    w.YeniKayit = false;
    EntryDialog::execModal(w);
}

void regimeSpecific(QWidget *owner, bool isNew)
{
    TfrmJoRegimeSpecific w(owner);
    w.yenikayit = isNew;
    w.location = QStringLiteral("PreDeclaration");
    EntryDialog::execModal(w);
}

} // namespace RelatedWindows
