#include "port/FakeFtdiDriver.h"

#include <algorithm>

namespace vortan {

int32_t FakeFtdiDriver::DeviceCount(uint32_t& Count) {
    Count = static_cast<uint32_t>(Devices.size());
    return FT_OK;
}

int32_t FakeFtdiDriver::DeviceDescription(uint32_t Index, std::string& Description) {
    if (Index >= Devices.size()) return FT_DEVICE_NOT_FOUND;
    Description = Devices[Index].Description;
    return FT_OK;
}

int32_t FakeFtdiDriver::OpenByDescription(const std::string& Description) {
    if (Opened >= 0) Close();
    if (FailOpen) return FT_DEVICE_NOT_OPENED;
    for (std::size_t I = 0; I < Devices.size(); ++I) {
        if (Devices[I].Description != Description) continue;
        Opened = static_cast<int32_t>(I);
        OpenedDescription = Description;
        LineBaud = 0;
        Rx.clear();
        return FT_OK;
    }
    return FT_DEVICE_NOT_FOUND;
}

int32_t FakeFtdiDriver::Close() {
    ++CloseCalls;
    if (Opened < 0) return FT_INVALID_HANDLE;
    Opened = -1;
    return FT_OK;
}

int32_t FakeFtdiDriver::SetLatencyTimer(uint8_t Ms) {
    if (Opened < 0) return FT_INVALID_HANDLE;
    LatencyMs = Ms;
    return FT_OK;
}

int32_t FakeFtdiDriver::SetLine(uint32_t Baud) {
    if (Opened < 0) return FT_INVALID_HANDLE;
    LineBaud = Baud;
    return FT_OK;
}

int32_t FakeFtdiDriver::PurgeRx() {
    ++PurgeCalls;
    if (Opened < 0) return FT_INVALID_HANDLE;
    Collect();
    Rx.clear();
    return FT_OK;
}

int64_t FakeFtdiDriver::NextArrivalMs() {
    if (Opened < 0) return -1;
    Collect();
    return Rx.empty() ? -1 : Rx.front().Due;
}

void FakeFtdiDriver::Collect() {
    // A device unplugged while open delivers nothing more.
    if (static_cast<std::size_t>(Opened) >= Devices.size() || !Devices[Opened].Peer) return;
    SerialDevice* Peer = Devices[Opened].Peer;
    // The chip holds what arrived until its latency timer runs out.
    const int64_t Due = Clk.NowMs() + (ModelLatency ? LatencyMs : 0);
    for (int32_t B = Peer->ReadByte(0); B >= 0; B = Peer->ReadByte(0))
        Rx.push_back({static_cast<uint8_t>(B), Due});
}

uint32_t FakeFtdiDriver::Visible() const {
    const int64_t Now = Clk.NowMs();
    uint32_t N = 0;
    while (N < Rx.size() && Rx[N].Due <= Now)
        ++N;
    return N;
}

int32_t FakeFtdiDriver::QueueStatus(uint32_t& Bytes) {
    ++QueueCalls;
    if (Opened < 0) return FT_INVALID_HANDLE;
    if (FailQueueStatus) return FT_IO_ERROR;
    Collect();
    Bytes = Visible();
    return FT_OK;
}

int32_t FakeFtdiDriver::Write(const uint8_t* Data, uint32_t Count, uint32_t& Written) {
    Written = 0;
    if (Opened < 0) return FT_INVALID_HANDLE;
    Writes.emplace_back(Data, Data + Count);
    SerialDevice* Peer = static_cast<std::size_t>(Opened) < Devices.size() ? Devices[Opened].Peer : nullptr;
    if (Peer && !Peer->Write(Data, Count)) return FT_IO_ERROR;
    Written = Count;
    return FT_OK;
}

int32_t FakeFtdiDriver::Read(uint8_t* Data, uint32_t Count, uint32_t& Got) {
    ++ReadCalls;
    Got = 0;
    if (Opened < 0) return FT_INVALID_HANDLE;
    const uint32_t N = std::min(Count, Visible());
    for (; Got < N; ++Got) {
        Data[Got] = Rx.front().Byte;
        Rx.pop_front();
    }
    return FT_OK;
}

} // namespace vortan
