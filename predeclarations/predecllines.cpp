/*
 * Holds two separate operations on a pre-declaration: deleting lines, and cancelling it or taking
 * the cancel back. For the deletion, run asks for the scope, checks the focused line for discharge
 * rows and calls remove, which does the writing. For the cancel, refusal decides whether the
 * command may start, file and view prepare what is shown, and confirm writes. confirm reports
 * through its Outcome whether it wrote or why it did not, and a return before the commit keeps
 * none of its changes.
 */
#include "predeclarations/predecllines.h"

#include "core/db/database.h"
#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "core/turkish.h"

#include <QSqlQuery>

namespace PreDeclarationLineDelete {

const QString Caption = QStringLiteral("Toplu veya Tekli Silme İşlemi.");
const QString Text = QStringLiteral("Öne Beyanname Kalemi SİLİNECEKTİR....\r Bu işlem Geriye Alınamaz.");
const QString BwhRefusal =
    QStringLiteral("Çalışmakta olduğunuz Ön Beyanname için ANTREPO TAHLİYE bilgisi geldiği için SİLEMEZSİNİZ");
const QString Failed = QStringLiteral("Ön Beyanname Kalem Silme işlemi gerçekleştirilemedi...");

// The order is fixed: run takes index 1 as the plate scope and index 0 as the single line.
QStringList choices(const QString &plate)
{
    return {QStringLiteral("Seçili olan Ön Beyanname Kalemi Silinir\r"),
            QStringLiteral("Seçili olan Kalemin Plaka Nosu \"%1\".\r Bu plakaya ait tüm kalemler silinecektir.").arg(plate)};
}

bool hasDischarge(Database &db, int lineId)
{
    return db.exec(QStringLiteral("SELECT BwhID FROM VLQ_BWH WITH(NOLOCK) WHERE PreDeclarationLineID = %1").arg(lineId))
        .next();
}

// The line ids are collected before anything is deleted, so all the deletes work on the same list.
int remove(Database &db, int preDeclarationId, int lineId, Scope scope)
{
    TransactionGuard tx(db);
    QList<int> ids;
    if (scope == Scope::Line) {
        ids << lineId;
    } else {
        // The plate is read from the stored line and not taken from the caller. A NULL plate and
        // an empty one both become an empty string here and take the first query, which has to
        // name both cases because numberPlate = '' does not match NULL.
        const QVariant plate = db.scalar(
            QStringLiteral("SELECT numberPlate FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID = %1").arg(lineId));
        QSqlQuery q = plate.toString().isEmpty()
            ? db.exec(QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1 "
                                     "AND (numberPlate IS NULL OR numberPlate = '')")
                          .arg(preDeclarationId))
            : db.exec(QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1 "
                                     "AND numberPlate = ?")
                          .arg(preDeclarationId),
                      {plate.toString()});
        while (q.next())
            ids << q.value(0).toInt();
    }
    int deleted = 0;
    // An empty list would produce IN (), which is not valid SQL, so the deletes are skipped and
    // the result stays 0.
    if (!ids.isEmpty()) {
        QStringList list;
        for (int id : ids)
            list << QString::number(id);
        const QString in = list.join(u',');
        db.execute(QStringLiteral("DELETE FROM VLQ_RegistrationInfo WHERE PreDeclarationLineID IN (%1)").arg(in));
        db.execute(QStringLiteral("DELETE FROM VLQ_BWH WHERE PreDeclarationLineID IN (%1)").arg(in));
        // Only this count is returned; the registration and discharge rows removed above are not
        // part of it.
        deleted = db.execute(QStringLiteral("DELETE FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID IN (%1) "
                                            "AND PreDeclarationID = %2")
                                 .arg(in)
                                 .arg(preDeclarationId));
    }
    // The remaining lines lose their item numbers because the old sequence may now have gaps. This
    // runs even when no line was deleted.
    db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET KalemSiraNo = NULL WHERE PreDeclarationID = %1")
                   .arg(preDeclarationId));
    tx.commit();
    return deleted;
}

