#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A track's bytes, read a piece at a time, whatever its format: nothing here
// holds a whole file. A read that reaches past the end, or into a part the
// file has lost since size() was taken, gives the bytes there were.
class TrackBytes {
public:
    virtual ~TrackBytes() = default;
    virtual qsizetype size() const = 0;
    virtual QByteArray read(qsizetype at, qsizetype count) const = 0;
};

// Bytes already in memory (tests, fuzzing); the view must outlive the object.
class TrackBytesInMemory final : public TrackBytes {
public:
    explicit TrackBytesInMemory(QByteArrayView bytes) : bytes_(bytes) {}
    qsizetype size() const override { return bytes_.size(); }
    QByteArray read(qsizetype at, qsizetype count) const override;

private:
    QByteArrayView bytes_;
};
