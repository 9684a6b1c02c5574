#pragma once
// Plain records that the message builders, the pre-declaration windows and
// the reports read one invoice, job order, pre-declaration, declaration file
// or part into, and the loaders that fill them.
//
// Conventions of every record:
// - copied by value; arrays are QLists owned by the record with a count beside;
// - amounts are Currency (kept to four decimals), weights, quantities, rates
//   and factors double, dates QDateTime (the zero date is an invalid
//   QDateTime), ids, line numbers and counts int;
// - `found` is true when the loader found its row; the other fields only mean
//   something then;
// - a NULL column loads as an empty text, 0, 0.0, the zero date or false.
//
// All loaders read on their own temporary queries on DM1->TovanDB; ids enter
// the statements as integers, texts as bound parameters. A failing statement
// throws DbError to the caller; a row that is not there is only a false
// `found` (or an empty array) and is not reported.

#include "core/money.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A fixed-point amount with four decimal places.
using Currency = Money;

// ---------------------------------------------------------------- invoices and job orders

struct TVLQpartnerType {
    QString partnerType;
    QString addrNo;
    QString addrName;
    QString addrStreet;
    QString addrCity;
    QString addrCtry;
    QString addrState;
    QString addrZip;
    QString addrRelation;
    bool found = false;
};

struct TVLQInvAddCost {
    QString _type;
    double amount = 0;
    QString belgeNo;
    QDateTime belgeTarihi;
    bool found = false;
};
using ArrayOfInvAddCosts = QList<TVLQInvAddCost>;

struct TVLQInvAddCost_Array_Type {
    ArrayOfInvAddCosts InvAddCosts;
    int count = 0;
};

struct TVLQProcessBaseFieldsType {
    QString AuthorizedInvoiceNumber;
    QString InvoiceType;
    QString cancelledInvoiceId;
    Currency additionalCosts;
    Currency additionalCostsFOC;
    QString ContainerNo;
    QString MotType;
    QString preferredBWH;
    QString tradeCountry;
    QString tnRegNo;
    QString tpsApprovalId;
    QDateTime tpsApprovalDate;
};

struct TVLQpaymentInformation {
    QString paymentType;
    QDateTime paymentDate;
    QString paymentBankCode;
    QString paymentBankBrachCode;
    QString paymentGroupNumber;
    Currency paymentGroupAmount;
};

struct TVLQInvoiceType {
    int InvoiceID = 0;
    TVLQpartnerType Seller;
    QString InvoiceType;
    QString InvoiceNo;
    QDateTime InvoiceDate;
    QString invGUID;
    Currency totAmount;
    Currency grossAmount;
    Currency discount;
    QString currency;
    double gWeight = 0;
    double nWeight = 0;
    bool focFlag = false;
    int numberofPackages = 0;
    QString billOfLading;
    QString billOfLadingDate;
    QString houseBillOfLading;
    QString houseBillOfLadingDate;
    QString incotermCode;
    QString incotermDesc;
    TVLQProcessBaseFieldsType processBaseFields;
    TVLQpaymentInformation paymentInformation;
    QString PALLETREFERENCE;
    QString INVOICEREFERENCEERP;
    QString pBFtradeCountry;
    QString IHRBEYANTIPI;
    QString IHRBEYANNO;
    QDateTime IHRBEYANTARIHI;
    int ATRDURUMU = 0;
    TVLQInvAddCost_Array_Type InvAddCosts;
    bool found = false;
};

struct TVLQJobOrderType {
    QString HVTJobOrderID;
    QString processType;
    QDateTime JobOrderDate;
    QString JobOrderComments;
    QString pBFofficeExport;
    QString deletedComments;
    bool found = false;
};

struct TVLQjolRegimeSpecificType {
    QString registrationType;
    QString refInvoiceNo;
    int refInvoiceLineNo = 0;
    QString refRegistrationNo;
    int refRegistrationLineNo = 0;
    double quantity = 0;
    QString quantitiyUoM;
    QString bwhCode;
    QString addInfo;
    bool found = false;
};

