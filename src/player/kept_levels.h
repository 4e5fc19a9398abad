#pragma once

class Form1;
class KeptSettingsFile;
class MediaPlayer;
class PlatformServices;

// The player's levels and the dialogs' folders outlive the window. The player
// owns the levels: it starts at those of the last run, before the window
// opens and shows them, and what it holds is written as it changes, at Exit
// just before the process ends.
void startAtKept(const KeptSettingsFile& kept, MediaPlayer& player, PlatformServices& platform);
void keepFollowing(KeptSettingsFile& kept, Form1& window, MediaPlayer& player, PlatformServices& platform);
