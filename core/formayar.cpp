/*
 * Keeps grid column layouts and panel widths in an ini file, and gives record windows their
 * read-only look, striped grid rows and size limits. FormAyarIslem takes the ini section from the
 * window's objectName and the key from the control's, then stores or restores a panel's pixel
 * width or a grid's column state as hex text. A stored layout is found again only while both names
 * stay the same. FormSadeceOku walks a window's children and locks those whose names start with a
 * known prefix, using DBEditDuzenlenebilir for line edits.
 */
#include "core/formayar.h"

#include "core/datamodule.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <cmath>

QString FormAyarDosyasi(const QString &suffix)
{
    // Only the last extension is dropped: "a.b.exe" gives "a.b". AppPath is joined without a
    // separator, so it has to end in one itself; without DM1 the name is relative to the working
    // directory.
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return (DM1 ? DM1->AppPath : QString()) + base + suffix + QStringLiteral(".ini");
}

namespace {

// The exact class name is compared because a cast would also accept everything derived from
// QWidget or QFrame, such as labels and group boxes.
bool isPanel(const QWidget *w)
{
    const char *cls = w->metaObject()->className();
    return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
}

// The grid's column set: the columns' field names and captions, then the header's state (order, widths, visibility).
QByteArray serialiseColumns(const QTableView *grid)
{
    const QAbstractItemModel *m = grid->model();
    // An empty result tells FormAyarIslem to write nothing, so a grid without columns does not
    // overwrite a stored layout.
    if (!m || m->columnCount() == 0)
        return {};
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // loadColumns sets the same stream version; the two must change together or stored layouts no
    // longer read back.
    s.setVersion(QDataStream::Qt_6_0);
    QStringList names;
    for (int c = 0; c < m->columnCount(); ++c)
        names << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The leading 1 marks the format, and loadColumns ignores data with another number. Raise it
    // in both places when the sequence of fields changes.
    s << quint32(1) << names << grid->horizontalHeader()->saveState();
    return out;
}

void loadColumns(QTableView *grid, const QByteArray &data)
{
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    QStringList names;
    QByteArray state;
    s >> version >> names >> state;
    // Data that is cut short or of another format leaves the grid as it was.
    if (s.status() != QDataStream::Ok || version != 1)
        return;
    const QAbstractItemModel *m = grid->model();
    if (!m || m->columnCount() != names.size())
        return; // the window's columns changed since: keep its design
    QHeaderView *h = grid->horizontalHeader();
    h->restoreState(state);
    // A column kept 0 wide (hidden when it was saved) opens at the default width.
    for (int c = 0; c < h->count(); ++c) {
        if (KolonGenisligi(h, c) <= 0)
            h->resizeSection(c, h->defaultSectionSize());
    }
}

// In a horizontal splitter the right-hand neighbour pays for the change: sizes 200 and 600 with a
// new width of 250 become 250 and 550. The neighbour stops at 0. Elsewhere the panel is simply
// resized and keeps its height.
void setPanelWidth(QWidget *panel, int width)
{
    if (auto *split = qobject_cast<QSplitter *>(panel->parentWidget())) {
        const int i = split->indexOf(panel);
        QList<int> sizes = split->sizes();
        if (i >= 0 && i < sizes.size() && split->orientation() == Qt::Horizontal) {
            const int diff = width - sizes[i];
            sizes[i] = width;
            if (i + 1 < sizes.size())
                sizes[i + 1] = std::max(0, sizes[i + 1] - diff);
            split->setSizes(sizes);
            return;
        }
    }
    panel->resize(width, panel->height());
}

void readOnlyLook(QWidget *w, bool colours)
{
    if (colours) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, FormRenk::InfoBk);
        p.setColor(QPalette::Text, FormRenk::Maroon);
        w->setPalette(p);
    }
}

