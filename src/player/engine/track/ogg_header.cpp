/*
 * Tells the codec, rate and channels of an Ogg file from the pages that begin its streams.
 * readOggHeader steps from page to page; pageAt reads and checks one and cuts out its first
 * packet, whose opening bytes choose vorbisAudio or opusAudio. Both need the length that
 * readOggHeader checks beforehand. An empty result with no damage text means that nothing can be
 * said; damage is reported for the first page or for a Vorbis or Opus header.
 */
#include "player/engine/track/ogg_header.h"

#include <QtEndian>
#include <array>
#include <cstdlib>

namespace {

constexpr qsizetype kPageHeaderBytes = 27;
constexpr int kBeginningOfStream = 0x02;
// Streams multiplexed in one file each start with a page of its own; past a
// few, the audio is not looked for.
constexpr int kMostStreamsLooked = 8;
// The header parsers index up to byte 29 of a Vorbis packet and byte 18 of an OpusHead without
// checks of their own, so shorter packets must be turned away first.
constexpr qsizetype kVorbisIdBytes = 30;
constexpr qsizetype kOpusHeadBytes = 19;
constexpr int kMostPositionedChannels = 8;

struct Page {
    int flags = 0;
    QByteArray firstPacket;
    qint64 bytes = 0;
};

// Ogg's CRC-32 takes the highest bit first, starts at 0 and has no final inversion, so a
// zlib-style CRC-32 would not match. The table is built once, on the first call.
quint32 oggCrc(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> made{};
        for (quint32 index = 0; index < 256; ++index) {
            quint32 value = index << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000U) ? (value << 1) ^ 0x04C11DB7U : value << 1;
            made[index] = value;
        }
        return made;
    }();
    quint32 crc = 0;
    for (const char byte : bytes)
        crc = (crc << 8) ^ table[((crc >> 24) ^ quint8(byte)) & 0xFF];
    return crc;
}

// A page whose checksum fails is one oggdemux skips.
bool checksumHolds(QByteArray page)
{
    // The sum was made with its own four bytes set to zero, so they are cleared before it is
    // computed again; the page is taken by value for that.
    const quint32 told = qFromLittleEndian<quint32>(page.constData() + 22);
    page.replace(22, 4, QByteArray(4, '\0'));
    return oggCrc(page) == told;
}

// The header gives its segment count, the lacing table gives the page's size:
// at most 27 + 255 + 255 * 255 bytes, so a page is read whole.
std::optional<Page> pageAt(const TrackBytes& file, qint64 at, QString& damage)
{
    const QByteArray header = file.read(at, kPageHeaderBytes);
    if (header.size() < kPageHeaderBytes || !header.startsWith("OggS") || header[4] != '\0') {
        damage = QStringLiteral("Its first Ogg page is cut short or damaged.");
        return std::nullopt;
    }
    const int segments = quint8(header[26]);
    const QByteArray lacing = file.read(at + kPageHeaderBytes, segments);
    qint64 bodyBytes = 0;
    for (const char value : lacing)
        bodyBytes += quint8(value);
    const qint64 pageBytes = kPageHeaderBytes + segments + bodyBytes;
    const QByteArray page = file.read(at, pageBytes);
    // The order matters: checksumHolds reads and replaces bytes 22 to 25, so the page must be
    // known to be complete before it is called.
    if (lacing.size() < segments || page.size() < pageBytes || !checksumHolds(page)) {
        damage = QStringLiteral("Its first Ogg page is cut short or damaged.");
        return std::nullopt;
    }
    qint64 packetBytes = 0;
    // Segments belong to one packet until a value below 255 ends it: 255, 255, 40 make a packet of
    // 550 bytes. One that continues on the next page gives only the part on this page.
    for (const char value : lacing) {
        packetBytes += quint8(value);
        if (quint8(value) < 255)
            break;
    }
    return Page{quint8(header[5]), page.mid(kPageHeaderBytes + segments, packetBytes), pageBytes};
}

