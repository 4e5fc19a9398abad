// When a position read is answered without asking the pipeline, and with what.
#include "player/engine/position_estimate.h"

#include <QTest>

using namespace std::chrono_literals;
using Clock = PositionEstimate::Clock;

// Registering the optional as a metatype lets it travel through a test column and QFETCH.
Q_DECLARE_METATYPE(std::optional<PositionEstimate::Nanoseconds>)

class TestPositionEstimate : public QObject {
    Q_OBJECT
private slots:
    // Each row gives whether the clock runs, whether a position was remembered, the time passed
    // since then, and the answer wanted.
    void answers_data();
    void answers();
};

void TestPositionEstimate::answers_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<int>("laterMs");
    QTest::addColumn<std::optional<PositionEstimate::Nanoseconds>>("expected");
    // Left empty, this stands for "no estimate": the caller has to ask the pipeline.
    const std::optional<PositionEstimate::Nanoseconds> ask;
    const PositionEstimate::Nanoseconds fiveSeconds = 5'000'000'000;
    QTest::newRow("nothing remembered: ask") << true << false << 0 << ask;
    QTest::newRow("playing: moves with the clock") << true << true << 40 << std::optional(fiveSeconds + 40'000'000);
    QTest::newRow("playing, answer too old: ask") << true << true << 100 << ask;
    // A read 5 ms before the remembered moment gives no estimate, rather than a position that runs
    // backwards.
    QTest::newRow("clock went back: ask") << true << true << -5 << ask;
    // Age does not matter while held: a minute later the answer is still exactly 5 s.
    QTest::newRow("held: stays where it was") << false << true << 60'000 << std::optional(fiveSeconds);
}

void TestPositionEstimate::answers()
{
    QFETCH(bool, running);
    QFETCH(bool, remembered);
    QFETCH(int, laterMs);
    QFETCH(std::optional<PositionEstimate::Nanoseconds>, expected);
    PositionEstimate estimate;
    estimate.setRunning(running);
    const Clock::time_point asked = Clock::now();
    if (remembered)
        estimate.remember(5'000'000'000, asked);
    // Reading relative to the remembered instant keeps the real time between the calls out of the
    // result.
    QCOMPARE(estimate.at(asked + std::chrono::milliseconds(laterMs)), expected);
}

QTEST_APPLESS_MAIN(TestPositionEstimate)
#include "test_position_estimate.moc"
