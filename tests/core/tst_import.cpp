/*
 * Runs text files and hand-made rows through the import and compares the stored rows, the counts
 * and the messages. init builds a new data module with an empty T_Parca before each slot and each
 * data row, so nothing carries over. Cells come from a RowsSource, or from a file made by
 * writeFile and read through a TextSource or SheetSource; a ColumnMap assigns them to columns by
 * position, and Options sets the first row, deletion and limits. run returns a Result with its
 * counts or throws ImportError, and after a throw the table must hold what it held before.
 */
#include "core/import/import.h"
#include "core/import/textreader.h"
#include "tests/core/testdb.h"

#include <QFile>
#include <QTest>

using namespace Import;

namespace {
// The number is the one that messages name; it need not match the row's place in the list.
SheetRow row(int number, const QStringList &cells)
{
    SheetRow r;
    r.number = number;
    r.cells = cells;
    return r;
}

// Encodes test text as Windows-1254. The six letters listed are where that code page departs from
// Latin-1; ö, ç and ü have the same code in both and take the default branch. A character above
// U+00FF that is not listed would be cut to its low byte, so new test texts need a case here
// first.
QByteArray cp1254(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'Ğ': out += char(0xD0); break;
        case u'İ': out += char(0xDD); break;
        case u'Ş': out += char(0xDE); break;
        case u'ğ': out += char(0xF0); break;
        case u'ı': out += char(0xFD); break;
        case u'ş': out += char(0xFE); break;
        default: out += char(c.unicode() & 0xFF); break;
        }
    }
    return out;
}
} // namespace

class TestImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_t.reset(); }
    void textReaderEncodingsAndLineEnds_data();
    void textReaderEncodingsAndLineEnds();
    void splitModes_data();
    void splitModes();
    void cellKinds_data();
    void cellKinds();
    void insertThenUpdateCountsAndKeepsTheRest();
    void textsAreStoredAsTheirCharacters_data();
    void textsAreStoredAsTheirCharacters();
    void deleteFirstIsUndoneByAFailureHalfWay_data();
    void deleteFirstIsUndoneByAFailureHalfWay();
    void emptyRunStopsAndFirstRowSkips();
    void refusedRowsAndNotesCarryTheirRowNumbers();
    void updateOnlyStampsAndFirstOfDuplicateKeys();
    void progressReportsTheTextFilesBytes();
    void fileThatIsNotTextStopsTheImport_data();
    void fileThatIsNotTextStopsTheImport();
    void longLineAcrossChunksAndCrLfAtTheirEdge();

private:
    QString writeFile(const QByteArray &bytes);
    std::unique_ptr<TestDataModule> m_t;
};

void TestImport::init()
{
    m_t = std::make_unique<TestDataModule>();
    // The tests lean on these constraints: KOD decides between update and insert, and AD being NOT
    // NULL lets a row fail in the database half way through.
    m_t->exec("CREATE TABLE T_Parca (KOD VARCHAR(10) NOT NULL PRIMARY KEY, AD VARCHAR(40) NOT NULL, "
              "ORAN NUMERIC(12,4), TARIH DATETIME, BAYRAK VARCHAR(1), DAMGA VARCHAR(40))");
}

QString TestImport::writeFile(const QByteArray &bytes)
{
    // Counts across the whole run, so no two files get the same name.
    static int n = 0;
    const QString name = m_t->dir.filePath(QStringLiteral("dosya%1.txt").arg(++n));
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The file is closed by the destructor of f on return, so the bytes are written out before a
    // reader opens it.
    return name;
}

