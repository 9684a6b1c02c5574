#pragma once
// The bulk copy of one set of registration information (a row of
// VLQ_RegistrationInfo) onto many lines of a pre-declaration, invoice by
// invoice, and its deletion by type and document number. Each row is
// written or deleted at once; existing rows are never changed.

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

namespace RegistrationBulkCopy {

extern const QString NoInvoices;   // "Faturalar bulunamamıştır..."
extern const QString DeleteHelp;   // "BİLGİ: Silme işlemi sadece mor renkle belirtilmiş kriterlere göre yapılır."
extern const QString NothingDeleted; // "BİLGİ: Silme işlemi için uygun kayıt bulunamamıştır."

// An invoice of the pre-declaration (not soft-deleted) with its status:
// "Var" when one of its lines in the pre-declaration has a registration row
// of type "SD", else "Yok".
struct Invoice {
    int id = 0;
    QString number, type, guid, plate, status;
    QDateTime date;
    double totAmount = 0, grossAmount = 0, gWeight = 0, nWeight = 0;
};
QList<Invoice> invoices(Database &db, int preDeclarationId);

// A line of the pre-declaration belonging to the invoice, with the document
// number of its "SD" registration row ("Dilekçe No").
struct Line {
    int id = 0;
    int invoiceLineNo = 0;
    QString itemNo, sdNumber;
};
QList<Line> lines(Database &db, int preDeclarationId, int invoiceId);

// What the panel holds.
struct Values {
    QString type, number, date, line, packages, lineInformation;
};
// The refusal of "&Kopyala" / "&Sil" for missing type or number; field is
// 0 for the type, 1 for the number. Empty when none.
struct Refusal {
    QString text;
    int field = -1;
};
Refusal copyRefusal(const Values &v);
Refusal deleteRefusal(const Values &v);

// The confirmations and results.
QString copyQuestion(bool allInvoices);
QString copyDone(bool allInvoices, int rows);
QString deleteCriteria(bool allInvoices, const QString &invoiceNo, const QString &plate, const QString &type,
                       const QString &number);
QString deleteQuestion(const QString &criteria);
QString deleteDone(int rows);

// Whether an invoice is skipped under the plate rule: a plate is given (not
// empty after trimming) and the invoice's plate is not exactly it.
bool skippedByPlate(const QString &plate, const QString &invoicePlate);

// Writes one row for each of the lines; DbError for a line or package count
// that is no whole number (before any row is written). Returns the rows written.
int write(Database &db, const QList<int> &lineIds, const Values &v);
// Deletes the rows of the type and number of the invoices' lines in the
// pre-declaration; returns the rows deleted.
int remove(Database &db, int preDeclarationId, const QList<int> &invoiceIds, const QString &type, const QString &number);

} // namespace RegistrationBulkCopy
