#include "core/windows/windowkeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace WindowKeys {
namespace {
// Whether a signal of the object has a receiver (QObject keeps that question protected).
struct SignalPeek : QObject {
    static bool connected(const QObject *o, const QMetaMethod &signal)
    {
        return (o->*&SignalPeek::isSignalConnected)(signal);
    }
};

// Whether a cell editor of the view is open (QAbstractItemView keeps its state protected).
struct ViewPeek : QAbstractItemView {
    static bool editing(const QAbstractItemView *v)
    {
        return (v->*&ViewPeek::state)() == QAbstractItemView::EditingState;
    }
};

bool opensOnDoubleClick(const QAbstractItemView *view)
{
    static const QMetaMethod doubleClicked = QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked);
    return SignalPeek::connected(view, doubleClicked);
}

// Message boxes and file dialogs choose their default buttons themselves.
bool ownDialog(const QWidget *w)
{
    return qobject_cast<const QDialog *>(w) && !qobject_cast<const QMessageBox *>(w)
           && !qobject_cast<const QFileDialog *>(w);
}

bool topLevel(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

bool enterKey(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// The widget Tab (or Shift+Tab) goes to from the given one, as Qt chooses it.
QWidget *nextInTabOrder(QWidget *from, bool forward)
{
    QWidget *w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (w->window() == from->window() && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisible())
            return w;
    }
}

bool takesTyping(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return !e->isReadOnly();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return !s->isReadOnly();
    if (qobject_cast<const QComboBox *>(w))
        return true;
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return !p->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    return false;
}

class Keys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (topLevel(w))
                shown(w);
            return false;
        case QEvent::Hide:
            if (topLevel(w))
                hidden(w);
            return false;
        case QEvent::KeyPress:
            return keyPress(w, static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    void shown(QWidget *w)
    {
        // The window that had the keyboard before this one opened.
        ++m_shown;
        QWidget *before = QApplication::activeWindow();
        if (before && before != w)
            m_openers.insert(w, before);
        else
            m_openers.remove(w);
        // Enter presses the dialog's default button or none: a button that is
        // not the default does not become one by being first or focused.
        // (This runs before the dialog picks a default among its buttons.)
        if (ownDialog(w)) {
            for (QPushButton *b : w->findChildren<QPushButton *>()) {
                if (!b->isDefault() && b->window() == w)
                    b->setAutoDefault(false);
            }
        }
    }

    void hidden(QWidget *w)
    {
        QPointer<QWidget> opener = m_openers.take(w);
        if (QWidget *owner = w->parentWidget())
            opener = owner->window();
        if (!opener)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, closed = QPointer<QWidget>(w), opener, shownBefore = m_shown] {
                // A window opened meanwhile keeps the keyboard.
                QWidget *active = QApplication::activeWindow();
                if (m_shown != shownBefore || (active && active != closed && active->isVisible()))
                    return;
                QWidget *back = opener;
                while (back && !back->isVisible())
                    back = back->parentWidget() ? back->parentWidget()->window() : nullptr;
                if (!back)
                    return;
                back->activateWindow();
                if (QWidget *f = back->focusWidget())
                    f->setFocus(Qt::ActiveWindowFocusReason);
            },
            Qt::QueuedConnection);
    }

    bool keyPress(QWidget *w, QKeyEvent *k)
    {
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return tab(w, k);
        if (!enterKey(k))
            return false;
        // Only the key as the focused widget gets it, not as it travels on
        // to the parents of a box that left it.
        if (QWidget *focus = QApplication::focusWidget(); focus && focus != w)
            return false;
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // A list grid opens the row as its double-click does; an
            // editable cell keeps Enter for editing.
            const QModelIndex current = view->currentIndex();
            if (!current.isValid() || ViewPeek::editing(view) || !opensOnDoubleClick(view))
                return false;
            if (view->editTriggers() != QAbstractItemView::NoEditTriggers && (current.flags() & Qt::ItemIsEditable))
                return false;
            Q_EMIT view->doubleClicked(current);
            return true;
        }
        // A focused button of a dialog is pressed with the space bar; Enter
        // on it presses neither it nor the default button.
        if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)) {
            auto *b = qobject_cast<QPushButton *>(w);
            return ownDialog(w->window()) && !(b && b->isDefault());
        }
        return false;
    }

    // Tab leaves a list grid for the next box, as it leaves any box; an
    // editable grid keeps Tab for going from cell to cell.
    static bool tab(QWidget *w, QKeyEvent *k)
    {
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (!view || view->editTriggers() != QAbstractItemView::NoEditTriggers || !view->tabKeyNavigation()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if (QWidget *focus = QApplication::focusWidget(); focus && focus != w)
            return false;
        const bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        if (QWidget *next = nextInTabOrder(view, forward))
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    QHash<QWidget *, QPointer<QWidget>> m_openers;
    quint64 m_shown = 0; // windows shown so far
};
} // namespace

void install(QApplication &app)
{
    app.installEventFilter(new Keys(&app));
}

QWidget *firstBox(QWidget *window)
{
    if (!window)
        return nullptr;
    QWidget *w = window;
    while ((w = w->nextInFocusChain()) != window) {
        if (w->window() != window || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->isEnabled() && w->isVisibleTo(window) && takesTyping(w))
            return w;
    }
    return nullptr;
}

bool focusFirstBox(QWidget *window)
{
    QWidget *box = firstBox(window);
    if (!box)
        return false;
    box->setFocus(Qt::TabFocusReason);
    return true;
}
} // namespace WindowKeys
