#include "predeclarations/itemnumbering.h"

#include "core/calc/batch.h"
#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"

#include <QHashFunctions>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace {

// Puts list into a new order without a second list of its size: from[to] is
// the place the element that goes to `to` comes from. The places are a
// permutation of the list's, walked cycle by cycle, each element moved once.
template<typename T>
void moveToOrder(QList<T> &list, const std::vector<qsizetype> &from)
{
    std::vector<char> placed(from.size(), 0);
    for (qsizetype start = 0; start < qsizetype(from.size()); ++start) {
        if (placed[size_t(start)] || from[size_t(start)] == start)
            continue;
        T first = std::move(list[start]);
        qsizetype to = start;
        for (qsizetype next = from[size_t(to)]; next != start; next = from[size_t(to)]) {
            list[to] = std::move(list[next]);
            placed[size_t(to)] = 1;
            to = next;
        }
        list[to] = std::move(first);
        placed[size_t(to)] = 1;
    }
}

} // namespace

namespace ItemNumbering {

const QString MsgQuestion =
    QStringLiteral("Ön beyanname kalemlerinin Tovan Beyanname kalem sıra numaralarını belirlemek istiyor musunuz?");
const QString MsgDone = QStringLiteral("İşlem tamamlandı.");
const QString MsgFailed = QStringLiteral("HATA: İşlem sırasında hata oluştu! Tekrar deneyiniz.");
const QString TypeImport = QStringLiteral("İTHALAT (IM)");
const QString TypeExport = QStringLiteral("IHRACAT (EX)");

namespace {
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}
} // namespace

QString regimeOf(const NumberingSource &s, const QString &headerCpc, bool preCheck)
{
    bool found = s.jobOrderLineFound;
    QString cpc = s.jolCpc;
    if (preCheck && s.jobOrderLineId > 0) {
        found = s.ownJobOrderLineFound;
        cpc = s.ownJobOrderLineCpc;
    }
    if (found && !blank(cpc))
        return cpc;
    if (!blank(headerCpc))
        return headerCpc;
    return {};
}

QString preCheckMessage(const QList<NumberingSource> &lines, const QString &headerCpc)
{
    bool hs = false, unit = false, stat = false, coo = false, regime = false;
    for (const NumberingSource &s : lines) {
        hs = hs || blank(s.hsCode);
        unit = unit || blank(s.unit);
        stat = stat || blank(s.statisticalUom);
        coo = coo || blank(s.coo);
        regime = regime || regimeOf(s, headerCpc, true).isEmpty();
    }
    if (!(hs || unit || stat || coo || regime))
        return {};
    QString fields;
    if (hs)
        fields += QStringLiteral("GTİP,");
    if (unit)
        fields += QStringLiteral("BİRİM (unit),");
    if (stat)
        fields += QStringLiteral("İSTATİSTİKİ BİRİM (statisticalUOM),");
    if (coo)
        fields += QStringLiteral("MENŞEİ ÜLKE,");
    if (regime)
        fields += QStringLiteral("REJİM KODU");
    return QStringLiteral("HATA: ") + fields
        + QStringLiteral(" alan(lar)ı girilmemiş kalemler var! Kalem sıra numaraları belirlenemez.");
}

QString iprLineOf(const NumberingSource &s, const QString &type, const QString &headerCpc)
{
    QString ipr;
    if (type != TypeExport && !headerCpc.startsWith(QLatin1String("71"))) {
        if (s.invoiceLineFound && s.jobOrderLineFound && !s.jolIprLine.isEmpty())
            ipr = s.jolIprLine;
    } else if (type == TypeExport) {
        if (s.invoiceLineFound && !s.iprLine.isEmpty())
            ipr = s.iprLine;
    }
    if (s.invoiceLineFound && s.jobOrderLineFound && (s.jolCpc == u"4051" || s.jolCpc == u"3151")
        && s.regimeSpecificFound) {
        const QString tag = EtiketDegerOku(s.regimeSpecificAddInfo, QStringLiteral("IPRLINE"));
        if (!tag.isEmpty())
            ipr = tag;
    }
    return ipr;
}

QString exportListKey(const QString &iprLine)
{
    return SatirKoduFormatla(NoktalariSil(iprLine));
}

