#pragma once
// Every window opens on the screen at a size that fits it: a window whose
// designed size is larger than the screen's work area opens at the work
// area's size, and a window that would lie partly off the screen is moved
// onto it; grid columns narrower than their captions are widened to them.
// Installed once for the application; windows need no code of their own.

class QApplication;

namespace WindowFit {
void install(QApplication &app);
}
