#pragma once
// Connects the start-up steps and the window openers of the libraries.

class QApplication;

void installStartupSteps();
// Registers the openers of the windows that the commands and other windows
// open by class name (also called by installStartupSteps).
void installWindowOpeners();
// Creates the main window and runs the message loop; returns the exit code.
int runMainWindow(QApplication &app);
