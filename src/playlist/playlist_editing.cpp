/*
 * Pops up the add menu on a left-button release; the other handlers here have empty bodies.
 */
#include "player/form1.h"

#include "platform/twips.h"

#include <QMenu>

void Form1::CmdAdd_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, float X, float Y)
{
    if (Button != Qt::LeftButton)
        return;
    // The offset is added in twips, before conversion, because mapToGlobal takes pixels.
    const float left = X + 4000.0f;
    const float top = Y + 2000.0f;
    addmenu->popup(surface->mapToGlobal(QPoint(twipsToPixelsX(left), twipsToPixelsY(top))));
}

void Form1::mnuaddfile_Click(int)
{
}

void Form1::mnuAdddir_Click(int)
{
}

void Form1::mnuaddfile2_Click()
{
}

void Form1::mnuAdddir2_Click()
{
}

void Form1::CmdRem_Click()
{
}

void Form1::CmdClear_Click()
{
}
