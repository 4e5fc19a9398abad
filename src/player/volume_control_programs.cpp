/*
 * Builds an ordered list of volume control programs: two fixed Windows paths, then the running
 * desktop's sound settings, then the standalone mixers. The fixed paths go in without a lookup, so
 * the list is never empty; the others appear only when found on the PATH.
 */
#include "player/volume_control_programs.h"

#include <QStandardPaths>

namespace {
const QString kSoundModule = QStringLiteral("kcm_pulseaudio");

// XDG_CURRENT_DESKTOP is a colon-separated list, most specific first ("ubuntu:GNOME").
bool runningDesktopIs(const QString& name)
{
    // "ubuntu:GNOME" splits into two names, and either one matches whatever its case. An unset
    // variable matches neither desktop asked for below.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(name, Qt::CaseInsensitive);
}

QList<ProgramCall> desktopSoundSettings()
{
    // GNOME is tested first, so a list naming both desktops gets only the GNOME entry.
    if (runningDesktopIs(QStringLiteral("GNOME")))
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}}};
    if (runningDesktopIs(QStringLiteral("KDE")))
        return {{QStringLiteral("systemsettings"), {kSoundModule}},
                {QStringLiteral("kcmshell6"), {kSoundModule}},
                {QStringLiteral("kcmshell5"), {kSoundModule}}};
    return {};
}

// Programs named here are started by their full path only.
void appendFoundOnPath(QList<ProgramCall>& programs, const ProgramCall& call)
{
    // The result is empty when the program is not installed, and the entry is then left out.
    const QString path = QStandardPaths::findExecutable(call.program);
    if (!path.isEmpty())
        programs.append({path, call.arguments});
}
} // namespace

QStringList desktopMixerNames()
{
    return {QStringLiteral("pavucontrol"), QStringLiteral("pavucontrol-qt"),
            QStringLiteral("mate-volume-control")};
}

QList<ProgramCall> volumeControlPrograms()
{
    QList<ProgramCall> programs{{QStringLiteral("c:\\windows\\Sndvol32.exe"), {}},
                                {QStringLiteral("c:\\winnt\\system32\\Sndvol32.exe"), {}}};
    for (const ProgramCall& settings : desktopSoundSettings())
        appendFoundOnPath(programs, settings);
    for (const QString& name : desktopMixerNames())
        appendFoundOnPath(programs, {name, {}});
    return programs;
}
