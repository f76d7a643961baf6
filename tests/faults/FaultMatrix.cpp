/*
 * Plays a fixed set of conversations between the program and the simulated box, puts one fault
 * into each run and judges whether the reported end matches what really happened. Each
 * conversation brings its own preparation, its run and a function that puts the resulting state
 * into a string. ReferenceOf plays it once without a fault and keeps the state, the duration and
 * the number of places where each fault can strike. MatrixPlaces and RunWithSeed choose places
 * from those counts, RunWithFault turns kind and place into simulator settings, and RunWith
 * compares the faulty run with the reference. All runs share one memory image, so no two benches
 * may be in use at once.
 */
#include "FaultMatrix.h"

#include "FaultBench.h"
#include "programming/ProgRun.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"
#include "storage/SlotList.h"
#include "update/UVortan2Update.h"

#include <algorithm>
#include <map>
#include <random>

namespace vortan::faults {

// There is no default label, so a compiler can warn when a new kind has no text here. A value
// outside the listed kinds falls through to "?".
const char* FaultKindName(FaultKind K) {
    switch (K) {
    case FaultKind::ReplyDropped:
        return "reply dropped";
    case FaultKind::ReplyCorrupted:
        return "wrong echo or checksum";
    case FaultKind::TargetSilent:
        return "target silent";
    case FaultKind::HostByteLost:
        return "host byte lost";
    case FaultKind::HostByteCorrupted:
        return "host byte corrupted";
    case FaultKind::BoxVanishes:
        return "box vanishing";
    }
    return "?";
}

namespace {

Ran Program(Bench& B, int32_t Part, int32_t Count) {
    B.S.ProzTyp = Part;
    // The fuse bytes are part of TargetState, so a run that reports success with a wrong fuse is
    // caught just like one with a wrong flash byte.
    B.S.FuseLow = 0xE1;
    B.S.FuseHigh = 0xD9;
    B.S.FuseExt = 0xFD;
    Pattern(B.Mem, Count);
    return WithTarget(B, [&B] {
        AvrJob J = B.Job();
        // The image is a pattern in memory with no file behind it, hence no reload. With Verify
        // off, a wrong byte in the flash is left for the state comparison in RunWith to find.
        const ProgChoices C{
            .ReloadFile = false, .Erase = true, .Verify = false, .SetLock = true, .Reset = true};
        const bool Ok = RunProgAvr(J, C, B.View).Done();
        return Ran{Ok, B.Out.Last};
    });
}

// The leading fields of an entry are the name, whether a target takes part, the simulator options,
// Prepare (may be null), Run and State. State is called before and after the fault-free run, so it
// must only read the bench. Flags set through All.back() belong to the entry pushed just before
// and must stay directly behind it.
std::vector<Conversation> MakeConversations() {
    std::vector<Conversation> All;
    // 301 bytes do not fill whole pages: with the 128-byte pages of this part they make two full
    // ones and 45 bytes of a third.
    All.push_back({"program (page part)", true, Opt(ATMEGA16), nullptr,
                   [](Bench& B) { return Program(B, ATMEGA16, 301); },
                   [](Bench& B) { return AsText(TargetState(B)); }});
    All.push_back({"program (byte part)", true, Opt(AT90S8515), nullptr,
                   [](Bench& B) { return Program(B, AT90S8515, 120); },
                   [](Bench& B) { return AsText(TargetState(B)); }});
    // The target differs from the image in its last byte: the verify must never say it matches.
    All.push_back({"verify", true, Opt(ATINY13),
                   [](Bench& B) {
                       TargetHoldsPattern(B);
                       // Flipping bits with a non-zero mask guarantees a difference: the pattern
                       // byte at 1023 is 0xFC and becomes 0xA6. A correct fault-free verify
                       // therefore fails, and RunWith then counts any success under a fault as
                       // false. That is why this conversation's State can be an empty string.
                       B.Target().Flash()[1023] ^= 0x5A;
                   },
                   [](Bench& B) {
                       return WithTarget(B, [&B] {
                           AvrJob J = B.Job();
                           return Ran{VerifyAvr(J, B.View).Done(), B.Out.Last};
                       });
                   },
                   [](Bench&) { return std::string(); }});
    All.push_back({"read-back", true, Opt(ATINY13),
                   [](Bench& B) {
                       TargetHoldsPattern(B);
                       // The pattern is in the image only because it was copied to the target from
                       // there. Without clearing it, a read-back that fetched nothing would still
                       // end in the expected state.
                       B.Mem.ClearMem();
                   },
                   [](Bench& B) {
                       return WithTarget(B, [&B] {
                           AvrJob J = B.Job();
                           return Ran{ReadAvr(J, B.View).Done(), B.Out.Last};
                       });
                   },
                   [](Bench& B) {
                       std::string S;
                       for (int32_t A = 0; A < 1024; ++A)
                           S += static_cast<char>(B.Mem.ByteAt(A));
                       return S;
                   }});
    // Slots 2 and 4 hold images: a sector byte changed on its way erases or writes one of them.
    All.push_back({"slot transfer", false, Opt(ATMEGA16),
                   [](Bench& B) {
                       // The first call of StoredSlot builds a bench of its own, which resets the
                       // shared image and fills it with the same 1000-byte pattern. Keep the two
                       // counts equal, or the first run would send a different image from later
                       // ones.
                       Pattern(B.Mem, 1000);
                       for (int S : {1, 3})
                           B.Box().Storage().Sector(S) = StoredSlot();
                   },
                   [](Bench& B) {
                       return WithBox(B, [&B] {
                           int32_t PB = 1;
                           std::string Failure;
                           const bool Ok = StoreSlot(*B.Held, B.Mem, B.S, 3, B.View, PB, Failure);
                           return Ran{Ok, Ok ? B.Out.Last : Failure};
                       });
                   },
                   [](Bench& B) {
                       // Slot 3 lives in sector 2, which is compared whole. Of all 16 sectors the
                       // bytes before SLOT_IMAGE_OFFSET are added, so a neighbour whose head was
                       // erased or overwritten also changes the state.
                       std::string S = AsText(B.Box().Storage().Sector(2));
                       for (int I = 0; I < 16; ++I) {
                           const Bytes& Sec = B.Box().Storage().Sector(I);
                           S.append(Sec.begin(), Sec.begin() + SLOT_IMAGE_OFFSET);
                       }
                       return S;
                   }});
    All.back().SectorPlaces = true;
    All.push_back({"erase-all", false, Opt(ATMEGA16), SlotsFilled,
                   [](Bench& B) {
                       return WithBox(B, [&B] {
                           const int32_t Stopped = EraseAllSlots(*B.Held, B.View, DEUTSCH);
                           // Out.Error keeps an error even when a later status line replaces
                           // Out.Last, so an error shown halfway through still spoils the success.
                           return Ran{Stopped == 0 && B.Out.Error.empty(), B.Out.Last};
                       });
                   },
                   [](Bench& B) {
                       // One letter per sector: E when every byte is 0xFF, F as soon as a single
                       // byte differs.
                       std::string S;
                       for (int I = 0; I < 16; ++I) {
                           const Bytes& Sec = B.Box().Storage().Sector(I);
                           S += std::all_of(Sec.begin(), Sec.end(), [](uint8_t X) { return X == 0xFF; })
                                    ? 'E'
                                    : 'F';
                       }
                       return S;
                   }});
    All.push_back({"slot list", false, Opt(ATMEGA16), SlotsFilled,
                   [](Bench& B) {
                       return WithBox(B, [&B] { return Ran{LoadSlotCaptions(*B.Held, B.S), ""}; });
                   },
                   [](Bench& B) {
                       // Names and version numbers go into the state, so a list that loads
                       // "successfully" with a garbled caption is a false success.
                       std::string S;
                       for (const TFileNameRec& R : B.S.FlNmRecAry)
                           S += R.FN + "/" + std::to_string(R.VNr) + ";";
                       return S;
                   }});
    All.push_back({"dump target flash", true, Opt(ATINY13), TargetHoldsPattern,
                   [](Bench& B) {
                       return WithTarget(B, [&B] {
                           B.P.InitProgMode();
                           // The size comes from ProzTyp, which TargetHoldsPattern set during
                           // preparation. DumpRan leaves the lines in Out.Last, where State picks
                           // them up.
                           return DumpRan(B, ShowRom(*B.Held, 0, GetProzSizeInByte(B.S.ProzTyp)));
                       });
                   },
                   [](Bench& B) { return B.Out.Last; }});
    All.push_back({"dump box RAM", false, Opt(ATMEGA16), nullptr,
                   [](Bench& B) {
                       return WithBox(B, [&B] {
                           int32_t Adr = 0x100;
                           return DumpRan(B, ShowRam(*B.Held, Adr));
                       });
                   },
                   [](Bench& B) { return B.Out.Last; }});
    All.back().HostBytesChecked = false;
    All.push_back({"dump box flash", false, Opt(ATMEGA16), SlotsFilled,
                   [](Bench& B) { return WithBox(B, [&B] { return DumpRan(B, ShowFlash(*B.Held, 2)); }); },
                   [](Bench& B) { return B.Out.Last; }});
    sim::SimOptions Fixture = Opt(ATMEGA16);
    Fixture.FixtureCpu = ATMEGA32;
    All.push_back({"fixture update", false, Fixture,
                   [](Bench& B) {
                       const std::string Path = Folder() + "/" + FixtureFile;
                       // 300 bytes leave room for the descriptor block, which occupies offsets 16
                       // to 33; an image under 34 bytes would be plain filler. The controller
                       // named here must agree with FixtureCpu above.
                       test::WriteImage(Path, test::FixtureImage(300, 7, 2, ATMEGA32));
                       B.S.AktFileName = Path;
                       B.S.FileFormat = BinFile;
                       B.S.ProzTyp = ATMEGA32;
                   },
                   [](Bench& B) {
                       return WithBox(B, [&B] {
                           UProgOverDmx U(*B.Held, B.Mem, B.S);
                           const bool Finished = U.Run(false, B.DmxView) == DmxRunEnd::Finished;
                           return Ran{Finished, B.Out.Last};
                       });
                   },
                   [](Bench& B) { return AsText(B.Box().Fixture().Flash()); }});
    All.back().HostBytesChecked = false;
    All.back().OneWay = true;
    All.push_back({"box update", false, Opt(ATMEGA16),
                   [](Bench& B) {
                       Pattern(B.Mem, 1000);
                       // The block covers 0x200 to 0x211, inside the 1000 patterned bytes, so it
                       // has to be written after Pattern.
                       const int32_t Desc[] = {0,    0,    3,  10, 16,   4,    0,    0,   0xA5,
                                               0x55, 0x07, 31, 25, 0xFF, 0xC8, 0xFF, 'N', 0};
                       for (int32_t I = 0; I < int32_t(std::size(Desc)); ++I)
                           B.Mem.WriteByte(0x200 + I, Desc[I]);
                   },
                   [](Bench& B) {
                       // The menu's update: no handshake before, the box is asked inside the run.
                       return Framed(
                           B, TargetAfterRun::Keep,
                           [&B] {
                               UpdateScreen V(B.View);
                               const BoxUpdateResult U = RunBoxUpdate(*B.Held, B.Mem, B.S, V);
                               const bool Ok = U.BootloaderOnline && U.Code == UPDATE_OK &&
                                               U.End == UpdateEnd::AppStarted && B.S.PgVers == 31;
                               return Ran{Ok, B.Out.Last};
                           },
                           LinkSession::Identify::No);
                   },
                   [](Bench& B) {
                       // 1024 bytes cover the whole 1000-byte image. The box state is appended so
                       // that a correct flash with the box in another state than in the reference
                       // does not pass.
                       const Bytes& F = B.Box().Bootloader().Flash();
                       return std::string(F.begin(), F.begin() + 1024) + sim::BoxStateName(B.Box().State());
                   }});
    All.back().HostBytesChecked = false;
    return All;
}

struct Reference {
    bool Success = false;
    std::string State;
    int64_t DurationMs = 0;
    // Indexed by FaultKind. Places are numbered from 1 to this count; 0 means the kind does not
    // apply to the conversation.
    int64_t Count[FAULT_KINDS] = {};
    bool UsesBlocks = false;
    bool Changed = false; // the run left a state other than the one it found
    std::vector<int64_t> SectorPlaces;
};

constexpr int64_t NO_BOUND = 1'000'000'000'000;

// Results are kept by the address of the conversation, so a copy of one would be played again.
// References into the map stay valid when further entries are added.
const Reference& ReferenceOf(const Conversation& C) {
    static std::map<const Conversation*, Reference> Known;
    auto It = Known.find(&C);
    if (It != Known.end()) return It->second;
    Bench B(C.Options, NO_BOUND);
    if (C.Prepare) C.Prepare(B);
    Reference R;
    // Taken after Prepare, so Changed tells what the run itself did and not what the preparation
    // did.
    const std::string Before = C.State(B);
    R.Success = C.Run(B).Success;
    R.State = C.State(B);
    R.Changed = R.State != Before;
    R.DurationMs = B.Clk.NowMs();
    const sim::FaultInjector& F = B.Box().Faults();
    R.Count[int(FaultKind::ReplyDropped)] = F.ReplyBytes();
    // Echoes and checksums: of the storage's block writes, or of the target's page loads.
    R.Count[int(FaultKind::ReplyCorrupted)] = std::max(F.BlockWrites(), F.TargetPageLoads());
    // Without a target in the conversation the kind gets no places, whatever the simulator
    // counted.
    R.Count[int(FaultKind::TargetSilent)] = C.HasTarget ? F.TargetReplies() : 0;
    R.UsesBlocks = F.BlockWrites() > 0;
    R.Count[int(FaultKind::HostByteLost)] = F.HostBytes();
    R.Count[int(FaultKind::HostByteCorrupted)] = F.HostBytes();
    R.Count[int(FaultKind::BoxVanishes)] = F.HostBytes();
    if (C.SectorPlaces) {
        // The byte after each storage select: the place where a changed byte picks another slot.
        const auto& Heard = B.Box().Received();
        // The index counts from 0 and places from 1: a select at index 4 with the sector number at
        // index 5 gives place 6.
        for (std::size_t I = 1; I < Heard.size(); ++I)
            if (Heard[I - 1] == 0xE4 && Heard[I] < 16) R.SectorPlaces.push_back(static_cast<int64_t>(I) + 1);
    }
    return Known.emplace(&C, R).first->second;
}

RunResult RunWith(const Conversation& C, const sim::SimFaults& F, bool BoxHearsAll) {
    // Must come before the bench below is built: on the first call the reference run makes its own
    // bench, which would reset the shared image under this one.
    const Reference& Ref = ReferenceOf(C);
    sim::SimOptions O = C.Options;
    O.Faults = F;
    // Every run may take four times the fault-free one and two minutes of waits besides.
    Bench B(O, 4 * Ref.DurationMs + 120'000);
    if (C.Prepare) C.Prepare(B);
    RunResult Res;
    Ran R;
    try {
        R = C.Run(B);
    } catch (const RanTooLong&) {
        Res.What = Outcome::Hang;
        // A reference of 5,000 ms, for example, gives a bound of 140,000 ms.
        Res.Detail = "ran past " + std::to_string(4 * Ref.DurationMs + 120'000) + " ms";
        return Res;
    }
    Res.Message = R.Message;
    if (R.Success) {
        // When the reference itself failed, no state could justify a success, so the state is not
        // even read.
        const bool Same = Ref.Success && C.State(B) == Ref.State;
        Res.What = Same ? Outcome::TrueSuccess : Outcome::FalseSuccess;
        if (!Same)
            Res.Detail =
                Ref.Success ? "state differs from the fault-free run" : "success where none is possible";
        return Res;
    }
    // The state is not compared after a reported failure, as a half-written target or slot is
    // allowed then. What counts is that the program cleaned up: an open link or a target still in
    // programming mode turns the result into FalseSuccess.
    Res.What = Outcome::ReportedFailure;
    if (B.Com.CpOpen) {
        Res.What = Outcome::FalseSuccess;
        Res.Detail = "failure reported, link left open";
    } else if (C.HasTarget && BoxHearsAll && B.Box().State() != sim::BoxState::Vanished &&
               B.Target().InProgMode()) {
        Res.What = Outcome::FalseSuccess;
        Res.Detail = "failure reported, target left in reset";
    }
    return Res;
}

} // namespace

const std::vector<Conversation>& Conversations() {
    // Built once and not changed afterwards, so the element addresses can serve as keys in
    // ReferenceOf.
    static const std::vector<Conversation> All = MakeConversations();
    return All;
}

// Only the two host byte kinds can be exempt: changed bytes where HostBytesChecked is off, lost
// bytes where OneWay is set.
bool Guarded(const Conversation& C, FaultKind K) {
    if (K == FaultKind::HostByteCorrupted) return C.HostBytesChecked;
    if (K == FaultKind::HostByteLost) return !C.OneWay;
    return true;
}

FaultFree FaultFreeRun(const Conversation& C) {
    const Reference& R = ReferenceOf(C);
    return {R.Success, R.Changed};
}

int64_t Places(const Conversation& C, FaultKind K) {
    return ReferenceOf(C).Count[int(K)];
}

// Up to eight places from 1 to Count, both ends included. Count 100 gives 1, 15, 29, 43, 57, 71,
// 85, 100. For small counts the integer division repeats values, which are dropped: Count 3 gives
// 1, 2, 3.
std::vector<int64_t> SpreadPlaces(int64_t Count) {
    std::vector<int64_t> At;
    if (Count <= 0) return At;
    for (int I = 0; I <= 7; ++I) {
        const int64_t K = 1 + (Count - 1) * I / 7;
        if (At.empty() || At.back() != K) At.push_back(K);
    }
    return At;
}

std::vector<int64_t> MatrixPlaces(const Conversation& C, FaultKind K) {
    std::vector<int64_t> At = SpreadPlaces(Places(C, K));
    if (K == FaultKind::HostByteLost || K == FaultKind::HostByteCorrupted) {
        const auto& Sectors = ReferenceOf(C).SectorPlaces;
        At.insert(At.end(), Sectors.begin(), Sectors.end());
        // std::unique removes only neighbouring duplicates, so the sort has to come first.
        std::sort(At.begin(), At.end());
        At.erase(std::unique(At.begin(), At.end()), At.end());
    }
    return At;
}

RunResult RunWithFault(const Conversation& C, FaultKind K, int64_t At) {
    sim::SimFaults F;
    bool HearsAll = true;
    switch (K) {
    case FaultKind::ReplyDropped:
        F.DropReplyN = At;
        break;
    case FaultKind::ReplyCorrupted:
        F.CorruptReplyN = At;
        break;
    case FaultKind::TargetSilent:
        // The setting counts the replies that still arrive, so At = 1 silences the target from its
        // first reply.
        F.SilentTargetAfter = At - 1;
        break;
    case FaultKind::HostByteLost:
        F.LoseHostByteN = At;
        // The box may have missed the order to release the target, so RunWith must not blame the
        // program for a target left in programming mode.
        HearsAll = false;
        break;
    case FaultKind::HostByteCorrupted:
        F.CorruptHostByteN = At;
        HearsAll = false;
        break;
    case FaultKind::BoxVanishes:
        F.VanishAfterBytes = At;
        HearsAll = false;
        break;
    }
    return RunWith(C, F, HearsAll);
}

// The same seed gives the same kind and place, because the generator's sequence is fixed by the
// C++ standard. The conversation needs at least one kind with places. Guarded is not asked here,
// so the caller has to check the returned Kind. Kind and Where are set before the run starts.
RunResult RunWithSeed(const Conversation& C, uint64_t Seed, FaultKind& Kind, std::string& Where) {
    // One of the kinds that apply to the conversation, at a place drawn from the seed.
    std::mt19937_64 Draw(Seed);
    std::vector<FaultKind> Kinds;
    for (int K = 0; K < FAULT_KINDS; ++K)
        if (Places(C, FaultKind(K)) > 0) Kinds.push_back(FaultKind(K));
    Kind = Kinds[Draw() % Kinds.size()];
    const int64_t At = 1 + static_cast<int64_t>(Draw() % static_cast<uint64_t>(Places(C, Kind)));
    Where = std::string(FaultKindName(Kind)) + " at " + std::to_string(At);
    return RunWithFault(C, Kind, At);
}

} // namespace vortan::faults
