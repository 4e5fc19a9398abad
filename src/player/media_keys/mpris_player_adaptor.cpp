#include "player/media_keys/mpris_player_adaptor.h"

#include "player/media_keys/media_keys.h"
#include "player/media_keys/mpris_volume.h"
#include "platform/away_from_window.h"
#include "platform/files/desktop_type.h"
#include "platform/files/file_kind.h"
#include "platform/files/file_uri.h"
#include "platform/files/locale_bytes.h"
#include "platform/files/supported_types.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QFileInfo>
#include <QtNumeric>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <utility>

namespace {
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
const QString kTrackPrefix = QStringLiteral("/example/brindlecode/Tarnwick/Track/");

// An offset so large that it runs past either end stops there: past the end
// the seek then goes on to the next track, before the start it goes to 0.
qlonglong saturatedSum(qlonglong position, qlonglong offset)
{
    qlonglong sum = 0;
    if (!qAddOverflow(position, offset, &sum))
        return sum;
    return offset > 0 ? std::numeric_limits<qlonglong>::max() : std::numeric_limits<qlonglong>::min();
}

// An absolute name by its own bytes: QUrl would encode a byte that is not
// UTF-8 as the stand-in character it is read into.
QString urlOf(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return fileUriOf(path);
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString notSupportedText(const QString& uri)
{
    const QString types = listedInWords(supportedTypeNames() << QStringLiteral(".mlt"), QStringLiteral("and"));
    return QStringLiteral("Only local %1 files and folders can be opened: %2").arg(types, uri);
}
} // namespace

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject& host, const QDBusContext& call, MediaKeys& keys)
    : QDBusAbstractAdaptor(&host), call_(call), keys_(keys)
{
    connect(&keys, &MediaKeys::seeked, this, [this] { emit Seeked(keys_.positionUs()); });
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    switch (keys_.state()) {
    case MediaPlayer::State::Playing:
        return QStringLiteral("Playing");
    case MediaPlayer::State::Paused:
        return QStringLiteral("Paused");
    case MediaPlayer::State::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    const MediaKeys::Track track = keys_.track();
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId())}};
    if (track.path.isEmpty())
        return metadata;
    metadata.insert(QStringLiteral("xesam:url"), urlOf(track.path));
    if (track.lengthUs >= 0)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthUs));
    addTags(metadata, track);
    return metadata;
}

// A song without a title is named by its file.
void MprisPlayerAdaptor::addTags(QVariantMap& metadata, const MediaKeys::Track& track)
{
    const MediaPlayer::Tags& tags = track.tags;
    metadata.insert(QStringLiteral("xesam:title"),
                    tags.title.isEmpty() ? QFileInfo(track.path).completeBaseName() : tags.title);
    if (!tags.artists.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), tags.artists);
    if (!tags.album.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), tags.album);
    if (tags.trackNumber > 0)
        metadata.insert(QStringLiteral("xesam:trackNumber"), tags.trackNumber);
    if (!tags.coverUrl.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), tags.coverUrl);
}

// What is heard: silence while muted, the player's level back once unmuted.
double MprisPlayerAdaptor::volume() const { return keys_.muted() ? 0.0 : mprisVolumeFor(keys_.volume()); }

// Not a number and the infinities say no level at all.
void MprisPlayerAdaptor::setVolume(double volume)
{
    if (const std::optional<int> level = playerVolumeForMpris(volume))
        later(QStringLiteral("Volume"), [this, level = *level] { keys_.setVolume(level); });
}
qlonglong MprisPlayerAdaptor::position() const { return keys_.positionUs(); }
bool MprisPlayerAdaptor::canGoNext() const { return keys_.canGoNext(); }
bool MprisPlayerAdaptor::canGoPrevious() const { return keys_.canGoPrevious(); }
bool MprisPlayerAdaptor::canPlay() const { return keys_.canPlay(); }
bool MprisPlayerAdaptor::canPause() const { return keys_.canPause(); }
bool MprisPlayerAdaptor::canSeek() const { return keys_.canSeek(); }

