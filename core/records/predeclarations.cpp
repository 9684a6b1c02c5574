// Loaders of the pre-declaration records.

#include "core/records/recordio.h"
#include "core/records/records.h"

using namespace recordio;

namespace {

// The outer joins keep a line that has no job order or invoice; its joined columns then come back
// as NULL. The text ends inside the WHERE clause, so a caller may add " AND ..." or go straight on
// to ORDER BY. The IS NULL test is needed because in SQL a NULL compared with 0 is not true, and
// such lines would otherwise drop out.
const QString LineJoins = QStringLiteral(
    " FROM VLQ_PreDeclarationLine AS PDL"
    " LEFT JOIN VLQ_JobOrderLine AS JOL ON JOL.jobOrderLineID = PDL.jobOrderLineID"
    " LEFT JOIN VLQ_JobOrder AS JO ON JO.JobOrderID = JOL.JobOrderID"
    " LEFT JOIN VLQ_InvoiceLine AS IL ON IL.InvoiceLineID = PDL.InvoiceLineID"
    " LEFT JOIN VLQ_Invoice AS I ON I.InvoiceID = IL.InvoiceID"
    " WHERE PDL.PreDeclarationID = %1 AND (PDL.RedreseIleCikarildi =0 OR PDL.RedreseIleCikarildi is null)");

// Reads the row the dataset currently stands on and does not move it, so the caller sets the row
// first. It serves both the read of a whole pre-declaration and that of a single line, which keeps
// the two alike field by field.
void readRegistration(const Dataset &q, TVLQRegistrationInfo &i)
{
    i.registrationInfoID = integer(q, QStringLiteral("registrationInfoID"));
    i.PreDeclarationLineID = integer(q, QStringLiteral("PreDeclarationLineID"));
    i.registrationType = str(q, QStringLiteral("registrationType"));
    i.registrationNumber = str(q, QStringLiteral("registrationNumber"));
    i.registrationDate = date(q, QStringLiteral("registrationDate"));
    i.registrationLineNo = integer(q, QStringLiteral("registrationLineNo"));
    i.registrationPackageCount = integer(q, QStringLiteral("registrationPackageCount"));
    i.lineInformation = str(q, QStringLiteral("lineInformation"));
    i.closureDate = date(q, QStringLiteral("closureDate"));
    i.proofOfExitDate = date(q, QStringLiteral("proofOfExitDate"));
    i.found = true;
}

// The registration rows of every line of a pre-declaration, read at once,
// by line in the order KayitBilgileriGetir gives them.
QHash<int, QList<TVLQRegistrationInfo>> registrationsOf(int preDeclarationId)
{
    QHash<int, QList<TVLQRegistrationInfo>> out;
    // A registration row names only its line, so the pre-declaration is reached through the line
    // table. Sorting by registrationInfoID within a line fixes the order in which the rows are
    // appended below.
    auto q = read(QStringLiteral("SELECT RI.* FROM VLQ_RegistrationInfo AS RI JOIN VLQ_PreDeclarationLine AS PDL "
                                 "ON PDL.PreDeclarationLineID = RI.PreDeclarationLineID WHERE PDL.PreDeclarationID = %1 "
                                 "ORDER BY RI.PreDeclarationLineID, RI.registrationInfoID")
                      .arg(preDeclarationId));
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setCurrentRow(r);
        TVLQRegistrationInfo i;
        readRegistration(*q, i);
        // The index operator creates the list at the first row of a line. A line without
        // registrations gets no key at all, and loadLines reads that as an empty list.
        out[i.PreDeclarationLineID].append(i);
    }
    return out;
}