std::optional<DecodedAudio> vorbisAudio(const QByteArray& packet, QString& damage)
{
    const auto* bytes = reinterpret_cast<const uchar*>(packet.constData());
    const int channels = bytes[11];
    const quint32 rate = qFromLittleEndian<quint32>(bytes + 12);
    // The block sizes are powers of two held as exponents: 0xB8 means a short block of 2^8 = 256
    // samples and a long one of 2^11 = 2048.
    const int shortBlock = bytes[28] & 0x0F;
    const int longBlock = bytes[28] >> 4;
    const bool sound = qFromLittleEndian<quint32>(bytes + 7) == 0 && channels > 0 && rate > 0
        && shortBlock >= 6 && longBlock <= 13 && shortBlock <= longBlock && (bytes[29] & 1);
    if (!sound) {
        damage = QStringLiteral("Its Vorbis header is damaged.");
        return std::nullopt;
    }
    // `damage` stays empty here: the header is sound, but no layout is known for so many channels.
    if (channels > kMostPositionedChannels)
        return std::nullopt;
    return DecodedAudio{QByteArrayLiteral("vorbis"), int(rate), channels};
}

// Families 0 and 1 are the layouts opusdec positions; others it leaves unpositioned.
std::optional<DecodedAudio> opusAudio(const QByteArray& packet, QString& damage)
{
    const auto* bytes = reinterpret_cast<const uchar*>(packet.constData());
    const int version = bytes[8];
    const int channels = bytes[9];
    const quint32 inputRate = qFromLittleEndian<quint32>(bytes + 12);
    const int mappingFamily = bytes[18];
    // Any family but 0 carries a mapping table: stream counts and a byte per channel.
    const bool familyFits = (mappingFamily == 0 && channels <= 2)
        || (mappingFamily != 0 && packet.size() >= kOpusHeadBytes + 2 + channels);
    // A family other than 0 with 6 channels needs 19 + 2 + 6 = 27 bytes, or its table is cut
    // short.
    if (version >= 16 || channels == 0 || !familyFits) {
        damage = QStringLiteral("Its Opus header (OpusHead) is damaged.");
        return std::nullopt;
    }
    if (mappingFamily > 1 || channels > kMostPositionedChannels)
        return std::nullopt;
    return DecodedAudio{QByteArrayLiteral("opus"), opusDecodedRate(inputRate), channels};
}

} // namespace

int opusDecodedRate(quint32 inputRate)
{
    if (inputRate == 0)
        return 48000;
    int nearest = 48000;
    for (const int rate : {8000, 12000, 16000, 24000, 48000}) {
        // 44100 gives 48000, the nearest. A tie keeps the rate held so far: 10000 gives 8000, and
        // 36000 stays at 48000. The differences are taken in 64 bits, as the unsigned rate may not
        // fit an int.
        if (std::llabs(qint64(rate) - qint64(inputRate)) < std::llabs(qint64(nearest) - qint64(inputRate)))
            nearest = rate;
    }
    return nearest;
}

// A stream of another codec (Theora, FLAC, Speex) is passed over; a file with
// none we know says nothing.
CodecHeader readOggHeader(const TrackBytes& file)
{
    qint64 at = 0;
    for (int stream = 0; stream < kMostStreamsLooked; ++stream) {
        QString damage;
        const std::optional<Page> page = pageAt(file, at, damage);
        if (!page)
            return stream == 0 ? CodecHeader::damaged(damage) : CodecHeader{};
        // The pages that begin streams come before all others, so a later page without the flag
        // ends the search quietly.
        if (!(page->flags & kBeginningOfStream))
            return stream == 0 ? CodecHeader::damaged(QStringLiteral("Its first Ogg page begins no stream."))
                               : CodecHeader{};
        const QByteArray& packet = page->firstPacket;
        // Braces evaluate from left to right, so vorbisAudio has filled `damage` before it is
        // copied into the result; the Opus case below relies on the same order.
        if (packet.startsWith("\x01vorbis"))
            return packet.size() < kVorbisIdBytes ? CodecHeader::damaged(QStringLiteral("Its Vorbis header is cut short."))
                                                  : CodecHeader{vorbisAudio(packet, damage), damage};
        if (packet.startsWith("OpusHead"))
            return packet.size() < kOpusHeadBytes
                ? CodecHeader::damaged(QStringLiteral("Its Opus header (OpusHead) is cut short."))
                : CodecHeader{opusAudio(packet, damage), damage};
        at += page->bytes;
    }
    return {};
}
