// Exports write each column by the kind its schema declaration gives. On
// SQLite the driver hands dates over as text and Booleans as integers; the
// sheet must come out exactly as it does from the typed values the SQL
// Server driver gives (dates as date cells, Booleans as "X" or nothing).
#include "core/dataset.h"
#include "core/xlsx/spreadsheetreader.h"
#include "core/xlsx/texcel.h"
#include "tests/support/fixturedb.h"

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <unzip.h>

namespace {

QByteArray sheetOf(const QString &file)
{
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    QByteArray out;
    if (z && unzLocateFile(z, "xl/worksheets/sheet1.xml", 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[4096];
        int n;
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
            out.append(buf, n);
        unzCloseCurrentFile(z);
    }
    if (z)
        unzClose(z);
    return out;
}

// The cells of the sheet's second row as written, e.g. <c r="A2" s="1"><v>45322</v></c>.
QStringList dataCells(const QString &file)
{
    static const QRegularExpression cell(QStringLiteral(R"(<c r="[A-Z]+2"[^>]*?(/>|>.*?</c>))"));
    QStringList out;
    const QString sheet = QString::fromUtf8(sheetOf(file));
    for (auto it = cell.globalMatch(sheet); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

} // namespace

class TestExcelKinds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { fx.reset(); }
    void datasetColumns_data();
    void datasetColumns();
    void gridsAndJoins();

private:
    std::unique_ptr<FixtureDb> fx;
    QTemporaryDir dir;
};

void TestExcelKinds::initTestCase()
{
    fx = std::make_unique<FixtureDb>();
    fx->db().insert(QStringLiteral("INSERT INTO VLQ_Invoice (InvoiceID, invGUID, InvoiceNo) VALUES (1, 'G-1', 'F-1')"));
    fx->db().insert(QStringLiteral("INSERT INTO VLQ_InvoiceLine (InvoiceLineID, InvoiceID, line_No, deleted) VALUES (10, 1, 3, 1)"));
}

void TestExcelKinds::datasetColumns_data()
{
    // A column of the invoice table, the value stored into it (bound as the
    // program binds it) and the cell read back.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << "InvoiceDate" << QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))) << "31.01.2024";
    QTest::newRow("date and time") << "messageTime" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)))
                                   << "29.02.2024 13:45:10";
    QTest::newRow("date with milliseconds") << "ATRTARIHI" << QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 500)))
                                            << "31.12.1999 23:59:59";
    QTest::newRow("no date") << "EUR1TARIHI" << QVariant() << "";
    QTest::newRow("true") << "fromCustomer" << QVariant(true) << "X";
    QTest::newRow("false") << "deleted" << QVariant(false) << "";
    QTest::newRow("amount") << "totAmount" << QVariant(1234.5) << "1234,5";
    QTest::newRow("integer") << "ATRDURUMU" << QVariant(7) << "7";
    QTest::newRow("code with leading zeros") << "InvoiceNo" << QVariant(QStringLiteral("00123")) << "00123";
    QTest::newRow("text that looks like a date") << "billOfLadingDate" << QVariant(QStringLiteral("2024-01-31"))
                                                 << "2024-01-31";
    QTest::newRow("text that looks like a number") << "EUR1NO" << QVariant(QStringLiteral("1234.50")) << "1234.50";
}

void TestExcelKinds::datasetColumns()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    fx->db().execute(QStringLiteral("UPDATE VLQ_Invoice SET %1 = ? WHERE InvoiceID = 1").arg(column), {value});

    // On SQLite, through a dataset over the table.
    Dataset ds(fx->db(), QStringLiteral("ds"), QStringLiteral("SELECT %1 FROM VLQ_Invoice WITH(NOLOCK)").arg(column));
    ds.open();
    QCOMPARE(ds.recordCount(), 1);
    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("sqlite.xlsx"));
    ExcExportDs(e, ds);

    // The value as the SQL Server driver hands it over, typed.
    QStandardItemModel typed(1, 1);
    typed.setHorizontalHeaderLabels({ds.headerData(0, Qt::Horizontal).toString()});
    typed.setData(typed.index(0, 0), value, Qt::EditRole);
    TExcel t;
    t.Folder = dir.filePath(QStringLiteral("typed.xlsx"));
    ExcExportDs(t, typed);

    QCOMPARE(dataCells(e.Folder), dataCells(t.Folder));
    const QList<SheetRow> rows = SpreadsheetReader::rows(e.Folder, 2, 1);
    QCOMPARE(rows.isEmpty() ? QString() : rows[0].cells.value(0), shown);
}

void TestExcelKinds::gridsAndJoins()
{
    fx->db().execute(QStringLiteral("UPDATE VLQ_Invoice SET InvoiceDate = ?, fromCustomer = ?, InvoiceNo = ?"),
                     {QDateTime(QDate(2024, 5, 6), QTime(0, 0)), false, QStringLiteral("F-1")});
    // No base table: the kinds come from both tables of the statement.
    Dataset ds(fx->db(), QStringLiteral("ds"),
               QStringLiteral("SELECT IL.line_No, I.InvoiceDate, IL.deleted, I.fromCustomer, I.InvoiceNo "
                              "FROM VLQ_InvoiceLine AS IL WITH(NOLOCK) LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                              "ON I.InvoiceID = IL.InvoiceID"));
    ds.open();
    TExcel e;
    e.Folder = dir.filePath(QStringLiteral("ds.xlsx"));
    QCOMPARE(SpreadsheetReader::rows(ExcExportDs(e, ds), 2).value(0).cells,
             (QStringList{"3", "06.05.2024", "X", "", "F-1"}));

    // A grid over the dataset, through a proxy: the fields' texts, dates as dates.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&ds);
    QTableView grid;
    grid.setModel(&proxy);
    grid.setColumnHidden(0, true);
    e.Folder = dir.filePath(QStringLiteral("grid.xlsx"));
    QCOMPARE(SpreadsheetReader::rows(ExcExport(e, grid), 2).value(0).cells,
             (QStringList{"06.05.2024", "true", "false", "F-1"}));
    QVERIFY(dataCells(e.Folder).value(0).contains(QStringLiteral(" s=\""))); // a date cell, styled
}

QTEST_MAIN(TestExcelKinds)
#include "tst_excel_kinds.moc"
