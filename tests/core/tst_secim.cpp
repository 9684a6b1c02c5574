/*
 * Exercises the selection list end to end: the SELECT that SecimListesi::sorgu() builds from a
 * SecimAyari, and the TfrmSecim window that shows the rows and hands back one value. The window
 * takes its settings from the Secim... fields of DM1 when hazirla() runs, so a test fills those
 * first; accepting a row writes the value to DM1->SecimSonucu. Secim() wraps the same round trip
 * in one modal call. Since that call blocks, a test that has to act in its window queues a
 * zero-delay timer beforehand.
 */
#include "core/secim/formsecim.h"
#include "tests/core/testdb.h"
#include "tests/support/scriptedports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

class TestSecim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void statements_data();
    void statements();
    void namesAreNeverTakenFromTypedText();
    void regimeFilters_data();
    void regimeFilters();
    void bankListStartValueAndCancel();
    void bankSearchByNameAndBranch();
    void addressTypeSwitch();
    void codeSearchNeedsKodu();
    void resultIsTrimmed();
    void wrongTableShowsErrorAndKeepsValue();

private:
    std::unique_ptr<TestDataModule> db;
    std::unique_ptr<ScriptedPorts> ports;
};

void TestSecim::init()
{
    db = std::make_unique<TestDataModule>();
    ports = std::make_unique<ScriptedPorts>();
    db->exec(QStringLiteral("CREATE TABLE BANKALAR (KODU TEXT, ADI TEXT, SUBE TEXT, IPTAL INTEGER)"));
    // Four usable banks and one cancelled. IPTAL NULL and 0 both mean in use, so HALK BANKASI must
    // be listed and KAPALI BANKA must not. Two rows share the name ZİRAAT BANKASI, which lets the
    // branch decide in the name search.
    db->exec(QStringLiteral("INSERT INTO BANKALAR VALUES ('0010', 'ZİRAAT BANKASI', 'MERKEZ', 0), "
                            "('0012', 'HALK BANKASI', 'KADIKÖY', NULL), ('0015', 'VAKIF BANKASI', 'MERKEZ', 0), "
                            "('0010X', 'ZİRAAT BANKASI', 'İZMİR', 0), ('0099', 'KAPALI BANKA', '', 1)"));
    db->exec(QStringLiteral("CREATE TABLE REJIMKODLARI (KODU TEXT, ADI TEXT, IPTAL INTEGER)"));
    // 6171 is there for filter 5: it ends in 71 like 4071 and 5171, but IPTAL = 1 must keep it
    // out.
    db->exec(QStringLiteral("INSERT INTO REJIMKODLARI VALUES ('4071', 'Serbest dolaşıma giriş', NULL), "
                            "('5171', 'Dahilde işleme', 0), ('6171', 'İptal edilmiş', 1), ('4000', 'Serbest', NULL), "
                            "('7100', 'Antrepo', 0), ('TRIM', 'Transit', 0), ('TREX', 'Transit ihracat', NULL), ('8000', 'Özel', 0), ('1000', 'İhracat', 0)"));
    db->exec(QStringLiteral("CREATE TABLE ADRES (ADRESID INTEGER PRIMARY KEY, ADI TEXT, VERGINO TEXT, CADDE TEXT, "
                            "POSTAKODU TEXT, ILILCE TEXT, ADRESSAHIBICINSI INTEGER, IPTAL INTEGER)"));
    // The address filter asks for IPTAL = 0 without a NULL case, so each row sets the flag. Type 1
    // has two usable rows and a cancelled one, type 0 has one row.
    db->exec(QStringLiteral("INSERT INTO ADRES VALUES (1, 'Yerli A.Ş.', '1', '', '', '', 0, 0), "
                            "(2, 'Foreign Ltd', '', '', '', '', 1, 0), (3, 'Another GmbH', '', '', '', '', 1, 0), "
                            "(4, 'Silinmiş', '', '', '', '', 1, 1)"));
}

void TestSecim::cleanup()
{
    ports.reset();
    db.reset();
}

