/*
 * Holds the decisions, texts and SQL of the job-order windows; showing messages and saving the
 * presets is left to the callers. Cancelling runs through several functions:
 * jobOrderInPreDeclaration answers what checkCancel takes as its first argument, cancelNote builds
 * the text that cancelChildren writes into the lines, and restoreChildren finds those lines again
 * by the start of that text. readDetail and writeDetail translate one text of tagged values to a
 * list and back, in the order of detailTags. Look-ups that return an optional leave it empty when
 * no row fits, so test it before use.
 */
#include "invoices/joborder_rules.h"

#include "core/db/database.h"
#include "core/entry/entrydialog.h"
#include "core/records/rules.h"
#include "core/turkish.h"

#include <QSqlQuery>

namespace JobOrderRules {

QVariantMap newJobOrderPresets(const QDate &today, const QString &creator)
{
    return {{"JobOrderDate", QDateTime(today, QTime(0, 0))},
            {"deleted", 0},
            {"processType", "IM"},
            {"JobOrderCreator", creator},
            {"processCompleted", 0}};
}

QVariantMap newLinePresets(int jobOrderId, int highestUsed, const QString &guid)
{
    // highestUsed is the result of highestLineNo: with numbers 1 to 3 used it is 3, and the new
    // line gets 4.
    return {{"JobOrderID", jobOrderId},
            {"jobOrderLine", highestUsed + 1},
            {"removedLine", 0},
            {"deleted", 0},
            {"invGUID", guid}};
}

QString caption(const QString &processType, bool isNew)
{
    return (processType.trimmed() == u"IM" ? QStringLiteral("İthalat İş Emri ") : QStringLiteral("İhracat İş Emri "))
        + EntryDialog::modeWord(isNew);
}

QString subCaption(const QString &processType, const QString &what)
{
    return EntryDialog::direction(processType) + QStringLiteral(" İş Emri - ") + what;
}

const QString RestrictedRefusal = QStringLiteral("HATA: Bu işlemi yapabilmek için YÖNETİCİ yetkisine sahip olmanız gerekir!");
const QString LineInPreDeclaration =
    QStringLiteral("HATA: Bu iş emri satırı ön beyanname konusu olmuştur! İş emri satırı silinemez.");
const QString LineMarkedDeleted = QStringLiteral("İş emri satırı silindi olarak işaretlendi.");

QString lineRestoreQuestion(const QVariant &jobOrderLine)
{
    return jobOrderLine.toString() + QStringLiteral(" nolu iş emri kalemini gerimi almak istiyor sunuz ?");
}

QString lineDeleteQuestion(const QVariant &jobOrderLine)
{
    return jobOrderLine.toString() + QStringLiteral(" nolu iş emri satırını silindi olarak işaretlemek istiyor musunuz?");
}

QString lineRestoredNote(const QString &logon, const QString &name, const QDateTime &now)
{
    return QStringLiteral("Silinen iş emri satırı geri alındı. Geri alan: ") + logon + u'(' + name
        + QStringLiteral(") Zaman: ") + TrFormat::dateTime(now);
}

QString lineDeletedNote(const QString &logon, const QString &name, const QDateTime &now)
{
    // This opening must stay different from CancelNotePrefix. restoreChildren matches on that
    // prefix, so a line deleted singly with this note stays deleted when a cancelled job order is
    // restored.
    return QStringLiteral("İş emri satırı silindi. Silen: ") + logon + u'(' + name + QStringLiteral(") Zaman: ")
        + TrFormat::dateTime(now);
}

bool lineInPreDeclaration(Database &db, int jobOrderLineId)
{
    // The count looks at no state column: one row naming the line is enough for true.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE jobOrderLineID = %1")
                         .arg(jobOrderLineId))
               .toInt()
        > 0;
}

int highestLineNo(Database &db, int jobOrderId)
{
    return db.scalar(QStringLiteral("SELECT MAX(jobOrderLine) FROM VLQ_JobOrderLine WITH(NOLOCK) WHERE JobOrderID = %1")
                         .arg(jobOrderId))
        .toInt();
}

