/*
 * Turns the parts files into column maps for VLQ_MasterData and runs the shared import with them.
 * One layout table drives the full import from text and from sheets, and also gives other code the
 * list of column names. The two smaller sheets use maps of their own that only update. Each import
 * function builds its source, map and options anew, so no state passes from one run to the next.
 */
#include "referencedata/imports/masterdataimport.h"

#include "core/turkish.h"

namespace MasterDataImport {

namespace {
using Import::Kind;

// One place in the file. The position in the layout is the cell number, so inserting or moving an
// entry shifts the cells after it and LineCodeCells has to be adjusted with it.
struct FileColumn {
    const char *name;
    Kind kind;
};

// Positions 1 to 63 of the file. DIIBVAR stands after the surveillance
// columns in the file although the table keeps it beside DIIBYAPILMAYACAK.
const FileColumn Layout[] = {
    {"PARCAKODU", Kind::Key},
    {"PARCATANIMIORJ", Kind::Text},
    {"PARCATANIMITR", Kind::Text},
    {"GTIP", Kind::Text},
    {"TICARITANIMI", Kind::Text},
    {"COO", Kind::Text},
    {"IHRBEYANTIPI", Kind::Text},
    {"IHRBEYANNO", Kind::Text},
    {"IHRBEYANTARIHI", Kind::Date},
    {"KDVORANI", Kind::Number},
    {"KISITLAMALAR", Kind::Text},
    {"DIIBYAPILMAYACAK", Kind::Flag},
    {"GOZETIMBELGESINO", Kind::Text},
    {"GOZETIMBELGESITARIHI", Kind::Date},
    {"GOZETIMGRUBU", Kind::Text},
    {"DIIBVAR", Kind::Flag},
    {"ACIKLAMA1", Kind::Text},
    {"ACIKLAMA2", Kind::Text},
    {"KUNDENMATERIAL", Kind::Text},
    {"EKLEMETARIH", Kind::Date},
    {"IRISKAPSAMIESYA", Kind::Text},
    {"TAHLIL", Kind::Text},
    {"GOZETIM", Kind::Text},
    {"OLCUAYAR", Kind::Text},
    {"KAYITBELGESI", Kind::Text},
    {"ZIRAIKARANTINAGIDATEMAS", Kind::Text},
    {"IHTISASTEBLIG", Kind::Text},
    {"YETKILIITHALATCI", Kind::Text},
    {"GAZYAZISIGEREKENLER", Kind::Text},
    {"MENSEIBELGESIGEREKENLER", Kind::Text},
    {"BANDROLGEREKENLER", Kind::Text},
    {"ISGUM", Kind::Text},
    {"HARITABILGISIICERENLER", Kind::Text},
    {"IMEIKAYDIGEREKENLER", Kind::Text},
    {"ASKERIESYAKAPSAMIPARCALAR", Kind::Text},
    {"TAREKSTEBLIG", Kind::Text},
    {"TAREKSNO", Kind::Text},
    {"TAREKSTARIH", Kind::Date},
    {"TAREKSIZINKODU", Kind::Text},
    {"ZQKGTIP", Kind::Text},
    {"QJVTP", Kind::Text},
    {"KKDFMUAFPARCALAR", Kind::Flag},
    {"DAMPING", Kind::Flag},
    {"DAMPINGULKELER", Kind::Text},
    {"EKMALIYUKUMLULUK", Kind::Flag},
    {"KOTA", Kind::Flag},
    {"AMBARGOLU", Kind::Flag},
    {"IRISNO", Kind::Text},
    {"IRISTARIH", Kind::Date},
    {"GECERLILIKTARIH", Kind::Date},
    {"ITKIBDENETLEME", Kind::Flag},
    {"SATIRKODU", Kind::Text},
    {"DIIBISMI", Kind::Text},
    {"SATIRKODU2", Kind::Text},
    {"DIIBISMI2", Kind::Text},
    {"LISTENUMARASI", Kind::Text},
    {"DEGISTIRMETARIHI", Kind::Date},
    {"ONCEKIGTIP", Kind::Text},
    {"NKIST", Kind::Flag},
    {"AKTIFPARCA", Kind::Flag},
    {"BIRLESTIRILMESIN", Kind::Flag},
    {"ACIKLAMA44", Kind::Text},
    {"ZORUNLUDIIB", Kind::Flag},
};

// 0-based cells of SATIRKODU, DIIBISMI, SATIRKODU2 and DIIBISMI2.
constexpr int LineCodeCells[] = {51, 52, 53, 54};

// Only the key and the dates get rules of their own here; the other kinds keep the import's
// defaults.
Import::Column column(const QString &name, Kind kind)
{
    Import::Column c{name, kind};
    if (kind == Kind::Key)
        c.trimmed();
    // An unreadable date clears the column; an unreadable VAT rate keeps the stored one.
    if (kind == Kind::Date)
        c.invalid(Import::OnInvalid::SetNull);
    return c;
}

// The text file's first line names the columns; its first field names the
// part code, written as the column ("PARCAKODU") or as a caption ("Parça
// Kodu"), in any case.
bool isHeader(const QStringList &fields)
{
    // first() must not be called on an empty list.
    if (fields.isEmpty())
        return false;
    QString folded;
    // The text is upper-cased by the Turkish rules, its Turkish letters lose their marks, and what
    // is then not A to Z is dropped. "Parça Kodu" becomes "PARÇA KODU" and then "PARCAKODU";
    // blanks and quotes around the name do no harm either.
    for (QChar c : TrUpperCase(fields.first())) {
        switch (c.unicode()) {
        case u'Ç': c = u'C'; break;
        case u'Ğ': c = u'G'; break;
        case u'İ': c = u'I'; break;
        case u'Ö': c = u'O'; break;
        case u'Ş': c = u'S'; break;
        case u'Ü': c = u'U'; break;
        default: break;
        }
        if (c >= u'A' && c <= u'Z')
            folded += c;
    }
    return folded == u"PARCAKODU";
}

// "AB1" in row 7 gives "AB1 Satır: 7"; a code of four or more characters gives an empty text.
QString noteShortCode(const SheetRow &row, const QString &key)
{
    return key.size() < 4 ? shortCodeWarning(key, row.number) : QString();
}
} // namespace

const QStringList &fileColumns()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QStringList names = [] {
        QStringList n;
        for (const FileColumn &c : Layout)
            n << QString::fromLatin1(c.name);
        return n;
    }();
    return names;
}

