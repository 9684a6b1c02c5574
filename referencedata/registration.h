#pragma once
// Registers the openers of the reference-data windows in the window
// registry, under their class names (the main window's commands find them
// there).

void registerReferenceDataWindows();
