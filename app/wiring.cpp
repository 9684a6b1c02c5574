#include "app/wiring.h"

#include "mainwindow/formMain.h"

#include <QApplication>

void installStartupSteps()
{
}

int runMainWindow(QApplication &app)
{
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
