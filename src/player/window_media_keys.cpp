#include "player/window_media_keys.h"

#include "platform/forms/forms_slider.h"
#include "platform/window_stacking.h"
#include "player/form1.h"

#include <QApplication>
#include <QListWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double kMicroseconds = 1e6;

// Moves the slider as a user would, so its Scroll handler runs.
void scrollTo(FormsSlider& slider, int value)
{
    slider.setValue(value);
    emit slider.Scroll();
}
} // namespace

WindowMediaKeys::WindowMediaKeys(Form1& window) : window_(window), player_(window.MediaPlayer1)
{
    connect(&player_, &MediaPlayer::stateChanged, this, &MediaKeys::stateChanged);
    connect(&player_, &MediaPlayer::fileChanged, this, &WindowMediaKeys::newTrack);
    // The same track, with the length counted after it opened.
    connect(&player_, &MediaPlayer::durationChanged, this, &MediaKeys::trackChanged);
    // The levels are the player's: the user's moves set them, and so does the mixer.
    connect(&window_, &Form1::levelsChanged, this, &MediaKeys::volumeChanged);
    // Connected after the window's own handler, so the player is already there.
    connect(window_.Slider1, &FormsSlider::Scroll, this, &WindowMediaKeys::positionMoved);
    connect(window_.Slider1, &QSlider::sliderReleased, this, &WindowMediaKeys::dragEnded);
}

MediaPlayer::State WindowMediaKeys::state() const
{
    return player_.state();
}

MediaKeys::Track WindowMediaKeys::track() const
{
    Track track{trackNumber_, player_.fileName(), -1, player_.tags()};
    if (track.path.isEmpty())
        return track;
    try {
        track.lengthUs = std::llround(player_.duration() * kMicroseconds);
    } catch (const MediaPlayerError&) {
        // The length stays unknown.
    }
    return track;
}

qint64 WindowMediaKeys::positionUs() const
{
    try {
        return std::llround(player_.currentPosition() * kMicroseconds);
    } catch (const MediaPlayerError&) {
        return 0;
    }
}

// A player that cannot tell is taken at the level it starts at, full volume.
int WindowMediaKeys::volume() const
{
    try {
        return player_.volume();
    } catch (const MediaPlayerError&) {
        return 0;
    }
}

bool WindowMediaKeys::muted() const
{
    try {
        return player_.mute();
    } catch (const MediaPlayerError&) {
        return false;
    }
}

bool WindowMediaKeys::canGoNext() const
{
    return window_.selectedRow() + 1 < window_.List1->count();
}

bool WindowMediaKeys::canGoPrevious() const
{
    return window_.selectedRow() > 0;
}

bool WindowMediaKeys::canPlay() const
{
    return window_.List1->count() > 0;
}

bool WindowMediaKeys::canPause() const
{
    return state() != MediaPlayer::State::Stopped;
}

bool WindowMediaKeys::canSeek() const
{
    return state() != MediaPlayer::State::Stopped && window_.Slider1->maximum() > window_.Slider1->minimum();
}

// As clicks on the window do nothing while a modal window of the program is open.
bool WindowMediaKeys::acceptsCommands() const
{
    return QApplication::activeModalWidget() == nullptr;
}

void WindowMediaKeys::raise()
{
    bringToFront(window_);
}

void WindowMediaKeys::quit()
{
    window_.guarded([&] { window_.mnuExit_Click(); });
}

void WindowMediaKeys::play()
{
    if (state() == MediaPlayer::State::Paused)
        pressPauseWhile(MediaPlayer::State::Paused);
    else if (state() == MediaPlayer::State::Stopped)
        window_.guarded([&] { window_.CmdPlay_Click(); });
}

void WindowMediaKeys::pause()
{
    if (state() == MediaPlayer::State::Playing)
        pressPauseWhile(MediaPlayer::State::Playing);
}

void WindowMediaKeys::playPause()
{
    if (state() == MediaPlayer::State::Playing)
        pause();
    else
        play();
}

// The Pause button alternates on its own: after Pause, Stop and Play it offers
// Resume while the track plays, and a press plays on. A press that left the
// player where it was is followed by one more, which goes the other way.
void WindowMediaKeys::pressPauseWhile(MediaPlayer::State state)
{
    for (int press = 0; press < 2 && player_.state() == state; ++press)
        window_.guarded([&] { window_.CmdPause_Click(); });
}

void WindowMediaKeys::stop()
{
    window_.guarded([&] { window_.CmdStop_Click(); });
}

void WindowMediaKeys::next()
{
    playRow(window_.selectedRow() + 1);
}

void WindowMediaKeys::previous()
{
    const int selected = window_.selectedRow();
    if (selected > 0)
        playRow(selected - 1);
}

void WindowMediaKeys::seekTo(qint64 positionUs)
{
    FormsSlider& slider = *window_.Slider1;
    const qint64 seconds = std::max<qint64>(0, std::llround(positionUs / kMicroseconds));
    if (seconds > slider.maximum()) {
        next();
        return;
    }
    scrollTo(slider, std::max(slider.minimum(), int(seconds)));
}

// As a mute press and a volume move of the window's own.
void WindowMediaKeys::setVolume(int hundredthsOfDb)
{
    if (muted())
        window_.guarded([&] { window_.CmdMute_Click(); });
    window_.guarded([&] { window_.setPlayerVolume(hundredthsOfDb); });
    emit volumeChanged();
}

void WindowMediaKeys::open(const QString& absoluteName)
{
    window_.openFromOutside(absoluteName);
}

// Nothing lies past either end of the list.
void WindowMediaKeys::playRow(int row)
{
    if (row < 0 || row >= window_.List1->count())
        return;
    window_.List1->setCurrentRow(row);
    window_.guarded([&] { window_.CmdPlay_Click(); });
}

// A file's name is told from the moment it is named, before it opens, so its
// number is new from then on: naming a file first closes the one before it,
// and its opening keeps the number. A join opens the next file, the same one
// again too, with no close between them.
void WindowMediaKeys::newTrack()
{
    const bool closed = player_.fileName().isEmpty();
    if (closed || openSinceClose_)
        ++trackNumber_;
    openSinceClose_ = !closed;
    emit trackChanged();
}

// A drag seeks at every value it passes; it lands where it is let go.
void WindowMediaKeys::positionMoved()
{
    if (window_.Slider1->isSliderDown())
        dragMoved_ = true;
    else
        emit seeked();
}

void WindowMediaKeys::dragEnded()
{
    if (std::exchange(dragMoved_, false))
        emit seeked();
}
