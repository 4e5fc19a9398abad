// Form1: load, Minimize and Exit, the handlers of the window itself.
#include "player/form1.h"

#include "platform/forms/forms_slider.h"
#include "platform/way_out.h"
#include "player/media_player.h"

#include <cstdlib>

namespace {
// A player that cannot tell a level is taken at the one it starts with.
template <typename Read, typename Level>
Level levelOr(Read read, Level atStart)
{
    try {
        return read();
    } catch (const MediaPlayerError&) {
        return atStart;
    }
}
}

// The audio controls show the player's levels (those kept from the last run)
// as they would after the user had set them: the volume slider stands at
// the player's volume shifted into its range, not at the raw number.
void Form1::Form_Load()
{
    offerPause();
    showPlayerVolume(levelOr([this] { return MediaPlayer1.volume(); }, 0));
    showPlayerBalance(levelOr([this] { return MediaPlayer1.balance(); }, 0));
    showMuteState(levelOr([this] { return MediaPlayer1.mute(); }, false));
}

void Form1::Command1_Click()
{
    showMinimized();
}

void Form1::mnuExit_Click()
{
    // At once: no closing handling runs; what outlives the run is written,
    // and only what others see goes, first.
    emit aboutToExit();
    wayOut::leaveAtOnce(EXIT_SUCCESS);
}
