// The reference-data windows driven as a user drives them: the code tables,
// the expense vendors, the alarm viewer and the about box.

#include "core/entry/entrydialog.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/commands.h"
#include "mainwindow/formMain.h"
#include "referencedata/alarms/alarmlist.h"
#include "referencedata/alarms/alarmpage.h"
#include "referencedata/alarms/formAlarm.h"
#include "referencedata/codetables/formKodTablosu.h"
#include "referencedata/common/listwindow.h"
#include "referencedata/formAbout.h"
#include "referencedata/registration.h"
#include "referencedata/settings/formSabitler.h"
#include "core/entry/codebox.h"
#include "core/settings.h"
#include "referencedata/vendors/formMasrafSatici.h"
#include "tests/support/fixturedb.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// The modal window the next execModal shows is handed to the script.
void script(std::function<void(QDialog &)> f)
{
    // The script is copied into the runner, so it outlives the call to script(). Locals it
    // captures by reference must still exist when the window opens, so tests install it right
    // before the call that opens one.
    EntryDialog::setModalRunner([f](QDialog &d) {
        d.show();
        f(d);
        // QDialog's close() rejects a dialog that is still visible and leaves the result of one
        // already hidden. A script that saved keeps its accepted result, and one that merely
        // looked ends as a cancel.
        d.close();
        return d.result();
    });
}

// Key presses that carry the characters, Turkish letters included.
void typeIn(QWidget *w, const QString &text)
{
    // QLineEdit inserts the text an event carries, so Key_unknown is enough and no keyboard layout
    // is involved. sendEvent delivers at once and needs no focus, and the widget's own key
    // handling still runs, which setText() would bypass.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
} // namespace

// Tests install a script and then call the method that opens the window; the script runs inside
// that call, and the test goes on when the window has closed. A QCOMPARE that fails inside a
// script leaves only the lambda, so the rest of the test function still runs.
class TestRefWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyCommandOfTheAreaHasItsWindow();
    // Qt Test pairs this slot with the test of the same name without _data and runs that test once
    // for each row added here.
    void codeTableNewRowIsStoredInTurkishUpperCase_data();
    void codeTableNewRowIsStoredInTurkishUpperCase();
    void codeTableRefusedRowKeepsTheWindowOpen();
    void codeTableEscapeDiscardsAndChangeNeedsARow();
    void codeTableSearchFollowsTypingAndWraps();
    void codeTableDeleteAsksFirst();
    void vendorEditDeleteAndImport();
    void alarmViewerMarksReadAndTheCountFollows();
    void alarmGoneMeanwhileIsReported();
    void aboutShowsVersionBuildAndUser();
    void settingsOnAnEmptyTableAppendsTheRow();
    void settingsPicksClearsAndUpperCase();
    void settingsPasswordIsStoredProtectedAndNeverShown();
    void settingsCloseDiscardsAndTheCommandChecksRights();

private:
    // Usable only between init() and cleanup(), because m_fx is null outside them.
    Database &db() { return m_fx->db(); }
    std::unique_ptr<FixtureDb> m_fx;
};

void TestRefWindows::init()
{
    // A new fixture for each test keeps row counts and record numbers predictable: the alarm tests
    // rely on the first alarm having AlarmID 1.
    m_fx = std::make_unique<FixtureDb>();
    // The id of the inserted user becomes the logged-in user, so a reader's id stored in an alarm
    // can be turned back into the name "Ayşe Yılmaz".
    m_fx->dm.KullaniciId = m_fx->db().insert("INSERT INTO KULLANICI (LOGONADI, ADISOYADI, SUPERUSER) VALUES ('AYSE', 'Ayşe Yılmaz', 1)");
    m_fx->dm.KullaniciADI = QStringLiteral("Ayşe Yılmaz");
    m_fx->dm.SuperKullanici = 1;
}

void TestRefWindows::cleanup()
{
    // The runner may still hold references to locals of the finished test, so it goes first. The
    // registry is static as well and would carry its openers into the next test. The fixture is
    // destroyed last, when neither is left.
    EntryDialog::setModalRunner({});
    WindowRegistry::clear();
    m_fx.reset();
}

