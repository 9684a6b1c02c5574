/*
 * Fills a test database with one complete import file and its fee documents, then runs the package
 * builders over those rows. Constructing DeclarationFixture inserts parents before children,
 * because later rows carry ids that earlier inserts returned. FeeFixture derives from it and puts
 * the invoice and receipt on top of the same file. A test can add rows through f and then call
 * build(), which reads by the stored ids and hands fixed context values to the builder. The free
 * functions turn the produced text into DOM elements, and findings into plain strings, so that a
 * test can compare single values.
 */
#pragma once
// A declaration file of the declaration product for the package tests: an
// import with its form, activity report, accepted answer, parties,
// guarantee, summary declaration, overseas and inland details, customs-value
// form and three items with taxes, documents, packages and a vehicle; and the
// broker's invoice and receipt of it. With helpers that read a request text.

#include "core/datamodule.h"
#include "core/settings.h"
#include "messages/brokerfeepackage.h"
#include "messages/declarationbuilder.h"
#include "tests/support/fixture_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

// Anchor for the fixture's dates: the exchange rates are stored for this day, the summary
// declaration lies two days before it, the invoice one day after and the receipt two days after.
// Moving it leaves the literal texts behind, such as "05.03.2024/F-1" and the year 2024.
inline const QDateTime Registered(QDate(2024, 3, 5), QTime(10, 30));

// Finds the golden folder next to this header through __FILE__, so the tests don't depend on the
// working directory.
inline QDir goldenDir()
{
    QFileInfo source(QString::fromUtf8(__FILE__));
    // __FILE__ is spelled as the compiler was given the path, which may be relative. It is then
    // resolved against the parent of the program's folder: for a program in /w/build,
    // tests/messages/declarationfixture.h becomes /w/tests/messages/declarationfixture.h. This
    // branch needs an existing QCoreApplication.
    if (source.isRelative())
        source = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")), source.filePath());
    return QDir(source.dir().filePath(QStringLiteral("golden")));
}

// The text of the element at a path such as "head/item[1]/calc/Ndeductiblevat"
// (0-based positions among the elements of that name); "<none>" when absent.
inline QString at(const QDomElement &root, const QString &path)
{
    // Walks down one path step at a time, starting at the children of root, so the path must not
    // name root itself.
    QDomElement e = root;
    for (const QString &step : path.split(u'/')) {
        QString name = step;
        int index = 0;
        // For "item[12]" the bracket is at 4 and the size is 8, so the name is "item" and the
        // index text is the 8 - 4 - 2 = 2 characters after the bracket, "12". A step without a
        // bracket keeps index 0, the first element of that name.
        if (const qsizetype open = step.indexOf(u'['); open > 0) {
            name = step.left(open);
            index = step.mid(open + 1, step.size() - open - 2).toInt();
        }
        QDomElement child = e.firstChildElement(name);
        // Only siblings of the same name are counted, so other elements between them don't shift
        // the index. The loop stops early when the siblings run out.
        for (int i = 0; i < index && !child.isNull(); ++i)
            child = child.nextSiblingElement(name);
        // The marker keeps an absent element apart from one that is present but empty, which gives
        // an empty string.
        if (child.isNull())
            return QStringLiteral("<none>");
        e = child;
    }
    // text() also joins the text of nested elements, so a path that ends at a container gives the
    // text of its whole subtree.
    return e.text();
}

// Counts direct children only; elements of the same name deeper in the tree are not included.
inline int countOf(const QDomElement &parent, const QString &name)
{
    int n = 0;
    for (QDomElement c = parent.firstChildElement(name); !c.isNull(); c = c.nextSiblingElement(name))
        ++n;
    return n;
}

inline QDomElement parse(const QString &text)
{
    // One document serves the whole program, and each call replaces the one behind the previously
    // returned element. Finish reading one result before parsing the next text.
    static QDomDocument doc; // kept for the returned element
    // A fresh document is assigned first, so that setContent fills a new tree instead of clearing
    // the one that earlier elements came from.
    doc = QDomDocument();
    doc.setContent(text);
    return doc.documentElement();
}

// Keeps one entry per finding in the order found, duplicates included, so a test can check number
// and order with a single list comparison.
inline QStringList texts(const TMessageError_Array_Tipi &findings)
{
    QStringList out;
    for (const TMessageErrorType &e : findings.Error)
        out << e.ErrorType;
    return out;
}

