// Form1: the tick that shows the position, and seeking with the slider.
#include "player/form1.h"

#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "platform/forms/forms_timer.h"
#include "platform/numeric.h"
#include "platform/platform_services.h"
#include "player/elapsed_time.h"
#include "player/media_player.h"
#include "player/player_failures.h"
#include "player/position_turn.h"
#include "player/slider_value.h"

// A player that cannot tell its position leaves the display as it was: at a
// hundred ticks a second, a message for each would bury the window.
void Form1::Timer1_Timer()
{
    const auto failure = failureOf([&] {
        const double position = MediaPlayer1.currentPosition();
        showPosition(position);
        showElapsedTime(position);
        wakeWhenShownSecondsTurn(position);
    });
    // The designed tick would ask again after its period.
    if (failure && MediaPlayer1.isClockRunning())
        Timer1->wakeAt(Timer1->now() + std::chrono::milliseconds(Timer1->period()));
}

// Widgets are touched only when what they show changes: a repaint is not free.
void Form1::showPosition(double position)
{
    const int value = sliderValueFor(position, Slider1->minimum(), Slider1->maximum());
    if (Slider1->value() != value)
        Slider1->setValue(value);
}

void Form1::showElapsedTime(double position)
{
    const QString text = elapsedTimeText(shownSeconds(position));
    TxtTime->showText(text);
}

// Both the slider and the time box show the rounded position, so while the
// clock runs nothing they show can change before it turns; stopped, nothing
// can change until a command moves the position, and that wakes the timer.
void Form1::wakeWhenShownSecondsTurn(double position)
{
    if (!MediaPlayer1.isClockRunning())
        return;
    const auto wait = untilShownSecondsTurn(position);
    Timer1->wakeAt(Timer1->now() + (wait ? *wait : std::chrono::milliseconds(Timer1->period())));
}

// Before the track's length is known the slider's value means nothing yet:
// its share of the range is what the user chose.
void Form1::Slider1_Scroll()
{
    Timer1->wakeNow();
    const int seconds = Slider1->value();
    if (lengthAwaited_) {
        shareAwaitingLength_ = Slider1->maximum() > 0 ? double(seconds) / Slider1->maximum() : 0.0;
        return;
    }
    seekTo(seconds);
}

void Form1::seekTo(int seconds)
{
    const auto failure = failureOf([&] { MediaPlayer1.setCurrentPosition(static_cast<double>(seconds)); });
    if (failure)
        platform().messageBox(QStringLiteral("Could not move playback to %1: %2")
                                  .arg(elapsedTimeText(shownSeconds(seconds)), *failure),
                              kExclamation, kErrorTitle);
}

// A length counted after the file opened. A drag in progress keeps its value
// and its place under the pointer: the range follows once it is released.
void Form1::MediaPlayer1_DurationChanged()
{
    if (Slider1->isSliderDown()) {
        connect(Slider1, &QSlider::sliderReleased, this, guardedSlot(this, &Form1::MediaPlayer1_DurationChanged),
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    const std::optional<double> share = shareAwaitingLength_;
    forgetAwaitedLength();
    if (failureOf([&] { setPositionRange(MediaPlayer1.duration()); }) || !share)
        return;
    const int seconds = toInt32(*share * Slider1->maximum());
    Slider1->setValue(seconds);
    seekTo(seconds);
}

// A track just opened may not know its length yet (0): then the range stays
// as it is, not pinned at 0, until durationChanged tells the length.
void Form1::takeLengthKnownNow()
{
    forgetAwaitedLength();
    const double length = MediaPlayer1.duration();
    if (length == 0) {
        lengthAwaited_ = true;
        return;
    }
    setPositionRange(length);
}

void Form1::forgetAwaitedLength()
{
    lengthAwaited_ = false;
    shareAwaitingLength_.reset();
}
