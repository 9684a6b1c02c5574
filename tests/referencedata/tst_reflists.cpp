// The parts master-data and basket windows: search, rights, the import
// commands with their messages, the deletions, in-place editing and the
// window that cannot be closed while an import runs.

#include "core/entry/entrydialog.h"
#include "referencedata/basket/formSepetData.h"
#include "referencedata/common/listwindow.h"
#include "referencedata/masterdata/formMasterData.h"
#include "referencedata/masterdata/masterdatalist.h"
#include "tests/support/fixturedb.h"
#include "tests/support/sheetwriter.h"
#include "core/xlsx/spreadsheetreader.h"
#include "core/ports/ports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {
// Replaces the modal loop of EntryDialog: a window that would wait for the user is shown, handed
// to f, closed, and its result returned to the code that opened it. f is copied into the runner
// because it is called later, when the tested command opens its dialog. The runner stays in force
// until another call replaces it or cleanup() resets it.
void script(std::function<void(QDialog &)> f)
{
    EntryDialog::setModalRunner([f](QDialog &d) {
        // Shown before f runs, so a script can tell with isVisible() whether a save closed the
        // window or left it open.
        d.show();
        f(d);
        d.close();
        return d.result();
    });
}

// Sends one key press per character straight to the widget, so no focus is needed and the text
// passes through the widget's own key handling. That is the difference from setText: a field that
// changes typed characters does so here too.
void typeIn(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The result is null when no push button carries this object name. Callers use it unchecked, so
// the names in the tests must match the object names set in the windows.
QPushButton *button(QWidget &w, const char *name)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(name));
}
} // namespace

class TestRefLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchConditions_data();
    void searchConditions();
    void restrictedUserSeesTheListOnly();
    void filteringSortsTheWholeListByTheClickedColumn();
    void partCodeStaysInSightUnlessEditing();
    void textImportShowsItsCountersAndWarnings();
    void sheetImportNeedsAWholeFirstRow();
    void deletionsAskAndCheckRights();
    void editWindowRefusesAnEmptyCodeAndStoresFlags();
    void windowCannotCloseWhileImporting();
    void basketFilterExportNameAndInPlaceEditing();
    void templatesAndExports();

private:
    Database &db() { return m_fx->db(); }
    void addPart(const QString &code, const QString &gtip, const QString &upload, const QString &extra = {});
    // Rebuilt for every test, so rows, queued answers and recorded messages do not carry over. The
    // windows are locals of the test functions and are gone before cleanup() releases the fixture
    // they work on.
    std::unique_ptr<FixtureDb> m_fx;
};

// Qt Test calls this before each test function and before each data row. Full rights are the
// starting point; a test about restrictions lowers SuperKullanici itself.
void TestRefLists::init()
{
    m_fx = std::make_unique<FixtureDb>();
    m_fx->dm.SuperKullanici = 1;
}

// Runs after a failed test as well, so a script set by one test cannot answer the dialogs of the
// next.
void TestRefLists::cleanup()
{
    EntryDialog::setModalRunner({});
    m_fx.reset();
}

// An extra value fills SATIRKODU2 and also decides the declaration type: with it IHRBEYANTIPI is
// EX, without it NULL. The addition date is the same for all parts, and the date row of
// searchConditions_data depends on it.
void TestRefLists::addPart(const QString &code, const QString &gtip, const QString &upload, const QString &extra)
{
    db().exec("INSERT INTO VLQ_MasterData (PARCAKODU, GTIP, YUKLEMEGUID, SATIRKODU2, EKLEMETARIH, IHRBEYANTIPI) "
              "VALUES (?, ?, ?, ?, ?, ?)",
              {code, gtip, upload, extra, QDate(2024, 3, 15), extra.isEmpty() ? QVariant() : QVariant(QStringLiteral("EX"))});
}

