/*
 * Tells what a decoder makes of an MP4 file's AAC sound from box headers and a few small bodies,
 * without touching the samples. readMp4Header walks the top-level boxes to moov and then its
 * tracks; trackAudio descends to the first sample entry, entryConfig finds the esds box there, and
 * parseAudioSpecificConfig reads rate and channels from its innermost descriptor. One BoxWalk
 * serves the whole call, so its count of boxes bounds the nested searches too. Damage is reported
 * for the movie header alone; a track that cannot be read just gives no audio.
 */
#include "player/engine/track/mp4_header.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

constexpr qint64 kBoxHeaderBytes = 8;
constexpr qint64 kLargeBoxHeaderBytes = 16;
// Every box costs one read of its header; a file of tiny boxes is walked this far.
constexpr int kMostBoxesWalked = 4096;
constexpr qint64 kFullBoxBytes = 4;
constexpr qint64 kStsdBytes = kFullBoxBytes + 4;
// The sample entry's fields (8 bytes) and the sound entry's (20), ahead of its boxes.
constexpr qint64 kSoundEntryFieldBytes = 8 + 20;
constexpr qint64 kQuickTimeV1Bytes = 16;
// Descriptors hold a few dozen bytes; an esds box is read this far at most.
constexpr qint64 kMostEsdsBytes = 512;
constexpr int kMpeg4Audio = 0x40;
constexpr int kSbr = 5;
constexpr int kParametricStereo = 29;

// The box spans [at, end) and its content starts at bodyAt, behind 8 or 16 bytes of header. When
// the stated size overruns the range, `end` is cut back to the range's end, so a walk that steps
// to it still stops.
struct Box {
    QByteArray type;
    qint64 at = 0;
    qint64 bodyAt = 0;
    qint64 end = 0;
    bool overruns = false;
};

// The boxes of one range, by their sizes; each header is read, never a body.
class BoxWalk {
public:
    explicit BoxWalk(const TrackBytes& file) : file_(file) {}

    std::optional<Box> boxAt(qint64 at, qint64 end)
    {
        // The count rises before the test, so the first call past the limit fails and exhausted()
        // is true from then on.
        if (++walked_ > kMostBoxesWalked || end - at < kBoxHeaderBytes)
            return std::nullopt;
        // Sixteen bytes are asked for so that a 64-bit size comes with the same read; near the end
        // of the file 8 are enough for an ordinary box.
        const QByteArray header = file_.read(at, kLargeBoxHeaderBytes);
        if (header.size() < kBoxHeaderBytes)
            return std::nullopt;
        Box box{header.mid(4, 4), at, at + kBoxHeaderBytes, 0, false};
        quint64 size = qFromBigEndian<quint32>(header.constData());
        // Size 1 means that the real size follows as 64 bits; size 0 means that the box runs to
        // the end of its range.
        if (size == 1) {
            if (header.size() < kLargeBoxHeaderBytes)
                return std::nullopt;
            size = qFromBigEndian<quint64>(header.constData() + 8);
            box.bodyAt = at + kLargeBoxHeaderBytes;
        } else if (size == 0) {
            size = quint64(end - at);
        }
        // A size smaller than the header would let a walk stand still or loop. Past this check a
        // box moves its caller on by at least 8 bytes.
        if (size < quint64(box.bodyAt - at))
            return std::nullopt;
        // Compared unsigned and before the cast, as a 64-bit size may not fit qint64. A size of
        // 500 with 100 bytes left gives end = at + 100 and marks the overrun.
        box.overruns = size > quint64(end - at);
        box.end = box.overruns ? end : at + qint64(size);
        return box;
    }

    // The first child of the type wins. `skip` passes over fixed fields that lie ahead of the
    // child boxes, which would otherwise be read as a box header.
    std::optional<Box> child(const Box& parent, const char* type, qint64 skip = 0)
    {
        for (qint64 at = parent.bodyAt + skip; at < parent.end;) {
            const std::optional<Box> box = boxAt(at, parent.end);
            if (!box || box->overruns)
                return std::nullopt;
            if (box->type == type)
                return box;
            at = box->end;
        }
        return std::nullopt;
    }

    std::optional<Box> path(Box box, std::initializer_list<const char*> types)
    {
        for (const char* type : types) {
            const std::optional<Box> next = child(box, type);
            if (!next)
                return std::nullopt;
            box = *next;
        }
        return box;
    }

