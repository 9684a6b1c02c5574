// Loaders of the invoice and job-order records.

#include "core/records/recordio.h"
#include "core/records/records.h"

using namespace recordio;

namespace {

// Copies a VLQ_Partners row and marks the partner found. Column names are used as written in the
// queries' result, so addrStreet is read from addrSreet; keep the two spellings apart when
// renaming a field.
void readPartner(const Dataset &q, TVLQpartnerType &out)
{
    out.partnerType = str(q, QStringLiteral("partnerType"));
    out.addrNo = str(q, QStringLiteral("addrNo"));
    out.addrName = str(q, QStringLiteral("addrName"));
    out.addrStreet = str(q, QStringLiteral("addrSreet"));
    out.addrCity = str(q, QStringLiteral("addrCity"));
    out.addrCtry = str(q, QStringLiteral("addrCtry"));
    out.addrState = str(q, QStringLiteral("addrState"));
    out.addrZip = str(q, QStringLiteral("addrZip"));
    out.addrRelation = str(q, QStringLiteral("addrRelation"));
    out.found = true;
}

// Copies a VLQ_Invoice row into the full invoice record, including its nested process and payment
// groups. It does not set found and does not load the seller or the additional costs;
// FaturaSatiriGetir does that afterwards.
void readInvoice(const Dataset &q, TVLQInvoiceType &o)
{
    o.InvoiceID = integer(q, QStringLiteral("InvoiceID"));
    o.InvoiceType = str(q, QStringLiteral("InvoiceType"));
    o.InvoiceNo = str(q, QStringLiteral("InvoiceNo"));
    o.InvoiceDate = date(q, QStringLiteral("InvoiceDate"));
    o.invGUID = str(q, QStringLiteral("invGUID"));
    o.totAmount = money(q, QStringLiteral("totAmount"));
    o.grossAmount = money(q, QStringLiteral("grossAmount"));
    o.discount = money(q, QStringLiteral("discount"));
    o.currency = str(q, QStringLiteral("currency"));
    o.gWeight = number(q, QStringLiteral("gWeight"));
    o.nWeight = number(q, QStringLiteral("nWeight"));
    o.focFlag = flag1(q, QStringLiteral("focFlag"));
    o.numberofPackages = integer(q, QStringLiteral("numberofPackages"));
    o.billOfLading = str(q, QStringLiteral("billOfLading"));
    // The two bill of lading dates are carried as text, unlike InvoiceDate, so they cannot be
    // compared as dates without converting them first.
    o.billOfLadingDate = str(q, QStringLiteral("billOfLadingDate"));
    o.houseBillOfLading = str(q, QStringLiteral("houseBillOfLading"));
    o.houseBillOfLadingDate = str(q, QStringLiteral("houseBillOfLadingDate"));
    o.incotermCode = str(q, QStringLiteral("incotermCode"));
    o.incotermDesc = str(q, QStringLiteral("incotermDesc"));

    TVLQProcessBaseFieldsType &p = o.processBaseFields;
    p.AuthorizedInvoiceNumber = str(q, QStringLiteral("pBFAuthorizedInvoiceNumber"));
    p.InvoiceType = str(q, QStringLiteral("pBFInvoiceType"));
    p.cancelledInvoiceId = str(q, QStringLiteral("pBFcancelledInvoiceId"));
    p.additionalCosts = money(q, QStringLiteral("pBFadditionalCosts"));
    p.additionalCostsFOC = money(q, QStringLiteral("pBFadditionalCostsFOC"));
    p.ContainerNo = str(q, QStringLiteral("pBFContainerNo"));
    p.MotType = str(q, QStringLiteral("pBFMotType"));
    p.preferredBWH = str(q, QStringLiteral("pBFpreferredBWH"));
    p.tradeCountry = str(q, QStringLiteral("pBFtradeCountry"));
    // The registration number has no pBF column of its own here; it comes from BTBFormNo, as it
    // does in readInvoiceInfo.
    p.tnRegNo = str(q, QStringLiteral("BTBFormNo"));
    p.tpsApprovalId = str(q, QStringLiteral("pBFtpsApprovalId"));
    p.tpsApprovalDate = date(q, QStringLiteral("pBFtpsApprovalDate"));

    TVLQpaymentInformation &pay = o.paymentInformation;
    pay.paymentType = str(q, QStringLiteral("paymentType"));
    pay.paymentDate = date(q, QStringLiteral("paymentDate"));
    pay.paymentBankCode = str(q, QStringLiteral("paymentBankCode"));
    pay.paymentBankBrachCode = str(q, QStringLiteral("paymentBankBranchCode"));
    pay.paymentGroupNumber = str(q, QStringLiteral("paymentGroupNumber"));
    pay.paymentGroupAmount = money(q, QStringLiteral("paymentGroupAmount"));

    o.PALLETREFERENCE = str(q, QStringLiteral("PALLETREFERENCE"));
    o.INVOICEREFERENCEERP = str(q, QStringLiteral("INVOICEREFERENCEERP"));
    // The same column also fills processBaseFields.tradeCountry above, so a change to one reading
    // has to be made to the other.
    o.pBFtradeCountry = str(q, QStringLiteral("pBFtradeCountry"));
    o.IHRBEYANTIPI = str(q, QStringLiteral("IHRBEYANTIPI"));
    o.IHRBEYANNO = str(q, QStringLiteral("IHRBEYANNO"));
    o.IHRBEYANTARIHI = date(q, QStringLiteral("IHRBEYANTARIHI"));
    o.ATRDURUMU = integer(q, QStringLiteral("ATRDURUMU"));
}

// Copies the line's own columns only. JobOrderID is not kept in the record, which is why
// IsEmriSatiriGetir takes it from the dataset to find the job order. The deleted mark is passed on
// for the caller to judge.
void readJobOrderLine(const Dataset &q, TVLQJobOrderLineType &o)
{
    o.JobOrderLineID = integer(q, QStringLiteral("JobOrderLineID"));
    o.jobOrderLine = integer(q, QStringLiteral("JobOrderLine"));
    o.invGUID = str(q, QStringLiteral("invGUID"));
    o.line_No = integer(q, QStringLiteral("line_No"));
    o.quantity = number(q, QStringLiteral("quantity"));
    o.IPRCertificate = str(q, QStringLiteral("IPRCertificate"));
    o.IPRLine = str(q, QStringLiteral("IPRLine"));
    o.cpcCode = str(q, QStringLiteral("cpcCode"));
    o.urgentFlag = boolean(q, QStringLiteral("urgentFlag"));
    o.surveillanceCertNo = str(q, QStringLiteral("surveillanceCertNo"));
    o.deleted = boolean(q, QStringLiteral("deleted"));
    o.found = true;
}

// Copies a VLQ_InvoiceLine row and marks the line found. InvoiceID and line_No matter beyond this
// record: FaturaSatiriGetir uses them to find the invoice and, when no job-order line is given,
// the matching job-order line.
void readInvoiceLine(const Dataset &q, TVLQInvoiceLineType &o)
{
    o.InvoiceID = integer(q, QStringLiteral("InvoiceID"));
    o.line_No = integer(q, QStringLiteral("line_No"));
    o.amount = money(q, QStringLiteral("amount"));
    o.gWeight = number(q, QStringLiteral("gWeight"));
    o.nWeight = number(q, QStringLiteral("nWeight"));
    o.quantity = number(q, QStringLiteral("quantity"));
    o.unit_ = str(q, QStringLiteral("unit"));
    o.itemNo = str(q, QStringLiteral("itemNo"));
    o.itemDesc = str(q, QStringLiteral("itemDesc"));
    o.UnitPrice = money(q, QStringLiteral("UnitPrice"));
    o.hsCode = str(q, QStringLiteral("hsCode"));
    o.statisticalQuantity = number(q, QStringLiteral("statisticalQuantity"));
    o.statisticalUOM = str(q, QStringLiteral("statisticalUOM"));
    o.coo = str(q, QStringLiteral("coo"));
    o.delNoteNo = str(q, QStringLiteral("delNoteNo"));
    o.delNoteLineNo = integer(q, QStringLiteral("delNoteLineNo"));
    o.delNoteDate = date(q, QStringLiteral("delNoteDate"));
    o.orderNo = str(q, QStringLiteral("orderNo"));
    o.orderLineNo = integer(q, QStringLiteral("orderLineNo"));
    o.orderDate = date(q, QStringLiteral("orderDate"));
    o.serialNumber = str(q, QStringLiteral("serialNumber"));
    o.lineFOCFlag = flag1(q, QStringLiteral("lineFOCFlag"));
    o.addFUnitDelivery = str(q, QStringLiteral("addfUnitDelivery"));
    o.addFConversationFactor = number(q, QStringLiteral("addFConversationFactor"));
    o.VINNUMBER = str(q, QStringLiteral("VINNUMBER"));
    o.ENGINENUMBER = str(q, QStringLiteral("ENGINENUMBER"));
    o.COMISSIONNUMBER = str(q, QStringLiteral("COMMISSIONNUMBER"));
    o.PRODUCTIONNUMBER = str(q, QStringLiteral("PRODUCTIONNUMBER"));
    o.VATRATE = number(q, QStringLiteral("VATRATE"));
    o.VATRATETYPE = str(q, QStringLiteral("VATRATETYPE"));
    o.IPRCertificate = str(q, QStringLiteral("IPRCertificate"));
    o.IPRLine = str(q, QStringLiteral("IPRLine"));
    o.businessUnitCodeReceived = str(q, QStringLiteral("businessUnitCodeReceived"));
    o.orderType = str(q, QStringLiteral("orderType"));
    o.found = true;
}

// Fills the flat invoice summary shared by FaturaBilgiGetir and its bulk form. Values that
// readInvoice puts into nested groups, such as containerNo and paymentType, sit directly in this
// record. Count, found and the partners are left to the callers.
void readInvoiceInfo(const Dataset &q, TVLQInvoiceInfoType &o)
{
    o.InvoiceID = integer(q, QStringLiteral("InvoiceID"));
    o.InvoiceType = str(q, QStringLiteral("InvoiceType"));
    o.InvoiceNo = str(q, QStringLiteral("InvoiceNo"));
    o.InvoiceDate = date(q, QStringLiteral("InvoiceDate"));
    o.invGUID = str(q, QStringLiteral("invGUID"));
    o.totAmount = money(q, QStringLiteral("totAmount"));
    o.grossAmount = money(q, QStringLiteral("grossAmount"));
    o.discount = money(q, QStringLiteral("discount"));
    o.currency = str(q, QStringLiteral("currency"));
    o.gWeight = number(q, QStringLiteral("gWeight"));
    o.nWeight = number(q, QStringLiteral("nWeight"));
    o.focFlag = flag1(q, QStringLiteral("focFlag"));
    o.numberofPackages = integer(q, QStringLiteral("numberofPackages"));
    o.billOfLading = str(q, QStringLiteral("billOfLading"));
    o.billOfLadingDate = str(q, QStringLiteral("billOfLadingDate"));
    o.houseBillOfLading = str(q, QStringLiteral("houseBillOfLading"));
    o.houseBillOfLadingDate = str(q, QStringLiteral("houseBillOfLadingDate"));
    o.incotermCode = str(q, QStringLiteral("incotermCode"));
    o.incotermDesc = str(q, QStringLiteral("incotermDesc"));
    o.containerNo = str(q, QStringLiteral("pBFContainerNo"));
    o.tnRegNo = str(q, QStringLiteral("BTBFormNo"));
    o.paymentType = str(q, QStringLiteral("paymentType"));
    o.pBFTradeCountry = str(q, QStringLiteral("pBFtradeCountry"));
    o.IHRBEYANTIPI = str(q, QStringLiteral("IHRBEYANTIPI"));
    o.IHRBEYANNO = str(q, QStringLiteral("IHRBEYANNO"));
    o.IHRBEYANTARIHI = date(q, QStringLiteral("IHRBEYANTARIHI"));
    o.SHIPNAME = str(q, QStringLiteral("SHIPNAME"));
}

// Used for both the single row of IsEmriSatiriGetir and the lists of GonderilecekRejimBilgileri,
// so both show the same fields.
void readRegimeSpecific(const Dataset &q, TVLQjolRegimeSpecificType &r)
{
    r.registrationType = str(q, QStringLiteral("registrationType"));
    r.refInvoiceNo = str(q, QStringLiteral("refInvoiceNo"));
    r.refInvoiceLineNo = integer(q, QStringLiteral("refInvoiceLineNo"));
    r.refRegistrationNo = str(q, QStringLiteral("refRegistrationNo"));
    r.refRegistrationLineNo = integer(q, QStringLiteral("refRegistrationLineNo"));
    r.quantity = number(q, QStringLiteral("quantity"));
    r.quantitiyUoM = str(q, QStringLiteral("quantitiyUoM"));
    r.bwhCode = str(q, QStringLiteral("bwhCode"));
    r.addInfo = str(q, QStringLiteral("addInfo"));
    r.found = true;
}

} // namespace

