/*
 * Keeps edit widgets and the current row of a dataset in step, one Binding per widget. A change
 * signal from a widget goes through typed(), which parses text, or straight to write(), which sets
 * the field and emits edited(). In the other direction load() and loadField() find the columns and
 * let show() fill the widgets, with m_loading set so that the signals this raises are not written
 * back. Text that does not parse leaves the row alone and is kept as a message in m_invalid, which
 * commit() throws; call commit() before posting.
 */
#include "core/entry/entrybinder.h"

#include "core/db/schema.h"
#include "core/entry/radiogroup.h"
#include "core/entry/typing.h"
#include "core/money.h"
#include "core/turkish.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <cmath>

namespace {
QString key(const QString &field) { return field.toUpper(); }

// "1.234,5" / "1234,5" / "-0,25" as the exact decimal text with a dot.
QString decimalText(const QString &typed, bool *ok)
{
    // Dots are accepted only as thousands separators in full groups of three: "1.234,5" matches,
    // while "1.5" and "12.34" match neither pattern and are refused rather than read as decimals.
    static const QRegularExpression grouped(QStringLiteral(R"(^[+-]?\d{1,3}(\.\d{3})+(,\d+)?$)"));
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?(\d+(,\d*)?|,\d+)$)"));
    const QString t = typed.trimmed();
    *ok = grouped.match(t).hasMatch() || plain.match(t).hasMatch();
    if (!*ok)
        return {};
    // Dots go first and the comma becomes a dot after that; the other order would delete the
    // decimal point too. "1.234,5" becomes "1234,5" and then "1234.5".
    QString c = t;
    c.remove(u'.');
    c.replace(u',', u'.');
    // The plain pattern lets a number end or start with its comma, which happens halfway through
    // typing: "12," gives "12", and "-,5" gives "-.5" and then "-0.5".
    if (c.endsWith(u'.'))
        c.chop(1);
    if (c.startsWith(u'.') || c.startsWith(QStringLiteral("-.")) || c.startsWith(QStringLiteral("+.")))
        c.insert(c.indexOf(u'.'), u'0');
    return c;
}
} // namespace

EntryBinder::EntryBinder(Dataset &dataset, QObject *parent)
    : QObject(parent), m_ds(dataset), m_upper(new TurkishUpperCaseFilter(this)), m_enter(new EnterAsBlankFilter(this))
{
}

EntryBinder::~EntryBinder() = default;

QString EntryBinder::numberText(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    QString s = Money::fromVariant(v).toString(4);
    // Zeros are cut only behind a decimal point, so "1234.5000" becomes "1234,5" and "100.0000"
    // becomes "100"; without this test a text "100" would shrink to "1".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    s.replace(u'.', u',');
    return s;
}

QString EntryBinder::dateText(const QVariant &v, Kind kind)
{
    const QDateTime dt = Database::parseDateTime(v);
    if (!dt.isValid())
        return {};
    // A time of midnight is left out even for DateTime. Nothing is lost, as parse() reads a date
    // without a time as midnight.
    if (kind == Date || dt.time() == QTime(0, 0))
        return TrFormat::date(dt.date());
    return TrFormat::dateTime(dt);
}

QVariant EntryBinder::parse(const QString &text, Kind kind, bool *ok)
{
    *ok = true;
    const QString t = text.trimmed();
    switch (kind) {
    case Integer: {
        if (t.isEmpty())
            return QVariant();
        // An empty box was handled above as NULL, so a failure here means real text that is no
        // whole number or does not fit an int.
        const int n = t.toInt(ok);
        return *ok ? QVariant(n) : QVariant();
    }
    case Number: {
        if (t.isEmpty())
            return QVariant();
        const QString d = decimalText(t, ok);
        if (!*ok)
            return {};
        bool good = false;
        const Money m = Money::fromText(d, &good);
        *ok = good;
        // The value is stored as text with four decimals, not as a double, so no binary rounding
        // gets in: "1.234,5" is stored as "1234.5000".
        return good ? QVariant(m.toString(4)) : QVariant();
    }
    case Date:
    case DateTime: {
        if (t.isEmpty())
            return QVariant();
        // The first ten characters are the date and the rest is the time: "05.03.2024 14:30"
        // splits into "05.03.2024" and "14:30".
        const QDate d = TrFormat::parseDate(t.left(10).trimmed());
        if (!d.isValid()) {
            *ok = false;
            return {};
        }
        QTime time(0, 0);
        const QString rest = t.mid(10).trimmed();
        // Seconds are tried first, then hours and minutes alone. For kind Date any text behind the
        // date makes the input invalid instead of being dropped.
        if (kind == DateTime && !rest.isEmpty()) {
            time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
            if (!time.isValid())
                time = QTime::fromString(rest, QStringLiteral("H:mm"));
            if (!time.isValid()) {
                *ok = false;
                return {};
            }
        } else if (!rest.isEmpty()) {
            *ok = false;
            return {};
        }
        return QDateTime(d, time);
    }
    default:
        return text;
    }
}

