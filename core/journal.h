#pragma once
// The message journal: every step message sent to the operating firm's
// services, online or by e-mail, is written as one VLQ_Message row, the
// VLQ_MessageReturn rows of what came back and a VLQ_MessageRelation row that
// ties it to a record. These routines are the journal's only writers.
//
// Arguments of every writer, in order: message group, action code, request
// id, process type, direction, job-order id, request XML, the result (a result
// text or a service answer), for the id variants a message id, then the
// relation type ("DECL", "INV", "JO") and the related record's id.
//
// Every writer catches its own errors and returns false (the id variants 0).
// The writers without a transaction of their own leave the rows posted before
// an error in place; the W and 2 variants write all rows or none and must not
// be called inside a caller's transaction.

#include <QList>
#include <QString>

struct JournalError {
    QString errorCode;
    QString errorDescription;
};

// The part of a service answer that the journal keeps: the answers of the
// import/export interface, the declaration and the broker-fee services all
// have this shape.
struct JournalAnswer {
    QString result;
    QList<JournalError> errors;
};

// The return row of a message that went out by e-mail.
inline constexpr const char16_t *EPostaIleGonderildi = u"e-Posta ile Gönderildi";

bool MesajKaydetEPosta(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const QString &result, const QString &relationType,
                       int relationRecordId);
bool MesajKaydetCevap(const QString &messageType, const QString &actionCode, const QString &requestId,
                      const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                      const QString &messageXml, const JournalAnswer &answer, const QString &relationType,
                      int relationRecordId);
// messageId 0 writes a new message; another id only adds the relation to that
// message. Returns the message's id, 0 on failure.
int MesajKaydetEPostaId(const QString &messageType, const QString &actionCode, const QString &requestId,
                        const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                        const QString &messageXml, const QString &result, int messageId,
                        const QString &relationType, int relationRecordId);
int MesajKaydetCevapId(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const JournalAnswer &answer, int messageId,
                       const QString &relationType, int relationRecordId);
// Declaration-service messages, in a transaction of their own.
bool MesajKaydetEPostaW(const QString &messageType, const QString &actionCode, const QString &requestId,
                        const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                        const QString &messageXml, const QString &result, const QString &relationType,
                        int relationRecordId);
bool MesajKaydetCevapW(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const JournalAnswer &answer, const QString &relationType,
                       int relationRecordId);
// Broker-fee messages, in a transaction of their own.
bool MesajKaydetEPosta2(const QString &messageType, const QString &actionCode, const QString &requestId,
                        const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                        const QString &messageXml, const QString &result, const QString &relationType,
                        int relationRecordId);
bool MesajKaydetCevap2(const QString &messageType, const QString &actionCode, const QString &requestId,
                       const QString &processType, const QString &inOut, const QString &hvtJobOrderId,
                       const QString &messageXml, const JournalAnswer &answer, const QString &relationType,
                       int relationRecordId);
