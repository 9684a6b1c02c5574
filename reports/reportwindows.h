#pragma once
// The openers of the report and query windows, registered by class name in
// the window registry (the main window's commands and the pre-declaration
// window open them through it).

namespace Reports {
void registerWindows();
}
