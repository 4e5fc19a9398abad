#include "player/form1.h"

void Form1::CmdOnTop_Click()
{
}
