// Reads away from the window's thread, taken in the order they were asked for:
// a later read waits for the one before it, a failure reaches the guard, and
// what a read finds after its owner has gone is dropped. On the way out the
// reads asked for end in turn before it goes on, unless one is held too long.
#include "platform/reads_in_turn.h"

#include <QDialog>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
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

// The names of reads as they end, each on its own thread.
class EndedReads {
public:
    void add(const QString& name)
    {
        const std::lock_guard lock(mutex_);
        names_.append(name);
    }
    QStringList names() const
    {
        const std::lock_guard lock(mutex_);
        return names_;
    }

private:
    mutable std::mutex mutex_;
    QStringList names_;
};

// A read that records its name when started, as it ends in `ended`, and once
// taken in `taken`.
ReadsInTurn::Start recordingRead(const QString& name, QStringList& started, QStringList& taken,
                                 std::shared_ptr<Gate> gate = nullptr, std::shared_ptr<EndedReads> ended = nullptr)
{
    return [name, &started, &taken, gate, ended] {
        started.append(name);
        return [name, &taken, gate, ended]() -> ReadsInTurn::Take {
            if (gate)
                gate->passWhenOpen();
            if (ended)
                ended->add(name);
            return [name, &taken] { taken.append(name); };
        };
    };
}

std::chrono::steady_clock::time_point after(std::chrono::milliseconds wait)
{
    return std::chrono::steady_clock::now() + wait;
}
}

class TestReadsInTurn : public QObject {
    Q_OBJECT
private slots:
    void aLaterReadWaitsForTheOneBefore();
    void aFailureReachesTheGuard();
    void resultsWaitOutAModalWindow();
    void aResultAfterTheReadsHaveGoneIsDropped();
    void onLeavingTheReadsAskedForEndInTurn();
    void onLeavingAReadHeldPastTheDeadlineIsLeft();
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

void TestReadsInTurn::onLeavingTheReadsAskedForEndInTurn()
{
    QWidget window;
    ReadsInTurn reads(window, [](const ReadsInTurn::Take& take) { take(); });
    QStringList started, taken;
    const auto held = std::make_shared<Gate>();
    const auto ended = std::make_shared<EndedReads>();
    reads.queue(recordingRead("running", started, taken, held, ended));
    reads.queue(recordingRead("waiting", started, taken, nullptr, ended));
    QTRY_VERIFY(held->reached);
    // Let go while the way out most likely waits for it already.
    std::thread([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held->open = true;
    }).detach();
    reads.finishBy(after(std::chrono::seconds(20)));
    QCOMPARE(ended->names(), (QStringList{"running", "waiting"}));
    // Nothing found is taken, nor is a read asked for later started.
    reads.queue(recordingRead("later", started, taken));
    QTest::qWait(100);
    QVERIFY(taken.isEmpty());
    QCOMPARE(started, (QStringList{"running", "waiting"}));
}

void TestReadsInTurn::onLeavingAReadHeldPastTheDeadlineIsLeft()
{
    QWidget window;
    ReadsInTurn reads(window, [](const ReadsInTurn::Take& take) { take(); });
    QStringList started, taken;
    const auto held = std::make_shared<Gate>();
    const auto ended = std::make_shared<EndedReads>();
    reads.queue(recordingRead("held", started, taken, held, ended));
    reads.queue(recordingRead("behind", started, taken, nullptr, ended));
    QTRY_VERIFY(held->reached);
    reads.finishBy(after(std::chrono::milliseconds(200)));
    // The one behind still waits its turn, which comes if the held one ends.
    QVERIFY(ended->names().isEmpty());
    held->open = true;
    QTRY_COMPARE(ended->names(), (QStringList{"held", "behind"}));
    QTest::qWait(100);
    QVERIFY(taken.isEmpty());
}

QTEST_MAIN(TestReadsInTurn)
#include "test_reads_in_turn.moc"