void EntryBinder::applyOptions(QWidget *w, Options options)
{
    if (options & Upper)
        m_upper->watch(w);
    if (options & EnterAsBlank)
        m_enter->watch(w);
}

void EntryBinder::add(QWidget *w, const QString &field, Kind kind, const QStringList &values, Box box)
{
    Binding b;
    b.widget = w;
    b.field = field;
    b.kind = kind;
    b.values = values;
    b.box = box;
    m_bindings.append(b);
    m_columnsSeen.clear(); // the new binding's column is taken at the next load
}

void EntryBinder::bind(QLineEdit *edit, const QString &field, Kind kind, Options options)
{
    // The handlers keep the binding's index, not its address: a later bind() appends to m_bindings
    // and may move the elements, while the index stays right because bindings are only appended.
    const int i = int(m_bindings.size());
    add(edit, field, kind, {}, Box::Line);
    applyOptions(edit, options);
    connect(edit, &QLineEdit::textChanged, this, [this, i](const QString &text) {
        // This also runs for the setText() inside show(), which is why show() sets the flag to
        // true only after that call.
        m_bindings[i].textShown = false;
        typed(m_bindings[i], text);
    });
}

void EntryBinder::bind(QPlainTextEdit *memo, const QString &field, Options options)
{
    const int i = int(m_bindings.size());
    add(memo, field, Memo, {}, Box::Memo);
    applyOptions(memo, options);
    connect(memo, &QPlainTextEdit::textChanged, this, [this, i, memo] { typed(m_bindings[i], memo->toPlainText()); });
}

void EntryBinder::bind(QCheckBox *box, const QString &field, Kind kind)
{
    const int i = int(m_bindings.size());
    // A kind other than Bit is taken as Flag, so the handler and show() have two cases to tell
    // apart.
    add(box, field, kind == Bit ? Bit : Flag, {}, Box::Check);
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
        Binding &b = m_bindings[i];
        if (b.kind == Bit)
            write(b, on ? 1 : 0);
        else
            write(b, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void EntryBinder::bind(RadioGroup *group, const QString &field, const QStringList &values)
{
    const int i = int(m_bindings.size());
    add(group, field, Choice, values, Box::Radio);
    connect(group, &RadioGroup::clicked, this, [this, i](int index) {
        Binding &b = m_bindings[i];
        if (index >= 0 && index < b.values.size())
            write(b, b.values[index]);
    });
}

void EntryBinder::bind(QComboBox *combo, const QString &field, const QStringList &values)
{
    const int i = int(m_bindings.size());
    add(combo, field, Choice, values, Box::Combo);
    // Qt raises this signal for changes made by code as well, so setting the index outside a load
    // writes to the row just as a user's choice does.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        Binding &b = m_bindings[i];
        // An index of -1, meaning no item is chosen, writes nothing and the field keeps its value.
        if (index >= 0 && index < b.values.size())
            write(b, b.values[index]);
    });
}

QLineEdit *EntryBinder::lineEdit(QWidget *parent, const QString &objectName, const QString &field, Kind kind,
                                 Options options)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    bind(e, field, kind, options);
    return e;
}

EntryBinder::Kind EntryBinder::kindOf(const QString &table, const QString &field)
{
    const Schema::Table *t = Schema::findTable(table);
    const Schema::Column *c = t ? t->column(field) : nullptr;
    // An unknown table or column gives a plain text box instead of an error.
    if (!c)
        return Text;
    switch (c->type) {
    case Schema::Type::Numeric: return Number;
    case Schema::Type::Integer: return Integer;
    // A date-time column gets the kind Date, so its box shows and accepts the day alone; a box
    // that needs the time has to be bound with DateTime explicitly.
    case Schema::Type::DateTime: return Date;
    case Schema::Type::Bit: return Bit;
    default: return Text;
    }
}

