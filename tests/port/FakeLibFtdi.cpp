#include "FakeLibFtdi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftdi.h>
#include <libusb.h>

namespace vortan::test {

namespace {

FakeLibFtdi* Current = nullptr;

// The fake's libusb devices and handles are its chips.
FakeFtdiChip* ChipOf(libusb_device* Dev) {
    return reinterpret_cast<FakeFtdiChip*>(Dev);
}
FakeFtdiChip* HeldChip(const ftdi_context* Ctx) {
    return reinterpret_cast<FakeFtdiChip*>(Ctx->usb_dev);
}

void Record(const std::string& Call) {
    if (Current) Current->Calls.push_back(Call);
}

// The chip behind the context's handle, recording the call; nullptr when there is none to use.
FakeFtdiChip* Use(ftdi_context* Ctx, const std::string& Call) {
    Record(Call);
    return Ctx && Ctx->usb_dev ? HeldChip(Ctx) : nullptr;
}

// A call that changes a setting of the open chip: NoHandle without an open device, Gone when it
// was pulled out, else 0 after Change.
template <typename F>
int Setting(ftdi_context* Ctx, const std::string& Call, int NoHandle, int Gone, F Change) {
    FakeFtdiChip* Chip = Use(Ctx, Call);
    if (!Chip) return NoHandle;
    if (!Chip->Plugged) return Gone;
    Change(*Chip);
    return 0;
}

} // namespace

FakeLibFtdi::FakeLibFtdi(FakeClock& Clk) : Clk(Clk) {
    Current = this;
}

FakeLibFtdi::~FakeLibFtdi() {
    Current = nullptr;
}

FakeLibFtdi& FakeLibFtdi::Bus() {
    if (!Current) {
        std::fputs("a libftdi call without a FakeLibFtdi\n", stderr);
        std::abort();
    }
    return *Current;
}

FakeFtdiChip& FakeLibFtdi::Plug(const std::string& Description, SerialDevice* Peer) {
    Chips.push_back(std::make_unique<FakeFtdiChip>());
    Chips.back()->Description = Description;
    Chips.back()->Peer = Peer;
    return *Chips.back();
}

std::vector<std::string> FakeLibFtdi::TakeCalls() {
    std::vector<std::string> Taken;
    Taken.swap(Calls);
    return Taken;
}

void FakeLibFtdi::Collect(FakeFtdiChip& Chip) {
    if (!Chip.Plugged || !Chip.Peer) return;
    const int64_t Due = Clk.NowMs() + Chip.LatencyMs;
    for (int32_t B = Chip.Peer->ReadByte(0); B >= 0; B = Chip.Peer->ReadByte(0))
        Chip.Rx.push_back({static_cast<uint8_t>(B), Due});
}

int FakeLibFtdi::Visible(const FakeFtdiChip& Chip) const {
    int N = 0;
    while (N < static_cast<int>(Chip.Rx.size()) && Chip.Rx[N].Due <= Clk.NowMs())
        ++N;
    return N;
}

} // namespace vortan::test

// The library's functions, with C linkage from its header.
using namespace vortan::test;

ftdi_context* ftdi_new(void) {
    Record("ftdi_new");
    auto* Ctx = static_cast<ftdi_context*>(std::calloc(1, sizeof(ftdi_context)));
    Ctx->usb_read_timeout = 5000;
    return Ctx;
}

void ftdi_free(ftdi_context* Ctx) {
    Record("ftdi_free");
    std::free(Ctx);
}

int ftdi_usb_find_all(ftdi_context*, ftdi_device_list** List, int, int) {
    Record("ftdi_usb_find_all");
    *List = nullptr;
    ftdi_device_list** Tail = List;
    int N = 0;
    for (const auto& Chip : FakeLibFtdi::Bus().Chips) {
        if (!Chip->Plugged) continue;
        auto* Node = static_cast<ftdi_device_list*>(std::calloc(1, sizeof(ftdi_device_list)));
        Node->dev = reinterpret_cast<libusb_device*>(Chip.get());
        *Tail = Node;
        Tail = &Node->next;
        ++N;
    }
    return N;
}

void ftdi_list_free(ftdi_device_list** List) {
    for (ftdi_device_list* D = *List; D;) {
        ftdi_device_list* Next = D->next;
        std::free(D);
        D = Next;
    }
    *List = nullptr;
}

int ftdi_usb_get_strings(ftdi_context* Ctx, libusb_device* Dev, char*, int, char* Description, int DescLen,
                         char*, int) {
    Record("ftdi_usb_get_strings");
    // A handle the context holds is used as it is, whichever device it belongs to, and is
    // closed afterwards, as the library does.
    const bool Held = Ctx->usb_dev != nullptr;
    const FakeFtdiChip* Through = Held ? HeldChip(Ctx) : ChipOf(Dev);
    Ctx->usb_dev = nullptr;
    if (!Through->Plugged) return Held ? -9 : -4;
    if (Description && DescLen > 0) {
        const std::size_t N = std::min(Through->Description.size(), static_cast<std::size_t>(DescLen - 1));
        std::memcpy(Description, Through->Description.data(), N);
        Description[N] = '\0';
    }
    return 0;
}

