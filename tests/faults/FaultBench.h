#pragma once
// What every faulty run stands on: the simulated box on a bounded fake clock, the program's
// port layer and command set over it, the windows as a run sees them, and the states that the
// conversations prepare. One run at a time: the program's own code is single-threaded.

#include "FaultMatrix.h"
#include "UniqueDir.h"
#include "config/Catalogue.h"
#include "dmx/FixtureImage.h"
#include "dmx/UProgOverDmx.h"
#include "formats/RWFiles.h"
#include "programming/AvrJob.h"
#include "programming/Prog.h"
#include "protocol/LinkSession.h"
#include "session/BoxRun.h"
#include "sim/SimLink.h"
#include "storage/FlSave.h"
#include "support/PortRig.h"
#include "update/BoxUpdate.h"
#include "viewer/ShRom.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortan::faults {

// Thrown out of the clock when a run outlives its bound: the matrix's hang.
struct RanTooLong {};

// A fake clock with a bound on the time a run may take.
class BoundedClock final : public Clock {
  public:
    explicit BoundedClock(int64_t BoundMs) : Bound(BoundMs) {}
    int64_t NowMs() override {
        // A loop that only reads the clock without waiting would never pass the bound.
        if (++Reads > 100'000'000) throw RanTooLong{};
        return Now;
    }
    void SleepMs(int64_t Ms) override {
        Now += Ms > 0 ? Ms : 0;
        if (Now > Bound) throw RanTooLong{};
    }

  private:
    int64_t Now = 0;
    int64_t Bound;
    int64_t Reads = 0;
};

// What the windows would show: the last status line and the last error.
struct Shown {
    std::string Last;
    std::string Error;
    void Status(const std::string& Text, bool IsError) {
        Last = Text;
        if (IsError) Error = Text;
    }
};

// A window as a run sees it: its status goes to Shown; bar, events and cancel do nothing.
template <class View> class ShownView : public View {
  public:
    explicit ShownView(Shown& Out) : Out(Out) {}
    void Status(const std::string& Text, bool IsError) override { Out.Status(Text, IsError); }
    void Range(int32_t, int32_t) override {}
    void Position(int32_t) override {}
    void ProcessEvents() override {}
    bool CancelRequested() override { return false; }

  protected:
    Shown& Out;
};

// The programming, verify, read-back and transfer windows.
class Screen final : public ShownView<ProgView> {
  public:
    using ShownView::ShownView;
    void ShowCancel(bool) override {}
    void ErrorBox(const std::string& Text) override { Out.Status(Text, true); }
    void LoadFailed(const std::string& Msg) override { Out.Status(Msg, true); }
    void ShowAvrData() override {}
};

// The fixture programming window.
class DmxScreen final : public ShownView<DmxProgress> {
  public:
    using ShownView::ShownView;
    void BufferLevel(int32_t) override {}
    void ImageLoaded() override {}
};

// A folder of this process's own: a soak and a test run side by side must not share the
// fixture file. It goes when the process ends.
inline const std::string& Folder() {
    static const struct Scratch {
        Scratch() {
            const std::filesystem::path P = MakeTempDir("vortan-faults-");
            if (P.empty())
                throw std::runtime_error("no scratch folder in " +
                                         std::filesystem::temp_directory_path().string());
            Path = P.string();
        }
        ~Scratch() {
            std::error_code Ec;
            std::filesystem::remove_all(Path, Ec);
        }
        std::string Path;
    } S;
    return S.Path;
}

// One image for all runs of the process, one run at a time: a new 16 MiB image per run costs
// more than the run itself under the address sanitizer. Bench brings it to a new one's state.
inline MemImage& SharedImage() {
    static MemImage Mem;
    return Mem;
}

// The bounded clock and the simulated box, built before the rig that talks to them.
struct BoundedBox {
    BoundedBox(const sim::SimOptions& O, int64_t BoundMs) : Clk(BoundMs), Link(Clk, O) {}
    BoundedClock Clk;
    sim::SimLink Link;
};

// The simulated box on its link, the command set, and the program's state for one run.
struct Bench : BoundedBox, test::PortRig {
    Bench(const sim::SimOptions& O, int64_t BoundMs) : BoundedBox(O, BoundMs), PortRig(Clk, Link) {
        Mem.Desc = {};
        Mem.InitMemRout();
    }
    sim::BoxSim& Box() { return Link.Box(); }
    sim::AvrTarget& Target() { return Link.Box().Target(); }
    // The session of the command that runs, inside the frame.
    AvrJob Job() { return AvrJob(*Held, Mem, S, Dir); }

