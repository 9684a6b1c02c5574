// The spreadsheet reader on crafted .xlsx files: archives that inflate far
// beyond their size, cells longer than Excel allows, damaged archives,
// references and serial numbers at and past their limits. Every case must
// end with a clear message or the right cells, with memory bounded.
#include "core/turkish.h"
#include "core/xlsx/spreadsheetreader.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <zip.h>
#include <zlib.h>

namespace {

// One entry of a crafted archive: head, then repeat written times over, then
// tail. Deflated normally; or stored with a wrong checksum; or with sizes in
// its headers other than those of its data.
struct Part {
    // Deflated leaves sizes and checksum to the zip library. In the other three modes writeZip
    // supplies them itself, which is what allows them to be wrong.
    enum Mode { Deflated, WrongCrc, DeclaredSize, LyingDeflated };
    QString name;
    QByteArray head;
    QByteArray repeat = {};
    qint64 times = 0;
    QByteArray tail = {};
    Mode mode = Deflated;
    // The uncompressed size put in the headers for DeclaredSize and LyingDeflated; the other modes
    // ignore it.
    qint64 declared = 0;

    // Builds the whole part in memory. writeZip uses it only for the modes that need a checksum up
    // front, so a part of hundreds of megabytes has to be Deflated.
    QByteArray content() const { return head + repeat.repeated(times) + tail; }
};
using Parts = QList<Part>;
using Rows = QList<QStringList>;

// Must agree with the Target in the relationships part below, which is relative to xl/.
const QByteArray SheetName = "xl/worksheets/sheet1.xml";

// The cases cut off the closing tags, swap the encoding name or insert a document type by
// replacing exact pieces of this text. A change in its wording or line break would make those
// replacements do nothing.
QByteArray sheetXml(const QByteArray &rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           + rows + "</sheetData></worksheet>";
}

// A workbook with one sheet; styles 1, 2 and 3 show a date, a date and time, a time.
Parts workbook(const Part &sheet, const Parts &more = {})
{
    Parts parts = {
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/styles.xml",
         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cellXfs count=\"4\">"
         "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"21\"/></cellXfs></styleSheet>"},
        sheet,
    };
    return parts + more;
}

// Shorthand for a well-formed sheet: the bytes are the row elements alone.
Parts workbook(const QByteArray &rows, const Parts &more = {})
{
    return workbook(Part{SheetName, sheetXml(rows)}, more);
}

