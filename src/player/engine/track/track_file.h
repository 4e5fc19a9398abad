#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"

#include <QByteArray>
#include <QString>
#include <memory>

// A track opened once. The check that it is a regular file, the tag checks,
// the length and GStreamer's reading all go through this one descriptor, so
// a name swapped or renamed after the open cannot reach any of them. Read
// with plain reads, never mapped: a file that shrinks gives short reads, not
// a fault.
class TrackFile final : public TrackBytes {
public:
    // Opens without blocking on a pipe or device given by mistake; refusal()
    // tells why it cannot be played when it cannot.
    explicit TrackFile(const QByteArray& localPath);
    ~TrackFile() override;
    TrackFile(const TrackFile&) = delete;
    TrackFile& operator=(const TrackFile&) = delete;

    // Empty when the file is open and regular.
    QString refusal() const { return refusal_; }
    // Reach this very file while it is open, whatever its name leads to by then.
    QByteArray procPath() const;
    QByteArray uri() const;
    // As the file was when it was opened.
    qsizetype size() const override { return size_; }
    QByteArray read(qsizetype at, qsizetype count) const override;

private:
    int fd_ = -1;
    qsizetype size_ = 0;
    QString refusal_;
};

using SharedTrackFile = std::shared_ptr<const TrackFile>;

// A file that is not there, worded as GStreamer's errors are told to the user.
QString missingFileText();
