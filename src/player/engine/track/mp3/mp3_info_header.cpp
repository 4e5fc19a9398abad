#include "player/engine/track/mp3/mp3_info_header.h"

#include <QtEndian>

namespace mp3 {
namespace {

constexpr quint32 kXingHasFrames = 0x1;
constexpr quint32 kXingHasBytes = 0x2;
constexpr quint32 kXingHasToc = 0x4;
constexpr quint32 kXingHasQuality = 0x8;
constexpr qsizetype kXingTocBytes = 100;
constexpr qsizetype kVbriOffset = 36; // always behind MPEG-1 stereo side information
constexpr qsizetype kVbriBytesAt = 10;
constexpr qsizetype kVbriFramesAt = 14;
constexpr qsizetype kLameDelayAt = 21; // from the start of the LAME tag

bool holdsAt(QByteArrayView bytes, qsizetype at, QByteArrayView text)
{
    return at + text.size() <= bytes.size() && bytes.sliced(at, text.size()) == text;
}

// Layer III side information lies between the header and the Xing header.
qsizetype xingOffset(const FrameHeader& header)
{
    if (header.version == Version::Mpeg1)
        return header.mono ? 4 + 17 : 4 + 32;
    return header.mono ? 4 + 9 : 4 + 17;
}

// The LAME tag's delay and padding are twelve bits each, in three bytes: the
// delay is the top of the first two, the padding the bottom of the last two.
void readLameTag(QByteArrayView frame, qsizetype at, InfoHeader& info)
{
    if (!holdsAt(frame, at, "LAME") || at + kLameDelayAt + 3 > frame.size())
        return;
    const char* fields = frame.data() + at + kLameDelayAt;
    info.encoderDelay = qFromBigEndian<quint16>(fields) >> 4;
    info.padding = qFromBigEndian<quint16>(fields + 1) & 0x0FFF;
}

std::optional<InfoHeader> readXing(QByteArrayView frame, qsizetype at)
{
    if (!holdsAt(frame, at, "Xing") && !holdsAt(frame, at, "Info"))
        return std::nullopt;
    if (at + 8 > frame.size())
        return std::nullopt;
    const quint32 flags = qFromBigEndian<quint32>(frame.data() + at + 4);
    qsizetype field = at + 8;
    InfoHeader info;
    if (flags & kXingHasFrames) {
        if (field + 4 > frame.size())
            return std::nullopt;
        info.frames = qFromBigEndian<quint32>(frame.data() + field);
        field += 4;
    }
    if (flags & kXingHasBytes) {
        if (field + 4 > frame.size())
            return std::nullopt;
        info.bytes = qFromBigEndian<quint32>(frame.data() + field);
        field += 4;
    }
    field += (flags & kXingHasToc ? kXingTocBytes : 0) + (flags & kXingHasQuality ? 4 : 0);
    readLameTag(frame, field, info);
    return info;
}

std::optional<InfoHeader> readVbri(QByteArrayView frame)
{
    if (!holdsAt(frame, kVbriOffset, "VBRI") || kVbriOffset + kVbriFramesAt + 4 > frame.size())
        return std::nullopt;
    InfoHeader info;
    info.bytes = qFromBigEndian<quint32>(frame.data() + kVbriOffset + kVbriBytesAt);
    info.frames = qFromBigEndian<quint32>(frame.data() + kVbriOffset + kVbriFramesAt);
    return info;
}

} // namespace

std::optional<InfoHeader> readInfoHeader(QByteArrayView frame, const FrameHeader& header)
{
    if (header.layer != 3)
        return std::nullopt;
    if (auto xing = readXing(frame, xingOffset(header)))
        return xing;
    return readVbri(frame);
}

} // namespace mp3
