#include "referencedata/common/importwindow.h"

#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>

ImportWindow::ImportWindow(QWidget *owner) : QDialog(owner)
{
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(14);
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
}

std::optional<Import::Result> ImportWindow::runImport(const ImportFn &import)
{
    // Every control but the progress bar is disabled while the rows are read.
    QList<QPointer<QWidget>> disabled;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w != m_bar && !w->isWindow() && w->isEnabled()) {
            w->setEnabled(false);
            disabled << w;
        }
    }
    m_running = true;
    struct Restore {
        ImportWindow *w;
        QList<QPointer<QWidget>> &disabled;
        ~Restore()
        {
            for (const QPointer<QWidget> &d : disabled) {
                if (d)
                    d->setEnabled(true);
            }
            w->m_running = false;
            w->m_bar->setRange(0, 1);
            w->m_bar->setValue(0);
        }
    } restore{this, disabled};
    WaitCursor wait;
    m_bar->setRange(0, 0);
    const Import::ProgressFn progress = [this](const Import::Progress &p) {
        if (p.total > 0) {
            m_bar->setRange(0, 1000);
            m_bar->setValue(int(p.done * 1000 / p.total));
        }
        QCoreApplication::processEvents();
    };
    try {
        return import(progress);
    } catch (const Import::ImportError &e) {
        Ports::dialogs().error(e.text());
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    return std::nullopt;
}

void ImportWindow::showRowMessages(const Import::Result &result)
{
    if (!result.refused.isEmpty())
        Ports::dialogs().warning(QStringLiteral("Yüklenemeyen satırlar:\n") + Import::describe(result.refused));
    if (!result.notes.isEmpty()) {
        QStringList lines;
        for (int i = 0; i < result.notes.size() && i < 20; ++i)
            lines << result.notes[i].text;
        if (result.notes.size() > 20)
            lines << QStringLiteral("... ve %1 satır daha").arg(result.notes.size() - 20);
        Ports::dialogs().warning(lines.join(u'\n'));
    }
}

void ImportWindow::reject()
{
    if (m_running)
        return;
    QDialog::reject();
}

void ImportWindow::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
