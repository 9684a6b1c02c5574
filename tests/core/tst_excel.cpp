/*
 * Writes workbooks through the TExcel export functions and reads them back with SpreadsheetReader,
 * so each side checks the other. Where the reader's text can't show a difference, such as a number
 * against a text or a style, entry() pulls the raw XML out of the archive instead. Later tests
 * skip the exporter: they hand the reader damaged files, call its number formatting directly, or
 * put a shell script in place of the helper that reads .xls files. The tests share one temporary
 * directory and keep apart by file name, while the ports are built anew for each test.
 */
#include "core/xlsx/spreadsheetreader.h"
#include "core/xlsx/texcel.h"
#include "tests/support/scriptedports.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <unzip.h>

namespace {

// Two rows that cover the value types an export has to tell apart: a text with leading zeros, a
// null, a negative fraction, a date with and without a time, and both booleans. The parent owns
// the model.
QStandardItemModel *sampleModel(QObject *parent)
{
    auto *m = new QStandardItemModel(0, 5, parent);
    m->setHorizontalHeaderLabels({"Parça Kodu", "Adet", "Tutar", "Tarih", "Onay"});
    const QList<QVariantList> rows = {
        {QStringLiteral("00123"), 7, 1234.5, QDate(2024, 1, 31), true},
        {QStringLiteral("İĞŞÇÖÜ ığşçöü"), QVariant(), -0.25, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)), false},
    };
    for (const QVariantList &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *it = new QStandardItem;
            // The QVariant goes in with its own type. Building the item from a string would turn
            // the 7 into a text and the number checks would lose their meaning.
            it->setData(v, Qt::EditRole);
            items << it;
        }
        m->appendRow(items);
    }
    return m;
}

// Returns the inflated bytes of one archive entry, matched by its full path. An archive or entry
// that can't be opened gives an empty array.
QByteArray entry(const QString &file, const char *name)
{
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    QByteArray out;
    if (z && unzLocateFile(z, name, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[4096];
        int n;
        // The read count is 0 at the end of the entry and negative on an error, so both end the
        // loop.
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
            out.append(buf, n);
        unzCloseCurrentFile(z);
    }
    if (z)
        unzClose(z);
    return out;
}

// Drops the row numbers, so tests that care about a row's place check SheetRow::number themselves.
QList<QStringList> cellsOf(const QList<SheetRow> &rows)
{
    QList<QStringList> out;
    for (const SheetRow &r : rows)
        out << r.cells;
    return out;
}

} // namespace

class TestExcel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each test function and each data row, so no test works on ports used
    // by an earlier one.
    void init() { ports = std::make_unique<ScriptedPorts>(); }
    void cleanup() { ports.reset(); }
    void datasetRoundTrip();
    void gridExportsVisibleColumnsInOrder();
    void invoiceBlockAndLines();
    void schemaTemplateAndTemporaryFile();
    void boldAndFitOnlyWhenComplete();
    void bigGridIsStreamed();
    void readerStopsAfterEmptyRows();
    void badFilesGiveClearErrors_data();
    void badFilesGiveClearErrors();
    void xlsIsReadInAChildProcess_data();
    void xlsIsReadInAChildProcess();
    void numberTexts_data();
    void numberTexts();

private:
    std::unique_ptr<ScriptedPorts> ports;
    // Lives as long as the test object and takes its files with it. A new test needs a file name
    // of its own, or must overwrite the old file on purpose.
    QTemporaryDir dir;
};

void TestExcel::datasetRoundTrip()
{
    QObject owner;
    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("ds.xlsx"));
    e.WorkSheetsName = QStringLiteral("Parçalar");
    const QString file = ExcExportDs(e, *sampleModel(&owner));
    QCOMPARE(file, e.Folder);
    QCOMPARE(ports->opener->opened, QStringList{file});

    const QList<SheetRow> rows = SpreadsheetReader::rows(file, 1);
    // The null in the middle of the last row keeps its place as an empty text, while the false at
    // its end leaves no cell at all, so that row has four cells against five.
    QCOMPARE(cellsOf(rows), (QList<QStringList>{
                                {"Parça Kodu", "Adet", "Tutar", "Tarih", "Onay"},
                                {"00123", "7", "1234,5", "31.01.2024", "X"},
                                {"İĞŞÇÖÜ ığşçöü", "", "-0,25", "29.02.2024 13:45:10"},
                            }));
    // The reader gives "7" for a number and for a text alike, so only the XML can prove that the
    // cell was stored as a number.
    const QByteArray sheet = entry(file, "xl/worksheets/sheet1.xml");
    QVERIFY(sheet.contains("<v>7</v>"));        // a number, not a text
    QVERIFY(entry(file, "xl/workbook.xml").contains("name=\"Parçalar\""));
}