// The expected lines carry neither the encoding mark nor the line end, and a final line end does
// not add an empty line.
void TestImport::textReaderEncodingsAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const QString tr = QStringLiteral("İĞŞıöçüğş");
    QTest::newRow("utf8 bom, crlf") << ("\xEF\xBB\xBF" + tr.toUtf8() + "\r\nb\r\n") << QStringList{tr, "b"};
    QTest::newRow("utf8 no bom, lf, no final") << (tr.toUtf8() + "\nb") << QStringList{tr, "b"};
    QByteArray le("\xFF\xFE", 2);
    // Each character goes out low byte first, to match the FF FE mark placed in front.
    for (QChar c : QString(tr + QStringLiteral("\r\nb")))
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
    QTest::newRow("utf16le bom") << le << QStringList{tr, "b"};
    QTest::newRow("windows-1254, cr") << cp1254(tr + QStringLiteral("\rb\r")) << QStringList{tr, "b"};
    // Blank lines are handed on with their spaces, so the line numbers stay those of the file.
    QTest::newRow("blank lines kept") << QByteArray("a\n\n  \nb\n") << QStringList{"a", "", "  ", "b"};
    // No bytes means no line at all, not one empty line.
    QTest::newRow("empty") << QByteArray() << QStringList{};
    // Valid UTF-8 at the start, a code-page byte much later: the whole file is code page 1254.
    QTest::newRow("late 1254 byte") << (QByteArray(70000, 'a') + "\n" + cp1254(QStringLiteral("ş")))
                                    << QStringList{QString(70000, u'a'), QStringLiteral("ş")};
}

void TestImport::textReaderEncodingsAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QStringList got;
    QList<int> numbers;
    TextReader::read(writeFile(bytes), [&](int n, const QString &l) {
        numbers << n;
        got << l;
        return true;
    });
    QCOMPARE(got, lines);
    // Numbers start at 1 and have no gaps, blank lines counted; error messages depend on that.
    for (int i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers[i], i + 1);
}

// Without "terminated", the text after the last separator is a field unless it is empty. With it,
// a field counts only when a separator closes it, so "a;b;c" loses c and "abc" gives nothing.
void TestImport::splitModes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("terminated");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("closed, final sep") << "a;b;" << false << QStringList{"a", "b"};
    QTest::newRow("open end") << "a;b" << false << QStringList{"a", "b"};
    QTest::newRow("empty inside") << "a;;c" << false << QStringList{"a", "", "c"};
    // Spaces stay in the fields; trimming is left to the column, as key("KOD").trimmed() does in
    // later tests.
    QTest::newRow("no trimming") << " a ; b" << false << QStringList{" a ", " b"};
    QTest::newRow("terminated drops tail") << "a;b;c" << true << QStringList{"a", "b"};
    QTest::newRow("terminated all closed") << "a;b;" << true << QStringList{"a", "b"};
    QTest::newRow("terminated, no sep") << "abc" << true << QStringList{};
}

void TestImport::splitModes()
{
    QFETCH(QString, line);
    QFETCH(bool, terminated);
    QFETCH(QStringList, fields);
    QCOMPARE(TextReader::split(line, u';', terminated), fields);
}

void TestImport::cellKinds_data()
{
    QTest::addColumn<QString>("oran");
    QTest::addColumn<QString>("tarih");
    QTest::addColumn<QString>("bayrak");
    QTest::addColumn<QVariant>("wantOran");  // stored value; "keep" keeps 99
    QTest::addColumn<QVariant>("wantTarih");
    QTest::addColumn<QString>("wantBayrak");
    const QVariant keep = QStringLiteral("keep");
    const QVariant null;
    QTest::newRow("plain") << "18" << "15.03.2024" << "x" << QVariant(18.0) << QVariant(QDate(2024, 3, 15)) << "X";
    QTest::newRow("decimal comma") << "18,5" << "15/03/2024" << " " << QVariant(18.5) << QVariant(QDate(2024, 3, 15)) << "";
    QTest::newRow("grouped") << "1.250,5" << "15-03-2024" << "" << QVariant(1250.5) << QVariant(QDate(2024, 3, 15)) << "";
    // A sheet gives the date together with a time; the day must still be read. The flag column
    // takes "1" as well as "x" and stores "X" for both.
    QTest::newRow("sheet date with time") << "0,25" << "15.03.2024 10:30:00" << "1" << QVariant(0.25)
                                          << QVariant(QDate(2024, 3, 15)) << "X";
    // Not a Turkish number: never read as 15 by dropping the dot.
    QTest::newRow("english decimal") << "1.5" << "" << "" << keep << null << "";
    QTest::newRow("text in both") << "abc" << "yarın" << "" << keep << null << "";
    // 31 February has the right form but is no date, so it is treated like unreadable text and the
    // column becomes NULL.
    QTest::newRow("blank number keeps") << "  " << "31.02.2024" << "" << keep << null << "";
}