void TestSecim::statements_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<bool>("byName");
    QTest::addColumn<int>("addressType");
    QTest::addColumn<int>("declType");
    QTest::addColumn<QString>("sql");
    // The comparison is exact, down to the two blanks after SELECT. Address type 9 adds no
    // condition of its own, which leaves the check for cancelled rows.
    QTest::newRow("code table") << "GUMRUKLER" << "KODU,ADI" << false << 9 << 0
                                << "SELECT  KODU,ADI FROM GUMRUKLER WHERE (IPTAL IS NULL OR IPTAL = 0) ORDER BY KODU";
    QTest::newRow("banks by name") << "BANKALAR" << "KODU,ADI,SUBE" << true << 9 << 0
                                   << "SELECT  KODU,ADI,SUBE FROM BANKALAR WHERE (IPTAL IS NULL OR IPTAL = 0) ORDER BY ADI,SUBE";
    QTest::newRow("foreign firms") << "ADRES" << "ADI,VERGINO,ADRESID" << true << 1 << 0
                                   << "SELECT  ADI,VERGINO,ADRESID FROM ADRES WHERE ADRESSAHIBICINSI = 1 AND IPTAL = 0 ORDER BY ADI";
    // Type 10 leaves the WHERE clause out altogether. The blank after the comma in the column list
    // is accepted and kept.
    QTest::newRow("extra codes unfiltered") << "EKKODLAR" << "KODU, ADI" << false << 10 << 0
                                            << "SELECT  KODU, ADI FROM EKKODLAR ORDER BY KODU";
    // Type 20 brings declType into play: 5 becomes KODU LIKE '%71', joined by AND to the check for
    // cancelled rows.
    QTest::newRow("regimes of filter 5") << "REJIMKODLARI" << "KODU,ADI" << false << 20 << 5
                                         << "SELECT  KODU,ADI FROM REJIMKODLARI WHERE (IPTAL IS NULL OR IPTAL = 0) AND KODU LIKE '%71' ORDER BY KODU";
}

void TestSecim::statements()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QFETCH(bool, byName);
    QFETCH(int, addressType);
    QFETCH(int, declType);
    QFETCH(QString, sql);
    SecimAyari a;
    a.tablo = table;
    a.listelenecek = columns;
    a.donecekAlan = QStringLiteral("KODU");
    a.trkli = byName;
    a.adresTuru = addressType;
    a.beyanTuru = declType;
    QCOMPARE(SecimListesi::sorgu(a), sql);
}

// Table and column names cannot be bound as parameters, so sorgu() puts them into the text and has
// to refuse what is not a plain name. Each check spoils one of the three settings and keeps the
// other two valid, so the DbError can be put down to that one.
void TestSecim::namesAreNeverTakenFromTypedText()
{
    SecimAyari a;
    a.tablo = QStringLiteral("GUMRUKLER");
    a.listelenecek = QStringLiteral("KODU,ADI");
    a.donecekAlan = QStringLiteral("KODU");
    a.tablo = QStringLiteral("GUMRUKLER; DROP TABLE ADRES");
    QVERIFY_THROWS_EXCEPTION(DbError, SecimListesi::sorgu(a));
    a.tablo = QStringLiteral("GUMRUKLER");
    a.listelenecek = QStringLiteral("KODU,(SELECT SIFRE FROM KULLANICI)");
    QVERIFY_THROWS_EXCEPTION(DbError, SecimListesi::sorgu(a));
    a.listelenecek = QStringLiteral("KODU,ADI");
    a.donecekAlan = QStringLiteral("KODU--");
    QVERIFY_THROWS_EXCEPTION(DbError, SecimListesi::sorgu(a));
}

void TestSecim::regimeFilters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("0 begins with 7") << 0 << QStringList{"7100"};
    QTest::newRow("1 import codes") << 1 << QStringList{"4000", "4071", "5171", "8000"};
    QTest::newRow("2 TRIM") << 2 << QStringList{"TRIM"};
    QTest::newRow("3 export codes") << 3 << QStringList{"1000"};
    QTest::newRow("4 TREX") << 4 << QStringList{"TREX"};
    QTest::newRow("5 ends in 71, valid only") << 5 << QStringList{"4071", "5171"};
}

void TestSecim::regimeFilters()
{
    QFETCH(int, filter);
    QFETCH(QStringList, codes);
    SecimAyari a;
    a.tablo = QStringLiteral("REJIMKODLARI");
    a.listelenecek = QStringLiteral("KODU,ADI");
    a.donecekAlan = QStringLiteral("KODU");
    // With 20 the value 0 is a filter too (codes beginning with 7); with 9, as in the statements
    // above, 0 adds no condition on KODU.
    a.adresTuru = 20;
    a.beyanTuru = filter;
    SecimListesi l(DM1->QryGenel());
    l.ac(a);
    // Collected in list order, so the comparison checks the sorting by KODU as well as the filter.
    QStringList got;
    for (int r = 0; r < l.sorguKumesi().recordCount(); ++r)
        got << l.sorguKumesi().value(r, QStringLiteral("KODU")).toString();
    QCOMPARE(got, codes);
}

