#include "core/xlsx/spreadsheetreader.h"

#include "core/turkish.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

#include <freexl.h>
#include <unzip.h>

bool SheetRow::isEmpty() const
{
    for (const QString &c : cells) {
        if (!c.trimmed().isEmpty())
            return false;
    }
    return true;
}

namespace SpreadsheetReader {

void classifyFormat(const QString &code, bool &isDate, bool &hasTime)
{
    isDate = hasTime = false;
    bool quoted = false, bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            continue;
        }
        if (bracket) {
            if (c == u']')
                bracket = false;
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else {
            const QChar l = c.toLower();
            if (l == u'd' || l == u'y' || l == u'm')
                isDate = true;
            else if (l == u'h' || l == u's')
                isDate = hasTime = true;
        }
    }
    if (code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        isDate = hasTime = false;
}

QString numberText(double value, bool dateFormat, bool timeFormat, bool date1904)
{
    if (!dateFormat)
        return TrFormat::number(value, 10);
    if (!std::isfinite(value) || value < 0)
        return TrFormat::number(value, 10);
    const double days = std::floor(value);
    qint64 ms = qint64(std::llround((value - days) * 86400000.0));
    qint64 whole = qint64(days);
    if (ms >= 86400000) {
        ms -= 86400000;
        ++whole;
    }
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The 1900 system counts a 29 February 1900 that never was.
    if (!date1904 && whole < 61)
        base = QDate(1899, 12, 31);
    const QDateTime dt(base.addDays(whole), QTime(0, 0).addMSecs(int(ms)));
    if (timeFormat && whole == 0 && !date1904)
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    if (timeFormat)
        return TrFormat::dateTime(QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second())));
    return TrFormat::date(dt.date());
}

namespace {

const QString Unreadable = QStringLiteral("HATA: Excel dosyası okunamadı: %1\n%2");

class Zip {
public:
    explicit Zip(const QString &file) : m_file(file)
    {
        m_zip = unzOpen64(QFile::encodeName(file).constData());
        if (!m_zip)
            throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Dosya geçerli bir .xlsx dosyası değil.")));
    }
    ~Zip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    bool has(const QString &entry) { return unzLocateFile(m_zip, entry.toUtf8().constData(), 0) == UNZ_OK; }

    // Streams the entry to the sink in chunks; false when the entry does not exist.
    bool stream(const QString &entry, const std::function<bool(const QByteArray &)> &sink)
    {
        if (!has(entry))
            return false;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw SpreadsheetError(Unreadable.arg(m_file, entry));
        QByteArray buf(1 << 16, Qt::Uninitialized);
        bool go = true;
        while (go) {
            const int n = unzReadCurrentFile(m_zip, buf.data(), buf.size());
            if (n < 0) {
                unzCloseCurrentFile(m_zip);
                throw SpreadsheetError(Unreadable.arg(m_file, QStringLiteral("Bozuk sıkıştırılmış veri: ") + entry));
            }
            if (n == 0)
                break;
            go = sink(QByteArray(buf.constData(), n));
        }
        unzCloseCurrentFile(m_zip);
        return true;
    }