// Deflates in a single call. The output buffer has the size deflateBound promises to be enough, so
// Z_FINISH completes at once and total_out gives the real length.
QByteArray rawDeflate(const QByteArray &data)
{
    z_stream z{};
    // Negative window bits leave out the zlib header and trailer, as zip entries hold bare deflate
    // data.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Writes the parts in the given order. Deflated parts are streamed; the others are built whole and
// written raw, with the size and checksum handed over at closing.
void writeZip(const QString &file, const Parts &parts)
{
    zipFile z = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
    QVERIFY(z);
    for (const Part &p : parts) {
        const QByteArray name = p.name.toUtf8();
        zip_fileinfo info{};
        if (p.mode == Part::Deflated) {
            QCOMPARE(zipOpenNewFileInZip64(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1),
                     ZIP_OK);
            zipWriteInFileInZip(z, p.head.constData(), unsigned(p.head.size()));
            // The repeated part goes in chunks of about a megabyte, never whole.
            const qint64 perChunk = p.repeat.isEmpty() ? 0 : std::max<qint64>(1, (1 << 20) / p.repeat.size());
            const QByteArray chunk = p.repeat.repeated(perChunk);
            // A one-byte repeat gives 1048576 repeats a chunk, so 400 << 20 of them go out in 400
            // pieces. With an empty repeat the step is 0, so times must be 0 too or the loop would
            // not end.
            for (qint64 done = 0; done < p.times; done += perChunk) {
                // The last piece is cut to the repeats still due. For 3277 repeats of 24 bytes
                // that is the only piece.
                const QByteArray piece = done + perChunk <= p.times ? chunk : p.repeat.repeated(p.times - done);
                zipWriteInFileInZip(z, piece.constData(), unsigned(piece.size()));
            }
            zipWriteInFileInZip(z, p.tail.constData(), unsigned(p.tail.size()));
            zipCloseFileInZip(z);
            continue;
        }
        const QByteArray data = p.content();
        const bool deflated = p.mode == Part::LyingDeflated;
        const QByteArray stored = deflated ? rawDeflate(data) : data;
        // The raw flag makes the library store the bytes as they come, even if they are already
        // deflated.
        QCOMPARE(zipOpenNewFileInZip2_64(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         deflated ? Z_DEFLATED : 0, deflated ? 9 : 0, 1, 1),
                 ZIP_OK);
        zipWriteInFileInZip(z, stored.constData(), unsigned(stored.size()));
        // A zip checksum covers the uncompressed data, so it is taken from data and not from
        // stored.
        uLong crc = crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
        if (p.mode == Part::WrongCrc)
            crc ^= 0x5A5A;
        // WrongCrc keeps the true size, so that the checksum is the one thing that doesn't fit.
        zipCloseFileInZipRaw64(z, p.mode == Part::WrongCrc ? quint64(data.size()) : quint64(p.declared), crc);
    }
    QCOMPARE(zipClose(z, nullptr), ZIP_OK);
}

// The highest resident size the process has reached so far, which Linux counts in kilobytes. It
// does not fall when memory is freed, so two calls show how far the peak rose between them.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The text goes in unescaped, which lets cases pass entities and character references.
QByteArray inlineCell(const QByteArray &ref, const QByteArray &text)
{
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The units are copied in the machine's byte order, which matches the FF FE mark on little-endian
// hosts.
QByteArray utf16WithMark(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray utf32WithMark(const QByteArray &utf8)
{
    QStringEncoder encode(QStringEncoder::Utf32LE);
    const QByteArray text = encode(QString::fromUtf8(utf8));
    // The explicit length keeps the two zero bytes of the mark. Its first two bytes equal the
    // UTF-16 mark, so a reader that looks at only two would take this for UTF-16.
    return QByteArray("\xFF\xFE\0\0", 4) + text;
}

} // namespace

// Lets the QTest data tables carry these list types.
Q_DECLARE_METATYPE(Parts)
Q_DECLARE_METATYPE(Rows)

class TestExcelCrafted : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refused_data();
    void refused();
    void read_data();
    void read();
    void collectedCellsAreBounded();

private:
    QTemporaryDir dir;
};

// Each case gives the archive and the exact reason expected in the error. The placeholders in the
// shared messages are filled per case, so the place named is checked as well.
void TestExcelCrafted::refused_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<QString>("message");
    const QString tooLong = QStringLiteral("Çok uzun metin (%1): bir hücre en çok 32767 karakter olabilir.");
    const QString invalid = QStringLiteral("Dosya geçerli bir .xlsx dosyası değil (%1).");
    const QString badRow = QStringLiteral("Geçersiz satır numarası: %1");
    const QByteArray openCell = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
    const QByteArray closeCell = "</t></is></c></row>";

    // About 400 KB that inflate to one text of 400 MB.
    QTest::newRow("one cell of 400 MB")
        << workbook(Part{SheetName, sheetXml("").replace("</sheetData></worksheet>", "") + openCell, "a", 400 << 20,
                         closeCell + "</sheetData></worksheet>"})
        << tooLong.arg("satır 1, sütun A");
    // One character over the limit of 32767, in a cell away from A1 so that the message has to
    // name the right one.
    QTest::newRow("cell one character too long")
        << workbook("<row r=\"3\">" + inlineCell("B3", QByteArray(32768, 'x')) + "</row>") << tooLong.arg("satır 3, sütun B");
    // No cell refers to this text. It is refused while the shared strings are read, and the
    // message counts texts from 1.
    QTest::newRow("shared string of 2 MB")
        << workbook("", {Part{"xl/sharedStrings.xml", "<sst><si><t>", "ab", 1 << 20, "</t></si></sst>"}})
        << tooLong.arg("xl/sharedStrings.xml, 1. metin");
    // No run is long by itself, but 3277 runs of 10 characters add up to 32770. With 3276 the sum
    // would be 32760 and still allowed.
    QTest::newRow("long text in a run of rich text")
        << workbook("", {Part{"xl/sharedStrings.xml", "<sst><si><t>a</t></si><si>", "<r><t>0123456789</t></r>", 3277,
                              "</si></sst>"}})
        << tooLong.arg("xl/sharedStrings.xml, 2. metin");
    // A bare > is legal inside an attribute value, so the tag stays open for all 2 MB. There is no
    // cell to blame, so the message names the part.
    QTest::newRow("attribute of 2 MB")
        << workbook(Part{SheetName, sheetXml("<row r=\"1\" x=\"").replace("</sheetData></worksheet>", ""), ">", 2 << 20,
                         "\"/></sheetData></worksheet>"})
        << tooLong.arg("xl/worksheets/sheet1.xml");
    // Each text has one character, so the length limit does not apply. 17 bytes times 12 << 20
    // makes 204 MB, and the limit on the whole part has to stop it.
    QTest::newRow("shared strings inflate to 200 MB")
        << workbook("", {Part{"xl/sharedStrings.xml", "<sst>", "<si><t>a</t></si>", 12 << 20, "</sst>"}})
        << QStringLiteral("Dosyanın xl/sharedStrings.xml bölümü açıldığında 128 MB sınırını aşıyor.");
    // One byte more than 1024 MB in the header, over a few hundred bytes of data: the declared
    // size alone is enough for the refusal.
    QTest::newRow("sheet declared past its limit")
        << workbook(Part{SheetName, sheetXml(""), {}, 0, {}, Part::DeclaredSize, (qint64(1) << 30) + 1})
        << QStringLiteral("Dosyanın xl/worksheets/sheet1.xml bölümü açıldığında 1024 MB sınırını aşıyor.");
    // About 6 MB of data declared as 1000 bytes. The checksum is that of the full data, so a
    // reader that stops at the declared size gets a different one.
    QTest::newRow("sheet inflating past its declared size")
        << workbook(Part{SheetName, sheetXml("").replace("</sheetData></worksheet>", ""), "<row/>", 1 << 20,
                         "</sheetData></worksheet>", Part::LyingDeflated, 1000})
        << QStringLiteral("Dosya bozuk: xl/worksheets/sheet1.xml bölümünün sağlama toplamı (CRC) tutmuyor.");
    QTest::newRow("wrong checksum")
        << workbook(Part{SheetName, sheetXml("<row r=\"1\"><c><v>1</v></c></row>"), {}, 0, {}, Part::WrongCrc})
        << QStringLiteral("Dosya bozuk: xl/worksheets/sheet1.xml bölümünün sağlama toplamı (CRC) tutmuyor.");
    // The data ends long before the declared 5000 bytes, which is reported as a missing piece and
    // not as a wrong checksum.
    QTest::newRow("declared longer than its data")
        << workbook(Part{SheetName, sheetXml(""), {}, 0, {}, Part::DeclaredSize, 5000})
        << QStringLiteral("Dosya bozuk: xl/worksheets/sheet1.xml bölümü eksik.");
    QTest::newRow("zip without a workbook") << Parts{{"belge.txt", "merhaba"}}
                                            << QStringLiteral("Dosya geçerli bir .xlsx dosyası değil.");
    // The entity is declared inside the document, so expanding it would be possible. The part is
    // refused as invalid instead.
    QTest::newRow("document type with entities")
        << workbook(Part{SheetName, sheetXml("<row r=\"1\">" + inlineCell("A1", "&e;&e;&e;&e;") + "</row>")
                                        .replace("?>\n", "?>\n<!DOCTYPE w [<!ENTITY e \"xxxxxxxxxxxxxxxxxxxxxxxx\">]>")})
        << invalid.arg("xl/worksheets/sheet1.xml");
    QTest::newRow("declared UTF-16, bytes are not")
        << workbook(Part{SheetName, sheetXml("").replace("UTF-8", "UTF-16")}) << invalid.arg("xl/worksheets/sheet1.xml");
    QTest::newRow("sheet in UTF-32")
        << workbook(Part{SheetName, utf32WithMark(sheetXml(""))})
        << invalid.arg("xl/worksheets/sheet1.xml");
    // The shared strings take the place of the sheet here, so the archive has no sheet at all. The
    // message still names the shared strings, so their encoding is judged first.
    QTest::newRow("declared windows-1254")
        << workbook(Part{"xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"windows-1254\"?><sst/>"})
        << invalid.arg("xl/sharedStrings.xml");
    // Excel's last row is 1048576, which is 1 << 20.
    QTest::newRow("row past the last one") << workbook("<row r=\"1048577\"/>") << badRow.arg("1048577");
    // Too large for a 32-bit integer, yet the message must repeat the number as it was written.
    QTest::newRow("row number past int") << workbook("<row r=\"99999999999\"/>") << badRow.arg("99999999999");
    // Adding 1 to this value would overflow an int, so the range check has to come before any
    // counting on.
    QTest::newRow("largest int as row") << workbook("<row r=\"2147483647\"/>") << badRow.arg("2147483647");
    QTest::newRow("row zero") << workbook("<row r=\"0\"/>") << badRow.arg("0");
    QTest::newRow("negative row") << workbook("<row r=\"-5\"/>") << badRow.arg("-5");
    // A row without a number follows the one before it, here 1048576 + 1. Counted numbers need the
    // same check as written ones.
    QTest::newRow("row after the last one") << workbook("<row r=\"1048576\"/><row/>") << badRow.arg("1048577");
    QTest::newRow("sheet cut short") << workbook(Part{SheetName, sheetXml("<row r=\"1\"><c><v>1</v></c></row>").replace("</sheetData></worksheet>", "")})
                                     << QStringLiteral("xl/worksheets/sheet1.xml: Belge eksik.");
}