void TestSecim::bankListStartValueAndCancel()
{
    DM1->SecimEkranBaslik = QStringLiteral("Bankalar");
    DM1->SecimTablo = QStringLiteral("BANKALAR");
    DM1->SecimListelenecek = QStringLiteral("KODU,ADI,SUBE");
    DM1->SecimDonecekAlan = QStringLiteral("KODU");
    DM1->SecimTrkli = false;
    DM1->SecimAdresTuru = 9;
    DM1->SecimSonucu = QStringLiteral("0010");
    {
        TfrmSecim f;
        QVERIFY(f.hazirla());
        QCOMPARE(f.windowTitle(), QStringLiteral("Bankalar"));
        QCOMPARE(f.liste().sorguKumesi().text(QStringLiteral("KODU")), QStringLiteral("0010"));
        // isHidden() is asked, not isVisible(): the window is not shown here, and a child of an
        // unshown window is not visible even if nothing hid it.
        QVERIFY(!f.lblSube->isHidden());
        QVERIFY(f.pnlAdresTuru->isHidden());
        QCOMPARE(f.liste().sorguKumesi().recordCount(), 4); // the cancelled bank is left out
    }

    bool closed = false;
    // Secim() does not return until its window closes, so the timer is queued first and fires
    // inside the modal loop. The flag proves that the window was found and the button pressed.
    QTimer::singleShot(0, this, [&] {
        if (auto *w = qobject_cast<TfrmSecim *>(QApplication::activeModalWidget())) {
            // Sorted by code the rows are 0010, 0010X, 0012, 0015, so row 2 is 0012. Closing
            // without accepting must still give back the start value 0010.
            w->liste().sorguKumesi().setCurrentRow(2);
            w->btnKapat->click();
            closed = true;
        }
    });
    QCOMPARE(Secim(QStringLiteral("Bankalar"), QStringLiteral("BANKALAR"), QStringLiteral("KODU,ADI,SUBE"),
                   QStringLiteral("KODU"), QStringLiteral("0010"), false, 9),
             QStringLiteral("0010"));
    QVERIFY(closed);
    QVERIFY(!DM1->QryGenel().isOpen());
}

void TestSecim::bankSearchByNameAndBranch()
{
    DM1->SecimTablo = QStringLiteral("BANKALAR");
    DM1->SecimListelenecek = QStringLiteral("KODU,ADI,SUBE");
    DM1->SecimDonecekAlan = QStringLiteral("KODU");
    DM1->SecimTrkli = true;
    DM1->SecimAdresTuru = 9;
    DM1->SecimSonucu.clear();
    TfrmSecim f;
    QVERIFY(f.hazirla());
    f.show();
    f.rbAdi->click();
    QVERIFY(f.cbIcerisinde->isChecked());
    // keyClicks() sends single key events, as typing does. The lower-case i has to become İ by the
    // Turkish rule; a plain upper case would give ZIRAAT, which does not occur in the names.
    QTest::keyClicks(f.edtKelime, QStringLiteral("ziraat"));
    QCOMPARE(f.edtKelime->text(), QStringLiteral("ZİRAAT"));
    // İ (U+0130) sorts after M, which puts MERKEZ ahead of İZMİR.
    QCOMPARE(f.liste().secilen(), QStringLiteral("0010")); // ordered by name and branch: MERKEZ first
    // The name alone fits two rows; with İZM in the branch just 0010X remains.
    QTest::keyClicks(f.edtSube, QStringLiteral("izm"));
    QCOMPARE(f.edtSube->text(), QStringLiteral("İZM"));
    QCOMPARE(f.liste().secilen(), QStringLiteral("0010X"));
    f.btnSonraki->click(); // the only match: the search wraps back to it
    QCOMPARE(f.liste().secilen(), QStringLiteral("0010X"));
    f.rbKodu->click();
    QVERIFY(!f.cbIcerisinde->isChecked());
    f.edtKelime->setText(QStringLiteral("0015"));
    f.btnArastir->click();
    QCOMPARE(f.liste().secilen(), QStringLiteral("0015"));
    f.btnTamam->click();
    QCOMPARE(DM1->SecimSonucu, QStringLiteral("0015"));
    QVERIFY(!DM1->QryGenel().isOpen());
}

