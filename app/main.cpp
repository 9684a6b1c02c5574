// The program block: the application, the data module (whose creation is the
// whole start-up), then the main window and the message loop.

#include "app/wiring.h"
#include "core/datamodule.h"
#include "core/logon/logon.h"
#include "core/ports/ownerfiles.h"
#include "core/turkishui.h"
#include "core/windows/windowfit.h"
#include "core/windows/windowkeys.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    // The database, layouts and every other file the program writes are its user's alone.
    OwnerOnly::restrictNewFiles();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Valdrest"));
    QApplication::setQuitOnLastWindowClosed(false);
    TurkceArayuzKur(app);
    WindowFit::install(app);
    WindowKeys::install(app);

    installStartupSteps();

    TDM1 dataModule;
    DM1 = &dataModule;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    // A password on the command line leaves the process list at once.
    ProgramArgumanlariniAl(args, argc, argv);
    if (!dataModule.DataModuleCreate(args, QApplication::applicationDirPath()))
        return 1;

    QApplication::setQuitOnLastWindowClosed(true);
    return runMainWindow(app);
}
