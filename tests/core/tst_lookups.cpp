/*
 * Checks the database helpers behind the forms: name lookups, record search and deletion, the
 * settings row and currency conversion. Each test starts from a new database in which init creates
 * the common lookup tables; a test adds the further tables it needs itself. The helpers take no
 * database argument and reach it through the global data module, so the tests prepare state
 * through db or DM1 and read results back from either. Questions and messages go to scripted
 * ports, which supply the answers and record the texts.
 */
#include "core/fonksiyonlar_db.h"
#include "core/kur.h"
#include "core/records/records.h"
#include "core/settings.h"
#include "core/startup.h"
#include "tests/core/testdb.h"
#include "tests/support/scriptedports.h"

#include <QFile>
#include <QTest>

class TestLookups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void userAndAddress();
    void codeNames_data();
    void codeNames();
    void idTextIsNeverPutIntoStatement();
    void fileFlagsAndDates();
    void exportListAndNextNumber();
    void searchRecords_data();
    void searchRecords();
    void deleteRecord();
    void settingsDefaultRowOnce();
    void settingsNullsAndInstallation();
    void lockSwitchAndBrokerCode();
    void conversion_data();
    void conversion();
    void rateReaders();
    void rateOfTheWholeDay_data();
    void rateOfTheWholeDay();

private:
    // Both are rebuilt for each data row; cleanup releases the ports first, in the reverse order
    // of init.
    std::unique_ptr<TestDataModule> db;
    std::unique_ptr<ScriptedPorts> ports;
};

void TestLookups::init()
{
    db = std::make_unique<TestDataModule>();
    ports = std::make_unique<ScriptedPorts>();
    db->exec(QStringLiteral("CREATE TABLE KULLANICI (KULLANICIID INTEGER PRIMARY KEY, LOGONADI TEXT, ADISOYADI TEXT)"));
    db->exec(QStringLiteral("INSERT INTO KULLANICI VALUES (3, 'ayse', 'Ayşe Yılmaz')"));
    db->exec(QStringLiteral("CREATE TABLE ADRES (ADRESID INTEGER PRIMARY KEY, ADI TEXT, CADDE TEXT, POSTAKODU TEXT, "
                            "ILILCE TEXT, ULKEKODU TEXT, VERGIDAIRESI TEXT, VERGINO TEXT, YETKILI1 TEXT, YETKILI2 TEXT, "
                            "TELEFON1 TEXT, FAKSNO1 TEXT, FIRMAREFERANS TEXT, ADRESSAHIBICINSI INTEGER, IPTAL INTEGER)"));
    db->exec(QStringLiteral("INSERT INTO ADRES VALUES (1, 'Acme', 'Cadde 1', '34000', 'İstanbul', '052', 'Kadıköy', "
                            "'1234567890', 'Y1', 'Y2', 'T1', 'F1', 'R1', 0, 0)"));
    // A tax number of blanks only, as opposed to a missing address: userAndAddress expects
    // different results for the two.
    db->exec(QStringLiteral("INSERT INTO ADRES (ADRESID, ADI, VERGINO) VALUES (2, 'Boş Vergi', '   ')"));
    db->exec(QStringLiteral("CREATE TABLE BANKALAR (KODU TEXT, ADI TEXT, SUBE TEXT, IPTAL INTEGER)"));
    // One bank with a branch and one with an empty branch, for the joined name that codeNames
    // expects.
    db->exec(QStringLiteral("INSERT INTO BANKALAR VALUES ('0010', 'ZİRAAT', 'MERKEZ', 0), ('0012', 'HALK', '', 0)"));
    db->exec(QStringLiteral("CREATE TABLE EKKODLAR (KODU TEXT, ADI TEXT)"));
    db->exec(QStringLiteral("INSERT INTO EKKODLAR VALUES ('E1', 'Ek bir')"));
    db->exec(QStringLiteral("CREATE TABLE GUMRUKLER (KODU TEXT, ADI TEXT, IPTAL INTEGER)"));
    db->exec(QStringLiteral("INSERT INTO GUMRUKLER VALUES ('340100', 'İSTANBUL', 0)"));
}

