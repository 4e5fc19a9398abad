#include "player/engine/gst_media_player.h"

#include "platform/files/locale_bytes.h"
#include "player/engine/balance_passthrough.h"
#include "player/engine/adpcm_wave_timing.h"
#include "player/engine/ape_tag_overrun.h"
#include "player/engine/audio_gain.h"
#include "player/engine/gst_error_text.h"
#include "player/engine/mp3_duration.h"
#include "player/engine/odd_wave_data.h"
#include "player/engine/picture_video_sink.h"
#include "player/engine/stream_tags.h"
#include "player/engine/track_file_check.h"

#include <QDir>
#include <algorithm>
#include <utility>
#include <thread>

namespace {

constexpr GstClockTime kStateTimeout = 5 * GST_SECOND;
// GST_PLAY_FLAG_AUDIO | GST_PLAY_FLAG_SOFT_VOLUME: the default flags would
// open a video window for cover art.
constexpr guint kAudioOnlyFlags = 0x02 | 0x10;
constexpr const char* kPanoramaName = "tarnwick_balance";

double toSeconds(GstClockTime time)
{
    return double(time) / GST_SECOND;
}

// A NUL in a name is shown, not taken as the end of the text.
QString quoted(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path).replace(QChar::Null, QStringLiteral("\\0"))
        + QLatin1Char('"');
}

// The balance element sits before the sink and stays in place for every file.
gst::Ptr<GstElement> makeAudioSink(const QString& sinkDescription)
{
    const QByteArray description = QByteArrayLiteral("audioconvert ! audiopanorama name=")
        + kPanoramaName + " method=simple ! audioconvert ! " + sinkDescription.toUtf8();
    GError* rawError = nullptr;
    auto bin = gst::adoptFloating(gst_parse_bin_from_description(description.constData(), TRUE, &rawError));
    const gst::ErrorPtr error(rawError);
    if (!bin || error)
        throw MediaPlayerError(QStringLiteral("Audio output \"%1\" is not usable: %2")
                                   .arg(sinkDescription,
                                        error ? QString::fromUtf8(error->message) : QString()));
    return bin;
}

bool isMadeBy(GstObject* object, const char* factoryName)
{
    GstElementFactory* factory = GST_IS_ELEMENT(object) ? gst_element_get_factory(GST_ELEMENT(object)) : nullptr;
    return factory && g_strcmp0(GST_OBJECT_NAME(factory), factoryName) == 0;
}

void setUpWaveReading(GstElement*, GstElement* element, gpointer)
{
    if (!isMadeBy(GST_OBJECT(element), "wavparse"))
        return;
    retimeAdpcmWave(element);
    readOddWaveDataByPushes(element);
}

bool containsElement(GstElement* bin, const char* factoryName)
{
    const gst::IteratorPtr children(
        gst_bin_iterate_all_by_element_factory_name(GST_BIN(bin), factoryName));
    GValue child = G_VALUE_INIT;
    const bool found = children && gst_iterator_next(children.get(), &child) == GST_ITERATOR_OK;
    if (found)
        g_value_unset(&child);
    return found;
}

// Tags are read from the stream once it has prerolled, and a parser's
// duration estimate not at all (the duration is counted from the file); while
// playing both come several times a second: each would wake the GUI thread
// through the bus.
GstBusSyncReply dropUnreadUpdates(GstBus*, GstMessage* message, gpointer)
{
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type != GST_MESSAGE_TAG && type != GST_MESSAGE_DURATION_CHANGED)
        return GST_BUS_PASS;
    // A message the sync handler drops is its own to release.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// When no output opens, autoaudiosink warns with the reason and plays into a
// fake sink instead.
bool isFallbackOutput(GstObject* source)
{
    return isMadeBy(source, "autoaudiosink") && containsElement(GST_ELEMENT(source), "fakesink");
}

// autoaudiosink keeps the fake sink it fell back to until it is set to NULL.
bool playsIntoFallbackOutput(GstElement* pipeline)
{
    const gst::IteratorPtr outputs(gst_bin_iterate_all_by_element_factory_name(GST_BIN(pipeline), "autoaudiosink"));
    GValue output = G_VALUE_INIT;
    if (!outputs || gst_iterator_next(outputs.get(), &output) != GST_ITERATOR_OK)
        return false;
    const bool fellBack = isFallbackOutput(GST_OBJECT(g_value_get_object(&output)));
    g_value_unset(&output);
    return fellBack;
}

} // namespace

