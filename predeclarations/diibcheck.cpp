/*
 * Builds a balance row for each pre-declaration line that leads to a permit line code, stores the
 * rows in a work table per user and opens a report on them. compute reads everything with a few
 * bulk statements into hashes and then joins them in memory, with balance doing the arithmetic.
 * workRows turns the rows into values in the order of workColumns, and fill swaps them in for the
 * user's old ones. run drives this from the current records of the data module and clears the rows
 * after the report call. Permit codes have two spellings: listCode for the permit lists, plainCode
 * for the declared items.
 */
#include "predeclarations/diibcheck.h"

#include "core/datamodule.h"
#include "core/db/database.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/records/recordio.h"
#include "core/records/rules.h"
#include "core/windows/windowregistry.h"

#include <QSet>

#include <vector>

namespace DiibCheck {

const QString NoLines = QStringLiteral("HATA: Raporlanacak ön beyanname kalemi bulunamadı!");

namespace {

const QString Report = QStringLiteral("TfrmDIIBBakiyeRapor");
// Bound values per statement of the list look-ups (SQL Server takes 2,100).
constexpr int Chunk = 500;

// Gives n bind marks separated by commas, so marks(3) is "?,?,?". For 0 the text would be empty
// and "IN ()" is no valid SQL; eachChunk cannot get there, as its loop does not run for an empty
// list.
QString marks(int n)
{
    QStringList m;
    m.reserve(n);
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(u',');
}

using RawRow = Database::RawRow;

// Runs sql, whose "%1" takes a list of bound marks, for the texts in chunks.
void eachChunk(Database &db, const QString &sql, const QStringList &texts, const std::function<void(const RawRow &)> &fn)
{
    // 1,200 texts run as three statements with 500, 500 and 200 binds; mid stops at the end of the
    // list, so the last chunk is just shorter. The texts should be distinct: a code that fell into
    // two chunks would have its rows delivered twice. The callers take them from sets.
    for (qsizetype from = 0; from < texts.size(); from += Chunk) {
        const QStringList part = texts.mid(from, Chunk);
        QVariantList binds;
        binds.reserve(part.size());
        for (const QString &t : part)
            binds << t;
        db.forEachRaw(sql.arg(marks(int(part.size()))), binds, fn);
    }
}

bool flag(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    return t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0 || (t != u"0" && t.toDouble() != 0);
}

// The value column of the already-declared sums by the pre-declaration's type.
QString valueColumn(const QString &preDeclarationType)
{
    // The result is put into the SQL text as a column name, so it has to remain one of these fixed
    // literals. The types are compared exactly: a different spelling falls through to
    // ISTATISTIKIKIYMET.
    return preDeclarationType == u"İTHALAT (IM)" || preDeclarationType == u"ANTREPO" ? QStringLiteral("K.CIFDOLAR")
                                                                                      : QStringLiteral("K.ISTATISTIKIKIYMET");
}

QString declaredSql(const QString &preDeclarationType)
{
    // Placing the text "%1" where %2 stood leaves a new marker, which eachChunk later replaces
    // with the bind marks. The ISNULL keeps items whose file is missing or has no type in the sum;
    // a bare NULL <> 'AN' is not true in SQL and would drop them.
    return QStringLiteral("SELECT K.SATIRKODU, SUM(K.MIKTARISTATISTIKI), SUM(%1) FROM KALEMLER AS K WITH(NOLOCK) "
                          "LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID "
                          "WHERE K.SATIRKODU IN (%2) AND ISNULL(D.BEYANTURU, '') <> 'AN' GROUP BY K.SATIRKODU")
        .arg(valueColumn(preDeclarationType), QStringLiteral("%1"));
}

// What a row takes from its job-order line. found separates a line that was really read from the
// default object that QHash::value returns for an unknown key.
struct JobOrderLine {
    bool found = false;
    int id = 0;
    QString iprLine, iprCertificate, cpcCode, hvtJobOrderId;
};

// Reads five columns in a row, starting at from. The statement by id starts at 0, the one by
// invoice has the pre-declaration line's id in front and starts at 1, so both SELECT lists must
// keep the same order from there on.
JobOrderLine jobOrderLineOf(const RawRow &r, int from, Database::ColumnTexts &texts)
{
    JobOrderLine j;
    j.found = true;
    j.id = int(r.integer(from));
    j.iprLine = texts(r, from + 1);
    j.iprCertificate = texts(r, from + 2);
    j.cpcCode = texts(r, from + 3);
    j.hvtJobOrderId = texts(r, from + 4);
    return j;
}

// A permit line from either list. The fields after count come from the first row read and are used
// only when count is 1.
struct ListLine {
    int count = 0; // rows found for the list code
    int id = 0;
    QString gtip, birim, maddeAdi;
    Money miktar, deger;
    bool kapali = false;
};

// The default pair is what a look-up yields for a code or list line that has no sums.
struct Sums {
    Money quantity, value;
};

} // namespace

QString regimeRefusal(const QString &cpcCode)
{
    if (cpcCode == u"5100" || cpcCode == u"5171")
        return {};
    return QStringLiteral("HATA: Bu işlem sadece 5100 yada 5171 ön beyannamelerde yapılabilmektedir!");
}

QString plainCode(const QString &iprLine)
{
    return NoktalariSil(iprLine);
}

// Dots are removed before formatting, so a code entered with or without them gives the same text.
// compute uses that text both to query the lists and to find the answer in its hashes.
QString listCode(const QString &iprLine)
{
    return SatirKoduFormatla(plainCode(iprLine));
}

bool exportList(const QString &plain)
{
    // A dotless code such as "AB1" or "AB3" plus further characters is an export code, every other
    // one an import code. With fewer than three characters the null QChar makes it import, and
    // at(2) is not called outside the string.
    const QChar third = plain.size() > 2 ? plain.at(2) : QChar();
    return third == u'1' || third == u'3';
}

void balance(Row &r)
{
    // With 1000 permitted, 600 declared before, 300 on this line, a minus correction of 50 and a
    // plus correction of 20, the rest is 1000 - (600 + 300) - 50 + 20 = 70.
    r.BBSKalacakMiktar = r.IslemYapilacakToplamMiktar - (r.OncedenIslenenMiktar + r.YeniIslenenMiktar) - r.EksiFark + r.ArtiFark;
    r.BBSKalacakKiymet = r.GenelToplamKiymet - (r.OncedenIslenenKiymet + r.YeniIslenenKiymet) - r.EksiKiymetFark
                         + r.ArtiKiymetFark;
    // Quantity alone decides: a rest of exactly 0 passes, and a negative rest in value gives no
    // finding.
    if (r.BBSKalacakMiktar < Money())
        r.Aciklama = QStringLiteral("YETERSİZ DİİB BAKİYESİ");
}

// Works in passes: lines, job-order lines, tariff codes, permit lines, corrections and declared
// sums are read one after another, and the last loop joins them to the rows. A line without a
// job-order line or permit line code gets no row, so the result can be shorter than the
// pre-declaration or empty.
QList<Row> compute(Database &db, int preDeclarationId, const QString &preDeclarationType)
{
    using recordio::notDeleted;
    struct Line {
        int id = 0;
        int jobOrderLineId = 0;
        Money quantity, amount;
        QString itemNo, hsCode, invoiceNo;
        int lineNo = 0;
        bool invoiceFound = false;
        QDateTime invoiceDate;
    };
    QList<Line> lines;
    Database::ColumnTexts lineTexts;
    // A line whose invoice line is absent or deleted drops out through the inner join. The
    // invoice's own condition stands in the ON of a LEFT JOIN, so a deleted invoice counts as a
    // missing one and the line stays.
    db.forEachRaw(QStringLiteral("SELECT PDL.PreDeclarationLineID, PDL.jobOrderLineID, PDL.quantity, PDL.amount, IL.itemNo, "
                              "IL.hsCode, IL.line_No, I.InvoiceID, I.InvoiceNo, I.InvoiceDate "
                              "FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                              "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID AND %1 "
                              "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID AND %2 "
                              "WHERE PDL.PreDeclarationID = ? "
                              "ORDER BY PDL.KalemSiraNo, PDL.LineFOCFlag, PDL.PreDeclarationLineID")
                   .arg(notDeleted(QStringLiteral("IL")), notDeleted(QStringLiteral("I"))),
               {preDeclarationId}, [&](const RawRow &r) {
                   Line l;
                   l.id = int(r.integer(0));
                   l.jobOrderLineId = int(r.integer(1));
                   l.quantity = Money::fromVariant(r.value(2));
                   l.amount = Money::fromVariant(r.value(3));
                   l.itemNo = lineTexts(r, 4);
                   l.hsCode = lineTexts(r, 5);
                   l.lineNo = int(r.integer(6));
                   // InvoiceID is null when the LEFT JOIN found no undeleted invoice.
                   l.invoiceFound = !r.isNull(7);
                   l.invoiceNo = lineTexts(r, 8);
                   l.invoiceDate = Database::parseDateTime(r.value(9));
                   lines << l;
               });
    if (lines.isEmpty())
        return {};

    // The job-order lines: by the line's id, or, without one, the newest job
    // order's line of the invoice's GUID and line number.
    QHash<int, JobOrderLine> byId;
    QHash<int, JobOrderLine> byInvoice; // by pre-declaration line
    bool anyWithoutId = false;
    // One line without a job-order line id but with an invoice is enough to make the second
    // look-up worthwhile; otherwise that statement is saved.
    for (const Line &l : lines)
        anyWithoutId = anyWithoutId || (l.jobOrderLineId <= 0 && l.invoiceFound);
    Database::ColumnTexts jolTexts;
    // The subselect takes the ids straight from the pre-declaration's lines, so one bound value
    // serves any number of lines and no chunks are needed.
    db.forEachRaw(QStringLiteral("SELECT JL.JobOrderLineID, JL.IPRLine, JL.IPRCertificate, JL.cpcCode, J.HVTJobOrderID "
                              "FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                              "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON J.JobOrderID = JL.JobOrderID "
                              "WHERE JL.JobOrderLineID IN (SELECT jobOrderLineID FROM VLQ_PreDeclarationLine WITH(NOLOCK) "
                              "WHERE PreDeclarationID = ?)"),
               {preDeclarationId}, [&](const RawRow &r) { byId.insert(int(r.integer(0)), jobOrderLineOf(r, 0, jolTexts)); });
    if (anyWithoutId) {
        db.forEachRaw(QStringLiteral("SELECT PDL.PreDeclarationLineID, JL.JobOrderLineID, JL.IPRLine, JL.IPRCertificate, "
                                  "JL.cpcCode, J.HVTJobOrderID FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                                  "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                                  "JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                                  "JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON JL.invGUID = I.invGUID AND JL.line_No = IL.line_No "
                                  "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON JL.JobOrderID = J.JobOrderID "
                                  "WHERE PDL.PreDeclarationID = ? AND (PDL.jobOrderLineID IS NULL OR PDL.jobOrderLineID <= 0) "
                                  "AND %1 AND %2 ORDER BY PDL.PreDeclarationLineID, J.JobOrderDate DESC")
                       .arg(notDeleted(QStringLiteral("JL")), notDeleted(QStringLiteral("J"))),
                   {preDeclarationId}, [&](const RawRow &r) {
                       const int line = int(r.integer(0));
                       // Within a pre-declaration line the rows arrive by descending job-order
                       // date, so keeping the first and passing over the rest picks the newest.
                       // SQL Server sorts null dates last here. The rule depends on the ORDER BY
                       // of the statement.
                       if (!byInvoice.contains(line))
                           byInvoice.insert(line, jobOrderLineOf(r, 1, jolTexts));
                   });
    }

    // Tariff codes of the parts: the basket for "T5" parts, else the master
    // data by part number, then by customer material.
    QHash<QString, QString> basket, master, customer;
    // Shared by the three tariff look-ups below; each has to bind the pre-declaration's id for the
    // mark in it.
    const QString partsOf = QStringLiteral("(SELECT IL.itemNo FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                                           "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                                           "WHERE PDL.PreDeclarationID = ?)");
    Database::ColumnTexts partTexts;
    // Makes a row callback that keeps the first tariff code delivered for a part and ignores later
    // ones. It holds the hash and partTexts by reference, so both must outlive the forEachRaw call
    // it is passed to.
    auto firstOf = [&partTexts](QHash<QString, QString> &into) {
        return [&into, &partTexts](const RawRow &r) {
            const QString key = partTexts(r, 0);
            if (!into.contains(key))
                into.insert(key, partTexts(r, 1));
        };
    };
    db.forEachRaw(QStringLiteral("SELECT PARCAKODU, GTIP FROM VLQ_Sepet WITH(NOLOCK) WHERE PARCAKODU IN ") + partsOf,
               {preDeclarationId}, firstOf(basket));
    db.forEachRaw(QStringLiteral("SELECT PARCAKODU, GTIP FROM VLQ_MasterData WITH(NOLOCK) WHERE PARCAKODU IN ") + partsOf,
               {preDeclarationId}, firstOf(master));
    db.forEachRaw(QStringLiteral("SELECT KUNDENMATERIAL, GTIP FROM VLQ_MasterData WITH(NOLOCK) WHERE KUNDENMATERIAL IN ")
                   + partsOf,
               {preDeclarationId}, firstOf(customer));

    // The rows, and the permit line codes to look up.
    QList<Row> rows;
    // Sets, so a permit code shared by many lines is looked up once. The first two hold list
    // codes, plainCodes the dotless ones for the declared sums.
    QSet<QString> exportCodes, importCodes, plainCodes;
    for (const Line &l : lines) {
        // The id decides alone when there is one: if byId does not know it, the invoice is not
        // tried instead. value then returns a default with found false, and the line gets no row.
        JobOrderLine j = l.jobOrderLineId > 0 ? byId.value(l.jobOrderLineId) : byInvoice.value(l.id);
        if (!j.found || j.iprLine.isEmpty())
            continue;
        Row r;
        r.IsEmriNo = j.hvtJobOrderId;
        r.IsEmriSatirNo = j.id;
        r.RejimKodu = j.cpcCode;
        r.ParcaKodu = l.itemNo;
        r.FaturaNo = l.invoiceNo;
        // 30 December 1899 is day zero of OLE dates, so a date on or before it counts as none.
        // FaturaTarihi stays invalid and workRows writes null for it.
        if (l.invoiceDate.isValid() && l.invoiceDate.date() > QDate(1899, 12, 30))
            r.FaturaTarihi = l.invoiceDate;
        r.FaturaSira = l.lineNo;
        r.DIIBBelgeNo = j.iprCertificate;
        r.SatirKodu = j.iprLine;
        const QString part = l.itemNo.trimmed();
        if (part.isEmpty()) {
            // Without a part number the invoice line's own code is used. It may still contain
            // dots, which the comparison in the last loop removes.
            r.GTIP = l.hsCode;
        } else {
            // One table is chosen and there is no falling back afterwards: a "T5" part that the
            // basket lacks stays without a tariff code even if the master data has it, and is
            // later compared as an empty code.
            const QHash<QString, QString> &from =
                l.itemNo.startsWith(u"T5") ? basket : (master.contains(l.itemNo) ? master : customer);
            if (from.contains(l.itemNo))
                r.GTIP = NoktalariSil(from.value(l.itemNo));
        }
        r.YeniIslenenMiktar = l.quantity;
        r.YeniIslenenKiymet = l.amount;
        // The same exportList test on the same plain code picks the hash in the last loop. If the
        // two places differed, a permit line that was read would not be found again.
        const QString plain = plainCode(j.iprLine);
        (exportList(plain) ? exportCodes : importCodes).insert(listCode(j.iprLine));
        plainCodes.insert(plain);
        rows << r;
    }

    // The permit lines of both lists with their permits.
    QHash<QString, ListLine> exportLines, importLines;
    // Fills one hash from one permit list, keyed by SATIRKODU as the server returns it. table
    // becomes both the table name and, with "ID" appended, the id column: IHRACATLISTESI gives
    // IHRACATLISTESIID. It is SQL text, so only fixed names belong there.
    auto readList = [&](const QString &table, const QSet<QString> &codes, QHash<QString, ListLine> &into) {
        if (codes.isEmpty())
            return;
        Database::ColumnTexts listTexts;
        // As in declaredSql, %2 turns into a new %1 that eachChunk fills with the marks.
        eachChunk(db,
                  QStringLiteral("SELECT I.SATIRKODU, I.%1ID, I.GTIP, I.BIRIM, I.MIKTAR, I.DEGER, I.MADDEADI, DI.KAPATILDI "
                                 "FROM %1 AS I WITH(NOLOCK) "
                                 "LEFT JOIN DAHILDEISLEME AS DI WITH(NOLOCK) ON DI.DAHILDEISLEMEID = I.DAHILDEISLEMEID "
                                 "WHERE I.SATIRKODU IN (%2)")
                      .arg(table, QStringLiteral("%1")),
                  QStringList(codes.cbegin(), codes.cend()), [&](const RawRow &r) {
                      ListLine &l = into[listTexts(r, 0)];
                      // Only the first row fills the entry; further ones just raise the count. A
                      // code found on two permits ends with count 2, which the last loop reports
                      // as ambiguous.
                      if (++l.count > 1)
                          return;
                      l.id = int(r.integer(1));
                      l.gtip = listTexts(r, 2);
                      l.birim = listTexts(r, 3);
                      l.miktar = Money::fromVariant(r.value(4));
                      l.deger = Money::fromVariant(r.value(5));
                      l.maddeAdi = listTexts(r, 6);
                      // KAPATILDI is null when the LEFT JOIN finds no permit, and flag reads that
                      // as not closed.
                      l.kapali = flag(r.value(7));
                  });
    };
    readList(QStringLiteral("IHRACATLISTESI"), exportCodes, exportLines);
    readList(QStringLiteral("ITHALATLISTESI"), importCodes, importLines);

    // Corrections of the list lines found once: minus (EKSIARTI 1) and plus (2).
    QHash<QPair<int, int>, std::pair<Sums, Sums>> corrections; // (list type, list line) -> (minus, plus)
    // Sums the corrections for one list, 1 being the export list and 2 the import list. The list
    // type is part of the key because the ids come from two separate tables and may coincide.
    auto readCorrections = [&](int listType, const QHash<QString, ListLine> &found) {
        QSet<int> ids;
        // Ambiguous codes are left out, as the last loop turns their rows away before it looks at
        // corrections.
        for (const ListLine &l : found)
            if (l.count == 1)
                ids.insert(l.id);
        if (ids.isEmpty())
            return;
        QList<int> list(ids.cbegin(), ids.cend());
        for (qsizetype from = 0; from < list.size(); from += Chunk) {
            QStringList part;
            for (int id : list.mid(from, Chunk))
                part << QString::number(id);
            // The ids are integers and stand in the text as numbers, so nothing is bound and Chunk
            // merely limits the length of the IN list.
            db.forEach(QStringLiteral("SELECT LISTEID, EKSIARTI, SUM(FARKMIKTAR), SUM(FARKGUMRUKKIYMETMIKTAR) "
                                      "FROM LISTEFARK WITH(NOLOCK) WHERE LISTETUR = %1 AND LISTEID IN (%2) "
                                      "GROUP BY LISTEID, EKSIARTI")
                           .arg(listType)
                           .arg(part.join(u',')),
                       {}, [&](const QVariantList &r) {
                           // The minus and the plus row of a list line land in the two halves of
                           // one slot. GROUP BY delivers each kind once per line, so assigning is
                           // enough and nothing has to be added up; other kinds are ignored.
                           auto &slot = corrections[{listType, r.at(0).toInt()}];
                           const int kind = r.at(1).toInt();
                           Sums *s = kind == 1 ? &slot.first : kind == 2 ? &slot.second : nullptr;
                           if (s) {
                               s->quantity = Money::fromVariant(r.at(2));
                               s->value = Money::fromVariant(r.at(3));
                           }
                       });
        }
    };
    readCorrections(1, exportLines);
    readCorrections(2, importLines);

    // Quantities and values already declared against each plain code.
    QHash<QString, Sums> declared;
    // A permit line code made only of dots passes the emptiness test above but has an empty plain
    // code. Removing it keeps items with an empty SATIRKODU from being summed for it; the last
    // loop has the matching test.
    plainCodes.remove(QString());
    if (!plainCodes.isEmpty())
        eachChunk(db, declaredSql(preDeclarationType), QStringList(plainCodes.cbegin(), plainCodes.cend()),
                  [&](const RawRow &r) {
                      // KALEMLER is searched by the dotless code, so the returned SATIRKODU serves
                      // directly as the key for plainCode.
                      Sums &s = declared[r.text(0)];
                      s.quantity = Money::fromVariant(r.value(1));
                      s.value = Money::fromVariant(r.value(2));
                  });

    // Later findings overwrite earlier ones, so the order of the steps is their priority. A row
    // with no permit line or several leaves early with its own text; listed stays false and its
    // balances are not computed.
    for (Row &r : rows) {
        const QString plain = plainCode(r.SatirKodu);
        const bool exp = exportList(plain);
        // value returns an entry with count 0 for an unknown code and adds nothing to the hash.
        const ListLine l = (exp ? exportLines : importLines).value(listCode(r.SatirKodu));
        if (l.count == 0) {
            r.Aciklama = QStringLiteral("DİİB BELGESİ YADA SATIRKODU YOK!");
            continue;
        }
        if (l.count > 1) {
            r.Aciklama = QStringLiteral("HATA:Bu satır koduna ait birden fazla DIIB yada satır kodu var!");
            continue;
        }
        r.listed = true;
        // Both codes are compared without dots, so "1234.56" and "123456" are no mismatch.
        const QString listGtip = NoktalariSil(GtipFormatla(NoktalariSil(l.gtip)));
        const QString ownGtip = NoktalariSil(r.GTIP);
        r.GTIPUyumlu = ownGtip == listGtip;
        if (!r.GTIPUyumlu)
            r.Aciklama = QStringLiteral("GTİP UYUMSUZ -> (MD/Fatura) GTİP: ") + ownGtip + QStringLiteral(" DİİB GTİP: ")
                         + listGtip;
        r.MaddeAdi = l.maddeAdi;
        r.BelgeKapali = l.kapali;
        if (l.kapali)
            r.Aciklama = QStringLiteral("DİİB BELGESİ KAPATILMIŞ. KULLANILAMAZ!");
        r.Birim = l.birim;
        r.IslemYapilacakToplamMiktar = l.miktar;
        r.GenelToplamKiymet = l.deger;
        // The 1 and 2 must be the list types that readCorrections was called with. A line without
        // corrections gets default sums, which leave the balance as it is.
        const auto c = corrections.value({exp ? 1 : 2, l.id});
        r.EksiFark = c.first.quantity;
        r.EksiKiymetFark = c.first.value;
        r.ArtiFark = c.second.quantity;
        r.ArtiKiymetFark = c.second.value;
        const Sums d = plain.isEmpty() ? Sums() : declared.value(plain);
        r.OncedenIslenenMiktar = d.quantity;
        r.OncedenIslenenKiymet = d.value;
        // Comes last because it needs all the amounts set above and because its finding outranks
        // the tariff and closed-permit texts.
        balance(r);
    }
    return rows;
}

// insertRows gets these names and the values of workRows as parallel lists, so a column added,
// removed or moved here needs the same change there.
const QStringList &workColumns()
{
    static const QStringList c = {"IsEmriNo", "IsEmriSatirNo", "RejimKodu", "ParcaKodu", "GTIP", "FaturaNo", "FaturaTarihi",
                                  "FaturaSira", "DIIBBelgeNo", "SatirKodu", "MaddeAdi", "Birim", "BelgeKapali", "GTIPUyumlu",
                                  "IslemYapilacakToplamMiktar", "OncedenIslenenMiktar", "YeniIslenenMiktar", "EksiFark",
                                  "ArtiFark", "BBSKalacakMiktar", "GenelToplamKiymet", "OncedenIslenenKiymet",
                                  "YeniIslenenKiymet", "EksiKiymetFark", "ArtiKiymetFark", "BBSKalacakKiymet", "Aciklama",
                                  "KullaniciID"};
    return c;
}

QList<QVariantList> workRows(Database &db, const QList<Row> &rows, int userId)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    // A row without its permit line keeps the amounts empty.
    auto amount = [](Money m, bool listed) { return listed ? QVariant(m.toDouble()) : QVariant(); };
    for (const Row &r : rows) {
        // An unlisted row also writes null for the line's own new quantity and value, although
        // compute has set them. The flags keep their defaults, so GTIPUyumlu is true there without
        // any comparison having taken place.
        values.append({r.IsEmriNo, r.IsEmriSatirNo, r.RejimKodu, r.ParcaKodu, r.GTIP, r.FaturaNo,
                       r.FaturaTarihi.isValid() ? db.bindValue(r.FaturaTarihi) : QVariant(), r.FaturaSira, r.DIIBBelgeNo,
                       r.SatirKodu, r.listed ? QVariant(r.MaddeAdi) : QVariant(), r.listed ? QVariant(r.Birim) : QVariant(),
                       r.BelgeKapali, r.GTIPUyumlu, amount(r.IslemYapilacakToplamMiktar, r.listed),
                       amount(r.OncedenIslenenMiktar, r.listed), amount(r.YeniIslenenMiktar, r.listed),
                       amount(r.EksiFark, r.listed), amount(r.ArtiFark, r.listed), amount(r.BBSKalacakMiktar, r.listed),
                       amount(r.GenelToplamKiymet, r.listed), amount(r.OncedenIslenenKiymet, r.listed),
                       amount(r.YeniIslenenKiymet, r.listed), amount(r.EksiKiymetFark, r.listed),
                       amount(r.ArtiKiymetFark, r.listed), amount(r.BBSKalacakKiymet, r.listed), r.Aciklama, userId});
    }
    return values;
}

