/*
 * Two event filters that change key presses before the watched editor sees them. One puts in the
 * upper-case form of a typed character, the other a blank for Enter. Returning true swallows the
 * key; returning false leaves it to the editor.
 */
#include "core/entry/typing.h"

#include "core/codecase.h"
#include "core/turkish.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

void TurkishUpperCaseFilter::watch(QWidget *editor)
{
    editor->installEventFilter(this);
}

bool TurkishUpperCaseFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Keys without a single printable character, such as arrows, and Ctrl or Alt combinations pass
    // through, so shortcuts keep working.
    if (text.size() != 1 || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // A code box (marked by its "codeCase" property) takes codes, not names.
    const QString upper(watched->property("codeCase").toBool() ? CodeUpCase(text.at(0)) : TrUpCase(text.at(0)));
    if (upper == text)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(watched)) {
        if (line->isReadOnly())
            return false;
        // insert() replaces a selection as typing does. The key must then be swallowed, or the
        // original letter would follow the upper-case one.
        line->insert(upper);
        return true;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(watched)) {
        if (memo->isReadOnly())
            return false;
        memo->insertPlainText(upper);
        return true;
    }
    return false;
}

void EnterAsBlankFilter::watch(QWidget *memo)
{
    memo->installEventFilter(this);
}

bool EnterAsBlankFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Key_Enter is the one on the numeric keypad.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto *memo = qobject_cast<QPlainTextEdit *>(watched);
    if (!memo || memo->isReadOnly())
        return false;
    memo->insertPlainText(QStringLiteral(" "));
    return true;
}