    const TrackBytes& file() const { return file_; }
    bool exhausted() const { return walked_ > kMostBoxesWalked; }

private:
    const TrackBytes& file_;
    int walked_ = 0;
};

// Reads bits from the highest of each byte down. take() checks no bounds, so callers ask enough()
// first; the bytes are held by reference and must outlive the reader.
class BitReader {
public:
    explicit BitReader(const QByteArray& bytes) : bytes_(bytes) {}
    bool enough(int count) const { return bit_ + count <= bytes_.size() * 8; }
    quint32 take(int count)
    {
        quint32 value = 0;
        for (int index = 0; index < count; ++index, ++bit_)
            value = value << 1 | ((quint8(bytes_[bit_ / 8]) >> (7 - bit_ % 8)) & 1);
        return value;
    }

private:
    const QByteArray& bytes_;
    qsizetype bit_ = 0;
};

// Indexed by the 4-bit rate index: 13 and 14 have no entry and are refused, and 15 says that the
// rate itself follows in 24 bits.
constexpr std::array<int, 13> kRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000, 7350};
constexpr std::array<int, 8> kChannels{0, 1, 2, 3, 4, 5, 6, 8};

std::optional<int> objectType(BitReader& bits)
{
    if (!bits.enough(5))
        return std::nullopt;
    const int type = int(bits.take(5));
    // 31 is an escape: six more bits are added to 32, so the types reached this way run from 32 to
    // 95.
    if (type != 31)
        return type;
    if (!bits.enough(6))
        return std::nullopt;
    return 32 + int(bits.take(6));
}

std::optional<int> sampleRate(BitReader& bits)
{
    if (!bits.enough(4))
        return std::nullopt;
    const quint32 index = bits.take(4);
    if (index == 15) {
        const int rate = bits.enough(24) ? int(bits.take(24)) : 0;
        return rate > 0 ? std::optional(rate) : std::nullopt;
    }
    return index < kRates.size() ? std::optional(kRates[index]) : std::nullopt;
}

// A descriptor's tag and its size, in up to four bytes of seven bits.
std::optional<qint64> descriptorBody(const QByteArray& bytes, qint64& at, int tag)
{
    // `at` moves past the tag here and past the size below, so on success it stands at the
    // descriptor's body.
    if (at >= bytes.size() || quint8(bytes[at++]) != tag)
        return std::nullopt;
    qint64 size = 0;
    for (int index = 0; index < 4; ++index) {
        if (at >= bytes.size())
            return std::nullopt;
        const quint8 byte = quint8(bytes[at++]);
        // A set high bit says that another byte follows: 0x81 0x05 gives 1 * 128 + 5 = 133, and
        // 0x80 0x80 0x80 0x22 is a padded 34.
        size = size << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return size;
    }
    return size;
}

// ES_Descriptor > DecoderConfigDescriptor (MPEG-4 audio) > DecoderSpecificInfo.
std::optional<QByteArray> audioSpecificConfig(const QByteArray& esds)
{
    qint64 at = kFullBoxBytes;
    if (!descriptorBody(esds, at, 0x03) || at + 3 > esds.size())
        return std::nullopt;
    const quint8 flags = quint8(esds[at + 2]);
    at += 3;
    // These flags announce optional fields, which must be stepped over in this order to reach the
    // next descriptor: two bytes, then a length byte with its string, then two bytes. `at` may
    // pass the end here; descriptorBody checks for that.
    if (flags & 0x80)
        at += 2;
    if ((flags & 0x40) && at < esds.size())
        at += 1 + quint8(esds[at]);
    if (flags & 0x20)
        at += 2;
    // The 13 bytes are the descriptor's fixed fields, the object type first; the nested descriptor
    // starts behind them.
    if (!descriptorBody(esds, at, 0x04) || at + 13 > esds.size() || quint8(esds[at]) != kMpeg4Audio)
        return std::nullopt;
    at += 13;
    const std::optional<qint64> size = descriptorBody(esds, at, 0x05);
    if (!size || at + *size > esds.size())
        return std::nullopt;
    return esds.mid(at, *size);
}