// Each row runs against the three parts added in searchConditions(): AB1 and C3 in upload G1, AB2
// in G2, and only C3 with a line code and a declaration type. A change to those parts changes the
// expected lists here.
void TestRefLists::searchConditions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("code begins with") << "parcaKodu" << "AB" << QStringList{"AB1", "AB2"};
    // If the percent sign acted as a wildcard, AB1 and AB2 would be found; no code contains it
    // literally, so the list is empty.
    QTest::newRow("wildcards match literally") << "parcaKodu" << "A%" << QStringList{};
    QTest::newRow("line code in either column") << "satirKodu" << "123" << QStringList{"C3"};
    QTest::newRow("upload id equals") << "yuklemeGuid" << "G1" << QStringList{"AB1", "C3"};
    QTest::newRow("addition date") << "eklemeTarihi" << "15.03.2024" << QStringList{"AB1", "AB2", "C3"};
    // February has no 31st day. The condition is dropped, so all three parts are found instead of
    // none, and the invalid flag reports it.
    QTest::newRow("invalid date left out") << "eklemeTarihi" << "31.02.2024" << QStringList{"AB1", "AB2", "C3"};
    QTest::newRow("declaration type filled") << "beyanTipi" << "2" << QStringList{"C3"};
    QTest::newRow("declaration type empty") << "beyanTipi" << "1" << QStringList{"AB1", "AB2"};
}

void TestRefLists::searchConditions()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    addPart("AB1", "8703", "G1");
    addPart("AB2", "", "G2");
    addPart("C3", "", "G1", "12345");
    // Only the field named by the data row is filled; the others keep their defaults and must not
    // narrow the search.
    MasterDataList::Criteria c;
    if (field == u"parcaKodu") c.parcaKodu = typed;
    if (field == u"satirKodu") c.satirKodu = typed;
    if (field == u"yuklemeGuid") c.yuklemeGuid = typed;
    if (field == u"eklemeTarihi") c.eklemeTarihi = typed;
    if (field == u"beyanTipi") c.beyanTipi = typed.toInt();
    bool invalid = false;
    Dataset &ds = DM1->query("AQVLQ_MasterData");
    MasterDataList::open(ds, MasterDataList::where(c, &invalid));
    QStringList codes;
    for (int r = 0; r < ds.recordCount(); ++r)
        codes << ds.value(r, "PARCAKODU").toString();
    // The row order is not under test here, so the codes are sorted to match the alphabetical
    // expected lists.
    codes.sort();
    QCOMPARE(codes, found);
    QCOMPARE(invalid, typed == u"31.02.2024");
}

void TestRefLists::restrictedUserSeesTheListOnly()
{
    addPart("AB1", "", "G1");
    // Set before the window is built, because the button states are checked right after
    // construction.
    m_fx->dm.SuperKullanici = 0;
    TfrmMasterData w;
    for (const char *name : {"BitBtnYeni", "BitBtnCsv", "BitBtnExcel", "BitBtnIhrBeyan", "BitBtnIhrFormat", "BitBtnGozetim",
                             "BitBtnGozetimFormat", "BitBtnExport", "BitBtnGuncelle"})
        QVERIFY2(!button(w, name)->isEnabled(), name);
    for (const char *name : {"BitBtnBul", "BitBtnTemizle", "BitBtnKapat"})
        QVERIFY2(button(w, name)->isEnabled(), name);
    QVERIFY(w.Arama.value("PARCAKODU")->isEnabled());
    QVERIFY(w.ComboBoxBeyanTipi->isEnabled());
    QVERIFY(!w.CheckBoxSil->isEnabled());
    QVERIFY(!w.EditIlkSatir->isEnabled());
    QVERIFY(!w.RadioGuncelleme->isEnabled());
    QVERIFY(!w.CheckBoxFiltreleme->isEnabled());
    // A search still works.
    typeIn(w.Arama.value("PARCAKODU"), "ab");
    // The keys were typed in lower case; the field itself turns them into capitals.
    QCOMPARE(w.Arama.value("PARCAKODU")->text(), QStringLiteral("AB"));
    w.Bul();
    QCOMPARE(w.dataset().recordCount(), 1);
    // The part opens without its save button.
    script([](QDialog &d) {
        auto &e = static_cast<TfrmMasterDataGir &>(d);
        // A failing QVERIFY inside a script leaves only the lambda. The failure is recorded, but
        // the test function goes on after the command returns.
        QVERIFY(e.BitBtn1->isHidden());
        QVERIFY(!e.ParcaKodu->isEnabled());
    });
    w.Guncelle();
    // Deleting the parts without a tariff code or of an upload is refused
    // (the upload's command is disabled, its refusal stands behind it), for
    // a read-only user and for a restricted one alike.
    QVERIFY(!w.ActionYuklemeSil->isEnabled());
    w.GtipBosSil();
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{MasterDataList::MsgNoGtipAdminOnly});
    for (int rights : {0, -2}) {
        m_fx->dm.SuperKullanici = rights;
        m_fx->ports.dialogs->shown.clear();
        // A yes is waiting on purpose: if the command asked instead of refusing, AB1 of upload G1
        // would be deleted and the count below would drop to 0.
        m_fx->ports.dialogs->answers << true;
        w.YuklemeSil();
        QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{MasterDataList::MsgUploadFullRightsOnly});
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_MasterData").toInt(), 1);
        m_fx->ports.dialogs->answers.clear();
    }
}

