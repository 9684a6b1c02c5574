#pragma once
// A code box of an entry window: the code's edit box, the ">" button that
// opens the pick list over the code table, and the read-only name box that
// shows the code's name from the table.
//
//   auto *cur = new CodeBox({"Kullanılacak Döviz", "DOVIZCINSLERI", "KODU,ADI"}, this);
//   cur->setNames("DBEdit12", "Button7", "Edit3");   // component names
//   binder.bind(cur->edit(), "currency", EntryBinder::Text, EntryBinder::Upper);
//
// A pick writes the chosen code into the edit box (the binder stores it in
// the row) and refreshes the name; leaving the box refreshes the name too.
// A pick that returns nothing leaves the code as it was; a code the table
// does not hold leaves the name empty and found() false.

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

struct PickDefinition {
    QString title;                          // the pick list's caption
    QString table;                          // the code table
    QString columns;                        // the columns listed, "KODU,ADI"
    QString returnColumn = QStringLiteral("KODU");
    int addressKind = 9;                    // 9: a code table without cancelled codes
    bool turkishList = false;
    bool nameBox = true;                    // false: no name look-up (the bank code)
};

class CodeBox : public QWidget {
    Q_OBJECT
public:
    explicit CodeBox(const PickDefinition &definition, QWidget *parent = nullptr);

    // Component names of the code box, the button and the name box.
    void setNames(const QString &edit, const QString &button, const QString &name = {});

    QLineEdit *edit() const { return m_edit; }
    QPushButton *button() const { return m_button; }
    QLineEdit *nameEdit() const { return m_name; }
    const PickDefinition &definition() const { return m_definition; }
    QString code() const;
    // Whether the last look-up found the code (an empty code counts as found).
    bool found() const { return m_found; }

    // ">": the pick list from the box's text; the chosen code is written.
    void pick();
    // The name box from the code table; cleared when the definition has no name box.
    void refreshName();
    void clearName();

    // The pick list every code box opens: by default the pick-list window
    // (Secim); tests install a scripted one. Returns the chosen value, or the
    // start value when nothing was chosen.
    using Picker = std::function<QString(const PickDefinition &definition, const QString &start)>;
    static void setPicker(Picker picker);

Q_SIGNALS:
    // After a pick wrote a code.
    void picked(const QString &code);

private:
    PickDefinition m_definition;
    QLineEdit *m_edit;
    QPushButton *m_button;
    QLineEdit *m_name;
    bool m_found = true;
};
