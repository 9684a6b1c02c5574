// Loaders of the parts master data and of the export lists.

#include "core/calc/batch.h"
#include "core/records/recordio.h"
#include "core/records/records.h"
#include "core/fonksiyonlar.h"

using namespace recordio;

namespace {

// One row of VLQ_MasterData, with the NULL rules of the records.
void readMasterDataRow(const Dataset &q, int row, TVLQMasterDataType &o)
{
    auto s = [&](const char *c) {
        const QVariant v = q.value(row, QLatin1String(c));
        return v.isNull() ? QString() : v.toString();
    };
    auto d = [&](const char *c) {
        const QVariant v = q.value(row, QLatin1String(c));
        return v.isNull() ? QDateTime() : Database::parseDateTime(v);
    };
    auto x = [&](const char *c) { return s(c) == u"X"; };
    o.PARCAKODU = s("PARCAKODU");
    o.PARCATANIMIORJ = s("PARCATANIMIORJ");
    o.PARCATANIMITR = s("PARCATANIMITR");
    o.GTIP = s("GTIP");
    o.TICARITANIMI = s("TICARITANIMI");
    o.COO = s("COO");
    o.BEYANTIPI = s("IHRBEYANTIPI");
    o.BEYANNO = s("IHRBEYANNO");
    o.BEYANTARIHI = d("IHRBEYANTARIHI");
    o.KDVORANI = q.value(row, QStringLiteral("KDVORANI")).toDouble();
    o.KISITLAMALAR = s("KISITLAMALAR");
    o.DIIBYAPILMAYACAK = x("DIIBYAPILMAYACAK");
    o.DIIBVAR = x("DIIBVAR");
    o.GOZETIMBELGESINO = s("GOZETIMBELGESINO");
    o.GOZETIMBELGESITARIHI = d("GOZETIMBELGESITARIHI");
    o.GOZETIMGRUBU = s("GOZETIMGRUBU");
    o.ACIKLAMA1 = s("ACIKLAMA1");
    o.ACIKLAMA2 = s("ACIKLAMA2");
    o.KUNDENMATERIAL = s("KUNDENMATERIAL");
    o.EKLEMETARIH = d("EKLEMETARIH");
    o.IRISKAPSAMIESYA = s("IRISKAPSAMIESYA");
    o.TAHLIL = s("TAHLIL");
    o.GOZETIM = s("GOZETIM");
    o.OLCUAYAR = s("OLCUAYAR");
    o.KAYITBELGESI = s("KAYITBELGESI");
    o.ZIRAIKARANTINAGIDATEMAS = s("ZIRAIKARANTINAGIDATEMAS");
    o.IHTISASTEBLIG = s("IHTISASTEBLIG");
    o.YETKILIITHALATCI = s("YETKILIITHALATCI");
    o.GAZYAZISIGEREKENLER = s("GAZYAZISIGEREKENLER");
    o.MENSEIBELGESIGEREKENLER = s("MENSEIBELGESIGEREKENLER");
    o.BANDROLGEREKENLER = s("BANDROLGEREKENLER");
    o.ISGUM = s("ISGUM");
    o.HARITABILGISIICERENLER = s("HARITABILGISIICERENLER");
    o.IMEIKAYDIGEREKENLER = s("IMEIKAYDIGEREKENLER");
    o.ASKERIESYAKAPSAMIPARCALAR = s("ASKERIESYAKAPSAMIPARCALAR");
    o.TAREKSTEBLIG = s("TAREKSTEBLIG");
    o.TAREKSNO = s("TAREKSNO");
    o.TAREKSTARIH = d("TAREKSTARIH");
    o.TAREKSIZINKODU = s("TAREKSIZINKODU");
    o.ZQKGTIP = s("ZQKGTIP");
    o.QJVTP = s("QJVTP");
    o.KKDFMUAFPARCALAR = x("KKDFMUAFPARCALAR");
    o.DAMPING = x("DAMPING");
    o.DAMPINGULKELER = s("DAMPINGULKELER");
    o.EKMALIYUKUMLULUK = x("EKMALIYUKUMLULUK");
    o.KOTA = x("KOTA");
    o.AMBARGOLU = x("AMBARGOLU");
    o.IRISNO = s("IRISNO");
    o.IRISTARIH = d("IRISTARIH");
    o.GECERLILIKTARIH = d("GECERLILIKTARIH");
    o.ITKIBDENETLEME = x("ITKIBDENETLEME");
    o.SATIRKODU = s("SATIRKODU");
    o.DIIBISMI = s("DIIBISMI");
    o.SATIRKODU2 = s("SATIRKODU2");
    o.DIIBISMI2 = s("DIIBISMI2");
    o.LISTENUMARASI = s("LISTENUMARASI");
    o.DEGISTIRMETARIHI = d("DEGISTIRMETARIHI");
    o.ONCEKIGTIP = s("ONCEKIGTIP");
    o.NKIST = x("NKIST");
    o.AKTIFPARCA = x("AKTIFPARCA");
    o.SEPETKG = 0;
    o.BIRLESTIRILMESIN = x("BIRLESTIRILMESIN");
    o.ACIKLAMA44 = s("ACIKLAMA44");
    o.ZORUNLUDIIB = x("ZORUNLUDIIB");
    o.found = true;
}

} // namespace

