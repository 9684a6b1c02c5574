#include "app/wiring.h"

#include "core/ports/ports.h"
#include "core/settings.h"
#include "core/startup.h"

#include <QApplication>

void installStartupSteps()
{
    startupHooks().settings = SabitleriYukleStep;
}

int runMainWindow(QApplication &app)
{
    Q_UNUSED(app)
    Ports::dialogs().information(QStringLiteral("BİLGİ: Giriş tamamlandı. Ana pencere henüz hazır değil."));
    return 0;
}