void TestRefWindows::everyCommandOfTheAreaHasItsWindow()
{
    // cleanup() empties the registry, so a test that opens windows through it or through a command
    // has to register them itself.
    registerReferenceDataWindows();
    QStringList missing;
    for (const char *id : {"BitBtn11Click", "BitBtn12Click", "BitBtn13Click", "BitBtn14Click", "BitBtn15Click",
                           "BitBtn16Click", "BitBtn17Click", "BitBtn18Click", "BitBtn19Click", "BitBtn25Click",
                           "BitBtn35Click", "H2Click", "AdvGlowButton2Click", "AdvGlowButton5Click", "Sabitler1Click"}) {
        // The check comes before d->window is read, so an unknown command id ends the test here
        // instead of dereferencing null.
        const CommandDef *d = Commands::find(QString::fromLatin1(id));
        QVERIFY(d);
        // Missing windows are collected rather than failing at once, so a single run names them
        // together.
        if (!WindowRegistry::hasOpener(d->window))
            missing << d->window;
    }
    QCOMPARE(missing, QStringList{});
    // Every list window opens on its table and closes its query again.
    for (const CodeTableDef &def : CodeTables::all()) {
        QString title;
        // The title has to be taken while the window is up, since open() returns after it has
        // closed. The script is installed again in each pass because it refers to that pass's own
        // title.
        script([&](QDialog &d) { title = d.windowTitle(); });
        QVERIFY(WindowRegistry::open(def.listClass, nullptr));
        QCOMPARE(title, def.listCaption);
        QVERIFY(!DM1->query(def.query).isOpen());
    }
    // None of the windows opened above may have raised a message on the way.
    QVERIFY(m_fx->ports.dialogs->shown.isEmpty());
}

void TestRefWindows::codeTableNewRowIsStoredInTurkishUpperCase_data()
{
    // listClass picks the table definition, table is the SQL table read back, and name is the text
    // expected in ADI.
    QTest::addColumn<QString>("listClass");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    // Both rows type the same "işçi ığdır". Turkish upper-casing maps i to İ and ı to I, giving
    // "İŞÇİ IĞDIR"; a plain conversion would turn both letters into I.
    QTest::newRow("business units") << "TfrmIsBirimleri" << "VLQ_ISBIRIMLERI" << "İŞÇİ IĞDIR";
    QTest::newRow("purposes keep the case") << "TfrmGelisGonderimAmaci" << "VLQ_GELISGONDERIMAMACI" << "işçi ığdır";
}

void TestRefWindows::codeTableNewRowIsStoredInTurkishUpperCase()
{
    QFETCH(QString, listClass);
    QFETCH(QString, table);
    QFETCH(QString, name);
    TfrmKodTablosu list(*CodeTables::byListClass(listClass));
    script([](QDialog &d) {
        // The cast holds because Yeni() and Degistir() of this list open a TfrmKodGir; the runner
        // itself only knows QDialog.
        auto &e = static_cast<TfrmKodGir &>(d);
        typeIn(e.DBEdit1, "ab");
        typeIn(e.DBEdit2, "işçi ığdır");
        e.BitBtn1->click();
    });
    list.Yeni();
    // The code follows the same case rule as the name: "ab" becomes "AB" for the business units
    // and stays "ab" for the purposes. Looking the row up by that code ties the stored name to it.
    const QString code = table == u"VLQ_ISBIRIMLERI" ? QStringLiteral("AB") : QStringLiteral("ab");
    QCOMPARE(db().scalar(QStringLiteral("SELECT ADI FROM %1 WHERE KODU = ?").arg(table), {code}).toString(), name);
    // The list shows the new row as valid.
    Dataset &ds = list.dataset();
    // Yeni() has already brought the list up to date; the test does not refresh it.
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.text("IPTALSTR"), QStringLiteral("Geçerli"));
    // Ticking "İptal" and saving shows "İptal".
    script([](QDialog &d) {
        auto &e = static_cast<TfrmKodGir &>(d);
        // The change window opens on the list's current row.
        QCOMPARE(e.DBEdit1->text(), e.dataset().text("KODU"));
        e.DBCheckBox1->click();
        e.BitBtn1->click();
    });
    list.Degistir();
    // ds still refers to the list's own dataset, so it shows the change without being fetched
    // again.
    QCOMPARE(ds.text("IPTALSTR"), QStringLiteral("İptal"));
}

