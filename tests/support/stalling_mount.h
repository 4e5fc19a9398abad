#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A mirror of a folder on the stall_fs FUSE file system, read-only unless
// asked otherwise, mounted in a temporary folder for as long as the object lives, whose reads and writes can
// be held until released or slowed, as a hung network share or a dying disk
// does; so are the stats of what lies in a folder named "hung" on it.
// Each command is in force when it returns. Held reads also pass when the
// object is destroyed, and the mount goes with it. Create it on the thread
// that lives longest (the main one): the mount ends with that thread.
class StallingMount {
public:
    enum class Writes { refused, allowed };
    explicit StallingMount(const QString& sourceFolder, Writes writes = Writes::refused);
    ~StallingMount();
    StallingMount(const StallingMount&) = delete;
    StallingMount& operator=(const StallingMount&) = delete;

    // Empty once mounted, otherwise why not (no FUSE here, say): for QSKIP.
    QString failure() const;
    // Where the mirror of the source folder is mounted.
    QString path() const;
    QString pathOf(const QString& name) const;

    // Every read and write from now on waits for release().
    void stall();
    // Every read and write from now on waits this long first.
    void slow(int milliseconds);
    // Reads and writes pass at once again, held ones included.
    void release();
    // Reads and writes waiting now, stalled or slowed.
    int heldReads() const;

private:
    QString controlPath(const QString& name) const;
    QString mountPoint() const;
    bool isMounted() const;
    QString state() const;
    QString waitForMount();
    void command(const QString& line);
    bool waitForMode(const QString& mode) const;
    void unmount();

    QTemporaryDir work_;
    QProcess fileSystem_;
    QString failure_;
};