// The export follows what the user sees: hidden columns are left out and moved ones keep their
// visual place. With column 4 hidden and visual position 2 moved to 0, the logical order becomes
// 2, 0, 1, 3.
void TestExcel::gridExportsVisibleColumnsInOrder()
{
    QObject owner;
    QTableView grid, second;
    grid.setModel(sampleModel(&owner));
    grid.setColumnHidden(4, true);
    grid.horizontalHeader()->moveSection(2, 0); // Tutar first
    auto *m2 = new QStandardItemModel(2, 1, &owner);
    m2->setHorizontalHeaderLabels({"Ek"});
    m2->setData(m2->index(0, 0), QStringLiteral("birinci"));
    m2->setData(m2->index(1, 0), QStringLiteral("ikinci"));
    second.setModel(m2);
    // Only the current row of the second grid is exported, and its value is repeated beside each
    // row of the first. That is why "ikinci" is expected twice and "birinci" not at all.
    second.setCurrentIndex(m2->index(1, 0));

    TExcel e;
    // No suffix here: the export adds .xlsx and returns the name it really used.
    e.Folder = dir.filePath(QStringLiteral("grid"));
    const QString file = ExcExport(e, grid);
    QCOMPARE(file, dir.filePath(QStringLiteral("grid.xlsx")));
    // The second argument is the first row to read, so value(0) is row 1 here and row 2 in the
    // next check. On an empty list value(0) gives a default row, and the comparison fails without
    // an out-of-range access.
    QCOMPARE(SpreadsheetReader::rows(file, 1).value(0).cells, (QStringList{"Tutar", "Parça Kodu", "Adet", "Tarih"}));
    QCOMPARE(SpreadsheetReader::rows(file, 2).value(0).cells, (QStringList{"1234,5", "00123", "7", "31.01.2024"}));
    QVERIFY(entry(file, "xl/workbook.xml").contains("name=\"sayfa1\""));

    e.Folder = dir.filePath(QStringLiteral("grid2.xlsx"));
    const QList<SheetRow> rows = SpreadsheetReader::rows(ExcExport2Grid(e, grid, second), 1);
    QCOMPARE(rows.value(0).cells.last(), QStringLiteral("Ek"));
    QCOMPARE(rows.value(1).cells.last(), QStringLiteral("ikinci"));
    QCOMPARE(rows.value(2).cells.last(), QStringLiteral("ikinci"));
}

// A column is exported only if it is both visible and named in the field list. itemNo is listed
// but hidden, secret is visible but not listed, and neither appears. The empty entry and the
// unknown name "missing" are passed over.
void TestExcel::invoiceBlockAndLines()
{
    QObject owner;
    auto *m = new QStandardItemModel(1, 4, &owner);
    const QStringList fields = {"line_No", "itemNo", "hsCode", "secret"};
    const QStringList captions = {"Sıra", "Parça", "GTİP", "Gizli"};
    for (int c = 0; c < 4; ++c) {
        m->setHeaderData(c, Qt::Horizontal, captions[c]);
        // The field list is matched against this role, while the header's ordinary text supplies
        // the caption that is written.
        m->setHeaderData(c, Qt::Horizontal, fields[c], Qt::UserRole);
    }
    m->setData(m->index(0, 0), 1);
    m->setData(m->index(0, 1), QStringLiteral("000456"));
    // Twelve digits don't fit a 32-bit integer, and the value must come back in full without an
    // exponent.
    m->setData(m->index(0, 2), 870323191000.0);
    m->setData(m->index(0, 3), QStringLiteral("x"));
    QTableView grid;
    grid.setModel(m);
    grid.setColumnHidden(1, true);

    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("fatura.xlsx"));
    const QString file = ExcExportInvInvLine(e, grid, QStringLiteral("F-1"), QDate(2024, 5, 6),
                                             QStringLiteral("3F2504E04F8911D39A0C0305E82C3301"), QStringLiteral("34 AB 12"),
                                             QStringLiteral("a;b;c"), QStringLiteral("line_No;itemNo;;hsCode;missing"));
    QCOMPARE(cellsOf(SpreadsheetReader::rows(file, 1)),
             (QList<QStringList>{{"Fatura No", "F-1"},
                                 {"Fatura Tarihi", "06.05.2024"},
                                 {"Fatura GUID", "3F2504E04F8911D39A0C0305E82C3301"},
                                 {"Plaka No", "34 AB 12"},
                                 {"----------------", "----------------"},
                                 {"Sıra", "GTİP"},
                                 {"1", "870323191000"}}));
}

