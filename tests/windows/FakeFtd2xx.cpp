// A stand-in for FTDI's ftd2xx.dll with one device, described "VORTAN", that forwards its bytes to
// the COM port named by VORTAN_FAKE_FTDI_PORT, or echoes them when that is unset. It lets the USB
// path run under wine against the simulator, and the driver's tests run without a device.
#include <algorithm>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

constexpr ULONG OK = 0, INVALID_HANDLE = 1, DEVICE_NOT_FOUND = 2, IO_ERROR = 4;
constexpr DWORD LIST_NUMBER_ONLY = 0x80000000, LIST_BY_INDEX = 0x40000000, BY_DESCRIPTION = 2;
const char* const DESCRIPTION = "VORTAN";

HANDLE Port = INVALID_HANDLE_VALUE;
bool Open = false;
std::string Echo; // the loopback's queue

bool Loopback() {
    return !std::getenv("VORTAN_FAKE_FTDI_PORT");
}

} // namespace

#define EXPORT extern "C" __declspec(dllexport) ULONG WINAPI

EXPORT FT_ListDevices(void* Arg1, void* Arg2, DWORD Flags) {
    if (Flags & LIST_NUMBER_ONLY) return *static_cast<DWORD*>(Arg1) = 1, OK;
    if ((Flags & LIST_BY_INDEX) && (Flags & BY_DESCRIPTION) && reinterpret_cast<uintptr_t>(Arg1) == 0)
        return std::strcpy(static_cast<char*>(Arg2), DESCRIPTION), OK;
    return DEVICE_NOT_FOUND;
}

EXPORT FT_OpenEx(void* Arg, DWORD Flags, void** Handle) {
    if (Flags != BY_DESCRIPTION || std::strcmp(static_cast<const char*>(Arg), DESCRIPTION) != 0)
        return DEVICE_NOT_FOUND;
    if (!Loopback()) {
        const std::string Name = std::string("\\\\.\\") + std::getenv("VORTAN_FAKE_FTDI_PORT");
        Port = CreateFileA(Name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (Port == INVALID_HANDLE_VALUE) return DEVICE_NOT_FOUND;
        DCB Dcb{};
        Dcb.DCBlength = sizeof Dcb;
        GetCommState(Port, &Dcb);
        Dcb.BaudRate = 115200;
        Dcb.ByteSize = 8;
        Dcb.Parity = NOPARITY;
        Dcb.StopBits = ONESTOPBIT;
        Dcb.fBinary = TRUE;
        Dcb.fOutxCtsFlow = Dcb.fOutxDsrFlow = Dcb.fOutX = Dcb.fInX = FALSE;
        Dcb.fDtrControl = DTR_CONTROL_ENABLE;
        Dcb.fRtsControl = RTS_CONTROL_ENABLE;
        COMMTIMEOUTS T{MAXDWORD, 0, 0, 0, 2000}; // reads return at once with what is queued
        if (!SetCommState(Port, &Dcb) || !SetCommTimeouts(Port, &T)) return CloseHandle(Port), IO_ERROR;
    }
    Open = true;
    *Handle = &Open;
    return OK;
}

EXPORT FT_Close(void* H) {
    if (H != &Open || !Open) return INVALID_HANDLE;
    if (Port != INVALID_HANDLE_VALUE) CloseHandle(Port);
    Port = INVALID_HANDLE_VALUE;
    Open = false;
    Echo.clear();
    return OK;
}

EXPORT FT_GetQueueStatus(void* H, DWORD* Bytes) {
    if (H != &Open || !Open) return INVALID_HANDLE;
    if (Loopback()) return *Bytes = static_cast<DWORD>(Echo.size()), OK;
    DWORD Errors = 0;
    COMSTAT Stat{};
    if (!ClearCommError(Port, &Errors, &Stat)) return IO_ERROR;
    return *Bytes = Stat.cbInQue, OK;
}

EXPORT FT_Read(void* H, void* Data, DWORD Count, DWORD* Got) {
    if (H != &Open || !Open) return INVALID_HANDLE;
    if (Loopback()) {
        *Got = static_cast<DWORD>(std::min<std::size_t>(Count, Echo.size()));
        std::memcpy(Data, Echo.data(), *Got);
        Echo.erase(0, *Got);
        return OK;
    }
    return ReadFile(Port, Data, Count, Got, nullptr) ? OK : IO_ERROR;
}

EXPORT FT_Write(void* H, void* Data, DWORD Count, DWORD* Written) {
    if (H != &Open || !Open) return INVALID_HANDLE;
    if (Loopback()) return Echo.append(static_cast<const char*>(Data), Count), *Written = Count, OK;
    return WriteFile(Port, Data, Count, Written, nullptr) ? OK : IO_ERROR;
}

EXPORT FT_Purge(void* H, ULONG Mask) {
    if (H != &Open || !Open) return INVALID_HANDLE;
    if (Loopback() && (Mask & 1)) Echo.clear();
    if (!Loopback()) PurgeComm(Port, (Mask & 1) ? PURGE_RXCLEAR : 0);
    return OK;
}

// The line runs as the COM port is set; these only answer as the library would.
EXPORT FT_SetLatencyTimer(void* H, UCHAR) {
    return H == &Open && Open ? OK : INVALID_HANDLE;
}
EXPORT FT_SetBaudRate(void* H, ULONG) {
    return H == &Open && Open ? OK : INVALID_HANDLE;
}
EXPORT FT_SetDataCharacteristics(void* H, UCHAR, UCHAR, UCHAR) {
    return H == &Open && Open ? OK : INVALID_HANDLE;
}
EXPORT FT_SetFlowControl(void* H, USHORT, UCHAR, UCHAR) {
    return H == &Open && Open ? OK : INVALID_HANDLE;
}
EXPORT FT_SetDtr(void* H) {
    return H == &Open && Open ? OK : INVALID_HANDLE;
}
EXPORT FT_SetRts(void* H) {
    return H == &Open && Open ? OK : INVALID_HANDLE;
}
