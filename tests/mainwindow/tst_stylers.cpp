/*
 * Checks the row-colouring rules of the browsers, the painting step that turns a rule's style into
 * final colours, and three text formatters. Most tests are table-driven: a data function lists
 * named cases, and its partner fetches one case at a time, calls the function under test and
 * compares the result. The rule tests look at the optional colours and font flags in a CellStyle,
 * while the painting test starts from hand-made styles, so the two stages are checked separately.
 * The tests share only constants, so no case depends on an earlier one.
 */
#include "core/fonksiyonlar.h"
#include "core/records/rules.h"
#include "core/turkish.h"
#include "mainwindow/browsers/stylers.h"

#include <QTest>

namespace {
// A fixed day instead of the system clock keeps the recency cases valid whenever the tests run.
const QDate Today(2024, 3, 15);
// The late hour matters: yesterday at 23:00 is only one hour before today begins, yet must not
// count as today. A rule measuring elapsed hours instead of calendar days would fail these cases.
// A negative daysBack gives a future arrival.
QDateTime arrived(int daysBack) { return QDateTime(Today.addDays(-daysBack), QTime(23, 0)); }
const SystemColours Sys;
} // namespace

// Lets CellStyle be stored in a QVariant, which the painting table needs for its style column. It
// has to stand at global scope, ahead of the code that uses the type that way.
Q_DECLARE_METATYPE(CellStyle)

class TestStylers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its table by the _data suffix, so renaming one means renaming the
    // other. A slot without such a partner, like invoiceRows, runs once.
    void recent_data();
    void recent();
    void invoiceRows();
    void jobOrderRows_data();
    void jobOrderRows();
    void jobOrderLineMarks_data();
    void jobOrderLineMarks();
    void preDeclarationRows_data();
    void preDeclarationRows();
    void painting_data();
    void painting();
    void formatting_data();
    void formatting();
};

void TestStylers::recent_data()
{
    // Choices 0, 1 and 2 stand for windows of 1, 3 and 7 calendar days, today included. With
    // choice 1, two days back is still inside and three days back is outside; there is no upper
    // limit at today, so tomorrow passes.
    QTest::addColumn<int>("daysBack");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("recent");
    QTest::newRow("1 day: today") << 0 << 0 << true;
    QTest::newRow("1 day: yesterday") << 1 << 0 << false;
    QTest::newRow("1 day: tomorrow counts") << -1 << 0 << true;
    QTest::newRow("3 days: two back") << 2 << 1 << true;
    QTest::newRow("3 days: three back") << 3 << 1 << false;
    QTest::newRow("7 days: six back") << 6 << 2 << true;
    QTest::newRow("7 days: seven back") << 7 << 2 << false;
}

void TestStylers::recent()
{
    QFETCH(int, daysBack);
    QFETCH(int, choice);
    QFETCH(bool, recent);
    QCOMPARE(Styles::isRecent(arrived(daysBack), Today, choice), recent);
    QVERIFY(!Styles::isRecent(QDateTime(), Today, 2)); // no arrival time: never recent
}

void TestStylers::invoiceRows()
{
    // The same recent arrival is styled unselected, then selected: maroon text gives way to bold
    // white, as the selection brings its own background.
    CellStyle s = Styles::invoice({arrived(0), false}, false, Today, 0);
    QCOMPARE(s.foreground, std::optional<QColor>(Styles::Maroon));
    s = Styles::invoice({arrived(0), false}, true, Today, 0);
    QCOMPARE(s.foreground, std::optional<QColor>(QColor(Qt::white)));
    QVERIFY(s.bold);
    s = Styles::invoice({arrived(0), true}, true, Today, 0); // deleted greys over recent
    QCOMPARE(s.background, std::optional<QColor>(Sys.menu));
    QCOMPARE(s.foreground, std::optional<QColor>(Sys.scrollBar));
    QVERIFY(s.italic);
    // A line turns green when its item is in the list of marked items; otherwise the background
    // stays unset, leaving the choice to the painting step.
    QCOMPARE(Styles::invoiceLine({"P-1", false}, {"P-1"}).background, std::optional<QColor>(Styles::Green));
    QVERIFY(!Styles::invoiceLine({"P-2", false}, {"P-1"}).background);
}