// Loads the partner of kind SA, the seller. When there is none, only found is cleared and the
// address fields keep what they held, so test found before using them.
void SaticiGetir(int invoiceId, TVLQpartnerType &out)
{
    auto q = read(QStringLiteral("SELECT * FROM VLQ_Partners WHERE InvoiceID = %1 AND partnerType = 'SA' AND %2")
                      .arg(invoiceId)
                      .arg(notDeleted()));
    if (q->isEmpty()) {
        out.found = false;
        return;
    }
    readPartner(*q, out);
}

// Loads one partner of the given kind. The kind is bound as a parameter rather than pasted into
// the SQL text, so quotes in it cannot break the statement. As in SaticiGetir, a missing row
// changes found alone.
void PartnerGetir(int invoiceId, const QString &partnerType, TVLQpartnerType &out)
{
    auto q = read(QStringLiteral("SELECT * FROM VLQ_Partners WHERE InvoiceID = %1 AND partnerType = ? and %2")
                      .arg(invoiceId)
                      .arg(notDeleted()),
                  {partnerType});
    if (q->isEmpty()) {
        out.found = false;
        return;
    }
    readPartner(*q, out);
}

// Replaces the list with the invoice's undeleted additional costs. The count is raised with each
// append, so it equals the list's size; an invoice without costs gives an empty list and 0.
void EkMaliyetleriGetir(int invoiceId, TVLQInvAddCost_Array_Type &out)
{
    out.InvAddCosts.clear();
    out.count = 0;
    auto q = read(QStringLiteral("SELECT * FROM VLQ_InvAddCosts WHERE InvoiceID = %1 and %2").arg(invoiceId).arg(notDeleted()));
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setCurrentRow(r);
        TVLQInvAddCost c;
        c._type = str(*q, QStringLiteral("type"));
        c.amount = number(*q, QStringLiteral("amount"));
        c.belgeNo = str(*q, QStringLiteral("belgeNo"));
        c.belgeTarihi = date(*q, QStringLiteral("belgeTarihi"));
        c.found = true;
        out.InvAddCosts.append(c);
        ++out.count;
    }
}

