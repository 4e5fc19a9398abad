/*
 * Defines Form1's end-of-stream handler with an empty body.
 */
#include "player/form1.h"

void Form1::MediaPlayer1_EndOfStream(int)
{
}