void MprisPlayerAdaptor::Next() { later(QStringLiteral("Next"), [this] { keys_.next(); }); }
void MprisPlayerAdaptor::Previous() { later(QStringLiteral("Previous"), [this] { keys_.previous(); }); }
void MprisPlayerAdaptor::Pause() { later(QStringLiteral("Pause"), [this] { keys_.pause(); }); }
void MprisPlayerAdaptor::Stop() { later(QStringLiteral("Stop"), [this] { keys_.stop(); }); }

// Without an entry to play, playing has no effect at all (no message either).
void MprisPlayerAdaptor::PlayPause()
{
    later(QStringLiteral("PlayPause"), [this] {
        if (keys_.canPlay())
            keys_.playPause();
    });
}

void MprisPlayerAdaptor::Play()
{
    later(QStringLiteral("Play"), [this] {
        if (keys_.canPlay())
            keys_.play();
    });
}

// Seeks that wait together go as far as all of them.
void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    const QString name = QStringLiteral("Seek");
    waitingSeekUs_ = commands_.isWaiting(name) ? saturatedSum(waitingSeekUs_, offset) : offset;
    later(name, [this] {
        const qlonglong merged = std::exchange(waitingSeekUs_, 0);
        if (keys_.canSeek())
            keys_.seekTo(std::max<qlonglong>(0, saturatedSum(keys_.positionUs(), merged)));
    });
}

// A position for another track, or outside this one, is ignored.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    later(QStringLiteral("SetPosition"), [this, trackId, position] {
        const MediaKeys::Track track = keys_.track();
        if (!keys_.canSeek() || trackId != this->trackId() || position < 0 || position > track.lengthUs)
            return;
        keys_.seekTo(position);
    });
}

// Anything but a local file of ours or a folder is refused and changes
// nothing; a name of ours that turns out missing is told by the window, as
// from the command line. A name that says it is of our types is answered at
// once; else what it is, and its type, are read from the disk after the call.
void MprisPlayerAdaptor::OpenUri(const QString& uri)
{
    const UriName name = nameOfUri(uri);
    if (name.kind == UriName::Kind::Malformed) {
        call_.sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Not a URI: %1").arg(uri));
        return;
    }
    if (name.kind != UriName::Kind::LocalFile) {
        call_.sendErrorReply(QDBusError::NotSupported, notSupportedText(uri));
        return;
    }
    // Not dropped while a modal window is open: the window keeps what it is
    // handed until the modal window closes, as for a second start. The
    // window takes them in the order the calls came.
    const QString command = QStringLiteral("OpenUri %1").arg(++opensPosted_);
    commands_.post(command, [this, name = name.name] { keys_.open(name); });
    if (isPlaylistName(name.name) || supportedByName(name.name) == true)
        return;
    answerWhetherTaken(name.name, uri);
}

// The window looks at the name again when its turn comes, a modal window
// perhaps closed: the caller is not held for that.
void MprisPlayerAdaptor::answerWhetherTaken(const QString& name, const QString& uri)
{
    call_.setDelayedReply(true);
    awayFromWindow(
        *this, [name] { return opensFromOutside(name, fileKindOf(toLocaleBytes(name))); },
        [call = call_.message(), bus = call_.connection(), uri](bool taken) {
            bus.send(taken ? call.createReply()
                           : call.createErrorReply(QDBusError::NotSupported, notSupportedText(uri)));
        });
}

// The call is answered first: a command can open a message box, whose event
// loop would hold the answer until the user closes it. While a modal window
// is open the window takes no clicks, and no commands either.
void MprisPlayerAdaptor::later(const QString& name, std::function<void()> command)
{
    commands_.post(name, [this, command = std::move(command)] {
        if (keys_.acceptsCommands())
            command();
    });
}

QDBusObjectPath MprisPlayerAdaptor::trackId() const
{
    const MediaKeys::Track track = keys_.track();
    return QDBusObjectPath(track.path.isEmpty() ? kNoTrack : kTrackPrefix + QString::number(track.number));
}