GstMediaPlayer::GstMediaPlayer(const QString& sinkDescription, QObject* parent)
    : MediaPlayer(parent)
    , sinkDescription_(sinkDescription)
{
    buildPipeline();
}

// A fresh pipeline takes the volume, balance and mute the user has set.
void GstMediaPlayer::buildPipeline()
{
    auto playbin = gst::adoptFloating(gst_element_factory_make("playbin", nullptr));
    if (!playbin)
        throw MediaPlayerError(QStringLiteral("GStreamer's playbin is not installed."));
    const auto sink = makeAudioSink(sinkDescription_);
    playbin_ = std::move(playbin);
    panorama_.reset(gst_bin_get_by_name(GST_BIN(sink.get()), kPanoramaName));
    keepBalancePassthroughAtCentre(panorama_.get());
    g_object_set(playbin_.get(), "flags", kAudioOnlyFlags, "audio-sink", sink.get(), nullptr);
    keepPicturesFromVideoSinks(playbin_.get());
    g_signal_connect(playbin_.get(), "element-setup", G_CALLBACK(setUpWaveReading), nullptr);

    bus_.reset(gst_element_get_bus(playbin_.get()));
    gst_bus_set_sync_handler(bus_.get(), dropUnreadUpdates, nullptr, nullptr);
    GPollFD pollFd{};
    gst_bus_get_pollfd(bus_.get(), &pollFd);
    busNotifier_ = std::make_unique<QSocketNotifier>(pollFd.fd, QSocketNotifier::Read);
    connect(busNotifier_.get(), &QSocketNotifier::activated, this, &GstMediaPlayer::readBus);

    streamHasLevels_ = false;
    setVolume(volume_);
    setBalance(balance_);
    setMute(mute_);
}

GstMediaPlayer::~GstMediaPlayer()
{
    gst_element_set_state(playbin_.get(), GST_STATE_NULL);
}

MediaPlayer::State GstMediaPlayer::state() const
{
    return state_;
}

void GstMediaPlayer::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

void GstMediaPlayer::setFileName(const QString& path)
{
    close();
    if (path.isEmpty())
        return;
    open(path);
    // Prerolled, every tag before the first sample has reached the stream.
    tags_ = audioStreamTags(playbin_.get());
    emit fileChanged();
}

QString GstMediaPlayer::fileName() const
{
    return fileName_;
}

MediaPlayer::Tags GstMediaPlayer::tags() const
{
    return isOpen() ? tags_ : Tags{};
}

void GstMediaPlayer::close()
{
    // Between files the pipeline rests in READY: from NULL playsink rebuilds
    // its audio chain, and GStreamer 1.22 leaks an element each time (about
    // 4 KiB per file, bench/track_starts.sh). After a failed or refused
    // change the elements are in mixed states, and a fake output stands in
    // for a missing one until NULL: then NULL, so the next file starts from
    // fresh elements and looks for a real output again.
    if (GST_STATE_RETURN(playbin_.get()) == GST_STATE_CHANGE_FAILURE || playsIntoFallbackOutput(playbin_.get())
        || enterState(GST_STATE_READY) == GST_STATE_CHANGE_FAILURE)
        enterState(GST_STATE_NULL);
    // No message of this file may reach the next, a refusal posted on the way included.
    dropPendingMessages();
    forgetFile();
}

// A streaming thread stuck in a read (a dead network mount) holds the change
// to NULL for as long as the read lasts: that wait happens on a thread of its
// own, and a fresh pipeline serves the next file.
void GstMediaPlayer::abandonPipeline()
{
    busNotifier_.reset();
    bus_.reset();
    panorama_.reset();
    std::thread([pipeline = playbin_.release()] {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }).detach();
    buildPipeline();
    forgetFile();
}

void GstMediaPlayer::forgetFile()
{
    const bool wasOpen = isOpen();
    fileName_.clear();
    duration_ = 0;
    durationCount_.reset();
    lastPosition_ = seekFloor_ = 0;
    forgetSeeks();
    atEnd_ = false;
    if (wasOpen)
        emit fileChanged();
    setState(State::Stopped);
}