void TestRefWindows::codeTableRefusedRowKeepsTheWindowOpen()
{
    // This row makes the typed "IM" a duplicate code.
    db().exec("INSERT INTO VLQ_BEYANTURLERI (KODU, ADI, IPTAL) VALUES ('IM', 'İTHALAT', 0)");
    TfrmKodTablosu list(*CodeTables::byListClass("TfrmBeyanTurleri"));
    // Two refusals are tried: a code that exists already and an empty code.
    for (const QString &code : {QStringLiteral("IM"), QString()}) {
        bool stayed = false;
        script([&](QDialog &d) {
            auto &e = static_cast<TfrmKodGir &>(d);
            // For the empty case an X is typed and taken out again, so the box has been edited and
            // ends up empty, which differs from a box never touched.
            typeIn(e.DBEdit1, code.isEmpty() ? QStringLiteral("X") : code);
            if (code.isEmpty())
                e.DBEdit1->clear(), QTest::keyClick(e.DBEdit1, Qt::Key_Backspace);
            typeIn(e.DBEdit2, "yeni");
            e.BitBtn1->click();
            // This must be read inside the script, because the runner closes the window
            // afterwards. "yeni" reads "YENİ" here, so the refusal kept what was typed.
            stayed = e.isVisible() && e.DBEdit2->text() == u"YENİ";
        });
        list.Yeni();
        QVERIFY2(stayed, qPrintable(code));
        // One refusal gives one error message. The list is cleared below so that the second pass
        // counts from zero again.
        QCOMPARE(m_fx->ports.dialogs->shown.size(), 1);
        QCOMPARE(m_fx->ports.dialogs->shown[0].kind, QStringLiteral("error"));
        m_fx->ports.dialogs->shown.clear();
    }
    // Only the row inserted at the start is left: neither the refused saves nor the closing of the
    // window stored anything.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_BEYANTURLERI").toInt(), 1);
}

void TestRefWindows::codeTableEscapeDiscardsAndChangeNeedsARow()
{
    TfrmKodTablosu list(*CodeTables::byListClass("TfrmHatTurleri"));
    int shown = 0;
    // The script does nothing but count, so a window that opened by mistake would show up as 1.
    script([&](QDialog &) { ++shown; });
    list.Degistir(); // an empty list: nothing opens
    QCOMPARE(shown, 0);
    db().exec("INSERT INTO VLQ_HATTURLERI (KODU, ADI, IPTAL) VALUES ('K', 'KARA', 0)");
    // The row was inserted by SQL behind the list's back, so the dataset has to read the table
    // again before Degistir() finds a row.
    list.dataset().refresh();
    script([&](QDialog &d) {
        auto &e = static_cast<TfrmKodGir &>(d);
        // Without a real edit there would be nothing for Escape to discard.
        typeIn(e.DBEdit2, "yol");
        QTest::keyClick(&e, Qt::Key_Escape);
    });
    list.Degistir();
    // Three places are checked: the table, the list's own copy of the row, and the dataset's
    // state, which must not stay in editing after the cancel.
    QCOMPARE(db().scalar("SELECT ADI FROM VLQ_HATTURLERI").toString(), QStringLiteral("KARA"));
    QCOMPARE(list.dataset().text("ADI"), QStringLiteral("KARA"));
    QCOMPARE(list.dataset().state(), Dataset::State::Browse);
}

