// Pre-declarations: head, documents, lines and their registration information.
// Columns are listed in order; a column marked addedByUpgrade() is not in the
// CREATE statement but follows the created ones, added by the table's changes.
// The changes run in the order listed.

#include "core/db/own_schema_parts.h"

namespace Schema::Own {

// Declares four tables that form a tree: VLQ_Documents and VLQ_PreDeclarationLine point to
// VLQ_PreDeclaration, and VLQ_RegistrationInfo points to a line, not to the head. Only these links
// are foreign keys. InvoiceLineID, jobOrderLineID, KalemDigerID and the three Tovan ids of the
// head are plain integers, so the database accepts a value there that has no matching row. Apart
// from the identity keys, CreateTime is the one column that refuses null, and it has no default,
// so every insert into VLQ_PreDeclaration has to supply it.
QList<Table> preDeclarationTables()
{
    // The order of the changes matters for coo. On a server table without it, addAs() creates
    // varchar(2), then widen() finds length 2 and makes it varchar(3); in the reverse order
    // widen() would find no column and coo would stay at 2. A newly created table starts with
    // varchar(3), so neither statement's condition holds. The default 0 of DCIleCikarildi and
    // RedreseIleCikarildi belongs to the change, not to the column: rows present at the upgrade
    // get 0, but in a newly created table an insert that omits the column leaves null.
    return {
    Table{"VLQ_PreDeclaration", "PK_VLQ_PREDECLARATION", "PreDeclarationID",
          {
              identity("PreDeclarationID"),
              varchar("PreDeclarationType", 20, "Tipi"),
              integer("PreDeclarationYear", "Yılı"),
              integer("PreDeclarationNo", "Numarası"),
              varchar("cpcCode", 4, "Rejim Kodu"),
              integer("TovanDosyaID", "Tovan Dosya ID"),
              integer("TovanFaturaID", "Tovan Fatura ID"),
              integer("TovanDekontID", "Tovan Dekont ID"),
              integer("SorumluPersonelID", "Sorumlu Personel"),
              bit("generalBWH", "Genel Antrepo"),
              varchar("bwhCode", 12, "Antrepo Kodu"),
              integer("numberOfPackages", "Kap Adeti"),
              dateTime("truckArrivalDate", "Araç Varış Tarihi"),
              varchar("palletLocation", 30, "Palet Lokasyonu"),
              varchar("customsOfficeCode", 10, "Gümrük Kodu"),
              dateTime("CreateTime", "Oluşturulma Zamanı").notNull(),
              bit("DCIleCikarildi"),
          },
          {},
          {
              add("DCIleCikarildi", "0"),
              add("generalBWH"),
              add("bwhCode"),
              add("truckArrivalDate"),
              add("palletLocation"),
              add("customsOfficeCode"),
              add("numberOfPackages"),
          }},
    Table{"VLQ_Documents", "PK_VLQ_DOCUMENTS", "DocumentID",
          {
              identity("DocumentID"),
              integer("PreDeclarationID"),
              varchar("docType", 6, "Belge Türü"),
              dateTime("docDate", "Belge Tarihi"),
              varchar("docNo", 35, "Belge Numarası"),
          },
          {{"FK_VLQ_DOCU_REFERENCE_VLQ_PRED", "PreDeclarationID", "VLQ_PreDeclaration", "PreDeclarationID"}},
          {}},
    Table{"VLQ_PreDeclarationLine", "PK_VLQ_PREDECLARATIONLINE", "PreDeclarationLineID",
          {
              identity("PreDeclarationLineID"),
              integer("PreDeclarationID"),
              integer("InvoiceLineID", "Fatura Satır ID"),
              integer("jobOrderLineID", "İş Emri Satır ID"),
              integer("KalemDigerID", "Tovan Kalem No"),
              integer("KalemSiraNo", "Kalem Sıra No"),
              varchar("lineFOCFlag", 1, "Bedelsiz Kalem"),
              varchar("coo", 3, "Menşe"),
              varchar("hsCode", 16, "G.T.İ.P. Numarası"),
              numeric("quantity", 13, 4, "Miktarı"),
              varchar("unit", 3, "Birimi"),
              numeric("amount", 18, 2, "Tutarı"),
              numeric("nWeight", 13, 4, "Net Ağırlığı"),
              numeric("gWeight", 13, 4, "Bürüt Ağırlığı"),
              numeric("statisticalQuantity", 13, 4, "İstatistiki Miktar"),
              varchar("statisticalUom", 3, "İstatistiki Ölçü Birimi"),
              dateTime("TempStockExpiryDate", "Geçici IM/EX Süre Sonu"),
              varchar("TempStockExpiryNumber", 26, "Geçici İthalat İzin Numarası"),
              bit("TSA", "Geçici Depolama Alanı"),
              numeric("TransferQuantitiy", 13, 4, "TRIM/NCTS Transfer Miktarı"),
              varchar("numberPlate", 20, "Tır Plaka Numarası"),
              varchar("TicariTanim", 350),
              bit("RedreseIleCikarildi"),
              bit("Birlestirilmesin"),
          },
          {{"FK_VLQ_PRED_REFERENCE_VLQ_PRED", "PreDeclarationID", "VLQ_PreDeclaration", "PreDeclarationID"}},
          {
              add("TempStockExpiryDate"),
              add("TempStockExpiryNumber"),
              add("TSA"),
              add("hsCode"),
              add("TransferQuantitiy"),
              add("RedreseIleCikarildi", "0"),
              add("KalemSiraNo"),
              add("lineFOCFlag"),
              addAs(varchar("coo", 2)),
              add("numberPlate"),
              widen("coo", 2, 3),
              add("Birlestirilmesin"),
              add("TicariTanim"),
          }},
    Table{"VLQ_RegistrationInfo", "PK_VLQ_REGISTRATIONINFO", "registrationInfoID",
          {
              identity("registrationInfoID"),
              integer("PreDeclarationLineID"),
              varchar("registrationType", 2, "Beyanname Türü"),
              varchar("registrationNumber", 35, "Beyanname/Dilekçe Numarası"),
              dateTime("registrationDate", "Beyanname Tarihi"),
              integer("registrationLineNo", "Beyanname Kalemi"),
              integer("registrationPackageCount", "Beyanname Kap Adeti"),
              varchar("lineInformation", 1, "Hat Bilgisi"),
              dateTime("closureDate", "Beyanname Kapanış Tarihi"),
              dateTime("proofOfExitDate", "İntaç Tarihi"),
          },
          {{"FK_VLQ_REGI_REFERENCE_VLQ_PRED", "PreDeclarationLineID", "VLQ_PreDeclarationLine", "PreDeclarationLineID"}},
          {
              add("proofOfExitDate"),
          }},
    };
}

} // namespace Schema::Own
