/*
 * Gives the About click an empty handler, which opens nothing.
 */
#include "player/form1.h"

void Form1::CmdAbout_Click()
{
}
