#include "playlist/playlist_file.h"

#include "platform/locale_bytes.h"

namespace playlist {

namespace {
constexpr char CR = '\r';
constexpr char LF = '\n';
}

QByteArray writePlaylist(const QStringList& entries)
{
    QByteArray bytes;
    for (const QString& entry : entries) {
        bytes += toLocaleBytes(entry);
        bytes += CR;
        bytes += LF;
    }
    return bytes;
}

qsizetype lineContentLength(QByteArrayView bytes, qsizetype lineStart, qsizetype lf)
{
    if (lf < 0)
        return bytes.size() - lineStart;
    return lf > lineStart && bytes[lf - 1] == CR ? lf - 1 - lineStart : lf - lineStart;
}

QStringList readPlaylist(QByteArrayView bytes, int limit, int* leftOut)
{
    QStringList entries;
    int tooLong = 0;
    qsizetype lineStart = 0;
    while (lineStart < bytes.size() && entries.size() < limit) {
        const qsizetype lf = bytes.indexOf(LF, lineStart);
        const qsizetype length = lineContentLength(bytes, lineStart, lf);
        if (length > MaxEntryBytes)
            ++tooLong;
        else
            entries.append(fromLocaleBytes(bytes.sliced(lineStart, length)));
        lineStart = lf < 0 ? bytes.size() : lf + 1;
    }
    if (leftOut)
        *leftOut = tooLong;
    return entries;
}

}