    QByteArray readAll(const QString &entry)
    {
        QByteArray all;
        stream(entry, [&](const QByteArray &chunk) {
            all += chunk;
            return true;
        });
        return all;
    }

private:
    QString m_file;
    unzFile m_zip = nullptr;
};

void checkXml(const QXmlStreamReader &x, const QString &file, const QString &part)
{
    if (x.hasError())
        throw SpreadsheetError(Unreadable.arg(file, part + QStringLiteral(": ") + x.errorString()));
}

QString resolveTarget(const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString t = target;
    QString base = QStringLiteral("xl/");
    while (t.startsWith(QStringLiteral("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base + t;
}

int columnIndex(QStringView ref)
{
    int col = 0;
    for (QChar c : ref) {
        if (c >= u'A' && c <= u'Z')
            col = col * 26 + (c.unicode() - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            col = col * 26 + (c.unicode() - u'a' + 1);
        else
            break;
    }
    return col - 1;
}

int rowIndex(QStringView ref)
{
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    return ref.mid(i).toInt();
}

// Text of the <t> elements of an <si> or <is> element, phonetic runs left out.
QString stringItem(QXmlStreamReader &x)
{
    const QString end = x.name().toString();
    QString text;
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"rPh")
                ++phonetic;
            else if (x.name() == u"t" && phonetic == 0)
                text += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh")
                --phonetic;
            else if (x.name() == end)
                break;
        }
    }
    return text;
}

void readXlsx(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex)
{
    Zip zip(file);

    // Workbook: the sheet's part and the date system.
    QStringList sheetIds;
    bool date1904 = false;
    {
        QXmlStreamReader x(zip.readAll(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == u"sheet")
                sheetIds << x.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"), QStringLiteral("id")).toString();
            else if (x.name() == u"workbookPr") {
                const auto v = x.attributes().value(QStringLiteral("date1904"));
                date1904 = v == u"1" || v == u"true";
            }
        }
        checkXml(x, file, QStringLiteral("workbook.xml"));
    }
    if (sheetIds.isEmpty())
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Dosyada çalışma sayfası yok.")));
    if (sheetIndex < 0 || sheetIndex >= sheetIds.size())
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Çalışma sayfası bulunamadı: %1").arg(sheetIndex + 1)));
    QString sheetPart;
    {
        QXmlStreamReader x(zip.readAll(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"Relationship"
                && x.attributes().value(QStringLiteral("Id")) == sheetIds[sheetIndex])
                sheetPart = resolveTarget(x.attributes().value(QStringLiteral("Target")).toString());
        }
        checkXml(x, file, QStringLiteral("workbook.xml.rels"));
    }
    if (sheetPart.isEmpty())
        sheetPart = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex + 1);

    // Shared strings.
    QStringList shared;
    {
        QXmlStreamReader x(zip.has(QStringLiteral("xl/sharedStrings.xml"))
                               ? zip.readAll(QStringLiteral("xl/sharedStrings.xml"))
                               : QByteArray("<sst/>"));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                shared << stringItem(x);
        }
        checkXml(x, file, QStringLiteral("sharedStrings.xml"));
    }

    // Styles: which cell formats show dates and times.
    QList<int> xfDate; // 0 no, 1 date, 2 date and time, 3 time only
    {
        QHash<int, QString> custom;
        QXmlStreamReader x(zip.has(QStringLiteral("xl/styles.xml")) ? zip.readAll(QStringLiteral("xl/styles.xml"))
                                                                     : QByteArray("<styleSheet/>"));
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt") {
                custom.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                              x.attributes().value(QStringLiteral("formatCode")).toString());
            } else if (x.isStartElement() && x.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (x.isEndElement() && x.name() == u"cellXfs") {
                inCellXfs = false;
            } else if (inCellXfs && x.isStartElement() && x.name() == u"xf") {
                const int id = x.attributes().value(QStringLiteral("numFmtId")).toInt();
                int kind = 0;
                if (custom.contains(id)) {
                    bool d = false, t = false;
                    classifyFormat(custom.value(id), d, t);
                    kind = d ? (t ? 2 : 1) : 0;
                } else if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58)) {
                    kind = 1;
                } else if (id == 22) {
                    kind = 2;
                } else if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47)) {
                    kind = 3;
                }
                xfDate << kind;
            }
        }
        checkXml(x, file, QStringLiteral("styles.xml"));
    }

    // The sheet, streamed.
    QXmlStreamReader x;
    int expected = std::max(firstRow, 1);
    bool stop = false;
    SheetRow row;
    bool inRow = false;
    int nextRowNumber = 1;
    int nextCol = 0;
    QString cellType, cellValue, inlineText;
    int cellCol = 0, cellStyle = 0;
    bool inCell = false, haveValue = false;
    bool complete = false; // the sheet's root element was closed

    auto deliver = [&](const SheetRow &r) {
        if (stop || r.number < expected)
            return;
        while (expected < r.number && !stop) {
            SheetRow empty;
            empty.number = expected++;
            stop = !onRow(empty);
        }
        if (stop)
            return;
        ++expected;
        stop = !onRow(r);
    };
    auto cellText = [&]() -> QString {
        if (cellType == u"s") {
            const int i = cellValue.toInt();
            return i >= 0 && i < shared.size() ? shared[i] : QString();
        }
        if (cellType == u"inlineStr")
            return inlineText;
        if (cellType == u"str" || cellType == u"e")
            return cellValue;
        if (cellType == u"b")
            return cellValue == u"1" ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
        if (!haveValue || cellValue.isEmpty())
            return QString();
        bool ok = false;
        const double d = cellValue.toDouble(&ok);
        if (!ok)
            return cellValue;
        const int kind = cellStyle >= 0 && cellStyle < xfDate.size() ? xfDate[cellStyle] : 0;
        if (kind == 3 && d < 1)
            return numberText(d, true, true, false).right(8);
        return numberText(d, kind != 0, kind >= 2, date1904);
    };

    auto process = [&]() {
        while (!stop) {
            const auto token = x.readNext();
            if (token == QXmlStreamReader::Invalid)
                break;
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == u"row") {
                    inRow = true;
                    row = SheetRow();
                    const auto r = x.attributes().value(QStringLiteral("r"));
                    row.number = r.isEmpty() ? nextRowNumber : r.toInt();
                    nextRowNumber = row.number + 1;
                    nextCol = 0;
                } else if (n == u"c" && inRow) {
                    inCell = true;
                    haveValue = false;
                    cellValue.clear();
                    inlineText.clear();
                    const auto a = x.attributes();
                    cellType = a.value(QStringLiteral("t")).toString();
                    cellStyle = a.value(QStringLiteral("s")).toInt();
                    const auto ref = a.value(QStringLiteral("r"));
                    cellCol = ref.isEmpty() ? nextCol : columnIndex(ref);
                    nextCol = cellCol + 1;
                } else if (n == u"v" && inCell) {
                    cellValue = x.readElementText();
                    haveValue = true;
                } else if (n == u"is" && inCell) {
                    inlineText = stringItem(x);
                }
            } else if (x.isEndElement()) {
                const auto n = x.name();
                if (n == u"c" && inCell) {
                    inCell = false;
                    const QString t = cellText();
                    if (!t.isEmpty() && cellCol >= 0 && cellCol < 16384) {
                        while (row.cells.size() <= cellCol)
                            row.cells << QString();
                        row.cells[cellCol] = t;
                    }
                } else if (n == u"row" && inRow) {
                    inRow = false;
                    deliver(row);
                } else if (n == u"worksheet") {
                    complete = true;
                }
            }
        }
    };
    const bool found = zip.stream(sheetPart, [&](const QByteArray &chunk) {
        x.addData(chunk);
        process();
        if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return false;
        return !stop;
    });
    if (!found)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Çalışma sayfası bulunamadı: ") + sheetPart));
    if (!stop && !(complete && x.error() == QXmlStreamReader::PrematureEndOfDocumentError))
        checkXml(x, file, sheetPart);
    Q_UNUSED(rowIndex)
}

