#pragma once
// The field copy between lines of one pre-declaration: the temporary
// import/export expiry date and permit number of one line onto the lines
// the user ticks, each line written at once.

#include <QDate>
#include <QSet>
#include <QString>

class Database;

namespace FieldCopy {

extern const QString NoField;   // "HATA: Hangi alanların kopyalanacağı seçilmemiş!"
extern const QString NoTarget;  // "HATA: Kopyalanacak ön beyanname kalemi yok yada kalem seçimi yapılmamış! ..."

// "(" + id + ")-" + job-order number + "," + job-order line + "," + invoice
// number + "," + invoice line + "," + part number.
QString itemText(int lineId, const QString &jobOrderNo, const QString &jobOrderLine, const QString &invoiceNo,
                 const QString &invoiceLine, const QString &partNo);
// The number between an item's first character and its first ")"; 0 when
// there is no ")" or nothing that is a number between.
int OBKID(const QString &text);

QString question(int sourceId, int targets);
QString done(int written);

// Writes the chosen fields of the source onto the target lines of the
// pre-declaration (an invalid date empties the date, an empty number the
// number). Returns the lines written.
int copy(Database &db, int preDeclarationId, const QSet<int> &targets, bool date, bool number, const QDate &sourceDate,
         const QString &sourceNumber);

} // namespace FieldCopy
