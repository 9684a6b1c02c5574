// The declaration product's invoicing family: invoices, receipts, collection,
// disbursement and payment receipts, current accounts, expense invoices and
// vouchers, banks and report work tables, in creation order (every parent
// before the tables that refer to it). Two of them are own tables too and
// share their declaration.

#include "core/db/invoicing_tables.h"

#include "core/db/schema_catalogue.h"

namespace Schema {

namespace {
// Finds one of the program's own tables by name and returns a copy of its declaration, so that
// invoicingTables() can hold it among the family's tables without writing the columns a second
// time. With a single declaration behind both lists, a column added to FTMASRAFFIRMA or
// VLQ_MASRAFTIPLERI on the own side also reaches the list below, and the table looks the same
// whichever of the two creates it. The copy is made while the invoicing list is being built and is
// kept there, so callers of that list never come through here again.
Table shared(const char *name)
{
    // A plain walk over the own tables is enough, because it runs just twice, once for each shared
    // table, in the one-time building of the list. The comparison with QLatin1String is
    // case-sensitive, so the name must be spelt exactly as in the declaration: "FTMASRAFFIRMA"
    // matches, "FtMasrafFirma" would not. Since ownTables() returns its elements in creation order
    // and each name stands there once, the first match is also the only one. The return inside the
    // loop copies the element, which leaves the own list untouched.
    for (const Table &t : ownTables())
        if (t.name == QLatin1String(name))
            return t;
    // Reached only when the name belongs to no own table, which is a mistake in this source and
    // not a condition of the database. The macro promises the compiler that control never gets
    // here, so there is no error value and no exception to rely on. Whoever renames or removes
    // FTMASRAFFIRMA or VLQ_MASRAFTIPLERI among the own tables, or in their creation order, must
    // therefore change the matching shared() call in the list below in the same step.
    Q_UNREACHABLE();
}
} // namespace

// Each entry gives the table name, the name of its primary key constraint, the key column, the
// columns and then the foreign keys. A foreign key reads as constraint name, own column, parent
// table, parent column: in FTPROJEKODU, the column FTFATURAID points to FTFATURA.FTFATURAID. Most
// keys are identity columns. Where the key is a value given from outside, as EFATURASIRAYIL in
// FTEFATURASIRA or KODU in KOMISYONTIPI and FTGIDERFISITURU, the column is declared notNull()
// instead, since a primary key takes no nulls.
const QList<Table> &invoicingTables()
{
    // Built once, at the first call, and shared from then on; C++ makes this first initialisation
    // of a local static thread-safe. The shared() entries call ownTables() meanwhile, so the own
    // list must never ask for this one while it is built, as re-entering the initialisation is
    // undefined. The position of an entry matters: FTFATURAKALEM, FATURAKALEMINDIRIM and
    // FATURAKALEMINDIRIMFIRMA form a chain of three and must keep that order. FTISLEMDISI of
    // FTFATURA also stands in declarationProductOperations(), which adds it to a database that
    // already has the table; a further column of this kind needs both places.
    static const QList<Table> tables = {
    // invoices of the declaration product's invoicing
    Table{"FTFATURA", "PK_FTFATURA", "FTFATURAID",
          {
              identity("FTFATURAID"), varchar("FTFATURASERI", 3), integer("FTFATURANO"),
              dateTime("FTFATURATARIHI"), integer("FTDOSYAYIL"), integer("FTDOSYANO"),
              integer("FTADRESID"), varchar("FTADI", 60), varchar("FTCADDE", 60),
              varchar("FTPOSTAKODU", 10), varchar("FTILCE", 60), varchar("FTILILCE", 35),
              varchar("FTULKE", 40), varchar("FTULKEISOA2KODU", 3), varchar("FTVERGIDAIRESI", 30),
              varchar("FTVERGINO", 15), varchar("FTTESCILNO", 18), dateTime("FTTESCILTARIHI"),
              varchar("FTGUMRUGU", 6), varchar("FTREFERANSNUMARASI", 35), numeric("FTCIFKIYMETI", 18, 2),
              numeric("FTFATURATUTARI", 18, 2), varchar("FTFATURADK", 3), varchar("FTGTIPSATIR1", 50),
              varchar("FTGTIPSATIR2", 50), varchar("FTMALCINSISATIR1", 50),
              varchar("FTMALCINSISATIR2", 50), numeric("FTMIKTARI", 18, 2), varchar("FTMIKTARBIRIMI", 3),
              integer("FTKAPADETI"), varchar("FTANTREPOKODU", 10), varchar("FTESYANINBULUNDUGUYER", 40),
              varchar("FTITHALATCIIHRACACATCI", 60), varchar("FTILGI", 400), bit("FTTASTIKLIFATURA"),
              bit("FTBEYANNAMESURETI"), bit("FTDIGER"), numeric("FTKOMISYONTUTARI", 18, 2),
              numeric("FTKDV", 18, 2), numeric("FTKDVTUTARI", 18, 2), numeric("FTTOPLAMTUTAR", 18, 2),
              bit("FTKAPALI"), varchar("FTACIKLAMA", 255), bit("FTIPTAL").withDefault("0"),
              integer("FTGELENFATURANO"), varchar("FTGETIRENVASITA", 40), numeric("FTSTOPAJORAN", 6, 2),
              numeric("FTSTOPAJ", 18, 2), numeric("FTSTOPAJBAKIYE", 18, 2), numeric("FTMSFORAN", 6, 2),
              numeric("FTMSF", 18, 2), numeric("FTONTOPLAMTUTAR", 18, 2), varchar("FTIRSALIYENO", 12),
              dateTime("FTIRSALIYETARIHI"), varchar("FTPULSTR", 40), numeric("FTPULTUTAR", 18, 2),
              integer("FTFATURATIPKODU"), numeric("FTSUPALANTUTAR", 18, 2),
              numeric("FTKIMYAGERLIKTUTAR", 18, 2), numeric("FTOZETBEYANTUTAR", 18, 2),
              numeric("FTKONTROLBELGETUTAR", 18, 2), numeric("FTKOLCUMUHAFAZATUTAR", 18, 2),
              numeric("FTTIRKARNETUTAR", 18, 2), numeric("FTBANKADEKONTTUTAR", 18, 2),
              numeric("FTBEYANNAMEKDVTUTARI", 18, 2), varchar("FTSERBEST1STR", 40),
              varchar("FTSERBEST2STR", 40), varchar("FTSERBEST3STR", 40), varchar("FTSERBEST4STR", 40),
              varchar("FTSERBEST5STR", 75), varchar("FTSERBEST6STR", 75), varchar("FTSERBEST7STR", 75),
              varchar("FTSERBEST8STR", 75), varchar("FTSERBEST9STR", 75), varchar("FTSERBEST10STR", 75),
              varchar("FTSERBEST11STR", 75), varchar("FTSERBEST12STR", 75),
              varchar("FTSERBEST13STR", 75), varchar("FTSERBEST14STR", 75),
              numeric("FTSERBEST1DEGER", 18, 2), numeric("FTSERBEST2DEGER", 18, 2),
              numeric("FTSERBEST3DEGER", 18, 2), numeric("FTSERBEST4DEGER", 18, 2),
              numeric("FTSERBEST5DEGER", 18, 2), numeric("FTSERBEST6DEGER", 18, 2),
              numeric("FTSERBEST7DEGER", 18, 2), numeric("FTSERBEST8DEGER", 18, 2),
              numeric("FTSERBEST9DEGER", 18, 2), numeric("FTSERBEST10DEGER", 18, 2),
              numeric("FTSERBEST11DEGER", 18, 2), numeric("FTSERBEST12DEGER", 18, 2),
              numeric("FTSERBEST13DEGER", 18, 2), numeric("FTSERBEST14DEGER", 18, 2),
              integer("FTLIRATURU"), numeric("FTNETAGIRLIK", 18, 2), bit("FTSERBEST1TC"),
              bit("FTSERBEST2TC"), bit("FTSERBEST3TC"), bit("FTSERBEST4TC"), bit("FTSERBEST5TC"),
              bit("FTSERBEST6TC"), bit("FTSERBEST7TC"), bit("FTSERBEST8TC"), bit("FTSERBEST9TC"),
              bit("FTSERBEST10TC"), bit("FTSERBEST11TC"), bit("FTSERBEST12TC"), bit("FTSERBEST13TC"),
              bit("FTSERBEST14TC"), varchar("FTOLUSTURAN", 12), dateTime("FTOLUSTURMAZAMANI"),
              varchar("FTGUNCELLEYEN", 12), dateTime("FTGUNCELLEMEZAMANI"), varchar("FTPROJEADI", 40),
              varchar("FTKOMISYONTIPIKODU", 6), varchar("FTSERBEST1KODU", 12),
              varchar("FTSERBEST2KODU", 12), varchar("FTSERBEST3KODU", 12),
              varchar("FTSERBEST4KODU", 12), varchar("FTSERBEST5KODU", 12),
              varchar("FTSERBEST6KODU", 12), varchar("FTSERBEST7KODU", 12),
              varchar("FTSERBEST8KODU", 12), varchar("FTSERBEST9KODU", 12),
              varchar("FTSERBEST10KODU", 12), varchar("FTSERBEST11KODU", 12),
              varchar("FTSERBEST12KODU", 12), varchar("FTSERBEST13KODU", 12),
              varchar("FTSERBEST14KODU", 12), integer("FTKONTEYNERSAYISI"), varchar("FTFATURAPATH", 400),
              ntext("HESAPACIKLAMA"), varchar("EFATURAINVOICEID", 16), varchar("EFATURAUUID", 40),
              integer("EFATURATYPE"), integer("EFATURATEMELTICARI"), integer("EFATURASERVICE"),
              integer("EFATURAPROVIDERID"), image("EFATURAFILE"), integer("EFATURAFILETYPE"),
              integer("EFATURASTATUS"), bit("EARSIVELEKTRONIK"), varchar("EARSIVEPOSTA", 120),
              image("EFATURAUBLXML"), bit("FTGERCEKKISI"), varchar("FTGERCEKKISIADI", 50),
              varchar("FTGERCEKKISISOYADI", 50), varchar("EFAKSIRKETADI", 60), varchar("EFAKSEHIR", 35),
              varchar("EFAKVERGINO", 20), varchar("EFAKULKEKODU", 3), varchar("EFIBAN", 32),
              integer("EFHESAPDOVIZ"), varchar("EFODEMENOT", 255), varchar("EFODEMESEKLIKODU", 3),
              varchar("EFODEMESEKLIDIGERACIKLAMA", 100), varchar("EFODEMEARACISIADI", 60),
              integer("EFFATURAISLEMTIPI"), varchar("EFKDVISTISNAKODU", 4),
              numeric("FTTOPLAMISKONTO", 18, 2), numeric("FTTOPLAMISKONTOORAN", 12, 5),
              ntext("FTEFGIDENXML"), numeric("FTSERBEST1MIKTAR", 18, 4),
              numeric("FTSERBEST2MIKTAR", 18, 4), numeric("FTSERBEST3MIKTAR", 18, 4),
              numeric("FTSERBEST4MIKTAR", 18, 4), numeric("FTSERBEST5MIKTAR", 18, 4),
              numeric("FTSERBEST6MIKTAR", 18, 4), numeric("FTSERBEST7MIKTAR", 18, 4),
              numeric("FTSERBEST8MIKTAR", 18, 4), numeric("FTSERBEST9MIKTAR", 18, 4),
              numeric("FTSERBEST10MIKTAR", 18, 4), numeric("FTSERBEST11MIKTAR", 18, 4),
              numeric("FTSERBEST12MIKTAR", 18, 4), numeric("FTSERBEST13MIKTAR", 18, 4),
              numeric("FTSERBEST14MIKTAR", 18, 4), numeric("FTSERBEST1BIRIMFIYAT", 18, 2),
              numeric("FTSERBEST2BIRIMFIYAT", 18, 2), numeric("FTSERBEST3BIRIMFIYAT", 18, 2),
              numeric("FTSERBEST4BIRIMFIYAT", 18, 2), numeric("FTSERBEST5BIRIMFIYAT", 18, 2),
              numeric("FTSERBEST6BIRIMFIYAT", 18, 2), numeric("FTSERBEST7BIRIMFIYAT", 18, 2),
              numeric("FTSERBEST8BIRIMFIYAT", 18, 2), numeric("FTSERBEST9BIRIMFIYAT", 18, 2),
              numeric("FTSERBEST10BIRIMFIYAT", 18, 2), numeric("FTSERBEST11BIRIMFIYAT", 18, 2),
              numeric("FTSERBEST12BIRIMFIYAT", 18, 2), numeric("FTSERBEST13BIRIMFIYAT", 18, 2),
              numeric("FTSERBEST14BIRIMFIYAT", 18, 2), bit("FTISLEMDISI"),
          },
          {}, {}},
    // project codes of an invoice
    Table{"FTPROJEKODU", "PK_FTPROJEKODU", "PROJEKODUID",
          {
              identity("PROJEKODUID"), integer("FTFATURAID"), varchar("KODU", 30),
          },
          {{"FK_FTPROJEK_REFERENCE_FTFATURA", "FTFATURAID", "FTFATURA", "FTFATURAID"}}, {}},
    // attached files of an invoice
    Table{"FTFATURAEK", "PK_FTFATURAEK", "FTFATURAEKID",
          {
              identity("FTFATURAEKID"), integer("FTFATURAID"), varchar("ACIKLAMA", 255),
              varchar("DOSYAADI", 255), dateTime("DOSYAZAMANI"), integer("DOSYABOYU"), image("DOSYA"),
          },
          {{"FK_FTFATURA_REFERENCE_FTFATURA", "FTFATURAID", "FTFATURA", "FTFATURAID"}}, {}},
    // settings of the invoicing
    Table{"FTSABIT", "PK_FTSABIT", "FTSABITID",
          {
              identity("FTSABITID"), varchar("FTFATURASERINO", 3), integer("FTFATURABASLANGICNO"),
              numeric("FTKDVSABITI", 6, 2), varchar("FTTAHSILMAKBUZUSERINO", 3),
              integer("FTTAHSILMAKBUZUBASLANGICNO"), integer("FTDEKONTBASLANGICNO"),
              varchar("FTUNVAN", 60), varchar("FTADRES1", 60), varchar("FTADRES2", 60),
              varchar("FTADRES3", 60), varchar("FTADRES4", 60), bit("FTADRESBAS"),
              bit("FTADRESDEKONTABAS"), bit("FTADRESMAKBUZABAS"), bit("FTADRESTEDIYEYEBAS"),
              varchar("FTIL", 15), bit("FTILBAS"), varchar("FTVERGIDAIRENO", 40),
              bit("FTVERGIDAIRENOBAS"), bit("FTMUFREDATBAS"), integer("FTFATURATIPI"),
              integer("FTDEKONTTIPI"), integer("FTTAHSILMAKBUZUTIPI"), numeric("FTSTOPAJSABITI", 6, 2),
              numeric("FTMSFSABITI", 6, 2), bit("FTDEKONTNOYAZ"), integer("FTFATURANOTIPI"),
              varchar("FTTEDIYEMAKBUZUSERINO", 3), integer("FTTEDIYEMAKBUZUBASLANGICNO"),
              integer("FTLIRATURU"), integer("FTSABIT"), bit("FT1BYREFERANSNOSTRYAZ"),
              bit("FT1BYREFERANSNOYAZ"), numeric("FTSABITKOMISYONTUTARI", 18, 2),
              numeric("FTGVTEVKIFATSABITI", 6, 2), varchar("FTILGISABITI", 400),
              varchar("FTEXPORTFOLDER", 255), varchar("FTFTPHOSTNAME", 255), integer("FTFTPPORT"),
              varchar("FTFTPUSER", 80), varchar("FTFTPPASSWORD", 80), varchar("FTFTPDIR", 255),
              bit("FTFTPOTO"), bit("FTYEDEKLENSIN"), varchar("FTEXPORTFOLDER2", 255),
              bit("FTEXPHATALIDEVAM"), integer("FTTIP1REFERANSNOTURU"), integer("FTACILISKACGUNLUK"),
              bit("SOLMENUGELIRACIK"), bit("SOLMENUGIDERACIK"), bit("SOLMENUDIGERACIK"),
              integer("EFATURAFIRMAID"), varchar("EFATURAFIRMAWEB", 100), varchar("EFATURAHARFGRUBU", 3),
              varchar("EARSIVHARFGRUBU", 3), integer("FTDEFAULTFATURA"), integer("EFATURASERVICE"),
              varchar("EFATURAFIRMAKISAKODU", 40), varchar("EFATURAUSERNAME", 40),
              varchar("EFATURAPASSWORD", 100), varchar("EFATURAUSERNAMETKEP", 40),
              varchar("EFATURAPASSWORDTKEP", 100), varchar("EFATURAFORMATNAME1", 60),
              varchar("EFATURAFORMATNAME2", 60), varchar("EFATURATURKKEPSERVICEURL", 255),
          },
          {}, {}},
    // e-invoice numbering per year
    Table{"FTEFATURASIRA", "PK_FTEFATURASIRA", "EFATURASIRAYIL",
          {
              integer("EFATURASIRAYIL").notNull(), integer("EFATURASIRANO"), integer("EARSIVSIRANO"),
          },
          {}, {}},
    // collection receipts
    Table{"FTTAHSILMAKBUZU", "PK_FTTAHSILMAKBUZU", "FTTAHSILMAKBUZUID",
          {
              identity("FTTAHSILMAKBUZUID"), integer("FTTAHSILTURU"), varchar("FTTMBANKA", 30),
              varchar("FTTMBANKAHESAPNO", 20), varchar("FTTAHSILMAKBUZUSERINO", 3),
              integer("FTTAHSILMAKBUZUSIRANO"), dateTime("FTTAHSILMAKBUZUTARIHI"), integer("FTTMFIRMA"),
              varchar("FTTMADI", 60), varchar("FTTMCADDE", 60), varchar("FTTMPOSTAKODU", 10),
              varchar("FTTMILILCE", 35), varchar("FTTMVERGIDAIRESI", 30), varchar("FTTMVERGINO", 15),
              numeric("FTTMTOPLAMTUTAR", 18, 2), varchar("FTTMACIKLAMA", 255), integer("FTTMLIRATURU"),
              varchar("FTTOLUSTURAN", 12), dateTime("FTTOLUSTURMAZAMANI"), varchar("FTTGUNCELLEYEN", 12),
              dateTime("FTTGUNCELLEMEZAMANI"), varchar("FTTCEKNO", 30), dateTime("FTTCEKTAHSILTARIHI"),
              integer("FTTFATURAID"), varchar("FTTKAPATILANFATURASTR", 15),
          },
          {}, {}},
    // lines of a collection receipt
    Table{"FTTAHSILMAKBUZUDETAIL", "PK_FTTAHSILMAKBUZUDETAIL", "FTTMDETAILID",
          {
              identity("FTTMDETAILID"), integer("FTTAHSILMAKBUZUID"), integer("FTTMSIRANO"),
              varchar("FTTMACIKLAMA", 60), varchar("FTTMMUFREDAT", 10), numeric("FTTMTUTAR", 18, 2),
          },
          {{"FK_FTTAHSIL_REFERENCE_FTTAHSIL", "FTTAHSILMAKBUZUID", "FTTAHSILMAKBUZU", "FTTAHSILMAKBUZUID"}}, {}},
    // receipts (dekont)
    Table{"FTDEKONT", "PK_FTDEKONT", "FTDEKONTID",
          {
              identity("FTDEKONTID"), integer("FTDFIRMA"), varchar("FTDADI", 60),
              varchar("FTDCADDE", 60), varchar("FTDPOSTAKODU", 10), varchar("FTDILILCE", 35),
              varchar("FTDVERGIDAIRESI", 30), varchar("FTDVERGINO", 15), varchar("FTDHESAPNO", 24),
              integer("FTDSIRANO"), dateTime("FTDTARIH"), numeric("FTDTOPLAMTUTAR", 18, 2),
              varchar("FTDACIKLAMA", 255), bit("FTDKAPALI"), bit("FTDIPTAL").withDefault("0"),
              integer("FTDTIPKODU"), varchar("FTDGUMRUGU", 6), dateTime("FTDTESCILTARIHI"),
              varchar("FTDTESCILNO", 16), numeric("FTDCIFKIYMETI", 18, 2), varchar("FTDCINSI", 50),
              numeric("FTDMIKTARI", 18, 2), integer("FTDKAPADETI"), numeric("FTDFATURATUTARI", 18, 2),
              varchar("FTDFATURADK", 3), varchar("FTDGETIRENVASITA", 40), varchar("FTDFATURASERI", 3),
              integer("FTDFATURAYIL"), integer("FTDFATURANO"), varchar("FTDITHALATCIIHRACATCI", 60),
              varchar("FTDKONSIMENTONO", 40), integer("FTDLIRATURU"), varchar("FTDOLUSTURAN", 12),
              dateTime("FTDOLUSTURMAZAMANI"), varchar("FTDGUNCELLEYEN", 12),
              dateTime("FTDGUNCELLEMEZAMANI"), varchar("FTDPROJEADI", 40), varchar("FTDDEKONTPATH", 400),
          },
          {}, {}},
    // lines of a receipt
    Table{"FTDEKONTDETAIL", "PK_FTDEKONTDETAIL", "FTDEKONTDETAILID",
          {
              identity("FTDEKONTDETAILID"), integer("FTDEKONTID"), varchar("FTBELGEADI", 60),
              varchar("FTBELGEKODU", 16), dateTime("FTBELGETARIHI"), numeric("FTTUTAR", 18, 2),
              bit("TABLODANCEKILDI"), varchar("MASRAFTURU", 10), varchar("MASRAFTEDARIKCIKODU", 15),
              bit("ODENMIS"),
          },
          {{"FK_FTDEKONT_REFERENCE_FTDEKONT", "FTDEKONTID", "FTDEKONT", "FTDEKONTID"}}, {}},
    // documents of a receipt
    Table{"FTDEKONTBELGE", "PK_FTDEKONTBELGE", "FTDEKONTBELGEID",
          {
              identity("FTDEKONTBELGEID"), integer("FTDEKONTBELGENO"), varchar("FTDEKONTBELGEADI", 60),
              numeric("FTSTANDARTUCRET", 18, 2), bit("FTTOVANFRDAHIL"), integer("FTDUCRETTIPI"),
              varchar("FTDBEYANNAMEVERGIKODU", 3),
          },
          {}, {}},
    // project codes of a receipt
    Table{"FTDPROJEKODU", "PK_FTDPROJEKODU", "PROJEKODUID",
          {
              identity("PROJEKODUID"), integer("FTDEKONTID"), varchar("KODU", 30),
          },
          {{"FK_FTDPROJE_REFERENCE_FTDEKONT", "FTDEKONTID", "FTDEKONT", "FTDEKONTID"}}, {}},
    // current-account movements
    Table{"FTCARIHAREKET", "PK_FTCARIHAREKET", "FTCARIHAREKETID",
          {
              identity("FTCARIHAREKETID"), integer("FTUSERID"), integer("FTFIRMAKODU"),
              dateTime("FTTARIH"), varchar("FTSERI", 3), integer("FTSERINO"), varchar("FTTURU", 1),
              numeric("FTBORC", 18, 2), numeric("FTALACAK", 18, 2), numeric("FTBAKIYE", 18, 2),
              bit("FTCKAPALI"), integer("FTDOSYAYIL"), integer("FTDOSYANO"), dateTime("FTTESCILTARIHI"),
              varchar("FTTESCILNO", 16), integer("FTFATURAID"), varchar("FTKAPATILANFATURASTR", 15),
              integer("FTEFATURATYPE"),
          },
          {}, {}},
    // current-account summary
    Table{"FTCARIGENEL", "PK_FTCARIGENEL", "FTCARIGENELID",
          {
              identity("FTCARIGENELID"), integer("FTCGUSERID"), integer("FTCGFIRMAKODU"),
              varchar("FTCGFIRMAADI", 60), numeric("FTCGDEVREDENBAKIYE", 18, 2),
              numeric("FTCGBORC", 18, 2), numeric("FTCGALACAK", 18, 2), numeric("FTCGBAKIYE", 18, 2),
          },
          {}, {}},
    // margins
    Table{"FTMARJIN", "PK_FTMARJIN", "FTMARJINID",
          {
              identity("FTMARJINID"), integer("FTMARJINNO"), numeric("FTTOPMARJIN", 9, 2),
              numeric("FTLEFTMARJIN", 9, 2), numeric("FTRIGHTMARJIN", 9, 2),
              numeric("FTBOTTOMMARJIN", 9, 2), numeric("FTLENGTH", 9, 2), numeric("FTWIDTH", 9, 2),
          },
          {}, {}},
    // invoice item kinds
    Table{"FTFATURAKALEM", "PK_FTFATURAKALEM", "FTFTFATURAKALEMID",
          {
              identity("FTFTFATURAKALEMID"), varchar("FTFATURAKALEMADI", 75),
              numeric("FTFATURAKALEMSTANDARTUCRET", 18, 2), bit("FTTOVANFRDAHIL"),
              varchar("FTFATURAKALEMKODU", 12), integer("FTFORMULTIPI"), integer("FTFORMULTOPLAMATIPI"),
          },
          {}, {}},
    // CIF formula rows of an invoice item kind
    Table{"FTFKFORMULCIF", "PK_FTFKFORMULCIF", "ID",
          {
              identity("ID"), integer("FTFTFATURAKALEMID"), integer("KURALSIRANO"), varchar("ALTKOD", 6),
              numeric("BASLANGICCIF", 18, 2), numeric("BITISCIF", 18, 2), integer("DEGERTIPI"),
              numeric("DEGER", 18, 2), numeric("CIFYZD", 12, 6),
          },
          {{"FK_FTFKFORM_REFERENCE_FTFATURA", "FTFTFATURAKALEMID", "FTFATURAKALEM", "FTFTFATURAKALEMID"}}, {}},
    // coefficient rows of an invoice item kind
    Table{"FTFKFORMULKSAYI", "PK_FTFKFORMULKSAYI", "ID",
          {
              identity("ID"), integer("FTFTFATURAKALEMID"), integer("EKSIKAMYONSAYISI"),
              integer("MAKSIMUMKAMYONSAYISI"), numeric("KAMYONBASIUCRET", 18, 2),
          },
          {{"FK_FTFKFORM_REF2_FTFATURA", "FTFTFATURAKALEMID", "FTFATURAKALEM", "FTFTFATURAKALEMID"}}, {}},
    // discounts of an invoice item kind
    Table{"FATURAKALEMINDIRIM", "PK_FATURAKALEMINDIRIM", "FATURAKALEMINDIRIMID",
          {
              identity("FATURAKALEMINDIRIMID"), integer("FTFTFATURAKALEMID"), integer("IM_SCOPE1BAS"),
              integer("IM_SCOPE1SON"), numeric("IM_SCOPE1ORAN", 12, 4), integer("IM_SCOPE2BAS"),
              integer("IM_SCOPE2SON"), numeric("IM_SCOPE2ORAN", 12, 4), integer("IM_SCOPE3BAS"),
              integer("IM_SCOPE3SON"), numeric("IM_SCOPE3ORAN", 12, 4), integer("EX_SCOPE1BAS"),
              integer("EX_SCOPE1SON"), numeric("EX_SCOPE1ORAN", 12, 4), integer("EX_SCOPE2BAS"),
              integer("EX_SCOPE2SON"), numeric("EX_SCOPE2ORAN", 12, 4), integer("EX_SCOPE3BAS"),
              integer("EX_SCOPE3SON"), numeric("EX_SCOPE3ORAN", 12, 4),
          },
          {{"FK_FAT2_REFERENCE_FTFATURA", "FTFTFATURAKALEMID", "FTFATURAKALEM", "FTFTFATURAKALEMID"}}, {}},
    // firms of a discount
    Table{"FATURAKALEMINDIRIMFIRMA", "PK_FATURAKALEMINDIRIMFIRMA", "FATURAKALEMINDIRIMFIRMAID",
          {
              identity("FATURAKALEMINDIRIMFIRMAID"), integer("FATURAKALEMINDIRIMID"), integer("ADRESID"),
          },
          {{"FK_FTFATKIFIR_REFERENCE_FATKALIN", "FATURAKALEMINDIRIMID", "FATURAKALEMINDIRIM", "FATURAKALEMINDIRIMID"}}, {}},
    // disbursement receipts
    Table{"FTTEDIYEMAKBUZU", "PK_FTTEDIYEMAKBUZU", "FTTEDIYEMAKBUZUID",
          {
              identity("FTTEDIYEMAKBUZUID"), varchar("FTTEDIYEMAKBUZUSERINO", 3),
              integer("FTTEDIYEMAKBUZUSIRANO"), dateTime("FTTEDIYEMAKBUZUTARIHI"), integer("FTTDFIRMA"),
              varchar("FTTDADI", 60), varchar("FTTDCADDE", 60), varchar("FTTDPOSTAKODU", 10),
              varchar("FTTDILILCE", 35), varchar("FTTDVERGIDAIRESI", 30), varchar("FTTDVERGINO", 15),
              numeric("FTTDTOPLAMTUTAR", 18, 2), varchar("FTTDACIKLAMA", 255), integer("FTTDLIRATURU"),
              varchar("FTTDOLUSTURAN", 12), dateTime("FTTDOLUSTURMAZAMANI"),
              varchar("FTTDGUNCELLEYEN", 12), dateTime("FTTDGUNCELLEMEZAMANI"),
          },
          {}, {}},
    // lines of a disbursement receipt
    Table{"FTTEDIYEMAKBUZUDETAIL", "PK_FTTEDIYEMAKBUZUDETAIL", "FTTDDETAILID",
          {
              identity("FTTDDETAILID"), integer("FTTEDIYEMAKBUZUID"), integer("FTTDSIRANO"),
              varchar("FTTDACIKLAMA", 60), numeric("FTTDTUTAR", 18, 2),
          },
          {{"FK_FTTEDIYE_REFERENCE_FTTEDIYE", "FTTEDIYEMAKBUZUID", "FTTEDIYEMAKBUZU", "FTTEDIYEMAKBUZUID"}}, {}},
    // cover letters of a receipt
    Table{"USTYAZI", "PK_USTYAZI", "USTYAZIID",
          {
              identity("USTYAZIID"), integer("FTDEKONTID"), dateTime("ISEMRITARIHI"),
              varchar("ISEMRINO", 12), numeric("ALINANAVANSTUTARI", 18, 5), bit("BEYANNAMESURETI"),
              bit("YATIRIMTESVIKBELGESI"), bit("HIZMETFATURAMIZ"), bit("BORCDEKONTUMUZ"),
              bit("KONTROLBELGESI"), bit("ONSTATUBELGESI"), bit("ALAN1CHECK"), varchar("ALAN1STR", 30),
              bit("ALAN2CHECK"), varchar("ALAN2STR", 30), bit("ALAN3CHECK"), varchar("ALAN3STR", 30),
              bit("ALAN4CHECK"), varchar("ALAN4STR", 30), bit("ALAN5CHECK"), varchar("ALAN5STR", 30),
              bit("ALAN6CHECK"), varchar("ALAN6STR", 30), varchar("BELGEYER", 20),
              dateTime("BELGETARIH"), numeric("DEKONTTOPLAM", 18, 2), integer("ALAN1YIL"),
              integer("ALAN2YIL"), integer("ALAN3YIL"), integer("ALAN4YIL"), integer("ALAN5YIL"),
              integer("ALAN6YIL"),
          },
          {{"FK_USTYAZI_REFERENCE_FTDEKONT", "FTDEKONTID", "FTDEKONT", "FTDEKONTID"}}, {}},
    // commission types
    Table{"KOMISYONTIPI", "PK_KOMISYONTIPI", "KODU",
          {
              varchar("KODU", 6).notNull(), varchar("ADI", 40), bit("IPTAL"),
          },
          {}, {}},
    // project and firm controls
    Table{"PROJEFIRMAKONTROL", "PK_PROJEFIRMAKONTROL", "PROJEFIRMAKONTROLID",
          {
              identity("PROJEFIRMAKONTROLID"), integer("FIRMAID").notNull(),
              varchar("EXPORTFOLDER", 255), bit("YEDEKLENSIN"), varchar("EXPORTFOLDER2", 255),
              bit("FIRMAYAOZELFTPVAR"), varchar("FTPHOSTNAME", 255), integer("FTPPORT"),
              varchar("FTPUSER", 80), varchar("FTPPASSWORD", 80), varchar("FTPDIR", 255),
          },
          {}, {}},
    // firm references of an invoice
    Table{"FTFIRMAREFERANS", "PK_FTFIRMAREFERANS", "FTFIRMAREFERANSID",
          {
              identity("FTFIRMAREFERANSID"), integer("FTFATURAID"), varchar("FIRMAREFERANSNO", 40),
          },
          {{"FK_FTFIRMAR_REFERENCE_FTFATURA", "FTFATURAID", "FTFATURA", "FTFATURAID"}}, {}},
    // firm references of a receipt
    Table{"FTDFIRMAREFERANS", "PK_FTDFIRMAREFERANS", "FTDFIRMAREFERANSID",
          {
              identity("FTDFIRMAREFERANSID"), integer("FTDEKONTID"), varchar("FIRMAREFERANSNO", 40),
          },
          {{"FK_FTDFIRMA_REFERENCE_FTDEKONT", "FTDEKONTID", "FTDEKONT", "FTDEKONTID"}}, {}},
    // expense invoices
    Table{"FTGIDERFATURASI", "PK_FTGIDERFATURASI", "GIDERFATURASIID",
          {
              identity("GIDERFATURASIID"), varchar("FATURANO", 20), dateTime("FATURATARIHI"),
              integer("ADRESID"), bit("KAPALI"), varchar("ACIKLAMA", 255), varchar("GIDERTURU", 4),
              dateTime("VADETARIHI"), numeric("TUTAR", 18, 2), numeric("KDVORAN", 18, 2),
              numeric("KDVTUTAR", 18, 2), numeric("TOPLAMTUTAR", 18, 2), varchar("OLUSTURAN", 12),
              dateTime("OLUSTURMAZAMANI"), varchar("SONGUNCELLEYEN", 12),
              dateTime("SONGUNCELLEMEZAMANI"),
          },
          {}, {}},
    // expense voucher types
    Table{"FTGIDERFISITURU", "PK_FTGIDERFISITURU", "KODU",
          {
              varchar("KODU", 4).notNull(), varchar("ADI", 50), bit("IPTAL"),
          },
          {}, {}},
    // expense vouchers
    Table{"FTGIDERFISI", "PK_FTGIDERFISI", "GIDERFISIID",
          {
              identity("GIDERFISIID"), varchar("FISNO", 20), dateTime("FISTARIHI"),
              varchar("FISTURU", 4), varchar("ACIKLAMA", 255), numeric("TUTAR", 18, 2),
              numeric("KDVORAN", 18, 2), numeric("KDVTUTAR", 18, 2), numeric("TOPLAMTUTAR", 18, 2),
              varchar("OLUSTURAN", 12), dateTime("OLUSTURMAZAMANI"), varchar("SONGUNCELLEYEN", 12),
              dateTime("SONGUNCELLEMEZAMANI"),
          },
          {}, {}},
    // payment receipts
    Table{"FTODEMEMAKBUZU", "PK_FTODEMEMAKBUZU", "FTODEMEMAKBUZUID",
          {
              identity("FTODEMEMAKBUZUID"), dateTime("TARIHI"), integer("ADRESID"),
              varchar("ACIKLAMA", 255), numeric("TUTAR", 18, 2), varchar("OLUSTURAN", 12),
              dateTime("OLUSTURMAZAMANI"), varchar("SONGUNCELLEYEN", 12),
              dateTime("SONGUNCELLEMEZAMANI"),
          },
          {}, {}},
    // lines of a payment receipt
    Table{"FTODEMEMAKBUZUDETAIL", "PK_FTODEMEMAKBUZUDETAIL", "FTODEMEMAKBUZUDETAILID",
          {
              identity("FTODEMEMAKBUZUDETAILID"), integer("FTODEMEMAKBUZUID"), integer("ODEMETURU"),
              varchar("NAKITMAKBUZNO", 20), varchar("BHBANKAADI", 30), varchar("BHBANKAHESAPNO", 30),
              varchar("CEKNO", 20), dateTime("CEKTAHSILTARIHI"), varchar("ACIKLAMA", 255),
              numeric("TUTAR", 18, 2),
          },
          {{"FK_FTODEMEM_REFERENCE_FTODEMEM", "FTODEMEMAKBUZUID", "FTODEMEMAKBUZU", "FTODEMEMAKBUZUID"}}, {}},
    shared("FTMASRAFFIRMA"), // also an own table
    // banks
    Table{"FTBANKA", "PK_FTBANKA", "FTBANKAID",
          {
              identity("FTBANKAID"), varchar("FTBANKAADI", 30), varchar("FTBANKAHESAPNO", 20),
          },
          {}, {}},
    // work rows of the expense report, per user
    Table{"FTGIDERRAPORTEMP", "PK_FTGIDERRAPORTEMP", "TEMPID",
          {
              identity("TEMPID"), integer("KULLANICIID"), integer("BELGETURU"), varchar("GIDERTURU", 5),
              varchar("GIDERNO", 20), dateTime("GIDERTARIHI"), integer("ADRESID"),
              varchar("ACIKLAMA", 255), varchar("ACIKLAMA2", 255), bit("KAPALI"), dateTime("VADETARIHI"),
              bit("DEMIRBAS"), numeric("TUTAR", 18, 2), numeric("KDVORAN", 18, 2),
              numeric("KDVTUTAR", 18, 2), numeric("TOPLAMTUTAR", 18, 2),
          },
          {}, {}},
    // work rows of the income and expense report, per user
    Table{"FTGELIRGIDERRAPORTEMP", "PK_FTGELIRGIDERRAPORTEMP", "TEMPID",
          {
              identity("TEMPID"), integer("KULLANICIID"), integer("GELIRGIDER"), integer("BELGETIPI"),
              dateTime("BELGETARIHI"), varchar("BELGENO", 24), integer("ADRESID"), integer("DOVIZCINSI"),
              numeric("TUTAR", 18, 2), numeric("KDVORAN", 18, 2), numeric("KDVTUTAR", 18, 2),
              numeric("TOPLAMTUTAR", 18, 2), bit("KAPALI"),
          },
          {}, {}},
    shared("VLQ_MASRAFTIPLERI"), // also an own table
    };
    // The reference points to the static list, so it stays valid for as long as the program runs
    // normally, and callers may keep references to its elements. Being const, the list cannot be
    // altered by one caller for the others. It describes the tables as they should be created and
    // says nothing about what a given database holds; that comparison is left to the caller, as
    // CreateTables() does with the catalogue.
    return tables;
}

// Compares the list of invoicingTables() with what the database already holds and sends a create
// statement for each table that is not there. Only the presence of a table counts: one that exists
// under the right name is left as it is, even if its columns differ from the declaration, because
// later columns are the business of upgradeOperations(). A second run on a complete database
// therefore sends no create statement. The two shared tables may already exist through the own
// schema, and are then skipped like any other.
bool CreateTables(Database &db)
{
    // One unit: a failure leaves no part of the family behind, so the next
    // opening of the general query window, which finds no FTFATURA, tries again.
    TransactionGuard tx(db);
    // The catalogue is read once, before the first statement, and serves the whole loop as a
    // picture of the starting state. It is const and is not told about the tables created below,
    // so hasTable() keeps answering for the moment of reading. This works because each table
    // stands in the list only once; a table entered twice would be found missing both times, and
    // the second create statement would be refused by the server. Reading it after the guard has
    // been set up keeps the check and the statements that depend on it within the same unit.
    const Catalogue catalogue = Catalogue::read(db);
    // The loop must follow the order of the list, because the tables are created together with
    // their keys and a foreign key can only name a table that exists. FTDEKONT, for example, is
    // created before FTDEKONTDETAIL, FTDPROJEKODU, USTYAZI and FTDFIRMAREFERANS, all of which
    // refer to it. Sorting the list, or running the statements in groups, would break this. A
    // parent skipped because it was there already serves its children just as well as one created
    // a moment ago.
    for (const Table &t : invoicingTables()) {
        // Asked table by table, so a database that holds only some of the family is completed and
        // not refused. If it has just FTBANKA, for example, this table is passed over and all the
        // others are created. Without the test, the first table already present would make the
        // server refuse the statement, and the exception would undo the whole run. The statement
        // is written for the dialect of the connected database, so the list itself stays free of
        // any server's type names. A DbError from exec() is not caught here: it leaves the
        // function and the commit below is not reached.
        if (!catalogue.hasTable(t.name))
            db.exec(Ddl::createTable(db.dialect(), t));
    }
    // Must stay after the loop, as the last step that touches the database. When a statement
    // throws, control leaves before this line and the guard goes out of scope uncommitted, which
    // is what drops the tables created so far. A commit inside the loop would give that up: if
    // FTDEKONTDETAIL were refused after FTFATURA had been committed, the next opening of the
    // window would find FTFATURA and would not try to create the rest.
    tx.commit();
    // This is the only return, so the function never gives false: failure shows itself as an
    // exception, and a caller that merely tests the result would miss it. The value does not tell
    // whether anything was created, either, since it is the same when all tables were there from
    // the start.
    return true;
}

} // namespace Schema
