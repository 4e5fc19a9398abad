#pragma once

#include <QProcess>
#include <QString>

// A named pipe that a child process fills with a file's bytes. A pipe cannot
// be read twice, so playback cannot move within it. Throws std::runtime_error
// when the pipe cannot be made.
class PipedFile {
public:
    PipedFile(const QString& source, const QString& pipePath);
    ~PipedFile();
    PipedFile(const PipedFile&) = delete;
    PipedFile& operator=(const PipedFile&) = delete;

    QString path() const;

private:
    QString path_;
    QProcess writer_;
};
