/*
 * Looks up one registry value and turns it into text. The key is opened, queried into a fixed
 * buffer and closed by a guard object, and the reported type then picks the conversion. Both
 * failure paths clear the result before returning false.
 */
#include "utilities/registry_value.h"

#include <QFile>
#include <QtEndian>

#include <array>

namespace {
constexpr std::uint32_t BufferSize = 1024;

// Closes the key however the reading ends.
class OpenKey {
public:
    OpenKey(Registry& registry, winreg::Hkey key) : registry_(registry), key_(key) {}
    ~OpenKey() { registry_.closeKey(key_); }
    // A copy would close the same key a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

private:
    Registry& registry_;
    winreg::Hkey key_;
};

QByteArray dataText(const std::array<unsigned char, BufferSize>& buffer, std::uint32_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    // Drops one final NUL at most: "ab" stored with its NUL has size 3 and gives 2 bytes, while
    // size 0 gives empty text.
    const bool nulTerminated = size > 0 && bytes[size - 1] == '\0';
    return QByteArray(bytes, static_cast<qsizetype>(nulTerminated ? size - 1 : size));
}

QString dwordText(const std::array<unsigned char, BufferSize>& buffer)
{
    // The lowest byte comes first: 2C 01 00 00 gives "300".
    return QString::number(qFromLittleEndian<quint32>(buffer.data()));
}
}

bool readRegistryValue(Registry& registry, winreg::Hkey root, const QString& keyName,
                       const QString& valueName, QString& keyVal)
{
    winreg::Hkey key{};
    // Read rights only: a user who may not write the machine-wide registry still finds the tool.
    if (registry.openKey(root, QFile::encodeName(keyName), 0, winreg::kKeyRead, key)
        != winreg::kErrorSuccess) {
        keyVal.clear();
        return false;
    }
    // Created only once the open has succeeded, so a failed open closes nothing, while a failed
    // query still closes the key.
    const OpenKey closer(registry, key);
    std::array<unsigned char, BufferSize> buffer{};
    std::uint32_t type = 0;
    // Holds the buffer's capacity going in and the data's byte count afterwards.
    std::uint32_t size = BufferSize;
    if (registry.queryValue(key, QFile::encodeName(valueName), type, buffer.data(), size)
        != winreg::kErrorSuccess) {
        keyVal.clear();
        return false;
    }
    if (type == winreg::kRegSz)
        keyVal = QFile::decodeName(dataText(buffer, size));
    else if (type == winreg::kRegDword)
        keyVal = dwordText(buffer);
    return true;
}