QLineEdit *EntryBinder::field(QWidget *parent, const QString &objectName, const QString &field, Options options)
{
    const Kind k = kindOf(m_ds.baseTable(), field);
    // A bit column in a line edit is typed as a whole number. The options are passed on for text
    // columns only.
    return lineEdit(parent, objectName, field, k == Bit ? Integer : k, k == Text ? options : None);
}

QPlainTextEdit *EntryBinder::memo(QWidget *parent, const QString &objectName, const QString &field, Options options)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(objectName);
    m->setTabChangesFocus(true);
    bind(m, field, options);
    return m;
}

QCheckBox *EntryBinder::checkBox(QWidget *parent, const QString &objectName, const QString &caption,
                                 const QString &field, Kind kind)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(objectName);
    bind(c, field, kind);
    return c;
}

RadioGroup *EntryBinder::radioGroup(QWidget *parent, const QString &objectName, const QString &caption,
                                    const QStringList &items, const QStringList &values, const QString &field,
                                    Qt::Orientation orientation)
{
    auto *g = new RadioGroup(objectName, caption, items, -1, parent, orientation);
    bind(g, field, values);
    return g;
}

QWidget *EntryBinder::widget(const QString &field) const
{
    for (const Binding &b : m_bindings) {
        // Names are compared in upper case, and the first binding wins if a field is bound to
        // several widgets. The result is null too when the bound widget has been destroyed.
        if (key(b.field) == key(field))
            return b.widget;
    }
    return nullptr;
}

QStringList EntryBinder::fields() const
{
    QStringList out;
    for (const Binding &b : m_bindings)
        out << b.field;
    return out;
}

EntryBinder::Binding *EntryBinder::find(const QString &field)
{
    for (Binding &b : m_bindings) {
        if (key(b.field) == key(field))
            return &b;
    }
    return nullptr;
}

void EntryBinder::write(Binding &b, const QVariant &value)
{
    if (m_loading)
        return;
    // The field is set before the signal goes out, so a receiver of edited() can read the new
    // value from the row.
    m_ds.setField(b.field, value);
    Q_EMIT edited(b.field);
}

void EntryBinder::typed(Binding &b, const QString &text)
{
    // Tested before parsing as well as in write(), so that filling a box cannot record an
    // invalid-text message.
    if (m_loading)
        return;
    bool ok = true;
    const QVariant v = parse(text, b.kind, &ok);
    if (!ok) {
        const QString what = b.kind == Number || b.kind == Integer ? QStringLiteral("geçerli bir sayı")
                                                                    : QStringLiteral("geçerli bir tarih");
        // The row keeps the last value that did parse: after "12" and then "12x" in a number box
        // it still holds 12, and edited() is not emitted. The message stays until the text parses
        // again or the field is reloaded.
        m_invalid.insert(key(b.field), u'\'' + text.trimmed() + QStringLiteral("' ") + what + QStringLiteral(" değildir."));
        return;
    }
    m_invalid.remove(key(b.field));
    write(b, v);
}

namespace {
// Whether a value is the one a box was last filled from: of the same type
// and equal (a date-time also in its kind of time), so that it gives the
// same text.
bool sameShownValue(const QVariant &a, const QVariant &b)
{
    // Different types count as different values even if they would print alike, and so do a null
    // and an empty string. The cost of a wrong "no" is just one more formatting.
    const QMetaType type = a.metaType();
    if (type != b.metaType() || a.isNull() != b.isNull())
        return false;
    switch (type.id()) {
    // Compared through the stored data so that neither string is copied out of its QVariant.
    case QMetaType::QString: return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    case QMetaType::Int:
    case QMetaType::LongLong: return a.toLongLong() == b.toLongLong();
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y && std::signbit(x) == std::signbit(y); // -0 and 0 are written apart
    }
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc();
    }
    // Two variants without a type are both empty, as for a field the result does not have.
    case QMetaType::UnknownType: return true;
    default: return false;
    }
}

// The same names in the same order. A dataset copies its list of names
// when it changes the list while another holder shares it, the names still
// shared with the copy: a shared name is the same without comparing letters.
bool sameColumns(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString &x = a.at(i), &y = b.at(i);
        if (!(x.size() == y.size() && x.constData() == y.constData()) && x != y)
            return false;
    }
    return true;
}
} // namespace

