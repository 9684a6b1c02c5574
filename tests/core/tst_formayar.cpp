/*
 * Checks that grid columns and panel widths survive from one window to the next through an ini
 * file, and that forms and edits take on their read-only look. In the layout tests mode 3 records
 * the design, 4 saves the user's layout, 5 brings back the design and 6 restores what was saved.
 * Windows built one after another carry the same object names, so a later one finds what an
 * earlier one wrote. Each layout test makes its own TestDataModule first, because
 * otherControlsAndModes expects no ini file although the test before it has written one.
 */
#include "core/formayar.h"
#include "tests/core/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// A window as designed: grid columns 100 px wide in model order, a panel 200 px wide.
struct Window {
    // Parent of grid and panel, which it deletes; the two pointers below own nothing.
    QWidget form;
    QTableView *grid;
    QWidget *panel;
    // No rows: the layout concerns columns, which exist without data.
    QStandardItemModel model{0, 3};
    Window()
    {
        // The form's name is the group in the ini file and the control's name the key in it, as in
        // frmDeneme/DBGrid1. Two windows share a layout because these names are equal.
        form.setObjectName(QStringLiteral("frmDeneme"));
        model.setHorizontalHeaderLabels({"Kodu", "Adı", "Tutar"});
        grid = new QTableView(&form);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setModel(&model);
        for (int c = 0; c < 3; ++c)
            grid->setColumnWidth(c, 100);
        panel = new QWidget(&form);
        panel->setObjectName(QStringLiteral("Panel1"));
        panel->resize(200, 50);
    }
    // Applies one mode to both controls, as a window does for its parts when it is shown or
    // closed.
    void all(int mode)
    {
        FormAyarIslem(QStringLiteral("Grd"), grid, mode);
        FormAyarIslem(QStringLiteral("Grd"), panel, mode);
    }
    QList<int> widths() const { return {grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2)}; }
};

} // namespace

class TestFormAyar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutLifecycle();
    void otherControlsAndModes();
    void hiddenColumnKeptWithoutWidth();
    void readOnlyByName();
    void editLook();
    void stripes_data();
    void stripes();
    void sizeLimits_data();
    void sizeLimits();
};

void TestFormAyar::layoutLifecycle()
{
    TestDataModule db;
    const QString file = FormAyarDosyasi(QStringLiteral("Grd"));
    QVERIFY(file.endsWith(QStringLiteral("tst_formayarGrd.ini")));

    // First showing: nothing to record or restore.
    Window first;
    // Recording comes before restoring, otherwise the user's layout would be taken for the design.
    // Here mode 3 still writes nothing, because no saved layout exists that the design would have
    // to be kept apart from.
    first.all(3);
    first.all(6);
    QVERIFY(!QFile::exists(file) || !QSettings(file, QSettings::IniFormat).childGroups().contains("frmDeneme"));
    QCOMPARE(first.widths(), (QList<int>{100, 100, 100}));
    // Mode 5 without a design layout changes nothing.
    first.all(5);
    QCOMPARE(first.widths(), (QList<int>{100, 100, 100}));

    // The user changes the layout; closing saves it.
    first.grid->setColumnWidth(1, 250);
    // moveSection takes visual positions. Nothing has been moved yet, so position 2 is still
    // column 2, and the order becomes 2, 0, 1.
    first.grid->horizontalHeader()->moveSection(2, 0);
    first.grid->setColumnHidden(0, true);
    first.panel->resize(320, 50);
    first.all(4);

    // Next showing: the design layout is recorded, then the saved one restored.
    Window second;
    second.all(3);
    second.all(6);
    QCOMPARE(second.grid->columnWidth(1), 250);
    QCOMPARE(second.grid->horizontalHeader()->visualIndex(2), 0);
    QVERIFY(second.grid->isColumnHidden(0));
    QCOMPARE(second.panel->width(), 320);

    // The restore button brings back the design.
    second.all(5);
    QCOMPARE(second.grid->horizontalHeader()->visualIndex(2), 2);
    QVERIFY(!second.grid->isColumnHidden(0));
    QCOMPARE(second.grid->columnWidth(1), 100);
    QCOMPARE(second.panel->width(), 200);

    // The design layout is recorded once only.
    second.grid->setColumnWidth(1, 40);
    // The grid now differs from the design, with column 1 at 40; a second recording must not
    // replace the first.
    second.all(3);
    Window third;
    // The third window starts at 100 anyway, so the check works the other way round: had 40 been
    // recorded, mode 5 would now set it.
    third.all(5);
    QCOMPARE(third.grid->columnWidth(1), 100);
}