void TestRefWindows::codeTableSearchFollowsTypingAndWraps()
{
    // The four names end in "YOLU", so that text matches each row in the order A to D, while
    // "DENİ" occurs in B alone.
    for (const char *r : {"('A', 'KARAYOLU', 0)", "('B', 'DENİZYOLU', 0)", "('C', 'HAVAYOLU', 0)", "('D', 'DEMİRYOLU', 0)"})
        db().exec(QStringLiteral("INSERT INTO VLQ_MUHATAPTURLERI (KODU, ADI, IPTAL) VALUES %1").arg(QString::fromLatin1(r)));
    TfrmKodTablosu list(*CodeTables::byListClass("TfrmMuhatapTurleri"));
    Dataset &ds = list.dataset();
    // Typed in lower case, found in the middle of a name.
    typeIn(list.Arama->edit(), "deni");
    // The box turns "deni" into "DENİ" while typing, and the cursor has moved to B without a call
    // to search().
    QCOMPARE(list.Arama->edit()->text(), QStringLiteral("DENİ"));
    QCOMPARE(ds.text("KODU"), QStringLiteral("B"));
    // The cursor stands on B, itself a match, yet search() lands on A: it starts from the top,
    // while searchNext() goes on from the current row.
    list.Arama->edit()->setText(QStringLiteral("YOLU"));
    list.Arama->search();
    QCOMPARE(ds.text("KODU"), QStringLiteral("A"));
    list.Arama->searchNext();
    QCOMPARE(ds.text("KODU"), QStringLiteral("B"));
    // D is the last row and the last match, so the next search has to go round to A.
    ds.last();
    list.Arama->searchNext(); // after the last match: back to the first
    QCOMPARE(ds.text("KODU"), QStringLiteral("A"));
    // The grid follows the dataset's row.
    QCOMPARE(list.DBGrid1->currentIndex().row(), ds.currentRow());
    // "YOK" is in none of the names; a search without a match leaves the cursor on A.
    list.Arama->edit()->setText(QStringLiteral("YOK"));
    list.Arama->search();
    QCOMPARE(ds.text("KODU"), QStringLiteral("A"));
}

void TestRefWindows::codeTableDeleteAsksFirst()
{
    db().exec("INSERT INTO VLQ_OLCUBIRIMLERI (KODU, TOVANKODU, ADI, IPTAL) VALUES ('KG', 'KGM', 'KİLOGRAM', 0)");
    TfrmKodTablosu list(*CodeTables::byListClass("TfrmOlcuBirimleri"));
    // The scripted answers are used in order: the first Sil() gets no and keeps the row, the
    // second gets yes and deletes it.
    m_fx->ports.dialogs->answers << false << true;
    list.Sil();
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_OLCUBIRIMLERI").toInt(), 1);
    list.Sil();
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_OLCUBIRIMLERI").toInt(), 0);
    QCOMPARE(m_fx->ports.dialogs->texts(),
             (QStringList{"Kayıtı silmek istiyor musunuz?", "Kayıtı silmek istiyor musunuz?"}));
    list.Sil(); // an empty list asks nothing
    // The count stays at the two questions asked before.
    QCOMPARE(m_fx->ports.dialogs->shown.size(), 2);
}

