#pragma once
// Answers to the operating firm's redress requests (VLQ_Redrese.Tipi 0:
// take invoices out of a job order) and declaration-cancel requests (Tipi 1:
// cancel registered declarations). Both answer windows share this: what the
// stored request asks for, the job order's lines with their pre-declarations
// and marks, the step messages to send again, and the answer itself -- an
// approval package for the lines already taken out (redress) or whose
// pre-declaration was cancelled (declaration cancel) and a rejection package
// for the others, each previewed, sent to the import/export interface and,
// only when the answer accepted it, marked on the request and journalled.

#include "core/journal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
namespace impexp {
class ImpExpInterface;
}

namespace RedreseCevap {

enum class Kind { Redress = 0, DeclarationCancel = 1 };

// The texts and codes by which the two windows differ.
struct Texts {
    QString caption, header, answerButton, fileName, firstList, secondList, approveCode, rejectCode, alreadyAnswered,
        approveCount, rejectCount, approveSent, rejectSent, notSent, warning;
};
const Texts &texts(Kind kind);

// The job order the window works on (the data module's current AQVLQ_JobOrder row).
struct JobOrder {
    int JobOrderID = 0;
    QString HVTJobOrderID, processType, declJoComments;
};

// A line of the job order with its pre-declaration line and pre-declaration.
struct Line {
    int JobOrderLineID = 0, jobOrderLine = 0, line_No = 0;
    QString invGUID;
    bool JOLRedreseIleCikarildi = false;
    int PreDeclarationLineID = 0;
    bool RedreseIleCikarildi = false;
    int PreDeclarationID = 0, PreDeclarationYear = 0, PreDeclarationNo = 0;
    bool DCIleCikarildi = false;
    QString TESCILNO;
    // "-" without a pre-declaration, else its reference.
    QString OnBeyannameStr() const;
};

// The job order's lines that are not deleted, ordered by invoice GUID, then
// line id; the declaration-cancel list leaves lines taken out by redress out.
QList<Line> lines(Database &db, int jobOrderId, Kind kind);
// Goes into the approval package.
bool approval(const Line &l, Kind kind);
// "Redrese talep var mı?" / "İptal talep var mı?"
bool requested(const Line &l, Kind kind, const QStringList &firstList);

// Redress: the GUIDs of the job order's lines (deleted ones too) that no
// invoice of the stored request names, each once in first-seen order.
QStringList invoicesToRemove(Database &db, int jobOrderId, const QString &requestXml);
// Declaration cancel: every text between a pair of double quotes, left to
// right, until an unmatched quote or an empty pair; each once.
QStringList quotedNumbers(const QString &comments);
// The references of the pre-declarations the request touches, each once in
// first-seen order.
QStringList preDeclarations(Database &db, int jobOrderId, Kind kind, const QStringList &firstList);
// The request's comments of the job order in the stored document.
QString documentComments(const QString &requestXml);

// The action codes of each pre-declaration's step messages ("VLQ-2024-000001 = T,2"),
// sent before the answer (to be sent again) and, once answered, since.
struct Resend {
    QStringList before, after;
};
Resend messagesToResend(Database &db, const QList<Line> &lines, bool answered, const QDateTime &answerTime);

QString confirmation(Kind kind, int approvals, int rejections);
// One package of the answer for its lines (in query order).
std::unique_ptr<impexp::ImpExpInterface> build(Database &db, Kind kind, bool approve, const JobOrder &jobOrder,
                                               const QList<Line> &packageLines);

// The answer command of a window: asks, builds, previews (preview: true
// when the user pressed "Gönder") and sends both packages. Returns the
// number of accepted packages; the request row is marked (Statu 1, the time
// and the user) only on an accepted answer.
int answer(Database &db, Kind kind, int redreseId, const JobOrder &jobOrder,
           const std::function<bool(const QString &xmlFile)> &preview);

} // namespace RedreseCevap
