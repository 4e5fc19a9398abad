#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sun AU headers put together byte by byte, for layouts no encoder writes.
struct AuHeader {
    quint32 dataOffset = 24;
    quint32 dataBytes = 0xFFFFFFFF; // unknown
    quint32 encoding = 3; // 16-bit linear
    quint32 rate = 44100;
    quint32 channels = 2;
};
// The header's 24 bytes, big-endian; no annotation.
QByteArray auHeaderBytes(const AuHeader& header);
// Where the samples of an AU file as sox writes it begin, from its own header.
qsizetype auDataOffset(const QByteArray& file);