void TestRefWindows::vendorEditDeleteAndImport()
{
    TfrmMasrafSatici list;
    script([](QDialog &d) {
        auto &e = static_cast<TfrmMasrafFirmaGir &>(d);
        // Box 0 holds KOD1 and box 3 holds ADI, as the query after Yeni() shows. Both are
        // upper-cased on typing, so the row is found under 'V1'.
        typeIn(e.boxes[0], "v1");
        typeIn(e.boxes[3], "şişli nakliyat");
        e.BitBtn1->click();
    });
    list.Yeni();
    // The new-vendor flag lives in the data module, so it can still be read once the window has
    // closed.
    QVERIFY(DM1->YeniMasrafFirma);
    QCOMPARE(db().scalar("SELECT ADI FROM FTMASRAFFIRMA WHERE KOD1 = 'V1'").toString(), QStringLiteral("ŞİŞLİ NAKLİYAT"));

    // The import keeps the file's case and shows no summary.
    const QString file = m_fx->appPath() + QStringLiteral("firmalar.csv");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Fields are separated by semicolons and the name is the fourth. V1 exists and gets a new
    // name, the blank line is skipped and V2 is added, so one row becomes two.
    f.write("V1;;;yeni adı;\r\n\r\nV2;;;ikinci;\r\n");
    // Closing writes the buffered text to disk before the import reads the file.
    f.close();
    // Only one file name is queued, so the second DosyadanYukle() further down gets none, as if
    // the user had cancelled.
    m_fx->ports.files->answers << file;
    list.DosyadanYukle();
    QCOMPARE(m_fx->ports.files->asked, QStringList{"Masraf Satıcı Firma Dosyası Seçimi"});
    QVERIFY(m_fx->ports.dialogs->shown.isEmpty());
    QCOMPARE(list.dataset().recordCount(), 2);
    QCOMPARE(db().scalar("SELECT ADI FROM FTMASRAFFIRMA WHERE KOD1 = 'V1'").toString(), QStringLiteral("yeni adı"));
    // The list reopened keeps its designed columns.
    QVERIFY(list.DBGrid1->isColumnHidden(list.dataset().fieldIndex("CADDE")));
    QVERIFY(!list.DBGrid1->isColumnHidden(list.dataset().fieldIndex("VERGINO")));
    // The import has finished by the time DosyadanYukle() returns, so the rows can be checked
    // without waiting.
    QVERIFY(!list.importRunning());

    // No file chosen: nothing happens.
    list.DosyadanYukle();
    QCOMPARE(list.dataset().recordCount(), 2);

    m_fx->ports.dialogs->answers << true;
    // The cursor is put on a known row, as Sil() deletes the current one; of the two vendors one
    // remains.
    list.dataset().first();
    list.Sil();
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{TfrmMasrafSatici::MsgDeleteQuestion});
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM FTMASRAFFIRMA").toInt(), 1);
}

void TestRefWindows::alarmViewerMarksReadAndTheCountFollows()
{
    // The dates come from the same clock port that the code under test uses, so the alarms fall
    // into the queried period and the reading time can be compared exactly below.
    const QDate today = Ports::clock().today();
    const QString at = Database::dateTimeText(QDateTime(today, QTime(9, 0)));
    db().exec("INSERT INTO VLQ_Alarm (AlarmGelisZamani, IlgiTipi, Okundu, AlarmMesaj) VALUES (?, 0, 0, 'okunmamış')", {at});
    db().exec("INSERT INTO VLQ_Alarm (AlarmGelisZamani, IlgiTipi, Okundu, AlarmMesaj) VALUES (?, 5, NULL, 'işaretsiz')", {at});
    db().exec("INSERT INTO VLQ_AlarmEtkilenen (AlarmID, EtkilenenTuru, IlgiliKayitNo) VALUES (1, 1, 'VLQ-2024-000001')");

    AlarmPage page;
    page.BitBtn21Click();
    Dataset &alarms = DM1->query("AQVLQ_Alarm");
    QCOMPARE(alarms.recordCount(), 2); // a NULL read flag is unread
    // The alarm with IlgiTipi 5 has no text for its type and shows an empty string instead of
    // failing.
    QVERIFY(alarms.locate("AlarmID", 2));
    QCOMPARE(alarms.text("IlgiTipiStr"), QString());
    // The cursor must end on alarm 1, because BitBtn28Click() opens the detail of the current row.
    QVERIFY(alarms.locate("AlarmID", 1));
    QCOMPARE(TfrmMain::unreadAlarmCount(today.addDays(-10), today), 2);

    int counted = 0;
    // The signal stands for the moment at which the unread count should be taken again.
    connect(&page, &AlarmPage::detailClosed, this, [&] { ++counted; });
    script([&](QDialog &d) {
        auto &a = static_cast<TfrmAlarm &>(d);
        // One affected record was inserted for alarm 1, so its detail grid has one row.
        QCOMPARE(a.DBGrid1->model()->rowCount(), 1);
        QVERIFY(a.EditOkuyanKullanici->text().isEmpty());
        a.BitBtn1Click();
        // The open window shows the reader and the tick right after the click, without being
        // opened again.
        QCOMPARE(a.EditOkuyanKullanici->text(), QStringLiteral("Ayşe Yılmaz"));
        QVERIFY(a.DBCheckBox1->isChecked());
    });
    page.BitBtn28Click();
    QCOMPARE(counted, 1);
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{AlarmList::MsgMarked});
    // The table keeps the user's id, while the window showed the name.
    QCOMPARE(db().scalar("SELECT OkuyanKullanici FROM VLQ_Alarm WHERE AlarmID = 1").toInt(), DM1->KullaniciId);
    QCOMPARE(Database::parseDateTime(db().scalar("SELECT OkunmaZamani FROM VLQ_Alarm WHERE AlarmID = 1")),
             Ports::clock().now());
    // Two unread alarms less the one just marked leaves one.
    QCOMPARE(TfrmMain::unreadAlarmCount(today.addDays(-10), today), 1);
    // The list keeps the row until the next query; then only the unread one, unless read ones are wanted.
    QCOMPARE(alarms.recordCount(), 2);
    page.BitBtn21Click();
    QCOMPARE(alarms.recordCount(), 1);
    // Ticking the box runs the query by itself: the count goes from 1 to 2 without another
    // BitBtn21Click().
    page.CheckBoxOkunanlarDahil->click();
    QCOMPARE(alarms.recordCount(), 2);
    // Hiding the tab closes the list; "Alarm Detay" on a closed or empty list does nothing.
    page.closeList();
    page.BitBtn28Click();
    // No detail window was opened for the closed list, so the signal did not fire again.
    QCOMPARE(counted, 1);
}

