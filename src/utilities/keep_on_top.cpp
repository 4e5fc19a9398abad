// Keep on top: Check3 alone says what the next press does.
#include "player/form1.h"

#include "platform/twips.h"
#include "utilities/top_placement.h"

#include <QCheckBox>

void Form1::CmdOnTop_Click()
{
    bool setOnTop = false;
    switch (Check3->checkState()) {
    case Qt::Unchecked:
        setOnTop = true;
        AlwaysOnTop(*this, setOnTop);
        Check3->setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        AlwaysOnTop(*this, setOnTop);
        Check3->setCheckState(Qt::Unchecked);
        break;
    case Qt::PartiallyChecked:
        break;
    }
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
