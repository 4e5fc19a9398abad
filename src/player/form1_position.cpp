// Form1: the tick that shows the position, and seeking with the slider.
#include "player/form1.h"

#include "platform/forms_slider.h"
#include "platform/platform_services.h"
#include "player/elapsed_time.h"
#include "player/media_player.h"
#include "player/player_failures.h"
#include "player/slider_value.h"

#include <QLineEdit>

// A player that cannot tell its position leaves the display as it was: at a
// hundred ticks a second, a message for each would bury the window.
void Form1::Timer1_Timer()
{
    failureOf([&] { showPosition(); });
    failureOf([&] { showElapsedTime(); });
}

// Widgets are touched only when what they show changes: a repaint is not free.
void Form1::showPosition()
{
    const int value = sliderValueFor(MediaPlayer1.currentPosition(), Slider1->minimum(), Slider1->maximum());
    if (Slider1->value() != value)
        Slider1->setValue(value);
}

void Form1::showElapsedTime()
{
    const QString text = elapsedTimeText(shownSeconds(MediaPlayer1.currentPosition()));
    if (TxtTime->text() != text)
        TxtTime->setText(text);
}

void Form1::Slider1_Scroll()
{
    const int seconds = Slider1->value();
    const auto failure = failureOf([&] { MediaPlayer1.setCurrentPosition(static_cast<double>(seconds)); });
    if (failure)
        platform().messageBox(QStringLiteral("Could not move playback to %1: %2")
                                  .arg(elapsedTimeText(shownSeconds(seconds)), *failure),
                              kExclamation, kErrorTitle);
}