PDLineType buildLine(const NumberingSource &s, const QString &type, const QString &headerCpc,
                     const QHash<QString, QString> &exportListNames)
{
    PDLineType l;
    l.ID = s.id;
    l.hsCode = NoktalariSil2(s.hsCode);
    l.unit_ = s.unit;
    l.statisticalUOM = s.statisticalUom;
    l.coo = s.coo;
    l.lineFOCFlag = s.invoiceLineFound && s.lineFOCFlag;

    if (type == TypeImport && s.invoiceFound && s.invoiceType == u"IM")
        l.tradeCountry = s.tradeCountry;
    else if (type == TypeExport && s.invoiceFound && s.invoiceType == u"EX")
        l.tradeCountry = s.buyerCountry;

    const NumberingMasterData &md = s.masterData;
    if (type != TypeExport) {
        if (s.ihrBeyanFound) {
            l.ihrbeyantipi = s.ihrBeyanRowTipi;
            l.ihrbeyantarihi = s.ihrBeyanRowTarihi;
        }
        if (l.ihrbeyantipi.isEmpty() && !l.ihrbeyantarihi.isValid() && s.invoiceFound) {
            l.ihrbeyantipi = s.ihrBeyanTipi;
            l.ihrbeyantarihi = s.ihrBeyanTarihi;
        }
        if (l.ihrbeyantipi.isEmpty() && !l.ihrbeyantarihi.isValid() && md.found) {
            l.ihrbeyantipi = md.BEYANTIPI;
            l.ihrbeyantarihi = md.BEYANTARIHI;
        }
    }

    if (s.invoiceFound) {
        l.paymentType = s.paymentType.trimmed();
        l.paymentGroupNumber = s.paymentGroupNumber.trimmed();
    }
    l.gozetimGrubu = md.found ? md.GOZETIMGRUBU.trimmed() : QString();
    l.cpcCode = regimeOf(s, headerCpc, false);
    l.IPRLine = iprLineOf(s, type, headerCpc);

    if (type == TypeExport && !l.IPRLine.isEmpty()) {
        l.TicariTanim = exportListNames.value(exportListKey(l.IPRLine));
    } else if (md.found) {
        if (!blank(l.IPRLine) && l.cpcCode != u"4051") {
            const QString ipr = NoktalariSil2(l.IPRLine);
            if (ipr == NoktalariSil2(md.SATIRKODU))
                l.TicariTanim = md.DIIBISMI.trimmed();
            if (ipr == NoktalariSil2(md.SATIRKODU2))
                l.TicariTanim = md.DIIBISMI2.trimmed();
        } else {
            l.TicariTanim = md.TICARITANIMI.trimmed();
        }
    }

    if (s.jobOrderLineFound)
        l.surveillanceCertNo = s.jolSurveillanceCertNo.trimmed();
    if (!l.IPRLine.isEmpty())
        l.surveillanceCertNo.clear();

    if (s.invoiceLineFound && s.invoiceFound)
        l.ATRDurumu = (s.atrDurumu == 0 || s.atrDurumu == 1) ? 0 : s.atrDurumu;
    l.Birlestirilmesin = s.noMerge;
    l.orderType = s.orderTypeField.isEmpty() ? (s.invoiceLineFound ? s.orderType : QString()) : s.orderTypeField;
    return l;
}

void sortLines(PDLinesType &lines)
{
    // a goes before b: higher regime code, then lower tariff code, then the
    // do-not-merge line; a stable sort keeps equal lines in their order. The
    // places are sorted and each line moved once, in place: the lines take
    // no second list of their size.
    std::vector<qsizetype> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&lines](qsizetype x, qsizetype y) {
        const PDLineType &a = lines[x];
        const PDLineType &b = lines[y];
        const int cpc = QString::compare(a.cpcCode, b.cpcCode, Qt::CaseSensitive);
        if (cpc != 0)
            return cpc > 0;
        const int hs = QString::compare(a.hsCode, b.hsCode, Qt::CaseSensitive);
        if (hs != 0)
            return hs < 0;
        return a.Birlestirilmesin && !b.Birlestirilmesin;
    });
    moveToOrder(lines, order);
}

