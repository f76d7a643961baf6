#include "port/backends/D2xxDriver.h"

#include "config/ProgramFolder.h"
#include "port/D2XXUnit.h"

#include <algorithm>
#include <windows.h>

namespace vortan {

namespace {

// The library's types and line settings, as FTDI documents them.
using FtStatus = ULONG;
using FtHandle = void*;
constexpr UCHAR FT_BITS_8 = 8;
constexpr UCHAR FT_STOP_BITS_1 = 0;
constexpr UCHAR FT_PARITY_NONE = 0;
constexpr USHORT FT_FLOW_NONE = 0;
constexpr ULONG FT_PURGE_RX = 1;
// A description as the library writes it: 64 bytes including the terminating zero.
constexpr std::size_t DESCRIPTION_BYTES = 64;

template <typename F> bool Bind(HMODULE Lib, const char* Name, F*& Out) {
    Out = reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(Lib, Name)));
    return Out != nullptr;
}

} // namespace

struct D2xxDriver::Api {
    FtStatus(WINAPI* ListDevices)(void*, void*, DWORD);
    FtStatus(WINAPI* OpenEx)(void*, DWORD, FtHandle*);
    FtStatus(WINAPI* Close)(FtHandle);
    FtStatus(WINAPI* Read)(FtHandle, void*, DWORD, DWORD*);
    FtStatus(WINAPI* Write)(FtHandle, void*, DWORD, DWORD*);
    FtStatus(WINAPI* GetQueueStatus)(FtHandle, DWORD*);
    FtStatus(WINAPI* SetLatencyTimer)(FtHandle, UCHAR);
    FtStatus(WINAPI* SetBaudRate)(FtHandle, ULONG);
    FtStatus(WINAPI* SetDataCharacteristics)(FtHandle, UCHAR, UCHAR, UCHAR);
    FtStatus(WINAPI* SetFlowControl)(FtHandle, USHORT, UCHAR, UCHAR);
    FtStatus(WINAPI* SetDtr)(FtHandle);
    FtStatus(WINAPI* SetRts)(FtHandle);
    FtStatus(WINAPI* Purge)(FtHandle, ULONG);

    bool BindAll(HMODULE L) {
        return Bind(L, "FT_ListDevices", ListDevices) && Bind(L, "FT_OpenEx", OpenEx) &&
               Bind(L, "FT_Close", Close) && Bind(L, "FT_Read", Read) && Bind(L, "FT_Write", Write) &&
               Bind(L, "FT_GetQueueStatus", GetQueueStatus) &&
               Bind(L, "FT_SetLatencyTimer", SetLatencyTimer) && Bind(L, "FT_SetBaudRate", SetBaudRate) &&
               Bind(L, "FT_SetDataCharacteristics", SetDataCharacteristics) &&
               Bind(L, "FT_SetFlowControl", SetFlowControl) && Bind(L, "FT_SetDtr", SetDtr) &&
               Bind(L, "FT_SetRts", SetRts) && Bind(L, "FT_Purge", Purge);
    }
};

D2xxDriver::D2xxDriver() : D2xxDriver(ExecutableDir()) {}

