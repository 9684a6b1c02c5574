/*
 * Examines a selection of invoices or job orders before a pre-declaration is made of it, and
 * gathers the findings as texts for one question to the user. Each run() starts with read(), which
 * loads lines, partners, invoices, part data and costs into members; most checks then work on
 * those members alone and would see nothing without it. The checks for warehouse releases and for
 * earlier pre-declarations send a count of their own. A finding never stops the checks that follow
 * it.
 */
#include "mainwindow/predeclcreate/prechecks.h"

#include "core/calc/calctexts.h"
#include "core/datamodule.h"

#include <vector>

namespace {

// Makes the inside of an IN clause: 4 and 7 give "4,7". Only numbers get in, so no quoting is
// needed. An empty list would give IN (), which is not valid SQL, so callers test for that first.
QString idList(const QList<int> &ids)
{
    QStringList t;
    t.reserve(ids.size());
    for (int id : ids)
        t << QString::number(id);
    return t.join(u',');
}

QString idList(const QSet<int> &ids)
{
    QList<int> l(ids.cbegin(), ids.cend());
    // A set has no fixed order; sorting gives the same statement text for the same ids.
    std::sort(l.begin(), l.end());
    return idList(l);
}

// The checks read their rows where the statement holds them, each column's
// repeated texts (countries, types, part codes) shared through its cache.
using Raw = Database::RawRow;

int preCheckInt(const Raw &row, int i)
{
    return int(row.integer(i));
}

// NULL reads as false, so a LEFT JOIN that found no row counts as not deleted. An integer counts
// only when it is exactly 1; other kinds count when they convert to 1 or read "true".
bool preCheckFlag(const Raw &row, int i)
{
    switch (row.kind(i)) {
    case Raw::Null:
        return false;
    case Raw::Integer:
        return int(row.integer(i)) == 1;
    default: {
        const QVariant v = row.value(i);
        return v.toInt() == 1 || v.toString() == u"true";
    }
    }
}

Database &db()
{
    return DM1->TovanDB;
}

// The first column of a count's one row.
int preCheckCount(const QString &sql)
{
    int n = 0;
    // Only the first row is taken, and a statement without rows leaves the count at 0.
    bool first = true;
    db().forEachRaw(sql, {}, [&](const Raw &row) {
        if (first)
            n = preCheckInt(row, 0);
        first = false;
    });
    return n;
}

// Whether any bonded-warehouse release row (deleted or not) belongs to a
// line of these invoices.
bool bwhExists(const QSet<int> &invoiceIds)
{
    // Without invoices there can be no release, and the IN list below would be empty.
    if (invoiceIds.isEmpty())
        return false;
    return preCheckCount(QStringLiteral("SELECT COUNT(*) FROM VLQ_BWH AS B WITH(NOLOCK) "
                                        "INNER JOIN VLQ_InvoiceLine AS L WITH(NOLOCK) ON L.InvoiceLineID = B.InvoiceLineID "
                                        "WHERE L.InvoiceID IN (")
                         + idList(invoiceIds) + u')')
        > 0;
}

// The count of pre-declaration lines already made of these lines; a
// failing statement is reported through failure.
bool alreadyInPreDeclaration(const QString &sql, QString *failure)
{
    // False has two meanings here: no line found, or the count failed. The caller tells them apart
    // by the text in failure. Exceptions other than DbError pass through to the caller of run().
    try {
        return preCheckCount(sql) > 0;
    } catch (const DbError &e) {
        if (failure)
            *failure = e.text();
        return false;
    }
}

// Crlf must stay above the texts built from it, because objects of one source file are initialised
// in the order of their definition.
const QString Crlf = QStringLiteral("\r\n");
const QString BelgeNo = Crlf + QStringLiteral("Kalemlerde eksik BELGE NO var.");
const QString Already = Crlf + QStringLiteral("Oluşturmak İstediğiniz Ön beyanname için") + Crlf
    + QStringLiteral("daha önceden oluşturulmuş ön beyannamesi var.");
const QString Payment = Crlf + QStringLiteral("Bütün kalemlere Ödeme bilgisi gelmemiştir!");
const QString TradeCountry = Crlf + QStringLiteral("Ticaret yapılan ülkeler EKSİKTİR / FARKLIDIR.");
const QString BuyerCountry = Crlf + QStringLiteral("Alıcı ülkeler FARKLIdır.");
const QString Atr = Crlf + QStringLiteral("Faturalarda eksik ATR NO var.");
const QString Freight = Crlf + QStringLiteral("Faturalarda eksik Belge No'lu NAVLUN var.");
const QString Insurance = Crlf + QStringLiteral("Faturalarda eksik Belge No'lu SiGORTA var.");
const QString BwhYes = Crlf + QStringLiteral("Antrepo Tahliye Bilgisi var!");
const QString BwhNo = Crlf + QStringLiteral("Antrepo Tahliye Bilgisi yok!");

// A part without master data, or whose master data has no declaration number.
bool beyanNoMissing(const QString &itemNo, const QHash<QString, TPartCodes> &parts)
{
    // Item numbers starting with T5 are exempt and count as complete without a look-up.
    if (itemNo.startsWith(QLatin1String("T5")))
        return false;
    const auto it = parts.constFind(itemNo);
    // The test against cend() comes first, since the iterator may only be read when the part is in
    // the hash.
    return it == parts.cend() || !it->found || it->BEYANNO.isEmpty();
}

// "n. HVT GTİP: x Mas.Data GTİP: Boş|Yok", or empty when the part's tariff code is there.
QString tariffEntry(const QString &lineNo, const QString &hsCode, const QString &itemNo,
                    const QHash<QString, TPartCodes> &parts)
{
    const auto it = parts.constFind(itemNo);
    const QString head = lineNo + QStringLiteral(". HVT GTİP: ") + hsCode;
    if (it == parts.cend() || !it->found)
        return head + QStringLiteral(" Mas.Data GTİP: Yok");
    if (it->GTIP.trimmed().isEmpty())
        return head + QStringLiteral(" Mas.Data GTİP: Boş");
    return {};
}

// Comparing with the first value is enough to prove all equal: A, A, B is true at B. With
// emptyCounts a single empty value is true as well; without it, several empty values are equal and
// give false. An empty list gives false, so each caller decides what having no values means.
bool anyDifferOrEmpty(const QStringList &values, bool emptyCounts)
{
    for (const QString &v : values) {
        if (v != values.first() || (emptyCounts && v.isEmpty()))
            return true;
    }
    return false;
}

} // namespace