namespace {
// The 17 keys of an item, as one comparable value.
auto itemKey(const PDLineType &l)
{
    return std::make_tuple(l.surveillanceCertNo.trimmed(), l.IPRLine.trimmed(), l.hsCode, l.lineFOCFlag, l.unit_, l.coo,
                           l.ihrbeyantipi, l.ihrbeyantarihi.isValid() ? l.ihrbeyantarihi.toMSecsSinceEpoch() : qint64(0),
                           l.statisticalUOM, l.cpcCode, l.paymentType, l.paymentGroupNumber, l.gozetimGrubu,
                           l.tradeCountry, l.orderType, l.TicariTanim, l.ATRDurumu);
}
using ItemKey = decltype(itemKey(PDLineType{}));
struct ItemKeyHash {
    size_t operator()(const ItemKey &k) const
    {
        return std::apply([](const auto &...field) { return size_t(qHashMulti(0, field...)); }, k);
    }
};
} // namespace

bool sameItem(const PDLineType &a, const PDLineType &b)
{
    return itemKey(a) == itemKey(b);
}

void numberLines(PDLinesType &lines, bool noMerge)
{
    int counter = 0;
    for (PDLineType &l : lines)
        l.Setted = false;
    if (noMerge) {
        for (PDLineType &l : lines) {
            l.KalemSiraNo = ++counter;
            l.Setted = true;
        }
        return;
    }
    // Equality of the keys is an equivalence, so the first line of each
    // group in the sorted order gives the group its number; the lines it
    // would reach by scanning the whole array are exactly the unnumbered
    // mergeable lines with its keys.
    std::unordered_map<ItemKey, int, ItemKeyHash> numbers;
    numbers.reserve(size_t(lines.size()));
    for (PDLineType &l : lines) {
        if (l.Setted)
            continue;
        if (l.Birlestirilmesin) {
            l.KalemSiraNo = ++counter;
            l.Setted = true;
            continue;
        }
        auto [it, isNew] = numbers.try_emplace(itemKey(l), 0);
        if (isNew)
            it->second = ++counter;
        l.KalemSiraNo = it->second;
        l.Setted = true;
    }
}

} // namespace ItemNumbering

// ------------------------------------------------------------------ reading

