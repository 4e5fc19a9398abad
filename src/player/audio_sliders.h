#pragma once

#include <QString>

#include <optional>

// What the volume and balance sliders mean, free of any widget.
// v is the volume slider's value (0..2500), b the balance slider's (-5000..5000).
int volumeRed(int v);
int playerVolumeFor(int v);
// Throws NumericOverflow when v does not fit a 16-bit integer.
QString volumeCaption(int v);
// Nothing at exactly -500 and 500: the label keeps what it shows.
std::optional<QString> balanceCaption(int b);
