/*
 * Checks whether a pre-declaration may be deleted and then removes it with its dependent rows,
 * children before parents. remove does the checks and the deletes inside one transaction and
 * reports a refusal by throwing Refused, whose text comes from linkedRefusal or BwhRefusal. The
 * other functions only supply texts and the linked file's number.
 */
#include "predeclarations/predecldelete.h"

#include "core/db/database.h"
#include "core/fonksiyonlar.h"

#include <QSqlQuery>

namespace PreDeclarationDelete {

const QString Question = QStringLiteral("Bu Ön Beyanname bilgisi silinsin mi?");
const QString BwhRefusal = QStringLiteral("HATA: Bu Ön Beyannameye ANTREPO Bilgisi geldiği için silinemez...!");
const QString Failed = QStringLiteral("Ön Beyanname Silme işlemi gerçekleştirilemedi...!");

QString linkedRefusal(const QString &fileNo)
{
    return QStringLiteral("HATA : Bu ön beyanname ") + fileNo
        + QStringLiteral(" dosya numaralı TOVAN beyannamesine sahip olduğundan silinemez...");
}

QString failureMessage(const QString &reason)
{
    return reason + QStringLiteral("\n\n") + Failed;
}

QString linkedFileNo(Database &db, int tovanDosyaId)
{
    if (tovanDosyaId <= 0)
        return {};
    QSqlQuery q = db.exec(QStringLiteral("SELECT DOSYAID,DOSYAYIL,DOSYANO,TESCILNO,TESCILTARIHI,CIKISTAKIARACINKIMLIGI "
                                         "FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID = %1")
                              .arg(tovanDosyaId));
    // A missing file gives an empty number, but remove still refuses: it goes by the stored link
    // being non-zero, not by the file being found.
    if (!q.next())
        return {};
    return EvrakNoFormatla(q.value(1).toInt(), q.value(2).toInt());
}

void remove(Database &db, int id)
{
    const QString lines =
        QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1").arg(id);
    TransactionGuard tx(db);
    const int dosya = db.scalar(QStringLiteral("SELECT TovanDosyaID FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1")
                                    .arg(id))
                          .toInt();
    if (dosya != 0)
        throw Refused(linkedRefusal(linkedFileNo(db, dosya)));
    // NULL in deleted counts as a live row and has to be tested separately, because in SQL NULL <>
    // 1 is not true. One row with deleted = 1 and one with NULL give a count of 1, which refuses
    // the delete.
    const int bwh = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_BWH WHERE PreDeclarationLineID IN (%1) "
                                             "AND ((deleted <> 1) or (deleted is null))")
                                  .arg(lines))
                        .toInt();
    if (bwh > 0)
        throw Refused(BwhRefusal);
    // The first two deletes find their rows through a subquery on VLQ_PreDeclarationLine, so they
    // must run while the lines still exist. Were the lines deleted first, the subquery would be
    // empty and these rows would stay behind. The header goes last.
    db.execute(QStringLiteral("DELETE FROM VLQ_RegistrationInfo WHERE PreDeclarationLineID IN (%1)").arg(lines));
    db.execute(QStringLiteral("DELETE FROM VLQ_jolRegimeSpecific WHERE PreDeclarationLineID IN (%1)").arg(lines));
    db.execute(QStringLiteral("DELETE FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1").arg(id));
    db.execute(QStringLiteral("DELETE FROM VLQ_Documents WHERE PreDeclarationID = %1").arg(id));
    db.execute(QStringLiteral("DELETE FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1").arg(id));
    tx.commit();
}

} // namespace PreDeclarationDelete
