#include "playlist/form3.h"

#include "platform/design_style.h"
#include "platform/twips.h"

Form3::Form3(Form1& main)
    : QDialog(nullptr), main_(main)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    design::setColours(*this, design::DarkGrey, design::Green);
    resize(twipsToPixelsX(1836), twipsToPixelsY(4320));
}
