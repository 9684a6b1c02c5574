/*
 * Builds the queries behind the message log and the history of a single record, and sets up the
 * datasets that show them. A filter becomes SQL text plus a list of values for its placeholders,
 * so every helper that adds a condition must append its values in the order its question marks
 * appear. The joined rows then pass through a calc provider: prepare finds the column positions
 * for a block of rows, and compute uses them to fill the derived columns of each row. The log
 * query leaves out the stored XML, which is fetched separately for one message, while the history
 * query carries it in its rows.
 */
#include "messages/mesajgunlugu.h"

#include "core/dataset.h"
#include "core/db/database.h"
#include "core/fonksiyonlar.h"
#include "core/journalkeys.h"
#include "messages/steps.h"

#include <QDateTime>

namespace MesajGunlugu {

namespace {

// The stored request and answer are read only for the message shown: the
// log can hold many thousands of rows.
const QString Columns = QStringLiteral(
    "M.MessageID, M.MessageTime, M.MessageType, M.ActionCode, M.webServiceReqId, M.processType, M.InOut, "
    "M.insert_user, M.Status, MR.MessageRelationID, MR.RelationType, MR.RelationRecordId");

// The record each message belongs to, looked up in the same statement.
const QString Belonging = QStringLiteral(
    ", INV.invGUID AS AidiyetInvGUID, JO.HVTJobOrderID AS AidiyetHVTJobOrderID, "
    "PD.PreDeclarationYear AS AidiyetYil, PD.PreDeclarationNo AS AidiyetNo, "
    "CASE WHEN INV.InvoiceID IS NULL AND JO.JobOrderID IS NULL AND PD.PreDeclarationID IS NULL THEN 0 ELSE 1 END "
    "AS AidiyetVar "
    "FROM VLQ_Message AS M WITH(NOLOCK) "
    "LEFT JOIN VLQ_MessageRelation AS MR WITH(NOLOCK) ON MR.MessageID = M.MessageID "
    "LEFT JOIN VLQ_Invoice AS INV WITH(NOLOCK) ON MR.RelationType = 'INV' AND INV.InvoiceID = MR.RelationRecordId "
    "LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON MR.RelationType = 'JO' AND JO.JobOrderID = MR.RelationRecordId "
    "LEFT JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON (MR.RelationType = 'DECL' OR MR.RelationType = 'PDECL') "
    "AND PD.PreDeclarationID = MR.RelationRecordId");

// The "Aksiyon" captions of a block of rows: a log holds a handful of
// action codes and process types over many thousands of rows.
class ActionCaptions {
public:
    // Run from LogProvider::prepare, so the captions kept never outlive a block of rows.
    void clear() { m_seen.clear(); }
    // Looks the pair up in the short list and builds the caption only on a miss. Both parts must
    // match, because the caption may depend on the process type as well as on the action code.
    QString of(const QString &actionCode, const QString &processType)
    {
        for (const Seen &s : std::as_const(m_seen))
            if (s.actionCode == actionCode && s.processType == processType)
                return s.caption;
        QString caption = ActionCodeStr(actionCode, processType);
        // The cap keeps the linear search short. Once 32 pairs are held, a further pair still gets
        // its correct caption, but it is built anew for each row.
        if (m_seen.size() < 32)
            m_seen.append({actionCode, processType, caption});
        return caption;
    }

private:
    struct Seen {
        QString actionCode, processType, caption;
    };
    QList<Seen> m_seen;
};

// The log's columns, found once for each block of rows rather than by name
// for every value: the log can hold many thousands of rows.
class LogProvider : public CalcProvider {
public:
    // The order of these names is a contract with compute, which fills values by position:
    // values[0] is InOutStr and values[4] is MesajAidiyetAnahtarStr. Adding or moving a name means
    // changing the indexes there too.
    QStringList fields() const override
    {
        return {QStringLiteral("InOutStr"), QStringLiteral("ActionCodeStr"), QStringLiteral("StatusStr"),
                QStringLiteral("MesajAidiyetStr"), QStringLiteral("MesajAidiyetAnahtarStr")};
    }
    // Must run before compute for each block, since the positions hold only for the column layout
    // of the dataset passed in. The names beginning with Aidiyet are aliases given in the
    // Belonging text and have to be changed in both places together.
    void prepare(const Dataset &ds) override
    {
        m_inOut = ds.fieldIndex(QStringLiteral("InOut"));
        m_actionCode = ds.fieldIndex(QStringLiteral("ActionCode"));
        m_processType = ds.fieldIndex(QStringLiteral("processType"));
        m_status = ds.fieldIndex(QStringLiteral("Status"));
        m_relationType = ds.fieldIndex(QStringLiteral("RelationType"));
        m_recordId = ds.fieldIndex(QStringLiteral("RelationRecordId"));
        m_found = ds.fieldIndex(QStringLiteral("AidiyetVar"));
        m_invGuid = ds.fieldIndex(QStringLiteral("AidiyetInvGUID"));
        m_jobOrder = ds.fieldIndex(QStringLiteral("AidiyetHVTJobOrderID"));
        m_year = ds.fieldIndex(QStringLiteral("AidiyetYil"));
        m_no = ds.fieldIndex(QStringLiteral("AidiyetNo"));
        m_captions.clear();
    }
    void compute(const Dataset &ds, int row, QVariantList &values) override
    {
        const QString inOut = ds.value(row, m_inOut).toString();
        values[0] = inOut == u"GELEN" ? QStringLiteral("==>") : inOut == u"GIDEN" ? QStringLiteral("<==") : QString();
        values[1] = m_captions.of(ds.value(row, m_actionCode).toString(), ds.value(row, m_processType).toString());
        const QVariant status = ds.value(row, m_status);
        // A null status is passed on as null instead of being turned into a number first, so that
        // StatusStr can still tell a missing status from a real 0.
        values[2] = steps::StatusStr(status.isNull() ? status : QVariant(Dataset::wholeNumber(status)));
        const QString type = ds.value(row, m_relationType).toString();
        const int id = Dataset::wholeNumber(ds.value(row, m_recordId));
        // AidiyetVar is 1 when one of the three joined tables had the related record. It is 0 when
        // the relation row exists but its target does not.
        const bool found = Dataset::wholeNumber(ds.value(row, m_found)) == 1;
        // Without a positive record id there is nothing to name, so both columns show a dash. This
        // test comes before the type tests and therefore wins over any relation type.
        if (id <= 0) {
            values[3] = values[4] = QStringLiteral("-");
        } else if (type == u"INV") {
            values[3] = QStringLiteral("FATURA");
            // The kind is shown even when the record is missing, and only the key stays empty. An
            // INV relation to invoice 57 that is no longer in VLQ_Invoice gives "FATURA" and an
            // empty key.
            values[4] = found ? QStringLiteral("invGUID: ") + ds.value(row, m_invGuid).toString() : QString();
        } else if (type == u"JO") {
            values[3] = QStringLiteral("İŞ EMRİ");
            values[4] = found ? QStringLiteral("NO: ") + ds.value(row, m_jobOrder).toString() : QString();
        } else if (type == u"DECL" || type == u"PDECL") {
            values[3] = QStringLiteral("ÖN BEYANNAME");
            values[4] = found ? QStringLiteral("NO: ") + ReferansNoOlustur(Dataset::wholeNumber(ds.value(row, m_year)),
                                                                          Dataset::wholeNumber(ds.value(row, m_no)))
                              : QString();
        } else {
            // A relation type that the Belonging joins do not cover leaves both cells empty, which
            // keeps it distinct from the dash of a row with no record id.
            values[3] = values[4] = QString();
        }
    }

private:
    // Column positions, -1 until prepare has set them. As they are state of the provider, one
    // instance should not serve two datasets with different layouts.
    int m_inOut = -1, m_actionCode = -1, m_processType = -1, m_status = -1, m_relationType = -1, m_recordId = -1,
        m_found = -1, m_invGuid = -1, m_jobOrder = -1, m_year = -1, m_no = -1;
    ActionCaptions m_captions;
};

// Derives the captions for the history of a single record. It has no belonging columns because the
// query is already bound to one relation type and record id.
class HistoryProvider : public CalcProvider {
public:
    QStringList fields() const override { return {QStringLiteral("ActionCodeStr"), QStringLiteral("StatusStr")}; }
    void prepare(const Dataset &ds) override
    {
        m_actionCode = ds.fieldIndex(QStringLiteral("ActionCode"));
        m_processType = ds.fieldIndex(QStringLiteral("processType"));
        m_status = ds.fieldIndex(QStringLiteral("Status"));
    }
    void compute(const Dataset &ds, int row, QVariantList &values) override
    {
        // The positions in values follow the order of fields(): the action caption first, then the
        // status text.
        values[0] = ActionCodeStr(ds.value(row, m_actionCode).toString(), ds.value(row, m_processType).toString());
        values[1] = steps::StatusStr(ds.value(row, m_status));
    }

private:
    int m_actionCode = -1, m_processType = -1, m_status = -1;
};

// "column = ?" or "column IN (?, ?)" for the forms of a typed code.
void equalsAny(const QString &column, const QString &typed, QString &sql, QVariantList &params)
{
    // matchForms returns one or two forms, which is why two fixed placeholders are enough for IN.
    // If it ever returned a third form, this text would have to grow with it.
    const QStringList forms = matchForms(typed);
    sql += QStringLiteral(" AND ") + column + (forms.size() == 1 ? QStringLiteral(" = ?") : QStringLiteral(" IN (?, ?)"));
    for (const QString &f : forms)
        params << f;
}

// The messages whose stored request has an element of this name whose
// content begins with the typed text, found through the journal's keys
// (VLQ_MessageKey) and their index rather than by reading the stored requests.
void keyPrefix(const QString &keyName, const QString &typed, QString &sql, QVariantList &params)
{
    // The key name goes in first because its placeholder stands before the LIKE placeholders in
    // the subquery. For the typed text "İ5" the values are the key name, "İ5%" and "I5%".
    params << keyName;
    QStringList parts;
    for (const QString &f : matchForms(typed)) {
        parts << QStringLiteral("K.KeyValue LIKE ? ESCAPE '\\'");
        // The text is cut to the key width before it is escaped. Cutting afterwards could separate
        // a backslash from the character it protects, and would count the added backslashes as
        // part of the width. The closing % is added last so that it stays a wildcard.
        params << QString(likeLiteral(f.left(JournalKeys::ValueWidth)) + u'%');
    }
    sql += QStringLiteral(" AND M.MessageID IN (SELECT K.MessageID FROM VLQ_MessageKey AS K WITH(NOLOCK) "
                          "WHERE K.KeyName = ? AND (") +
           parts.join(QStringLiteral(" OR ")) + QStringLiteral("))");
}

} // namespace

// Two codes get their caption here whatever the process type is, and all others are left to
// steps::ActionCodeStr.
QString ActionCodeStr(const QString &actionCode, const QString &processType)
{
    if (actionCode == u"DECL")
        return QStringLiteral("TOVAN BEYANNAME");
    if (actionCode == u"CBFEE")
        return QStringLiteral("HİZMET BEDELİ");
    return steps::ActionCodeStr(actionCode, processType);
}

// Returns the typed text first and, if it holds a dotted capital İ or a dotless ı, a second form
// with each of these replaced by a plain I. "FATİH" gives "FATİH" and "FATIH", while "ST" gives
// just itself, so the result is never empty and never holds duplicates.
QStringList matchForms(const QString &typed)
{
    QString ascii = typed;
    ascii.replace(QChar(0x0130), u'I').replace(QChar(0x0131), u'I');
    return ascii == typed ? QStringList{typed} : QStringList{typed, ascii};
}

// Puts a backslash before each character that LIKE on SQL Server would read as a pattern,
// including the backslash itself: "A_1%" becomes "A\_1\%". The result works only in a condition
// that declares ESCAPE '\', as keyPrefix does.
QString likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[')
            out += u'\\';
        out += c;
    }
    return out;
}

