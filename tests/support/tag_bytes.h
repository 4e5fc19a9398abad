#pragma once

#include <QByteArray>
#include <QList>

// MP3 tags put together byte by byte, for layouts no tagger writes.

QByteArray bigEndian32(quint32 value);
QByteArray littleEndian32(quint32 value);
// Seven bits a byte, as ID3v2 writes sizes.
QByteArray syncsafe(quint32 value);

QByteArray id3v2TextFrame(int version, const char* id, const QByteArray& text);
// A title and an artist.
QByteArray textFrames(int version);
QByteArray id3v2Tag(int version, const QByteArray& frameBytes, bool footer = false);
QByteArray id3v1Tag();
// An APEv2 header or footer claiming `size` bytes of items and footer.
QByteArray apeHeaderOrFooter(quint32 size, quint32 flags);
// An APEv2 tag of text items, with its header and footer, as taggers write it.
QByteArray apeTag(const QList<QPair<QByteArray, QByteArray>>& items);

struct NamedFile {
    QByteArray name;
    QByteArray bytes;
};
// Every place where GStreamer reads an APEv2 tag, holding one whose size
// wraps when the header's 32 bytes are added to it in 32 bits.
QList<NamedFile> wrappingApeFiles(const QByteArray& audio, quint32 size);
