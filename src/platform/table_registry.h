#pragma once

#include "platform/registry.h"

#include <QMap>
#include <QSet>

// A registry answered from a table held in memory: values are set up front and
// keys open for reading only, so a caller that asks for more rights is refused.
class TableRegistry : public Registry {
public:
    struct Value {
        std::uint32_t type;
        QByteArray data;
    };

    void setValue(HKEY root, const QByteArray& subKey, const QByteArray& valueName, Value value);
    // Keys opened and not closed yet.
    int openKeyCount() const { return static_cast<int>(open_.size()); }

    long RegOpenKeyEx(HKEY root, const QByteArray& subKey, std::uint32_t options,
                      std::uint32_t samDesired, HKEY& result) override;
    long RegQueryValueEx(HKEY key, const QByteArray& valueName, std::uint32_t& type,
                         unsigned char* data, std::uint32_t& size) override;
    long RegCloseKey(HKEY key) override;

private:
    using KeyPath = QPair<HKEY, QByteArray>;
    QMap<KeyPath, QMap<QByteArray, Value>> keys_;
    QMap<HKEY, KeyPath> open_;
    HKEY nextHandle_ = 0x100;
};
