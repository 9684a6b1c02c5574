/*
 * Decides whether a loop's repaint is due by comparing a steady millisecond count, taken from the
 * live Ticks guard or else from one process-wide timer, with the time of the last accepted
 * repaint.
 */
#include "core/progressthrottle.h"

#include <QElapsedTimer>

namespace {
ProgressThrottle::Ticks *held = nullptr;

qint64 nowMs()
{
    if (held)
        return held->value;
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}
} // namespace

ProgressThrottle::Ticks::Ticks(qint64 start) : value(start)
{
    held = this;
}

ProgressThrottle::Ticks::~Ticks()
{
    if (held == this)
        held = nullptr;
}

bool ProgressThrottle::due(bool last)
{
    const qint64 now = nowMs();
    if (!last && m_shown && now - m_at < IntervalMs)
        return false;
    m_shown = true;
    m_at = now;
    return true;
}
