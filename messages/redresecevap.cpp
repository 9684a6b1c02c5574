/*
 * Answers a redress or declaration-cancel request on a job order, sending one package for the
 * approved lines and one for the rejected. The answer method reads the lines, splits them by their
 * stored marks, asks for confirmation and passes each non-empty group to sendPackage. That builds
 * the XML, lets the user preview it, exchanges it with the service, then marks the VLQ_Redrese row
 * and journals the message. The remaining functions work out what was requested, which
 * pre-declarations are touched and which messages precede or follow the answer. Kind selects the
 * texts, action codes and matching rules throughout.
 */
#include "messages/redresecevap.h"

#include "core/datamodule.h"
#include "core/db/database.h"
#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "core/records/recordio.h"
#include "core/config.h"
#include "core/settings.h"
#include "services/impexp/impexpinterface.h"
#include "services/impexp/impexpreadmodel.h"
#include "services/send/sender.h"
#include "services/soap/istekxml.h"
#include "services/soap/soaperror.h"

#include <QSet>
#include <QUuid>

namespace RedreseCevap {

namespace {
// A database NULL becomes an empty string, so callers can test for a missing value with isEmpty
// alone.
QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// NULL counts as false. This matters for columns that come through a LEFT JOIN, where a line
// without a pre-declaration has no value at all.
bool flag(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

// Keeps the order of first appearance; the comparison is exact, including case.
void appendOnce(QStringList &list, const QString &value)
{
    if (!list.contains(value))
        list << value;
}
} // namespace

// Both tables are built on first use and live until the program ends, so callers may hold the
// returned reference. The values are matched to the fields of Texts by position: a field added or
// moved there needs the same change in both lists.
const Texts &texts(Kind kind)
{
    static const Texts redress{
        QStringLiteral("Redrese Cevap"),
        QStringLiteral("Redrese Mesajı"),
        QStringLiteral("Redrese &Cevapla"),
        QStringLiteral("redrese.xml"),
        QStringLiteral("Redrese ile çıkarılmak istenen fatura(lar)"),
        QStringLiteral("Çıkarılmak İstenen Faturaların Geçtiği Ön Beyanname(ler)"),
        QStringLiteral("AP"),
        QStringLiteral("RJ"),
        QStringLiteral("UYARI: Redrese cevabı önceden gönderilmiş! Tekrar göndermek istiyor musunuz?"),
        QStringLiteral(" Adet iş emri satırı için redrese ONAY paketi"),
        QStringLiteral(" Adet iş emri satırı için redrese RET paketi"),
        QStringLiteral("STEP REDRESE Onay görenler mesajınız başarılı bir şekilde gönderilmiştir."),
        QStringLiteral("STEP REDRESE Ret görenler mesajınız başarılı bir şekilde gönderilmiştir."),
        QStringLiteral("HATA: İş Emri redrese bilgileriniz gönderilemedi!"),
        QStringLiteral("UYARI: Redrese cevaplandıktan sonra olumlu yada olumsuz ilgili beyannamelerdeki belirtilen tüm "
                       "mesajlar yeniden gönderilmelidir!")};
    static const Texts cancel{
        QStringLiteral("Beyanname İptal (DC) Cevap"),
        QStringLiteral("DC - Beyanname İptal Mesajı"),
        QStringLiteral("Beyanname İptal &Cevapla"),
        QStringLiteral("beyannameiptal.xml"),
        QStringLiteral("İptal edilmesi talep edilen tescil numaraları"),
        QStringLiteral("İptal edilmesi beklenen Ön Beyanname(ler)"),
        QStringLiteral("APC"),
        QStringLiteral("RJC"),
        QStringLiteral("UYARI: DC - Beyanname iptal cevabı önceden gönderilmiş! Tekrar göndermek istiyor musunuz?"),
        QStringLiteral(" Adet iş emri satırı için DC - Beyanname İptal ONAY paketi"),
        QStringLiteral(" Adet iş emri satırı için DC - Beyanname İptal RET paketi"),
        QStringLiteral("STEP \"DC -Beyanname İptal\" Onay görenler mesajınız başarılı bir şekilde gönderilmiştir."),
        QStringLiteral("STEP \"DC - Beyanname İptal\" Ret görenler mesajınız başarılı bir şekilde gönderilmiştir."),
        QStringLiteral("HATA: DC - Beyanname iptal bilgileriniz gönderilemedi!"),
        QStringLiteral("UYARI: Beyanname iptal cevaplandıktan sonra olumlu yada olumsuz ilgili beyannamelerdeki belirtilen "
                       "tüm mesajlar yeniden gönderilmelidir!")};
    return kind == Kind::Redress ? redress : cancel;
}

// Gives "-" unless the line has both a pre-declaration line and its pre-declaration; lines()
// stores missing ids as 0.
QString Line::OnBeyannameStr() const
{
    return PreDeclarationLineID > 0 && PreDeclarationID > 0 ? ReferansNoOlustur(PreDeclarationYear, PreDeclarationNo)
                                                             : QStringLiteral("-");
}

// The LEFT JOINs keep job-order lines that have no pre-declaration yet. A job-order line that sits
// on two pre-declaration lines comes back as two entries, and both are counted and sent.
QList<Line> lines(Database &db, int jobOrderId, Kind kind)
{
    QList<Line> out;
    QString sql = QStringLiteral("SELECT JL.JobOrderLineID, JL.jobOrderLine, JL.line_No, JL.invGUID, "
                                 "JL.RedreseIleCikarildi AS JOLRedreseIleCikarildi, PDL.PreDeclarationLineID, "
                                 "PDL.RedreseIleCikarildi, PD.PreDeclarationID, PD.PreDeclarationYear, PD.PreDeclarationNo, "
                                 "PD.DCIleCikarildi, D.TESCILNO FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                                 "LEFT JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON PDL.jobOrderLineID = JL.JobOrderLineID "
                                 "LEFT JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON PD.PreDeclarationID = PDL.PreDeclarationID "
                                 "LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = PD.TovanDosyaID "
                                 "WHERE JL.JobOrderID = %1 AND %2")
                      .arg(jobOrderId)
                      .arg(recordio::notDeleted(QStringLiteral("JL")));
    // For a cancel, lines already taken out by a redress are left out. ISNULL keeps the lines
    // without a pre-declaration line, whose joined mark is NULL and would otherwise fail the
    // comparison.
    if (kind == Kind::DeclarationCancel)
        sql += QStringLiteral(" AND ISNULL(PDL.RedreseIleCikarildi, 0) = 0");
    // build() starts a new invoice whenever invGUID changes, so the lines of one invoice must stay
    // next to each other. Without this order an invoice could appear more than once in a package.
    sql += QStringLiteral(" ORDER BY JL.invGUID, JL.JobOrderLineID");
    db.forEach(sql, {}, [&](const QVariantList &r) {
        Line l;
        l.JobOrderLineID = r.at(0).toInt();
        l.jobOrderLine = r.at(1).toInt();
        l.line_No = r.at(2).toInt();
        l.invGUID = text(r.at(3));
        // The declaration-cancel window reads no job-order-line mark.
        l.JOLRedreseIleCikarildi = kind == Kind::Redress && flag(r.at(4));
        // A NULL id turns into 0 here, which the later "> 0" and "<= 0" tests read as "no
        // pre-declaration".
        l.PreDeclarationLineID = r.at(5).toInt();
        l.RedreseIleCikarildi = flag(r.at(6));
        l.PreDeclarationID = r.at(7).toInt();
        l.PreDeclarationYear = r.at(8).toInt();
        l.PreDeclarationNo = r.at(9).toInt();
        l.DCIleCikarildi = flag(r.at(10));
        l.TESCILNO = text(r.at(11));
        out << l;
    });
    return out;
}

// Decides which package a line goes into. A redress accepts the mark on either the pre-declaration
// line or the job-order line, so a line without a pre-declaration can still be approved. A cancel
// reads the mark of the whole pre-declaration, so its lines go the same way, and a line without
// one is rejected.
bool approval(const Line &l, Kind kind)
{
    return kind == Kind::Redress ? l.RedreseIleCikarildi || l.JOLRedreseIleCikarildi : l.DCIleCikarildi;
}

// firstList is matched against invoice GUIDs for a redress and against registration numbers for a
// cancel. A line with no registration number never matches a cancel, even if the list holds an
// empty entry.
bool requested(const Line &l, Kind kind, const QStringList &firstList)
{
    if (kind == Kind::Redress)
        return firstList.contains(l.invGUID);
    return !l.TESCILNO.isEmpty() && firstList.contains(l.TESCILNO);
}

// Takes the job order's invoices and leaves out those the request document still names. With lines
// on invoices A, A, B and C and a request naming A and C, the result is B. An empty request names
// nothing, so every invoice GUID of the job order is returned.
QStringList invoicesToRemove(Database &db, int jobOrderId, const QString &requestXml)
{
    QSet<QString> staying;
    if (!requestXml.isEmpty()) {
        QDomDocument document;
        ParseInterfaceDocument(requestXml, document);
        const TXMLImpExpInterface root = GetImpExpInterface(document);
        const auto invoices = root.invoice();
        for (int i = 0; i < invoices.Count(); ++i)
            staying.insert(invoices[i].invGUID());
    }
    QStringList out;
    db.forEach(QStringLiteral("SELECT invGUID FROM VLQ_JobOrderLine WITH(NOLOCK) WHERE JobOrderID = %1").arg(jobOrderId), {},
               [&](const QVariantList &r) {
                   const QString guid = text(r.at(0));
                   if (!staying.contains(guid))
                       appendOnce(out, guid);
               });
    return out;
}

// Collects the texts between pairs of double quotes, without repeats. For a "12" b "34" the first
// quotes are at 2 and 5, so two characters from position 3 give 12; the search resumes at 6 and
// finds 34.
QStringList quotedNumbers(const QString &comments)
{
    QStringList out;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = comments.indexOf(u'"', from);
        if (open < 0)
            break;
        const qsizetype close = comments.indexOf(u'"', open + 1);
        // A quote without a partner or an empty pair ends the search; what was found before it is
        // kept and the text after it is not read.
        if (close < 0 || close == open + 1)
            break;
        appendOnce(out, comments.mid(open + 1, close - open - 1));
        // Continues past the closing quote, so that it is not taken as the opening quote of the
        // next pair.
        from = close + 1;
    }
    return out;
}

// Lists the references of the pre-declarations the request concerns, each once. The inner joins
// drop job-order lines that are not on a pre-declaration.
QStringList preDeclarations(Database &db, int jobOrderId, Kind kind, const QStringList &firstList)
{
    const QString joins = QStringLiteral("FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                                         "JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON PDL.jobOrderLineID = JL.JobOrderLineID "
                                         "JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON PD.PreDeclarationID = PDL.PreDeclarationID ");
    QStringList out;
    if (kind == Kind::Redress) {
        // In the order of the invoices to be removed, each invoice's by pre-declaration.
        for (const QString &guid : firstList)
            db.forEach(QStringLiteral("SELECT PD.PreDeclarationYear, PD.PreDeclarationNo ") + joins
                           + QStringLiteral("WHERE JL.JobOrderID = %1 AND JL.invGUID = ? ORDER BY PD.PreDeclarationID").arg(jobOrderId),
                       {guid}, [&](const QVariantList &r) { appendOnce(out, ReferansNoOlustur(r.at(0).toInt(), r.at(1).toInt())); });
        return out;
    }
    // One query reads all pre-declarations of the job order and the filter runs on the rows, so
    // the result follows invGUID and PreDeclarationID, not the order of firstList.
    db.forEach(QStringLiteral("SELECT PD.PreDeclarationYear, PD.PreDeclarationNo, D.TESCILNO ") + joins
                   + QStringLiteral("LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = PD.TovanDosyaID "
                                    "WHERE JL.JobOrderID = %1 ORDER BY JL.invGUID, PD.PreDeclarationID")
                         .arg(jobOrderId),
               {}, [&](const QVariantList &r) {
                   const QString tescil = text(r.at(2));
                   // A pre-declaration with no DOSYALAR row or no registration number yet has an
                   // empty value here and is skipped.
                   if (!tescil.isEmpty() && firstList.contains(tescil))
                       appendOnce(out, ReferansNoOlustur(r.at(0).toInt(), r.at(1).toInt()));
               });
    return out;
}

QString documentComments(const QString &requestXml)
{
    if (requestXml.isEmpty())
        return {};
    QDomDocument document;
    ParseInterfaceDocument(requestXml, document);
    return GetImpExpInterface(document).jobOrder().jobOrderComments();
}

// Lists, per pre-declaration, the action codes of its messages, split at the time of the answer.
// Codes are in time order and repeats are kept, so an entry looks like "<reference> = A,B,A". A
// pre-declaration without messages gets no entry.
Resend messagesToResend(Database &db, const QList<Line> &lines, bool answered, const QDateTime &answerTime)
{
    Resend out;
    QList<int> seen;
    // The time is cut to whole seconds. An answer at 14:05:09.640 gives the bound 14:05:09.000, so
    // a message stored at 14:05:09.200 counts as after the answer.
    const QDateTime bound = answerTime.isValid() ? QDateTime(answerTime.date(), QTime(answerTime.time().hour(),
                                                                                      answerTime.time().minute(),
                                                                                      answerTime.time().second()))
                                                 : QDateTime();
    for (const Line &l : lines) {
        // Several lines may share a pre-declaration; its messages are read for the first of them
        // only.
        if (l.PreDeclarationID <= 0 || seen.contains(l.PreDeclarationID))
            continue;
        seen << l.PreDeclarationID;
        auto codes = [&](const QString &condition) {
            QStringList list;
            // The number of bound values must match the placeholders: a non-empty condition
            // carries exactly one "?", an empty one carries none.
            QVariantList binds;
            if (!condition.isEmpty())
                binds << db.bindValue(bound);
            db.forEach(QStringLiteral("SELECT M.ActionCode FROM VLQ_MessageRelation AS MR WITH(NOLOCK) "
                                      "LEFT JOIN VLQ_Message AS M WITH(NOLOCK) ON M.MessageID = MR.MessageID "
                                      "WHERE MR.RelationType = 'DECL' AND MR.RelationRecordId = %1%2 "
                                      "ORDER BY M.MessageTime, M.MessageID")
                           .arg(l.PreDeclarationID)
                           .arg(condition),
                       Binds(binds), [&](const QVariantList &r) { list << text(r.at(0)); });
            return list;
        };
        const QString reference = l.OnBeyannameStr();
        // Without an answer, or without a valid answer time, there is no split: all messages go to
        // "before" and "after" stays empty. Otherwise "<" here and ">=" below put each dated
        // message in exactly one list.
        const QStringList before = codes(answered && bound.isValid() ? QStringLiteral(" AND M.MessageTime < ?") : QString());
        if (!before.isEmpty())
            out.before << reference + QStringLiteral(" = ") + before.join(u',');
        if (answered && bound.isValid()) {
            const QStringList after = codes(QStringLiteral(" AND M.MessageTime >= ?"));
            if (!after.isEmpty())
                out.after << reference + QStringLiteral(" = ") + after.join(u',');
        }
    }
    return out;
}

// A count of zero leaves its part out: with 3 approvals and 0 rejections the question names only
// the approval package with its 3 lines.
QString confirmation(Kind kind, int approvals, int rejections)
{
    const Texts &t = texts(kind);
    QString s = QStringLiteral("ONAY: ");
    if (approvals > 0)
        s += u'(' + QString::number(approvals) + t.approveCount + QStringLiteral(") ");
    if (rejections > 0)
        s += u'(' + QString::number(rejections) + t.rejectCount + QStringLiteral(") ");
    return s + QStringLiteral("gönderilecektir. Onaylıyor musunuz?");
}

// Fills the answer document for one package. packageLines must have the lines of an invoice next
// to each other, as lines() returns them; splitting them into approvals and rejections keeps that
// order.
std::unique_ptr<impexp::ImpExpInterface> build(Database &db, Kind kind, bool approve, const JobOrder &jobOrder,
                                               const QList<Line> &packageLines)
{
    const Texts &t = texts(kind);
    auto doc = std::make_unique<impexp::ImpExpInterface>();
    doc->actionCode = approve ? t.approveCode : t.rejectCode;
    // Each package gets its own new request id. sendPackage journals the id from this same
    // document, so the journal row and the sent XML agree.
    doc->webServiceReqId = GuidToHex32(QUuid::createUuid());
    doc->processType = jobOrder.processType;
    doc->cb = CbKoduGetir();
    doc->jobOrder = std::make_unique<impexp::jobOrder>();
    doc->jobOrder.value()->jobOrderId = jobOrder.HVTJobOrderID;
    doc->jobOrder.value()->jobOrderComments = jobOrder.declJoComments;

    // The 'RD' registrations of the package's pre-declaration lines, read at once.
    QHash<int, QList<QVariantList>> registrations;
    QStringList ids;
    for (const Line &l : packageLines)
        if (l.PreDeclarationLineID > 0)
            ids << QString::number(l.PreDeclarationLineID);
    // Ids are queried in groups of at most 500 to keep the IN list short: 1200 ids take three
    // queries of 500, 500 and 200. With no ids the loop does not run, which avoids an empty IN ().
    for (qsizetype from = 0; from < ids.size(); from += 500)
        db.forEach(QStringLiteral("SELECT PreDeclarationLineID, registrationType, registrationNumber, registrationDate "
                                  "FROM VLQ_RegistrationInfo WITH(NOLOCK) WHERE registrationType = 'RD' "
                                  "AND PreDeclarationLineID IN (%1) ORDER BY registrationInfoID")
                       .arg(ids.mid(from, 500).join(u',')),
                   {}, [&](const QVariantList &r) { registrations[r.at(0).toInt()].append(r); });

    impexp::invoice *inv = nullptr;
    QString lastGuid;
    bool first = true;
    for (const Line &l : packageLines) {
        // GUIDs A, A, B give two invoices with two lines and one line. The first flag is needed
        // because lastGuid starts empty: a first line with an empty GUID would look unchanged and
        // inv would still be null.
        if (first || l.invGUID != lastGuid) {
            inv = &doc->invoice.append();
            inv->invGUID = l.invGUID;
            lastGuid = l.invGUID;
            first = false;
        }
        impexp::invoiceLine &line = inv->invoiceLine.append();
        line.lineNo = l.line_No;
        line.jobOrderLine = l.jobOrderLine;
        // A line without a pre-declaration line stays in the package, just without registrations.
        if (l.PreDeclarationLineID <= 0)
            continue;
        for (const QVariantList &r : registrations.value(l.PreDeclarationLineID)) {
            impexp::registrationInfo &x = line.registrationInfo.edit().append();
            x.registrationType = text(r.at(1));
            x.registrationNumber = text(r.at(2));
            x.registrationDate = soap::SoapDateTime::fromDateTime(Database::parseDateTime(r.at(3)));
        }
    }
    return doc;
}

namespace {
// One package: previewed, sent, marked and journalled. True when accepted.
bool sendPackage(Database &db, Kind kind, bool approve, int redreseId, const JobOrder &jobOrder,
                 const QList<Line> &packageLines, const std::function<bool(const QString &)> &preview)
{
    const Texts &t = texts(kind);
    const std::unique_ptr<impexp::ImpExpInterface> request = build(db, kind, approve, jobOrder, packageLines);
    const QString xml = IstekXmlOlustur(*request, QStringLiteral("ImpExpInterface"));
    const QString file = testXmlFile();
    // The file serves the preview. What is sent later is the string in memory, so editing the file
    // during the preview does not change the message.
    IstekXmlKaydet(xml, file);
    // Declining the preview ends this package before anything is sent or marked.
    if (!preview(file))
        return false;
    JournalAnswer answer;
    try {
        // Loading the credentials sits inside the try, so an error of the three caught kinds is
        // shown like one from the exchange. In each case the package counts as not accepted and
        // the request row stays untouched.
        ServisKimlikleriniYukle();
        answer = OnlineSender::exchangeImpExp(xml.toUtf8());
    } catch (const soap::SoapError &e) {
        Ports::dialogs().error(e.text());
        return false;
    } catch (const ConfigError &e) {
        Ports::dialogs().error(QStringLiteral("Ayar hatası oluştu. Hata Mesajı : ") + e.text);
        return false;
    } catch (const DbError &e) {
        Ports::dialogs().error(QStringLiteral("Veritabanı hatası oluştu. Hata Mesajı : ") + e.text());
        return false;
    }
    if ((answer.result == u"ER" || answer.result.isEmpty()) && !answer.errors.isEmpty()) {
        QString all;
        for (const JournalError &e : std::as_const(answer.errors))
            all += e.errorCode + QStringLiteral(" - ") + e.errorDescription + u'\r';
        Ports::dialogs().error(all);
    }
    // Three answers count as accepted: the result OK, an answer with neither result nor errors,
    // and one whose first error entry carries the code OK. An empty result with any other first
    // error code is refused.
    const bool accepted = answer.result == u"OK" || (answer.result.isEmpty() && answer.errors.isEmpty())
                          || (!answer.errors.isEmpty() && answer.errors.first().errorCode == u"OK");
    if (!accepted) {
        Ports::dialogs().error(t.notSent);
        return false;
    }
    // Only an accepted answer marks the request; a journal failure after it
    // leaves the mark in place.
    bool journalled = false;
    try {
        // The mark has its own transaction, committed before the journal's begins, so undoing the
        // journal write cannot undo the mark.
        TransactionGuard tx(db);
        // Both packages of an answer update this same row, so when both are accepted the second
        // one's time and user remain.
        db.execute(QStringLiteral("UPDATE VLQ_Redrese SET Statu = 1, OnayRetZamani = ?, OnayRetKullanici = ? "
                                  "WHERE RedreseID = %1")
                       .arg(redreseId),
                   {db.bindValue(Ports::clock().now()), DM1->KullaniciId});
        tx.commit();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        // The service has already accepted the package, so it still counts as accepted; the
        // journal step is not reached.
        return true;
    }
    try {
        TransactionGuard tx(db);
        journalled = MesajKaydetCevap(QStringLiteral("IMPEXP"), request->actionCode.value(), request->webServiceReqId.value(),
                                      request->processType.value(), QStringLiteral("GIDEN"), jobOrder.HVTJobOrderID, xml,
                                      answer, QStringLiteral("JO"), jobOrder.JobOrderID);
        // The journal rows are committed only when MesajKaydetCevap reports success.
        if (journalled)
            tx.commit();
    } catch (const std::exception &) {
        journalled = false;
    }
    if (journalled) {
        Ports::dialogs().information(approve ? t.approveSent : t.rejectSent);
        Dataset &messages = DM1->query(QStringLiteral("AQVLQ_Message"));
        // Reopening makes the new journal row visible in the message list; a dataset that is
        // closed stays closed.
        if (messages.isOpen()) {
            messages.close();
            messages.open();
        }
    } else {
        Ports::dialogs().error(QStringLiteral("HATA: Mesajınız VLQ_Message tablosuna yazılamadı!"));
    }
    return true;
}
} // namespace

// Returns how many packages were accepted, from 0 to 2. Declining either question returns 0 with
// nothing sent.
int answer(Database &db, Kind kind, int redreseId, const JobOrder &jobOrder,
           const std::function<bool(const QString &xmlFile)> &preview)
{
    const Texts &t = texts(kind);
    // A NULL Statu reads as 0, so the request counts as unanswered and the repeat question is
    // skipped.
    const bool answered = db.scalar(QStringLiteral("SELECT Statu FROM VLQ_Redrese WHERE RedreseID = %1").arg(redreseId)).toInt() == 1;
    if (answered && !Ports::dialogs().confirm(t.alreadyAnswered))
        return 0;
    QList<Line> approvals, rejections;
    // Every line lands in exactly one group, and a line without a mark is rejected. The split uses
    // the marks as stored in the database, so they must be saved before this call.
    for (const Line &l : lines(db, jobOrder.JobOrderID, kind))
        (approval(l, kind) ? approvals : rejections) << l;
    if (!Ports::dialogs().confirm(confirmation(kind, int(approvals.size()), int(rejections.size()))))
        return 0;
    int accepted = 0;
    if (!approvals.isEmpty() && sendPackage(db, kind, true, redreseId, jobOrder, approvals, preview))
        ++accepted;
    // Runs whatever became of the approval package: a declined preview or a refusal there does not
    // stop the rejections from being sent.
    if (!rejections.isEmpty() && sendPackage(db, kind, false, redreseId, jobOrder, rejections, preview))
        ++accepted;
    return accepted;
}

} // namespace RedreseCevap