// Loads a job-order line with its job order and regime data. A positive id is used directly and
// the other two arguments are then ignored; otherwise the line is looked up by invoice GUID and
// line number. The job order and the regime data may each be missing without failing the line, and
// each has its own found.
void IsEmriSatiriGetir(int jobOrderLineId, const QString &invGUID, int invoiceLineNo, TVLQJobOrderLineType &out)
{
    int id = jobOrderLineId;
    if (id <= 0) {
        // One invoice line can stand in several job orders; the descending date order puts the
        // newest first, and only that first row is used. With orders dated 1 May and 3 May, the
        // line of 3 May is taken.
        auto q = read(QStringLiteral("SELECT JL.JobOrderLineID,J.JobOrderID FROM VLQ_JobOrderLine AS JL "
                                     "LEFT JOIN VLQ_JobOrder AS J ON JL.JobOrderID = J.JobOrderID "
                                     "WHERE JL.invGUID = ? AND line_No = %1 AND %2 AND %3 "
                                     "ORDER BY J.JobOrderDate DESC")
                          .arg(invoiceLineNo)
                          .arg(notDeleted(QStringLiteral("JL")), notDeleted(QStringLiteral("J"))),
                      {invGUID});
        if (!q->isEmpty())
            id = integer(*q, QStringLiteral("JobOrderLineID"));
    }
    // Still no positive id here means that the lookup matched nothing, so the function stops
    // before querying by a useless id.
    if (id <= 0) {
        out.found = false;
        return;
    }
    // No deletion filter applies here: a caller who names a line gets it even when it is marked
    // deleted, and can tell from the deleted field. The lookup by GUID has already left such lines
    // out.
    auto line = read(QStringLiteral("SELECT * FROM VLQ_JobOrderLine WHERE JobOrderLineID = %1").arg(id));
    if (line->isEmpty()) {
        out.found = false;
        return;
    }
    readJobOrderLine(*line, out);

    auto jo = read(QStringLiteral("SELECT * FROM VLQ_JobOrder WHERE JobOrderID = %1")
                       .arg(integer(*line, QStringLiteral("JobOrderID"))));
    if (jo->isEmpty()) {
        out.JobOrder.found = false;
    } else {
        TVLQJobOrderType &j = out.JobOrder;
        j.HVTJobOrderID = str(*jo, QStringLiteral("HVTJobOrderID"));
        j.processType = str(*jo, QStringLiteral("processType"));
        j.JobOrderDate = date(*jo, QStringLiteral("JobOrderDate"));
        j.JobOrderComments = str(*jo, QStringLiteral("JobOrderComments"));
        j.pBFofficeExport = str(*jo, QStringLiteral("pBFofficeExport"));
        j.deletedComments = str(*jo, QStringLiteral("deletedComments"));
        j.found = true;
    }

    // Takes just the first row and filters by neither the deletion mark nor fromCustomer.
    // GonderilecekRejimBilgileri applies both filters and returns all matching rows.
    auto rs = read(QStringLiteral("SELECT * FROM VLQ_jolRegimeSpecific WHERE JobOrderLineID = %1").arg(id));
    if (rs->isEmpty()) {
        out.RegimeSpecific.found = false;
    } else {
        readRegimeSpecific(*rs, out.RegimeSpecific);
    }
}

