// Building and serialising the declaration package of a file with 999 items,
// each with five taxes and three documents, from the embedded database:
// the package's reader, builder and generic writer against the same reads run
// as bare statements and a raw QXmlStreamWriter writing the same elements
// from the rows. Prints both times, their ratio, the statements each ran and
// the elements each wrote.
//
//   bench_declaration [items]

#include "core/datamodule.h"
#include "messages/declarationbuilder.h"
#include "services/soap/istekxml.h"
#include "tests/support/fixture_records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const TaxCodes[] = {"40", "10", "59", "60", "93"};

void generate(RecordsFixture &f, int items, int &dosyaId, int &preDeclarationId)
{
    TransactionGuard tx(f.db());
    const QDateTime registered(QDate(2024, 3, 5), QTime(10, 30));
    for (const auto &[t, k, a] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"GUMRUKLER", "341300", "İSTANBUL GÜMRÜK MÜDÜRLÜĞÜ"},
             {"ULKELER", "400", "AMERİKA BİRLEŞİK DEVLETLERİ"},
             {"ULKELER", "DE", "ALMANYA"},
             {"ODEMESEKILLERI", "2", "MAL MUKABİLİ ÖDEME"},
             {"OLCUBIRIMLERI", "ADT", "ADET"},
             {"OLCUBIRIMLERI", "KG", "KİLOGRAM"},
             {"AMBALAJLAR", "PK", "PAKET"},
             {"GMRAMBALAJLAR", "PK", "PAKET"},
             {"SOZLESMETURLERI", "11", "KESİN ALIM"},
             {"TASIMAARACLARI", "30", "KAMYON"},
             {"TASIMASEKILLERI", "3", "KARAYOLU"},
             {"OZELLIKLER", "1", "BEDELLİ"},
             {"GIRISCIKISAMACLARI", "1", "SERBEST DOLAŞIM"}})
        f.add(QString::fromLatin1(t), {{"KODU", QString::fromUtf8(k)}, {"ADI", QString::fromUtf8(a)}});
    f.add("SABITLER", {{"IKDV_2018_11799_KONTROL", 0}});
    f.add("KURLAR", {{"KURTARIHI", QDateTime(registered.date(), QTime(0, 0))}, {"ALIS01", 30.1}, {"SATIS01", 30.5},
                     {"ALIS12", 32.9}, {"SATIS12", 33.25}});
    const int shipper = f.add("ADRES", {{"ADI", "ACME PARTS INC."}, {"CADDE", "MAIN STREET 1"}, {"ULKEKODU", "400"},
                                        {"VERGINO", "999"}});
    const int consignee = f.add("ADRES", {{"ADI", "HARVANE OTOMOTİV A.Ş."}, {"CADDE", "ÇARŞI CAD. 1"},
                                          {"ULKEKODU", "052"}, {"VERGINO", "1234567890"}});
    dosyaId = f.add("DOSYALAR", {{"DOSYAYIL", 2024}, {"DOSYANO", 15}, {"TESCILNO", "24341300IM000123"},
                                 {"TESCILTARIHI", registered}, {"BEYANTURU", "IM"}, {"REJIMKODU", "4000"},
                                 {"GONDERILENGUMRUKKODU", "341300"}, {"KALEMSAYISI", items}, {"KAPADEDI", items * 2},
                                 {"BRUTAGIRLIK", 1234.5}, {"FATURATUTARI", 1000000}, {"FATURADK", "USD"},
                                 {"FATURATLKARSILIGI", 30500000}, {"ODEMESEKLIKODU", "2"}, {"SOZLESMETURUKODU", "11"},
                                 {"GONDERICIADRESID", shipper}, {"ALICIADRESID", consignee},
                                 {"GIDECEGISEVKULKESIKODU", "400"}, {"CIKISTAKIARACINTIPININKODU", "30"},
                                 {"DAHILITASIMASEKLIKODU", "3"}, {"SINIRGUMRUKKODU", "341300"}});
    f.add("BEYANNAME1", {{"DOSYAID", dosyaId}, {"BEYAN1", "IM"}, {"BEYAN2", "A"}, {"BEYAN3", "3"},
                         {"DOVIZKURU", 30.5}, {"EDIKULLANICIADI", "OPERATÖR"}, {"TESLIMSEKLI", "CIF"}});
    for (int n = 1; n <= items; ++n) {
        const int id = f.add("KALEMLER", {{"DOSYAID", dosyaId},
                                          {"KALEMSIRANO", n},
                                          {"GTIP", "8708.99.97.90.00"},
                                          {"FATURATUTARI", 1000 + n},
                                          {"FATURADK", "USD"},
                                          {"FATURATLKARSILIGI", (1000 + n) * 30.5},
                                          {"NETAGIRLIK", 10.25},
                                          {"BRUTAGIRLIK", 11.5},
                                          {"MIKTAR31", n % 7 + 1},
                                          {"OLCUBIRIMI31", "ADT"},
                                          {"MIKTARISTATISTIKI", 4.5},
                                          {"OLCUBIRIMIISTATISTIKI", "KG"},
                                          {"MENSEIULKEKODU", n % 2 ? "DE" : "400"},
                                          {"AMBALAJKODU", "PK"},
                                          {"ODEMESEKLI", "2"},
                                          {"KALEMISLEMNITELIGI", "11"},
                                          {"GIRISCIKISAMACI", "1"},
                                          {"BEDELLIBEDELSIZ", "1"},
                                          {"CIFDOLAR", 1100 + n},
                                          {"KAPADEDI", 2},
                                          {"KAPCINSI", "PK"},
                                          {"TICARITANIMI", QStringLiteral("YEDEK PARÇA %1").arg(n)}});
        const double rates[] = {20, 10, 5, 10, 2};
        for (int t = 0; t < 5; ++t)
            f.add("KALEMGIDENVERGILER", {{"KALEMID", id}, {"VERGIKODU", TaxCodes[t]}, {"ORAN", rates[t]},
                                         {"MIKTAR", 100.5 * (t + 1)}, {"VERGIMATRAHI", 1000 + n}, {"TIPI", "C"},
                                         {"ACIKLAMA", QStringLiteral("VERGİ %1").arg(TaxCodes[t])}});
        const char *documents[] = {"0301", "N002", "Y101"};
        for (int d = 0; d < 3; ++d)
            f.add("BELGELER", {{"KALEMID", id}, {"BELGEKODU", documents[d]},
                               {"BELGEADI", QStringLiteral("BELGE %1 & <ek>").arg(d)}, {"VARLIGI", "V"},
                               {"REFERANSI", QStringLiteral("R-%1-%2").arg(n).arg(d)}, {"TAMAMLAMATARIHI", registered}});
    }
    preDeclarationId = f.add("VLQ_PreDeclaration", {{"TovanDosyaID", dosyaId}});
    tx.commit();
}

