#pragma once
// The one runner of a window's file import. While the import runs the
// window shows the hourglass, its controls are disabled and it refuses
// Escape and its close box; the progress bar (when the window has one) and
// the window's pending messages follow the import through the shared repaint
// throttle. A failing import (nothing was changed then) is shown in the
// error box. Afterwards the controls are enabled again.

#include "core/import/import.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QProgressBar;
class QWidget;

class ImportRunner : public QObject {
    Q_OBJECT
public:
    // bar: the window's progress bar, left enabled while the import runs
    // (none: the window has none).
    explicit ImportRunner(QWidget *window, QProgressBar *bar = nullptr);

    bool running() const { return m_running; }

    using ImportFn = std::function<Import::Result(const Import::ProgressFn &)>;
    // Runs the import; nothing when it stopped (its message was shown).
    std::optional<Import::Result> run(const ImportFn &import);

    // The first sheet row to read from its box: a whole number from 1 on;
    // otherwise "'<text>' geçerli bir tam sayı değildir." is shown and false
    // returned before anything is read.
    static bool firstRow(const QLineEdit *box, int &row);
    static QString firstRowRefusal(const QString &typed);

    // The refused rows and the warnings of a result, in one box each (none when empty).
    static void showRowMessages(const Import::Result &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QProgressBar *m_bar;
    bool m_running = false;
};
