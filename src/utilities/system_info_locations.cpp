/*
 * Searches the PATH for known programs and records the first hit as a registry string; with no
 * hit, the registry is left untouched.
 */
#include "utilities/system_info_locations.h"

#include "platform/table_registry.h"

#include <QFile>
#include <QStandardPaths>

void addSystemInformationLocations(TableRegistry& registry)
{
    // The order is the preference: with hardinfo and kinfocenter both installed, hardinfo is
    // recorded.
    for (const char* candidate : {"hardinfo2", "hardinfo", "kinfocenter"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (path.isEmpty())
            continue;
        // Stored as the registry stores text: with its terminating NUL.
        registry.setValue(winreg::kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                          {winreg::kRegSz, QFile::encodeName(path) + '\0'});
        return;
    }
}
