/*
 * Builds the SQL, the grid columns and the computed columns of a wide report that starts from
 * pre-declaration lines and joins invoices, job orders and declarations to them. The list in
 * columns() drives both sides: sorgu turns each entry into a SELECT expression with the caption as
 * alias, and kolonlar makes a grid column of the same name. hesaplananlar fills two more columns
 * from the loaded rows. kontrol has to run before sorgu because it also tidies the criteria, and
 * faturaTablolariniHazirla before the query is executed, since the joins need their tables to
 * exist.
 */
#include "reports/genelislem.h"

#include "core/calc/batch.h"
#include "core/db/invoicing_tables.h"
#include "core/db/schema.h"
#include "core/fonksiyonlar.h"
#include "core/records/rules.h"
#include "reports/reportcalc.h"

namespace GenelIslem {

namespace {
// Turns a memo into a list of values, one per line. The lines " 3151 ", "" and "4000" give the two
// values "3151" and "4000"; a blank line kept here would become a comparison with an empty text.
QStringList trimmedLines(const QString &memo)
{
    QStringList out;
    for (const QString &l : SqlParts::memoLines(memo)) {
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    }
    return out;
}

// Gives the fixed condition of a kind as finished SQL without bound values. The parentheses hold
// each OR together when sorgu joins it to other conditions. Serbest has no fixed condition,
// because there sorgu compares the codes typed by the user.
QString kindCondition(Tur t)
{
    switch (t) {
    case Tur::ImTrim: return QStringLiteral("(D.BEYANTURU = 'IM' OR D.REJIMKODU = 'TRIM')");
    case Tur::An: return QStringLiteral("(D.BEYANTURU = 'AN')");
    case Tur::Ithalat: return QStringLiteral("(D.BEYANTURU = 'IM' OR D.BEYANTURU = 'AN' OR D.REJIMKODU = 'TRIM')");
    case Tur::Ihracat: return QStringLiteral("(D.BEYANTURU = 'EX' OR D.REJIMKODU = 'TREX')");
    case Tur::Serbest: return {};
    }
    // Reached only by a value that has no case above. Leaving out a default lets the compiler warn
    // when a new Tur is added without one.
    return {};
}

// One column: the source and its caption; dated columns are turned into text.
struct Col {
    const char *source;
    const char *caption;
    // False for entries that leave it out. True sends the source through tarihMetni in sorgu and
    // keeps the column as text in kolonlar, so the two stay in step.
    bool date = false;
};

// The order here is the order of the SELECT list and of the grid. A caption is also the SQL alias
// and the field name, so it has to be unique and free of "]"; renaming "FATURA MENŞE ÜLKE" means
// changing hesaplananlar as well, which reads that field by name. The alias before the dot must
// exist among the joins in sorgu, and also in the map in kolonlar if the column type is to come
// from the schema.
const std::vector<Col> &columns()
{
    static const std::vector<Col> c = {
        {"I.company", "ŞİRKET KODU"}, {"I.plant", "ÜRETİM YERİ"}, {"I.operationGroup", "OPERASYON GRUBU"},
        {"I.InvoiceType", "İŞLEM TİPİ"}, {"I.InvoiceNo", "FATURA NUMARASI"}, {"I.InvoiceDate", "FATURA TARİHİ", true},
        {"I.currency", "FATURA DÖVİZ"}, {"I.ATRNO", "ATR NO"}, {"I.ATRTARIHI", "ATR TARİHİ"},
        {"I.pBFtpsApprovalId", "TPS ONAY KODU"}, {"I.pBFtpsApprovalDate", "TPS ONAY TARİHİ", true},
        {"I.billOfLading", "KONŞİMENTO NO"}, {"I.BTBFormNo", "BTB FORM NO"}, {"I.BTBFormTarihi", "BTB FORM TARİHİ"},
        {"I.paymentDate", "BANKA ÖDEME TARİHİ", true}, {"I.paymentGroupNumber", "BANKA ÖDEME GRUP NO"},
        {"I.paymentGroupAmount", "BANKA ÖDEME GRUP TOPLAMI"}, {"JOL.cpcCode", "REJİM KODU"},
        {"J.HVTJobOrderID", "İş Emri No"}, {"J.JobOrderDate", "İş Emri Tarihi"}, {"P.addrNo", "MÜŞTERİ NO"},
        {"P.addrName", "MÜŞTERİ ADI"}, {"IACN.belgeNo", "NAVLUN NO"}, {"IACN.belgeTarihi", "NAVLUN TARİHİ"},
        {"IACI.belgeNo", "SİGORTA NO"}, {"IACI.belgeTarihi", "SİGORTA TARİHİ"}, {"IL.line_No", "FATURA SIRA NO"},
        {"IL.itemNo", "PARÇA KODU"}, {"IL.itemDesc", "MALZEME TANIMI"}, {"IL.quantity", "FATURA MİKTAR"},
        {"IL.unit", "FATURA BİRİMİ"}, {"IL.statisticalQuantity", "FATURA İST.MİKTAR"},
        {"IL.statisticalUoM", "FATURA İST.BİRİM"}, {"IL.ENGINENUMBER", "MOTOR NO"}, {"IL.VINNUMBER", "ŞASİ NO"},
        {"IL.UnitPrice", "PARÇA BİRİM FİYAT"}, {"IL.hsCode", "FATURA GTİP"}, {"IL.coo", "FATURA MENŞE ÜLKE"},
        {"IL.amount", "FATURA KALEM TUTARI"}, {"IL.amountCIF", "FATURA KALEM TUTARI CIF"},
        {"IL.delNoteNo", "İRSALİYE NO"}, {"IL.delNoteDate", "İRSALİYE TARİHİ", true}, {"IL.orderNo", "SİPARİŞ NO"},
        {"IL.orderLineNo", "SİPARİŞ NO KALEMİ"}, {"IL.orderDate", "SİPARİŞ TARİHİ"},
        {"IL.businessUnitCodeSent", "GÖNDERİLEN BU"},
        {"CASE WHEN I.InvoiceType = 'EX' THEN IL.IPRLine ELSE JOL.IPRLine END", "SATIR KODU"},
        {"CASE WHEN I.InvoiceType = 'EX' THEN IL.IPRCertificate ELSE JOL.IPRCertificate END", "DİİB NO"},
        {"PDL.quantity", "BEYANNAME MİKTAR"}, {"PDL.unit", "BEYANNAME BİRİM"}, {"PDL.hsCode", "BEYANNAME GTİP"},
        {"PDL.gWeight", "BEYANNAME BRÜT KG"}, {"PDL.nWeight", "BEYANNAME NET KG"},
        {"PDL.TempStockExpiryDate", "GEÇ. İTH/İHR. SÜRE SONU"}, // handled below
        {"K.TICARITANIMI", "TİCARİ TANIMI"}, {"K.KALEMSIRANO", "BEY.KALEM SIRA NO"}, {"K.GTIP", "KALEM GTİP"},
        {"K.EKKOD", "EK KOD"}, {"K.IMALATCIFIRMAVARMI", "İMALATÇI FİRMA VAR"}, {"K.KAPESYATANIMI", "KAP EŞYA TANIMI"},
        {"K.TICARITANIMIMUHTEVIYAT", "TİCARİ TANIM ÖN BİLGİ"}, {"K.MENSEIULKEKODU", "BEY.KALEM.MENŞEİ ÜLKE"},
        {"K.KAPCINSI", "KAP CİNSİ"}, {"K.KAPADEDI", "KALEM KAP ADET"}, {"K.BEDELLIBEDELSIZ", "BEDELLİ BEDELSİZ"},
        {"K.MIKTAR31", "MİKTAR 31"}, {"K.OLCUBIRIMI31", "OLÇÜ BİRİMİ 31"}, {"K.MIKTARISTATISTIKI", "İSTATİSTİKİ MİKTAR"},
        {"K.OLCUBIRIMIISTATISTIKI", "İSTATİSTİKİ ÖLÇÜ BİRİMİ"}, {"K.MIKTARALGILAMA1", "ALGILAMA 1 MİKTAR"},
        {"K.OLCUBIRIMIALGILAMA1", "ALGILAMA 1 ÖLÇÜ BİRİMİ"}, {"K.MIKTARALGILAMA2", "ALGILAMA 2 MİKTAR"},
        {"K.OLCUBIRIMIALGILAMA2", "ALGILAMA 2 ÖLÇÜ BİRİMİ"}, {"K.MIKTARALGILAMA3", "ALGILAMA 3 MİKTAR"},
        {"K.OLCUBIRIMIALGILAMA3", "ALGILAMA 3 ÖLÇÜ BİRİMİ"}, {"K.KAPATMAMIKTARI", "KAPATMA MİKTAR"},
        {"K.KAPATMABIRIMI", "KAPATMA BİRİMİ"}, {"K.BRUTAGIRLIK", "KALEM BRÜT KG"}, {"K.NETAGIRLIK", "KALEM NET KG"},
        {"K.FATURATUTARI", "KALEM FATURA TUTARI"}, {"K.FATURADK", "KAL.FAT.DÖVİZ"}, {"K.FATURATLKARSILIGI", "KAL.FATURA TL"},
        {"K.NAVLUNTUTARI", "KALEM NAVLUN TUTARI"}, {"K.NAVLUNDK", "KAL.NAV.DÖVİZ"}, {"K.NAVLUNTLKARSILIGI", "KAL.NAVLUN TL"},
        {"K.SIGORTATUTARI", "KALEM SİGORTA TUTARI"}, {"K.SIGORTADK", "KAL.SİG.DÖVİZ"},
        {"K.SIGORTATLKARSILIGI", "KAL.SİGORTA TL"}, {"K.YURTDISIHARCAMALARTUTARI", "KALEM YURTDIŞI HARCAMALAR"},
        {"K.YURTDISIHARCAMALARDK", "KAL.YRTDIŞ.DÖVİZ"}, {"K.YURTDISIHARCAMALARTLKARSILIGI", "KAL.YURTDIŞI TL"},
        {"K.YURTICIHARCAMALARTUTARI", "KALEM YURT İÇİ HARCAMALAR"}, {"K.SINIRGECISUCRETI", "SINIR GEÇİŞ ÜCRETİ"},
        {"K.ISTATISTIKIKIYMET", "İSTATİSTİKİ KIYMET"}, {"K.CIFDOLAR", "CIF DOLAR"}, {"K.TESLIMSEKLIKODU", "KALEM TESLİM ŞEKLİ"},
        {"K.ULUSLARARASIANLASMAKODU", "ULUSLARARASI ANLAŞMA KODU"}, {"K.ACIKLAMA_44", "AÇIKLAMA 44"},
        {"K.ALTREJIM1KODU", "MUAFIYET 1"}, {"K.ALTREJIM2KODU", "MUAFIYET 2"}, {"K.ALTREJIM3KODU", "MUAFIYET 3"},
        {"K.ALTREJIM4KODU", "MUAFİYET 4"}, {"K.MAHRECEIADE", "MAHRECE İADE"},
        {"K.IKINCILISLEMGORMUS", "İKİNCİL İŞLEM GÖRMÜŞ"}, {"K.KOTAKODU", "KOTA KODU"},
        {"K.KAPKONTEYNERMARKASI", "KAP/KONT MARKASI"}, {"K.KAPKONTEYNERNUMARASI", "KAP/KONT NUMARASI"},
        {"K.KDVKODU", "KDV KODU"}, {"K.ESYABELIRTECI", "KUL.EŞYA BELİRTECİ"}, {"K.URETIMYILI", "E.B.ÜRETİM YILI"},
        {"K.THREADTYPE", "E.B.İPLİK KODU"}, {"K.AMBALAJKODU", "E.B.AMBALAJ KODU"},
        {"K.TRANSPORTERTAXID", "E.B.TAŞIYICI VERGİ NO"}, {"K.ITKIBALTINISCILIKBEDELI", "E.B.ALTIN İŞÇİLİK BEDELİ"},
        {"D.BEYANTURU", "BEYANNAME TİPİ"}, {"D.TESCILNO", "TESCİL NO"}, {"D.TESCILTARIHI", "TESCİL TARİHİ", true},
        {"D.EVRAKTARIHI", "EVRAK TARİHİ", true}, {"D.GONDERILENGUMRUKKODU", "GÖN.GÜMRÜK KODU"},
        {"D.REJIMKODU", "BEY.REJİM KODU"}, {"D.BASITUSULKODU", "BAS.US.KODU"}, {"D.SINIRGUMRUKKODU", "SINIR GÜM.KODU"},
        {"D.ESYANINBULUNDUGUYER", "EŞYANIN BULUNDUĞU YER"}, {"D.YUKLEBOSALTGUMRUKKODU", "YÜK.BOŞALT.GÜMRÜK KODU"},
        {"D.YUKLEMEBOSALTMAYERI", "YÜKLEME BOŞALTMA YERİ"}, {"D.CIKISULKEKODU", "ÇIKIŞ ÜLKE KODU"},
        {"D.TICARETYAPILANULKEKODU", "TİC.YAP.ÜLKE KODU"}, {"D.GIDECEGIULKEKODU", "GİD.ÜLKE KODU"},
        {"D.TRANSITGUZERGAHI", "TRANSİT GÜZERGAHI"}, {"D.VARISGUMRUKKODU", "VARIŞ GÜMRÜK KODU"},
        {"D.ANTREPOKODU", "ANTREPO KODU"}, {"D.SOZLESMETURUKODU", "SÖZ.TÜR.KODU"}, {"D.BANKAKODU", "BANKA KODU"},
        {"D.ODEMESEKLIKODU", "ÖDEME ŞEKLİ KODU"}, {"D.ALICISATICIILISKISIKODU", "AL.SAT.İLŞK.KODU"},
        {"D.KONTEYNER", "KONTEYNER"}, {"D.BEYANSAHIBIACIKLAMASI", "BEY.SAH.AÇIKLAMALAR"},
        {"D.SINIRDAKITASIMASEKLIKODU", "SIN.TAŞ.ŞEKLİ"}, {"D.DAHILITASIMASEKLIKODU", "DAH.TAŞ.ŞEKLİ"},
        {"D.CIKISTAKIARACINTIPININKODU", "ÇIK.ARAÇ.TİPİ"}, {"D.CIKISTAKIARACINKIMLIGI", "ÇIK.ARAÇ.KİMLİĞİ"},
        {"D.CIKISTAKIARACINULKEKODU", "ÇIK.ARAÇ.ÜLKE KODU"}, {"D.SINIRDAKIARACINTIPINIKODU", "SIN.ARAÇ.TİPİ"},
        {"D.SINIRDAKIARACINKIMLIGI", "SIN.ARAÇ.KİMLİĞİ"}, {"D.SINIRDAKIARACINULKESI", "SIN.ARAÇ.ÜLKE KODU"},
        {"D.TESLIMSEKLI", "TESLİM ŞEKLİ"}, {"D.TESLIMYERI", "TESLİM YERİ"}, {"D.REFERANSNUMARASI", "REFERANS NUMARASI"},
        {"D.FATURATUTARI", "FATURA TUTARI"}, {"D.FATURADK", "FATURA DÖVİZ_1"}, {"D.FATURATLKARSILIGI", "FATURA TL"},
        {"D.FATURAFOBDOLAR", "FATURA FOB$"}, {"D.FATURAFOBDOLARTLKARSILIGI", "FATURA FOB TL"},
        {"D.NAVLUNTUTARI", "NAVLUN TUTARI"}, {"D.NAVLUNDK", "NAVLUN DÖVİZ"}, {"D.NAVLUNTLKARSILIGI", "NAVLUN TL"},
        {"D.SIGORTATUTARI", "SİGORTA TUTARI"}, {"D.SIGORTADK", "SİGORTA DÖVİZ"}, {"D.SIGORTATLKARSILIGI", "SİGORTA TL"},
        {"D.YURTDISIHARCAMALARTUTARI", "YURT DIŞI HARC.TUTARI"}, {"D.YURTDISIHARCAMALARDK", "YURT DIŞI HARC.DÖVİZ"},
        {"D.YURTICIHARCAMALARTUTARI", "YURT İÇİ HARC.TUTARI"}, {"D.KAPADEDI", "KAP ADET"},
        {"D.ODEMEARACIKODU", "ÖDEME ARACI KODU"}, {"D.BRUTAGIRLIK", "BRÜT KG"}, {"D.NETAGIRLIK", "NET KG"},
        {"D.DOSYAKAPATILDI", "DOSYA KAPATILDI"}, {"D.KAPANMATARIHI", "KAPANMA TARİHİ"},
        {"D.BEYANNAMEIPTAL", "BEYANNAME İPTAL"}, {"D.BEYANNAMEIPTALACIKLAMA", "BEYANNAME İPTAL AÇIKLAMA"},
        {"D.KALEMSAYISI", "KALEM SAYISI"}, {"D.MUAYENEMEMURU", "MUAYENE MEMURU"}, {"G1.ADI", "GÖN.GÜMRÜK ADI"},
        {"G2.ADI", "SINIR GÜMRÜK ADI"}, {"G3.ADI", "YÜK.BOŞALT.GÜMRÜK ADI"}, {"G4.ADI", "VARIŞ GÜMRÜK ADI"},
        {"A1.ADI", "BEY.GÖNDERİCİ"}, {"A1.VERGINO", "BEY.GÖN.VERGİ NO"}, {"A2.ADI", "BEY.ALICI"},
        {"A2.VERGINO", "BEY.ALC.VERGİ NO"}, {"A3.ADI", "BEY.BEYAN SAHİBİ"}, {"A4.ADI", "MALİ MÜŞAVİR"},
        {"A5.ADI", "SORUMLU"}, {"U1.ADI", "ÇIKIŞ ÜLKE ADI"}, {"U2.ADI", "TİC.YAP.ÜLKE ADI"}, {"U3.ADI", "GİD.ÜLKE ADI"},
        {"KUL1.ADISOYADI", "BEYANNAMEYİ OLUŞTURAN"}, {"KUL2.ADISOYADI", "BEY.TESCİL ALAN"},
        {"FT.EFATURAINVOICEID", "HİZ.E-FATURA NO"}, {"FT.FTFATURATARIHI", "HİZ.E-FAT.TARİHİ"},
        {"DK.FTDSIRANO", "DEKONT NO"}, {"DK.FTDTARIH", "DEKONT TARİH"}, {"DC.FATURANINDOVIZALISI", "FATURA DÖVİZ ALIŞ"},
        {"DC.FATURANINDOVIZSATISI", "FATURA DÖVİZ SATIŞ"},
    };
    return c;
}

// The year has to be a number for the comparison in sorgu. SQLite's strftime returns text, and
// SQLite ranks any text above any number, so without the cast '1900' > 1950 would hold.
QString yearOf(Dialect d, const QString &expression)
{
    return d == Dialect::SqlServer ? QStringLiteral("YEAR(%1)").arg(expression)
                                   : QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(expression);
}
} // namespace

// The style is the number CONVERT takes: for 14 March 2024, 104 gives 14.03.2024 and 112 gives
// 20240314. The SQLite branch reproduces these two forms and treats any style other than 104 as
// 112. A null date stays null in both dialects.
QString tarihMetni(Dialect d, const QString &expression, int style)
{
    if (d == Dialect::SqlServer)
        return QStringLiteral("CONVERT(varchar(10), %1, %2)").arg(expression).arg(style);
    // Giving both texts to one arg call fills the places in a single pass, so the percent signs of
    // the date format are not searched for further places.
    return QStringLiteral("strftime('%1', %2)")
        .arg(style == 104 ? QStringLiteral("%d.%m.%Y") : QStringLiteral("%Y%m%d"), expression);
}

// Returns an error text, or an empty one when the search may go on. The criteria are taken by
// reference because they can be changed here, so the same object has to be handed to sorgu
// afterwards.
QString kontrol(Kriter &k)
{
    // A lone x or X counts as no code. It is cleared before the test below, so Serbest with just
    // "x" is refused like an empty box.
    if (k.rejimKodlari == u"x" || k.rejimKodlari == u"X")
        k.rejimKodlari.clear();
    if (k.tur == Tur::Serbest && k.rejimKodlari.trimmed().isEmpty())
        return QStringLiteral("HATA: Serbest rejim kodu belirlemede \"Rejim Kodu\" alanı boş olamaz!");
    return {};
}

// Puts together the SELECT list, the joins, the conditions and the order. The dialect changes only
// the date expressions; the rest of the text, WITH(NOLOCK) included, is the same for both.
BuiltQuery sorgu(const Kriter &k, Dialect d)
{
    // Only 1 picks the dotted form. The other form has the year first, so its text also sorts by
    // date: 20240314 comes before 20240401, while 14.03.2024 would come after 01.04.2024.
    const int style = k.tarihFormati == 1 ? 104 : 112;
    // This field is not in columns() but is needed: hesaplananlar looks up the code of the
    // pre-declaration by it, and kolonlar lists it first too.
    QStringList select{QStringLiteral("PDL.PreDeclarationID")};
    for (const Col &c : columns()) {
        const QString source = QString::fromLatin1(c.source);
        QString expression = c.date ? tarihMetni(d, source, style) : source;
        // Early dates are shown as empty: 1 January 1900 fails the year test, 14 March 2024 passes
        // and is formatted. The year 1950 itself and a null date also take the ELSE branch. The
        // entry is not marked as a date in columns() because this expression replaces the plain
        // one.
        if (source == u"PDL.TempStockExpiryDate")
            expression = QStringLiteral("CASE WHEN %1 > 1950 THEN %2 ELSE '' END")
                             .arg(yearOf(d, source), tarihMetni(d, source, style));
        select << expression + QStringLiteral(" AS [") + QString::fromUtf8(c.caption) + u']';
    }
    // The joins start from the pre-declaration line and are all LEFT, so a line without an invoice
    // or job order can still appear. The deleted tests stand in the ON parts, where a deleted row
    // leaves its columns null instead of removing the line. A join added here should match at most
    // one row per line, since each further match repeats the line in the report.
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", "))
        + QStringLiteral(
              " FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK)"
              " LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON PDL.InvoiceLineID = IL.InvoiceLineID"
              " AND (IL.deleted <> 1 OR IL.deleted IS NULL)"
              " LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID AND (I.deleted <> 1 OR I.deleted IS NULL)"
              " LEFT JOIN VLQ_InvAddCosts AS IACN WITH(NOLOCK) ON IACN.InvoiceID = I.InvoiceID AND IACN.type = 'FREIGHT'"
              " AND (IACN.deleted <> 1 OR IACN.deleted IS NULL)"
              " LEFT JOIN VLQ_InvAddCosts AS IACI WITH(NOLOCK) ON IACI.InvoiceID = I.InvoiceID AND IACI.type = 'INSURANCE'"
              " AND (IACI.deleted <> 1 OR IACI.deleted IS NULL)"
              " LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON P.InvoiceID = I.InvoiceID AND (P.partnerType = 'SA' OR "
              "P.partnerType = 'AL') AND (P.deleted <> 1 OR P.deleted IS NULL)"
              " LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.JobOrderLineID = PDL.jobOrderLineID"
              " AND (JOL.deleted <> 1 OR JOL.deleted IS NULL)"
              " LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JOL.JobOrderID AND (J.deleted <> 1 OR J.deleted IS NULL)"
              " LEFT JOIN KALEMDIGER AS KD WITH(NOLOCK) ON KD.KALEMDIGERID = PDL.KalemDigerID"
              " LEFT JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = KD.KALEMID"
              " LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID"
              " LEFT JOIN GUMRUKLER AS G1 WITH(NOLOCK) ON G1.KODU = D.GONDERILENGUMRUKKODU"
              " LEFT JOIN GUMRUKLER AS G2 WITH(NOLOCK) ON G2.KODU = D.SINIRGUMRUKKODU"
              " LEFT JOIN GUMRUKLER AS G3 WITH(NOLOCK) ON G3.KODU = D.YUKLEBOSALTGUMRUKKODU"
              " LEFT JOIN GUMRUKLER AS G4 WITH(NOLOCK) ON G4.KODU = D.VARISGUMRUKKODU"
              " LEFT JOIN ADRES AS A1 WITH(NOLOCK) ON A1.ADRESID = D.GONDERICIADRESID"
              " LEFT JOIN ADRES AS A2 WITH(NOLOCK) ON A2.ADRESID = D.ALICIADRESID"
              " LEFT JOIN ADRES AS A3 WITH(NOLOCK) ON A3.ADRESID = D.BEYANSAHIBIADRESID"
              " LEFT JOIN ADRES AS A4 WITH(NOLOCK) ON A4.ADRESID = D.MALIMUSAVIRADRESID"
              " LEFT JOIN ADRES AS A5 WITH(NOLOCK) ON A5.ADRESID = D.SORUMLUADRESID"
              " LEFT JOIN ULKELER AS U1 WITH(NOLOCK) ON U1.KODU = D.CIKISULKEKODU"
              " LEFT JOIN ULKELER AS U2 WITH(NOLOCK) ON U2.KODU = D.TICARETYAPILANULKEKODU"
              " LEFT JOIN ULKELER AS U3 WITH(NOLOCK) ON U3.KODU = D.GIDECEGIULKEKODU"
              " LEFT JOIN KULLANICI AS KUL1 WITH(NOLOCK) ON KUL1.KULLANICIID = D.BEYANNAMEOLUSTURAN"
              " LEFT JOIN KULLANICI AS KUL2 WITH(NOLOCK) ON KUL2.KULLANICIID = D.BEYANNAMETESCILALAN"
              " LEFT JOIN FTFATURA AS FT WITH(NOLOCK) ON FT.FTDOSYAYIL = D.DOSYAYIL AND FT.FTDOSYANO = D.DOSYANO"
              " AND FT.FTISLEMDISI <> 1"
              " LEFT JOIN FTDEKONT AS DK WITH(NOLOCK) ON DK.FTDTESCILNO = D.TESCILNO"
              " LEFT JOIN DOSYACEVAP AS DC WITH(NOLOCK) ON DC.DOSYAID = D.DOSYAID AND DC.ONAYLI = 1");

    SqlWhere w;
    // A registration number points to the declaration by itself, so with one given the date range
    // is left out and the declaration is found whatever its date.
    if (k.tescilNo.isEmpty())
        w.add(TarihAraligiSql(QStringLiteral("D.TESCILTARIHI"), k.baslangic, k.bitis));
    // The kind is dropped for the same reason. Serbest uses the typed codes against the job order
    // line's cpcCode, while the other kinds test the type and regime of the declaration.
    if (k.tescilNo.trimmed().isEmpty()) {
        if (k.tur == Tur::Serbest)
            w.add(SqlParts::equalsAny(QStringLiteral("JOL.cpcCode"), trimmedLines(k.rejimKodlari)));
        else
            w.add(kindCondition(k.tur));
    }
    // From here on the filters apply together with a registration number as well as without one.
    // They test joined columns, so a line whose joined row is absent does not match them.
    if (!k.parcaKodu.trimmed().isEmpty())
        w.add(SqlCondition{QStringLiteral("IL.itemNo = ?"), {k.parcaKodu}});
    QStringList tariffs;
    // The condition tests for equality, so each typed tariff code is first brought into one format
    // instead of being compared as typed.
    for (const QString &l : trimmedLines(k.gtipler))
        tariffs << GtipFormatla(NoktalariSil(l));
    w.add(SqlParts::equalsAny(QStringLiteral("K.GTIP"), tariffs));
    w.add(SqlParts::equalsAny(QStringLiteral("I.billOfLading"), trimmedLines(k.plakalar)));
    w.add(SqlParts::equalsAny(QStringLiteral("I.InvoiceNo"), trimmedLines(k.faturaNolari)));
    if (!k.tescilNo.trimmed().isEmpty())
        w.add(SqlCondition{QStringLiteral("D.TESCILNO = ?"), {k.tescilNo}});
    // Null counts as not deleted and not cancelled, hence the paired tests; a plain <> 1 would
    // drop rows where the flag was never set. Cancelled declarations are tested only here, not in
    // their join. As this condition is added in every case, the WHERE below always has something
    // after it.
    w.add(QStringLiteral("(IL.deleted <> 1 OR IL.deleted is null) AND (I.deleted <> 1 OR I.deleted is null) AND "
                         "(D.BEYANNAMEIPTAL <> 1 OR D.BEYANNAMEIPTAL is null) AND (JOL.deleted <> 1 OR JOL.deleted is null) "
                         "AND (J.deleted <> 1 OR J.deleted is null)"));
    const SqlCondition c = w.joined();
    BuiltQuery q;
    // Only 1 puts the part code first; any other value sorts by registration number and item
    // number.
    q.sql = sql + QStringLiteral(" WHERE ") + c.sql
        + (k.siralama == 1 ? QStringLiteral(" ORDER BY IL.itemNo,D.TESCILNO,K.KALEMSIRANO")
                           : QStringLiteral(" ORDER BY D.TESCILNO,K.KALEMSIRANO"));
    // The values have to stay in the order of the question marks. Text and values come from the
    // same joined condition, and the SELECT and join text before it contains no question mark.
    q.binds = c.binds;
    return q;
}