// A request id replaces the date range, direction and status conditions, so a message is found by
// its id whatever its age. The process type, action code, invoice number and invoice GUID
// conditions narrow the result in both cases.
Sorgu logSql(const Filtre &f)
{
    Sorgu q;
    // The always-true condition lets each later part begin with AND, whichever of them come first.
    // A message with several relation rows appears once for each of them, because of the left
    // joins.
    q.sql = QStringLiteral("SELECT ") + Columns + Belonging + QStringLiteral(" WHERE 1 = 1");
    const QString requestId = f.requestId.trimmed();
    if (!requestId.isEmpty()) {
        q.sql += QStringLiteral(" AND M.webServiceReqId = ?");
        q.params << requestId;
    } else {
        q.sql += QStringLiteral(" AND M.MessageTime >= ? AND M.MessageTime < ?");
        // The end day is included by comparing with the midnight after it. With start and end both
        // on 5 March, the range runs from 5 March 00:00 up to, but not including, 6 March 00:00,
        // so no time late in the day is lost.
        q.params << QDateTime(f.start, QTime(0, 0)) << QDateTime(f.end.addDays(1), QTime(0, 0));
        // Any direction other than 1 or 2 adds no condition and leaves both kinds in; the status
        // below works the same way.
        if (f.direction == 1)
            q.sql += QStringLiteral(" AND M.InOut = 'GELEN'");
        else if (f.direction == 2)
            q.sql += QStringLiteral(" AND M.InOut = 'GIDEN'");
        if (f.status == 1)
            q.sql += QStringLiteral(" AND M.Status = 1");
        else if (f.status == 2)
            q.sql += QStringLiteral(" AND M.Status = 10");
    }
    if (!f.processType.isEmpty())
        equalsAny(QStringLiteral("M.processType"), f.processType, q.sql, q.params);
    if (!f.actionCode.isEmpty())
        equalsAny(QStringLiteral("M.ActionCode"), f.actionCode, q.sql, q.params);
    if (!f.invoiceNo.isEmpty())
        keyPrefix(QString::fromUtf16(JournalKeys::InvoiceNo), f.invoiceNo, q.sql, q.params);
    if (!f.invGuid.isEmpty())
        keyPrefix(QString::fromUtf16(JournalKeys::InvGuid), f.invGuid, q.sql, q.params);
    q.sql += QStringLiteral(" ORDER BY M.MessageTime DESC");
    return q;
}

