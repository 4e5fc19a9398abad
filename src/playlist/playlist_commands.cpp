/*
 * Gives the list's load and save clicks empty handlers, which change nothing.
 */
#include "player/form1.h"

void Form1::CmdLoadList_Click()
{
}

void Form1::CmdSaveList_Click()
{
}
