/*
 * Describes the declaration product's database as plain data: which tables exist, which columns
 * each has, and what its key is called. Small helpers turn names and lengths into Column values,
 * table() and codeTable() wrap columns into a Table, and plus() merges the columns written at a
 * table with the list the reports need. declarationProductTables() gathers the results into one
 * constant list, built on the first call and shared by later calls. Nothing here opens a database
 * or runs a statement. The helpers sit in an unnamed namespace, so other source files can reach
 * only declarationProductTables().
 */
#include "core/db/declaration_product_schema.h"

namespace Schema {

namespace {
// A table of the declaration product: its key is an identity column and its
// primary key is named after the table.
Table table(const QString &name, const QString &key, QList<Column> columns)
{
    // The key goes in front of the columns the caller passes, so it is the first column of the
    // finished table and must not be listed by the caller as well; nothing here would drop a
    // second one. The list is a by-value parameter, so prepending changes only this function's
    // copy.
    columns.prepend(identity(key));
    // The constraint name comes from the table and not from the key because key names repeat:
    // OBTASIMASENEDISATIRLARI and TASIMASENEDISATIRLARI both use TASIMASENEDISATIRID, yet get two
    // different PK_ names. The key is passed in and not derived, as it often differs from the
    // table name plus ID, such as KURID for KURLAR or KILITYONETIMID for KILITYONETIMI. The
    // columns are moved only after the prepend above, and the last two members start out empty.
    return Table{name, u"PK_"_qs + name, key, std::move(columns), {}, {}};
}

// A code table: code, name and the cancelled flag the pick list leaves out.
Table codeTable(const QString &name, int codeLength)
{
    // The key is the full table name plus ID, without shortening: codeTable(GUMRUKLER, 6) gives
    // the key GUMRUKLERID, then KODU with length 6, ADI with length 100 and IPTAL. A code table
    // that departs from this pattern has to call table() itself, as BANKALAR does for its key
    // BANKAID and its extra SUBE column, and ULKELER for its key ULKEID and its shorter ADI.
    return table(name, name + u"ID"_qs, {varchar(u"KODU"_qs, codeLength), varchar(u"ADI"_qs, 100), bit(u"IPTAL"_qs)});
}

// Columns of the KURLAR table, generated because they differ only by a running number. The result
// holds 73 columns: one date, 36 ALIS and 36 SATIS; table() then adds KURID, which makes 74. The
// number in a name is all that ties a rate to its currency here, so ALIS07 and SATIS07 belong
// together.
QList<Column> rateColumns()
{
    // The date comes first, so that after table() has prepended the key the row reads key, date,
    // rates.
    QList<Column> columns{dateTime(u"KURTARIHI"_qs)};
    // The number is padded with a zero to two digits, in base 10: n = 1 gives ALIS01 and n = 36
    // gives ALIS36. Code that builds these names for a query has to pad the same way, since ALIS1
    // is not a column of this table.
    for (int n = 1; n <= 36; ++n)
        columns << numeric(u"ALIS%1"_qs.arg(n, 2, 10, QLatin1Char('0')), 18, 4);
    // A second loop, not a second line in the first one, keeps the 36 ALIS columns together ahead
    // of the 36 SATIS columns. Both loops must run to the same limit, or some numbers would have
    // one rate without the other.
    for (int n = 1; n <= 36; ++n)
        columns << numeric(u"SATIS%1"_qs.arg(n, 2, 10, QLatin1Char('0')), 18, 4);
    // The key KURID is not in this list; table() adds it.
    return columns;
}

// The columns of a table with further ones, each name once.
QList<Column> plus(QList<Column> columns, const QList<Column> &more)
{
    // Columns are taken over in the order of the second list and land behind those of the first.
    // The first definition of a name wins, with its type and length: REFERANSNUMARASI has length
    // 35 in the list written at DOSYALAR and 40 in reportFileColumns(), so the table gets 35. To
    // change the length of a column that stands in both lists, change the one at the table.
    for (const Column &c : more) {
        // Starts afresh for each candidate; kept outside the loop, one match would shut out the
        // columns after it.
        bool known = false;
        for (const Column &k : columns)
            known = known || k.name.compare(c.name, Qt::CaseInsensitive) == 0;
        // The append happens after the inner loop has ended; appending while that loop runs over
        // the same list could invalidate its iterators.
        if (!known)
            columns << c;
    }
    // The first list was taken by value, so the caller's own list is unchanged and the merged one
    // is a new value.
    return columns;
}

// Column lists of one kind.
QList<Column> texts(std::initializer_list<std::pair<const char *, int>> list)
{
    // Keeps the order of the list and does not look for repeated names; that is left to plus(). An
    // empty list gives no columns.
    QList<Column> out;
    // Each pair is a name and its varchar length, so {"BANKAKODU", 20} becomes a varchar column
    // BANKAKODU of length 20. The names are narrow literals read as Latin-1, one character per
    // byte, so they have to stay plain ASCII: a Turkish letter saved as UTF-8 would arrive as two
    // wrong characters.
    for (const auto &[name, length] : list)
        out << varchar(QString::fromLatin1(name), length);
    // The results of texts(), amounts() and integers() are all QList<Column>, which is what lets
    // the report lists join them with the plus operator.
    return out;
}

// Numeric columns that share one precision and scale, so a list needs only the names. With the
// default scale of 4, the 18 digits leave 14 before the decimal point. A column that needs another
// scale either goes into a call of its own with that scale or is written out with numeric(), as
// DOVIZKURU is with 6.
QList<Column> amounts(std::initializer_list<const char *> list, int scale = 4)
{
    // As in texts(), order is kept and repeats are not checked.
    QList<Column> out;
    // The scale applies to the whole call; it cannot differ between names of one list.
    for (const char *name : list)
        out << numeric(QString::fromLatin1(name), 18, scale);
    // An empty list of names gives an empty result, which adds nothing when joined to another
    // list.
    return out;
}

// Integer columns from bare names, used for links to other records and for similar whole numbers.
// The key of a table does not belong in such a list, because table() makes it separately as an
// identity column.
QList<Column> integers(std::initializer_list<const char *> list)
{
    // Filled in the order in which the names are given.
    QList<Column> out;
    // An integer column takes no length or scale, so the name is the only thing that varies.
    for (const char *name : list)
        out << integer(QString::fromLatin1(name));
    // Returned by value, so the caller can join it with further lists.
    return out;
}

// Files: parties, offices, countries, transport, amounts and states the
// general query, the per-part tax report and the reference-area query show.
QList<Column> reportFileColumns()
{
    // This list is meant for plus() and overlaps heavily with the columns written at DOSYALAR.
    // Only names missing there have an effect, such as ODEMEARACIKODU, MUAYENEMEMURU or
    // DOSYAKAPATILDI; for the others the definition at the table counts.
    // CIKISTAKIARACINTIPININKODU, for example, has length 3 here and 4 there, and the table gets
    // 4. The plus operator between the parts merely joins lists; the check for repeated names
    // comes later, in plus().
    return texts({{"ALICISATICIILISKISIKODU", 1}, {"CIKISULKEKODU", 3}, {"GIDECEGIULKEKODU", 3},
                  {"TICARETYAPILANULKEKODU", 3}, {"SINIRDAKITASIMASEKLIKODU", 2}, {"DAHILITASIMASEKLIKODU", 2},
                  {"ODEMEARACIKODU", 3}, {"YUKLEBOSALTGUMRUKKODU", 6}, {"VARISGUMRUKKODU", 6},
                  {"YUKLEMEBOSALTMAYERI", 40}, {"TRANSITGUZERGAHI", 40}, {"SOZLESMETURUKODU", 3}, {"BANKAKODU", 20},
                  {"ODEMESEKLIKODU", 4}, {"BEYANSAHIBIACIKLAMASI", 500}, {"CIKISTAKIARACINTIPININKODU", 3},
                  {"CIKISTAKIARACINULKEKODU", 3}, {"SINIRDAKIARACINTIPINIKODU", 3}, {"SINIRDAKIARACINKIMLIGI", 40},
                  {"SINIRDAKIARACINULKESI", 3}, {"REFERANSNUMARASI", 40}, {"FATURADK", 3}, {"NAVLUNDK", 3},
                  {"SIGORTADK", 3}, {"YURTDISIHARCAMALARDK", 3}, {"BEYANNAMEIPTALACIKLAMA", 255},
                  {"MUAYENEMEMURU", 60}})
        + amounts({"FATURATUTARI", "FATURATLKARSILIGI", "FATURAFOBDOLAR", "FATURAFOBDOLARTLKARSILIGI", "NAVLUNTUTARI",
                   "NAVLUNTLKARSILIGI", "SIGORTATUTARI", "SIGORTATLKARSILIGI", "YURTDISIHARCAMALARTUTARI",
                   "YURTICIHARCAMALARTUTARI"})
        + integers({"GONDERICIADRESID", "BEYANSAHIBIADRESID", "MALIMUSAVIRADRESID", "SORUMLUADRESID",
                    "BEYANNAMEOLUSTURAN", "BEYANNAMETESCILALAN"})
        + QList<Column>{dateTime(u"EVRAKTARIHI"_qs), bit(u"DOSYAKAPATILDI"_qs), bit(u"BEYANNAMEIPTAL"_qs)};
}

// Items: amounts and their currencies, codes, quantities and the additional
// data of the declaration's items.
QList<Column> reportItemColumns()
{
    // Merged into KALEMLER by plus(), so here too a name that the table already lists keeps the
    // table's definition: ULUSLARARASIANLASMAKODU has length 10 here but 3 at the table, and 3 is
    // used. Names found only here, such as ALTREJIM5KODU, EKKOD and URETIMYILI, are added with the
    // lengths given. Several names, NAVLUNTUTARI and SIGORTADK among them, are also in the file
    // list; those are separate columns of DOSYALAR, so a query over both tables has to qualify
    // them.
    return texts({{"TARIFEMENSEIULKEKODU", 3}, {"NAVLUNDK", 3}, {"SIGORTADK", 3}, {"YURTDISIHARCAMALARDK", 3},
                  {"TICARITANIMI", 350}, {"ULUSLARARASIANLASMAKODU", 10}, {"ALTREJIM5KODU", 4}, {"SATIRKODU", 16},
                  {"BEDELLIBEDELSIZ", 2}, {"KALEMISLEMNITELIGI", 2}, {"ESYAGERIGELMESEBEBI", 3},
                  {"ESYAGERIGELMESEBEBIACIKLAMASI", 255}, {"KAPKONTEYNERMARKASI", 30}, {"KAPKONTEYNERNUMARASI", 30},
                  {"KAPCINSI", 9}, {"EKKOD", 10}, {"IMALATCIFIRMAVARMI", 1}, {"KAPESYATANIMI", 100},
                  {"TICARITANIMIMUHTEVIYAT", 350}, {"OLCUBIRIMIALGILAMA1", 5}, {"OLCUBIRIMIALGILAMA2", 5},
                  {"OLCUBIRIMIALGILAMA3", 5}, {"KAPATMABIRIMI", 5}, {"TESLIMSEKLIKODU", 3}, {"ACIKLAMA_44", 500},
                  {"MAHRECEIADE", 1}, {"IKINCILISLEMGORMUS", 1}, {"KOTAKODU", 10}, {"KDVKODU", 5},
                  {"ESYABELIRTECI", 5}, {"URETIMYILI", 4}, {"THREADTYPE", 5}, {"AMBALAJKODU", 5},
                  {"TRANSPORTERTAXID", 20}})
        + amounts({"NAVLUNTUTARI", "SIGORTATUTARI", "YURTDISIHARCAMALARTUTARI", "YURTICIHARCAMALARTUTARI", "CIFDOLAR",
                   "ISTATISTIKIKIYMET", "MIKTARALGILAMA1", "MIKTARALGILAMA2", "MIKTARALGILAMA3", "KAPATMAMIKTARI",
                   "FATURATLKARSILIGI", "NAVLUNTLKARSILIGI", "SIGORTATLKARSILIGI", "YURTDISIHARCAMALARTLKARSILIGI",
                   "SINIRGECISUCRETI", "ITKIBALTINISCILIKBEDELI"});
}

// Part lines of an item: the stock code, its quantity and invoice amount.
QList<Column> reportPartLineColumns()
{
    // Unlike the two lists above, this one is joined to KALEMID with the plain plus operator,
    // without a check for repeats, so it must contain neither KALEMID nor a name twice. KALEMDIGER
    // ends up with nine columns: its key, KALEMID, four texts, two amounts and the date.
    // FATURATUTARI exists in DOSYALAR and KALEMLER as well, here as the amount of a single part
    // line, so a query that joins these tables must name the table it means.
    return texts({{"STOKKODU", 80}, {"STOKPARCAOLCUBIRIMI", 5}, {"GONDERICIFATURA", 30}, {"TALIMATNO", 30}})
        + amounts({"STOKPARCAADETI", "FATURATUTARI"}) + QList<Column>{dateTime(u"GONDERICIFATURATARIHI"_qs)};
}
} // namespace

// Returns the complete list by constant reference, so a caller who wants to alter a table has to
// copy it first. A column that a query uses must appear here, or databases created from this list
// will lack it even though the server has it. Where a table goes through plus(), a new column can
// be put in either list, but its type and length are decided by the list at the table if both name
// it.
const QList<Table> &declarationProductTables()
{
    // A function-local static is built once, on the first call, and the language makes that safe
    // when several threads call at the same moment. Links between tables show only as integer
    // columns, such as DOSYACEVAPID in KALEMCEVAP and KALEMCEVAPID in KALEMVERGILER. Position in
    // the list says nothing about these links: IHRACATLISTESI holds DAHILDEISLEMEID but stands
    // before DAHILDEISLEME. LISTEID in LISTEFARK has to be read together with LISTETUR, as both
    // lists number their rows independently. The scales of LISTEFARK, 3 and 2, match MIKTAR and
    // DEGER of those lists and should change together with them.
    static const QList<Table> tables = {
        // settings of the declaration product
        table(u"SABITLER"_qs, u"SABITID"_qs,
              {varchar(u"LOKASYONADI"_qs, 50), bit(u"DOMAINUSERKULLANILACAK"_qs),
               bit(u"IKDV_2018_11799_KONTROL"_qs), bit(u"IKDV_2018_11973_KONTROL"_qs), bit(u"KILITYONETIMI"_qs)}),
        // users; SIFRE holds the enciphered password
        table(u"KULLANICI"_qs, u"KULLANICIID"_qs,
              {varchar(u"LOGONADI"_qs, 30), varchar(u"ADISOYADI"_qs, 30), varchar(u"SIFRE"_qs, 100),
               integer(u"SUPERUSER"_qs), bit(u"EBASVURUYETKI"_qs), bit(u"WINDOWSYETKILENDIRME"_qs),
               varchar(u"DOMAINADI"_qs, 255),
               // the representative of a declaration package
               varchar(u"WSKULLANICI"_qs, 30), varchar(u"EDITAMADI"_qs, 60), varchar(u"KARNENO"_qs, 30)}),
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
              plus(QList<Column>{integer(u"DOSYAYIL"_qs), integer(u"DOSYANO"_qs), varchar(u"TESCILNO"_qs, 20),
               dateTime(u"TESCILTARIHI"_qs), varchar(u"ANTREPOKODU"_qs, 12),
               varchar(u"REJIMKODU"_qs, 4), varchar(u"BEYANTURU"_qs, 2), numeric(u"BRUTAGIRLIK"_qs, 18, 4),
               numeric(u"NETAGIRLIK"_qs, 18, 4), integer(u"KAPADEDI"_qs), integer(u"KALEMSAYISI"_qs),
               varchar(u"ESYANINBULUNDUGUYER"_qs, 40), varchar(u"CIKISTAKIARACINKIMLIGI"_qs, 40),
               varchar(u"GONDERILENGUMRUKKODU"_qs, 6), varchar(u"TESLIMSEKLI"_qs, 3), varchar(u"TESLIMYERI"_qs, 40),
               varchar(u"BASITUSULKODU"_qs, 2), integer(u"ALICIADRESID"_qs), varchar(u"KONTEYNER"_qs, 1),
               varchar(u"SINIRGUMRUKKODU"_qs, 6), bit(u"DOVIZHESAPYAPILDI"_qs),
               dateTime(u"KAPANMATARIHI"_qs),
               // what the declaration and broker-fee packages send
               dateTime(u"REFERANSTARIHI"_qs), dateTime(u"EVRAKTARIHI"_qs), varchar(u"REFERANSNUMARASI"_qs, 35),
               numeric(u"FATURATUTARI"_qs, 18, 4), varchar(u"FATURADK"_qs, 3), numeric(u"FATURATLKARSILIGI"_qs, 18, 4),
               numeric(u"FATURAFOBDOLAR"_qs, 18, 4), varchar(u"BANKAKODU"_qs, 20), varchar(u"ODEMESEKLIKODU"_qs, 4),
               varchar(u"ODEMESEKLIKODU2"_qs, 4), varchar(u"YUKLEMEBOSALTMAYERI"_qs, 40),
               varchar(u"ALICISATICIILISKISIKODU"_qs, 1), varchar(u"SOZLESMETURUKODU"_qs, 3),
               numeric(u"TELAFIEDICIVERGITUTARI"_qs, 18, 4), integer(u"YUKBELGELERISAYISI"_qs),
               integer(u"GONDERICIADRESID"_qs), integer(u"DIGERGONDERICIADRESID"_qs),
               integer(u"DIGERALICIADRESID"_qs), integer(u"MALIMUSAVIRADRESID"_qs), integer(u"BEYANSAHIBIADRESID"_qs),
               integer(u"SORUMLUADRESID"_qs), varchar(u"GIDECEGISEVKULKESIKODU"_qs, 3),
               varchar(u"TICARETYAPILANULKEKODU"_qs, 3), varchar(u"CIKISULKEKODU"_qs, 3),
               varchar(u"GIDECEGIULKEKODU"_qs, 3), varchar(u"CIKISTAKIARACINTIPININKODU"_qs, 4),
               varchar(u"CIKISTAKIARACINULKEKODU"_qs, 3), varchar(u"DAHILITASIMASEKLIKODU"_qs, 3),
               varchar(u"SINIRDAKIARACINTIPINIKODU"_qs, 4), varchar(u"SINIRDAKIARACINULKESI"_qs, 3),
               varchar(u"SINIRDAKIARACINKIMLIGI"_qs, 40), varchar(u"SINIRDAKITASIMASEKLIKODU"_qs, 3),
               varchar(u"VARISGUMRUKKODU"_qs, 6), varchar(u"TRANSITGUZERGAHI"_qs, 100),
               varchar(u"TESCILEGIDENBILGEKODU"_qs, 30), numeric(u"NAVLUNTUTARI"_qs, 18, 4),
               numeric(u"NAVLUNTLKARSILIGI"_qs, 18, 4), varchar(u"NAVLUNDK"_qs, 3), numeric(u"SIGORTATUTARI"_qs, 18, 4),
               numeric(u"SIGORTATLKARSILIGI"_qs, 18, 4), varchar(u"SIGORTADK"_qs, 3),
               numeric(u"YURTDISIHARCAMALARTLKARSILIGI"_qs, 18, 4), varchar(u"YURTDISIHARCAMALARDK"_qs, 3),
               numeric(u"YURTICIHARCAMALARTUTARI"_qs, 18, 4)},
              reportFileColumns())),
        // items of a declaration file, reached through KALEMDIGER
        table(u"KALEMLER"_qs, u"KALEMID"_qs,
              plus(QList<Column>{integer(u"DOSYAID"_qs), varchar(u"GTIP"_qs, 16), integer(u"KALEMSIRANO"_qs),
               varchar(u"MENSEIULKEKODU"_qs, 3), varchar(u"OLCUBIRIMI31"_qs, 5), numeric(u"MIKTAR31"_qs, 18, 4),
               numeric(u"BRUTAGIRLIK"_qs, 18, 4), numeric(u"NETAGIRLIK"_qs, 18, 4), varchar(u"ALTREJIM1KODU"_qs, 4),
               varchar(u"ALTREJIM2KODU"_qs, 4), varchar(u"ALTREJIM3KODU"_qs, 4), varchar(u"ALTREJIM4KODU"_qs, 4),
               numeric(u"FATURATUTARI"_qs, 18, 4), varchar(u"FATURADK"_qs, 3), numeric(u"MIKTARISTATISTIKI"_qs, 18, 4),
               varchar(u"OLCUBIRIMIISTATISTIKI"_qs, 5), numeric(u"GUMRUKKIYMETI"_qs, 18, 4), integer(u"KAPADEDI"_qs),
               // what the declaration package sends of an item
               varchar(u"ULUSLARARASIANLASMAKODU"_qs, 3), varchar(u"IKINCILISLEMGORMUS"_qs, 1),
               numeric(u"FATURATLKARSILIGI"_qs, 18, 4), numeric(u"KAPATMAMIKTARI"_qs, 18, 4),
               varchar(u"KAPATMABIRIMI"_qs, 5), numeric(u"MIKTARALGILAMA1"_qs, 18, 4),
               numeric(u"MIKTARALGILAMA2"_qs, 18, 4), numeric(u"MIKTARALGILAMA3"_qs, 18, 4),
               varchar(u"OLCUBIRIMIALGILAMA1"_qs, 5), varchar(u"OLCUBIRIMIALGILAMA2"_qs, 5),
               varchar(u"OLCUBIRIMIALGILAMA3"_qs, 5), varchar(u"AMBALAJKODU"_qs, 3), integer(u"IMALATCIID"_qs),
               varchar(u"MAHRECEIADE"_qs, 1), varchar(u"ODEMESEKLI"_qs, 4), varchar(u"KALEMISLEMNITELIGI"_qs, 3),
               varchar(u"GIRISCIKISAMACI"_qs, 5), varchar(u"BEDELLIBEDELSIZ"_qs, 3), varchar(u"KOTAKODU"_qs, 10),
               varchar(u"SATIRKODU"_qs, 20), varchar(u"ESYABELIRTECI"_qs, 10), varchar(u"ACIKLAMA_44"_qs, 500),
               numeric(u"CIFDOLAR"_qs, 18, 4), numeric(u"NAVLUNTUTARI"_qs, 18, 4), varchar(u"NAVLUNDK"_qs, 3),
               numeric(u"SIGORTATUTARI"_qs, 18, 4), varchar(u"SIGORTADK"_qs, 3),
               numeric(u"ISTATISTIKIKIYMET"_qs, 18, 4), varchar(u"YURTDISIHARCAMALARDK"_qs, 3),
               varchar(u"KAPCINSI"_qs, 3), varchar(u"KAPKONTEYNERMARKASI"_qs, 60),
               varchar(u"KAPKONTEYNERNUMARASI"_qs, 60), varchar(u"TICARITANIMIMUHTEVIYAT"_qs, 100),
               varchar(u"TICARITANIMI"_qs, 350), varchar(u"TARIFEMENSEIULKEKODU"_qs, 3)},
              reportItemColumns())),
        table(u"KALEMDIGER"_qs, u"KALEMDIGERID"_qs, QList<Column>{integer(u"KALEMID"_qs)} + reportPartLineColumns()),
        // taxes of an item; VERGIKODU "40" is the value-added tax
        table(u"KALEMGIDENVERGILER"_qs, u"KALEMGIDENVERGIID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"VERGIKODU"_qs, 4), numeric(u"ORAN"_qs, 18, 4), varchar(u"TIPI"_qs, 1),
               varchar(u"ACIKLAMA"_qs, 100), numeric(u"VERGIMATRAHI"_qs, 18, 4), numeric(u"MIKTAR"_qs, 18, 4)}),
        // activity report of a declaration file
        table(u"FAALIYETRAPOREK"_qs, u"FAALIYETRAPOREKID"_qs,
              {integer(u"DOSYAID"_qs), dateTime(u"INTACTARIHI"_qs), dateTime(u"VERGIMAKBUZLARIALINMAZAMANI"_qs),
               varchar(u"VERGIMAKBUZLARINO"_qs, 40), dateTime(u"ANTREPOYAALINMAZAMANI"_qs), integer(u"HATDURUMU"_qs),
               dateTime(u"ARACGELISZAMANI"_qs), dateTime(u"BEYANNAMETESCILZAMANI"_qs),
               dateTime(u"OZETBEYANVERILISZAMANI"_qs), integer(u"TASIYICIFIRMAID"_qs),
               // what the declaration package sends of it
               varchar(u"ISEMRINUMARASI"_qs, 40), integer(u"DAMPINGFIRMAID"_qs), dateTime(u"GECITHSONAERMETARIHI"_qs),
               varchar(u"GECITHTANIMLAMA"_qs, 255), varchar(u"MESAIONAYACIKLAMA"_qs, 255), integer(u"ARACSAYISI"_qs),
               varchar(u"DEGISIKLIKACIKLAMASI"_qs, 255)}),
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
              {varchar(u"SATIRKODU"_qs, 20), varchar(u"GTIP"_qs, 16), varchar(u"MADDEADI"_qs, 350),
               // the permit line of an inward-processing permit
               integer(u"DAHILDEISLEMEID"_qs), varchar(u"BIRIM"_qs, 3), numeric(u"MIKTAR"_qs, 18, 3),
               numeric(u"DEGER"_qs, 18, 2)}),
        // inward-processing permits, their import lists and the corrections of both lists
        table(u"DAHILDEISLEME"_qs, u"DAHILDEISLEMEID"_qs,
              {integer(u"BELGEYIL"_qs), varchar(u"BELGEKODALAN1"_qs, 10), varchar(u"BELGEKODALAN2"_qs, 20),
               dateTime(u"BELGETARIHI"_qs), bit(u"KAPATILDI"_qs), integer(u"BELGENINIHRACATSURESI"_qs),
               integer(u"BELGENINUZATILMISIHRACATSURESI"_qs), integer(u"BELGENINITHALATSURESI"_qs),
               integer(u"BELGENINUZATILMISITHALATSURESI"_qs), integer(u"IZINSAHIBIID"_qs)}),
        table(u"ITHALATLISTESI"_qs, u"ITHALATLISTESIID"_qs,
              {integer(u"DAHILDEISLEMEID"_qs), varchar(u"SATIRKODU"_qs, 20), varchar(u"GTIP"_qs, 16),
               varchar(u"MADDEADI"_qs, 350), varchar(u"BIRIM"_qs, 3), numeric(u"MIKTAR"_qs, 18, 3),
               numeric(u"DEGER"_qs, 18, 2)}),
        // LISTETUR 1 export list, 2 import list; EKSIARTI 1 minus, 2 plus
        table(u"LISTEFARK"_qs, u"LISTEFARKID"_qs,
              {integer(u"LISTETUR"_qs), integer(u"LISTEID"_qs), integer(u"EKSIARTI"_qs),
               numeric(u"FARKMIKTAR"_qs, 18, 3), numeric(u"FARKGUMRUKKIYMETMIKTAR"_qs, 18, 2)}),
        // ---- what the declaration package reads besides the file and its items
        // the declaration form
        table(u"BEYANNAME1"_qs, u"BEYANNAME1ID"_qs,
              {integer(u"DOSYAID"_qs), varchar(u"BEYAN1"_qs, 10), varchar(u"BEYAN2"_qs, 10), varchar(u"BEYAN3"_qs, 10),
               numeric(u"DOVIZKURU"_qs, 18, 6), varchar(u"BELGELER1"_qs, 60), varchar(u"BELGELER2"_qs, 60),
               varchar(u"BELGELER3"_qs, 60), varchar(u"BELGELER4"_qs, 60), varchar(u"BELGELER5"_qs, 60),
               varchar(u"BELGELER6"_qs, 60), varchar(u"BELGELER7"_qs, 60), varchar(u"BELGELER8"_qs, 60),
               varchar(u"EDIKULLANICIADI"_qs, 60), varchar(u"TESLIMSEKLI"_qs, 3), varchar(u"TESLIMYERI"_qs, 40),
               varchar(u"BEYANYERITESCILTARIHI"_qs, 60)}),
        // answers of the customs administration; CEVAPTURU 2 with ONAYLI is the accepted one
        table(u"DOSYACEVAP"_qs, u"DOSYACEVAPID"_qs,
              {integer(u"DOSYAID"_qs), integer(u"CEVAPTURU"_qs), bit(u"ONAYLI"_qs),
               numeric(u"TEMINATABAGLANACAKTOPLAMVERGITUTARI"_qs, 18, 4),
               numeric(u"TOPLAMGUMRUKVERGISIMATRAHITUTARI"_qs, 18, 4), numeric(u"TOPLAMCIFDEGERITUTARI"_qs, 18, 4),
               numeric(u"TOPLAMGUMRUKVERGISITUTARI"_qs, 18, 4), numeric(u"TOPLAMYURTICIHARCAMALARTUTARI"_qs, 18, 4),
               numeric(u"TOPLAMYURTDISIHARCAMALARTUTARI"_qs, 18, 4), numeric(u"TOPLAMKDVMATRAHITUTARI"_qs, 18, 4),
               numeric(u"FATURANINDOVIZSATISI"_qs, 18, 6),
               // what the reports show of it
               numeric(u"FATURANINDOVIZALISI"_qs, 18, 6), dateTime(u"KAYITZAMANI"_qs)}),
        table(u"KALEMCEVAP"_qs, u"KALEMCEVAPID"_qs, {integer(u"DOSYACEVAPID"_qs), integer(u"KALEMSIRANO"_qs)}),
        table(u"KALEMVERGILER"_qs, u"KALEMVERGIID"_qs,
              {integer(u"KALEMCEVAPID"_qs), varchar(u"TIPI"_qs, 1), varchar(u"VERGIKODU"_qs, 4),
               varchar(u"TANIMI"_qs, 100), numeric(u"VERGININORANI"_qs, 18, 4), numeric(u"TUTARI"_qs, 18, 4),
               numeric(u"VERGIMATRAHI"_qs, 18, 4)}),
        table(u"KALEMTARIFEMESAJLARI"_qs, u"KALEMTARIFEMESAJID"_qs,
              {integer(u"KALEMCEVAPID"_qs), varchar(u"TIPI"_qs, 1), varchar(u"KOD"_qs, 10), varchar(u"MESAJ"_qs, 1000)}),
        // invoices of a file, further consignors and consignees, guarantee, freight
        table(u"FATURA"_qs, u"FATURAID"_qs, {integer(u"DOSYAID"_qs), bit(u"FAXFATURATAKIBI"_qs)}),
        table(u"DIGERGONDERICIALICILAR"_qs, u"DIGERGONDERICIALICIID"_qs,
              {integer(u"DOSYAID"_qs), integer(u"GONDERICIALICI"_qs), integer(u"GONDERICIALICIID"_qs)}),
        table(u"TEMINAT"_qs, u"TEMINATID"_qs,
              {integer(u"DOSYAID"_qs), varchar(u"TEMINATTURUKODU"_qs, 10), numeric(u"NAKDITEMINATTUTARI"_qs, 18, 4),
               numeric(u"TEMINATMEKTUBUTUTARI"_qs, 18, 4), numeric(u"DIGERTEMINATTUTARI"_qs, 18, 4),
               varchar(u"DIGERTEMINATNO"_qs, 35), varchar(u"GLOBALTEMINATNO"_qs, 35), numeric(u"ORAN"_qs, 18, 4),
               varchar(u"ACIKLAMA"_qs, 255), numeric(u"TOPLAMTEMINATTUTARI"_qs, 18, 4),
               numeric(u"TEMINATDEGERYUZDESI"_qs, 18, 4),
               // what the data extraction shows of it
               varchar(u"TEMINATMEKTUBUNO"_qs, 35), numeric(u"GLOBALTEMINATTUTARI"_qs, 18, 4)}),
        table(u"NAVLUN"_qs, u"NAVLUNID"_qs,
              {integer(u"DOSYAID"_qs), varchar(u"NAVLUNNO"_qs, 35), dateTime(u"NAVLUNTARIHI"_qs)}),
        // lines of the summary declarations' transport documents
        table(u"OBTSTASIMASENEDISATIRLARI"_qs, u"OBTSTASIMASENEDISATIRID"_qs,
              {integer(u"TASIMASENETID"_qs), varchar(u"AMBARKODU"_qs, 12), integer(u"SATIRNO"_qs),
               numeric(u"ACMAMIKTARI"_qs, 18, 4), varchar(u"TSTUMUBIRKISMI"_qs, 1),
               varchar(u"BASKABIRREJILEACILACAK"_qs, 1)}),
        table(u"TASIMASENEDISATIRLARI"_qs, u"TASIMASENEDISATIRID"_qs,
              {integer(u"OZETBEYANID"_qs), varchar(u"AMBARKODU"_qs, 12), integer(u"SATIRNO"_qs),
               numeric(u"ACMAMIKTARI"_qs, 18, 4), varchar(u"TSTUMUBIRKISMI"_qs, 1),
               varchar(u"BASKABIRREJILEACILACAK"_qs, 1)}),
        // expenses abroad and at home of a file and of an item
        table(u"YURTDISITUTARDETAY"_qs, u"YURTDISITUTARDETAYID"_qs,
              {integer(u"DOSYAID"_qs), numeric(u"KOMISYONLAR"_qs, 18, 4), numeric(u"DEPOLAMA"_qs, 18, 4),
               numeric(u"ROYALTILISANSTUTARI"_qs, 18, 4), numeric(u"BANKA"_qs, 18, 4),
               numeric(u"YURTDISIDETAYDIGER"_qs, 18, 4), numeric(u"GOZETIMTUTARI"_qs, 18, 4)}),
        table(u"YURTICITUTARDETAY"_qs, u"YURTICITUTARDETAYID"_qs,
              {integer(u"DOSYAID"_qs), numeric(u"BANKAKOMISYONU"_qs, 18, 4), numeric(u"ARDIYE"_qs, 18, 4),
               numeric(u"TAHLIYE"_qs, 18, 4), numeric(u"LIMAN"_qs, 18, 4), numeric(u"KULTURFONU"_qs, 18, 4),
               numeric(u"KKDF"_qs, 18, 4), numeric(u"CEVRE"_qs, 18, 4), numeric(u"YURTICIDETAYDIGER"_qs, 18, 4)}),
        table(u"KALEMYURTDISITUTARDETAY"_qs, u"KALEMYURTDISITUTARDETAYID"_qs,
              {integer(u"KALEMID"_qs), numeric(u"KOMISYONLAR"_qs, 18, 4), numeric(u"DEPOLAMA"_qs, 18, 4),
               numeric(u"BANKA"_qs, 18, 4), numeric(u"ROYALTILISANSTUTARI"_qs, 18, 4),
               numeric(u"KALEMKAYITBELGEFARKI"_qs, 18, 4), numeric(u"GOZETIMTUTARI"_qs, 18, 4),
               numeric(u"YURTDISIDETAYDIGER"_qs, 18, 4), varchar(u"YURTDISIDETAYDIGERACIKLAMA"_qs, 255)}),
        table(u"KALEMYURTICITUTARDETAY"_qs, u"KALEMYURTICITUTARDETAYID"_qs,
              {integer(u"KALEMID"_qs), numeric(u"BANKAKOMISYONU"_qs, 18, 4), numeric(u"ARDIYE"_qs, 18, 4),
               numeric(u"TAHLIYE"_qs, 18, 4), numeric(u"LIMAN"_qs, 18, 4), numeric(u"KULTURFONU"_qs, 18, 4),
               numeric(u"KKDF"_qs, 18, 4), numeric(u"CEVRE"_qs, 18, 4), numeric(u"YURTICIDETAYDIGER"_qs, 18, 4)}),
        // the exporters' union message of an export file
        table(u"EBIRLIKMESAJ"_qs, u"EBIRLIKMESAJID"_qs,
              {integer(u"DOSYAID"_qs), integer(u"KACINCI"_qs), varchar(u"GENSEK"_qs, 10), varchar(u"CRYPTO"_qs, 100)}),
        // sub-records of an item
        table(u"MARKA"_qs, u"MARKAID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"MARKA_TURU"_qs, 1), varchar(u"MARKA_TESCIL_NO"_qs, 30),
               varchar(u"MARKA_ADI"_qs, 60), varchar(u"REFERANS_NO"_qs, 40), varchar(u"MODEL_YILI"_qs, 4),
               varchar(u"MODEL"_qs, 60), varchar(u"MOTOR_HACMI"_qs, 20), varchar(u"SILINDIR_ADEDI"_qs, 10),
               varchar(u"RENK"_qs, 40)}),
        table(u"KALEMODEMESEKLI"_qs, u"KALEMODEMESEKLIID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"ODEMESEKLIKODU"_qs, 4)}),
        table(u"TCGBACMA"_qs, u"TCGBACMAID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"ACILACAKBEYANNAMENUMARASI"_qs, 20),
               integer(u"ACILACAKKALEMSIRANO"_qs), numeric(u"ACMAMIKTARI"_qs, 18, 4),
               varchar(u"BILGININTANIMI"_qs, 255)}),
        table(u"BELGELER"_qs, u"BELGEID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"BELGEKODU"_qs, 4), varchar(u"BELGEADI"_qs, 300),
               varchar(u"VARLIGI"_qs, 1), varchar(u"REFERANSI"_qs, 60), dateTime(u"TAMAMLAMATARIHI"_qs)}),
        table(u"TARIFESORUSU"_qs, u"TARIFESORUSUID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"TARIFESORUSUKODU"_qs, 10), varchar(u"CEVAP"_qs, 10)}),
        table(u"TAMAMLAYICIBILGILER"_qs, u"TAMAMLAYICIBILGIID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"TAMAMLAYICIBILGIKODU"_qs, 10),
               varchar(u"TAMAMLAYICIBILGININDEGERI"_qs, 30)}),
        table(u"KONTEYNER"_qs, u"KONTEYNERID"_qs,
              {integer(u"KALEMID"_qs), varchar(u"KONTEYNERNO"_qs, 20), varchar(u"ULKEKODU"_qs, 3)}),
        // the customs-value declaration and its items
        table(u"GUMRUKKIYMETLER"_qs, u"GUMRUKKIYMETID"_qs,
              {integer(u"DOSYAID"_qs), varchar(u"FATURATARIHSAYISI"_qs, 60), varchar(u"SOZLESMETARIHSAYISI"_qs, 60),
               varchar(u"GUMRUKIDARESIKARARI"_qs, 60), varchar(u"MUNASEBET"_qs, 1), varchar(u"EMSAL"_qs, 1),
               varchar(u"ALICISATICIAYRINTILAR"_qs, 255), varchar(u"KISITLAMALAR"_qs, 1), varchar(u"EDIM"_qs, 1),
               varchar(u"KISITLAMALARAYRINTILAR"_qs, 255), varchar(u"ROYALTI"_qs, 1),
               varchar(u"SATICIYAINTIKAL"_qs, 1), varchar(u"SEHIRYER"_qs, 60)}),
        table(u"KIYMETKALEMLER"_qs, u"KIYMETKALEMID"_qs,
              {integer(u"GUMRUKKIYMETID"_qs), integer(u"KIYMETKALEMNO"_qs), integer(u"KALEMID"_qs),
               numeric(u"DOLAYLIODEME"_qs, 18, 4), numeric(u"TELLALIYE"_qs, 18, 4),
               numeric(u"KAPAMBALAJBEDELI"_qs, 18, 4), numeric(u"ITHALAKATILANMALZEME"_qs, 18, 4),
               numeric(u"ITHALAURETIMARACLAR"_qs, 18, 4), numeric(u"ITHALAURETIMTUKETIMMALZEMESI"_qs, 18, 4),
               numeric(u"PLANTASLAK"_qs, 18, 4), numeric(u"DOLAYLIINTIKAL"_qs, 18, 4),
               numeric(u"GIRISSONRASINAKLIYE"_qs, 18, 4), numeric(u"TEKNIKYARDIM"_qs, 18, 4),
               numeric(u"DIGERODEMELER"_qs, 18, 4), varchar(u"DIGERODEMELERNITELIGI"_qs, 100),
               numeric(u"VERGIHARCFON"_qs, 18, 4)}),
        // code tables whose names the declaration package sends
        codeTable(u"BASITUSULKODLARI"_qs, 2), codeTable(u"SOZLESMETURLERI"_qs, 3), codeTable(u"TEMINATTURLERI"_qs, 10),
        codeTable(u"AMBARLAR"_qs, 12), codeTable(u"GENELSEKRETERLIKLER"_qs, 10),
        codeTable(u"ULUSLARARASIANLASMALAR"_qs, 3), codeTable(u"AMBALAJLAR"_qs, 3),
        codeTable(u"GIRISCIKISAMACLARI"_qs, 5), codeTable(u"MUAFIYETLER"_qs, 5), codeTable(u"GMRAMBALAJLAR"_qs, 3),
    };
    // The list lives until the program's static objects are destroyed and is not changed after it
    // is built, so references to its tables stay valid between calls. Code that runs during static
    // destruction should not rely on it.
    return tables;
}

} // namespace Schema