void TestExcel::schemaTemplateAndTemporaryFile()
{
    // With no Folder set the export picks a file name itself. The semicolon at the end of the list
    // must not add a fifth, empty column.
    const QString file = ExcExportSchema(TExcel(), QStringLiteral("Parça Kodu;Beyan Tipi;Beyan No;Beyan Tarihi;"));
    QVERIFY(file.endsWith(QStringLiteral(".xlsx")));
    QVERIFY(QFile::exists(file));
    QCOMPARE(cellsOf(SpreadsheetReader::rows(file, 1)),
             (QList<QStringList>{{"Parça Kodu", "Beyan Tipi", "Beyan No", "Beyan Tarihi"}}));
    // This file was not placed in dir by the test, so it is removed by hand.
    QFile::remove(file);

    QObject owner;
    auto *empty = new QStandardItemModel(0, 2, &owner);
    empty->setHorizontalHeaderLabels({"A", "B"});
    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("empty.xlsx"));
    QCOMPARE(cellsOf(SpreadsheetReader::rows(ExcExportDs(e, *empty), 1)), (QList<QStringList>{{"A", "B"}}));

    // Excel forbids a slash in a sheet name, and the export must refuse it with an exception.
    e.WorkSheetsName = QStringLiteral("bad/name");
    QVERIFY_THROWS_EXCEPTION(ExcelHatasi, ExcExportDs(e, *empty));
}

void TestExcel::boldAndFitOnlyWhenComplete()
{
    QObject owner;
    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("plain.xlsx"));
    // Only the start of the range is given. Half a range must count as none, so no column widths
    // are written.
    e.AutoFit.Baslangic = QStringLiteral("A1");
    ExcExportDs(e, *sampleModel(&owner));
    QByteArray sheet = entry(e.Folder, "xl/worksheets/sheet1.xml");
    QVERIFY(!sheet.contains("<cols>"));
    QVERIFY(!entry(e.Folder, "xl/styles.xml").contains("<b/>"));

    e.Folder = dir.filePath(QStringLiteral("styled.xlsx"));
    e.AutoFit.Bitis = QStringLiteral("B1");
    e.Bold = QStringLiteral("A1:F1");
    ExcExportDs(e, *sampleModel(&owner));
    sheet = entry(e.Folder, "xl/worksheets/sheet1.xml");
    // A1 to B1 covers columns 1 and 2, so an entry for column 1 is expected and none may begin at
    // column 3.
    QVERIFY(sheet.contains("<cols>"));
    QVERIFY(sheet.contains("min=\"1\" max=\"1\""));
    QVERIFY(!sheet.contains("min=\"3\""));
    QVERIFY(sheet.contains("r=\"F1\""));  // the bold range reaches past the data
    QVERIFY(entry(e.Folder, "xl/styles.xml").contains("<b/>"));
}

