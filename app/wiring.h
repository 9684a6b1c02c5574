#pragma once
// Connects the start-up steps and the window openers of the libraries.

class QApplication;

void installStartupSteps();
// Creates the main window and runs the message loop; returns the exit code.
int runMainWindow(QApplication &app);