void TestImport::cellKinds()
{
    QFETCH(QString, oran);
    QFETCH(QString, tarih);
    QFETCH(QString, bayrak);
    QFETCH(QVariant, wantOran);
    QFETCH(QVariant, wantTarih);
    QFETCH(QString, wantBayrak);
    Database &db = m_t->dm.TovanDB;
    // P1 already has a number and a date, so a value that was kept can be told from one that was
    // set to NULL.
    db.exec("INSERT INTO T_Parca (KOD, AD, ORAN, TARIH) VALUES ('P1', 'eski', 99, '2000-01-01 00:00:00.000')");
    ColumnMap m;
    m.table = "T_Parca";
    // The number column has no rule for unreadable text and so keeps the old value, while the date
    // column asks for NULL.
    m.columns = {key("KOD"), text("AD"), number("ORAN"), date("TARIH").invalid(OnInvalid::SetNull), flag("BAYRAK")};
    RowsSource src({row(1, {"P1", "ad", oran, tarih, bayrak})});
    const Result r = run(db, m, src);
    QCOMPARE(r.updated, 1);
    // An unreadable cell under these rules does not refuse the row; the other columns are still
    // written.
    QVERIFY(r.refused.isEmpty());
    QSqlQuery q = db.exec("SELECT ORAN, TARIH, BAYRAK FROM T_Parca");
    QVERIFY(q.next());
    if (wantOran == QVariant(QStringLiteral("keep")))
        QCOMPARE(q.value(0).toDouble(), 99.0);
    else
        QCOMPARE(q.value(0).toDouble(), wantOran.toDouble());
    QCOMPARE(Database::parseDateTime(q.value(1)).date(), wantTarih.toDate());
    // An unreadable text in the column would also give an invalid date in the line above, so NULL
    // is checked separately.
    QCOMPARE(q.value(1).isNull(), wantTarih.isNull());
    QCOMPARE(q.value(2).toString(), wantBayrak);
}

void TestImport::insertThenUpdateCountsAndKeepsTheRest()
{
    Database &db = m_t->dm.TovanDB;
    db.exec("INSERT INTO T_Parca (KOD, AD) VALUES ('ESKI', 'kalır')");
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD").trimmed(), text("AD"), number("ORAN")};
    // Row 1 inserts P1 under its trimmed key and row 2 inserts P2. Row 3 finds the P1 written
    // moments before and updates it, which gives two added and one updated.
    RowsSource first({row(1, {" P1 ", "bir", "1"}), row(2, {"P2", "iki", ""}), row(3, {"P1", "bir yeni", "3"})});
    Result r = run(db, m, first);
    QCOMPARE(r.added, 2);
    QCOMPARE(r.updated, 1); // the second P1 of the same file
    QCOMPARE(db.scalar("SELECT AD FROM T_Parca WHERE KOD = 'P1'").toString(), QStringLiteral("bir yeni"));
    // An update keeps the old number when the cell is blank; an insert has no old value, so the
    // column stays NULL.
    QVERIFY(db.scalar("SELECT ORAN FROM T_Parca WHERE KOD = 'P2'").isNull());

    RowsSource again({row(1, {"P2", "iki", "2"})});
    r = run(db, m, again);
    QCOMPARE(r.added, 0);
    QCOMPARE(r.updated, 1);
    // ESKI, P1 and P2. Rows the source does not mention stay, as deleteFirst is not set.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T_Parca").toInt(), 3);
    QCOMPARE(db.scalar("SELECT AD FROM T_Parca WHERE KOD = 'ESKI'").toString(), QStringLiteral("kalır"));
}