void TestStylers::jobOrderRows_data()
{
    // The first two columns are QVariant because null, 0 and 1 differ: null means no request, 0 an
    // open one and 1 an answered one. The cancel state is given once as text "0" and once as a
    // number, and both must count as open.
    QTest::addColumn<QVariant>("rdc");
    QTest::addColumn<QVariant>("decl");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("italic");
    QTest::newRow("plain") << QVariant() << QVariant() << false << false << QColor() << false;
    QTest::newRow("open redress") << QVariant(0) << QVariant() << false << false << Styles::Fuchsia << false;
    QTest::newRow("answered redress") << QVariant(1) << QVariant() << false << false << QColor() << false;
    // These rows fix the precedence: an open cancel beats an open redress, and completion beats an
    // open redress too. Under selection the cancel shows as italics instead of a background.
    QTest::newRow("open cancel over redress") << QVariant(0) << QVariant("0") << false << false << Styles::Red << false;
    QTest::newRow("selected open cancel") << QVariant() << QVariant(0) << false << true << QColor() << true;
    QTest::newRow("completed") << QVariant(0) << QVariant() << true << false << Styles::Silver << false;
}

void TestStylers::jobOrderRows()
{
    QFETCH(QVariant, rdc);
    QFETCH(QVariant, decl);
    QFETCH(bool, completed);
    QFETCH(bool, selected);
    QFETCH(QColor, background);
    QFETCH(bool, italic);
    // An arrival 30 days back lies outside the one-day window of choice 0, so recency cannot
    // influence the result.
    Styles::JobOrderRow row{arrived(30), false, rdc, decl, completed};
    const CellStyle s = Styles::jobOrder(row, selected, Today, 0);
    // An unset background is turned into an invalid QColor, which is how the table writes "no
    // colour".
    QCOMPARE(s.background.value_or(QColor()), background);
    QCOMPARE(s.italic, italic);
}

void TestStylers::jobOrderLineMarks_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("ipr");
    QTest::addColumn<QString>("hs");
    QTest::addColumn<bool>("green");
    QTest::newRow("item typed") << "P-1" << "" << "" << true;
    // Dots are ignored on both sides: "1.2345678901" and the mark "12.3.45678.901" both reduce to
    // 12345678901. One matching field is enough to make the line green.
    QTest::newRow("iprline with other dots") << "" << "1.2345678901" << "" << true;
    QTest::newRow("tariff without dots") << "" << "" << "8703.23.19.10" << true;
    QTest::newRow("nothing matches") << "P-2" << "99" << "1234" << false;
}

void TestStylers::jobOrderLineMarks()
{
    QFETCH(QString, item);
    QFETCH(QString, ipr);
    QFETCH(QString, hs);
    QFETCH(bool, green);
    const Styles::JobOrderLineMarks marks{{"P-1"}, {"12.3.45678.901"}, {"8703231910"}};
    const CellStyle s = Styles::jobOrderLine({false, item, ipr, hs}, marks);
    QCOMPARE(s.background == std::optional<QColor>(Styles::Green), green);
}

void TestStylers::preDeclarationRows_data()
{
    QTest::addColumn<QString>("stepR");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("foreground");
    QTest::newRow("redress sent") << "X" << "" << false << false << Styles::Fuchsia << Sys.windowText;
    QTest::newRow("missing package") << "" << "X" << false << false << Sys.infoBackground << QColor();
    // Selection moves the missing-package signal from the background to the text, so yellow text
    // replaces the info background.
    QTest::newRow("missing package selected") << "" << "X" << false << true << QColor() << Styles::Yellow;
    QTest::newRow("cancelled") << "" << "" << true << false << QColor() << Styles::Grey;
}

void TestStylers::preDeclarationRows()
{
    QFETCH(QString, stepR);
    QFETCH(QString, missing);
    QFETCH(bool, cancelled);
    QFETCH(bool, selected);
    QFETCH(QColor, background);
    QFETCH(QColor, foreground);
    const CellStyle s = Styles::preDeclaration({stepR, missing, cancelled}, selected);
    QCOMPARE(s.background.value_or(QColor()), background);
    QCOMPARE(s.foreground.value_or(QColor()), foreground);
}

