#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A regular file opened for reading. A FIFO, device or socket is refused before
// anything opens it: opening one can block until a writer comes, or act on a device.
// The file is closed when the reader goes.
class RegularFileReader {
public:
    explicit RegularFileReader(const QString& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The next bytes, at most `maxBytes`: empty at the end, nothing on a read error.
    std::optional<QByteArray> read(qsizetype maxBytes);

private:
    int fd_ = -1;
};