std::optional<LinkedInvoice> invoiceOfGuid(Database &db, const QString &guid)
{
    // ISNULL counts a NULL in deleted as not deleted. If several such invoices share the GUID, the
    // sort order makes the lowest InvoiceID the answer each time.
    QSqlQuery q = db.exec(QStringLiteral("SELECT InvoiceID, InvoiceNo FROM VLQ_Invoice WITH(NOLOCK) "
                                         "WHERE invGUID = ? AND ISNULL(deleted, 0) = 0 ORDER BY InvoiceID"),
                          {guid});
    if (!q.next() || q.value(0).toInt() <= 0)
        return std::nullopt;
    // The two zeros take the place of the line's id and number, since this look-up finds an
    // invoice and no line.
    return LinkedInvoice{q.value(0).toInt(), q.value(1).toString(), 0, 0};
}

std::optional<LinkedInvoice> invoiceLineOf(Database &db, const QString &guid, const QVariant &lineNo)
{
    // Both the invoice and the line must be undeleted. If a number occurs twice, the lowest
    // invoice id wins, then the lowest line id.
    QSqlQuery q = db.exec(QStringLiteral("SELECT I.InvoiceID, I.InvoiceNo, IL.InvoiceLineID, IL.line_No "
                                         "FROM VLQ_Invoice AS I WITH(NOLOCK) "
                                         "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID "
                                         "WHERE I.invGUID = ? AND IL.line_No = ? AND ISNULL(I.deleted, 0) = 0 "
                                         "AND ISNULL(IL.deleted, 0) = 0 ORDER BY I.InvoiceID, IL.InvoiceLineID"),
                          {guid, lineNo});
    if (!q.next() || q.value(2).toInt() <= 0)
        return std::nullopt;
    return LinkedInvoice{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()};
}

std::optional<LineJobOrder> jobOrderOfLine(Database &db, int jobOrderLineId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT J.JobOrderID, J.processType, J.fromCustomer FROM "
                                         "VLQ_JobOrderLine AS JL WITH(NOLOCK) INNER JOIN VLQ_JobOrder AS J "
                                         "WITH(NOLOCK) ON J.JobOrderID = JL.JobOrderID WHERE JL.JobOrderLineID = %1")
                              .arg(jobOrderLineId));
    if (!q.next())
        return std::nullopt;
    const QString flag = q.value(2).toString().trimmed().toLower();
    // The flag is judged as text, so bit, number and text values all work: "1" and "True" give
    // true, while NULL, blank, "0" and "False" give false.
    const bool received = !(q.value(2).isNull() || flag.isEmpty() || flag == u"0" || flag == u"false");
    return LineJobOrder{q.value(0).toInt(), q.value(1).toString(), received};
}

const QString CancelRightsRefusal = QStringLiteral("HATA: Bu bölüm sadece tam yetkili kullanıcılar tarafından kullanılabilir.");
const QString CancelUsedRefusal =
    QStringLiteral("HATA: Bu işmrinin kullanıldığı bazı ön beyannameler var! İşleme devam edilemez.");
const QString CancelReasonRequired = QStringLiteral("HATA: İptal nedeni zorunludur.");
const QString CancelNotConfirmed = QStringLiteral("HATA: İptal onayı verilmemiş.");
const QString CancelNotOpen = QStringLiteral("HATA: İş emri dosyası açık değil! İşlem tamamlanamadı.");
const QString CancelDone = QStringLiteral("İş emri iptal edildi");
const QString CancelNotePrefix = QStringLiteral("İş emri iptal edildi. İptal eden: ");