// The lines of a pre-declaration that have a registration of type "RD".
QSet<int> linesWithRd(int preDeclarationId)
{
    QSet<int> out;
    // DISTINCT gives one row per line however many "RD" registrations it has. Only the line's ID
    // is needed, since loadLines just asks whether a line is in the set.
    auto q = read(QStringLiteral("SELECT DISTINCT RI.PreDeclarationLineID FROM VLQ_RegistrationInfo AS RI "
                                 "JOIN VLQ_PreDeclarationLine AS PDL ON PDL.PreDeclarationLineID = RI.PreDeclarationLineID "
                                 "WHERE PDL.PreDeclarationID = %1 AND RI.registrationType = 'RD'")
                      .arg(preDeclarationId));
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setCurrentRow(r);
        out.insert(integer(*q, QStringLiteral("PreDeclarationLineID")));
    }
    return out;
}

// The registration rows of all lines are read with one statement (and the
// lines with an "RD" row with one more), not one per line.
void loadLines(int preDeclarationId, Dataset &q, bool onlyRD, bool withPermits, TVLQPreDeclerationLine_Array_Type &out)
{
    // The list and both counts start afresh, so a record used for an earlier call does not carry
    // its lines over into this one.
    out.PreDeclerationLine.clear();
    out.count = 0;
    out.JobOrderCount = 0;
    if (q.isEmpty()) {
        // An empty result leaves one default entry in the list while count stays 0. Readers must
        // therefore go by count and not by the size of the list.
        out.PreDeclerationLine.append(TVLQPre_DeclarationLineType{});
        return;
    }
    // Both look-ups come after the test for an empty result, so a pre-declaration without lines
    // costs no further statements. The "RD" statement runs only when the caller asks for that
    // filter.
    const QHash<int, QList<TVLQRegistrationInfo>> registrations = registrationsOf(preDeclarationId);
    const QSet<int> withRd = onlyRD ? linesWithRd(preDeclarationId) : QSet<int>();
    bool havePrevious = false;
    QString previous;
    for (int r = 0; r < q.recordCount(); ++r) {
        q.setCurrentRow(r);
        const int id = integer(q, QStringLiteral("PreDeclarationLineID"));
        // Lines are left out here, before anything is counted, so count and JobOrderCount cover
        // only the lines that are kept.
        if (onlyRD && !withRd.contains(id))
            continue;
        TVLQPre_DeclarationLineType l;
        l.PreDeclarationLineID = id;
        l.InvoiceLineID = integer(q, QStringLiteral("InvoiceLineID"));
        l.jobOrderLineID = integer(q, QStringLiteral("jobOrderLineID"));
        l.KalemDigerID = integer(q, QStringLiteral("KalemDigerID"));
        l.KalemSiraNo = integer(q, QStringLiteral("KalemSiraNo"));
        l.lineFOCFlag = flag1(q, QStringLiteral("lineFOCFlag"));
        l.coo = str(q, QStringLiteral("coo"));
        l.hsCode = str(q, QStringLiteral("hsCode"));
        l.quantity = number(q, QStringLiteral("quantity"));
        l.unit_ = str(q, QStringLiteral("unit"));
        l.amount = money(q, QStringLiteral("amount"));
        l.nWeight = number(q, QStringLiteral("nWeight"));
        l.gWeight = number(q, QStringLiteral("gWeight"));
        l.statisticalQuantity = number(q, QStringLiteral("statisticalQuantity"));
        l.statisticalUom = str(q, QStringLiteral("statisticalUom"));
        l.TempStockExpiryDate = date(q, QStringLiteral("TempStockExpiryDate"));
        l.TempStockExpiryNumber = str(q, QStringLiteral("TempStockExpiryNumber"));
        l.TSA = boolean(q, QStringLiteral("TSA"));
        l.TransferQuantitiy = number(q, QStringLiteral("TransferQuantitiy"));
        l.numberPlate = str(q, QStringLiteral("numberPlate"));
        l.HVTJobOrderID = str(q, QStringLiteral("HVTJobOrderID"));
        l.InvoiceID = integer(q, QStringLiteral("InvoiceID"));
        l.invGUID = str(q, QStringLiteral("invGUID"));
        l.BTBFormNo = str(q, QStringLiteral("BTBFormNo"));
        l.line_No = integer(q, QStringLiteral("line_No"));
        l.jobOrderLine = integer(q, QStringLiteral("jobOrderLine"));
        l.declJoComments = str(q, QStringLiteral("declJoComments"));
        l.businessUnitCodeReceived = str(q, QStringLiteral("businessUnitCodeReceived"));
        // Only the statement of OnBeyanSatirlariGetir2 selects these three columns. The flag must
        // match the select list of the caller, as the other statement does not name them.
        if (withPermits) {
            l.permitsToBeTaken = str(q, QStringLiteral("permitsToBeTaken"));
            l.subjectToHandling = str(q, QStringLiteral("subjectToHandling"));
            l.packSubjToHandling = integer(q, QStringLiteral("packSubjToHandling"));
        }
        l.found = true;
        // Looking up with value() yields an empty list for a line without registrations and adds
        // nothing to the hash.
        const QList<TVLQRegistrationInfo> rows = registrations.value(id);
        l.RegistrationInfo.count = int(rows.size());
        // As with the lines themselves, a line without registrations gets one default entry beside
        // a count of 0.
        l.RegistrationInfo.RegistrationInfo = rows.isEmpty() ? ArrayofRegistrationInfo{TVLQRegistrationInfo{}} : rows;
        out.PreDeclerationLine.append(l);
        ++out.count;
        // Counts the changes of job order from one kept line to the next, which equals the number
        // of job orders only because the rows come sorted by JobOrderID. Lines of A, A, B give 2,
        // while an unsorted A, B, A would give 3. havePrevious makes the first line count even
        // when its HVTJobOrderID is empty and so equals the initial value of previous.
        if (!havePrevious || l.HVTJobOrderID != previous) {
            ++out.JobOrderCount;
            previous = l.HVTJobOrderID;
            havePrevious = true;
        }
    }
}