namespace ItemNumberingReader {

namespace {
using calc::num;
using calc::txt;

const QString NotDeletedI = QStringLiteral("((I.deleted <> 1) or (I.deleted is null))");

bool flag1(const QVariant &v)
{
    return !v.isNull() && v.toString() == u"1";
}

// One row of a set-based read, its columns taken by their place in the
// statement's select list. The lines repeat a few texts in most columns
// (their invoice's, unit, origin, part): each column's texts are kept once
// for the statement and shared by the lines that carry them.
class Row {
public:
    Row(const Database::RawRow &row, Database::ColumnTexts &texts) : m_row(row), m_texts(texts) {}
    QVariant value(int column) const { return m_row.value(column); }
    bool isNull(int column) const { return m_row.isNull(column); }
    QString txt(int column) const { return m_texts(m_row, column); }
    int num(int column) const { return int(m_row.integer(column)); }

private:
    const Database::RawRow &m_row;
    Database::ColumnTexts &m_texts;
};

// Runs one statement and hands each row over as it is read, none kept.
void each(Database &db, const QString &sql, const Binds &binds, const std::function<void(const Row &)> &fn)
{
    Database::ColumnTexts texts;
    db.forEachRaw(sql, binds, [&](const Database::RawRow &row) { fn(Row(row, texts)); });
}

// A look-up by keys in the statements calc::eachByKey runs (see there),
// each row handed over as it is read.
void eachKeyRow(Database &db, const QList<calc::KeyChunk> &chunks, const std::function<void(const Row &)> &fn)
{
    for (const calc::KeyChunk &c : chunks)
        each(db, c.sql, Binds(c.binds), fn);
}

} // namespace

Sources read(Database &db, int preDeclarationId, const QString &type, int expectedLines)
{
    Sources out;
    QList<NumberingSource> &lines = out.lines;
    lines.reserve(std::max(0, expectedLines));
    out.at.reserve(std::max(0, expectedLines));
    const QString pd = QString::number(preDeclarationId);

    // The lines with their invoice lines, invoices and named job-order lines;
    // the tables below are keyed by the line's place in lines.
    struct GuidKey {
        bool given = false;
        QString guid;
        int lineNo = 0;
    };
    QList<GuidKey> guidKeys; // by line: its invoice's GUID and its line number
    guidKeys.reserve(lines.capacity());
    enum {
        LineID, PdlInvoiceLineID, PdlJobOrderLineID, PdlHsCode, PdlUnit, PdlStatUom, PdlCoo, IlID, IlLineNo, IlFoc,
        IlItemNo, IlDelNoteNo, IlIprLine, IlOrderType, InvID, InvType, InvTradeCountry, InvPaymentType, InvPaymentGroup,
        InvIhrTipi, InvIhrTarihi, InvAtr, InvGuid, OwnJolID, OwnJolCpc, IlDeleted, PdlNoMerge
    };
    // The part of each line's invoice line, deleted or not, for the master
    // data's do-not-merge mark.
    QList<QString> partOfLine; // by line
    partOfLine.reserve(lines.capacity());
    each(db,
         QStringLiteral(
             "SELECT PDL.PreDeclarationLineID, PDL.InvoiceLineID, PDL.jobOrderLineID, PDL.hsCode, PDL.unit, "
             "PDL.statisticalUom, PDL.coo, IL.InvoiceLineID, IL.line_No, IL.lineFOCFlag, IL.itemNo, IL.delNoteNo, "
             "IL.IPRLine, IL.orderType, I.InvoiceID, I.InvoiceType, I.pBFtradeCountry, I.paymentType, "
             "I.paymentGroupNumber, I.IHRBEYANTIPI, I.IHRBEYANTARIHI, I.ATRDURUMU, I.invGUID, JLI.JobOrderLineID, JLI.cpcCode, "
             "IL.deleted, PDL.Birlestirilmesin "
             "FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
             "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
             "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID AND %2 "
             "LEFT JOIN VLQ_JobOrderLine AS JLI WITH(NOLOCK) ON JLI.JobOrderLineID = PDL.jobOrderLineID "
             "WHERE PDL.PreDeclarationID = %1")
             .arg(pd, NotDeletedI),
         {}, [&](const Row &q) {
             // Filled where it is kept; a line read twice is filled again.
             const int id = q.num(LineID);
             auto place = out.at.find(id);
             if (place == out.at.end()) {
                 place = out.at.insert(id, lines.size());
                 lines.emplaceBack();
                 guidKeys.emplaceBack();
                 partOfLine.emplaceBack();
             }
             const qsizetype at = *place;
             NumberingSource &s = lines[at];
             s.id = id;
             s.invoiceLineId = q.num(PdlInvoiceLineID);
             s.jobOrderLineId = q.num(PdlJobOrderLineID);
             s.hsCode = q.txt(PdlHsCode);
             s.unit = q.txt(PdlUnit);
             s.statisticalUom = q.txt(PdlStatUom);
             s.coo = q.txt(PdlCoo);
             // The line's own mark; the invoice line counts when it is not deleted.
             s.noMerge = Dataset::isTrue(q.value(PdlNoMerge));
             if (!q.isNull(IlID))
                 partOfLine[at] = q.txt(IlItemNo);
             s.invoiceLineFound = !q.isNull(IlID) && (q.isNull(IlDeleted) || q.num(IlDeleted) != 1);
             if (s.invoiceLineFound) {
                 s.lineNo = q.num(IlLineNo);
                 s.lineFOCFlag = flag1(q.value(IlFoc));
                 s.itemNo = q.txt(IlItemNo);
                 s.delNoteNo = q.txt(IlDelNoteNo);
                 s.iprLine = q.txt(IlIprLine);
                 s.orderType = q.txt(IlOrderType);
                 s.ownJobOrderLineFound = s.jobOrderLineId > 0 && !q.isNull(OwnJolID);
                 s.ownJobOrderLineCpc = q.txt(OwnJolCpc);
             }
             s.invoiceFound = s.invoiceLineFound && !q.isNull(InvID);
             if (s.invoiceFound) {
                 s.invoiceType = q.txt(InvType);
                 s.tradeCountry = q.txt(InvTradeCountry);
                 s.paymentType = q.txt(InvPaymentType);
                 s.paymentGroupNumber = q.txt(InvPaymentGroup);
                 s.ihrBeyanTipi = q.txt(InvIhrTipi);
                 s.ihrBeyanTarihi = Database::parseDateTime(q.value(InvIhrTarihi));
                 s.atrDurumu = q.num(InvAtr);
                 // The job-order line by GUID and line number needs both.
                 if (s.invoiceLineFound && !q.isNull(IlLineNo) && !q.isNull(InvGuid))
                     guidKeys[at] = {true, q.txt(InvGuid), q.num(IlLineNo)};
             }
         });
    if (lines.isEmpty())
        return out;

    // The master data's do-not-merge mark of each line's part: the first
    // row of the part code decides, as in the line query's mark.
    QSet<QString> markedParts;
    {
        QSet<QString> codes;
        for (const QString &p : std::as_const(partOfLine)) {
            if (!p.trimmed().isEmpty())
                codes.insert(p);
        }
        QSet<QString> seen;
        eachKeyRow(db,
                   calc::keyChunks(db.dialect(),
                                   QStringLiteral("SELECT K.KeyText, M.BIRLESTIRILMESIN FROM %1 JOIN VLQ_MASTERDATA AS M "
                                                  "WITH(NOLOCK) ON M.PARCAKODU = K.KeyText"),
                                   codes),
                   [&](const Row &q) {
                       const QString code = q.txt(0);
                       if (seen.contains(code))
                           return;
                       seen.insert(code);
                       if (q.txt(1).toUpper() == u"X")
                           markedParts.insert(code);
                   });
    }
    for (qsizetype at = 0; at < partOfLine.size(); ++at) {
        if (markedParts.contains(partOfLine[at]))
            lines[at].noMerge = true;
    }

    // The job-order line of each invoice line found by GUID and line number:
    // the newest job order's. The job-order lines are read by the invoices'
    // GUIDs, which the database matches by the column's rules, and paired
    // with the lines by the GUID as sent and the line number.
    QSet<QString> guids;
    for (const GuidKey &k : std::as_const(guidKeys)) {
        if (k.given)
            guids.insert(k.guid);
    }
    struct GuidLine {
        int id = 0;
        QString cpc, ipr, surveillance;
    };
    QHash<QPair<QString, int>, GuidLine> byGuid;
    eachKeyRow(db,
               calc::keyChunks(db.dialect(),
                               QStringLiteral("SELECT K.KeyText, JL.line_No AS JolLineNo, JL.JobOrderLineID AS JolID, "
                                              "JL.cpcCode AS JolCpc, JL.IPRLine AS JolIpr, JL.surveillanceCertNo AS "
                                              "JolSurveillance FROM %1 JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON "
                                              "JL.invGUID = K.KeyText LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON "
                                              "J.JobOrderID = JL.JobOrderID WHERE ((JL.deleted <> 1) or (JL.deleted is "
                                              "null)) AND ((J.deleted <> 1) or (J.deleted is null)) "
                                              "ORDER BY J.JobOrderDate DESC, JL.JobOrderLineID"),
                               guids),
               [&](const Row &q) {
                   if (q.isNull(1))
                       return;
                   const QPair<QString, int> key{q.txt(0), q.num(1)};
                   if (byGuid.contains(key))
                       return;
                   byGuid.insert(key, {q.num(2), q.txt(3), q.txt(4), q.txt(5)});
               });
    QSet<int> guidLines;
    for (qsizetype at = 0; at < guidKeys.size(); ++at) {
        const GuidKey &k = guidKeys[at];
        if (!k.given)
            continue;
        const auto found = byGuid.constFind({k.guid, k.lineNo});
        if (found == byGuid.cend())
            continue;
        NumberingSource &s = lines[at];
        s.jobOrderLineFound = true;
        s.guidJobOrderLineId = found->id;
        s.jolCpc = found->cpc;
        s.jolIprLine = found->ipr;
        s.jolSurveillanceCertNo = found->surveillance;
        guidLines.insert(found->id);
    }

    // Their regime-specific rows (the first of each).
    QHash<int, QString> addInfo;
    calc::eachById(QStringLiteral("SELECT JobOrderLineID, addInfo FROM VLQ_jolRegimeSpecific WITH(NOLOCK) "
                                  "WHERE JobOrderLineID IN (%1) ORDER BY jolRegimeSpecificID"),
                   guidLines, [&](const Dataset &q, int r) {
                       const int id = num(q, r, QStringLiteral("JobOrderLineID"));
                       if (!addInfo.contains(id))
                           addInfo.insert(id, txt(q, r, QStringLiteral("addInfo")));
                   });

    // The ORDERTYPE additional field of each invoice line (the first one).
    QHash<int, QString> orderTypes;
    each(db,
         QStringLiteral("SELECT F.InvoiceLineID, F.value FROM VLQ_InvLineAdditionalFields AS F WITH(NOLOCK) "
                        "WHERE F.type = ? AND ((F.deleted <> 1) or (F.deleted is null)) AND F.InvoiceLineID IN "
                        "(SELECT InvoiceLineID FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE PreDeclarationID = %1) "
                        "ORDER BY F.InvAdditionalFieldsID")
             .arg(pd),
         Binds{QStringLiteral("ORDERTYPE")}, [&](const Row &q) {
             const int id = q.num(0);
             if (!orderTypes.contains(id))
                 orderTypes.insert(id, q.txt(1));
         });

    // The buyers' countries of export invoices.
    QHash<int, QString> buyers;
    QHash<int, int> invoiceOfLine;
    if (type == ItemNumbering::TypeExport) {
        each(db,
             QStringLiteral("SELECT P.InvoiceID, P.addrCtry FROM VLQ_Partners AS P WITH(NOLOCK) WHERE P.partnerType = ? "
                            "AND ((P.deleted <> 1) or (P.deleted is null)) AND P.InvoiceID IN (SELECT IL.InvoiceID FROM "
                            "VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON "
                            "IL.InvoiceLineID = PDL.InvoiceLineID WHERE PDL.PreDeclarationID = %1) ORDER BY P.PartnersID")
                 .arg(pd),
             Binds{QStringLiteral("AL")}, [&](const Row &q) {
                 const int id = q.num(0);
                 if (!buyers.contains(id))
                     buyers.insert(id, q.txt(1));
             });
        each(db,
             QStringLiteral("SELECT PDL.PreDeclarationLineID, IL.InvoiceID FROM VLQ_PreDeclarationLine AS PDL "
                            "WITH(NOLOCK) JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                            "WHERE PDL.PreDeclarationID = %1")
                 .arg(pd),
             {}, [&](const Row &q) { invoiceOfLine.insert(q.num(0), q.num(1)); });
    }

    // Master data of the parts, exporter declarations of delivery note and part.
    QSet<QString> parts;
    std::vector<qsizetype> noted; // the lines whose delivery note and part are looked up
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const NumberingSource &s = std::as_const(lines)[at];
        if (!s.invoiceLineFound)
            continue;
        parts.insert(s.itemNo);
        if (type != ItemNumbering::TypeExport)
            noted.push_back(at);
    }
    // Each delivery note and part once, in the order of their texts, one
    // after another: sorted as the lines' places, without a list per pair.
    // A missing delivery note or part is looked up as an empty text, as the
    // loader's "column = ?" takes it (a missing text and an empty one
    // compare as one).
    const QList<NumberingSource> &found = lines;
    const auto notedOrder = [&found](qsizetype a, qsizetype b) {
        const int c = found[a].delNoteNo.compare(found[b].delNoteNo);
        return c != 0 ? c : found[a].itemNo.compare(found[b].itemNo);
    };
    std::sort(noted.begin(), noted.end(), [&](qsizetype a, qsizetype b) { return notedOrder(a, b) < 0; });
    QStringList notes;
    notes.reserve(qsizetype(noted.size()) * 2);
    const auto text = [](const QString &v) { return v.isNull() ? QStringLiteral("") : v; };
    for (size_t i = 0; i < noted.size(); ++i) {
        if (i > 0 && notedOrder(noted[i - 1], noted[i]) == 0)
            continue;
        notes << text(found[noted[i]].delNoteNo) << text(found[noted[i]].itemNo);
    }
    // Each part's master data once, the columns the build reads; the lines take copies of its texts.
    QHash<QString, NumberingMasterData> masterData;
    {
        const QHash<QString, TVLQMasterDataType> read = MasterDataGetirToplu(
            parts, {QStringLiteral("TICARITANIMI"), QStringLiteral("IHRBEYANTIPI"), QStringLiteral("IHRBEYANTARIHI"),
                    QStringLiteral("GOZETIMGRUBU"), QStringLiteral("SATIRKODU"), QStringLiteral("DIIBISMI"),
                    QStringLiteral("SATIRKODU2"), QStringLiteral("DIIBISMI2")});
        masterData.reserve(read.size());
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            const TVLQMasterDataType &md = it.value();
            masterData.insert(it.key(), {md.found, md.BEYANTIPI, md.BEYANTARIHI, md.GOZETIMGRUBU, md.TICARITANIMI,
                                         md.SATIRKODU, md.DIIBISMI, md.SATIRKODU2, md.DIIBISMI2});
        }
    }
    QHash<QPair<QString, QString>, QPair<QString, QDateTime>> ihrBeyan;
    if (!notes.isEmpty()) {
        eachKeyRow(db,
                   calc::sortedKeyChunks(db.dialect(),
                                         QStringLiteral("SELECT K.Key1, K.Key2, B.IHRBEYANTIPI, B.IHRBEYANTARIHI FROM %1 "
                                                        "JOIN VLQ_IhrBeyan AS B WITH(NOLOCK) ON B.IRSALIYENO = K.Key1 AND "
                                                        "B.PARCANO = K.Key2 ORDER BY B.IHRBEYANID"),
                                         notes, 2),
                   [&](const Row &q) {
                       const QPair<QString, QString> key{q.txt(0), q.txt(1)};
                       if (!ihrBeyan.contains(key))
                           ihrBeyan.insert(key, {q.txt(2), Database::parseDateTime(q.value(3))});
                   });
    }