QString shortCodeWarning(const QString &code, int row)
{
    return code + QStringLiteral(" Satır: ") + QString::number(row);
}

Import::ColumnMap columns(const QString &uploadId, bool lineCodeRowsOnly)
{
    Import::ColumnMap m;
    m.table = QStringLiteral("VLQ_MasterData");
    // The columns are added in layout order, since the cells are matched to them by position.
    for (const FileColumn &c : Layout)
        m.columns << column(QString::fromLatin1(c.name), c.kind);
    // A part keeps the upload id of the import that first brought it.
    m.stamps = {Import::Stamp{QStringLiteral("YUKLEMEGUID"), uploadId, Import::Stamp::When::WhenEmpty}};
    m.note = noteShortCode;
    // Without this choice no accept test is set. With it, one filled cell of the four is enough
    // for the row to be taken.
    if (lineCodeRowsOnly) {
        m.accept = [](const SheetRow &row) {
            for (int cell : LineCodeCells) {
                // value() gives an empty default for a cell the row does not have, so a row that
                // ends before the line codes is left out instead of reading past its end.
                if (!row.cells.value(cell).isEmpty())
                    return true;
            }
            return false;
        };
    }
    return m;
}

namespace {
// Four columns that update parts already in the list; a date that cannot be
// read leaves the stored one, a blank one clears it.
Import::ColumnMap updateOnly(QList<Import::Column> values)
{
    Import::ColumnMap m;
    m.table = QStringLiteral("VLQ_MasterData");
    // A code that is not in the table adds no part.
    m.insertMissing = false;
    m.columns << Import::key(QStringLiteral("PARCAKODU")).trimmed();
    // The list was passed by value, so its columns can be changed here before they are added. This
    // date rule differs from the full import, where an unreadable date clears the column.
    for (Import::Column &c : values) {
        if (c.kind == Kind::Date)
            c.invalid(Import::OnInvalid::KeepStored);
        m.columns << c;
    }
    return m;
}
} // namespace

// updateOnly() puts the part code first, so these three fields are read from the second to the
// fourth cell.
Import::ColumnMap exporterDeclarationColumns()
{
    return updateOnly({Import::text(QStringLiteral("IHRBEYANTIPI")), Import::text(QStringLiteral("IHRBEYANNO")),
                       Import::date(QStringLiteral("IHRBEYANTARIHI"))});
}

Import::ColumnMap surveillanceColumns()
{
    return updateOnly({Import::text(QStringLiteral("GOZETIMBELGESINO")),
                       Import::date(QStringLiteral("GOZETIMBELGESITARIHI")),
                       Import::text(QStringLiteral("GOZETIMGRUBU"))});
}

namespace {
// Shared by the three sheet imports, so they all end after the same run of empty rows.
Import::Options sheetOptions(int firstRow, bool deleteFirst)
{
    Import::Options o;
    o.firstRow = firstRow;
    o.emptyRunLimit = 8;
    o.deleteFirst = deleteFirst;
    return o;
}
} // namespace

Import::Result importText(Database &db, const QString &file, const QString &uploadId, bool lineCodeRowsOnly,
                          bool deleteFirst, const Import::ProgressFn &progress)
{
    Import::TextSource source(file);
    // The second argument is the wording for a file whose first line fails isHeader().
    source.header(isHeader, QStringLiteral("ilk alanı PARCAKODU olmalıdır"));
    Import::Options o;
    // Row 1 is the header that was just tested; the data starts below it.
    o.firstRow = 2;
    o.deleteFirst = deleteFirst;
    return Import::run(db, columns(uploadId, lineCodeRowsOnly), source, o, progress);
}

Import::Result importSheet(Database &db, const QString &file, int firstRow, const QString &uploadId,
                           bool lineCodeRowsOnly, bool deleteFirst, const Import::ProgressFn &progress)
{
    Import::SheetSource source(file);
    return Import::run(db, columns(uploadId, lineCodeRowsOnly), source, sheetOptions(firstRow, deleteFirst), progress);
}

Import::Result importExporterDeclarations(Database &db, const QString &file, int firstRow,
                                          const Import::ProgressFn &progress)
{
    Import::SheetSource source(file);
    // The false keeps the stored parts: this map only updates, so it could not bring back a table
    // emptied first.
    return Import::run(db, exporterDeclarationColumns(), source, sheetOptions(firstRow, false), progress);
}

Import::Result importSurveillance(Database &db, const QString &file, int firstRow, const Import::ProgressFn &progress)
{
    Import::SheetSource source(file);
    // As with the exporter declarations, nothing is deleted before an update-only run.
    return Import::run(db, surveillanceColumns(), source, sheetOptions(firstRow, false), progress);
}

} // namespace MasterDataImport