void TestRefWindows::alarmGoneMeanwhileIsReported()
{
    db().exec("INSERT INTO VLQ_Alarm (AlarmGelisZamani, IlgiTipi, Okundu, AlarmMesaj) VALUES (?, 0, 0, 'a')",
              {Database::dateTimeText(Ports::clock().now())});
    AlarmPage page;
    page.BitBtn21Click();
    script([&](QDialog &d) {
        // The row disappears while the detail window is already open, so the marking finds no
        // record to change.
        db().exec("DELETE FROM VLQ_Alarm");
        static_cast<TfrmAlarm &>(d).BitBtn1Click();
    });
    page.BitBtn28Click();
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{"HATA: Alarm kaydı bulunamadı, okundu olarak işaretlenemedi."});
    // The row still held in memory must not look read when nothing was stored.
    QVERIFY(!DM1->query("AQVLQ_Alarm").boolean("Okundu"));
}

void TestRefWindows::aboutShowsVersionBuildAndUser()
{
    // The values are set before the window is built, because its labels are already filled when
    // the constructor returns.
    DM1->Uyarlama = QStringLiteral("3.2");
    DM1->Derleme = QStringLiteral("512");
    TfrmAbout about;
    QCOMPARE(QStringLiteral("v") + about.Label6->text() + u'_' + about.Label7->text(), QStringLiteral("v3.2_512"));
    QCOMPARE(about.Label8->text(), QStringLiteral("Ayşe Yılmaz"));
    // The window has to be visible first, or the check after Escape would hold without Escape
    // doing anything.
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
}

