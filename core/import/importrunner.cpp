/*
 * Runs an import handed in as a function while its window is locked, and turns a failure into an
 * error box and an empty result. The lock has two parts: disabled child widgets and an event
 * filter that works only while the running flag is set. Progress calls from the import move the
 * bar and process pending events, so the window can receive input mid-import, which is why the
 * filter is needed.
 */
#include "core/import/importrunner.h"

#include "core/db/database.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/progressthrottle.h"
#include "core/xlsx/spreadsheetreader.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

ImportRunner::ImportRunner(QWidget *window, QProgressBar *bar) : QObject(window), m_window(window), m_bar(bar)
{
    window->installEventFilter(this);
}

bool ImportRunner::eventFilter(QObject *watched, QEvent *event)
{
    if (m_running && watched == m_window) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        // Escape makes a QDialog reject itself without a close event, so blocking Close alone
        // would not hold it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<Import::Result> ImportRunner::run(const ImportFn &import)
{
    // Every control but the progress bar is disabled while the rows are read.
    QList<QPointer<QWidget>> disabled;
    // Direct children suffice, because Qt disables whatever is inside a disabled widget. Controls
    // already disabled are not recorded, so they stay disabled afterwards.
    for (QObject *o : m_window->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w != m_bar && !w->isWindow() && w->isEnabled()) {
            w->setEnabled(false);
            disabled << w;
        }
    }
    m_running = true;
    struct Restore {
        ImportRunner *r;
        QList<QPointer<QWidget>> &disabled;
        ~Restore()
        {
            // A control deleted while events were processed has become a null pointer here.
            for (const QPointer<QWidget> &d : disabled) {
                if (d)
                    d->setEnabled(true);
            }
            r->m_running = false;
            if (r->m_bar) {
                r->m_bar->setRange(0, 1);
                r->m_bar->setValue(0);
            }
        }
    } restore{this, disabled};
    WaitCursor wait;
    if (m_bar)
        m_bar->setRange(0, 0);
    // A source without a total leaves the bar in its busy state. Otherwise the share is scaled to
    // thousandths: 3,000,000 of 12,000,000 gives 250.
    const Import::ProgressFn progress = [this, throttle = ProgressThrottle()](const Import::Progress &p) mutable {
        if (!throttle.due(p.total > 0 && p.done >= p.total))
            return;
        if (m_bar && p.total > 0) {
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
    } catch (const SpreadsheetError &e) {
        Ports::dialogs().error(e.text());
    }
    return std::nullopt;
}

QString ImportRunner::firstRowRefusal(const QString &typed)
{
    return QStringLiteral("'%1' geçerli bir tam sayı değildir.").arg(typed);
}

bool ImportRunner::firstRow(const QLineEdit *box, int &row)
{
    bool ok = false;
    // Empty, non-numeric or overflowing text clears ok. The row is overwritten even when refused:
    // "-3" leaves -3 in it.
    row = box->text().trimmed().toInt(&ok);
    if (!ok || row < 1) {
        Ports::dialogs().error(firstRowRefusal(box->text()));
        return false;
    }
    return true;
}

void ImportRunner::showRowMessages(const Import::Result &result)
{
    if (!result.refused.isEmpty())
        Ports::dialogs().warning(QStringLiteral("Yüklenemeyen satırlar:\n") + Import::describe(result.refused));
    if (!result.notes.isEmpty()) {
        QStringList lines;
        // With 23 notes, 20 are listed and the last line counts the other 3.
        for (int i = 0; i < result.notes.size() && i < 20; ++i)
            lines << result.notes[i].text;
        if (result.notes.size() > 20)
            lines << QStringLiteral("... ve %1 satır daha").arg(result.notes.size() - 20);
        Ports::dialogs().warning(lines.join(u'\n'));
    }
}
