/*
 * Copies the expiry date and permit number of one line onto other lines of the same
 * pre-declaration and supplies the texts for the dialog around it. A target line travels as text:
 * itemText puts the id in front and OBKID reads it back, so both must keep the form "(id)-". copy
 * builds its SET list from the chosen fields and updates line by line.
 */
#include "predeclarations/fieldcopy.h"

#include "core/db/database.h"

#include <QSqlQuery>

namespace FieldCopy {

const QString NoField = QStringLiteral("HATA: Hangi alanların kopyalanacağı seçilmemiş!");
const QString NoTarget = QStringLiteral(
    "HATA: Kopyalanacak ön beyanname kalemi yok yada kalem seçimi yapılmamış! Alan kopyalama yapılamaz.");

QString itemText(int lineId, const QString &jobOrderNo, const QString &jobOrderLine, const QString &invoiceNo,
                 const QString &invoiceLine, const QString &partNo)
{
    return u'(' + QString::number(lineId) + QStringLiteral(")-") + jobOrderNo + u',' + jobOrderLine + u',' + invoiceNo
        + u',' + invoiceLine + u',' + partNo;
}

int OBKID(const QString &text)
{
    const qsizetype close = text.indexOf(u')');
    // In "(57)-" the bracket closes at position 3, so mid(1, 2) gives 57. Below 2 there is either
    // no ")" at all, which is -1, or nothing in front of it to read.
    if (close < 2)
        return 0;
    bool ok = false;
    const int id = text.mid(1, close - 1).toInt(&ok);
    return ok ? id : 0;
}

QString question(int sourceId, int targets)
{
    return QString::number(sourceId) + QStringLiteral(" ID'li ön beyanname kalemi bilgilerine ait seçilmiş alanlar ")
        + QString::number(targets)
        + QStringLiteral(" adet ön beyanname kalemine kopyalanacaktır. Onaylıyor musunuz?\r(Kalemlerdeki eski değerler "
                         "silinecek ve üzerine yazılacaktır.)");
}

QString done(int written)
{
    return QStringLiteral("BİLGİ: Toplam ") + QString::number(written)
        + QStringLiteral(" adet ön beyanname kalemine belirtilen alan kopyalamaları yapılmıştır.");
}

int copy(Database &db, int pd, const QSet<int> &targets, bool date, bool number, const QDate &sourceDate,
         const QString &sourceNumber)
{
    QStringList sets;
    QVariantList binds;
    // sets and binds must grow together and in the same order, since the marks are matched by
    // position.
    if (date) {
        sets << QStringLiteral("TempStockExpiryDate = ?");
        binds << (sourceDate.isValid() ? db.bindValue(QDateTime(sourceDate, QTime(0, 0))) : QVariant());
    }
    if (number) {
        sets << QStringLiteral("TempStockExpiryNumber = ?");
        binds << (sourceNumber.isEmpty() ? QVariant() : QVariant(sourceNumber));
    }
    if (sets.isEmpty())
        return 0;
    QList<int> ids;
    {
        // Reading the ids from the pre-declaration first means that a target belonging to another
        // one, or deleted meanwhile, is passed over. The block ends the query before the updates
        // start.
        QSqlQuery q = db.exec(QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1")
                                  .arg(pd));
        while (q.next())
            if (targets.contains(q.value(0).toInt()))
                ids << q.value(0).toInt();
    }
    int written = 0;
    for (int id : ids)
        written += db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET %1 WHERE PreDeclarationLineID = %2")
                                  .arg(sets.join(u", "))
                                  .arg(id),
                              binds);
    return written;
}

} // namespace FieldCopy
