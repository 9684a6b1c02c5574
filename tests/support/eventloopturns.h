#pragma once
// Counts the turns the event loop takes while the object lives (each
// processEvents of a long loop): a timer without interval fires once per turn.

#include <QObject>
#include <QTimer>

class EventLoopTurns {
public:
    EventLoopTurns()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++turns; });
        m_timer.start();
    }
    int turns = 0;

private:
    QTimer m_timer;
};