QString freexlText(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return TrFormat::number(v.value.double_value, 10);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
        return TrFormat::date(QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd")));
    case FREEXL_CELL_DATETIME:
        return TrFormat::dateTime(QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case FREEXL_CELL_TIME:
        return QString::fromLatin1(v.value.text_value);
    default:
        return QString();
    }
}

void readXls(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex)
{
    const void *h = nullptr;
    const int rc = freexl_open(QFile::encodeName(file).constData(), &h);
    struct Closer {
        const void *h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{h};
    if (rc != FREEXL_OK)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Dosya geçerli bir .xls dosyası değil.")));
    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheetIndex < 0 || unsigned(sheetIndex) >= sheets)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Çalışma sayfası bulunamadı: %1").arg(sheetIndex + 1)));
    if (freexl_select_active_worksheet(h, unsigned(sheetIndex)) != FREEXL_OK)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Çalışma sayfası seçilemedi.")));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Sayfa boyutu okunamadı.")));
    for (unsigned r = unsigned(std::max(firstRow, 1)) - 1; r < rows; ++r) {
        SheetRow row;
        row.number = int(r) + 1;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Hücre okunamadı.")));
            row.cells << freexlText(v);
        }
        while (!row.cells.isEmpty() && row.cells.last().isEmpty())
            row.cells.removeLast();
        if (!onRow(row))
            return;
    }
}

} // namespace

void read(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex)
{
    const QFileInfo fi(file);
    if (!fi.isFile())
        throw SpreadsheetError(QStringLiteral("HATA: Dosya bulunamadı: %1").arg(file));
    QFile f(file);
    QByteArray magic;
    if (f.open(QIODevice::ReadOnly))
        magic = f.read(8);
    f.close();
    if (magic.startsWith("PK"))
        readXlsx(file, firstRow, onRow, sheetIndex);
    else if (magic.startsWith("\xD0\xCF\x11\xE0"))
        readXls(file, firstRow, onRow, sheetIndex);
    else
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Dosya bir Excel dosyası değil.")));
}

QList<SheetRow> rows(const QString &file, int firstRow, int emptyRunLimit, int sheetIndex)
{
    QList<SheetRow> out;
    int emptyRun = 0;
    read(
        file, firstRow,
        [&](const SheetRow &r) {
            if (r.isEmpty()) {
                ++emptyRun;
                return emptyRun < emptyRunLimit;
            }
            emptyRun = 0;
            out << r;
            return true;
        },
        sheetIndex);
    return out;
}

} // namespace SpreadsheetReader
