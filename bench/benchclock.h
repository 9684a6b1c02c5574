#pragma once
// The clock of the benchmarks that set the program against its bare
// baseline round by round: the elapsed time and the processor time of this
// thread over one run, and the best of the rounds. The machine's other work
// only ever adds time, so each side is taken at its best round; the
// processor time is what the ratios are taken on, as the other work of a
// busy machine adds far less to it than to the elapsed time.

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <ctime>
#include <limits>

namespace benchclock {

struct Span {
    qint64 wall = 0, cpu = 0; // nanoseconds
};

inline qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Elapsed and processor time since restart().
struct Watch {
    QElapsedTimer wall;
    qint64 cpuAt = 0;
    void restart()
    {
        wall.restart();
        cpuAt = threadCpuNs();
    }
    Span elapsed() const { return {wall.nsecsElapsed(), threadCpuNs() - cpuAt}; }
};

// The best round of one side, in nanoseconds.
inline double best(const QList<Span> &spans, qint64 Span::*field)
{
    qint64 b = std::numeric_limits<qint64>::max();
    for (const Span &s : spans)
        b = std::min(b, s.*field);
    return double(b);
}

} // namespace benchclock
