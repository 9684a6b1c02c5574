/*
 * Sends the permission row of an invoice line as a package and works out the send marks the row
 * gets afterwards. RowSender::send() runs the path: it checks the input, asks the user, derives
 * the action code, looks up the invoice and job order, then builds, serialises and delivers the
 * package. The row's contents come from the caller, while the invoice, line and job-order ids come
 * from the database through contextOf(). sendStateRefusal() reads the same two marks that
 * marksAfter() computes, so the two together decide what can be sent next. The new marks are
 * returned to the caller, not stored here.
 */
#include "invoices/permissioninfo.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "services/impexp/impexpinterface.h"
#include "services/send/sender.h"

#include <QSqlQuery>

namespace Permission {

namespace {

// The permission window as the send path sees it: only the preview is
// shown; it has no XML tab, status bar or message list.
class RowUi : public MessageUi {
public:
    // Keeps a reference, not a copy, so the function passed in has to outlive this object. A
    // lambda given directly would become a temporary std::function that is gone after the
    // constructor call.
    explicit RowUi(const std::function<bool(const QString &)> &preview) : m_preview(preview) {}
    // Findings are accepted without asking the user.
    bool confirmFindings(const QString &) override { return true; }
    // An empty preview function answers false; calling it would throw std::bad_function_call.
    bool previewXml(const QString &file) override { return m_preview && m_preview(file); }
    void showXml(const QString &) override {}
    void setStatus(const QString &) override {}
    void setProgress(int, int) override {}
    void setBusy(bool) override {}
    void refreshMessages() override {}

private:
    const std::function<bool(const QString &)> &m_preview;
};

// The invoice line, invoice, job-order line and job order a saved
// permission row is sent with.
struct Context {
    // Tells a row without a live invoice line or invoice (false) from one that merely lacks a job
    // order (true, with haveJobOrder false). send() shows a different message for each.
    bool found = false;
    int invoiceId = 0;
    QString invGUID;
    int lineNo = 0;
    int jobOrderLine = 0;
    QString hvtJobOrderId;
    bool haveJobOrder = false;
};

// The job order is the one of the line's job-order line (by the invoice's
// GUID and the line number), whatever window opened the row; a line with no
// live job-order line, or whose job order is deleted, has none. Among several
// job-order lines one with a live job order comes first, then the lowest id.
Context contextOf(int permissionId)
{
    Context c;
    // An id of 0 or less belongs to no saved row, so the database is not asked.
    if (permissionId <= 0)
        return c;
    QSqlQuery q = DM1->TovanDB.exec(
        QStringLiteral("SELECT I.InvoiceID, I.invGUID, IL.line_No, JOL.jobOrderLine, JO.HVTJobOrderID, JO.JobOrderID "
                       "FROM VLQ_PermissionInformation AS PI WITH(NOLOCK) "
                       "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PI.InvoiceLineID "
                       "AND ISNULL(IL.deleted, 0) = 0 "
                       "JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID AND ISNULL(I.deleted, 0) = 0 "
                       "LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.invGUID = I.invGUID "
                       "AND JOL.line_No = IL.line_No AND ISNULL(JOL.deleted, 0) = 0 "
                       "LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                       "AND ISNULL(JO.deleted, 0) = 0 "
                       "WHERE PI.PermissionInformationID = %1 "
                       "ORDER BY CASE WHEN JO.JobOrderID IS NULL THEN 1 ELSE 0 END, JOL.JobOrderLineID")
            .arg(permissionId));
    if (!q.next())
        return c;
    c.found = true;
    c.invoiceId = q.value(0).toInt();
    c.invGUID = q.value(1).toString();
    c.lineNo = q.value(2).toInt();
    c.jobOrderLine = q.value(3).toInt();
    c.hvtJobOrderId = q.value(4).toString();
    // The test is on the job order's own id, because a job-order line whose job order is deleted
    // still fills jobOrderLine above.
    c.haveJobOrder = !q.value(5).isNull();
    return c;
}

} // namespace

// marksAfter() compares against these codes, so a code changed here has to change there too. Any
// other status, an empty one included, gives an empty code, and send() stops on it.
QString actionCode(const QString &status)
{
    if (status == u"00")
        return QStringLiteral("PRJ");
    if (status == u"10")
        return QStringLiteral("PAP");
    if (status == u"20")
        return QStringLiteral("POK");
    if (status == u"30")
        return QStringLiteral("PCN");
    return {};
}

soap::SoapDateTime outgoingDate(const QDateTime &value)
{
    // The milliseconds are cut before the conversion, so there is just a zero part left to omit:
    // 14:05:09.123 goes out as 14:05:09.
    soap::SoapDateTime v = soap::SoapDateTime::fromDateTime(withoutMilliseconds(value));
    v.omitZeroMilliseconds();
    return v;
}

QDateTime withoutMilliseconds(const QDateTime &value)
{
    // An invalid date is handed back as it came, since its time has no usable hour, minute or
    // second.
    if (!value.isValid())
        return value;
    QDateTime d = value;
    const QTime t = d.time();
    // The three-argument QTime has zero milliseconds; the date stays as it was.
    d.setTime(QTime(t.hour(), t.minute(), t.second()));
    return d;
}

TVLQPermissionInformationType rowFrom(const RowSource &s)
{
    auto text = [&](const char *c) { return s.value(QString::fromLatin1(c)).toString(); };
    auto date = [&](const char *c) { return Database::parseDateTime(s.value(QString::fromLatin1(c))); };
    // A null flag reads as not sent, the same as 0.
    auto flag = [&](const char *c) {
        const QVariant v = s.value(QString::fromLatin1(c));
        return !v.isNull() && v.toInt() != 0;
    };
    TVLQPermissionInformationType p;
    p.PermissionInformationID = s.value(QStringLiteral("PermissionInformationID")).toInt();
    p.InvoiceLineID = s.value(QStringLiteral("InvoiceLineID")).toInt();
    p.applicationStatus = text("applicationStatus");
    p.appliedAuthority = text("appliedAuthority");
    p.applicationDate = date("applicationDate");
    p.applicationCode = text("applicationCode");
    p.applicantName = text("applicantName");
    p.applicationResultDate = date("applicationResultDate");
    p.permissionDocNo = text("permissionDocNo");
    p.permissionValidFrom = date("permissionValidFrom");
    p.permissionValidTo = date("permissionValidTo");
    p.PermissionReqNo = text("PermissionReqNo");
    p.basvuruGonderildi = flag("basvuruGonderildi");
    p.basvuruGonderilmeZamani = date("basvuruGonderilmeZamani");
    p.sonucGonderildi = flag("sonucGonderildi");
    p.sonucGonderilmeZamani = date("sonucGonderilmeZamani");
    // A new row that has no id yet is filled in like any other but counts as not found.
    p.found = p.PermissionInformationID > 0;
    return p;
}

// Gives the reason a package may not go out in the row's present state, or an empty text when it
// may. Statuses other than "10" and "20" are not held back by the marks.
QString sendStateRefusal(const TVLQPermissionInformationType &row)
{
    if (row.applicationStatus == u"10" && row.basvuruGonderildi)
        return QStringLiteral("Başvuru paketi daha önce gönderildi, Tekrar göndermek istiyorsanız işareti kaldırınız...");
    // This comes before the check of the result mark: a "20" row without the application mark gets
    // this message even when its result mark is set.
    if (row.applicationStatus == u"20" && !row.basvuruGonderildi)
        return QStringLiteral("Başvuru paketi daha önce gönderilmediği için, onay paketi gönderilemez ...");
    if (row.applicationStatus == u"20" && row.sonucGonderildi)
        return QStringLiteral("Onay paketi daha önce gönderildi, tekrar göndermek için işareti kaldır...");
    return {};
}

void fillElement(impexp::permissionInformation &e, const TVLQPermissionInformationType &row)
{
    e.applicationStatus = row.applicationStatus;
    e.appliedAuthority = row.appliedAuthority;
    // An invalid date leaves its element unassigned instead of sending an empty value. The other
    // dates below follow the same rule.
    if (row.applicationDate.isValid())
        e.applicationDate = outgoingDate(row.applicationDate);
    e.applicationCode = row.applicationCode;
    e.applicantName = row.applicantName;
    // An application ("10") has no result yet, so the result date, document number and validity
    // dates stay out of the element even when the row holds them.
    if (row.applicationStatus != u"10") {
        if (row.applicationResultDate.isValid())
            e.applicationResultDate = outgoingDate(row.applicationResultDate);
        // A cancel carries the fixed CancelDocNo in place of the row's own document number.
        e.permissionDocNo = row.applicationStatus == u"30" ? CancelDocNo : row.permissionDocNo;
        if (row.permissionValidFrom.isValid())
            e.permissionValidFrom = outgoingDate(row.permissionValidFrom);
        if (row.permissionValidTo.isValid())
            e.permissionValidTo = outgoingDate(row.permissionValidTo);
    }
}

// Starts from the row's present marks and changes at most one pair. changed stays unset when the
// mark already has its new value or the code is "PRJ", so the caller can tell whether there is
// anything to store.
Marks marksAfter(const TVLQPermissionInformationType &row, const QString &code, const QDateTime &when)
{
    Marks m;
    m.basvuruGonderildi = row.basvuruGonderildi;
    m.basvuruGonderilmeZamani = row.basvuruGonderilmeZamani;
    m.sonucGonderildi = row.sonucGonderildi;
    m.sonucGonderilmeZamani = row.sonucGonderilmeZamani;
    // A row with status "10" and no mark comes back with basvuruGonderildi set and the send time.
    // sendStateRefusal() then refuses a second "10" package and lets a "20" one through.
    if (code == u"PAP" && !row.basvuruGonderildi) {
        m.changed = true;
        m.basvuruGonderildi = true;
        m.basvuruGonderilmeZamani = when;
    } else if (code == u"POK" && !row.sonucGonderildi) {
        m.changed = true;
        m.sonucGonderildi = true;
        m.sonucGonderilmeZamani = when;
    } else if (code == u"PCN" && row.basvuruGonderildi) {
        // A cancel is offered again at the next step 5: it sets no result mark.
        m.changed = true;
        // Clearing the mark lets sendStateRefusal() pass a "10" package again and hold back a "20"
        // one until then. The earlier send time is kept.
        m.basvuruGonderildi = false;
    }
    return m;
}

Marks RowSender::send(const Input &in)
{
    // Reset first, so that a return on one of the checks below does not leave the result of an
    // earlier send standing.
    m_accepted = false;
    Dialogs &dialogs = Ports::dialogs();
    if (in.preDeclarationId == 0) {
        dialogs.information(QStringLiteral("HATA: İzin gönderilemez; bu ekran sadece ön beyanname ekranından açıldığında "
                                           "izin gönderilebilir!"));
        return {};
    }
    // The id given by the window is only tested for being set; the job order that goes into the
    // package is the one contextOf() finds.
    if (in.jobOrderId == 0) {
        dialogs.information(QStringLiteral("HATA: İzin gönderilemez; iş emri belirlenmemiş!"));
        return {};
    }
    if (!dialogs.confirm(QStringLiteral("İzin başvuru mesajını göndermek istiyor musunuz?")))
        return {};

    const TVLQPermissionInformationType &row = in.row;
    // The cancel goes out with the code step 5 gives it ("PCN"), never
    // without an action code.
    const QString code = actionCode(row.applicationStatus);
    // Without this stop the package would go out with an empty action code.
    if (code.isEmpty()) {
        dialogs.information(QStringLiteral("HATA: İzin gönderilemez; başvuru durumu belirlenmemiş!"));
        return {};
    }
    // The lookup goes by the saved row's id, so a row that has not been saved ends at the next
    // message.
    const Context c = contextOf(row.PermissionInformationID);
    if (!c.found) {
        dialogs.information(QStringLiteral("Bu faturaya ait izin bilgilerine ulaşılamıyor?"));
        return {};
    }
    if (!c.haveJobOrder) {
        dialogs.information(QStringLiteral("Bu faturaya ait bir iş emri atanmadığından izin bilgileri gönderilemez?"));
        return {};
    }
    const QString refusal = sendStateRefusal(row);
    if (!refusal.isEmpty()) {
        dialogs.information(refusal);
        return {};
    }

    StepPackage package;
    // request is a reference into the package and serialise() gets the package alone, so
    // everything below has to be filled in before that call.
    impexp::ImpExpInterface &request = beginImpExpPackage(package, PackageKind::ImpExpPermission, QString(), code,
                                                          QStringLiteral("IM"), 1, in.preDeclarationId);
    // The journal keeps the type of the current invoice as the process type.
    package.processType = in.invoiceType;
    package.hvtJobOrderId = c.hvtJobOrderId;
    package.invoiceId = c.invoiceId;
    package.acceptedText = QStringLiteral("Mesajınız başarılı bir şekilde gönderilmiştir.");
    request.jobOrder = std::make_unique<impexp::jobOrder>();
    // The job order object has to exist before its id can be set, hence the make_unique just
    // above.
    request.jobOrder.value()->jobOrderId = c.hvtJobOrderId;
    impexp::invoice &inv = request.invoice.append();
    inv.invGUID = c.invGUID;
    impexp::invoiceLine &line = inv.invoiceLine.append();
    line.lineNo = c.lineNo;
    line.jobOrderLine = c.jobOrderLine;
    // The elements nest as invoice, invoice line, permission information, with one of each, so a
    // package carries a single permission row.
    fillElement(line.permissionInformation.edit().append(), row);
    serialise(package);

    RowUi ui(preview);
    OnlineSender sender(ui, false);
    // Any answer other than "OK" counts as not accepted. The empty marks returned then leave the
    // row as it was, and it can be sent again.
    m_accepted = sender.deliver(package) == u"OK";
    if (!m_accepted)
        return {};
    // The clock is read after delivery, so the mark carries the time of acceptance and not that of
    // the question to the user.
    return marksAfter(row, code, Ports::clock().now());
}

} // namespace Permission
