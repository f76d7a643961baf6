#include "BoxApplication.h"

#include "AvrTarget.h"
#include "DmxLine.h"
#include "FaultInjector.h"
#include "SimOptions.h"
#include "StorageFlash.h"

namespace vortan::sim {

namespace {
constexpr uint8_t ID_APPLICATION = 164;
constexpr uint8_t PROG_MODE_OK = 0x53;
constexpr uint8_t ACK = 6;
constexpr uint8_t NAK = 21;

// Argument bytes that follow each command byte; the rest take none.
std::size_t ArgCount(uint8_t C) {
    switch (C) {
    case 231:
        return 32;
    case 245:
        return 8;
    case 224:
    case 225:
    case 227:
    case 228:
    case 232:
    case 235:
    case 236:
    case 237:
    case 238:
    case 239:
    case 240:
    case 241:
    case 242:
    case 243:
    case 244:
    case 246:
    case 249:
        return 1;
    default:
        return 0;
    }
}

// Box-side times, in milliseconds.
constexpr int64_t CHIP_ERASE_MS = 10;
constexpr int64_t PAGE_WRITE_MS = 5;
constexpr int64_t SECTOR_ERASE_MS = 1600;
constexpr int64_t SECTOR_CHECK_MS = 300;
} // namespace

BoxApplication::BoxApplication(Clock& C, const SimOptions& O, Parts Parts_)
    : Clk(C), Opt(O), P(Parts_), RamMem(RAM_SIZE, 0) {}

void BoxApplication::Reset() {
    Cmd = -1;
    Args.clear();
    P.Dmx.LeaveTunnel();
}

bool BoxApplication::Feed(uint8_t B, int32_t FirmwareVersion, ReplySink& Out) {
    const int64_t Now = Clk.NowMs();
    if (Cmd >= 0 && Now - LastByteMs > ARG_TIMEOUT_MS) Cmd = -1;
    LastByteMs = Now;
    if (Cmd >= 0) {
        Args.push_back(B);
        return Args.size() == Need ? Execute(FirmwareVersion, Out) : false;
    }
    if (B < 192) return false; // idle line noise, wake-up prefix bytes: nothing to do
    if (P.Dmx.InTunnel() && B != 238 && B != 239 && B != 199) P.Dmx.LeaveTunnel();
    Cmd = B;
    Need = ArgCount(B);
    Args.clear();
    return Need == 0 ? Execute(FirmwareVersion, Out) : false;
}

void BoxApplication::TargetReply(uint8_t B, ReplySink& Out, int64_t DelayMs) {
    if (P.Faults.TargetAnswers()) Out.Reply(B, DelayMs);
}

bool BoxApplication::Execute(int32_t FirmwareVersion, ReplySink& Out) {
    const uint8_t C = static_cast<uint8_t>(Cmd);
    Cmd = -1;
    const uint8_t A = Args.empty() ? 0 : Args[0];
    const int64_t Work = Opt.NoDelays ? 0 : 1;
    AvrTarget& T = P.Target;
    StorageFlash& S = P.Storage;
    switch (C) {
    case 193:
        Out.Reply(ID_APPLICATION);
        break;
    case 194:
        Out.Reply(static_cast<uint8_t>(FirmwareVersion));
        Out.Reply(static_cast<uint8_t>(Opt.BootloaderVersion));
        Out.Reply(static_cast<uint8_t>(Opt.StorageCode));
        break;
    // Target (ISP).
    case 208:
        if (T.EnterProgMode()) TargetReply(PROG_MODE_OK, Out);
        break;
    case 209:
        T.Release();
        break;
    case 210:
        TargetReply(T.ChipErase() ? ACK : NAK, Out, Work * CHIP_ERASE_MS);
        break;
    case 240:
        T.SetAddressByte(0, A);
        Instr[2] = A;
        break;
    case 241:
        T.SetAddressByte(1, A);
        Instr[1] = A;
        break;
    case 249:
        T.SetAddressByte(2, A);
        break;
    case 244:
        Instr[0] = A;
        break;
    case 211:
        TargetReply(T.ReadByte(), Out);
        break;
    case 242:
        TargetReply(T.ProgramByte(A), Out);
        break;
    case 245: {
        T.LoadPage8(Args.data());
        uint8_t Sum = 0;
        for (uint8_t D : Args)
            Sum = static_cast<uint8_t>(Sum + D);
        if (P.Faults.WrongPageSum()) Sum = static_cast<uint8_t>(Sum + 1);
        TargetReply(Sum, Out);
        break;
    }
    case 216:
        TargetReply(T.WritePage() ? ACK : NAK, Out, Work * PAGE_WRITE_MS);
        break;
    case 246:
        T.Execute({Instr[0], Instr[1], Instr[2], A});
        TargetReply(T.InProgMode() ? ACK : NAK, Out);
        break;
    case 243:
        T.WriteClassicLock(A);
        TargetReply(T.InProgMode() ? ACK : NAK, Out);
        break;
    // File list entry (0..15) or, for the older programmer, an LED code.
    case 227:
        if (A < StorageFlash::SECTORS)
            for (uint8_t E : S.FileListEntry(A))
                Out.Reply(E);
        else
            Led = A;
        break;
    // Storage flash.
    case 228:
        S.Select(A);
        break;
    case 213:
        Out.Reply(S.Erase() ? ACK : NAK, Work * SECTOR_ERASE_MS);
        break;
    case 217:
        Out.Reply(S.ResetPosition() ? ACK : NAK);
        break;
    case 231: {
        uint8_t Sum = S.StageBlock(Args.data());
        if (P.Faults.WrongEcho()) Sum = static_cast<uint8_t>(Sum + 1);
        Out.Reply(Sum);
        break;
    }
    case 218:
        Out.Reply(S.CommitBlock() ? ACK : NAK, Work);
        break;
    case 221:
        Out.Reply(S.SkipBlock() ? ACK : NAK);
        break;
    case 220:
        Out.Reply(S.ProgramRest() ? ACK : NAK, Work);
        break;
    case 232:
        Out.Reply(S.Check(A) ? ACK : NAK, Work * SECTOR_CHECK_MS);
        break;
    case 214:
        for (uint8_t G : S.ReadGroup())
            Out.Reply(G);
        break;
    // Box RAM and DMX addresses share the low 7 bits of 224.
    case 224:
        AdrLow7 = A & 0x7F;
        break;
    case 225:
        RamAdr = (AdrLow7 | static_cast<uint32_t>(A & 0x7F) << 7) % RAM_SIZE;
        break;
    case 195:
        Out.Reply(RamMem[RamAdr]);
        RamAdr = (RamAdr + 1) % RAM_SIZE;
        break;
    // DMX and tunnel.
    case 235:
        P.Dmx.SetAddress(AdrLow7 | static_cast<int32_t>(A & 0x7F) << 7);
        break;
    case 236:
    case 237:
        P.Dmx.SetData(static_cast<uint8_t>((A & 0x7F) | (C & 1) << 7));
        break;
    case 205:
        P.Dmx.StartSending();
        break;
    case 197:
        P.Dmx.OutputOn();
        break;
    case 196:
        P.Dmx.OutputOff();
        break;
    case 199:
        Out.Reply(static_cast<uint8_t>(P.Dmx.Level()));
        break;
    case 206:
        P.Dmx.EnterTunnel();
        break;
    case 238:
    case 239:
        if (P.Dmx.InTunnel()) P.Dmx.TunnelByte(static_cast<uint8_t>((A & 0x7F) | (C & 1) << 7));
        break;
    case 202:
        P.Target.Release();
        P.Dmx.OutputOff();
        return true;
    default:
        break; // 192 idle and unknown commands
    }
    return false;
}

} // namespace vortan::sim
