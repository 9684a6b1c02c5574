// Loaders of the declaration product's file records and the registration
// lines of a file. These tables are only read.

#include "core/records/recordio.h"
#include "core/records/records.h"

using namespace recordio;

namespace {

// Copies the current DOSYALAR row and marks the record found. Both the single and the bulk loaders
// use it, so a column added here reaches both. Some columns are spelled unlike their fields:
// KapAdeti is read from KAPADEDI.
void readDosya(const Dataset &q, TVLQDosyaType &o)
{
    o.DosyaID = integer(q, QStringLiteral("DOSYAID"));
    o.TescilNo = str(q, QStringLiteral("TESCILNO"));
    o.TescilTarihi = date(q, QStringLiteral("TESCILTARIHI"));
    o.AntrepoKodu = str(q, QStringLiteral("ANTREPOKODU"));
    o.RejimKodu = str(q, QStringLiteral("REJIMKODU"));
    o.BeyanTuru = str(q, QStringLiteral("BEYANTURU"));
    o.BurutAgirlik = number(q, QStringLiteral("BRUTAGIRLIK"));
    o.NetAgirlik = number(q, QStringLiteral("NETAGIRLIK"));
    o.KapAdeti = integer(q, QStringLiteral("KAPADEDI"));
    o.KalemSayisi = integer(q, QStringLiteral("KALEMSAYISI"));
    o.EsyaninBulunduguYer = str(q, QStringLiteral("ESYANINBULUNDUGUYER"));
    o.CikistakiAracinKimligi = str(q, QStringLiteral("CIKISTAKIARACINKIMLIGI"));
    o.GönderilenGumrukKodu = str(q, QStringLiteral("GONDERILENGUMRUKKODU"));
    o.TeslimSekli = str(q, QStringLiteral("TESLIMSEKLI"));
    o.TeslimYeri = str(q, QStringLiteral("TESLIMYERI"));
    o.BasitUsulKodu = str(q, QStringLiteral("BASITUSULKODU"));
    o.AliciAdresID = integer(q, QStringLiteral("ALICIADRESID"));
    o.Konteyner = str(q, QStringLiteral("KONTEYNER"));
    o.SinirGumrukKodu = str(q, QStringLiteral("SINIRGUMRUKKODU"));
    o.KapanmaTarihi = date(q, QStringLiteral("KAPANMATARIHI"));
    o.found = true;
}

// Copies the item's own columns from a KALEMLER row. It leaves found to the caller and empties
// KDVKodu, which nothing in these loaders fills, so a reused record does not carry an old code.
// The tax rate and payment type come later through readKdv.
void readKalem(const Dataset &q, TVLQKalemType &out)
{
    out.kalemid = integer(q, QStringLiteral("KALEMID"));
    out.dosyaid = integer(q, QStringLiteral("DOSYAID"));
    out.gtip = str(q, QStringLiteral("GTIP"));
    out.kalemsirano = integer(q, QStringLiteral("KALEMSIRANO"));
    out.menseiulkekodu = str(q, QStringLiteral("MENSEIULKEKODU"));
    out.olcubirimi31 = str(q, QStringLiteral("OLCUBIRIMI31"));
    out.miktar31 = number(q, QStringLiteral("MIKTAR31"));
    out.brutagirlik = number(q, QStringLiteral("BRUTAGIRLIK"));
    out.netagirlik = number(q, QStringLiteral("NETAGIRLIK"));
    out.AltRejim1Kodu = str(q, QStringLiteral("ALTREJIM1KODU"));
    out.AltRejim2Kodu = str(q, QStringLiteral("ALTREJIM2KODU"));
    out.AltRejim3Kodu = str(q, QStringLiteral("ALTREJIM3KODU"));
    out.AltRejim4Kodu = str(q, QStringLiteral("ALTREJIM4KODU"));
    out.faturatutari = number(q, QStringLiteral("FATURATUTARI"));
    out.faturadk = str(q, QStringLiteral("FATURADK"));
    out.miktaristatistiki = number(q, QStringLiteral("MIKTARISTATISTIKI"));
    out.olcubirimiIstatistiki = str(q, QStringLiteral("OLCUBIRIMIISTATISTIKI"));
    out.gumrukkiymeti = number(q, QStringLiteral("GUMRUKKIYMETI"));
    out.KDVKodu.clear();
}

// The value-added tax of an item from its KALEMGIDENVERGILER row.
void readKdv(const Dataset &q, TVLQKalemType &out)
{
    out.KDVOrani = number(q, QStringLiteral("ORAN"));
    const QString tipi = str(q, QStringLiteral("TIPI"));
    // A stored C is handed on as T and other values pass unchanged, so code comparing KDVOdemeTipi
    // must look for T.
    out.KDVOdemeTipi = tipi == u"C" ? QStringLiteral("T") : tipi;
}

// Maps the activity report's HatDurumu to the letter of a registration entry: 2 gives B, while 0,
// 5 or another unlisted number gives an empty text.
QString lineInformationOf(int hatDurumu)
{
    switch (hatDurumu) {
    case 1: return QStringLiteral("Y");
    case 2: return QStringLiteral("B");
    case 3: return QStringLiteral("R");
    case 4: return QStringLiteral("G");
    default: return {};
    }
}

} // namespace

