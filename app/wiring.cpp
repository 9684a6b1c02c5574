#include "app/wiring.h"

#include "core/db/schema.h"
#include "core/logon/logon.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/updater/guncelleme.h"

#include <QApplication>

void installStartupSteps()
{
    StartupHooks &hooks = startupHooks();
    hooks.declarationProductTables = Schema::createDeclarationProductTables;
    hooks.schema = Schema::createAndUpgrade;
    hooks.updater = [](TDM1 &dm) { GuncelleyiciYenile(dm); };
    hooks.buildCheck = [](TDM1 &dm) { return DerlemeKontrolu(dm); };
    hooks.settings = SabitleriYukleStep;
    hooks.logon = [](TDM1 &dm) { KullaniciGirisi(dm); };
}

int runMainWindow(QApplication &app)
{
    Q_UNUSED(app)
    Ports::dialogs().information(QStringLiteral("BİLGİ: Giriş tamamlandı. Ana pencere henüz hazır değil."));
    return 0;
}