struct TVLQJobOrderLineType {
    TVLQJobOrderType JobOrder;
    TVLQjolRegimeSpecificType RegimeSpecific;
    int JobOrderLineID = 0;
    int jobOrderLine = 0;
    QString invGUID;
    int line_No = 0;
    double quantity = 0;
    QString IPRCertificate;
    QString IPRLine;
    QString cpcCode;
    bool urgentFlag = false;
    QString surveillanceCertNo;
    bool deleted = false;
    bool found = false;
};

struct TVLQInvoiceLineType {
    TVLQInvoiceType Invoice;
    TVLQJobOrderLineType JobOrderLine;
    int InvoiceID = 0;
    int line_No = 0;
    Currency amount;
    double gWeight = 0;
    double nWeight = 0;
    double quantity = 0;
    QString unit_;
    QString itemNo;
    QString itemDesc;
    Currency UnitPrice;
    QString hsCode;
    double statisticalQuantity = 0;
    QString statisticalUOM;
    QString coo;
    QString delNoteNo;
    int delNoteLineNo = 0;
    QDateTime delNoteDate;
    QString orderNo;
    int orderLineNo = 0;
    QDateTime orderDate;
    QString serialNumber;
    bool lineFOCFlag = false;
    QString addFUnitDelivery;
    double addFConversationFactor = 0;
    QString VINNUMBER;
    QString ENGINENUMBER;
    QString COMISSIONNUMBER;
    QString PRODUCTIONNUMBER;
    double VATRATE = 0;
    QString VATRATETYPE;
    QString IPRCertificate;
    QString IPRLine;
    QString businessUnitCodeReceived;
    QString orderType;
    bool found = false;
};

struct TVLQInvoiceInfoType {
    TVLQpartnerType Seller, Buyer, CB, MS, NK;
    int InvoiceID = 0;
    QString InvoiceType;
    QString InvoiceNo;
    QDateTime InvoiceDate;
    QString invGUID;
    Currency totAmount;
    Currency grossAmount;
    Currency discount;
    QString currency;
    double gWeight = 0;
    double nWeight = 0;
    bool focFlag = false;
    int numberofPackages = 0;
    QString billOfLading;
    QString billOfLadingDate;
    QString houseBillOfLading;
    QString houseBillOfLadingDate;
    QString incotermCode;
    QString incotermDesc;
    QString containerNo;
    QString tnRegNo;
    int Count = 0;
    QString paymentType;
    QString pBFTradeCountry;
    QString IHRBEYANTIPI;
    QString IHRBEYANNO;
    QDateTime IHRBEYANTARIHI;
    QString SHIPNAME;
    bool found = false;
};

struct TVLQFaturaBilgiType {
    TVLQpartnerType Seller;
    int InvoiceID = 0;
    QString InvoiceType;
    QString FaturaNo;
    QDateTime FaturaTarihi;
    Currency ToplamTutar;
    Currency BrutTutar;
    Currency Indirim;
    QString Dövizi;
    QString TeslimSekli;
    QString TeslimYeri;
    Currency TedarikDisiYanMasraf;
    Currency TedarikDisiBedelsizYanMasraf;
};
using arrayOfFaturaBilgi = QList<TVLQFaturaBilgiType>;

struct TVLQFaturalarType {
    int Count = 0;
    arrayOfFaturaBilgi Fatura;
};