// Clears found first, so a missing file is told by found alone; the other fields are written only
// when a row exists.
void DosyaGetir(int dosyaId, TVLQDosyaType &out)
{
    out.found = false;
    auto q = read(QStringLiteral("SELECT * FROM DOSYALAR WHERE DOSYAID = %1").arg(dosyaId));
    if (!q->isEmpty())
        readDosya(*q, out);
}

// Goes from the KALEMDIGER row to its item, then to the tax row and the file. A missing KALEMDIGER
// or KALEMLER row leaves found false. A missing tax row or file does not fail the item, so callers
// that need the file must look at out.Dosya.found as well.
void KalemGetir(int kalemDigerId, TVLQKalemType &out)
{
    out.found = false;
    auto kd = read(QStringLiteral("SELECT KALEMDIGERID,KALEMID FROM KALEMDIGER WHERE KALEMDIGERID = %1").arg(kalemDigerId));
    if (kd->isEmpty())
        return;
    const int kalemId = integer(*kd, QStringLiteral("KALEMID"));
    auto q = read(QStringLiteral("SELECT * FROM KALEMLER WHERE KALEMID = %1").arg(kalemId));
    if (q->isEmpty())
        return;
    readKalem(*q, out);
    auto kdv = read(QStringLiteral("SELECT * FROM KALEMGIDENVERGILER WHERE KALEMID = %1 AND VERGIKODU = '40'").arg(kalemId));
    if (!kdv->isEmpty())
        readKdv(*kdv, out);
    out.found = true;
    DosyaGetir(out.dosyaid, out.Dosya);
}

