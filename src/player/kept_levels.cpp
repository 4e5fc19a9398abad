/*
 * Puts the kept volume, balance, mute and dialog folders into the player and platform, then gives
 * the settings file a way to read the current ones back.
 */
#include "player/kept_levels.h"

#include "platform/kept_settings.h"
#include "platform/platform_services.h"
#include "player/form1.h"
#include "player/media_player.h"

// A level the player has already is not set again.
void startAtKept(const KeptSettingsFile& kept, MediaPlayer& player, PlatformServices& platform)
{
    const KeptSettings& start = kept.atStart();
    if (player.volume() != start.volume)
        player.setVolume(start.volume);
    if (player.balance() != start.balance)
        player.setBalance(start.balance);
    if (player.mute() != start.mute)
        player.setMute(start.mute);
    platform.dialogFolders() = start.folders;
}

void keepFollowing(KeptSettingsFile& kept, Form1& window, MediaPlayer& player, PlatformServices& platform)
{
    // Values are read when the lambda is called, not here; it holds references, so player and
    // platform must outlive its last call.
    kept.follow([&] { return KeptSettings{player.volume(), player.balance(), player.mute(), platform.dialogFolders()}; });
    QObject::connect(&window, &Form1::levelsChanged, &kept, &KeptSettingsFile::changed);
    // The process ends right after this signal is emitted, so the write must run inside the emit;
    // a queued connection would lose it.
    QObject::connect(&window, &Form1::aboutToExit, &kept, &KeptSettingsFile::writeNow);
}
