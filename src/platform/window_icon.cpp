#include "platform/window_icon.h"

#include <QImage>
#include <QPixmap>
#include <initializer_list>

namespace design {

// Read as PNG by name: a file whose format is left to be found makes Qt load
// and ask every image format plugin first.
QIcon windowIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/tarnwick_%1.png").arg(size), "PNG")));
    return icon;
}

} // namespace design