void TestLookups::cleanup()
{
    ports.reset();
    db.reset();
}

void TestLookups::userAndAddress()
{
    QCOMPARE(LogonAdiGetir(3), QStringLiteral("ayse"));
    QCOMPARE(KullaniciAdiSoyadiGetir(3), QStringLiteral("Ayşe Yılmaz"));
    // An id of 0 and an unknown id both give an empty name and no error.
    QCOMPARE(LogonAdiGetir(0), QString());
    QCOMPARE(LogonAdiGetir(99), QString());
    QCOMPARE(AdresAdiGetir(QStringLiteral("1")), QStringLiteral("Acme"));
    QCOMPARE(AdresAdiGetir(QString()), QString());
    QCOMPARE(VergiNoGetir(QStringLiteral("1")), QStringLiteral("1234567890"));
    // The address exists but its tax number is blank, which gives the placeholder "x". An address
    // that doesn't exist gives an empty text instead, so callers can tell the two apart.
    QCOMPARE(VergiNoGetir(QStringLiteral("2")), QStringLiteral("x"));
    QCOMPARE(VergiNoGetir(QStringLiteral("77")), QString());

    QString o[12];
    // The twelve outputs are plain references in a fixed order, and the list below pins that
    // order: swapping two of them would still compile.
    AdresBilgileriGetir(1, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11]);
    QCOMPARE(QStringList(o, o + 12), (QStringList{"Acme", "Cadde 1", "34000", "İstanbul", "052", "Kadıköy",
                                                  "1234567890", "Y1", "Y2", "T1", "F1", "R1"}));
    // The same strings are passed again while they still hold the first address, so this shows
    // that an unknown id clears them and leaves no old data behind.
    AdresBilgileriGetir(99, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11]);
    QVERIFY(QStringList(o, o + 12).join(QString()).isEmpty());
}

void TestLookups::codeNames_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("plain table") << "GUMRUKLER" << "340100" << "İSTANBUL" << true;
    QTest::newRow("bank with branch") << "BANKALAR" << "0010" << "ZİRAAT MERKEZ" << true;
    // The name is built as bank, blank, branch, and the blank stays even if the branch is empty:
    // "HALK" becomes "HALK " with a trailing blank.
    QTest::newRow("bank, empty branch keeps the blank") << "BANKALAR" << "0012" << "HALK " << true;
    // For this table the lookup answers with the code itself, although the row has a name, "Ek
    // bir".
    QTest::newRow("extra codes give the code") << "EKKODLAR" << "E1" << "E1" << true;
    QTest::newRow("missing code") << "GUMRUKLER" << "999" << "" << false;
    // The quotes would make the condition true for all rows if the code were pasted into the
    // statement. As a bound value it is just a code that no row has.
    QTest::newRow("quote in code is a value") << "GUMRUKLER" << "' OR '1'='1" << "" << false;
}

void TestLookups::codeNames()
{
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, found);
    // Starts as the opposite of the expected value, so the check fails if the function leaves the
    // flag untouched.
    bool f = !found;
    QCOMPARE(KodAdiGetir(table, code, f), name);
    QCOMPARE(f, found);
}

void TestLookups::idTextIsNeverPutIntoStatement()
{
    // The statement counter shows that the calls below are answered without asking the database,
    // which a check of their empty results alone could not prove.
    const qint64 before = db->dm.TovanDB.statementCount();
    bool found = false;
    // An empty code counts as found with an empty name before the table is looked at, so even a
    // table that doesn't exist causes no error.
    QCOMPARE(KodAdiGetir(QStringLiteral("NO_SUCH_TABLE"), QString(), found), QString());
    QVERIFY(found);
    // Ids arrive as text; one that isn't a plain number is answered with an empty result and no
    // statement is run.
    QCOMPARE(AdresAdiGetir(QStringLiteral("1 OR 1=1")), QString());
    QCOMPARE(VergiNoGetir(QStringLiteral("1; DROP TABLE ADRES")), QString());
    QCOMPARE(db->dm.TovanDB.statementCount(), before);
    // A table name can't be bound as a value, so a text that is no table name has to end in an
    // exception. The code is not empty here, otherwise the early return above would hide it.
    QVERIFY_THROWS_EXCEPTION(DbError, KodAdiGetir(QStringLiteral("ADRES; DROP TABLE ADRES"), QStringLiteral("1"), found));
}