void TestRefLists::filteringSortsTheWholeListByTheClickedColumn()
{
    addPart("B2", "8703", "G2");
    addPart("A1", "9999", "G3");
    addPart("C3", "1111", "G1");
    TfrmMasterData w;
    // Reads the order from the dataset, not from the grid, so the test sees the sorting of the
    // data itself.
    auto codes = [&w] {
        QStringList c;
        for (int r = 0; r < w.dataset().recordCount(); ++r)
            c << w.dataset().value(r, "PARCAKODU").toString();
        return c;
    };
    const int gtip = w.dataset().fieldIndex("GTIP");
    const QStringList unsorted = codes();
    // Without the option a click on a title changes nothing.
    w.sortBy(gtip);
    QCOMPARE(codes(), unsorted);
    w.CheckBoxFiltreleme->setChecked(true);
    w.sortBy(gtip);
    // The first click sorts upwards by GTIP: 1111 (C3), 8703 (B2), 9999 (A1). The second click on
    // the same column reverses it.
    QCOMPARE(codes(), (QStringList{"C3", "B2", "A1"}));
    w.sortBy(gtip);
    QCOMPARE(codes(), (QStringList{"A1", "B2", "C3"}));
    // A search keeps the order.
    w.Arama.value("YUKLEMEGUID")->setText("G2");
    w.Bul();
    QCOMPARE(codes(), QStringList{"B2"});
    w.Temizle();
    // Clearing the search brings all parts back, still in the descending order of the last click.
    // Only switching the option off restores the original order.
    QCOMPARE(codes(), (QStringList{"A1", "B2", "C3"}));
    w.CheckBoxFiltreleme->setChecked(false);
    QCOMPARE(codes(), unsorted);
}

void TestRefLists::partCodeStaysInSightUnlessEditing()
{
    addPart("A1", "8703", "G1");
    addPart("B2", "9999", "G1");
    TfrmMasterData w;
    w.resize(600, 400);
    w.show();
    // isVisible() is true only when the parent windows are shown too, so the checks on the frozen
    // column need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *frozen = w.DBGrid1->findChild<FrozenColumn *>();
    QVERIFY(frozen);
    const int code = w.dataset().fieldIndex("PARCAKODU");
    // The code column must stand first in the grid, whatever its field index, because the frozen
    // column shows just that field.
    QCOMPARE(w.DBGrid1->horizontalHeader()->visualIndex(code), 0);
    QVERIFY(frozen->isVisible());
    for (int c = 0; c < w.dataset().fieldNames().size(); ++c)
        QCOMPARE(frozen->isColumnHidden(c), c != code);
    QCOMPARE(frozen->width(), w.DBGrid1->columnWidth(code));
    // The same rows are selected in both.
    w.dataset().setCurrentRow(1);
    QCOMPARE(frozen->currentIndex().row(), 1);
    // Editing in place shows every column of the grid; a search keeps the column in sight.
    w.RadioGuncelleme->setChecked(true);
    QVERIFY(!frozen->isVisible());
    w.RadioSadeceOku->setChecked(true);
    w.Bul();
    // Lets pending events run before the frozen column is checked.
    QCoreApplication::processEvents();
    QVERIFY(frozen->isVisible());
}