// Returns the regime rows of many job-order lines, grouped by line and ordered by
// jolRegimeSpecificID within each. A line without a matching row has no key, so look it up with
// value() or contains() rather than expecting an empty list to be stored.
QHash<int, QList<TVLQjolRegimeSpecificType>> GonderilecekRejimBilgileri(const QSet<int> &jobOrderLineIds)
{
    QHash<int, QList<TVLQjolRegimeSpecificType>> out;
    // The null test is needed because in SQL a comparison of null with 1 is not true, so rows that
    // never had fromCustomer set would otherwise drop out. The %1 stays in the text for eachRow to
    // fill.
    eachRow(QStringLiteral("SELECT * FROM VLQ_jolRegimeSpecific WHERE JobOrderLineID IN (%1) AND ") + notDeleted()
                + QStringLiteral(" AND (fromCustomer <> 1 OR fromCustomer is null) ORDER BY JobOrderLineID, jolRegimeSpecificID"),
            jobOrderLineIds, [&](const Dataset &q) {
                TVLQjolRegimeSpecificType r;
                readRegimeSpecific(q, r);
                out[integer(q, QStringLiteral("JobOrderLineID"))].append(r);
            });
    return out;
}

// Loads an invoice line and what hangs on it: invoice, job-order line, seller and additional
// costs. The sign of jobOrderLineId steers the job order: positive loads that line, zero finds it
// from the invoice, negative loads none. A missing invoice leaves the line itself found, so
// callers need to check out.Invoice.found separately.
void FaturaSatiriGetir(int invoiceLineId, int jobOrderLineId, TVLQInvoiceLineType &out)
{
    auto line = read(QStringLiteral("SELECT * FROM VLQ_InvoiceLine WHERE InvoiceLineID = %1 AND %2")
                         .arg(invoiceLineId)
                         .arg(notDeleted()));
    if (line->isEmpty()) {
        out.found = false;
        return;
    }
    readInvoiceLine(*line, out);
    // A known id does not depend on the invoice, so this load comes before the invoice query and
    // takes place even when the invoice turns out to be missing.
    if (jobOrderLineId > 0)
        IsEmriSatiriGetir(jobOrderLineId, out.JobOrderLine);

    auto inv = read(QStringLiteral("SELECT * FROM VLQ_Invoice WHERE InvoiceID = %1 and %2")
                        .arg(out.InvoiceID)
                        .arg(notDeleted()));
    if (inv->isEmpty()) {
        out.Invoice.found = false;
        return;
    }
    readInvoice(*inv, out.Invoice);
    // readInvoice leaves found alone, so it is set here, once the row has been copied.
    out.Invoice.found = true;
    // This has to follow readInvoice, because the search key is the GUID just read from the
    // invoice together with the line's own number. The 0 sends IsEmriSatiriGetir to its lookup
    // branch.
    if (jobOrderLineId == 0)
        IsEmriSatiriGetir(0, out.Invoice.invGUID, out.line_No, out.JobOrderLine);
    SaticiGetir(out.Invoice.InvoiceID, out.Invoice.Seller);
    EkMaliyetleriGetir(out.Invoice.InvoiceID, out.Invoice.InvAddCosts);
}

