/*
 * Puts FLAC, Ogg and MP4 header bytes together in memory from a few chosen values. Each container
 * part takes finished bytes and counts its own size from them, so nested parts are built from the
 * inside out. The functions share no state and check no ranges; callers pass values that fit their
 * fields.
 */
#include "support/codec_bytes.h"

#include <QtEndian>

namespace {

// Fills from the last byte back, so a value wider than the field loses its high bytes: 0x12345 in
// 2 bytes gives 23 45.
QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int index = 0; index < bytes; ++index)
        out[bytes - 1 - index] = char((value >> (8 * index)) & 0xFF);
    return out;
}

QByteArray littleEndian(quint64 value, int bytes)
{
    QByteArray out = bigEndian(value, bytes);
    std::reverse(out.begin(), out.end());
    return out;
}

// CRC-32 as Ogg has it: highest bit first, starting from 0, no final inversion. The reflected
// CRC-32 of zlib gives other values.
quint32 oggChecksum(const QByteArray& bytes)
{
    quint32 crc = 0;
    for (const char byte : bytes) {
        crc ^= quint32(quint8(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000U) ? (crc << 1) ^ 0x04C11DB7U : crc << 1;
    }
    return crc;
}

QByteArray fullBox(const char* type, const QByteArray& body)
{
    return mp4Box(type, QByteArray(4, '\0') + body);
}

QByteArray descriptor(int tag, const QByteArray& body)
{
    // The size in four bytes of seven bits, as many muxers write it.
    const int size = int(body.size());
    QByteArray out(1, char(tag));
    // A set top bit says that another size byte follows. A body of 300 bytes, 2 * 128 + 44, gets
    // 80 80 82 2C.
    out += char(0x80 | ((size >> 21) & 0x7F));
    out += char(0x80 | ((size >> 14) & 0x7F));
    out += char(0x80 | ((size >> 7) & 0x7F));
    out += char(size & 0x7F);
    return out + body;
}

} // namespace

QByteArray flacStreamInfoBody(const FlacInfo& info)
{
    QByteArray body = bigEndian(4096, 2) + bigEndian(4096, 2) + bigEndian(0, 3) + bigEndian(0, 3);
    // Rate in 20 bits, channels less one in 3, bits less one in 5, total samples in 36. The
    // defaults of FlacInfo give 0A C4 42 F0 00 00 AC 44.
    const quint64 packed = quint64(info.rate) << 44 | quint64(info.channels - 1) << 41
        | quint64(info.bits - 1) << 36 | (info.totalSamples & 0xFFFFFFFFFULL);
    body += bigEndian(packed, 8);
    return body + QByteArray(16, '\x5a'); // the MD5
}

QByteArray flacBlock(int type, const QByteArray& body, bool last)
{
    return char((last ? 0x80 : 0) | type) + bigEndian(quint64(body.size()), 3) + body;
}

QByteArray flacFile(const FlacInfo& info, const QList<QByteArray>& blocks)
{
    QByteArray file = QByteArrayLiteral("fLaC") + flacBlock(0, flacStreamInfoBody(info), blocks.isEmpty());
    for (const QByteArray& block : blocks)
        file += block;
    return file + QByteArray::fromHex("fff8690800");
}

QByteArray oggPage(const QList<QByteArray>& packets, int flags, quint32 serial, quint32 sequence)
{
    QByteArray lacing;
    QByteArray body;
    for (const QByteArray& packet : packets) {
        qsizetype left = packet.size();
        // A packet ends at the first lacing value under 255: 600 bytes give 255, 255, 90, and 510
        // give 255, 255, 0. The count is one byte, so a page holds at most 255 values.
        for (; left >= 255; left -= 255)
            lacing += char(255);
        lacing += char(left);
        body += packet;
    }
    QByteArray page = QByteArrayLiteral("OggS") + char(0) + char(flags) + littleEndian(0, 8)
        + littleEndian(serial, 4) + littleEndian(sequence, 4) + littleEndian(0, 4) + char(lacing.size()) + lacing
        + body;
    // The checksum is taken while its own field is still zero, then written there, at 4 + 1 + 1 +
    // 8 + 4 + 4 = 22.
    qToLittleEndian(oggChecksum(page), page.data() + 22);
    return page;
}