void TestImport::textsAreStoredAsTheirCharacters_data()
{
    QTest::addColumn<QString>("ad");
    QTest::newRow("plain") << "Vida M8";
    QTest::newRow("turkish letters") << "Çeşitli ığüşöç İĞÜŞÖÇ";
    QTest::newRow("three-byte signs") << "Fiyat 5 € – net";
    // Four bytes in UTF-8 and two units in a QString, so a conversion made one unit at a time
    // would break it.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("Kutu \xF0\x9F\x93\xA6 1");
    QTest::newRow("empty") << "";
}

// The same text through each write of a row: an update (P1 is there), an
// insert after an update that found nothing (P2) and an insert after an
// insert (P3); each is stored as that text (UTF-8), an empty one as ''.
void TestImport::textsAreStoredAsTheirCharacters()
{
    QFETCH(QString, ad);
    Database &db = m_t->dm.TovanDB;
    db.exec("INSERT INTO T_Parca (KOD, AD) VALUES ('P1', 'eski')");
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD"), text("AD")};
    // A stamp is a fixed text written along with the row. Its ş sends a non-ASCII letter through
    // the same updates and inserts.
    m.stamps = {Stamp{"DAMGA", QStringLiteral("Yükleme ş"), Stamp::When::Always}};
    RowsSource src({row(1, {"P1", ad}), row(2, {"P2", ad}), row(3, {"P3", ad})});
    const Result r = run(db, m, src);
    QCOMPARE(r.updated, 1);
    QCOMPARE(r.added, 2);
    // typeof and hex are worked out by SQLite itself and show what is stored, whatever the driver
    // makes of it on reading. They also tell an empty text from NULL, whose type would be "null".
    QSqlQuery q = db.exec("SELECT KOD, typeof(AD), hex(AD), AD, DAMGA FROM T_Parca ORDER BY KOD");
    int rows = 0;
    while (q.next()) {
        ++rows;
        QCOMPARE(q.value(1).toString(), QStringLiteral("text"));
        QCOMPARE(q.value(2).toString(), QString::fromLatin1(ad.toUtf8().toHex().toUpper()));
        QCOMPARE(q.value(3).toString(), ad);
        QCOMPARE(q.value(4).toString(), QStringLiteral("Yükleme ş"));
    }
    // Without this count an empty result would pass, since the loop would check nothing.
    QCOMPARE(rows, 3);
}

// The messages are compared by their beginnings. What follows may hold details such as the
// database's own text.
void TestImport::deleteFirstIsUndoneByAFailureHalfWay_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("value stops") << "stop" << "HATA: Dosyanın 3. satırında \"ORAN\" alanının değeri okunamadı: \"abc\"";
    QTest::newRow("database refuses") << "database"
                                      << "HATA: Dosyanın 3. satırı kaydedilemedi:\nNOT NULL constraint failed: T_Parca.AD\n";
    QTest::newRow("unreadable file") << "file" << "HATA: Excel dosyası okunamadı:";
    // Fails at row 1 already, with an UPDATE in the message: the import tries the update before
    // the insert, even though the table has just been emptied.
    QTest::newRow("column the table lacks")
        << "column"
        << "HATA: Dosyanın 1. satırı kaydedilemedi:\nno such column: YOK\nUPDATE T_Parca SET AD = ?, YOK = ? WHERE KOD = ?\n";
}

