#pragma once
// The base of the reference-data windows that import files: a progress bar
// at the foot of the window and the shared import runner over the window.

#include "core/import/importrunner.h"

#include <QDialog>

class QProgressBar;

class ImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportWindow(QWidget *owner = nullptr);

    bool importRunning() const { return m_runner->running(); }
    QProgressBar *progressBar() const { return m_bar; }

    using ImportFn = ImportRunner::ImportFn;
    // Runs the import; nothing when it stopped (its message was shown).
    std::optional<Import::Result> runImport(const ImportFn &import) { return m_runner->run(import); }

    static void showRowMessages(const Import::Result &result) { ImportRunner::showRowMessages(result); }

    // The window stays while an import runs, however it is asked to close.
    void reject() override;

private:
    QProgressBar *m_bar;
    ImportRunner *m_runner;
};