// Loads the invoice summary and its five kinds of partner, one query for each kind. A missing
// partner does not fail the invoice; it shows only in that partner's own found.
void FaturaBilgiGetir(int invoiceId, TVLQInvoiceInfoType &o)
{
    auto q = read(QStringLiteral("SELECT * FROM VLQ_Invoice WHERE InvoiceID = %1 AND %2").arg(invoiceId).arg(notDeleted()));
    // Set before the empty check, so a missing invoice reports 0 as well as found false.
    o.Count = q->recordCount();
    if (q->isEmpty()) {
        o.found = false;
        return;
    }
    readInvoiceInfo(*q, o);
    PartnerGetir(invoiceId, QStringLiteral("SA"), o.Seller);
    PartnerGetir(invoiceId, QStringLiteral("AL"), o.Buyer);
    PartnerGetir(invoiceId, QStringLiteral("GM"), o.CB);
    PartnerGetir(invoiceId, QStringLiteral("MS"), o.MS);
    PartnerGetir(invoiceId, QStringLiteral("NK"), o.NK);
    o.found = true;
}

// The bulk form of FaturaBilgiGetir: one pass over the invoices and one over their partners
// instead of six queries for each invoice. Invoices that are missing or deleted have no key in the
// result.
QHash<int, TVLQInvoiceInfoType> FaturaBilgiGetirToplu(const QSet<int> &invoiceIds)
{
    QHash<int, TVLQInvoiceInfoType> out;
    eachRow(QStringLiteral("SELECT * FROM VLQ_Invoice WHERE InvoiceID IN (%1) AND ") + notDeleted(), invoiceIds, [&](const Dataset &q) {
                TVLQInvoiceInfoType o;
                readInvoiceInfo(q, o);
                // There is no per-invoice row count in a bulk read, so Count is set to 1, the
                // value FaturaBilgiGetir reports for a single row.
                o.Count = 1;
                o.found = true;
                out.insert(o.InvoiceID, o);
            });
    // Partners are asked for only for invoices that were read. The partner step indexes out with
    // [], which would create an empty record for an unknown InvoiceID.
    QSet<int> found;
    for (auto it = out.cbegin(); it != out.cend(); ++it)
        found.insert(it.key());
    // The first partner row of each kind, as PartnerGetir reads it.
    eachRow(QStringLiteral("SELECT * FROM VLQ_Partners WHERE InvoiceID IN (%1) AND partnerType IN ('SA','AL','GM','MS','NK') AND ")
                + notDeleted() + QStringLiteral(" ORDER BY InvoiceID, PartnersID"),
            found, [&](const Dataset &q) {
                TVLQInvoiceInfoType &o = out[integer(q, QStringLiteral("InvoiceID"))];
                const QString type = str(q, QStringLiteral("partnerType"));
                // The last branch takes whatever is not one of the first four, which is right only
                // because the query admits just five kinds. A new kind needs both the IN list and
                // a branch here, or it would land in NK.
                TVLQpartnerType *slot = type == u"SA" ? &o.Seller
                                        : type == u"AL" ? &o.Buyer
                                        : type == u"GM" ? &o.CB
                                        : type == u"MS" ? &o.MS
                                                        : &o.NK;
                // Rows arrive by ascending PartnersID, so the first of a kind fills the slot and
                // sets its found. With two SA rows numbered 4 and 9, row 4 stays and row 9 is
                // ignored.
                if (!slot->found)
                    readPartner(q, *slot);
            });
    return out;
}