namespace PreDeclPreChecks {

QString question(const TMessageError_Array_Tipi &findings, bool jobOrders)
{
    // Both run() methods add a warehouse line in either case, so the question never stands without
    // a finding above it.
    QString t = findings.text();
    if (!jobOrders)
        return t + QStringLiteral("\r\rBilgilere rağmen işlemlere devam etmek istiyormusunuz?");
    return t + QStringLiteral("\r\rBilgilere rağmen işlemlere DEVAM etmek istiyormusunuz?\r\r");
}

// Turns a failed count into a finding of its own, so the user learns that this point is open while
// the other checks still run.
QString countFailed(const QString &error)
{
    return Crlf + QStringLiteral("Seçilen kalemlerin daha önce bir ön beyannameye alınıp alınmadığı kontrol edilemedi!")
        + Crlf + error;
}

} // namespace PreDeclPreChecks

// ------------------------------------------------------------------ invoices

InvoicePreChecks::InvoicePreChecks(QList<int> master, QList<int> detail, int direction)
    : m_master(std::move(master)), m_detail(std::move(detail)), m_direction(direction)
{
}

// The order of the statements matters: the lines supply the part codes and invoice ids, the
// invoice statement drops deleted invoices, and carriers and costs are then read for the remaining
// ids.
void InvoicePreChecks::read()
{
    PreDeclarationSelection sel;
    sel.masters = m_master;
    sel.details = m_detail;
    const SqlCondition where = SelectedLines::where(sel);
    // The partner type is bound first because its placeholder stands in the join, ahead of those
    // in the WHERE part. Direction 1 takes the partner of type AL, any other value the one of type
    // SA.
    QVariantList binds = {m_direction == 1 ? QStringLiteral("AL") : QStringLiteral("SA")};
    binds += where.binds;
    QSet<QString> parts;
    // Starts with the wholly selected invoices, so one without any line is still checked; the
    // invoices of single lines are added while reading.
    QSet<int> invoices(m_master.cbegin(), m_master.cend());
    Database::ColumnTexts text;
    db().forEachRaw(QStringLiteral("SELECT IL.InvoiceLineID, IL.InvoiceID, IL.line_No, IL.itemNo, IL.hsCode, I.pBFtradeCountry, "
                                   "p.addrCtry, p.deleted FROM ")
                        + SelectedLines::from(sel)
                        + QStringLiteral(" LEFT JOIN VLQ_Partners AS p WITH(NOLOCK) ON p.InvoiceID = I.InvoiceID "
                                         "AND p.partnerType = ? WHERE ")
                        + where.sql + QStringLiteral(" ORDER BY IL.InvoiceLineID"),
                    binds, [&](const Raw &q) {
                        // One row per line and partner: a line whose invoice has two such partners
                        // comes twice, and one without a partner comes once with an empty country.
                        // Deleted partners are kept here and left to the checks.
                        LineRow r;
                        r.lineId = preCheckInt(q, 0);
                        r.invoiceId = preCheckInt(q, 1);
                        r.lineNo = preCheckInt(q, 2);
                        r.itemNo = text(q, 3);
                        r.hsCode = text(q, 4);
                        r.tradeCountry = text(q, 5);
                        r.partnerCountry = text(q, 6);
                        r.partnerDeleted = preCheckFlag(q, 7);
                        m_rows << r;
                        parts.insert(r.itemNo);
                        invoices.insert(r.invoiceId);
                    });
    // Loaded in one call for the whole set, so a part used on many lines is asked for once.
    m_parts = ParcaKodlariGetirToplu(parts);

    // The invoices of the selection: the whole ones and those of the lines.
    m_invoiceIds.clear();
    m_invoices.clear();
    if (invoices.isEmpty())
        return;
    // The test for NULL is needed because deleted <> 1 is not true for NULL and would drop those
    // invoices. What passes here is what the checks over m_invoiceIds see.
    db().forEachRaw(QStringLiteral("SELECT InvoiceID, InvoiceType, ATRNO, paymentType, paymentBankCode "
                                   "FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID IN (")
                        + idList(invoices) + QStringLiteral(") AND ((deleted <> 1) OR (deleted IS NULL)) ORDER BY InvoiceID"),
                    {}, [&](const Raw &inv) {
        const int id = preCheckInt(inv, 0);
        m_invoiceIds << id;
        Invoice i;
        i.type = text(inv, 1);
        i.atrNo = text(inv, 2);
        i.paymentType = text(inv, 3);
        i.bankCode = text(inv, 4);
        m_invoices.insert(id, i);
    });
    // With every invoice deleted the lists below would be empty, so carriers and costs are not
    // queried.
    if (m_invoiceIds.isEmpty())
        return;
    db().forEachRaw(QStringLiteral("SELECT InvoiceID, addrNo FROM VLQ_Partners WITH(NOLOCK) WHERE partnerType = 'NK' "
                                   "AND ((deleted <> 1) OR (deleted IS NULL)) AND InvoiceID IN (")
                        + idList(m_invoiceIds) + QStringLiteral(") ORDER BY InvoiceID, PartnersID"),
                    {}, [&](const Raw &nk) {
                        Invoice &i = m_invoices[preCheckInt(nk, 0)];
                        // The rows come ordered by PartnersID, so the carrier with the lowest id
                        // is kept and later ones are ignored. hasCarrier tells an invoice without
                        // a carrier from one whose carrier has no number.
                        if (!i.hasCarrier) {
                            i.hasCarrier = true;
                            i.carrier = text(nk, 1);
                        }
                    });
    db().forEachRaw(QStringLiteral("SELECT InvoiceID, type, belgeNo FROM VLQ_InvAddCosts WITH(NOLOCK) "
                                   "WHERE type IN ('FREIGHT','INSURANCE') AND ((deleted <> 1) OR (deleted IS NULL)) "
                                   "AND InvoiceID IN (")
                        + idList(m_invoiceIds) + QStringLiteral(") ORDER BY InvaddCostsID"),
                    {}, [&](const Raw &c) {
                        // Index 0 is freight and 1 is insurance. The WHERE part admits just these
                        // two types, so whatever is not freight is insurance. costMissing() relies
                        // on the same order.
                        m_invoices[preCheckInt(c, 0)].costs[text(c, 1) == u"FREIGHT" ? 0 : 1] << text(c, 2);
                    });
}

