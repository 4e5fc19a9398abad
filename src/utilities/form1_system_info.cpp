// Form1: the System Information launcher and its registry reader.
#include "player/form1.h"

#include "platform/files/folder_path.h"
#include "platform/platform_services.h"
#include "utilities/registry_value.h"


namespace {
const QString kProgramFile = QStringLiteral("MSINFO32.EXE");

// True, with the tool's path in location, when one of the two locations names it.
bool locateSystemInformation(Form1& window, QString& location)
{
    winreg::Hkey root = winreg::kHkeyLocalMachine;
    QString programKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    QString programValue = QStringLiteral("PATH");
    if (window.GetKeyValue(root, programKey, programValue, location))
        return true;
    QString folderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    QString folderValue = QStringLiteral("MSINFO");
    if (!window.GetKeyValue(root, folderKey, folderValue, location))
        return false;
    const QString program = pathInFolder(location, kProgramFile);
    if (!window.platform().fileExists(program))
        return false;
    location = program;
    return true;
}
}

void Form1::CmdSysinfo_Click()
{
    StartSysInfo();
}

bool Form1::GetKeyValue(winreg::Hkey& KeyRoot, QString& KeyName, QString& SubKeyRef, QString& KeyVal)
{
    return readRegistryValue(registry_, KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void Form1::StartSysInfo()
{
    try {
        QString location;
        if (locateSystemInformation(*this, location) && platform_.startProgram(location))
            return;
    } catch (const std::exception&) {
        // Every failure ends in the one message below.
    }
    platform_.messageBox(QStringLiteral("System Information Is Unavailable At This Time"), kOkOnly,
                         QString());
}