CancelCheck checkCancel(bool usedInPreDeclaration, const QString &reason, bool ticked, bool jobOrderOpen)
{
    // The first refusal that applies is returned, so a blank reason with an unticked box reports
    // the reason alone. The second value names the input concerned, Reason or Tick, and is None
    // where no input of the user could lift the refusal.
    if (usedInPreDeclaration)
        return {CancelUsedRefusal, CancelCheck::None};
    if (reason.trimmed().isEmpty())
        return {CancelReasonRequired, CancelCheck::Reason};
    if (!ticked)
        return {CancelNotConfirmed, CancelCheck::Tick};
    if (!jobOrderOpen)
        return {CancelNotOpen, CancelCheck::None};
    return {};
}

bool jobOrderInPreDeclaration(Database &db, int jobOrderId)
{
    // The inner query leaves out deleted lines, so a pre-declaration of such a line does not
    // count. The NULL test is needed because deleted <> 1 is not true for NULL, and those lines
    // would be missed.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE jobOrderLineID IN "
                                    "(SELECT JobOrderLineID FROM VLQ_JobOrderLine WITH(NOLOCK) WHERE JobOrderID = %1 "
                                    "AND ((deleted <> 1) or (deleted is null)))")
                         .arg(jobOrderId))
               .toInt()
        > 0;
}

QString cancelNote(const QString &logon, const QString &name, const QDateTime &now)
{
    // The note has to begin with CancelNotePrefix; after a change of its wording, restoreChildren
    // would no longer match lines cancelled earlier.
    return CancelNotePrefix + logon + u'(' + name + QStringLiteral(") Zaman: ") + TrFormat::dateTime(now);
}

void cancelChildren(Database &db, int jobOrderId, const QString &note)
{
    // Lines already deleted are passed over. They keep their own text, by which restoreChildren
    // can tell them from the lines cancelled here.
    db.execute(QStringLiteral("UPDATE VLQ_JobOrderLine SET deleted = 1, Aciklama = ? WHERE JobOrderID = %1 "
                              "AND ((deleted <> 1) or (deleted is null))")
                   .arg(jobOrderId),
               {note});
    db.execute(QStringLiteral("UPDATE VLQ_joPartners SET deleted = 1 WHERE JobOrderID = %1 "
                              "AND ((deleted <> 1) or (deleted is null))")
                   .arg(jobOrderId));
}

void restoreChildren(Database &db, int jobOrderId)
{
    // The prefix contains no %, _ or [, which LIKE would read as wildcards. Aciklama is emptied
    // with the mark; a text that stood there before the cancellation does not come back.
    db.execute(QStringLiteral("UPDATE VLQ_JobOrderLine SET deleted = 0, Aciklama = NULL WHERE JobOrderID = %1 "
                              "AND deleted = 1 AND Aciklama LIKE ?")
                   .arg(jobOrderId),
               {QString(CancelNotePrefix + u'%')});
    db.execute(QStringLiteral("UPDATE VLQ_joPartners SET deleted = 0 WHERE JobOrderID = %1 AND deleted = 1").arg(jobOrderId));
}

const QList<DetailTag> &detailTags()
{
    // The position in this list matters: readDetail returns its values by it and writeDetail pairs
    // values with tags by it. A tag inserted in the middle shifts the values after it for code
    // that uses fixed indexes.
    static const QList<DetailTag> tags = {
        {"SERIALNO", QStringLiteral("Malzeme Seri Numarası")},
        {"REFREGDATE", QStringLiteral("Referans Beyanname Tarihi"), DetailTag::Date8},
        {"REFREGQTY", QStringLiteral("Referans Beyanname Miktarı"), DetailTag::Decimal},
        {"REFINVDATE", QStringLiteral("Referans Fatura Tarihi"), DetailTag::Date8},
        {"MATERIALNO", QStringLiteral("Malzeme Numarası")},
        {"MATERIALDESC", QStringLiteral("Malzeme Tanımı")},
        {"HSCODE", QStringLiteral("G.T.İ.P")},
        {"ORIGIN", QStringLiteral("Menşei Ülkesi"), DetailTag::Origin3},
        {"UNITPRICE", QStringLiteral("Birim Fiyat"), DetailTag::Decimal},
        {"NETWEIGHT", QStringLiteral("Net Ağırlık"), DetailTag::Decimal},
        {"ATACARNNO", QStringLiteral("Ata Karne No")},
        {"ATACARNLINE", QStringLiteral("A.K.Satır No")},
        {"ATACARNDATE", QStringLiteral("Ata Karne Tarihi"), DetailTag::Date8},
        {"IPRNUMBER", QStringLiteral("DİİB Numarası")},
        {"IPRLINE", QStringLiteral("DİİB Satır Kodu")},
        {"SENTBUCODE", QStringLiteral("Gönderilen İş Birimi Kodu")},
        {"REGIME", QStringLiteral("Referans Rejim Kodu")},
    };
    return tags;
}

