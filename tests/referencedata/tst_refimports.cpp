// The imports of the reference data: expense vendors (text), parts master
// data (text and spreadsheet, exporter declarations, surveillance) and
// baskets (spreadsheet), each with its table of files.

#include "referencedata/imports/basketimport.h"
#include "referencedata/imports/masterdataimport.h"
#include "referencedata/imports/vendorimport.h"
#include "tests/support/fixturedb.h"
#include "tests/support/sheetwriter.h"

#include <QDate>
#include <QFile>
#include <QTest>

namespace {
// Encodes text as the Turkish Windows code page. Six Turkish letters lie above U+00FF and need
// their own bytes; the low byte of ı (U+0131) alone would be the digit 1. Ü, Ö, Ç and plain ASCII
// have the same value in Unicode and in the code page, so their low byte is right. Another
// character above U+00FF would be cut to a wrong byte without a word, so test texts must keep to
// these letters.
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

// A master-data line of 63 fields, the given ones (1-based) filled.
QString mdLine(const QMap<int, QString> &cells, bool finalSeparator = true)
{
    // Fields not named in cells come out empty, because QMap::value() returns a default value for
    // a key it does not hold.
    QStringList f;
    for (int i = 1; i <= 63; ++i)
        f << cells.value(i);
    // The join sets 62 separators between 63 fields. The optional one at the end closes the last
    // field; without it a test can check that column 63 is still read.
    return f.join(u';') + (finalSeparator ? QStringLiteral(";") : QString());
}

// The spreadsheet counterpart of mdLine(): the same 1-based columns, but the cells keep their
// type, so dates and numbers arrive as such. Columns not given are invalid variants, which stand
// for empty cells.
QVariantList mdRow(const QMap<int, QVariant> &cells)
{
    QVariantList r;
    for (int i = 1; i <= 63; ++i)
        r << cells.value(i);
    return r;
}

// Goes through double so that 18.5 and a stored 18.50 read the same. QString::number() keeps six
// significant digits here, enough for the rates and weights of these tests; longer values would be
// rounded.
QString number(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toDouble());
}

// A missing date reads NULL, while a stored text that is no date would give an empty string. The
// two cases therefore stay apart in the comparisons.
QString day(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : Database::parseDateTime(v).date().toString(Qt::ISODate);
}

// A vendor row as vendors() lists it: the given columns, the rest empty.
QString vendor(QStringList columns)
{
    // vendors() joins 13 columns, so shorter lists are padded: K9 and X become K9|X followed by
    // eleven more bars.
    while (columns.size() < 13)
        columns << QString();
    return columns.join(u'|');
}

// A part as parts() lists it.
QString part(const QString &code, const QString &tr = {}, const QString &vat = {}, const QString &date = "NULL",
             const QString &diibYok = {}, const QString &diibVar = {}, const QString &line = {},
             const QString &mandatory = {})
{
    // The order of the fields has to match the SELECT in parts(). The date defaults to the NULL
    // text that day() gives, the others to empty.
    return QStringList{code, tr, vat, date, diibYok, diibVar, line, mandatory}.join(u'|');
}
} // namespace

// The tests follow one path: file() or writeTestSheet() puts the input on disk, the import under
// test reads it into the fixture database, and vendors(), parts() or baskets() reads the whole
// table back as texts joined by bars. These are compared with the expected lists, so a row too
// many fails as surely as a wrong value. Each data row has its own database, and tests that need
// earlier records insert them first.
class TestRefImports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_fx.reset(); }
    void vendorFile_data();
    void vendorFile();
    void masterDataText_data();
    void masterDataText();
    void masterDataTextTwiceKeepsTheFirstUploadId();
    void masterDataTextHeader_data();
    void masterDataTextHeader();
    void valueLongerThanItsColumnIsRefused_data();
    void valueLongerThanItsColumnIsRefused();
    void masterDataSheet_data();
    void masterDataSheet();
    void exporterDeclarationAndSurveillance();
    void basketSheet_data();
    void basketSheet();
    void basketWeightThatIsNoNumberLeavesTheOldListWhole();

private:
    // Writes the bytes unchanged to a new file in the fixture's folder and returns its path.
    // Encoding is up to the caller.
    QString file(const QByteArray &bytes, const QString &suffix = QStringLiteral(".txt"));
    QStringList vendors();
    QStringList parts();
    QStringList baskets();
    Database &db() { return m_fx->db(); }
    // Must exist before db() or file() is called; init() creates it and cleanup() drops it
    // together with its database.
    std::unique_ptr<FixtureDb> m_fx;
    // Numbers the files so that one test can write several without overwriting. Unlike m_fx it is
    // not reset between tests.
    int m_files = 0;
};