    for (NumberingSource &s : lines) {
        if (s.jobOrderLineFound) {
            const auto a = addInfo.constFind(s.guidJobOrderLineId);
            s.regimeSpecificFound = a != addInfo.cend();
            if (s.regimeSpecificFound)
                s.regimeSpecificAddInfo = *a;
        }
        s.orderTypeField = orderTypes.value(s.invoiceLineId);
        if (type == ItemNumbering::TypeExport && s.invoiceFound)
            s.buyerCountry = buyers.value(invoiceOfLine.value(s.id));
        if (s.invoiceLineFound) {
            const auto md = masterData.constFind(s.itemNo);
            if (md != masterData.cend())
                s.masterData = *md;
            const auto b = ihrBeyan.constFind({s.delNoteNo, s.itemNo});
            s.ihrBeyanFound = b != ihrBeyan.cend();
            if (s.ihrBeyanFound) {
                s.ihrBeyanRowTipi = b->first;
                s.ihrBeyanRowTarihi = b->second;
            }
        }
    }
    return out;
}

QHash<QString, QString> exportListNames(const QSet<QString> &keys)
{
    // The last non-empty item name of each line code, as IhracatListesiMaddeAdi reads it.
    QHash<QString, QString> names;
    calc::eachByKey(QStringLiteral("SELECT K.KeyText, L.MADDEADI FROM %1 JOIN IHRACATLISTESI AS L WITH(NOLOCK) "
                                   "ON L.SATIRKODU = K.KeyText ORDER BY L.IHRACATLISTESIID"),
                    keys, [&](const Dataset &q, int r) {
                        const QString name = txt(q, r, QStringLiteral("MADDEADI"));
                        if (!name.trimmed().isEmpty())
                            names.insert(txt(q, r, QStringLiteral("KeyText")), name);
                    });
    return names;
}

} // namespace ItemNumberingReader

