/*
 * Narrows a file to its audio by peeling tags off both ends. audioRange first steps over ID3v2
 * tags at the front, then asks tagBytesBefore again and again what ends at the current end, so
 * stacked tags come off one per pass. A size of 0 means no usable tag and stops the peeling.
 */
#include "player/engine/mp3/mp3_tags.h"

#include <QtEndian>

#include <algorithm>

namespace mp3 {
namespace {

constexpr qsizetype kId3v2HeaderBytes = 10;
constexpr qsizetype kId3v1Bytes = 128;
constexpr qsizetype kApeFooterBytes = 32;
constexpr quint32 kApeHasHeader = 0x80000000u;
constexpr qsizetype kLyricsTrailerBytes = 15; // six digits of size, then "LYRICS200"

quint8 byteAt(QByteArrayView file, qsizetype at)
{
    return quint8(file[at]);
}

bool holdsAt(QByteArrayView file, qsizetype at, QByteArrayView text)
{
    return at >= 0 && at + text.size() <= file.size() && file.sliced(at, text.size()) == text;
}

// Four bytes of seven bits each; a set high bit means the bytes are not a size.
qsizetype syncsafeAt(QByteArrayView file, qsizetype at)
{
    qsizetype value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        if (byteAt(file, at + i) & 0x80)
            return -1;
        // Bytes 00 00 02 01 give 2 * 128 + 1 = 257.
        value = (value << 7) | byteAt(file, at + i);
    }
    return value;
}

// Lyrics3 v2 writes its size as ASCII digits; -1 if they are not.
qsizetype decimalAt(QByteArrayView file, qsizetype at, qsizetype digits)
{
    // Only the start is checked here; the caller has to make sure that the digits end inside the
    // file.
    if (at < 0)
        return -1;
    qsizetype value = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        const char digit = file[at + i];
        if (digit < '0' || digit > '9')
            return -1;
        value = value * 10 + (digit - '0');
    }
    return value;
}

// Bytes taken by an ID3v2 tag whose header (or footer, marked "3DI") is at `at`; 0 if none.
qsizetype id3v2Bytes(QByteArrayView file, qsizetype at, QByteArrayView mark)
{
    if (!holdsAt(file, at, mark) || at + kId3v2HeaderBytes > file.size() || byteAt(file, at + 3) == 0xFF)
        return 0;
    const qsizetype body = syncsafeAt(file, at + 6);
    if (body < 0)
        return 0;
    const bool hasFooter = byteAt(file, at + 5) & 0x10;
    // The size field leaves out header and footer: a body of 257 bytes takes 267, or 277 with a
    // footer.
    return kId3v2HeaderBytes + body + (hasFooter || mark == "3DI" ? kId3v2HeaderBytes : 0);
}

qsizetype tagBytesBefore(QByteArrayView file, qsizetype end)
{
    if (end >= kId3v1Bytes && holdsAt(file, end - kId3v1Bytes, "TAG"))
        return kId3v1Bytes;
    if (end >= kApeFooterBytes && holdsAt(file, end - kApeFooterBytes, "APETAGEX")) {
        const char* footer = file.data() + end - kApeFooterBytes;
        const qsizetype tag = qFromLittleEndian<quint32>(footer + 12);
        const bool hasHeader = qFromLittleEndian<quint32>(footer + 20) & kApeHasHeader;
        // The size field counts the items and the footer but not the header: 232 with the header
        // flag set makes 264.
        return tag + (hasHeader ? kApeFooterBytes : 0);
    }
    if (holdsAt(file, end - 9, "LYRICS200")) {
        const qsizetype lyrics = decimalAt(file, end - kLyricsTrailerBytes, 6);
        // The digits leave out the trailer itself, so "000120" takes 135 bytes.
        return lyrics >= 0 ? lyrics + kLyricsTrailerBytes : 0;
    }
    if (end >= kId3v2HeaderBytes)
        return id3v2Bytes(file, end - kId3v2HeaderBytes, "3DI");
    return 0;
}

} // namespace

ByteRange audioRange(QByteArrayView file)
{
    ByteRange range{0, file.size()};
    // Each tag found is at least ten bytes, so the loop ends; a size reaching past the file is cut
    // to its end, leaving an empty range.
    while (const qsizetype tag = id3v2Bytes(file, range.begin, "ID3"))
        range.begin = std::min(range.begin + tag, range.end);
    // A tag claiming more than what is left between the two ends is not removed, which keeps `end`
    // from passing `begin`.
    for (qsizetype tag = 0; (tag = tagBytesBefore(file, range.end)) > 0 && tag <= range.end - range.begin;)
        range.end -= tag;
    return range;
}

} // namespace mp3
