/*
 * Runs the stall_fs program on a temporary folder and steers it through two files: commands go
 * into a FIFO, and the state file tells what came of them. The constructor returns once the mount
 * is usable or failure_ says why not. Each command blocks until the state file shows the new mode,
 * so a test can rely on it straight after the call, and throws if that does not happen.
 */
#include "support/stalling_mount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace {
// The limit in milliseconds for the mount to appear, a command to take effect and the process to
// end.
constexpr int kAnswerMs = 10000;
}

StallingMount::StallingMount(const QString& sourceFolder, Writes writes)
{
    QDir(work_.path()).mkdir(QStringLiteral("mount"));
    QDir(work_.path()).mkdir(QStringLiteral("control"));
    fileSystem_.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{sourceFolder, controlPath({}), mountPoint()};
    if (writes == Writes::allowed)
        arguments << QStringLiteral("-orw");
    fileSystem_.start(QStringLiteral(STALL_FS_BINARY), arguments);
    failure_ = waitForMount();
}

StallingMount::~StallingMount()
{
    // Done in the destructor's body, so the mount is gone before the members, the temporary folder
    // among them, are destroyed.
    unmount();
}

QString StallingMount::failure() const
{
    return failure_;
}

QString StallingMount::path() const
{
    return mountPoint();
}

QString StallingMount::pathOf(const QString& name) const
{
    return QDir(mountPoint()).filePath(name);
}

void StallingMount::stall()
{
    command(QStringLiteral("stall"));
}

void StallingMount::slow(int milliseconds)
{
    command(QStringLiteral("slow %1").arg(milliseconds));
}

void StallingMount::release()
{
    command(QStringLiteral("go"));
}

int StallingMount::heldReads() const
{
    // From "stall\nheld 2\n" this takes the second line, "held 2", and then its second word,
    // giving 2; with no state file the result is 0.
    const QString held = state().section(QLatin1Char('\n'), 1, 1);
    return held.section(QLatin1Char(' '), 1).toInt();
}

QString StallingMount::controlPath(const QString& name) const
{
    return QDir(work_.filePath(QStringLiteral("control"))).filePath(name);
}

QString StallingMount::mountPoint() const
{
    return work_.filePath(QStringLiteral("mount"));
}

bool StallingMount::isMounted() const
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // The blanks on both sides match a whole field, so a mount at a longer path, such as one
    // ending in "mount2", is not taken for this one.
    const QByteArray wanted = ' ' + QFile::encodeName(mountPoint()) + ' ';
    return table.readAll().contains(wanted);
}

QString StallingMount::state() const
{
    QFile file(controlPath(QStringLiteral("state")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The state file comes with the file system's first request, a little before
// the mount shows in the table; reads are the mirror's only once both are there.
QString StallingMount::waitForMount()
{
    if (!work_.isValid())
        return QStringLiteral("no temporary folder");
    if (!fileSystem_.waitForStarted())
        return QStringLiteral("stall_fs did not start: ") + fileSystem_.errorString();
    const QDeadlineTimer deadline(kAnswerMs);
    while (state().isEmpty() || !isMounted()) {
        // A process that has already ended cannot mount any more, so the wait stops without using
        // up the deadline.
        if (fileSystem_.state() == QProcess::NotRunning || deadline.hasExpired())
            return QStringLiteral("stall_fs did not mount (is /dev/fuse usable here?)");
        QThread::msleep(5);
    }
    return {};
}

void StallingMount::command(const QString& line)
{
    // Never waits for a reader: without one (stall_fs gone) the open fails.
    const int fifo = ::open(QFile::encodeName(controlPath(QStringLiteral("control"))).constData(),
                            O_WRONLY | O_NONBLOCK);
    if (fifo < 0)
        throw std::runtime_error("stall_fs takes no commands: it is not running");
    const QByteArray bytes = line.toUtf8() + '\n';
    const bool written = ::write(fifo, bytes.constData(), bytes.size()) == bytes.size();
    ::close(fifo);
    // The write only puts the line into the FIFO; the mode shown in the state file proves that the
    // gate has applied it.
    if (!written || !waitForMode(line))
        throw std::runtime_error("stall_fs did not take the command " + line.toStdString());
}

bool StallingMount::waitForMode(const QString& mode) const
{
    const QDeadlineTimer deadline(kAnswerMs);
    // The first line repeats the command, such as "slow 200", so the whole text is compared.
    while (state().section(QLatin1Char('\n'), 0, 0) != mode) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// stall_fs lets its held reads pass and unmounts on SIGTERM; a lazy unmount
// cleans up after one that died without.
void StallingMount::unmount()
{
    if (fileSystem_.state() != QProcess::NotRunning) {
        fileSystem_.terminate();
        if (!fileSystem_.waitForFinished(kAnswerMs)) {
            fileSystem_.kill();
            fileSystem_.waitForFinished(kAnswerMs);
        }
    }
    // Looked at only after the process has ended, since a normal exit removes the mount itself.
    if (isMounted())
        QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), mountPoint()});
}
