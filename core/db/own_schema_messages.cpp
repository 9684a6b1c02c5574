// Message journal, alarms and the process log.
// Columns are listed in order; a column marked addedByUpgrade() is not in the
// CREATE statement but follows the created ones, added by the table's changes.
// The changes run in the order listed.

#include "core/db/own_schema_parts.h"

namespace Schema::Own {

// Declares seven tables in three groups. VLQ_Message is the parent of VLQ_MessageReturn,
// VLQ_MessageRelation and VLQ_MessageKey through their MessageID; VLQ_AlarmEtkilenen hangs on
// VLQ_Alarm; VLQ_processLog stands alone. The function runs no SQL: it returns descriptions from
// which createTable() and the other Ddl functions write statements. Parents are listed before
// their children, because the server refuses a foreign key to a table that does not exist yet.
// None of the columns is marked addedByUpgrade(), so createdColumns() gives each list back whole.
QList<Table> messageTables()
{
    // Each entry gives the table, the name of its key constraint, its key column, then columns,
    // foreign keys and changes; an empty brace means none. A foreign key reads constraint, own
    // column, parent table, parent column. HVTJobOrderID stands both in the columns and in the
    // changes: a newly created table has it at once, while an older table gets it by the change,
    // which repeats only the name. KeyValue is the one caseless column, so on SQLite it compares
    // with NOCASE where the other varchar columns get RTRIM.
    return {
    Table{"VLQ_Message", "PK_VLQ_MESSAGE", "MessageID",
          {
              identity("MessageID"),
              dateTime("MessageTime", "Mesaj Zamanı"),
              varchar("MessageType", 6, "Mesaj Tipi"),
              varchar("ActionCode", 5, "Aksiyon Kodu"),
              varchar("webServiceReqId", 32, "Web Servis İstem Numarası"),
              varchar("processType", 2, "Süreç Türü"),
              varchar("InOut", 5, "Yönü"),
              ntext("MessageXML", "XML Mesaj"),
              ntext("ResponseXML", "Cevap XML"),
              integer("insert_user"),
              integer("Status", "Dururmu"),
              varchar("HVTJobOrderID", 30),
          },
          {},
          {
              add("HVTJobOrderID"),
          }},
    Table{"VLQ_MessageReturn", "PK_VLQ_MESSAGERETURN", "MessageReturnID",
          {
              identity("MessageReturnID"),
              integer("MessageID"),
              varchar("errorCode", 8),
              varchar("errorDescription", 400),
          },
          {{"FK_VLQ_MESSRTN_REF_VLQ_MESS", "MessageID", "VLQ_Message", "MessageID"}},
          {}},
    Table{"VLQ_MessageRelation", "PK_VLQ_MESSAGERELATION", "MessageRelationID",
          {
              identity("MessageRelationID"),
              integer("MessageID"),
              varchar("RelationType", 5),
              integer("RelationRecordId"),
          },
          {{"FK_VLQ_MESS_REFERENCE_VLQ_MESS", "MessageID", "VLQ_Message", "MessageID"}},
          {}},
    // The search keys of each message's stored request (the content of its
    // invGUID and invoiceNo elements), written with the message.
    Table{"VLQ_MessageKey", "PK_VLQ_MESSAGEKEY", "MessageKeyID",
          {
              identity("MessageKeyID"),
              integer("MessageID").notNull(),
              varchar("KeyName", 10).notNull(),
              varchar("KeyValue", 100).notNull().ignoringCase(),
          },
          {{"FK_VLQ_MESSKEY_REF_VLQ_MESS", "MessageID", "VLQ_Message", "MessageID"}},
          {}},
    Table{"VLQ_Alarm", "PK_VLQ_ALARM", "AlarmID",
          {
              identity("AlarmID"),
              dateTime("AlarmGelisZamani"),
              integer("IlgiTipi"),
              integer("IlgiliRecordID"),
              varchar("AlarmMesaj", 255),
              bit("Okundu"),
              integer("OkuyanKullanici"),
              dateTime("OkunmaZamani"),
          },
          {},
          {}},
    Table{"VLQ_AlarmEtkilenen", "PK_VLQ_ALARMETKILENEN", "AlarmEtkilenenID",
          {
              identity("AlarmEtkilenenID"),
              integer("AlarmID", "Alarm ID"),
              integer("EtkilenenTuru", "Etkilenen Türü"),
              integer("IlgiliRecordId", "İlgili Kayıt ID"),
              varchar("IlgiliKayitNo", 40, "İlgili Kayıt No"),
              varchar("Aciklama", 255, "Açıklama"),
          },
          {{"FK_VLQ_ALAR_REFERENCE_VLQ_ALAR", "AlarmID", "VLQ_Alarm", "AlarmID"}},
          {}},
    Table{"VLQ_processLog", "PK_VLQ_PROCESSLOG", "processLogID",
          {
              identity("processLogID"),
              integer("UserID"),
              integer("processLinkType"),
              integer("RecordID"),
              dateTime("processTime"),
              integer("processType"),
              bit("processfromCustomer"),
          },
          {},
          {}},
    };
}

} // namespace Schema::Own