QByteArray vorbisIdentification(int channels, quint32 rate)
{
    return QByteArrayLiteral("\x01vorbis") + littleEndian(0, 4) + char(channels) + littleEndian(rate, 4)
        + littleEndian(0, 4) + littleEndian(128000, 4) + littleEndian(0, 4) + char(0xB8) + char(1);
}

QByteArray opusHead(int channels, quint32 inputRate, int mappingFamily)
{
    QByteArray head = QByteArrayLiteral("OpusHead") + char(1) + char(channels) + littleEndian(312, 2)
        + littleEndian(inputRate, 4) + littleEndian(0, 2) + char(mappingFamily);
    if (mappingFamily != 0) {
        head += char(channels);
        head += char(0);
        for (int channel = 0; channel < channels; ++channel)
            head += char(channel);
    }
    return head;
}

// The size counts the header too: a body of 10 bytes gives 18, or 26 when large, where the first
// field is 1 and the size follows the type.
QByteArray mp4Box(const char* type, const QByteArray& body, bool large)
{
    if (large)
        return bigEndian(1, 4) + type + bigEndian(quint64(body.size()) + 16, 8) + body;
    return bigEndian(quint64(body.size()) + 8, 4) + type + body;
}

QByteArray esdsBox(const QByteArray& audioSpecificConfig)
{
    const QByteArray decoderConfig = QByteArrayLiteral("\x40\x15") + bigEndian(0, 3) + bigEndian(128000, 4)
        + bigEndian(128000, 4) + descriptor(0x05, audioSpecificConfig);
    const QByteArray es = bigEndian(1, 2) + char(0) + descriptor(0x04, decoderConfig) + descriptor(0x06, "\x02");
    return fullBox("esds", descriptor(0x03, es));
}

QByteArray mp4aEntry(int channels, quint32 rate, const QByteArray& children, int version)
{
    // The rate is 16.16 fixed point, so only rates up to 65535 fit: 96000 would be stored as
    // 30464.
    QByteArray body = QByteArray(6, '\0') + bigEndian(1, 2) + bigEndian(quint64(version), 2) + bigEndian(0, 6)
        + bigEndian(quint64(channels), 2) + bigEndian(16, 2) + bigEndian(0, 4) + bigEndian(quint64(rate) << 16, 4);
    // Moves the children from byte 36 of the box to byte 44 + 8 = 52.
    if (version == 1)
        body += QByteArray(16, '\0');
    return mp4Box("mp4a", body + children);
}

QByteArray moovWithEntry(const QByteArray& sampleEntry)
{
    const QByteArray stsd = fullBox("stsd", bigEndian(1, 4) + sampleEntry);
    const QByteArray hdlr = fullBox("hdlr", bigEndian(0, 4) + "soun" + QByteArray(13, '\0'));
    const QByteArray stbl = mp4Box("stbl", stsd + fullBox("stts", bigEndian(0, 4)));
    const QByteArray minf = mp4Box("minf", fullBox("smhd", bigEndian(0, 4)) + stbl);
    const QByteArray mdia = mp4Box("mdia", fullBox("mdhd", QByteArray(20, '\0')) + hdlr + minf);
    const QByteArray trak = mp4Box("trak", fullBox("tkhd", QByteArray(80, '\0')) + mdia);
    return mp4Box("moov", fullBox("mvhd", QByteArray(96, '\0')) + trak);
}

QByteArray mp4Ftyp()
{
    return mp4Box("ftyp", QByteArrayLiteral("M4A ") + bigEndian(0, 4) + "M4A mp42isom");
}

QByteArray audioSpecificConfig(int objectType, int rateIndex, int channelConfig, int extensionRateIndex)
{
    // Fields of 5, 4 and 4 bits above three zero bits: type 2, rate index 4 and 2 channels give 12
    // 10. An extension's index begins in those three bits, hence its shift by 15.
    quint32 bits = quint32(objectType) << 11 | quint32(rateIndex) << 7 | quint32(channelConfig) << 3;
    if (extensionRateIndex < 0)
        return bigEndian(bits, 2);
    // The extension's rate index (4 bits), then the core's object type, 2 (5 bits).
    const quint64 extended = quint64(bits) << 16 | quint64(extensionRateIndex) << 15 | quint64(2) << 10;
    return bigEndian(extended, 4);
}
