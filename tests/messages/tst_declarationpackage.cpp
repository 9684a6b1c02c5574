// The declaration and broker-fee packages built from a fixture declaration
// file: three items with taxes, documents, packages, a vehicle and a
// customs-value form; the worked values of the non-deductible VAT, the
// broker's invoice number forms and the receipt's VAT shares; the findings of
// missing and zero rates and of texts that are no numbers; the cancel
// variant; and the statements, which do not grow with the items.

#include "core/datamodule.h"
#include "core/settings.h"
#include "messages/brokerfeepackage.h"
#include "messages/declarationbuilder.h"
#include "services/soap/istekxml.h"
#include "tests/support/fixture_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

const QDateTime Registered(QDate(2024, 3, 5), QTime(10, 30));

QDir goldenDir()
{
    QFileInfo source(QString::fromUtf8(__FILE__));
    if (source.isRelative())
        source = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")), source.filePath());
    return QDir(source.dir().filePath(QStringLiteral("golden")));
}

// The text of the element at a path such as "head/item[1]/calc/Ndeductiblevat"
// (0-based positions among the elements of that name); "<none>" when absent.
QString at(const QDomElement &root, const QString &path)
{
    QDomElement e = root;
    for (const QString &step : path.split(u'/')) {
        QString name = step;
        int index = 0;
        if (const qsizetype open = step.indexOf(u'['); open > 0) {
            name = step.left(open);
            index = step.mid(open + 1, step.size() - open - 2).toInt();
        }
        QDomElement child = e.firstChildElement(name);
        for (int i = 0; i < index && !child.isNull(); ++i)
            child = child.nextSiblingElement(name);
        if (child.isNull())
            return QStringLiteral("<none>");
        e = child;
    }
    return e.text();
}

int countOf(const QDomElement &parent, const QString &name)
{
    int n = 0;
    for (QDomElement c = parent.firstChildElement(name); !c.isNull(); c = c.nextSiblingElement(name))
        ++n;
    return n;
}

QDomElement parse(const QString &text)
{
    static QDomDocument doc; // kept for the returned element
    doc = QDomDocument();
    doc.setContent(text);
    return doc.documentElement();
}

