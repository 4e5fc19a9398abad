#include "player/form1.h"

void Form1::CmdSysinfo_Click()
{
}
