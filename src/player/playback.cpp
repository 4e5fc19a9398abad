/*
 * Handlers for the list, Play, Pause and Stop, all with empty bodies.
 */
#include "player/form1.h"

void Form1::List1_Click()
{
}

void Form1::CmdPlay_Click()
{
}

void Form1::List1_DblClick()
{
}

void Form1::CmdPause_Click()
{
}

void Form1::CmdStop_Click()
{
}