void TestRefImports::init()
{
    // A new database for each data row: the comparisons take in whole tables, so vendors or parts
    // left by an earlier row would make them fail.
    m_fx = std::make_unique<FixtureDb>();
}

QString TestRefImports::file(const QByteArray &bytes, const QString &suffix)
{
    const QString name = m_fx->appPath() + QStringLiteral("dosya%1").arg(++m_files) + suffix;
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    // The file is closed by the destructor of f on return, so the bytes are on disk before an
    // import opens the path.
    f.write(bytes);
    return name;
}

QStringList TestRefImports::vendors()
{
    QStringList out;
    // Ordered by id, that is, in order of insertion, so the expected lists put rows that were
    // there before ahead of imported ones. The columns stand in the order of the fields in the
    // file.
    QSqlQuery q = db().exec("SELECT KOD1,KOD2,TURU,ADI,CADDE,POSTAKODU,IL,ILCE,ULKEKODU,VERGIDAIRESI,VERGINO,TELEFON,FAX "
                            "FROM FTMASRAFFIRMA ORDER BY MASRAFFIRMAID");
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 13; ++i)
            f << q.value(i).toString();
        out << f.join(u'|');
    }
    return out;
}

QStringList TestRefImports::parts()
{
    QStringList out;
    // Ordered by part code, not by insertion, so expected lists have to be sorted by code. NULL
    // and empty text look alike here, except for the date.
    QSqlQuery q = db().exec("SELECT PARCAKODU, PARCATANIMITR, KDVORANI, IHRBEYANTARIHI, DIIBYAPILMAYACAK, DIIBVAR, "
                            "SATIRKODU, ZORUNLUDIIB FROM VLQ_MasterData ORDER BY PARCAKODU");
    while (q.next()) {
        out << QStringList{q.value(0).toString(), q.value(1).toString(), number(q.value(2)), day(q.value(3)),
                           q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()}
                   .join(u'|');
    }
    return out;
}

QStringList TestRefImports::baskets()
{
    QStringList out;
    // Weight and VAT rate pass through number(), so 5 and 5.0 compare equal, while the GTIP is
    // compared as text.
    QSqlQuery q = db().exec("SELECT PARCAKODU, SEPETKG, TICARITANIMI, GTIP, KDVORANI FROM VLQ_Sepet ORDER BY PARCAKODU");
    while (q.next()) {
        out << QStringList{q.value(0).toString(), number(q.value(1)), q.value(2).toString(), q.value(3).toString(),
                           number(q.value(4))}
                   .join(u'|');
    }
    return out;
}

// ---- expense vendors