bool InvoicePreChecks::invMasterDataBeyanNoInfo() const
{
    // Only rows of a deleted partner are passed over; the same line is still examined through
    // another partner that is live.
    for (const LineRow &r : m_rows) {
        if (!r.partnerDeleted && beyanNoMissing(r.itemNo, m_parts))
            return true;
    }
    return false;
}

bool InvoicePreChecks::invPreDeclarationInfo(QString *failure) const
{
    QStringList terms;
    if (!m_detail.isEmpty())
        terms << QStringLiteral("InvoiceLineID IN (") + idList(m_detail) + u')';
    if (!m_master.isEmpty())
        terms << QStringLiteral("InvoiceLineID IN (SELECT InvoiceLineID FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceID IN (")
                + idList(m_master) + QStringLiteral("))");
    if (terms.isEmpty())
        return false;
    return alreadyInPreDeclaration(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE ")
                                       + terms.join(QStringLiteral(" OR ")),
                                   failure);
}

bool InvoicePreChecks::paymentInfo() const
{
    // The selection's own invoices, not the row the browser stands on.
    for (int id : m_invoiceIds) {
        const Invoice &i = m_invoices[id];
        // A text of "-" stands for missing payment data, and one such invoice is enough for the
        // finding.
        if (calc::paymentText(i.paymentType, i.bankCode) == u"-")
            return true;
    }
    return false;
}

