#pragma once

#include <QByteArray>
#include <cstdint>

// The three registry calls the window makes, shaped like the Windows ones:
// names are single-byte text, data lands in the caller's buffer. The values
// are Windows' own, under names that <windows.h> leaves alone.
namespace winreg {
// A root or an open key; pointer-sized, as a handle is on 64-bit Windows.
enum class Hkey : std::uintptr_t {};
// Windows sign-extends the predefined roots to the handle's width.
inline constexpr Hkey kHkeyLocalMachine =
    static_cast<Hkey>(static_cast<std::uintptr_t>(static_cast<std::intptr_t>(std::int32_t(0x80000002u))));

inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorAccessDenied = 5;
inline constexpr long kErrorInvalidHandle = 6;
inline constexpr long kErrorMoreData = 234;

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

inline constexpr std::uint32_t kKeyRead = 0x20019;
} // namespace winreg

class Registry {
public:
    virtual ~Registry() = default;
    // RegOpenKeyEx.
    virtual long openKey(winreg::Hkey root, const QByteArray& subKey, std::uint32_t options,
                         std::uint32_t samDesired, winreg::Hkey& result) = 0;
    // RegQueryValueEx. size: the buffer's capacity in, the data's length out
    // (also on kErrorMoreData).
    virtual long queryValue(winreg::Hkey key, const QByteArray& valueName, std::uint32_t& type,
                            unsigned char* data, std::uint32_t& size) = 0;
    // RegCloseKey.
    virtual long closeKey(winreg::Hkey key) = 0;
};