void TestRefLists::textImportShowsItsCountersAndWarnings()
{
    addPart("P0001", "", "ESKI");
    const QString file = m_fx->appPath() + QStringLiteral("md.csv");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("PARCAKODU;\r\nP0001;tanım;\r\nP12;\r\nP0002;\r\n");
    f.close();
    TfrmMasterData w;
    // Answers are queued before the command runs, since the command asks for its file while it is
    // running.
    m_fx->ports.files->answers << file;
    w.DosyadanYukle();
    QCOMPARE(m_fx->ports.dialogs->texts(),
             (QStringList{"Yeni eklenen parça sayısı: 2 Güncellenen parça sayısı: 1", "P12 Satır: 3"}));
    QCOMPARE(w.dataset().recordCount(), 3);
    // The new parts share one upload id; the old part keeps its own.
    QCOMPARE(db().scalar("SELECT COUNT(DISTINCT YUKLEMEGUID) FROM VLQ_MasterData WHERE PARCAKODU <> 'P0001'").toInt(), 1);
    QCOMPARE(db().scalar("SELECT YUKLEMEGUID FROM VLQ_MasterData WHERE PARCAKODU = 'P0001'").toString(), QStringLiteral("ESKI"));
    QCOMPARE(db().scalar("SELECT LENGTH(YUKLEMEGUID) FROM VLQ_MasterData WHERE PARCAKODU = 'P12'").toInt(), 32);
}

void TestRefLists::sheetImportNeedsAWholeFirstRow()
{
    addPart("ESKI", "", "G");
    const QString file = m_fx->appPath() + QStringLiteral("md.xlsx");
    writeTestSheet(file, {{"PARCAKODU"}, {"YENI1"}});
    TfrmMasterData w;
    w.CheckBoxSil->setChecked(true);
    w.EditIlkSatir->setText(QStringLiteral("abc"));
    m_fx->ports.files->answers << file;
    m_fx->ports.dialogs->answers << true;
    w.ExceldenYukle();
    // The order of the messages shows that the confirmation comes first and the first row is
    // checked after it.
    QCOMPARE(m_fx->ports.dialogs->texts(),
             (QStringList{file + " Dosyasından MasterData verileriniz yüklenecektir. Onaylıyor musunuz?",
                          "'abc' geçerli bir tam sayı değildir."}));
    // The delete option is ticked, yet the old part is still there: a bad first row stops the
    // import before anything is deleted. The query needs no condition as the table holds one part.
    QCOMPARE(db().scalar("SELECT PARCAKODU FROM VLQ_MasterData").toString(), QStringLiteral("ESKI"));
    w.EditIlkSatir->setText(QStringLiteral("2"));
    m_fx->ports.files->answers << file;
    m_fx->ports.dialogs->answers << true;
    w.ExceldenYukle();
    // Starting at row 2 skips the heading. ESKI is gone and YENI1 is the only part, so the ticked
    // option replaced the whole list.
    QCOMPARE(db().scalar("SELECT PARCAKODU FROM VLQ_MasterData").toString(), QStringLiteral("YENI1"));
    QCOMPARE(w.dataset().recordCount(), 1);
}

void TestRefLists::deletionsAskAndCheckRights()
{
    addPart("A1", "", "G1");
    addPart("A2", "", "G2");
    addPart("A3", "8703", "G1");
    TfrmMasterData w;
    m_fx->ports.dialogs->answers << true;
    w.GtipBosSil();
    // A1 and A2 have no tariff code and make up the 2; A3 with 8703 stays.
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{"Toplam : 2 adet kayıt silinecektir. Onaylıyor musunuz?"});
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_MasterData").toInt(), 1);
    QCOMPARE(w.dataset().recordCount(), 1); // the filter is removed and the list reopened
    w.GtipBosSil();
    QCOMPARE(m_fx->ports.dialogs->last(), MasterDataList::MsgNothingToDelete);

    addPart("B1", "1", "G1");
    addPart("B2", "1", "G9");
    // The parts were added by SQL behind the window's back, so the list is read again before B1
    // can be located.
    w.Bul();
    QVERIFY(w.dataset().locate("PARCAKODU", "B1"));
    // Takes the upload id from the current row, B1, and filters by it. A3 and B1 share G1, which
    // gives two rows; deleting the upload then leaves only B2 of G9.
    w.YuklemeFiltrele();
    QCOMPARE(w.Arama.value("YUKLEMEGUID")->text(), QStringLiteral("G1"));
    QCOMPARE(w.dataset().recordCount(), 2);
    m_fx->ports.dialogs->answers << true;
    w.YuklemeSil();
    QCOMPARE(db().scalar("SELECT PARCAKODU FROM VLQ_MasterData").toString(), QStringLiteral("B2"));
}

