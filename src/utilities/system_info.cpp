/*
 * Makes registry lookups fail with empty text; the launcher does nothing.
 */
#include "player/form1.h"

void Form1::CmdSysinfo_Click()
{
}

bool Form1::GetKeyValue(HKEY&, QString&, QString&, QString& KeyVal)
{
    KeyVal.clear();
    return false;
}

void Form1::StartSysInfo()
{
}