// A declaration file of an import with its form, activity report, accepted
// answer, parties, guarantee, summary declaration, overseas and inland
// details, customs-value form and three items.
struct DeclarationFixture {
    // Holds the database that the rows go into. It is public so that a test can add its own rows
    // before it calls build().
    RecordsFixture f;
    int dosyaId = 0;
    int preDeclarationId = 0;
    // KALEMLER ids in order of insertion: after construction items[0] belongs to item 1 and
    // items[2] to item 3. A further call of item() appends to it.
    QList<int> items;
    int answerId = 0;

    // Returns the new row's id for use in the file's address columns. The default street has two
    // spaces at each end, so trimmed and untrimmed output differ.
    int address(const char *name, const char *taxNo, const char *street = "  ÇARŞI CAD. NO:1  ")
    {
        return f.add(QStringLiteral("ADRES"), {{"ADI", QString::fromUtf8(name)}, {"CADDE", QString::fromUtf8(street)},
                                               {"POSTAKODU", "34000"}, {"ILILCE", "İSTANBUL"}, {"ULKEKODU", "052"},
                                               {"VERGINO", QString::fromUtf8(taxNo)}, {"FIRMAREFERANS", "REF-9"}});
    }
    void code(const char *table, const char *kodu, const char *adi)
    {
        f.add(QString::fromLatin1(table), {{"KODU", QString::fromUtf8(kodu)}, {"ADI", QString::fromUtf8(adi)}});
    }
    // Adds one row stamped with midnight of the day, not with the registration time of 10:30. The
    // buying rates are fixed; only the selling rates can be chosen. The default 30.5 is also the
    // factor behind the lira amounts in item() and in the file row, so change them together.
    void rates(const QDate &day, double usdSell = 30.5, double eurSell = 33.25)
    {
        f.add(QStringLiteral("KURLAR"), {{"KURTARIHI", QDateTime(day, QTime(0, 0))}, {"ALIS01", 30.1},
                                         {"SATIS01", usdSell}, {"ALIS12", 32.9}, {"SATIS12", eurSell}});
    }
    // Needs dosyaId to be set, since it becomes the item's link to the file. Amounts, weights and
    // packages grow with the item number, which makes a mix-up of items visible in the output.
    int item(int no, const QVariantMap &more = {})
    {
        // The three items add up to the file row: invoice amounts 3001 + 3002 + 3003 = 9006, in
        // lira 9006 * 30.5 = 274683, and packages 2 + 4 + 6 = 12. The gross weights give 69, while
        // the file row states 69.25, so a summed weight can be told from the file's own.
        QVariantMap v{{"DOSYAID", dosyaId},
                      {"KALEMSIRANO", no},
                      {"GTIP", "8708.99.97.90.00"},
                      {"FATURATUTARI", 3000 + no},
                      {"FATURADK", "USD"},
                      {"FATURATLKARSILIGI", (3000 + no) * 30.5},
                      {"NETAGIRLIK", 10.25 * no},
                      {"BRUTAGIRLIK", 11.5 * no},
                      {"MIKTAR31", 4},
                      {"OLCUBIRIMI31", "ADT"},
                      {"MIKTARISTATISTIKI", 4.5},
                      {"OLCUBIRIMIISTATISTIKI", "KG"},
                      {"MIKTARALGILAMA1", 1.5},
                      {"MENSEIULKEKODU", "400"},
                      {"AMBALAJKODU", "PK"},
                      {"ALTREJIM1KODU", ""},
                      {"ODEMESEKLI", "2"},
                      {"KALEMISLEMNITELIGI", "11"},
                      {"CIFDOLAR", 3100 + no},
                      {"ISTATISTIKIKIYMET", 9},
                      {"YURTDISIHARCAMALARDK", "USD"},
                      {"KAPADEDI", 2 * no},
                      {"KAPCINSI", "PK"},
                      {"KAPKONTEYNERMARKASI", "MRK"},
                      {"TICARITANIMIMUHTEVIYAT", ""},
                      {"TICARITANIMI", "YEDEK PARÇA"}};
        // Entries in more replace the defaults of the same name. Derived values are not
        // recomputed: a caller that passes another FATURATUTARI must pass FATURATLKARSILIGI as
        // well.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        const int id = f.add(QStringLiteral("KALEMLER"), v);
        items << id;
        return id;
    }
    // Adds a tax as declared on an item, linked by the KALEMLER id. The parameter amount is stored
    // in MIKTAR and base in VERGIMATRAHI; where both stay 0, the row carries nothing but a rate.
    void tax(int kalemId, const char *code, double rate, double amount = 0, const char *tipi = "C",
             double base = 0, const char *desc = "VERGİ")
    {
        f.add(QStringLiteral("KALEMGIDENVERGILER"), {{"KALEMID", kalemId}, {"VERGIKODU", QString::fromLatin1(code)},
                                                     {"ORAN", rate}, {"MIKTAR", amount}, {"TIPI", QString::fromLatin1(tipi)},
                                                     {"VERGIMATRAHI", base}, {"ACIKLAMA", QString::fromUtf8(desc)}});
    }
    // Adds a tax as assessed in the answer. The first argument is a KALEMCEVAP id, not the
    // KALEMLER id that tax() takes; the two are both int, so the compiler won't notice a swap.
    void assessed(int answerRow, const char *code, double rate, double base, double amount, const char *tipi = "C")
    {
        // The explicit QString gives QVariant a plain string even where operator+ yields a string
        // builder.
        f.add(QStringLiteral("KALEMVERGILER"),
              {{"KALEMCEVAPID", answerRow}, {"VERGIKODU", QString::fromLatin1(code)},
               {"TANIMI", QString(QStringLiteral("TAHAKKUK ") + QString::fromLatin1(code))}, {"VERGININORANI", rate},
               {"VERGIMATRAHI", base}, {"TUTARI", amount}, {"TIPI", QString::fromLatin1(tipi)}});
    }

