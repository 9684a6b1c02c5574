/*
 * Reads the alarms of a date range and marks single alarms read, working on a Dataset that the
 * caller passes in. open loads that dataset with the text from sql, and markRead then acts on its
 * current row.
 */
#include "referencedata/alarms/alarmlist.h"

#include "core/fonksiyonlar.h"

namespace AlarmList {

const QString MsgMarked = QStringLiteral(
    "BİLGİ: Alarm mesajınız okundu olarak işaretlenmiştir. Ana ekranda bu mesajı tekrar görüntülemek isterseniz "
    "\"Okunanlarıda Göster\" seçeneğini işaretleyiniz.");

QString sql(const QDate &from, const QDate &to, bool withRead)
{
    QString s = QStringLiteral("SELECT * FROM VLQ_Alarm WITH(NOLOCK) WHERE ")
                + TarihAraligiSql(QStringLiteral("AlarmGelisZamani"), from, to);
    // The second test is needed because Okundu = 0 is not true for NULL in SQL, and the outer
    // parentheses keep the OR from bypassing the date range.
    if (!withRead)
        s += QStringLiteral(" AND ((Okundu = 0) OR (Okundu is Null))");
    return s + QStringLiteral(" ORDER BY AlarmGelisZamani DESC");
}

void open(Dataset &alarms, const QDate &from, const QDate &to, bool withRead)
{
    alarms.close();
    alarms.setSql(sql(from, to, withRead));
    alarms.open();
}

void markRead(Dataset &alarms, int userId, const QDateTime &now)
{
    if (!alarms.isOpen() || alarms.isEmpty())
        return;
    const int id = alarms.integer(QStringLiteral("AlarmID"));
    // The row's update would find nothing to change when the alarm is gone.
    if (alarms.database().scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_Alarm WHERE AlarmID = %1").arg(id)).toInt() == 0)
        throw DbError(QStringLiteral("HATA: Alarm kaydı bulunamadı, okundu olarak işaretlenemedi."));
    alarms.edit();
    try {
        alarms.setField(QStringLiteral("Okundu"), true);
        alarms.setField(QStringLiteral("OkuyanKullanici"), userId);
        alarms.setField(QStringLiteral("OkunmaZamani"), now);
        alarms.post();
    } catch (...) {
        // Takes the row out of edit so that a failed mark leaves no half-set fields behind, then
        // hands the error on to the caller.
        alarms.cancel();
        throw;
    }
}

} // namespace AlarmList
