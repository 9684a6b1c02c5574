#pragma once
// The binder between the current row of a Dataset and the edit widgets of an
// entry window (the data-aware boxes of the record windows).
//
//   EntryBinder b(DM1->query("AQVLQ_Partners"), this);
//   auto *name = b.lineEdit(this, "DBEdit3", "addrName", EntryBinder::Text, EntryBinder::Upper);
//   auto *relation = b.checkBox(this, "DBCheckBox1", "Acil", "urgentFlag", EntryBinder::Flag);
//   b.load();                 // after the row was appended or put into edit state
//   ...                       // typing writes into the row's edit buffer at once
//   b.commit();               // before posting: throws EntryError for a box that holds no valid value
//
// Every user change is written into the dataset's edit buffer as it happens
// (the dataset must be in insert or edit state: EntryRecord does that) and
// reported by edited(). load() fills the widgets from the row without
// writing anything back. Values the window sets itself (presets, picks, rule
// changes) go through Dataset::setField and then loadField().
//
// Kinds and how they are stored:
//   Text, Memo      the text as typed (Upper: Turkish upper case while typing;
//                   EnterAsBlank: a memo's Enter inserts a blank); empty
//                   stays empty, a null field shows empty.
//   Integer         whole number; an empty box stores NULL.
//   Number          decimal comma, up to four decimals (1.234,5 also read);
//                   stored exactly as the decimal text "1234.5000".
//   Date, DateTime  dd.MM.yyyy (and dd.MM.yyyy HH:mm[:ss]); empty stores NULL.
//   Flag            check box over a one-character text: "1" ticked, "0" not.
//   Bit             check box over a Boolean column: 1 ticked, 0 not.
// Radio groups and combo boxes store the value of the chosen item.

#include "core/dataset.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <stdexcept>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class RadioGroup;
class EnterAsBlankFilter;
class TurkishUpperCaseFilter;

// A box whose text is no valid value of its field; text() is the message shown.
class EntryError : public std::runtime_error {
public:
    explicit EntryError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

class EntryBinder : public QObject {
    Q_OBJECT
public:
    enum Kind { Text, Memo, Integer, Number, Date, DateTime, Flag, Bit, Choice };
    enum Option { None = 0, Upper = 1, EnterAsBlank = 2 };
    Q_DECLARE_FLAGS(Options, Option)

    EntryBinder(Dataset &dataset, QObject *parent = nullptr);
    ~EntryBinder() override;

    Dataset &dataset() const { return m_ds; }

    // Binding existing widgets.
    void bind(QLineEdit *edit, const QString &field, Kind kind = Text, Options options = None);
    void bind(QPlainTextEdit *memo, const QString &field, Options options = None);
    void bind(QCheckBox *box, const QString &field, Kind kind = Flag);
    // The item values in the order of the group's buttons.
    void bind(RadioGroup *group, const QString &field, const QStringList &values);
    // The item values in the order of the combo box's items.
    void bind(QComboBox *combo, const QString &field, const QStringList &values);

    // Creating and binding in one step; objectName is the component name.
    QLineEdit *lineEdit(QWidget *parent, const QString &objectName, const QString &field, Kind kind = Text,
                        Options options = None);
    QPlainTextEdit *memo(QWidget *parent, const QString &objectName, const QString &field, Options options = None);
    QCheckBox *checkBox(QWidget *parent, const QString &objectName, const QString &caption, const QString &field,
                        Kind kind = Flag);
    RadioGroup *radioGroup(QWidget *parent, const QString &objectName, const QString &caption,
                           const QStringList &items, const QStringList &values, const QString &field,
                           Qt::Orientation orientation = Qt::Horizontal);

    // A line edit whose kind follows the column's type in the schema of the
    // dataset's base table (numeric, integer, date-time, bit, text).
    QLineEdit *field(QWidget *parent, const QString &objectName, const QString &field, Options options = None);
    static Kind kindOf(const QString &table, const QString &field);

    // The widget bound to a field, or nullptr.
    QWidget *widget(const QString &field) const;
    QStringList fields() const;

    // Fills every bound widget (or one) from the dataset's current values.
    void load();
    void loadField(const QString &field);
    // Throws EntryError for the first box whose text is no valid value.
    void commit() const;

    // The texts of the stored forms (also used by the grids and tests).
    static QString numberText(const QVariant &v);
    static QString dateText(const QVariant &v, Kind kind);
    // The value to store for a typed text; ok is false when the text is no
    // valid value of the kind.
    static QVariant parse(const QString &text, Kind kind, bool *ok);

Q_SIGNALS:
    // The user changed the field (after it was written into the row).
    void edited(const QString &field);

private:
    enum class Box { Line, Memo, Check, Radio, Combo };
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Kind kind = Text;
        QStringList values;
        Box box = Box::Line;
        // The field's column in the dataset's columns the indexes were taken
        // from (-1: the result has no such field).
        int column = -1;
        // A line edit's last value and the text it gave (a check box's: the
        // state it gave), so that a row shown again after its save formats
        // only the values that changed.
        QVariant shown;
        QString shownText;
        bool shownOn = false;
        bool hasShown = false;
        // The line edit still holds the text it was last given (cleared by
        // any change of its text), so that its text need not be asked for.
        bool textShown = false;
    };
    void add(QWidget *w, const QString &field, Kind kind, const QStringList &values, Box box);
    void write(Binding &b, const QVariant &value);
    void typed(Binding &b, const QString &text);
    void show(Binding &b);
    QString lineText(Binding &b, const QVariant &v);
    // Takes the bound fields' columns afresh when the dataset's columns changed.
    void locateColumns();
    Binding *find(const QString &field);
    void applyOptions(QWidget *w, Options options);

    Dataset &m_ds;
    QList<Binding> m_bindings;
    QStringList m_columnsSeen; // the dataset's columns the bindings' columns refer to
    QHash<QString, QString> m_invalid; // upper-cased field -> message
    bool m_loading = false;
    TurkishUpperCaseFilter *m_upper;
    EnterAsBlankFilter *m_enter;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EntryBinder::Options)
