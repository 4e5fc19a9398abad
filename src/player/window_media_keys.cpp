#include "player/window_media_keys.h"

#include "platform/forms/forms_slider.h"
#include "player/form1.h"
#include "player/watched_media_player.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMicroseconds = 1e6;

double sliderFraction(const FormsSlider& slider)
{
    const int span = slider.maximum() - slider.minimum();
    return span > 0 ? double(slider.value() - slider.minimum()) / span : 0.0;
}

// Moves the slider as a user would, so its Scroll handler runs.
void scrollTo(FormsSlider& slider, int value)
{
    slider.setValue(value);
    emit slider.Scroll();
}
} // namespace

WindowMediaKeys::WindowMediaKeys(Form1& window, WatchedMediaPlayer& player)
    : window_(window), player_(player)
{
    connect(&player_, &WatchedMediaPlayer::playbackChanged, this, &MediaKeys::statusChanged);
    connect(&player_, &WatchedMediaPlayer::fileChanged, this, &WindowMediaKeys::newTrack);
    connect(window_.Slider3, &QSlider::valueChanged, this, &MediaKeys::volumeChanged);
}

MediaKeys::Status WindowMediaKeys::status() const
{
    switch (player_.playback()) {
    case WatchedMediaPlayer::Playback::Playing:
        return Status::Playing;
    case WatchedMediaPlayer::Playback::Paused:
        return Status::Paused;
    case WatchedMediaPlayer::Playback::Stopped:
        break;
    }
    return Status::Stopped;
}

MediaKeys::Track WindowMediaKeys::track() const
{
    Track track{trackNumber_, player_.fileName(), -1};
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

double WindowMediaKeys::volume() const
{
    return sliderFraction(*window_.Slider3);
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
    return status() != Status::Stopped;
}

bool WindowMediaKeys::canSeek() const
{
    return status() != Status::Stopped && window_.Slider1->maximum() > window_.Slider1->minimum();
}

void WindowMediaKeys::raise()
{
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void WindowMediaKeys::quit()
{
    window_.guarded([&] { window_.mnuExit_Click(); });
}

// Resume is the Pause button's second caption: pressing it plays on.
void WindowMediaKeys::play()
{
    if (windowShowsResume())
        window_.guarded([&] { window_.CmdPause_Click(); });
    else if (status() != Status::Playing)
        window_.guarded([&] { window_.CmdPlay_Click(); });
}

void WindowMediaKeys::pause()
{
    if (status() == Status::Playing && !windowShowsResume())
        window_.guarded([&] { window_.CmdPause_Click(); });
}

void WindowMediaKeys::playPause()
{
    if (status() == Status::Playing)
        pause();
    else
        play();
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

void WindowMediaKeys::setVolume(double volume)
{
    FormsSlider& slider = *window_.Slider3;
    const double fraction = std::clamp(volume, 0.0, 1.0);
    scrollTo(slider, slider.minimum() + int(std::lround(fraction * (slider.maximum() - slider.minimum()))));
}

bool WindowMediaKeys::windowShowsResume() const
{
    return window_.CmdPause->isEnabled() && window_.CmdPause->text() == QStringLiteral("Resume");
}

// Nothing lies past either end of the list.
void WindowMediaKeys::playRow(int row)
{
    if (row < 0 || row >= window_.List1->count())
        return;
    window_.List1->setCurrentRow(row);
    window_.guarded([&] { window_.CmdPlay_Click(); });
}

void WindowMediaKeys::newTrack()
{
    ++trackNumber_;
    emit trackChanged();
}
