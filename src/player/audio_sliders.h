#pragma once

#include "player/media_player.h"

#include <QString>

#include <optional>

// What the volume and balance sliders mean, free of any widget.
// v is the volume slider's value, b the balance slider's.

// Volume: silent at the bottom, the player's full volume at the top.
inline constexpr int kVolumeSliderMin = 0;
inline constexpr int kVolumeSliderMax = 2500;
// Balance: left at the bottom, right at the top, in hundredths of a decibel.
inline constexpr int kBalanceSliderMin = kFullLeftBalance;
inline constexpr int kBalanceSliderMax = kFullRightBalance;

int volumeRed(int v);
int playerVolumeFor(int v);
// Where the volume slider stands for the player's volume: as far as its range goes.
int volumeSliderValueFor(int hundredthsOfDb);
// Throws NumericOverflow when v does not fit a 16-bit integer.
QString volumeCaption(int v);
// Nothing at exactly -500 and 500: the label keeps what it shows.
std::optional<QString> balanceCaption(int b);
