#pragma once
// A programming job on the in-process simulated box and a fake clock, and a recorder that
// stands in for the programming window.

#include "TempDir.h"
#include "config/Catalogue.h"
#include "programming/AvrJob.h"
#include "programming/Prog.h"
#include "programming/ProgRun.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"
#include "sim/SimLink.h"
#include "support/PortRig.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vortan::test {

class RecordingView final : public ProgView {
  public:
    void Status(const std::string& Text, bool IsError) override {
        Statuses.push_back(Text);
        LastIsError = IsError;
    }
    void Range(int32_t, int32_t Max) override { RangeMax = Max; }
    void Position(int32_t Pos) override {
        Positions.push_back(Pos);
        if (CancelAt >= 0 && Pos >= CancelAt) Cancel = true;
    }
    void ProcessEvents() override {}
    bool CancelRequested() override { return Cancel; }
    void ShowCancel(bool Visible) override { CancelShown.push_back(Visible); }
    void ErrorBox(const std::string& Text) override { Errors.push_back(Text); }
    void LoadFailed(const std::string& Msg) override { LoadError = Msg; }
    void ShowAvrData() override { ++DataShown; }

    std::vector<std::string> Statuses;
    bool LastIsError = false;
    int32_t RangeMax = 0;
    std::vector<int32_t> Positions;
    std::vector<bool> CancelShown;
    std::vector<std::string> Errors;
    std::string LoadError;
    int DataShown = 0;
    int32_t CancelAt = -1; // the user presses cancel once the bar reaches this
    bool Cancel = false;
};

class ProgFixture : public TempDirTest {
  protected:
    // Builds the box and the job; call again after changing Opt.
    void Start() {
        Link = std::make_unique<sim::SimLink>(Clk, Opt);
        Connect(*Link);
        Folder = ProgramFolder{Dir};
    }
    // The port layer over Peer (the simulator, or a link that changes something on the way),
    // with the fixture's settings.
    void Connect(SerialDevice& Peer) {
        Rig = std::make_unique<test::PortRig>(Clk, Peer, S);
        Rig->Ports.Present = BoxPresent;
    }
    // Each call is one command: its own session around the routine.
    template <typename F> auto WithJob(F Work) {
        LinkSession Link(Rig->P);
        AvrJob J(Link, Mem, S, Folder);
        return Work(J);
    }
    bool Run(const ProgChoices& C, ProgView& V) {
        return WithJob([&](AvrJob& J) { return RunProgAvr(J, C, V).Done(); });
    }
    bool Verify(Progress& P) {
        return WithJob([&](AvrJob& J) { return VerifyAvr(J, P).Done(); });
    }
    RunEnd Read(Progress& P, ReadCheck Check = ReadCheck::SecondPass) {
        return WithJob([&](AvrJob& J) { return ReadAvr(J, P, Check); });
    }
    void SetUp() override {
        TempDirTest::SetUp();
        Mem.InitMemRout();
        Start();
    }

    // An image of Count bytes that differs from its neighbours and from the fill value.
    void FillImage(int32_t Count) {
        Mem.ClearMem();
        for (int32_t A = 0; A < Count; ++A)
            Mem.WriteByte(A, (A * 7 + 3) & 0xFF);
    }
    sim::AvrTarget& Target() { return Link->Box().Target(); }

    FakeClock Clk;
    sim::SimOptions Opt;
    bool BoxPresent = true;
    std::unique_ptr<sim::SimLink> Link;
    Settings S;
    std::unique_ptr<test::PortRig> Rig;
    MemImage Mem;
    ProgramFolder Folder;
};

} // namespace vortan::test
