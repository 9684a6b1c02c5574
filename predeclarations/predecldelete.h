#pragma once
// Deleting a pre-declaration with everything that hangs on it: its lines
// with their registration rows and regime-specific rows, and its documents,
// all in one transaction. Refused while the pre-declaration is linked to a
// declaration file of the declaration product or one of its lines has
// bonded-warehouse (ANTREPO) data; the invoices, job orders, their lines and
// the message journal are never touched.

#include <QString>
#include <stdexcept>

class Database;

namespace PreDeclarationDelete {

extern const QString Question;       // "Bu Ön Beyanname bilgisi silinsin mi?"
extern const QString BwhRefusal;     // "HATA: Bu Ön Beyannameye ANTREPO Bilgisi geldiği için silinemez...!"
extern const QString Failed;         // "Ön Beyanname Silme işlemi gerçekleştirilemedi...!"
// "HATA : Bu ön beyanname " + the file number + " dosya numaralı TOVAN
// beyannamesine sahip olduğundan silinemez...".
QString linkedRefusal(const QString &fileNo);
// The message of a failed delete: the failure's text, two line breaks and Failed.
QString failureMessage(const QString &reason);

// A refusal of the delete; text() is the refusal shown.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The number of the linked declaration file ("2019/000123"); empty when the
// id is not above 0 or the file is not there.
QString linkedFileNo(Database &db, int tovanDosyaId);

// Deletes the pre-declaration in one transaction; Refused or DbError leave
// everything as it was.
void remove(Database &db, int preDeclarationId);

} // namespace PreDeclarationDelete
