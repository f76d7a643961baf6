/*
 * Runs conversations with the simulated box under one fault at a time and judges the end state
 * against the fault-free run of the same conversation. MakeSweep describes the conversations, and
 * ReferenceOf runs one without a fault on first need, keeping its end state, duration and traffic.
 * SingleFaultsOf turns the byte counts into faults; RunSingle sets one in a fresh simulator and
 * compares the two states. The references are cached by the conversation's address without a lock,
 * so callers pass elements of SweepConversations and stay on one thread.
 */
#include "SingleFaults.h"

#include "FaultBench.h"
#include "programming/ProgRun.h"
#include "programming/TargetCommands.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"
#include "storage/SlotList.h"
#include "update/UVortan2Update.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace vortan::faults {

// The pointer leads into C.Name and lives as long as C does; for the static lists of
// SweepConversations that is the rest of the program.
const char* SweepName(const SweepConversation& C) {
    return C.Name.c_str();
}

namespace {

// Everything the simulator holds that a run may change, and what the run left outside it: the
// blocks where they are (in the simulator after a run, in the reference's copies).
struct StateView {
    // One entry per storage sector, 0 to 15; nullptr stands for an untouched one.
    std::vector<const Bytes*> Sectors;
    const Bytes* Flash = nullptr;
    uint8_t Fuses[3] = {};
    uint8_t Lock = 0;
    bool InReset = false;
    const Bytes* Firmware = nullptr;
    std::string BoxState;
    const Bytes* FixtureFlash = nullptr;
    // What the conversation's own Output function yields, such as a saved file's bytes; empty
    // where it has none.
    std::string Output;
    uint16_t BlankSectors = 0; // of the reference: a bit for each sector that holds only $FF
};

// Copies the small values but only points at the large blocks, which keeps thousands of runs
// cheap. The view must therefore be used before B is destroyed, or be re-pointed at copies as Keep
// does.
StateView ViewOf(Bench& B, const SweepConversation& C) {
    StateView W;
    // A sector nobody looked at is blank (nullptr).
    for (int S = 0; S < 16; ++S)
        W.Sectors.push_back(B.Box().Storage().Touched(S) ? &B.Box().Storage().Sector(S) : nullptr);
    sim::AvrTarget& T = B.Target();
    W.Flash = &T.Flash();
    W.Fuses[0] = T.FuseLow();
    W.Fuses[1] = T.FuseHigh();
    W.Fuses[2] = T.FuseExt();
    W.Lock = T.LockBits();
    W.InReset = T.InProgMode();
    W.Firmware = &B.Box().Bootloader().Flash();
    W.BoxState = sim::BoxStateName(B.Box().State());
    W.FixtureFlash = &B.Box().Fixture().Flash();
    if (C.Output) W.Output = C.Output(B);
    return W;
}

// The fault-free run's state, kept after its simulator is gone.
struct KeptState {
    // The order is fixed: 0 to 15 the sectors, 16 the target flash, 17 the box firmware, 18 the
    // fixture flash. Keep sets its pointers by these numbers.
    std::vector<Bytes> Blocks; // the sectors, the flash, the firmware, the fixture's flash
    StateView View;

