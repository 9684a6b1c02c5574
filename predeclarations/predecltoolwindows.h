#pragma once
// Registers the openers of the pre-declaration tools built here: the copy
// under a new regime (main window), the bulk copy of registration
// information, the field copy between lines, the line deletion, the cancel
// and the quick update (pre-declaration window).

void registerPreDeclarationTools();
