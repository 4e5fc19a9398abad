#pragma once

#include <gst/gst.h>

#include <chrono>

// Test elements built on identity, placed in a player's sink description to
// make the audio output misbehave on cue:
// - "refuseonce" refuses one chosen state change, once, with an error on the
//   bus, as an audio device can; every other change passes, so the pipeline
//   still closes afterwards;
// - "noseek" refuses every seek, as a stream that cannot move does;
// - "stallonce", once armed, holds its next buffer until released, as a read
//   from a dead network mount does.
void registerScriptedElements();

// The next time any refuseonce element is asked for this change, it refuses.
void refuseNext(GstStateChange transition);
// Whether a refusal asked for has not been made yet.
bool isRefusalArmed();

void armStall();
void releaseStall();
// True while a stallonce element holds a buffer.
bool isStalled();
// Waits until no stallonce element holds a buffer; false on timeout.
bool waitUntilUnstalled(std::chrono::milliseconds timeout);