bool InvoicePreChecks::invtradeCountryInfo() const
{
    QStringList values;
    for (const LineRow &r : m_rows) {
        // Direction 1 compares the partner's country, any other direction the trade country of the
        // invoice.
        if (!r.partnerDeleted)
            values << (m_direction == 1 ? r.partnerCountry : r.tradeCountry);
    }
    // No usable row counts as a missing country. DE, DE is fine, while DE, FR or DE beside an
    // empty value is reported.
    return values.isEmpty() || anyDifferOrEmpty(values, true);
}

bool InvoicePreChecks::PartnersNKInfo() const
{
    QStringList carriers;
    for (int id : m_invoiceIds) {
        const Invoice &i = m_invoices[id];
        // Only invoices of type IM take part, and one without a carrier row is not compared. A
        // carrier row without a number does enter the list and is reported even when it is the
        // only one.
        if (i.type == u"IM" && i.hasCarrier)
            carriers << i.carrier;
    }
    return !carriers.isEmpty() && anyDifferOrEmpty(carriers, true);
}

bool InvoicePreChecks::invAtrNoInfo() const
{
    for (int id : m_invoiceIds) {
        if (m_invoices[id].atrNo.isEmpty())
            return true;
    }
    return false;
}

bool InvoicePreChecks::costMissing(const QString &type) const
{
    // Every invoice of the selection needs a cost of the type with a
    // document number; an invoice without one counts as one without a number.
    if (m_invoiceIds.isEmpty())
        return true;
    const int k = type == u"FREIGHT" ? 0 : 1;
    for (int id : m_invoiceIds) {
        const QList<QString> &docs = m_invoices[id].costs[k];
        if (docs.isEmpty())
            return true;
        // One cost without a number is enough even beside a numbered one: A1 and an empty text
        // count as missing.
        for (const QString &d : docs) {
            if (d.isEmpty())
                return true;
        }
    }
    return false;
}

// The set sends each invoice id once, however many lines it has. Invoices come from the line rows
// alone, so a selected invoice without lines adds nothing.
bool InvoicePreChecks::invbwhInfo() const
{
    QSet<int> invoices;
    for (const LineRow &r : m_rows) {
        if (!r.partnerDeleted)
            invoices.insert(r.invoiceId);
    }
    return bwhExists(invoices);
}