void TestStylers::painting_data()
{
    QTest::addColumn<CellStyle>("style");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("background"); // invalid: the selection mixed with the rule's colour
    QTest::addColumn<QColor>("text");       // invalid: any text that reads on the background
    const QColor highlight(0x30, 0x8C, 0xC6);
    CellStyle plain, fuchsia, greyed, recentSelected;
    fuchsia.background = Styles::Fuchsia;
    fuchsia.foreground = QColor(Qt::black);
    greyed.background = Sys.menu;
    greyed.foreground = Sys.scrollBar;
    greyed.italic = true;
    recentSelected.foreground = QColor(Qt::white);
    recentSelected.bold = true;
    // Stripes go by the zero-based row index, so row 0 is the first, "odd" stripe.
    QTest::newRow("odd stripe") << plain << 0 << false << QColor(0xFA, 0xF0, 0xE6) << QColor(Qt::black);
    QTest::newRow("even stripe") << plain << 1 << false << QColor(0xFF, 0xF8, 0xDC) << QColor(Qt::black);
    QTest::newRow("rule colour instead of the stripe") << fuchsia << 1 << false << Styles::Fuchsia << QColor(Qt::black);
    QTest::newRow("greyed keeps its faint text") << greyed << 0 << false << Sys.menu << Sys.scrollBar;
    QTest::newRow("selected plain row") << plain << 0 << true << highlight << QColor(Qt::white);
    // No exact mix is prescribed here; both colours are left invalid and the test checks contrast
    // instead. Such a case needs a style with a background, because the test dereferences it.
    QTest::newRow("selected row keeps its rule's colour") << fuchsia << 0 << true << QColor() << QColor();
    QTest::newRow("selected greyed row") << greyed << 0 << true << QColor() << QColor();
    QTest::newRow("selected recent row") << recentSelected << 0 << true << highlight << QColor(Qt::white);
}

void TestStylers::painting()
{
    QFETCH(CellStyle, style);
    QFETCH(int, row);
    QFETCH(bool, selected);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QPalette palette;
    // Must equal the highlight colour in the data function, or the selected rows compare against
    // the wrong background.
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    const Styles::CellPaint p = Styles::paint(style, row, selected, palette);
    if (background.isValid()) {
        QCOMPARE(p.background, background);
    } else {
        // Told apart from a plain selected row and from the unselected rule row.
        const QColor rule = *style.background;
        QVERIFY(p.background != palette.color(QPalette::Highlight));
        QVERIFY(p.background != rule);
        // Being merely unequal is not enough: the mixed colour must differ visibly from the plain
        // highlight, hence a contrast ratio above 1.2.
        QVERIFY(Styles::contrast(p.background, palette.color(QPalette::Highlight)) > 1.2);
    }
    if (text.isValid())
        QCOMPARE(p.text, text);
    else
        QVERIFY(Styles::contrast(p.text, p.background) >= 3.0);
    QCOMPARE(p.bold, style.bold);
    QCOMPARE(p.italic, style.italic);
}

void TestStylers::formatting_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // Tariff codes are grouped 4.2.2.2.2 and a partial last group is kept, so 87032 gives 8703.2.
    // Three digits do not fill the first group and give an empty string.
    QTest::newRow("tariff twelve digits") << "gtip" << "870323191000" << "8703.23.19.10.00";
    QTest::newRow("tariff five") << "gtip" << "87032" << "8703.2";
    QTest::newRow("tariff three") << "gtip" << "123" << "";
    QTest::newRow("line code eleven") << "satir" << "abcdefghijk" << "ab.c.defgh.ijk";
    QTest::newRow("line code one") << "satir" << "a" << "";
    // Dotted i becomes İ and dotless ı becomes I, unlike locale-independent upper-casing. The â is
    // expected to stay as it is.
    QTest::newRow("turkish upper") << "upper" << "iıçğöşüaz-â" << "İIÇĞÖŞÜAZ-â";
}

void TestStylers::formatting()
{
    QFETCH(QString, routine);
    QFETCH(QString, input);
    QFETCH(QString, output);
    // Any routine name other than these two falls through to the upper-casing check, so a new
    // formatter needs its own branch.
    if (routine == "gtip")
        QCOMPARE(GtipFormatla(input), output);
    else if (routine == "satir")
        QCOMPARE(SatirKoduFormatla(input), output);
    else
        QCOMPARE(TrUpperCase(input), output);
}

QTEST_MAIN(TestStylers)
#include "tst_stylers.moc"
