#pragma once
// The links of a pre-declaration to the declaration product's file
// (DOSYALAR), invoice (FTFATURA) and receipt (FTDEKONT): the search
// statements of the three link windows (typed values bound), the item-count
// rule of the file link, the confirmation texts and the writes of a link or
// an unlink onto the pre-declaration row.

#include "core/db/sqlparts.h"

#include <QString>

class Database;
class Dataset;

namespace TovanLinks {

// ---- file
// The files of the year, narrowed by the pre-declaration's type ("İTHALAT
// (IM)" 'IM', "ANTREPO" 'AN', "IHRACAT (EX)" 'EX', others all), the firm
// (sender or receiver; "0" none) and the regime code (empty none). Columns:
// DOSYAID, DOSYAYIL, DOSYANO, GONDERICIADRESID, ALICIADRESID, BEYANTURU,
// REJIMKODU, TESCILNO, TESCILTARIHI, KAPADEDI, GondericiStr, AliciStr.
BuiltQuery fileSearch(const QString &beyanTuru, int year, const QString &firmaId, const QString &regime);
// The file's items and the detail rows (KALEMDIGER) of those items.
struct FileCounts {
    int items = 0;
    int details = 0;
};
FileCounts fileCounts(Database &db, int dosyaId);
// Empty when the file's detail rows match the pre-declaration's lines,
// else the refusal, which names the file's items and the lines.
QString fileLinkRefusal(const FileCounts &counts, int declarationLines);
QString fileLinkQuestion(const QString &dosyaNoStr);

// ---- invoice: 0 year and firm, 1 registration number, 2 series and number
BuiltQuery invoiceSearch(int mode, int year, const QString &firmaId, const QString &tescilNo, const QString &seri,
                         const QString &no);
QString invoiceNoStr(const QString &seri, const QString &no, int eFaturaType, const QString &eInvoiceId);
QString invoiceLinkQuestion(const QString &seri, const QString &no);
QString invoiceUnlinkQuestion(const QString &shownNo);

// ---- receipt: 0 year and firm, 1 registration number, 2 receipt number
BuiltQuery receiptSearch(int mode, int year, const QString &firmaId, const QString &tescilNo, const QString &siraNo);
QString receiptLinkQuestion(const QString &siraNo);
QString receiptUnlinkQuestion(const QString &shownNo);

// Stores the id in the pre-declaration row's field (TovanDosyaID,
// TovanFaturaID, TovanDekontID), posts it and puts the row back into edit.
void store(Dataset &header, const QString &field, int id);

} // namespace TovanLinks
