/*
 * Turns a selection of invoices, job orders and single lines into SQL text with its bound values;
 * nothing is run here. from() gives the joined tables and where() the condition, and listing() and
 * buildRows() each put a column list and an ordering around the two, so both read the same lines.
 * The partner table comes in under one shared test, which keeps its join and its filter together.
 */
#include "predeclarations/selection.h"

#include <QStringList>

namespace {
// Only integers reach the text, so the list needs no quoting. An empty list gives an empty string,
// which callers must keep out of an IN ().
QString idList(const QList<int> &ids)
{
    QStringList t;
    t.reserve(ids.size());
    for (int id : ids)
        t << QString::number(id);
    return t.join(u',');
}

// Both %1 take the same table alias. The NULL test is needed because NULL <> 1 is not true in SQL;
// it also keeps a line whose left-joined parent row does not exist.
const QString NotDeleted = QStringLiteral("((%1.deleted <> 1) OR (%1.deleted IS NULL))");

// (master IN (...) OR line IN (...)) over the lines' own table.
QString chosen(const PreDeclarationSelection &s, const QString &masterColumn, const QString &lineColumn)
{
    // Masters {7,9} with detail {31} give (IL.InvoiceID IN (7,9) OR IL.InvoiceLineID IN (31)). The
    // OR means that a line chosen both by itself and through its invoice still comes once, and the
    // outer brackets keep it together when other conditions are added.
    QStringList terms;
    if (!s.masters.isEmpty())
        terms << masterColumn + QStringLiteral(" IN (") + idList(s.masters) + u')';
    if (!s.details.isEmpty())
        terms << lineColumn + QStringLiteral(" IN (") + idList(s.details) + u')';
    // An empty selection must match no line; leaving the condition out would match the whole
    // table.
    if (terms.isEmpty())
        return QStringLiteral("(1 = 0)");
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

// from(), where() and listing() all ask this, so the join, the partnerType filter and the DISTINCT
// appear together or not at all. A filter on P without the join would be invalid SQL.
bool partnerJoined(const PreDeclarationSelection &s)
{
    return s.jobOrders && !s.conditions.addresses.isEmpty();
}
} // namespace

QString PreDeclarationSelection::modeName() const
{
    return jobOrders ? QStringLiteral("JOSELECT") : QStringLiteral("INVSELECT");
}

namespace SelectedLines {

QString from(const PreDeclarationSelection &s)
{
    if (!s.jobOrders)
        return QStringLiteral("VLQ_InvoiceLine AS IL WITH(NOLOCK) "
                              "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID");
    QString f = QStringLiteral(
        "VLQ_JobOrderLine AS JL WITH(NOLOCK) "
        "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JL.JobOrderID "
        "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JL.invGUID "
        "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID AND IL.line_No = JL.line_No");
    // The partners only narrow the lines when an address is asked for;
    // otherwise they would only repeat each line once per partner.
    if (partnerJoined(s))
        f += QStringLiteral(" LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON P.InvoiceID = I.InvoiceID");
    return f;
}

SqlCondition where(const PreDeclarationSelection &s)
{
    SqlWhere w;
    // The job-order conditions are not read in invoice mode, even if the selection holds some.
    if (!s.jobOrders) {
        w.add(chosen(s, QStringLiteral("IL.InvoiceID"), QStringLiteral("IL.InvoiceLineID")));
        w.add(NotDeleted.arg(QStringLiteral("I")));
        w.add(NotDeleted.arg(QStringLiteral("IL")));
        return w.joined();
    }
    // This filter drops the rows without a partner, so here the LEFT JOIN on partners works like
    // an inner join.
    if (partnerJoined(s))
        w.add(QStringLiteral("P.partnerType IN ('SA','AL')"));
    w.add(chosen(s, QStringLiteral("JL.JobOrderID"), QStringLiteral("JL.JobOrderLineID")));
    w.add(s.conditions.condition());
    // Only the job order and its line are tested for deletion. Deleted invoices and invoice lines
    // still come through, and buildRows() returns their flags as Ideleted and ILdeleted.
    w.add(NotDeleted.arg(QStringLiteral("J")));
    w.add(NotDeleted.arg(QStringLiteral("JL")));
    w.add(QStringLiteral("((JL.removedLine <> 1) OR (JL.removedLine IS NULL))"));
    return w.joined();
}

namespace {
// The listing's columns: what the window's grid shows, the keys, and what
// the marks and the calculated columns read.
const QStringList InvoiceListing = {
    "IL.InvoiceLineID", "IL.InvoiceID", "IL.line_No", "IL.amount", "IL.amountCIF", "IL.gWeight", "IL.nWeight",
    "IL.quantity", "IL.unit", "IL.itemNo", "IL.itemDesc", "IL.UnitPrice", "IL.hsCode", "IL.statisticalQuantity",
    "IL.statisticalUoM", "IL.coo", "IL.delNoteNo", "IL.delNoteLineNo", "IL.delNoteDate", "IL.orderNo", "IL.orderLineNo",
    "IL.orderDate", "IL.sapSDDocument", "IL.sapBusProducer", "IL.serialNumber", "IL.deleted", "I.InvoiceType",
    "I.InvoiceNo", "I.InvoiceDate", "I.invGUID", "I.totAmount", "I.grossAmount", "I.gWeight AS gWeight_1",
    "I.nWeight AS nWeight_1", "I.currency", "I.invCreator", "I.numberOfPackages", "I.billOfLading",
    "I.houseBillOfLading", "I.incotermCode", "I.incotermDesc", "I.pBFContainerNo", "I.pBFMotType", "I.pBFpreferredBWH",
    "I.pBFtradeCountry"};
// JL.line_No and JL.JobOrderLineID must stay in this list: listing() orders by them, and SQL
// Server accepts only selected columns in the ORDER BY of a SELECT DISTINCT.
const QStringList JobOrderListing = {
    "JL.JobOrderLineID", "JL.JobOrderID", "JL.jobOrderLine", "JL.cpcCode", "JL.IPRLine", "JL.IPRCertificate",
    "JL.quantity", "JL.line_No", "JL.invGUID", "JL.removedLine", "JL.deleted", "J.HVTJobOrderID", "J.JobOrderDate",
    "J.JobOrderComments", "J.deletedComments", "J.pBFofficeExport", "IL.itemNo", "IL.itemDesc", "IL.hsCode"};
} // namespace

QStringList listingColumns(bool jobOrders)
{
    QStringList names;
    for (const QString &c : jobOrders ? JobOrderListing : InvoiceListing) {
        // The result name is the alias if there is one, else the part after the table prefix. In
        // "I.gWeight AS gWeight_1" the mark is found at 9, so the name starts at 13; "IL.itemNo"
        // gives "itemNo". The order stays that of the select list.
        const qsizetype as = c.indexOf(QLatin1String(" AS "));
        names << (as >= 0 ? c.mid(as + 4) : c.mid(c.indexOf(u'.') + 1));
    }
    return names;
}

BuiltQuery listing(const PreDeclarationSelection &s)
{
    const SqlCondition w = where(s);
    if (!s.jobOrders)
        return {QStringLiteral("SELECT ") + InvoiceListing.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from(s)
                    + QStringLiteral(" WHERE ") + w.sql + QStringLiteral(" ORDER BY IL.line_No, IL.InvoiceLineID"),
                w.binds};
    // With the partner join a line comes once for each fitting partner; DISTINCT folds these
    // repeats, as no partner column is selected.
    return {(partnerJoined(s) ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT "))
                + JobOrderListing.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from(s) + QStringLiteral(" WHERE ")
                + w.sql + QStringLiteral(" ORDER BY JL.line_No, JL.JobOrderLineID"),
            w.binds};
}

BuiltQuery buildRows(const PreDeclarationSelection &s)
{
    const SqlCondition w = where(s);
    if (!s.jobOrders)
        return {QStringLiteral(
                    "SELECT IL.InvoiceLineID, IL.InvoiceID, IL.line_No, IL.itemNo, IL.coo, IL.hsCode, IL.quantity, "
                    "IL.unit, IL.IPRQUANTITY, IL.IPRUNITDELIVERY, IL.amount, IL.amountCIF, IL.gWeight, IL.nWeight, "
                    "IL.statisticalQuantity, IL.statisticalUoM FROM ")
                    + from(s) + QStringLiteral(" WHERE ") + w.sql
                    + QStringLiteral(" ORDER BY IL.line_No, IL.InvoiceLineID"),
                w.binds};
    // DISTINCT removes the partner repeats here too, but I.InvoiceID is selected, so a line whose
    // GUID fits invoices 4 and 9 keeps both rows, 4 first. A reader that wants one row per line
    // has to take the first of each JobOrderLineID.
    return {QStringLiteral(
                "SELECT DISTINCT JL.JobOrderLineID, JL.JobOrderID, JL.jobOrderLine, JL.invGUID, JL.line_No, "
                "JL.quantity AS JLquantity, JL.IPRQUANTITY AS JLIPRQUANTITY, JL.IPRLine, JL.cpcCode, J.HVTJobOrderID, "
                "I.InvoiceID, I.InvoiceNo, I.InvoiceType, I.billOfLading, I.pBFpreferredBWH, I.numberOfPackages, "
                "I.incotermCode, I.paymentType, I.BTBFormNo, I.deleted AS Ideleted, IL.InvoiceLineID, IL.itemNo, "
                "IL.coo, IL.hsCode, IL.quantity, IL.unit, IL.IPRQUANTITY, IL.IPRUNITDELIVERY, IL.amount, "
                "IL.amountCIF, IL.gWeight, IL.nWeight, IL.statisticalQuantity, IL.statisticalUoM, "
                "IL.deleted AS ILdeleted FROM ")
                + from(s) + QStringLiteral(" WHERE ") + w.sql
                + QStringLiteral(" ORDER BY JL.line_No, JL.JobOrderLineID, I.InvoiceID"),
            w.binds};
}

// Needs at least one id, since IN () is not valid SQL. The rows come in no set order, so they are
// to be looked up by InvoiceID.
QString buildInvoices(const QList<int> &invoiceIds)
{
    return QStringLiteral("SELECT InvoiceID, InvoiceNo, InvoiceType, billOfLading, pBFpreferredBWH, incotermCode, "
                          "paymentType, BTBFormNo FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID IN (")
        + idList(invoiceIds) + u')';
}

} // namespace SelectedLines