// Describes the grid columns for the fields that sorgu selects, in the same order, followed by the
// two computed ones. The types are looked up in the schema, so a new entry in columns() usually
// needs no change here.
QList<ReportColumn> kolonlar()
{
    // Maps the aliases used in sorgu to their tables. VLQ_InvAddCosts appears twice because
    // freight and insurance are joined separately. An alias that is not listed, such as G1 or A1,
    // does not lead to its table's column types.
    static const QHash<QString, QString> tables = {
        {QStringLiteral("I"), QStringLiteral("VLQ_Invoice")},         {QStringLiteral("IL"), QStringLiteral("VLQ_InvoiceLine")},
        {QStringLiteral("PDL"), QStringLiteral("VLQ_PreDeclarationLine")}, {QStringLiteral("JOL"), QStringLiteral("VLQ_JobOrderLine")},
        {QStringLiteral("J"), QStringLiteral("VLQ_JobOrder")},        {QStringLiteral("IACN"), QStringLiteral("VLQ_InvAddCosts")},
        {QStringLiteral("IACI"), QStringLiteral("VLQ_InvAddCosts")},  {QStringLiteral("P"), QStringLiteral("VLQ_Partners")},
        {QStringLiteral("K"), QStringLiteral("KALEMLER")},            {QStringLiteral("D"), QStringLiteral("DOSYALAR")},
        {QStringLiteral("FT"), QStringLiteral("FTFATURA")},           {QStringLiteral("DK"), QStringLiteral("FTDEKONT")},
        {QStringLiteral("DC"), QStringLiteral("DOSYACEVAP")}};
    QList<ReportColumn> out{intCol(QStringLiteral("PreDeclarationID"), QStringLiteral("Ön Beyanname ID"))};
    for (const Col &c : columns()) {
        const QString source = QString::fromLatin1(c.source);
        const QString caption = QString::fromUtf8(c.caption);
        ReportColumn::Kind kind = ReportColumn::Kind::Text;
        const int dot = int(source.indexOf(u'.'));
        const Schema::Table *t = Schema::findTable(tables.value(source.left(dot)));
        // For "K.GTIP" this looks up GTIP in KALEMLER. The CASE sources contain dots as well, and
        // their part before the first dot is "CASE WHEN I"; the test for a space keeps them from
        // being read as a column name, so they stay text.
        const Schema::Column *col = t && !source.contains(u' ') ? t->column(source.mid(dot + 1)) : nullptr;
        // Dated sources and the expiry date arrive as text already formatted by the SQL, so the
        // date type in the schema must not be applied to them.
        if (col && !c.date && source != u"PDL.TempStockExpiryDate") {
            switch (col->type) {
            case Schema::Type::DateTime: kind = ReportColumn::Kind::DateTime; break;
            case Schema::Type::Numeric: kind = ReportColumn::Kind::Number; break;
            case Schema::Type::Integer: kind = ReportColumn::Kind::Integer; break;
            default: break;
            }
        }
        out << ReportColumn{caption, caption, kind};
    }
    // These two fields are not in the SELECT list. Their names have to equal those that
    // hesaplananlar declares.
    out << textCol(QStringLiteral("menseUlkeAdiStr"), QStringLiteral("FATURA MENŞE ÜLKE ADI"))
        << textCol(QStringLiteral("ob_cpcCodeStr"), QStringLiteral("ÖN BEY. REJİM KODU"));
    return out;
}

