/*
 * Handlers for the timer tick and slider scroll, both with empty bodies.
 */
#include "player/form1.h"

void Form1::Timer1_Timer()
{
}

void Form1::Slider1_Scroll()
{
}
