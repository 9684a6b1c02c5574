#pragma once
// The rules of the job-order windows, apart from their widgets: presets and
// captions, the refusals and texts of a line's delete and restore, the
// manual cancel of a job order with its checks, the restore of a cancelled
// job order, the tagged detail text of the regime-specific rows, and the
// checks of the surveillance-document commands.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Database;

namespace JobOrderRules {

// A new job order: today, not deleted, "IM", created by the user, not completed.
QVariantMap newJobOrderPresets(const QDate &today, const QString &creator);
// A new line: the next number after the listed lines, a new invoice GUID.
QVariantMap newLinePresets(int jobOrderId, int highestUsed, const QString &guid);

// "İthalat İş Emri Girişi" / "İhracat İş Emri Güncelleme".
QString caption(const QString &processType, bool isNew);
// "İthalat İş Emri - " + what: the captions of the record windows.
QString subCaption(const QString &processType, const QString &what);

// A line's delete and restore.
extern const QString RestrictedRefusal;      // "HATA: Bu işlemi yapabilmek için YÖNETİCİ ..."
extern const QString LineInPreDeclaration;   // "HATA: Bu iş emri satırı ön beyanname konusu olmuştur! ..."
extern const QString LineMarkedDeleted;      // "İş emri satırı silindi olarak işaretlendi."
QString lineRestoreQuestion(const QVariant &jobOrderLine);
QString lineDeleteQuestion(const QVariant &jobOrderLine);
QString lineRestoredNote(const QString &logon, const QString &name, const QDateTime &now);
QString lineDeletedNote(const QString &logon, const QString &name, const QDateTime &now);
// Whether a pre-declaration line refers to the job-order line.
bool lineInPreDeclaration(Database &db, int jobOrderLineId);

// The highest line number the job order has ever used, deleted lines
// included (0 for none): a new line takes the next one, so that no two lines
// share a number.
int highestLineNo(Database &db, int jobOrderId);

// The invoice of a GUID and the invoice line of a job-order line (the GUID
// and the line number it names): deleted invoices and lines are passed
// over; among several, the lowest invoice id, then the lowest line id.
struct LinkedInvoice {
    int invoiceId = 0;
    QString invoiceNo;
    int invoiceLineId = 0; // 0 for the invoice alone
    int lineNo = 0;
};
std::optional<LinkedInvoice> invoiceOfGuid(Database &db, const QString &guid);
std::optional<LinkedInvoice> invoiceLineOf(Database &db, const QString &guid, const QVariant &lineNo);

// The job order of a job-order line: its id, direction and received flag.
struct LineJobOrder {
    int jobOrderId = 0;
    QString processType;
    bool fromCustomer = false;
};
std::optional<LineJobOrder> jobOrderOfLine(Database &db, int jobOrderLineId);

// The manual cancel ("İş Emri İptal").
extern const QString CancelRightsRefusal;   // only the full-rights user
extern const QString CancelUsedRefusal;     // "HATA: Bu işmrinin kullanıldığı bazı ön beyannameler var! ..."
extern const QString CancelReasonRequired;  // "HATA: İptal nedeni zorunludur."
extern const QString CancelNotConfirmed;    // "HATA: İptal onayı verilmemiş."
extern const QString CancelNotOpen;         // "HATA: İş emri dosyası açık değil! İşlem tamamlanamadı."
extern const QString CancelDone;            // "İş emri iptal edildi"
extern const QString CancelNotePrefix;      // the start of the note a cancel writes on its lines
struct CancelCheck {
    enum Focus { None, Reason, Tick };
    QString refusal; // empty: the cancel may go on
    Focus focus = None;
};
// The checks in their order: a live line in a pre-declaration, the reason,
// the tick, the open job order.
CancelCheck checkCancel(bool usedInPreDeclaration, const QString &reason, bool ticked, bool jobOrderOpen);
// Whether a pre-declaration line refers to a live line of the job order.
bool jobOrderInPreDeclaration(Database &db, int jobOrderId);
// Marks the job order's live lines and partners deleted, the lines with the
// cancel's note, so a restore brings back exactly these. Runs in the
// caller's transaction.
void cancelChildren(Database &db, int jobOrderId, const QString &note);
// Brings back the lines and partners of a cancelled job order.
void restoreChildren(Database &db, int jobOrderId);
QString cancelNote(const QString &logon, const QString &name, const QDateTime &now);

// The tagged detail text of a regime-specific row: items "#TAG#value||".
struct DetailTag {
    QString tag;
    QString label;
    enum Rule { AsTyped, Date8, Decimal, Origin3 } rule = AsTyped;
};
const QList<DetailTag> &detailTags();
// The value of every tag, in the tags' order.
QStringList readDetail(const QString &text);
// The text of the values (one per tag, in order): empty values are left out;
// decimals are trimmed with "," turned into ".".
QString writeDetail(const QStringList &values);
QString normaliseDecimal(const QString &typed);

// The surveillance commands.
extern const QString SurveillanceDeleteNeedsText;  // "Açıklama yapılmadan silme işlemi gerçekleştirilemez !"
extern const QString SurveillanceRightsRefusal;    // "HATA: Bu işlem sadece tam yetkili kullanıcı tarafından yapılabilir."
extern const QString SurveillanceChangeNeedsText;  // "HATA: Değişiklik için açıklama girilmesi zorunludur."
// Whether the number or the date differs from the remembered ones.
bool surveillanceChanged(const QString &oldNo, const QDateTime &oldDate, const QString &newNo, const QDateTime &newDate);

// "<<Çıkar".
extern const QString RedressUndoQuestion;   // "UYARI: İşlemi iptal etmek istiyor musunuz?"
extern const QString RedressMarkQuestion;   // "UYARI: Bu işlem ön beyannamesi olmayan ..."
extern const QString RedressUndoRefusal;    // "HATA: Bu iş emri kalemi ön beyannamede \"Redrese ile ..."
// Whether the first pre-declaration line of the job-order line is itself removed by redress.
bool firstPreDeclarationLineRemovedByRedress(Database &db, int jobOrderLineId);

} // namespace JobOrderRules