void SaticiGetir(int invoiceId, TVLQpartnerType &out);
void PartnerGetir(int invoiceId, const QString &partnerType, TVLQpartnerType &out);
void EkMaliyetleriGetir(int invoiceId, TVLQInvAddCost_Array_Type &out);
// With an id of 0 or less the line is found through the invoice GUID and the
// invoice line number (the line of the newest job order).
void IsEmriSatiriGetir(int jobOrderLineId, const QString &invGUID, int invoiceLineNo, TVLQJobOrderLineType &out);
inline void IsEmriSatiriGetir(int jobOrderLineId, TVLQJobOrderLineType &out)
{
    IsEmriSatiriGetir(jobOrderLineId, QString(), 0, out);
}
// jobOrderLineId > 0: that job-order line; exactly 0: found through the
// invoice; below 0: out.JobOrderLine is left as passed.
void FaturaSatiriGetir(int invoiceLineId, int jobOrderLineId, TVLQInvoiceLineType &out);
void FaturaBilgiGetir(int invoiceId, TVLQInvoiceInfoType &out);
// The invoices of many ids at once, as FaturaBilgiGetir reads each, in two
// statements per chunk of ids. An id without an invoice (or with a deleted
// one) has no entry.
QHash<int, TVLQInvoiceInfoType> FaturaBilgiGetirToplu(const QSet<int> &invoiceIds);
// The regime-specific rows of job-order lines that a step message carries:
// rows not deleted and not received from the operating firm, by job-order
// line, in the order they were entered.
QHash<int, QList<TVLQjolRegimeSpecificType>> GonderilecekRejimBilgileri(const QSet<int> &jobOrderLineIds);
void OnBeyanFaturalari(int preDeclarationId, TVLQFaturalarType &out);
QString KalemEkAlanDegeri(int invoiceLineId, const QString &fieldType);

// ---------------------------------------------------------------- pre-declarations

struct TVLQRegistrationInfo {
    int registrationInfoID = 0;
    int PreDeclarationLineID = 0;
    QString registrationType;
    QString registrationNumber;
    QDateTime registrationDate;
    int registrationLineNo = 0;
    int registrationPackageCount = 0;
    QString lineInformation;
    QDateTime closureDate;
    QDateTime proofOfExitDate;
    bool found = false;
};
using ArrayofRegistrationInfo = QList<TVLQRegistrationInfo>;

// Arrays of this family: `count` is the number of rows found. When nothing
// was found the array holds one element with `found` false and count is 0,
// so callers iterate over count, never over the array's size.
struct TVLQRegistrationInfo_Array_Type {
    ArrayofRegistrationInfo RegistrationInfo;
    int count = 0;
};

struct TVLQDocuments {
    int DocumentID = 0;
    int PreDeclarationID = 0;
    QString docType;
    QDateTime docDate;
    QString docNo;
    bool found = false;
};
using ArrayOfDocuments = QList<TVLQDocuments>;

struct TVLQDocuments_Array_Type {
    ArrayOfDocuments Documents;
    int count = 0;
};

struct TVLQPre_DeclarationLineType {
    int PreDeclarationLineID = 0;
    int InvoiceLineID = 0;
    int jobOrderLineID = 0;
    int KalemDigerID = 0;
    int KalemSiraNo = 0;
    bool lineFOCFlag = false;
    QString coo;
    QString hsCode;
    double quantity = 0;
    QString unit_;
    Currency amount;
    double nWeight = 0;
    double gWeight = 0;
    double statisticalQuantity = 0;
    QString statisticalUom;
    QDateTime TempStockExpiryDate;
    QString TempStockExpiryNumber;
    bool TSA = false;
    double TransferQuantitiy = 0;
    QString numberPlate;
    QString HVTJobOrderID;
    int InvoiceID = 0;
    QString invGUID;
    QString BTBFormNo;
    int line_No = 0;
    int jobOrderLine = 0;
    QString declJoComments;
    QString businessUnitCodeReceived;
    QString permitsToBeTaken;
    QString subjectToHandling;
    int packSubjToHandling = 0;
    bool found = false;
    TVLQRegistrationInfo_Array_Type RegistrationInfo;
};
using ArrayOfPreDeclarationLine = QList<TVLQPre_DeclarationLineType>;

struct TVLQPreDeclerationLine_Array_Type {
    ArrayOfPreDeclarationLine PreDeclerationLine;
    int count = 0;
    int JobOrderCount = 0;
};

struct TVLQPre_DeclarationType {
    int PreDeclarationID = 0;
    QString PreDeclarationType;
    int PreDeclarationYear = 0;
    int PreDeclarationNo = 0;
    QString cpcCode;
    int TovanDosyaID = 0;
    int TovanFaturaID = 0;
    int TovanDekontID = 0;
    bool generalBWH = false;
    QDateTime truckArrivalDate;
    QString palletLocation;
    QString customsOfficeCode;
    int numberOfPackages = 0;
    QString bwhCode;
    bool found = false;
    TVLQPreDeclerationLine_Array_Type PreDeclarationLine;
    TVLQDocuments_Array_Type Documents;
};

