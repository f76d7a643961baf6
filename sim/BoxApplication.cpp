#include "BoxApplication.h"

#include "AvrTarget.h"
#include "BoxCodes.h"
#include "DmxLine.h"
#include "FaultInjector.h"
#include "SimOptions.h"
#include "StorageFlash.h"

namespace vortan::sim {

namespace {
// Box-side times, in milliseconds.
constexpr int64_t CHIP_ERASE_MS = 10;
constexpr int64_t PAGE_WRITE_MS = 5;
constexpr int64_t SECTOR_ERASE_MS = 1600;
constexpr int64_t SECTOR_CHECK_MS = 300;
constexpr int64_t BLOCK_WORK_MS = 1;

constexpr uint8_t Code(AppCode C) {
    return static_cast<uint8_t>(C);
}
// A data byte whose eighth bit travelled in the lowest bit of its command byte.
constexpr uint8_t Joined(uint8_t Cmd, uint8_t Low7) {
    return static_cast<uint8_t>((Low7 & 0x7F) | (Cmd & 1) << 7);
}
} // namespace

BoxApplication::BoxApplication(Clock& C, const SimOptions& O, Parts Parts_)
    : Clk(C), Opt(O), P(Parts_), RamMem(RAM_SIZE, 0) {}

void BoxApplication::Reset() {
    Cmd = nullptr;
    Args.clear();
    P.Dmx.LeaveTunnel();
}

int64_t BoxApplication::WorkMs(int64_t Ms) const {
    return Opt.NoDelays ? 0 : Ms;
}

void BoxApplication::TargetReply(uint8_t B, ReplySink& Out, int64_t DelayMs) {
    if (P.Faults.TargetAnswers()) Out.Reply(B, DelayMs);
}

bool BoxApplication::Feed(uint8_t B, int32_t FirmwareVersion, ReplySink& Out) {
    const int64_t Now = Clk.NowMs();
    if (Cmd != nullptr && Now - LastByteMs > ARG_TIMEOUT_MS) Cmd = nullptr;
    LastByteMs = Now;
    if (Cmd != nullptr) {
        Args.push_back(B);
        return Args.size() == Cmd->ArgBytes ? Execute(FirmwareVersion, Out) : false;
    }
    if (B < 192) return false; // idle line noise, wake-up prefix bytes: nothing to do
    const bool KeepsTunnel = B == Code(AppCode::TunnelData) || B == Code(AppCode::TunnelDataHigh) ||
                             B == Code(AppCode::TunnelLevel);
    if (P.Dmx.InTunnel() && !KeepsTunnel) P.Dmx.LeaveTunnel();
    Cmd = Find(B);
    Args.clear();
    if (Cmd == nullptr) return false; // idle and unknown command bytes
    return Cmd->ArgBytes == 0 ? Execute(FirmwareVersion, Out) : false;
}

bool BoxApplication::Execute(int32_t FirmwareVersion, ReplySink& Out) {
    Call C{Cmd->Code, Args, FirmwareVersion, Out};
    const Command* Row = Cmd;
    Cmd = nullptr;
    Row->Handler(*this, C);
    return C.Restart;
}

const BoxApplication::Command* BoxApplication::Find(uint8_t Byte) {
    using B = BoxApplication;
    // Data and tunnel bytes come under two codes each, told apart by bit 7 of what they carry.
    constexpr auto DmxData = [](B& X, Call& C) { X.P.Dmx.SetData(Joined(C.Code, C.Arg())); };
    constexpr auto TunnelData = [](B& X, Call& C) {
        if (X.P.Dmx.InTunnel()) X.P.Dmx.TunnelByte(Joined(C.Code, C.Arg()));
    };
    static constexpr Command TABLE[] = {
        // Handshake.
        {Code(AppCode::Identify), 0, [](B&, Call& C) { C.Out.Reply(ID_APPLICATION); }},
        {Code(AppCode::Versions), 0,
         [](B& X, Call& C) {
             C.Out.Reply(static_cast<uint8_t>(C.FirmwareVersion));
             C.Out.Reply(static_cast<uint8_t>(X.Opt.BootloaderVersion));
             C.Out.Reply(static_cast<uint8_t>(X.Opt.StorageCode));
         }},
        {Code(AppCode::RestartIntoBootloader), 0,
         [](B& X, Call& C) {
             X.P.Target.Release();
             X.P.Dmx.OutputOff();
             C.Restart = true;
         }},

        // Target (ISP).
        {Code(AppCode::TargetProgMode), 0,
         [](B& X, Call& C) {
             if (X.P.Target.EnterProgMode()) X.TargetReply(PROG_MODE_OK, C.Out);
         }},
        {Code(AppCode::TargetRelease), 0, [](B& X, Call&) { X.P.Target.Release(); }},
        {Code(AppCode::TargetChipErase), 0,
         [](B& X, Call& C) {
             X.TargetReply(X.P.Target.ChipErase() ? ACK : NAK, C.Out, X.WorkMs(CHIP_ERASE_MS));
         }},
        {Code(AppCode::TargetAddress0), 1,
         [](B& X, Call& C) {
             X.P.Target.SetAddressByte(0, C.Arg());
             X.Instr[2] = C.Arg();
         }},
        {Code(AppCode::TargetAddress1), 1,
         [](B& X, Call& C) {
             X.P.Target.SetAddressByte(1, C.Arg());
             X.Instr[1] = C.Arg();
         }},
        {Code(AppCode::TargetAddress2), 1, [](B& X, Call& C) { X.P.Target.SetAddressByte(2, C.Arg()); }},
        {Code(AppCode::InstructionByte1), 1, [](B& X, Call& C) { X.Instr[0] = C.Arg(); }},
        {Code(AppCode::TargetReadByte), 0,
         [](B& X, Call& C) { X.TargetReply(X.P.Target.ReadByte(), C.Out); }},
        {Code(AppCode::TargetProgramByte), 1,
         [](B& X, Call& C) { X.TargetReply(X.P.Target.ProgramByte(C.Arg()), C.Out); }},
        {Code(AppCode::TargetPageLoad), 8,
         [](B& X, Call& C) {
             X.P.Target.LoadPage8(C.Args.data());
             uint8_t Sum = 0;
             for (uint8_t D : C.Args)
                 Sum = static_cast<uint8_t>(Sum + D);
             if (X.P.Faults.WrongPageSum()) Sum = static_cast<uint8_t>(Sum + 1);
             X.TargetReply(Sum, C.Out);
         }},
        {Code(AppCode::TargetPageWrite), 0,
         [](B& X, Call& C) {
             X.TargetReply(X.P.Target.WritePage() ? ACK : NAK, C.Out, X.WorkMs(PAGE_WRITE_MS));
         }},
        {Code(AppCode::InstructionExecute), 1,
         [](B& X, Call& C) {
             X.P.Target.Execute({X.Instr[0], X.Instr[1], X.Instr[2], C.Arg()});
             X.TargetReply(X.P.Target.InProgMode() ? ACK : NAK, C.Out);
         }},
        {Code(AppCode::TargetClassicLock), 1,
         [](B& X, Call& C) {
             X.P.Target.WriteClassicLock(C.Arg());
             X.TargetReply(X.P.Target.InProgMode() ? ACK : NAK, C.Out);
         }},

        // Storage flash.
        {Code(AppCode::FileListOrLed), 1,
         [](B& X, Call& C) {
             if (C.Arg() >= StorageFlash::SECTORS) {
                 X.Led = C.Arg();
                 return;
             }
             for (uint8_t E : X.P.Storage.FileListEntry(C.Arg()))
                 C.Out.Reply(E);
         }},
        {Code(AppCode::SectorSelect), 1, [](B& X, Call& C) { X.P.Storage.Select(C.Arg()); }},
        {Code(AppCode::SectorErase), 0,
         [](B& X, Call& C) { C.Out.Reply(X.P.Storage.Erase() ? ACK : NAK, X.WorkMs(SECTOR_ERASE_MS)); }},
        {Code(AppCode::SectorRewind), 0,
         [](B& X, Call& C) { C.Out.Reply(X.P.Storage.ResetPosition() ? ACK : NAK); }},
        {Code(AppCode::BlockWrite), 32,
         [](B& X, Call& C) {
             uint8_t Sum = X.P.Storage.StageBlock(C.Args.data());
             if (X.P.Faults.WrongEcho()) Sum = static_cast<uint8_t>(Sum + 1);
             C.Out.Reply(Sum);
         }},
        {Code(AppCode::BlockCommit), 0,
         [](B& X, Call& C) { C.Out.Reply(X.P.Storage.CommitBlock() ? ACK : NAK, X.WorkMs(BLOCK_WORK_MS)); }},
        {Code(AppCode::BlockSkip), 0,
         [](B& X, Call& C) { C.Out.Reply(X.P.Storage.SkipBlock() ? ACK : NAK); }},
        {Code(AppCode::PageRest), 0,
         [](B& X, Call& C) { C.Out.Reply(X.P.Storage.ProgramRest() ? ACK : NAK, X.WorkMs(BLOCK_WORK_MS)); }},
        {Code(AppCode::SectorCheck), 1,
         [](B& X, Call& C) {
             C.Out.Reply(X.P.Storage.Check(C.Arg()) ? ACK : NAK, X.WorkMs(SECTOR_CHECK_MS));
         }},
        {Code(AppCode::SectorReadGroup), 0,
         [](B& X, Call& C) {
             for (uint8_t G : X.P.Storage.ReadGroup())
                 C.Out.Reply(G);
         }},

        // Box RAM; its address shares the low 7 bits with the DMX address.
        {Code(AppCode::AddressLow7), 1, [](B& X, Call& C) { X.AdrLow7 = C.Arg() & 0x7F; }},
        {Code(AppCode::RamAddressHigh7), 1,
         [](B& X, Call& C) {
             X.RamAdr = (X.AdrLow7 | static_cast<uint32_t>(C.Arg() & 0x7F) << 7) % RAM_SIZE;
         }},
        {Code(AppCode::RamRead), 0,
         [](B& X, Call& C) {
             C.Out.Reply(X.RamMem[X.RamAdr]);
             X.RamAdr = (X.RamAdr + 1) % RAM_SIZE;
         }},

        // DMX and tunnel.
        {Code(AppCode::DmxAddressHigh7), 1,
         [](B& X, Call& C) { X.P.Dmx.SetAddress(X.AdrLow7 | static_cast<int32_t>(C.Arg() & 0x7F) << 7); }},
        {Code(AppCode::DmxData), 1, DmxData},
        {Code(AppCode::DmxDataHigh), 1, DmxData},
        {Code(AppCode::DmxSending), 0, [](B& X, Call&) { X.P.Dmx.StartSending(); }},
        {Code(AppCode::DmxOutputOn), 0, [](B& X, Call&) { X.P.Dmx.OutputOn(); }},
        {Code(AppCode::DmxOutputOff), 0, [](B& X, Call&) { X.P.Dmx.OutputOff(); }},
        {Code(AppCode::TunnelLevel), 0,
         [](B& X, Call& C) { C.Out.Reply(static_cast<uint8_t>(X.P.Dmx.Level())); }},
        {Code(AppCode::TunnelOpen), 0, [](B& X, Call&) { X.P.Dmx.EnterTunnel(); }},
        {Code(AppCode::TunnelData), 1, TunnelData},
        {Code(AppCode::TunnelDataHigh), 1, TunnelData},
    };
    for (const Command& Row : TABLE)
        if (Row.Code == Byte) return &Row;
    return nullptr;
}

} // namespace vortan::sim