void TestFormAyar::otherControlsAndModes()
{
    TestDataModule db;
    const QString file = FormAyarDosyasi(QStringLiteral("Grd"));
    Window w;
    auto *edit = new QLineEdit(&w.form);
    edit->setObjectName(QStringLiteral("DBEdit1"));
    // A line edit is neither grid nor panel and mode 7 is none of the known modes, so neither call
    // may even create the file.
    FormAyarIslem(QStringLiteral("Grd"), edit, 4);
    w.all(7);
    QVERIFY(!QFile::exists(file));
    // A grid without columns writes nothing.
    QStandardItemModel none;
    w.grid->setModel(&none);
    FormAyarIslem(QStringLiteral("Grd"), w.grid, 4);
    QVERIFY(!QSettings(file, QSettings::IniFormat).contains(QStringLiteral("frmDeneme/DBGrid1")));
}

void TestFormAyar::hiddenColumnKeptWithoutWidth()
{
    TestDataModule db;
    // A column that was hidden with no width of its own (0 wide) when saved.
    Window first;
    first.grid->setColumnWidth(2, 0);
    first.grid->setColumnHidden(2, true);
    first.grid->setColumnWidth(1, 180);
    first.grid->setColumnHidden(1, true);
    // Qt reports width 0 for a hidden section. The helper must find the 180 the column has when
    // shown, or saving would lose it.
    QCOMPARE(KolonGenisligi(first.grid->horizontalHeader(), 1), 180);
    QCOMPARE(KolonGenisligi(first.grid->horizontalHeader(), 2), 0);
    QVERIFY(first.grid->isColumnHidden(1)); // reading the width leaves it hidden
    first.all(4);

    Window second;
    second.all(6);
    QVERIFY(second.grid->isColumnHidden(1));
    QVERIFY(second.grid->isColumnHidden(2));
    // The columns must be shown before their widths are compared, since hidden ones would read as
    // 0.
    second.grid->setColumnHidden(1, false);
    second.grid->setColumnHidden(2, false);
    QCOMPARE(second.grid->columnWidth(1), 180);
    // A column saved with width 0 gets the header's default width, so it can be seen once it is
    // shown again.
    QCOMPARE(second.grid->columnWidth(2), second.grid->horizontalHeader()->defaultSectionSize());

    // A saved width of 0 is no width.
    KolonGenisligiVer(second.grid->horizontalHeader(), 0, 0);
    QCOMPARE(second.grid->columnWidth(0), 100);
    KolonGenisligiVer(second.grid->horizontalHeader(), 0, 120);
    QCOMPARE(second.grid->columnWidth(0), 120);
}

