#pragma once
// "Fatura &Toplamları Göster" of the pre-declaration window: per invoice of
// the pre-declaration's lines the invoice's real line count and gross
// amount beside the pre-declaration's line count and the sum of its lines'
// amounts, with the difference, written to "OnBeyannameFaturaTutarlari.txt"
// in the program folder and opened with the desktop's program.

#include "core/money.h"

#include <QList>
#include <QString>

class Database;

struct InvoiceTotal {
    QString invoiceNo;
    int invoiceLines = 0;  // non-deleted lines of the invoice
    Money grossAmount;
    int preDeclLines = 0;  // lines of the pre-declaration from the invoice
    Money linesAmount;     // sum of those lines' amounts
    Money difference() const { return grossAmount - linesAmount; }
};

namespace InvoiceTotals {

extern const QString FileName; // "OnBeyannameFaturaTutarlari.txt"

// The invoices of the lines (those with an invoice line greater than 0 whose
// invoice line and invoice are not deleted), in the order in which the
// lines (given by PreDeclarationLineID, in the window's order) first name
// them; an invoice is known by its number. Two statements for all lines.
QList<InvoiceTotal> collect(Database &db, int preDeclarationId, const QList<int> &lineOrder);

// An amount as a currency text: decimal comma, no grouping, trailing zeros
// dropped ("1234,5", "300", "-12,25").
QString currencyText(Money m);

// The file's text, lines ending in CR LF.
QString text(const QString &preDeclarationNoStr, const QList<InvoiceTotal> &totals);

// Writes the file into the folder and hands it to the Opener; the file name,
// or empty when there is no invoice (nothing is written). DbError or a
// runtime_error when reading or writing failed.
QString show(Database &db, const QString &folder, int preDeclarationId, const QString &preDeclarationNoStr,
             const QList<int> &lineOrder);

} // namespace InvoiceTotals