void TestRefImports::vendorFile_data()
{
    // Raw bytes, since encoding, line ends and separators are part of what is tested.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("before"); // KOD1|ADI rows already there
    QTest::addColumn<QStringList>("after");
    // Thirteen fields, each closed by a semicolon. A field counts only when it is closed, as the
    // row with the unclosed last field shows.
    const QByteArray full = "K1;K2;TUR;ADI;CAD;34000;IST;KAD;TR;VD;123;555;666;";
    const QString fullRow = "K1|K2|TUR|ADI|CAD|34000|IST|KAD|TR|VD|123|555|666";
    QTest::newRow("clean") << (full + "\r\n") << QStringList{} << QStringList{fullRow};
    // The vendor import knows no header: the first line is a vendor like the others if its values
    // fit their columns. The names here are shortened for that, POSTA for one. With the full names
    // the line is refused for its length, as valueLongerThanItsColumnIsRefused_data() shows.
    QTest::newRow("header row whose names fit is a vendor")
        << ("KOD1;KOD2;TURU;ADI;CADDE;POSTA;IL;ILCE;UKD;VERGIDAIRESI;VERGINO;TELEFON;FAX;\n" + full) << QStringList{}
        << QStringList{"KOD1|KOD2|TURU|ADI|CADDE|POSTA|IL|ILCE|UKD|VERGIDAIRESI|VERGINO|TELEFON|FAX", fullRow};
    // A line of spaces and a line of separators alone count as blank too, so no vendor with an
    // empty code appears.
    QTest::newRow("blank lines make no vendor") << ("\r\n\r\n" + full + "\r\n   \r\n;;;\r\n") << QStringList{}
                                                << QStringList{fullRow};
    QTest::newRow("too few fields") << QByteArray("K9;X;") << QStringList{} << QStringList{vendor({"K9", "X"})};
    // The text after the thirteenth separator is passed over; it neither spoils the row nor starts
    // another.
    QTest::newRow("fourteenth field ignored") << (full + "FAZLA;ARTIK") << QStringList{} << QStringList{fullRow};
    // 666 has no separator behind it, so FAX stays empty although the text is there. The parts
    // import differs here: it reads its last column without one.
    QTest::newRow("unclosed last field dropped") << QByteArray("K1;K2;TUR;ADI;CAD;34000;IST;KAD;TR;VD;123;555;666")
                                                 << QStringList{} << QStringList{"K1|K2|TUR|ADI|CAD|34000|IST|KAD|TR|VD|123|555|"};
    // The vendor code is not trimmed. " K1 " does not match the stored K1, so a second vendor is
    // added and the old one keeps its name. The parts and basket imports trim theirs.
    QTest::newRow("key with blanks kept as read") << QByteArray(" K1 ;A;") << QStringList{"K1|ESKI"}
                                                  << QStringList{vendor({"K1", "", "", "ESKI"}), vendor({" K1 ", "A"})};
    // Holds the six letters that cp1254() maps by hand and also Ü, Ö and Ç. The next two rows send
    // it as UTF-8 with a byte order mark and as code page 1254 without one, and expect the same
    // vendor.
    const QString tr = QStringLiteral("Ş1;;;İĞÜŞÖÇ ığüşöç;");
    QTest::newRow("utf-8 with mark") << ("\xEF\xBB\xBF" + tr.toUtf8()) << QStringList{}
                                     << QStringList{vendor({"Ş1", "", "", "İĞÜŞÖÇ ığüşöç"})};
    QTest::newRow("code page 1254") << cp1254(tr) << QStringList{} << QStringList{vendor({"Ş1", "", "", "İĞÜŞÖÇ ığüşöç"})};
    // The second line finds the vendor that the first has just added and updates it, so the last
    // one wins.
    QTest::newRow("same code twice") << QByteArray("K1;;;bir;\nK1;;;iki;\n") << QStringList{}
                                     << QStringList{vendor({"K1", "", "", "iki"})};
    // The code has to reach the SQL as a value; pasted in unescaped, the apostrophe would end the
    // text literal early.
    QTest::newRow("apostrophe in code") << QByteArray("O'K;;;ad;") << QStringList{"O'K|ESKI"}
                                        << QStringList{vendor({"O'K", "", "", "ad"})};
    // Two stored vendors share K1. Only the one with the lower id is changed; IKINCI keeps its
    // name, and no third is added.
    QTest::newRow("existing code updated, first of two")
        << QByteArray("K1;X;;yeni;") << QStringList{"K1|ESKI", "K1|IKINCI"}
        << QStringList{vendor({"K1", "X", "", "yeni"}), vendor({"K1", "", "", "IKINCI"})};
}

void TestRefImports::vendorFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    for (const QString &b : before)
        db().exec("INSERT INTO FTMASRAFFIRMA (KOD1, ADI) VALUES (?, ?)", {b.section(u'|', 0, 0), b.section(u'|', 1, 1)});
    const Import::Result r = VendorImport::run(db(), file(bytes));
    QCOMPARE(vendors(), after);
    QVERIFY(r.refused.isEmpty());
    // The same file again changes the vendors it names and adds none.
    VendorImport::run(db(), file(bytes));
    // Only the number of rows is compared. For the code with blanks this also shows that " K1 ",
    // stored as read, is found again by the second run.
    QCOMPARE(vendors().size(), after.size());
}

// ---- parts master data, text file

