#include "platform/table_registry.h"

#include <cstring>

using namespace winreg;

namespace {
// Key names compare without regard to case, as the registry's do.
QByteArray normalised(const QByteArray& subKey) { return subKey.toLower(); }
}

void TableRegistry::setValue(Hkey root, const QByteArray& subKey, const QByteArray& valueName,
                             Value value)
{
    keys_[{root, normalised(subKey)}][valueName.toLower()] = std::move(value);
}

long TableRegistry::openKey(Hkey root, const QByteArray& subKey, std::uint32_t,
                            std::uint32_t samDesired, Hkey& result)
{
    const KeyPath path{root, normalised(subKey)};
    if (!keys_.contains(path))
        return kErrorFileNotFound;
    if (samDesired & ~kKeyRead)
        return kErrorAccessDenied;
    result = static_cast<Hkey>(nextHandle_++);
    open_.insert(result, path);
    return kErrorSuccess;
}

long TableRegistry::queryValue(Hkey key, const QByteArray& valueName, std::uint32_t& type,
                               unsigned char* data, std::uint32_t& size)
{
    if (!open_.contains(key))
        return kErrorInvalidHandle;
    const auto& values = keys_[open_.value(key)];
    const auto found = values.constFind(valueName.toLower());
    if (found == values.cend())
        return kErrorFileNotFound;
    const auto length = static_cast<std::uint32_t>(found->data.size());
    type = found->type;
    if (length > size) {
        size = length;
        return kErrorMoreData;
    }
    size = length;
    if (length > 0)
        std::memcpy(data, found->data.constData(), length);
    return kErrorSuccess;
}

long TableRegistry::closeKey(Hkey key)
{
    return open_.remove(key) ? kErrorSuccess : kErrorInvalidHandle;
}
