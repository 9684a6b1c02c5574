/*
 * Turns a pick-list request into one SELECT over a single table, runs it through a borrowed
 * dataset and hands back one column of the chosen row. ac stores the request, lets sorgu check the
 * names and build the text, sets captions, opens the dataset and looks for the start value. ara
 * and secilen then work on that open dataset and its current row, so ac has to come first. The
 * dataset is held by reference: the caller owns it and must keep it alive as long as the list.
 */
#include "core/secim/secimlistesi.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"

// Copies the request out of the data module, so a list that is already open keeps its own settings
// when those fields are filled for another one.
SecimAyari SecimAyari::fromDataModule(const TDM1 &dm)
{
    SecimAyari a;
    a.baslik = dm.SecimEkranBaslik;
    a.tablo = dm.SecimTablo;
    a.listelenecek = dm.SecimListelenecek;
    a.donecekAlan = dm.SecimDonecekAlan;
    a.sonuc = dm.SecimSonucu;
    a.trkli = dm.SecimTrkli;
    a.adresTuru = dm.SecimAdresTuru;
    a.beyanTuru = dm.SecimBeyanTuru;
    return a;
}

// Conditions that contain OR carry their own parentheses, because sorgu joins them to others with
// AND, which binds tighter.
QString SecimListesi::beyanTuruFiltresi(int beyanTuru)
{
    switch (beyanTuru) {
    case 0: return QStringLiteral("KODU LIKE '7%'");
    case 1:
        return QStringLiteral("(KODU LIKE '0%' OR KODU LIKE '4%' OR KODU LIKE '5%' OR KODU LIKE '6%' OR KODU LIKE '9%' "
                              "OR KODU = '8000' OR KODU = '8200')");
    case 2: return QStringLiteral("KODU = 'TRIM'");
    case 3: return QStringLiteral("(KODU LIKE '1%' OR KODU LIKE '2%' OR KODU LIKE '3%' OR KODU = '8100')");
    case 4: return QStringLiteral("KODU = 'TREX'");
    case 5: return QStringLiteral("KODU LIKE '%71'");
    default: return QString();
    }
}

QString SecimListesi::sorgu(const SecimAyari &a)
{
    const QString tablo = a.tablo.trimmed();
    // Table and column names cannot be bound as parameters, so each one is checked before it is
    // put into the text.
    if (!SqlAdiGecerli(tablo))
        throw DbError(QStringLiteral("HATA: Geçersiz tablo adı: %1").arg(a.tablo));
    const QStringList kolonlar = a.listelenecek.split(u',');
    for (const QString &k : kolonlar) {
        if (!SqlAdiGecerli(k.trimmed()))
            throw DbError(QStringLiteral("HATA: Geçersiz alan listesi: %1").arg(a.listelenecek));
    }
    if (!SqlAdiGecerli(a.donecekAlan.trimmed()))
        throw DbError(QStringLiteral("HATA: Geçersiz alan adı: %1").arg(a.donecekAlan));

    const QString t = tablo.toUpper();
    QString sql = QStringLiteral("SELECT  ") + a.listelenecek + QStringLiteral(" FROM ") + tablo;
    QStringList kosullar;
    // These three tables get no general cancel test. Elsewhere a NULL in IPTAL counts as not
    // cancelled.
    if (t != u"ADRES" && t != u"EKKODLAR" && t != u"KULLANICI")
        kosullar << QStringLiteral("(IPTAL IS NULL OR IPTAL = 0)");
    // The default 9 adds no address condition. Type 3 gives "ADRESSAHIBICINSI = 3 AND IPTAL = 0",
    // which brings the cancel test that ADRES did not get above.
    if (a.adresTuru < 9)
        kosullar << QStringLiteral("ADRESSAHIBICINSI = %1 AND IPTAL = 0").arg(a.adresTuru);
    // Only 20 brings in the declaration type. An unknown type yields an empty text and adds no
    // condition.
    if (a.adresTuru == 20) {
        const QString f = beyanTuruFiltresi(a.beyanTuru);
        if (!f.isEmpty())
            kosullar << f;
    }
    if (!kosullar.isEmpty())
        sql += QStringLiteral(" WHERE ") + kosullar.join(QStringLiteral(" AND "));
    if (!a.trkli)
        sql += QStringLiteral(" ORDER BY KODU");
    else if (t == u"BANKALAR")
        sql += QStringLiteral(" ORDER BY ADI,SUBE");
    else
        sql += QStringLiteral(" ORDER BY ADI");
    return sql;
}

