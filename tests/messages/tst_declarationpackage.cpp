// The declaration and broker-fee packages built from a fixture declaration
// file: three items with taxes, documents, packages, a vehicle and a
// customs-value form; the worked values of the non-deductible VAT, the
// broker's invoice number forms and the receipt's VAT shares; the findings of
// missing and zero rates and of texts that are no numbers; the cancel
// variant; and the statements, which do not grow with the items.

#include "services/soap/istekxml.h"
#include "core/records/recordio.h"
#include "tests/messages/declarationfixture.h"

#include <QFile>
#include <QTest>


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
    void emptyRegistrationDateIsSent_data();
    void emptyRegistrationDateIsSent();
    void rowValuesByAnyFormOfColumnName();
    void rowValuesAsADatasetHoldsThem_data();
    void rowValuesAsADatasetHoldsThem();
    void textsTakingTurnsInAColumn();
    void amountTexts_data();
    void amountTexts();
    void namesOfCodesByTable();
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

void TestDeclarationPackage::emptyRegistrationDateIsSent_data()
{
    QTest::addColumn<bool>("fee");
    QTest::addColumn<QString>("path");
    QTest::newRow("declaration date") << false << "head/declarationDate";
    QTest::newRow("representative's date") << false << "head/repr/repDate";
    QTest::newRow("broker fee's declaration date") << true << "documents/declarationDate";
}

void TestDeclarationPackage::emptyRegistrationDateIsSent()
{
    // A file not yet registered still sends its registration date elements,
    // with the empty date of the system.
    QFETCH(bool, fee);
    QFETCH(QString, path);
    QString text;
    if (fee) {
        FeeFixture x;
        x.f.db().exec(QStringLiteral("UPDATE DOSYALAR SET TESCILTARIHI = NULL"));
        text = IstekXmlOlustur(*x.build({x.preDeclarationId, x.dosyaId, x.faturaId, x.dekontId}).request,
                               cbfee::BrokerFeeTextRoot);
    } else {
        DeclarationFixture x;
        x.f.db().exec(QStringLiteral("UPDATE DOSYALAR SET TESCILTARIHI = NULL"));
        text = IstekXmlOlustur(*x.build().request, decl::DeclarationTextRoot);
    }
    QCOMPARE(at(parse(text), path), QStringLiteral("1899-12-30T00:00:00"));
}

void TestDeclarationPackage::rowValuesByAnyFormOfColumnName()
{
    DeclarationFixture x;
    declsource::SourceTable items;
    items.read(QStringLiteral("SELECT KALEMSIRANO, GTIP FROM KALEMLER WHERE DOSYAID = ? ORDER BY KALEMSIRANO"),
               {x.dosyaId});
    QVERIFY(items.size() >= 2);
    const QString first = items.row(0).str(QStringLiteral("GTIP"));
    const QString second = items.row(1).str(QStringLiteral("GTIP"));
    QVERIFY(!first.isEmpty());
    QCOMPARE(items.row(1).integer(QStringLiteral("KALEMSIRANO")), 2);
    // The same column asked by names made at run time, again and again.
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(items.row(0).str(QString::fromLatin1("GTIP")), first);
        QCOMPARE(items.row(1).str(QStringLiteral("GT") + QStringLiteral("IP")), second);
    }
    static const char16_t gtip[] = u"GTIP";
    QCOMPARE(items.row(1).str(QString::fromRawData(reinterpret_cast<const QChar *>(gtip), 4)), second);
    static const char16_t prefix[] = u"GTIPX";
    QCOMPARE(items.row(1).str(QString::fromRawData(reinterpret_cast<const QChar *>(prefix), 5)), QString());
    QCOMPARE(items.row(0).str(QStringLiteral("YOKKOLON")), QString());
    QCOMPARE(items.row(0).str(QString()), QString());
}

