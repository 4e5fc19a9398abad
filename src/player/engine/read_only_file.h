#pragma once

#include "player/engine/mp3/mp3_bytes.h"

// A regular file read with plain reads, never mapped: a file that shrinks
// while it is read gives short reads, not a fault. Opened without blocking, so
// a pipe or device given by mistake is not waited on; such a file, or one that
// cannot be opened, reads as empty.
class ReadOnlyFile final : public mp3::Bytes {
public:
    explicit ReadOnlyFile(const QByteArray& localPath);
    ~ReadOnlyFile() override;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // As the file was when it was opened.
    qsizetype size() const override { return size_; }
    QByteArray read(qsizetype at, qsizetype count) const override;

private:
    int fd_ = -1;
    qsizetype size_ = 0;
};
