#pragma once

#include "player/media_player.h"

#include <gst/gst.h>

#include <functional>
#include <optional>
#include <variant>

// What the engine tells the player, as one stream of typed reports, sent from
// the engine's thread or the pool's. Each names the file it belongs to (the
// serial of its open), so the player drops one for a file that is no longer
// current, in one place.
namespace engine_report {

struct Opened {
    quint64 serial = 0;
    // Empty when the file opened; else why not, for the user.
    QString refusal;
    GstClockTime duration = 0;
    bool lengthCounting = false;
    MediaPlayer::Tags tags;
};

struct LengthCounted {
    quint64 serial = 0;
    GstClockTime duration = 0;
};

// The next track took over from `previousSerial` in the same stream, its
// first sample heard after the last one of that track.
struct Joined {
    quint64 previousSerial = 0;
    quint64 serial = 0;
    QByteArray localPath;
    GstClockTime duration = 0;
    bool lengthCounting = false;
    MediaPlayer::Tags tags;
};

// `move` is that of the last stop or seek the engine had taken when the end came.
struct Ended {
    quint64 serial = 0;
    quint64 move = 0;
};

// The file failed while open and has been closed.
struct Failed {
    quint64 serial = 0;
    QString text;
};

// The sound output was lost, or none could be opened: the file has been closed.
struct NoSoundOutput {
    quint64 serial = 0;
    QString reason;
};

// Every stop and seek asked up to `move` has landed: the pipeline is at the
// place last asked for (or, refused, plays on where it was).
struct PlaceSettled {
    quint64 serial = 0;
    quint64 move = 0;
    bool refused = false;
};

// The levels are the player's, whatever file plays.
struct LevelsHeard {
    int volume = 0;
    bool mute = false;
    // The last of the window's settings that the stream had taken.
    quint64 volumeTicket = 0;
    quint64 muteTicket = 0;
};

} // namespace engine_report

using EngineReport = std::variant<engine_report::Opened, engine_report::LengthCounted, engine_report::Joined, engine_report::Ended,
                                  engine_report::Failed, engine_report::NoSoundOutput, engine_report::PlaceSettled, engine_report::LevelsHeard>;
using ReportToPlayer = std::function<void(EngineReport)>;

// The serial of the file the report belongs to; none for the player's own.
std::optional<quint64> fileOf(const EngineReport& told);