bool run(Database &db, int preDeclarationId, int lineId, const QString &plate)
{
    const int chosen = Ports::dialogs().choice(Text, choices(plate), Caption);
    // A negative choice means the dialog was dismissed. The line id is tested only after the
    // dialog, so with no line the dialog still appears and then nothing happens.
    if (chosen < 0 || lineId == 0)
        return false;
    try {
        if (hasDischarge(db, lineId)) {
            Ports::dialogs().information(BwhRefusal);
            return false;
        }
        // A run that deletes no line returns false without a message, so false alone does not mean
        // an error.
        return remove(db, preDeclarationId, lineId, chosen == 1 ? Scope::Plate : Scope::Line) > 0;
    } catch (const DbError &) {
        Ports::dialogs().error(Failed);
        return false;
    }
}

} // namespace PreDeclarationLineDelete

namespace PreDeclarationCancel {

const QString NotLinked =
    QStringLiteral("HATA: Bu ön beyanname henüz bir Tovan beyanname dosyasına bağlı değildir. İşlem yapılamaz.");
const QString CompletionSent = QStringLiteral("HATA: Bu ön beyanname için intaç bilgisi gönderilmiştir. İşlem yapılamaz.");
const QString Done = QStringLiteral("İşlem tamamlandı");
const QString NotCancelled = QStringLiteral(
    "HATA: İlgili Tovan beyannamesi iptal edilmemiş ve iptal edilmesi istenmemiş! Ön beyanname iptal edilemez.");
const QString StillCancelled = QStringLiteral(
    "İlgili Tovan Beyannamesi iptali kaldırılmamış! Bu Ön Beyannamenin iptalini yine de kaldırmak istiyor musunuz?");

// The link is tested first, so an unlinked pre-declaration gets NotLinked whatever messages it
// has. Only outgoing (GIDEN) EX messages with action IN and status 1 block the command; one with
// any other status does not.
QString refusal(Database &db, int preDeclarationId)
{
    const int dosya =
        db.scalar(QStringLiteral("SELECT TovanDosyaID FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID = %1")
                      .arg(preDeclarationId))
            .toInt();
    if (dosya == 0)
        return NotLinked;
    const int sent = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_MessageRelation R WITH(NOLOCK) "
                                              "JOIN VLQ_Message M WITH(NOLOCK) ON M.MessageID = R.MessageID "
                                              "WHERE R.RelationType = 'DECL' AND R.RelationRecordId = %1 "
                                              "AND M.processType = 'EX' AND M.InOut = 'GIDEN' AND M.ActionCode = 'IN' "
                                              "AND M.Status = 1")
                                   .arg(preDeclarationId))
                         .toInt();
    return sent > 0 ? CompletionSent : QString();
}

FileState file(Database &db, int tovanDosyaId)
{
    FileState f;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DOSYAID, DOSYAYIL, DOSYANO, BEYANNAMEIPTAL, BEYANNAMEIPTALACIKLAMA, TESCILNO, "
                                         "TESCILTARIHI FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID = %1")
                              .arg(tovanDosyaId));
    // When the file is missing the defaults are returned, so the caller has to look at found to
    // tell that from a file that is simply not cancelled.
    if (!q.next())
        return f;
    f.found = true;
    f.number = EvrakNoFormatla(q.value(1).toInt(), q.value(2).toInt());
    f.cancelled = q.value(3).toInt() != 0;
    f.text = q.value(4).toString();
    f.registrationNo = q.value(5).toString();
    return f;
}

QString proposedText(const QString &userLogon, const QString &now)
{
    return QStringLiteral("BEYANNAME [") + userLogon + QStringLiteral("] KULLANICISI TARAFINDAN ") + now
        + QStringLiteral(" TARİHİNDE VALDREST UYGULAMASI KULLANILARAK İPTAL EDİLMİŞTİR");
}