// Fills the plain fields of the head from the current row. The lines and documents inside the same
// record are not touched here; the callers of readHead load them afterwards.
void loadHead(Dataset &q, TVLQPre_DeclarationType &h)
{
    h.PreDeclarationID = integer(q, QStringLiteral("PreDeclarationID"));
    h.PreDeclarationType = str(q, QStringLiteral("PreDeclarationType"));
    h.PreDeclarationYear = integer(q, QStringLiteral("PreDeclarationYear"));
    h.PreDeclarationNo = integer(q, QStringLiteral("PreDeclarationNo"));
    h.cpcCode = str(q, QStringLiteral("cpcCode"));
    h.TovanDosyaID = integer(q, QStringLiteral("TovanDosyaID"));
    h.TovanFaturaID = integer(q, QStringLiteral("TovanFaturaID"));
    // This field is not taken from the row. Setting it clears whatever a reused record held
    // before.
    h.TovanDekontID = 0;
    h.generalBWH = boolean(q, QStringLiteral("generalBWH"));
    h.truckArrivalDate = date(q, QStringLiteral("truckArrivalDate"));
    h.palletLocation = str(q, QStringLiteral("palletLocation"));
    h.customsOfficeCode = str(q, QStringLiteral("customsOfficeCode"));
    h.numberOfPackages = integer(q, QStringLiteral("numberOfPackages"));
    h.bwhCode = str(q, QStringLiteral("bwhCode"));
    h.found = true;
}

// Reads the head; false when there is no such pre-declaration.
bool readHead(int id, TVLQPredecleration &out)
{
    auto q = read(QStringLiteral("SELECT * FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1").arg(id));
    // Set before the test for an empty result, so the count is 0 when there is no such
    // pre-declaration.
    out.count = q->recordCount();
    if (q->isEmpty()) {
        // Only the flag and the count are reset here. The other fields of the head, its lines and
        // its documents keep what the caller passed in, so found has to be tested before they are
        // used.
        out.PreDecleration.found = false;
        return false;
    }
    loadHead(*q, out.PreDecleration);
    return true;
}