// Sets everything but the SQL, which depends on the filter and comes from logSql.
void setupLog(Dataset &log)
{
    log.setTimeout(600);
    log.setCaptions({{QStringLiteral("InOutStr"), QStringLiteral("Yön")},
                     {QStringLiteral("InOut"), QStringLiteral("Gelen/Giden")},
                     {QStringLiteral("MessageID"), QStringLiteral("Mesaj No")},
                     {QStringLiteral("MessageTime"), QStringLiteral("Mesaj Zamanı")},
                     {QStringLiteral("MessageType"), QStringLiteral("Mesaj Grubu")},
                     {QStringLiteral("processType"), QStringLiteral("İşlem Tipi")},
                     {QStringLiteral("ActionCode"), QStringLiteral("Aks.Kodu")},
                     {QStringLiteral("ActionCodeStr"), QStringLiteral("Aksiyon")},
                     {QStringLiteral("webServiceReqId"), QStringLiteral("İstem Numarası")},
                     {QStringLiteral("StatusStr"), QStringLiteral("Statüsü")},
                     {QStringLiteral("MesajAidiyetStr"), QStringLiteral("Mesaj Aidiyet")},
                     {QStringLiteral("MesajAidiyetAnahtarStr"), QStringLiteral("Aidiyet Anahtar")}});
    log.setDisplay({{QStringLiteral("MessageTime"), Dataset::Display::DateTime}});
    // Each dataset gets its own provider, since the provider remembers column positions and
    // captions between calls.
    log.setCalcProvider(std::make_shared<LogProvider>());
}