void MasterDataGetir(const QString &partCode, TVLQMasterDataType &out)
{
    out.found = false;
    if (partCode.trimmed().isEmpty())
        return;
    if (partCode.startsWith(QLatin1String("T5"))) {
        auto q = read(QStringLiteral("SELECT * FROM VLQ_Sepet WHERE PARCAKODU = ?"), {partCode});
        if (q->isEmpty())
            return;
        TVLQMasterDataType basket;
        basket.PARCAKODU = str(*q, QStringLiteral("PARCAKODU"));
        basket.GTIP = str(*q, QStringLiteral("GTIP"));
        basket.TICARITANIMI = str(*q, QStringLiteral("TICARITANIMI"));
        basket.KDVORANI = number(*q, QStringLiteral("KDVORANI"));
        basket.SEPETKG = number(*q, QStringLiteral("SEPETKG"));
        basket.AKTIFPARCA = true;
        basket.found = true;
        out = basket;
        return;
    }
    auto q = read(QStringLiteral("SELECT * FROM VLQ_MasterData WHERE PARCAKODU = ?"), {partCode});
    if (q->isEmpty())
        q = read(QStringLiteral("SELECT * FROM VLQ_MasterData WHERE KUNDENMATERIAL = ?"), {partCode});
    if (q->isEmpty())
        return;
    readMasterDataRow(*q, q->currentRow(), out);
}

QHash<QString, TVLQMasterDataType> MasterDataGetirToplu(const QSet<QString> &partCodes)
{
    QHash<QString, TVLQMasterDataType> out;
    QSet<QString> basket, parts;
    for (const QString &p : partCodes) {
        if (p.trimmed().isEmpty())
            continue;
        (p.startsWith(QLatin1String("T5")) ? basket : parts).insert(p);
    }
    // The database matches the codes (its collation, trailing blanks), as
    // MasterDataGetir's "PARCAKODU = ?" does; each row comes back with the
    // code it was asked for.
    calc::eachByKey(QStringLiteral("SELECT K.KeyText, S.* FROM %1 JOIN VLQ_Sepet AS S WITH(NOLOCK) ON S.PARCAKODU = K.KeyText"),
                    basket, [&](const Dataset &q, int r) {
                         const QString code = calc::txt(q, r, QStringLiteral("KeyText"));
                         if (out.contains(code))
                             return;
                         TVLQMasterDataType b;
                         b.PARCAKODU = code;
                         b.GTIP = calc::txt(q, r, QStringLiteral("GTIP"));
                         b.TICARITANIMI = calc::txt(q, r, QStringLiteral("TICARITANIMI"));
                         b.KDVORANI = q.value(r, QStringLiteral("KDVORANI")).toDouble();
                         b.SEPETKG = q.value(r, QStringLiteral("SEPETKG")).toDouble();
                         b.AKTIFPARCA = true;
                         b.found = true;
                         out.insert(code, b);
                     });
    auto take = [&](const Dataset &q, int r, const QString &key) {
        if (out.contains(key))
            return;
        TVLQMasterDataType md;
        readMasterDataRow(q, r, md);
        out.insert(key, md);
    };
    calc::eachByKey(QStringLiteral("SELECT K.KeyText, M.* FROM %1 JOIN VLQ_MasterData AS M WITH(NOLOCK) ON M.PARCAKODU = K.KeyText"),
                    parts, [&](const Dataset &q, int r) { take(q, r, calc::txt(q, r, QStringLiteral("KeyText"))); });
    QSet<QString> rest;
    for (const QString &p : parts) {
        if (!out.contains(p))
            rest.insert(p);
    }
    calc::eachByKey(QStringLiteral("SELECT K.KeyText, M.* FROM %1 JOIN VLQ_MasterData AS M WITH(NOLOCK) "
                                   "ON M.KUNDENMATERIAL = K.KeyText"),
                    rest, [&](const Dataset &q, int r) { take(q, r, calc::txt(q, r, QStringLiteral("KeyText"))); });
    return out;
}