// The condition of pending permissions of a status. The status itself is
// bound and compared as text, the same on both dialects.
QString pendingCondition(const QString &status)
{
    // Status "10" waits for the application to be sent, every other status for the result. A NULL
    // flag counts as not sent. The outer parentheses hold the OR together when the callers join
    // this text to other conditions with AND; without them rows of other invoice lines could
    // match.
    return status == u"10" ? QStringLiteral("((basvuruGonderildi<>1) or (basvuruGonderildi is null))")
                           : QStringLiteral("((sonucGonderildi<>1) or (sonucGonderildi is null))");
}

} // namespace

// The comparison is exact, so "1" or " 10" is refused. Both permission loaders ask this first and,
// on a refusal, return a default entry with a count of 0 without running a statement.
bool IzinDurumuGecerli(const QString &status)
{
    return status == u"00" || status == u"10" || status == u"20" || status == u"30";
}

// Loads the head first and stops if it is not there. The lines are limited to one job order, but
// the documents are those of the whole pre-declaration.
void OnBeyanGetir(int preDeclarationId, bool onlyRD, const QString &hvtJobOrderId, TVLQPredecleration &out)
{
    if (!readHead(preDeclarationId, out))
        return;
    OnBeyanSatirlariGetir(preDeclarationId, onlyRD, hvtJobOrderId, out.PreDecleration.PreDeclarationLine);
    BelgeleriGetir(preDeclarationId, out.PreDecleration.Documents);
}

// Differs from OnBeyanGetir in its lines: they come from all job orders and carry the permit and
// handling fields as well.
void OnBeyanGetir2(int preDeclarationId, bool onlyRD, TVLQPredecleration &out)
{
    if (!readHead(preDeclarationId, out))
        return;
    OnBeyanSatirlariGetir2(preDeclarationId, onlyRD, out.PreDecleration.PreDeclarationLine);
    BelgeleriGetir(preDeclarationId, out.PreDecleration.Documents);
}

void OnBeyanSatirlariGetir(int preDeclarationId, bool onlyRD, const QString &hvtJobOrderId,
                           TVLQPreDeclerationLine_Array_Type &out)
{
    // The condition on HVTJobOrderID undoes the outer join for lines without a job order: their
    // value is NULL, equals no bound text, and the line drops out. Sorting by JobOrderID first is
    // what the counting in loadLines relies on.
    auto q = read(QStringLiteral("SELECT PDL.*,JO.declJoComments, JO.HVTJobOrderID,I.invGUID,I.InvoiceID,I.BTBFormNo,"
                                 "IL.line_No,IL.businessUnitCodeReceived, JOL.jobOrderLine")
                      + LineJoins.arg(preDeclarationId)
                      + QStringLiteral(" AND JO.HVTJobOrderID=? ORDER BY JO.JobOrderID,PDL.KalemSiraNo,I.InvoiceID,IL.line_No"),
                  {hvtJobOrderId});
    loadLines(preDeclarationId, *q, onlyRD, false, out);
}

void OnBeyanSatirlariGetir2(int preDeclarationId, bool onlyRD, TVLQPreDeclerationLine_Array_Type &out)
{
    // With no condition on the job order, lines that have none stay in the result. Their
    // JobOrderID is NULL, so the sort puts them next to each other.
    auto q = read(QStringLiteral("SELECT PDL.*,JO.declJoComments, JO.HVTJobOrderID,I.invGUID,I.InvoiceID,I.BTBFormNo,"
                                 "IL.line_No,IL.businessUnitCodeReceived, IL.permitsToBeTaken, IL.subjectToHandling, "
                                 "IL.packSubjToHandling, JOL.jobOrderLine")
                  + LineJoins.arg(preDeclarationId)
                  + QStringLiteral(" ORDER BY JO.JobOrderID,PDL.KalemSiraNo,I.InvoiceID,IL.line_No"));
    loadLines(preDeclarationId, *q, onlyRD, true, out);
}

