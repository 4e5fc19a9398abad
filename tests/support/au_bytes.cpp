/*
 * Packs AU header fields into bytes and reads the sample offset back out of a file.
 */
#include "support/au_bytes.h"

#include <QtEndian>

QByteArray auHeaderBytes(const AuHeader& header)
{
    constexpr quint32 kMagic = 0x2e736e64; // ".snd"
    // Left uninitialized because the six 4-byte words below fill all 24 bytes.
    QByteArray bytes(24, Qt::Uninitialized);
    const quint32 words[] = {kMagic, header.dataOffset, header.dataBytes, header.encoding, header.rate,
                             header.channels};
    for (int index = 0; index < 6; ++index)
        qToBigEndian(words[index], bytes.data() + 4 * index);
    return bytes;
}

qsizetype auDataOffset(const QByteArray& file)
{
    // The offset is the second word, bytes 4 to 7; a shorter file gives 0.
    return file.size() >= 8 ? qsizetype(qFromBigEndian<quint32>(file.constData() + 4)) : 0;
}
