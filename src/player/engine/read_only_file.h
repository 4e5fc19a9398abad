#pragma once

#include "player/engine/mp3/mp3_bytes.h"

// A regular file read with plain reads, never mapped: a file that shrinks
// while it is read gives short reads, not a fault. Opened without blocking, so
// a pipe or device given by mistake is not waited on; such a file, or one that
// cannot be opened, reads as empty. Reads never move the descriptor's offset
// (pread), so a borrowed descriptor can be read by others meanwhile.
class ReadOnlyFile final : public mp3::Bytes {
public:
    explicit ReadOnlyFile(const QByteArray& localPath);
    // A descriptor the caller opened and still owns: it is read, never closed.
    struct Borrowed {
        int fd = -1;
    };
    explicit ReadOnlyFile(Borrowed descriptor);
    ~ReadOnlyFile() override;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // As the file was when it was opened (or borrowed).
    qsizetype size() const override { return size_; }
    QByteArray read(qsizetype at, qsizetype count) const override;

private:
    // Takes `fd` when it is a regular file; false if not.
    bool adopt(int fd);

    int fd_ = -1;
    qsizetype size_ = 0;
    bool owned_ = true;
};