int ftdi_usb_open_dev(ftdi_context* Ctx, libusb_device* Dev) {
    FakeFtdiChip* Chip = ChipOf(Dev);
    Record("ftdi_usb_open_dev " + Chip->Description);
    if (!Chip->Plugged) return -4;
    Ctx->usb_dev = reinterpret_cast<libusb_device_handle*>(Chip);
    // The open resets the chip.
    Chip->Baud = 9600;
    Chip->LatencyMs = 16;
    Chip->Rx.clear();
    return 0;
}

int ftdi_usb_close(ftdi_context* Ctx) {
    FakeFtdiChip* Chip = Use(Ctx, "ftdi_usb_close");
    Ctx->usb_dev = nullptr;
    return Chip && !Chip->Plugged ? -1 : 0;
}

int ftdi_set_latency_timer(ftdi_context* Ctx, unsigned char Latency) {
    return Setting(Ctx, "ftdi_set_latency_timer " + std::to_string(Latency), -3, -2,
                   [&](FakeFtdiChip& C) { C.LatencyMs = Latency; });
}

int ftdi_set_baudrate(ftdi_context* Ctx, int Baud) {
    return Setting(Ctx, "ftdi_set_baudrate " + std::to_string(Baud), -3, -2,
                   [&](FakeFtdiChip& C) { C.Baud = Baud; });
}

int ftdi_set_line_property(ftdi_context* Ctx, ftdi_bits_type Bits, ftdi_stopbits_type Stop,
                           ftdi_parity_type Parity) {
    const std::string Call = "ftdi_set_line_property " + std::to_string(Bits) + "," + std::to_string(Stop) +
                             "," + std::to_string(Parity);
    return Setting(Ctx, Call, -2, -1, [&](FakeFtdiChip& C) {
        C.Bits = Bits;
        C.StopBits = Stop;
        C.Parity = Parity;
    });
}

int ftdi_setflowctrl(ftdi_context* Ctx, int Flow) {
    return Setting(Ctx, "ftdi_setflowctrl " + std::to_string(Flow), -2, -1,
                   [&](FakeFtdiChip& C) { C.FlowControl = Flow; });
}

int ftdi_setdtr_rts(ftdi_context* Ctx, int Dtr, int Rts) {
    return Setting(Ctx, "ftdi_setdtr_rts " + std::to_string(Dtr) + "," + std::to_string(Rts), -2, -1,
                   [&](FakeFtdiChip& C) {
                       C.Dtr = Dtr;
                       C.Rts = Rts;
                   });
}

// The chip's receive buffer (and the library's own, which the fake does not have).
int ftdi_tciflush(ftdi_context* Ctx) {
    return Setting(Ctx, "ftdi_tciflush", -2, -1, [](FakeFtdiChip& C) {
        FakeLibFtdi::Bus().Collect(C);
        C.Rx.clear();
    });
}

int ftdi_write_data(ftdi_context* Ctx, const unsigned char* Buf, int Size) {
    std::string Call = "ftdi_write_data";
    for (int I = 0; I < Size; ++I)
        Call += (I == 0 ? " " : ",") + std::to_string(Buf[I]);
    FakeFtdiChip* Chip = Use(Ctx, Call);
    if (!Chip) return -666;
    if (!Chip->Plugged) return -1;
    if (Chip->Peer && !Chip->Peer->Write(Buf, static_cast<std::size_t>(Size))) return -1;
    return Size;
}

// Counted, not recorded: the port layer polls with it.
int ftdi_read_data(ftdi_context* Ctx, unsigned char* Buf, int Size) {
    FakeLibFtdi& Bus = FakeLibFtdi::Bus();
    ++Bus.ReadCalls;
    FakeFtdiChip* Chip = Ctx && Ctx->usb_dev ? HeldChip(Ctx) : nullptr;
    if (!Chip) return -666;
    if (!Chip->Plugged) return LIBUSB_ERROR_NO_DEVICE;
    Bus.Collect(*Chip);
    if (Bus.Visible(*Chip) == 0) {
        // Nothing to hand over: the chip answers when its timer runs out, or earlier when a
        // byte it holds becomes due.
        int64_t Until = Bus.Clk.NowMs() + Chip->LatencyMs;
        if (!Chip->Rx.empty()) Until = std::min(Until, Chip->Rx.front().Due);
        Bus.Clk.Advance(Until - Bus.Clk.NowMs());
    }
    const int N = std::min(Size, Bus.Visible(*Chip));
    for (int I = 0; I < N; ++I) {
        Buf[I] = Chip->Rx.front().Byte;
        Chip->Rx.pop_front();
    }
    return N;
}
