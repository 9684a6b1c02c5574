/*
 * Builds the table of invoices that accompanies a pre-declaration, in an import or an export
 * layout. The main query collects one raw row per distinct result, further queries fill lookups
 * keyed by InvoiceID, and a last loop merges both into the output rows. The queries share one join
 * from pre-declaration lines to invoices, so they work on the same set of invoices. Everything is
 * matched by position: the select list, the indexes read from it, the cells of a row and the
 * column headings must be changed together.
 */
#include "reports/ekliliste.h"

#include "core/db/database.h"
#include "core/records/recordio.h"
#include "core/turkish.h"
#include "reports/robrapor.h"

#include <QHash>
#include <QSet>

namespace EkliListe {

namespace {
using recordio::notDeleted;

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString dateText(const QVariant &v)
{
    const QDateTime d = Database::parseDateTime(v);
    return d.isValid() ? TrFormat::date(d.date()) : QString();
}

// Keeps a real date for the date columns, without the time of day; a value that cannot be parsed
// becomes an empty cell.
QVariant date(const QVariant &v)
{
    const QDateTime d = Database::parseDateTime(v);
    return d.isValid() ? QVariant(d.date()) : QVariant();
}

// Only when both parts are null is the cell empty. With one of them missing the separator stays:
// number A1 without a date gives "A1 / ".
QString noAndDate(const QVariant &no, const QVariant &d)
{
    if (no.isNull() && d.isNull())
        return {};
    return text(no) + QStringLiteral(" / ") + dateText(d);
}

// The deleted-row conditions stand in the ON clauses, so a pre-declaration line whose invoice is
// deleted still yields a row, with null invoice fields; in a WHERE clause they would drop it. The
// trailing space lets callers append further SQL directly. NOLOCK reads without waiting for
// writers and can therefore see uncommitted data.
const QString LinesOf = QStringLiteral("FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                                       "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID AND %1 "
                                       "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID AND %2 ");
QString linesOf()
{
    return LinesOf.arg(notDeleted(QStringLiteral("IL")), notDeleted(QStringLiteral("I")));
}
} // namespace

// The comparison is exact, including case and the blank; any other type text gets the import
// layout.
bool exportVariant(const QString &preDeclarationType)
{
    return preDeclarationType == u"IHRACAT (EX)";
}

// Year 2024 and number 17 give "EKLILISTE_VLQ2024_17.xlsx".
QString fileName(int year, int number)
{
    return QStringLiteral("EKLILISTE_VLQ") + QString::number(year) + u'_' + QString::number(number) + QStringLiteral(".xlsx");
}

// The type picks the layout, the CPC code decides which export columns are visible, and the sender
// name is used in the export layout only.
Table build(Database &db, int preDeclarationId, const QString &preDeclarationType, const QString &cpcCode,
            const QString &senderName)
{
    using K = Column::Kind;
    const bool exp = exportVariant(preDeclarationType);
    Table t;
    QList<QVariantList> raw;
    if (!exp) {
        t.columns = {{QStringLiteral("S.NO"), K::Integer},          {QStringLiteral("FİRMA ADI")},
                     {QStringLiteral("FATURA NO")},                 {QStringLiteral("FATURA TARİHİ"), K::Date},
                     {QStringLiteral("FATURA TUTARI"), K::Amount},  {QStringLiteral("DÖVİZ")},
                     {QStringLiteral("BRÜT AĞIRLIK"), K::Amount},   {QStringLiteral("NET AĞIRLIK"), K::Amount},
                     {QStringLiteral("KAP SAYISI"), K::Integer},    {QStringLiteral("FATURA MİKTAR"), K::Amount},
                     {QStringLiteral("ATR NO/TARİH")},              {QStringLiteral("SİGORTA NO/TARİH")},
                     {QStringLiteral("SİGORTA TUTARI"), K::Amount}, {QStringLiteral("NAVLUN NO/TARİH")},
                     {QStringLiteral("NAVLUN TUTARI"), K::Amount},  {QStringLiteral("BANKA YAZISI")},
                     {QStringLiteral("ÖZET BEYAN NO")},             {QStringLiteral("ARAÇ PLAKA NO")},
                     {QStringLiteral("REFERANS BEYANNAME NO/TARİHİ")}};
        // DISTINCT folds the several lines of an invoice into one row. InvoiceID is selected as
        // the key for the lookups below and because SQL Server wants the ORDER BY terms of a
        // DISTINCT query in its select list. Each arg() call fills only the literal it is attached
        // to; linesOf() arrives with its own placeholders already replaced.
        db.forEach(QStringLiteral("SELECT DISTINCT I.InvoiceID, P.addrName, I.InvoiceNo, I.InvoiceDate, I.grossAmount, "
                                  "I.currency, I.gWeight, I.nWeight, I.numberOfPackages, I.ATRNO, I.ATRTARIHI, ACS.belgeNo, "
                                  "ACS.belgeTarihi, ACS.amount, ACN.belgeNo, ACN.belgeTarihi, ACN.amount, I.paymentType, "
                                  "I.paymentDate, OS.ADI, I.billOfLading ")
                       + linesOf()
                       + QStringLiteral("LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON P.InvoiceID = I.InvoiceID AND "
                                        "P.partnerType = 'SA' AND %1 "
                                        "LEFT JOIN VLQ_InvAddCosts AS ACS WITH(NOLOCK) ON ACS.InvoiceID = I.InvoiceID AND "
                                        "ACS.type = 'INSURANCE' AND %2 "
                                        "LEFT JOIN VLQ_InvAddCosts AS ACN WITH(NOLOCK) ON ACN.InvoiceID = I.InvoiceID AND "
                                        "ACN.type = 'FREIGHT' AND %3 "
                                        "LEFT JOIN ODEMESEKILLERI AS OS WITH(NOLOCK) ON OS.KODU = I.paymentType "
                                        "WHERE PDL.PreDeclarationID = ? ORDER BY I.InvoiceNo, I.InvoiceID")
                             .arg(notDeleted(QStringLiteral("P")), notDeleted(QStringLiteral("ACS")),
                                  notDeleted(QStringLiteral("ACN"))),
                   {preDeclarationId}, [&](const QVariantList &r) { raw << r; });
    } else {
        t.columns = {{QStringLiteral("S.NO"), K::Integer},         {QStringLiteral("ALICI FİRMA")},
                     {QStringLiteral("GÖNDERİCİ FİRMA")},          {QStringLiteral("FATURA NO")},
                     {QStringLiteral("FATURA TARİHİ"), K::Date},   {QStringLiteral("FATURA TUTARI"), K::Amount},
                     {QStringLiteral("DÖVİZ")},                    {QStringLiteral("BRÜT AĞIRLIK"), K::Amount},
                     {QStringLiteral("NET AĞIRLIK"), K::Amount},   {QStringLiteral("KAP SAYISI"), K::Integer},
                     {QStringLiteral("FATURA MİKTAR"), K::Amount}, {QStringLiteral("ATR NO/TARİH")},
                     {QStringLiteral("ARAÇ PLAKA NO")},            {QStringLiteral("ARAÇ TİPİ")},
                     {QStringLiteral("RERERANS NO")},              {QStringLiteral("ŞASİ NO")},
                     {QStringLiteral("MOTOR NO")}};
        // Zero-based positions of the ATR column and the four vehicle columns from ARAÇ TİPİ to
        // MOTOR NO; position 12, the plate, stays visible. The columns are only marked hidden and
        // their cells are still filled, so the positions do not shift.
        if (cpcCode != u"3151")
            for (int c : {11, 13, 14, 15, 16})
                t.columns[c].hidden = true;
        // The sender name is a bound constant in the select list. Its placeholder comes first in
        // the text, so it must also be the first parameter, ahead of the id.
        db.forEach(QStringLiteral("SELECT DISTINCT I.InvoiceID, P.addrName, ?, I.InvoiceNo, I.InvoiceDate, I.grossAmount, "
                                  "I.currency, I.gWeight, I.nWeight, I.numberOfPackages, I.ATRNO, I.ATRTARIHI, I.billOfLading ")
                       + linesOf()
                       + QStringLiteral("LEFT JOIN VLQ_Partners AS P WITH(NOLOCK) ON P.InvoiceID = I.InvoiceID AND "
                                        "P.partnerType = 'AL' AND %1 WHERE PDL.PreDeclarationID = ? "
                                        "ORDER BY I.InvoiceNo, I.InvoiceID")
                             .arg(notDeleted(QStringLiteral("P"))),
                   {senderName, preDeclarationId}, [&](const QVariantList &r) { raw << r; });
    }

    // The invoices' quantities, and per variant the references or the vehicle data.
    QHash<int, double> quantities;
    // The subquery only chooses the invoices; the sum runs over all their undeleted lines. An
    // invoice with lines of 10 and 5 counts 15 even if just the first is on this pre-declaration.
    // Summing apart from the main query also keeps its joins from multiplying the quantities.
    db.forEach(QStringLiteral("SELECT L.InvoiceID, SUM(L.quantity) FROM VLQ_InvoiceLine AS L WITH(NOLOCK) WHERE %1 AND "
                              "L.InvoiceID IN (SELECT IL.InvoiceID ")
                   .arg(notDeleted(QStringLiteral("L")))
                   + linesOf() + QStringLiteral("WHERE PDL.PreDeclarationID = ?) GROUP BY L.InvoiceID"),
               {preDeclarationId}, [&](const QVariantList &r) { quantities.insert(r.at(0).toInt(), r.at(1).toDouble()); });
    QHash<int, QStringList> references;
    QHash<int, QVariantList> vehicles;
    if (!exp) {
        QHash<int, QSet<QString>> seen;
        // The inner joins leave out lines without a job order line or without a regime record, so
        // such an invoice may have no entry here and gets an empty cell.
        db.forEach(QStringLiteral("SELECT DISTINCT I.InvoiceID, ROB.refRegistrationNo, ROB.addInfo ") + linesOf()
                       + QStringLiteral("JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON JL.JobOrderLineID = PDL.jobOrderLineID AND %1 "
                                        "JOIN VLQ_jolRegimeSpecific AS ROB WITH(NOLOCK) ON ROB.JobOrderLineID = JL.JobOrderLineID "
                                        "AND %2 WHERE PDL.PreDeclarationID = ? AND I.InvoiceID IS NOT NULL "
                                        "AND IL.InvoiceLineID IS NOT NULL ORDER BY I.InvoiceID, ROB.refRegistrationNo")
                             .arg(notDeleted(QStringLiteral("JL")), notDeleted(QStringLiteral("ROB"))),
                   {preDeclarationId}, [&](const QVariantList &r) {
                       const QString no = text(r.at(1));
                       if (no.isEmpty())
                           return;
                       const QString pair = no + u'/' + RobRapor::refRegDate(text(r.at(2)));
                       // DISTINCT compares the whole addInfo text, so two different texts with the
                       // same registration date still arrive as two rows. The set drops the
                       // repeated pair, while the list keeps the query's order by registration
                       // number.
                       if (!seen[r.at(0).toInt()].contains(pair)) {
                           seen[r.at(0).toInt()].insert(pair);
                           references[r.at(0).toInt()] << pair;
                       }
                   });
    } else {
        db.forEach(QStringLiteral("SELECT L.InvoiceID, L.itemDesc, L.PRODUCTIONNUMBER, L.VINNUMBER, L.ENGINENUMBER "
                                  "FROM VLQ_InvoiceLine AS L WITH(NOLOCK) WHERE %1 AND L.InvoiceID IN (SELECT IL.InvoiceID ")
                       .arg(notDeleted(QStringLiteral("L")))
                       + linesOf() + QStringLiteral("WHERE PDL.PreDeclarationID = ?) ORDER BY L.InvoiceID, L.InvoiceLineID"),
                   {preDeclarationId}, [&](const QVariantList &r) {
                       // Only the first line of each invoice counts, the one with the lowest
                       // InvoiceLineID. Cutting off the id leaves description, production number,
                       // VIN and engine number at positions 0 to 3.
                       if (!vehicles.contains(r.at(0).toInt()))
                           vehicles.insert(r.at(0).toInt(), r.mid(1));
                   });
    }

    int position = 0;
    for (const QVariantList &r : raw) {
        const int invoice = r.at(0).toInt();
        // A row without an invoice gets an empty quantity, not 0; its null id would otherwise be
        // looked up as invoice 0.
        const QVariant quantity = r.at(0).isNull() ? QVariant() : QVariant(quantities.value(invoice));
        QVariantList row{++position};
        if (!exp) {
            // Payment type 2 shows the payment date followed by "TARİHLİ DEKONT", or nothing if
            // the date is null. Other types show the name found in ODEMESEKILLERI, empty when
            // there is no match.
            const QString payment = text(r.at(17)) == u"2"
                                        ? (r.at(18).isNull() ? QString() : dateText(r.at(18)) + QStringLiteral(" TARİHLİ DEKONT"))
                                        : text(r.at(19));
            // With the position this makes 19 cells for 19 columns. The blank string holds the
            // place of ÖZET BEYAN NO; without it the plate and the references would move one
            // column to the left.
            row << text(r.at(1)) << text(r.at(2)) << date(r.at(3)) << r.at(4) << text(r.at(5)) << r.at(6) << r.at(7)
                << r.at(8) << quantity << noAndDate(r.at(9), r.at(10)) << noAndDate(r.at(11), r.at(12)) << r.at(13)
                << noAndDate(r.at(14), r.at(15)) << r.at(16) << payment << QString() << text(r.at(20))
                << references.value(invoice).join(QStringLiteral(", "));
        } else {
            // The fallback of four nulls keeps the reads at positions 0 to 3 valid for a row
            // without vehicle data; text() turns them into empty cells.
            const QVariantList v = vehicles.value(invoice, QVariantList{QVariant(), QVariant(), QVariant(), QVariant()});
            row << text(r.at(1)) << text(r.at(2)) << text(r.at(3)) << date(r.at(4)) << r.at(5) << text(r.at(6)) << r.at(7)
                << r.at(8) << r.at(9) << quantity << noAndDate(r.at(10), r.at(11)) << text(r.at(12)) << text(v.at(0))
                << text(v.at(1)) << text(v.at(2)) << text(v.at(3));
        }
        t.rows << row;
    }
    return t;
}

} // namespace EkliListe
