// Reads away from the window's thread, taken in the order they were asked for:
// a later read waits for the one before it, a failure reaches the guard, and
// what a read finds after its owner has gone is dropped.
#include "platform/reads_in_turn.h"

#include <QDialog>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {
// A gate a read waits at until the test opens it.
struct Gate {
    std::atomic<bool> reached{false};
    std::atomic<bool> open{false};
    void passWhenOpen()
    {
        reached = true;
        while (!open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// A read that records its name when started and, once taken, in `taken`.
ReadsInTurn::Start recordingRead(const QString& name, QStringList& started, QStringList& taken,
                                 std::shared_ptr<Gate> gate = nullptr)
{
    return [name, &started, &taken, gate] {
        started.append(name);
        return [name, &taken, gate]() -> ReadsInTurn::Take {
            if (gate)
                gate->passWhenOpen();
            return [name, &taken] { taken.append(name); };
        };
    };
}
}

class TestReadsInTurn : public QObject {
    Q_OBJECT
private slots:
    void aLaterReadWaitsForTheOneBefore();
    void aFailureReachesTheGuard();
    void resultsWaitOutAModalWindow();
    void aResultAfterTheReadsHaveGoneIsDropped();
};

void TestReadsInTurn::aLaterReadWaitsForTheOneBefore()
{
    QWidget window;
    ReadsInTurn reads(window, [](const ReadsInTurn::Take& take) { take(); });
    QStringList started, taken;
    const auto held = std::make_shared<Gate>();
    reads.queue(recordingRead("held", started, taken, held));
    reads.queue(recordingRead("quick", started, taken));
    QTRY_VERIFY(held->reached);
    // The window's thread goes on meanwhile, and the next read has not begun.
    QTest::qWait(50);
    QCOMPARE(started, QStringList{"held"});
    QVERIFY(taken.isEmpty());
    QVERIFY(reads.isBusy());
    held->open = true;
    QTRY_COMPARE(taken, (QStringList{"held", "quick"}));
    QCOMPARE(started, (QStringList{"held", "quick"}));
    QVERIFY(!reads.isBusy());
}

void TestReadsInTurn::aFailureReachesTheGuard()
{
    QWidget window;
    QStringList told;
    ReadsInTurn reads(window, [&](const ReadsInTurn::Take& take) {
        try {
            take();
        } catch (const std::runtime_error& failure) {
            told.append(QString::fromLatin1(failure.what()));
        }
    });
    QStringList started, taken;
    reads.queue([]() -> ReadsInTurn::Read { throw std::runtime_error("starting failed"); });
    reads.queue([]() -> ReadsInTurn::Read {
        return []() -> ReadsInTurn::Take { throw std::runtime_error("reading failed"); };
    });
    reads.queue(recordingRead("after", started, taken));
    QTRY_COMPARE(taken, QStringList{"after"});
    QCOMPARE(told, (QStringList{"starting failed", "reading failed"}));
}

void TestReadsInTurn::resultsWaitOutAModalWindow()
{
    QWidget window;
    window.show();
    ReadsInTurn reads(window, [](const ReadsInTurn::Take& take) { take(); });
    QDialog modal(&window);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    QStringList started, taken;
    reads.queue(recordingRead("read", started, taken));
    QTRY_COMPARE(started, QStringList{"read"});
    QTest::qWait(50);
    QVERIFY(taken.isEmpty());
    modal.close();
    QTRY_COMPARE(taken, QStringList{"read"});
}

void TestReadsInTurn::aResultAfterTheReadsHaveGoneIsDropped()
{
    QWidget window;
    auto reads = std::make_optional<ReadsInTurn>(window, [](const ReadsInTurn::Take& take) { take(); });
    QStringList started, taken;
    const auto held = std::make_shared<Gate>();
    reads->queue(recordingRead("late", started, taken, held));
    QTRY_VERIFY(held->reached);
    reads.reset();
    held->open = true;
    QTest::qWait(100);
    QVERIFY(taken.isEmpty());
}

QTEST_MAIN(TestReadsInTurn)
#include "test_reads_in_turn.moc"
