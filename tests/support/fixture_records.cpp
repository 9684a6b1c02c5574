#include "fixture_records.h"

#include <QStringList>

namespace {

// Table name, then its columns in SQLite form; the first column is the identity.
const char *const Tables[] = {
    "VLQ_Invoice|InvoiceID INTEGER PRIMARY KEY AUTOINCREMENT, InvoiceType TEXT, InvoiceNo TEXT, InvoiceDate datetime, "
    "invGUID TEXT, totAmount REAL, grossAmount REAL, discount REAL, currency TEXT, gWeight REAL, nWeight REAL, focFlag TEXT, "
    "numberofPackages INTEGER, billOfLading TEXT, billOfLadingDate TEXT, houseBillOfLading TEXT, houseBillOfLadingDate TEXT, "
    "incotermCode TEXT, incotermDesc TEXT, pBFAuthorizedInvoiceNumber TEXT, pBFInvoiceType TEXT, pBFcancelledInvoiceId TEXT, "
    "pBFadditionalCosts REAL, pBFadditionalCostsFOC REAL, pBFContainerNo TEXT, pBFMotType TEXT, pBFpreferredBWH TEXT, "
    "pBFtradeCountry TEXT, BTBFormNo TEXT, pBFtpsApprovalId TEXT, pBFtpsApprovalDate datetime, paymentType TEXT, "
    "paymentDate datetime, paymentBankCode TEXT, paymentBankBranchCode TEXT, paymentGroupNumber TEXT, paymentGroupAmount REAL, "
    "PALLETREFERENCE TEXT, INVOICEREFERENCEERP TEXT, IHRBEYANTIPI TEXT, IHRBEYANNO TEXT, IHRBEYANTARIHI datetime, "
    "ATRDURUMU INTEGER, SHIPNAME TEXT, deleted bit",
    "VLQ_Partners|PartnersID INTEGER PRIMARY KEY AUTOINCREMENT, InvoiceID INTEGER, partnerType TEXT, addrNo TEXT, addrName TEXT, "
    "addrSreet TEXT, addrCity TEXT, addrCtry TEXT, addrState TEXT, addrZip TEXT, addrRelation TEXT, deleted bit",
    "VLQ_InvAddCosts|InvaddCostsID INTEGER PRIMARY KEY AUTOINCREMENT, InvoiceID INTEGER, type TEXT, amount REAL, belgeNo TEXT, "
    "belgeTarihi datetime, deleted bit",
    "VLQ_InvoiceLine|InvoiceLineID INTEGER PRIMARY KEY AUTOINCREMENT, InvoiceID INTEGER, line_No INTEGER, amount REAL, "
    "gWeight REAL, nWeight REAL, quantity REAL, unit TEXT, itemNo TEXT, itemDesc TEXT, UnitPrice REAL, hsCode TEXT, "
    "statisticalQuantity REAL, statisticalUOM TEXT, coo TEXT, delNoteNo TEXT, delNoteLineNo INTEGER, delNoteDate datetime, "
    "orderNo TEXT, orderLineNo INTEGER, orderDate datetime, serialNumber TEXT, lineFOCFlag TEXT, addfUnitDelivery TEXT, "
    "addFConversationFactor REAL, VINNUMBER TEXT, ENGINENUMBER TEXT, COMMISSIONNUMBER TEXT, PRODUCTIONNUMBER TEXT, VATRATE REAL, "
    "VATRATETYPE TEXT, IPRCertificate TEXT, IPRLine TEXT, businessUnitCodeReceived TEXT, orderType TEXT, permitsToBeTaken TEXT, "
    "subjectToHandling TEXT, packSubjToHandling INTEGER, deleted bit",
    "VLQ_InvLineAdditionalFields|InvAdditionalFieldsID INTEGER PRIMARY KEY AUTOINCREMENT, InvoiceLineID INTEGER, type TEXT, "
    "value TEXT, deleted bit",
    "VLQ_JobOrder|JobOrderID INTEGER PRIMARY KEY AUTOINCREMENT, HVTJobOrderID TEXT, processType TEXT, JobOrderDate datetime, "
    "JobOrderComments TEXT, pBFofficeExport TEXT, deletedComments TEXT, declJoComments TEXT, deleted bit",
    "VLQ_JobOrderLine|JobOrderLineID INTEGER PRIMARY KEY AUTOINCREMENT, JobOrderID INTEGER, JobOrderLine INTEGER, invGUID TEXT, "
    "line_No INTEGER, quantity REAL, IPRCertificate TEXT, IPRLine TEXT, cpcCode TEXT, urgentFlag bit, surveillanceCertNo TEXT, "
    "deleted bit, RedreseIleCikarildi bit, removedLine bit",
    "VLQ_jolRegimeSpecific|jolRegimeSpecificID INTEGER PRIMARY KEY AUTOINCREMENT, JobOrderLineID INTEGER, registrationType TEXT, "
    "refInvoiceNo TEXT, refInvoiceLineNo INTEGER, refRegistrationNo TEXT, refRegistrationLineNo INTEGER, quantity REAL, "
    "quantitiyUoM TEXT, bwhCode TEXT, addInfo TEXT",
    "VLQ_Redrese|RedreseID INTEGER PRIMARY KEY AUTOINCREMENT, JobOrderID INTEGER, Tipi INTEGER, Statu INTEGER, "
    "RedreseGelisZamani datetime",
    "VLQ_PreDeclaration|PreDeclarationID INTEGER PRIMARY KEY AUTOINCREMENT, PreDeclarationType TEXT, PreDeclarationYear INTEGER, "
    "PreDeclarationNo INTEGER, cpcCode TEXT, TovanDosyaID INTEGER, TovanFaturaID INTEGER, TovanDekontID INTEGER, generalBWH bit, "
    "truckArrivalDate datetime, palletLocation TEXT, customsOfficeCode TEXT, numberOfPackages INTEGER, bwhCode TEXT, "
    "SorumluPersonelID INTEGER",
    "VLQ_PreDeclarationLine|PreDeclarationLineID INTEGER PRIMARY KEY AUTOINCREMENT, PreDeclarationID INTEGER, "
    "InvoiceLineID INTEGER, jobOrderLineID INTEGER, KalemDigerID INTEGER, KalemSiraNo INTEGER, lineFOCFlag TEXT, coo TEXT, "
    "hsCode TEXT, quantity REAL, unit TEXT, amount REAL, nWeight REAL, gWeight REAL, statisticalQuantity REAL, "
    "statisticalUom TEXT, TempStockExpiryDate datetime, TempStockExpiryNumber TEXT, TSA bit, TransferQuantitiy REAL, "
    "numberPlate TEXT, RedreseIleCikarildi bit, Birlestirilmesin bit",
    "VLQ_RegistrationInfo|registrationInfoID INTEGER PRIMARY KEY AUTOINCREMENT, PreDeclarationLineID INTEGER, "
    "registrationType TEXT, registrationNumber TEXT, registrationDate datetime, registrationLineNo INTEGER, "
    "registrationPackageCount INTEGER, lineInformation TEXT, closureDate datetime, proofOfExitDate datetime",
    "VLQ_Documents|DocumentID INTEGER PRIMARY KEY AUTOINCREMENT, PreDeclarationID INTEGER, docType TEXT, docDate datetime, "
    "docNo TEXT",
    "VLQ_PermissionInformation|PermissionInformationID INTEGER PRIMARY KEY AUTOINCREMENT, InvoiceLineID INTEGER, "
    "applicationStatus TEXT, appliedAuthority TEXT, applicationDate datetime, applicationCode TEXT, applicantName TEXT, "
    "applicationResultDate datetime, permissionDocNo TEXT, permissionValidFrom datetime, permissionValidTo datetime, "
    "PermissionReqNo TEXT, basvuruGonderildi bit, basvuruGonderilmeZamani datetime, sonucGonderildi bit, "
    "sonucGonderilmeZamani datetime, deleted bit",
    "VLQ_Message|MessageID INTEGER PRIMARY KEY AUTOINCREMENT, MessageTime datetime, MessageType TEXT, ActionCode TEXT, "
    "webServiceReqId TEXT, processType TEXT, InOut TEXT, MessageXML TEXT, ResponseXML TEXT, insert_user INTEGER, "
    "Status INTEGER, HVTJobOrderID TEXT",
    "VLQ_MessageReturn|MessageReturnID INTEGER PRIMARY KEY AUTOINCREMENT, MessageID INTEGER REFERENCES VLQ_Message(MessageID), "
    "errorCode TEXT, errorDescription TEXT",
    "VLQ_MessageRelation|MessageRelationID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "MessageID INTEGER REFERENCES VLQ_Message(MessageID), RelationType TEXT, RelationRecordId INTEGER",
    "VLQ_MasterData|MASTERDATAID INTEGER PRIMARY KEY AUTOINCREMENT, PARCAKODU TEXT, PARCATANIMIORJ TEXT, PARCATANIMITR TEXT, "
    "GTIP TEXT, TICARITANIMI TEXT, COO TEXT, IHRBEYANTIPI TEXT, IHRBEYANNO TEXT, IHRBEYANTARIHI datetime, KDVORANI REAL, "
    "KISITLAMALAR TEXT, DIIBYAPILMAYACAK TEXT, DIIBVAR TEXT, GOZETIMBELGESINO TEXT, GOZETIMBELGESITARIHI datetime, "
    "GOZETIMGRUBU TEXT, ACIKLAMA1 TEXT, ACIKLAMA2 TEXT, KUNDENMATERIAL TEXT, EKLEMETARIH datetime, IRISKAPSAMIESYA TEXT, "
    "TAHLIL TEXT, GOZETIM TEXT, OLCUAYAR TEXT, KAYITBELGESI TEXT, ZIRAIKARANTINAGIDATEMAS TEXT, IHTISASTEBLIG TEXT, "
    "YETKILIITHALATCI TEXT, GAZYAZISIGEREKENLER TEXT, MENSEIBELGESIGEREKENLER TEXT, BANDROLGEREKENLER TEXT, ISGUM TEXT, "
    "HARITABILGISIICERENLER TEXT, IMEIKAYDIGEREKENLER TEXT, ASKERIESYAKAPSAMIPARCALAR TEXT, TAREKSTEBLIG TEXT, TAREKSNO TEXT, "
    "TAREKSTARIH datetime, TAREKSIZINKODU TEXT, ZQKGTIP TEXT, QJVTP TEXT, KKDFMUAFPARCALAR TEXT, DAMPING TEXT, "
    "DAMPINGULKELER TEXT, EKMALIYUKUMLULUK TEXT, KOTA TEXT, AMBARGOLU TEXT, IRISNO TEXT, IRISTARIH datetime, "
    "GECERLILIKTARIH datetime, ITKIBDENETLEME TEXT, SATIRKODU TEXT, DIIBISMI TEXT, SATIRKODU2 TEXT, DIIBISMI2 TEXT, "
    "LISTENUMARASI TEXT, DEGISTIRMETARIHI datetime, ONCEKIGTIP TEXT, NKIST TEXT, AKTIFPARCA TEXT, BIRLESTIRILMESIN TEXT, "
    "ACIKLAMA44 TEXT, ZORUNLUDIIB TEXT",
    "VLQ_Sepet|SEPETID INTEGER PRIMARY KEY AUTOINCREMENT, PARCAKODU TEXT, GTIP TEXT, TICARITANIMI TEXT, KDVORANI REAL, "
    "SEPETKG REAL",
    "VLQ_IhrBeyan|IHRBEYANID INTEGER PRIMARY KEY AUTOINCREMENT, IRSALIYENO TEXT, PARCANO TEXT, IHRBEYANTIPI TEXT, "
    "IHRBEYANNO TEXT, IHRBEYANTARIHI datetime, ACIKLAMA TEXT, ISIBITTI bit, YUKLEMEZAMANI datetime",
    "VLQ_IhrKontrol|IHRKONTROLID INTEGER PRIMARY KEY AUTOINCREMENT, PARCAKODU TEXT",
    "VLQ_BWH|BwhID INTEGER PRIMARY KEY AUTOINCREMENT, InvoiceLineID INTEGER, PreDeclarationLineID INTEGER, "
    "damagedMaterial TEXT, urgentFlag TEXT, deleted bit",
    "VLQ_MUHATAPTURLERI|ID INTEGER PRIMARY KEY AUTOINCREMENT, KODU TEXT, ADI TEXT, IPTAL bit",
    "VLQ_FIYATLANDIRMAKOSULLARI|ID INTEGER PRIMARY KEY AUTOINCREMENT, KODU TEXT, ADI TEXT, IPTAL bit",
    "VLQ_ISBIRIMLERI|ID INTEGER PRIMARY KEY AUTOINCREMENT, KODU TEXT, ADI TEXT, IPTAL bit",
    "VLQ_DIIBBakiyeRapor|DIIBBakiyeRaporID INTEGER PRIMARY KEY AUTOINCREMENT, KullaniciID INTEGER, SatirKodu TEXT, "
    "BelgeKapali bit, GTIPUyumlu bit, BBSKalacakMiktar REAL, IslemYapilacakToplamMiktar REAL",
    "FTMASRAFFIRMA|MASRAFFIRMAID INTEGER PRIMARY KEY AUTOINCREMENT, KOD1 TEXT, ADI TEXT, VERGIDAIRESI TEXT, VERGINO TEXT",
    "ULKELER|ULKEID INTEGER PRIMARY KEY AUTOINCREMENT, KODU TEXT, ADI TEXT",
    "OZELIZINLER|OZELIZINID INTEGER PRIMARY KEY AUTOINCREMENT, KODU TEXT, ADI TEXT",
    "KULLANICI|KULLANICIID INTEGER PRIMARY KEY AUTOINCREMENT, ADISOYADI TEXT",
    "KURLAR|KURID INTEGER PRIMARY KEY AUTOINCREMENT, KURTARIHI datetime, ALIS01 REAL, SATIS01 REAL, ALIS12 REAL, SATIS12 REAL",
    "FTDEKONT|FTDEKONTID INTEGER PRIMARY KEY AUTOINCREMENT, FTDSIRANO INTEGER, FTDTARIH datetime",
    "FTFATURA|FTFATURAID INTEGER PRIMARY KEY AUTOINCREMENT, FTFATURASERI TEXT, FTFATURANO INTEGER, FTFATURATARIHI datetime, "
    "EFATURATYPE INTEGER, EFATURAINVOICEID TEXT",
    "DOSYALAR|DOSYAID INTEGER PRIMARY KEY AUTOINCREMENT, DOSYAYIL INTEGER, DOSYANO INTEGER, TESCILNO TEXT, TESCILTARIHI datetime, "
    "ANTREPOKODU TEXT, REJIMKODU TEXT, BEYANTURU TEXT, BRUTAGIRLIK REAL, NETAGIRLIK REAL, KAPADEDI INTEGER, KALEMSAYISI INTEGER, "
    "ESYANINBULUNDUGUYER TEXT, CIKISTAKIARACINKIMLIGI TEXT, GONDERILENGUMRUKKODU TEXT, TESLIMSEKLI TEXT, TESLIMYERI TEXT, "
    "BASITUSULKODU TEXT, ALICIADRESID INTEGER, KONTEYNER TEXT, SINIRGUMRUKKODU TEXT, KAPANMATARIHI datetime",
    "KALEMLER|KALEMID INTEGER PRIMARY KEY AUTOINCREMENT, DOSYAID INTEGER, GTIP TEXT, KALEMSIRANO INTEGER, MENSEIULKEKODU TEXT, "
    "OLCUBIRIMI31 TEXT, MIKTAR31 REAL, BRUTAGIRLIK REAL, NETAGIRLIK REAL, ALTREJIM1KODU TEXT, ALTREJIM2KODU TEXT, "
    "ALTREJIM3KODU TEXT, ALTREJIM4KODU TEXT, FATURATUTARI REAL, FATURADK TEXT, MIKTARISTATISTIKI REAL, "
    "OLCUBIRIMIISTATISTIKI TEXT, GUMRUKKIYMETI REAL, KAPADEDI INTEGER",
    "KALEMDIGER|KALEMDIGERID INTEGER PRIMARY KEY AUTOINCREMENT, KALEMID INTEGER",
    "KALEMGIDENVERGILER|KALEMGIDENVERGIID INTEGER PRIMARY KEY AUTOINCREMENT, KALEMID INTEGER, VERGIKODU TEXT, ORAN REAL, TIPI TEXT",
    "FAALIYETRAPOREK|FAALIYETRAPOREKID INTEGER PRIMARY KEY AUTOINCREMENT, DOSYAID INTEGER, INTACTARIHI datetime, "
    "VERGIMAKBUZLARIALINMAZAMANI datetime, VERGIMAKBUZLARINO TEXT, ANTREPOYAALINMAZAMANI datetime, HATDURUMU INTEGER, "
    "ARACGELISZAMANI datetime, BEYANNAMETESCILZAMANI datetime, OZETBEYANVERILISZAMANI datetime, TASIYICIFIRMAID INTEGER",
    "OZETBEYAN|OZETBEYANID INTEGER PRIMARY KEY AUTOINCREMENT, DOSYAID INTEGER, OZETBEYANNO TEXT, OZETBEYANTARIHI datetime, "
    "TASIMASENEDINO TEXT, TASIMASENEDITEKLICOKLU INTEGER",
    "OBTASIMASENETLERI|TASIMASENETID INTEGER PRIMARY KEY AUTOINCREMENT, OZETBEYANID INTEGER, TASIMASENEDINO TEXT",
    "OBTASIMASENEDISATIRLARI|TASIMASENEDISATIRID INTEGER PRIMARY KEY AUTOINCREMENT, TASIMASENETID INTEGER",
};

// The indexes of the own schema on the tables above.
const char *const Indexes[] = {
    "ILINVOICEID_IDX ON VLQ_InvoiceLine (InvoiceID)",
    "BWHINVOICELINEID_IDX ON VLQ_BWH (InvoiceLineID)",
    "BWHPREDECLARATIONLINEID_IDX ON VLQ_BWH (PreDeclarationLineID)",
    "INVPRTINVOICEID_IDX ON VLQ_Partners (InvoiceID)",
    "JOLJOBORDERID_IDX ON VLQ_JobOrderLine (JobOrderID)",
    "PDLPREDECLARATIONID_IDX ON VLQ_PreDeclarationLine (PreDeclarationID)",
    "IACINVOICEID_IDX ON VLQ_InvAddCosts (InvoiceID)",
    "PIINVOICELINEID_IDX ON VLQ_PermissionInformation (InvoiceLineID)",
    "itemNo_idx ON VLQ_InvoiceLine (itemNo)",
};

} // namespace

void RecordsFixture::createTables(Database &db)
{
    for (const char *t : Tables) {
        const QString def = QString::fromUtf8(t);
        const qsizetype bar = def.indexOf(u'|');
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(def.left(bar), def.mid(bar + 1)));
    }
    for (const char *i : Indexes)
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + QString::fromUtf8(i));
}

RecordsFixture::RecordsFixture() : dm(std::make_unique<TDM1>())
{
    m_previous = DM1;
    DM1 = dm.get();
    dm->TovanDB.openSqlite(dir.filePath(QStringLiteral("records.db")));
    createTables(dm->TovanDB);
    dm->KullaniciId = 7;
}

RecordsFixture::~RecordsFixture()
{
    dm.reset();
    DM1 = m_previous;
}

int RecordsFixture::add(const QString &table, const QVariantMap &values)
{
    QStringList names, marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    return int(db().insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
                           Binds(binds)));
}

int RecordsFixture::count(const QString &table, const QString &where)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : u" WHERE " + where))
        .toInt();
}