void TestRefWindows::settingsOnAnEmptyTableAppendsTheRow()
{
    // With no row to edit the window has to go into its new-record mode, which YeniKayit shows.
    db().exec("DELETE FROM VLQ_SABITLER");
    script([](QDialog &d) {
        auto &w = static_cast<TfrmSabitler &>(d);
        QVERIFY(w.YeniKayit);
        // The setting's box is found by its object name, "DBEdit_" and the column. This one keeps
        // the typed case, unlike DBEdit_SUPALANKODU in the next test.
        typeIn(w.findChild<QLineEdit *>("DBEdit_SIRKETKODU"), "hvt1");
        w.Kaydet();
    });
    TfrmSabitler w;
    EntryDialog::execModal(w);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_SABITLER").toInt(), 1);
    QCOMPARE(db().scalar("SELECT SIRKETKODU FROM VLQ_SABITLER").toString(), QStringLiteral("hvt1"));
    // Closing reloaded the settings; the next loading inserts no default row.
    QCOMPARE(DM1->SBT_SIRKETKODU, QStringLiteral("hvt1"));
    // Loading adds a default row to an empty table, so the count of 1 afterwards proves that it
    // found the saved row.
    SabitleriYukle();
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_SABITLER").toInt(), 1);
}

void TestRefWindows::settingsPicksClearsAndUpperCase()
{
    SabitleriYukle(); // the default row
    db().exec("INSERT INTO BANKALAR (KODU, ADI, SUBE, IPTAL) VALUES ('0010', 'ZİRAAT', 'KADIKÖY', 0)");
    const int carrier = int(db().insert("INSERT INTO ADRES (ADI, VERGINO, ADRESSAHIBICINSI, IPTAL) VALUES ('NAKLİYE A.Ş.', '', 6, 0)"));
    const int foreign = int(db().insert("INSERT INTO ADRES (ADI, VERGINO, ADRESSAHIBICINSI, IPTAL) VALUES ('HVT GMBH', '42', 1, 0)"));
    // The firms are stored in the settings before the window opens, so it has to look their names
    // up from the ids.
    db().exec("UPDATE VLQ_SABITLER SET STD_YURTDISIADRESID = ?, STD_NAKLIYECIADRESID = ?", {foreign, carrier});
    QStringList asked;
    // The picker stands in for the selection list: it notes the title and the start value, then
    // returns the chosen code. Giving the start value back means that nothing new was chosen.
    CodeBox::setPicker([&](const PickDefinition &definition, const QString &start) {
        asked << definition.title + u':' + start;
        return definition.table == u"BANKALAR" ? QStringLiteral("0010") : start; // the firm list is cancelled
    });
    script([&](QDialog &d) {
        auto &w = static_cast<TfrmSabitler &>(d);
        // Entry 1 is the foreign firm and entry 4 the carrier, matching the two ids stored above.
        QCOMPARE(w.Firmalar[1].name->text(), QStringLiteral("HVT GMBH"));
        QCOMPARE(w.Firmalar[4].taxNo->text(), QStringLiteral("x")); // a firm without a tax number
        w.BankaKodu->pick();
        // The name box joins the bank's name and its branch with a space.
        QCOMPARE(w.BankaKodu->nameEdit()->text(), QStringLiteral("ZİRAAT KADIKÖY"));
        w.Firmalar[1].pick->pick();
        QCOMPARE(w.Firmalar[1].name->text(), QStringLiteral("HVT GMBH"));
        // Clearing empties both boxes, and after saving the carrier's id is 0, as checked below.
        w.Firmalar[4].clear->click();
        QVERIFY(w.Firmalar[4].name->text().isEmpty());
        QVERIFY(w.Firmalar[4].taxNo->text().isEmpty());
        typeIn(w.findChild<QLineEdit *>("DBEdit_SUPALANKODU"), "ist");
        w.Kaydet();
    });
    TfrmSabitler w;
    EntryDialog::execModal(w);
    // cleanup() does not reset the picker, and it refers to the local list asked, so it is removed
    // here.
    CodeBox::setPicker({});
    // The bank box was empty, so its picker started with nothing; the firm's picker started with
    // the id already stored.
    QCOMPARE(asked, (QStringList{"Bankalar:", QStringLiteral("Yurt Dışı Firma Seçimi:%1").arg(foreign)}));
    QCOMPARE(db().scalar("SELECT CALISILANBANKAKODU FROM VLQ_SABITLER").toString(), QStringLiteral("0010"));
    QCOMPARE(DM1->SBT_STD_YURTDISIADRESID, foreign);
    QCOMPARE(DM1->STD_NAKLIYECIADRESID, 0);
    QCOMPARE(DM1->SBT_SUPALANKODU, QStringLiteral("İST"));
}