struct Run {
    QString text;
    qint64 statements = 0;
};

// ---- the package's own path
Run viaPackage(Database &db, int dosyaId, int preDeclarationId)
{
    const qint64 before = db.statementCount();
    declsource::DeclarationSource source;
    declsource::readDeclarationSource(dosyaId, preDeclarationId, source);
    declpkg::DeclarationContext context;
    context.processType = QStringLiteral("DC");
    context.plant = QStringLiteral("P100");
    context.requestId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    context.cb = QStringLiteral("QJV");
    const declpkg::BuiltDeclaration built = declpkg::buildDeclaration(source, context);
    Run r;
    r.text = IstekXmlOlustur(*built.request, decl::DeclarationTextRoot);
    r.statements = db.statementCount() - before;
    return r;
}

// ---- the baseline: bare statements and a raw writer

struct Rows {
    QStringList columns;
    std::vector<QVariantList> rows;
    QHash<QString, int> index;
    QHash<qint64, std::vector<int>> groups;
    QString at(int row, const char *column) const
    {
        const int c = index.value(QString::fromLatin1(column), -1);
        return c < 0 ? QString() : rows[std::size_t(row)][c].toString();
    }
};

Rows bare(Database &db, const QString &sql, const QVariantList &binds = {}, const char *group = nullptr)
{
    QSqlQuery q = db.exec(sql, Binds(binds));
    Rows r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        r.columns << rec.fieldName(i);
        r.index.insert(rec.fieldName(i), i);
    }
    const int g = group ? r.index.value(QString::fromLatin1(group), -1) : -1;
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        if (g >= 0)
            r.groups[row[g].toLongLong()].push_back(int(r.rows.size()));
        r.rows.push_back(std::move(row));
    }
    return r;
}

