// Form1: the About box.
#include "player/form1.h"

#include "platform/platform_services.h"
#include "utilities/form2.h"

void Form1::CmdAbout_Click()
{
    // A fresh box each time, modal with no owner, gone when it closes.
    Form2 box;
    platform_.showModal(box);
}