// The bulk form of KalemGetir: items first, then their tax rows, then their files, each step
// collecting its ids from the one before. The result is keyed by KALEMDIGERID, and ids without an
// item are absent. Several of them may share an item: if 10 and 11 both point to item 5,
// byKalem[5] holds 10 and 11, and out holds two records that both receive the tax and file of item
// 5.
QHash<int, TVLQKalemType> KalemGetirToplu(const QSet<int> &kalemDigerIds)
{
    QHash<int, TVLQKalemType> out;
    QHash<int, QList<int>> byKalem; // KALEMID -> KALEMDIGERIDs
    // The KALEMDIGER id gets its own alias so that it can be read apart from the columns that K.*
    // brings in.
    eachRow(QStringLiteral("SELECT KD.KALEMDIGERID AS KD_KALEMDIGERID, K.* FROM KALEMDIGER AS KD "
                           "JOIN KALEMLER AS K ON K.KALEMID = KD.KALEMID WHERE KD.KALEMDIGERID IN (%1)"),
            kalemDigerIds, [&](const Dataset &q) {
                TVLQKalemType k;
                readKalem(q, k);
                k.found = true;
                const int id = integer(q, QStringLiteral("KD_KALEMDIGERID"));
                out.insert(id, k);
                byKalem[k.kalemid] << id;
            });
    QSet<int> kalemIds, dosyaIds, kdvSeen;
    for (auto it = byKalem.cbegin(); it != byKalem.cend(); ++it)
        kalemIds.insert(it.key());
    for (auto it = out.cbegin(); it != out.cend(); ++it)
        dosyaIds.insert(it->dosyaid);
    // The first value-added-tax row of each item.
    eachRow(QStringLiteral("SELECT * FROM KALEMGIDENVERGILER WHERE KALEMID IN (%1) AND VERGIKODU = '40' "
                           "ORDER BY KALEMID, KALEMGIDENVERGIID"),
            kalemIds, [&](const Dataset &q) {
                const int kalemId = integer(q, QStringLiteral("KALEMID"));
                // The query order puts the lowest KALEMGIDENVERGIID of an item first, and later
                // rows of that item are skipped. Without this check the last row would win.
                if (kdvSeen.contains(kalemId))
                    return;
                kdvSeen.insert(kalemId);
                for (int id : byKalem.value(kalemId))
                    readKdv(q, out[id]);
            });
    QHash<int, TVLQDosyaType> files;
    eachRow(QStringLiteral("SELECT * FROM DOSYALAR WHERE DOSYAID IN (%1)"), dosyaIds, [&](const Dataset &q) {
        TVLQDosyaType d;
        readDosya(q, d);
        files.insert(d.DosyaID, d);
    });
    // Files are read once and copied into each item that refers to them. An item whose file was
    // not read gets a default-constructed record.
    for (auto it = out.begin(); it != out.end(); ++it)
        it->Dosya = files.value(it->dosyaid);
    return out;
}

// Loads the activity report of a file. Without a row only found changes, so test it before using
// the dates or HatDurumu.
void FaaliyetRaporEkGetir(int dosyaId, TVLQFaaliyetRaporEkType &o)
{
    o.found = false;
    auto q = read(QStringLiteral("SELECT * FROM FAALIYETRAPOREK WHERE DOSYAID = %1").arg(dosyaId));
    if (q->isEmpty())
        return;
    o.FaaliyetRaporEkID = integer(*q, QStringLiteral("FAALIYETRAPOREKID"));
    o.IntacTarihi = date(*q, QStringLiteral("INTACTARIHI"));
    o.VergiMakbuzlariAlinmaZamani = date(*q, QStringLiteral("VERGIMAKBUZLARIALINMAZAMANI"));
    o.VergiMakbuzlariNo = str(*q, QStringLiteral("VERGIMAKBUZLARINO"));
    o.AntrepoyaAlinmaZamani = date(*q, QStringLiteral("ANTREPOYAALINMAZAMANI"));
    o.HatDurumu = integer(*q, QStringLiteral("HATDURUMU"));
    o.AracGelisZamani = date(*q, QStringLiteral("ARACGELISZAMANI"));
    o.BeyannameTescilZamani = date(*q, QStringLiteral("BEYANNAMETESCILZAMANI"));
    o.OzetBeyanVerilisZamanı = date(*q, QStringLiteral("OZETBEYANVERILISZAMANI"));
    o.TasiyiciFirmaID = integer(*q, QStringLiteral("TASIYICIFIRMAID"));
    o.found = true;
}

