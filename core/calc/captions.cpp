// Display labels of the calculated fields.

#include "core/calc/providers.h"

#include "core/calc/calctexts.h"

#include <QList>
#include <QPair>

namespace {

using Labels = QList<QPair<const char16_t *, const char16_t *>>;

// The lists hold pointers to literals, which live as long as the program, so nothing here owns
// text; the QStrings are made in calcCaptionsFor. This one-entry list is appended with + for the
// queries whose provider offers deletedStr.
const Labels DeletedLabel = {{u"deletedStr", u"Silindi"}};
const Labels Iptal = {{u"IPTALSTR", u"Geçerlilik"}};
// The left side must repeat the provider's field name letter for letter, because the finished hash
// is keyed by it. These two are the fields PartFieldsProvider declares on its own.
const Labels PartFields = {{u"MDhsCodeStr", u"MD GTİP Numarası"}, {u"MDAmbargoluStr", u"Ambargo Durumu"}};
const Labels LineFlags = {{u"removedLineStr", u"İş Emrinden Çıkarılan Kalem"}, {u"urgentFlagStr", u"Acil"}};
const Labels Permission = {{u"applicationCodeStr", u"Başvuru Adı"},
                           {u"applicationStatusStr", u"Durum"},
                           {u"basvuruGonderildiStr", u"Başvuru Mesaj"},
                           {u"sonucGonderildiStr", u"Sonuç Gönderildi"}};
// Common part of both pre-declaration line lists; each of them appends its own fields in labelsOf,
// so a label changed here changes in both.
const Labels PreDeclarationLine = {{u"InvoiceLineStr", u"Fatura Satır No"},  {u"InvoiceNoStr", u"Fatura No"},
                                   {u"invGUIDStr", u"Tekil Fatura Numarası"}, {u"itemNoStr", u"Malzeme No"},
                                   {u"jobOrderLineStr", u"İş Emri Satır No"}, {u"HVTJobOrderIDStr", u"İş Emri No"},
                                   {u"lineFOCFlagStr", u"Bedelsiz Kalem"}};

// Picks the list by the exact query name, case included, and returns it by value, so the shared
// constants stay untouched when lists are joined.
Labels labelsOf(const QString &n)
{
    static const QStringList codeTables = {
        u"AQVLQ_IsBirimleri"_qs,   u"AQVLQ_BeyanTurleri"_qs,    u"AQVLQ_HatTurleri"_qs,
        u"AQVLQ_MasrafTipleri"_qs, u"AQVLQ_UretimYerleri"_qs,   u"AQVLQ_MuhatapTurleri"_qs,
        u"AQVLQ_FiyatlandirmaKosullari"_qs, u"AQVLQ_OlcuBirimleri"_qs, u"AQVLQ_OperasyonGruplari"_qs,
    };
    if (codeTables.contains(n))
        return Iptal;
    // Labels is spelled out before the braces because a bare braced list cannot be an operand of
    // +. The lists returned without a + need no type name, as the return type supplies it.
    if (n == u"AQVLQ_Invoice")
        return Labels{{u"ATRDURUMUStr", u"ATR Durumu"}, {u"paymentInfoStr", u"Ödeme Bilgisi"}, {u"bwhStr", u"Antrepo"},
                      {u"AliciKoduStr", u"Alıcı Kodu"},  {u"AliciAdiStr", u"Alıcı Adı"},        {u"AliciUlkeStr", u"Alıcı Ülke"},
                      {u"SaticiKoduStr", u"Satıcı Kodu"}, {u"SaticiAdiStr", u"Mht. Satıcı Adı"}, {u"SaticiUlkeStr", u"Satıcı Ülke"},
                      {u"cooStr", u"Menşe"}}
               + DeletedLabel;
    if (n == u"AQVLQ_Partners" || n == u"AQVLQ_joPartners")
        return {{u"partnerTypeStr", u"Muhatap Türü"}, {u"addrRelationStr", u"Ticari İlişki"}};
    if (n == u"AQVLQ_InvAddCosts")
        return {{u"typeStr", u"Yan Masraf Türü"}};
    if (n == u"AQVLQ_InvoiceLine")
        return Labels{{u"MDcooStr", u"MD Menşe"}, {u"cooNameStr", u"MD Menşe Adı"}} + DeletedLabel;
    if (n == u"AQVLQ_InvoiceLine2")
        return Labels{{u"MDcooStr", u"MD Menşe"}, {u"cooNameStr", u"MD Menşe Adı"}, {u"bwhStr", u"Antrepo"}} + DeletedLabel;
    if (n == u"AQVLQ_Inv_InvLines")
        return PartFields;
    if (n == u"AQVLQ_JobOrder")
        return Labels{{u"paymentTypeStr", u"Ödeme"}, {u"SaticilarStr", u"Satıcılar/Alıcılar"}} + DeletedLabel;
    if (n == u"AQVLQ_JobOrderLine")
        return LineFlags + DeletedLabel;
    // The antrepo field is spelled bwhSTR here and bwhStr in the other lists, matching the field
    // names of the respective providers. Making them uniform on one side alone would separate the
    // label from its field.
    if (n == u"AQVLQ_JobOrderLine2")
        return Labels{{u"addrNoStr", u"HVT Adres Kodu"},       {u"addrCtryStr", u"A/S Ülke Kodu"},
                      {u"addrNameStr", u"Satıcı/Alıcı"},       {u"addrAdresStr", u"Satıcı/Alıcı Adres"},
                      {u"VINNUMBERStr", u"Şase Numarası"},     {u"ENGINENUMBERStr", u"Motor Numarası"},
                      {u"itemNoStr", u"Parça Kodu"},           {u"hvthsCodeStr", u"HVT G.T.İ.P. No"},
                      {u"mdhsCodeStr", u"MD G.T.İ.P. No"},     {u"billOfLadingStr", u"Plaka No"},
                      {u"InvoiceNoStr", u"Fatura  No"},        {u"paymentTypeStr", u"Ödeme"},
                      {u"bwhSTR", u"Antrepo"}}
               + LineFlags + DeletedLabel;
    if (n == u"AQVLQ_Jo_JoL")
        return {{u"InvoiceNoStr", u"Fatura No"}, {u"BTBFormNoStr", u"BTBForm No"}, {u"quantityStr", u"Miktar"},
                {u"nWeightStr", u"Net Ağırlık"}, {u"gWeightStr", u"Brüt Ağırlık"},  {u"amountStr", u"Tutarı"},
                {u"MDhsCodeStr", u"MD GTIP No"}, {u"MDAmbargoluStr", u"Ambargo Durumu"}};
    if (n == u"AQVLQ_BWH")
        return {{u"damagedMaterialStr", u"Hasarlı Malzeme"}, {u"urgentFlagStr", u"Acil"}};
    if (n == u"AQVLQ_DIIBBakiyeRapor")
        return {{u"BelgeKapaliStr", u"Belge Kapalı"}, {u"GTIPUyumluStr", u"GTIP Uyumlu"}, {u"KullanimYuzdesi", u"Kalan %"}};
    if (n == u"AQVLQ_PermissionInformation" || n == u"AQVLQ_PermissionInformationALL")
        return Permission;
    // The keys are the calculated fields of ParcaVergiRaporProvider, not the code columns they are
    // derived from: ODEMEARACI is labelled here, while its code is read from ODEMEARACIKODU.
    if (n == u"AQVLQ_ParcaVergiRapor")
        return {{u"IsBirimiStr", u"İş Birimi Adı"},
                {u"MenseiUlkeStr", u"Menşei Ülke Adı"},
                {u"TicaretYapilanUlkeStr", u"Ticaret Yapılan Ülke Adı"},
                {u"BeyannameKalemMenseiUlkeStr", u"Mensei Ülke Adı"},
                {u"TarifeMenseiUlkeStr", u"Tarife Menşei Ülke Adı"},
                {u"CIKISULKEKODUSTR", u"Çıkış Ülkesi"},
                {u"GIDECEULKEKODUSTR", u"Gideceği Ülke"},
                {u"SINIRDAKITASIMASEKLI", u"Sınırdaki Taşıma Şekli"},
                {u"DAHILITASIMASEKLI", u"Dahili Taşıma Şekli"},
                {u"ODEMEARACI", u"Ödeme Aracı"},
                {u"BEDELLIBEDELSIZADI", u"Özellik Adı"},
                {u"HATDURUMUStr", u"Hat Durumu"}};
    if (n == u"AQVLQ_PreDeclarationLine")
        return PreDeclarationLine + Labels{{u"BirlestirilmesinStr", u"Birleştirme"}, {u"MDBirleştirilmesinStr", u"MD Birleştirme"}};
    if (n == u"AQVLQ_PreDeclarationLine2")
        return PreDeclarationLine + Labels{{u"bwhStr", u"Antrepo"}};
    // The marks StepTStr to StepDXStr are the field names that stepField returns for an action
    // code, so a field renamed in that table has to be renamed here too.
    if (n == u"AQVLQ_PreDeclaration")
        return {{u"StepTStr", u"T"},          {u"Step2Str", u"2"},           {u"Step5BStr", u"5B"},
                {u"Step5RStr", u"5R"},        {u"Step5KStr", u"5K"},         {u"Step5CStr", u"5İ"},
                {u"Step6Str", u"6"},          {u"Step7Str", u"7"},           {u"StepDStr", u"D"},
                {u"StepCStr", u"C"},          {u"StepKKStr", u"K"},          {u"StepINStr", u"I"},
                {u"StepRstr", u"R"},          {u"StepDXStr", u"X"},          {u"SorumluPersonelAdi", u"Sorumlu Personel"},
                {u"TovanDekontNo", u"Dekont No"}, {u"TovanDosyaIDStr", u"Dosya No"}, {u"tescilNoStr", u"Tescil Numarası"},
                {u"tescilTarihiStr", u"Tescil Tarihi"}, {u"TovanFaturaIDStr", u"Fatura No"},
                {u"PreDeclarationNoStr", u"Numarası"}, {u"bwhStr", u"Antrepo"}};
    if (n == u"AQVLQ_RoyaltiLisans")
        return {{u"YUKLEYENKULLANICIStr", u"Yükleyen Kullanıcı"}};
    // An unknown query gives an empty list, which calcCaptionsFor turns into an empty hash rather
    // than an error.
    return {};
}

} // namespace

// The hash holds labelled fields only. A computed field without a label, such as paymentTypeStr of
// AQVLQ_Jo_JoL, is absent, so a caller must be ready for a missing key.
QHash<QString, QString> calcCaptionsFor(const QString &queryName)
{
    QHash<QString, QString> captions;
    // insert replaces an equal key, so if a joined list named a field twice, the label of the list
    // appended last would win.
    for (const auto &l : labelsOf(queryName))
        captions.insert(QString::fromUtf16(l.first), QString::fromUtf16(l.second));
    return captions;
}