void GstMediaPlayer::open(const QString& path)
{
    const QByteArray localPath = toLocaleBytes(path);
    QString refusal = trackFileRefusal(localPath);
    if (refusal.isEmpty())
        refusal = apeTagRefusal(localPath);
    if (!refusal.isEmpty())
        throw MediaPlayerError(QStringLiteral("Cannot open %1: %2").arg(quoted(path), refusal));
    GError* rawError = nullptr;
    const gst::CharPtr uri(gst_filename_to_uri(localPath.constData(), &rawError));
    const gst::ErrorPtr error(rawError);
    if (!uri)
        throw MediaPlayerError(QStringLiteral("Cannot open %1: %2")
                                   .arg(quoted(path), error ? QString::fromUtf8(error->message) : QString()));
    g_object_set(playbin_.get(), "uri", uri.get(), nullptr);
    const GstStateChangeReturn preroll = enterState(GST_STATE_PAUSED);
    const QString failure = prerollFailure(preroll);
    if (!failure.isEmpty()) {
        if (preroll == GST_STATE_CHANGE_ASYNC)
            abandonPipeline();
        else
            close();
        throw MediaPlayerError(QStringLiteral("Cannot open %1: %2").arg(quoted(path), failure));
    }
    fileName_ = path;
    const GstClockTime counted =
        containsElement(playbin_.get(), "wavparse") ? adpcmWaveDuration(localPath) : GST_CLOCK_TIME_NONE;
    duration_ = GST_CLOCK_TIME_IS_VALID(counted) ? counted : measureDuration(localPath);
}

QString GstMediaPlayer::prerollFailure(GstStateChangeReturn result)
{
    if (result == GST_STATE_CHANGE_FAILURE)
        return postedReason(QStringLiteral("The file could not be read."));
    if (result == GST_STATE_CHANGE_ASYNC)
        return QStringLiteral("Opening the file took too long.");
    gint audioStreams = 0;
    g_object_get(playbin_.get(), "n-audio", &audioStreams, nullptr);
    return audioStreams >= 1 ? QString() : QStringLiteral("The file has no audio stream.");
}

// An MP3's length is read from its bytes: exact at once when its header's count
// agrees with the file or the file is short, else a guess (GStreamer's, unless
// the file is known to hold more) until the count on its own thread ends.
GstClockTime GstMediaPlayer::measureDuration(const QByteArray& localPath)
{
    const GstClockTime reported = reportedDuration();
    if (!containsElement(playbin_.get(), "mpegaudioparse"))
        return reported;
    const Mp3DurationAtOnce atOnce = mp3DurationAtOnce(localPath);
    if (!GST_CLOCK_TIME_IS_VALID(atOnce.duration))
        return reported;
    if (atOnce.exact)
        return atOnce.duration;
    countDuration(localPath);
    return reported > 0 && reported >= atOnce.least ? reported : atOnce.duration;
}

GstClockTime GstMediaPlayer::reportedDuration() const
{
    gint64 reported = 0;
    return gst_element_query_duration(playbin_.get(), GST_FORMAT_TIME, &reported) && reported > 0
        ? GstClockTime(reported)
        : 0;
}

void GstMediaPlayer::countDuration(const QByteArray& localPath)
{
    durationCount_ = std::make_unique<Mp3DurationCount>(
        localPath, this, [this, path = fileName_](GstClockTime counted) { durationCounted(path, counted); });
}

void GstMediaPlayer::durationCounted(const QString& path, GstClockTime counted)
{
    if (path != fileName_)
        return;
    durationCount_.reset();
    if (std::exchange(duration_, counted) != counted)
        emit durationChanged(toSeconds(duration_));
}

// An asynchronous change is waited for, so one that ends in failure is seen.
GstStateChangeReturn GstMediaPlayer::settled(GstStateChangeReturn result) const
{
    return result == GST_STATE_CHANGE_ASYNC
        ? gst_element_get_state(playbin_.get(), nullptr, nullptr, kStateTimeout)
        : result;
}

// Every change of state goes through here, so each output stream carries the
// player's levels while it lives and leaves what the mixer set on it behind.
GstStateChangeReturn GstMediaPlayer::enterState(GstState target)
{
    if (target < GST_STATE_PAUSED) {
        keepStreamLevels();
    } else if (GST_STATE_TARGET(playbin_.get()) < GST_STATE_PAUSED) {
        const GstStateChangeReturn preroll = prerollNewStream();
        if (target == GST_STATE_PAUSED || preroll == GST_STATE_CHANGE_FAILURE)
            return preroll;
    }
    return settled(gst_element_set_state(playbin_.get(), target));
}

