#include "app/wiring.h"

#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "core/startup.h"

#include <QApplication>

void installStartupSteps()
{
    StartupHooks &h = startupHooks();
    h.declarationProductTables = Schema::createDeclarationProductTables;
    h.schema = Schema::createAndUpgrade;
}

int runMainWindow(QApplication &app)
{
    Q_UNUSED(app)
    Ports::dialogs().information(QStringLiteral("BİLGİ: Giriş tamamlandı. Ana pencere henüz hazır değil."));
    return 0;
}