void TestRefLists::editWindowRefusesAnEmptyCodeAndStoresFlags()
{
    TfrmMasterData w;
    script([](QDialog &d) {
        auto &e = static_cast<TfrmMasterDataGir &>(d);
        // With an empty code the save shows its message and leaves the window open, so the same
        // script can fill in the code and save again.
        e.Kaydet();
        QVERIFY(e.isVisible());
        typeIn(e.ParcaKodu, " P9 ");
        e.Bayraklar.value("KOTA")->click();
        e.Kaydet();
    });
    w.YeniParca();
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{MasterDataList::MsgEmptyCode});
    // Found under P9 although blanks were typed around it, so the code is trimmed before it is
    // stored. A ticked flag is stored as X.
    QCOMPARE(db().scalar("SELECT KOTA FROM VLQ_MasterData WHERE PARCAKODU = 'P9'").toString(), QStringLiteral("X"));
    script([](QDialog &d) {
        auto &e = static_cast<TfrmMasterDataGir &>(d);
        QVERIFY(e.Bayraklar.value("KOTA")->isChecked());
        e.Bayraklar.value("KOTA")->click();
        e.Kaydet();
    });
    w.Guncelle();
    // Qt compares a null and an empty string as equal, so this holds for an empty value and for
    // NULL alike.
    QCOMPARE(db().scalar("SELECT KOTA FROM VLQ_MasterData WHERE PARCAKODU = 'P9'").toString(), QString(""));
}

void TestRefLists::windowCannotCloseWhileImporting()
{
    TfrmMasterData w;
    w.show();
    // The outcomes are collected in variables and checked afterwards: the lambda returns an
    // Import::Result, and the bare return inside QVERIFY would not compile there.
    bool stayed = false, disabled = false;
    const auto r = w.runImport([&](const Import::ProgressFn &progress) {
        progress(Import::Progress{1, 1, 2});
        // Three ways out are tried from inside the running import: reject, close and the Escape
        // key. The same reject() must close the window once the import has ended.
        w.reject();
        w.close();
        QTest::keyClick(&w, Qt::Key_Escape);
        stayed = w.isVisible() && w.importRunning();
        disabled = !button(w, "BitBtnKapat")->isEnabled() && !w.DBGrid1->isEnabled();
        return Import::Result{};
    });
    QVERIFY(r.has_value());
    QVERIFY(stayed);
    QVERIFY(disabled);
    QVERIFY(button(w, "BitBtnKapat")->isEnabled());
    QVERIFY(!w.importRunning());
    w.reject();
    QVERIFY(!w.isVisible());
}