    // Takes the view while the simulator lives, copies the blocks it points at, then turns the
    // pointers to the copies. Meant for an empty KeptState, since the blocks are appended and
    // addressed from index 0.
    void Keep(Bench& B, const SweepConversation& C) {
        View = ViewOf(B, C);
        for (int S = 0; S < 16; ++S)
            Blocks.push_back(B.Box().Storage().Sector(S));
        for (const Bytes* S : {View.Flash, View.Firmware, View.FixtureFlash})
            Blocks.push_back(*S);
        // This waits until the last push_back: a growing vector moves its elements, and pointers
        // taken earlier would dangle. Untouched sectors get a block too, so the reference has no
        // nullptr left.
        for (std::size_t I = 0; I < View.Sectors.size(); ++I)
            View.Sectors[I] = &Blocks[I];
        // Sector S sets bit S, so blank sectors 0 and 2 alone give 0x0005. Differences needs this
        // to compare a sector the other run did not touch, for which it has no bytes.
        for (int S = 0; S < 16; ++S)
            if (std::all_of(Blocks[static_cast<std::size_t>(S)].begin(),
                            Blocks[static_cast<std::size_t>(S)].end(), [](uint8_t X) { return X == 0xFF; }))
                View.BlankSectors |= static_cast<uint16_t>(1u << S);
        View.Flash = &Blocks[16];
        View.Firmware = &Blocks[17];
        View.FixtureFlash = &Blocks[18];
    }
};

// Upper case, padded with zeros to Digits: 0x2B with 4 digits gives "002B". A value that needs
// more digits is not cut, and T holds the 16 digits of the largest one.
std::string Hex(int64_t V, int Digits) {
    char T[24];
    std::snprintf(T, sizeof T, "%0*llX", Digits, static_cast<long long>(V));
    return T;
}

// Where two byte blocks first differ, as "name at address: got, want".
void FirstDifference(std::string& Out, const std::string& Name, const Bytes& Got, const Bytes& Want) {
    // Equal blocks add nothing, so an Out that stays empty means "no difference" to the callers.
    if (Got == Want) return;
    const std::size_t N = std::min(Got.size(), Want.size());
    std::size_t I = 0;
    while (I < N && Got[I] == Want[I])
        ++I;
    // Counts the unequal pairs over the common length. For 01 02 03 against 01 FF 04 this is 2,
    // the loop above stops at 1, and the text reads "differs in 2 bytes from 0001 (02, fault-free
    // FF)".
    const auto Count = std::inner_product(Got.begin(), Got.begin() + static_cast<std::ptrdiff_t>(N),
                                          Want.begin(), std::size_t{0}, std::plus<>(), std::not_equal_to<>());
    Out += (Out.empty() ? "" : "; ") + Name + " differs in " + std::to_string(Count) + " bytes from " +
           Hex(I, 4);
    if (I < N) Out += " (" + Hex(Got[I], 2) + ", fault-free " + Hex(Want[I], 2) + ")";
    if (Got.size() != Want.size()) Out += " and in its length";
}

// What differs between a run's state and the fault-free one's, leaving out fuses and lock, and
// the part Skip that no command reads back.
std::string Differences(const StateView& Got, const StateView& Want,
                        SweepConversation::Unreadable Skip = SweepConversation::Unreadable::Nothing) {
    using U = SweepConversation::Unreadable;
    // Collects all differences, separated by "; ", and stays empty if there are none. RunSingle
    // decides by that emptiness.
    std::string D;
    // A sector this run did not touch counts as blank, so it differs only if the reference's
    // sector holds something other than $FF. A touched sector is compared byte by byte, even if it
    // is blank.
    for (std::size_t S = 0; S < Got.Sectors.size(); ++S)
        if (Got.Sectors[S] != nullptr)
            FirstDifference(D, "storage sector " + std::to_string(S), *Got.Sectors[S], *Want.Sectors[S]);
        else if ((Want.BlankSectors & (1u << S)) == 0)
            D += (D.empty() ? "" : "; ") + ("storage sector " + std::to_string(S) + " blank");
    FirstDifference(D, "target flash", *Got.Flash, *Want.Flash);
    // A part locked against reading shows its flash as 00: that much of the lock byte shows.
    const bool Locked = (Got.Lock & 0x03) == 0;
    // Locked means that both low bits are 0: FC counts as locked, FE and FF do not. Other
    // differences in the lock byte are left to FuseAndLockDifferences.
    if (Locked != ((Want.Lock & 0x03) == 0))
        D += (D.empty() ? "" : "; ") + std::string("target ") + (Locked ? "locked" : "not locked");
    if (Got.InReset != Want.InReset)
        D += (D.empty() ? "" : "; ") + std::string("target ") + (Got.InReset ? "held in reset" : "let go");
    if (Skip != U::Firmware) FirstDifference(D, "box firmware", *Got.Firmware, *Want.Firmware);
    // A box that is gone after the run's last word holds what it held then.
    if (Got.BoxState != Want.BoxState && Got.BoxState != "vanished")
        D += (D.empty() ? "" : "; ") + ("box " + Got.BoxState);
    if (Skip != U::FixtureFlash) FirstDifference(D, "fixture flash", *Got.FixtureFlash, *Want.FixtureFlash);
    if (Got.Output != Want.Output) D += (D.empty() ? "" : "; ") + std::string("output differs");
    return D;
}

// Kept apart from Differences because a deviation here leads to another verdict: the box reads
// none of these bytes back, so the program could not have noticed.
std::string FuseAndLockDifferences(const StateView& Got, const StateView& Want) {
    static const char* const NAMES[] = {"low fuse", "high fuse", "extended fuse"};
    std::string D;
    for (int I = 0; I < 3; ++I)
        if (Got.Fuses[I] != Want.Fuses[I])
            D += (D.empty() ? "" : "; ") + std::string(NAMES[I]) + " " + Hex(Got.Fuses[I], 2) + ", asked " +
                 Hex(Want.Fuses[I], 2);
    if (Got.Lock != Want.Lock)
        D += (D.empty() ? "" : "; ") + std::string("lock byte ") + Hex(Got.Lock, 2) + ", asked " +
             Hex(Want.Lock, 2);
    return D;
}

// What RunSingle and the list of faults need from the fault-free run. Done is false for a
// conversation that has to fail, DurationMs gives the bound for a hang, and the byte counts give
// the range of places for a fault.
struct SweepReference {
    bool Done = false;
    KeptState State;
    int64_t DurationMs = 0;
    int64_t HostBytes = 0;
    int64_t ReplyBytes = 0;
    Bytes Heard;
};

// Each run starts on a program folder as a fresh one is, but for the fixture's file: a history
// that grows over thousands of runs would cost more than the runs.
void EmptyFolder() {
    // With the error code a folder that does not exist gives an empty loop instead of an
    // exception. The fixture's file is spared because its conversation writes it only if it is
    // missing.
    std::error_code Ec;
    for (const auto& E : std::filesystem::directory_iterator(Folder(), Ec))
        if (E.path().filename() != FixtureFile) std::filesystem::remove_all(E.path(), Ec);
}

// Runs the conversation on the first call and answers from the cache afterwards. That first call
// empties the program folder, so it must not come while another run is using it; RunSingle
// therefore asks for the reference before it prepares its own run.
const SweepReference& ReferenceOf(const SweepConversation& C) {
    static std::map<const SweepConversation*, SweepReference> Known;
    auto It = Known.find(&C);
    if (It != Known.end()) return It->second;
    EmptyFolder();
    // The bound is a trillion milliseconds, about 31 years on the fake clock, so in practice the
    // reference run is not cut off.
    Bench B(C.Options, 1'000'000'000'000);
    if (C.Prepare) C.Prepare(B);
    SweepReference R;
    R.Done = C.Run(B).Success;
    // The state has to be copied here because B and its simulator end with this function.
    R.State.Keep(B, C);
    R.DurationMs = B.Clk.NowMs();
    R.HostBytes = B.Box().Faults().HostBytes();
    R.ReplyBytes = B.Box().Faults().ReplyBytes();
    R.Heard = B.Box().Received();
    // The reference has to be moved, not copied: a moved vector keeps its elements where they are,
    // so the pointers of View into Blocks stay valid. In a copy they would still point at the old
    // blocks.
    return Known.emplace(&C, std::move(R)).first->second;
}

// Fault-free the program writes this image; the fuses are the settings'.
void ProgramImage(Bench& B, int32_t Part, int32_t Count) {
    B.S.ProzTyp = Part;
    B.S.FuseLow = 0xE1;
    B.S.FuseHigh = 0xD9;
    B.S.FuseExt = 0xFD;
    Pattern(B.Mem, Count);
}

SweepConversation ProgramCase(const std::string& Name, int32_t Part, int32_t Count,
                              const ProgChoices& Choices) {
    // Part, Count and Choices are captured by value because these functions run long after
    // MakeSweep's local variants are gone. The final nullptr means there is no output to compare
    // besides the simulator's state.
    return {Name, Opt(Part), [Part, Count](Bench& B) { ProgramImage(B, Part, Count); },
            [Choices](Bench& B) {
                return WithTarget(B, [&B, &Choices] {
                    AvrJob J = B.Job();
                    const bool Ok = RunProgAvr(J, Choices, B.View).Done();
                    return Ran{Ok, B.Out.Last};
                });
            },
            nullptr};
}

// A tiny13 that holds the first Count bytes of the pattern, blank behind them.
void TargetHolds(Bench& B, int32_t Count) {
    // The image and the target end up with the same bytes, so a verify agrees. Conversations that
    // need something else change one of the two afterwards.
    B.S.ProzTyp = ATINY13;
    Pattern(B.Mem, Count);
    for (int32_t A = 0; A < Count; ++A)
        B.Target().Flash()[static_cast<std::size_t>(A)] = static_cast<uint8_t>(B.Mem.ByteAt(A));
}

// A file that cannot be opened gives an empty string, so a run that saved nothing differs from a
// reference with content.
std::string FileText(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Long changes the sizes and not the list of conversations. As each byte sent brings nine faults
// and each reply byte ten, and each fault is a whole run, the work grows with the square of the
// size.
std::vector<SweepConversation> MakeSweep(bool Long) {
    // 301 bytes are two full pages and 45 bytes of a third; 4000 are 31 full pages and 32 bytes of
    // another.
    const int32_t PageBytes = Long ? 4000 : 301; // three pages of 128 bytes, the last one part-filled
    const int32_t ByteBytes = Long ? 1000 : 40;
    const int32_t Shown = Long ? 1024 : 200;
    std::vector<SweepConversation> All;
    const ProgChoices Base{
        .ReloadFile = false, .Erase = true, .Verify = false, .SetLock = true, .Reset = true, .Fuses = true};
    struct Variant {
        const char* Name;
        ProgChoices C;
    };
    // Each variant copies Base and changes just what its name says, so two conversations can be
    // compared by their names. The suffix becomes part of the name by which SweepConversationNamed
    // finds them.
    const Variant Variants[] = {
        {"", Base},
        {", verify",
         [&] {
             ProgChoices C = Base;
             C.Verify = true;
             return C;
         }()},
        {", no lock",
         [&] {
             ProgChoices C = Base;
             C.SetLock = false;
             return C;
         }()},
        {", no fuses",
         [&] {
             ProgChoices C = Base;
             C.Fuses = false;
             return C;
         }()},
        {", no erase",
         [&] {
             ProgChoices C = Base;
             C.Erase = false;
             return C;
         }()},
        {", verify, no lock",
         [&] {
             ProgChoices C = Base;
             C.Verify = true;
             C.SetLock = false;
             return C;
         }()},
    };
    for (const Variant& V : Variants)
        All.push_back(ProgramCase(std::string("program page part") + V.Name, ATMEGA16, PageBytes, V.C));
    // The classic part takes no fuses.
    for (const Variant& V : Variants)
        if (V.C.Fuses)
            All.push_back(ProgramCase(std::string("program byte part") + V.Name, AT90S8515, ByteBytes, V.C));
    // Shared by the two verifies, which differ in what the target holds and not in what the
    // program does.
    const auto VerifyRun = [](Bench& B) {
        return WithTarget(B, [&B] {
            AvrJob J = B.Job();
            return Ran{VerifyAvr(J, B.View).Done(), B.Out.Last};
        });
    };
    All.push_back(
        {"verify (same)", Opt(ATINY13), [Shown](Bench& B) { TargetHolds(B, Shown); }, VerifyRun, nullptr});
    All.push_back({"verify (last byte differs)", Opt(ATINY13),
                   [Shown](Bench& B) {
                       TargetHolds(B, Shown);
                       // XOR with a mask other than zero is sure to change the byte. It is the
                       // last one compared, index 199 in the short form, so the verify has to get
                       // through all the others first. The reference run fails here, and RunSingle
                       // takes any success as false.
                       B.Target().Flash()[static_cast<std::size_t>(Shown - 1)] ^= 0x5A;
                   },
                   VerifyRun, nullptr});
    All.push_back({"read", Opt(ATINY13),
                   [](Bench& B) {
                       // The image is cleared and the old file removed after the target is filled,
                       // so what the run saves has to come from the target and not from the
                       // preparation.
                       TargetHolds(B, 1024);
                       B.Mem.ClearMem();
                       std::filesystem::remove(Folder() + "/read.bin");
                   },
                   [](Bench& B) {
                       return WithTarget(B, [&B] {
                           AvrJob J = B.Job();
                           // A read that fails returns before the file is written; for SaveFile an
                           // empty message means success.
                           if (const RunEnd E = ReadAvr(J, B.View); !E.Done()) return Ran{false, E.Message};
                           const std::string Msg = SaveFile(B.Mem, Folder() + "/read.bin", BinFile, DEUTSCH);
                           return Ran{Msg.empty(), Msg};
                       });
                   },
                   [](Bench&) { return FileText(Folder() + "/read.bin"); }});
    All.push_back({"erase", Opt(ATINY13), [Shown](Bench& B) { TargetHolds(B, Shown); },
                   [](Bench& B) {
                       return WithTarget(B, [&B] {
                           const TargetCmdResult R = EraseTarget(B.P, B.S);
                           return Ran{R.End == TargetCmdEnd::Done, R.Error};
                       });
                   },
                   nullptr});
    All.push_back({"lock", Opt(ATINY13), [Shown](Bench& B) { TargetHolds(B, Shown); },
                   [](Bench& B) {
                       return WithTarget(B, [&B] {
                           const TargetCmdResult R = LockTarget(B.P, B.S, MENU_LOCK_BITS);
                           return Ran{R.End == TargetCmdEnd::Done, R.Error};
                       });
                   },
                   nullptr});
    // The call below names slot 3. Sector 1 is filled as well, and since all sectors are compared,
    // a fault that sends a write or an erase there shows up.
    All.push_back({"store", Opt(ATMEGA16),
                   [Long](Bench& B) {
                       // The stored slot is made first: making it takes the image.
                       for (int S : {1, 3})
                           B.Box().Storage().Sector(S) = StoredSlot();
                       // The image is made after StoredSlot, which would otherwise overwrite it.
                       // The 200 bytes of $FF hold at least five whole blocks of 32, wherever the
                       // blocks begin.
                       Pattern(B.Mem, Long ? 20000 : 1000);
                       // Blank blocks go out as skips.
                       for (int32_t A = 200; A < 400; ++A)
                           B.Mem.WriteByte(A, 0xFF);
                   },
                   [](Bench& B) {
                       return WithBox(B, [&B] {
                           int32_t PB = 1;
                           std::string Failure;
                           const bool Ok = StoreSlot(*B.Held, B.Mem, B.S, 3, B.View, PB, Failure);
                           return Ran{Ok, Ok ? B.Out.Last : Failure};
                       });
                   },
                   nullptr});
    // Both conditions are needed: the loop must not have stopped at a slot, and no error may have
    // been shown.
    All.push_back({"erase-slots", Opt(ATMEGA16), SlotsFilled,
                   [](Bench& B) {
                       return WithBox(B, [&B] {
                           const int32_t Stopped = EraseAllSlots(*B.Held, B.View, DEUTSCH);
                           return Ran{Stopped == 0 && B.Out.Error.empty(), B.Out.Last};
                       });
                   },
                   nullptr});
    All.push_back({"slots", Opt(ATMEGA16), SlotsFilled,
                   [](Bench& B) {
                       return WithBox(B, [&B] { return Ran{LoadSlotCaptions(*B.Held, B.S), ""}; });
                   },
                   [](Bench& B) {
                       // The captions and version numbers are joined into one text, because this
                       // conversation's result lies in the program's settings and not in the
                       // simulator. A changed byte in a caption shows up as "output differs".
                       std::string S;
                       for (const TFileNameRec& R : B.S.FlNmRecAry)
                           S += R.FN + "/" + std::to_string(R.VNr) + ";";
                       return S;
                   }});
    All.push_back({"dump", Opt(ATINY13), [](Bench& B) { TargetHolds(B, 1024); },
                   [](Bench& B) {
                       return WithTarget(B, [&B] {
                           // Programming mode has to be entered by hand here, as ShowRom is called
                           // directly and not through one of the program's target commands.
                           B.P.InitProgMode();
                           return DumpRan(B, ShowRom(*B.Held, 0, GetProzSizeInByte(B.S.ProzTyp)));
                       });
                   },
                   [](Bench& B) { return B.Out.Last; }});
    // The simulated fixture gets the same processor as the image and the settings below.
    sim::SimOptions Fixture = Opt(ATMEGA16);
    Fixture.FixtureCpu = ATMEGA32;
    All.push_back({"fixture-update", Fixture,
                   [Long](Bench& B) {
                       const std::string Path = Folder() + "/" + FixtureFile;
                       // Written once and then used by the later runs, since EmptyFolder spares
                       // this file.
                       if (!std::filesystem::exists(Path))
                           test::WriteImage(Path, test::FixtureImage(Long ? 3000 : 300, 7, 2, ATMEGA32));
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
                   nullptr, SweepConversation::Unreadable::FixtureFlash});
    // The values of Desc overwrite the pattern from 0x200 to 0x211, which lies inside even the
    // short image of 1000 bytes. GetDataInfo comes last so that it sees the finished image.
    All.push_back({"box-update", Opt(ATMEGA16),
                   [Long](Bench& B) {
                       Pattern(B.Mem, Long ? 8000 : 1000);
                       const int32_t Desc[] = {0,    0,    3,  10, 16,   4,    0,    0,   0xA5,
                                               0x55, 0x07, 31, 25, 0xFF, 0xC8, 0xFF, 'N', 0};
                       for (int32_t I = 0; I < int32_t(std::size(Desc)); ++I)
                           B.Mem.WriteByte(0x200 + I, Desc[I]);
                       GetDataInfo(B.Mem);
                   },
                   [](Bench& B) {
                       return Framed(
                           B, TargetAfterRun::Keep,
                           [&B] {
                               UpdateScreen V(B.View);
                               const BoxUpdateResult U = RunBoxUpdate(*B.Held, B.Mem, B.S, V);
                               // Success takes all three: the bootloader answered, the update's
                               // code is OK and the application has started. An update that ends
                               // in the bootloader is a failure even if its data went through.
                               const bool Ok = U.BootloaderOnline && U.Code == UPDATE_OK &&
                                               U.End == UpdateEnd::AppStarted;
                               return Ran{Ok, B.Out.Last};
                           },
                           LinkSession::Identify::No);
                   },
                   nullptr, SweepConversation::Unreadable::Firmware});
    return All;
}

} // namespace

// The first call builds both lists, whichever is asked for, and they are not changed afterwards.
// The elements thus keep their addresses, which serve as keys of the reference cache and as
// pointers in the callers' tasks.
const std::vector<SweepConversation>& SweepConversations(bool Long) {
    static const std::vector<SweepConversation> Small = MakeSweep(false);
    static const std::vector<SweepConversation> Big = MakeSweep(true);
    return Long ? Big : Small;
}

// For a host byte the text adds the value the fault-free run sent at that place, before the
// change, as in "host byte 5 ($D1) lost". Places count from 1, hence the F.At - 1; a place outside
// the recorded bytes is named without a value.
std::string FaultText(const SweepConversation& C, const FaultAt& F) {
    std::string At = std::to_string(F.At);
    const Bytes& Heard = ReferenceOf(C).Heard;
    const bool Host = F.Kind == SingleFault::HostLost || F.Kind == SingleFault::HostFlipped;
    if (Host && F.At >= 1 && F.At <= static_cast<int64_t>(Heard.size()))
        At += " ($" + Hex(Heard[static_cast<std::size_t>(F.At - 1)], 2) + ")";
    switch (F.Kind) {
    case SingleFault::HostLost:
        return "host byte " + At + " lost";
    case SingleFault::HostFlipped:
        return "host byte " + At + " bit " + std::to_string(F.Bit) + " flipped";
    case SingleFault::ReplyLost:
        return "reply byte " + At + " lost";
    case SingleFault::ReplyFlipped:
        return "reply byte " + At + " bit " + std::to_string(F.Bit) + " flipped";
    case SingleFault::VanishAfterReply:
        return "box gone after reply byte " + At;
    }
    return "?";
}

// Nine faults per host byte (lost, or one of eight bits flipped) and ten per reply byte, which
// adds the box vanishing after it. With 100 host and 20 reply bytes that makes 900 + 200 = 1100
// runs. The order is the same on each call, which the split into shards relies on.
std::vector<FaultAt> SingleFaultsOf(const SweepConversation& C) {
    const SweepReference& R = ReferenceOf(C);
    std::vector<FaultAt> All;
    for (int64_t I = 1; I <= R.HostBytes; ++I) {
        All.push_back({SingleFault::HostLost, I});
        for (uint8_t Bit = 0; Bit < 8; ++Bit)
            All.push_back({SingleFault::HostFlipped, I, Bit});
    }
    for (int64_t I = 1; I <= R.ReplyBytes; ++I) {
        All.push_back({SingleFault::ReplyLost, I});
        for (uint8_t Bit = 0; Bit < 8; ++Bit)
            All.push_back({SingleFault::ReplyFlipped, I, Bit});
        All.push_back({SingleFault::VanishAfterReply, I});
    }
    return All;
}

// Sets the fault in a copy of the options, runs the conversation in a new Bench and judges it. The
// reference comes first, because making it empties the folder and uses a Bench of its own.
SweepResult RunSingle(const SweepConversation& C, const FaultAt& F) {
    const SweepReference& Ref = ReferenceOf(C);
    sim::SimOptions O = C.Options;
    // Bit 0 to 7 becomes a mask with a single bit: bit 5 gives 0x20, which turns $A0 into $80.
    const auto Mask = static_cast<uint8_t>(1u << F.Bit);
    switch (F.Kind) {
    case SingleFault::HostLost:
        O.Faults.LoseHostByteN = F.At;
        break;
    case SingleFault::HostFlipped:
        O.Faults.CorruptHostByteN = F.At;
        O.Faults.CorruptHostMask = Mask;
        break;
    case SingleFault::ReplyLost:
        O.Faults.DropReplyN = F.At;
        break;
    case SingleFault::ReplyFlipped:
        O.Faults.CorruptReplyN = F.At;
        O.Faults.CorruptReplyMask = Mask;
        break;
    case SingleFault::VanishAfterReply:
        O.Faults.VanishAfterReplies = F.At;
        break;
    }
    // Four times the fault-free duration, plus two minutes so that short conversations have room
    // for waits and retries. A run of 5000 ms may take 140000 ms of the fake clock.
    const int64_t Bound = 4 * Ref.DurationMs + 120'000;
    EmptyFolder();
    Bench B(O, Bound);
    if (C.Prepare) C.Prepare(B);
    Ran R;
    try {
        // The exception is how a run past its bound ends; it is caught here, so the sweep goes on
        // with the next fault.
        R = C.Run(B);
    } catch (const RanTooLong&) {
        return {Verdict::Hang, "ran past " + std::to_string(Bound) + " ms", false, {}};
    }
    const auto Judged = [&R](Verdict What, std::string Detail) {
        return SweepResult{What, std::move(Detail), R.Success, R.Message};
    };
    // The order of the checks matters. An open link counts against the run even if it reported a
    // failure; after that a reported failure is enough, whatever state it left behind. States are
    // compared only for a reported success.
    if (B.Com.CpOpen) return Judged(Verdict::FalseDone, "the link was left open");
    if (!R.Success) return Judged(Verdict::Held, {});
    if (!Ref.Done) return Judged(Verdict::FalseDone, "success where the fault-free run fails");
    const StateView Got = ViewOf(B, C);
    const StateView& Want = Ref.State.View;
    // The first comparison leaves out the part that no command reads back, so a difference is a
    // false success. The second takes it in and can then find nothing but that part. Fuses and
    // lock come last, since they too are beyond what the box can show.
    if (std::string D = Differences(Got, Want, C.Beyond); !D.empty()) return Judged(Verdict::FalseDone, D);
    if (std::string D = Differences(Got, Want); !D.empty()) return Judged(Verdict::Unreadable, D);
    if (std::string D = FuseAndLockDifferences(Got, Want); !D.empty()) return Judged(Verdict::Unreadable, D);
    return Judged(Verdict::Held, {});
}

// Finds the N-th Byte that follows Before, in what the box heard without a fault. In D1 F1 A0 D1,
// A0 after F1 with N = 1 is place 3, and the last D1 (N = -1) is place 4. The result is 0 if there
// are fewer than N.
int64_t HostPlace(const SweepConversation& C, int32_t Before, uint8_t Byte, int N) {
    const Bytes& Heard = ReferenceOf(C).Heard;
    int64_t Last = 0;
    for (std::size_t I = 0; I < Heard.size(); ++I)
        if (Heard[I] == Byte && (Before < 0 || (I > 0 && Heard[I - 1] == Before))) {
            Last = static_cast<int64_t>(I) + 1;
            // A negative N moves away from 0 and so never stops the loop, which leaves the last
            // match in Last.
            if (--N == 0) return Last;
        }
    return N < 0 ? Last : 0;
}

// Searches the short list, so a name found here stands for the small sizes. An unknown name gives
// nullptr.
const SweepConversation* SweepConversationNamed(const std::string& Name) {
    for (const SweepConversation& C : SweepConversations(false))
        if (C.Name == Name) return &C;
    return nullptr;
}

// Runs the reference if it has not been run yet. False is the expected answer for the verify whose
// target differs.
bool SweepReferenceDone(const SweepConversation& C) {
    return ReferenceOf(C).Done;
}

} // namespace vortan::faults