    // earlierFiles: TESCILNO of files of the same consignee, kind and year made before this one.
    explicit DeclarationFixture(const QStringList &earlierFiles = {})
    {
        DM1->FirmaKey = QStringLiteral("HARVANE");
        // Code tables come first, for the codes used by the rows below. PK stands in both
        // AMBALAJLAR and GMRAMBALAJLAR with different texts, so the output shows which of the two
        // tables was read.
        for (const auto &[t, k, a] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
                 {"GUMRUKLER", "341300", "İSTANBUL GÜMRÜK MÜDÜRLÜĞÜ"},
                 {"ULKELER", "400", "AMERİKA BİRLEŞİK DEVLETLERİ"},
                 {"ULKELER", "052", "TÜRKİYE"},
                 {"ODEMESEKILLERI", "2", "MAL MUKABİLİ ÖDEME"},
                 {"OLCUBIRIMLERI", "ADT", "ADET"},
                 {"OLCUBIRIMLERI", "KG", "KİLOGRAM"},
                 {"AMBALAJLAR", "PK", "PAKET"},
                 {"GMRAMBALAJLAR", "PK", "PAKET (GMR)"},
                 {"SOZLESMETURLERI", "11", "KESİN ALIM"},
                 {"TEMINATTURLERI", "GTR1", "GLOBAL TEMİNAT 1"},
                 {"AMBARLAR", "AMB1", "ANA AMBAR"},
                 {"TASIMAARACLARI", "30", "KAMYON"},
                 {"TASIMASEKILLERI", "3", "KARAYOLU"},
                 {"MUAFIYETLER", "KITH", "KARŞILIKSIZ İTHALAT"}})
            code(t, k, a);
        f.add(QStringLiteral("SABITLER"), {{"IKDV_2018_11799_KONTROL", 0}, {"IKDV_2018_11973_KONTROL", 0}});
        rates(Registered.date());