struct TVLQPredecleration {
    TVLQPre_DeclarationType PreDecleration;
    int count = 0;
};

struct TVLQPermissionInformationType {
    int PermissionInformationID = 0;
    int InvoiceLineID = 0;
    QString applicationStatus;
    QString appliedAuthority;
    QDateTime applicationDate;
    QString applicationCode;
    QString applicantName;
    QDateTime applicationResultDate;
    QString permissionDocNo;
    QDateTime permissionValidFrom;
    QDateTime permissionValidTo;
    QString PermissionReqNo;
    bool basvuruGonderildi = false;
    QDateTime basvuruGonderilmeZamani;
    bool sonucGonderildi = false;
    QDateTime sonucGonderilmeZamani;
    bool found = false;
};
using ArrayOfPermissionInformation = QList<TVLQPermissionInformationType>;

struct TVLQPermissionInformation_Array_Type {
    ArrayOfPermissionInformation PermissionInformation;
    int count = 0;
};

struct TVLQ_PDL_Type {
    int PreDeclarationLineID = 0;
    int InvoiceLineID = 0;
    int jobOrderLineID = 0;
    QString HVTJobOrderID;
    int InvoiceID = 0;
    QString InvoiceNo;
    int jobOrderLine = 0;
    QString invGUID;
    int line_No = 0;
    bool found = false;
    TVLQPermissionInformation_Array_Type PermissionInformation;
};
using AOfPreDeclarationLine = QList<TVLQ_PDL_Type>;

struct TVLQPreDeclerationLine_AT {
    AOfPreDeclarationLine PreDeclerationLine;
    int count = 0;
    int JobOrderCount = 0;
    int InvoiceNoCount = 0;
};

// The permission statuses the permission loaders know ("00", "10", "20",
// "30"). With any other value they run no statement and give the result of
// "nothing found".
bool IzinDurumuGecerli(const QString &status);

void OnBeyanGetir(int preDeclarationId, bool onlyRD, const QString &hvtJobOrderId, TVLQPredecleration &out);
void OnBeyanGetir2(int preDeclarationId, bool onlyRD, TVLQPredecleration &out);
void OnBeyanSatirlariGetir(int preDeclarationId, bool onlyRD, const QString &hvtJobOrderId,
                           TVLQPreDeclerationLine_Array_Type &out);
void OnBeyanSatirlariGetir2(int preDeclarationId, bool onlyRD, TVLQPreDeclerationLine_Array_Type &out);
void KayitBilgileriGetir(int preDeclarationLineId, TVLQRegistrationInfo_Array_Type &out);
void BelgeleriGetir(int preDeclarationId, TVLQDocuments_Array_Type &out);
// hvtJobOrderId "Tümü" takes every job order.
void OnBeyanSatirlariIzinli(int preDeclarationId, const QString &status, const QString &hvtJobOrderId,
                            TVLQPreDeclerationLine_AT &out);
void IzinBilgileriGetir(int invoiceLineId, const QString &status, TVLQPermissionInformation_Array_Type &out);

// ---------------------------------------------------------------- declaration files

struct TVLQDosyaType {
    int DosyaID = 0;
    QString TescilNo;
    QDateTime TescilTarihi;
    QString AntrepoKodu;
    QString RejimKodu;
    QString BeyanTuru;
    double BurutAgirlik = 0;
    double NetAgirlik = 0;
    int KapAdeti = 0;
    int KalemSayisi = 0;
    QString EsyaninBulunduguYer;
    QString CikistakiAracinKimligi;
    QString GönderilenGumrukKodu;
    QString TeslimSekli;
    QString TeslimYeri;
    QString BasitUsulKodu;
    int AliciAdresID = 0;
    QString Konteyner;
    QString SinirGumrukKodu;
    QDateTime KapanmaTarihi; // the file's closing date
    bool found = false;
};