void TestLookups::fileFlagsAndDates()
{
    db->exec(QStringLiteral("CREATE TABLE DOSYALAR (DOSYAID INTEGER PRIMARY KEY, DOVIZHESAPYAPILDI INTEGER, "
                            "REFERANSTARIHI TEXT, TESCILTARIHI TEXT, EVRAKTARIHI TEXT)"));
    db->exec(QStringLiteral("INSERT INTO DOSYALAR VALUES (1, 1, NULL, '2024-02-03 10:00:00.000', '2024-01-01 00:00:00.000'),"
                            "(2, 0, NULL, NULL, NULL)"));
    QVERIFY(DovizHesapYapildiMi(1));
    QVERIFY(!DovizHesapYapildiMi(2));
    // A file that doesn't exist counts as not calculated, the same as a stored 0.
    QVERIFY(!DovizHesapYapildiMi(3));

    Dataset ds(db->dm.TovanDB, QStringLiteral("d"), QStringLiteral("SELECT * FROM DOSYALAR ORDER BY DOSYAID"));
    ds.open();
    // The reference date is NULL in the first row, so the registration date is taken, time
    // included, ahead of the document date.
    QCOMPARE(ReferansTarihiGetir(ds), QDateTime(QDate(2024, 2, 3), QTime(10, 0)));
    ds.next();
    // With all three dates NULL the result is a date found nowhere in the row: a fallback at
    // midnight, not an invalid date.
    QCOMPARE(ReferansTarihiGetir(ds), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
}

void TestLookups::exportListAndNextNumber()
{
    db->exec(QStringLiteral("CREATE TABLE IHRACATLISTESI (IHRACATLISTESIID INTEGER PRIMARY KEY, SATIRKODU TEXT, GTIP TEXT, MADDEADI TEXT)"));
    db->exec(QStringLiteral("INSERT INTO IHRACATLISTESI VALUES (1, '87.0.32319.100', 'x', 'Birinci'), "
                            "(2, '87.0.32319.100', 'x', 'İkinci'), (3, '87.0.32319.100', 'x', '  '), (4, '11.1.11111.111', 'x', 'Başka')"));
    // The dots are dropped and the first eleven digits regrouped as 2, 1, 5 and 3:
    // 8703.23.19.10.00 becomes 87.0.32319.100. Three rows have that code; the second is expected,
    // so the blank name of the third doesn't replace it.
    QCOMPARE(IhracatListesiMaddeAdi(QStringLiteral("8703.23.19.10.00")), QStringLiteral("İkinci"));
    QCOMPARE(IhracatListesiMaddeAdi(QStringLiteral("9999")), QString());

    db->exec(QStringLiteral("CREATE TABLE VLQ_PreDeclaration (PreDeclarationID INTEGER PRIMARY KEY, PreDeclarationYear INTEGER, PreDeclarationNo INTEGER)"));
    // Without any row for the year the numbering starts at 1.
    QCOMPARE(SonrakiOnBeyanNo(2024), 1);
    db->exec(QStringLiteral("INSERT INTO VLQ_PreDeclaration VALUES (1, 2024, 7), (2, 2024, 12), (3, 2023, 40)"));
    // The highest number of the year plus one: 12 gives 13. The 40 belongs to 2023 and doesn't
    // count.
    QCOMPARE(SonrakiOnBeyanNo(2024), 13);
}

void TestLookups::searchRecords_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<bool>("fromFirst");
    QTest::addColumn<bool>("contains");
    QTest::addColumn<int>("row");
    // rows: 0 ANKARA/A, 1 izmir/B, 2 İSTANBUL/MERKEZ, 3 ISPARTA/MERKEZ
    QTest::newRow("prefix from first") << 3 << "İS" << "" << "" << true << false << 2;
    // "izmir" becomes "İZMİR" under Turkish rules and starts with "İZ"; plain upper-casing would
    // give "IZMIR" and miss it.
    QTest::newRow("field upper-cased by Turkish rules") << 0 << "İZ" << "" << "" << true << false << 1;
    // The key just pressed is added to the text, so the search is for "ISP", which only ISPARTA
    // starts with.
    QTest::newRow("key appended") << 0 << "IS" << "P" << "" << true << false << 3;
    // The search begins after the current row. From the last row it goes on at the top and finds
    // ANKARA.
    QTest::newRow("wraps from the last row") << 3 << "ANK" << "" << "" << false << false << 0;
    QTest::newRow("next after current") << 2 << "I" << "" << "" << false << false << 3;
    QTest::newRow("prefix only without contains") << 1 << "KARA" << "" << "" << true << false << 1;
    QTest::newRow("contains") << 1 << "KARA" << "" << "" << true << true << 0;
    // Both izmir and İSTANBUL start with İ after upper-casing; the branch has to match as well,
    // which leaves only İSTANBUL with MERKEZ.
    QTest::newRow("second criterion") << 0 << "İ" << "" << "MER" << true << false << 2;
    // A failed search must put the cursor back where it was, not leave it at the row it looked at
    // last.
    QTest::newRow("no match keeps the row") << 1 << "ZZZ" << "" << "" << true << true << 1;
}