QStringList texts(const TMessageError_Array_Tipi &findings)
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
    RecordsFixture f;
    int dosyaId = 0;
    int preDeclarationId = 0;
    QList<int> items;
    int answerId = 0;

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
    void rates(const QDate &day, double usdSell = 30.5, double eurSell = 33.25)
    {
        f.add(QStringLiteral("KURLAR"), {{"KURTARIHI", QDateTime(day, QTime(0, 0))}, {"ALIS01", 30.1},
                                         {"SATIS01", usdSell}, {"ALIS12", 32.9}, {"SATIS12", eurSell}});
    }
    int item(int no, const QVariantMap &more = {})
    {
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
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        const int id = f.add(QStringLiteral("KALEMLER"), v);
        items << id;
        return id;
    }
    void tax(int kalemId, const char *code, double rate, double amount = 0, const char *tipi = "C",
             double base = 0, const char *desc = "VERGİ")
    {
        f.add(QStringLiteral("KALEMGIDENVERGILER"), {{"KALEMID", kalemId}, {"VERGIKODU", QString::fromLatin1(code)},
                                                     {"ORAN", rate}, {"MIKTAR", amount}, {"TIPI", QString::fromLatin1(tipi)},
                                                     {"VERGIMATRAHI", base}, {"ACIKLAMA", QString::fromUtf8(desc)}});
    }
    void assessed(int answerRow, const char *code, double rate, double base, double amount, const char *tipi = "C")
    {
        f.add(QStringLiteral("KALEMVERGILER"),
              {{"KALEMCEVAPID", answerRow}, {"VERGIKODU", QString::fromLatin1(code)},
               {"TANIMI", QString(QStringLiteral("TAHAKKUK ") + QString::fromLatin1(code))}, {"VERGININORANI", rate},
               {"VERGIMATRAHI", base}, {"TUTARI", amount}, {"TIPI", QString::fromLatin1(tipi)}});
    }

    // earlierFiles: TESCILNO of files of the same consignee, kind and year made before this one.
    explicit DeclarationFixture(const QStringList &earlierFiles = {})
    {
        DM1->FirmaKey = QStringLiteral("HARVANE");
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
        for (const QString &no : earlierFiles)
            f.add(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2024}, {"BEYANTURU", "IM"}, {"ALICIADRESID", consignee},
                                                {"TESCILNO", no}});
        const int declarant = address("BEYAN SAHİBİ LTD.", "2222222222");
        const int damping = address("DAMPİNG FİRMASI", "");
        const int carrier = address("TAŞIYICI NAKLİYAT", "3333333333");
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
        f.add(QStringLiteral("BEYANNAME1"),
              {{"DOSYAID", dosyaId}, {"BEYAN1", "IM"}, {"BEYAN2", "A"}, {"BEYAN3", "3"}, {"DOVIZKURU", 30.123456},
               {"BELGELER1", "FATURA "}, {"BELGELER2", "CMR  "}, {"EDIKULLANICIADI", "OPERATÖR"},
               {"TESLIMSEKLI", "CIF"}, {"TESLIMYERI", "İSTANBUL"}, {"BEYANYERITESCILTARIHI", "İSTANBUL 05.03.2024"}});
        f.add(QStringLiteral("FAALIYETRAPOREK"),
              {{"DOSYAID", dosyaId}, {"ISEMRINUMARASI", "  "}, {"DAMPINGFIRMAID", damping},
               {"TASIYICIFIRMAID", carrier}, {"ARACSAYISI", 2}, {"GECITHTANIMLAMA", "GEÇİCİ"}});
        f.add(QStringLiteral("KULLANICI"), {{"LOGONADI", "ws"}, {"WSKULLANICI", "WS01"}, {"EDITAMADI", "AHMET YILMAZ"},
                                            {"KARNENO", "K-77"}});
        f.add(QStringLiteral("TEMINAT"),
              {{"DOSYAID", dosyaId}, {"TEMINATTURUKODU", "GTR1"}, {"NAKDITEMINATTUTARI", 10},
               {"TOPLAMTEMINATTUTARI", 999}, {"TEMINATDEGERYUZDESI", 50}, {"ORAN", 20}});
        const int summary = f.add(QStringLiteral("OZETBEYAN"),
                                  {{"DOSYAID", dosyaId}, {"OZETBEYANNO", "24341300OB000001"},
                                   {"OZETBEYANTARIHI", Registered.addDays(-2)}, {"TASIMASENEDINO", "CMR-1"},
                                   {"TASIMASENEDITEKLICOKLU", 0}});
        f.add(QStringLiteral("TASIMASENEDISATIRLARI"), {{"OZETBEYANID", summary}, {"AMBARKODU", "AMB1"}, {"SATIRNO", 1},
                                                        {"ACMAMIKTARI", 12.9}, {"TSTUMUBIRKISMI", "3"}});
        f.add(QStringLiteral("YURTDISITUTARDETAY"),
              {{"DOSYAID", dosyaId}, {"KOMISYONLAR", 10}, {"YURTDISIDETAYDIGER", 0}, {"GOZETIMTUTARI", 5}});
        f.add(QStringLiteral("YURTICITUTARDETAY"), {{"DOSYAID", dosyaId}, {"ARDIYE", 150.5}, {"KKDF", 0}});
        answerId = f.add(QStringLiteral("DOSYACEVAP"),
                         {{"DOSYAID", dosyaId}, {"CEVAPTURU", 2}, {"ONAYLI", 1}, {"FATURANINDOVIZSATISI", 30.5},
                          {"TOPLAMCIFDEGERITUTARI", 305000}, {"TOPLAMGUMRUKVERGISIMATRAHITUTARI", 300000},
                          {"TEMINATABAGLANACAKTOPLAMVERGITUTARI", 1000}, {"TOPLAMKDVMATRAHITUTARI", 360000}});

        // Item 1: surveillance of 100 in the invoice currency, priced by the
        // answer's rate 30.5 (3050 TL); VAT 20 % and customs duty 18 %.
        const int i1 = item(1, {{"IMALATCIID", shipper}, {"MAHRECEIADE", "0"}});
        f.add(QStringLiteral("KALEMYURTDISITUTARDETAY"),
              {{"KALEMID", i1}, {"GOZETIMTUTARI", 100}, {"KOMISYONLAR", 20}, {"KALEMKAYITBELGEFARKI", 0}});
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
        f.add(QStringLiteral("KALEMYURTDISITUTARDETAY"), {{"KALEMID", i2}, {"GOZETIMTUTARI", 1000}});
        tax(i2, "40", 20, 0, "C", 0, "KDV");
        tax(i2, "10", 18, 0, "C", 0, "GÜMRÜK VERGİSİ");
        f.add(QStringLiteral("KALEMODEMESEKLI"), {{"KALEMID", i2}, {"ODEMESEKLIKODU", "2"}});

        // Item 3: a vehicle with declared taxes "20" and "39" and a banderole.
        const int i3 = item(3, {{"TICARITANIMIMUHTEVIYAT", "OTOMOBİL"}});
        tax(i3, "40", 20);
        tax(i3, "60", 10);
        tax(i3, "20", 0, 500);
        tax(i3, "39", 0, 200);
        f.add(QStringLiteral("MARKA"), {{"KALEMID", i3}, {"MARKA_TURU", "1"}, {"MARKA_ADI", "MARKA"},
                                        {"REFERANS_NO", "VIN123"}, {"MODEL_YILI", "2024"}, {"MOTOR_HACMI", "1.598"},
                                        {"SILINDIR_ADEDI", "4"}, {"RENK", "METALİK GRİ GÜMÜŞ ÇOK UZUN RENK ADI"}});
        f.add(QStringLiteral("KALEMYURTICITUTARDETAY"),
              {{"KALEMID", i3}, {"KKDF", 12.5}, {"ARDIYE", 40}, {"YURTICIDETAYDIGER", 7}});

        // The accepted answer's items with their assessed taxes and messages.
        for (int n = 1; n <= 3; ++n) {
            const int row = f.add(QStringLiteral("KALEMCEVAP"), {{"DOSYACEVAPID", answerId}, {"KALEMSIRANO", n}});
            assessed(row, "40", 20, 1000 * n, 200 * n);
            assessed(row, "10", 18, 500, 90);
            if (n == 3)
                assessed(row, "60", 10, 150, 15);
            if (n == 1) {
                f.add(QStringLiteral("KALEMTARIFEMESAJLARI"),
                      {{"KALEMCEVAPID", row}, {"TIPI", "Q"}, {"KOD", "S1"}, {"MESAJ", "SORU?"}});
                f.add(QStringLiteral("KALEMTARIFEMESAJLARI"),
                      {{"KALEMCEVAPID", row}, {"TIPI", "A"}, {"KOD", "W1"}, {"MESAJ", "UYARI"}});
                f.add(QStringLiteral("KALEMTARIFEMESAJLARI"),
                      {{"KALEMCEVAPID", row}, {"TIPI", "E"}, {"KOD", "U1"}, {"MESAJ", "KULLANIM T01 ORANI"}});
                f.add(QStringLiteral("TARIFESORUSU"), {{"KALEMID", i1}, {"TARIFESORUSUKODU", "S1"}, {"CEVAP", "1"}});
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
        f.add(QStringLiteral("VLQ_PreDeclarationLine"), {{"PreDeclarationID", preDeclarationId}, {"InvoiceLineID", 0}});
        f.add(QStringLiteral("VLQ_PreDeclarationLine"),
              {{"PreDeclarationID", preDeclarationId}, {"InvoiceLineID", invoiceLine}});
    }

    declpkg::BuiltDeclaration build(const QString &processType = QStringLiteral("DC"))
    {
        declsource::DeclarationSource source;
        if (declsource::readDeclarationSource(dosyaId, preDeclarationId, source) != declsource::SourceState::Read)
            return {};
        declpkg::DeclarationContext context;
        context.processType = processType;
        context.plant = QStringLiteral("P100");
        context.requestId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        context.cb = CbKoduGetir();
        return declpkg::buildDeclaration(source, context);
    }
};

} // namespace

class TestDeclarationPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builtEndToEnd();
    void workedValues();
    void cancelDiffersOnlyInProcessType();
    void withoutAcceptedAnswer();
    void missingFileAndForm();
    void findings_data();
    void findings();
    void statementsDoNotGrowWithItems();
    void brokerFeeEndToEnd();
    void brokerFeeWithoutLinkedFile();
};

void TestDeclarationPackage::builtEndToEnd()
{
    DeclarationFixture x;
    const declpkg::BuiltDeclaration built = x.build();
    QVERIFY(built.request);
    QVERIFY2(built.findings.isEmpty(), qPrintable(texts(built.findings).join(u'\n')));
    const QString text = IstekXmlOlustur(*built.request, decl::DeclarationTextRoot);

    const QString path = goldenDir().filePath(QStringLiteral("decl_package.xml"));
    if (qEnvironmentVariableIsSet("VALDREST_UPDATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8() + '\n');
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(text, QString::fromUtf8(in.readAll()).trimmed());

    // It reads back and writes the same text.
    QDomDocument doc;
    QVERIFY(doc.setContent(text, true));
    decl::TirelDeclWS again;
    soap::readFields(again, doc.documentElement());
    QCOMPARE(IstekXmlOlustur(again, decl::DeclarationTextRoot), text);
}

void TestDeclarationPackage::workedValues()
{
    DeclarationFixture x;
    const declpkg::BuiltDeclaration built = x.build();
    const QDomElement r = parse(IstekXmlOlustur(*built.request, decl::DeclarationTextRoot));
    QCOMPARE(at(r, "actionCode"), QStringLiteral("DECL"));
    QCOMPARE(at(r, "processType"), QStringLiteral("DC"));
    QCOMPARE(at(r, "cb"), QStringLiteral("ZXQ"));
    // An activity report with a blank job order of an import.
    QCOMPARE(at(r, "head/jobOrderNr"), QStringLiteral("ISEMRIYOK"));
    QCOMPARE(at(r, "head/dampingCompCode"), QStringLiteral("x"));
    QCOMPARE(at(r, "head/businessCode"), QStringLiteral("BU7"));
    QCOMPARE(at(r, "head/exchangeRate"), QStringLiteral("30.1235"));
    QCOMPARE(at(r, "head/addDefinition"), QStringLiteral("FATURA CMR"));
    QCOMPARE(at(r, "head/supplier/addrStreet"), QStringLiteral("ÇARŞI CAD. NO:1"));
    // The guarantee of an accepted answer: 1000 × 50 / 100 × 20 / 100.
    QCOMPARE(at(r, "head/bonds/totalDepositAmount"), QStringLiteral("100"));
    QCOMPARE(at(r, "head/repr/repCBName"), QStringLiteral("AHMET YILMAZ"));
    QCOMPARE(at(r, "head/prevDecl/partial"), QStringLiteral("X"));
    QCOMPARE(at(r, "head/prevDecl/packageCount"), QStringLiteral("12"));
    // The totals come from the accepted answer: 305000 TL at 30.50 is 10000 USD.
    QCOMPARE(at(r, "head/calc/ciFValueTL"), QStringLiteral("305000"));
    QCOMPARE(at(r, "head/calc/basisForCustTaxUSD"), QStringLiteral("10000"));
    QCOMPARE(at(r, "head/calc/taxPaymentDesc"), QStringLiteral("gümkart"));
    QCOMPARE(at(r, "head/calc/overseasExp[1]/expCode"), QStringLiteral("005"));
    QCOMPARE(at(r, "head/calc/overseasExp[1]/expAmountTL"), QStringLiteral("152.5"));
    // Item 2 is re-exported: the transit flag follows.
    QCOMPARE(at(r, "head/transit/btoFlag"), QStringLiteral("X"));

    // The non-deductible VAT: item 1 on 100 × 30.5 = 3050 TL (610 + 109.80),
    // item 2 on 1000 TL (200 + 36), item 3 on its taxes "20" and "39"
    // (100 + 10 + 40 + 4).
    QCOMPARE(at(r, "head/item[0]/calc/Ndeductiblevat"), QStringLiteral("719.8"));
    QCOMPARE(at(r, "head/item[1]/calc/Ndeductiblevat"), QStringLiteral("236"));
    QCOMPARE(at(r, "head/item[2]/calc/Ndeductiblevat"), QStringLiteral("154"));

    // The assessed taxes of the answer, totalled by code, rate and payment type.
    const QDomElement calc = r.firstChildElement("head").firstChildElement("calc");
    QCOMPARE(countOf(calc, "duty"), 3);
    QCOMPARE(at(r, "head/calc/duty[0]/dutyBase"), QStringLiteral("6000"));
    QCOMPARE(at(r, "head/calc/duty[0]/dutyValue"), QStringLiteral("1200"));
    QCOMPARE(at(r, "head/calc/duty[1]/dutyValue"), QStringLiteral("270"));
    QCOMPARE(at(r, "head/item[2]/calc/banderole"), QStringLiteral("150"));
    QCOMPARE(at(r, "head/item[0]/calc/banderole"), QString());

    // Item 1's messages, question answered, documents and complementary information.
    QCOMPARE(at(r, "head/item[0]/edi[0]/answer"), QStringLiteral("Evet"));
    QCOMPARE(at(r, "head/item[0]/edi[1]/typeDesc"), QStringLiteral("Warning"));
    QCOMPARE(at(r, "head/item[0]/edi[2]/answer"), QStringLiteral("Var"));
    QCOMPARE(at(r, "head/item[0]/complInfo/taxCodeGr1"), QStringLiteral("T01"));
    QCOMPARE(at(r, "head/item[0]/container/contCtryDesc"), QStringLiteral("AMERİKA BİRLEŞİK DEVLETLERİ"));
    QCOMPARE(at(r, "head/item[2]/edi"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "head/item[2]/engineCapacity"), QStringLiteral("1598"));
    QCOMPARE(at(r, "head/item[2]/color"), QStringLiteral("METALİK GRİ GÜMÜŞ ÇO"));
    QCOMPARE(at(r, "head/item[2]/packing/tradeDef"), QStringLiteral("OTOMOBİL YEDEK PARÇA"));
    QCOMPARE(at(r, "head/item[2]/calc/KKDF"), QStringLiteral("12,5"));

    // The customs-value form: items in KIYMETKALEMNO order, field24 adding
    // the deductions as the form's total does.
    QCOMPARE(at(r, "head/vdf/field7a"), QStringLiteral("VAR"));
    QCOMPARE(at(r, "head/vdf/field7b"), QStringLiteral("HAYIR"));
    QCOMPARE(at(r, "head/vdf/field7c"), QStringLiteral("HAYIR"));
    QCOMPARE(at(r, "head/vdf/field8a"), QStringLiteral("EVET"));
    QCOMPARE(at(r, "head/vdf/field8b"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "head/vdf/vdfItem[0]/declItemNo"), QStringLiteral("1"));
    QCOMPARE(at(r, "head/vdf/vdfItem[0]/field12"), QStringLiteral("91835.5")); // (3001 + 10) × 30.5
    QCOMPARE(at(r, "head/vdf/vdfItem[0]/field13a"), QStringLiteral("610")); // 20 USD commission
    QCOMPARE(at(r, "head/vdf/vdfItem[0]/field13b"), QStringLiteral("2,25"));
    QCOMPARE(at(r, "head/vdf/vdfItem[1]/field13a"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "head/vdf/vdfItem[1]/field23"), QStringLiteral("4.5"));
    QCOMPARE(at(r, "head/vdf/vdfItem[1]/field24"), QStringLiteral("91570.5")); // 91561 + 5 + 4.5
}

void TestDeclarationPackage::cancelDiffersOnlyInProcessType()
{
    DeclarationFixture x;
    const QString declaration = IstekXmlOlustur(*x.build(QStringLiteral("DC")).request, decl::DeclarationTextRoot);
    const QString cancel = IstekXmlOlustur(*x.build(QStringLiteral("DX")).request, decl::DeclarationTextRoot);
    QVERIFY(declaration != cancel);
    QString expected = declaration;
    expected.replace(QStringLiteral("<processType>DC</processType>"), QStringLiteral("<processType>DX</processType>"));
    QCOMPARE(cancel, expected);
}

void TestDeclarationPackage::withoutAcceptedAnswer()
{
    DeclarationFixture x;
    x.f.db().exec(QStringLiteral("DELETE FROM DOSYACEVAP"));
    const declpkg::BuiltDeclaration built = x.build();
    const QDomElement r = parse(IstekXmlOlustur(*built.request, decl::DeclarationTextRoot));
    // The declared taxes with their descriptions, totalled.
    QCOMPARE(at(r, "head/item[0]/duty[1]/dutyDescription"), QStringLiteral("GÜMRÜK VERGİSİ"));
    QCOMPARE(at(r, "head/item[0]/duty[0]/dutyPaymentType"), QStringLiteral("T"));
    QCOMPARE(at(r, "head/calc/custTaxBaseTL"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "head/calc/customsVATBaseTL"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "head/calc/totalInlandExpTL"), QStringLiteral("1200"));
    // The CIF of the file at the selling dollar rate: 292983 / 30.5.
    QCOMPARE(at(r, "head/calc/ciFValueTL"), QStringLiteral("292983"));
    QCOMPARE(at(r, "head/calc/basisForCustTaxUSD"), QStringLiteral("9606"));
    QCOMPARE(at(r, "head/bonds/totalDepositAmount"), QStringLiteral("999"));
    // Item 1's surveillance is now converted at the registration date: 100 × 30.5.
    QCOMPARE(at(r, "head/item[0]/calc/Ndeductiblevat"), QStringLiteral("719.8"));
    QCOMPARE(at(r, "head/item[0]/edi[0]/typeCode"), QStringLiteral("3"));
    QCOMPARE(at(r, "head/item[0]/complInfo"), QStringLiteral("<none>"));
}

void TestDeclarationPackage::missingFileAndForm()
{
    DeclarationFixture x;
    declsource::DeclarationSource none;
    QCOMPARE(declsource::readDeclarationSource(x.dosyaId + 100, x.preDeclarationId, none),
             declsource::SourceState::NoFile);
    x.f.db().exec(QStringLiteral("DELETE FROM BEYANNAME1"));
    declsource::DeclarationSource noForm;
    QCOMPARE(declsource::readDeclarationSource(x.dosyaId, x.preDeclarationId, noForm),
             declsource::SourceState::NoForm);
}

void TestDeclarationPackage::findings_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    const QString noDollar = QStringLiteral("UYARI: Dolar kuru bulunamadığından (tescil ya da referans tarihinin "
                                            "kuru) gümrük vergisi matrahının dolar karşılığı gönderilmeyecek.");
    QTest::newRow("no rates for the day")
        << "DELETE FROM KURLAR"
        << QStringList{"UYARI: 05.03.2024 tarihli döviz kurları bulunamadı; bu kurlarla çevrilecek tutarlar "
                       "gönderilmeyecek.",
                       noDollar}
        // The answer's CIF in dollars needs the day's rate; nothing is divided by a rate of 0.
        << "head/item[0]/calc/exchangeRateUSD" << "0";
    QTest::newRow("zero rate of the surveillance currency")
        << "UPDATE KALEMLER SET YURTDISIHARCAMALARDK = 'EUR' WHERE KALEMSIRANO = 2; UPDATE KURLAR SET SATIS12 = 0"
        << QStringList{"UYARI: EUR için 05.03.2024 tarihli kur sıfır. Döviz kuru hatalı yada girilmemiş! Lütfen "
                       "düzeltin..."}
        // The surveillance that cannot be priced counts 0: no VAT on a wrong amount.
        << "head/item[1]/calc/Ndeductiblevat" << "0";
    QTest::newRow("engine capacity that is no number")
        << "UPDATE MARKA SET MOTOR_HACMI = '1600 cc'"
        << QStringList{"UYARI: 3. kalemin motor hacmi bir sayı değil (\"1600 cc\"); motor hacmi gönderilmeyecek."}
        << "head/item[2]/engineCapacity" << "<none>";
    QTest::newRow("empty engine capacity is 0") << "UPDATE MARKA SET MOTOR_HACMI = ''" << QStringList{}
                                                << "head/item[2]/engineCapacity" << "0";
    QTest::newRow("cylinders that are no number")
        << "UPDATE MARKA SET SILINDIR_ADEDI = 'dört'"
        << QStringList{"UYARI: 3. kalemin silindir adedi bir tam sayı değil (\"dört\"); silindir adedi gönderilmeyecek."}
        << "head/item[2]/cylinder" << "<none>";
    QTest::newRow("a currency that is none")
        << "UPDATE KALEMLER SET YURTDISIHARCAMALARDK = 'XX' WHERE KALEMSIRANO = 2"
        << QStringList{"UYARI: \"XX\" geçerli bir döviz cinsi değil; bu dövizdeki tutarlar çevrilemedi."}
        << "head/item[1]/calc/valueCompl" << "<none>";
    QTest::newRow("no dollar rate without an answer")
        << "DELETE FROM DOSYACEVAP; UPDATE KURLAR SET SATIS01 = 0"
        << QStringList{noDollar, "UYARI: USD için 05.03.2024 tarihli kur sıfır. Döviz kuru hatalı yada girilmemiş! "
                                 "Lütfen düzeltin..."}
        << "head/calc/basisForCustTaxUSD" << "<none>";
    QTest::newRow("bonded warehouse file: surveillance at the import rates")
        << "UPDATE DOSYALAR SET BEYANTURU = 'AN'; DELETE FROM DOSYACEVAP" << QStringList{}
        << "head/item[0]/calc/Ndeductiblevat" << "719.8";
}

void TestDeclarationPackage::findings()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QFETCH(QString, path);
    QFETCH(QString, value);
    DeclarationFixture x;
    for (const QString &statement : change.split(u';'))
        x.f.db().exec(statement.trimmed());
    const declpkg::BuiltDeclaration built = x.build();
    QVERIFY(built.request);
    QCOMPARE(texts(built.findings), expected);
    QVERIFY(built.findings.mesajGonderilebilir);
    QCOMPARE(at(parse(IstekXmlOlustur(*built.request, decl::DeclarationTextRoot)), path), value);
}