// Each preroll from READY or NULL makes the sound server a new stream at its
// own level (its default, or what it remembers of the last one), and
// playsink takes that level over as the pipeline's volume and mute. The
// player's levels go onto the stream while it is paused, before it is heard;
// a preroll still running after the wait gets them too, and the sink keeps
// them for the stream it makes.
GstStateChangeReturn GstMediaPlayer::prerollNewStream()
{
    const GstStateChangeReturn preroll = settled(gst_element_set_state(playbin_.get(), GST_STATE_PAUSED));
    if (preroll != GST_STATE_CHANGE_FAILURE)
        putLevelsOnStream();
    return preroll;
}

void GstMediaPlayer::putLevelsOnStream()
{
    setVolume(volume_);
    setMute(mute_);
    streamHasLevels_ = true;
}

// What the desktop's mixer set on the stream stays the player's once the stream goes.
void GstMediaPlayer::keepStreamLevels()
{
    volume_ = volume();
    mute_ = mute();
    streamHasLevels_ = false;
}

void GstMediaPlayer::changeState(GstState target)
{
    if (enterState(target) == GST_STATE_CHANGE_FAILURE)
        closeAndThrow(postedReason(QStringLiteral("The audio output refused to change its state.")));
}

// The element that failed posts its reason, possibly after the failure is
// returned: from its streaming thread.
QString GstMediaPlayer::postedReason(const QString& fallback)
{
    const gst::MessagePtr error(gst_bus_timed_pop_filtered(bus_.get(), GST_SECOND, GST_MESSAGE_ERROR));
    return error ? gstErrorText(error.get()) : fallback;
}

// After a refused change the pipeline's elements are in mixed states; only
// closing brings them back to a known one.
void GstMediaPlayer::closeAndThrow(const QString& reason)
{
    close();
    throw MediaPlayerError(reason);
}

void GstMediaPlayer::play()
{
    if (!isOpen())
        return;
    if (atEnd_)
        seekTo(0);
    changeState(GST_STATE_PLAYING);
    setState(State::Playing);
}

void GstMediaPlayer::pause()
{
    if (!isOpen())
        return;
    changeState(GST_STATE_PAUSED);
    // Paused at the end, play() still starts over.
    if (!atEnd_)
        setState(State::Paused);
}

void GstMediaPlayer::stop()
{
    if (!isOpen())
        return;
    changeState(GST_STATE_READY);
    dropPendingMessages();
    lastPosition_ = seekFloor_ = 0;
    forgetSeeks();
    atEnd_ = false;
    setState(State::Stopped);
}

void GstMediaPlayer::dropPendingMessages()
{
    gst_bus_set_flushing(bus_.get(), TRUE);
    gst_bus_set_flushing(bus_.get(), FALSE);
}

double GstMediaPlayer::duration() const
{
    return toSeconds(duration_);
}

double GstMediaPlayer::currentPosition() const
{
    // Not started since the file opened or stopped: nothing has moved it
    // from where it was put (0 when no file is open).
    if (state_ == State::Stopped && !atEnd_)
        return toSeconds(lastPosition_);
    // While a seek runs the pipeline may still answer from before it; the
    // place asked for is what the user sees.
    if (seekInFlight_)
        return toSeconds(lastPosition_);
    // auparse lands a header's worth of bytes before the place sought, so a
    // reading below that place is reported as the place itself. Just after a
    // seek the sink reads up to a few buffers ahead, then falls back: between
    // seeks no reading is lower than the one before, so the slider never jumps back.
    // The query fails while a seek flushes; the last answer is the best one then.
    gint64 position = 0;
    if (gst_element_query_position(playbin_.get(), GST_FORMAT_TIME, &position) && position >= 0)
        lastPosition_ = std::max({lastPosition_, GstClockTime(position), seekFloor_});
    return toSeconds(lastPosition_);
}

void GstMediaPlayer::setCurrentPosition(double seconds)
{
    if (!isOpen())
        return;
    // A stopped pipeline prerolls paused at the new place; play() starts there.
    if (GST_STATE_TARGET(playbin_.get()) == GST_STATE_READY)
        changeState(GST_STATE_PAUSED);
    const double limit = duration_ > 0 ? toSeconds(duration_) : seconds;
    seekTo(GstClockTime(std::clamp(seconds, 0.0, std::max(limit, 0.0)) * GST_SECOND));
}

// The seek runs while the GUI thread goes on. One asked while another is in
// flight replaces any waiting one, so a drag never queues work.
void GstMediaPlayer::seekTo(GstClockTime position)
{
    if (seekInFlight_)
        queuedSeek_ = position;
    else
        startSeek(position);
    lastPosition_ = seekFloor_ = position;
    // Moved from the end, a pipeline left playing there plays on from the new place.
    if (std::exchange(atEnd_, false) && GST_STATE_TARGET(playbin_.get()) == GST_STATE_PLAYING)
        setState(State::Playing);
}

