// Single faults that once decided an outcome: each of them, placed on the byte it changes, must
// end in a failure or in the state of the fault-free run. The whole sweep (scripts/faults
// --single) runs every such place; these are the ones that ended in a false "done".
#include "SingleFaults.h"

#include <gtest/gtest.h>

namespace vortan::faults {
namespace {

struct DecidingFault {
    const char* Name;
    const char* Conversation;
    SingleFault Kind;
    // The host byte: the N-th (-1: the last) Byte after Before (-1: after any); for a reply its place.
    int32_t Before;
    uint8_t Byte;
    int N;
    uint8_t Bit;
    // The failure the run must show ("" any failure); nullptr: any end but a false success.
    const char* Shown;
};

class DecidingFaults : public ::testing::TestWithParam<DecidingFault> {};

TEST_P(DecidingFaults, EndInAFailureOrInTheFaultFreeState) {
    const DecidingFault& F = GetParam();
    const SweepConversation* C = SweepConversationNamed(F.Conversation);
    ASSERT_NE(C, nullptr);
    ASSERT_TRUE(SweepReferenceDone(*C));
    FaultAt At{F.Kind, F.Before, F.Bit};
    if (F.Kind == SingleFault::HostLost || F.Kind == SingleFault::HostFlipped)
        At.At = HostPlace(*C, F.Before, F.Byte, F.N);
    ASSERT_GT(At.At, 0) << "the fault-free run sends no such byte";
    const SweepResult R = RunSingle(*C, At);
    EXPECT_EQ(R.What, Verdict::Held) << FaultText(*C, At) << ": " << R.Detail;
    if (F.Shown != nullptr) {
        EXPECT_FALSE(R.Success);
        if (*F.Shown != 0) {
            EXPECT_EQ(R.Shown, F.Shown);
        }
    }
}

constexpr auto LOST = SingleFault::HostLost;
constexpr auto FLIPPED = SingleFault::HostFlipped;

INSTANTIATE_TEST_SUITE_P(
    Faults, DecidingFaults,
    ::testing::Values(
        // A skip of an all-$FF block changed into the page rest: both confirmed, the rest of the
        // slot lands 32 bytes early with the same sum.
        DecidingFault{"SkipTurnedPageRest", "store", FLIPPED, -1, 0xDD, 1, 0, nullptr},
        // The low fuse instruction $AC $A0 changed into the chip erase $AC $80 after the last page.
        DecidingFault{"FuseWriteTurnedChipErase", "program page part", FLIPPED, 0xF1, 0xA0, 1, 5, nullptr},
        DecidingFault{"FuseWriteTurnedChipEraseWithoutLock", "program page part, no lock", FLIPPED, 0xF1,
                      0xA0, 1, 5, nullptr},
        // The lock instruction $AC $E0 changed into a low fuse write: the part stays readable.
        DecidingFault{"LockTurnedFuseWrite", "program page part", FLIPPED, 0xF1, 0xE0, 1, 6, nullptr},
        DecidingFault{"LockDataChanged", "program page part", FLIPPED, 0xF6, 0xFC, -1, 0, nullptr},
        DecidingFault{"MenuLockTurnedFuseWrite", "lock", FLIPPED, 0xF1, 0xE0, 1, 6, nullptr},
        // The read that proves the lock changed into a chip erase, which answers 6.
        DecidingFault{"LockProbeTurnedChipErase", "lock", FLIPPED, -1, 0xD3, 1, 0, nullptr},
        DecidingFault{"RunLockProbeTurnedChipErase", "program page part, verify", FLIPPED, -1, 0xD3, -1, 0,
                      nullptr},
        // The reset release lost, or changed into programming mode or a sector erase.
        DecidingFault{"ReleaseLost", "program page part", LOST, -1, 0xD1, -1, 0, nullptr},
        DecidingFault{"ReleaseTurnedProgMode", "program byte part", FLIPPED, -1, 0xD1, -1, 0, nullptr},
        DecidingFault{"ReleaseTurnedSectorErase", "program page part, no lock", FLIPPED, -1, 0xD1, -1, 2,
                      nullptr},
        DecidingFault{"VerifysReleaseLost", "verify (same)", LOST, -1, 0xD1, -1, 0, nullptr},
        // A byte write changed into the execute command, which answers like it: later bytes move.
        DecidingFault{"ByteWriteTurnedExecute", "program byte part", FLIPPED, 0xFF, 0xF2, 1, 2, nullptr},
        // A page load lost in a run without erase: its data bytes become commands.
        DecidingFault{"PageLoadTurnedInstructionByte", "program page part, no erase", FLIPPED, -1, 0xF5, 28,
                      0, nullptr},
        // The version request after an update changed into the restart into the bootloader.
        DecidingFault{"UpdateVersionRequestTurnedRestart", "box-update", FLIPPED, -1, 0xC2, -1, 3, ""},
        // A version request changed into a chip erase: no box is ready that answers so.
        DecidingFault{"VersionRequestTurnedChipErase", "dump", FLIPPED, -1, 0xC2, 2, 4, nullptr},
        // A byte read changed into a chip erase: the second pass reads blank, and says so.
        DecidingFault{"ReadTurnedChipErase", "read", FLIPPED, -1, 0xD3, 300, 0,
                      "AVR-Prozessor wurde beim Einlesen gelöscht --> Einlesen abgebrochen !!!"},
        // A read byte, or a dumped one, changed on its way back; a caption byte of the slot list.
        DecidingFault{"ReadByteChanged", "read", SingleFault::ReplyFlipped, 700, 0, 0, 3,
                      "Zweites Einlesen weicht ab bei Adresse 02B2h --> Einlesen abgebrochen !!!"},
        DecidingFault{"DumpedByteChanged", "dump", SingleFault::ReplyFlipped, 100, 0, 0, 3, nullptr},
        DecidingFault{"CaptionByteChanged", "slots", SingleFault::ReplyFlipped, 30, 0, 0, 0, nullptr},
        // The release in the address of a read: the target answers blank, both passes alike.
        DecidingFault{"ReadsAddressTurnedRelease", "read", FLIPPED, -1, 0xF1, 1, 5, nullptr}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace vortan::faults