int fill(Database &db, int preDeclarationId, const QString &preDeclarationType, int userId)
{
    // Reading and converting happen before the transaction begins, so a failure there leaves the
    // user's old rows alone and the transaction spans just the delete and the insert.
    const QList<Row> rows = compute(db, preDeclarationId, preDeclarationType);
    const QList<QVariantList> values = workRows(db, rows, userId);
    TransactionGuard tx(db);
    clear(db, userId);
    db.insertRows(QStringLiteral("VLQ_DIIBBakiyeRapor"), workColumns(), values);
    tx.commit();
    return int(rows.size());
}

void clear(Database &db, int userId)
{
    db.execute(QStringLiteral("DELETE FROM VLQ_DIIBBakiyeRapor WHERE KullaniciID = %1").arg(userId));
}

// Single-code counterpart of declaredSql with two optional conditions. The exclusion of 'AN' files
// and the choice of value column appear in both, so a change to one belongs in the other if the
// figures are to agree.
Money oncedenCekilenToplam(Database &db, const QString &satirKodu, bool registered, int exceptItemId,
                           const QString &preDeclarationType, Money &value)
{
    // Reset before the early return, so the caller never keeps an old value for an empty code.
    value = Money();
    const QString plain = plainCode(satirKodu);
    if (plain.isEmpty())
        return Money();
    QString sql = QStringLiteral("SELECT SUM(K.MIKTARISTATISTIKI), SUM(%1) FROM KALEMLER AS K WITH(NOLOCK) "
                                 "LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID "
                                 "WHERE K.SATIRKODU = ? AND ISNULL(D.BEYANTURU, '') <> 'AN'")
                      .arg(valueColumn(preDeclarationType));
    // An item whose file is missing passes the 'AN' condition but not this one, as its
    // registration number is null.
    if (registered)
        sql += QStringLiteral(" AND ISNULL(D.TESCILNO, '') <> ''");
    if (exceptItemId > 0)
        sql += QStringLiteral(" AND K.KALEMID <> %1").arg(exceptItemId);
    Money quantity;
    // A SUM without GROUP BY returns one row even when nothing matches, with null sums, so the
    // callback runs once.
    db.forEach(sql, {plain}, [&](const QVariantList &r) {
        quantity = Money::fromVariant(r.at(0));
        value = Money::fromVariant(r.at(1));
    });
    return quantity;
}