// ------------------------------------------------------------------ the command

ItemNumberingPass::ItemNumberingPass(Database &db, Dataset &lines, int preDeclarationId, const QString &type,
                                     const QString &headerCpc)
    : m_db(db), m_lines(lines), m_id(preDeclarationId), m_type(type), m_headerCpc(headerCpc)
{
}

QList<NumberingSource> ItemNumberingPass::sources()
{
    ItemNumberingReader::Sources read = ItemNumberingReader::read(m_db, m_id, m_type, m_lines.recordCount());
    QList<NumberingSource> &all = read.lines;
    // The place in `all` of each line of the line query, each line once (a
    // line deleted meanwhile has none), then the places of the lines the
    // query does not show.
    std::vector<qsizetype> from;
    from.reserve(size_t(all.size()));
    std::vector<char> taken(size_t(all.size()), 0);
    const int idCol = m_lines.fieldIndex(QStringLiteral("PreDeclarationLineID"));
    for (int r = 0; r < m_lines.recordCount(); ++r) {
        const auto at = read.at.constFind(m_lines.value(r, idCol).toInt());
        if (at == read.at.cend() || taken[size_t(*at)])
            continue;
        taken[size_t(*at)] = 1;
        from.push_back(*at);
    }
    const qsizetype shown = qsizetype(from.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!taken[size_t(i)])
            from.push_back(i);
    }
    // Each source moved once to its place in the query's order, the others dropped.
    moveToOrder(all, from);
    all.resize(shown);
    return std::move(all);
}

