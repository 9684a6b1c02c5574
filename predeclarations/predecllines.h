#pragma once
// Removing work from a pre-declaration: the deletion of one line, or of
// every line with the focused line's truck plate, together with the lines'
// registration rows and bonded-area discharge rows; and the cancel of a
// pre-declaration together with its linked declaration file of the
// declaration product, and the taking back of that cancel. Each runs in one
// transaction: a failure leaves everything as it was.

#include <QString>
#include <QStringList>

class Database;

namespace PreDeclarationLineDelete {

extern const QString Caption;      // "Toplu veya Tekli Silme İşlemi."
extern const QString Text;         // "Öne Beyanname Kalemi SİLİNECEKTİR....\r Bu işlem Geriye Alınamaz."
extern const QString BwhRefusal;   // "Çalışmakta olduğunuz Ön Beyanname için ANTREPO TAHLİYE bilgisi geldiği için SİLEMEZSİNİZ"
extern const QString Failed;       // "Ön Beyanname Kalem Silme işlemi gerçekleştirilemedi..."
// The two choices of the task dialog: the focused line, every line of its plate.
QStringList choices(const QString &plate);

enum class Scope { Line, Plate };

// Whether the line has bonded-area discharge rows.
bool hasDischarge(Database &db, int lineId);

// Deletes the focused line (Line) or every line of the pre-declaration with
// the focused line's plate (Plate: exactly equal; an empty plate takes every
// line without a plate) with their registration and discharge rows, and
// clears the item numbers of the remaining lines, in one transaction.
// Returns the number of lines deleted. DbError leaves everything as it was.
int remove(Database &db, int preDeclarationId, int lineId, Scope scope);

// "Sil" of the line list on the focused line (0: the pre-declaration has no
// line) with its plate: the task dialog, the discharge refusal, the deletion
// and its failure message, through the dialog port. True when lines were deleted.
bool run(Database &db, int preDeclarationId, int lineId, const QString &plate);

} // namespace PreDeclarationLineDelete

namespace PreDeclarationCancel {

extern const QString NotLinked;       // "HATA: Bu ön beyanname henüz bir Tovan ... İşlem yapılamaz."
extern const QString CompletionSent;  // "HATA: Bu ön beyanname için intaç bilgisi gönderilmiştir. İşlem yapılamaz."
extern const QString Done;            // "İşlem tamamlandı"
extern const QString NotCancelled;    // "HATA: İlgili Tovan beyannamesi iptal edilmemiş ve iptal edilmesi istenmemiş! ..."
extern const QString StillCancelled;  // "İlgili Tovan Beyannamesi iptali kaldırılmamış! ..."

// The refusal of the command for the pre-declaration (no linked file, an
// accepted completion message sent); empty when the window may open.
QString refusal(Database &db, int preDeclarationId);

// The linked declaration file as the window shows it.
struct FileState {
    bool found = false;
    QString number;          // "2025/000044"
    QString registrationNo;  // TESCILNO
    bool cancelled = false;  // BEYANNAMEIPTAL
    QString text;            // BEYANNAMEIPTALACIKLAMA
};
FileState file(Database &db, int tovanDosyaId);

// What the window shows for the state.
struct View {
    bool uncancel = false;
    QString explanation;
    QString checkCaption;
    bool checked = false;
    QString textLabel;
    bool textEnabled = true;
    QString text;            // the text field's start value
};
View view(bool preDeclarationCancelled, const QString &onBeyannameNo, const FileState &file, const QString &userLogon,
          const QString &now);
// The cancel text proposed: "BEYANNAME [USER] KULLANICISI TARAFINDAN ... İPTAL EDİLMİŞTİR".
QString proposedText(const QString &userLogon, const QString &now);

enum class Outcome {
    Done,          // written; the window closes
    NotCancelled,  // cancel refused: the file is not cancelled and was not to be
    AskStill,      // un-cancel: the file stays cancelled; ask StillCancelled first
};

// "&ONAYLA" in cancel mode: with alsoFile the file is cancelled (with the
// text when not empty); the pre-declaration is cancelled once its file is.
// "&ONAYLA" in un-cancel mode: with alsoFile the file's cancel is taken back
// (its text cleared when the text field is not empty); the pre-declaration's
// cancel is taken back when the file is not cancelled any more or
// confirmedStill. Both writes run in one transaction.
Outcome confirm(Database &db, int preDeclarationId, bool uncancel, bool alsoFile, const QString &text,
                bool confirmedStill = false);

} // namespace PreDeclarationCancel
