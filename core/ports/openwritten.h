#pragma once
// Opening a file the program has written, with the desktop's program for it.

#include <QString>

namespace Ports {
// Hands the file to the opener; when the desktop cannot open it, tells the
// user where the file is.
void openWritten(const QString &file);
}
