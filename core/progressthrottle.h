#pragma once
// The repaints of a long loop: its progress bar, counters and the window's
// pending messages follow the loop at its first step, at its last and in
// between at most every 50 ms, so painting never costs more than the work.

#include <QtGlobal>
#include <functional>

class ProgressThrottle {
public:
    static constexpr qint64 IntervalMs = 50;

    // True when the caller should repaint now: the first call, a call for
    // the last step, and any call 50 ms or more after the last repaint.
    bool due(bool last = false);
    bool due(qint64 done, qint64 total) { return due(done >= total); }
    // The next call repaints (a new run).
    void reset() { m_shown = false; }

    // The steady count in milliseconds the throttle measures with; tests
    // hold it still or move it while the guard lives.
    class Ticks {
    public:
        explicit Ticks(qint64 start = 0);
        ~Ticks();
        Ticks(const Ticks &) = delete;
        Ticks &operator=(const Ticks &) = delete;
        qint64 value;
    };

private:
    bool m_shown = false;
    qint64 m_at = 0;
};
