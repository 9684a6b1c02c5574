// Loaders of the declaration product's file records and the registration
// lines of a file. These tables are only read.

#include "core/records/recordio.h"
#include "core/records/records.h"

using namespace recordio;

namespace {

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
    o.found = true;
}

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

void DosyaGetir(int dosyaId, TVLQDosyaType &out)
{
    out.found = false;
    auto q = read(QStringLiteral("SELECT * FROM DOSYALAR WHERE DOSYAID = %1").arg(dosyaId));
    if (!q->isEmpty())
        readDosya(*q, out);
}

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
    out.kalemid = integer(*q, QStringLiteral("KALEMID"));
    out.dosyaid = integer(*q, QStringLiteral("DOSYAID"));
    out.gtip = str(*q, QStringLiteral("GTIP"));
    out.kalemsirano = integer(*q, QStringLiteral("KALEMSIRANO"));
    out.menseiulkekodu = str(*q, QStringLiteral("MENSEIULKEKODU"));
    out.olcubirimi31 = str(*q, QStringLiteral("OLCUBIRIMI31"));
    out.miktar31 = number(*q, QStringLiteral("MIKTAR31"));
    out.brutagirlik = number(*q, QStringLiteral("BRUTAGIRLIK"));
    out.netagirlik = number(*q, QStringLiteral("NETAGIRLIK"));
    out.AltRejim1Kodu = str(*q, QStringLiteral("ALTREJIM1KODU"));
    out.AltRejim2Kodu = str(*q, QStringLiteral("ALTREJIM2KODU"));
    out.AltRejim3Kodu = str(*q, QStringLiteral("ALTREJIM3KODU"));
    out.AltRejim4Kodu = str(*q, QStringLiteral("ALTREJIM4KODU"));
    out.faturatutari = number(*q, QStringLiteral("FATURATUTARI"));
    out.faturadk = str(*q, QStringLiteral("FATURADK"));
    out.miktaristatistiki = number(*q, QStringLiteral("MIKTARISTATISTIKI"));
    out.olcubirimiIstatistiki = str(*q, QStringLiteral("OLCUBIRIMIISTATISTIKI"));
    out.gumrukkiymeti = number(*q, QStringLiteral("GUMRUKKIYMETI"));
    out.KDVKodu.clear();

    auto kdv = read(QStringLiteral("SELECT * FROM KALEMGIDENVERGILER WHERE KALEMID = %1 AND VERGIKODU = '40'").arg(kalemId));
    if (!kdv->isEmpty()) {
        out.KDVOrani = number(*kdv, QStringLiteral("ORAN"));
        const QString tipi = str(*kdv, QStringLiteral("TIPI"));
        out.KDVOdemeTipi = tipi == u"C" ? QStringLiteral("T") : tipi;
    }
    out.found = true;
    DosyaGetir(out.dosyaid, out.Dosya);
}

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

void DosyaOzetBeyanGetir(int dosyaId, int kalemDigerId, TRegistrationInfos &out)
{
    out.clear();
    auto file = read(QStringLiteral("SELECT DOSYAID,BEYANTURU,REJIMKODU,TESCILNO,TESCILTARIHI,KAPANMATARIHI "
                                    "FROM DOSYALAR WHERE DOSYAID = %1")
                         .arg(dosyaId));
    if (file->isEmpty())
        return;

    // The one item of the KALEMDIGERID, when one was given.
    int itemLineNo = 0;
    int itemPackages = 0;
    std::unique_ptr<Dataset> oneItem;
    if (kalemDigerId > 0) {
        oneItem = read(QStringLiteral("SELECT K.KALEMID,K.KALEMSIRANO,K.KAPADEDI,KD.KALEMDIGERID FROM KALEMLER AS K "
                                      "LEFT JOIN KALEMDIGER AS KD ON K.KALEMID = KD.KALEMID "
                                      "WHERE K.DOSYAID = %1 AND KD.KALEMDIGERID = %2")
                           .arg(dosyaId)
                           .arg(kalemDigerId));
        if (!oneItem->isEmpty()) {
            itemLineNo = integer(*oneItem, QStringLiteral("KALEMSIRANO"));
            itemPackages = integer(*oneItem, QStringLiteral("KAPADEDI"));
        }
    }

    auto summary = [&](const QString &number, const QString &transportDoc, const QDateTime &date) {
        TRegistrationInfo r;
        r.registrationType = QStringLiteral("SD");
        r.registrationNumber = transportDoc.isEmpty() ? number : number + u'/' + transportDoc;
        r.registrationDate = date;
        if (kalemDigerId > 0) {
            r.registrationLineNo = itemLineNo;
            r.registrationPackageCount = itemPackages;
        }
        out.append(r);
    };

    auto ob = read(QStringLiteral("SELECT * FROM OZETBEYAN WHERE DOSYAID = %1").arg(dosyaId));
    for (int r = 0; r < ob->recordCount(); ++r) {
        ob->setCurrentRow(r);
        const QString obNo = str(*ob, QStringLiteral("OZETBEYANNO"));
        const QDateTime obDate = date(*ob, QStringLiteral("OZETBEYANTARIHI"));
        summary(obNo, str(*ob, QStringLiteral("TASIMASENEDINO")), obDate);
        if (integer(*ob, QStringLiteral("TASIMASENEDITEKLICOKLU")) != 0)
            continue;
        auto docs = read(QStringLiteral("SELECT * FROM OBTASIMASENETLERI WHERE OZETBEYANID = %1")
                             .arg(integer(*ob, QStringLiteral("OZETBEYANID"))));
        for (int d = 0; d < docs->recordCount(); ++d) {
            docs->setCurrentRow(d);
            const QString docNo = str(*docs, QStringLiteral("TASIMASENEDINO"));
            auto lines = read(QStringLiteral("SELECT * FROM OBTASIMASENEDISATIRLARI WHERE TASIMASENETID = %1")
                                  .arg(integer(*docs, QStringLiteral("TASIMASENETID"))));
            for (int l = 0; l < lines->recordCount(); ++l)
                summary(obNo, docNo, obDate);
        }
    }

    TVLQFaaliyetRaporEkType report;
    FaaliyetRaporEkGetir(dosyaId, report);
    const QString type = str(*file, QStringLiteral("REJIMKODU")) == u"TREX" ? QStringLiteral("TX")
                                                                            : str(*file, QStringLiteral("BEYANTURU"));
    auto item = [&](int lineNo, int packages) {
        TRegistrationInfo r;
        r.registrationType = type;
        r.registrationNumber = str(*file, QStringLiteral("TESCILNO"));
        r.registrationDate = date(*file, QStringLiteral("TESCILTARIHI"));
        r.closureDate2 = date(*file, QStringLiteral("KAPANMATARIHI"));
        r.registrationLineNo = lineNo;
        r.registrationPackageCount = packages;
        if (report.found) {
            r.closureDate = report.VergiMakbuzlariAlinmaZamani;
            r.lineInformation = lineInformationOf(report.HatDurumu);
        }
        out.append(r);
    };
    if (kalemDigerId > 0) {
        item(itemLineNo, itemPackages);
    } else {
        auto items = read(QStringLiteral("SELECT K.KALEMID,K.KALEMSIRANO,K.KAPADEDI FROM KALEMLER AS K WHERE K.DOSYAID = %1")
                              .arg(dosyaId));
        for (int r = 0; r < items->recordCount(); ++r) {
            items->setCurrentRow(r);
            item(integer(*items, QStringLiteral("KALEMSIRANO")), integer(*items, QStringLiteral("KAPADEDI")));
        }
    }
}
