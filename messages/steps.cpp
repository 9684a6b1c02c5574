/*
 * Translates the codes of the step messages into captions, summary names and step marks. The text
 * functions are plain lookups that share one pattern: codes whose meaning depends on the process
 * type are decided first, the rest come from a table, and an unknown code gives an empty string.
 * Only stepMarks reads the database, through the connection of DM1, and it turns the action codes
 * of accepted messages into mark names with calc::stepField.
 */
#include "messages/steps.h"

#include "core/calc/calctexts.h"
#include "core/datamodule.h"

#include <QSqlQuery>

namespace steps {

// Not reversible: "ST" and "TESCIL" both give "T", so the process type is needed to tell import
// from export afterwards. The match is case-sensitive.
QString actionCodeOf(const QString &messageType)
{
    static const QHash<QString, QString> codes = {
        {QStringLiteral("ST"), QStringLiteral("T")},       {QStringLiteral("S2"), QStringLiteral("CPC")},
        {QStringLiteral("S6"), QStringLiteral("CDI")},     {QStringLiteral("S7"), QStringLiteral("SC")},
        {QStringLiteral("TESCIL"), QStringLiteral("T")},   {QStringLiteral("KAPAMA"), QStringLiteral("K")},
        {QStringLiteral("INTAC"), QStringLiteral("IN")},   {QStringLiteral("IPTAL"), QStringLiteral("DC")},
    };
    return codes.value(messageType);
}

// For "T", "R", "K" and "IN" an unsuitable process type returns empty at once and never reaches
// the table: "K" with "IM" has no caption. For the codes in the table the process type is ignored.
QString ActionCodeStr(const QString &actionCode, const QString &processType)
{
    // Codes whose caption depends on the process type.
    if (actionCode == u"T")
        return processType == u"IM" ? QStringLiteral("STEP T")
               : processType == u"EX" ? QStringLiteral("İHRACAT BEYANNAME TESCİLİ")
                                      : QString();
    if (actionCode == u"R")
        return processType == u"IM" ? QStringLiteral("REDRESE") : QString();
    if (actionCode == u"K")
        return processType == u"EX" ? QStringLiteral("İHRACAT BEYANNAME KAPANIŞ") : QString();
    if (actionCode == u"IN")
        return processType == u"EX" ? QStringLiteral("İNTAÇ BİLGİSİ") : QString();
    static const QHash<QString, QString> captions = {
        {QStringLiteral("I"), QStringLiteral("FATURA KAYIT")},
        {QStringLiteral("IU"), QStringLiteral("FATURA GÜNCELLEME")},
        {QStringLiteral("IC"), QStringLiteral("FATURA İPTAL")},
        {QStringLiteral("J"), QStringLiteral("İŞ EMRİ KAYIT")},
        {QStringLiteral("JU"), QStringLiteral("İŞ EMRİ GÜNCELLEME")},
        {QStringLiteral("JC"), QStringLiteral("İŞ EMRİ İPTAL")},
        {QStringLiteral("CPC"), QStringLiteral("REJİM KODU BİLDİRİMİ")},
        {QStringLiteral("BWH"), QStringLiteral("ANTREPO GİRİŞ")},
        {QStringLiteral("UBWH"), QStringLiteral("ANTREPO GİRİŞ İPTAL")},
        {QStringLiteral("GPI"), QStringLiteral("ÖDEME BİLGİSİ")},
        {QStringLiteral("PAP"), QStringLiteral("İZİN BAŞVURU")},
        {QStringLiteral("POK"), QStringLiteral("İZİN ONAY")},
        {QStringLiteral("PRJ"), QStringLiteral("İZİN RET")},
        {QStringLiteral("CDI"), QStringLiteral("İTHALAT BEYANNAME TESCİLİ")},
        {QStringLiteral("SC"), QStringLiteral("İTHALAT BEYANNAME KAPANIŞ")},
        {QStringLiteral("DC"), QStringLiteral("BEYANNAME İPTAL")},
    };
    return captions.value(actionCode);
}

QString StatusStr(const QVariant &status)
{
    if (status.isNull())
        return {};
    // Text that is not a number converts to 0 and so ends in the empty default.
    switch (status.toInt()) {
    case 1: return QStringLiteral("BAŞARILI");
    case 10: return QStringLiteral("HATA");
    default: return {};
    }
}

// Covers a different set of codes than ActionCodeStr: "DECL" and "CBFEE" have a name only here,
// while "R" has a caption there but no name here. "PAP", "POK" and "PRJ" share "Step 5", so the
// name alone does not tell which of the three was sent.
QString summaryName(const QString &actionCode, const QString &processType)
{
    if (actionCode == u"T")
        return processType == u"IM" ? QStringLiteral("Step T")
               : processType == u"EX" ? QStringLiteral("Tescil")
                                      : QString();
    if (actionCode == u"K")
        return processType == u"EX" ? QStringLiteral("Kapama") : QString();
    if (actionCode == u"IN")
        return processType == u"EX" ? QStringLiteral("İntaç") : QString();
    static const QHash<QString, QString> names = {
        {QStringLiteral("CPC"), QStringLiteral("Step 2")},  {QStringLiteral("PAP"), QStringLiteral("Step 5")},
        {QStringLiteral("POK"), QStringLiteral("Step 5")},  {QStringLiteral("PRJ"), QStringLiteral("Step 5")},
        {QStringLiteral("CDI"), QStringLiteral("Step 6")},  {QStringLiteral("SC"), QStringLiteral("Step 7")},
        {QStringLiteral("DECL"), QStringLiteral("Beyanname")}, {QStringLiteral("CBFEE"), QStringLiteral("Fatura")},
    };
    return names.value(actionCode);
}

QSet<QString> stepMarks(int preDeclarationId)
{
    QSet<QString> marks;
    // The parentheses around the two relation types matter: AND binds tighter than OR, so without
    // them every "DECL" row would pass, whatever its status or pre-declaration. NOLOCK lets the
    // query read rows that are not yet committed.
    QSqlQuery q = DM1->TovanDB.exec(
        QStringLiteral("SELECT DISTINCT M.ActionCode FROM VLQ_MessageRelation AS MR WITH(NOLOCK) "
                       "JOIN VLQ_Message AS M WITH(NOLOCK) ON MR.MessageID = M.MessageID "
                       "WHERE (MR.RelationType = 'DECL' OR MR.RelationType = 'PDECL') AND M.Status = 1 "
                       "AND MR.RelationRecordId = %1")
            .arg(preDeclarationId));
    while (q.next()) {
        const QString field = calc::stepField(q.value(0).toString());
        // Codes for which stepField gives no column are dropped, so the set never holds an empty
        // name. Several codes with the same column leave one entry.
        if (!field.isEmpty())
            marks.insert(field);
    }
    return marks;
}

} // namespace steps