void TestLookups::searchRecords()
{
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, text2);
    QFETCH(bool, fromFirst);
    QFETCH(bool, contains);
    QFETCH(int, row);
    db->exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, AD TEXT, SUBE TEXT)"));
    db->exec(QStringLiteral("INSERT INTO T VALUES (1,'ANKARA','A'),(2,'izmir','B'),(3,'İSTANBUL','MERKEZ'),(4,'ISPARTA','MERKEZ')"));
    Dataset ds(db->dm.TovanDB, QStringLiteral("t"), QStringLiteral("SELECT * FROM T ORDER BY ID"));
    ds.open();
    ds.setCurrentRow(start);
    // A null QChar means that no key is added to the text. The second criterion gets none in any
    // row.
    KayitAra(ds, QStringLiteral("AD"), text, key.isEmpty() ? QChar() : key[0], QStringLiteral("SUBE"), text2, QChar(),
             fromFirst, contains);
    QCOMPARE(ds.currentRow(), row);
}

void TestLookups::deleteRecord()
{
    db->exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, AD TEXT)"));
    Dataset ds(db->dm.TovanDB, QStringLiteral("t"), QStringLiteral("SELECT * FROM T"));
    // Deleting needs to know the table and its key column, so both are named here beside the
    // select text.
    ds.setBaseTable(QStringLiteral("T"), QStringLiteral("ID"));
    ds.open();
    // With no current record there is nothing to delete, so the function returns false without
    // asking.
    QVERIFY(!KayitSil(ds));
    QVERIFY(ports->dialogs->shown.isEmpty());

    db->exec(QStringLiteral("INSERT INTO T VALUES (1, 'a')"));
    // Opened again because the dataset was read before the row was inserted.
    ds.open();
    // The answers are used up in order: the first call is refused and must keep the row, the
    // second is confirmed and deletes it.
    ports->dialogs->answers << false << true;
    QVERIFY(!KayitSil(ds));
    QCOMPARE(db->dm.TovanDB.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    QVERIFY(KayitSil(ds));
    QCOMPARE(db->dm.TovanDB.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
    QCOMPARE(ports->dialogs->texts(), QStringList(2, QStringLiteral("Kayıtı silmek istiyor musunuz?")));
}

namespace {
// Creates the settings table without a row, so the first load has to create one. Most columns have
// no default and stay NULL unless the loader fills them, which settingsNullsAndInstallation relies
// on.
void createSettingsTable(TestDataModule &db)
{
    db.exec(QStringLiteral(
        "CREATE TABLE VLQ_SABITLER (SabitID INTEGER PRIMARY KEY AUTOINCREMENT, GUMRUKMUSAVIRIKODU varchar(12), "
        "SIRKETKODU varchar(6), SIRKETADI varchar(50), CALISILANBANKAKODU varchar(12), STD_IMPORTGUMRUK varchar(6), "
        "STD_EXPORTGUMRUK varchar(6), STD_YURTICIADRESID int, STD_YURTDISIADRESID int, GUMRUKMUSAVIRIADRESID int, "
        "STD_PALETLOKASYONU varchar(30), SUPALANKODU varchar(16), STD_FATURADANIZINVERILENREJIMLER varchar(50), "
        "STD_SUPALANPALETLOKASYONU varchar(30), STD_SUPALANPALETLOKASYONU2 varchar(30), STD_SUPALANPALETLOKASYONU3 varchar(30), "
        "STD_MALIMUSAVIRADRESID int, STD_NAKLIYECIADRESID int, STD_TAREKSBASVURULANYER varchar(250), STD_MAILTO varchar(255), "
        "STD_MAILSUBJECT varchar(255), STD_VALDRESTWSADRES varchar(255) DEFAULT 'http://localhost:8080/', STD_CBUFAZI bit, "
        "WSA_IMPEXP varchar(255), WSA_DECLARATION varchar(255), WSA_CBFEE varchar(255), WSA_IMPEXPTEST varchar(255), "
        "WSA_DECLARATIONTEST varchar(255), WSA_CBFEETEST varchar(255), DOVIZHESAPLAMAZORUNLU bit DEFAULT 0, "
        "ITHALAT9999KONTROL bit, HVTANTREPOKODU varchar(20), STEP5KONTROL bit)"));
}
} // namespace

void TestLookups::settingsDefaultRowOnce()
{
    createSettingsTable(*db);
    SabitleriYukle();
    // Loading from an empty table inserts one row of defaults and reads it into the data module.
    QCOMPARE(db->dm.TovanDB.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_SABITLER")).toInt(), 1);
    QVERIFY(DM1->ITHALAT9999KONTROL);
    // Without an installation file there is no gateway to put in front, so the service paths begin
    // with the slash.
    QCOMPARE(DM1->WSA_IMPEXP, QStringLiteral("/prod/Tirel/ImpExpInterface"));
    QCOMPARE(DM1->WSA_DECLARATION, QStringLiteral("/prod/Tirel/Declaration"));
    QCOMPARE(DM1->WSA_CBFEE, QStringLiteral("/prod/Tirel/CBFee"));
    QCOMPARE(DM1->WSA_IMPEXPTEST, QStringLiteral("/dev/Tirel/ImpExpInterface_PTD"));
    QCOMPARE(DM1->WSA_DECLARATIONTEST, QStringLiteral("/dev/Tirel/Declaration_PTD"));
    QCOMPARE(DM1->WSA_CBFEETEST, QStringLiteral("/dev/Tirel/CBFee_PTD"));
    QCOMPARE(DM1->SBT_GUMRUKMUSAVIRIKODU, QString());
    QCOMPARE(DM1->STD_VALDRESTWSADRES, QStringLiteral("http://localhost:8080/"));
    // The query used for loading must be closed again afterwards.
    QVERIFY(!DM1->query(QStringLiteral("AQVLQ_SABITLER")).isOpen());

    db->exec(QStringLiteral("UPDATE VLQ_SABITLER SET STD_MAILTO = 'a@b.c'"));
    // With the hook cleared, the startup step runs the real loader. The changed mail address and
    // the row count of 1 show that it reads the existing row and doesn't insert another.
    startupHooks().settings = nullptr;
    SabitleriYukleStep(db->dm);
    QCOMPARE(db->dm.TovanDB.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_SABITLER")).toInt(), 1);
    QCOMPARE(DM1->STD_MAILTO, QStringLiteral("a@b.c"));
}

void TestLookups::settingsNullsAndInstallation()
{
    createSettingsTable(*db);
    QFile ini(db->dm.AppPath + QStringLiteral("Baglanti.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Kurulum]\nGumrukMusaviriKodu=GM1\nSirketKodu=S1\nSirketAdi=Firma\nCalisilanBankaKodu=B1\n"
              "ApiGecidi=https://gw.example/\n");
    // Closed before loading, so that the buffered text is in the file when the loader reads it.
    ini.close();
    // Old values are planted on purpose. The columns are NULL in the new row, and a loader that
    // skipped NULL would leave these in place; they must become empty, 0 and false.
    DM1->STD_MAILTO = QStringLiteral("eski");
    DM1->SBT_STD_YURTICIADRESID = 5;
    DM1->STD_CBUFAZI = true;
    SabitleriYukle();
    QCOMPARE(DM1->SBT_GUMRUKMUSAVIRIKODU, QStringLiteral("GM1"));
    QCOMPARE(DM1->SBT_SIRKETADI, QStringLiteral("Firma"));
    QCOMPARE(DM1->SBT_CALISILANBANKAKODU, QStringLiteral("B1"));
    // The gateway ends with a slash and the path begins with one, yet the joined address has only
    // one between them.
    QCOMPARE(DM1->WSA_CBFEETEST, QStringLiteral("https://gw.example/dev/Tirel/CBFee_PTD"));
    QCOMPARE(DM1->STD_MAILTO, QString());
    QCOMPARE(DM1->SBT_STD_YURTICIADRESID, 0);
    QVERIFY(!DM1->STD_CBUFAZI);
    QVERIFY(!DM1->STEP5KONTROL);
}

void TestLookups::lockSwitchAndBrokerCode()
{
    db->exec(QStringLiteral("CREATE TABLE SABITLER (SABITID INTEGER PRIMARY KEY, KILITYONETIMI INTEGER)"));
    // Set to true first, so the check below shows that an empty table actively turns the switch
    // off.
    DM1->KILITYONETIMIAKTIF = true;
    KilitYonetimiOku();
    QVERIFY(!DM1->KILITYONETIMIAKTIF);
    db->exec(QStringLiteral("INSERT INTO SABITLER VALUES (1, 1)"));
    KilitYonetimiOku();
    QVERIFY(DM1->KILITYONETIMIAKTIF);

    DM1->FirmaKey.clear();
    // An empty company key gives the default code; the key below selects another.
    QCOMPARE(CbKoduGetir(), QStringLiteral("QJV"));
    DM1->FirmaKey = QStringLiteral("HARVANE");
    QCOMPARE(CbKoduGetir(), QStringLiteral("ZXQ"));
}

namespace {
void createRates(TestDataModule &db)
{
    // Builds 36 pairs of buying and selling columns, numbered with two digits from ALIS01 and
    // SATIS01 to ALIS36 and SATIS36.
    QStringList cols;
    for (int i = 1; i <= 36; ++i)
        cols << QStringLiteral("ALIS%1 float").arg(i, 2, 10, QLatin1Char('0'))
             << QStringLiteral("SATIS%1 float").arg(i, 2, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("CREATE TABLE KURLAR (KURID INTEGER PRIMARY KEY, KURTARIHI datetime, %1)").arg(cols.join(u',')));
    // One row, stamped 15:30, so a search by date has to accept any time of the day. SATIS04 is 0
    // for the zero-rate case, and the columns not listed stay NULL.
    db.exec(QStringLiteral("INSERT INTO KURLAR (KURID, KURTARIHI, ALIS01, SATIS01, ALIS12, SATIS12, ALIS17, SATIS17, "
                           "ALIS19, SATIS19, ALIS24, SATIS24, ALIS26, SATIS26, SATIS04) VALUES "
                           "(1, '2024-03-05 15:30:00.000', 32.0, 32.1567, 34.5, 34.9, 5.1, 5.2, 1.5, 1.9, "
                           "17.0, 17.5, 6.8, 6.9, 0)"));
}
} // namespace

void TestLookups::conversion_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("tl");
    QTest::addColumn<QString>("usd");
    QTest::addColumn<QString>("eur");
    QTest::addColumn<QString>("message");
    const QDate d(2024, 3, 5);
    const QDate none(2024, 3, 6);
    // Import uses the selling rate: 100 x 32.1567 = 3215.67 lira, and 3215.67 / 34.9 = 92.14 euro.
    // The dollar amount is the input itself.
    QTest::newRow("usd import") << "IM" << "USD" << d << "100" << true << "3215.67" << "100.00" << "92.14" << "";
    // An exact half goes to the even digit: 10.125 becomes 10.12 here and 10.375 becomes 10.38 in
    // the next row. DEFAULT also uses the selling rate: 10.12 / 32.1567 gives 0.31, while the
    // buying rate of 32.0 would give 0.32.
    QTest::newRow("lira tie down") << "DEFAULT" << "TRY" << d << "10.125" << true << "10.12" << "0.31" << "0.29" << "";
    QTest::newRow("lira tie up") << "IM" << "TRY" << d << "10.375" << true << "10.38" << "0.32" << "0.30" << "";
    QTest::newRow("lira") << "IM" << "YTL" << d << "32.1567" << true << "32.16" << "1.00" << "0.92" << "";
    // The rate is for 100 units: 5000 x 1.9 / 100 = 95.00 lira.
    QTest::newRow("italian lira divided by 100") << "IM" << "ITL" << d << "5000" << true << "95.00" << "2.95" << "2.72" << "";
    // One million old lira make one new lira; the small amounts in dollar and euro, 0.031 and
    // 0.029, both round to 0.03.
    QTest::newRow("old lira") << "IM" << "TRL" << d << "1000000" << true << "1.00" << "0.03" << "0.03" << "";
    QTest::newRow("alias FFR") << "IM" << "FFR" << d << "10" << true << "52.00" << "1.62" << "1.49" << "";
    // Export uses the buying rates throughout: 10 x 17.0 = 170.00 lira, then 170 / 32.0 = 5.31
    // dollar and 170 / 34.5 = 4.93 euro.
    QTest::newRow("alias BGN, export") << "EX" << "BGN" << d << "10" << true << "170.00" << "5.31" << "4.93" << "";
    QTest::newRow("alias RON") << "IM" << "RON" << d << "10" << true << "69.00" << "2.15" << "1.98" << "";
    QTest::newRow("euro keeps its amount") << "IM" << "EUR" << d << "10" << true << "349.00" << "10.85" << "10.00" << "";
    // Without rates for the day the call fails, but the outputs are still set: lira repeats the
    // amount, the currency's own field keeps it and the other one is 0.
    QTest::newRow("no rate row") << "IM" << "USD" << none << "100" << false << "100.00" << "100.00" << "0.00" << "";
    QTest::newRow("no rate row, euro") << "IM" << "EUR" << none << "7" << false << "7.00" << "0.00" << "7.00" << "";
    QTest::newRow("invalid code") << "IM" << "XYZ" << d << "10" << false << "10.00" << "0.00" << "0.00" << "";
    QTest::newRow("lower case is invalid") << "IM" << "usd" << d << "10" << false << "10.00" << "0.00" << "0.00" << "";
    // A stored rate of 0 is the one failure here that shows a message, and the lira amount becomes
    // 0 instead of repeating the input.
    QTest::newRow("zero rate") << "IM" << "GBP" << d << "10" << false << "0.00" << "0.00" << "0.00"
                               << "Döviz kuru hatalı yada girilmemiş! Lütfen düzeltin...";
    // A type that is neither import, export nor default reads no rate: the call succeeds with the
    // amount taken one to one, and dollar and euro stay 0.
    QTest::newRow("unknown rate type") << "XX" << "GBP" << d << "10" << true << "10.00" << "0.00" << "0.00" << "";
}

void TestLookups::conversion()
{
    QFETCH(QString, type);
    QFETCH(QString, code);
    QFETCH(QDate, date);
    QFETCH(QString, amount);
    QFETCH(bool, result);
    QFETCH(QString, tl);
    QFETCH(QString, usd);
    QFETCH(QString, eur);
    QFETCH(QString, message);
    createRates(*db);
    Money t, u, e;
    QCOMPARE(DovizCevir(type, code, t, date, Money::fromText(amount), u, e), result);
    // Compared with four decimals, so the lira amount itself must already be rounded to two; an
    // unrounded 10.125 would show up here. Dollar and euro are only compared as two-decimal texts.
    QCOMPARE(t.toString(4), Money::fromText(tl).toString(4));
    QCOMPARE(u.toString(2), usd);
    QCOMPARE(e.toString(2), eur);
    QCOMPARE(ports->dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestLookups::rateReaders()
{
    createRates(*db);
    QCOMPARE(DolarAlisKuru(QDate(2024, 3, 5)), 32.0);
    QCOMPARE(DolarSatisKuru(QDate(2024, 3, 5)), 32.1567);
    // No row for the day gives 0, which callers must not divide by.
    QCOMPARE(DolarSatisKuru(QDate(2024, 3, 4)), 0.0);
    QVERIFY(DovizKoduGecerli(QStringLiteral("TRL")));
    QVERIFY(DovizKoduGecerli(QStringLiteral("NGN")));
    QVERIFY(!DovizKoduGecerli(QStringLiteral("usd")));

    double kur = 0, alis = -1, usdKur = 0, eurKur = 0;
    bool gecerli = false;
    QVERIFY(DovizKurlariGetir(QStringLiteral("EX"), QStringLiteral("ITL"), kur, QDate(2024, 3, 5), alis, usdKur, eurKur, gecerli));
    // The division by 100 is already in the returned rate: 1.5 / 100 = 0.015. For export the rate
    // and the buying rate are the same.
    QCOMPARE(kur, 0.015);
    QCOMPARE(alis, 0.015);
    QCOMPARE(usdKur, 32.0);
    QCOMPARE(eurKur, 34.5);
    QVERIFY(gecerli);
    // A marker that no rate can have. It must survive the failed call below, which sets only the
    // main rate, to 1, and leaves the buying rate alone.
    alis = -1;
    QVERIFY(!DovizKurlariGetir(QStringLiteral("IM"), QStringLiteral("USD"), kur, QDate(2024, 3, 6), alis, usdKur, eurKur, gecerli));
    QCOMPARE(kur, 1.0);
    QCOMPARE(alis, -1.0);
}

void TestLookups::rateOfTheWholeDay_data()
{
    QTest::addColumn<QDateTime>("stored");
    QTest::addColumn<bool>("found"); // on 5 March 2024
    const QDate day(2024, 3, 5);
    QTest::newRow("midnight opens the day") << QDateTime(day, QTime(0, 0)) << true;
    QTest::newRow("last second") << QDateTime(day, QTime(23, 59, 59)) << true;
    // An upper limit of 23:59:59 would lose this row. The day has to run from midnight up to, but
    // not including, the next midnight.
    QTest::newRow("inside the last second") << QDateTime(day, QTime(23, 59, 59, 500)) << true;
    QTest::newRow("last millisecond") << QDateTime(day, QTime(23, 59, 59, 999)) << true;
    // The next midnight already belongs to 6 March, so an inclusive upper limit would wrongly find
    // it.
    QTest::newRow("midnight of the next day") << QDateTime(day.addDays(1), QTime(0, 0)) << false;
    QTest::newRow("end of the day before") << QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)) << false;
}

void TestLookups::rateOfTheWholeDay()
{
    QFETCH(QDateTime, stored);
    QFETCH(bool, found);
    createRates(*db);
    // The row from createRates lies on the same day and would be found in each case, so only the
    // row under test may remain.
    db->exec(QStringLiteral("DELETE FROM KURLAR"));
    db->exec(QStringLiteral("INSERT INTO KURLAR (KURTARIHI, ALIS01, SATIS01, ALIS12, SATIS12) VALUES (?, 31.5, 31.7, 34.0, 34.4)"),
             {stored});
    const QDate day(2024, 3, 5);
    // Every reader of the rate rows takes the same day.
    QCOMPARE(DolarSatisKuru(day), found ? 31.7 : 0.0);
    QCOMPARE(DolarAlisKuru(day), found ? 31.5 : 0.0);
    double kur = 0, alis = 0, usd = 0, eur = 0;
    bool gecerli = false;
    QCOMPARE(DovizKurlariGetir(QStringLiteral("IM"), QStringLiteral("EUR"), kur, day, alis, usd, eur, gecerli), found);
    // Euro is asked for as import, so the selling rate 34.4 is expected, not 34.0. When nothing is
    // found it stays at 0.
    QCOMPARE(eur, found ? 34.4 : 0.0);
    double buying = 0, selling = 0;
    QCOMPARE(UsdKurlariGetir(buying, selling, day), found);
    QCOMPARE(selling, found ? 31.7 : 0.0);
}

// No widgets are used here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