void TestRefImports::masterDataText_data()
{
    // Text and not bytes, because masterDataText() encodes it in two ways itself.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lineCodeOnly");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("updated");
    QTest::addColumn<QString>("notes");
    const QString header = mdLine({{1, "PARCAKODU"}, {2, "TANIM"}}) + "\r\n";
    // The part that masterDataText() puts in beforehand. It stands in the expected lists to show
    // that parts not named in the file are left alone.
    const QString p0 = part("P0", "eski", "8");
    // Traces the columns: 3 is the description, 9 the date 15.03.2024 stored as 2024-03-15, 10 the
    // rate 18,5 stored as 18.5, and 12 a lower-case x stored as X. Fields 16, 52 and 63 fill the
    // last three texts, 63 without a closing separator.
    QTest::newRow("clean, last column without final separator")
        << header + mdLine({{1, "PARCA1"}, {3, "tanım"}, {9, "15.03.2024"}, {10, "18,5"}, {12, "x"}, {16, "X"}, {52, "123"}, {63, "X"}}, false)
        << false << QStringList{p0, part("PARCA1", "tanım", "18.5", "2024-03-15", "X", "X", "123", "X")} << 1 << 0 << "";
    // A line may stop after the code. The fields it lacks count as empty and the part is still
    // added.
    QTest::newRow("a code alone") << header + "PARCA2;" << false << QStringList{p0, part("PARCA2")} << 1 << 0 << "";
    QTest::newRow("header only") << header << false << QStringList{p0} << 0 << 0 << "";
    QTest::newRow("blank lines") << header + "\r\n\r\n" + mdLine({{1, "PARCA3"}}) + "\r\n;;;\r\n" << false
                                 << QStringList{p0, part("PARCA3")} << 1 << 0 << "";
    // Field 63 is still read from its place, and what follows it is ignored.
    QTest::newRow("too many fields") << header + mdLine({{1, "PARCA4"}, {63, "X"}}) + "FAZLA;64;65" << false
                                     << QStringList{p0, part("PARCA4", {}, {}, "NULL", {}, {}, {}, "X")} << 1 << 0 << "";
    // Unreadable values do not refuse the row: the stored rate of 8 stays, the date is NULL and
    // the description is updated. The expected note comes from the short code P0, not from these
    // values, since the next row has it as well with a readable rate.
    QTest::newRow("text in number and date columns")
        << header + mdLine({{1, "P0"}, {3, "yeni"}, {9, "yarın"}, {10, "abc"}}) << false
        << QStringList{part("P0", "yeni", "8")} << 0 << 1 << "P0 Satır: 2";
    // The code is trimmed before the lookup, so P0 is updated and not added again. The empty
    // description field clears the old text, unlike an unreadable rate, which leaves the stored
    // one.
    QTest::newRow("key with blanks") << header + mdLine({{1, "  P0  "}, {10, "18"}}) << false
                                     << QStringList{part("P0", {}, "18")} << 0 << 1 << "P0 Satır: 2";
    QTest::newRow("short code warned and written") << header + "\r\n" + mdLine({{1, "P12"}}) << false
                                                   << QStringList{p0, part("P12")} << 1 << 0 << "P12 Satır: 3";
    // With the line-code option on, PARCA5 is left out without being counted or noted; PARCA6 is
    // taken because its field 55 holds D.
    QTest::newRow("line-code rows only") << header + mdLine({{1, "PARCA5"}}) + "\n" + mdLine({{1, "PARCA6"}, {55, "D"}})
                                         << true << QStringList{p0, part("PARCA6")} << 1 << 0 << "";
    QTest::newRow("turkish letters") << header + mdLine({{1, "PARÇA7"}, {3, "İĞÜŞÖÇ ığüşöç"}}) << false
                                     << QStringList{p0, part("PARÇA7", "İĞÜŞÖÇ ığüşöç")} << 1 << 0 << "";
}

void TestRefImports::masterDataText()
{
    QFETCH(QString, text);
    QFETCH(bool, lineCodeOnly);
    QFETCH(QStringList, after);
    QFETCH(int, added);
    QFETCH(int, updated);
    QFETCH(QString, notes);
    db().exec("INSERT INTO VLQ_MasterData (PARCAKODU, PARCATANIMITR, KDVORANI) VALUES ('P0', 'eski', 8)");
    // Both encodings of the office give the same parts.
    for (const QByteArray &bytes : QList<QByteArray>{QByteArray("\xEF\xBB\xBF") + text.toUtf8(), cp1254(text)}) {
        // The two encodings run on the same database. Parts left from the first pass would be
        // counted as updated in the second, so they are removed and P0 is put back to its starting
        // values.
        db().exec("DELETE FROM VLQ_MasterData WHERE PARCAKODU <> 'P0'");
        db().exec("UPDATE VLQ_MasterData SET PARCATANIMITR = 'eski', KDVORANI = 8, DIIBYAPILMAYACAK = NULL, "
                  "DIIBVAR = NULL, SATIRKODU = NULL, ZORUNLUDIIB = NULL, IHRBEYANTARIHI = NULL");
        const Import::Result r =
            MasterDataImport::importText(db(), file(bytes), QStringLiteral("GUID1"), lineCodeOnly, false);
        QCOMPARE(parts(), after);
        QCOMPARE(r.added, added);
        QCOMPARE(r.updated, updated);
        // Only the texts of the notes are compared, in the order in which the import made them.
        QStringList n;
        for (const Import::RowMessage &m : r.notes)
            n << m.text;
        QCOMPARE(n.join(u'\n'), notes);
    }
}

