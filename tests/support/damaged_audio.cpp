/*
 * Encodes one WAV as FLAC, Ogg Vorbis and MP4, reads the results back and writes a broken copy of
 * each under a new name, beside one empty file. The damage is done in memory, so the encoders' own
 * files stay whole.
 */
#include "support/damaged_audio.h"

#include "support/file_bytes.h"

#include <QtEndian>

namespace {

// The box of that type at the top level of an MP4; -1 when there is none.
qsizetype topLevelBox(const QByteArray& mp4, const char* type)
{
    qsizetype at = 0;
    while (at + 8 <= mp4.size()) {
        const quint32 size = qFromBigEndian<quint32>(mp4.constData() + at);
        if (mp4.mid(at + 4, 4) == type)
            return at;
        // A size of 0 or 1 has a special meaning in MP4 and is not followed here; adding 0 would
        // loop forever. The type is compared first, so such a box is still found.
        if (size < 8)
            return -1;
        at += size;
    }
    return -1;
}

QByteArray zeroedStreamInfo(QByteArray flac)
{
    constexpr int kStreamInfoAt = 8; // after "fLaC" and the block's header
    constexpr int kStreamInfoBytes = 34;
    return flac.replace(kStreamInfoAt, kStreamInfoBytes, QByteArray(kStreamInfoBytes, '\0'));
}

QByteArray moovClaiming4GB(QByteArray mp4)
{
    const qsizetype moov = topLevelBox(mp4, "moov");
    if (moov < 0)
        throw std::runtime_error("the encoder wrote no moov box");
    // Only the size field changes; the file keeps its length, far short of the claim.
    qToBigEndian<quint32>(0xFFFFFFFFu, mp4.data() + moov);
    return mp4;
}

} // namespace

QList<DamagedFile> damagedFiles(AudioFixtures& files, const QString& wav)
{
    using Encoder = AudioFixtures::Encoder;
    const QByteArray flac = readBytes(files.encoded(QStringLiteral("sound.flac"), wav, Encoder::Flac));
    const QByteArray ogg = readBytes(files.encoded(QStringLiteral("sound.ogg"), wav, Encoder::OggEnc));
    const QByteArray mp4 = readBytes(files.encoded(QStringLiteral("sound.m4a"), wav, Encoder::FfmpegAac));
    // The cut keeps the 27-byte header, one lacing value and 12 of the packet's 30 bytes. Skipping
    // 18 more reaches byte 58, where the second page begins.
    constexpr int kWithinFirstPage = 40; // the Vorbis identification page is 58 bytes
    return {
        {"flac, STREAMINFO zeroed", files.bytes(QStringLiteral("zeroed.flac"), zeroedStreamInfo(flac))},
        {"ogg, the file ends in its first page", files.bytes(QStringLiteral("cut.ogg"), ogg.left(kWithinFirstPage))},
        {"ogg, the first page cut short, the rest kept",
         files.bytes(QStringLiteral("gap.ogg"), ogg.left(kWithinFirstPage) + ogg.mid(kWithinFirstPage + 18))},
        {"mp4, moov claims 4 GB", files.bytes(QStringLiteral("huge-moov.m4a"), moovClaiming4GB(mp4))},
        {"opus, 0 bytes", files.bytes(QStringLiteral("empty.opus"), QByteArray())},
    };
}