QString InvoicePreChecks::invMDGtipBosHVTGtipVar() const
{
    QStringList entries;
    QSet<int> seen;
    for (const LineRow &r : m_rows) {
        // A line comes once per partner row; without this test its entry would be listed several
        // times.
        if (seen.contains(r.lineId))
            continue;
        seen.insert(r.lineId);
        // A line without a tariff code has nothing to hold against the master data, and T5 parts
        // are exempt as in beyanNoMissing().
        if (r.hsCode.isEmpty() || r.itemNo.startsWith(QLatin1String("T5")))
            continue;
        const QString e = tariffEntry(QString::number(r.lineNo), r.hsCode, r.itemNo, m_parts);
        if (!e.isEmpty())
            entries << e;
    }
    return entries.join(QStringLiteral(", "));
}

// The findings are added in the order in which the checks are called here.
TMessageError_Array_Tipi InvoicePreChecks::run()
{
    read();
    TMessageError_Array_Tipi f;
    if (invMasterDataBeyanNoInfo())
        f.append(false, BelgeNo);
    // There are three outcomes: lines found, none found, or the count failed. Only the last fills
    // failure, which is why it is looked at when the check returns false.
    QString failure;
    if (invPreDeclarationInfo(&failure))
        f.append(false, Already);
    else if (!failure.isEmpty())
        f.append(false, PreDeclPreChecks::countFailed(failure));
    if (paymentInfo())
        f.append(false, Payment);
    if (invtradeCountryInfo())
        f.append(false, m_direction == 1 ? BuyerCountry : TradeCountry);
    if (PartnersNKInfo())
        f.append(false, Crlf + QStringLiteral("Oluşturmak istediğiniz ön beyannamede ") + Crlf
                            + QStringLiteral("nakliye firması farklı faturalar mevcuttur."));
    if (invAtrNoInfo())
        f.append(false, Atr);
    if (invNavlunInfo())
        f.append(false, Freight);
    if (invSigortaInfo())
        f.append(false, Insurance);
    // This line is added either way, saying that releases exist or that they do not.
    f.append(false, invbwhInfo() ? BwhYes : BwhNo);
    const QString tariffs = invMDGtipBosHVTGtipVar();
    if (!tariffs.isEmpty())
        f.append(false, QStringLiteral("\rMaster Data GTİP boş fakat HVT Gtip dolu olan fatura kalemler var!\r") + tariffs);
    return f;
}

// ------------------------------------------------------------------ job orders

JobOrderPreChecks::JobOrderPreChecks(PreDeclarationSelection selection) : m_sel(std::move(selection))
{
    // Set here whatever the caller passed, because SelectedLines receives this same structure for
    // both kinds and must build the job-order statement.
    m_sel.jobOrders = true;
}

