#pragma once
// One registry of the windows that a window of a lower library must open
// without linking the library that builds it (the pre-declaration window
// opening the message window, an invoice window opening a record's message
// history, the main window's command table). Keyed by the window's class
// name; app/wiring.cpp fills it at start. A window with no opener is shown
// as a disabled command.
//
// Hand-over values travel through the data module's public fields (KayitID,
// KayitID2, FormOnlyInfo, the id lists, ...), as between any two windows.

#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace WindowRegistry {
// Opens the window modally with owner as its owner and frees it after.
using Opener = std::function<void(QWidget *owner)>;

void setOpener(const QString &windowClass, Opener opener);
// An opener that takes what its opener hands over beyond the data module's
// fields, by name (the regime-specific report "TfrmROBRapor" takes
// "RaporCagriEkran": 0 for the pre-declaration current in
// AQVLQ_PreDeclaration, 1, the default, for the general report).
using OpenerWithArgs = std::function<void(QWidget *owner, const QVariantMap &args)>;
void setOpenerWithArgs(const QString &windowClass, OpenerWithArgs opener);
bool hasOpener(const QString &windowClass);
// Opens the window; false when no opener is registered for it. Failures of
// the opener (database errors and the like) are shown in the error box.
bool open(const QString &windowClass, QWidget *owner, const QVariantMap &args = {});
// Forgets every opener (tests).
void clear();
}