void TestImport::deleteFirstIsUndoneByAFailureHalfWay()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    Database &db = m_t->dm.TovanDB;
    // These two rows are deleted at the start of the run and must be back after the failure.
    db.exec("INSERT INTO T_Parca (KOD, AD) VALUES ('ESKI1', 'a')");
    db.exec("INSERT INTO T_Parca (KOD, AD) VALUES ('ESKI2', 'b')");
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD"), text("AD"), number("ORAN").invalid(OnInvalid::StopImport)};
    Options o;
    o.deleteFirst = true;
    QString caught;
    try {
        if (failure == u"file") {
            // A spreadsheet that is no spreadsheet.
            SheetSource src(writeFile("PK\x03\x04 bozuk"));
            run(db, m, src, o);
        } else {
            // Two good rows come first, so by the time row 3 fails there are new rows to take back
            // as well as deleted ones to restore.
            QList<SheetRow> rows = {row(1, {"Y1", "a", "1"}), row(2, {"Y2", "b", "2"})};
            rows << (failure == u"stop" ? row(3, {"Y3", "c", "abc"}) : row(3, {"Y3"})); // AD is NOT NULL
            rows << row(4, {"Y4", "d", "4"});
            RowsSource src(rows);
            // A NULL name: the text kind stores what it reads, here nothing.
            if (failure == u"database")
                m.columns[1].transform = [](const QString &t) { return t.isEmpty() ? QString() : t; };
            // Replaces the number column by one the table does not have; the statement itself is
            // then invalid, whatever the cells hold.
            if (failure == u"column")
                m.columns[2] = number("YOK");
            run(db, m, src, o);
        }
    } catch (const ImportError &e) {
        caught = e.text();
    }
    // If nothing was thrown, caught is still empty and the test fails here.
    QVERIFY2(caught.startsWith(message), qPrintable(caught));
    QVERIFY(caught.endsWith(QStringLiteral("Yükleme iptal edildi; hiçbir kayıt değiştirilmedi.")));
    // An open transaction would hold the deletion pending and draw later statements into it, so
    // the failure has to close it.
    QVERIFY(!db.inTransaction());
    QSqlQuery q = db.exec("SELECT KOD FROM T_Parca ORDER BY KOD");
    QStringList kods;
    while (q.next())
        kods << q.value(0).toString();
    QCOMPARE(kods, (QStringList{"ESKI1", "ESKI2"}));
}

void TestImport::emptyRunStopsAndFirstRowSkips()
{
    Database &db = m_t->dm.TovanDB;
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD"), text("AD")};
    // Row 1 is a heading and is passed over because firstRow is 2; otherwise a record with the key
    // KOD would be stored.
    QList<SheetRow> rows = {row(1, {"KOD", "AD"}), row(2, {"A", "a"})};
    int n = 3;
    // Cells that are empty or hold just a space make an empty row, the same as a row without cells
    // further down.
    for (int i = 0; i < 7; ++i)
        rows << row(n++, {"", " "});
    rows << row(n++, {"B", "b"}); // after 7 empty rows: read
    for (int i = 0; i < 8; ++i)
        rows << row(n++, {});
    rows << row(n++, {"C", "c"}); // after 8: not read
    Options o;
    o.firstRow = 2;
    o.emptyRunLimit = 8;
    RowsSource src(rows);
    const Result r = run(db, m, src, o);
    QCOMPARE(r.added, 2);
    // 7 and 8. A filled row starts the run again but not the total, and the eighth row, which ends
    // the import, is counted too.
    QCOMPARE(r.emptyRows, 15);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T_Parca WHERE KOD IN ('KOD', 'C')").toInt(), 0);
}

void TestImport::refusedRowsAndNotesCarryTheirRowNumbers()
{
    Database &db = m_t->dm.TovanDB;
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD").trimmed(), text("AD"), number("ORAN").invalid(OnInvalid::RefuseRow)};
    // Keys shorter than three characters get a note. P1 is short as well, but its row is refused
    // and leaves no note.
    m.note = [](const SheetRow &, const QString &k) { return k.size() < 3 ? k + QStringLiteral(" kısa") : QString(); };
    m.accept = [](const SheetRow &r) { return r.cells.value(1) != u"atla"; };
    // Row 5 is refused for x1. Row 6 is added, with a note. Row 7 has an empty key once trimmed
    // and row 8 is turned down by accept, so both count as skipped. Row 9 is added.
    RowsSource src({row(5, {"P1", "a", "x1"}), row(6, {"P2", "b", "2"}), row(7, {"   ", "c", "3"}),
                    row(8, {"P33", "atla", "3"}), row(9, {"P44", "d", "4"})});
    const Result r = run(db, m, src);
    QCOMPARE(r.added, 2);
    QCOMPARE(r.skipped, 2);
    QCOMPARE(r.refused.size(), 1);
    // The number given to the row, not its position, which would be 0.
    QCOMPARE(r.refused[0].row, 5);
    QCOMPARE(describe(r.refused), QStringLiteral("Satır 5: \"ORAN\" alanının değeri okunamadı: \"x1\""));
    QCOMPARE(r.notes.size(), 1);
    QCOMPARE(describe(r.notes), QStringLiteral("Satır 6: P2 kısa"));
}

