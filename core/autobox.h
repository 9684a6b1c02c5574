#pragma once
// The boxes of the automatic mode. While a bulk run drives the windows (the
// data module's Global_AutoSend) nobody is at the desk: a box closes itself
// after a second and what it said is kept for the run's summary. Outside the
// automatic mode the plain box of its kind is shown and nothing is kept.

#include <QString>
#include <QStringList>

namespace AutoBox {

enum class Kind { Information, Warning, Error };

// How long a box of the automatic mode stays up.
constexpr int ClosesAfterMs = 1000;

bool automatic();
void show(Kind kind, const QString &text);
inline void information(const QString &text) { show(Kind::Information, text); }
inline void warning(const QString &text) { show(Kind::Warning, text); }
inline void error(const QString &text) { show(Kind::Error, text); }

// The texts of the self-closing boxes shown since the last call, in order;
// the list is cleared.
QStringList take();

} // namespace AutoBox
