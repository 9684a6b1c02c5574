/*
 * Looks up names, numbers and dates in the database and offers search and delete on an open
 * dataset. The simple lookups borrow a scratch query of the data module, closing whatever it held
 * before and closing it again after reading, so a caller must not keep rows open in it across a
 * call. Two lookups open a query of their own instead. Pre-declaration numbers can be read ahead
 * or taken under lock inside a transaction.
 */
#include "core/fonksiyonlar_db.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "core/tempquery.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// The scratch-query sequence: close, set the statement, open, read the first row's column, close.
QVariant scratchValue(Dataset &q, const QString &sql, const QVariantList &binds, const QString &column,
                      bool *found = nullptr)
{
    q.close();
    q.setSql(sql);
    q.open(binds);
    QVariant v;
    // The flag tells a missing row from a row whose column is null; the returned value alone does
    // not.
    const bool any = !q.isEmpty();
    if (any)
        v = q.field(column);
    q.close();
    if (found)
        *found = any;
    return v;
}

bool adresIdOku(const QString &text, int &id)
{
    bool ok = false;
    // Surrounding blanks are accepted, but empty or non-numeric text fails, and the callers then
    // return an empty string without a query.
    id = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

bool SqlAdiGecerli(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

WaitCursor::WaitCursor()
{
    // Override cursors need a GUI application, so under a plain QCoreApplication nothing is set.
    // Qt stacks these cursors; m_set makes the destructor take off only what this object put on.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

QString LogonAdiGetir(int kullaniciId)
{
    // Ids start at 1 here; zero and negative ones mean no user and cost no query.
    if (kullaniciId < 1)
        return {};
    return scratchValue(DM1->QryGenel(), QStringLiteral("SELECT LOGONADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID = ?"),
                        {kullaniciId}, QStringLiteral("LOGONADI"))
        .toString();
}

QString KullaniciAdiSoyadiGetir(int kullaniciId)
{
    if (kullaniciId < 1)
        return {};
    return scratchValue(DM1->QryGenel(), QStringLiteral("SELECT ADISOYADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID = ?"),
                        {kullaniciId}, QStringLiteral("ADISOYADI"))
        .toString();
}

QString AdresAdiGetir(const QString &adresId)
{
    int id = 0;
    if (!adresIdOku(adresId, id))
        return {};
    return scratchValue(DM1->QryGenel(), QStringLiteral("SELECT ADI FROM ADRES WITH(NOLOCK) WHERE ADRESID = ?"), {id},
                        QStringLiteral("ADI"))
        .toString();
}

QString VergiNoGetir(const QString &adresId)
{
    int id = 0;
    if (!adresIdOku(adresId, id))
        return {};
    bool found = false;
    const QString v = scratchValue(DM1->QryGenel(), QStringLiteral("SELECT VERGINO FROM ADRES WITH(NOLOCK) WHERE ADRESID = ?"),
                                   {id}, QStringLiteral("VERGINO"), &found)
                          .toString();
    if (!found)
        return {};
    // Three outcomes: empty for an unknown address, "x" for an address with a blank tax number,
    // otherwise the number as stored, untrimmed.
    return v.trimmed().isEmpty() ? QStringLiteral("x") : v;
}

void AdresBilgileriGetir(int adresId, QString &adi, QString &cadde, QString &postaKodu, QString &ilIlce,
                         QString &ulkeKodu, QString &vergiDairesi, QString &vergiNo, QString &yetkili1,
                         QString &yetkili2, QString &telefon1, QString &faksNo1, QString &firmaReferans)
{
    // The two arrays are matched by position, so a new column must be added at the same place in
    // both and the loop bound of 12 raised.
    QString *outs[] = {&adi, &cadde, &postaKodu, &ilIlce, &ulkeKodu, &vergiDairesi,
                       &vergiNo, &yetkili1, &yetkili2, &telefon1, &faksNo1, &firmaReferans};
    static const char *columns[] = {"ADI", "CADDE", "POSTAKODU", "ILILCE", "ULKEKODU", "VERGIDAIRESI",
                                    "VERGINO", "YETKILI1", "YETKILI2", "TELEFON1", "FAKSNO1", "FIRMAREFERANS"};
    Dataset &q = DM1->QryGenel();
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM ADRES WITH(NOLOCK) WHERE ADRESID = ?"));
    q.open({adresId});
    const bool any = !q.isEmpty();
    // Without a row every output is emptied, so no values from an earlier address remain.
    for (int i = 0; i < 12; ++i)
        *outs[i] = any ? q.text(QString::fromLatin1(columns[i])) : QString();
    q.close();
}

QString KodAdiGetir(const QString &tablo, const QString &kod, bool &found)
{
    // An empty code counts as found with an empty name, so an optional field left blank is not
    // reported as unknown.
    if (kod.isEmpty()) {
        found = true;
        return {};
    }
    // A table name cannot be a bound parameter and is put into the statement text, so it must pass
    // the identifier check first.
    if (!SqlAdiGecerli(tablo))
        throw DbError(QStringLiteral("HATA: Geçersiz tablo adı: %1").arg(tablo));
    Dataset &q = DM1->QryGenel2();
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE KODU = ?").arg(tablo));
    q.open({kod});
    found = !q.isEmpty();
    QString ad;
    if (found) {
        // Upper case makes the table comparison independent of the caller's spelling. EKKODLAR
        // returns the code itself, BANKALAR the name and branch joined by a blank.
        const QString t = tablo.toUpper();
        if (t == u"EKKODLAR")
            ad = q.text(QStringLiteral("KODU"));
        else if (t == u"BANKALAR")
            ad = q.text(QStringLiteral("ADI")) + u' ' + q.text(QStringLiteral("SUBE"));
        else
            ad = q.text(QStringLiteral("ADI"));
    }
    q.close();
    return ad;
}

bool DovizHesapYapildiMi(int dosyaId)
{
    std::unique_ptr<Dataset> q;
    bool sonuc = false;
    // A query that fails to open and a file that is not there both count as not calculated.
    if (SorguAc(q, QStringLiteral("SELECT DOSYAID,DOVIZHESAPYAPILDI FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID = ?"),
                {dosyaId})
        && !q->isEmpty())
        sonuc = q->boolean(QStringLiteral("DOVIZHESAPYAPILDI"));
    SorguKapat(q);
    return sonuc;
}

QDateTime ReferansTarihiGetir(const Dataset &dosya)
{
    // The order is the priority: the first usable date wins, even if a later field holds a more
    // recent one.
    static const char *alanlar[] = {"REFERANSTARIHI", "TESCILTARIHI", "EVRAKTARIHI"};
    // A date-time above zero is one after the zero day of the date-time type, 30.12.1899.
    const QDateTime sifir(QDate(1899, 12, 30), QTime(0, 0));
    for (const char *alan : alanlar) {
        const QString a = QString::fromLatin1(alan);
        // The caller's query need not select all three fields; an absent one is skipped like a
        // null.
        if (!dosya.hasField(a) || dosya.isNull(a))
            continue;
        const QDateTime t = dosya.dateTime(a);
        if (t.isValid() && t > sifir)
            return t;
    }
    // With no usable date the result is today at midnight, taken from the clock port and not from
    // the system directly.
    return QDateTime(Ports::clock().today(), QTime(0, 0));
}

QString IhracatListesiMaddeAdi(const QString &gtip)
{
    // Removing the dots first lets dotted and plain codes give the same key: "8703.23.19.00.11"
    // and "870323190011" both become "87.0.32319.001".
    const QString kod = SatirKoduFormatla(NoktalariSil(gtip));
    std::unique_ptr<Dataset> q;
    QString ad;
    if (SorguAc(q, QStringLiteral("SELECT IHRACATLISTESIID,SATIRKODU,GTIP,MADDEADI FROM IHRACATLISTESI WHERE SATIRKODU = ?"),
                {kod})) {
        // Runs backwards so that the last row with a non-blank text wins. The statement has no
        // ORDER BY, so the order is whatever the database returns.
        for (int r = q->recordCount() - 1; r >= 0; --r) {
            const QString m = q->value(r, QStringLiteral("MADDEADI")).toString();
            if (!m.trimmed().isEmpty()) {
                ad = m;
                break;
            }
        }
    }
    SorguKapat(q);
    return ad;
}

int SonrakiOnBeyanNo(int yil)
{
    const QVariant v = scratchValue(
        DM1->QryGenel(),
        QStringLiteral("SELECT MAX(PreDeclarationNo) AS LastDeclarationNo FROM VLQ_PreDeclaration Where PreDeclarationYear = ?"),
        {yil}, QStringLiteral("LastDeclarationNo"));
    // MAX over no rows is null, so the first number of a year is 1; after 41 comes 42. No lock is
    // held, so the number is a forecast and not a reservation.
    return v.isNull() ? 1 : v.toInt() + 1;
}

int SonrakiOnBeyanNoAyir(Database &db, int yil)
{
    // The locks below last until the transaction ends. The caller must insert the row with this
    // number in the same transaction to keep it.
    if (!db.inTransaction())
        throw DbError(QStringLiteral("Ön beyanname numarası ancak açık bir işlem içinde ayrılabilir"));
    // HOLDLOCK keeps the year's range locked, so another caller waits even when the year has no
    // rows yet. SQLite does not know table hints.
    const QString hint = db.isSqlite() ? QString() : QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(PreDeclarationNo) FROM VLQ_PreDeclaration%1 "
                                                "WHERE PreDeclarationYear = ?")
                                     .arg(hint),
                                 {yil});
    return v.isNull() ? 1 : v.toInt() + 1;
}

void KayitAra(Dataset &ds, const QString &alan, QString metin, QChar tus, const QString &alan2, QString metin2,
              QChar tus2, bool bastan, bool icerir)
{
    WaitCursor bekle;
    // The key just pressed is not yet part of the text and is added before the search.
    if (!tus.isNull())
        metin += tus;
    if (!tus2.isNull())
        metin2 += tus2;
    if (!ds.isOpen() || ds.isEmpty())
        return;
    const int isaret = ds.currentRow();
    auto uyar = [&](const QString &a, const QString &m, int row) {
        // Only the record's value is upper-cased; the search text is compared as passed, so it is
        // expected in upper case.
        const QString deger = TrUpperCase(ds.value(row, a).toString());
        return icerir ? deger.contains(m) : deger.startsWith(m);
    };
    int row = 0;
    bool basaDondu = bastan;
    if (!bastan) {
        // Starting after the current row makes a repeated search find the next match. With 5 rows
        // and row 2 current, the rows are tried in the order 3, 4, 0, 1, 2.
        row = isaret + 1;
        if (row >= ds.recordCount())
            row = 0;
    }
    const int n = ds.recordCount();
    // Every record is visited at most once after the wrap.
    int gezilen = 0;
    while (gezilen <= n) {
        if (row >= n) {
            // A search from the top has basaDondu set from the start and so ends at the last row
            // without wrapping.
            if (basaDondu)
                break;
            basaDondu = true;
            row = 0;
        }
        // An empty second text switches the second condition off; otherwise both fields must match
        // in the same row.
        if (uyar(alan, metin, row) && (metin2.isEmpty() || uyar(alan2, metin2, row))) {
            ds.setCurrentRow(row);
            return;
        }
        ++row;
        ++gezilen;
    }
    // Without a match the dataset stays on the record it started from.
    ds.setCurrentRow(isaret);
}

bool KayitSil(Dataset &ds)
{
    if (!ds.isOpen() || ds.isEmpty())
        return false;
    if (!Ports::dialogs().confirm(QStringLiteral("Kayıtı silmek istiyor musunuz?")))
        return false;
    try {
        // Only a DbError becomes the message and false; any other exception reaches the caller.
        ds.remove();
    } catch (const DbError &) {
        Ports::dialogs().error(QStringLiteral("HATA : Kayıt silinemedi!"));
        return false;
    }
    return true;
}
