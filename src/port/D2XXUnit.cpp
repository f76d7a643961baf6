#include "port/D2XXUnit.h"

#include <algorithm>
#include <cstring>

namespace vortan {

namespace {

const char* StatusPhrase(int32_t Status) {
    switch (Status) {
    case FT_INVALID_HANDLE:
        return " - Invalid Handle...";
    case FT_DEVICE_NOT_FOUND:
        return " - Device Not Found....";
    case FT_DEVICE_NOT_OPENED:
        return " - Device Not Opened...";
    case FT_IO_ERROR:
        return " - General IO Error...";
    case FT_INSUFFICIENT_RESOURCES:
        return " - Insufficient Resources...";
    case FT_INVALID_PARAMETER:
        return " - Invalid Parameter ...";
    default:
        return " - Unknown Error...";
    }
}

} // namespace

int32_t D2XXUnit::GetFTDeviceCount() {
    const int32_t Status = Driver.DeviceCount(FT_Device_Count);
    FT_Error_Report("GetFTDeviceCount", Status);
    return Status;
}

int32_t D2XXUnit::GetFTDeviceDescription(uint32_t DeviceIndex) {
    std::string Description;
    const int32_t Status = Driver.DeviceDescription(DeviceIndex, Description);
    if (Status == FT_OK) {
        // The library writes the whole description, zero-ended, from position 1.
        const std::size_t N = std::min(Description.size(), FT_Device_String_Buffer.size() - 2);
        std::memcpy(&FT_Device_String_Buffer[1], Description.data(), N);
        FT_Device_String_Buffer[1 + N] = '\0';
        FT_Device_String = GetDeviceString();
    }
    FT_Error_Report("GetFTDeviceDescription", Status);
    return Status;
}

int32_t D2XXUnit::Open_USB_Device_By_Device_Description(const std::string& Device_Description,
                                                        uint32_t Baud) {
    SetDeviceString(Device_Description);
    const int32_t Status = Driver.OpenByDescription(std::string(&FT_Device_String_Buffer[1]));
    FT_Error_Report("Open_USB_Device_By_Device_Description", Status);
    if (Status != FT_OK) return Status;
    // A device that keeps its default timer still works, only slower; a FIFO chip has no line
    // to set. Neither is a failed open.
    FT_Error_Report("FT_SetLatencyTimer", Driver.SetLatencyTimer(FT_LATENCY_MS));
    FT_Error_Report("FT_SetLine", Driver.SetLine(Baud));
    return Status;
}

int32_t D2XXUnit::Close_USB_Device() {
    const int32_t Status = Driver.Close();
    FT_Error_Report("FT_Close", Status);
    return Status;
}

int32_t D2XXUnit::Get_USB_Device_QueueStatus() {
    const int32_t Status = Driver.QueueStatus(FT_Q_Bytes);
    FT_Error_Report("FT_GetQueueStatus", Status);
    return Status;
}

int32_t D2XXUnit::Purge_USB_Device_Rx() {
    const int32_t Status = Driver.PurgeRx();
    FT_Error_Report("FT_Purge", Status);
    return Status;
}

int32_t D2XXUnit::Write_USB_Device_Buffer(uint32_t Write_Count) {
    uint32_t Written = 0;
    FT_IO_Status = Driver.Write(FT_Out_Buffer.data(), std::min(Write_Count, FT_OUT_BUFFER_SIZE), Written);
    FT_Error_Report("FT_Write", FT_IO_Status);
    return static_cast<int32_t>(Written);
}

int32_t D2XXUnit::Read_USB_Device_Buffer(uint32_t Read_Count) {
    uint32_t Got = 0;
    FT_IO_Status = Driver.Read(FT_In_Buffer.data(), std::min(Read_Count, FT_IN_BUFFER_SIZE), Got);
    FT_Error_Report("FT_Read", FT_IO_Status);
    return static_cast<int32_t>(std::min(Got, FT_IN_BUFFER_SIZE));
}

std::string D2XXUnit::GetDeviceString() {
    FT_Device_String_Buffer[50] = '\0';
    return std::string(&FT_Device_String_Buffer[1]);
}

void D2XXUnit::SetDeviceString(const std::string& S) {
    FT_Device_String_Buffer[1] = '\0';
    const std::size_t L = S.size() >= 50 ? 49 : S.size();
    std::memcpy(&FT_Device_String_Buffer[1], S.data(), L);
    FT_Device_String_Buffer[L + 1] = '\0';
}

void D2XXUnit::FT_Error_Report(const std::string& ErrStr, int32_t PortStatus) {
    if (FT_Enable_Error_Report && PortStatus != FT_OK && ErrorBox)
        ErrorBox(ErrStr + StatusPhrase(PortStatus));
}

} // namespace vortan