void TestExcelCrafted::refused()
{
    QFETCH(Parts, parts);
    QFETCH(QString, message);
    // The case's name becomes the file name, so it must not contain a slash.
    const QString file = dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentDataTag()));
    writeZip(file, parts);
    // Taken after the archive is written, so the memory used for writing it is not charged to the
    // reader.
    const long before = peakKb();
    try {
        SpreadsheetReader::read(file, 1, [](const SheetRow &) { return true; });
        QFAIL("read without an error");
    } catch (const SpreadsheetError &e) {
        QCOMPARE(e.text(), QStringLiteral("HATA: Excel dosyası okunamadı: %1\n%2").arg(file, message));
    }
    // Holding the 400 MB text or the 200 MB of shared strings whole would go well past this bound.
    QVERIFY2(peakKb() - before < 100 * 1024, qPrintable(QStringLiteral("peak grew by %1 kB").arg(peakKb() - before)));
    QVERIFY2(QFileInfo(file).size() < 2 << 20, "the crafted file itself stays small");
}

// Each expected row starts with its row number, followed by its cells. Files that are odd but
// readable belong here, not with the refusals.
void TestExcelCrafted::read_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<Rows>("rows");
    // One place for the row number and 16384 for the columns A to XFD.
    QStringList lastColumn(16385);
    lastColumn.first() = QStringLiteral("1");
    lastColumn.last() = QStringLiteral("7");
    const QString longest(32767, u'ş');

    // The long run of letters would overflow a plain column count. XFE is one past the last
    // column, and the cell after it, which has no reference, falls outside too. Only B1 is left,
    // with an empty A before it.
    QTest::newRow("column letters past XFD are left out")
        << workbook("<row r=\"1\">" + inlineCell("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1", "x")
                    + "<c r=\"B1\"><v>5</v></c><c r=\"XFE1\"><v>1</v></c><c><v>2</v></c></row>")
        << Rows{{"1", "", "5"}};
    QTest::newRow("last column") << workbook("<row r=\"1\"><c r=\"XFD1\"><v>7</v></c><c><v>8</v></c></row>")
                                 << Rows{lastColumn};
    QTest::newRow("last row") << workbook("<row r=\"1\"><c><v>1</v></c></row><row r=\"1048576\"><c><v>2</v></c></row>")
                              << Rows{{"1", "1"}, {"1048576", "2"}};
    // 2958465 is the last date Excel knows. Serials beyond it or below zero are shown as plain
    // numbers despite the date style, NaN gives an empty cell, and the same range holds for the
    // time style.
    QTest::newRow("date serials")
        << workbook("<row r=\"1\"><c s=\"1\"><v>45322</v></c><c s=\"1\"><v>2958465</v></c><c s=\"1\"><v>2958466</v></c>"
                    "<c s=\"1\"><v>9.5e18</v></c><c s=\"2\"><v>1e300</v></c><c s=\"1\"><v>-1</v></c>"
                    "<c s=\"1\"><v>NaN</v></c><c s=\"3\"><v>0.5</v></c><c s=\"3\"><v>3e9</v></c></row>")
        << Rows{{"1", "31.01.2024", "31.12.9999", "2958466", "9500000000000000000", TrFormat::number(1e300, 10), "-1", "",
                 "12:00:00", "3000000000"}};
    // Numbers are rounded to what Excel would show, so 0.30000000000000004 gives 0,3. 1e400 is too
    // large for a double and stays as written. Times are rounded to the second: 45296.999999999 is
    // less than a millisecond short of midnight and becomes the next day.
    QTest::newRow("stored number forms")
        << workbook("<row r=\"1\"><c><v>123456.789</v></c><c><v>1.5E-3</v></c><c><v>-2.5e+2</v></c>"
                    "<c><v>0.1000</v></c><c><v>0.30000000000000004</v></c><c><v>+5</v></c><c><v>1.</v></c>"
                    "<c><v>1e400</v></c><c><v>4.9e-324</v></c><c s=\"2\"><v>45296.3541666667</v></c>"
                    "<c s=\"2\"><v>45296.999999999</v></c><c s=\"3\"><v>0.75</v></c></row>")
        << Rows{{"1", "123456,789", "0,0015", "-250", "0,1", "0,3", "5", "1", "1e400", "0", "05.01.2024 08:30:00",
                 "06.01.2024 00:00:00", "18:00:00"}};
    // A shared string index outside the table gives an empty cell, and an unknown style leaves a
    // plain number. Index 0 still finds the first text, so the bad ones before it do no harm.
    QTest::newRow("indexes past int")
        << workbook("<row r=\"1\"><c t=\"s\"><v>99999999999999999999</v></c><c t=\"s\"><v>-1</v></c>"
                    "<c s=\"99999999999\"><v>5</v></c><c t=\"s\"><v>0</v></c></row>",
                    {Part{"xl/sharedStrings.xml", "<sst><si><t>ilk</t></si></sst>"}})
        << Rows{{"1", "", "", "5", "ilk"}};
    // ş takes two bytes in UTF-8, so this text is 65534 bytes long and must pass: the limit counts
    // characters. The same text is also tried as a shared string, though no cell refers to it.
    QTest::newRow("longest cell") << workbook("<row r=\"1\">" + inlineCell("A1", longest.toUtf8()) + "</row>",
                                              {Part{"xl/sharedStrings.xml", "<sst><si><t>" + longest.toUtf8() + "</t></si></sst>"}})
                                  << Rows{{"1", longest}};
    QTest::newRow("sheet in UTF-16")
        << workbook(Part{SheetName, utf16WithMark(sheetXml("<row r=\"2\">" + inlineCell("A2", "Çağrı") + "</row>")
                                                      .replace("UTF-8", "UTF-16"))})
        << Rows{{"2", "Çağrı"}};
    // Eight bytes for each character make 262136 bytes of XML, so the limit has to apply after the
    // references are resolved.
    QTest::newRow("longest cell, every character escaped")
        << workbook("<row r=\"1\">" + inlineCell("A1", QByteArray("&#x015F;").repeated(32767)) + "</row>")
        << Rows{{"1", longest}};
}

