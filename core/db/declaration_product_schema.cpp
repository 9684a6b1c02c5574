#include "core/db/declaration_product_schema.h"

namespace Schema {

namespace {
// A table of the declaration product: its key is an identity column and its
// primary key is named after the table.
Table table(const QString &name, const QString &key, QList<Column> columns)
{
    columns.prepend(identity(key));
    return Table{name, u"PK_"_qs + name, key, std::move(columns), {}, {}};
}

// A code table: code, name and the cancelled flag the pick list leaves out.
Table codeTable(const QString &name, int codeLength)
{
    return table(name, name + u"ID"_qs, {varchar(u"KODU"_qs, codeLength), varchar(u"ADI"_qs, 100), bit(u"IPTAL"_qs)});
}

QList<Column> rateColumns()
{
    QList<Column> columns{dateTime(u"KURTARIHI"_qs)};
    for (int n = 1; n <= 36; ++n)
        columns << numeric(u"ALIS%1"_qs.arg(n, 2, 10, QLatin1Char('0')), 18, 4);
    for (int n = 1; n <= 36; ++n)
        columns << numeric(u"SATIS%1"_qs.arg(n, 2, 10, QLatin1Char('0')), 18, 4);
    return columns;
}
} // namespace

const QList<Table> &declarationProductTables()
{
    static const QList<Table> tables = {
        // settings of the declaration product
        table(u"SABITLER"_qs, u"SABITID"_qs,
              {varchar(u"LOKASYONADI"_qs, 50), bit(u"DOMAINUSERKULLANILACAK"_qs),
               bit(u"IKDV_2018_11799_KONTROL"_qs), bit(u"IKDV_2018_11973_KONTROL"_qs), bit(u"KILITYONETIMI"_qs)}),
        // users; SIFRE holds the enciphered password
        table(u"KULLANICI"_qs, u"KULLANICIID"_qs,
              {varchar(u"LOGONADI"_qs, 30), varchar(u"ADISOYADI"_qs, 30), varchar(u"SIFRE"_qs, 100),
               integer(u"SUPERUSER"_qs), bit(u"EBASVURUYETKI"_qs), bit(u"WINDOWSYETKILENDIRME"_qs),
               varchar(u"DOMAINADI"_qs, 255)}),
        // record locks of both products
        table(u"KILITYONETIMI"_qs, u"KILITYONETIMID"_qs,
              {integer(u"TABLOKODU"_qs), integer(u"KAYITID"_qs), integer(u"KULLANICIID"_qs), dateTime(u"ZAMAN"_qs)}),
        // the updater kept in the database
        table(u"ACTIVKEY"_qs, u"ACTIVKEYID"_qs,
              {image(u"GUNCELLEEXE"_qs), integer(u"GUNCELLEEXESIZE"_qs), dateTime(u"GUNCELLEEXEDATETIME"_qs)}),
        // published builds of the programs
        table(u"EXEUPGRADE"_qs, u"EXEUPGRADEID"_qs,
              {varchar(u"NAME"_qs, 40), image(u"EXEFILE"_qs), integer(u"EXESIZE"_qs), dateTime(u"EXEDATETIME"_qs),
               varchar(u"VERSION"_qs, 40)}),
        // daily exchange rates: buying and selling rate of 36 currencies
        table(u"KURLAR"_qs, u"KURID"_qs, rateColumns()),
        // the address book
        table(u"ADRES"_qs, u"ADRESID"_qs,
              {varchar(u"ADI"_qs, 100), varchar(u"CADDE"_qs, 100), varchar(u"POSTAKODU"_qs, 10),
               varchar(u"ILILCE"_qs, 35), varchar(u"ULKEKODU"_qs, 3), varchar(u"VERGIDAIRESI"_qs, 30),
               varchar(u"VERGINO"_qs, 20), varchar(u"YETKILI1"_qs, 50), varchar(u"YETKILI2"_qs, 50),
               varchar(u"TELEFON1"_qs, 20), varchar(u"FAKSNO1"_qs, 20), varchar(u"FIRMAREFERANS"_qs, 40),
               integer(u"ADRESSAHIBICINSI"_qs), bit(u"IPTAL"_qs)}),
        // declaration files
        table(u"DOSYALAR"_qs, u"DOSYAID"_qs,
              {integer(u"DOSYAYIL"_qs), integer(u"DOSYANO"_qs), varchar(u"TESCILNO"_qs, 20),
               dateTime(u"TESCILTARIHI"_qs), varchar(u"ANTREPOKODU"_qs, 12),
               varchar(u"REJIMKODU"_qs, 4), varchar(u"BEYANTURU"_qs, 2), numeric(u"BRUTAGIRLIK"_qs, 18, 4),
               numeric(u"NETAGIRLIK"_qs, 18, 4), integer(u"KAPADEDI"_qs), integer(u"KALEMSAYISI"_qs),
               varchar(u"ESYANINBULUNDUGUYER"_qs, 40), varchar(u"CIKISTAKIARACINKIMLIGI"_qs, 40),
               varchar(u"GONDERILENGUMRUKKODU"_qs, 6), varchar(u"TESLIMSEKLI"_qs, 3), varchar(u"TESLIMYERI"_qs, 40),
               varchar(u"BASITUSULKODU"_qs, 2), integer(u"ALICIADRESID"_qs), varchar(u"KONTEYNER"_qs, 1),
               varchar(u"SINIRGUMRUKKODU"_qs, 6), bit(u"DOVIZHESAPYAPILDI"_qs),
               dateTime(u"KAPANMATARIHI"_qs)}),
        // items of a declaration file, reached through KALEMDIGER
        table(u"KALEMLER"_qs, u"KALEMID"_qs,
              {integer(u"DOSYAID"_qs), varchar(u"GTIP"_qs, 16), integer(u"KALEMSIRANO"_qs),
               varchar(u"MENSEIULKEKODU"_qs, 3), varchar(u"OLCUBIRIMI31"_qs, 5), numeric(u"MIKTAR31"_qs, 18, 4),
               numeric(u"BRUTAGIRLIK"_qs, 18, 4), numeric(u"NETAGIRLIK"_qs, 18, 4), varchar(u"ALTREJIM1KODU"_qs, 4),
               varchar(u"ALTREJIM2KODU"_qs, 4), varchar(u"ALTREJIM3KODU"_qs, 4), varchar(u"ALTREJIM4KODU"_qs, 4),
               numeric(u"FATURATUTARI"_qs, 18, 4), varchar(u"FATURADK"_qs, 3), numeric(u"MIKTARISTATISTIKI"_qs, 18, 4),
               varchar(u"OLCUBIRIMIISTATISTIKI"_qs, 5), numeric(u"GUMRUKKIYMETI"_qs, 18, 4), integer(u"KAPADEDI"_qs)}),
        table(u"KALEMDIGER"_qs, u"KALEMDIGERID"_qs, {integer(u"KALEMID"_qs)}),
        // taxes of an item; VERGIKODU "40" is the value-added tax
        table(u"KALEMGIDENVERGILER"_qs, u"KALEMGIDENVERGIID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"VERGIKODU"_qs, 4), numeric(u"ORAN"_qs, 18, 4), varchar(u"TIPI"_qs, 1)}),
        // activity report of a declaration file
        table(u"FAALIYETRAPOREK"_qs, u"FAALIYETRAPOREKID"_qs,
              {integer(u"DOSYAID"_qs), dateTime(u"INTACTARIHI"_qs), dateTime(u"VERGIMAKBUZLARIALINMAZAMANI"_qs),
               varchar(u"VERGIMAKBUZLARINO"_qs, 40), dateTime(u"ANTREPOYAALINMAZAMANI"_qs), integer(u"HATDURUMU"_qs),
               dateTime(u"ARACGELISZAMANI"_qs), dateTime(u"BEYANNAMETESCILZAMANI"_qs),
               dateTime(u"OZETBEYANVERILISZAMANI"_qs), integer(u"TASIYICIFIRMAID"_qs)}),
        // summary declarations of a file, their transport documents and the documents' lines
        table(u"OZETBEYAN"_qs, u"OZETBEYANID"_qs,
              {integer(u"DOSYAID"_qs), varchar(u"OZETBEYANNO"_qs, 35), dateTime(u"OZETBEYANTARIHI"_qs),
               varchar(u"TASIMASENEDINO"_qs, 35), integer(u"TASIMASENEDITEKLICOKLU"_qs)}),
        table(u"OBTASIMASENETLERI"_qs, u"TASIMASENETID"_qs, {integer(u"OZETBEYANID"_qs), varchar(u"TASIMASENEDINO"_qs, 35)}),
        table(u"OBTASIMASENEDISATIRLARI"_qs, u"TASIMASENEDISATIRID"_qs, {integer(u"TASIMASENETID"_qs)}),
        // code tables whose names the grids show
        table(u"ULKELER"_qs, u"ULKEID"_qs,
              {varchar(u"KODU"_qs, 3), varchar(u"ADI"_qs, 60), varchar(u"ISO_KOD_A2"_qs, 2), bit(u"IPTAL"_qs)}),
        table(u"OZELIZINLER"_qs, u"OZELIZINID"_qs, {varchar(u"KODU"_qs, 10), varchar(u"ADI"_qs, 100)}),
        table(u"TASIMASEKILLERI"_qs, u"TASIMASEKLIID"_qs, {varchar(u"KODU"_qs, 3), varchar(u"ADI"_qs, 60)}),
        table(u"ODEMEARACLARI"_qs, u"ODEMEARACIID"_qs, {varchar(u"KODU"_qs, 3), varchar(u"ADI"_qs, 60)}),
        table(u"OZELLIKLER"_qs, u"OZELLIKID"_qs, {varchar(u"KODU"_qs, 3), varchar(u"ADI"_qs, 60)}),
        // code tables of the entry windows' pick lists
        codeTable(u"DOVIZCINSLERI"_qs, 3), codeTable(u"TASIMAARACLARI"_qs, 4), codeTable(u"ANTREPOLAR"_qs, 12),
        codeTable(u"TESLIMSEKILLERI"_qs, 3), codeTable(u"ODEMESEKILLERI"_qs, 4), codeTable(u"OLCUBIRIMLERI"_qs, 3),
        codeTable(u"SIPARISTURLERI"_qs, 3), codeTable(u"ALICISATICIILISKILERI"_qs, 1), codeTable(u"BELGEKODLARI"_qs, 4),
        codeTable(u"BEYANTURLERI"_qs, 4), codeTable(u"REJIMKODLARI"_qs, 4), codeTable(u"GUMRUKLER"_qs, 6),
        table(u"BANKALAR"_qs, u"BANKAID"_qs,
              {varchar(u"KODU"_qs, 20), varchar(u"ADI"_qs, 60), varchar(u"SUBE"_qs, 60), bit(u"IPTAL"_qs)}),
        // the export list of tariff line codes
        table(u"IHRACATLISTESI"_qs, u"IHRACATLISTESIID"_qs,
              {varchar(u"SATIRKODU"_qs, 20), varchar(u"GTIP"_qs, 16), varchar(u"MADDEADI"_qs, 350)}),
    };
    return tables;
}

} // namespace Schema