void IhrBeyanGetir(const QString &deliveryNoteNo, const QString &partNo, TVLQIhrBeyanDataType &out)
{
    auto q = read(QStringLiteral("SELECT * FROM VLQ_IhrBeyan WHERE IRSALIYENO = ? AND PARCANO = ?"), {deliveryNoteNo, partNo});
    if (q->isEmpty()) {
        out.found = false;
        return;
    }
    out.IRSALIYENO = str(*q, QStringLiteral("IRSALIYENO"));
    out.PARCANO = str(*q, QStringLiteral("PARCANO"));
    out.IHRBEYANTIPI = str(*q, QStringLiteral("IHRBEYANTIPI"));
    out.IHRBEYANNO = str(*q, QStringLiteral("IHRBEYANNO"));
    out.IHRBEYANTARIHI = date(*q, QStringLiteral("IHRBEYANTARIHI"));
    out.ACIKLAMA = str(*q, QStringLiteral("ACIKLAMA"));
    out.ISIBITTI = boolean(*q, QStringLiteral("ISIBITTI"));
    out.YUKLEMEZAMANI = date(*q, QStringLiteral("YUKLEMEZAMANI"));
    out.found = true;
}

bool IhracatKontrolVar(const QString &partCode)
{
    return !read(QStringLiteral("SELECT * FROM VLQ_IhrKontrol WHERE PARCAKODU = ?"), {partCode})->isEmpty();
}

QSet<QString> IhracatKontrolListesindekiler(const QSet<QString> &partCodes)
{
    QSet<QString> out;
    calc::eachByKey(QStringLiteral("SELECT DISTINCT K.KeyText FROM %1 JOIN VLQ_IhrKontrol AS C WITH(NOLOCK) "
                                   "ON C.PARCAKODU = K.KeyText"),
                    partCodes, [&](const Dataset &q, int r) { out.insert(calc::txt(q, r, QStringLiteral("KeyText"))); });
    return out;
}

bool MasrafFirmaGetir(const QString &code, QString &name, QString &taxOffice, QString &taxNumber)
{
    name.clear();
    taxOffice.clear();
    taxNumber.clear();
    if (code.isEmpty())
        return false;
    auto q = read(QStringLiteral("SELECT * FROM FTMASRAFFIRMA WHERE KOD1 = ?"), {code});
    if (q->isEmpty())
        return false;
    name = str(*q, QStringLiteral("ADI"));
    taxOffice = str(*q, QStringLiteral("VERGIDAIRESI"));
    taxNumber = str(*q, QStringLiteral("VERGINO"));
    return true;
}

bool UsdKurlariGetir(double &buying, double &selling, const QDate &date)
{
    // The rates of that calendar day, to its very end.
    auto q = read(QStringLiteral("SELECT KURID,KURTARIHI,ALIS01,SATIS01,ALIS12,SATIS12 FROM KURLAR WHERE ")
                  + TarihAraligiSql(QStringLiteral("KURTARIHI"), date, date));
    if (q->isEmpty()) {
        buying = 0;
        selling = 0;
        return false;
    }
    buying = number(*q, QStringLiteral("ALIS01"));
    selling = number(*q, QStringLiteral("SATIS01"));
    return true;
}