// Enough rows to make the exporter switch to its streaming mode, where texts are stored in the
// cells themselves. Bold and column widths must still work there.
void TestExcel::bigGridIsStreamed()
{
    QObject owner;
    auto *m = new QStandardItemModel(0, 2, &owner);
    m->setHorizontalHeaderLabels({"Kod", "Adet"});
    for (int r = 0; r < 6000; ++r)
        m->appendRow({new QStandardItem(QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0'))), new QStandardItem(QString())});
    // Puts a number in the very last row, so the final check shows that nothing was lost at the
    // end.
    m->setData(m->index(5999, 1), 42);
    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("big.xlsx"));
    e.Bold = QStringLiteral("A1:B1");
    e.AutoFit = {QStringLiteral("A1"), QStringLiteral("B1")};
    ExcExportDs(e, *m);
    const QByteArray sheet = entry(e.Folder, "xl/worksheets/sheet1.xml");
    QVERIFY(sheet.contains("inlineStr")); // written in constant-memory mode
    QVERIFY(sheet.contains("<cols>"));
    const QList<SheetRow> rows = SpreadsheetReader::rows(e.Folder, 1);
    QCOMPARE(rows.size(), 6001);
    QCOMPARE(rows.last().cells, (QStringList{"005999", "42"}));
}

// The third argument is how many empty rows in a row end the reading. The header is row 1, "a" row
// 2, "b" row 4, rows 5 to 12 are empty and "c" is row 13. A limit of 8 stops before "c"; a limit
// of 9 reaches it.
void TestExcel::readerStopsAfterEmptyRows()
{
    QObject owner;
    auto *m = new QStandardItemModel(0, 1, &owner);
    m->setHorizontalHeaderLabels({"Kod"});
    const QStringList values = {"a", "", "b", "", "", "", "", "", "", "", "", "c"};
    for (const QString &v : values)
        m->appendRow(new QStandardItem(v));
    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("gaps.xlsx"));
    ExcExportDs(e, *m);
    const QList<SheetRow> rows = SpreadsheetReader::rows(e.Folder, 2, 8);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].number, 2);
    QCOMPARE(rows[1].cells, QStringList{"b"});
    QCOMPARE(rows[1].number, 4);
    QCOMPARE(SpreadsheetReader::rows(e.Folder, 2, 9).size(), 3);
}

void TestExcel::badFilesGiveClearErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::newRow("text") << QByteArray("hello") << "a.xlsx";
    QTest::newRow("broken zip") << QByteArray("PK\x03\x04garbage") << "b.xlsx";
    // The explicit length of 16 covers eight leading bytes, seven letters and the closing zero of
    // the literal.
    QTest::newRow("broken xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1garbage", 16) << "c.xls";
    QTest::newRow("empty") << QByteArray() << "d.xlsx";
}

void TestExcel::badFilesGiveClearErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    const QString file = dir.filePath(name);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    try {
        SpreadsheetReader::rows(file);
        QFAIL("no error");
    } catch (const SpreadsheetError &e) {
        // Only the common start of the message is checked, because the reason after it differs
        // from case to case.
        QVERIFY(e.text().startsWith(QStringLiteral("HATA: Excel dosyası okunamadı: ") + file));
    }
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SpreadsheetReader::rows(dir.filePath(QStringLiteral("none.xlsx"))));
}

void TestExcel::numberTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("general") << 1234.5 << "General" << "1234,5";
    QTest::newRow("long integer") << 870323191000.0 << "0" << "870323191000";
    // Serial 45322 counts days in Excel's 1900 calendar, and a fraction is the part of the day
    // gone by: .5 is noon. The text includes seconds even where the format shows none.
    QTest::newRow("date") << 45322.0 << "dd.mm.yyyy" << "31.01.2024";
    QTest::newRow("date and time") << 45322.5 << "dd/mm/yyyy hh:mm" << "31.01.2024 12:00:00";
    // The d stands inside quotes, so it is literal text and the value stays a number. In the next
    // row the d of [Red] must not count either, but the one after it does.
    QTest::newRow("quoted letters are no date") << 5.0 << "0\" days\"" << "5";
    QTest::newRow("colour and date") << 1.0 << "[Red]d.m.yy" << "01.01.1900";
    // Excel counts a 29 February 1900 that did not exist, as serial 60. Serials on either side of
    // it therefore need different offsets: 1 is 1 January and 61 is 1 March.
    QTest::newRow("after the leap day") << 61.0 << "d.m.yyyy" << "01.03.1900";
}