// Works on whatever records are current in the data module. Both refusals come before any work row
// is touched, and a DbError from the later steps ends in a message instead of reaching the caller.
void run(QWidget *owner)
{
    Dataset &header = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    Dataset &lines = DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine"));
    const QString refusal = regimeRefusal(header.text(QStringLiteral("cpcCode")));
    if (!refusal.isEmpty()) {
        Ports::dialogs().error(refusal);
        return;
    }
    if (!lines.isOpen() || lines.isEmpty()) {
        Ports::dialogs().error(NoLines);
        return;
    }
    Dataset &work = DM1->query(QStringLiteral("AQVLQ_DIIBBakiyeRapor"));
    const int userId = DM1->KullaniciId;
    try {
        {
            // The inner braces end the wait cursor before the report opens.
            WaitCursor wait;
            lines.first();
            fill(DM1->TovanDB, header.integer(QStringLiteral("PreDeclarationID")),
                 header.text(QStringLiteral("PreDeclarationType")), userId);
            // Closed and reopened with the user's id so that the dataset reads the rows fill has
            // just committed.
            work.close();
            work.setParam(QStringLiteral("KullaniciID"), userId);
            work.open();
        }
        // The rows are deleted straight afterwards, so this relies on the report being done with
        // them when open returns.
        WindowRegistry::open(Report, owner);
        work.close();
        clear(DM1->TovanDB, userId);
    } catch (const DbError &e) {
        // Rows that were already committed may remain after an error; the user's next fill deletes
        // them first.
        work.close();
        Ports::dialogs().error(e.text());
    }
    // Also reached after a DbError, so the list ends on its first line either way.
    if (lines.isOpen())
        lines.first();
}

} // namespace DiibCheck
