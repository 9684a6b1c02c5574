/*
 * Decides the look of grid rows in two stages. The rule functions turn a row's values into a
 * CellStyle, where an unset colour means that no rule claimed it; paint then fills the gaps from
 * the palette and the row striping and handles the selection. Within a rule function the order of
 * the tests is the priority, because a later test overwrites what an earlier one set. Nothing is
 * kept between calls.
 */
#include "mainwindow/browsers/stylers.h"

#include "core/formayar.h"

#include <cmath>

namespace Styles {

const QColor Maroon(0x80, 0x00, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Fuchsia(0xFF, 0x00, 0xFF);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Green(0x00, 0x80, 0x00);

// Whole calendar days are compared, not hours, and today counts as the first day. With today the
// 10th, choice 1 accepts the 8th onwards and choice 2 the 4th onwards. Any other choice accepts
// today or later.
bool isRecent(const QDateTime &messageTime, const QDate &today, int choice)
{
    if (!messageTime.isValid())
        return false;
    const QDate day = messageTime.date();
    switch (choice) {
    case 1: return day > today.addDays(-3);
    case 2: return day > today.addDays(-7);
    default: return day >= today;
    }
}

namespace {
// Sets no background, so a recent row keeps its stripe.
void recentStyle(CellStyle &s, bool selected)
{
    if (selected) {
        s.foreground = QColor(Qt::white);
        s.bold = true;
    } else {
        s.foreground = Maroon;
    }
}

// Replaces both colours but leaves bold alone, so a selected row that is recent and deleted ends
// up bold and italic.
void greyed(CellStyle &s, bool selected, const SystemColours &sys)
{
    s.background = sys.menu;
    s.foreground = sys.scrollBar;
    if (selected)
        s.italic = true;
}

// Null and empty mean that there is no status yet and must not be taken for zero. The comparison
// is on text, so the number 0 and "0" both match, but "00" does not.
bool statusZero(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    return !t.isEmpty() && t == QLatin1String("0");
}

QString withoutDots(QString s)
{
    return s.remove(u'.');
}
} // namespace

CellStyle invoice(const InvoiceRow &row, bool selected, const QDate &today, int recentChoice, const SystemColours &sys)
{
    CellStyle s;
    if (isRecent(row.messageTime, today, recentChoice))
        recentStyle(s, selected);
    if (row.deleted)
        greyed(s, selected, sys);
    return s;
}

CellStyle invoiceLine(const InvoiceLineRow &row, const QSet<QString> &itemMemo, const SystemColours &sys)
{
    CellStyle s;
    if (row.deleted)
        greyed(s, false, sys);
    // Comes after the deleted test so that an item being searched for stands out on a deleted line
    // too; the greyed text colour remains.
    if (itemMemo.contains(row.itemNo))
        s.background = Green;
    return s;
}

CellStyle jobOrder(const JobOrderRow &row, bool selected, const QDate &today, int recentChoice, const SystemColours &sys)
{
    CellStyle s;
    if (isRecent(row.messageTime, today, recentChoice))
        recentStyle(s, selected);
    if (row.deleted)
        greyed(s, selected, sys);
    // A selected row gets only italics from a status, which keeps its text colour from the rules
    // above.
    if (statusZero(row.rdcStatus)) {
        if (selected) {
            s.italic = true;
        } else {
            s.background = Fuchsia;
            s.foreground = QColor(Qt::black);
        }
    }
    // Stands after the other status, so a row with both at zero turns red, not fuchsia.
    if (statusZero(row.declStatus)) {
        if (selected) {
            s.italic = true;
        } else {
            s.background = Red;
            s.foreground = QColor(Qt::black);
        }
    }
    // Last, hence silver wins over every other background, while text colour and italics from
    // earlier rules stay.
    if (row.processCompleted)
        s.background = Silver;
    return s;
}

CellStyle jobOrderLine(const JobOrderLineRow &row, const JobOrderLineMarks &marks, const SystemColours &sys)
{
    CellStyle s;
    if (row.deleted)
        greyed(s, false, sys);
    // Item numbers must match exactly; the two codes below are compared without dots, so "8703.23"
    // finds "870323".
    bool mark = marks.itemNos.contains(row.itemNo);
    // The empty test keeps a line without a code from matching a blank entry in the set.
    if (!mark && !row.iprLine.isEmpty()) {
        const QString ipr = withoutDots(row.iprLine);
        for (const QString &m : marks.iprLines)
            mark = mark || withoutDots(m) == ipr;
    }
    if (!mark && !row.hsCode.isEmpty()) {
        const QString hs = withoutDots(row.hsCode);
        for (const QString &m : marks.tariffs)
            mark = mark || withoutDots(m) == hs;
    }
    if (mark)
        s.background = Green;
    return s;
}

CellStyle preDeclaration(const PreDeclarationRow &row, bool selected, const SystemColours &sys)
{
    CellStyle s;
    if (row.stepR == QLatin1String("X")) {
        s.background = Fuchsia;
        s.foreground = sys.windowText;
    }
    // With both marks set, an unselected row loses the fuchsia background to the info colour,
    // whereas a selected one keeps it and gets yellow text.
    if (row.missingPack == QLatin1String("X")) {
        if (selected)
            s.foreground = Yellow;
        else
            s.background = sys.infoBackground;
    }
    if (row.cancelled) {
        if (selected)
            s.italic = true;
        else
            s.foreground = Grey;
    }
    return s;
}

namespace {
// Relative luminance as WCAG defines it: each channel is made linear before weighting, so the
// result runs from 0 for black to 1 for white.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// A share of 0 gives a, 1 gives b. At 0.45 a channel going from 0 to 255 ends near 115.
QColor mix(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

// Readable text: the wanted colour, else black or white, whichever reads better.
QColor readable(const QColor &wanted, const QColor &background)
{
    constexpr double Enough = 3.0;
    if (contrast(wanted, background) >= Enough)
        return wanted;
    return contrast(Qt::black, background) >= contrast(Qt::white, background) ? QColor(Qt::black) : QColor(Qt::white);
}
} // namespace

// The lighter colour goes on top, so the order of the arguments does not matter. Black and white
// give 1.05 / 0.05 = 21, equal colours give 1.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CellPaint paint(const CellStyle &style, int row, bool selected, const QPalette &palette)
{
    CellPaint p;
    p.bold = style.bold;
    p.italic = style.italic;
    if (selected) {
        // The Active group is named explicitly, so the selection keeps its colours when the window
        // loses focus.
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        p.background = style.background ? mix(highlight, *style.background, 0.45) : highlight;
        // Must follow the background, since readability is judged against the mixed colour.
        p.text = readable(style.foreground.value_or(palette.color(QPalette::Active, QPalette::HighlightedText)),
                          p.background);
    } else {
        // Model rows count from 0, the striping function is given numbers from 1.
        p.background = style.background.value_or(DBGridSatirRengi(row + 1, false));
        p.text = style.foreground.value_or(palette.color(QPalette::Active, QPalette::Text));
    }
    return p;
}

} // namespace Styles
