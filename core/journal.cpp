/*
 * Writes one journal entry as rows of several tables, in an order set by the message id: the
 * message row comes first because its keys, return rows and relation all carry the id that insert
 * gives. The public writers differ only in what they pass down: they pack their texts into a
 * Header, then go through guarded(), which turns an error into 0, or inTransaction(), which adds a
 * commit around the same write(). A null error list marks a message sent by e-mail, a non-null one
 * a service answer. The connection is the shared one of DM1.
 */
#include "core/journal.h"

#include "core/datamodule.h"
#include "core/journalkeys.h"
#include "core/ports/ports.h"

namespace {

// The texts of one message as the caller gave them, uncut; write() cuts the short ones to their
// column widths, so the widths stand in one place.
struct Header {
    QString messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml;
};

// A value longer than its column is cut to the column's width.
QString cut(const QString &s, int width)
{
    // Counts UTF-16 units and returns a shorter text whole: at width 5, "ABCDEFG" becomes "ABCDE"
    // and "IN" stays "IN".
    return s.left(width);
}

// Writes the message (messageId 0), its return rows and the relation; returns
// the message id. Throws on any error.
int write(const Header &h, const QString &result, const QList<JournalError> *answerErrors, int messageId,
          const QString &relationType, int relationRecordId)
{
    Database &db = DM1->TovanDB;
    int id = messageId;
    // Only id 0 creates a message. With an existing id the header, result and errors are ignored,
    // and just the relation row below is added, so one message can be tied to several records.
    if (id == 0) {
        // The values follow the column list by position. Status is 1 only when the result is
        // exactly "OK", otherwise 10. The request XML goes in uncut, and ResponseXML is stored as
        // an empty text.
        id = int(db.insert(
            QStringLiteral("INSERT INTO VLQ_Message (MessageTime, MessageType, ActionCode, webServiceReqId, processType, "
                           "InOut, MessageXML, ResponseXML, insert_user, Status, HVTJobOrderID) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            {Ports::clock().now(), cut(h.messageType, 6), cut(h.actionCode, 5), cut(h.requestId, 32),
             cut(h.processType, 2), cut(h.inOut, 5), h.messageXml, QString(""), DM1->KullaniciId,
             result == u"OK" ? 1 : 10, cut(h.hvtJobOrderId, 30)}));
        // The keys are taken from the full XML and need the new id, so they follow the insert; an
        // error here also stops the return rows and the relation.
        JournalKeys::writeKeys(db, id, h.messageXml);
        const QString returnSql = QStringLiteral(
            "INSERT INTO VLQ_MessageReturn (MessageID, errorCode, errorDescription) VALUES (?,?,?)");
        // Null means e-mail: there is no answer yet, so a single fixed row is written, with code
        // OK whatever result says.
        if (!answerErrors) {
            db.insert(returnSql, {id, QStringLiteral("OK"), QString::fromUtf16(EPostaIleGonderildi)});
        } else {
            // One row per error, in the answer's order. An answer with no errors writes no return
            // row, so its outcome shows only in the message's Status.
            for (const JournalError &e : *answerErrors)
                db.insert(returnSql, {id, cut(e.errorCode, 8), cut(e.errorDescription, 400)});
        }
    }
    // Runs for new and existing messages alike. Nothing here looks for an equal relation first, so
    // a repeated call with the same id inserts the relation again.
    db.insert(QStringLiteral("INSERT INTO VLQ_MessageRelation (MessageID, RelationType, RelationRecordId) VALUES (?,?,?)"),
              {id, cut(relationType, 5), relationRecordId});
    return id;
}

int guarded(const Header &h, const QString &result, const QList<JournalError> *errors, int messageId,
            const QString &relationType, int relationRecordId)
{
    // The error text is dropped here; the caller learns of the failure only through the 0, which
    // therefore must never stand for a written message.
    try {
        return write(h, result, errors, messageId, relationType, relationRecordId);
    } catch (const std::exception &) {
        return 0;
    }
}

bool inTransaction(const Header &h, const QString &result, const QList<JournalError> *errors,
                   const QString &relationType, int relationRecordId)
{
    // The id is always 0, so this path cannot add a relation to an earlier message. The commit
    // comes after the last insert: an exception anywhere in write() leaves the block with tx
    // uncommitted, before the handler returns false.
    try {
        TransactionGuard tx(DM1->TovanDB);
        write(h, result, errors, 0, relationType, relationRecordId);
        tx.commit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

bool MesajKaydetEPosta(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const QString &result, const QString &relationType,
                       int relationRecordId)
{
    const Header h{messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml};
    // The null pointer selects the e-mail return row; the comparison reduces the message id to
    // success or failure.
    return guarded(h, result, nullptr, 0, relationType, relationRecordId) != 0;
}

bool MesajKaydetCevap(const QString &messageType, const QString &actionCode, const QString &requestId,
                      const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                      const QString &messageXml, const JournalAnswer &answer, const QString &relationType,
                      int relationRecordId)
{
    const Header h{messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml};
    // Result and errors come from the same answer, so Status and the return rows describe one
    // outcome. The list is passed by address and only read during the call.
    return guarded(h, answer.result, &answer.errors, 0, relationType, relationRecordId) != 0;
}

int MesajKaydetEPostaId(const QString &messageType, const QString &actionCode, const QString &requestId,
                        const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                        const QString &messageXml, const QString &result, int messageId,
                        const QString &relationType, int relationRecordId)
{
    const Header h{messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml};
    // Returns the id itself, so a caller can pass it back as messageId to relate the same message
    // to its next record.
    return guarded(h, result, nullptr, messageId, relationType, relationRecordId);
}

int MesajKaydetCevapId(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const JournalAnswer &answer, int messageId,
                       const QString &relationType, int relationRecordId)
{
    const Header h{messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml};
    // With a nonzero messageId the answer is not written again; only the relation type and record
    // id matter then.
    return guarded(h, answer.result, &answer.errors, messageId, relationType, relationRecordId);
}

bool MesajKaydetEPostaW(const QString &messageType, const QString &actionCode, const QString &requestId,
                        const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                        const QString &messageXml, const QString &result, const QString &relationType,
                        int relationRecordId)
{
    const Header h{messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml};
    // Sends the e-mail case through the transaction path; the id is not handed back, only whether
    // the commit was reached.
    return inTransaction(h, result, nullptr, relationType, relationRecordId);
}

bool MesajKaydetCevapW(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const JournalAnswer &answer, const QString &relationType,
                       int relationRecordId)
{
    const Header h{messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml};
    // The answer's error rows are part of the transaction, so a failure on one of them also keeps
    // the message row from being committed.
    return inTransaction(h, answer.result, &answer.errors, relationType, relationRecordId);
}

bool MesajKaydetEPosta2(const QString &messageType, const QString &actionCode, const QString &requestId,
                        const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                        const QString &messageXml, const QString &result, const QString &relationType,
                        int relationRecordId)
{
    // Shares the W writer, so a change to that writer's transaction or rows applies here too.
    return MesajKaydetEPostaW(messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml,
                              result, relationType, relationRecordId);
}

bool MesajKaydetCevap2(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const JournalAnswer &answer, const QString &relationType,
                       int relationRecordId)
{
    return MesajKaydetCevapW(messageType, actionCode, requestId, processType, inOut, hvtJobOrderId, messageXml,
                             answer, relationType, relationRecordId);
}