// Lists the distinct invoices behind a pre-declaration's lines, each with its seller, in the order
// the lines first lead to them. Out is emptied first, and Count equals the list's size. Lines
// whose invoice line is missing or deleted are passed over.
void OnBeyanFaturalari(int preDeclarationId, TVLQFaturalarType &out)
{
    out.Count = 0;
    out.Fatura.clear();
    auto lines = read(QStringLiteral("SELECT PreDeclarationID,InvoiceLineID FROM VLQ_PreDeclarationLine "
                                     "WHERE PreDeclarationID = %1")
                          .arg(preDeclarationId));
    for (int r = 0; r < lines->recordCount(); ++r) {
        lines->setCurrentRow(r);
        auto q = read(QStringLiteral("SELECT IL.InvoiceLineID,IL.line_No,I.InvoiceID,I.InvoiceType,I.InvoiceNo,"
                                     "I.InvoiceDate,I.totAmount,I.grossAmount,I.discount,I.currency,I.incotermCode,"
                                     "I.incotermDesc,I.pBFadditionalCosts,I.pBFadditionalCostsFOC "
                                     "FROM VLQ_InvoiceLine AS IL LEFT JOIN VLQ_Invoice AS I ON IL.InvoiceID = I.InvoiceID "
                                     "WHERE IL.InvoiceLineID = %1 AND %2 AND %3")
                          .arg(integer(*lines, QStringLiteral("InvoiceLineID")))
                          .arg(notDeleted(QStringLiteral("IL")), notDeleted(QStringLiteral("I"))));
        if (q->isEmpty())
            continue;
        const QString no = str(*q, QStringLiteral("InvoiceNo"));
        bool known = false;
        // Invoices are told apart by their number, not by InvoiceID: lines leading to numbers A, A
        // and B give two entries. If two invoices share a number, the first one met stands for
        // both.
        for (const TVLQFaturaBilgiType &f : std::as_const(out.Fatura))
            known = known || f.FaturaNo == no;
        if (known)
            continue;
        TVLQFaturaBilgiType f;
        f.InvoiceID = integer(*q, QStringLiteral("InvoiceID"));
        f.InvoiceType = str(*q, QStringLiteral("InvoiceType"));
        f.FaturaNo = no;
        f.FaturaTarihi = date(*q, QStringLiteral("InvoiceDate"));
        f.ToplamTutar = money(*q, QStringLiteral("totAmount"));
        f.BrutTutar = money(*q, QStringLiteral("grossAmount"));
        f.Indirim = money(*q, QStringLiteral("discount"));
        f.Dövizi = str(*q, QStringLiteral("currency"));
        f.TeslimSekli = str(*q, QStringLiteral("incotermCode"));
        f.TeslimYeri = str(*q, QStringLiteral("incotermDesc"));
        f.TedarikDisiYanMasraf = money(*q, QStringLiteral("pBFadditionalCosts"));
        f.TedarikDisiBedelsizYanMasraf = money(*q, QStringLiteral("pBFadditionalCostsFOC"));
        // The seller is loaded only after the duplicate check, so repeated invoices cost no
        // further partner query.
        SaticiGetir(f.InvoiceID, f.Seller);
        out.Fatura.append(f);
        ++out.Count;
    }
}

// Returns the value of one additional field of an invoice line, or a null QString when there is no
// undeleted row of that type. A caller using isEmpty() cannot tell a missing field from one stored
// empty. The query has no order, so with several rows of a type nothing fixes which one is used.
QString KalemEkAlanDegeri(int invoiceLineId, const QString &fieldType)
{
    // Rows whose deleted mark is null count as present; the comparison with 1 alone would leave
    // them out. The field type is bound as a parameter, while the integer id is placed in the
    // text.
    auto q = read(QStringLiteral("SELECT * FROM VLQ_InvLineAdditionalFields WITH(NOLOCK) WHERE InvoiceLineID = %1 "
                                 "AND type = ? AND ((deleted <> 1) or (deleted is null))")
                      .arg(invoiceLineId),
                  {fieldType});
    return q->isEmpty() ? QString() : str(*q, QStringLiteral("value"));
}
