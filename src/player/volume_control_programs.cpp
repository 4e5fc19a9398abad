#include "player/volume_control_programs.h"

#include <QStandardPaths>

QStringList desktopMixerNames()
{
    return {QStringLiteral("pavucontrol"), QStringLiteral("pavucontrol-qt"),
            QStringLiteral("mate-volume-control")};
}

QStringList volumeControlPrograms()
{
    QStringList programs{QStringLiteral("c:\\windows\\Sndvol32.exe"),
                         QStringLiteral("c:\\winnt\\system32\\Sndvol32.exe")};
    for (const QString& name : desktopMixerNames()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            programs.append(path);
    }
    return programs;
}
