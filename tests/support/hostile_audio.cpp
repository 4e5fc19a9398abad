/*
 * Rewrites the container of a sound file and leaves its encoded audio as it was. For FLAC the
 * metadata chain is walked block by block and padding is added at its end. For Ogg the stream is
 * cut into pages, empty ones go in between, and each page written out gets a new sequence number
 * and checksum.
 */
#include "support/hostile_audio.h"

#include <QList>
#include <algorithm>
#include <QtEndian>
#include <array>
#include <stdexcept>

namespace {

constexpr int kFlacBlockHeaderBytes = 4;
constexpr uchar kLastBlockFlag = 0x80;
constexpr uchar kPaddingBlock = 1;
constexpr int kOggHeaderBytes = 27;

QByteArray flacBlockHeader(uchar type, bool last)
{
    return QByteArray(1, char(type | (last ? kLastBlockFlag : 0))) + QByteArray(3, '\0');
}

quint32 oggCrc(const QByteArray& page)
{
    // Built once, on the first call. Ogg's CRC is unreflected, starts at 0 and has no final
    // inversion, so zlib's crc32 would give other values.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 crc = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
            entries[i] = crc;
        }
        return entries;
    }();
    quint32 crc = 0;
    for (const char byte : page)
        crc = (crc << 8) ^ table[((crc >> 24) ^ uchar(byte)) & 0xFF];
    return crc;
}

QList<QByteArray> oggPages(const QByteArray& ogg)
{
    QList<QByteArray> pages;
    qsizetype at = 0;
    while (at + kOggHeaderBytes <= ogg.size()) {
        // A page is its header, its segment table and the sum of that table: segments of 255 and
        // 10 make 27 + 2 + 265 = 294 bytes.
        const int segments = uchar(ogg[at + 26]);
        qsizetype size = kOggHeaderBytes + segments;
        for (int i = 0; i < segments; ++i)
            size += uchar(ogg[at + kOggHeaderBytes + i]);
        pages.append(ogg.mid(at, size));
        at += size;
    }
    return pages;
}

// The page renumbered, its CRC taken afresh.
QByteArray numbered(QByteArray page, quint32 sequence)
{
    // The checksum covers the header too, so the number goes in first and the checksum's own field
    // counts as zero.
    qToLittleEndian<quint32>(sequence, page.data() + 18);
    qToLittleEndian<quint32>(0, page.data() + 22);
    qToLittleEndian<quint32>(oggCrc(page), page.data() + 22);
    return page;
}

QByteArray emptyPageOf(const QByteArray& page)
{
    // The copy keeps the stream's serial number; its sequence number and CRC are stale until
    // numbered() sets them.
    QByteArray empty = page.left(kOggHeaderBytes);
    empty[5] = 0; // neither continued, first nor last
    qToLittleEndian<qint64>(-1, empty.data() + 6);
    empty[26] = 0;
    return empty;
}

qint64 granuleOf(const QByteArray& page)
{
    return qFromLittleEndian<qint64>(page.constData() + 6);
}

} // namespace

QByteArray withPaddingBlocks(const QByteArray& flac, int count)
{
    QByteArray metadata;
    qsizetype at = 4;
    bool last = false;
    while (!last) {
        if (at + kFlacBlockHeaderBytes > flac.size())
            throw std::runtime_error("the FLAC file's metadata ends early");
        last = uchar(flac[at]) & kLastBlockFlag;
        const qsizetype size = kFlacBlockHeaderBytes + (qFromBigEndian<quint32>(flac.constData() + at) & 0xFFFFFF);
        QByteArray block = flac.mid(at, size);
        // A reader takes the flagged block as the end of the metadata, so the flag must move from
        // here to the last padding block.
        block[0] = char(uchar(block[0]) & ~kLastBlockFlag);
        metadata += block;
        at += size;
    }
    for (int i = 0; i < count; ++i)
        metadata += flacBlockHeader(kPaddingBlock, i == count - 1);
    return flac.left(4) + metadata + flac.mid(at);
}

QByteArray withEmptyPages(const QByteArray& ogg, int pages)
{
    const QList<QByteArray> original = oggPages(ogg);
    const auto audio = std::count_if(original.begin(), original.end(),
                                     [](const QByteArray& page) { return granuleOf(page) != 0; });
    // Whole division: 1000 pages over 30 audio pages puts 33 empties before each, 990 in all.
    const qsizetype emptiesEach = audio ? pages / audio : 0;
    QByteArray result;
    quint32 sequence = 0;
    for (const QByteArray& page : original) {
        if (granuleOf(page) != 0) {
            const QByteArray empty = emptyPageOf(page);
            for (qsizetype i = 0; i < emptiesEach; ++i)
                result += numbered(empty, sequence++);
        }
        result += numbered(page, sequence++);
    }
    return result;
}
