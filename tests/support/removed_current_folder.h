#pragma once

#include <QString>
#include <QTemporaryDir>

// Makes a new folder the process's current one and removes it, as a user's
// folder removed under a running program; for as long as the object lives.
// The folder current before is current again afterwards.
class RemovedCurrentFolder {
public:
    RemovedCurrentFolder();
    ~RemovedCurrentFolder();
    RemovedCurrentFolder(const RemovedCurrentFolder&) = delete;
    RemovedCurrentFolder& operator=(const RemovedCurrentFolder&) = delete;

    // Empty once current and removed, otherwise what failed.
    QString failure() const { return failure_; }
    // Where the folder was.
    QString path() const { return path_; }

private:
    QString previous_;
    QTemporaryDir scratch_;
    QString path_;
    QString failure_;
};
