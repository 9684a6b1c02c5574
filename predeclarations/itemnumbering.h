#pragma once
// Item numbering of a pre-declaration ("&Kalem Sıra Belirle"): every line
// gets the item number of the declaration item it goes into. Lines that
// agree in every property the declaration keeps per item share a number,
// all others get their own; the pass also stores each line's trade
// description.
//
// The pieces, each testable alone:
// - NumberingSource: what the loaders find for one line (the pre-declaration
//   line, its invoice line and invoice, its job-order lines, the part's
//   master data, the exporter declaration), read for all lines with a few
//   set-based statements (ItemNumberingReader);
// - the rules that turn a source into the working record PDLineType;
// - the order (regime code descending, tariff code ascending, do-not-merge
//   lines first, otherwise the line query's order) and the numbering;
// - ItemNumberingPass: the command with its pre-check, question, one
//   transaction for every write, and its messages.

#include "core/records/records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class Database;
class Dataset;

// The working record of one line.
struct PDLineType {
    int ID = 0;
    int KalemSiraNo = 0;
    QString hsCode;
    bool lineFOCFlag = false;
    QString unit_;
    QString coo;
    QString ihrbeyantipi;
    QDateTime ihrbeyantarihi; // invalid: none
    QString statisticalUOM;
    QString cpcCode;
    QString surveillanceCertNo;
    QString IPRLine;
    QString paymentType;
    QString paymentGroupNumber;
    QString gozetimGrubu;
    QString tradeCountry;
    int ATRDurumu = 0;
    QString orderType;
    QString TicariTanim;
    bool Birlestirilmesin = false;
    bool Setted = false;
};
using PDLinesType = QList<PDLineType>;

// The part's master data as the numbering reads it.
struct NumberingMasterData {
    bool found = false;
    QString BEYANTIPI;
    QDateTime BEYANTARIHI;
    QString GOZETIMGRUBU, TICARITANIMI, SATIRKODU, DIIBISMI, SATIRKODU2, DIIBISMI2;
};

// What the loaders find for one pre-declaration line.
struct NumberingSource {
    int id = 0; // PreDeclarationLineID
    int invoiceLineId = 0;
    int jobOrderLineId = 0;
    // The pre-declaration line's own columns.
    QString hsCode, unit, statisticalUom, coo;
    // The do-not-merge marks the line query shows (BirlestirilmesinStr,
    // MDBirleştirilmesinStr): the line's own Birlestirilmesin, or the
    // BIRLESTIRILMESIN of its part's master data (the part of its invoice
    // line, deleted or not; the first row of the part code).
    bool noMerge = false;

    // The invoice line (not deleted).
    bool invoiceLineFound = false;
    int lineNo = 0;
    bool lineFOCFlag = false;
    QString itemNo, delNoteNo, iprLine, orderType;
    // Its additional field of type ORDERTYPE.
    QString orderTypeField;

    // Its invoice (not deleted).
    bool invoiceFound = false;
    QString invoiceType, tradeCountry, paymentType, paymentGroupNumber, ihrBeyanTipi;
    QDateTime ihrBeyanTarihi;
    int atrDurumu = 0;
    QString buyerCountry; // addrCtry of the invoice's buyer partner

    // The job-order line named by the line's own jobOrderLineID (read only
    // when the invoice line was found).
    bool ownJobOrderLineFound = false;
    QString ownJobOrderLineCpc;

    // The job-order line found by the invoice's GUID and the line number
    // (the newest job order's), with its regime-specific row.
    bool jobOrderLineFound = false;
    int guidJobOrderLineId = 0;
    QString jolCpc, jolIprLine, jolSurveillanceCertNo;
    bool regimeSpecificFound = false;
    QString regimeSpecificAddInfo;

    // The part's master data.
    NumberingMasterData masterData;

