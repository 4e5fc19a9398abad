/*
 * Turns the tag reader's verdict on a file into a sentence for the user, or an empty string.
 */
#include "player/engine/ape_tag_overrun.h"

#include "player/engine/mp3/mp3_tags.h"
#include "player/engine/read_only_file.h"

QString apeTagRefusal(const QByteArray& localPath)
{
    const ReadOnlyFile file(localPath);
    return mp3::apeTagOverruns(file)
        ? QStringLiteral("Its APEv2 tag claims to be larger than the file: the file is damaged.")
        : QString();
}
