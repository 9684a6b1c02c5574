// The own schema in creation order, the start-up's column operations, the
// indexes and the default plants.

#include "core/db/own_schema_parts.h"

#include <QHash>

namespace Schema {

namespace {

// Creation order: every referenced table comes before the tables that refer to it.
const char *const CreationOrder[] = {
    "VLQ_Invoice", "VLQ_Partners", "VLQ_InvAddCosts", "VLQ_InvAdditionalFields", "VLQ_FaturaBelgeler",
    "VLQ_InvoiceLine", "VLQ_PermissionInformation", "VLQ_InvLineAdditionalFields", "VLQ_KalemBelgeler",
    "VLQ_JobOrder", "VLQ_joPartners", "VLQ_JobOrderLine", "VLQ_jolRegimeSpecific", "VLQ_jolAdditionalFields",
    "VLQ_jolOneToOneStock", "VLQ_processLog",
    "VLQ_BEYANTURLERI", "VLQ_MASRAFTIPLERI", "VLQ_HATTURLERI", "VLQ_ISBIRIMLERI", "VLQ_URETIMYERLERI",
    "VLQ_MUHATAPTURLERI", "VLQ_FIYATLANDIRMAKOSULLARI", "VLQ_OLCUBIRIMLERI", "VLQ_OPERASYONGRUPLARI",
    "VLQ_PLANT", "VLQ_GELISGONDERIMAMACI",
    "VLQ_SABITLER", "VLQ_PreDeclaration", "VLQ_Documents", "VLQ_PreDeclarationLine", "VLQ_RegistrationInfo",
    "VLQ_Message", "VLQ_MessageReturn", "VLQ_MessageRelation", "VLQ_MessageKey", "VLQ_BWH", "VLQ_Redrese", "VLQ_Alarm",
    "VLQ_AlarmEtkilenen", "FTMASRAFFIRMA", "VLQ_MasterData", "VLQ_Sepet", "VLQ_ParcaVergiRapor", "VLQ_IhrBeyan",
    "VLQ_RoyaltiLisans", "VLQ_DIIBBakiyeRapor", "VLQ_IhrKontrol",
};

// Builds an operation from a column description. The old and new lengths are not filled in, so it
// suits added columns, which is its only use below; flatten() sets the lengths itself for a
// widened column. Without a last argument the default value stays a null string.
Operation operation(Operation::Kind kind, const QString &table, const Column &column,
                    const QString &defaultValue = {})
{
    Operation op;
    op.kind = kind;
    op.table = table;
    op.column = column;
    op.defaultValue = defaultValue;
    return op;
}

// Columns this program keeps in the declaration product's tables.
QList<Operation> declarationProductOperations()
{
    // KULLANICI, SABITLER, DOSYALAR and FTFATURA are not among the own tables, so no
    // Table::changes carries these columns and they are listed by hand. The bit columns come with
    // the default "0"; DOMAINADI has none.
    return {
        // the user logs on with the Windows domain password
        operation(Operation::AddColumn, u"KULLANICI"_qs, bit(u"WINDOWSYETKILENDIRME"_qs), u"0"_qs),
        // the user's Windows domain
        operation(Operation::AddColumn, u"KULLANICI"_qs, varchar(u"DOMAINADI"_qs, 255)),
        // the logon dialog offers the Windows user
        operation(Operation::AddColumn, u"SABITLER"_qs, bit(u"DOMAINUSERKULLANILACAK"_qs), u"0"_qs),
        // the currency computation of the declaration file has been done
        operation(Operation::AddColumn, u"DOSYALAR"_qs, bit(u"DOVIZHESAPYAPILDI"_qs), u"0"_qs),
        // the declaration product's invoice is outside processing
        operation(Operation::AddColumn, u"FTFATURA"_qs, bit(u"FTISLEMDISI"_qs), u"0"_qs),
    };
}

// Turns the changes recorded in a table's declaration into single operations, keeping their order.
// One change gives one operation, except TaxCodeColumns, which gives those of every tax code.
QList<Operation> flatten(const Table &t)
{
    QList<Operation> ops;
    for (const Change &c : t.changes) {
        Operation op;
        op.table = t.name;
        // For a dropped or widened column the name is all that is filled in; an added column
        // replaces this whole description below.
        op.column.name = c.column;
        switch (c.kind) {
        case Change::Add: {
            op.kind = Operation::AddColumn;
            const Column *declared = t.column(c.column);
            Q_ASSERT_X(c.as || declared, "Schema", "an added column must be declared");
            // A description carried by the change itself wins over the present declaration of the
            // table. The declaration is looked up by name and may be null, which is allowed only
            // when the change has its own.
            op.column = c.as ? *c.as : *declared;
            // The default of an added column comes from the change alone. A column declared with
            // default "0" whose change names no default is thus added without one.
            op.column.defaultValue.clear();
            op.defaultValue = c.defaultValue;
            break;
        }
        case Change::Drop:
            op.kind = Operation::DropColumn;
            break;
        case Change::Widen:
            op.kind = Operation::WidenColumn;
            op.oldLength = c.oldLength;
            op.newLength = c.newLength;
            break;
        case Change::TaxCodeColumns:
            for (const QString &code : taxCodes())
                ops += ParcaVergiRapor_VergiEkle(code);
            // Goes on to the next change and so skips the append after the switch. The tax code
            // operations are in the list already, and op has been given no kind here.
            continue;
        }
        ops << op;
    }
    return ops;
}

Index index(const char *table, const char *name, QStringList columns)
{
    return Index{QString::fromLatin1(table), QString::fromLatin1(name), std::move(columns)};
}

} // namespace

// The areas may declare their tables in any sequence; they are gathered by name and then put in
// the sequence of CreationOrder. A new own table needs both its declaration in an area and its
// name in that array.
const QList<Table> &ownTables()
{
    static const QList<Table> tables = [] {
        QHash<QString, Table> byName;
        for (const QList<Table> &area : {Own::invoiceTables(), Own::jobOrderTables(), Own::preDeclarationTables(),
                                         Own::messageTables(), Own::referenceTables(), Own::reportTables()})
            for (const Table &t : area)
                byName.insert(t.name, t);
        QList<Table> ordered;
        // take() removes what it returns, so whatever remains in the hash afterwards is a table
        // without a place in the order. Each name may therefore stand in CreationOrder only once.
        for (const char *name : CreationOrder)
            ordered << byName.take(QString::fromLatin1(name));
        Q_ASSERT_X(byName.isEmpty(), "Schema", "every own table has its place in the creation order");
        return ordered;
    }();
    return tables;
}

// The own tables' operations come first, in creation order, followed by the columns kept in the
// declaration product's tables. The list is computed once and does not look at any database.
const QList<Operation> &upgradeOperations()
{
    static const QList<Operation> ops = [] {
        QList<Operation> all;
        for (const Table &t : ownTables())
            all += flatten(t);
        all += declarationProductOperations();
        return all;
    }();
    return ops;
}

// An index is identified by table and name together: INVMESSAGETIME_IDX exists on both VLQ_Invoice
// and VLQ_Message. The column order counts as well, since MKKEYVALUE_IDX can serve a search for
// the beginning of a KeyValue only because KeyName, compared for equality, comes before it.
const QList<Index> &indexes()
{
    static const QList<Index> list = {
        index("VLQ_Invoice", "INVOICEID_IDX", {u"InvoiceID"_qs}),
        index("VLQ_Invoice", "INVGUID_IDX", {u"invGUID"_qs}),
        index("VLQ_InvoiceLine", "ILINVOICEID_IDX", {u"InvoiceID"_qs}),
        index("VLQ_InvoiceLine", "LINENO_IDX", {u"line_No"_qs}),
        index("VLQ_BWH", "BWHINVOICELINEID_IDX", {u"InvoiceLineID"_qs}),
        index("VLQ_BWH", "BWHPREDECLARATIONLINEID_IDX", {u"PreDeclarationLineID"_qs}),
        index("VLQ_Partners", "INVPRTINVOICEID_IDX", {u"InvoiceID"_qs}),
        index("VLQ_JobOrder", "JOBORDERID_IDX", {u"JobOrderID"_qs}),
        index("VLQ_JobOrderLine", "JOBORDERLINEID_IDX", {u"JobOrderLineID"_qs}),
        index("VLQ_JobOrderLine", "JOLJOBORDERID_IDX", {u"JobOrderID"_qs}),
        index("VLQ_PreDeclarationLine", "PDLPREDECLARATIONID_IDX", {u"PreDeclarationID"_qs}),
        index("VLQ_InvAddCosts", "IACINVOICEID_IDX", {u"InvoiceID"_qs}),
        index("VLQ_InvAdditionalFields", "IAFINVOICEID_IDX", {u"InvoiceID"_qs}),
        index("VLQ_PermissionInformation", "PIINVOICELINEID_IDX", {u"InvoiceLineID"_qs}),
        index("VLQ_Invoice", "INVDATE_IDX", {u"InvoiceDate"_qs}),
        index("VLQ_Invoice", "INVMESSAGETIME_IDX", {u"messageTime"_qs}),
        index("VLQ_Message", "INVMESSAGETIME_IDX", {u"MessageTime"_qs}),
        // The message log finds messages by a GUID or invoice number prefix.
        index("VLQ_MessageKey", "MKKEYVALUE_IDX", {u"KeyName"_qs, u"KeyValue"_qs}),
        index("VLQ_MessageKey", "MKMESSAGEID_IDX", {u"MessageID"_qs}),
        index("VLQ_JobOrder", "JODATE_IDX", {u"JobOrderDate"_qs}),
        index("VLQ_JobOrder", "JOMESSAGETIME_IDX", {u"messageTime"_qs}),
        index("VLQ_PreDeclaration", "PDCREATETIME_IDX", {u"CreateTime"_qs}),
        index("VLQ_JobOrderLine", "VLQ_JobOrderLine_Perf_Idx_2",
              {u"JobOrderID"_qs, u"JobOrderLineID"_qs, u"deleted"_qs, u"RedreseIleCikarildi"_qs}),
        index("VLQ_BWH", "VLQ_BWH_Perf_IDX_1", {u"InvoiceLineID"_qs, u"BwhID"_qs, u"deleted"_qs}),
        index("VLQ_InvoiceLine", "itemNo_idx", {u"itemNo"_qs}),
        // The summary declarations of invoice lines: their pre-declaration
        // lines by invoice line, and those lines' registrations.
        index("VLQ_PreDeclarationLine", "PDLINVOICELINEID_IDX", {u"InvoiceLineID"_qs}),
        index("VLQ_RegistrationInfo", "RIPREDECLARATIONLINEID_IDX", {u"PreDeclarationLineID"_qs}),
        // The per-part tax report reads, deletes and lists one user's rows.
        index("VLQ_ParcaVergiRapor", "PVRKULLANICIID_IDX", {u"KullaniciID"_qs}),
    };
    return list;
}

// Kept apart from indexes(), which has no entry for VLQ_MessageRelation, so a caller that wants
// both sets must read both lists.
const QList<Index> &embeddedIndexes()
{
    static const QList<Index> list = {
        // The journal's messages of a list of records (the pre-declarations'
        // calculated step columns, a record's message history).
        index("VLQ_MessageRelation", "EMB_MRRELATIONRECORDID_IDX", {u"RelationRecordId"_qs}),
        // The relations of the message log's messages, read message by message.
        index("VLQ_MessageRelation", "EMB_MRMESSAGEID_IDX", {u"MessageID"_qs}),
    };
    return list;
}

// Each row is a plant code and its description. Codes are text because some begin with a letter,
// and the commas belong to the description and separate nothing. The Turkish letters require this
// source to stay encoded as UTF-8.
const QList<PlantRow> &defaultPlants()
{
    static const QList<PlantRow> rows = {
        {u"1520"_qs, u"Otobüs İthalat,İhracat"_qs},
        {u"1521"_qs, u"Kamyon İthalat,İhracat"_qs},
        {u"1522"_qs, u"Yedek Parça İthalat,İhracat"_qs},
        {u"N100"_qs, u"Bedelli,Bedelsiz UNP Operasyon Grubu (Otobüs)"_qs},
        {u"N200"_qs, u"Bedelli,Bedelsiz UNP Operasyon Grubu (Kamyon)"_qs},
        {u"N150"_qs, u"Bedelli,Bedelsiz UNP Operasyon Grubu (Yedek Parça)"_qs},
        {u"NCBU"_qs, u"CBU Araç,AR-GE Araç İthalat,İhracat"_qs},
    };
    return rows;
}

} // namespace Schema