void SecimListesi::ac(const SecimAyari &a)
{
    m_a = a;
    m_a.sonuc = a.sonuc.trimmed();
    m_q.close();
    // sorgu throws on a bad name after the old list was closed, so the dataset then stays closed.
    m_q.setSql(sorgu(m_a));
    static const QHash<QString, QString> basliklar = {
        {QStringLiteral("KODU"), QStringLiteral("Kodu")},
        {QStringLiteral("ADI"), QStringLiteral("Adı")},
        {QStringLiteral("VERGINO"), QStringLiteral("Vergi No")},
        {QStringLiteral("ISO_KOD_A2"), QStringLiteral("ISO(A2)")},
        {QStringLiteral("ISO_KOD_A3"), QStringLiteral("ISO(A3)")},
        {QStringLiteral("CADDE"), QStringLiteral("Cadde")},
        {QStringLiteral("POSTAKODU"), QStringLiteral("P.Kodu")},
        {QStringLiteral("ILILCE"), QStringLiteral("İl/İlçe")},
        {QStringLiteral("VERGIORANIT1"), QStringLiteral("Vergi Oranı (T1)")},
        {QStringLiteral("VERGIORANIT2"), QStringLiteral("Vergi Oranı (T2)")},
        {QStringLiteral("SUBE"), QStringLiteral("Şubesi")},
        {QStringLiteral("GUMRUKKODU"), QStringLiteral("GÜMRÜK KODU")},
    };
    QHash<QString, QString> c;
    for (const QString &k : m_a.listelenecek.split(u',')) {
        const QString name = k.trimmed();
        // The lookup ignores case, but the caption is stored under the name as written in the
        // column list. Columns without an entry get no caption.
        const QString cap = basliklar.value(name.toUpper());
        if (!cap.isEmpty())
            c.insert(name, cap);
    }
    m_q.setCaptions(c);
    m_q.open();
    if (!m_a.sonuc.isEmpty()) {
        const QString alan = m_a.donecekAlan.trimmed();
        // Stops at the first row whose value begins with the start value: "34" also accepts "3401"
        // if that row comes first. Without a match the row is left where the open put it.
        for (int r = 0; r < m_q.recordCount(); ++r) {
            if (m_q.value(r, alan).toString().startsWith(m_a.sonuc)) {
                m_q.setCurrentRow(r);
                break;
            }
        }
    }
}

QHash<QString, int> SecimListesi::genislikler() const
{
    QHash<QString, int> w;
    for (const QString &f : m_q.fieldNames()) {
        const QString u = f.toUpper();
        if (u == u"CADDE")
            w.insert(f, 46);
        else if (u == u"POSTAKODU")
            w.insert(f, 7);
        else if (u == u"ILILCE")
            w.insert(f, 20);
        else if (u == u"ADI" && adresListesi())
            w.insert(f, 50);
    }
    return w;
}

// A hidden column is still part of the query, so secilen can return ADRESID although the user does
// not see it.
QStringList SecimListesi::gizliAlanlar() const
{
    QStringList out;
    for (const QString &f : m_q.fieldNames()) {
        if (f.compare(QStringLiteral("ADRESID"), Qt::CaseInsensitive) == 0)
            out << f;
    }
    return out;
}

void SecimListesi::ara(bool bastan, const QString &kelime, QChar tus, const QString &sube, QChar subeTus,
                       bool kodIle, bool icerir)
{
    if (!m_q.isOpen())
        return;
    // A search by code never falls back to the name: without a KODU column nothing happens.
    if (kodIle) {
        if (koduVar())
            KayitAra(m_q, QStringLiteral("KODU"), kelime, tus, QString(), QString(), QChar(), bastan, icerir);
        return;
    }
    if (!m_q.hasField(QStringLiteral("ADI")))
        return;
    // The branch text counts only for BANKALAR with SUBE in the list; otherwise it is ignored.
    if (subeGoster() && m_q.hasField(QStringLiteral("SUBE")))
        KayitAra(m_q, QStringLiteral("ADI"), kelime, tus, QStringLiteral("SUBE"), sube, subeTus, bastan, icerir);
    else
        KayitAra(m_q, QStringLiteral("ADI"), kelime, tus, QString(), QString(), QChar(), bastan, icerir);
}

QString SecimListesi::secilen() const
{
    if (!m_q.isOpen() || m_q.isEmpty() || m_q.currentRow() < 0)
        return {};
    return m_q.text(m_a.donecekAlan.trimmed());
}