void TestSecim::addressTypeSwitch()
{
    DM1->SecimEkranBaslik = QStringLiteral("Firma Seçimi");
    DM1->SecimTablo = QStringLiteral("ADRES");
    DM1->SecimListelenecek = QStringLiteral("ADI,VERGINO,ADRESID,CADDE,POSTAKODU,ILILCE");
    DM1->SecimDonecekAlan = QStringLiteral("ADRESID");
    DM1->SecimTrkli = true;
    DM1->SecimAdresTuru = 1;
    DM1->SecimSonucu.clear();
    TfrmSecim f;
    QVERIFY(f.hazirla());
    f.show();
    QVERIFY(f.pnlAdresTuru->isVisible());
    QCOMPARE(f.cmbAdresTuru->currentIndex(), 1);
    QCOMPARE(f.liste().sorguKumesi().recordCount(), 2);
    QCOMPARE(f.liste().secilen(), QStringLiteral("3")); // Another GmbH first by name
    // Column 2 is ADRESID: hidden from the user, yet still read as the value to return.
    QVERIFY(f.DBGrid1->isColumnHidden(2));
    QCOMPARE(f.liste().sorguKumesi().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vergi No"));
    QVERIFY(!f.cbIcerisinde->isChecked());
    QVERIFY(!f.rbKodu->isEnabled());

    f.cmbAdresTuru->setCurrentIndex(0);
    // setCurrentIndex() called from code does not emit activated(), which Qt keeps for the user's
    // own choice, so the test emits it to make the list reload with type 0.
    Q_EMIT f.cmbAdresTuru->activated(0);
    QCOMPARE(f.liste().sorguKumesi().recordCount(), 1);
    QCOMPARE(f.liste().sorguKumesi().text(QStringLiteral("ADI")), QStringLiteral("Yerli A.Ş."));
    Q_EMIT f.DBGrid1->doubleClicked(f.DBGrid1->model()->index(0, 0));
    QCOMPARE(DM1->SecimSonucu, QStringLiteral("1"));
}

// The search by code is offered when KODU is among the columns. With ADI alone there is nothing to
// choose between: both radio buttons are disabled and the name search is selected.
void TestSecim::codeSearchNeedsKodu()
{
    DM1->SecimTablo = QStringLiteral("REJIMKODLARI");
    DM1->SecimListelenecek = QStringLiteral("KODU,ADI");
    DM1->SecimDonecekAlan = QStringLiteral("KODU");
    DM1->SecimTrkli = false;
    DM1->SecimAdresTuru = 9;
    DM1->SecimSonucu.clear();
    TfrmSecim f;
    QVERIFY(f.hazirla());
    QVERIFY(f.rbKodu->isEnabled());
    QVERIFY(f.rbKodu->isChecked());
    QVERIFY(!f.memAdi->isHidden());
    // There is no start value, so the current row is the first by code, 1000, and memAdi shows its
    // name.
    QCOMPARE(f.memAdi->toPlainText(), QStringLiteral("İhracat"));

    DM1->SecimListelenecek = QStringLiteral("ADI");
    DM1->SecimDonecekAlan = QStringLiteral("ADI");
    DM1->SecimTrkli = true;
    TfrmSecim g;
    QVERIFY(g.hazirla());
    QVERIFY(!g.rbKodu->isEnabled());
    QVERIFY(!g.rbAdi->isEnabled());
    QVERIFY(g.rbAdi->isChecked());
}

void TestSecim::resultIsTrimmed()
{
    // Both the stored code and the start value below carry blanks; the value handed back must not.
    db->exec(QStringLiteral("INSERT INTO BANKALAR VALUES ('  0777  ', 'BOŞLUKLU', '', 0)"));
    QTimer::singleShot(0, this, [&] {
        if (auto *w = qobject_cast<TfrmSecim *>(QApplication::activeModalWidget())) {
            w->liste().sorguKumesi().setCurrentRow(0); // ordered by code: the blanks sort first
            w->tamam();
        }
    });
    QCOMPARE(Secim(QStringLiteral("Bankalar"), QStringLiteral("BANKALAR"), QStringLiteral("KODU,ADI,SUBE"),
                   QStringLiteral("KODU"), QStringLiteral(" 0010 "), false, 9),
             QStringLiteral("0777"));
}

void TestSecim::wrongTableShowsErrorAndKeepsValue()
{
    // YOKTABLO is a well-formed name, so the failure comes from the database and not from the name
    // check. No timer closes a window here: Secim() has to report the error and return the start
    // value by itself.
    QCOMPARE(Secim(QStringLiteral("X"), QStringLiteral("YOKTABLO"), QStringLiteral("KODU,ADI"), QStringLiteral("KODU"),
                   QStringLiteral("12"), false, 9),
             QStringLiteral("12"));
    QCOMPARE(ports->dialogs->shown.size(), 1);
    QCOMPARE(ports->dialogs->shown[0].kind, QStringLiteral("error"));
    QVERIFY(!DM1->QryGenel().isOpen());
}

QTEST_MAIN(TestSecim)
#include "tst_secim.moc"