void TestRefLists::basketFilterExportNameAndInPlaceEditing()
{
    db().exec("INSERT INTO VLQ_Sepet (PARCAKODU, GTIP, SEPETKG) VALUES ('ABC1', '87031', 1), ('ABD2', '87031', 2), ('X', '1', 3)");
    QCOMPARE(SepetList::exportFileName("ABC", "8703"), QStringLiteral("SepetData_ABC_8703.xlsx"));
    // Empty search fields leave out their underscore as well.
    QCOMPARE(SepetList::exportFileName("", ""), QStringLiteral("SepetData.xlsx"));
    TfrmSepetData w;
    QCOMPARE(w.dataset().recordCount(), 3);
    typeIn(w.EditSepetKodu, "ab");
    typeIn(w.EditGtip, "8703");
    QTest::keyClick(w.EditGtip, Qt::Key_Return);
    // ABC1 and ABD2 match both fields by their beginnings; X matches neither. Return in the field
    // starts the search.
    QCOMPARE(w.dataset().recordCount(), 2);

    // Read-only: no cell is editable and Delete does nothing.
    QAbstractItemModel *m = w.DBGrid1->model();
    const int kg = w.dataset().fieldIndex("SEPETKG");
    QVERIFY(!(m->flags(m->index(0, kg)) & Qt::ItemIsEditable));
    w.DBGrid1->setFocus();
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QVERIFY(m_fx->ports.dialogs->shown.isEmpty());

    // Update mode: a cell is posted at once, Delete asks and deletes, Insert types a new row.
    w.RadioGuncelleme->setChecked(true);
    QVERIFY(m->setData(m->index(0, kg), 7.5, Qt::EditRole));
    QCOMPARE(db().scalar("SELECT SEPETKG FROM VLQ_Sepet WHERE PARCAKODU = 'ABC1'").toDouble(), 7.5);
    m_fx->ports.dialogs->answers << true;
    // Row 1 of the filtered list is ABD2. X is outside the filter and remains, so the table keeps
    // two rows.
    w.dataset().setCurrentRow(1);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{"Kayıtı silmek istiyor musunuz?"});
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VLQ_Sepet").toInt(), 2);
    QTest::keyClick(w.DBGrid1, Qt::Key_Insert);
    const int last = m->rowCount() - 1;
    // The row being typed exists only in the grid's model, one beyond the dataset's records, so
    // its index equals the record count. Once Return posts it, both counts agree again.
    QCOMPARE(last, w.dataset().recordCount());
    QVERIFY(m->setData(m->index(last, w.dataset().fieldIndex("PARCAKODU")), QStringLiteral("YENI"), Qt::EditRole));
    QVERIFY(m->setData(m->index(last, kg), 4, Qt::EditRole));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(db().scalar("SELECT SEPETKG FROM VLQ_Sepet WHERE PARCAKODU = 'YENI'").toDouble(), 4.0);
    QCOMPARE(m->rowCount(), w.dataset().recordCount());
    // A new row left by Escape is dropped.
    QTest::keyClick(w.DBGrid1, Qt::Key_Insert);
    QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
    QCOMPARE(m->rowCount(), w.dataset().recordCount());
    QCOMPARE(w.dataset().state(), Dataset::State::Browse);
}

void TestRefLists::templatesAndExports()
{
    addPart("P1", "8703", "G");
    TfrmMasterData w;
    const QString tpl = m_fx->appPath() + QStringLiteral("beyan.xlsx");
    m_fx->ports.files->answers << tpl;
    w.IhracatciBeyanFormat();
    QCOMPARE(m_fx->ports.files->asked, QStringList{"Kaydedilecek dosya"});
    const QList<SheetRow> rows = SpreadsheetReader::rows(tpl, 1);
    // This check must come before rows[0] is read: on failure QCOMPARE leaves the function, so an
    // empty list is not indexed.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].cells, (QStringList{"Parça Kodu", "Beyan Tipi", "Beyan No", "Beyan Tarihi"}));

    // The date comes from the clock port, not from the system, which keeps the file name fixed.
    const QString out = m_fx->appPath() + MasterDataList::exportFileName(Ports::clock().today());
    QCOMPARE(QFileInfo(out).fileName(), QStringLiteral("MasterData_15.03.2024.xlsx"));
    m_fx->ports.files->answers << out;
    w.ExcelKaydet();
    QCOMPARE(m_fx->ports.dialogs->texts(), QStringList{"BİLGİ: Dosyanız " + out + " adıyla kaydedilmiştir."});
    QCOMPARE(m_fx->ports.opener->opened, (QStringList{tpl, out})); // both are handed to the desktop
    // Row 2 is the first one below the headings. value(0) gives an empty default when nothing was
    // written, so a missing row fails the comparison instead of reading out of range.
    QCOMPARE(SpreadsheetReader::rows(out, 2).value(0).cells.value(0), QStringLiteral("P1"));
}

QTEST_MAIN(TestRefLists)
#include "tst_reflists.moc"