void GstMediaPlayer::startSeek(GstClockTime position)
{
    // The stop is explicit for auparse in GStreamer 1.22 (Debian 12): without
    // one (or with "none") it ends the new segment at 0 on linear PCM and
    // 44.1 kHz u-law, and playback jumps to the end. test_gstreamer_faults
    // fails once auparse leaves such a segment open.
    // A length still being counted is a guess that must not end playback early (only MP3s have one).
    const GstSeekType stopType = durationCount_ ? GST_SEEK_TYPE_NONE : GST_SEEK_TYPE_SET;
    const bool accepted = gst_element_seek(playbin_.get(), 1.0, GST_FORMAT_TIME,
                                           GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                           GST_SEEK_TYPE_SET, gint64(position),
                                           stopType, gint64(duration_));
    // Playback goes on where it was: nothing has changed.
    if (!accepted)
        throw MediaPlayerError(QStringLiteral("Playback cannot move within this file."));
    seekInFlight_ = true;
}

// The seek's flush makes the sink post RESET_TIME, then ASYNC_DONE once it has
// prerolled at the new place; while playing, the pipeline then returns to
// PLAYING and posts its state change. Messages before the flush are older.
void GstMediaPlayer::seekCompleted()
{
    seekInFlight_ = seekFlushed_ = false;
    const auto queued = std::exchange(queuedSeek_, std::nullopt);
    if (!queued)
        return;
    try {
        startSeek(*queued);
    } catch (const MediaPlayerError&) {
        // Refused now although the file took the last one: report the real place again.
        lastPosition_ = seekFloor_ = 0;
    }
}

void GstMediaPlayer::forgetSeeks()
{
    seekInFlight_ = seekFlushed_ = false;
    queuedSeek_.reset();
}

bool GstMediaPlayer::isClockRunning() const
{
    return state_ == State::Playing;
}

// A stream carrying the player's levels answers with what it plays at, so a
// change made in the desktop's mixer is seen.
int GstMediaPlayer::volume() const
{
    if (!streamHasLevels_)
        return volume_;
    gdouble gain = 0;
    g_object_get(playbin_.get(), "volume", &gain, nullptr);
    return heardVolume(volume_, gain);
}

void GstMediaPlayer::setVolume(int hundredthsOfDb)
{
    volume_ = hundredthsOfDb;
    g_object_set(playbin_.get(), "volume", linearGain(hundredthsOfDb), nullptr);
}

void GstMediaPlayer::setBalance(int hundredthsOfDb)
{
    balance_ = hundredthsOfDb;
    g_object_set(panorama_.get(), "panorama", panoramaFor(hundredthsOfDb), nullptr);
    updateBalancePassthrough(panorama_.get());
}

bool GstMediaPlayer::mute() const
{
    if (!streamHasLevels_)
        return mute_;
    gboolean muted = FALSE;
    g_object_get(playbin_.get(), "mute", &muted, nullptr);
    return muted;
}

void GstMediaPlayer::setMute(bool on)
{
    mute_ = on;
    g_object_set(playbin_.get(), "mute", gboolean(on), nullptr);
}

void GstMediaPlayer::readBus()
{
    // Pop everything: the descriptor stays readable while any message waits.
    while (const gst::MessagePtr message{gst_bus_pop(bus_.get())})
        handleMessage(message.get());
}

void GstMediaPlayer::handleMessage(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        // Only a pipeline that was playing reaches its end.
        if (state_ != State::Stopped) {
            atEnd_ = true;
            setState(State::Stopped);
            emit EndOfStream(0);
        }
        break;
    case GST_MESSAGE_RESET_TIME:
        seekFlushed_ = seekInFlight_;
        break;
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_STATE_CHANGED:
        if (seekFlushed_ && gst_element_get_state(playbin_.get(), nullptr, nullptr, 0) != GST_STATE_CHANGE_ASYNC)
            seekCompleted();
        break;
    case GST_MESSAGE_WARNING:
        if (isOpen() && isFallbackOutput(GST_MESSAGE_SRC(message)))
            emit NoSoundOutput(gstErrorText(message));
        break;
    case GST_MESSAGE_ERROR: {
        if (!isOpen())
            break;
        const QString text = QStringLiteral("Playing %1 failed: %2").arg(quoted(fileName_), gstErrorText(message));
        close();
        emit PlaybackError(text);
        break;
    }
    default:
        break;
    }
}