void KayitBilgileriGetir(int preDeclarationLineId, TVLQRegistrationInfo_Array_Type &out)
{
    out.RegistrationInfo.clear();
    auto q = read(QStringLiteral("SELECT * FROM VLQ_RegistrationInfo WHERE PreDeclarationLineID = %1").arg(preDeclarationLineId));
    // Taken from the result before the default entry is added, so an empty result reports 0
    // although the list holds one element.
    out.count = q->recordCount();
    if (q->isEmpty()) {
        out.RegistrationInfo.append(TVLQRegistrationInfo{});
        return;
    }
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setCurrentRow(r);
        TVLQRegistrationInfo i;
        readRegistration(*q, i);
        out.RegistrationInfo.append(i);
    }
}

// Replaces the documents of the record by those of the pre-declaration, with the same convention
// as the other loaders: one default entry and a count of 0 when there are none.
void BelgeleriGetir(int preDeclarationId, TVLQDocuments_Array_Type &out)
{
    out.Documents.clear();
    auto q = read(QStringLiteral("SELECT * FROM VLQ_Documents WHERE PreDeclarationID = %1").arg(preDeclarationId));
    out.count = q->recordCount();
    if (q->isEmpty()) {
        out.Documents.append(TVLQDocuments{});
        return;
    }
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setCurrentRow(r);
        TVLQDocuments d;
        d.DocumentID = integer(*q, QStringLiteral("DocumentID"));
        d.PreDeclarationID = integer(*q, QStringLiteral("PreDeclarationID"));
        d.docType = str(*q, QStringLiteral("docType"));
        d.docDate = date(*q, QStringLiteral("docDate"));
        d.docNo = str(*q, QStringLiteral("docNo"));
        d.found = true;
        out.Documents.append(d);
    }
}

// Works in two steps: it reads the candidate lines, then keeps those whose invoice line has at
// least one pending permission in the given status. Each candidate costs one counting statement,
// and each kept line one more to read its permissions.
void OnBeyanSatirlariIzinli(int preDeclarationId, const QString &status, const QString &hvtJobOrderId,
                            TVLQPreDeclerationLine_AT &out)
{
    out.PreDeclerationLine.clear();
    out.count = 0;
    out.JobOrderCount = 0;
    out.InvoiceNoCount = 0;
    if (!IzinDurumuGecerli(status)) {
        out.PreDeclerationLine.append(TVLQ_PDL_Type{});
        return;
    }
    QString sql = QStringLiteral("SELECT PDL.*,JO.HVTJobOrderID,I.InvoiceNo, I.invGUID,I.InvoiceID,IL.line_No, JOL.jobOrderLine")
                  + LineJoins.arg(preDeclarationId);
    Binds binds;
    // "Tümü" selects all job orders: no condition is added, the bind list stays empty to match,
    // and lines without a job order are kept too. The text must match exactly; anything else is
    // looked up as a job order ID.
    if (hvtJobOrderId != u"Tümü") {
        sql += QStringLiteral(" AND JO.HVTJobOrderID=?");
        binds.list << hvtJobOrderId;
    }
    // Job order first, then invoice, so that equal values stand together for the two counters in
    // the loop.
    sql += QStringLiteral(" ORDER BY JO.JobOrderID,I.InvoiceID,IL.line_No");
    auto q = read(sql, binds);
    if (q->isEmpty()) {
        out.PreDeclerationLine.append(TVLQ_PDL_Type{});
        return;
    }
    bool havePrevious = false;
    QString previousJo, previousInvoice;
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setCurrentRow(r);
        const int invoiceLineId = integer(*q, QStringLiteral("InvoiceLineID"));
        // COUNT without GROUP BY returns one row even when nothing matches, so TOPLAM can be read
        // without testing for an empty result. The conditions are the same as in
        // IzinBilgileriGetir and have to stay so, or a line could be kept with no permissions to
        // show.
        auto c = read(QStringLiteral("SELECT COUNT(*) AS TOPLAM FROM VLQ_PermissionInformation WHERE InvoiceLineID = %1 "
                                     " AND %2 AND ((deleted <>1) or (deleted is null)) AND applicationStatus = ?")
                          .arg(invoiceLineId)
                          .arg(pendingCondition(status)),
                      {status});
        if (integer(*c, QStringLiteral("TOPLAM")) <= 0)
            continue;
        TVLQ_PDL_Type l;
        l.PreDeclarationLineID = integer(*q, QStringLiteral("PreDeclarationLineID"));
        l.InvoiceLineID = invoiceLineId;
        l.jobOrderLineID = integer(*q, QStringLiteral("jobOrderLineID"));
        l.InvoiceID = integer(*q, QStringLiteral("InvoiceID"));
        l.HVTJobOrderID = str(*q, QStringLiteral("HVTJobOrderID"));
        l.invGUID = str(*q, QStringLiteral("invGUID"));
        l.InvoiceNo = str(*q, QStringLiteral("InvoiceNo"));
        l.line_No = integer(*q, QStringLiteral("line_No"));
        l.jobOrderLine = integer(*q, QStringLiteral("jobOrderLine"));
        l.found = true;
        IzinBilgileriGetir(invoiceLineId, status, l.PermissionInformation);
        out.PreDeclerationLine.append(l);
        ++out.count;
        // Each counter goes up when its own value differs from that of the previous kept line.
        // Rows of job order A with invoice 1, A with invoice 2 and B with invoice 2 give two
        // invoices and two job orders: the third row changes only the job order.
        if (!havePrevious || l.InvoiceNo != previousInvoice)
            ++out.InvoiceNoCount;
        if (!havePrevious || l.HVTJobOrderID != previousJo)
            ++out.JobOrderCount;
        // Updated after both comparisons and only for kept lines, so a skipped line never counts
        // as a change.
        previousInvoice = l.InvoiceNo;
        previousJo = l.HVTJobOrderID;
        havePrevious = true;
    }
}

