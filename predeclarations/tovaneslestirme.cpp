/*
 * Pairs the unlinked lines of a pre-declaration with the detail rows of a declaration file by an
 * exact key, and writes the pairs that are unambiguous. analyse() only reads: it indexes the
 * file's rows, sorts the lines into linked and unlinked, then settles the candidates once it knows
 * every row already held. match() runs its own analysis and writes the result in blocks within one
 * transaction, while analysisReport() and matchQuestion() turn the figures into text for the user.
 */
#include "predeclarations/tovaneslestirme.h"

#include "core/db/database.h"
#include "core/money.h"

#include <algorithm>
#include <vector>

namespace TovanEslestirme {

namespace {
// What a line and a detail row must have in common. The texts are compared exactly, case included.
// The quantity is a whole number of ten-thousandths, so 2.5 and 2.5000 are both 25000 and match
// however they were written.
struct Key {
    QString jobOrder, invoice, part, unit;
    qint64 quantity = 0; // ten-thousandths
    bool operator==(const Key &o) const
    {
        return quantity == o.quantity && jobOrder == o.jobOrder && invoice == o.invoice && part == o.part && unit == o.unit;
    }
};
// Must cover no field that operator== leaves out, or equal keys could land in different buckets
// and a match would be missed.
size_t qHash(const Key &k, size_t seed = 0)
{
    return ::qHashMulti(seed, k.jobOrder, k.invoice, k.part, k.unit, k.quantity);
}

// What a finding names of its line, kept as read and written out only for
// the lines that get a finding; the line numbers stay values until then.
struct LineDetails {
    QString jobOrder;
    QVariant jobOrderLine;
    QString invoice;
    QVariant invoiceLine;
    QString part, hsCode;
    // Starts with the bare job order number because each finding put in front of it ends with "İş
    // Emri No: ".
    QString text() const
    {
        return jobOrder + QStringLiteral(" İş Emri Satır No: ") + jobOrderLine.toString() + QStringLiteral(" Fatura No: ")
               + invoice + QStringLiteral(" Fatura Satır No: ") + invoiceLine.toString() + QStringLiteral(" Malzeme No: ")
               + part + QStringLiteral(" GTİP No: ") + hsCode;
    }
};
} // namespace

Analysis analyse(Database &db, int preDeclarationId, int tovanDosyaId)
{
    Analysis a;
    // The file's detail rows: which ids belong to it, and the candidates by their key.
    QSet<int> ofFile;
    QHash<Key, QList<Candidate>> candidates;
    Database::ColumnTexts rowTexts;
    db.forEachRaw(QStringLiteral("SELECT KD.KALEMDIGERID, KD.TALIMATNO, KD.GONDERICIFATURA, KD.STOKKODU, KD.STOKPARCAADETI, "
                              "KD.STOKPARCAOLCUBIRIMI, K.KALEMSIRANO FROM KALEMDIGER AS KD WITH(NOLOCK) "
                              "JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = KD.KALEMID WHERE K.DOSYAID = %1")
                   .arg(tovanDosyaId),
               {}, [&](const Database::RawRow &r) {
                   const int id = int(r.integer(0));
                   ofFile.insert(id);
                   // The values follow the order of Key's members, unit before quantity, which is
                   // why column 5 is read before column 4. The second query below has to build its
                   // key in the same order.
                   const Key k{rowTexts(r, 1), rowTexts(r, 2), rowTexts(r, 3), rowTexts(r, 5),
                               Money::fromVariant(r.value(4)).raw()};
                   // Rows with the same key gather in one list; more than one free row there later
                   // makes the line ambiguous.
                   candidates[k].append({id, int(r.integer(6))});
               });
    // The unlinked lines with the rows that fit them; the rows the linked
    // lines hold are no candidates for another line.
    struct Unlinked {
        int id = 0;
        // At first every row with the line's key, then reduced to the rows no linked line holds.
        QList<Candidate> found;
        LineDetails details;
        bool onlyHeldRows = false; // every row that fits is held by another line
    };
    QList<Unlinked> unlinked;
    // Filled while the lines are read. A linked line can come after an unlinked one that fits the
    // same row, so candidates are weeded out only after the whole query has run.
    QSet<int> held;
    Database::ColumnTexts lineTexts;
    db.forEachRaw(QStringLiteral("SELECT PDL.PreDeclarationLineID, PDL.KalemDigerID, PDL.quantity, J.HVTJobOrderID, "
                              "JL.jobOrderLine, I.InvoiceNo, IL.line_No, IL.itemNo, PDL.hsCode, PDL.unit "
                              "FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                              "LEFT JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON JL.JobOrderLineID = PDL.jobOrderLineID "
                              "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JL.JobOrderID "
                              "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                              "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                              "WHERE PDL.PreDeclarationID = %1 ORDER BY PDL.KalemSiraNo, PDL.PreDeclarationLineID")
                   .arg(preDeclarationId),
               {}, [&](const Database::RawRow &r) {
                   ++a.lines;
                   const int kalemDiger = int(r.integer(1));
                   // A KalemDigerID that is not among this file's rows counts as unlinked, even if
                   // it names a row of another file; match() then overwrites it when the line
                   // finds its row.
                   if (kalemDiger > 0 && ofFile.contains(kalemDiger)) {
                       ++a.linked;
                       held.insert(kalemDiger);
                       return;
                   }
                   ++a.unlinked;
                   const Key k{lineTexts(r, 3), lineTexts(r, 5), lineTexts(r, 7), lineTexts(r, 9),
                               Money::fromVariant(r.value(2)).raw()};
                   // value() gives an empty list for a key the file does not have, which ends as
                   // the "Kayıt yok" finding.
                   unlinked.append({int(r.integer(0)), candidates.value(k),
                                    {k.jobOrder, r.value(4), k.invoice, r.value(6), k.part, lineTexts(r, 8)}});
               });
    // A row is given to one line at most: the rows linked lines hold are
    // passed over, and a row that is the one free candidate of several lines
    // goes to none of them.
    QHash<int, int> wanted;
    for (Unlinked &u : unlinked) {
        const bool anyHeld = !held.isEmpty() && std::any_of(u.found.cbegin(), u.found.cend(), [&](const Candidate &c) {
            return held.contains(c.kalemDigerId);
        });
        if (anyHeld) {
            QList<Candidate> free;
            for (const Candidate &c : std::as_const(u.found))
                if (!held.contains(c.kalemDigerId))
                    free << c;
            // Remembers that rows did fit but all were held, since the emptied list alone would
            // look like no row at all.
            u.onlyHeldRows = free.isEmpty();
            u.found = free;
        }
        if (u.found.size() == 1)
            ++wanted[u.found.constFirst().kalemDigerId];
    }
    // The order of the tests matters: onlyHeldRows also means an empty list, so it comes before
    // isEmpty(), and the last test may take constFirst() because exactly one candidate is left by
    // then. Each line ends as either matchable or not, so the two counts add up to unlinked.
    for (const Unlinked &u : std::as_const(unlinked)) {
        QString finding;
        if (u.onlyHeldRows)
            finding = QStringLiteral("HATA: Eşlenemez. Kayıt başka bir satıra bağlı! İş Emri No: ");
        else if (u.found.isEmpty())
            finding = QStringLiteral("HATA: Eşlenemez. Kayıt yok! İş Emri No: ");
        else if (u.found.size() > 1)
            finding = QStringLiteral("HATA: Eşlenemez. Fazla alternatif! İş Emri No: ");
        else if (wanted.value(u.found.constFirst().kalemDigerId) > 1)
            finding = QStringLiteral("HATA: Eşlenemez. Kayda birden fazla satır uyuyor! İş Emri No: ");
        if (finding.isEmpty()) {
            ++a.matchable;
            a.matches.insert(u.id, u.found.constFirst());
        } else {
            ++a.notMatchable;
            a.findings << finding + u.details.text();
        }
    }
    return a;
}

MatchResult match(Database &db, int preDeclarationId, int tovanDosyaId, int blockSize)
{
    const Analysis a = analyse(db, preDeclarationId, tovanDosyaId);
    QList<int> lines = a.matches.keys();
    // The hash gives its keys in no set order; sorting makes the blocks and their statements the
    // same for the same matches.
    std::sort(lines.begin(), lines.end());
    // Set-based: one statement per block of lines, every value an id or an
    // item number read from the database.
    const int Block = std::max(blockSize, 1);
    MatchResult result;
    int &matched = result.matched;
    // Opened after the analysis, so the reads above are not part of it.
    TransactionGuard tx(db);
    for (qsizetype from = 0; from < lines.size(); from += Block) {
        QString detail, item;
        QStringList ids;
        for (int id : lines.mid(from, Block)) {
            const Candidate c = a.matches.value(id);
            const QString line = QString::number(id);
            detail += QStringLiteral(" WHEN ") + line + QStringLiteral(" THEN ") + QString::number(c.kalemDigerId);
            item += QStringLiteral(" WHEN ") + line + QStringLiteral(" THEN ") + QString::number(c.kalemSiraNo);
            ids << line;
        }
        matched += db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET KalemDigerID = CASE PreDeclarationLineID%1 END, "
                                             "KalemSiraNo = CASE PreDeclarationLineID%2 END WHERE PreDeclarationLineID IN (%3)")
                                  .arg(detail, item, ids.join(u',')));
    }
    // Reached only after the last block, so no block is committed by itself.
    tx.commit();
    result.unmatched = a.findings;
    return result;
}

