// Work away from the window's thread hands its result to done once, also when
// done opens a loop of its own (a message box) and the work's thread lets go
// of what it held only after the result was taken, as on a loaded machine.
#include "platform/away_from_window.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {
// Held by the work: its thread lets go of it only once the result was taken.
class HeldUntilTaken {
public:
    explicit HeldUntilTaken(std::shared_ptr<std::atomic<bool>> taken) : taken_(std::move(taken)) {}
    HeldUntilTaken(const HeldUntilTaken&) = delete;
    HeldUntilTaken& operator=(const HeldUntilTaken&) = delete;
    ~HeldUntilTaken()
    {
        while (!*taken_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    std::shared_ptr<std::atomic<bool>> taken_;
};

// A loop of its own, as QDialog::exec runs one.
void runOwnLoop(std::chrono::milliseconds length)
{
    QEventLoop loop;
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    loop.exec();
}
}

class TestAwayFromWindow : public QObject {
    Q_OBJECT
private slots:
    void doneRunsOnceThoughItOpensALoop();
};

void TestAwayFromWindow::doneRunsOnceThoughItOpensALoop()
{
    QObject context;
    const auto taken = std::make_shared<std::atomic<bool>>(false);
    QList<int> found;
    bool loopEnded = false;
    awayFromWindow(
        context, [held = std::make_shared<HeldUntilTaken>(taken)] { return held ? 7 : 0; },
        [&](int result) {
            found.append(result);
            *taken = true;
            runOwnLoop(std::chrono::milliseconds(500));
            loopEnded = true;
        });
    QTRY_VERIFY(loopEnded);
    QCOMPARE(found, QList<int>{7});
}

QTEST_MAIN(TestAwayFromWindow)
#include "test_away_from_window.moc"