    LinkSession* Held = nullptr;
    MemImage& Mem = SharedImage();
    ProgramFolder Dir{Folder()};
    Shown Out;
    Screen View{Out};
    DmxScreen DmxView{Out};
};
using Bytes = std::vector<uint8_t>;

inline void Pattern(MemImage& Mem, int32_t Count) {
    for (int32_t A = 0; A < Count; ++A)
        Mem.WriteByte(A, (A * 7 + 3) & 0xFF);
}

inline Bytes Cat(std::initializer_list<const Bytes*> Parts) {
    Bytes All;
    for (const Bytes* P : Parts)
        All.insert(All.end(), P->begin(), P->end());
    return All;
}

inline Bytes TargetState(Bench& B) {
    const Bytes Fuses = {B.Target().FuseLow(), B.Target().FuseHigh(), B.Target().FuseExt(),
                         B.Target().LockBits()};
    return Cat({&B.Target().Flash(), &Fuses});
}

// The program's own frame of a box command, as the windows and the command line run it: the
// part runs on the session (B.Held) once the box answered; the target is let go afterwards when
// Target says so, and the link closed on every path.
template <class F>
Ran Framed(Bench& B, TargetAfterRun Target, F Part, LinkSession::Identify Id = LinkSession::Identify::Yes) {
    Ran R{false, "no connection"};
    RunBoxCommand(B.P,
                  [&](LinkSession& L) {
                      B.Held = &L;
                      R = Part();
                      B.Held = nullptr;
                  },
                  {Id, Target});
    return R;
}

template <class F> Ran WithTarget(Bench& B, F Part) {
    return Framed(B, TargetAfterRun::Release, Part);
}

template <class F> Ran WithBox(Bench& B, F Part) {
    return Framed(B, TargetAfterRun::Keep, Part);
}

// The update window: the firmware is the image the run prepared.
class UpdateScreen final : public BoxUpdateView {
  public:
    explicit UpdateScreen(Progress& Steps_) : Steps_(Steps_) {}
    Progress& Steps() override { return Steps_; }
    bool LoadFirmware() override { return true; }
    int32_t AroundWrite(const std::function<int32_t()>& Write) override { return Write(); }

  private:
    Progress& Steps_;
};

// A target that holds the image: flash of a tiny13 with the pattern.
inline void TargetHoldsPattern(Bench& B) {
    B.S.ProzTyp = ATINY13;
    Pattern(B.Mem, 1024);
    for (int32_t A = 0; A < 1024; ++A)
        B.Target().Flash()[static_cast<std::size_t>(A)] = static_cast<uint8_t>(B.Mem.ByteAt(A));
}

// A dump's lines become what the viewer shows, and the state the run is judged by.
inline Ran DumpRan(Bench& B, const BoxDump& D) {
    B.Out.Last.clear();
    for (const std::string& L : D.Text.Lines)
        B.Out.Last += L + "\n";
    return Ran{D.Error.empty() && D.Replaced, D.Error};
}

// A slot stream as the box stores it, made once by a fault-free transfer.
inline const Bytes& StoredSlot() {
    static const Bytes Slot = [] {
        sim::SimOptions O;
        O.StorageCode = 38;
        O.NoDelays = true;
        Bench B(O, 1'000'000'000);
        Pattern(B.Mem, 1000);
        WithBox(B, [&B] {
            int32_t PB = 1;
            return Ran{SendVortan(*B.Held, B.Mem, B.S, 3, B.View, PB), {}};
        });
        return B.Box().Storage().Sector(2);
    }();
    return Slot;
}

inline void SlotsFilled(Bench& B) {
    for (int S : {0, 2, 9})
        B.Box().Storage().Sector(S) = StoredSlot();
}

inline const std::string FixtureFile = "fixture.bin";

inline sim::SimOptions Opt(int32_t Target, int32_t StorageCode = 38) {
    sim::SimOptions O;
    O.TargetType = Target;
    O.StorageCode = StorageCode;
    return O;
}

inline std::string AsText(const Bytes& B) {
    return std::string(B.begin(), B.end());
}

} // namespace vortan::faults
