/*
 * Holds the one current implementation of each port for the whole process. Callers reach it
 * through the getters, which create the desktop version on first use; a setter called earlier puts
 * another in its place, and the desktop one is then not built. openWritten goes through the same
 * getters, so it follows replacements too.
 */
#include "core/ports/ports.h"

#include "core/ports/desktopports.h"
#include "core/ports/openwritten.h"

#include <QDir>

namespace {
template <class T, class Production>
struct Slot {
    std::shared_ptr<T> current;
    T &get()
    {
        // Creation waits for the first call, so no desktop object is made during static
        // initialisation. Setting a null pointer brings the production version back at the next
        // get.
        if (!current)
            current = std::make_shared<Production>();
        return *current;
    }
    // Drops the slot's share of the previous object, so a reference taken from get() earlier may
    // no longer be valid.
    void set(std::shared_ptr<T> p) { current = std::move(p); }
};

Slot<Dialogs, DesktopDialogs> dialogsSlot;
Slot<FileChooser, DesktopFileChooser> filesSlot;
Slot<Opener, DesktopOpener> openerSlot;
Slot<MailClient, DesktopMailClient> mailSlot;
Slot<DomainAuth, PamDomainAuth> authSlot;
Slot<ProcessLauncher, DesktopLauncher> launcherSlot;
Slot<Clock, SystemClock> clockSlot;
} // namespace

Dialogs &Ports::dialogs() { return dialogsSlot.get(); }
FileChooser &Ports::files() { return filesSlot.get(); }
Opener &Ports::opener() { return openerSlot.get(); }
MailClient &Ports::mail() { return mailSlot.get(); }
DomainAuth &Ports::domainAuth() { return authSlot.get(); }
ProcessLauncher &Ports::launcher() { return launcherSlot.get(); }
Clock &Ports::clock() { return clockSlot.get(); }

void Ports::setDialogs(std::shared_ptr<Dialogs> p) { dialogsSlot.set(std::move(p)); }
void Ports::setFiles(std::shared_ptr<FileChooser> p) { filesSlot.set(std::move(p)); }
void Ports::setOpener(std::shared_ptr<Opener> p) { openerSlot.set(std::move(p)); }
void Ports::setMail(std::shared_ptr<MailClient> p) { mailSlot.set(std::move(p)); }
void Ports::setDomainAuth(std::shared_ptr<DomainAuth> p) { authSlot.set(std::move(p)); }
void Ports::setLauncher(std::shared_ptr<ProcessLauncher> p) { launcherSlot.set(std::move(p)); }
void Ports::setClock(std::shared_ptr<Clock> p) { clockSlot.set(std::move(p)); }

// The file is already written when this runs, so a failed opening is told as information, with the
// path in the platform's separators.
void Ports::openWritten(const QString &file)
{
    if (!opener().open(file))
        dialogs().information(QStringLiteral("Dosya yazıldı, ancak açılamadı. Dosyanın yeri:\n")
                              + QDir::toNativeSeparators(file));
}
