/*
 * Turns selected invoice lines or job-order lines into a stored pre-declaration. readRows fetches
 * the source rows; PreDecDataPost reloads the constants, runs entryChecks on those rows and hands
 * them to build, which converts them one by one and calls write for the header and lines in a
 * single transaction. A missing field throws PreDeclLineError during the conversion, so nothing
 * has been written by then. PreDecDataPost turns exceptions into an error dialog and an empty
 * Outcome. The jobOrders flag of the rows decides which of the two lists is used throughout.
 */
#include "predeclarations/predeclbuilder.h"

#include "core/calc/batch.h"
#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"
#include "core/settings.h"

#include <algorithm>
#include <vector>


namespace {

// Money::fromVariant of a column's value, without the QVariant for the
// kinds the embedded database gives most.
Money rawMoney(const Database::RawRow &row, int c)
{
    // A NULL becomes zero, so callers that must tell the two apart ask isNull themselves. A whole
    // number is scaled as an integer and does not pass through a double.
    switch (row.kind(c)) {
    case Database::RawRow::Null:
        return {};
    case Database::RawRow::Integer:
        return Money::fromRaw(row.integer(c) * Money::Scale);
    case Database::RawRow::Real:
        return Money::fromDouble(row.real(c));
    default:
        return Money::fromVariant(row.value(c));
    }
}

// The columns of one row of the build's statement, by name; each name is
// looked up once, and values are read in place. Each column's texts are
// kept once for the statement and shared by the rows that repeat them.
class Row {
public:
    // Keeps a reference to the list, which must outlive this object. readRows passes it while
    // still empty and the query fills it, so no column may be asked for before the first row
    // arrives: a name not found is remembered as absent.
    explicit Row(const QStringList &columns) : m_columns(columns) {}
    // Only the address is kept, so values can be read just as long as that row is alive; the
    // callbacks set it anew for each row.
    void setRow(const Database::RawRow *row) { m_row = row; }
    // A column the statement does not have reads like a NULL. The same holds for the readers
    // below, which give an empty text, 0 or zero money, so one set of reading functions serves
    // statements with different columns.
    QVariant value(const char *c) const
    {
        const int i = column(c);
        return i >= 0 ? m_row->value(i) : QVariant();
    }
    QString text(const char *c) const
    {
        const int i = column(c);
        return i >= 0 ? m_texts(*m_row, i) : QString();
    }
    int integer(const char *c) const
    {
        const int i = column(c);
        return i >= 0 ? int(m_row->integer(i)) : 0;
    }
    Money decimal(const char *c) const
    {
        const int i = column(c);
        return i >= 0 ? rawMoney(*m_row, i) : Money();
    }
    // True for 1 or the text "true", since a bit column may arrive as either; NULL is false.
    bool flag(const char *c) const
    {
        const QVariant v = value(c);
        return !v.isNull() && (v.toInt() == 1 || v.toString() == u"true");
    }
    bool isNull(const char *c) const
    {
        const int i = column(c);
        return i < 0 || m_row->isNull(i);
    }

private:
    // Every row asks for its columns in the same order, so the name asked
    // for is first looked for after the one asked for before it.
    int column(const char *c) const
    {
        // The search starts at m_next and wraps round. With three names known and m_next at 3, the
        // first try is 3 % 3 = 0, the first name again, as a new row begins. With none known the
        // loop does not run, so there is no division by zero.
        const size_t known = m_asked.size();
        for (size_t k = 0; k < known; ++k) {
            const size_t at = (m_next + k) % known;
            // Compares addresses, not texts, so callers must pass string literals or other text
            // that stays in place unchanged. The same name at a second address merely gets an
            // entry of its own.
            if (m_asked[at].first == c) {
                m_next = at + 1;
                return m_asked[at].second;
            }
        }
        // First request for this name: the list is searched without regard to case and the first
        // match wins. A result of -1 is stored too, so an absent column is not searched for again.
        int at = -1;
        for (int i = 0; i < m_columns.size() && at < 0; ++i) {
            if (m_columns[i].compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                at = i;
        }
        m_asked.emplace_back(c, at);
        m_next = m_asked.size();
        return at;
    }
    const QStringList &m_columns;
    const Database::RawRow *m_row = nullptr;
    // The names asked for, by the address of their text, with their places.
    mutable std::vector<std::pair<const char *, int>> m_asked;
    // Where the next search begins. It may equal the number of known names; the modulo in column
    // brings it back to the start.
    mutable size_t m_next = 0;
    mutable Database::ColumnTexts m_texts;
};

// The columns of an invoice; in invoice mode they come from a read of the
// invoices, in job-order mode with each line.
void readInvoiceColumns(const Row &r, InvoiceLineSource &l)
{
    l.InvoiceNo = r.text("InvoiceNo");
    l.InvoiceType = r.text("InvoiceType");
    l.billOfLading = r.text("billOfLading");
    l.pBFpreferredBWH = r.text("pBFpreferredBWH");
    l.incotermCode = r.text("incotermCode");
    l.paymentType = r.text("paymentType");
    l.BTBFormNo = r.text("BTBFormNo");
}

void readLineColumns(const Row &r, InvoiceLineSource &l)
{
    // The line's id is NULL when the join found no invoice line; the fields below are then empty
    // or zero.
    l.found = !r.isNull("InvoiceLineID");
    l.InvoiceLineID = r.integer("InvoiceLineID");
    l.InvoiceID = r.integer("InvoiceID");
    l.line_No = r.integer("line_No");
    l.itemNo = r.text("itemNo");
    l.coo = r.text("coo");
    l.hsCode = r.text("hsCode");
    l.unit = r.text("unit");
    l.iprUnit = r.text("IPRUNITDELIVERY");
    l.statisticalUoM = r.text("statisticalUoM");
    l.quantity = r.decimal("quantity");
    l.iprQuantity = r.decimal("IPRQUANTITY");
    l.gWeight = r.decimal("gWeight");
    l.nWeight = r.decimal("nWeight");
    l.statisticalQuantity = r.decimal("statisticalQuantity");
    l.amount = r.decimal("amount");
    l.amountCIF = r.decimal("amountCIF");
}

bool predeclBlank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// Closes the error texts PreDecDataPost shows, telling the user that nothing was created.
const QString NotCreated = QStringLiteral("Ön beyanname oluşturulamadı!");

} // namespace

namespace PreDeclBuild {

// Invoice mode takes two reads: the lines, then the columns of the distinct invoices, copied onto
// their lines. Job-order mode takes one read, in which a job-order line comes back once per
// matching invoice line and is gathered into one entry. An empty selection returns before any
// statement is run.
SelectedRows readRows(Database &db, const PreDeclarationSelection &s, qsizetype expectedLines)
{
    SelectedRows out;
    out.jobOrders = s.jobOrders;
    if (s.isEmpty())
        return out;
    // A list grown line by line would be copied to a new place at each
    // doubling, touching twice its memory.
    if (s.jobOrders)
        out.jobOrderLines.reserve(std::max<qsizetype>(0, expectedLines));
    else
        out.invoiceLines.reserve(std::max<qsizetype>(0, expectedLines));
    const BuiltQuery q = SelectedLines::buildRows(s);
    QStringList columns;
    Row r(columns);
    QHash<int, int> lineAt; // JobOrderLineID -> index in the list
    if (!s.jobOrders) {
        QList<int> invoiceIds;
        QSet<int> seen;
        db.forEachRaw(q.sql, q.binds, [&](const Database::RawRow &values) {
            r.setRow(&values);
            InvoiceLineSource l;
            readLineColumns(r, l);
            // Collects the invoice ids in the order first met; a line without an invoice has id 0
            // and is passed over.
            if (l.InvoiceID > 0 && !seen.contains(l.InvoiceID)) {
                seen.insert(l.InvoiceID);
                invoiceIds << l.InvoiceID;
            }
            out.invoiceLines.append(std::move(l));
        }, &columns);
        // Without ids there is nothing to put in the second statement, and the lines keep their
        // invoice fields unset.
        if (invoiceIds.isEmpty())
            return out;
        QHash<int, InvoiceLineSource> invoices;
        QStringList invoiceColumns;
        Row ir(invoiceColumns);
        db.forEachRaw(SelectedLines::buildInvoices(invoiceIds), {}, [&](const Database::RawRow &values) {
            ir.setRow(&values);
            // The index operator creates the entry, which is then filled in place; only the
            // invoice columns of this InvoiceLineSource are used.
            readInvoiceColumns(ir, invoices[ir.integer("InvoiceID")]);
        }, &invoiceColumns);
        // A line whose invoice the second read did not return keeps its empty invoice fields and
        // its initial invoiceFound.
        for (InvoiceLineSource &l : out.invoiceLines) {
            const auto it = invoices.constFind(l.InvoiceID);
            if (it == invoices.cend())
                continue;
            l.InvoiceNo = it->InvoiceNo;
            l.InvoiceType = it->InvoiceType;
            l.billOfLading = it->billOfLading;
            l.pBFpreferredBWH = it->pBFpreferredBWH;
            l.incotermCode = it->incotermCode;
            l.paymentType = it->paymentType;
            l.BTBFormNo = it->BTBFormNo;
            l.invoiceFound = !l.InvoiceNo.isNull();
        }
        return out;
    }
    db.forEachRaw(q.sql, q.binds, [&](const Database::RawRow &values) {
        r.setRow(&values);
        const int id = r.integer("JobOrderLineID");
        auto at = lineAt.constFind(id);
        if (at == lineAt.cend()) {
            JobOrderLineSource j;
            j.JobOrderLineID = id;
            j.JobOrderID = r.integer("JobOrderID");
            j.jobOrderLine = r.integer("jobOrderLine");
            j.line_No = r.integer("line_No");
            j.invGUID = r.text("invGUID");
            j.IPRLine = r.text("IPRLine");
            j.cpcCode = r.text("cpcCode");
            j.HVTJobOrderID = r.text("HVTJobOrderID");
            j.quantity = r.decimal("JLquantity");
            j.iprQuantity = r.decimal("JLIPRQUANTITY");
            // The size before the append is the index of the new entry. An index is stored and not
            // a pointer, since the list may move when it grows.
            at = lineAt.insert(id, int(out.jobOrderLines.size()));
            out.jobOrderLines.append(j);
        }
        if (r.isNull("InvoiceID"))
            return; // no invoice carries the line's GUID
        InvoiceLineSource l;
        readLineColumns(r, l);
        readInvoiceColumns(r, l);
        l.found = !r.isNull("InvoiceLineID");
        // Replaces the number of the invoice line by that of the job-order line.
        l.line_No = out.jobOrderLines[*at].line_No;
        l.invoiceFound = true;
        // Deleted invoices and lines are kept and only marked; entryChecks passes over them when
        // it looks for a live line.
        l.invoiceDeleted = r.flag("Ideleted");
        l.lineDeleted = r.flag("ILdeleted");
        l.numberOfPackages = r.integer("numberOfPackages");
        out.jobOrderLines[*at].invoices.append(std::move(l));
    }, &columns);
    return out;
}

QHash<int, QList<RegimeSpecificRow>> regimeSpecificRows(const QSet<int> &jobOrderLineIds)
{
    QHash<int, QList<RegimeSpecificRow>> out;
    // The order matters: originTag takes the first tag that is filled, so within a job-order line
    // the row with the lowest jolRegimeSpecificID decides. A line without rows has no entry in the
    // result.
    calc::eachById(QStringLiteral("SELECT JobOrderLineID, refRegistrationNo, addInfo FROM VLQ_jolRegimeSpecific "
                                  "WITH(NOLOCK) WHERE JobOrderLineID IN (%1) ORDER BY JobOrderLineID, jolRegimeSpecificID"),
                   jobOrderLineIds, [&](const Dataset &q, int r) {
                       out[calc::num(q, r, QStringLiteral("JobOrderLineID"))].append(
                           {calc::txt(q, r, QStringLiteral("refRegistrationNo")),
                            calc::txt(q, r, QStringLiteral("addInfo"))});
                   });
    return out;
}

QString lineError(const QString &invoiceNo, int lineNo, const QString &field)
{
    return QStringLiteral("HATA: ") + invoiceNo + QStringLiteral(" nolu faturanın ") + QString::number(lineNo)
        + QStringLiteral(". satırının ") + field;
}

namespace {
// The checks both modes share, from the amount on (the texts of the unit
// and origin checks differ between the modes).
void checkAmountsAndWeights(const InvoiceLineSource &l, const auto &fail)
{
    // Exports are valued by amountCIF and others by amount, and only the one in use must be
    // filled. Both callers pass a fail that throws, so the first gap found ends the checks.
    if (!l.isExport() && l.amount.isZero())
        fail(QStringLiteral(" Tutar alanı (amount) eksik!"));
    if (l.isExport() && l.amountCIF.isZero())
        fail(QStringLiteral(" Tutar alanı (amountCIF) eksik!"));
    if (l.gWeight.isZero())
        fail(QStringLiteral(" Bürüt Ağırlığı alanı eksik!"));
    if (l.nWeight.isZero())
        fail(QStringLiteral(" Net Ağırlığı alanı eksik!"));
    if (l.statisticalQuantity.isZero())
        fail(QStringLiteral(" İstatistiki Miktarı alanı eksik!"));
    if (predeclBlank(l.statisticalUoM))
        fail(QStringLiteral(" İstatistiki Ölçü Birimi alanı eksik!"));
}

// The line's tariff code, or the part's own without its dots for an
// invoice that is not an export.
QString tariffCode(const InvoiceLineSource &l, const TPartCodes &md, bool trimmed)
{
    // The part's code takes precedence over the line's, so a master data code 8708.99 gives 870899
    // whatever the line says. Exports keep the code of the line. The trimmed flag affects only the
    // line's own code.
    if (!l.isExport() && md.found && !md.GTIP.isEmpty())
        return GtipNoktaSil(md.GTIP);
    return trimmed ? l.hsCode.trimmed() : l.hsCode;
}

// An origin on either side is enough. Once this has returned false, a blank line origin means that
// md.COO is filled, which the callers rely on when they fall back to it.
bool originMissing(const QString &lineCoo, const TPartCodes &md)
{
    return predeclBlank(lineCoo) && (!md.found || predeclBlank(md.COO));
}
} // namespace

// Validates first and converts afterwards; fail throws, so the assignments below run only for a
// complete line. Quantities and amounts are taken over whole, unlike in jobOrderLine, where they
// are shared out.
PreDeclLine invoiceLine(const InvoiceLineSource &l, const TPartCodes &md)
{
    auto fail = [&](const QString &field) { throw PreDeclLineError(lineError(l.InvoiceNo, l.line_No, field)); };
    if (originMissing(l.coo, md))
        fail(QStringLiteral(" Menşe alanı eksik!"));
    const QString hs = tariffCode(l, md, true);
    if (hs.isEmpty())
        fail(QStringLiteral(" G.T.İ.P. No alanı eksik!"));
    // With an IPR quantity the line is declared in the IPR unit, so that unit is required and the
    // ordinary quantity and unit may be empty.
    if (!l.hasIprQuantity()) {
        if (l.quantity.isZero())
            fail(QStringLiteral(" Miktar alanı eksik!"));
        if (predeclBlank(l.unit))
            fail(QStringLiteral(" Birimi (unit) alanı eksik!"));
    } else if (predeclBlank(l.iprUnit)) {
        fail(QStringLiteral(" Birimi (unit) alanı eksik!"));
    }
    checkAmountsAndWeights(l, fail);

    PreDeclLine p;
    p.InvoiceLineID = l.InvoiceLineID;
    p.numberPlate = l.billOfLading;
    p.coo = predeclBlank(l.coo) ? md.COO : l.coo;
    p.hsCode = hs;
    // The IPR quantity and unit also replace the statistical ones. The line's own statistical
    // fields still had to be filled to get past checkAmountsAndWeights.
    if (l.hasIprQuantity()) {
        p.quantity = p.statisticalQuantity = l.iprQuantity;
        p.unit = p.statisticalUom = l.iprUnit;
    } else {
        p.quantity = l.quantity;
        p.unit = l.unit;
        p.statisticalQuantity = l.statisticalQuantity;
        p.statisticalUom = l.statisticalUoM;
    }
    p.amount = l.isExport() ? l.amountCIF : l.amount;
    p.gWeight = l.gWeight;
    p.nWeight = l.nWeight;
    return p;
}

// The rows are tried in order and an empty ORIGIN is passed over. An empty result, also for no
// rows, makes jobOrderLine use the origin of the line or the part.
QString originTag(const QList<RegimeSpecificRow> &rows)
{
    for (const RegimeSpecificRow &r : rows) {
        const QString v = EtiketDegerOku(r.addInfo, QStringLiteral("ORIGIN"));
        if (!v.isEmpty())
            return v;
    }
    return {};
}

// Returns an empty text when the codes agree or there is nothing to compare: no master data, no
// IPRLine, or neither part code filled. Dots and outer blanks do not count, so IPRLine 12.3 agrees
// with SATIRKODU 123. With 124 in the first code and the second empty, the finding is returned.
QString iprLineMismatch(const JobOrderLineSource &l, const TPartCodes &md)
{
    if (!md.found || predeclBlank(l.IPRLine))
        return {};
    const QString code = GtipNoktaSil(l.IPRLine).trimmed();
    const QString s1 = GtipNoktaSil(md.SATIRKODU).trimmed();
    const QString s2 = GtipNoktaSil(md.SATIRKODU2).trimmed();
    if ((!s1.isEmpty() && code == s1) || (!s2.isEmpty() && code == s2))
        return {};
    if (s1.isEmpty() && s2.isEmpty())
        return {};
    return l.HVTJobOrderID + QStringLiteral(" nolu iş emrinin ") + QString::number(l.jobOrderLine)
        + QStringLiteral(" nolu satırındaki Satır Kodu: ") + code + QStringLiteral(" ile MASTERDATA.SatırKodu(1): ") + s1
        + QStringLiteral(" yada MASTERDATA.SatırKodu(2): ") + s2 + QStringLiteral(" kodundan farklı!");
}

// Converts a job-order line by way of the invoice line that j.invoice() picks. The invoice line
// supplies the values, the job-order line the quantities to be taken out of it;
// PreDeclRules::jobOrderShare works out the share. Throws PreDeclLineError when there is no
// invoice or a field is missing.
PreDeclLine jobOrderLine(const JobOrderLineSource &j, const TPartCodes &md, const QString &tag, int typeIndex)
{
    const InvoiceLineSource *inv = j.invoice();
    if (!inv)
        throw PreDeclLineError(QStringLiteral("HATA: İş emrine bağlı bir fatura bulunmamaktadır..."));
    const InvoiceLineSource &l = *inv;
    auto fail = [&](const QString &field) { throw PreDeclLineError(lineError(l.InvoiceNo, j.line_No, field)); };
    // A tag settles the origin, so neither the line nor the part needs one then.
    if (tag.isEmpty() && originMissing(l.coo, md))
        fail(QStringLiteral(" Menşei alanı eksik!"));
    // The code is not trimmed in this mode, hence the test for blanks and not just for an empty
    // text.
    const QString hs = tariffCode(l, md, false);
    if (predeclBlank(hs))
        fail(QStringLiteral(" G.T.İ.P. No alanı eksik!"));
    if (!l.hasIprQuantity()) {
        if (l.quantity.isZero())
            fail(QStringLiteral(" Miktar alanı eksik!"));
        if (predeclBlank(l.unit))
            fail(QStringLiteral(" Birimi (unit) alanı eksik!"));
    } else if (predeclBlank(l.iprUnit)) {
        fail(QStringLiteral(" Birimi (IPRUNITDELIVERY) alanı eksik!"));
    }
    checkAmountsAndWeights(l, fail);

    // The whole amounts and weights of the invoice line go in together with both pairs of
    // quantities; what is stored comes from the result. The base follows the same export rule as
    // checkAmountsAndWeights, so it is known not to be zero here.
    PreDeclRules::ShareInput in;
    in.jobQuantity = j.quantity;
    in.jobIprQuantity = j.iprQuantity;
    in.lineQuantity = l.quantity;
    in.lineIprQuantity = l.iprQuantity;
    in.base = l.isExport() ? l.amountCIF : l.amount;
    in.gWeight = l.gWeight;
    in.nWeight = l.nWeight;
    in.statisticalQuantity = l.statisticalQuantity;
    in.unit = l.unit;
    in.iprUnit = l.iprUnit;
    in.statisticalUom = l.statisticalUoM;
    in.typeIndex = typeIndex;
    const PreDeclRules::ShareResult s = PreDeclRules::jobOrderShare(in);
    // A quantity can still turn out missing after the checks above, because only jobOrderShare
    // looks at the quantities of the job-order line.
    if (s.quantityMissing)
        fail(QStringLiteral(" Miktar alanı eksik!"));

    PreDeclLine p;
    p.InvoiceLineID = l.InvoiceLineID;
    p.jobOrderLineID = j.JobOrderLineID;
    p.numberPlate = l.billOfLading;
    // The order of precedence is tag, line, part.
    p.coo = !tag.isEmpty() ? tag : (predeclBlank(l.coo) ? md.COO : l.coo);
    p.hsCode = hs;
    p.quantity = s.quantity;
    p.unit = s.unit;
    p.statisticalQuantity = s.statisticalQuantity;
    p.statisticalUom = s.statisticalUom;
    p.amount = s.amount;
    p.gWeight = s.gWeight;
    p.nWeight = s.nWeight;
    return p;
}

// Stores the header and its lines and returns the new id. A failure on the way throws before
// commit, so a header is not left without its lines. An empty list of lines writes the header
// alone.
int write(Database &db, const PreDeclHeader &h, const QList<PreDeclLine> &lines, int *number)
{
    TransactionGuard tx(db);
    // Called after the transaction has begun, so whatever it writes through db is undone together
    // with the header if a later insert fails.
    const int no = SonrakiOnBeyanNoAyir(db, h.year);
    // Names and values must stay in step: each optional block below appends to both lists in the
    // same order, and the marks are counted from the names.
    QStringList cols = {"PreDeclarationYear", "PreDeclarationNo",  "CreateTime",       "SorumluPersonelID",
                        "cpcCode",            "PreDeclarationType", "palletLocation", "customsOfficeCode"};
    QVariantList binds = {h.year, no, h.createTime, h.userId, h.cpcCode, h.type, h.palletLocation, h.customsOfficeCode};
    // Without a code the column is not named in the INSERT at all, which leaves its value to the
    // database.
    if (h.hasBwhCode) {
        cols << QStringLiteral("bwhCode");
        binds << h.bwhCode;
    }
    if (h.jobOrderMode) {
        cols << QStringLiteral("generalBWH") << QStringLiteral("DCIleCikarildi") << QStringLiteral("numberOfPackages");
        binds << false << false << h.numberOfPackages;
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    const int id = int(db.insert(QStringLiteral("INSERT INTO VLQ_PreDeclaration (%1) VALUES (%2)")
                                     .arg(cols.join(u','), marks.join(u',')),
                                 binds));

    // The lines go in blocks, so that the bound rows of a large
    // pre-declaration take the memory of one block again and again instead
    // of fresh memory for all of them.
    const QStringList lineColumns = {"PreDeclarationID", "InvoiceLineID", "jobOrderLineID", "TSA", "Birlestirilmesin",
                                     "RedreseIleCikarildi", "lineFOCFlag", "numberPlate", "coo", "hsCode", "quantity",
                                     "unit", "statisticalQuantity", "statisticalUom", "amount", "gWeight", "nWeight"};
    constexpr qsizetype block = 500;
    QList<QVariantList> rows;
    rows.reserve(std::min(block, lines.size()));
    // 1200 lines go out as blocks of 500, 500 and 200; the inner bound stops at the end of the
    // list.
    for (qsizetype from = 0; from < lines.size(); from += block) {
        rows.clear();
        for (qsizetype i = from; i < std::min(lines.size(), from + block); ++i) {
            const PreDeclLine &l = lines[i];
            // The values stand in the order of lineColumns, and a change to one list must be made
            // in the other at the same place.
            rows.append({id, l.InvoiceLineID, l.jobOrderLineID, false, false, false, QStringLiteral("0"), l.numberPlate,
                         l.coo, l.hsCode, l.quantity.toDouble(), l.unit, l.statisticalQuantity.toDouble(),
                         l.statisticalUom, l.amount.toDouble(), l.gWeight.toDouble(), l.nWeight.toDouble()});
        }
        db.insertRows(QStringLiteral("VLQ_PreDeclarationLine"), lineColumns, rows);
    }
    tx.commit();
    // Set only after the commit, so on failure the caller's number stays as it was.
    if (number)
        *number = no;
    return id;
}

} // namespace PreDeclBuild

// Distinct ids in the order first met, which is also the order of the findings shown later. Lines
// without an invoice are left out.
QList<int> PreDeclarationBuilder::invoicesOf(const SelectedRows &rows)
{
    QList<int> out;
    QSet<int> seen;
    auto add = [&](int id) {
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    };
    if (!rows.jobOrders) {
        for (const InvoiceLineSource &l : rows.invoiceLines)
            add(l.InvoiceID);
    } else {
        for (const JobOrderLineSource &j : rows.jobOrderLines) {
            if (const InvoiceLineSource *i = j.invoice())
                add(i->InvoiceID);
        }
    }
    return out;
}

QStringList PreDeclarationBuilder::FaturaFOBDagitimOK(const QList<int> &invoiceIds)
{
    struct Totals {
        QString no;
        Money gross, sum;
        bool hasSum = false;
    };
    QHash<int, Totals> totals;
    QStringList ids;
    for (int id : invoiceIds)
        ids << QString::number(id);
    // Ids are written into the text, in blocks the server compiles quickly.
    for (qsizetype from = 0; from < ids.size(); from += 2000) {
        // The deleted test stands in the join and not in the WHERE, so an invoice whose lines are
        // all deleted still comes back, with a NULL total. The ids go in portions: 4500 of them
        // make three statements of 2000, 2000 and 500.
        m_db.forEachRaw(
            QStringLiteral("SELECT I.InvoiceID, I.InvoiceNo, I.grossAmount, "
                           "SUM(CASE WHEN I.InvoiceType = 'EX' THEN IL.amountCIF ELSE IL.amount END) AS LinesTotal "
                           "FROM VLQ_Invoice AS I WITH(NOLOCK) LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) "
                           "ON IL.InvoiceID = I.InvoiceID AND ((IL.deleted <> 1) OR (IL.deleted IS NULL)) "
                           "WHERE I.InvoiceID IN (%1) GROUP BY I.InvoiceID, I.InvoiceNo, I.grossAmount")
                .arg(ids.mid(from, 2000).join(u',')),
            {}, [&](const Database::RawRow &row) {
                Totals t;
                t.no = row.text(1);
                t.gross = rawMoney(row, 2);
                // A NULL total becomes zero in sum, so hasSum is what tells amountFinding whether
                // there was anything to add up.
                t.hasSum = !row.isNull(3);
                t.sum = rawMoney(row, 3);
                totals.insert(int(row.integer(0)), t);
            });
    }
    QStringList findings;
    for (int id : invoiceIds) {
        const auto t = totals.constFind(id);
        // An invoice the statement did not return gives no finding.
        if (t == totals.cend() || PreDeclRules::amountsAgree(t->gross, t->sum))
            continue;
        findings << PreDeclRules::amountFinding(t->no, t->gross, t->sum, t->hasSum);
    }
    return findings;
}

// Goes from the regime to the invoice totals to the merge check and stops at the first that fails.
// It shows the reason itself, so a caller that gets false has nothing left to report.
bool PreDeclarationBuilder::entryChecks(const Request &r, const SelectedRows &rows)
{
    Dialogs &d = Ports::dialogs();
    // Only the first two digits are looked up, so regime 4000 is tested as 40. The restriction
    // concerns declarations made from invoices; job orders are not tested.
    if (!r.selection.jobOrders && !ListedeVar(r.regimeCode.left(2), DM1->STD_FATURADANIZINVERILENREJIMLER)) {
        const QString allowed = DM1->STD_FATURADANIZINVERILENREJIMLER.trimmed();
        d.error(QStringLiteral("Faturadan ön beyanname olurturmak için seçtiğiniz [Rejim Kodu] uygun değildir. ")
                + (allowed.isEmpty()
                       ? QStringLiteral("Faturadan ön beyannameye izin verilen rejim yok: Sabitler penceresinin \"Genel "
                                        "Ayarlar\" sayfasında \"Faturadan Ön Beyannameye İzin verilecek rejim "
                                        "kodlarının ilk iki rakamı\" ayarını doldurunuz.")
                       : QStringLiteral("Geçerli rejimler: ") + DM1->STD_FATURADANIZINVERILENREJIMLER));
        return false;
    }
    const QList<int> invoices = invoicesOf(rows);
    if (!invoices.isEmpty()) {
        const QStringList findings = FaturaFOBDagitimOK(invoices);
        if (!findings.isEmpty()) {
            d.error(findings.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r") + QStringLiteral("İşleme devam edilemez!"));
            return false;
        }
    }
    // This regime skips the rest, the merge check and also the search for a live invoice line; a
    // job-order line without an invoice is then stopped by jobOrderLine.
    if (r.regimeCode == u"9999")
        return true;
    QStringList codes;
    if (!rows.jobOrders) {
        for (const InvoiceLineSource &l : rows.invoiceLines)
            codes << l.incotermCode;
    } else {
        for (const JobOrderLineSource &j : rows.jobOrderLines) {
            // The first invoice line that exists and is deleted neither itself nor through its
            // invoice. Its incoterm code alone speaks for the job-order line.
            const InvoiceLineSource *live = nullptr;
            for (const InvoiceLineSource &l : j.invoices) {
                if (l.found && !l.lineDeleted && !l.invoiceDeleted) {
                    live = &l;
                    break;
                }
            }
            if (!live) {
                d.error(QStringLiteral("Fatura Satırlarından Birisi için İş Emri yok!..."));
                return false;
            }
            codes << live->incotermCode;
        }
    }
    const QStringList conflicts = PreDeclRules::mergeConflicts(codes);
    if (conflicts.isEmpty())
        return true;
    const QString entries = conflicts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r");
    if (!rows.jobOrders)
        d.error(QStringLiteral("Faturada birleştirilemez kalemler bulunmaktadır!\r\r") + entries
                + QStringLiteral("Lütfen uygun fatura satırlarını seçiniz!"));
    else
        d.error(QStringLiteral("İş emrinde birlştirilemez kalemler bulunmaktadır!\r\r") + entries
                + QStringLiteral("Lütfen uygun Fatura satırlarını seçiniz!"));
    return false;
}

// The entry point: exceptions derived from std::exception, as well as line and database errors,
// end here as a dialog, and the caller sees only an Outcome that was not created.
PreDeclarationBuilder::Outcome PreDeclarationBuilder::PreDecDataPost(const Request &r, const SelectedRows &rows)
{
    try {
        // Comes first because entryChecks and build read the constants from DM1; inside the try,
        // so that a failure to load them is reported as well.
        SabitleriYukle();
        // The user has already been told why, so this returns without a second message.
        if (!entryChecks(r, rows))
            return {};
        return build(r, rows);
    } catch (const PreDeclLineError &e) {
        Ports::dialogs().error(e.text() + u'\r' + NotCreated);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text() + u'\r' + NotCreated);
    } catch (const std::exception &e) {
        Ports::dialogs().error(QString::fromUtf8(e.what()) + u'\r' + NotCreated);
    }
    return {};
}

// Looks up the codes of the parts in bulk, converts the rows, then composes and writes the header.
// The conversion is finished before write is called, so a faulty line costs no transaction.
PreDeclarationBuilder::Outcome PreDeclarationBuilder::build(const Request &r, const SelectedRows &rows)
{
    const bool jo = rows.jobOrders;
    // Set-based look-ups: the parts of all lines, and for job-order lines of
    // regime 6323 their regime-specific rows.
    QSet<QString> parts;
    QSet<int> regime6323;
    if (!jo) {
        for (const InvoiceLineSource &l : rows.invoiceLines)
            parts.insert(l.itemNo);
    } else {
        for (const JobOrderLineSource &j : rows.jobOrderLines) {
            if (const InvoiceLineSource *l = j.invoice())
                parts.insert(l->itemNo);
            if (j.cpcCode == u"6323")
                regime6323.insert(j.JobOrderLineID);
        }
    }
    const QHash<QString, TPartCodes> masterData = ParcaKodlariGetirToplu(parts);
    const QHash<int, QList<RegimeSpecificRow>> specific =
        regime6323.isEmpty() ? QHash<int, QList<RegimeSpecificRow>>() : PreDeclBuild::regimeSpecificRows(regime6323);
    // Declared outside the lambda because md returns a reference to it for a part without master
    // data; it must live as long as the references are in use.
    const TPartCodes none;
    auto md = [&](const QString &part) -> const TPartCodes & {
        const auto it = masterData.constFind(part);
        return it == masterData.cend() ? none : *it;
    };

    QList<PreDeclLine> lines;
    lines.reserve(rows.count());
    QStringList mismatches;
    QSet<int> written;
    const int total = rows.count();
    for (int i = 0; i < total; ++i) {
        if (!jo) {
            const InvoiceLineSource &l = rows.invoiceLines[i];
            lines << PreDeclBuild::invoiceLine(l, md(l.itemNo));
        } else {
            const JobOrderLineSource &j = rows.jobOrderLines[i];
            // A job-order line that occurs again is skipped, so it is written once at most, though
            // progress still counts it.
            if (!written.contains(j.JobOrderLineID)) {
                written.insert(j.JobOrderLineID);
                const TPartCodes &part = j.invoice() ? md(j.invoice()->itemNo) : none;
                const QString mismatch = PreDeclBuild::iprLineMismatch(j, part);
                // Mismatches are gathered so that the user sees them together, whereas a missing
                // field throws at once and hides those found so far.
                if (!mismatch.isEmpty())
                    mismatches << mismatch;
                // Only lines of regime 6323 were looked up; for others specific.value gives an
                // empty list and so an empty tag.
                lines << PreDeclBuild::jobOrderLine(j, part, PreDeclBuild::originTag(specific.value(j.JobOrderLineID)),
                                                    r.typeIndex);
            }
        }
        if (progress)
            progress(i + 1, total);
    }
    if (!mismatches.isEmpty())
        throw PreDeclLineError(QStringLiteral("HATA: \r") + mismatches.join(u'\r'));

    PreDeclHeader h;
    h.year = Ports::clock().today().year();
    h.createTime = Ports::clock().now();
    h.userId = DM1->KullaniciId;
    h.cpcCode = r.regimeCode;
    h.type = OnBeyanTurleri().value(r.typeIndex);
    h.palletLocation = DM1->SBT_STD_PALETLOKASYONU;
    h.customsOfficeCode = DM1->SBT_STD_IMPORTGUMRUK;
    h.jobOrderMode = jo;
    // The line the list stands on after the checks: the last one after a
    // merge check, with 9999 the first (job orders) or the focused one.
    const QString preferred = [&]() -> QString {
        if (total == 0)
            return {};
        if (!jo) {
            int at = r.regimeCode == u"9999" ? 0 : total - 1;
            if (r.regimeCode == u"9999" && r.focusedLine > 0) {
                for (int i = 0; i < total; ++i) {
                    if (rows.invoiceLines[i].InvoiceLineID == r.focusedLine)
                        at = i;
                }
            }
            return rows.invoiceLines[at].pBFpreferredBWH;
        }
        const JobOrderLineSource &j = rows.jobOrderLines[r.regimeCode == u"9999" ? 0 : total - 1];
        return j.invoice() ? j.invoice()->pBFpreferredBWH : QString();
    }();
    // The three blocks run from weakest to strongest, each overwriting the one before: the code
    // for 9999 job orders, then the one for regimes starting with 71, then the invoice's preferred
    // warehouse. If none applies, hasBwhCode keeps its initial value.
    if (jo && r.regimeCode == u"9999") {
        h.hasBwhCode = true;
        h.bwhCode = DM1->SBT_SUPALANKODU;
    }
    if (r.regimeCode.startsWith(QLatin1String("71"))) {
        h.hasBwhCode = true;
        h.bwhCode = DM1->HVTANTREPOKODU;
    }
    if (!predeclBlank(preferred)) {
        h.hasBwhCode = true;
        h.bwhCode = preferred;
    }
    // Packages are a figure of the invoice, so they count once per pair of job order and invoice:
    // three lines of job order 5 on invoice 8 with 10 packages add 10, not 30. Regimes starting
    // with 71 add nothing.
    if (jo && !r.regimeCode.startsWith(QLatin1String("71"))) {
        QSet<QPair<int, int>> pairs;
        for (const JobOrderLineSource &j : rows.jobOrderLines) {
            const InvoiceLineSource *l = j.invoice();
            if (l && !pairs.contains({j.JobOrderID, l->InvoiceID})) {
                pairs.insert({j.JobOrderID, l->InvoiceID});
                h.numberOfPackages += l->numberOfPackages;
            }
        }
    }

    Outcome o;
    // Throws on failure, so the ids kept in DM1 below change only once the pre-declaration is
    // committed.
    o.id = PreDeclBuild::write(m_db, h, lines, &o.number);
    o.created = true;
    o.typeIndex = r.typeIndex;
    DM1->KayitID = o.id;
    DM1->KayitID2 = r.typeIndex;
    return o;
}
