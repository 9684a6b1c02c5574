// The shared repaint throttle of long loops: the first step, the last and
// otherwise at most one repaint per 50 ms of a steady count.

#include "core/progressthrottle.h"

#include <QTest>

class TestProgressThrottle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void repaints_data();
    void repaints();
};

void TestProgressThrottle::repaints_data()
{
    // Each step: the steady count in ms when it comes, and whether it is the last.
    QTest::addColumn<QList<qint64>>("at");
    QTest::addColumn<int>("last"); // index of the last step, -1 for none
    QTest::addColumn<QList<bool>>("due");
    QTest::newRow("a fast loop: first and last") << QList<qint64>{0, 1, 2, 3, 4} << 4
                                                 << QList<bool>{true, false, false, false, true};
    QTest::newRow("one step is first and last") << QList<qint64>{7} << 0 << QList<bool>{true};
    QTest::newRow("50 ms after the last repaint") << QList<qint64>{0, 49, 50, 60, 99, 100} << -1
                                                  << QList<bool>{true, false, true, false, false, true};
    QTest::newRow("a slow loop: every step") << QList<qint64>{0, 80, 160, 240} << -1
                                             << QList<bool>{true, true, true, true};
}

void TestProgressThrottle::repaints()
{
    QFETCH(QList<qint64>, at);
    QFETCH(int, last);
    QFETCH(QList<bool>, due);
    ProgressThrottle::Ticks ticks;
    ProgressThrottle t;
    QList<bool> seen;
    for (int i = 0; i < at.size(); ++i) {
        ticks.value = at[i];
        seen << t.due(i == last);
    }
    QCOMPARE(seen, due);
    // A new run repaints at its first step whatever the count says.
    t.reset();
    QVERIFY(t.due());
}

QTEST_MAIN(TestProgressThrottle)
#include "tst_progressthrottle.moc"
