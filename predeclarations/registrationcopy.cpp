/*
 * Copies one set of registration values to many pre-declaration lines, or deletes registration
 * records by type and number. invoices() and lines() supply the ids to choose from; write() then
 * works on line ids, while remove() works on invoice ids within one pre-declaration. The refusal,
 * question and result functions only build what is shown to the user and change nothing.
 * copyRefusal() and deleteRefusal() have to be asked first, because write() and remove() do not
 * test for an empty type or number.
 */
#include "predeclarations/registrationcopy.h"

#include "core/db/database.h"
#include "core/turkish.h"

#include <QSqlQuery>

namespace RegistrationBulkCopy {

const QString NoInvoices = QStringLiteral("Faturalar bulunamamıştır...");
const QString DeleteHelp = QStringLiteral("BİLGİ: Silme işlemi sadece mor renkle belirtilmiş kriterlere göre yapılır.");
const QString NothingDeleted = QStringLiteral("BİLGİ: Silme işlemi için uygun kayıt bulunamamıştır.");

QList<Invoice> invoices(Database &db, int pd)
{
    QList<Invoice> out;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.InvoiceID, I.InvoiceNo, I.InvoiceType, I.invGUID, I.billOfLading, I.InvoiceDate, "
                       "I.totAmount, I.grossAmount, I.gWeight, I.nWeight, "
                       "(SELECT COUNT(*) FROM VLQ_RegistrationInfo R WITH(NOLOCK) "
                       " JOIN VLQ_PreDeclarationLine L WITH(NOLOCK) ON L.PreDeclarationLineID = R.PreDeclarationLineID "
                       " JOIN VLQ_InvoiceLine IL WITH(NOLOCK) ON IL.InvoiceLineID = L.InvoiceLineID "
                       " WHERE L.PreDeclarationID = %1 AND IL.InvoiceID = I.InvoiceID AND R.registrationType = 'SD') "
                       "FROM VLQ_Invoice I WITH(NOLOCK) "
                       "WHERE ((I.deleted <> 1) or (I.deleted is null)) AND I.InvoiceID IN ("
                       " SELECT IL.InvoiceID FROM VLQ_PreDeclarationLine L WITH(NOLOCK) "
                       " JOIN VLQ_InvoiceLine IL WITH(NOLOCK) ON IL.InvoiceLineID = L.InvoiceLineID "
                       " WHERE L.PreDeclarationID = %1 AND ((IL.deleted <> 1) or (IL.deleted is null))) "
                       "ORDER BY I.InvoiceNo, I.InvoiceID")
            .arg(pd));
    while (q.next()) {
        Invoice i;
        i.id = q.value(0).toInt();
        i.number = q.value(1).toString();
        i.type = q.value(2).toString();
        i.guid = q.value(3).toString();
        i.plate = q.value(4).toString();
        i.date = Database::parseDateTime(q.value(5));
        i.totAmount = q.value(6).toDouble();
        i.grossAmount = q.value(7).toDouble();
        i.gWeight = q.value(8).toDouble();
        i.nWeight = q.value(9).toDouble();
        i.status = q.value(10).toInt() > 0 ? QStringLiteral("Var") : QStringLiteral("Yok");
        out << i;
    }
    return out;
}

QList<Line> lines(Database &db, int pd, int invoiceId)
{
    QList<Line> out;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT L.PreDeclarationLineID, IL.line_No, IL.itemNo, "
                       "(SELECT MAX(R.registrationNumber) FROM VLQ_RegistrationInfo R WITH(NOLOCK) "
                       " WHERE R.PreDeclarationLineID = L.PreDeclarationLineID AND R.registrationType = 'SD') "
                       "FROM VLQ_PreDeclarationLine L WITH(NOLOCK) "
                       "JOIN VLQ_InvoiceLine IL WITH(NOLOCK) ON IL.InvoiceLineID = L.InvoiceLineID "
                       "WHERE L.PreDeclarationID = %1 AND IL.InvoiceID = %2 ORDER BY IL.line_No, L.PreDeclarationLineID")
            .arg(pd)
            .arg(invoiceId));
    while (q.next())
        out << Line{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()};
    return out;
}

namespace {
// The type is tested first, so with both values empty only the type is reported. The second member
// tells which value is missing: 0 for the type, 1 for the number.
Refusal refusal(const Values &v, const QString &what)
{
    if (v.type.isEmpty())
        return {QStringLiteral("HATA: %1 işlemi yapılacak kayıtların türü belirtilmek zorundadır! Devam edilemez.").arg(what), 0};
    if (v.number.isEmpty())
        return {QStringLiteral("HATA: %1 işlemi yapılacak kayıtların belge numarası belirtilmek zorundadır! Devam edilemez.")
                    .arg(what),
                1};
    return {};
}

// Converts an optional number field: blank text gives a null QVariant, stored as NULL, while "0"
// is stored as 0. " 12 " gives 12; "12a" or a value beyond the int range throws DbError.
QVariant whole(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(text));
    return n;
}
} // namespace

Refusal copyRefusal(const Values &v)
{
    return refusal(v, QStringLiteral("Kopyalama"));
}