PDLinesType ItemNumberingPass::build(const QList<NumberingSource> &sources)
{
    QSet<QString> keys;
    if (m_type == ItemNumbering::TypeExport) {
        for (const NumberingSource &s : sources) {
            const QString ipr = ItemNumbering::iprLineOf(s, m_type, m_headerCpc);
            if (!ipr.isEmpty())
                keys.insert(ItemNumbering::exportListKey(ipr));
        }
    }
    const QHash<QString, QString> names = ItemNumberingReader::exportListNames(keys);
    PDLinesType lines;
    lines.reserve(sources.size());
    for (const NumberingSource &s : sources)
        lines << ItemNumbering::buildLine(s, m_type, m_headerCpc, names);
    ItemNumbering::sortLines(lines);
    ItemNumbering::numberLines(lines, noMerge);
    return lines;
}

void ItemNumberingPass::write(const PDLinesType &lines)
{
    // One statement per chunk of lines: the numbers are written into the
    // text as integers; each trade description of the chunk is bound once,
    // for the lines that take it (the lines of one item share it).
    const int n = int(lines.size());
    for (int from = 0; from < n; from += std::max(1, chunk)) {
        const int to = std::min(n, from + std::max(1, chunk));
        QString numbers, ids;
        // The chunk's texts in the order they first come, a null text apart
        // from an empty one, each with its lines.
        QList<QPair<QString, QString>> texts;
        QHash<QString, qsizetype> textAt;
        qsizetype nullAt = -1;
        for (int i = from; i < to; ++i) {
            const PDLineType &l = lines[i];
            const QString id = QString::number(l.ID);
            numbers += QStringLiteral(" WHEN ") + id + QStringLiteral(" THEN ") + QString::number(l.KalemSiraNo);
            ids += (i == from ? QString() : QStringLiteral(",")) + id;
            qsizetype at;
            if (l.TicariTanim.isNull()) {
                if (nullAt < 0) {
                    nullAt = texts.size();
                    texts.append({QString(), QString()});
                }
                at = nullAt;
            } else {
                auto known = textAt.constFind(l.TicariTanim);
                if (known == textAt.cend()) {
                    known = textAt.insert(l.TicariTanim, texts.size());
                    texts.append({l.TicariTanim, QString()});
                }
                at = *known;
            }
            QString &of = texts[at].second;
            of += (of.isEmpty() ? QString() : QStringLiteral(",")) + id;
        }
        QString cases;
        QVariantList binds;
        binds.reserve(texts.size());
        for (const auto &t : std::as_const(texts)) {
            cases += QStringLiteral(" WHEN PreDeclarationLineID IN (") + t.second + QStringLiteral(") THEN ?");
            binds << t.first;
        }
        m_db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET KalemSiraNo = CASE PreDeclarationLineID%1 END, "
                                    "TicariTanim = CASE%2 END WHERE PreDeclarationID = %3 AND "
                                    "PreDeclarationLineID IN (%4)")
                         .arg(numbers, cases)
                         .arg(m_id)
                         .arg(ids),
                     Binds(binds));
        if (afterWrite)
            afterWrite(to);
    }
}

void ItemNumberingPass::reopenLines()
{
    try {
        m_lines.close();
        m_lines.open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

bool ItemNumberingPass::run()
{
    if (!m_lines.isOpen() || m_lines.isEmpty())
        return false;
    struct Reopen {
        ItemNumberingPass *p;
        ~Reopen() { p->reopenLines(); }
    } reopen{this};

    QList<NumberingSource> src;
    {
        WaitCursor wait;
        try {
            src = sources();
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
            return false;
        }
    }
    const QString fault = ItemNumbering::preCheckMessage(src, m_headerCpc);
    if (!fault.isEmpty()) {
        Ports::dialogs().error(fault);
        return false;
    }
    if (!Ports::dialogs().confirm(ItemNumbering::MsgQuestion))
        return false;
    {
        WaitCursor wait;
        try {
            TransactionGuard tx(m_db);
            write(build(src));
            tx.commit();
        } catch (const std::exception &) {
            // The guard has rolled every number back.
            Ports::dialogs().error(ItemNumbering::MsgFailed);
            return false;
        }
    }
    Ports::dialogs().information(ItemNumbering::MsgDone);
    return true;
}