void TestDeclarationPackage::rowValuesAsADatasetHoldsThem_data()
{
    QTest::addColumn<QString>("declared"); // the column's declared type
    QTest::addColumn<QString>("stored");   // the value as the statement stores it

    QTest::newRow("whole number") << u"INTEGER"_qs << u"42"_qs;
    QTest::newRow("whole number beyond int") << u"INTEGER"_qs << u"-5000000000"_qs;
    QTest::newRow("number") << u"REAL"_qs << u"2.675"_qs;
    QTest::newRow("negative number") << u"REAL"_qs << u"-0.5"_qs;
    QTest::newRow("text") << u"varchar(20)"_qs << u"'ÇAY & <12>'"_qs;
    QTest::newRow("number as text") << u"varchar(20)"_qs << u"' 12.50 '"_qs;
    QTest::newRow("empty text") << u"varchar(20)"_qs << u"''"_qs;
    QTest::newRow("null text") << u"varchar(20)"_qs << u"NULL"_qs;
    QTest::newRow("yes as text") << u"varchar(5)"_qs << u"'True'"_qs;
    QTest::newRow("date-time") << u"datetime"_qs << u"'2024-03-05 10:30:00.000'"_qs;
    QTest::newRow("date only") << u"DATETIME"_qs << u"'2024-03-05'"_qs;
    QTest::newRow("not a date") << u"datetime"_qs << u"'yarın'"_qs;
    QTest::newRow("null date-time") << u"datetime"_qs << u"NULL"_qs;
    QTest::newRow("number in a date-time column") << u"datetime"_qs << u"45000"_qs;
    QTest::newRow("blob") << u"BLOB"_qs << u"X'00FF41'"_qs;
    QTest::newRow("empty blob") << u"BLOB"_qs << u"X''"_qs;
}

// A table read by SourceTable gives every value, and every reading of it,
// as the Dataset of the same statement does; rows repeat the value (a
// date-time column keeps the last one it made) with another one between.
void TestDeclarationPackage::rowValuesAsADatasetHoldsThem()
{
    QFETCH(QString, declared);
    QFETCH(QString, stored);
    DeclarationFixture x;
    x.f.db().exec(u"CREATE TABLE ORNEKDEGER (K INTEGER, V %1, v2 INTEGER, W varchar(10))"_qs.arg(declared));
    for (const QString &value : {stored, stored, u"NULL"_qs, stored})
        x.f.db().exec(u"INSERT INTO ORNEKDEGER (K, V, v2, W) VALUES ((SELECT COUNT(*) FROM ORNEKDEGER), %1, 7, 'A')"_qs
                          .arg(value));
    const QString sql = u"SELECT K, V, W, v2 AS V FROM ORNEKDEGER ORDER BY K"_qs;
    declsource::SourceTable table;
    table.read(sql);
    declsource::SourceTable asDataset; // the rows as a Dataset holds them, as on the server
    asDataset.readDataset(sql);
    QVERIFY(asDataset.dataset());
    QCOMPARE(table.size(), asDataset.size());
    for (int r = 0; r < table.size(); ++r) {
        const declsource::SourceRow mine = table.row(r);
        const declsource::SourceRow theirs = asDataset.row(r);
        // The first column of a name, asked in any case; and one not there.
        for (const QString &column : {u"V"_qs, u"v"_qs, u"W"_qs, u"YOK"_qs}) {
            const QByteArray where = u"row %1, column %2"_qs.arg(r).arg(column).toUtf8();
            const QVariant a = mine.value(column), b = theirs.value(column);
            QVERIFY2(a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b, where.constData());
            QVERIFY2(mine.has(column) == theirs.has(column), where.constData());
            QVERIFY2(mine.isNull(column) == theirs.isNull(column), where.constData());
            QVERIFY2(mine.str(column) == theirs.str(column), where.constData());
            QVERIFY2(mine.str(column).isNull() == theirs.str(column).isNull(), where.constData());
            QVERIFY2(mine.integer(column) == theirs.integer(column), where.constData());
            QVERIFY2(mine.int64(column) == theirs.int64(column), where.constData());
            QVERIFY2(mine.number(column) == theirs.number(column), where.constData());
            QVERIFY2(mine.money(column) == theirs.money(column), where.constData());
            QVERIFY2(mine.date(column) == theirs.date(column), where.constData());
            QVERIFY2(mine.boolean(column) == theirs.boolean(column), where.constData());
        }
    }
    // Grouped by the column, the rows of a key as the statement gives them.
    declsource::SourceTable grouped;
    grouped.read(sql, {}, u"w"_qs);
    QCOMPARE(grouped.rowsOf(0).size(), 4);
    QCOMPARE(grouped.firstOf(0).integer(u"K"_qs), 0);
    QVERIFY(!grouped.firstOf(1).exists());
}

