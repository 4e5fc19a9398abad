#pragma once

#include "platform/registry.h"

#include <QMap>

// A registry answered from a table held in memory: values are set up front,
// keys open for reading only.
class TableRegistry : public Registry {
public:
    struct Value {
        std::uint32_t type;
        QByteArray data;
    };

    void setValue(winreg::Hkey root, const QByteArray& subKey, const QByteArray& valueName,
                  Value value);
    // Keys opened and not closed yet.
    int openKeyCount() const { return static_cast<int>(open_.size()); }

    long openKey(winreg::Hkey root, const QByteArray& subKey, std::uint32_t options,
                 std::uint32_t samDesired, winreg::Hkey& result) override;
    long queryValue(winreg::Hkey key, const QByteArray& valueName, std::uint32_t& type,
                    unsigned char* data, std::uint32_t& size) override;
    long closeKey(winreg::Hkey key) override;

private:
    using KeyPath = QPair<winreg::Hkey, QByteArray>;
    QMap<KeyPath, QMap<QByteArray, Value>> keys_;
    QMap<winreg::Hkey, KeyPath> open_;
    std::uintptr_t nextHandle_ = 0x100;
};
