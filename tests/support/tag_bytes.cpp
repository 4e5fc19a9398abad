/*
 * Builds ID3v1, ID3v2 and APEv2 tags as raw bytes. Integers pass through one of three encoders
 * onto fourBytes, frames and items are joined into a body, and the tag functions wrap that body in
 * headers whose sizes come from its length. wrappingApeFiles combines these pieces with audio into
 * whole files.
 */
#include "support/tag_bytes.h"

namespace {

QByteArray fourBytes(char first, char second, char third, char fourth)
{
    const char bytes[] = {first, second, third, fourth};
    return QByteArray(bytes, 4);
}

} // namespace

QByteArray bigEndian32(quint32 value)
{
    return fourBytes(char(value >> 24), char(value >> 16), char(value >> 8), char(value));
}

QByteArray littleEndian32(quint32 value)
{
    return fourBytes(char(value), char(value >> 8), char(value >> 16), char(value >> 24));
}

QByteArray syncsafe(quint32 value)
{
    // 300 is 2 * 128 + 44 and comes out as 00 00 02 2C; bits 28 and up are dropped.
    return fourBytes(char(value >> 21 & 0x7F), char(value >> 14 & 0x7F), char(value >> 7 & 0x7F),
                     char(value & 0x7F));
}

QByteArray id3v2TextFrame(int version, const char* id, const QByteArray& text)
{
    const QByteArray content = '\x03' + text; // UTF-8
    // Version 4 writes frame sizes seven bits a byte: 200 is 00 00 01 48 there and 00 00 00 C8 in
    // version 3.
    const QByteArray size = version == 4 ? syncsafe(content.size()) : bigEndian32(content.size());
    return id + size + QByteArray(2, '\0') + content;
}

QByteArray textFrames(int version)
{
    return id3v2TextFrame(version, "TIT2", "A title") + id3v2TextFrame(version, "TPE1", "An artist");
}

QByteArray id3v2Tag(int version, const QByteArray& frameBytes, bool footer)
{
    const char flags = footer ? 0x10 : 0;
    const QByteArray header = QByteArray("ID3") + char(version) + '\0' + flags + syncsafe(frameBytes.size());
    // The size counts neither the header nor the footer, which repeats the header behind its own
    // identifier.
    return header + frameBytes + (footer ? "3DI" + header.mid(3) : QByteArray());
}

QByteArray id3v1Tag()
{
    // 3 + 30 + 95 makes the fixed 128 bytes.
    return QByteArrayLiteral("TAG") + QByteArray("A title").leftJustified(30, '\0') + QByteArray(95, '\0');
}

QByteArray apeHeaderOrFooter(quint32 size, quint32 flags)
{
    return "APETAGEX" + littleEndian32(2000) + littleEndian32(size) + littleEndian32(0) + littleEndian32(flags)
        + QByteArray(8, '\0');
}

QByteArray apeTag(const QList<QPair<QByteArray, QByteArray>>& items)
{
    constexpr quint32 kHasHeader = 0x80000000;
    constexpr quint32 kIsHeader = 0x20000000;
    QByteArray itemBytes;
    for (const auto& [key, value] : items)
        itemBytes += littleEndian32(quint32(value.size())) + littleEndian32(0) + key + '\0' + value;
    // The 32 is the footer; the header stays out of the count, so 40 bytes of items give 72.
    const quint32 size = quint32(itemBytes.size()) + 32;
    return apeHeaderOrFooter(size, kHasHeader | kIsHeader) + itemBytes + apeHeaderOrFooter(size, kHasHeader);
}

QList<NamedFile> wrappingApeFiles(const QByteArray& audio, quint32 size)
{
    // With flags 0 the same 32 bytes serve as header and as footer.
    const QByteArray wrapping = apeHeaderOrFooter(size, 0);
    const QByteArray hex = QByteArray::number(size, 16);
    return {{"footer " + hex + " at the end", audio + wrapping},
            {"footer " + hex + " in front of id3v1", audio + wrapping + id3v1Tag()},
            {"header " + hex + " at the start", wrapping + audio},
            {"header " + hex + " behind id3v2", id3v2Tag(3, textFrames(3)) + wrapping + audio}};
}
