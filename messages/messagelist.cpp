/*
 * Prepares the two queries of a message window and turns the loaded rows into a short text report.
 * setupMessageList gives the dataset its statement, captions and a provider that works out two
 * caption columns from the raw codes of a row. The statements keep their "?" open, so the id has
 * to be bound before the rows are read. listedMessages then copies the loaded rows into plain
 * values, and messageSummary works on those copies alone, with no dataset or database.
 */
#include "messages/messagelist.h"

#include "core/dataset.h"
#include "messages/steps.h"

#include <QHash>
#include <QSet>

namespace {

// "Aksiyon" and "Statüsü" of each listed message.
class MessageListProvider : public CalcProvider {
public:
    QStringList fields() const override { return {QStringLiteral("ActionCodeStr"), QStringLiteral("StatusStr")}; }
    // The positions in values follow the order of the names in fields(): 0 is ActionCodeStr and 1
    // is StatusStr. A change to one list must be made in the other, or the captions land in the
    // wrong column.
    void compute(const Dataset &ds, int row, QVariantList &values) override
    {
        values[0] = steps::ActionCodeStr(ds.value(row, QStringLiteral("ActionCode")).toString(),
                                         ds.value(row, QStringLiteral("processType")).toString());
        values[1] = steps::StatusStr(ds.value(row, QStringLiteral("Status")));
    }
};

} // namespace

// The brackets around the three relation types matter: AND binds tighter than OR, so without them
// the record id would limit the CBFEE rows alone. The left join keeps a relation whose message row
// is absent, with null message fields.
QString messageListSql()
{
    return QStringLiteral(
        "SELECT MR.MessageRelationID, MR.MessageID, MR.RelationType, MR.RelationRecordId, M.MessageTime, M.MessageType, "
        "M.ActionCode, M.webServiceReqId, M.processType, M.InOut, M.MessageXML, M.ResponseXML, M.insert_user, M.Status, "
        "M.HVTJobOrderID FROM VLQ_MessageRelation AS MR WITH(NOLOCK) "
        "LEFT JOIN VLQ_Message AS M WITH(NOLOCK) ON M.MessageID = MR.MessageID "
        "WHERE (MR.RelationType = 'DECL' OR MR.RelationType = 'PDECL' OR MR.RelationType = 'CBFEE') "
        "AND MR.RelationRecordId = ? ORDER BY MR.MessageRelationID");
}

void setupMessageList(Dataset &list)
{
    list.setSql(messageListSql());
    list.setCaptions({{QStringLiteral("MessageTime"), QStringLiteral("Mesaj Zamanı")},
                      {QStringLiteral("MessageType"), QStringLiteral("Mesaj Grubu")},
                      {QStringLiteral("ActionCode"), QStringLiteral("Aks.Kodu")},
                      {QStringLiteral("ActionCodeStr"), QStringLiteral("Aksiyon")},
                      {QStringLiteral("webServiceReqId"), QStringLiteral("İstem Numarası")},
                      {QStringLiteral("processType"), QStringLiteral("İşlem Tipi")},
                      {QStringLiteral("InOut"), QStringLiteral("Gelen/Giden")},
                      {QStringLiteral("StatusStr"), QStringLiteral("Statüsü")},
                      {QStringLiteral("HVTJobOrderID"), QStringLiteral("HVT İş Emri No")}});
    list.setDisplay({{QStringLiteral("MessageTime"), Dataset::Display::DateTime}});
    list.setCalcProvider(std::make_shared<MessageListProvider>());
}

void setupMessageErrors(Dataset &errors)
{
    errors.setSql(QStringLiteral("SELECT * FROM VLQ_MessageReturn WITH(NOLOCK) WHERE MessageID = ? ORDER BY MessageReturnID"));
    errors.setCaptions({{QStringLiteral("errorCode"), QStringLiteral("Hata Kodu")},
                        {QStringLiteral("errorDescription"), QStringLiteral("Hata Tanımı")}});
}

// A null or non-numeric Status becomes 0 here, which the summary does not count as accepted.
QList<ListedMessage> listedMessages(const Dataset &list)
{
    QList<ListedMessage> out;
    for (int r = 0; r < list.recordCount(); ++r) {
        ListedMessage m;
        m.inOut = list.value(r, QStringLiteral("InOut")).toString();
        m.actionCode = list.value(r, QStringLiteral("ActionCode")).toString();
        m.processType = list.value(r, QStringLiteral("processType")).toString();
        m.hvtJobOrderId = list.value(r, QStringLiteral("HVTJobOrderID")).toString();
        m.status = list.value(r, QStringLiteral("Status")).toInt();
        out << m;
    }
    return out;
}

// Works in two passes: the first gathers the job orders each outgoing code went to, the second
// writes a line per code. With job orders A, B, C and code X sent to A twice (status 1) and to B
// (status 0), the set holds A and B, so the line reads "(X) = 2" and ends with "(B,C)".
QStringList messageSummary(const QList<ListedMessage> &messages, const QStringList &jobOrders)
{
    QStringList lines{QStringLiteral("İş Emri Sayısı: ") + QString::number(jobOrders.size()),
                      QStringLiteral("-------------------------"), QStringLiteral("Bağımsız İş Emirleri İçin"),
                      QStringLiteral("Giden Tekil Mesaj Sayısı"), QString()};
    // QHash has no fixed order, so this list carries the order of the lines.
    QStringList codes; // in the order of first appearance
    QHash<QString, QSet<QString>> reached;
    QHash<QString, QString> processTypes;
    for (const ListedMessage &m : messages) {
        if (m.inOut != u"GIDEN")
            continue;
        // The process type of a code's first outgoing message names its line; later ones with
        // another type do not change it.
        if (!reached.contains(m.actionCode)) {
            codes << m.actionCode;
            processTypes.insert(m.actionCode, m.processType);
        }
        reached[m.actionCode].insert(m.hvtJobOrderId);
    }
    // For these codes the count is printed without the list of job orders left over.
    static const QSet<QString> oncePerDeclaration = {QStringLiteral("CBFEE"), QStringLiteral("DECL"),
                                                     QStringLiteral("PAP"), QStringLiteral("POK"), QStringLiteral("PRJ")};
    for (const QString &code : std::as_const(codes)) {
        const qsizetype count = reached.value(code).size();
        QString line = steps::summaryName(code, processTypes.value(code)) + QStringLiteral(" (") + code
                       + QStringLiteral(") = ") + QString::number(count) + QStringLiteral("  ");
        if (count != jobOrders.size() && !oncePerDeclaration.contains(code)) {
            QStringList missing;
            for (const QString &jo : jobOrders) {
                bool accepted = false;
                // Direction is not tested here: a message of this code and job order with status 1
                // counts whichever way it went.
                for (const ListedMessage &m : messages)
                    accepted = accepted || (m.actionCode == code && m.hvtJobOrderId == jo && m.status == 1);
                if (!accepted)
                    missing << jo;
            }
            line += u'(' + missing.join(u',') + u')';
        }
        lines << line;
    }
    return lines;
}