Refusal deleteRefusal(const Values &v)
{
    return refusal(v, QStringLiteral("Silme"));
}

QString copyQuestion(bool all)
{
    return QStringLiteral("'Beyanname kalemlerine kopyalanacak bilgiler'de girdiğiniz bilgiler, ÖnBeyannamedeki %1 "
                          "satırlarına kopyalanacaktır.\r Kopyalamak istiyor musunuz?")
        .arg(all ? QStringLiteral("tüm Fatura") : QStringLiteral("Seçili Fatura"));
}

QString copyDone(bool all, int rows)
{
    // The brackets make the row count follow either text.
    return (all ? QStringLiteral("BİLGİ: Kopyalama işlemi, tüm Faturaların satırları için gerçekleştirildi. Eklenen kayıt sayısı: ")
                : QStringLiteral("BİLGİ: Kopyalama işlemi, Seçili Faturanın satırları için gerçekleştirildi. Eklenen kayıt sayısı: "))
        + QString::number(rows);
}

QString deleteCriteria(bool all, const QString &invoiceNo, const QString &plate, const QString &type, const QString &number)
{
    // The conditional covers the whole concatenation, so the invoice number appears only when a
    // single invoice is chosen. This text only describes the deletion; the rows are chosen by the
    // arguments of remove().
    QString c = all ? QStringLiteral("Tüm ön beyanname kalemlerinden")
                    : QStringLiteral("Sadece ") + invoiceNo + QStringLiteral(" nolu faturalara ait ön beyanname kalemlerinden");
    if (!plate.trimmed().isEmpty())
        c += QStringLiteral(" ve \r") + plate + QStringLiteral(" nolu plakaya sahip fatura kalemlerinden");
    c += QStringLiteral(" ve \rTürü ") + type + QStringLiteral(" olan Registration Info kayıtlarından");
    c += QStringLiteral(" ve \rbelge numarası ") + number + QStringLiteral(" olan Registration Info kayıtlarından");
    return c;
}

QString deleteQuestion(const QString &criteria)
{
    return QStringLiteral("Ön beyanname kalemlerinden belirtilmiş olan kriterlere uygun \"Registration Info\" bilgileri "
                          "silinecektir.\r Onaylıyor musunuz?\r\rKriterler:")
        + criteria + QStringLiteral("\rsilme yapılacaktır.");
}

QString deleteDone(int rows)
{
    // The count is appended only to the second text; a result of 0 gives NothingDeleted alone.
    return rows == 0 ? NothingDeleted
                     : QStringLiteral("BİLGİ: Belirtilen kurallara göre silme işlemi gerçekleştirildi. Silinen kayıt sayısı: ")
            + QString::number(rows);
}

bool skippedByPlate(const QString &plate, const QString &invoicePlate)
{
    // A blank plate skips nothing. Otherwise the match is exact: "34AB" skips an invoice with
    // "34ab" or "34 AB". remove() takes no plate, so a plate criterion has effect there only if
    // skipped invoices are left out of its id list.
    return !plate.trimmed().isEmpty() && invoicePlate != plate;
}

int write(Database &db, const QList<int> &lineIds, const Values &v)
{
    // Both numbers are converted before the first insert, so a mistyped one throws while no row
    // has been written yet.
    const QVariant lineNo = whole(v.line);
    const QVariant packages = whole(v.packages);
    // A blank date leaves the QDate invalid and is stored as NULL; a valid one is stored at
    // midnight.
    const QDate d = v.date.trimmed().isEmpty() ? QDate() : TrFormat::parseDate(v.date.trimmed());
    const QVariant date = d.isValid() ? db.bindValue(QDateTime(d, QTime(0, 0))) : QVariant();
    for (int id : lineIds)
        db.insert(QStringLiteral("INSERT INTO VLQ_RegistrationInfo (PreDeclarationLineID, registrationType, registrationNumber, "
                                 "registrationDate, registrationLineNo, registrationPackageCount, lineInformation) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {id, v.type, v.number, date, lineNo, packages, v.lineInformation});
    return int(lineIds.size());
}

int remove(Database &db, int pd, const QList<int> &invoiceIds, const QString &type, const QString &number)
{
    int deleted = 0;
    // One DELETE per invoice, with the counts added up. An invoice id given twice finds nothing
    // the second time, and an empty list deletes nothing and returns 0. The pre-declaration
    // condition protects records that the same invoice has under another pre-declaration.
    for (int invoice : invoiceIds)
        deleted += db.execute(QStringLiteral("DELETE FROM VLQ_RegistrationInfo WHERE registrationType = ? AND registrationNumber = ? "
                                             "AND PreDeclarationLineID IN (SELECT L.PreDeclarationLineID "
                                             "FROM VLQ_PreDeclarationLine L JOIN VLQ_InvoiceLine IL "
                                             "ON IL.InvoiceLineID = L.InvoiceLineID "
                                             "WHERE L.PreDeclarationID = %1 AND IL.InvoiceID = %2)")
                                  .arg(pd)
                                  .arg(invoice),
                              {type, number});
    return deleted;
}

} // namespace RegistrationBulkCopy
