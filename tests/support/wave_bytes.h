#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <utility>

// RIFF WAVE files put together byte by byte, for layouts no encoder writes.

// Each value little-endian, in the width (2 or 4 bytes) beside it.
QByteArray littleEndian(std::initializer_list<std::pair<quint32, int>> fields);
// Id, size and body; an odd body is followed by its pad byte unless told not to be.
QByteArray riffChunk(const QByteArray& id, const QByteArray& body, bool padded = true);
// "RIFF", its size and "WAVE" around the chunks given.
QByteArray waveFile(const QByteArray& chunks);
// The format chunk of unsigned 8-bit PCM, one channel.
QByteArray unsigned8MonoFormat(quint32 rate);
