/*
 * Builds an import window's progress bar and runner, and ignores reject() for as long as an import
 * runs.
 */
#include "referencedata/common/importwindow.h"

#include <QProgressBar>

ImportWindow::ImportWindow(QWidget *owner) : QDialog(owner)
{
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(14);
    // A range of 0 to 0 would show Qt's busy animation instead of an empty bar.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_runner = new ImportRunner(this, m_bar);
}

void ImportWindow::reject()
{
    if (m_runner->running())
        return;
    QDialog::reject();
}
