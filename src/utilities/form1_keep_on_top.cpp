// Form1: keep on top; Check3 alone says what the next press does.
#include "player/form1.h"

#include "platform/forms/twips.h"
#include "utilities/top_placement.h"

#include <QCheckBox>

void Form1::CmdOnTop_Click()
{
    const Qt::CheckState box = Check3->checkState();
    // Nothing in the program grays the box; if it is, a press does nothing.
    if (box == Qt::PartiallyChecked)
        return;
    bool setOnTop = box == Qt::Unchecked;
    AlwaysOnTop(*this, setOnTop);
    Check3->setCheckState(setOnTop ? Qt::Checked : Qt::Unchecked);
}

void Form1::AlwaysOnTop(QWidget& Form1, bool& SetOnTop)
{
    const QRect frame = Form1.frameGeometry();
    const double perPixelX = twipsPerPixelX();
    const double perPixelY = twipsPerPixelY();
    // The window's own geometry in twips, as the design measures it.
    const WindowTwips twips{frame.x() * perPixelX, frame.y() * perPixelY,
                            frame.width() * perPixelX, frame.height() * perPixelY};
    setWindowPlacement(Form1, topmostPlacement(SetOnTop, twips, perPixelX, perPixelY));
}
