#pragma once
// The special-permit (TAREKS) applications of a pre-declaration's invoice
// lines filled in from the parts' master data: the lines with the permit
// their part needs and whether the line has it, and the copy that writes the
// missing permission rows in one transaction. No widgets.

#include <QDateTime>
#include <QList>
#include <QString>

namespace PermitProcess {

inline const QString NoMasterData = QStringLiteral("MD Verisi Yok");
inline const QString NoPermit = QStringLiteral("Tareks Yok");
inline const QString Present = QStringLiteral("Evet");
inline const QString InwardProcessing = QStringLiteral("DİİB-51XX-71XX");
inline const QString Missing = QStringLiteral("Hayır");

struct Line {
    int invoiceLineId = 0;
    QString invGUID, itemNo, invoiceNo;
    int lineNo = 0;
    QString hvtJobOrderId;
    int jobOrderLine = 0;
    QString cpcCode, iprCertificate;
    int iprLine = 0;
    // From the part's master data.
    bool masterData = false;
    QString permitCode, permitNo;
    QDateTime permitDate;
    bool hasPermission = false; // a row of the line with the permit code, not soft-deleted
    // izinKoduStr, izinAdiStr, kopyalandimiStr
    QString izinKodu, izinAdi, status;
};

// The line's status, in the order of the rules: no master data, no permit
// code, the permission present, an inward-processing line (regime 51xx or
// 71xx with a certificate), else missing.
QString statusOf(const Line &line);

// The lines of the pre-declaration, with their statuses.
QList<Line> load(int preDeclarationId);
// Whether some line still needs its permit ("Kopyala" is enabled).
bool anyMissing(const QList<Line> &lines);

// "Kopyala": for every missing line whose permit code is not "KD" the row
// of the line with the permit's document number and code (soft-deleted
// included) is updated, or a new one is written, as an application of the
// permit. All rows or none; throws DbError after the rollback.
void copy(const QList<Line> &lines, const QString &authority, const QString &applicant);

// The full name of the pre-declaration's responsible user.
QString responsibleName(int preDeclarationId);

inline const QString DoneText = QStringLiteral("Kopyalama işlemi başarı ile tamamlandı!");
inline const QString FailedText = QStringLiteral("Kopyalama başarısız oldu, tekrar deneyiniz!");

} // namespace PermitProcess
