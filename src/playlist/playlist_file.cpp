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

QStringList readPlaylist(QByteArrayView bytes, int limit)
{
    QStringList entries;
    qsizetype lineStart = 0;
    while (lineStart < bytes.size() && entries.size() < limit) {
        const qsizetype lf = bytes.indexOf(LF, lineStart);
        if (lf < 0) {
            entries.append(fromLocaleBytes(bytes.sliced(lineStart)));
            break;
        }
        const qsizetype lineEnd = lf > lineStart && bytes[lf - 1] == CR ? lf - 1 : lf;
        entries.append(fromLocaleBytes(bytes.sliced(lineStart, lineEnd - lineStart)));
        lineStart = lf + 1;
    }
    return entries;
}

}
