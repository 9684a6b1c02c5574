#pragma once
// The classes of every window the registry can open, sorted (the check that
// every window opens, fits the screen and closes covers each of them).

#include <QStringList>

namespace WindowRegistry {
QStringList registered();
}
