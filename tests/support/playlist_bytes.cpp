/*
 * Feeds all the bytes in one piece; finish() has to come before the results are read.
 */
#include "support/playlist_bytes.h"

#include "playlist/playlist_file.h"

namespace playlist {
QStringList readPlaylist(QByteArrayView bytes, int limit, int* leftOut)
{
    PlaylistReader reader(limit);
    reader.feed(bytes);
    reader.finish();
    if (leftOut)
        *leftOut = reader.leftOut();
    return reader.entries();
}
}
