#include "port/backends/LibFtdiDriver.h"

#include <algorithm>
#include <ftdi.h>
#include <libusb.h>

namespace vortan {

namespace {

// A short read: with a 1 ms latency timer the chip answers well within this, with or without data.
constexpr int READ_TIMEOUT_MS = 20;
constexpr std::size_t RX_LIMIT = 1 << 20;

int ForEachDevice(ftdi_context* Ctx, const auto& Visit) {
    ftdi_device_list* List = nullptr;
    const int N = ftdi_usb_find_all(Ctx, &List, 0, 0);
    if (N < 0) return N;
    for (ftdi_device_list* D = List; D; D = D->next)
        if (Visit(D->dev)) break;
    ftdi_list_free(&List);
    return N;
}

std::string DescriptionOf(ftdi_context* Ctx, libusb_device* Dev) {
    char Desc[128] = {};
    if (ftdi_usb_get_strings(Ctx, Dev, nullptr, 0, Desc, sizeof Desc, nullptr, 0) < 0) return {};
    return Desc;
}

} // namespace

LibFtdiDriver::LibFtdiDriver() : Ctx(ftdi_new()) {}

LibFtdiDriver::~LibFtdiDriver() {
    if (!Ctx) return;
    if (IsOpen) ftdi_usb_close(Ctx);
    ftdi_free(Ctx);
}

int32_t LibFtdiDriver::Scan() {
    if (!Ctx) return FT_INSUFFICIENT_RESOURCES;
    Descriptions.clear();
    const int N = ForEachDevice(Ctx, [&](libusb_device* Dev) {
        Descriptions.push_back(DescriptionOf(Ctx, Dev));
        return false;
    });
    return N < 0 ? FT_IO_ERROR : FT_OK;
}

int32_t LibFtdiDriver::DeviceCount(uint32_t& Count) {
    const int32_t Status = Scan();
    Count = Status == FT_OK ? static_cast<uint32_t>(Descriptions.size()) : 0;
    return Status;
}

int32_t LibFtdiDriver::DeviceDescription(uint32_t Index, std::string& Description) {
    if (Index >= Descriptions.size()) return FT_DEVICE_NOT_FOUND;
    Description = Descriptions[Index];
    return FT_OK;
}

int32_t LibFtdiDriver::OpenByDescription(const std::string& Description) {
    if (!Ctx) return FT_INSUFFICIENT_RESOURCES;
    if (IsOpen) Close();
    int Result = -1;
    ForEachDevice(Ctx, [&](libusb_device* Dev) {
        if (DescriptionOf(Ctx, Dev) != Description) return false;
        Result = ftdi_usb_open_dev(Ctx, Dev);
        return true;
    });
    if (Result < 0) return FT_DEVICE_NOT_FOUND;
    IsOpen = true;
    Ctx->usb_read_timeout = READ_TIMEOUT_MS;
    RxBuf.clear();
    return FT_OK;
}

int32_t LibFtdiDriver::Close() {
    if (!IsOpen) return FT_INVALID_HANDLE;
    IsOpen = false;
    RxBuf.clear();
    return ftdi_usb_close(Ctx) < 0 ? FT_IO_ERROR : FT_OK;
}

int32_t LibFtdiDriver::SetLatencyTimer(uint8_t Ms) {
    if (!IsOpen) return FT_INVALID_HANDLE;
    return ftdi_set_latency_timer(Ctx, Ms) < 0 ? FT_IO_ERROR : FT_OK;
}

int32_t LibFtdiDriver::SetLine(uint32_t Baud) {
    if (!IsOpen) return FT_INVALID_HANDLE;
    const bool Ok = ftdi_set_baudrate(Ctx, static_cast<int>(Baud)) >= 0 &&
                    ftdi_set_line_property(Ctx, BITS_8, STOP_BIT_1, NONE) >= 0 &&
                    ftdi_setflowctrl(Ctx, SIO_DISABLE_FLOW_CTRL) >= 0 && ftdi_setdtr_rts(Ctx, 1, 1) >= 0;
    return Ok ? FT_OK : FT_IO_ERROR;
}

int32_t LibFtdiDriver::PurgeRx() {
    if (!IsOpen) return FT_INVALID_HANDLE;
    RxBuf.clear();
    // The chip's receive buffer and libftdi's own read buffer.
    return ftdi_tciflush(Ctx) < 0 ? FT_IO_ERROR : FT_OK;
}

int32_t LibFtdiDriver::QueueStatus(uint32_t& Bytes) {
    if (!IsOpen) return FT_INVALID_HANDLE;
    uint8_t Chunk[4096];
    if (RxBuf.size() < RX_LIMIT) {
        const int N = ftdi_read_data(Ctx, Chunk, sizeof Chunk);
        // A time-out only means that nothing came; anything else is a lost device.
        if (N < 0 && N != LIBUSB_ERROR_TIMEOUT) return FT_IO_ERROR;
        if (N > 0) RxBuf.insert(RxBuf.end(), Chunk, Chunk + N);
    }
    Bytes = static_cast<uint32_t>(RxBuf.size());
    return FT_OK;
}

int32_t LibFtdiDriver::Write(const uint8_t* Data, uint32_t Count, uint32_t& Written) {
    Written = 0;
    if (!IsOpen) return FT_INVALID_HANDLE;
    const int N = ftdi_write_data(Ctx, Data, static_cast<int>(Count));
    if (N < 0) return FT_IO_ERROR;
    Written = static_cast<uint32_t>(N);
    return FT_OK;
}

int32_t LibFtdiDriver::Read(uint8_t* Data, uint32_t Count, uint32_t& Got) {
    Got = 0;
    if (!IsOpen) return FT_INVALID_HANDLE;
    const std::size_t N = std::min<std::size_t>(Count, RxBuf.size());
    std::copy_n(RxBuf.begin(), N, Data);
    RxBuf.erase(RxBuf.begin(), RxBuf.begin() + static_cast<std::ptrdiff_t>(N));
    Got = static_cast<uint32_t>(N);
    return FT_OK;
}

} // namespace vortan