struct TVLQKalemType {
    TVLQDosyaType Dosya;
    int kalemid = 0;
    int dosyaid = 0;
    QString gtip;
    int kalemsirano = 0;
    QString menseiulkekodu;
    QString olcubirimi31;
    double miktar31 = 0;
    double brutagirlik = 0;
    double netagirlik = 0;
    QString AltRejim1Kodu, AltRejim2Kodu, AltRejim3Kodu, AltRejim4Kodu;
    double faturatutari = 0;
    QString faturadk;
    double miktaristatistiki = 0;
    QString olcubirimiIstatistiki;
    double gumrukkiymeti = 0;
    double KDVOrani = 0;
    QString KDVKodu;
    QString KDVOdemeTipi;
    bool found = false;
};

struct TVLQFaaliyetRaporEkType {
    int FaaliyetRaporEkID = 0;
    QDateTime IntacTarihi;
    QDateTime VergiMakbuzlariAlinmaZamani;
    QString VergiMakbuzlariNo;
    QDateTime AntrepoyaAlinmaZamani;
    int HatDurumu = 0;
    QDateTime AracGelisZamani;
    QDateTime BeyannameTescilZamani;
    QDateTime OzetBeyanVerilisZamanı;
    int TasiyiciFirmaID = 0;
    bool found = false;
};

struct TRegistrationInfo {
    QString registrationType;
    QString registrationNumber;
    QDateTime registrationDate;
    int registrationLineNo = 0;
    double registrationPackageCount = 0;
    QString lineInformation;
    QDateTime closureDate;
    QDateTime closureDate2;
};
using TRegistrationInfos = QList<TRegistrationInfo>;

void DosyaGetir(int dosyaId, TVLQDosyaType &out);
void KalemGetir(int kalemDigerId, TVLQKalemType &out);
void FaaliyetRaporEkGetir(int dosyaId, TVLQFaaliyetRaporEkType &out);
// kalemDigerId 0 or less: every item of the file.
void DosyaOzetBeyanGetir(int dosyaId, int kalemDigerId, TRegistrationInfos &out);
// The items of many KALEMDIGERIDs at once, as KalemGetir reads each; an id
// without an item has no entry.
QHash<int, TVLQKalemType> KalemGetirToplu(const QSet<int> &kalemDigerIds);
// DosyaOzetBeyanGetir of one file for many items (ids above 0): each id's
// list, as the single call gives it; no entry at all when the file is missing.
QHash<int, TRegistrationInfos> DosyaOzetBeyanGetirToplu(int dosyaId, const QSet<int> &kalemDigerIds);

// ---------------------------------------------------------------- master data and export lists

struct TVLQMasterDataType {
    QString PARCAKODU, PARCATANIMIORJ, PARCATANIMITR, GTIP, TICARITANIMI, COO;
    QString BEYANTIPI;
    QString BEYANNO;
    QDateTime BEYANTARIHI;
    double KDVORANI = 0;
    QString KISITLAMALAR;
    bool DIIBYAPILMAYACAK = false, DIIBVAR = false;
    QString GOZETIMBELGESINO;
    QDateTime GOZETIMBELGESITARIHI;
    QString GOZETIMGRUBU, ACIKLAMA1, ACIKLAMA2, KUNDENMATERIAL;
    QDateTime EKLEMETARIH;
    QString IRISKAPSAMIESYA, TAHLIL, GOZETIM, OLCUAYAR, KAYITBELGESI, ZIRAIKARANTINAGIDATEMAS, IHTISASTEBLIG,
        YETKILIITHALATCI, GAZYAZISIGEREKENLER, MENSEIBELGESIGEREKENLER, BANDROLGEREKENLER, ISGUM,
        HARITABILGISIICERENLER, IMEIKAYDIGEREKENLER, ASKERIESYAKAPSAMIPARCALAR, TAREKSTEBLIG, TAREKSNO;
    QDateTime TAREKSTARIH;
    QString TAREKSIZINKODU, ZQKGTIP, QJVTP;
    bool KKDFMUAFPARCALAR = false, DAMPING = false;
    QString DAMPINGULKELER;
    bool EKMALIYUKUMLULUK = false, KOTA = false, AMBARGOLU = false;
    QString IRISNO;
    QDateTime IRISTARIH, GECERLILIKTARIH;
    bool ITKIBDENETLEME = false;
    QString SATIRKODU, DIIBISMI, SATIRKODU2, DIIBISMI2, LISTENUMARASI;
    QDateTime DEGISTIRMETARIHI;
    QString ONCEKIGTIP;
    bool NKIST = false, AKTIFPARCA = false;
    double SEPETKG = 0;
    bool BIRLESTIRILMESIN = false;
    QString ACIKLAMA44;
    bool ZORUNLUDIIB = false;
    bool found = false;
};
// Texts, date-times and plain values only: a table of parts moves its
// records as bytes when it grows.
Q_DECLARE_TYPEINFO(TVLQMasterDataType, Q_RELOCATABLE_TYPE);