void EntryBinder::locateColumns()
{
    // Column indexes are looked up again only when the names or their order changed. An empty list
    // seen, as add() leaves it, forces the look-up.
    const QStringList columns = m_ds.fieldNames();
    // The list seen is kept: sharing the dataset's own again would make the
    // dataset copy it at its next change.
    if (!m_columnsSeen.isEmpty() && sameColumns(columns, m_columnsSeen))
        return;
    for (Binding &b : m_bindings)
        b.column = m_ds.fieldIndex(b.field);
    m_columnsSeen = columns;
}

QString EntryBinder::lineText(Binding &b, const QVariant &v)
{
    // Saves formatting when the value did not change, even if the box itself was typed in since.
    // The kind of a binding is fixed, so the value alone decides the text.
    if (b.hasShown && sameShownValue(v, b.shown))
        return b.shownText;
    QString t;
    switch (b.kind) {
    case Number: t = numberText(v); break;
    case Date:
    case DateTime: t = dateText(v, b.kind); break;
    default: t = v.toString(); break;
    }
    b.shown = v;
    b.shownText = t;
    b.hasShown = true;
    return t;
}

void EntryBinder::show(Binding &b)
{
    if (!b.widget)
        return;
    // A closed dataset or a field missing from the result gives an empty variant, which clears the
    // box.
    const QVariant v = m_ds.isOpen() && b.column >= 0 ? m_ds.fieldAt(b.column) : QVariant();
    switch (b.box) {
    case Box::Line: {
        auto *e = static_cast<QLineEdit *>(b.widget.data());
        // A box that still holds the text it was given for an equal value
        // (a row shown again after its save) has nothing to change.
        if (!b.textShown || !b.hasShown || !sameShownValue(v, b.shown)) {
            // What the box holds: the text it was last given while nothing
            // changed it since, else its own.
            const QString held = b.textShown ? b.shownText : e->text();
            const QString t = lineText(b, v);
            // The same text again is left alone: setting it would lay the
            // box's text out anew for nothing.
            if (held != t)
                e->setText(t);
            // Set even when the text was left alone, since held and t are equal then. A typed
            // "1.234,50" is replaced by "1234,5" at this point.
            b.textShown = true;
        }
        // The start of the text in view; a box already there is left as it is.
        if (e->cursorPosition() != 0 || e->hasSelectedText())
            e->setCursorPosition(0);
        break;
    }
    case Box::Memo: static_cast<QPlainTextEdit *>(b.widget.data())->setPlainText(v.toString()); break;
    case Box::Check: {
        if (!b.hasShown || !sameShownValue(v, b.shown)) {
            const QString s = v.toString().trimmed().toLower();
            // A flag is on for "1" alone, whereas a bit is on for any value but null, empty, "0"
            // and "false", so the text "true" ticks a Bit box and not a Flag box.
            b.shownOn = b.kind == Flag ? s == u"1" : !(v.isNull() || s.isEmpty() || s == u"0" || s == u"false");
            b.shown = v;
            b.hasShown = true;
        }
        static_cast<QCheckBox *>(b.widget.data())->setChecked(b.shownOn);
        break;
    }
    // A value that is not in the list gives index -1, so no item is selected.
    case Box::Radio: static_cast<RadioGroup *>(b.widget.data())->setItemIndex(int(b.values.indexOf(v.toString().trimmed()))); break;
    case Box::Combo: static_cast<QComboBox *>(b.widget.data())->setCurrentIndex(int(b.values.indexOf(v.toString().trimmed()))); break;
    }
}

void EntryBinder::load()
{
    // Must be set before the first show() and cleared after the last, or the values being shown
    // would be written back and reported as edits.
    m_loading = true;
    m_invalid.clear();
    locateColumns();
    for (Binding &b : m_bindings)
        show(b);
    m_loading = false;
}

void EntryBinder::loadField(const QString &field)
{
    m_loading = true;
    // Drops the message of this field alone; other boxes with invalid text still make commit()
    // throw.
    m_invalid.remove(key(field));
    locateColumns();
    for (Binding &b : m_bindings) {
        if (key(b.field) == key(field))
            show(b);
    }
    m_loading = false;
}

void EntryBinder::commit() const
{
    if (m_invalid.isEmpty())
        return;
    // Goes through the bindings, not the hash, because a QHash has no fixed order and the message
    // should belong to the first bad box in binding order.
    for (const Binding &b : m_bindings) {
        const auto it = m_invalid.constFind(key(b.field));
        if (it != m_invalid.cend())
            throw EntryError(it.value());
    }
}