    // The exporter declaration of the delivery note and part.
    bool ihrBeyanFound = false;
    QString ihrBeyanRowTipi;
    QDateTime ihrBeyanRowTarihi;
};
// Texts, date-times and plain values only: a list of sources moves them as bytes.
Q_DECLARE_TYPEINFO(NumberingMasterData, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(NumberingSource, Q_RELOCATABLE_TYPE);

namespace ItemNumbering {

extern const QString MsgQuestion; // the confirmation before the pass
extern const QString MsgDone;     // "İşlem tamamlandı."
extern const QString MsgFailed;   // a failure after the transaction began

extern const QString TypeImport;  // "İTHALAT (IM)"
extern const QString TypeExport;  // "IHRACAT (EX)"

// The regime code of a line: its job-order line's cpcCode when that line
// was found and has one, else the pre-declaration's. The pre-check takes the
// job-order line the line names (by GUID when it names none); the build
// always the one found by GUID.
QString regimeOf(const NumberingSource &s, const QString &headerCpc, bool preCheck);

// "HATA: <fields> alan(lar)ı girilmemiş kalemler var! Kalem sıra numaraları
// belirlenemez." for lines without tariff code, unit, statistical unit,
// origin or regime code; empty when every line has them.
QString preCheckMessage(const QList<NumberingSource> &lines, const QString &headerCpc);

// The inward-processing permit line of a line (the rules of the job-order
// line, the export invoice line and the IPRLINE tag of regimes 4051/3151).
QString iprLineOf(const NumberingSource &s, const QString &type, const QString &headerCpc);
// The key of the export list for a permit line code (as IhracatListesiMaddeAdi reads it).
QString exportListKey(const QString &iprLine);

// The working record of a line; exportListNames maps exportListKey() to
// the export list's item name.
PDLineType buildLine(const NumberingSource &s, const QString &type, const QString &headerCpc,
                     const QHash<QString, QString> &exportListNames);

// The order of the numbering: regime code descending, tariff code
// ascending, do-not-merge lines before the others; equal lines keep their
// order. Texts compare by UTF-16 code units.
void sortLines(PDLinesType &lines);
// Whether two lines go into one declaration item (the 17 keys).
bool sameItem(const PDLineType &a, const PDLineType &b);
// Numbers the sorted lines: 1..n without merging (noMerge), otherwise each
// line not yet numbered takes the next number and passes it to every later
// or earlier unnumbered line that equals it, unless either is marked
// do-not-merge.
void numberLines(PDLinesType &lines, bool noMerge);

} // namespace ItemNumbering

// Reads the sources of every line of a pre-declaration with a few
// statements (none per line). Export-list names are read for the keys given.
namespace ItemNumberingReader {
// The sources in the order they were read, found by line id through at.
struct Sources {
    QList<NumberingSource> lines;
    QHash<int, qsizetype> at; // PreDeclarationLineID -> place in lines
    qsizetype size() const { return lines.size(); }
    // The source of a line; an empty one for a line not read.
    NumberingSource value(int id) const
    {
        const auto it = at.constFind(id);
        return it == at.cend() ? NumberingSource() : lines.at(*it);
    }
};
// expectedLines: the count of lines, when known, to make room for them.
Sources read(Database &db, int preDeclarationId, const QString &type, int expectedLines = 0);
QHash<QString, QString> exportListNames(const QSet<QString> &keys);
}

// The command "&Kalem Sıra Belirle" over the window's line query.
class ItemNumberingPass {
public:
    // lines: the line query of the pre-declaration (open); header values
    // come from the pre-declaration.
    ItemNumberingPass(Database &db, Dataset &lines, int preDeclarationId, const QString &type, const QString &headerCpc);

    // "Birleştirme Yapma".
    bool noMerge = false;
    // Lines written per statement.
    int chunk = 500;
    // Runs after each written chunk with the number of lines written so far (tests).
    std::function<void(int written)> afterWrite;

    // The whole command: pre-check, question, build, order, numbers and
    // trade descriptions written in one transaction, the messages; in every
    // outcome the line query is opened again. True when numbers were written.
    bool run();

    // The pieces of run().
    QList<NumberingSource> sources(); // in the line query's order
    PDLinesType build(const QList<NumberingSource> &sources);
    void write(const PDLinesType &lines);

private:
    void reopenLines();
    Database &m_db;
    Dataset &m_lines;
    int m_id;
    QString m_type;
    QString m_headerCpc;
};