struct TVLQIhrBeyanDataType {
    QString IRSALIYENO;
    QString PARCANO;
    QString IHRBEYANTIPI;
    QString IHRBEYANNO;
    QDateTime IHRBEYANTARIHI;
    QString ACIKLAMA;
    bool ISIBITTI = false;
    QDateTime YUKLEMEZAMANI;
    bool found = false;
};

// A part: basket parts ("T5...") from VLQ_Sepet, others from VLQ_MasterData
// by part code, then by the customer's material number. Not found: only
// `found` becomes false; the other fields keep what the caller passed in.
void MasterDataGetir(const QString &partCode, TVLQMasterDataType &out);
// The master data of many parts at once, with the rules of MasterDataGetir,
// in a few statements (part codes in chunks). A part that is not found has
// no entry; blank part codes are never looked up. columns limits the read
// to those columns of VLQ_MasterData (the others stay empty); empty: all.
QHash<QString, TVLQMasterDataType> MasterDataGetirToplu(const QSet<QString> &partCodes,
                                                        const QStringList &columns = {});
// The codes and marks of a part that the pre-declaration checks and build
// read, as MasterDataGetir finds the part (a basket part has its tariff code
// only), without the whole record.
struct TPartCodes {
    QString GTIP, COO, SATIRKODU, SATIRKODU2, BEYANNO;
    bool ZORUNLUDIIB = false;
    bool found = false;
};
// The codes of many parts at once, in a few statements; a part that is not
// found has no entry.
QHash<QString, TPartCodes> ParcaKodlariGetirToplu(const QSet<QString> &partCodes);
// The same for the codes of a list, a code met more than once among them
// looked up once: fn(at, codes) for each place `at` in partCodes whose part
// is found.
void ParcaKodlariGetirListe(const QStringList &partCodes,
                            const std::function<void(qsizetype at, const TPartCodes &codes)> &fn);
void IhrBeyanGetir(const QString &deliveryNoteNo, const QString &partNo, TVLQIhrBeyanDataType &out);
bool IhracatKontrolVar(const QString &partCode);
// The parts of the given ones that are on the export-control list.
QSet<QString> IhracatKontrolListesindekiler(const QSet<QString> &partCodes);
// The parts of the given ones whose master data marks them embargoed, each
// found as MasterDataGetir finds it, in a few statements.
QSet<QString> AmbargoluParcalar(const QSet<QString> &partCodes);
bool MasrafFirmaGetir(const QString &code, QString &name, QString &taxOffice, QString &taxNumber);
bool UsdKurlariGetir(double &buying, double &selling, const QDate &date);

// Currency routines of the unit, with the rules of the shared exchange-rate
// routines; the rate row is read from KURLAR for the calendar day of the date.
// Rate type "IM" or "DEFAULT": selling rates; "EX": buying rates.
bool DovizKoduGecerli2(const QString &code);
bool DovizKurlariGetir2(const QString &rateType, const QString &code, double &rate, const QDate &date,
                        double &buyingRate, double &usdRate, double &eurRate, bool &valid);
// Shows "Döviz kuru hatalı yada girilmemiş! Lütfen düzeltin..." for a valid
// foreign currency whose rate is 0; the amounts are computed in every case.
bool DovizCevir2(const QString &rateType, const QString &code, Currency &liraAmount, const QDate &date, Currency amount,
                 Currency &usdAmount, Currency &eurAmount);
