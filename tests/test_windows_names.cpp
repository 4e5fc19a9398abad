// The registry and stacking seams compile beside <windows.h>'s macros and keep
// its values. The macros are spelled here as winreg.h and winuser.h spell them.
#include <cstdint>

using LONG = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using HKEY = struct HKEY__*;
using HWND = struct HWND__*;
// The cast through LONG makes the value negative, so widening it to 64 bits sign-extends it:
// 0x80000002 becomes 0xFFFFFFFF80000002. Without that step the upper half would be zero and the
// handle would differ.
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_MORE_DATA 234L
#define REG_SZ (1ul)
#define REG_EXPAND_SZ (2ul)
#define REG_BINARY (3ul)
#define REG_DWORD (4ul)
#define KEY_READ 0x20019
// These macros have to stand above the platform includes, because the preprocessor rewrites a
// matching name only in text that follows the definition.
#define RegOpenKeyEx RegOpenKeyExW
#define RegQueryValueEx RegQueryValueExW
#define RegCloseKey RegCloseKeyW

#include "platform/table_registry.h"
#include "platform/window_stacking.h"

#include <QTest>

class TestWindowsNames : public QObject {
    Q_OBJECT
private slots:
    void valuesAreWindowsOwn();
    void keyHandleIsPointerSized();
};

void TestWindowsNames::valuesAreWindowsOwn()
{
    // Both sides become pointer-sized integers, so the sign-extended upper half is compared too on
    // 64-bit builds.
    QCOMPARE(static_cast<std::uintptr_t>(winreg::kHkeyLocalMachine),
             reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE));
    QCOMPARE(winreg::kErrorSuccess, ERROR_SUCCESS);
    QCOMPARE(winreg::kErrorFileNotFound, ERROR_FILE_NOT_FOUND);
    QCOMPARE(winreg::kErrorAccessDenied, ERROR_ACCESS_DENIED);
    QCOMPARE(winreg::kErrorInvalidHandle, ERROR_INVALID_HANDLE);
    QCOMPARE(winreg::kErrorMoreData, ERROR_MORE_DATA);
    QCOMPARE(winreg::kRegSz, REG_SZ);
    QCOMPARE(winreg::kRegExpandSz, REG_EXPAND_SZ);
    QCOMPARE(winreg::kRegBinary, REG_BINARY);
    QCOMPARE(winreg::kRegDword, REG_DWORD);
    QCOMPARE(winreg::kKeyRead, std::uint32_t(KEY_READ));
    // The macros cast small negative numbers to pointers; reading them back as signed integers
    // gives -1 here and -2 below.
    QCOMPARE(static_cast<std::intptr_t>(InsertAfter::kTopmost),
             reinterpret_cast<std::intptr_t>(HWND_TOPMOST));
    QCOMPARE(static_cast<std::intptr_t>(InsertAfter::kNotTopmost),
             reinterpret_cast<std::intptr_t>(HWND_NOTOPMOST));
}

void TestWindowsNames::keyHandleIsPointerSized()
{
    // A 32-bit handle type would cut off the upper half of a 64-bit HKEY.
    QCOMPARE(sizeof(winreg::Hkey), sizeof(HKEY));
}

QTEST_APPLESS_MAIN(TestWindowsNames)
#include "test_windows_names.moc"