// What happens to a control follows from its object name: two check boxes and two line edits of
// the same class are treated differently here.
void TestFormAyar::readOnlyByName()
{
    QWidget form;
    // Returns the widget under its own type, so the checks below can call isReadOnly or
    // editTriggers without a cast.
    auto make = [&](auto *w, const char *name) {
        w->setParent(&form);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto *b3 = make(new QPushButton, "BitBtn3");
    auto *b4 = make(new QPushButton, "BitBtn4");
    auto *b5 = make(new QPushButton, "BitBtn5");
    auto *button = make(new QPushButton, "Button1");
    auto *check = make(new QCheckBox, "CheckBox1");
    auto *dbCheck = make(new QCheckBox, "DBCheckBox1");
    auto *edit = make(new QLineEdit, "DBEdit3");
    auto *combo = make(new QComboBox, "DBComboBox1");
    auto *grid = make(new QTableView, "DBGrid1");
    auto *nav = make(new QWidget, "cxDBNavigator1");
    auto *other = make(new QLineEdit, "edtArama");

    // Buttons named in the list stay enabled. Case does not matter, as BITBTN3 spares BitBtn3, but
    // a name counts only when a ";" closes it.
    FormSadeceOku(&form, QStringLiteral("BITBTN3;BitBtn5;BitBtn4"));
    QVERIFY(b3->isEnabled());
    QVERIFY(b5->isEnabled());
    QVERIFY(!b4->isEnabled()); // after the last ";": no name
    QVERIFY(!button->isEnabled());
    QVERIFY(!check->isEnabled());
    QVERIFY(dbCheck->isEnabled());
    // The box stays enabled and keeps its normal look; mouse clicks pass through it and Tab skips
    // it, so the user cannot change it.
    QVERIFY(dbCheck->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!(dbCheck->focusPolicy() & Qt::TabFocus));
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->palette().color(QPalette::Base), FormRenk::InfoBk);
    QCOMPARE(edit->palette().color(QPalette::Text), FormRenk::Maroon);
    QVERIFY(combo->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(combo->palette().color(QPalette::Text), FormRenk::Maroon);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->palette().color(QPalette::Base), FormRenk::InfoBk);
    QVERIFY(!nav->isEnabled());
    QVERIFY(!other->isReadOnly());

    QWidget form2;
    auto *kept = new QPushButton(&form2);
    kept->setObjectName(QStringLiteral("BitBtn1"));
    // An empty list spares no button.
    FormSadeceOku(&form2, QString());
    QVERIFY(!kept->isEnabled());
}

void TestFormAyar::editLook()
{
    QLineEdit e;
    DBEditDuzenlenebilir(&e, false);
    QVERIFY(e.isReadOnly());
    QVERIFY(!e.hasFrame());
    QCOMPARE(e.height(), 20);
    QVERIFY(!(e.focusPolicy() & Qt::TabFocus));
    // Has to undo each thing the call with false changed: the frame, the two pixels of height, the
    // Tab stop and the colour.
    DBEditDuzenlenebilir(&e, true);
    QVERIFY(!e.isReadOnly());
    QVERIFY(e.hasFrame());
    QCOMPARE(e.height(), 22);
    QVERIFY(e.focusPolicy() & Qt::TabFocus);
    // The normal background depends on the platform's palette, so the test asks just that the
    // read-only colour is gone.
    QVERIFY(e.palette().color(QPalette::Base) != FormRenk::InfoBk);
}

// Records count from 1, so the first one takes the odd colour. Selection outranks the stripe:
// record 2 would be even, yet shows the selected colour.
void TestFormAyar::stripes_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("first record is odd") << 1 << false << QColor(0xFA, 0xF0, 0xE6);
    QTest::newRow("second is even") << 2 << false << QColor(0xFF, 0xF8, 0xDC);
    QTest::newRow("third") << 3 << false << QColor(0xFA, 0xF0, 0xE6);
    QTest::newRow("selected") << 2 << true << QColor(0xA6, 0xCA, 0xF0);
}

void TestFormAyar::stripes()
{
    QFETCH(int, record);
    QFETCH(bool, selected);
    QFETCH(QColor, colour);
    QCOMPARE(DBGridSatirRengi(record, selected), colour);
}

// For the 1200 by 1000 area below, heights stop at 990 and widths at 1176. 1200 is cut to both
// limits, and 990 passes because a value equal to the limit is allowed.
void TestFormAyar::sizeLimits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::newRow("below") << 800 << 800 << 800;
    QTest::newRow("above") << 1200 << 990 << 1176;
    QTest::newRow("at the limit") << 990 << 990 << 990;
}

void TestFormAyar::sizeLimits()
{
    QFETCH(int, value);
    QFETCH(int, height);
    QFETCH(int, width);
    QCOMPARE(YukseklikSinirla(value, QRect(0, 0, 1200, 1000)), height);
    QCOMPARE(GenislikSinirla(value, QRect(0, 0, 1200, 1000)), width);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestFormAyar)
#include "tst_formayar.moc"
