#include "port/backends/Win32SerialDevice.h"

#include "base/Utf8Path.h"

#include <algorithm>
#include <windows.h>

namespace vortan {

namespace {

// Sends wait at most this long, so a port without a reader cannot hang the program.
constexpr DWORD WRITE_WAIT_MS = 2000;

HANDLE H(void* Handle) {
    return static_cast<HANDLE>(Handle);
}

} // namespace

Win32SerialDevice::~Win32SerialDevice() {
    Close();
}

bool Win32SerialDevice::Open(const std::string& Path, int32_t Baud) {
    Close();
    Holder.reset();
    const std::string Device = Path.rfind("\\\\.\\", 0) == 0 ? Path : "\\\\.\\" + Path;
    const HANDLE Port = CreateFileW(Widen(Device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (Port == INVALID_HANDLE_VALUE) {
        const DWORD Error = GetLastError();
        // A port without sharing refuses every further open while it is held.
        if (Error == ERROR_ACCESS_DENIED || Error == ERROR_SHARING_VIOLATION) Holder = "";
        if (Log && ReportedPaths.insert(Path).second)
            Log("COM port " + Path + " not opened (error " + std::to_string(Error) + ")");
        return false;
    }
    Handle = Port;
    DCB Dcb{};
    Dcb.DCBlength = sizeof Dcb;
    bool Ok = GetCommState(Port, &Dcb) != 0;
    Dcb.BaudRate = static_cast<DWORD>(Baud);
    Dcb.ByteSize = 8;
    Dcb.Parity = NOPARITY;
    Dcb.StopBits = ONESTOPBIT;
    Dcb.fBinary = TRUE;
    Dcb.fParity = FALSE;
    Dcb.fOutxCtsFlow = FALSE;
    Dcb.fOutxDsrFlow = FALSE;
    Dcb.fDsrSensitivity = FALSE;
    Dcb.fOutX = FALSE;
    Dcb.fInX = FALSE;
    Dcb.fNull = FALSE;
    Dcb.fAbortOnError = FALSE;
    Dcb.fDtrControl = DTR_CONTROL_ENABLE;
    Dcb.fRtsControl = RTS_CONTROL_ENABLE;
    Ok = Ok && SetCommState(Port, &Dcb) != 0;
    ReadWaitMs = UINT32_MAX;
    Ok = Ok && SetReadWait(1);
    if (!Ok) {
        Close();
        return false;
    }
    BufLen = BufPos = 0;
    return true;
}

void Win32SerialDevice::Close() {
    if (Handle) CloseHandle(H(Handle));
    Handle = nullptr;
    Gone = false;
    BufLen = BufPos = 0;
}

bool Win32SerialDevice::SetReadWait(uint32_t Ms) {
    if (Ms == ReadWaitMs) return true;
    // No interval or per-byte wait: a read returns once it has its count or the total wait ran out.
    COMMTIMEOUTS T{};
    T.ReadTotalTimeoutConstant = Ms;
    T.WriteTotalTimeoutConstant = WRITE_WAIT_MS;
    if (SetCommTimeouts(H(Handle), &T) == 0) return false;
    ReadWaitMs = Ms;
    return true;
}

bool Win32SerialDevice::Write(const uint8_t* Data, std::size_t Count) {
    std::size_t Done = 0;
    while (Handle && Done < Count) {
        DWORD N = 0;
        const DWORD Chunk = static_cast<DWORD>(std::min<std::size_t>(Count - Done, 1u << 16));
        if (WriteFile(H(Handle), Data + Done, Chunk, &N, nullptr) == 0 || N == 0) return false;
        Done += N;
    }
    return Done == Count;
}

int32_t Win32SerialDevice::ReadByte(int32_t TimeoutMs) {
    if (!Handle) return -1;
    if (BufPos < BufLen) return Buf[BufPos++];
    if (Gone) return -1;
    DWORD Errors = 0;
    COMSTAT Stat{};
    // An open port always answers this; one that does not has been removed.
    if (ClearCommError(H(Handle), &Errors, &Stat) == 0) {
        Gone = true;
        return -1;
    }
    // What is queued comes at once; with nothing queued, one byte within the wait (a wait of 0
    // in COMMTIMEOUTS would mean no time-out at all).
    if (Stat.cbInQue == 0 && (TimeoutMs <= 0 || !SetReadWait(static_cast<uint32_t>(TimeoutMs)))) return -1;
    const DWORD Want = std::clamp<DWORD>(Stat.cbInQue, 1, sizeof Buf);
    DWORD Got = 0;
    if (ReadFile(H(Handle), Buf, Want, &Got, nullptr) == 0 || Got == 0) return -1;
    BufLen = Got;
    BufPos = 0;
    return Buf[BufPos++];
}

void Win32SerialDevice::Purge() {
    if (!Handle) return;
    // Only what came in goes, as on POSIX: a command written just before must still reach the box.
    PurgeComm(H(Handle), PURGE_RXABORT | PURGE_RXCLEAR);
    BufLen = BufPos = 0;
}

} // namespace vortan
