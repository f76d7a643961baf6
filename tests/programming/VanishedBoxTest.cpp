// A box that goes away in the middle of a run: the run says so, and never carries on with
// another box that answers to the same port name afterwards.
#include "ProgFixture.h"
#include "WrappedDevice.h"

namespace vortan::test {
namespace {

// A bench port: the device behind the name is box A until A has gone away (the device hangs up
// the way an unplugged adapter or a closed terminal does); a new open then reaches box B.
class BenchPort final : public SerialDevice {
  public:
    BenchPort(sim::SimLink& A, sim::SimLink& B) : A(A), B(B) {}
    bool Open(const std::string& Path, int32_t Baud) override {
        Close();
        ++Opens;
        On = AGone() ? &B : &A;
        return On->Open(Path, Baud);
    }
    void Close() override {
        if (On) On->Close();
        On = nullptr;
    }
    bool IsOpen() const override { return On != nullptr; }
    bool Write(const uint8_t* Data, std::size_t Count) override {
        return !Lost() && On && On->Write(Data, Count);
    }
    int32_t ReadByte(int32_t TimeoutMs) override { return Lost() || !On ? -1 : On->ReadByte(TimeoutMs); }
    void Purge() override {
        if (On && !Lost()) On->Purge();
    }
    bool Lost() const override { return On == &A && AGone(); }

    int Opens = 0;

  private:
    bool AGone() const { return A.Box().State() == sim::BoxState::Vanished; }

    sim::SimLink& A;
    sim::SimLink& B;
    sim::SimLink* On = nullptr;
};

bool Blank(sim::AvrTarget& T) {
    const auto& F = T.Flash();
    return std::all_of(F.begin(), F.end(), [](uint8_t V) { return V == 0xFF; });
}

// Box A vanishes at several points of a run that writes, verifies and locks: the run ends
// BoxGone every time, and box B, which answers to the name afterwards, is never touched.
TEST_F(ProgFixture, ABoxThatVanishedIsNeverReplacedByTheNextBoxOnThePortName) {
    Opt.TargetType = ATINY13;
    sim::SimOptions OptB = Opt;
    S.ProzTyp = ATINY13;
    FillImage(200);
    int Gone = 0;
    for (const int64_t After : {40, 120, 300, 500, 700}) {
        Opt.Faults.VanishAfterBytes = After;
        sim::SimLink A(Clk, Opt);
        sim::SimLink B(Clk, OptB);
        BenchPort Port(A, B);
        Connect(Port);
        RecordingView V;
        const RunEnd End = WithJob([&](AvrJob& J) {
            return RunProgAvr(J, {false, true, true, true, true, false}, V);
        });
        EXPECT_EQ(Port.Opens, 1) << "after " << After << " bytes";
        EXPECT_TRUE(Blank(B.Box().Target())) << "after " << After << " bytes";
        EXPECT_EQ(B.Box().Faults().HostBytes(), 0) << "after " << After << " bytes";
        if (A.Box().State() != sim::BoxState::Vanished) {
            EXPECT_TRUE(End.Done()) << "after " << After << " bytes";
            continue;
        }
        ++Gone;
        EXPECT_EQ(End.Cause, RunCause::BoxGone)
            << "after " << After << " bytes, phase " << PhaseName(End.Phase);
    }
    EXPECT_GE(Gone, 4);
}

// A box that falls silent without its device going away (power lost behind the adapter): what
// the run reads afterwards is no difference in the flash, wherever the silence begins.
TEST_F(ProgFixture, ABoxFallingSilentAnywhereInARunEndsBoxGoneNeverAMismatch) {
    Opt.TargetType = ATINY13;
    S.ProzTyp = ATINY13;
    FillImage(200);
    int Gone = 0;
    for (int64_t After = 30; After < 650; After += 31) {
        Opt.Faults.VanishAfterBytes = After;
        Start();
        RecordingView V;
        const RunEnd End = WithJob([&](AvrJob& J) {
            return RunProgAvr(J, {false, true, true, true, true, false}, V);
        });
        if (Link->Box().State() != sim::BoxState::Vanished) continue;
        ++Gone;
        EXPECT_EQ(End.Cause, RunCause::BoxGone)
            << "after " << After << " bytes, phase " << PhaseName(End.Phase);
    }
    EXPECT_GE(Gone, 15);
}

} // namespace
} // namespace vortan::test
