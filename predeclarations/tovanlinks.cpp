/*
 * Builds the SQL, the messages and the row write that tie a pre-declaration to a file, an invoice
 * or a receipt. The search functions only compose a BuiltQuery; running it is left to the caller.
 * Each typed value becomes a ? and its bind is appended in the same step, so binds and
 * placeholders must stay in the same order. For a file, fileCounts supplies the numbers that
 * fileLinkRefusal judges, and an empty refusal means the link may go on. store writes the chosen
 * id into the row.
 */
#include "predeclarations/tovanlinks.h"

#include "core/dataset.h"
#include "core/db/database.h"

namespace TovanLinks {

namespace {
// Turns the firm id text into a number. Blank, non-numeric or out-of-range text gives 0, as "0"
// itself does, and the searches read 0 as no firm filter: " 42 " gives 42, "42a" gives 0.
int firm(const QString &firmaId)
{
    return firmaId.trimmed().toInt();
}
} // namespace

BuiltQuery fileSearch(const QString &beyanTuru, int year, const QString &firmaId, const QString &regime)
{
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT D.DOSYAID, D.DOSYAYIL, D.DOSYANO, D.GONDERICIADRESID, D.ALICIADRESID, D.BEYANTURU, "
                           "D.REJIMKODU, D.TESCILNO, D.TESCILTARIHI, D.KAPADEDI, G.ADI AS GondericiStr, A.ADI AS AliciStr "
                           "FROM DOSYALAR AS D WITH(NOLOCK) "
                           "LEFT JOIN ADRES AS G WITH(NOLOCK) ON G.ADRESID = D.GONDERICIADRESID "
                           "LEFT JOIN ADRES AS A WITH(NOLOCK) ON A.ADRESID = D.ALICIADRESID "
                           "WHERE D.DOSYAYIL = ?");
    q.binds << year;
    // The captions are compared exactly, case and Turkish İ included. A text that matches none of
    // the three adds no condition, so files of every type come back.
    if (beyanTuru == u"İTHALAT (IM)")
        q.sql += QStringLiteral(" AND D.BEYANTURU = 'IM'");
    else if (beyanTuru == u"ANTREPO")
        q.sql += QStringLiteral(" AND D.BEYANTURU = 'AN'");
    else if (beyanTuru == u"IHRACAT (EX)")
        q.sql += QStringLiteral(" AND D.BEYANTURU = 'EX'");
    if (firm(firmaId) != 0) {
        // The firm may stand on either side of the file, so its id is bound twice, once per
        // placeholder. The parentheses keep the OR from bypassing the year and type conditions.
        q.sql += QStringLiteral(" AND (D.GONDERICIADRESID = ? OR D.ALICIADRESID = ?)");
        q.binds << firm(firmaId) << firm(firmaId);
    }
    if (!regime.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND D.REJIMKODU = ?");
        q.binds << regime.trimmed();
    }
    q.sql += QStringLiteral(" ORDER BY D.DOSYANO");
    return q;
}

FileCounts fileCounts(Database &db, int dosyaId)
{
    FileCounts c;
    c.items = db.scalar(QStringLiteral("SELECT COUNT(*) FROM KALEMLER WITH(NOLOCK) WHERE DOSYAID = %1").arg(dosyaId)).toInt();
    // KALEMDIGER is tied to its item by KALEMID, so the file is reached through KALEMLER. An item
    // with three detail rows counts as three, one with none as zero.
    c.details = db.scalar(QStringLiteral("SELECT COUNT(*) FROM KALEMDIGER AS KD WITH(NOLOCK) "
                                         "JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = KD.KALEMID WHERE K.DOSYAID = %1")
                              .arg(dosyaId))
                    .toInt();
    return c;
}

QString fileLinkRefusal(const FileCounts &counts, int declarationLines)
{
    // 12 detail rows against 12 lines return the empty string; 11 against 12 return the text.
    if (counts.details == declarationLines)
        return {};
    return QStringLiteral("Bağlamak istediğiniz Tovan dosyasındaki kalem sayısı beyanname kalem sayısından farklıdır! "
                          "Dosya bağlanamaz. Tovan Kalem [")
           + QString::number(counts.items) + QStringLiteral("] <> Beyanname Kalem [") + QString::number(declarationLines)
           + u']';
}

QString fileLinkQuestion(const QString &dosyaNoStr)
{
    return dosyaNoStr + QStringLiteral(" nolu Tovan dosyasını beyannameye bağlamak istiyor musunuz?")
           + QStringLiteral("\nBeyanname üzerindeki bazı alanlar Tovan tescil bilgilerine göre güncellenecektir ve "
                            "alanlar elle girişe kapatılacaktır!");
}