void JobOrderPreChecks::read()
{
    // The job-order lines the selection window will list: the selection,
    // the line conditions, job order and line not deleted, line not removed.
    m_lineIds.clear();
    m_rows.clear();
    m_carriers.clear();
    m_costs[0].clear();
    m_costs[1].clear();
    const SqlCondition where = SelectedLines::where(m_sel);
    // DISTINCT keeps a line from coming twice through the joins. The statements below use these
    // ids alone and need not repeat the conditions.
    db().forEachRaw(QStringLiteral("SELECT DISTINCT JL.JobOrderLineID FROM ") + SelectedLines::from(m_sel)
                        + QStringLiteral(" WHERE ") + where.sql + QStringLiteral(" ORDER BY JL.JobOrderLineID"),
                    where.binds, [&](const Raw &row) { m_lineIds << preCheckInt(row, 0); });
    // With no lines everything stays empty. jotradeCountryInfo() then still reports a finding,
    // while the payment, carrier and cost checks report none.
    if (m_lineIds.isEmpty())
        return;
    // Job-order lines meet invoices through the GUID and the line number. The LEFT JOINs keep a
    // line without an invoice, with its invoice columns NULL, and a GUID found on several invoices
    // yields a row for each. Both statements below share this text.
    const QString joins = QStringLiteral(
        "VLQ_JobOrderLine AS JL WITH(NOLOCK) "
        "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JL.JobOrderID "
        "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JL.invGUID "
        "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID AND IL.line_No = JL.line_No ");
    const QString inLines = QStringLiteral(" WHERE JL.JobOrderLineID IN (") + idList(m_lineIds) + u')';
    QSet<QString> parts;
    QSet<int> invoices;
    Database::ColumnTexts text;
    db().forEachRaw(
        QStringLiteral("SELECT JL.JobOrderLineID, JL.jobOrderLine, JL.cpcCode, J.processType, I.InvoiceID, "
                       "I.pBFtradeCountry, I.ATRNO, I.paymentType, I.paymentBankCode, I.deleted, IL.InvoiceLineID, "
                       "IL.itemNo, IL.hsCode, IL.businessUnitCodeSent, IL.deleted, p.addrCtry, p.deleted FROM ")
            + joins + QStringLiteral("LEFT JOIN VLQ_Partners AS p WITH(NOLOCK) ON p.InvoiceID = I.InvoiceID AND p.partnerType = ?")
            + inLines + QStringLiteral(" ORDER BY JL.JobOrderLineID, I.InvoiceID"),
        {m_sel.direction == 1 ? QStringLiteral("AL") : QStringLiteral("SA")}, [&](const Raw &q) {
        Row r;
        r.lineId = preCheckInt(q, 0);
        r.jobOrderLine = preCheckInt(q, 1);
        r.cpcCode = text(q, 2);
        r.processType = text(q, 3);
        r.invoiceId = preCheckInt(q, 4);
        r.tradeCountry = text(q, 5);
        r.atrNo = text(q, 6);
        r.paymentType = text(q, 7);
        r.bankCode = text(q, 8);
        r.invoiceDeleted = preCheckFlag(q, 9);
        // Judged by the key column, so a missing invoice line differs from one whose fields are
        // merely empty.
        r.hasLine = !q.isNull(10);
        r.itemNo = text(q, 11);
        r.hsCode = text(q, 12);
        r.businessUnit = text(q, 13);
        r.lineDeleted = preCheckFlag(q, 14);
        r.partnerCountry = text(q, 15);
        r.partnerDeleted = preCheckFlag(q, 16);
        m_rows << r;
        parts.insert(r.itemNo);
        // Costs are looked up for live invoices only; a line without an invoice has no id to add.
        if (r.invoiceId > 0 && !r.invoiceDeleted)
            invoices.insert(r.invoiceId);
    });
    m_parts = ParcaKodlariGetirToplu(parts);
    db().forEachRaw(QStringLiteral("SELECT n.addrNo, I.deleted, IL.deleted, n.deleted FROM ") + joins
                        + QStringLiteral("LEFT JOIN VLQ_Partners AS n WITH(NOLOCK) ON n.InvoiceID = I.InvoiceID "
                                         "AND n.partnerType = 'NK'")
                        + inLines + QStringLiteral(" AND I.InvoiceType = 'IM' ORDER BY JL.JobOrderLineID, n.PartnersID"),
                    {}, [&](const Raw &nk) {
                        // The flag is true when neither invoice, invoice line nor partner is
                        // deleted. An import invoice without a carrier still gives a row through
                        // the LEFT JOIN, without a number and with the flag true, so it takes part
                        // in the comparison.
                        m_carriers.append({text(nk, 0), !preCheckFlag(nk, 1) && !preCheckFlag(nk, 2) && !preCheckFlag(nk, 3)});
                    });
    if (invoices.isEmpty())
        return;
    // Rows are counted per invoice and type; an invoice that does not appear has the count 0 when
    // looked up.
    db().forEachRaw(QStringLiteral("SELECT InvoiceID, type FROM VLQ_InvAddCosts WITH(NOLOCK) "
                                   "WHERE type IN ('FREIGHT','INSURANCE') AND ((deleted <> 1) OR (deleted IS NULL)) "
                                   "AND InvoiceID IN (")
                        + idList(invoices) + u')',
                    {}, [&](const Raw &c) { ++m_costs[text(c, 1) == u"FREIGHT" ? 0 : 1][preCheckInt(c, 0)]; });
}