        const int shipper = address("ACME PARTS INC.", "999");
        const int consignee = address("HARVANE OTOMOTİV A.Ş.", "1234567890");
        // These rows need the consignee's id, so they follow its address, and they are inserted
        // before the main file. Each shares year, kind and consignee with it and differs in
        // TESCILNO, which may be null.
        for (const QString &no : earlierFiles)
            f.add(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2024}, {"BEYANTURU", "IM"}, {"ALICIADRESID", consignee},
                                                {"TESCILNO", no}});
        const int declarant = address("BEYAN SAHİBİ LTD.", "2222222222");
        const int damping = address("DAMPİNG FİRMASI", "");
        const int carrier = address("TAŞIYICI NAKLİYAT", "3333333333");
        // Freight and insurance follow the same selling rate as the items: 500 * 30.5 = 15250 and
        // 100 * 30.5 = 3050. The declarant's address serves two roles, BEYANSAHIBIADRESID and
        // SORUMLUADRESID.
        dosyaId = f.add(QStringLiteral("DOSYALAR"),
                        {{"DOSYAYIL", 2024}, {"DOSYANO", 15}, {"TESCILNO", "24341300IM000123"}, {"TESCILTARIHI", Registered},
                         {"BEYANTURU", "IM"}, {"REJIMKODU", "4000"}, {"REFERANSNUMARASI", "QJV-2024-15"},
                         {"GONDERILENGUMRUKKODU", "341300"}, {"SINIRGUMRUKKODU", "341300"}, {"KALEMSAYISI", 3},
                         {"KAPADEDI", 12}, {"BRUTAGIRLIK", 69.25}, {"FATURATUTARI", 9006}, {"FATURADK", "USD"},
                         {"FATURATLKARSILIGI", 274683}, {"NAVLUNTUTARI", 500}, {"NAVLUNTLKARSILIGI", 15250},
                         {"NAVLUNDK", "USD"}, {"SIGORTATUTARI", 100}, {"SIGORTATLKARSILIGI", 3050},
                         {"SIGORTADK", "USD"}, {"YURTDISIHARCAMALARTLKARSILIGI", 0}, {"YURTDISIHARCAMALARDK", "USD"},
                         {"YURTICIHARCAMALARTUTARI", 1200}, {"ODEMESEKLIKODU", "2"}, {"ODEMESEKLIKODU2", "K"},
                         {"ALICISATICIILISKISIKODU", "0"}, {"SOZLESMETURUKODU", "11"}, {"YUKBELGELERISAYISI", 2},
                         {"GONDERICIADRESID", shipper}, {"ALICIADRESID", consignee}, {"BEYANSAHIBIADRESID", declarant},
                         {"SORUMLUADRESID", declarant}, {"GIDECEGISEVKULKESIKODU", "400"}, {"KONTEYNER", "1"},
                         {"CIKISTAKIARACINTIPININKODU", "30"}, {"CIKISTAKIARACINKIMLIGI", "34 ABC 12"},
                         {"DAHILITASIMASEKLIKODU", "3"}, {"TESCILEGIDENBILGEKODU", "WS01"}, {"ANTREPOKODU", ""},
                         {"TESLIMSEKLI", "CIF"}});
        // The BELGELER texts end in spaces, one after FATURA and two after CMR, so text joined
        // from them shows whether it was trimmed.
        f.add(QStringLiteral("BEYANNAME1"),
              {{"DOSYAID", dosyaId}, {"BEYAN1", "IM"}, {"BEYAN2", "A"}, {"BEYAN3", "3"}, {"DOVIZKURU", 30.123456},
               {"BELGELER1", "FATURA "}, {"BELGELER2", "CMR  "}, {"EDIKULLANICIADI", "OPERATÖR"},
               {"TESLIMSEKLI", "CIF"}, {"TESLIMYERI", "İSTANBUL"}, {"BEYANYERITESCILTARIHI", "İSTANBUL 05.03.2024"}});
        // ISEMRINUMARASI holds two spaces rather than an empty text, which a plain check for
        // emptiness would take as filled.
        f.add(QStringLiteral("FAALIYETRAPOREK"),
              {{"DOSYAID", dosyaId}, {"ISEMRINUMARASI", "  "}, {"DAMPINGFIRMAID", damping},
               {"TASIYICIFIRMAID", carrier}, {"ARACSAYISI", 2}, {"GECITHTANIMLAMA", "GEÇİCİ"}});
        // WSKULLANICI equals the file's TESCILEGIDENBILGEKODU, WS01. That shared code is what
        // links this user to the file.
        f.add(QStringLiteral("KULLANICI"), {{"LOGONADI", "ws"}, {"WSKULLANICI", "WS01"}, {"EDITAMADI", "AHMET YILMAZ"},
                                            {"KARNENO", "K-77"}});
        // The total of 999 differs on purpose from the 1000 in the answer's
        // TEMINATABAGLANACAKTOPLAMVERGITUTARI, so a test can tell which row a value came from.
        f.add(QStringLiteral("TEMINAT"),
              {{"DOSYAID", dosyaId}, {"TEMINATTURUKODU", "GTR1"}, {"NAKDITEMINATTUTARI", 10},
               {"TOPLAMTEMINATTUTARI", 999}, {"TEMINATDEGERYUZDESI", 50}, {"ORAN", 20}});
        const int summary = f.add(QStringLiteral("OZETBEYAN"),
                                  {{"DOSYAID", dosyaId}, {"OZETBEYANNO", "24341300OB000001"},
                                   {"OZETBEYANTARIHI", Registered.addDays(-2)}, {"TASIMASENEDINO", "CMR-1"},
                                   {"TASIMASENEDITEKLICOKLU", 0}});
        // Hangs on the summary declaration's id, not on the file's. The fraction in 12.9 separates
        // truncating, which gives 12, from rounding, which gives 13.
        f.add(QStringLiteral("TASIMASENEDISATIRLARI"), {{"OZETBEYANID", summary}, {"AMBARKODU", "AMB1"}, {"SATIRNO", 1},
                                                        {"ACMAMIKTARI", 12.9}, {"TSTUMUBIRKISMI", "3"}});
        f.add(QStringLiteral("YURTDISITUTARDETAY"),
              {{"DOSYAID", dosyaId}, {"KOMISYONLAR", 10}, {"YURTDISIDETAYDIGER", 0}, {"GOZETIMTUTARI", 5}});
        f.add(QStringLiteral("YURTICITUTARDETAY"), {{"DOSYAID", dosyaId}, {"ARDIYE", 150.5}, {"KKDF", 0}});
        // The id is kept because the answer's items below hang on it. The CIF total is 10000 *
        // 30.5 = 305000, the figure that FeeFixture repeats on its invoice.
        answerId = f.add(QStringLiteral("DOSYACEVAP"),
                         {{"DOSYAID", dosyaId}, {"CEVAPTURU", 2}, {"ONAYLI", 1}, {"FATURANINDOVIZSATISI", 30.5},
                          {"TOPLAMCIFDEGERITUTARI", 305000}, {"TOPLAMGUMRUKVERGISIMATRAHITUTARI", 300000},
                          {"TEMINATABAGLANACAKTOPLAMVERGITUTARI", 1000}, {"TOPLAMKDVMATRAHITUTARI", 360000}});

        // Item 1: surveillance of 100 in the invoice currency, priced by the
        // answer's rate 30.5 (3050 TL); VAT 20 % and customs duty 18 %.
        const int i1 = item(1, {{"IMALATCIID", shipper}, {"MAHRECEIADE", "0"}});
        f.add(QStringLiteral("KALEMYURTDISITUTARDETAY"),
              {{"KALEMID", i1}, {"GOZETIMTUTARI", 100}, {"KOMISYONLAR", 20}, {"KALEMKAYITBELGEFARKI", 0}});
        // Base and amount stay 0, so any tax amount for this item has to come from the rates and
        // the surveillance sum.
        tax(i1, "40", 20, 0, "C", 0, "KDV");
        tax(i1, "10", 18, 0, "C", 0, "GÜMRÜK VERGİSİ");
        f.add(QStringLiteral("BELGELER"), {{"KALEMID", i1}, {"BELGEKODU", "0301"}, {"BELGEADI", "MENŞE ŞAHADETNAMESİ"},
                                           {"VARLIGI", "V"}, {"REFERANSI", "EUR1-55"}, {"TAMAMLAMATARIHI", Registered}});
        f.add(QStringLiteral("TCGBACMA"), {{"KALEMID", i1}, {"ACILACAKBEYANNAMENUMARASI", "23341300AN000009"},
                                           {"ACILACAKKALEMSIRANO", 4}, {"ACMAMIKTARI", 2.5}});
        f.add(QStringLiteral("KONTEYNER"), {{"KALEMID", i1}, {"KONTEYNERNO", "MSCU1234567"}, {"ULKEKODU", "400"}});

        // Item 2: surveillance of 1000 lira (not the invoice currency):
        // VAT 200 and, on the customs duty 180, VAT 36.
        const int i2 = item(2, {{"YURTDISIHARCAMALARDK", "TRY"}, {"MAHRECEIADE", "1"}});
        // The amount counts as lira because this item overrides YURTDISIHARCAMALARDK with TRY;
        // items 1 and 3 keep the default USD.
        f.add(QStringLiteral("KALEMYURTDISITUTARDETAY"), {{"KALEMID", i2}, {"GOZETIMTUTARI", 1000}});
        tax(i2, "40", 20, 0, "C", 0, "KDV");
        tax(i2, "10", 18, 0, "C", 0, "GÜMRÜK VERGİSİ");
        f.add(QStringLiteral("KALEMODEMESEKLI"), {{"KALEMID", i2}, {"ODEMESEKLIKODU", "2"}});

        // Item 3: a vehicle with declared taxes "20" and "39" and a banderole.
        const int i3 = item(3, {{"TICARITANIMIMUHTEVIYAT", "OTOMOBİL"}});
        tax(i3, "40", 20);
        tax(i3, "60", 10);
        // Taxes 20 and 39 are given as amounts with a rate of 0, the reverse of the two rows
        // above. The answer below has no counterpart for them.
        tax(i3, "20", 0, 500);
        tax(i3, "39", 0, 200);
        // The colour is 35 characters long, so a cut to a shorter field length shows in the
        // output. Engine size and model year are stored as text.
        f.add(QStringLiteral("MARKA"), {{"KALEMID", i3}, {"MARKA_TURU", "1"}, {"MARKA_ADI", "MARKA"},
                                        {"REFERANS_NO", "VIN123"}, {"MODEL_YILI", "2024"}, {"MOTOR_HACMI", "1.598"},
                                        {"SILINDIR_ADEDI", "4"}, {"RENK", "METALİK GRİ GÜMÜŞ ÇOK UZUN RENK ADI"}});
        f.add(QStringLiteral("KALEMYURTICITUTARDETAY"),
              {{"KALEMID", i3}, {"KKDF", 12.5}, {"ARDIYE", 40}, {"YURTICIDETAYDIGER", 7}});

        // The accepted answer's items with their assessed taxes and messages.
        for (int n = 1; n <= 3; ++n) {
            // An answer item carries no KALEMLER id; it matches a declared item only by
            // KALEMSIRANO within the answer.
            const int row = f.add(QStringLiteral("KALEMCEVAP"), {{"DOSYACEVAPID", answerId}, {"KALEMSIRANO", n}});
            // Amounts agree with rate and base: 20 % of 1000 * n is 200 * n, so item 3 has 600 on
            // 3000. Likewise 18 % of 500 is 90, and 10 % of 150 is 15.
            assessed(row, "40", 20, 1000 * n, 200 * n);
            assessed(row, "10", 18, 500, 90);
            if (n == 3)
                assessed(row, "60", 10, 150, 15);
            if (n == 1) {
                // The messages hang on the answer's item, while the reply to the question and the
                // supplementary values below hang on the declared item i1. The question and its
                // reply meet through the code S1.
                f.add(QStringLiteral("KALEMTARIFEMESAJLARI"),
                      {{"KALEMCEVAPID", row}, {"TIPI", "Q"}, {"KOD", "S1"}, {"MESAJ", "SORU?"}});
                f.add(QStringLiteral("KALEMTARIFEMESAJLARI"),
                      {{"KALEMCEVAPID", row}, {"TIPI", "A"}, {"KOD", "W1"}, {"MESAJ", "UYARI"}});
                f.add(QStringLiteral("KALEMTARIFEMESAJLARI"),
                      {{"KALEMCEVAPID", row}, {"TIPI", "E"}, {"KOD", "U1"}, {"MESAJ", "KULLANIM T01 ORANI"}});
                f.add(QStringLiteral("TARIFESORUSU"), {{"KALEMID", i1}, {"TARIFESORUSUKODU", "S1"}, {"CEVAP", "1"}});
                // The message text names T01, whose value is %8. T00 with %5 is stored first, so a
                // lookup that takes the first row instead of the named code gives a visibly wrong
                // rate.
                f.add(QStringLiteral("TAMAMLAYICIBILGILER"), {{"KALEMID", i1}, {"TAMAMLAYICIBILGIKODU", "T00"},
                                                              {"TAMAMLAYICIBILGININDEGERI", "%5"}});
                f.add(QStringLiteral("TAMAMLAYICIBILGILER"), {{"KALEMID", i1}, {"TAMAMLAYICIBILGIKODU", "T01"},
                                                              {"TAMAMLAYICIBILGININDEGERI", "%8"}});
            }
        }

        // The customs-value form of items 1 and 2.
        const int value = f.add(QStringLiteral("GUMRUKKIYMETLER"),
                                {{"DOSYAID", dosyaId}, {"FATURATARIHSAYISI", "05.03.2024/F-1"}, {"MUNASEBET", ""},
                                 {"EMSAL", "H"}, {"KISITLAMALAR", "E"}, {"EDIM", ""}, {"ROYALTI", "X"},
                                 {"SEHIRYER", "İSTANBUL"}});
        f.add(QStringLiteral("KIYMETKALEMLER"),
              {{"GUMRUKKIYMETID", value}, {"KIYMETKALEMNO", 2}, {"KALEMID", i2}, {"TELLALIYE", 5},
               {"GIRISSONRASINAKLIYE", 3}, {"DIGERODEMELER", 1.5}});
        f.add(QStringLiteral("KIYMETKALEMLER"),
              {{"GUMRUKKIYMETID", value}, {"KIYMETKALEMNO", 1}, {"KALEMID", i1}, {"DOLAYLIODEME", 10},
               {"TELLALIYE", 2.25}});

        preDeclarationId = f.add(QStringLiteral("VLQ_PreDeclaration"), {{"TovanDosyaID", dosyaId}});
        const int invoiceLine = f.add(QStringLiteral("VLQ_InvoiceLine"), {{"businessUnitCodeReceived", "BU7"}});
        // The first line has InvoiceLineID 0 and leads to no invoice line. The business unit BU7
        // can be reached only through the second one.
        f.add(QStringLiteral("VLQ_PreDeclarationLine"), {{"PreDeclarationID", preDeclarationId}, {"InvoiceLineID", 0}});
        f.add(QStringLiteral("VLQ_PreDeclarationLine"),
              {{"PreDeclarationID", preDeclarationId}, {"InvoiceLineID", invoiceLine}});
    }

    // Reads the rows into a new source on each call, so add test rows before calling it. When the
    // read doesn't end in the state Read, the result is a default-constructed value, not an
    // exception.
    declpkg::BuiltDeclaration build(const QString &processType = QStringLiteral("DC"))
    {
        declsource::DeclarationSource source;
        if (declsource::readDeclarationSource(dosyaId, preDeclarationId, source) != declsource::SourceState::Read)
            return {};
        declpkg::DeclarationContext context;
        context.processType = processType;
        context.plant = QStringLiteral("P100");
        // A fixed id keeps the text the same from run to run. FeeFixture uses another one, so the
        // two kinds of package can't be confused.
        context.requestId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        context.cb = CbKoduGetir();
        return declpkg::buildDeclaration(source, context);
    }
};