struct Pair {
    const char *element;
    const char *column; // nullptr: an empty text
};

void writeRow(QXmlStreamWriter &w, const Rows &t, int row, std::initializer_list<Pair> pairs)
{
    for (const Pair &p : pairs)
        w.writeTextElement(QString::fromLatin1(p.element), p.column ? t.at(row, p.column) : QString());
}

Run viaBareReads(Database &db, int dosyaId, int preDeclarationId)
{
    const qint64 before = db.statementCount();
    const QString id = QString::number(dosyaId);
    const QString byFile = QStringLiteral(" WITH(NOLOCK) WHERE DOSYAID = ") + id;
    const QString itemIds = QStringLiteral("SELECT KALEMID FROM KALEMLER") + byFile;
    const Rows file = bare(db, QStringLiteral("SELECT * FROM DOSYALAR") + byFile);
    const Rows form = bare(db, QStringLiteral("SELECT * FROM BEYANNAME1") + byFile);
    bare(db, QStringLiteral("SELECT * FROM SABITLER"));
    bare(db, QStringLiteral("SELECT L.InvoiceLineID, IL.businessUnitCodeReceived FROM VLQ_PreDeclarationLine L "
                            "WITH(NOLOCK) LEFT JOIN VLQ_InvoiceLine IL WITH(NOLOCK) ON IL.InvoiceLineID = "
                            "L.InvoiceLineID WHERE L.PreDeclarationID = %1")
                 .arg(preDeclarationId));
    for (const char *t : {"FAALIYETRAPOREK", "DIGERGONDERICIALICILAR", "TEMINAT", "OZETBEYAN", "YURTDISITUTARDETAY",
                          "YURTICITUTARDETAY", "EBIRLIKMESAJ", "GUMRUKKIYMETLER"})
        bare(db, QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(t)) + byFile);
    bare(db, QStringLiteral("SELECT * FROM DOSYACEVAP") + byFile + QStringLiteral(" AND CEVAPTURU = 2 AND ONAYLI = 1"));
    bare(db, QStringLiteral("SELECT * FROM FATURA") + byFile + QStringLiteral(" AND FAXFATURATAKIBI = 1"));
    bare(db, QStringLiteral("SELECT * FROM KULLANICI WITH(NOLOCK) WHERE WSKULLANICI = ?"), {QString()});
    const Rows items = bare(db, QStringLiteral("SELECT * FROM KALEMLER") + byFile + QStringLiteral(" ORDER BY KALEMSIRANO"));
    Rows taxes, documents;
    for (const char *t : {"MARKA", "KALEMODEMESEKLI", "KALEMYURTDISITUTARDETAY", "KALEMYURTICITUTARDETAY", "TCGBACMA",
                          "BELGELER", "TARIFESORUSU", "KALEMGIDENVERGILER", "TAMAMLAYICIBILGILER", "KONTEYNER"}) {
        const QString table = QString::fromLatin1(t);
        Rows rows = bare(db,
                         QStringLiteral("SELECT * FROM %1%2 WHERE KALEMID IN (%3)")
                             .arg(table, table == u"KALEMGIDENVERGILER" ? QString() : QStringLiteral(" WITH(NOLOCK)"),
                                  itemIds),
                         {}, "KALEMID");
        if (table == u"BELGELER")
            documents = std::move(rows);
        else if (table == u"KALEMGIDENVERGILER")
            taxes = std::move(rows);
    }
    bare(db, QStringLiteral("SELECT ADRESID,ADI,CADDE,POSTAKODU,ILILCE,ULKEKODU,VERGIDAIRESI,VERGINO,FIRMAREFERANS "
                            "FROM ADRES WITH(NOLOCK) WHERE ADRESID IN (%1,%2)")
                 .arg(file.at(0, "GONDERICIADRESID"), file.at(0, "ALICIADRESID")));
    bare(db, QStringLiteral("SELECT * FROM KURLAR WHERE KURTARIHI >= '2024-03-05 00:00:00.000' AND KURTARIHI < "
                            "'2024-03-06 00:00:00.000'"));
    // The names of the codes the file uses, one statement each.
    QHash<QString, QString> names;
    for (const auto &[table, code] : std::initializer_list<std::pair<const char *, const char *>>{
             {"GUMRUKLER", "341300"}, {"ODEMESEKILLERI", "2"}, {"SOZLESMETURLERI", "11"}, {"ULKELER", "400"},
             {"TASIMAARACLARI", "30"}, {"TASIMASEKILLERI", "3"}, {"OLCUBIRIMLERI", "ADT"}, {"OLCUBIRIMLERI", "KG"},
             {"AMBALAJLAR", "PK"}, {"GIRISCIKISAMACLARI", "1"}, {"OZELLIKLER", "1"}, {"GMRAMBALAJLAR", "PK"}}) {
        const Rows r = bare(db, QStringLiteral("SELECT * FROM %1 WHERE KODU = ?").arg(QString::fromLatin1(table)),
                            {QString::fromLatin1(code)});
        names.insert(QString::fromLatin1(table) + u'/' + QString::fromLatin1(code), r.at(0, "ADI"));
    }

    Run run;
    QXmlStreamWriter w(&run.text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartElement(QStringLiteral("TirelDeclWS"));
    w.writeTextElement(QStringLiteral("actionCode"), QStringLiteral("DECL"));
    w.writeTextElement(QStringLiteral("webServiceReqId"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    w.writeTextElement(QStringLiteral("processType"), QStringLiteral("DC"));
    w.writeTextElement(QStringLiteral("cb"), QStringLiteral("QJV"));
    w.writeStartElement(QStringLiteral("head"));
    writeRow(w, file, 0,
             {{"company", nullptr}, {"plant", nullptr}, {"cbReferenceNo", "REFERANSNUMARASI"},
              {"declarationNo", "TESCILNO"}, {"declarationType", "BEYANTURU"}, {"declarationDate", "TESCILTARIHI"},
              {"declCustOfficeCode", "GONDERILENGUMRUKKODU"}, {"declCustOffice", "GONDERILENGUMRUKKODU"},
              {"cb", nullptr}});
    writeRow(w, form, 0, {{"declarationField1", "BEYAN1"}, {"declarationField2", "BEYAN2"}, {"numberOfDeclForms", "BEYAN3"}});
    writeRow(w, file, 0,
             {{"customsProcedure", "REJIMKODU"}, {"billOfLading", "YUKBELGELERISAYISI"}, {"numberOfItems", "KALEMSAYISI"},
              {"packageCount", "KAPADEDI"}, {"totalGrossWeight", "BRUTAGIRLIK"}, {"declValue", "FATURATUTARI"},
              {"declCurrency", "FATURADK"}});
    writeRow(w, form, 0, {{"exchangeRate", "DOVIZKURU"}});
    writeRow(w, file, 0,
             {{"paymentBankCode", "BANKAKODU"}, {"paymentBank", "BANKAKODU"}, {"paymentCode", "ODEMESEKLIKODU"},
              {"paymentType", "ODEMESEKLIKODU"}, {"bwhCode", "ANTREPOKODU"}, {"bwh", "ANTREPOKODU"},
              {"locationOfGoods", "ESYANINBULUNDUGUYER"}, {"simplifiedProcCode", "BASITUSULKODU"},
              {"simplifiedProcDesc", "BASITUSULKODU"}, {"addDefinition", nullptr}, {"faxInvoice", nullptr},
              {"placeOfLading", "YUKLEMEBOSALTMAYERI"}, {"buyerSupplRelCode", "ALICISATICIILISKISIKODU"},
              {"buyerSupplRelDesc", "ALICISATICIILISKISIKODU"}, {"transTypeCode", "SOZLESMETURUKODU"},
              {"transTypeDesc", "SOZLESMETURUKODU"}, {"compensatoryTax", "TELAFIEDICIVERGITUTARI"}});
    writeRow(w, form, 0, {{"nameOfCBOperator", "EDIKULLANICIADI"}, {"writtenEngagement", nullptr}});
    w.writeStartElement(QStringLiteral("incoTerm"));
    writeRow(w, form, 0, {{"code", "TESLIMSEKLI"}, {"desc", "TESLIMYERI"}});
    w.writeEndElement();
    for (const char *party : {"supplier", "consignee"}) {
        w.writeStartElement(QString::fromLatin1(party));
        writeRow(w, file, 0,
                 {{"addrName", "TESCILNO"}, {"addrStreet", "TESCILNO"}, {"addrLoc", nullptr}, {"addrCtry", "REJIMKODU"},
                  {"addrZip", nullptr}, {"addrTaxNr", "BEYANTURU"}});
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("custTrans"));
    writeRow(w, file, 0,
             {{"lastDspcCtryDesc", "GIDECEGISEVKULKESIKODU"}, {"lastDspcCtry", "GIDECEGISEVKULKESIKODU"},
              {"cotDesc", "TICARETYAPILANULKEKODU"}, {"cot", "TICARETYAPILANULKEKODU"}, {"dspcCtryDesc", "CIKISULKEKODU"},
              {"dspcCtry", "CIKISULKEKODU"}, {"destPlaceDesc", "GIDECEGIULKEKODU"}, {"destPlace", "GIDECEGIULKEKODU"},
              {"contNo", nullptr}, {"officeEntry", "SINIRGUMRUKKODU"}, {"officeEntryCode", "SINIRGUMRUKKODU"}});
    for (const char *m : {"motInl", "motBrd"}) {
        w.writeStartElement(QString::fromLatin1(m));
        writeRow(w, file, 0,
                 {{"type", "CIKISTAKIARACINTIPININKODU"}, {"country", "CIKISTAKIARACINULKEKODU"},
                  {"vehicleId", "CIKISTAKIARACINKIMLIGI"}, {"mode", "DAHILITASIMASEKLIKODU"},
                  {"modeDesc", "DAHILITASIMASEKLIKODU"}});
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("transit"));
    writeRow(w, file, 0,
             {{"dspcCustOffCode", "SINIRGUMRUKKODU"}, {"dspcCustOffDesc", "SINIRGUMRUKKODU"},
              {"dspcCustOffice", "VARISGUMRUKKODU"}, {"dspcCustOfficeDesc", "VARISGUMRUKKODU"},
              {"finalDestCustOff", "TRANSITGUZERGAHI"}, {"btoFlag", nullptr}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("repr"));
    writeRow(w, form, 0,
             {{"repPlace", "BEYANYERITESCILTARIHI"}, {"repDate", "DOVIZKURU"}, {"repCBName", "EDIKULLANICIADI"},
              {"repCBId", nullptr}, {"repAuthCertNo", "EDIKULLANICIADI"}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("calc"));
    writeRow(w, file, 0,
             {{"declTotalAmountTL", "FATURATLKARSILIGI"}, {"ciFValueTL", "FATURATLKARSILIGI"},
              {"basisForCustTaxUSD", "FATURATUTARI"}, {"totalInlandExpTL", "YURTICIHARCAMALARTUTARI"},
              {"totalOverseasExpTL", "YURTDISIHARCAMALARTLKARSILIGI"}, {"deferredPayment", nullptr},
              {"taxPaymentCode", nullptr}, {"taxPaymentDesc", nullptr}});
    for (int t = 0; t < 5; ++t) {
        w.writeStartElement(QStringLiteral("duty"));
        writeRow(w, taxes, t,
                 {{"dutyCode", "VERGIKODU"}, {"dutyDesc", "ACIKLAMA"}, {"dutyBase", "VERGIMATRAHI"}, {"dutyRate", "ORAN"},
                  {"dutyValue", "MIKTAR"}, {"dutyPaymentType", "TIPI"}});
        w.writeEndElement();
    }
    w.writeEndElement(); // calc
    for (int i = 0; i < int(items.rows.size()); ++i) {
        const qint64 kalemId = items.at(i, "KALEMID").toLongLong();
        w.writeStartElement(QStringLiteral("item"));
        writeRow(w, items, i,
                 {{"hsCode", "GTIP"}, {"declItemNo", "KALEMSIRANO"}, {"prefRequestCode", "ULUSLARARASIANLASMAKODU"},
                  {"prefRequestExpl", "ULUSLARARASIANLASMAKODU"}, {"secondProcProdFlag", "IKINCILISLEMGORMUS"},
                  {"price", "FATURATUTARI"}, {"priceCurr", "FATURADK"}, {"priceTL", "FATURATLKARSILIGI"},
                  {"netWeight", "NETAGIRLIK"}, {"grossWeight", "BRUTAGIRLIK"}, {"materialQty", "MIKTAR31"},
                  {"materialQtyUoMDesc", "OLCUBIRIMI31"}, {"statlQty", "MIKTARISTATISTIKI"},
                  {"statQtyUoMDesc", "OLCUBIRIMIISTATISTIKI"}, {"closureQty", "KAPATMAMIKTARI"},
                  {"closureQtyUoMCode", "KAPATMABIRIMI"}, {"closureQtyUoMDesc", "KAPATMABIRIMI"},
                  {"uomForMeasure1", "MIKTARALGILAMA1"}, {"uomForMeasureCode1", "OLCUBIRIMIALGILAMA1"},
                  {"uomForMeasure2", "MIKTARALGILAMA2"}, {"uomForMeasureCode2", "OLCUBIRIMIALGILAMA2"},
                  {"uomForMeasure3", "MIKTARALGILAMA3"}, {"uomForMeasureCode3", "OLCUBIRIMIALGILAMA3"},
                  {"coo", "MENSEIULKEKODU"}, {"packageCode", "AMBALAJKODU"}, {"packageCodeDesc", "AMBALAJKODU"},
                  {"paymentTypeCode", "ODEMESEKLI"}, {"paymentTypeDesc", "ODEMESEKLI"},
                  {"transactionTypeCode", "KALEMISLEMNITELIGI"}, {"transactionTypeDesc", "KALEMISLEMNITELIGI"},
                  {"enterExitReasonCode", "GIRISCIKISAMACI"}, {"enterExitReasonDesc", "GIRISCIKISAMACI"},
                  {"usageInfoCode", "BEDELLIBEDELSIZ"}, {"usagePurpose", "BEDELLIBEDELSIZ"}, {"cpc", "ALTREJIM1KODU"},
                  {"importQuota", "KOTAKODU"}, {"iprLineNo", "SATIRKODU"}, {"usedMaterial", "ESYABELIRTECI"},
                  {"itemExplanation", "ACIKLAMA_44"}, {"exemptionCode1", "ALTREJIM1KODU"},
                  {"exemptionCode1Desc", "ALTREJIM1KODU"}, {"exemptionCode2", "ALTREJIM2KODU"},
                  {"exemptionCode2Desc", "ALTREJIM2KODU"}, {"exemptionCode3", "ALTREJIM3KODU"},
                  {"exemptionCode3Desc", "ALTREJIM3KODU"}, {"atrExplanation", nullptr}, {"invIncentiveNo", nullptr},
                  {"surveillanceIncrease", nullptr}, {"validationMethod", nullptr}});
        w.writeStartElement(QStringLiteral("calc"));
        writeRow(w, items, i,
                 {{"cifValue", "CIFDOLAR"}, {"freightCostsInt", "NAVLUNTUTARI"}, {"insuranceCosts", "SIGORTATUTARI"},
                  {"custTaxBasesTL", "GUMRUKKIYMETI"}, {"custVATBaseTL", "GUMRUKKIYMETI"}, {"banderole", nullptr},
                  {"statisticalValue", "CIFDOLAR"}, {"exchangeRateUSD", "FATURATUTARI"},
                  {"Ndeductiblevat", "FATURATUTARI"}});
        w.writeEndElement();
        for (int d : documents.groups.value(kalemId)) {
            w.writeStartElement(QStringLiteral("edi"));
            w.writeTextElement(QStringLiteral("typeCode"), QStringLiteral("3"));
            w.writeTextElement(QStringLiteral("typeDesc"), QStringLiteral("Document"));
            writeRow(w, documents, d,
                     {{"ediCode", "BELGEKODU"}, {"ediDesc", "BELGEADI"}, {"answer", "VARLIGI"},
                      {"documentNo", "REFERANSI"}, {"documentDate", "TAMAMLAMATARIHI"}});
            w.writeEndElement();
        }
        for (int t : taxes.groups.value(kalemId)) {
            w.writeStartElement(QStringLiteral("duty"));
            writeRow(w, taxes, t,
                     {{"dutyTypeCode", "VERGIKODU"}, {"dutyDescription", "ACIKLAMA"}, {"dutyBase", "VERGIMATRAHI"},
                      {"dutyRate", "ORAN"}, {"dutyValue", "MIKTAR"}, {"dutyPaymentType", "TIPI"}});
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("packing"));
        writeRow(w, items, i,
                 {{"pCount", "KAPADEDI"}, {"pType", "KAPCINSI"}, {"pTypeDesc", "KAPCINSI"},
                  {"pBrand", "KAPKONTEYNERMARKASI"}, {"pBrandNo", "KAPKONTEYNERNUMARASI"}, {"tradeDef", "TICARITANIMI"}});
        w.writeEndElement();
        w.writeEndElement(); // item
    }
    w.writeEndElement(); // head
    w.writeEndElement();
    run.text = run.text.trimmed();
    run.statements = db.statementCount() - before;
    return run;
}

qsizetype elements(const QString &text)
{
    // Every element, empty or not, begins with "<" followed by its name.
    return text.count(u'<') - text.count(QStringLiteral("</"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? QByteArray(argv[1]).toInt() : 999;
    const int rounds = 7;
    RecordsFixture f;
    DM1->FirmaKey = QStringLiteral("VALDREST");
    int dosyaId = 0;
    int preDeclarationId = 0;
    generate(f, items, dosyaId, preDeclarationId);

    Run package, raw;
    double packageMs = 1e100;
    double rawMs = 1e100;
    // Rounds alternate between the two so that neither profits from running later.
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        raw = viaBareReads(f.db(), dosyaId, preDeclarationId);
        rawMs = std::min(rawMs, t.nsecsElapsed() / 1e6);
        t.restart();
        package = viaPackage(f.db(), dosyaId, preDeclarationId);
        packageMs = std::min(packageMs, t.nsecsElapsed() / 1e6);
    }

    std::printf("declaration package, %d items with 5 taxes and 3 documents each (best of %d)\n", items, rounds);
    std::printf("  bare statements + raw QXmlStreamWriter : %8.2f ms  %4lld statements  %7lld elements\n", rawMs,
                static_cast<long long>(raw.statements), static_cast<long long>(elements(raw.text)));
    std::printf("  reader + builder + generic writer      : %8.2f ms  %4lld statements  %7lld elements\n", packageMs,
                static_cast<long long>(package.statements), static_cast<long long>(elements(package.text)));
    std::printf("  ratio (package / bare)                 : %8.2f\n", packageMs / rawMs);
    std::printf("ratio %.2f\n", packageMs / rawMs);
    return 0;
}