QList<const JobOrderPreChecks::Row *> JobOrderPreChecks::distinctLines(bool invoiceAndLineLive) const
{
    // The rows without the partner join: one per job-order line (and
    // invoice, when a GUID names several).
    QList<const Row *> out;
    QSet<QPair<int, int>> seen;
    for (const Row &r : m_rows) {
        if (invoiceAndLineLive && (r.invoiceDeleted || r.lineDeleted))
            continue;
        const QPair<int, int> key{r.lineId, r.invoiceId};
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The pointers lead into m_rows, so the result may be used only until read() fills that
        // list again.
        out << &r;
    }
    return out;
}

bool JobOrderPreChecks::joMasterDataBeyanNoInfo() const
{
    for (const Row &r : m_rows) {
        if (all(r) && beyanNoMissing(r.itemNo, m_parts))
            return true;
    }
    return false;
}

bool JobOrderPreChecks::jobusinessUnitCodeInfo() const
{
    QStringList units;
    for (const Row &r : m_rows) {
        if (!r.partnerDeleted)
            units << r.businessUnit;
    }
    // Only a difference counts: lines that all lack a unit pass, but an empty unit beside a filled
    // one is reported.
    return !units.isEmpty() && anyDifferOrEmpty(units, false);
}

// Works on the selected ids alone; the line conditions of the selection are not applied, so a line
// they exclude can still cause the finding.
bool JobOrderPreChecks::joPreDeclarationInfo(QString *failure) const
{
    QStringList terms;
    if (!m_sel.details.isEmpty())
        terms << QStringLiteral("jobOrderLineID IN (") + idList(m_sel.details) + u')';
    if (!m_sel.masters.isEmpty())
        terms << QStringLiteral("jobOrderLineID IN (SELECT JobOrderLineID FROM VLQ_JobOrderLine WITH(NOLOCK) WHERE JobOrderID IN (")
                + idList(m_sel.masters) + QStringLiteral("))");
    if (terms.isEmpty())
        return false;
    return alreadyInPreDeclaration(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE ")
                                          + terms.join(QStringLiteral(" OR ")),
                                      failure);
}

QString JobOrderPreChecks::joZorunluDIIBInfoVar() const
{
    QStringList entries;
    for (const Row *r : distinctLines(true)) {
        if (r->processType != u"IM" || r->itemNo.isEmpty() || r->cpcCode.startsWith(QLatin1String("51")))
            continue;
        const auto md = m_parts.constFind(r->itemNo);
        if (md != m_parts.cend() && md->found && md->ZORUNLUDIIB)
            entries << QString::number(r->jobOrderLine) + QStringLiteral(". ") + r->itemNo + QStringLiteral(" (")
                       + r->cpcCode + u')';
    }
    return entries.join(u',');
}

bool JobOrderPreChecks::paymentInfo() const
{
    // The selected lines' own invoices, not the job order the browser stands on.
    QList<QPair<QString, QString>> payments;
    // Unlike the invoice check, which judges each invoice alone, all pairs are gathered here and
    // reduced to one text. Deleted invoices are included, and the partner join does not repeat a
    // pair.
    for (const Row *r : distinctLines(false))
        payments << qMakePair(r->paymentType, r->bankCode);
    return !payments.isEmpty() && calc::jobOrderPaymentStr(payments) == u"-";
}

bool JobOrderPreChecks::jotradeCountryInfo() const
{
    QStringList values;
    for (const Row &r : m_rows) {
        if (all(r))
            values << (m_sel.direction == 1 ? r.partnerCountry : r.tradeCountry);
    }
    // As with invoices, having no usable row counts as a missing country, and so does a single
    // empty value.
    return values.isEmpty() || anyDifferOrEmpty(values, true);
}

bool JobOrderPreChecks::joPartnersNKInfo() const
{
    QStringList carriers;
    for (const auto &c : m_carriers) {
        if (c.second)
            carriers << c.first;
    }
    // Carrier A beside an invoice without a carrier is reported as different; if no invoice has
    // one, the empty values are equal and nothing is reported.
    return !carriers.isEmpty() && anyDifferOrEmpty(carriers, false);
}

