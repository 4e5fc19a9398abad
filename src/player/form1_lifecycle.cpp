// Form1: load, Minimize and Exit, the handlers of the window itself.
#include "player/form1.h"

#include "platform/forms/forms_slider.h"
#include "platform/way_out.h"
#include "player/media_player.h"

#include <QEvent>
#include <QPixmapCache>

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

// Qt's pixmap cache, filled as the style draws the controls, trims itself on
// a timer that wakes the window's thread 30 s after its first entry. While
// the clock stands the window draws only what is done to it, so a frame drawn
// then gives the cache back, and an idle window sleeps.
bool Form1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::UpdateRequest && !MediaPlayer1.isClockRunning())
        QPixmapCache::clear();
    return handled;
}
