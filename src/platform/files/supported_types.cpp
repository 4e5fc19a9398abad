/*
 * Keeps one table of playable audio types and derives from it the MIME list, the dialog patterns,
 * the display names and the suffix test, so a row added there reaches them all. Row order is the
 * order of each derived list. The playlist type stands outside the table: declaredMimeTypes
 * appends it, while the patterns and the suffix test leave it out.
 */
#include "platform/files/supported_types.h"

#include <algorithm>

const QString kPlaylistMimeType = QStringLiteral("audio/x-tarnwick-playlist");

// Ogg Vorbis also goes by the plain Ogg audio type: the desktop names an Ogg
// file so when its first page does not tell what it holds.
const QList<SupportedType>& supportedTypes()
{
    // Built on the first call and shared afterwards, so callers may keep the reference.
    static const QList<SupportedType> kTypes{
        {QStringLiteral("MP3"),
         {QStringLiteral("audio/mpeg"), QStringLiteral("audio/mp3"), QStringLiteral("audio/x-mp3"),
          QStringLiteral("audio/x-mpeg"), QStringLiteral("audio/x-mpg")},
         {QStringLiteral("mp3")}},
        {QStringLiteral("WAV"),
         {QStringLiteral("audio/x-wav"), QStringLiteral("audio/wav"), QStringLiteral("audio/vnd.wave")},
         {QStringLiteral("wav")}},
        {QStringLiteral("AU"), {QStringLiteral("audio/basic")}, {QStringLiteral("au")}},
        {QStringLiteral("FLAC"),
         {QStringLiteral("audio/flac"), QStringLiteral("audio/x-flac")},
         {QStringLiteral("flac")}},
        {QStringLiteral("Ogg Vorbis"),
         {QStringLiteral("audio/x-vorbis+ogg"), QStringLiteral("audio/vorbis"), QStringLiteral("audio/x-vorbis"),
          QStringLiteral("audio/ogg"), QStringLiteral("audio/x-ogg")},
         {QStringLiteral("ogg"), QStringLiteral("oga")}},
        {QStringLiteral("Opus"), {QStringLiteral("audio/x-opus+ogg")}, {QStringLiteral("opus")}},
        {QStringLiteral("M4A"),
         {QStringLiteral("audio/mp4"), QStringLiteral("audio/x-m4a"), QStringLiteral("audio/m4a")},
         {QStringLiteral("m4a")}},
    };
    return kTypes;
}

bool isPlaylistName(QStringView name)
{
    return name.endsWith(u".mlt", Qt::CaseInsensitive);
}

QStringList declaredMimeTypes()
{
    QStringList names;
    for (const SupportedType& type : supportedTypes())
        names += type.mimeTypes;
    names.append(kPlaylistMimeType);
    return names;
}

QString supportedPatterns()
{
    QStringList patterns;
    // One pattern for each suffix, not each type: Ogg Vorbis gives "*.OGG;*.OGA".
    for (const SupportedType& type : supportedTypes())
        for (const QString& suffix : type.suffixes)
            patterns.append(QStringLiteral("*.") + suffix.toUpper());
    return patterns.join(QLatin1Char(';'));
}

QStringList supportedTypeNames()
{
    QStringList names;
    for (const SupportedType& type : supportedTypes())
        names.append(type.name);
    return names;
}

QString listedInWords(QStringList names, const QString& last)
{
    // Needs two names or more: takeLast must not meet an empty list, and a single "MP3" would come
    // out as " or MP3". The list is a copy, so the caller's stays whole.
    const QString lastName = names.takeLast();
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last + QLatin1Char(' ') + lastName;
}

bool hasSupportedSuffix(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Only what follows the last dot counts: "a.flac.txt" is judged by "txt", and a name ending in
    // a dot has an empty suffix, which no row lists.
    const QStringView suffix = name.mid(dot + 1);
    return std::any_of(supportedTypes().cbegin(), supportedTypes().cend(), [&](const SupportedType& type) {
        return type.suffixes.contains(suffix, Qt::CaseInsensitive);
    });
}
