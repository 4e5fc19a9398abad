// Form1: load, Minimize and Exit, the handlers of the window itself.
#include "player/form1.h"

#include "platform/forms/forms_slider.h"
#include "platform/way_out.h"
#include "player/media_player.h"

#include <cstdlib>

void Form1::Form_Load()
{
    offerPause();
    // The slider takes the player's volume as it is (not shifted by kVolumeSliderMax); a value
    // outside its range shows at the nearest end.
    try {
        Slider3->setValue(MediaPlayer1.volume());
    } catch (const MediaPlayerError&) {
        Slider3->setValue(Slider3->minimum());
    }
}

void Form1::Command1_Click()
{
    showMinimized();
}

void Form1::mnuExit_Click()
{
    // At once: no closing handling runs; only what others see goes first.
    wayOut::leaveAtOnce(EXIT_SUCCESS);
}