namespace {

// What DosyaOzetBeyanGetir reads of a file whatever the item: the file row,
// its summary declarations (one entry per declaration, and per transport
// document line where the declaration holds several documents) and its
// activity report.
struct OzetBeyanKaynagi {
    bool found = false;
    QString type;
    QString tescilNo;
    QDateTime tescilTarihi, kapanmaTarihi;
    struct Ozet {
        QString number;
        QDateTime date;
    };
    QList<Ozet> ozetler;
    TVLQFaaliyetRaporEkType report;
};

// Gathers what does not depend on the item, so the bulk loader can run these queries once and
// reuse the result for each id. When the file row is missing it returns early with found false and
// reads nothing else.
OzetBeyanKaynagi ozetBeyanKaynagi(int dosyaId)
{
    OzetBeyanKaynagi k;
    auto file = read(QStringLiteral("SELECT DOSYAID,BEYANTURU,REJIMKODU,TESCILNO,TESCILTARIHI,KAPANMATARIHI "
                                    "FROM DOSYALAR WHERE DOSYAID = %1")
                         .arg(dosyaId));
    if (file->isEmpty())
        return k;
    k.found = true;
    // The regime code outranks the declaration type: a file under TREX is registered as TX
    // whatever its BEYANTURU says.
    k.type = str(*file, QStringLiteral("REJIMKODU")) == u"TREX" ? QStringLiteral("TX") : str(*file, QStringLiteral("BEYANTURU"));
    k.tescilNo = str(*file, QStringLiteral("TESCILNO"));
    k.tescilTarihi = date(*file, QStringLiteral("TESCILTARIHI"));
    k.kapanmaTarihi = date(*file, QStringLiteral("KAPANMATARIHI"));

    // Joins the declaration and transport document numbers: OB1 with D2 gives OB1/D2, and OB1 with
    // no document stays OB1 without a trailing slash.
    auto number = [](const QString &ob, const QString &transportDoc) {
        return transportDoc.isEmpty() ? ob : ob + u'/' + transportDoc;
    };
    auto ob = read(QStringLiteral("SELECT * FROM OZETBEYAN WHERE DOSYAID = %1").arg(dosyaId));
    for (int r = 0; r < ob->recordCount(); ++r) {
        ob->setCurrentRow(r);
        const QString obNo = str(*ob, QStringLiteral("OZETBEYANNO"));
        const QDateTime obDate = date(*ob, QStringLiteral("OZETBEYANTARIHI"));
        k.ozetler.append({number(obNo, str(*ob, QStringLiteral("TASIMASENEDINO"))), obDate});
        // The declaration's own entry is already in the list here; a nonzero flag ends its work,
        // and zero adds entries from its documents. With zero and two documents of one and three
        // lines, the declaration yields 1 + 1 + 3 = 5 entries.
        if (integer(*ob, QStringLiteral("TASIMASENEDITEKLICOKLU")) != 0)
            continue;
        auto docs = read(QStringLiteral("SELECT * FROM OBTASIMASENETLERI WHERE OZETBEYANID = %1")
                             .arg(integer(*ob, QStringLiteral("OZETBEYANID"))));
        for (int d = 0; d < docs->recordCount(); ++d) {
            docs->setCurrentRow(d);
            const QString docNo = str(*docs, QStringLiteral("TASIMASENEDINO"));
            auto lines = read(QStringLiteral("SELECT * FROM OBTASIMASENEDISATIRLARI WHERE TASIMASENETID = %1")
                                  .arg(integer(*docs, QStringLiteral("TASIMASENETID"))));
            // Only the number of lines matters, so no current row is set; lines of one document
            // produce identical entries.
            for (int l = 0; l < lines->recordCount(); ++l)
                k.ozetler.append({number(obNo, docNo), obDate});
        }
    }
    FaaliyetRaporEkGetir(dosyaId, k.report);
    return k;
}

// The summary entries followed by the entry of one item (oneItem) or of
// each of the given items.
void ozetBeyanKayitlari(const OzetBeyanKaynagi &k, bool oneItem, const QList<QPair<int, int>> &items,
                        TRegistrationInfos &out)
{
    const QPair<int, int> first = items.isEmpty() ? QPair<int, int>(0, 0) : items.first();
    for (const OzetBeyanKaynagi::Ozet &o : k.ozetler) {
        TRegistrationInfo r;
        r.registrationType = QStringLiteral("SD");
        r.registrationNumber = o.number;
        r.registrationDate = o.date;
        if (oneItem) {
            r.registrationLineNo = first.first;
            r.registrationPackageCount = first.second;
        }
        out.append(r);
    }
    for (const auto &item : items) {
        TRegistrationInfo r;
        r.registrationType = k.type;
        r.registrationNumber = k.tescilNo;
        r.registrationDate = k.tescilTarihi;
        r.closureDate2 = k.kapanmaTarihi;
        r.registrationLineNo = item.first;
        r.registrationPackageCount = item.second;
        // Closing date and line letter come from the activity report, whereas closureDate2 comes
        // from the file row and is set even without a report.
        if (k.report.found) {
            r.closureDate = k.report.VergiMakbuzlariAlinmaZamani;
            r.lineInformation = lineInformationOf(k.report.HatDurumu);
        }
        out.append(r);
    }
}

} // namespace