void TestRefWindows::settingsPasswordIsStoredProtectedAndNeverShown()
{
    SabitleriYukle();
    // These values are set before the window opens and stay the same to the end, so storing and
    // decoding the password work with the same ones.
    DM1->Kripto = {QStringLiteral("135790"), QStringLiteral("QWER"), 24680};
    script([](QDialog &d) {
        auto &w = static_cast<TfrmSabitler &>(d);
        QCOMPARE(w.WebServisSifresi->echoMode(), QLineEdit::Password);
        // The semicolon and the Turkish letter have to survive the way into the table and back.
        typeIn(w.WebServisSifresi, "Gizli;Şifre1");
        w.Kaydet();
    });
    {
        // The window lives in its own block, so it is destroyed before the table is read and
        // before the next one is built.
        TfrmSabitler w;
        EntryDialog::execModal(w);
    }
    const QString stored = db().scalar("SELECT WEBSERVICEPASSWORD FROM VLQ_SABITLER").toString();
    QVERIFY(!stored.contains(QStringLiteral("Gizli")));
    QCOMPARE(WebServisSifresiCoz(stored), QStringLiteral("Gizli;Şifre1"));
    // Opened again the box stays empty, and saving without typing keeps the stored password.
    script([](QDialog &d) {
        auto &w = static_cast<TfrmSabitler &>(d);
        QVERIFY(w.WebServisSifresi->text().isEmpty());
        // The hint tells the user that a password is stored without showing it.
        QCOMPARE(w.WebServisSifresi->placeholderText(), QStringLiteral("(kayıtlı)"));
        w.Kaydet();
    });
    {
        TfrmSabitler w;
        EntryDialog::execModal(w);
    }
    // The stored text is compared as it stands, so an untouched box must not even lead to the same
    // password being encoded again.
    QCOMPARE(db().scalar("SELECT WEBSERVICEPASSWORD FROM VLQ_SABITLER").toString(), stored);
    ServisKimlikleriniYukle();
    QCOMPARE(DM1->RioPassword, QStringLiteral("Gizli;Şifre1"));
    QVERIFY(m_fx->ports.dialogs->shown.isEmpty());
}

void TestRefWindows::settingsCloseDiscardsAndTheCommandChecksRights()
{
    SabitleriYukle();
    registerReferenceDataWindows();
    int reloads = 0;
    Commands::setSettingsReloader([&] { ++reloads; });
    // The last argument decides the right: 0 is refused although the fixture's user is a super
    // user in the data module.
    QVERIFY(!Commands::run("Sabitler1Click", nullptr, 0));
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{Commands::MsgSettingsAdminOnly});
    script([](QDialog &d) {
        auto &w = static_cast<TfrmSabitler &>(d);
        // The box is edited so that closing has something to throw away.
        typeIn(w.findChild<QLineEdit *>("DBEdit_WSA_IMPEXP"), "/yeni");
        w.BitBtn2->click(); // "&Kapat"
    });
    const QString before = DM1->WSA_IMPEXP;
    QVERIFY(Commands::run("Sabitler1Click", nullptr, 1));
    // The reload runs after the window closes even though nothing was saved, and the refused call
    // did not cause one, so the total is 1.
    QCOMPARE(reloads, 1);
    QCOMPARE(DM1->WSA_IMPEXP, before);
    QCOMPARE(db().scalar("SELECT WSA_IMPEXP FROM VLQ_SABITLER").toString(), before);
    QVERIFY(!DM1->query("AQVLQ_SABITLER").isOpen());
    // The reloader refers to the local counter and cleanup() leaves it in place, so it is removed
    // before the test ends.
    Commands::setSettingsReloader({});
}

QTEST_MAIN(TestRefWindows)
#include "tst_refwindows.moc"
