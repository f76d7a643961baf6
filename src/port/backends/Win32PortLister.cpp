#include "base/Utf8Path.h"
#include "port/backends/SystemPorts.h"

#include <windows.h>

namespace vortan {

std::vector<std::string> ListSystemSerialPorts() {
    std::vector<std::string> Names;
    HKEY Key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &Key) !=
        ERROR_SUCCESS)
        return Names;
    // Each value names a driver's device; its data is the COM name.
    for (DWORD I = 0;; ++I) {
        wchar_t Value[256];
        DWORD ValueLen = 256;
        wchar_t Data[64] = {};
        DWORD DataBytes = sizeof Data - sizeof(wchar_t);
        DWORD Type = 0;
        const LONG R = RegEnumValueW(Key, I, Value, &ValueLen, nullptr, &Type, reinterpret_cast<BYTE*>(Data),
                                     &DataBytes);
        if (R == ERROR_NO_MORE_ITEMS) break;
        if (R == ERROR_SUCCESS && Type == REG_SZ && Data[0] != L'\0') Names.push_back(Narrow(Data));
    }
    RegCloseKey(Key);
    return Names;
}

bool SerialDeviceExists(const std::string& Path) {
    const std::string Name = Path.rfind("\\\\.\\", 0) == 0 ? Path.substr(4) : Path;
    wchar_t Target[512];
    return !Name.empty() && QueryDosDeviceW(Widen(Name).c_str(), Target, 512) != 0;
}

} // namespace vortan