BuiltQuery invoiceSearch(int mode, int year, const QString &firmaId, const QString &tescilNo, const QString &seri,
                         const QString &no)
{
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT F.FTFATURAID, F.FTFATURASERI, F.FTFATURANO, F.FTDOSYAYIL, F.FTDOSYANO, F.FTADRESID, "
                           "F.FTFATURATARIHI, F.FTTESCILNO, F.FTTESCILTARIHI, F.FTTOPLAMTUTAR, F.EFATURATYPE, "
                           "F.EFATURAINVOICEID, A.ADI AS AdresStr FROM FTFATURA AS F WITH(NOLOCK) "
                           "LEFT JOIN ADRES AS A WITH(NOLOCK) ON A.ADRESID = F.FTADRESID WHERE ");
    // The text so far ends in WHERE, so every branch must first add a complete condition; only
    // later ones may begin with AND. Year 2024 gives the range 2024-01-01 to 2024-12-31.
    if (mode == 0) {
        const SqlCondition y = SqlParts::dateRange(QStringLiteral("F.FTFATURATARIHI"), QDate(year, 1, 1), QDate(year, 12, 31));
        q.sql += y.sql;
        q.binds << y.binds;
        if (firm(firmaId) != 0) {
            q.sql += QStringLiteral(" AND F.FTADRESID = ?");
            q.binds << firm(firmaId);
        }
    } else if (mode == 1) {
        q.sql += QStringLiteral("F.FTTESCILNO = ?");
        q.binds << tescilNo;
    } else {
        // Conditions and binds grow side by side: series A and number 12 give two conditions
        // joined by AND, bound to A and then 12; a number alone gives one of each.
        QStringList parts;
        if (!seri.isEmpty()) {
            parts << QStringLiteral("F.FTFATURASERI = ?");
            q.binds << seri;
        }
        if (!no.isEmpty()) {
            parts << QStringLiteral("F.FTFATURANO = ?");
            q.binds << no;
        }
        // Neither: a condition no invoice meets.
        q.sql += parts.isEmpty() ? QStringLiteral("1 = 0") : parts.join(QStringLiteral(" AND "));
    }
    q.sql += QStringLiteral(" ORDER BY F.FTFATURATARIHI, F.FTFATURAID");
    return q;
}

QString invoiceNoStr(const QString &seri, const QString &no, int eFaturaType, const QString &eInvoiceId)
{
    // Types 1 and 2 are shown by their e-invoice id; for the others, series A and number 12 give
    // A-12.
    if (eFaturaType == 1 || eFaturaType == 2)
        return eInvoiceId;
    return seri + u'-' + no;
}

QString invoiceLinkQuestion(const QString &seri, const QString &no)
{
    return seri + u'-' + no + QStringLiteral(" nolu faturayı beyannameye bağlamak istiyor musunuz?");
}

QString invoiceUnlinkQuestion(const QString &shownNo)
{
    return shownNo + QStringLiteral(" nolu faturayı bu ön beyanname tanımından ayırmak istiyor musunuz?");
}

BuiltQuery receiptSearch(int mode, int year, const QString &firmaId, const QString &tescilNo, const QString &siraNo)
{
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT R.FTDEKONTID, R.FTDSIRANO, R.FTDTARIH, R.FTDFIRMA, R.FTDTESCILTARIHI, R.FTDTESCILNO, "
                           "R.FTDTOPLAMTUTAR, A.ADI AS AdresStr FROM FTDEKONT AS R WITH(NOLOCK) "
                           "LEFT JOIN ADRES AS A WITH(NOLOCK) ON A.ADRESID = R.FTDFIRMA WHERE ");
    // As in invoiceSearch, each mode must supply the first condition after WHERE.
    if (mode == 0) {
        const SqlCondition y = SqlParts::dateRange(QStringLiteral("R.FTDTARIH"), QDate(year, 1, 1), QDate(year, 12, 31));
        q.sql += y.sql;
        q.binds << y.binds;
        if (firm(firmaId) != 0) {
            q.sql += QStringLiteral(" AND R.FTDFIRMA = ?");
            q.binds << firm(firmaId);
        }
    } else if (mode == 1) {
        q.sql += QStringLiteral("R.FTDTESCILNO = ?");
        q.binds << tescilNo;
    } else {
        q.sql += QStringLiteral("R.FTDSIRANO = ?");
        q.binds << siraNo;
    }
    q.sql += QStringLiteral(" ORDER BY R.FTDTARIH, R.FTDEKONTID");
    return q;
}

QString receiptLinkQuestion(const QString &siraNo)
{
    return siraNo + QStringLiteral(" nolu dekontu beyannameye bağlamak istiyor musunuz?");
}

QString receiptUnlinkQuestion(const QString &shownNo)
{
    return shownNo + QStringLiteral(" nolu dekontu bu ön beyanname tanımından ayırmak istiyor musunuz?");
}

void store(Dataset &header, const QString &field, int id)
{
    // Only a row in Browse is put into edit here; an edit or insert already under way is kept and
    // posted together with the id.
    if (header.state() == Dataset::State::Browse)
        header.edit();
    header.setField(field, id);
    // If the post throws, the edit after it is not reached and the error goes to the caller.
    header.post();
    header.edit();
}

} // namespace TovanLinks
