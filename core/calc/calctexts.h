#pragma once
// Value mappings of the calculated fields: each turns stored values into the
// Turkish text (or number) a grid shows. Pure functions; a value that no rule
// covers gives an empty text (or a null QVariant).

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace calc {

QString deletedStr(bool deleted);                 // "Silindi" / "Silinmedi"
QString iptalStr(bool iptal);                     // "İptal" / "Geçerli"
QString paymentText(const QString &paymentType, const QString &bankCode);
QString atrDurumuStr(const QVariant &atrDurumu);  // 0 VAR, 1 KOPYA, 2 YOK
QString addrRelationStr(const QString &relation); // "Vergi İlişkisiz" for "6"
QString varligiStr(const QString &varligi);       // V, S, Y
QString lineFOCFlagStr(const QString &flag);      // "1" Bedelli, "0" Bedelsiz
QString applicationStatusStr(const QString &status);
QString hatDurumuStr(const QVariant &hatDurumu);
QString ilgiTipiStr(const QVariant &ilgiTipi);
QString etkilenenTuruStr(const QVariant &etkilenenTuru);
// Remaining share in percent, rounded to two decimals with halves to even;
// null when the total is zero (no share can be computed).
QVariant kullanimYuzdesi(double kalacakMiktar, double toplamMiktar);
// Document number "year/000015" cut to 16 characters.
QString evrakNoFormatla(int year, int number);
// Invoice number of the declaration product's invoice by its e-invoice type.
QString tovanFaturaStr(const QString &seri, const QString &no, const QVariant &eFaturaType, const QString &eInvoiceId);
// The payment state of a job order from the payment type and bank code of
// each of its lines' invoices: "Ödemesiz", "-" or "Ödeme Geldi".
QString jobOrderPaymentStr(const QList<QPair<QString, QString>> &linePayments);

// Step marks of a pre-declaration: the field of an action code, empty when
// the code has none.
QString stepField(const QString &actionCode);
QStringList stepFields();

struct JournalStep {
    QString actionCode;
    QString inOut;
    QString hvtJobOrderId;
};
// Whether a step that went to some of the pre-declaration's job orders is
// missing for another of them (the steps sent once per pre-declaration are
// not counted).
bool eksikPaket(const QList<JournalStep> &acceptedSteps, const QStringList &jobOrders);

} // namespace calc
