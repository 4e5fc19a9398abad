#pragma once

// Where a slider counting whole seconds stands for a position: rounded halves
// to even, held inside [minimum, maximum]; not a number stands at minimum.
int sliderValueFor(double position, int minimum, int maximum);
