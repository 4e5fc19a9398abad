/*
 * Turns the findings of a tag walk into a refusal text, the overrun named first when both apply;
 * an empty string means no refusal.
 */
#include "player/engine/faults/ape_tag_overrun.h"

#include "player/engine/track/track_file.h"

QString tagRefusal(const mp3::TagLayout& tags)
{
    if (tags.apeTagOverruns)
        return QStringLiteral("Its APEv2 tag claims to be larger than the file: the file is damaged.");
    if (tags.tooManyTags)
        return QStringLiteral("It stacks more tags than any sound file holds: the file is damaged.");
    return QString();
}

QString apeTagRefusal(const QByteArray& localPath)
{
    const TrackFile file(localPath);
    return tagRefusal(mp3::walkTags(file));
}