// Read-only without disabling: widgets with a readOnly property get it; others stop taking the mouse and keys.
void makeReadOnly(QWidget *w)
{
    // Views come first and only lose their edit triggers, so rows can still be selected and
    // scrolled.
    if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    // A combo box has no readOnly property of its own, so it goes on to the mouse and focus block
    // below; this only covers the text field of an editable one.
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->lineEdit())
            c->lineEdit()->setReadOnly(true);
    }
    if (w->metaObject()->indexOfProperty("readOnly") >= 0) {
        w->setProperty("readOnly", true);
        return;
    }
    w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    w->setFocusPolicy(Qt::NoFocus);
    // Focus policy is not inherited, so each child, such as a radio button in a group, has to be
    // taken out of the focus order itself.
    for (QWidget *child : w->findChildren<QWidget *>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        child->setFocusPolicy(Qt::NoFocus);
    }
    // No such property is declared at this point, so this adds a dynamic one that records the
    // state on the widget.
    w->setProperty("readOnly", true);
}

// Takes a widget out of the tab order but leaves clicking. NoFocus is kept, since makeReadOnly may
// just have set it and ClickFocus would loosen that again.
void noTabStop(QWidget *w)
{
    w->setFocusPolicy(w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
}

} // namespace

// Mode 4 creates the section, and mode 3 writes a design only into an existing section without
// one. On a fresh file mode 3 therefore does nothing until a layout has been saved. It records
// what the control shows at that moment, so it has to run before mode 6 changes the control.
void FormAyarIslem(const QString &suffix, QWidget *control, int mode)
{
    if (!control || mode < 3 || mode > 6)
        return;
    auto *grid = qobject_cast<QTableView *>(control);
    const bool panel = !grid && isPanel(control);
    if (!grid && !panel)
        return;
    // The search starts at the parent, so a control that is itself a window is still filed under
    // the window that owns it.
    QWidget *window = control->parentWidget() ? control->parentWidget()->window() : control->window();
    const QString section = window ? window->objectName() : QString();
    if (section.isEmpty())
        return;

    QSettings ini(FormAyarDosyasi(suffix), QSettings::IniFormat);
    // Asked before beginGroup, because childGroups lists the groups below the current one.
    const bool sectionExists = ini.childGroups().contains(section);
    ini.beginGroup(section);
    const QString key = control->objectName();
    // A grid "DBGrid1" has its saved layout under "DBGrid1" and its design under "DBGrid1orj".
    const QString designKey = key + QStringLiteral("orj");

    if (panel) {
        switch (mode) {
        case 3:
            if (sectionExists && !ini.contains(designKey))
                ini.setValue(designKey, control->width());
            break;
        case 4:
            ini.setValue(key, control->width());
            break;
        case 5:
        case 6: {
            const QString k = mode == 5 ? designKey : key;
            bool ok = false;
            const int w = ini.value(k).toInt(&ok);
            // A missing or non-numeric width leaves the panel alone.
            if (sectionExists && ini.contains(k) && ok)
                setPanelWidth(control, w);
            break;
        }
        }
    } else {
        switch (mode) {
        case 3:
            if (sectionExists && !ini.contains(designKey)) {
                const QByteArray data = serialiseColumns(grid);
                // Hex turns the binary state into plain ini text; modes 5 and 6 decode it again.
                if (!data.isEmpty())
                    ini.setValue(designKey, QString::fromLatin1(data.toHex()));
            }
            break;
        case 4: {
            const QByteArray data = serialiseColumns(grid);
            if (!data.isEmpty())
                ini.setValue(key, QString::fromLatin1(data.toHex()));
            break;
        }
        case 5:
        case 6: {
            const QString k = mode == 5 ? designKey : key;
            if (sectionExists && ini.contains(k)) {
                const QByteArray data = QByteArray::fromHex(ini.value(k).toString().toLatin1());
                if (!data.isEmpty())
                    loadColumns(grid, data);
            }
            break;
        }
        }
    }
    ini.endGroup();
    ini.sync();
}

int KolonGenisligi(QHeaderView *header, int logical)
{
    if (!header->isSectionHidden(logical))
        return header->sectionSize(logical);
    // The header keeps a hidden column's width for its showing; it shows it
    // only to a shown column.
    const QSignalBlocker quiet(header);
    // A hidden section reports size 0, so it is shown just for the reading. With the signals
    // blocked, listeners of the header do not hear of it.
    header->setSectionHidden(logical, false);
    const int width = header->sectionSize(logical);
    header->setSectionHidden(logical, true);
    return width;
}

void KolonGenisligiVer(QHeaderView *header, int logical, int width)
{
    if (width > 0)
        header->resizeSection(logical, width); // a hidden column keeps it for its showing
}

