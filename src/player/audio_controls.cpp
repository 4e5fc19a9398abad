/*
 * Gives four slider and button handlers of Form1 empty bodies.
 */
#include "player/form1.h"

void Form1::Slider3_Scroll()
{
}

void Form1::Slider2_Scroll()
{
}

void Form1::CmdMute_Click()
{
}

void Form1::Cmdvol_Click()
{
}
