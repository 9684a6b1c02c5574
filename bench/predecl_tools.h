#pragma once
// The measurements of bench_predecl_tools, one function per tool in its own
// source file (predecl_tools_*.cpp). Each makes its own database, prints its
// lines and returns its ratio against the bare statements; main prints the
// worst as the last line.

// The quick update of 5,000 changed lines and its commit against the same
// updates as bare prepared statements in one transaction.
double benchQuickUpdate(int lines, int rounds);

// The DİİB check and the line matching of a pre-declaration of the given
// lines against a declaration of 999 items, each against the same
// statements run bare through the sqlite3 library.
double benchDiibCheckAndMatching(int lines, int rounds);
