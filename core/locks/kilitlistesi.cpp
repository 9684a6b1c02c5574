/*
 * Holds the lock list behind the window: it reads the lock table into a dataset, adds readable
 * texts to each row and carries out the removals. LockTexts computes the texts, taking the
 * record's own number from kayitMetni. Both removals ask first, close the list, delete through the
 * functions of kilityonetimi and open the list again so that it shows the new state.
 */
#include "core/locks/kilitlistesi.h"

#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/locks/kilityonetimi.h"
#include "core/ports/ports.h"

namespace {
// Supplies the three calculated columns. It keeps a reference to the database, which must
// therefore outlive the list.
class LockTexts : public CalcProvider {
public:
    explicit LockTexts(Database &db) : m_db(db) {}
    QStringList fields() const override
    {
        return {QStringLiteral("TABLOKODUSTR"), QStringLiteral("KAYITIDSTR"), QStringLiteral("KULLANICIIDSTR")};
    }
    // The positions in values follow the order of fields(), so the two must be changed together.
    // The record text costs a query for each computed row of a known kind.
    void compute(const Dataset &ds, int row, QVariantList &values) override
    {
        const int code = ds.value(row, QStringLiteral("TABLOKODU")).toInt();
        const int id = ds.value(row, QStringLiteral("KAYITID")).toInt();
        const int user = ds.value(row, QStringLiteral("KULLANICIID")).toInt();
        values[0] = KilitBolumAdi(code);
        values[1] = KilitListesi::kayitMetni(m_db, code, id);
        values[2] = QString(LogonAdiGetir(user) + QStringLiteral(" - ") + KullaniciAdiSoyadiGetir(user));
    }

private:
    Database &m_db;
};
} // namespace

KilitListesi::KilitListesi(Database &db)
    : m_db(db), m_list(db, QStringLiteral("QryKilitler"), QStringLiteral("SELECT * FROM KILITYONETIMI"))
{
    m_list.setCalcProvider(std::make_shared<LockTexts>(db));
    m_list.setCaptions({{QStringLiteral("TABLOKODUSTR"), QStringLiteral("Bölüm")},
                        {QStringLiteral("KAYITIDSTR"), QStringLiteral("Tanımlayıcı")},
                        {QStringLiteral("KULLANICIIDSTR"), QStringLiteral("Kullanıcı")},
                        {QStringLiteral("ZAMAN"), QStringLiteral("Kilit Zamanı")}});
    m_list.setDisplay({{QStringLiteral("ZAMAN"), Dataset::Display::DateTime}});
}

void KilitListesi::ac() { m_list.open(); }
void KilitListesi::kapat() { m_list.close(); }

// Reopening reads the table again, which also brings in locks other users have taken or released
// since.
void KilitListesi::tazele()
{
    kapat();
    ac();
}

void KilitListesi::kilitKaldir()
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return;
    if (!Ports::dialogs().confirm(QStringLiteral("Dosya kilitini kaldırmak istiyor musunuz?")))
        return;
    // The three keys are copied while the list is still open, since they come from its current
    // row.
    const int code = m_list.integer(QStringLiteral("TABLOKODU"));
    const int id = m_list.integer(QStringLiteral("KAYITID"));
    const int user = m_list.integer(QStringLiteral("KULLANICIID"));
    kapat();
    struct Reopen {
        KilitListesi &l;
        ~Reopen() { l.ac(); }
    } reopen{*this}; // also when the removal failed
    // This is the free function, not the method whose name differs only in its first letter. It
    // runs before reopen is destroyed, so the list is read after the delete.
    KilitKaldir(code, id, user);
}

void KilitListesi::eskiKilitleriKaldir()
{
    // Asked even when the list is empty, because the delete works on the table and not on the rows
    // shown.
    if (!Ports::dialogs().confirm(
            QStringLiteral("Kilit zamanı 2 saati aşmış tüm kilitler kaldırılacaktır. Onaylıyor musunuz?")))
        return;
    kapat();
    // The 2 has to agree with the hours named in the question above.
    EskiKilitleriSil(2);
    ac();
}

// Looks the record up in the table that belongs to the code. An unknown code gives an empty text
// without a query, and a record that no longer exists gives an empty text too, so its lock still
// appears in the list.
QString KilitListesi::kayitMetni(Database &db, int tabloKodu, int kayitId)
{
    QSqlQuery q;
    switch (tabloKodu) {
    case KilitBeyanname:
        q = db.exec(QStringLiteral("SELECT DOSYAID,DOSYAYIL,DOSYANO FROM DOSYALAR WITH(NOLOCK) WHERE DosyaID = %1").arg(kayitId));
        if (!q.next())
            return {};
        return EvrakNoFormatla2(q.value(1).toInt(), q.value(2).toInt());
    case KilitFatura:
        q = db.exec(QStringLiteral("SELECT InvoiceID,InvoiceNo FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID = %1").arg(kayitId));
        return q.next() ? q.value(1).toString() : QString();
    case KilitIsEmri:
        q = db.exec(QStringLiteral("SELECT JobOrderID,HVTJobOrderID FROM VLQ_JobOrder WITH(NOLOCK) WHERE JobOrderID = %1")
                        .arg(kayitId));
        return q.next() ? q.value(1).toString() : QString();
    case KilitOnBeyanname:
        q = db.exec(QStringLiteral("SELECT PreDeclarationID,PreDeclarationYear,PreDeclarationNo FROM VLQ_PreDeclaration "
                                   "WITH(NOLOCK) WHERE PreDeclarationID = %1")
                        .arg(kayitId));
        // In the year conversion below, values up to 65535 stay as they are; 67560 would become
        // 2024, the remainder after 65536.
        if (!q.next())
            return {};
        // The year is taken as a 16-bit number.
        return ReferansNoOlustur(int(quint16(q.value(1).toInt())), q.value(2).toInt());
    default:
        return {};
    }
}
