/*
 * Answers registry calls from nested maps in memory. setValue fills keys_, RegOpenKeyEx turns a
 * root and subkey into a numbered handle kept in open_, RegQueryValueEx goes from that handle back
 * to the path and its values, and RegCloseKey drops the handle.
 */
#include "platform/table_registry.h"

#include <cstring>

namespace {
constexpr std::uint32_t kReadRights = KEY_READ;

// Key names compare without regard to case, as the registry's do.
QByteArray normalised(const QByteArray& subKey) { return subKey.toLower(); }
}

void TableRegistry::setValue(HKEY root, const QByteArray& subKey, const QByteArray& valueName,
                             Value value)
{
    // A path exists once a value is set under it; its parent paths do not become openable with it.
    keys_[{root, normalised(subKey)}][valueName.toLower()] = std::move(value);
}

long TableRegistry::RegOpenKeyEx(HKEY root, const QByteArray& subKey, std::uint32_t,
                                 std::uint32_t samDesired, HKEY& result)
{
    const KeyPath path{root, normalised(subKey)};
    if (!keys_.contains(path))
        return ERROR_FILE_NOT_FOUND;
    // Checked after existence, so a missing key reports not found whatever rights are asked for.
    if (samDesired & ~kReadRights)
        return ERROR_ACCESS_DENIED;
    result = nextHandle_++;
    open_.insert(result, path);
    return ERROR_SUCCESS;
}

long TableRegistry::RegQueryValueEx(HKEY key, const QByteArray& valueName, std::uint32_t& type,
                                    unsigned char* data, std::uint32_t& size)
{
    if (!open_.contains(key))
        return ERROR_INVALID_HANDLE;
    const auto& values = keys_[open_.value(key)];
    const auto found = values.constFind(valueName.toLower());
    if (found == values.cend())
        return ERROR_FILE_NOT_FOUND;
    const auto length = static_cast<std::uint32_t>(found->data.size());
    type = found->type;
    // A 4-byte value offered 2 bytes sets type and size (4) but copies nothing, so the caller can
    // retry with a larger buffer.
    if (length > size) {
        size = length;
        return ERROR_MORE_DATA;
    }
    size = length;
    if (length > 0)
        std::memcpy(data, found->data.constData(), length);
    return ERROR_SUCCESS;
}

long TableRegistry::RegCloseKey(HKEY key)
{
    return open_.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
