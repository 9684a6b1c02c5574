#pragma once
// The main window's commands that only open another window: their captions,
// the window each opens, the rights rule and its refusal text. A window's
// opener is registered by the part of the program that builds it; a command
// whose window has no opener yet is shown but disabled.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/windows/windowregistry.h"

class QWidget;

struct CommandDef {
    QString id;          // handler name, e.g. "AdvGlowButton9Click"
    QString button;      // toolbar or settings-tab caption, empty when none
    QString menuItem;    // menu caption, empty when none
    QString menu;        // "İş&lemler", "&Tablolar", "Listeler", "&Program"
    QString window;      // window class opened
    bool fullRightsOnly = false;
    QString refusal;     // shown to a user without full rights
};

namespace Commands {
extern const QString MsgReportAdminOnly;
extern const QString MsgFullRightsOnly;
extern const QString MsgSettingsAdminOnly;

const QList<CommandDef> &all();
const CommandDef *find(const QString &id);

// The openers live in the one window registry of the core; these forward to it.
using Opener = WindowRegistry::Opener;
void setOpener(const QString &windowClass, Opener opener);
bool hasOpener(const QString &windowClass);
void clearOpeners();
// Runs after the settings window closes (also after a failure): reloads the
// settings row into the data module.
void setSettingsReloader(std::function<void()> reload);

// Only the value 1 of SUPERUSER gives full rights.
bool hasFullRights(int superKullanici);
// Checks the rights, opens the window and runs what follows its closing.
// False when the command was refused or has no window yet.
bool run(const QString &id, QWidget *owner, int superKullanici);
}
