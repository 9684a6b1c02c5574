/*
 * Keeps the record locks as rows in KILITYONETIMI and decides whether a record may be opened.
 * KayitKilitle is the entry for opening: it tests with KilitVarMi, clears stale rows with
 * EskiKilitleriSil, takes the lock with KilitEkleYoksa and reports a refusal through
 * KilitMesajiGoster. Nothing is held in memory, so the table is the state that all sessions share.
 * Apart from KilitEkleYoksa, which is given its database, the statements run on the data module's
 * connection.
 */
#include "core/locks/kilityonetimi.h"

#include "core/autobox.h"
#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/turkish.h"

namespace {
// Resolved at each call, so DM1 must exist before a lock function that reads or writes the table
// is used.
Database &db() { return DM1->TovanDB; }
} // namespace

QString KilitBolumAdi(int tabloKodu)
{
    switch (tabloKodu) {
    case KilitBeyanname:
        return QStringLiteral("Beyanname");
    case KilitFatura:
        return QStringLiteral("Fatura");
    case KilitIsEmri:
        return QStringLiteral("İş Emri");
    case KilitOnBeyanname:
        return QStringLiteral("Ön Beyanname");
    default:
        return {};
    }
}

bool KilitVarMi(int tabloKodu, int kayitId, int &kullaniciId, QDateTime &zaman)
{
    // Both outputs are set before the first return, so a caller gets defined values even when the
    // answer is false.
    kullaniciId = 0;
    zaman = Ports::clock().now();
    if (!DM1->KILITYONETIMIAKTIF)
        return false;
    QSqlQuery q = db().exec(QStringLiteral("SELECT KILITYONETIMID,TABLOKODU,KAYITID,KULLANICIID,ZAMAN FROM KILITYONETIMI "
                                           "WHERE TABLOKODU = %1 AND KAYITID = %2")
                                .arg(tabloKodu)
                                .arg(kayitId));
    if (!q.next())
        return false;
    // Columns are read by position: 3 is KULLANICIID and 4 is ZAMAN, so the order in the SELECT
    // matters.
    kullaniciId = q.value(3).toInt();
    zaman = Database::parseDateTime(q.value(4));
    return true;
}

// Inserts without looking for an existing row, so calling it twice for a record leaves two rows.
void KilitEkle(int tabloKodu, int kayitId, int kullaniciId)
{
    db().execute(QStringLiteral("INSERT INTO KILITYONETIMI (TABLOKODU,KAYITID,KULLANICIID,ZAMAN) VALUES (%1,%2,%3,GETDATE())")
                     .arg(tabloKodu)
                     .arg(kayitId)
                     .arg(kullaniciId));
}

bool KilitEkleYoksa(Database &d, int tabloKodu, int kayitId, int kullaniciId)
{
    // SQL Server: the key-range lock of UPDLOCK/HOLDLOCK is held until the
    // statement ends, so a second session's test waits and then sees the row.
    // SQLite: BEGIN IMMEDIATE takes the file's write lock before the test.
    const QString hint = d.isSqlite() ? QString() : QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
    TransactionGuard tx(d);
    const int added = d.execute(QStringLiteral("INSERT INTO KILITYONETIMI (TABLOKODU,KAYITID,KULLANICIID,ZAMAN) "
                                               "SELECT %1,%2,%3,GETDATE() WHERE NOT EXISTS "
                                               "(SELECT 1 FROM KILITYONETIMI%4 WHERE TABLOKODU = %1 AND KAYITID = %2)")
                                    .arg(tabloKodu)
                                    .arg(kayitId)
                                    .arg(kullaniciId)
                                    .arg(hint));
    tx.commit();
    // One inserted row means the lock was taken; zero means NOT EXISTS found a row. Of two
    // sessions trying at once, the first gets 1 and the second 0.
    return added == 1;
}

void KilitKaldir(int tabloKodu, int kayitId, int kullaniciId)
{
    db().execute(QStringLiteral("DELETE FROM KILITYONETIMI WHERE TABLOKODU = %1 AND KAYITID = %2 AND KULLANICIID = %3")
                     .arg(tabloKodu)
                     .arg(kayitId)
                     .arg(kullaniciId));
}

// Works across all codes and records. With 2 at 14:30 server time, rows from before 12:30 go,
// while one from exactly 12:30 stays. The number follows a literal minus sign, so it must not be
// negative.
void EskiKilitleriSil(int saat)
{
    db().execute(QStringLiteral("DELETE FROM KILITYONETIMI WHERE ZAMAN < dateadd(hh, -%1, getdate())").arg(saat));
}

QString KilitMesaji(int tabloKodu, int kullaniciId, const QDateTime &zaman)
{
    return KilitBolumAdi(tabloKodu) + QStringLiteral(" dosyası ") + LogonAdiGetir(kullaniciId) + QStringLiteral(",\"")
        + KullaniciAdiSoyadiGetir(kullaniciId) + QStringLiteral("\" kullanıcısı tarafından ") + TrFormat::dateTime(zaman)
        + QStringLiteral(" tarih/saatinde açılmıştır.") + u'\n'
        + QStringLiteral("Bu bölüm aynı anda yalnızca tek kullanıcı tarafından açılabilir. "
                         "Kullanıcının dosyayı kapatmasını bekleyiniz.");
}

void KilitMesajiGoster(int tabloKodu, int kullaniciId, const QDateTime &zaman)
{
    // A bulk run skips the pre-declaration without waiting at the box.
    AutoBox::information(KilitMesaji(tabloKodu, kullaniciId, zaman));
}

bool KayitKilitle(int tabloKodu, int kayitId)
{
    int holder = 0;
    QDateTime since;
    // The test does not compare users, so a row left by the logged-on user refuses as well until
    // it is removed or older than two hours.
    if (KilitVarMi(tabloKodu, kayitId, holder, since)) {
        EskiKilitleriSil(2);
        if (KilitVarMi(tabloKodu, kayitId, holder, since)) {
            KilitMesajiGoster(tabloKodu, holder, since);
            return false;
        }
    }
    // With locking off, KilitVarMi has answered false without reading, so the block above was
    // skipped.
    if (!DM1->KILITYONETIMIAKTIF) {
        // Locking switched off: the row is still written, nobody is refused.
        KilitEkle(tabloKodu, kayitId, DM1->KullaniciId);
        return true;
    }
    // The earlier test alone cannot decide, because another session may insert after it; this
    // insert tests again in the same statement.
    if (KilitEkleYoksa(db(), tabloKodu, kayitId, DM1->KullaniciId))
        return true;
    // Another user took the lock between the test and the insert.
    if (!KilitVarMi(tabloKodu, kayitId, holder, since)) {
        // The other lock has already gone again. The opening is still refused, and the message
        // carries holder 0 and the present time.
        holder = 0;
        since = Ports::clock().now();
    }
    KilitMesajiGoster(tabloKodu, holder, since);
    return false;
}