QStringList analysisReport(const Analysis &a)
{
    QStringList out;
    if (a.lines == 0)
        return out;
    out << QStringLiteral("Ön Beyanname kalem sayısı: ") + QString::number(a.lines);
    out << a.findings;
    out << QStringLiteral("Tovan dosyasına bağlanmış kalem sayısı : ") + QString::number(a.linked)
        << QStringLiteral("Tovan dosyasına bağlanmamış kalem sayısı : ") + QString::number(a.unlinked)
        << QStringLiteral("Tovan dosyası ile eşlenebilecek kalem sayısı : ") + QString::number(a.matchable)
        << QStringLiteral("Tovan dosyası ile eşlenemeyecek kalem sayısı : ") + QString::number(a.notMatchable);
    // For a result of analyse() with lines, exactly one conclusion applies. With nothing
    // matchable, notMatchable equals unlinked: either it is above 0, or all lines are linked. With
    // 10 lines, 6 linked, 3 matchable and 1 not, the first one is given, and the odd line shows
    // only in the counts and findings.
    if (a.matchable > 0)
        out << QStringLiteral("SONUÇ: ") + QString::number(a.matchable)
                   + QStringLiteral(" Adet ön beyanname kaydı tovan dosya ile eşlenebilir.");
    else if (a.notMatchable > 0 && a.notMatchable == a.unlinked)
        out << QStringLiteral("SONUÇ: Bağsız kayıtlar var fakat hiçbiri tovan dosyası ile eşleştirilemiyor.");
    else if (a.lines == a.linked)
        out << QStringLiteral("SONUÇ: Bütün ön beyanname satırları zaten tovan dosyası ile eşlenmiş. İşleme gerek yok.");
    return out;
}

QString matchQuestion(int matchable)
{
    return QString::number(matchable)
           + QStringLiteral(" Adet ön beyanname kaydı tovan dosyası ile eşleştirilecektir! Devam etmek istiyor musunuz?");
}

} // namespace TovanEslestirme
