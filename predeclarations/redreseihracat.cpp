/*
 * Takes an invoice's lines out of an export declaration and prepares the texts shown around that
 * step. lines() loads a snapshot of the pre-declaration's lines, and both check() and remove()
 * work on that list, picking lines by invoice number. check() does no database work: the closing
 * state comes in as a flag, which closingSent() can supply, and the registration test is left to
 * registered(). remove() repeats none of these tests, so they have to be made before it is called.
 * The RedreseIleCikarildi mark it writes is what a later check() uses to treat a line as gone.
 */
#include "predeclarations/redreseihracat.h"

#include "core/db/database.h"
#include "core/fonksiyonlar.h"

#include <QSet>

namespace RedreseIhracat {

const QString EnterInvoiceNo = QStringLiteral("Lütfen fatura numarasını giriniz!");
const QString NotRegistered =
    QStringLiteral("HATA: Fatura çıkartarak redrese işlemi yalnızca tescil edilmiş beyannameler için yapılabilir!");

namespace {
QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}
const QString Refused = QStringLiteral("HATA: FATURA ÇIKARTMA İŞLEMİ YAPILAMAZ!");
} // namespace

QList<Line> lines(Database &db, int preDeclarationId)
{
    QList<Line> out;
    // The LEFT JOINs keep lines that have no job-order or invoice line; their joined columns
    // arrive as NULL and become 0 or an empty string below. The row is read by position, 0 to 16,
    // so a column added in the middle shifts every index after it.
    db.forEach(QStringLiteral("SELECT PDL.PreDeclarationLineID, PDL.InvoiceLineID, PDL.jobOrderLineID, PDL.KalemDigerID, "
                              "PDL.KalemSiraNo, PDL.hsCode, PDL.coo, PDL.quantity, PDL.unit, PDL.gWeight, "
                              "PDL.RedreseIleCikarildi, JL.cpcCode, J.HVTJobOrderID, JL.jobOrderLine, I.invGUID, "
                              "I.InvoiceNo, IL.line_No FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                              "LEFT JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON JL.JobOrderLineID = PDL.jobOrderLineID "
                              "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JL.JobOrderID "
                              "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                              "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                              "WHERE PDL.PreDeclarationID = %1 ORDER BY PDL.KalemSiraNo, PDL.hsCode, PDL.PreDeclarationLineID")
                   .arg(preDeclarationId),
               {}, [&](const QVariantList &r) {
                   Line l;
                   l.PreDeclarationLineID = r.at(0).toInt();
                   l.InvoiceLineID = r.at(1).toInt();
                   l.jobOrderLineID = r.at(2).toInt();
                   l.KalemDigerID = r.at(3).toInt();
                   l.KalemSiraNo = r.at(4).toInt();
                   l.hsCode = text(r.at(5));
                   l.coo = text(r.at(6));
                   l.quantity = Money::fromVariant(r.at(7));
                   l.unit = text(r.at(8));
                   l.gWeight = Money::fromVariant(r.at(9));
                   l.RedreseIleCikarildi = r.at(10).toInt() != 0;
                   l.Cal_cpcCode = text(r.at(11));
                   l.Cal_HVTJobOrderID = text(r.at(12));
                   l.Cal_jobOrderLine = r.at(13).toInt();
                   l.Cal_invGUID = text(r.at(14));
                   l.Cal_InvoiceNo = text(r.at(15));
                   l.Cal_line_No = r.at(16).toInt();
                   out << l;
               });
    return out;
}

bool registered(Database &db, int tovanDosyaId)
{
    if (tovanDosyaId <= 0)
        return false;
    // NULL is folded into the plain case on both columns: a NULL TESCILNO counts as unregistered,
    // a NULL BEYANNAMEIPTAL as not cancelled.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID = %1 "
                                     "AND ISNULL(TESCILNO, '') <> '' AND ISNULL(BEYANNAMEIPTAL, 0) = 0")
                         .arg(tovanDosyaId))
               .toInt()
           > 0;
}

bool closingSent(Database &db, int preDeclarationId)
{
    // One matching message is enough. All conditions must hold on the same message, so an EX
    // message with another action code or another Status does not count.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_MessageRelation AS MR WITH(NOLOCK) "
                                    "JOIN VLQ_Message AS M WITH(NOLOCK) ON M.MessageID = MR.MessageID "
                                    "WHERE MR.RelationType = 'DECL' AND MR.RelationRecordId = %1 AND M.processType = 'EX' "
                                    "AND M.InOut = 'GIDEN' AND M.ActionCode = 'IN' AND M.Status = 1")
                        .arg(preDeclarationId))
               .toInt()
           > 0;
}

