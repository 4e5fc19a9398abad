#pragma once

#include <QByteArray>
#include <cstdint>

// The three registry calls the window makes, shaped like the Windows ones:
// names are single-byte text, data lands in the caller's buffer.
using HKEY = std::int32_t;
inline constexpr HKEY HKEY_LOCAL_MACHINE = static_cast<HKEY>(0x80000002u);

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_MORE_DATA = 234;

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

inline constexpr std::uint32_t KEY_READ = 0x20019;

class Registry {
public:
    virtual ~Registry() = default;
    virtual long RegOpenKeyEx(HKEY root, const QByteArray& subKey, std::uint32_t options,
                              std::uint32_t samDesired, HKEY& result) = 0;
    // size: the buffer's capacity in, the data's length out (also on ERROR_MORE_DATA).
    virtual long RegQueryValueEx(HKEY key, const QByteArray& valueName, std::uint32_t& type,
                                 unsigned char* data, std::uint32_t& size) = 0;
    virtual long RegCloseKey(HKEY key) = 0;
};