// In a QuickTime sound entry of version 1 the esds box is inside a wave box.
std::optional<QByteArray> entryConfig(BoxWalk& walk, const Box& entry)
{
    const QByteArray fields = walk.file().read(entry.bodyAt, kSoundEntryFieldBytes);
    if (fields.size() < kSoundEntryFieldBytes)
        return std::nullopt;
    // The version follows the sample entry's 8 bytes. Version 1 has 16 more bytes of fields, so
    // its boxes start 44 bytes into the body instead of 28.
    const quint16 version = qFromBigEndian<quint16>(fields.constData() + 8);
    const qint64 skip = kSoundEntryFieldBytes + (version == 1 ? kQuickTimeV1Bytes : 0);
    if (version > 1)
        return std::nullopt;
    std::optional<Box> esds = walk.child(entry, "esds", skip);
    if (!esds) {
        if (const std::optional<Box> wave = walk.child(entry, "wave", skip))
            esds = walk.child(*wave, "esds");
    }
    if (!esds)
        return std::nullopt;
    return audioSpecificConfig(walk.file().read(esds->bodyAt, std::min(esds->end - esds->bodyAt, kMostEsdsBytes)));
}

std::optional<DecodedAudio> trackAudio(BoxWalk& walk, const Box& trak)
{
    const std::optional<Box> stsd = walk.path(trak, {"mdia", "minf", "stbl", "stsd"});
    if (!stsd)
        return std::nullopt;
    // The first sample entry lies behind the version, flags and entry count; further entries are
    // not looked at.
    const std::optional<Box> entry = walk.boxAt(stsd->bodyAt + kStsdBytes, stsd->end);
    if (!entry || entry->overruns || entry->type != "mp4a")
        return std::nullopt;
    const std::optional<QByteArray> config = entryConfig(walk, *entry);
    const std::optional<AacConfig> aac = config ? parseAudioSpecificConfig(*config) : std::nullopt;
    // With a channel configuration of 0 the count stands in a program config element, which is not
    // read here, so the track gives nothing.
    if (!aac || aac->channels == 0)
        return std::nullopt;
    // faad makes two channels of one: a parametric stereo is seen only in the frames.
    return DecodedAudio{QByteArrayLiteral("aac"), aac->rate, std::max(aac->channels, 2)};
}

} // namespace

std::optional<AacConfig> parseAudioSpecificConfig(const QByteArray& bytes)
{
    BitReader bits(bytes);
    AacConfig config;
    const std::optional<int> type = objectType(bits);
    std::optional<int> rate = sampleRate(bits);
    if (!type || !rate || !bits.enough(4))
        return std::nullopt;
    // The bytes 0x12 0x10 split into 00010, 0100 and 0010: type 2, rate index 4 (44100 Hz) and 2
    // channels.
    const quint32 channelConfig = bits.take(4);
    config.channels = channelConfig < kChannels.size() ? kChannels[channelConfig] : 0;
    // These types carry a second rate, the one after band replication. With a core of 24000 Hz and
    // an extension of 48000 Hz the result is 48000.
    if (*type == kSbr || *type == kParametricStereo) {
        rate = sampleRate(bits);
        if (!rate)
            return std::nullopt;
    }
    config.rate = *rate;
    return config;
}

// Only the movie header is needed: a file without one cannot play, whatever
// its samples; one whose moov reaches past the end has lost part of it.
CodecHeader readMp4Header(const TrackBytes& file)
{
    BoxWalk walk(file);
    std::optional<Box> moov;
    for (qint64 at = 0; at < file.size();) {
        const std::optional<Box> box = walk.boxAt(at, file.size());
        // A failed read ends the search with `moov` empty. Another box that overruns ends at the
        // file's end, so the loop stops there too.
        if (!box || box->type == "moov") {
            moov = box;
            break;
        }
        at = box->end;
    }
    // Must come before the damage report: when the walk gave up at its limit, a moov may still lie
    // further on.
    if (!moov && walk.exhausted())
        return {};
    if (!moov)
        return CodecHeader::damaged(QStringLiteral("It has no movie header (moov box): it may be cut short."));
    if (moov->overruns)
        return CodecHeader::damaged(QStringLiteral("Its movie header (moov box) reaches past the end of the file."));
    for (qint64 at = moov->bodyAt; at < moov->end;) {
        const std::optional<Box> box = walk.boxAt(at, moov->end);
        if (!box || box->overruns)
            return {};
        if (box->type == "trak") {
            // A track that is not readable AAC, such as video, is passed over and the next one
            // tried.
            if (const std::optional<DecodedAudio> audio = trackAudio(walk, *box))
                return {audio, {}};
        }
        at = box->end;
    }
    return {};
}