// invoiceNo has to be non-empty: lines without an invoice carry an empty Cal_InvoiceNo and would
// match an empty number. The comparison is exact, including case and spaces. The verdicts are
// tried in order (no lines, closing sent, item numbers lost), and only the first that applies is
// reported.
CheckResult check(const QList<Line> &lines, const QString &invoiceNo, bool closingInformationSent)
{
    CheckResult r;
    int count = 0;
    // Lines taken out by an earlier removal are gone: they keep no item
    // number alive and are no lines of the invoice.
    QSet<int> otherItems;
    // First pass: collects the item numbers that survive because a remaining line of another
    // invoice still uses them. It must be complete before the second pass, as the surviving line
    // may come later in the list.
    for (const Line &l : lines)
        if (l.Cal_InvoiceNo != invoiceNo && !l.RedreseIleCikarildi)
            otherItems.insert(l.KalemSiraNo);
    QList<int> losing;
    for (const Line &l : lines) {
        if (l.Cal_InvoiceNo != invoiceNo || l.RedreseIleCikarildi)
            continue;
        ++count;
        // Example: item 1 has lines of invoices A and B, item 2 only of A. Checking A gives
        // otherItems = {1}, count = 2 and losing = {2}, so the removal is refused naming item 2.
        // Had B's line been taken out earlier, otherItems would be empty and both items would be
        // named. The second test lists an item once even if several of its lines match.
        if (!otherItems.contains(l.KalemSiraNo) && !losing.contains(l.KalemSiraNo))
            losing << l.KalemSiraNo;
    }
    if (count == 0) {
        r.texts << Refused << invoiceNo + QStringLiteral(" nolu faturaya ait kalem bulunamadı.");
    } else if (closingInformationSent) {
        r.texts << Refused << QStringLiteral("Bu Ön Beyanname için intaç bilgisi gönderilmiştir.");
    } else if (!losing.isEmpty()) {
        QStringList numbers;
        for (int n : losing)
            numbers << QString::number(n);
        r.texts << Refused
                << invoiceNo
                       + QStringLiteral(" nolu faturaya ait bazı kalemler çıkarıldığında beyannamede kalem eksilmesine "
                                        "neden olmaktadır!")
                << QStringLiteral("Kalem Sıra No(lar): ") + numbers.join(u',');
    } else {
        r.removable = true;
        r.texts << QStringLiteral("FATURA ÇIKARTMA İŞLEMİ YAPILABİLİR.");
    }
    return r;
}

QStringList confirmationText(const QString &invoiceNo, const QString &dosyaNo, const QString &tescilNo)
{
    return {invoiceNo
                + QStringLiteral(" nolu faturaya ait kalemler ilgili ön beyanname ve ilgili Tovan Beyanname->Kalemler->"
                                 "Kalem Diğer satırlarından silinecektir!"),
            dosyaNo
                + QStringLiteral(" Nolu Tovan Beyannamesi dosya ve kalemler üzerindeki ilgili alanların Brüt,Net,Tutar,"
                                 "Miktar vs. düzeltmelerini manuel olarak gerçekleştirmek durumundasınız. Lütfen gerekli "
                                 "düzenlemeleri yapmayı unutmayınız."),
            QStringLiteral("Yapılan işlem geriye alınamaz."),
            QString(),
            QStringLiteral("Tovan Dosya No: ") + dosyaNo,
            QStringLiteral("Tescil No: ") + tescilNo};
}

void fileOf(Database &db, int tovanDosyaId, QString &dosyaNo, QString &tescilNo)
{
    // Cleared before the id is tested, so that a caller reusing its strings never keeps the
    // numbers of a previous file.
    dosyaNo.clear();
    tescilNo.clear();
    if (tovanDosyaId <= 0)
        return;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT DOSYAYIL, DOSYANO, TESCILNO FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID = %1").arg(tovanDosyaId));
    if (q.next()) {
        dosyaNo = EvrakNoFormatla(q.value(0).toInt(), q.value(1).toInt());
        tescilNo = q.value(2).toString();
    }
}

int remove(Database &db, const QList<Line> &lines, const QString &invoiceNo)
{
    int handled = 0;
    // The commit comes after the loop, so an error at any line undoes the lines handled before it
    // too.
    TransactionGuard tx(db);
    for (const Line &l : lines) {
        if (l.Cal_InvoiceNo != invoiceNo)
            continue;
        // 0 stands for a line without a detail row, since lines() reads a NULL id as 0.
        if (l.KalemDigerID > 0)
            db.execute(QStringLiteral("DELETE FROM KALEMDIGER WHERE KALEMDIGERID = %1").arg(l.KalemDigerID));
        // The reference is cleared together with the mark, so the line no longer points to the
        // deleted KALEMDIGER row. The line itself stays in the table.
        db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET KalemDigerID = NULL, RedreseIleCikarildi = 1 "
                                  "WHERE PreDeclarationLineID = %1")
                       .arg(l.PreDeclarationLineID));
        if (l.jobOrderLineID > 0)
            db.execute(QStringLiteral("UPDATE VLQ_JobOrderLine SET RedreseIleCikarildi = 1 WHERE JobOrderLineID = %1")
                           .arg(l.jobOrderLineID));
        // Counts matched pre-declaration lines, not deleted KALEMDIGER rows; a line without a
        // detail row counts as well.
        ++handled;
    }
    tx.commit();
    return handled;
}

} // namespace RedreseIhracat