void TestRefImports::masterDataTextTwiceKeepsTheFirstUploadId()
{
    // The header uses the caption in place of the column name; both are accepted. Its two parts
    // are added by the first run and updated by the second.
    const QString name = file(QStringLiteral("Parça Kodu;Tanım\nPARCA1;\nPARCA2;\n").toUtf8());
    Import::Result r = MasterDataImport::importText(db(), name, QStringLiteral("ILK"), false, false);
    QCOMPARE(r.added, 2);
    r = MasterDataImport::importText(db(), name, QStringLiteral("IKINCI"), false, false);
    QCOMPARE(r.added, 0);
    QCOMPARE(r.updated, 2);
    // An update leaves YUKLEMEGUID alone, so the id keeps naming the upload that created the part.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_MasterData WHERE YUKLEMEGUID = 'ILK'").toInt(), 2);

    // Delete first with an empty file deletes nothing; with a header it deletes the list.
    r = MasterDataImport::importText(db(), file(QByteArray()), QStringLiteral("UC"), false, true);
    QCOMPARE(r.deleted, 0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_MasterData").toInt(), 2);
    r = MasterDataImport::importText(db(), file("PARCAKODU;\nYENI1;\n"), QStringLiteral("DORT"), false, true);
    // The two old parts are deleted and counted before YENI1 goes in. The header has to be
    // accepted first; see masterDataTextHeader().
    QCOMPARE(r.deleted, 2);
    QCOMPARE(parts(), QStringList{part("YENI1")});
}

// The first line must be the header that names the part code; a file that
// starts with a part stops before anything is written.
void TestRefImports::masterDataTextHeader_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("column names") << mdLine({{1, "PARCAKODU"}, {2, "PARCATANIMIORJ"}}) << true;
    // Blanks around the name and the case of the letters do not matter, nor does what stands in
    // the second column.
    QTest::newRow("caption, any case, blanks") << " parça kodu ;Tanım" << true;
    QTest::newRow("caption, upper case") << "PARÇA KODU;" << true;
    QTest::newRow("a part instead of the header") << mdLine({{1, "PARCA0"}, {3, "tanım"}}) << false;
    // PARCAKODU is there but not as the first field, which is what decides.
    QTest::newRow("another column first") << "GTIP;PARCAKODU;" << false;
    QTest::newRow("empty first line") << "" << false;
}

void TestRefImports::masterDataTextHeader()
{
    QFETCH(QString, first);
    QFETCH(bool, accepted);
    // P0 tells the two outcomes apart. The import is run with delete first on, so an accepted file
    // replaces P0 by PARCA1, while a refused one has to leave it.
    db().exec("INSERT INTO VLQ_MasterData (PARCAKODU) VALUES ('P0')");
    const QString name = file((first + "\nPARCA1;\n").toUtf8());
    try {
        const Import::Result r = MasterDataImport::importText(db(), name, QStringLiteral("G"), false, true);
        // Reaching this line with a file that should have been refused fails the test; the check
        // in the catch branch covers the opposite case.
        QVERIFY(accepted);
        QCOMPARE(r.added, 1);
        QCOMPARE(parts(), QStringList{part("PARCA1")});
    } catch (const Import::ImportError &e) {
        QVERIFY(!accepted);
        // The message quotes at most the first 80 characters of the line, enough to recognise a
        // wrong file without filling the dialog.
        QCOMPARE(e.text(), QStringLiteral("HATA: Dosyanın ilk satırı beklenen başlık satırı değil (ilk alanı PARCAKODU "
                                          "olmalıdır).\nİlk satır: \"%1\"\n\nYükleme iptal edildi; hiçbir kayıt "
                                          "değiştirilmedi.")
                               .arg(first.left(80)));
        // P0 is still there, so the header was checked before the delete and not after it.
        QCOMPARE(parts(), QStringList{part("P0")});
    }
}