void TestImport::updateOnlyStampsAndFirstOfDuplicateKeys()
{
    Database &db = m_t->dm.TovanDB;
    db.exec("CREATE TABLE T_Firma (ID INTEGER PRIMARY KEY AUTOINCREMENT, KOD VARCHAR(10) NOT NULL, AD VARCHAR(20))");
    // KOD is not unique in this table, so an update by key alone would change both rows.
    db.exec("INSERT INTO T_Firma (KOD, AD) VALUES ('K1', 'ilk'), ('K1', 'ikinci')");
    ColumnMap firms;
    firms.table = "T_Firma";
    // Among rows with the same key, the one with the lowest ID is updated and the others stay as
    // they are.
    firms.firstBy = "ID";
    firms.columns = {key("KOD"), text("AD")};
    RowsSource f({row(1, {"K1", "yeni"})});
    QCOMPARE(run(db, firms, f).updated, 1);
    QCOMPARE(db.scalar("SELECT AD FROM T_Firma WHERE ID = 1").toString(), QStringLiteral("yeni"));
    QCOMPARE(db.scalar("SELECT AD FROM T_Firma WHERE ID = 2").toString(), QStringLiteral("ikinci"));

    db.exec("INSERT INTO T_Parca (KOD, AD, DAMGA) VALUES ('P1', 'a', 'ESKI'), ('P2', 'b', '')");
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD"), text("AD")};
    // Fills DAMGA only where it is empty: P1 keeps ESKI, P2 has an empty text and gets YENI, and
    // the newly inserted P3 gets YENI too.
    m.stamps = {Stamp{"DAMGA", QStringLiteral("YENI"), Stamp::When::WhenEmpty}};
    RowsSource src({row(1, {"P1", "a2"}), row(2, {"P2", "b2"}), row(3, {"P3", "c"})});
    Result r = run(db, m, src);
    QCOMPARE(r.added, 1);
    QCOMPARE(r.updated, 2);
    QSqlQuery q = db.exec("SELECT DAMGA FROM T_Parca ORDER BY KOD");
    QStringList stamps;
    while (q.next())
        stamps << q.value(0).toString();
    QCOMPARE(stamps, (QStringList{"ESKI", "YENI", "YENI"}));

    // With insertion off, a key that is not in the table counts as skipped and does not stop the
    // run.
    m.insertMissing = false;
    RowsSource only({row(1, {"P1", "a3"}), row(2, {"YOK", "x"})});
    r = run(db, m, only);
    QCOMPARE(r.updated, 1);
    QCOMPARE(r.skipped, 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T_Parca WHERE KOD = 'YOK'").toInt(), 0);
}

void TestImport::progressReportsTheTextFilesBytes()
{
    QByteArray bytes = "KOD;AD\n";
    for (int i = 0; i < 1200; ++i)
        bytes += QStringLiteral("P%1;ad %1;\n").arg(i).toUtf8();
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD"), text("AD")};
    TextSource src(writeFile(bytes));
    Options o;
    o.firstRow = 2;
    // 1200 rows give calls after 500 and 1000 and a last one at the end, three in all.
    o.progressEvery = 500;
    QList<Progress> calls;
    const Result r = run(m_t->dm.TovanDB, m, src, o, [&](const Progress &p) { calls << p; });
    QCOMPARE(r.added, 1200);
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.last().rows, 1200);
    // Progress in a text file is measured in bytes, heading included, so the last call must reach
    // the file's full size for a bar to end full.
    QCOMPARE(calls.last().done, qint64(bytes.size()));
    QCOMPARE(calls.last().total, qint64(bytes.size()));
}