// Builds the whole window state from its arguments without reading the database. A file numbered
// 2025/000044 with registration R1 is named "2025/000044 (R1)" in the check box caption.
View view(bool cancelled, const QString &onBeyannameNo, const FileState &file, const QString &userLogon,
          const QString &now)
{
    View v;
    v.uncancel = cancelled;
    const QString named = file.number + QStringLiteral(" (") + file.registrationNo + QStringLiteral(")");
    if (cancelled) {
        v.explanation = onBeyannameNo
            + QStringLiteral(" Nolu ön beyanname dosyasınının iptalini kaldırmak istiyor musunuz? Ön beyannameyi iptalini "
                             "kaldırıken Tovan dosyasının iptalini de kaldırabilirsiniz.");
        v.checkCaption = named + QStringLiteral(" Nolu Tovan Beyannamesinin iptalinide kaldırmak istiyorum.");
        // Taking the cancel back starts with the file included, while cancelling starts with it
        // left out, so the user has to tick the box before the file is cancelled too.
        v.checked = true;
        v.textLabel = QStringLiteral("Aşağıdaki ifade \"Tovan Beyanname İptal Açıklaması\" alanından kaldırılacaktır");
        v.textEnabled = false;
        // The file's own text is shown read-only. When it comes back to confirm, its being
        // non-empty is what makes confirm clear the stored text.
        v.text = file.text;
    } else {
        v.explanation = onBeyannameNo
            + QStringLiteral(" Nolu ön beyanname dosyasını iptal etmek istiyor musunuz? Ön beyannameyi iptal edebilmek için "
                             "Tovan beyannamesininde iptal edilmesi gerekmektedir.");
        v.checkCaption = named + QStringLiteral(" Nolu Tovan Beyannamesini'de iptal etmek istiyorum.");
        v.checked = false;
        v.textLabel = QStringLiteral("Tovan beyannamesine aktarılacak iptal açıklaması");
        v.textEnabled = true;
        v.text = proposedText(userLogon, now);
    }
    return v;
}

// The file is written first and its state then decides whether the pre-declaration may change.
// Cancelling with alsoFile stores 1, reads 1 back and goes on; without alsoFile, a file still at 0
// ends in NotCancelled.
Outcome confirm(Database &db, int preDeclarationId, bool uncancel, bool alsoFile, const QString &text,
                bool confirmedStill)
{
    // The file and the pre-declaration change together or not at all.
    TransactionGuard tx(db);
    const int dosya = db.scalar(QStringLiteral("SELECT TovanDosyaID FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1")
                                    .arg(preDeclarationId))
                          .toInt();
    if (alsoFile) {
        // Cancelling stores the text when one is given; taking the cancel
        // back clears the file's text when the window showed one.
        QString set = QStringLiteral("BEYANNAMEIPTAL = %1").arg(uncancel ? 0 : 1);
        QVariantList binds;
        // When a cancel is taken back the text is only tested for being empty, and its content is
        // not used. An empty text in either mode leaves the file's stored text as it is.
        if (!text.isEmpty() && uncancel) {
            set += QStringLiteral(", BEYANNAMEIPTALACIKLAMA = NULL");
        } else if (!text.isEmpty()) {
            set += QStringLiteral(", BEYANNAMEIPTALACIKLAMA = ?");
            // The cut comes after the upper-casing, so the bound text has at most 255 characters
            // even if casing changes its length.
            binds << TrUpperCase(text).left(255);
        }
        db.execute(QStringLiteral("UPDATE DOSYALAR SET %1 WHERE DOSYAID = %2").arg(set).arg(dosya), binds);
    }
    // Read inside the transaction, after the update above, so it sees that write. A link of 0 or a
    // file that is not there reads as not cancelled.
    const bool fileCancelled =
        db.scalar(QStringLiteral("SELECT BEYANNAMEIPTAL FROM DOSYALAR WHERE DOSYAID = %1").arg(dosya)).toInt() != 0;
    if (!uncancel && !fileCancelled)
        return Outcome::NotCancelled;
    // With alsoFile the mark was just set to 0, so this question arises only when the file was
    // left out. Nothing is written at this point; the caller asks and calls again with
    // confirmedStill set.
    if (uncancel && fileCancelled && !confirmedStill)
        return Outcome::AskStill;
    // DCIleCikarildi is the pre-declaration's own cancel mark, 1 when cancelled and 0 when the
    // cancel is taken back.
    db.execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET DCIleCikarildi = %1 WHERE PreDeclarationID = %2")
                   .arg(uncancel ? 0 : 1)
                   .arg(preDeclarationId));
    tx.commit();
    return Outcome::Done;
}

} // namespace PreDeclarationCancel