void TestExcelCrafted::read()
{
    QFETCH(Parts, parts);
    QFETCH(Rows, rows);
    const QString file = dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentDataTag()));
    writeZip(file, parts);
    Rows got; // the rows that hold something, each after its number
    SpreadsheetReader::read(file, 1, [&](const SheetRow &r) {
        // Skipping empty rows keeps the expected lists short, even for a sheet whose second row is
        // number 1048576.
        if (!r.isEmpty())
            got << QStringList{QString::number(r.number)} + r.cells;
        return true;
    });
    QCOMPARE(got, rows);
}

void TestExcelCrafted::collectedCellsAreBounded()
{
    // Forty bytes a row, each holding a cell in the last column.
    const QString file = dir.filePath(QStringLiteral("wide.xlsx"));
    // Each row is as wide as its last column, 16384 cells. 8388608 divided by that is 512, so the
    // limit falls about halfway through the 1000 rows.
    writeZip(file, workbook(Part{SheetName, sheetXml("").replace("</sheetData></worksheet>", ""),
                                 "<row><c r=\"XFD1\"><v>1</v></c></row>", 1000, "</sheetData></worksheet>"}));
    // Makes sure that an error is thrown at all; the block below checks its text but would pass
    // silently without one.
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SpreadsheetReader::rows(file, 1));
    try {
        SpreadsheetReader::rows(file, 1);
    } catch (const SpreadsheetError &e) {
        QVERIFY(e.text().endsWith(QStringLiteral("Sayfa çok büyük: 8388608 hücreden fazlası okunamaz.")));
    }
    int seen = 0;
    // Returning false ends the reading, here at row 1000. The same sheet that rows() refuses gets
    // that far because the cell limit applies to collected rows.
    SpreadsheetReader::read(file, 1, [&](const SheetRow &) { return ++seen < 1000; });
    QCOMPARE(seen, 1000); // read() hands the rows over one by one and keeps none
}

// Nothing here needs a window, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestExcelCrafted)
#include "tst_excel_crafted.moc"