// Fills out with the summary entries followed by the item entries. A positive kalemDigerId selects
// one item; zero or less selects all items of the file. A missing file leaves out empty.
void DosyaOzetBeyanGetir(int dosyaId, int kalemDigerId, TRegistrationInfos &out)
{
    out.clear();
    const OzetBeyanKaynagi k = ozetBeyanKaynagi(dosyaId);
    if (!k.found)
        return;
    QList<QPair<int, int>> items; // item number and package count
    if (kalemDigerId > 0) {
        auto one = read(QStringLiteral("SELECT K.KALEMID,K.KALEMSIRANO,K.KAPADEDI,KD.KALEMDIGERID FROM KALEMLER AS K "
                                       "LEFT JOIN KALEMDIGER AS KD ON K.KALEMID = KD.KALEMID "
                                       "WHERE K.DOSYAID = %1 AND KD.KALEMDIGERID = %2")
                             .arg(dosyaId)
                             .arg(kalemDigerId));
        // An item not found in this file still counts as one item with zeros, so the file's own
        // registration entry is written anyway.
        items.append(one->isEmpty() ? QPair<int, int>(0, 0)
                                    : QPair<int, int>(integer(*one, QStringLiteral("KALEMSIRANO")),
                                                      integer(*one, QStringLiteral("KAPADEDI"))));
    } else {
        auto all = read(QStringLiteral("SELECT K.KALEMID,K.KALEMSIRANO,K.KAPADEDI FROM KALEMLER AS K WHERE K.DOSYAID = %1")
                            .arg(dosyaId));
        for (int r = 0; r < all->recordCount(); ++r) {
            all->setCurrentRow(r);
            items.append({integer(*all, QStringLiteral("KALEMSIRANO")), integer(*all, QStringLiteral("KAPADEDI"))});
        }
    }
    ozetBeyanKayitlari(k, kalemDigerId > 0, items, out);
}

// The bulk form of the single-item case. Ids of zero or less, which mean the whole file in
// DosyaOzetBeyanGetir, are dropped and get no key. A missing file gives an empty hash.
QHash<int, TRegistrationInfos> DosyaOzetBeyanGetirToplu(int dosyaId, const QSet<int> &kalemDigerIds)
{
    QHash<int, TRegistrationInfos> out;
    const OzetBeyanKaynagi k = ozetBeyanKaynagi(dosyaId);
    if (!k.found)
        return out;
    QSet<int> ids;
    for (int id : kalemDigerIds) {
        if (id > 0)
            ids.insert(id);
    }
    QHash<int, QPair<int, int>> items;
    // The second arg puts a literal %1 back for eachRow to fill with the ids. For file 7 the text
    // first reads DOSYAID = 7 with %2 in the list, then the list becomes (%1). Passing the ids'
    // marker as %1 from the start would give it the file number.
    eachRow(QStringLiteral("SELECT K.KALEMSIRANO,K.KAPADEDI,KD.KALEMDIGERID FROM KALEMLER AS K "
                           "JOIN KALEMDIGER AS KD ON K.KALEMID = KD.KALEMID WHERE K.DOSYAID = %1 AND KD.KALEMDIGERID IN (%2)")
                .arg(dosyaId)
                .arg(QStringLiteral("%1")),
            ids, [&](const Dataset &q) {
                const int id = integer(q, QStringLiteral("KALEMDIGERID"));
                if (!items.contains(id))
                    items.insert(id, {integer(q, QStringLiteral("KALEMSIRANO")), integer(q, QStringLiteral("KAPADEDI"))});
            });
    for (int id : std::as_const(ids))
        ozetBeyanKayitlari(k, true, {items.value(id, {0, 0})}, out[id]);
    return out;
}