// Texts that come back in turns (the taxes and documents of each item) are
// made once and shared: every row still reads its own text, in any order.
void TestDeclarationPackage::textsTakingTurnsInAColumn()
{
    DeclarationFixture x;
    x.f.db().exec(u"CREATE TABLE SIRALI (K INTEGER, T varchar(10))"_qs);
    // More texts of one length than are kept, coming back after others took
    // their places; texts that differ only in case or in one character
    // inside; empty and NULL.
    const QStringList texts = {u"40"_qs, u"10"_qs, u"40"_qs, u"59"_qs, u"60"_qs, u"93"_qs, u"10"_qs, u"AB"_qs,
                               u"BA"_qs, u"ab"_qs, u"Ç1"_qs, u"1Ç"_qs, u""_qs,   QString(),  u"A1B"_qs, u"A2B"_qs,
                               u"97"_qs, u"96"_qs, u"95"_qs, u"94"_qs, u"40"_qs, u"59"_qs, u"AB"_qs, u""_qs};
    for (int k = 0; k < texts.size(); ++k)
        x.f.db().exec(u"INSERT INTO SIRALI (K, T) VALUES (?, ?)"_qs,
                      {k, texts[k].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texts[k])});
    declsource::SourceTable table;
    table.read(u"SELECT K, T FROM SIRALI ORDER BY K"_qs);
    QCOMPARE(table.size(), texts.size());
    QList<int> order;
    for (int k = 0; k < texts.size(); ++k)
        order << k << k; // each row twice
    for (int k = int(texts.size()) - 1; k >= 0; k -= 3)
        order << k; // back to front, skipping
    for (int k : std::as_const(order)) {
        const QString t = table.row(k).str(u"T"_qs);
        QVERIFY2(t == texts[k] && t.isNull() == texts[k].isNull(), qPrintable(u"row %1: %2"_qs.arg(k).arg(t)));
    }
}

void TestDeclarationPackage::amountTexts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");    // as a text element (KKDF)
    QTest::addColumn<QString>("decimal"); // as a decimal element (the inland expense), when above zero
    QTest::newRow("whole") << 100.0 << u"100"_qs << u"100"_qs;
    QTest::newRow("trailing zero") << 10.10 << u"10,1"_qs << u"10.1"_qs;
    QTest::newRow("four decimals") << 1234567.8901 << u"1234567,8901"_qs << u"1234567.8901"_qs;
    QTest::newRow("smallest unit") << 0.0001 << u"0,0001"_qs << u"0.0001"_qs;
    QTest::newRow("below one") << 0.5 << u"0,5"_qs << u"0.5"_qs;
    QTest::newRow("zero") << 0.0 << u"0"_qs << QString();
    QTest::newRow("negative") << -3.25 << u"-3,25"_qs << QString();
    QTest::newRow("negative below one") << -0.05 << u"-0,05"_qs << QString();
}

// An amount written as a text carries the decimal comma; the same amount as
// a decimal element of the same package keeps its point.
void TestDeclarationPackage::amountTexts()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QFETCH(QString, decimal);
    DeclarationFixture x;
    x.f.db().exec(u"UPDATE KALEMYURTICITUTARDETAY SET KKDF = ?"_qs, {amount});
    const QDomElement r = parse(IstekXmlOlustur(*x.build().request, decl::DeclarationTextRoot));
    QCOMPARE(at(r, "head/item[2]/calc/KKDF"), text);
    if (!decimal.isNull()) {
        QCOMPARE(at(r, "head/item[2]/calc/inlExp[1]/expCode"), u"015"_qs);
        QCOMPARE(at(r, "head/item[2]/calc/inlExp[1]/expAmountTL"), decimal);
    }
}

// One code in two tables, asked for in turns by the same texts and by texts
// made anew: each table's own name, every time.
void TestDeclarationPackage::namesOfCodesByTable()
{
    DeclarationFixture x;
    declsource::Lookups names;
    const QString code = u"PK"_qs;
    const QString packages = u"AMBALAJLAR"_qs, customsPackages = u"GMRAMBALAJLAR"_qs;
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(names.name(packages, code), u"PAKET"_qs);
        QCOMPARE(names.name(customsPackages, code), u"PAKET (GMR)"_qs);
        QCOMPARE(names.name(u"GMR"_qs + packages, u"P"_qs + u"K"_qs), u"PAKET (GMR)"_qs);
        QCOMPARE(names.name(packages, u"P"_qs + u"K"_qs), u"PAKET"_qs);
        QCOMPARE(names.name(u"ULKELER"_qs, u"052"_qs), u"TÜRKİYE"_qs);
        QCOMPARE(names.name(u"ULKELER"_qs, u"400"_qs), u"AMERİKA BİRLEŞİK DEVLETLERİ"_qs);
        QCOMPARE(names.name(packages, u"YOK"_qs), QString());
        QCOMPARE(names.name(packages, QString()), QString());
    }
}

QTEST_GUILESS_MAIN(TestDeclarationPackage)
#include "tst_declarationpackage.moc"