// A picture, a spreadsheet or unmarked UTF-16 renamed .csv: the import stops
// with the file's name, the table keeps what it had (the old rows too, with
// delete-first), and no junk row is written.
// The bytes of a literal that holds NULs, without its closing NUL.
template <qsizetype N>
static QByteArray bytesOf(const char (&literal)[N])
{
    // The array type keeps the length. Built from a bare pointer, the PNG sample would end at its
    // first NUL, after eight bytes.
    return QByteArray(literal, N - 1);
}

void TestImport::fileThatIsNotTextStopsTheImport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // %1: the file
    // Filled in two steps: arg("%1", "2") sets the line number and puts %1 back in place of
    // itself, and the test later replaces that with the file's name.
    const QString binary = QStringLiteral("HATA: %1 bir metin dosyası değil: %2. satırda metin olmayan bayt var.");
    const QString utf16 = QStringLiteral("HATA: %1 bayt sırası işareti (BOM) olmayan UTF-16 metin; bu haliyle okunamaz. "
                                         "Dosyayı UTF-8 ya da işaretli Unicode olarak kaydedip yeniden deneyin.");
    QTest::newRow("png") << bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10") << binary.arg("%1", "2");
    QTest::newRow("xlsx renamed") << bytesOf("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0") << binary.arg("%1", "1");
    // Two lines are good before the bad byte, so rows may already have been written when the
    // import stops.
    QTest::newRow("binary after good lines") << QByteArray("P1;a\nP2;b\nP3;\x01c\n") << binary.arg("%1", "3");
    // A UTF-8 mark does not exempt what follows from the check.
    QTest::newRow("utf-8 mark, then binary") << bytesOf("\xEF\xBB\xBFP1;a\n\0\0") << binary.arg("%1", "2");
    QByteArray le, be;
    // ASCII characters leave a zero in every second byte here, after the letter in little endian
    // and before it in big endian. The file gets its own message and not the one about binary
    // bytes.
    for (QChar c : QStringLiteral("KOD;AD\r\nP1;Şişe\r\n")) {
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    }
    QTest::newRow("utf-16 le without mark") << le << utf16;
    QTest::newRow("utf-16 be without mark") << be << utf16;
}

void TestImport::fileThatIsNotTextStopsTheImport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Database &db = m_t->dm.TovanDB;
    db.exec("INSERT INTO T_Parca (KOD, AD) VALUES ('ESKI', 'x')");
    ColumnMap m;
    m.table = "T_Parca";
    m.columns = {key("KOD"), text("AD")};
    const QString name = writeFile(bytes);
    TextSource src(name);
    Options o;
    o.deleteFirst = true;
    try {
        run(db, m, src, o);
        // QFAIL returns from the function, so the handler below does not take it for an import
        // error.
        QFAIL("the file was imported");
    } catch (const ImportError &e) {
        QCOMPARE(e.text(), message.arg(name) + QStringLiteral("\n\nYükleme iptal edildi; hiçbir kayıt değiştirilmedi."));
    }
    // The old row was deleted first, so finding it again shows that the deletion was undone.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T_Parca").toInt(), 1);
    QCOMPARE(db.scalar("SELECT KOD FROM T_Parca").toString(), QStringLiteral("ESKI"));
}

// A line several chunks long comes whole, and so does a CR LF cut by a
// chunk's end.
void TestImport::longLineAcrossChunksAndCrLfAtTheirEdge()
{
    // Fills three chunks of 65536 bytes and ends within the fourth.
    const QByteArray longLine(200000, 'x');
    // The second line's CR is the last byte of the fourth chunk.
    const int second = 4 * 65536 - 1 - (200000 + 2);
    QByteArray bytes = longLine + "\r\n" + QByteArray(second, 'y') + "\r\nson";
    QStringList got;
    TextReader::read(writeFile(bytes), [&](int, const QString &l) {
        got << l;
        return true;
    });
    // A reader that took the parted CR and LF for two line ends would give a fourth, empty line.
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0], QString::fromLatin1(longLine));
    QCOMPARE(got[1].size(), second);
    QCOMPARE(got[2], QStringLiteral("son"));
}

// Files and the database need no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
