#pragma once

#include <QString>

// What a screen reader says for each slider's value, in a person's words.

// The volume slider's value v: its percentage and the level it plays at,
// "50 percent, −12.5 dB".
QString volumeWords(int v);
// The balance b: the side the sound leans to and by how much the other
// channel is lowered, "left 6 dB", or "center".
QString balanceWords(int b);
// The position and the length, in whole seconds: "1 minute 5 seconds of 4 minutes 12".
QString positionWords(int seconds, int lengthSeconds);