QStringList readDetail(const QString &text)
{
    QStringList values;
    for (const DetailTag &t : detailTags())
        values << EtiketDegerOku(text, t.tag);
    return values;
}

QString normaliseDecimal(const QString &typed)
{
    QString s = typed.trimmed();
    // "12,5" becomes "12.5". The text must carry no thousands separator, as "1.234,5" would become
    // "1.234.5", and nothing here checks that it is a number.
    s.replace(u',', u'.');
    return s;
}

QString writeDetail(const QStringList &values)
{
    QString text;
    const QList<DetailTag> &tags = detailTags();
    // The shorter list sets the end: missing values leave out the last tags, and surplus values
    // are ignored.
    for (int i = 0; i < tags.size() && i < values.size(); ++i) {
        QString v = values[i];
        if (tags[i].rule == DetailTag::Decimal)
            v = normaliseDecimal(v);
        // An emptied field vanishes from the text together with its tag. The text is built from
        // nothing, so anything an older one held besides these tags is not carried over.
        if (v.isEmpty())
            continue;
        text += EtiketDegerYaz(tags[i].tag, v);
    }
    return text;
}

const QString SurveillanceDeleteNeedsText = QStringLiteral("Açıklama yapılmadan silme işlemi gerçekleştirilemez !");
const QString SurveillanceRightsRefusal = QStringLiteral("HATA: Bu işlem sadece tam yetkili kullanıcı tarafından yapılabilir.");
const QString SurveillanceChangeNeedsText = QStringLiteral("HATA: Değişiklik için açıklama girilmesi zorunludur.");

bool surveillanceChanged(const QString &oldNo, const QDateTime &oldDate, const QString &newNo, const QDateTime &newDate)
{
    // Either difference is enough, and the numbers are compared exactly, so an added space counts
    // as a change.
    return oldNo != newNo || oldDate != newDate;
}

const QString RedressUndoQuestion = QStringLiteral("UYARI: İşlemi iptal etmek istiyor musunuz?");
const QString RedressMarkQuestion = QStringLiteral(
    "UYARI: Bu işlem ön beyannamesi olmayan bir iş emri satırı için redrese cevabı verilirken kullanılmalıdır! "
    "İşlemi onaylıyor musunuz?");
const QString RedressUndoRefusal =
    QStringLiteral("HATA: Bu iş emri kalemi ön beyannamede \"Redrese ile çıkarıldı olarak işaretlenmiş! İşlem iptal edilemez...");

bool firstPreDeclarationLineRemovedByRedress(Database &db, int jobOrderLineId)
{
    // The job-order line may occur in several rows; the one with the lowest PreDeclarationLineID
    // decides, and without a row the answer is false.
    QSqlQuery q = db.exec(QStringLiteral("SELECT RedreseIleCikarildi FROM VLQ_PreDeclarationLine WITH(NOLOCK) "
                                         "WHERE jobOrderLineID = %1 ORDER BY PreDeclarationLineID")
                              .arg(jobOrderLineId));
    if (!q.next())
        return false;
    const QString v = q.value(0).toString().trimmed().toLower();
    return !(q.value(0).isNull() || v.isEmpty() || v == u"0" || v == u"false");
}

} // namespace JobOrderRules