// Fetches the stored request of one message on demand, as the log rows do not carry it. A null
// result becomes an empty string.
QString messageXml(const Database &db, int messageId)
{
    return db.scalar(QStringLiteral("SELECT MessageXML FROM VLQ_Message WITH(NOLOCK) WHERE MessageID = ?"), {messageId})
        .toString();
}

// Takes two values, the relation type and then the record id. Rows come oldest first, the reverse
// of the log. The left join keeps a relation row whose message is gone, with the message columns
// null.
QString historySql()
{
    return QStringLiteral(
        "SELECT MR.MessageRelationID, MR.MessageID, MR.RelationType, MR.RelationRecordId, M.MessageTime, "
        "M.MessageType, M.ActionCode, M.webServiceReqId, M.processType, M.InOut, M.MessageXML, M.ResponseXML, "
        "M.insert_user, M.Status FROM VLQ_MessageRelation AS MR WITH(NOLOCK) "
        "LEFT JOIN VLQ_Message AS M WITH(NOLOCK) ON M.MessageID = MR.MessageID "
        "WHERE MR.RelationType = ? AND MR.RelationRecordId = ? ORDER BY M.MessageTime");
}

// The SQL is fixed here, unlike for the log, so only the two parameter values remain to be given
// before the dataset is opened.
void setupHistory(Dataset &history)
{
    history.setSql(historySql());
    history.setCaptions({{QStringLiteral("InOut"), QStringLiteral("Gelen/Giden")},
                         {QStringLiteral("MessageTime"), QStringLiteral("Mesaj Zamanı")},
                         {QStringLiteral("MessageType"), QStringLiteral("Mesaj Grubu")},
                         {QStringLiteral("processType"), QStringLiteral("İşlem Tipi")},
                         {QStringLiteral("ActionCode"), QStringLiteral("Aks.Kodu")},
                         {QStringLiteral("ActionCodeStr"), QStringLiteral("Aksiyon")},
                         {QStringLiteral("webServiceReqId"), QStringLiteral("İstem Numarası")},
                         {QStringLiteral("StatusStr"), QStringLiteral("Statüsü")}});
    history.setDisplay({{QStringLiteral("MessageTime"), Dataset::Display::DateTime}});
    history.setCalcProvider(std::make_shared<HistoryProvider>());
}

} // namespace MesajGunlugu
