#pragma once

#include "platform/registry.h"

#include <QString>

// Reads one value of one key as text. False, with keyVal empty, when the key
// or value cannot be read; true otherwise. A REG_SZ sets keyVal to its text,
// a REG_DWORD to its number in decimal; any other type leaves keyVal alone.
// The key is always closed again.
bool readRegistryValue(Registry& registry, winreg::Hkey root, const QString& keyName,
                       const QString& valueName, QString& keyVal);
