#pragma once
// A copy of a pre-declaration under another regime code: a new header with
// the year's next number, a copy of every line with its registration rows,
// and, when the source is linked to a declaration file of the declaration
// product, the "AN" reference rows of regime-specific information for the
// copied lines. Everything is written in one transaction: a failure on any
// line leaves nothing of the copy behind.

#include <QDateTime>
#include <QString>
#include <functional>

class Database;

namespace PreDeclarationCopy {

extern const QString NoJobOrder; // "Kopyalamak istediğiniz "Ön Beyanname" nin İş emri yok!\rBu yüzden kopyalayamazsınız..."
extern const QString Done;       // "İşlem tamamlandı."
extern const QString Failed;     // "HATA: İşlem sırasında hata oluştu! Tekrar deneyiniz."

// The type text a copy under the regime code gets; "DIGER" when no rule
// matches (the empty code included).
QString typeFor(const QString &regimeCode);

// True when the pre-declaration has at least one line and every line has a
// job-order line.
bool jobOrderInfo(Database &db, int preDeclarationId);

struct Result {
    int preDeclarationId = 0; // the copy
    QString type;             // its PreDeclarationType
    QString sourceReference;  // "2024/000012"
    QString copyReference;
};

// Called after the header was written (the two reference numbers known) and
// before each source line is copied, with the line's index; a window shows
// its progress and may let pending events run.
struct Progress {
    std::function<void(const QString &sourceRef, const QString &copyRef, int lineCount)> header;
    std::function<void(int index)> line;
};

// Copies the pre-declaration under the regime code (taken as typed) in one
// transaction. The copy belongs to userId and is created at now, numbered in
// now's year. Throws DbError (or what a progress callback throws); nothing
// is written then.
Result copy(Database &db, int sourceId, const QString &regimeCode, int userId, const QDateTime &now,
            const Progress &progress = {});

} // namespace PreDeclarationCopy