void TestExcel::numberTexts()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    bool isDate = false, hasTime = false;
    SpreadsheetReader::classifyFormat(format, isDate, hasTime);
    QCOMPARE(SpreadsheetReader::numberText(value, isDate, hasTime), text);
}

// The rows of an .xls file come from the helper program's output; a helper
// that crashes, ends early or writes garbage gives the usual refusal. The
// helpers here are scripts that act as the real one would in each case.
void TestExcel::xlsIsReadInAChildProcess_data()
{
    QTest::addColumn<QByteArray>("script"); // the helper's body (sh)
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<QString>("error"); // after "HATA: Excel dosyası okunamadı: <file>\n"; empty: none
    // Rows as the reader takes them back: 'R', the row number, the cells
    // (count, then each as its UTF-16 length in bytes and its characters), 'Z' at the end.
    const QByteArray twoRows = "printf 'R\\0\\0\\0\\2\\0\\0\\0\\2\\0\\0\\0\\2\\0A\\0\\0\\0\\4\\001\\137\\0B'; "
                               "printf 'R\\0\\0\\0\\3\\0\\0\\0\\0Z'";
    // The first printf gives row 2 with two cells: two bytes for "A", then four bytes for "şB",
    // where octal 001 137 is the UTF-16 unit 015F. The second gives row 3 with no cells. Numbers
    // and characters have their high byte first.
    QTest::newRow("rows") << twoRows << QList<QStringList>{{"A", QStringLiteral("şB")}} << "";
    // The shell kills itself with a signal, so the helper ends abnormally instead of with an exit
    // status.
    QTest::newRow("crash") << QByteArray("kill -SEGV $$") << QList<QStringList>{} << "Dosya geçerli bir .xls dosyası değil.";
    QTest::newRow("exit status") << QByteArray("exit 3") << QList<QStringList>{} << "Dosya geçerli bir .xls dosyası değil.";
    QTest::newRow("cut short, no end mark") << QByteArray("printf 'R\\0\\0\\0\\2\\0\\0'") << QList<QStringList>{}
                                            << "Dosya geçerli bir .xls dosyası değil.";
    QTest::newRow("garbage") << QByteArray("printf 'hello'") << QList<QStringList>{} << "Dosya geçerli bir .xls dosyası değil.";
    // A successful exit with no output is still refused, since the end mark is missing.
    QTest::newRow("nothing") << QByteArray("true") << QList<QStringList>{} << "Dosya geçerli bir .xls dosyası değil.";
}

void TestExcel::xlsIsReadInAChildProcess()
{
    QFETCH(QByteArray, script);
    QFETCH(QList<QStringList>, cells);
    QFETCH(QString, error);
    const QString helper = dir.filePath(QStringLiteral("helper.sh"));
    QFile h(helper);
    QVERIFY(h.open(QIODevice::WriteOnly | QIODevice::Truncate));
    h.write("#!/bin/sh\n" + script + "\n");
    h.close();
    // The script is started as a program, so it needs the execute permission.
    QVERIFY(h.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString file = dir.filePath(QStringLiteral("eski.xls"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The eight leading bytes make the file look like an .xls; zeros fill it up to 512 bytes. The
    // cells come from the script, not from here.
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    f.close();
    const QByteArray before = qgetenv("VALDREST_XLS_HELPER");
    qputenv("VALDREST_XLS_HELPER", QFile::encodeName(helper));
    try {
        const QList<SheetRow> rows = SpreadsheetReader::rows(file, 1, 8);
        // Reaching this line in a case that expects an error means the bad output was accepted,
        // and the test fails.
        QVERIFY2(error.isEmpty(), "read");
        QCOMPARE(cellsOf(rows), cells); // the empty last row is left out
        // The number comes from the helper's stream, not from the row's position in the list.
        QCOMPARE(rows.first().number, 2);
    } catch (const SpreadsheetError &e) {
        QCOMPARE(e.text(), QStringLiteral("HATA: Excel dosyası okunamadı: %1\n%2").arg(file, error));
    }
    qputenv("VALDREST_XLS_HELPER", before);
}

// The grids are widgets, so this test needs the main function that creates a QApplication.
QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