// A text longer than its column (as the schema declares it) refuses its row,
// named by row and column; the other rows are written.
void TestRefImports::valueLongerThanItsColumnIsRefused_data()
{
    // Chooses the import and the list to compare: true for the vendors, false for the parts.
    QTest::addColumn<bool>("vendors");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("refused");
    // Tests both sides of the limit: 101 characters are refused, while 100 in the next line are
    // written in full.
    QTest::newRow("vendor name of 101 characters")
        << true << ("K1;;;" + QByteArray(101, 'A') + ";\nK2;;;" + QByteArray(100, 'B') + ";\n")
        << QStringList{vendor({"K2", "", "", QString(100, u'B')})}
        << "Satır 1: \"ADI\" alanının değeri en çok 100 karakter olabilir, dosyadaki 101 karakter.";
    // POSTAKODU has 9 characters for a column of 6, so the header line drops out through the
    // length check and the vendor below it is still imported.
    QTest::newRow("vendor header of column names")
        << true << QByteArray("KOD1;KOD2;TURU;ADI;CADDE;POSTAKODU;IL;ILCE;ULKEKODU;VERGIDAIRESI;VERGINO;TELEFON;FAX;\nK1;;;a;")
        << QStringList{vendor({"K1", "", "", "a"})}
        << "Satır 1: \"POSTAKODU\" alanının değeri en çok 6 karakter olabilir, dosyadaki 9 karakter.";
    // Length is counted in characters. Fifteen Ş take 30 bytes in UTF-8 and still fit a column of
    // 15.
    QTest::newRow("vendor code of 16 characters, Turkish letters counted once")
        << true << QStringLiteral("ŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞ;;;a;\nŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞ;;;b;\n").toUtf8()
        << QStringList{vendor({QString(15, u'Ş'), "", "", "b"})}
        << "Satır 1: \"KOD1\" alanının değeri en çok 15 karakter olabilir, dosyadaki 16 karakter.";
    QTest::newRow("part description of 40,000 characters")
        << false << ("PARCAKODU;\nPARCA1;;" + QByteArray(40000, 'x') + ";\nPARCA2;;" + QByteArray(255, 'y') + ";\n")
        << QStringList{part("PARCA2", QString(255, u'y'))}
        << "Satır 2: \"PARCATANIMITR\" alanının değeri en çok 255 karakter olabilir, dosyadaki 40000 karakter.";
}

void TestRefImports::valueLongerThanItsColumnIsRefused()
{
    QFETCH(bool, vendors);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, after);
    QFETCH(QString, refused);
    const Import::Result r = vendors ? VendorImport::run(db(), file(bytes))
                                     : MasterDataImport::importText(db(), file(bytes), QStringLiteral("G"), false, false);
    QCOMPARE(Import::describe(r.refused), refused);
    // The refused line does not count as added, and it does not stop the line after it.
    QCOMPARE(r.added, 1);
    // The local bool from QFETCH hides the method of the same name, hence this->.
    QCOMPARE(vendors ? this->vendors() : parts(), after);
}

// ---- parts master data, spreadsheet

void TestRefImports::masterDataSheet_data()
{
    QTest::addColumn<int>("emptyRows");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QStringList>("after");
    const QString p0 = part("P0", "eski", "8");
    // Expected from typed cells: the code without its blanks, and the number cell 12345.0 as the
    // text 12345 with no decimals.
    const QString p1 = part("PARCA1", "tanım", "18.5", "2024-03-15", "X", {}, "12345", "X");
    const QString p2 = part("PARCA2", "ikinci");
    // The header is row 1 and PARCA1 row 2, so with 7 empty rows PARCA2 stands in row 10 and is
    // still found. An eighth empty row in succession ends the reading before it.
    QTest::newRow("7 empty rows between blocks") << 7 << 2 << QStringList{p0, p1, p2};
    QTest::newRow("8 empty rows end it") << 8 << 2 << QStringList{p0, p1};
    // Reading starts at row 5, past PARCA1. Five empty rows, 5 to 9, remain before PARCA2.
    QTest::newRow("first row after the first block") << 7 << 5 << QStringList{p0, p2};
}