void DBEditDuzenlenebilir(QLineEdit *edit, bool editable)
{
    if (!edit)
        return;
    edit->setReadOnly(!editable);
    edit->setFrame(editable);
    // Click focus lets the user still select and copy the text while Tab passes the box by.
    edit->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    QPalette p = edit->palette();
    // The editable colours come from the style, not from the box, whose palette may still hold the
    // read-only ones.
    const QPalette standard = edit->style() ? edit->style()->standardPalette() : QPalette();
    p.setColor(QPalette::Base, editable ? standard.color(QPalette::Base) : FormRenk::InfoBk);
    p.setColor(QPalette::Text, editable ? standard.color(QPalette::Text) : FormRenk::Maroon);
    edit->setPalette(p);
    edit->setFixedHeight(editable ? 22 : 20);
}

void FormSadeceOku(QWidget *window, const QString &keepList)
{
    if (!window)
        return;
    // "DBEdit1;BitBtn2;" splits into two names and an empty text. Without the final ";" the last
    // name would be dropped and its widget locked. Splitting an empty list still gives one entry,
    // so removeLast has something to remove.
    QStringList keep = keepList.split(u';');
    keep.removeLast(); // text after the last ";" is no name
    for (QString &k : keep)
        k = k.toUpper();
    auto starts = [](const QString &name, const char *prefix) { return name.startsWith(QLatin1String(prefix)); };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = w->objectName().toUpper();
        if (name.isEmpty() || keep.contains(name))
            continue;
        if (starts(name, "DBEDIT")) {
            // A DBEdit that is not a line edit is locked but keeps its colours.
            if (auto *e = qobject_cast<QLineEdit *>(w))
                DBEditDuzenlenebilir(e, false);
            else
                makeReadOnly(w);
        }
        if (starts(name, "BUTTON"))
            w->setEnabled(false);
        if (starts(name, "DBCHECKBOX")) {
            makeReadOnly(w);
            noTabStop(w);
        }
        if (starts(name, "CHECKBOX")) {
            w->setEnabled(false);
            noTabStop(w);
        }
        if (starts(name, "DBRADIOGROUP")) {
            makeReadOnly(w);
            noTabStop(w);
        }
        if (starts(name, "DBGRID")) {
            // Only editing is switched off, so the rows stay selectable by mouse.
            makeReadOnly(w);
            noTabStop(w);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, FormRenk::InfoBk);
            w->setPalette(p);
        }
        if (starts(name, "BITBTN"))
            w->setEnabled(false);
        if (starts(name, "DBCOMBOBOX") || starts(name, "DBLOOKUPCOMBOBOX") || starts(name, "DBMEMO")) {
            makeReadOnly(w);
            readOnlyLook(w, true);
        }
        if (starts(name, "CXDBNAVIGATOR"))
            w->setEnabled(false);
    }
}

QColor DBGridSatirRengi(int recordNumber, bool selectedOrFocused)
{
    if (selectedOrFocused)
        return FormRenk::Selected;
    return recordNumber % 2 != 0 ? FormRenk::OddRow : FormRenk::EvenRow;
}

// Paints the stripe itself and then lets the base class draw the cell's content over it. The row
// is counted from 1, so the first row gets the odd colour.
void DBGridSatirBoya::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->fillRect(opt.rect, DBGridSatirRengi(index.row() + 1, selected));
    if (selected) {
        opt.palette.setColor(QPalette::Text, Qt::black);
        opt.palette.setColor(QPalette::HighlightedText, Qt::black);
    }
    // Without the selected state the base class does not lay the style's highlight over the colour
    // just filled in.
    opt.state &= ~QStyle::State_Selected;
    opt.backgroundBrush = QBrush();
    QStyledItemDelegate::paint(painter, opt, index);
}

// For a work area 1040 high the limit is 1029.6, rounded to 1030: a height of 1100 becomes 1030
// and 1000 stays.
int YukseklikSinirla(int height, const QRect &workArea)
{
    const int limit = int(std::lround(workArea.height() * 0.99));
    return height < limit ? height : limit;
}

// For a work area 1920 wide the limit is 1881.6, rounded to 1882.
int GenislikSinirla(int width, const QRect &workArea)
{
    const int limit = int(std::lround(workArea.width() * 0.98));
    return width < limit ? width : limit;
}