void IzinBilgileriGetir(int invoiceLineId, const QString &status, TVLQPermissionInformation_Array_Type &out)
{
    out.PermissionInformation.clear();
    // Needed for the early return below, which leaves before the count is taken from a result.
    out.count = 0;
    if (!IzinDurumuGecerli(status)) {
        out.PermissionInformation.append(TVLQPermissionInformationType{});
        return;
    }
    // A permission whose deleted flag is NULL counts as not deleted. The status is bound, while
    // the ID and the pending condition are put into the text.
    auto q = read(QStringLiteral("SELECT * FROM VLQ_PermissionInformation WHERE (InvoiceLineID = %1) AND ( applicationStatus = ? ) "
                                 "AND %2  AND ((deleted <> 1) or (deleted is null))")
                      .arg(invoiceLineId)
                      .arg(pendingCondition(status)),
                  {status});
    out.count = q->recordCount();
    if (q->isEmpty()) {
        out.PermissionInformation.append(TVLQPermissionInformationType{});
        return;
    }
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setCurrentRow(r);
        TVLQPermissionInformationType p;
        p.PermissionInformationID = integer(*q, QStringLiteral("PermissionInformationID"));
        p.applicationStatus = str(*q, QStringLiteral("applicationStatus"));
        p.appliedAuthority = str(*q, QStringLiteral("appliedAuthority"));
        p.applicationDate = date(*q, QStringLiteral("applicationDate"));
        p.applicationCode = str(*q, QStringLiteral("applicationCode"));
        p.applicantName = str(*q, QStringLiteral("applicantName"));
        p.applicationResultDate = date(*q, QStringLiteral("applicationResultDate"));
        p.permissionDocNo = str(*q, QStringLiteral("permissionDocNo"));
        p.permissionValidFrom = date(*q, QStringLiteral("permissionValidFrom"));
        p.permissionValidTo = date(*q, QStringLiteral("permissionValidTo"));
        p.PermissionReqNo = str(*q, QStringLiteral("PermissionReqNo"));
        p.basvuruGonderilmeZamani = date(*q, QStringLiteral("basvuruGonderilmeZamani"));
        p.sonucGonderildi = boolean(*q, QStringLiteral("sonucGonderildi"));
        p.sonucGonderilmeZamani = date(*q, QStringLiteral("sonucGonderilmeZamani"));
        p.found = true;
        out.PermissionInformation.append(p);
    }
}