// The broker's invoice and receipt of the fixture's declaration.
struct FeeFixture : DeclarationFixture {
    int faturaId = 0;
    int dekontId = 0;

    // Passes three earlier files, the middle one with a null TESCILNO. It separates counting all
    // earlier files from counting those that have a registration number.
    FeeFixture() : DeclarationFixture({QStringLiteral("A1"), QString(), QStringLiteral("A2")})
    {
        // The totals agree: 18 % of 1000 is 180, together 1180. The map is completed by the loop
        // below and inserted only after it.
        QVariantMap invoice{{"FTFATURASERI", "ABC"}, {"FTFATURANO", 57}, {"FTFATURATARIHI", Registered.addDays(1)},
                            {"EFATURATYPE", 1}, {"FTLIRATURU", 1}, {"FTCIFKIYMETI", 305000},
                            {"FTTESCILTARIHI", Registered}, {"FTTOPLAMTUTAR", 1180}, {"FTONTOPLAMTUTAR", 1000},
                            {"FTKDVTUTARI", 180}, {"FTKDV", 18}, {"FTKONTEYNERSAYISI", 2}, {"FTACIKLAMA", "HİZMET"}};
        // ÖZ-1 appears at positions 1 and 3, with the values 100 and 300. Grouped by type they
        // make 400; listed singly they stay two lines.
        const char *types[] = {"ÖZ-1", "ÖZ-4.2", "ÖZ-1", "G20", "İTH-11"};
        // Fills the numbered columns, for n = 2 FTSERBEST2KODU, FTSERBEST2STR and FTSERBEST2DEGER
        // with the value 200. The five values sum to 1500 and are independent of the net total of
        // 1000.
        for (int n = 1; n <= 5; ++n) {
            invoice.insert(QStringLiteral("FTSERBEST%1KODU").arg(n), QString::fromUtf8(types[n - 1]));
            invoice.insert(QStringLiteral("FTSERBEST%1STR").arg(n), QStringLiteral("HİZMET %1").arg(n));
            invoice.insert(QStringLiteral("FTSERBEST%1DEGER").arg(n), 100 * n);
        }
        faturaId = f.add(QStringLiteral("FTFATURA"), invoice);
        dekontId = f.add(QStringLiteral("FTDEKONT"), {{"FTDSIRANO", 88}, {"FTDTARIH", Registered.addDays(2)},
                                                      {"FTDACIKLAMA", "MASRAF"}, {"FTDLIRATURU", 1}});
        // Captures by reference and uses dekontId, so the receipt has to be inserted first.
        auto line = [&](const char *doc, double amount, const char *type, const char *vendor) {
            f.add(QStringLiteral("FTDEKONTDETAIL"),
                  {{"FTDEKONTID", dekontId}, {"FTBELGEADI", QString::fromUtf8(doc)}, {"FTTUTAR", amount},
                   {"MASRAFTURU", QString::fromUtf8(type)}, {"MASRAFTEDARIKCIKODU", QString::fromUtf8(vendor)},
                   {"FTBELGEKODU", "B-1"}, {"FTBELGETARIHI", Registered}, {"ODENMIS", 1}});
        };
        line("ARDİYE", 100, "ARD", "123");
        // Lower case and a trailing space make this line match a VAT total only after normalising.
        // Its 80 is 20 % of the other two lines, 100 + 300. Type and vendor are empty.
        line("toplam kdv ", 80, "", "");
        line("LİMAN", 300, "LMN", "");
        // The receipt line names vendor 123, while KOD1 holds it filled with zeros to ten digits.
        // The two match only when the code is padded or compared as a number.
        f.add(QStringLiteral("FTMASRAFFIRMA"), {{"KOD1", "0000000123"}, {"ADI", "ANTREPO A.Ş."},
                                                {"VERGIDAIRESI", "KADIKÖY"}, {"VERGINO", "5555"}});
        f.add(QStringLiteral("VLQ_MASRAFTIPLERI"), {{"KODU", "ARD"}, {"ADI", "ARDİYE"}});
        f.add(QStringLiteral("NAVLUN"), {{"DOSYAID", dosyaId}, {"NAVLUNNO", "NV-1"}, {"NAVLUNTARIHI", Registered}});
        // A later registered import of the consignee does not count.
        f.add(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2024}, {"BEYANTURU", "IM"},
                                            {"ALICIADRESID", f.db().scalar(QStringLiteral("SELECT ALICIADRESID FROM "
                                                                                           "DOSYALAR WHERE DOSYAID = %1")
                                                                                .arg(dosyaId))},
                                            {"TESCILNO", "A9"}});
    }

    // Hides the base class's build(); for the declaration package call
    // DeclarationFixture::build(). The caller picks the documents through links, so the same rows
    // serve tests with different combinations.
    feepkg::BuiltFee build(const feepkg::FeeLinks &links)
    {
        feepkg::FeeSource source;
        feepkg::readFeeSource(links, source);
        feepkg::FeeContext context;
        context.requestId = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
        context.cb = CbKoduGetir();
        context.plant = QStringLiteral("P100");
        context.operationGroup = QStringLiteral("OG1");
        context.businessCode = QStringLiteral("BU7");
        context.vendorNo = QStringLiteral("12345678");
        return feepkg::buildBrokerFee(source, context);
    }
};

