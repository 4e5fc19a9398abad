// The stalling file system of the tests: a held read waits, and passes however
// the hold ends, so a test that stalls the player can never hang for ever; a
// held write reaches the mirrored folder only once it passes.
#include "support/stalling_mount.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {
// Longest wait in milliseconds for each polled condition; the QTRY macros return as soon as it
// holds, so only a failing test spends the full ten seconds.
constexpr int kWaitMs = 10000;

// A file's whole content read on a thread of its own, as the player's engine reads.
struct BackgroundRead {
    // Set last by the reading thread: a test may touch bytes only after it has seen this true,
    // since nothing else guards the array.
    std::atomic<bool> done{false};
    QByteArray bytes;
};

// The thread is detached and shares ownership of the result, so a test that fails early can return
// while the read is still blocked, without leaving the thread a dangling pointer.
std::shared_ptr<BackgroundRead> startReading(const QString& path)
{
    auto read = std::make_shared<BackgroundRead>();
    std::thread([read, name = QFile::encodeName(path)] {
        const int file = ::open(name.constData(), O_RDONLY);
        char buffer[65536];
        ssize_t count = 0;
        // An error ends the loop just as the end of the file does, and done is set either way;
        // only comparing the bytes tells a whole read from a broken one.
        while (file >= 0 && (count = ::read(file, buffer, sizeof buffer)) > 0)
            read->bytes.append(buffer, count);
        if (file >= 0)
            ::close(file);
        read->done = true;
    }).detach();
    return read;
}

// Bytes written into a new file on a thread of their own, as the player saves.
std::shared_ptr<std::atomic<bool>> startWriting(const QString& path, const QByteArray& bytes)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([done, name = QFile::encodeName(path), bytes] {
        // O_EXCL demands a new file. A failed open or write is not reported through the flag, so
        // the caller has to look at the mirrored file to know what arrived.
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(file, bytes.constData(), bytes.size());
            ::close(file);
        }
        *done = true;
    }).detach();
    return done;
}

QByteArray patternBytes(int size)
{
    QByteArray bytes(size, '\0');
    // The pattern repeats every 251 bytes, which never lines up with blocks of a power of two, so
    // a block repeated or put in the wrong place changes the content. For example, i = 36 gives
    // 252 % 251 = 1.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}
}

enum class HoldEnds { released, mountDestroyed, unmountedOutside };

class TestStallingMount : public QObject {
    Q_OBJECT

private slots:
    void heldReadPasses_data();
    void heldReadPasses();
    void slowedReadGivesTheFile();
    void heldWriteReachesTheFolderOnceReleased();
};

void TestStallingMount::heldReadPasses_data()
{
    QTest::addColumn<HoldEnds>("ends");
    QTest::addColumn<bool>("wholeFile");
    QTest::newRow("release()") << HoldEnds::released << true;
    // With the mount gone, the read need only end; its content is not compared.
    QTest::newRow("the mount destroyed") << HoldEnds::mountDestroyed << false;
    QTest::newRow("a lazy unmount from outside") << HoldEnds::unmountedOutside << true;
}

void TestStallingMount::heldReadPasses()
{
    QFETCH(HoldEnds, ends);
    QFETCH(bool, wholeFile);
    QTemporaryDir source;
    const QByteArray content = patternBytes(300000);
    QFile file(source.filePath(QStringLiteral("song.mp3")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    // Held in an optional so that one of the cases can destroy the mount in mid-test with reset().
    std::optional<StallingMount> mount(std::in_place, source.path());
    if (!mount->failure().isEmpty())
        QSKIP(qPrintable(mount->failure()));

    // The hold must be in place before the thread starts, or the read could pass before anything
    // is checked.
    mount->stall();
    const auto read = startReading(mount->pathOf(QStringLiteral("song.mp3")));
    // Waiting for the count proves that the read has arrived and is held; without it, the check
    // that it is not done could pass merely because the thread had not started.
    QTRY_COMPARE_WITH_TIMEOUT(mount->heldReads(), 1, kWaitMs);
    QVERIFY(!read->done);

    switch (ends) {
    case HoldEnds::released:
        mount->release();
        break;
    case HoldEnds::mountDestroyed:
        mount.reset();
        break;
    case HoldEnds::unmountedOutside:
        // The file is still open in the reading thread, so a plain unmount would be refused as
        // busy; -z detaches the mount at once.
        QCOMPARE(QProcess::execute(QStringLiteral("fusermount3"),
                                   {QStringLiteral("-u"), QStringLiteral("-z"), mount->path()}),
                 0);
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(read->done, kWaitMs);
    if (wholeFile)
        QCOMPARE(read->bytes, content);
}

void TestStallingMount::slowedReadGivesTheFile()
{
    QTemporaryDir source;
    const QByteArray content = patternBytes(200000);
    QFile file(source.filePath(QStringLiteral("song.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    StallingMount mount(source.path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));

    mount.slow(200);
    const auto read = startReading(mount.pathOf(QStringLiteral("song.wav")));
    // No release() follows in this test: the read has to be seen waiting and then pass by itself,
    // leaving the count at 0.
    QTRY_COMPARE_WITH_TIMEOUT(mount.heldReads(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(read->done, kWaitMs);
    QCOMPARE(read->bytes, content);
    QCOMPARE(mount.heldReads(), 0);
}

void TestStallingMount::heldWriteReachesTheFolderOnceReleased()
{
    QTemporaryDir source;
    StallingMount mount(source.path(), StallingMount::Writes::allowed);
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));

    mount.stall();
    const QByteArray content = patternBytes(5000);
    const auto written = startWriting(mount.pathOf(QStringLiteral("list.mlt")), content);
    // A held write is counted by heldReads() too.
    QTRY_COMPARE_WITH_TIMEOUT(mount.heldReads(), 1, kWaitMs);
    QFile file(source.filePath(QStringLiteral("list.mlt")));
    // Creating the file is not held, only its data, so it can already be opened in the source
    // folder and is empty. The same handle, still at position 0, reads the content after the
    // release.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().isEmpty());
    QVERIFY(!*written);
    mount.release();
    QTRY_VERIFY_WITH_TIMEOUT(*written, kWaitMs);
    QCOMPARE(file.readAll(), content);
}

QTEST_GUILESS_MAIN(TestStallingMount)
#include "test_stalling_mount.moc"
