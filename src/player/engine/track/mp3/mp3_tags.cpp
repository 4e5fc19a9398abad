#include "player/engine/track/mp3/mp3_tags.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace mp3 {
namespace {

constexpr qsizetype kId3v2HeaderBytes = 10;
constexpr qsizetype kId3v1Bytes = 128;
constexpr qsizetype kApeFooterBytes = 32;
constexpr quint32 kApeHasHeader = 0x80000000u;
// Readers add the header's 32 bytes to the size in 32 bits.
constexpr quint32 kLargestApeSize = 0xFFFFFFFFu - quint32(kApeFooterBytes);
constexpr qsizetype kLyricsTrailerBytes = 15; // six digits of size, then "LYRICS200"
// Every footer that tagBytesBefore reads lies in this many bytes before the end.
constexpr qsizetype kLongestFooter = kId3v1Bytes;

// Bytes read at a place in the file; `at` is where the first one lies.
struct Piece {
    QByteArray bytes;
    qsizetype at = 0;

    bool holds(qsizetype from, QByteArrayView text) const
    {
        const qsizetype offset = from - at;
        return offset >= 0 && offset + text.size() <= bytes.size() && bytes.sliced(offset, text.size()) == text;
    }
    quint8 byteAt(qsizetype where) const { return quint8(bytes[where - at]); }
    const char* dataAt(qsizetype where) const { return bytes.constData() + (where - at); }
};

// The `count` bytes before `end`, fewer when the file starts sooner.
Piece pieceBefore(const TrackBytes& file, qsizetype end, qsizetype count)
{
    const qsizetype from = std::max<qsizetype>(0, end - count);
    return Piece{file.read(from, end - from), from};
}

// Four bytes of seven bits each; a set high bit means the bytes are not a size.
qsizetype syncsafeAt(const Piece& piece, qsizetype at)
{
    qsizetype value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        if (piece.byteAt(at + i) & 0x80)
            return -1;
        value = (value << 7) | piece.byteAt(at + i);
    }
    return value;
}

// Lyrics3 v2 writes its size as ASCII digits; -1 if they are not.
qsizetype decimalAt(const Piece& piece, qsizetype at, qsizetype digits)
{
    if (at < piece.at)
        return -1;
    qsizetype value = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        const char digit = char(piece.byteAt(at + i));
        if (digit < '0' || digit > '9')
            return -1;
        value = value * 10 + (digit - '0');
    }
    return value;
}

// Bytes taken by an ID3v2 tag whose header (or footer, marked "3DI") is at `at`; 0 if none.
qsizetype id3v2Bytes(const Piece& piece, qsizetype at, QByteArrayView mark)
{
    if (!piece.holds(at, mark) || at + kId3v2HeaderBytes > piece.at + piece.bytes.size()
        || piece.byteAt(at + 3) == 0xFF)
        return 0;
    const qsizetype body = syncsafeAt(piece, at + 6);
    if (body < 0)
        return 0;
    const bool hasFooter = piece.byteAt(at + 5) & 0x10;
    return kId3v2HeaderBytes + body + (hasFooter || mark == "3DI" ? kId3v2HeaderBytes : 0);
}

struct ApeFields {
    quint32 size = 0; // the items and the footer, without a header
    quint32 flags = 0;
};

std::optional<ApeFields> apeFieldsAt(const Piece& piece, qsizetype at)
{
    if (!piece.holds(at, "APETAGEX") || at + kApeFooterBytes > piece.at + piece.bytes.size())
        return std::nullopt;
    return ApeFields{qFromLittleEndian<quint32>(piece.dataAt(at + 12)),
                     qFromLittleEndian<quint32>(piece.dataAt(at + 20))};
}

qsizetype apeTagBytes(const ApeFields& ape)
{
    return qsizetype(ape.size) + (ape.flags & kApeHasHeader ? kApeFooterBytes : 0);
}

qsizetype tagBytesBefore(const TrackBytes& file, qsizetype end)
{
    const Piece tail = pieceBefore(file, end, kLongestFooter);
    if (tail.bytes.size() != end - tail.at)
        return 0;
    if (end >= kId3v1Bytes && tail.holds(end - kId3v1Bytes, "TAG"))
        return kId3v1Bytes;
    if (const auto ape = apeFieldsAt(tail, end - kApeFooterBytes))
        return apeTagBytes(*ape);
    if (tail.holds(end - 9, "LYRICS200")) {
        const qsizetype lyrics = decimalAt(tail, end - kLyricsTrailerBytes, 6);
        return lyrics >= 0 ? lyrics + kLyricsTrailerBytes : 0;
    }
    if (end >= kId3v2HeaderBytes)
        return id3v2Bytes(tail, end - kId3v2HeaderBytes, "3DI");
    return 0;
}

qsizetype id3v2BytesAt(const TrackBytes& file, qsizetype at)
{
    return id3v2Bytes(Piece{file.read(at, kId3v2HeaderBytes), at}, at, "ID3");
}

// How far a walk over stacked tags at one end of the file got.
struct Edge {
    qsizetype at = 0;
    bool tooManyTags = false;
};

// Steps from `from` over one tag at a time while `past` (where the tag at a
// place ends, or the place itself when none is there) moves on.
template <typename Past>
Edge walkEdge(qsizetype from, Past past)
{
    Edge edge{from, false};
    for (int tags = 0;; ++tags) {
        const qsizetype next = past(edge.at);
        if (next == edge.at)
            return edge;
        if (tags == kMostTagsAtAnEnd) {
            edge.tooManyTags = true;
            return edge;
        }
        edge.at = next;
    }
}

Edge walkFront(const TrackBytes& file)
{
    return walkEdge(0, [&](qsizetype at) { return std::min(at + id3v2BytesAt(file, at), file.size()); });
}

Edge walkBack(const TrackBytes& file, qsizetype begin)
{
    return walkEdge(file.size(), [&](qsizetype end) {
        const qsizetype tag = tagBytesBefore(file, end);
        return tag > 0 && tag <= end - begin ? end - tag : end;
    });
}

bool apeFooterOverruns(const TrackBytes& file, qsizetype end)
{
    const auto ape = apeFieldsAt(pieceBefore(file, end, kApeFooterBytes), end - kApeFooterBytes);
    return ape && (ape->size > kLargestApeSize || apeTagBytes(*ape) > end);
}

bool apeHeaderOverruns(const TrackBytes& file, qsizetype at)
{
    const auto ape = apeFieldsAt(Piece{file.read(at, kApeFooterBytes), at}, at);
    return ape && (ape->size > kLargestApeSize || at + kApeFooterBytes + qsizetype(ape->size) > file.size());
}

bool apeTagOverruns(const TrackBytes& file, qsizetype audioBegin)
{
    const qsizetype end = file.size();
    const bool id3v1 = end >= kId3v1Bytes && pieceBefore(file, end, kId3v1Bytes).holds(end - kId3v1Bytes, "TAG");
    return apeHeaderOverruns(file, audioBegin) || apeFooterOverruns(file, end)
        || (id3v1 && apeFooterOverruns(file, end - kId3v1Bytes));
}

} // namespace

TagLayout walkTags(const TrackBytes& file)
{
    const Edge front = walkFront(file);
    const Edge back = walkBack(file, front.at);
    return {{front.at, back.at}, apeTagOverruns(file, front.at), front.tooManyTags || back.tooManyTags};
}

} // namespace mp3
