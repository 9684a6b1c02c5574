#pragma once
// The keyboard works alike in every window, installed once for the
// application (as WindowFit is):
// - Enter on a list grid whose double-click opens its record opens it as the
//   double-click does; Enter in a grid cell that is being edited, or in an
//   editable grid, keeps its usual meaning. Tab leaves a list grid for the
//   next box, as it leaves any box; an editable grid keeps Tab for its cells.
// - In a dialog Enter presses the dialog's default button (its main action)
//   or nothing: no other button becomes a default by being first or focused,
//   so Enter never deletes or switches a mode by accident. A focused button
//   is pressed with the space bar.
// - When a window closes, the window it was opened from gets the keyboard
//   back, with its focus where it was.
// Entry windows focus their first box when they open (focusFirstBox, called
// by EntryDialog).

class QApplication;
class QWidget;

namespace WindowKeys {
void install(QApplication &app);
// Focuses the first box of the window in tab order that takes typing (an
// enabled, visible, writable edit, combo, spin or date box); false when the
// window has none.
bool focusFirstBox(QWidget *window);
// The box focusFirstBox would focus, or nullptr.
QWidget *firstBox(QWidget *window);
}
