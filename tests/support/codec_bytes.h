#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// FLAC, Ogg and MP4 headers put together byte by byte, for layouts and
// damage no encoder writes. Nothing here is audio: a reader of headers reads them.

// "fLaC", a STREAMINFO block, then `blocks` (each a whole metadata block, the
// last-block flag set on the last one here), then a frame's sync code.
struct FlacInfo {
    quint32 rate = 44100;
    int channels = 2;
    int bits = 16;
    quint64 totalSamples = 44100;
};
QByteArray flacStreamInfoBody(const FlacInfo& info);
QByteArray flacBlock(int type, const QByteArray& body, bool last = false);
QByteArray flacFile(const FlacInfo& info, const QList<QByteArray>& blocks = {});

// One Ogg page (header, lacing, checksum) holding whole packets.
inline constexpr int kOggBeginsStream = 0x02;
QByteArray oggPage(const QList<QByteArray>& packets, int flags = kOggBeginsStream, quint32 serial = 1,
                   quint32 sequence = 0);
QByteArray vorbisIdentification(int channels, quint32 rate);
QByteArray opusHead(int channels, quint32 inputRate, int mappingFamily = 0);

// An MP4 box; `large` writes the 64-bit size.
QByteArray mp4Box(const char* type, const QByteArray& body, bool large = false);
// The ES descriptor around an AudioSpecificConfig.
QByteArray esdsBox(const QByteArray& audioSpecificConfig);
// An mp4a sample entry of the given QuickTime version holding `children`.
QByteArray mp4aEntry(int channels, quint32 rate, const QByteArray& children, int version = 0);
// moov > trak > mdia > minf > stbl > stsd holding one sample entry.
QByteArray moovWithEntry(const QByteArray& sampleEntry);
QByteArray mp4Ftyp();
// AAC LC (object type 2) from a rate index and a channel configuration;
// HE-AAC (5) and HE-AAC v2 (29) with the rate of the extension.
QByteArray audioSpecificConfig(int objectType, int rateIndex, int channelConfig, int extensionRateIndex = -1);
