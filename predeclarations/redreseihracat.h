#pragma once
// Removal of an invoice from a registered export declaration (export
// redress): the pre-declaration's lines with their job-order and invoice
// data, the check whether the invoice can come out (registered and not
// cancelled declaration, closing information not sent, no item number left
// without lines), the confirmation text, and the removal itself, which
// deletes the lines' detail rows (KALEMDIGER) of the declaration product and
// marks the pre-declaration lines and their job-order lines as taken out by
// redress, all in one transaction.

#include "core/money.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace RedreseIhracat {

struct Line {
    int PreDeclarationLineID = 0, InvoiceLineID = 0, jobOrderLineID = 0, KalemDigerID = 0, KalemSiraNo = 0;
    QString hsCode, coo, unit;
    Money quantity, gWeight;
    bool RedreseIleCikarildi = false;
    QString Cal_cpcCode, Cal_HVTJobOrderID, Cal_invGUID, Cal_InvoiceNo;
    int Cal_jobOrderLine = 0, Cal_line_No = 0;
};

// The lines of the pre-declaration, ordered by item number, then tariff code.
QList<Line> lines(Database &db, int preDeclarationId);

struct CheckResult {
    bool removable = false;
    // The memo's lines (the first is the verdict).
    QStringList texts;
};
extern const QString EnterInvoiceNo;   // "Lütfen fatura numarasını giriniz!"
extern const QString NotRegistered;    // the refusal of an unregistered or cancelled declaration
// The linked file is registered and not cancelled.
bool registered(Database &db, int tovanDosyaId);
// The closing information (export step "IN") of the pre-declaration went out.
bool closingSent(Database &db, int preDeclarationId);
// The check of the invoice's lines: refused when an item number would be
// left without a line; lines taken out before count as gone.
CheckResult check(const QList<Line> &lines, const QString &invoiceNo, bool closingInformationSent);

// The memo of the confirmation window.
QStringList confirmationText(const QString &invoiceNo, const QString &dosyaNo, const QString &tescilNo);
// The file number and registration number of the linked file (empty without one).
void fileOf(Database &db, int tovanDosyaId, QString &dosyaNo, QString &tescilNo);

// Removes the invoice's lines in one transaction; the number of lines handled.
int remove(Database &db, const QList<Line> &lines, const QString &invoiceNo);

} // namespace RedreseIhracat
