#include "player/form1.h"

void Form1::CmdOnTop_Click()
{
}

void Form1::AlwaysOnTop(QWidget&, bool&)
{
}
