// libFuzzer entry for the box's replies: the first byte picks a conversation of the program
// (handshake and verify, read-back, slot list, slot transfer, the viewer's three box dumps,
// programming pages or bytes, the box update, a fixture page over DMX); the rest is what the
// box answers, byte after byte, whatever was asked. When it runs out the box falls silent.
// Every wait runs on a fake clock, so a silent box costs no real time.

#include "config/Catalogue.h"
#include "config/CoTypVar.h"
#include "dmx/UProgOverDmx.h"
#include "port/Clock.h"
#include "port/SerialDevice.h"
#include "programming/Prog.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"
#include "protocol/LinkSession.h"
#include "storage/FlSave.h"
#include "storage/SlotList.h"
#include "support/PortRig.h"
#include "update/UVortan2Update.h"
#include "viewer/ShRom.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace vortan;

class ReplyStream final : public SerialDevice {
  public:
    ReplyStream(FakeClock& Clk, const uint8_t* Data, std::size_t Size) : Clk(Clk), Data(Data), Size(Size) {}
    bool Open(const std::string&, int32_t) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool Write(const uint8_t*, std::size_t) override { return true; }
    int32_t ReadByte(int32_t TimeoutMs) override {
        if (Pos < Size) return Data[Pos++];
        Clk.SleepMs(TimeoutMs);
        return -1;
    }
    void Purge() override {}

  private:
    FakeClock& Clk;
    const uint8_t* Data;
    std::size_t Size;
    std::size_t Pos = 0;
};

class NoDmxView final : public Unshown<DmxProgress> {
  public:
    void BufferLevel(int32_t) override {}
    void ImageLoaded() override {}
};
class NoView final : public Unshown<ProgView> {
  public:
    void ShowCancel(bool) override {}
    void ErrorBox(const std::string&) override {}
    void LoadFailed(const std::string&) override {}
    void ShowAvrData() override {}
};

// One image for all runs: allocating 16 MiB per input would swamp the fuzzer.
MemImage& Image() {
    static MemImage Mem;
    Mem.InitMemRout();
    for (int32_t A = 0; A < 600; ++A)
        Mem.WriteByte(A, (A * 7) & 0xFF);
    return Mem;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    FakeClock Clk;
    ReplyStream Box(Clk, Data + 1, Size - 1);
    test::PortRig Rig(Clk, Box);
    Settings& S = Rig.S;
    Progrout& P = Rig.P;
    LinkSession L{P};
    MemImage& Mem = Image();
    const ProgramFolder Folder{"."};
    AvrJob J{L, Mem, S, Folder};
    NoView View;
    int32_t Scratch = 0;
    switch (Data[0] % 10) {
    case 0:
        S.ProzTyp = ATMEGA32;
        if (P.TestProgrammerReady()) VerifyAvr(J, View);
        break;
    case 1:
        S.ProzTyp = AT90S2313;
        ReadAvr(J, View);
        break;
    case 2:
        LoadSlotCaptions(L, S);
        break;
    case 3:
        if (P.TestProgrammerReady()) SendVortan(L, Mem, S, 1, View, Scratch);
        break;
    case 4:
        ShowRom(L, 0x200, GetProzSizeInByte(S.ProzTyp));
        break;
    case 5:
        ShowRam(L, Scratch);
        break;
    case 6:
        ShowFlash(L, 3);
        break;
    case 7:
        S.ProzTyp = Data[0] & 0x80 ? AT90S8515 : ATMEGA32;
        if (S.ProzTyp < ATMEGABEGIN)
            ProgAt90Sxxxx(J, View, Data[0] & 0x40);
        else
            ProgAtMega(J, View, Data[0] & 0x40, true);
        break;
    case 8:
        Vortan2Update(L, Mem, S.Language, View).ProgVortan2();
        break;
    case 9: {
        UProgOverDmx Dmx(L, Mem, S);
        NoDmxView DmxView;
        Dmx.ClearAvrProgPointer();
        Dmx.SendPageData(63, DmxView);
        Dmx.ProgApplikation(DmxView);
        break;
    }
    }
    return 0;
}
