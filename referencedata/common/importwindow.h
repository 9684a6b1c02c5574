#pragma once
// The base of the windows that import files: a progress bar at the foot of
// the window, and an import runner that shows the hourglass, disables the
// window's controls and refuses to close the window while the import runs,
// feeds the progress bar, keeps the window painted, and shows the failure
// of an import (nothing was changed then).

#include "core/import/import.h"

#include <QDialog>
#include <functional>
#include <optional>

class QProgressBar;

class ImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportWindow(QWidget *owner = nullptr);

    bool importRunning() const { return m_running; }
    QProgressBar *progressBar() const { return m_bar; }

    using ImportFn = std::function<Import::Result(const Import::ProgressFn &)>;
    // Runs the import; nothing when it stopped (its message was shown).
    std::optional<Import::Result> runImport(const ImportFn &import);

    // The refused rows and the warnings of a result, in one box each (none when empty).
    static void showRowMessages(const Import::Result &result);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QProgressBar *m_bar;
    bool m_running = false;
};