// True only when no registration number is given, as sorgu ignores the kind otherwise. Ihracat
// qualifies at once; Serbest needs a line that is exactly 3151 after trimming, so "3151" beside
// "4000" is enough but "31510" is not. kolonlar lists the engine and chassis columns whatever the
// answer is.
bool motorSasiGoster(const Kriter &k)
{
    if (k.tescilNo.trimmed().isEmpty() && k.tur == Tur::Ihracat)
        return true;
    return k.tescilNo.trimmed().isEmpty() && k.tur == Tur::Serbest
        && trimmedLines(k.rejimKodlari).contains(QStringLiteral("3151"));
}

// The prefix follows the kind alone. Serbest gets a fixed text, so the typed codes do not show in
// it.
QString dosyaOneki(Tur t)
{
    switch (t) {
    case Tur::ImTrim: return QStringLiteral("IM_TRIM");
    case Tur::An: return QStringLiteral("AN");
    case Tur::Ithalat: return QStringLiteral("IM_AN_TRIM");
    case Tur::Ihracat: return QStringLiteral("EX_TREX");
    case Tur::Serbest: return QStringLiteral("REJIMXXXX");
    }
    return {};
}

// Supplies the country name and the pre-declaration's code through two functions: the first loads
// both lookups for the whole dataset, the second reads them for one row. Loading in bulk avoids a
// query per row.
std::shared_ptr<CalcProvider> hesaplananlar()
{
    // The lookups are held by shared pointers because both functions capture by value: each copy
    // of the pointer leads to the same table, so what the first function loads is visible to the
    // second.
    auto countries = std::make_shared<QHash<QString, QString>>();
    auto regimes = std::make_shared<QHash<int, QString>>();
    const QString origin = QStringLiteral("FATURA MENŞE ÜLKE");
    return std::make_shared<ReportCalc>(
        QStringList{QStringLiteral("menseUlkeAdiStr"), QStringLiteral("ob_cpcCodeStr")},
        [=](const Dataset &ds) {
            *countries = ReportCalcs::codeNames(QStringLiteral("ULKELER"), ReportCalcs::texts(ds, origin));
            // insert only adds or overwrites, so without this the codes of an earlier search would
            // remain. The country table is replaced as a whole by the assignment above.
            regimes->clear();
            calc::eachById(QStringLiteral("SELECT PreDeclarationID, cpcCode FROM VLQ_PreDeclaration WITH(NOLOCK) "
                                          "WHERE PreDeclarationID IN (%1)"),
                           ReportCalcs::ids(ds, QStringLiteral("PreDeclarationID")), [&](const Dataset &q, int r) {
                               regimes->insert(calc::num(q, r, QStringLiteral("PreDeclarationID")),
                                               calc::txt(q, r, QStringLiteral("cpcCode")));
                           });
        },
        [=](const Dataset &ds, int row, QVariantList &v) {
            // The positions follow the name list above: 0 is menseUlkeAdiStr, 1 is ob_cpcCodeStr.
            // A key that was not found gives an empty text.
            v[0] = countries->value(ds.value(row, origin).toString());
            v[1] = regimes->value(ds.value(row, QStringLiteral("PreDeclarationID")).toInt());
        });
}

// The query of sorgu names FTFATURA in a join, and even a LEFT JOIN fails when the table does not
// exist. This has to run on the same database before that query.
void faturaTablolariniHazirla(Database &db)
{
    // Each dialect keeps its list of tables elsewhere. Both probes return 1 when the table is
    // there and no row when it is not.
    const QString probe = db.isSqlite()
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'FTFATURA'")
        : QStringLiteral("select 1 from  sysobjects where  id = object_id('FTFATURA') and   type = 'U'");
    // No row gives an invalid value, and only then are tables created. FTFATURA alone is tested,
    // so when it exists nothing else is looked at.
    if (!db.scalar(probe).isValid())
        Schema::CreateTables(db);
}

} // namespace GenelIslem