void TestRefImports::masterDataSheet()
{
    QFETCH(int, emptyRows);
    QFETCH(int, firstRow);
    QFETCH(QStringList, after);
    db().exec("INSERT INTO VLQ_MasterData (PARCAKODU, PARCATANIMITR, KDVORANI) VALUES ('P0', 'eski', 8)");
    QList<QVariantList> rows;
    rows << mdRow({{1, "PARCAKODU"}, {3, "PARCATANIMITR"}});
    // A number cell in a text column, a date cell, a number cell of the VAT rate, the 63rd column.
    rows << mdRow({{1, " PARCA1 "}, {3, "tanım"}, {9, QDate(2024, 3, 15)}, {10, 18.5}, {12, "x"}, {52, 12345.0}, {63, "X"}});
    // An empty list makes a row without cells, the gap whose length the data rows vary.
    for (int i = 0; i < emptyRows; ++i)
        rows << QVariantList{};
    // Texts in the date and number columns: the date is NULL, the VAT rate not written.
    rows << mdRow({{1, "PARCA2"}, {3, "ikinci"}, {9, "yarın"}, {10, "abc"}});
    const QString name = m_fx->appPath() + QStringLiteral("md.xlsx");
    writeTestSheet(name, rows);
    MasterDataImport::importSheet(db(), name, firstRow, QStringLiteral("G"), false, false);
    QCOMPARE(parts(), after);
}

void TestRefImports::exporterDeclarationAndSurveillance()
{
    // Both parts start with both dates filled, so a date that is kept can be told from one that is
    // cleared.
    db().exec("INSERT INTO VLQ_MasterData (PARCAKODU, IHRBEYANTARIHI, GOZETIMBELGESITARIHI) VALUES "
              "('P1', '2020-01-01 00:00:00.000', '2020-01-01 00:00:00.000'), "
              "('P2', '2020-01-01 00:00:00.000', '2020-01-01 00:00:00.000')");
    const QString ex = m_fx->appPath() + QStringLiteral("ihr.xlsx");
    // YOK matches no part. This import only fills in existing ones, so that row is skipped and
    // counted, and the table stays at two parts.
    writeTestSheet(ex, {{"Parça Kodu", "Beyan Tipi", "Beyan No", "Beyan Tarihi"},
                        {"P1", "EX", "123", QDate(2024, 3, 15)},
                        {"YOK", "EX", "999", QDate(2024, 3, 15)},
                        {"P2", "IM", "456", "bozuk"}});
    Import::Result r = MasterDataImport::importExporterDeclarations(db(), ex, 2);
    QCOMPARE(r.updated, 2);
    QCOMPARE(r.skipped, 1);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_MasterData").toInt(), 2);
    QSqlQuery q = db().exec("SELECT IHRBEYANTIPI, IHRBEYANNO, IHRBEYANTARIHI FROM VLQ_MasterData ORDER BY PARCAKODU");
    QVERIFY(q.next());
    QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), day(q.value(2))}),
             (QStringList{"EX", "123", "2024-03-15"}));
    QVERIFY(q.next());
    QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), day(q.value(2))}),
             (QStringList{"IM", "456", "2020-01-01"})); // an unreadable date leaves the stored one

    const QString gz = m_fx->appPath() + QStringLiteral("goz.xlsx");
    // P1 gives its date as text in the form day.month.year, where the declarations file used a
    // date cell; both forms are read. P2 leaves the cell empty, which has another effect than the
    // unreadable text above.
    writeTestSheet(gz, {{"Parça Kodu", "Gözetim Belgesi No", "Gözetim Belgesi Tarihi", "Gözetim Grubu"},
                        {"P1", "G1", "16.03.2024", "GR"},
                        {"P2", "G2", QVariant(), "GR2"}});
    r = MasterDataImport::importSurveillance(db(), gz, 2);
    QCOMPARE(r.updated, 2);
    q = db().exec("SELECT GOZETIMBELGESINO, GOZETIMBELGESITARIHI, GOZETIMGRUBU FROM VLQ_MasterData ORDER BY PARCAKODU");
    QVERIFY(q.next());
    QCOMPARE(QStringList({q.value(0).toString(), day(q.value(1)), q.value(2).toString()}),
             (QStringList{"G1", "2024-03-16", "GR"}));
    QVERIFY(q.next());
    QCOMPARE(QStringList({q.value(0).toString(), day(q.value(1)), q.value(2).toString()}),
             (QStringList{"G2", "NULL", "GR2"})); // a blank date clears it
}

// ---- baskets

