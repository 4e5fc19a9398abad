// Replacing a file when the save is killed or meets a file size limit: no named
// partial file stays behind, and what an earlier killed save left is removed.
// Each save runs in a child process, so it can be killed or meet the limit
// under the system's default signal handling.
#include "platform/files/file_replace.h"
#include "platform/file_size_signal.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TemporaryFile)

namespace {
constexpr qsizetype kLargeSave = qsizetype(128) << 20;
const QByteArray Old("/old.mp3\r\n");

// The child's file that is being written in `folder`, once it holds some bytes.
bool isWritingInto(pid_t child, const QString& folder)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(child));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        const QString open = QFile::symLinkTarget(fds.filePath(fd));
        struct stat info {};
        if (open.startsWith(folder + QLatin1Char('/'))
            && ::stat(QFile::encodeName(fds.filePath(fd)).constData(), &info) == 0 && info.st_size > 0)
            return true;
    }
    return false;
}

// Status of the child as waitpid gives it.
int waitFor(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

void makeOld(const QString& path, time_t secondsAgo)
{
    const timespec then{std::time(nullptr) - secondsAgo, 0};
    const timespec times[2] = {then, then};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}
}

class TestFileReplace : public QObject {
    Q_OBJECT
private slots:
    void init();

    void killDuringSave_data();
    void killDuringSave();
    void staleTemporariesRemoved();
    void fileSizeLimitFailsTheWrite_data();
    void fileSizeLimitFailsTheWrite();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString target_;
};

void TestFileReplace::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    target_ = dir_->filePath(QStringLiteral("mix.mlt"));
    writeBytes(target_, Old);
}

void TestFileReplace::killDuringSave_data()
{
    QTest::addColumn<TemporaryFile>("temporary");
    QTest::addColumn<bool>("leavesNamedFile");
    QTest::newRow("unnamed until complete") << TemporaryFile::UnnamedWhereSupported << false;
    QTest::newRow("file system without unnamed files") << TemporaryFile::Named << true;
}

void TestFileReplace::killDuringSave()
{
    QFETCH(TemporaryFile, temporary);
    QFETCH(bool, leavesNamedFile);
    const QByteArray large(kLargeSave, 'x');
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        replaceFile(target_, large, temporary);
        ::_exit(0);
    }
    while (!isWritingInto(child, dir_->path()) && ::waitpid(child, nullptr, WNOHANG) == 0) {
    }
    ::kill(child, SIGKILL);
    QVERIFY2(WIFSIGNALED(waitFor(child)), "the save ended before it could be killed");

    QCOMPARE(readBytes(target_), Old);
    const QStringList left = folderContents(dir_->path());
    QCOMPARE(left.size(), leavesNamedFile ? 2 : 1);
    if (!leavesNamedFile)
        return;
    // The next save removes it, once it is old enough to belong to no running save.
    QVERIFY(left[0].startsWith(QStringLiteral(".mlt-")));
    makeOld(dir_->filePath(left[0]), 3600);
    QCOMPARE(replaceFile(target_, "/new.mp3\r\n", temporary), QString());
    QCOMPARE(folderContents(dir_->path()), QStringList{"mix.mlt"});
}

void TestFileReplace::staleTemporariesRemoved()
{
    const QStringList stale{".mlt-0", ".mlt-1z141z3"};
    const QStringList kept{".mlt-young", ".mlt-", ".mlt-UPPER", ".mlt-12345678", "a.mlt-1", "other"};
    for (const QString& name : stale + kept)
        writeBytes(dir_->filePath(name), "partial");
    QVERIFY(QDir(dir_->path()).mkdir(".mlt-dir"));
    QVERIFY(QFile::link(dir_->filePath("other"), dir_->filePath(".mlt-link")));
    for (const QString& name : stale + kept + QStringList{".mlt-dir", ".mlt-link"})
        if (name != ".mlt-young")
            makeOld(dir_->filePath(name), 3600);

    QCOMPARE(replaceFile(target_, "/new.mp3\r\n"), QString());

    QStringList expected = kept + QStringList{".mlt-dir", ".mlt-link", "mix.mlt"};
    expected.sort();
    QCOMPARE(folderContents(dir_->path()), expected);
    QCOMPARE(readBytes(target_), QByteArray("/new.mp3\r\n"));
}

void TestFileReplace::fileSizeLimitFailsTheWrite_data()
{
    QTest::addColumn<TemporaryFile>("temporary");
    QTest::newRow("unnamed until complete") << TemporaryFile::UnnamedWhereSupported;
    QTest::newRow("named") << TemporaryFile::Named;
}

// With the signal ignored as the program does at its start, the save fails with
// a reason instead of ending the process, and leaves nothing behind.
void TestFileReplace::fileSizeLimitFailsTheWrite()
{
    QFETCH(TemporaryFile, temporary);
    const QString reasonFile = dir_->filePath(QStringLiteral("reason"));
    const QByteArray large(64 << 10, 'x');
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        ignoreFileSizeSignal();
        QFile out(reasonFile);
        out.open(QIODevice::WriteOnly);
        const rlimit limit{4096, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const QByteArray reason = replaceFile(target_, large, temporary).toUtf8();
        ::_exit(out.write(reason) == reason.size() && out.flush() ? 0 : 1);
    }
    const int status = waitFor(child);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the save ended the process");
    QCOMPARE(readBytes(reasonFile), QByteArray("File too large"));
    QCOMPARE(readBytes(target_), Old);
    QCOMPARE(folderContents(dir_->path()), (QStringList{"mix.mlt", "reason"}));
}

QTEST_APPLESS_MAIN(TestFileReplace)
#include "test_file_replace.moc"
