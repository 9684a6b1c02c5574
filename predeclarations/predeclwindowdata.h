#pragma once
// What the pre-declaration window reads besides its data-module queries: the
// statements of the line grid's two detail lists (the lines' invoice lines
// and job-order lines, read by the pre-declaration's id), and the linked
// declaration file, invoice and receipt of the declaration product.

#include <QDateTime>
#include <QString>

class Database;

namespace PreDeclWindowData {

// The non-deleted invoice lines / job-order lines of the pre-declaration's
// lines, each once, ordered by their id.
QString invoiceLinesSql(int preDeclarationId);
QString jobOrderLinesSql(int preDeclarationId);
// Opens the data module's line query (AQVLQ_PreDeclarationLine) and the two
// detail queries (AQVLQ_pdInvoiceLine, AQVLQ_pdJobOrderLine) for the
// pre-declaration; the lines last, so that their cursor finds its details.
void openLineQueries(int preDeclarationId);

// A linked record of the declaration product as the window shows it.
struct Link {
    bool linked = false;      // the id is above 0
    QString number;           // "Bağlanmamış" without a link
    QString registrationNo;   // file: TESCILNO
    QDateTime date;           // file: TESCILTARIHI; invoice: FTFATURATARIHI; receipt: FTDTARIH
    QString exitVehicle;      // file: CIKISTAKIARACINKIMLIGI
};
extern const QString NotLinked; // "Bağlanmamış"

// TovanDosyaBilgileri: the file's number (year/number), registration number
// and date and the vehicle at exit.
Link file(Database &db, int dosyaId);
// TovanFaturaFaturaBilgileri: "series-number" for EFATURATYPE 0, the
// e-invoice id for 1 or 2, and the invoice date.
Link invoice(Database &db, int faturaId);
// TovanFaturaDekontBilgileri: the receipt's number and date.
Link receipt(Database &db, int dekontId);

} // namespace PreDeclWindowData