D2xxDriver::D2xxDriver(const std::filesystem::path& Dir) {
    // The full path in Dir, else the bare name in System32 only.
    HMODULE L = LoadLibraryExW((Dir / L"ftd2xx.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!L) L = LoadLibraryExW(L"ftd2xx.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!L) return;
    Fn = std::make_unique<Api>();
    if (!Fn->BindAll(L)) {
        Fn.reset();
        FreeLibrary(L);
        return;
    }
    Lib = L;
}

D2xxDriver::~D2xxDriver() {
    if (Handle) Fn->Close(Handle);
    if (Lib) FreeLibrary(static_cast<HMODULE>(Lib));
}

int32_t D2xxDriver::DeviceCount(uint32_t& Count) {
    Count = 0;
    if (!Lib) return FT_DEVICE_NOT_FOUND;
    DWORD N = 0;
    const FtStatus S = Fn->ListDevices(&N, nullptr, FT_LIST_NUMBER_ONLY);
    if (S == FT_OK) Count = N;
    return static_cast<int32_t>(S);
}

int32_t D2xxDriver::DeviceDescription(uint32_t Index, std::string& Description) {
    if (!Lib) return FT_DEVICE_NOT_FOUND;
    char Buf[DESCRIPTION_BYTES] = {};
    const FtStatus S = Fn->ListDevices(reinterpret_cast<void*>(static_cast<uintptr_t>(Index)), Buf,
                                       FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
    Buf[DESCRIPTION_BYTES - 1] = '\0';
    if (S == FT_OK) Description = Buf;
    return static_cast<int32_t>(S);
}

int32_t D2xxDriver::OpenByDescription(const std::string& Description) {
    if (!Lib) return FT_DEVICE_NOT_FOUND;
    if (Handle) Close();
    std::string Desc = Description;
    FtHandle H = nullptr;
    const FtStatus S = Fn->OpenEx(Desc.data(), FT_OPEN_BY_DESCRIPTION, &H);
    if (S == FT_OK) Handle = H;
    return static_cast<int32_t>(S);
}

int32_t D2xxDriver::Close() {
    if (!Handle) return FT_INVALID_HANDLE;
    const FtStatus S = Fn->Close(Handle);
    Handle = nullptr;
    return static_cast<int32_t>(S);
}

int32_t D2xxDriver::SetLatencyTimer(uint8_t Ms) {
    if (!Handle) return FT_INVALID_HANDLE;
    return static_cast<int32_t>(Fn->SetLatencyTimer(Handle, Ms));
}

int32_t D2xxDriver::SetLine(uint32_t Baud) {
    if (!Handle) return FT_INVALID_HANDLE;
    for (const FtStatus S :
         {Fn->SetBaudRate(Handle, Baud),
          Fn->SetDataCharacteristics(Handle, FT_BITS_8, FT_STOP_BITS_1, FT_PARITY_NONE),
          Fn->SetFlowControl(Handle, FT_FLOW_NONE, 0, 0), Fn->SetDtr(Handle), Fn->SetRts(Handle)})
        if (S != FT_OK) return static_cast<int32_t>(S);
    return FT_OK;
}

int32_t D2xxDriver::PurgeRx() {
    if (!Handle) return FT_INVALID_HANDLE;
    return static_cast<int32_t>(Fn->Purge(Handle, FT_PURGE_RX));
}

int32_t D2xxDriver::QueueStatus(uint32_t& Bytes) {
    Bytes = 0;
    if (!Handle) return FT_INVALID_HANDLE;
    DWORD N = 0;
    const FtStatus S = Fn->GetQueueStatus(Handle, &N);
    if (S == FT_OK) Bytes = N;
    return static_cast<int32_t>(S);
}

int32_t D2xxDriver::Write(const uint8_t* Data, uint32_t Count, uint32_t& Written) {
    Written = 0;
    if (!Handle) return FT_INVALID_HANDLE;
    DWORD N = 0;
    const FtStatus S = Fn->Write(Handle, const_cast<uint8_t*>(Data), Count, &N);
    Written = N;
    return static_cast<int32_t>(S);
}

int32_t D2xxDriver::Read(uint8_t* Data, uint32_t Count, uint32_t& Got) {
    Got = 0;
    if (!Handle) return FT_INVALID_HANDLE;
    // FT_Read waits for its full count; ask only for what is there.
    DWORD Queued = 0;
    FtStatus S = Fn->GetQueueStatus(Handle, &Queued);
    if (S != FT_OK || Queued == 0) return static_cast<int32_t>(S);
    DWORD N = 0;
    S = Fn->Read(Handle, Data, std::min<DWORD>(Count, Queued), &N);
    Got = N;
    return static_cast<int32_t>(S);
}

} // namespace vortan