void TestDeclarationPackage::statementsDoNotGrowWithItems()
{
    auto statements = [](int extraItems) {
        DeclarationFixture x;
        for (int n = 0; n < extraItems; ++n) {
            const int id = x.item(4 + n, {{"IMALATCIID", 0}});
            x.tax(id, "40", 20);
            x.f.add(QStringLiteral("BELGELER"), {{"KALEMID", id}, {"BELGEKODU", "0301"}, {"VARLIGI", "S"}});
        }
        const qint64 before = x.f.db().statementCount();
        const auto built = x.build();
        return std::pair(x.f.db().statementCount() - before, built.request->head->item.size());
    };
    const auto [three, items3] = statements(0);
    const auto [thirty, items30] = statements(27);
    QCOMPARE(items3, 3);
    QCOMPARE(items30, 30);
    QCOMPARE(thirty, three);
    QVERIFY2(three < 80, qPrintable(QString::number(three)));
}

namespace {

// The broker's invoice and receipt of the fixture's declaration.
struct FeeFixture : DeclarationFixture {
    int faturaId = 0;
    int dekontId = 0;

    FeeFixture() : DeclarationFixture({QStringLiteral("A1"), QString(), QStringLiteral("A2")})
    {
        QVariantMap invoice{{"FTFATURASERI", "ABC"}, {"FTFATURANO", 57}, {"FTFATURATARIHI", Registered.addDays(1)},
                            {"EFATURATYPE", 1}, {"FTLIRATURU", 1}, {"FTCIFKIYMETI", 305000},
                            {"FTTESCILTARIHI", Registered}, {"FTTOPLAMTUTAR", 1180}, {"FTONTOPLAMTUTAR", 1000},
                            {"FTKDVTUTARI", 180}, {"FTKDV", 18}, {"FTKONTEYNERSAYISI", 2}, {"FTACIKLAMA", "HİZMET"}};
        const char *types[] = {"ÖZ-1", "ÖZ-4.2", "ÖZ-1", "G20", "İTH-11"};
        for (int n = 1; n <= 5; ++n) {
            invoice.insert(QStringLiteral("FTSERBEST%1KODU").arg(n), QString::fromUtf8(types[n - 1]));
            invoice.insert(QStringLiteral("FTSERBEST%1STR").arg(n), QStringLiteral("HİZMET %1").arg(n));
            invoice.insert(QStringLiteral("FTSERBEST%1DEGER").arg(n), 100 * n);
        }
        faturaId = f.add(QStringLiteral("FTFATURA"), invoice);
        dekontId = f.add(QStringLiteral("FTDEKONT"), {{"FTDSIRANO", 88}, {"FTDTARIH", Registered.addDays(2)},
                                                      {"FTDACIKLAMA", "MASRAF"}, {"FTDLIRATURU", 1}});
        auto line = [&](const char *doc, double amount, const char *type, const char *vendor) {
            f.add(QStringLiteral("FTDEKONTDETAIL"),
                  {{"FTDEKONTID", dekontId}, {"FTBELGEADI", QString::fromUtf8(doc)}, {"FTTUTAR", amount},
                   {"MASRAFTURU", QString::fromUtf8(type)}, {"MASRAFTEDARIKCIKODU", QString::fromUtf8(vendor)},
                   {"FTBELGEKODU", "B-1"}, {"FTBELGETARIHI", Registered}, {"ODENMIS", 1}});
        };
        line("ARDİYE", 100, "ARD", "123");
        line("toplam kdv ", 80, "", "");
        line("LİMAN", 300, "LMN", "");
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

} // namespace

void TestDeclarationPackage::brokerFeeEndToEnd()
{
    FeeFixture x;
    const feepkg::BuiltFee built = x.build({x.preDeclarationId, x.dosyaId, x.faturaId, x.dekontId});
    QVERIFY2(built.findings.isEmpty(), qPrintable(texts(built.findings).join(u'\n')));
    const QString text = IstekXmlOlustur(*built.request, cbfee::BrokerFeeTextRoot);
    QVERIFY(text.startsWith(QStringLiteral("<TirelCBFeeCF>")));
    const QDomElement r = parse(text);
    QCOMPARE(at(r, "actionCode"), QStringLiteral("CBFEE"));
    QCOMPARE(at(r, "processType"), QStringLiteral("CF"));
    QCOMPARE(at(r, "documents/documentType"), QStringLiteral("Invoice"));
    QCOMPARE(at(r, "documents/declarationType"), QStringLiteral("IM"));
    // An e-invoice of series ABC, dated in 2024, number 57.
    QCOMPARE(at(r, "documents/vendorDocNo"), QStringLiteral("ABC2024000000057"));
    QCOMPARE(at(r, "documents/vendorDocCurr"), QStringLiteral("TRY"));
    QCOMPARE(at(r, "documents/basisCustomsTaxUSD"), QStringLiteral("10000"));
    QCOMPARE(at(r, "documents/exchangeRateUSD"), QStringLiteral("30.5"));
    // Lines 100 and 300 with a "TOPLAM KDV" line of 80: VAT shares 20 and 60.
    QCOMPARE(at(r, "documents/infLet[0]/vatAmount"), QStringLiteral("20"));
    QCOMPARE(at(r, "documents/infLet[0]/expAmountTL"), QStringLiteral("120"));
    QCOMPARE(at(r, "documents/infLet[1]/vatAmount"), QStringLiteral("60"));
    QCOMPARE(countOf(r.firstChildElement("documents"), "infLet"), 2);
    QCOMPARE(at(r, "documents/infLet[0]/expCompCode"), QStringLiteral("0000000123"));
    QCOMPARE(at(r, "documents/infLet[0]/expCompName"), QStringLiteral("ANTREPO A.Ş."));
    QCOMPARE(at(r, "documents/infLet[0]/expTypeDesc"), QStringLiteral("ARDİYE"));
    QCOMPARE(at(r, "documents/infLet[0]/paid"), QStringLiteral("X"));
    // The receipt's totals keep its VAT apart from the amounts without VAT.
    QCOMPARE(at(r, "documents/totAmountInfLet"), QStringLiteral("480"));
    QCOMPARE(at(r, "documents/totAmountInfLetwoVat"), QStringLiteral("400"));
    QCOMPARE(at(r, "documents/amountInfLetVat"), QStringLiteral("80"));
    QCOMPARE(at(r, "documents/infoLetterNo"), QStringLiteral("88"));
    QCOMPARE(at(r, "documents/cbExplanation"), QStringLiteral("FATURA: HİZMET - DEKONT : MASRAF"));
    // This file and the two registered before it.
    QCOMPARE(at(r, "documents/numberOfDecl"), QStringLiteral("3"));
    QCOMPARE(countOf(r.firstChildElement("documents"), "expense"), 5);
    QCOMPARE(at(r, "documents/declPrintOutFlag"), QStringLiteral("X"));
    QCOMPARE(at(r, "documents/calc/specialTrans"), QStringLiteral("OZ1,2;OZ4.1,1"));
    QCOMPARE(at(r, "documents/calc/engagement"), QStringLiteral("1"));
    QCOMPARE(at(r, "documents/transport/trnInvNo"), QStringLiteral("NV-1"));
    QCOMPARE(at(r, "documents/transport/trnNo"), QStringLiteral("REF-9"));
    QCOMPARE(at(r, "documents/insurance/insValueTL"), QStringLiteral("3050"));

    // A paper invoice: series-number.
    x.f.db().exec(QStringLiteral("UPDATE FTFATURA SET EFATURATYPE = 0"));
    const QDomElement paper = parse(IstekXmlOlustur(*x.build({x.preDeclarationId, x.dosyaId, x.faturaId, x.dekontId})
                                                         .request,
                                                     cbfee::BrokerFeeTextRoot));
    QCOMPARE(at(paper, "documents/vendorDocNo"), QStringLiteral("ABC-57"));
}

void TestDeclarationPackage::brokerFeeWithoutLinkedFile()
{
    FeeFixture x;
    const int line = x.f.db().scalar(QStringLiteral("SELECT MIN(PreDeclarationLineID) FROM VLQ_PreDeclarationLine")).toInt();
    x.f.add(QStringLiteral("VLQ_RegistrationInfo"),
            {{"PreDeclarationLineID", line}, {"registrationType", "SD"}, {"registrationNumber", "OB-1"}});
    x.f.add(QStringLiteral("VLQ_RegistrationInfo"),
            {{"PreDeclarationLineID", line}, {"registrationType", "TF"}, {"registrationNumber", "TF-9"},
             {"registrationDate", Registered}});
    const feepkg::BuiltFee built = x.build({x.preDeclarationId, 0, 0, 0});
    const QDomElement r = parse(IstekXmlOlustur(*built.request, cbfee::BrokerFeeTextRoot));
    // The kinds "AT", "TF" and "MI" go as "BR"; the document keeps "TF".
    QCOMPARE(at(r, "documents/declarationType"), QStringLiteral("BR"));
    QCOMPARE(at(r, "documents/documentType"), QStringLiteral("TF"));
    QCOMPARE(at(r, "documents/declarationNo"), QStringLiteral("TF-9"));
    // Neither invoice nor receipt: "TL", zero receipt totals, no vendor or info-letter data.
    QCOMPARE(at(r, "documents/vendorDocCurr"), QStringLiteral("TL"));
    QCOMPARE(at(r, "documents/vendorDocNo"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "documents/infoLetterNo"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "documents/infoLetterDate"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "documents/totAmountInfLet"), QStringLiteral("0"));
    QCOMPARE(at(r, "documents/numberOfDecl"), QStringLiteral("0"));
    QCOMPARE(at(r, "documents/cbExplanation"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "documents/insurance"), QStringLiteral("<none>"));
    QCOMPARE(at(r, "documents/vendorNo"), QStringLiteral("12345678"));
}

QTEST_GUILESS_MAIN(TestDeclarationPackage)
#include "tst_declarationpackage.moc"
