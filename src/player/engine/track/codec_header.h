#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a FLAC, Ogg or MP4 file's codec header says it decodes to: the
// decoder's rate and channels, which decide whether the track joins the one
// before it. Nothing where the header does not say (a codec or a channel
// layout we do not read); `damage` tells why the file cannot play.
struct DecodedAudio {
    QByteArray codec;
    int rate = 0;
    int channels = 0;
};

struct CodecHeader {
    std::optional<DecodedAudio> decoded;
    QString damage;

    static CodecHeader damaged(const QString& why) { return {std::nullopt, why}; }
};