void TestRefImports::basketSheet_data()
{
    QTest::addColumn<QList<QVariantList>>("rows"); // from row 1
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QStringList>("after");
    const QVariantList header = {"Sepet Kodu", "KG", "Ticari Tanım", "GTİP", "KDV"};
    // Weights follow Turkish notation: in 1.250,5 the dot groups thousands and the comma marks
    // decimals, giving 1250.5, the same as the number cell. The GTIP loses its dots, and the
    // number cell 870323191000.0 must come out as the same twelve digits, with no exponent. A
    // missing weight becomes 1, a missing rate stays empty.
    QTest::newRow("weights as texts and numbers")
        << QList<QVariantList>{header,
                               {"B2", "1.250,5", "ikinci", "8703.23.19.10.00", "18"},
                               {"B3", 1250.5, "üçüncü", 870323191000.0, 8.0},
                               {"B4", QVariant(), "dört", "", ""}}
        << 2
        << QStringList{"B1|5|eski|1111|20", "B2|1250.5|ikinci|870323191000|18", "B3|1250.5|üçüncü|870323191000|8",
                       "B4|1|dört||"};
    // The code is trimmed, so B1 is updated. The unreadable rate leaves the stored 20, as with the
    // parts.
    QTest::newRow("code with blanks updates the basket")
        << QList<QVariantList>{header, {"  B1  ", "2,5", "yeni", "8703.10", "abc"}} << 2
        << QStringList{"B1|2.5|yeni|870310|20"};
    // Three empty rows, 2 to 4, are fewer than the number that ends the sheet, so B5 is still
    // read.
    QTest::newRow("data from row 5, first row 2")
        << QList<QVariantList>{header, {}, {}, {}, {"B5", "1", "beş", "", ""}} << 2
        << QStringList{"B1|5|eski|1111|20", "B5|1|beş||"};
    // Rows 2 to 9 are empty, which makes eight in succession from the first row on. Reading ends
    // there, and B6 in row 10 is not imported.
    QList<QVariantList> late{header};
    for (int i = 0; i < 8; ++i)
        late << QVariantList{};
    late << QVariantList{"B6", "1", "altı", "", ""};
    QTest::newRow("8 empty rows at the top") << late << 2 << QStringList{"B1|5|eski|1111|20"};
}

void TestRefImports::basketSheet()
{
    QFETCH(QList<QVariantList>, rows);
    QFETCH(int, firstRow);
    QFETCH(QStringList, after);
    // B1 is in the expected lists throughout: either changed by its own row or left as inserted
    // here.
    db().exec("INSERT INTO VLQ_Sepet (PARCAKODU, SEPETKG, TICARITANIMI, GTIP, KDVORANI) VALUES ('B1', 5, 'eski', '1111', 20)");
    const QString name = m_fx->appPath() + QStringLiteral("sepet.xlsx");
    writeTestSheet(name, rows);
    BasketImport::importSheet(db(), name, firstRow, false);
    QCOMPARE(baskets(), after);
}

// A weight that cannot be read stops the whole import, unlike a bad VAT rate, which is passed
// over. The import is asked to delete the old list first, so this also checks that the delete does
// not outlast the failure.
void TestRefImports::basketWeightThatIsNoNumberLeavesTheOldListWhole()
{
    db().exec("INSERT INTO VLQ_Sepet (PARCAKODU, SEPETKG) VALUES ('B1', 5)");
    const QString name = m_fx->appPath() + QStringLiteral("sepet.xlsx");
    // "1.5" is no Turkish number: it is not read as 15 by dropping its dot.
    writeTestSheet(name, {{"Kod"}, {"B2", "2"}, {"B3", "1.5"}, {"B4", "4"}});
    // Remains empty if nothing is thrown, and then the comparison of the message fails.
    QString message;
    try {
        BasketImport::importSheet(db(), name, 2, true);
    } catch (const Import::ImportError &e) {
        message = e.text();
    }
    // B3 stands in row 3 of the sheet, counted with the header, and the message quotes the cell as
    // it was written.
    QCOMPARE(message, QStringLiteral("HATA: Dosyanın 3. satırında \"Sepet Ağırlık KG\" alanının değeri okunamadı: \"1.5\"\n\n"
                                     "Yükleme iptal edildi; hiçbir kayıt değiştirilmedi."));
    // B2 in row 2 had a good weight and came before the failure, yet it must not be in the table
    // either.
    QCOMPARE(baskets(), QStringList{"B1|5|||"});
}

QTEST_MAIN(TestRefImports)
#include "tst_refimports.moc"
