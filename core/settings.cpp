#include "core/settings.h"

#include "core/datamodule.h"
#include "core/tempquery.h"

#include <QFile>
#include <QSettings>

KurulumDegerleri KurulumDegerleriOku(const QString &appPath)
{
    KurulumDegerleri k;
    const QString file = appPath + QStringLiteral("Baglanti.ini");
    if (!QFile::exists(file))
        return k;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Kurulum"));
    k.gumrukMusaviriKodu = ini.value(QStringLiteral("GumrukMusaviriKodu")).toString().trimmed();
    k.sirketKodu = ini.value(QStringLiteral("SirketKodu")).toString().trimmed();
    k.sirketAdi = ini.value(QStringLiteral("SirketAdi")).toString().trimmed();
    k.calisilanBankaKodu = ini.value(QStringLiteral("CalisilanBankaKodu")).toString().trimmed();
    k.apiGecidi = ini.value(QStringLiteral("ApiGecidi")).toString().trimmed();
    while (k.apiGecidi.endsWith(u'/'))
        k.apiGecidi.chop(1);
    return k;
}

namespace {

void varsayilanSatirEkle(Dataset &q)
{
    const KurulumDegerleri k = KurulumDegerleriOku(DM1->AppPath);
    q.insert();
    auto yaz = [&](const char *column, const QVariant &v) {
        if (!v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            q.setField(QString::fromLatin1(column), v);
    };
    yaz("GUMRUKMUSAVIRIKODU", k.gumrukMusaviriKodu);
    yaz("SIRKETKODU", k.sirketKodu);
    yaz("SIRKETADI", k.sirketAdi);
    yaz("CALISILANBANKAKODU", k.calisilanBankaKodu);
    const QString g = k.apiGecidi;
    q.setField(QStringLiteral("WSA_IMPEXP"), QString(g + QStringLiteral("/prod/Tirel/ImpExpInterface")));
    q.setField(QStringLiteral("WSA_DECLARATION"), QString(g + QStringLiteral("/prod/Tirel/Declaration")));
    q.setField(QStringLiteral("WSA_CBFEE"), QString(g + QStringLiteral("/prod/Tirel/CBFee")));
    q.setField(QStringLiteral("WSA_IMPEXPTEST"), QString(g + QStringLiteral("/dev/Tirel/ImpExpInterface_PTD")));
    q.setField(QStringLiteral("WSA_DECLARATIONTEST"), QString(g + QStringLiteral("/dev/Tirel/Declaration_PTD")));
    q.setField(QStringLiteral("WSA_CBFEETEST"), QString(g + QStringLiteral("/dev/Tirel/CBFee_PTD")));
    q.setField(QStringLiteral("ITHALAT9999KONTROL"), 1);
    q.post();
}

} // namespace

void SabitleriYukle()
{
    Dataset &q = DM1->query(QStringLiteral("AQVLQ_SABITLER"));
    q.close();
    q.open();
    struct Closer {
        Dataset &d;
        ~Closer() { d.close(); }
    } closer{q};

    if (q.isEmpty()) {
        varsayilanSatirEkle(q);
        // Re-read so that the columns the insert left alone carry the table's defaults.
        q.close();
        q.open();
    }
    q.first();
    auto t = [&](const char *c) { return q.text(QString::fromLatin1(c)); };
    auto i = [&](const char *c) { return q.integer(QString::fromLatin1(c)); };
    auto b = [&](const char *c) { return q.boolean(QString::fromLatin1(c)); };
    TDM1 &d = *DM1;
    d.SBT_GUMRUKMUSAVIRIKODU = t("GUMRUKMUSAVIRIKODU");
    d.SBT_SIRKETKODU = t("SIRKETKODU");
    d.SBT_SIRKETADI = t("SIRKETADI");
    d.SBT_CALISILANBANKAKODU = t("CALISILANBANKAKODU");
    d.SBT_STD_IMPORTGUMRUK = t("STD_IMPORTGUMRUK");
    d.SBT_STD_EXPORTGUMRUK = t("STD_EXPORTGUMRUK");
    d.SBT_STD_YURTICIADRESID = i("STD_YURTICIADRESID");
    d.SBT_STD_YURTDISIADRESID = i("STD_YURTDISIADRESID");
    d.SBT_GUMRUKMUSAVIRIADRESID = i("GUMRUKMUSAVIRIADRESID");
    d.SBT_STD_PALETLOKASYONU = t("STD_PALETLOKASYONU");
    d.SBT_SUPALANKODU = t("SUPALANKODU");
    d.STD_FATURADANIZINVERILENREJIMLER = t("STD_FATURADANIZINVERILENREJIMLER");
    d.STD_SUPALANPALETLOKASYONU = t("STD_SUPALANPALETLOKASYONU");
    d.STD_SUPALANPALETLOKASYONU2 = t("STD_SUPALANPALETLOKASYONU2");
    d.STD_SUPALANPALETLOKASYONU3 = t("STD_SUPALANPALETLOKASYONU3");
    d.STD_MALIMUSAVIRADRESID = i("STD_MALIMUSAVIRADRESID");
    d.STD_NAKLIYECIADRESID = i("STD_NAKLIYECIADRESID");
    d.STD_TAREKSBASVURULANYER = t("STD_TAREKSBASVURULANYER");
    d.STD_MAILTO = t("STD_MAILTO");
    d.STD_MAILSUBJECT = t("STD_MAILSUBJECT");
    d.STD_VALDRESTWSADRES = t("STD_VALDRESTWSADRES");
    d.STD_CBUFAZI = b("STD_CBUFAZI");
    d.WSA_IMPEXP = t("WSA_IMPEXP");
    d.WSA_DECLARATION = t("WSA_DECLARATION");
    d.WSA_CBFEE = t("WSA_CBFEE");
    d.WSA_IMPEXPTEST = t("WSA_IMPEXPTEST");
    d.WSA_DECLARATIONTEST = t("WSA_DECLARATIONTEST");
    d.WSA_CBFEETEST = t("WSA_CBFEETEST");
    d.DOVIZHESAPLAMAZORUNLU = b("DOVIZHESAPLAMAZORUNLU");
    d.ITHALAT9999KONTROL = b("ITHALAT9999KONTROL");
    d.HVTANTREPOKODU = t("HVTANTREPOKODU");
    d.STEP5KONTROL = b("STEP5KONTROL");
}

void SabitleriYukleStep(TDM1 &dm)
{
    TDM1 *onceki = DM1;
    DM1 = &dm;
    SabitleriYukle();
    DM1 = onceki ? onceki : &dm;
}

void KilitYonetimiOku()
{
    DM1->KILITYONETIMIAKTIF = false;
    std::unique_ptr<Dataset> q;
    if (SorguAc(q, QStringLiteral("SELECT SABITID,KILITYONETIMI FROM SABITLER WITH(NOLOCK)")) && !q->isEmpty())
        DM1->KILITYONETIMIAKTIF = q->boolean(QStringLiteral("KILITYONETIMI"));
    SorguKapat(q);
}

QString CbKoduGetir()
{
    return DM1->FirmaKey == u"HARVANE" ? QStringLiteral("ZXQ") : QStringLiteral("QJV");
}