bool JobOrderPreChecks::jobwhInfo() const
{
    QSet<int> invoices;
    for (const Row &r : m_rows) {
        // A line without an invoice has no positive id and is left out, so the count covers real
        // invoices only.
        if (!r.partnerDeleted && r.invoiceId > 0)
            invoices.insert(r.invoiceId);
    }
    return bwhExists(invoices);
}

bool JobOrderPreChecks::jobatrnoInfo() const
{
    for (const Row &r : m_rows) {
        if (all(r) && r.atrNo.isEmpty())
            return true;
    }
    return false;
}

bool JobOrderPreChecks::jobNavlunInfo() const
{
    // A line without a live invoice has no freight cost either.
    for (const Row *r : distinctLines(false)) {
        // One cost row of the type is enough here; its document number is not looked at, unlike in
        // the invoice check. The first two tests catch lines with no invoice or a deleted one.
        if (r->invoiceId <= 0 || r->invoiceDeleted || m_costs[0].value(r->invoiceId) == 0)
            return true;
    }
    return false;
}

bool JobOrderPreChecks::jobsigortaInfo() const
{
    for (const Row *r : distinctLines(false)) {
        // Follows the freight rule with index 1, the insurance counts.
        if (r->invoiceId <= 0 || r->invoiceDeleted || m_costs[1].value(r->invoiceId) == 0)
            return true;
    }
    return false;
}

QString JobOrderPreChecks::joMDGtipBosHVTGtipVar() const
{
    QStringList entries;
    for (const Row *r : distinctLines(true)) {
        // Codes made of blanks count as empty here. T5 parts are not exempt in this check, and a
        // line that meets several invoices can give an entry for each.
        if (r->itemNo.isEmpty() || r->hsCode.trimmed().isEmpty())
            continue;
        const QString e = tariffEntry(QString::number(r->jobOrderLine), r->hsCode, r->itemNo, m_parts);
        if (!e.isEmpty())
            entries << e;
    }
    return entries.join(u',');
}

// Collects the findings in call order, after read() has replaced the rows, carriers and costs of
// an earlier call.
TMessageError_Array_Tipi JobOrderPreChecks::run()
{
    read();
    TMessageError_Array_Tipi f;
    if (joMasterDataBeyanNoInfo())
        f.append(false, BelgeNo);
    if (jobusinessUnitCodeInfo())
        f.append(false, Crlf + QStringLiteral("Bütün kalemlerde İş Birimi aynı değil."));
    QString failure;
    if (joPreDeclarationInfo(&failure))
        f.append(false, Already);
    else if (!failure.isEmpty())
        f.append(false, PreDeclPreChecks::countFailed(failure));
    const QString diib = joZorunluDIIBInfoVar();
    // The list itself is the test: an empty text means no line was concerned, and otherwise the
    // entries follow the message.
    if (!diib.isEmpty())
        f.append(false, QStringLiteral("\rBazı kalemlerde zorunlu dahilde işleme yapılması gereken parçalar var fakat "
                                          "iş emri rejim kodu 51XX'den farklı.\r")
                               + diib);
    if (paymentInfo())
        f.append(false, Payment);
    if (jotradeCountryInfo())
        f.append(false, m_sel.direction == 1 ? BuyerCountry : TradeCountry);
    if (joPartnersNKInfo())
        f.append(false, Crlf + QStringLiteral("Oluşturmak istediğiniz ön beyanname içindeki faturalarda") + Crlf
                               + QStringLiteral("nakliyeci firması farklı faturalar var."));
    f.append(false, jobwhInfo() ? BwhYes : BwhNo);
    if (jobatrnoInfo())
        f.append(false, Atr);
    if (jobNavlunInfo())
        f.append(false, Freight);
    if (jobsigortaInfo())
        f.append(false, Insurance);
    const QString tariffs = joMDGtipBosHVTGtipVar();
    if (!tariffs.isEmpty())
        f.append(false, QStringLiteral("\rMaster Data GTİP boş fakat HVT Gtip dolu olan kalemler var!\r") + tariffs);
    return f;
}
