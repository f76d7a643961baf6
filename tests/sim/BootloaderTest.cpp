// The box's own bootloader: restart, erase, pages, start, and the version it reports afterwards.

#include "SimHost.h"

#include <gtest/gtest.h>
#include <ostream>

namespace vortan::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// A firmware image with a descriptor block that names its version.
Bytes Firmware(uint8_t Version, std::size_t Size) {
    Bytes F(Size, 0xFF);
    for (std::size_t A = 0; A < Size; ++A)
        F[A] = static_cast<uint8_t>(A ^ 0x5C);
    const Bytes Desc{0xA5, 0x55, 0x07, Version, 25, 0xFF, 0xC8, 0xFF, 'N', 'e', 'w', 0};
    std::copy(Desc.begin(), Desc.end(), F.begin() + 0x200);
    return F;
}

// The words of one page of the firmware as the update sends them.
void SendPageWords(SimHost& H, const Bytes& F, std::size_t P, std::size_t PageBytes) {
    for (std::size_t W = 0; W < PageBytes; W += 2) {
        const uint8_t X1 = P + W < F.size() ? F[P + W] : 0xFF;
        const uint8_t X2 = P + W + 1 < F.size() ? F[P + W + 1] : 0xFF;
        H.Send(EncodeWord(X1, X2));
    }
}

// Pages of the firmware as the update sends them; returns the reply to each 248.
std::vector<int32_t> SendPages(SimHost& H, const Bytes& F, std::size_t PageBytes) {
    std::vector<int32_t> R;
    H.Send({245});
    for (std::size_t P = 0; P < F.size(); P += PageBytes) {
        SendPageWords(H, F, P, PageBytes);
        R.push_back(H.Ask({248}, 1)[0]);
        if (R.back() != 6) break;
    }
    return R;
}

TEST(SimBoxBootloader, UpdateConversationReplacesTheFirmwareAndItsVersion) {
    SimOptions O;
    O.FirmwareVersion = 24;
    SimHost H(O);
    H.Send({202});
    EXPECT_TRUE(H.Box().InBootloader());
    EXPECT_EQ(H.Ask({241}, 1), (std::vector<int32_t>{10}));
    EXPECT_EQ(H.Ask({242}, 1), (std::vector<int32_t>{8})) << "pages of 128 words";
    H.Send({245, 247});
    const int64_t Before = H.Clk.NowMs();
    EXPECT_EQ(H.Read(3000), 6);
    EXPECT_GE(H.Clk.NowMs() - Before, 500) << "the erase takes time";
    const Bytes F = Firmware(31, 1000);
    EXPECT_EQ(SendPages(H, F, 256), (std::vector<int32_t>{6, 6, 6, 6}));
    EXPECT_EQ(H.Ask({246}, 1), (std::vector<int32_t>{6}));
    EXPECT_FALSE(H.Box().InBootloader());
    EXPECT_TRUE(std::equal(F.begin(), F.end(), H.Box().Bootloader().Flash().begin()));
    EXPECT_EQ(H.Ask({193}, 1), (std::vector<int32_t>{164}));
    EXPECT_EQ(H.Ask({194}, 3), (std::vector<int32_t>{31, 3, 40}));
}

TEST(SimBoxBootloader, StartIsRefusedWhileTheApplicationIsErased) {
    SimOptions O;
    O.StartInBootloader = true;
    O.NoDelays = true;
    SimHost H(O);
    H.Send({245, 247});
    H.Read();
    EXPECT_EQ(H.Ask({246}, 1), (std::vector<int32_t>{21}));
    EXPECT_TRUE(H.Box().InBootloader());
    EXPECT_EQ(H.Ask({193}, 1), (std::vector<int32_t>{165}));
}

TEST(SimBoxBootloader, RefusesAPageThatIsEmptyOrRunsOutOfTheApplicationArea) {
    SimOptions O;
    O.StartInBootloader = true;
    O.NoDelays = true;
    SimHost H(O);
    EXPECT_EQ(H.Ask({245, 248}, 1), (std::vector<int32_t>{21})) << "empty page";
    const Bytes Big = Firmware(40, BoxBootloader::FLASH_SIZE + 256);
    const auto R = SendPages(H, Big, 256);
    EXPECT_EQ(R.size(), BoxBootloader::FLASH_SIZE / 256 + 1);
    EXPECT_EQ(R.back(), 21);
    // Bytes over three pages at once are refused too.
    H.Send({245});
    for (int W = 0; W < 200; ++W)
        H.Send(EncodeWord(1, 2));
    EXPECT_EQ(H.Ask({248}, 1), (std::vector<int32_t>{21}));
}

// Ways an update of a firmware of four pages, whose descriptor lies in the third, ends with a
// firmware that is not whole.
struct BrokenCase {
    const char* Name;
    int Programmed;      // pages 0 .. Programmed-1 are sent, each with its program command
    bool NextLoadedOnly; // the next page's words are sent without the program command
    SimFaults Faults;    // what the line does to the host's bytes
};
void PrintTo(const BrokenCase& C, std::ostream* Os) {
    *Os << C.Name;
}

SimFaults LoseHostByte(int64_t N) {
    SimFaults F;
    F.LoseHostByteN = N;
    return F;
}
SimFaults CorruptHostByte(int64_t N) {
    SimFaults F;
    F.CorruptHostByteN = N;
    return F;
}

class SimBrokenFirmware : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SimBrokenFirmware, StartsSilentAndAnswersAgainOnlyAfterAReset) {
    const BrokenCase& C = GetParam();
    SimOptions O;
    O.StartInBootloader = true;
    O.NoDelays = true;
    O.Faults = C.Faults;
    SimHost H(O);
    H.Send({245, 247});
    ASSERT_EQ(H.Read(), 6);
    const Bytes F = Firmware(31, 1000);
    H.Send({245});
    for (int P = 0; P < C.Programmed; ++P) {
        SendPageWords(H, F, static_cast<std::size_t>(P) * 256, 256);
        H.Ask({248}, 1);
    }
    if (C.NextLoadedOnly) SendPageWords(H, F, static_cast<std::size_t>(C.Programmed) * 256, 256);
    EXPECT_EQ(H.Ask({246}, 1), (std::vector<int32_t>{6})) << "the bootloader starts it";
    EXPECT_EQ(H.Box().State(), BoxState::BrokenFirmware);
    EXPECT_EQ(H.Ask({193}, 1), (std::vector<int32_t>{-1}));
    EXPECT_EQ(H.Ask({241}, 1), (std::vector<int32_t>{-1}));
    EXPECT_EQ(H.Ask({202, 193}, 1), (std::vector<int32_t>{-1})) << "nothing it hears restarts it";

    H.Box().Reset();
    EXPECT_EQ(H.Box().State(), BoxState::Bootloader);
    EXPECT_EQ(H.Ask({193}, 1), (std::vector<int32_t>{165}));
    // The whole firmware, written again, runs.
    H.Send({245, 247});
    ASSERT_EQ(H.Read(), 6);
    EXPECT_EQ(SendPages(H, F, 256), (std::vector<int32_t>{6, 6, 6, 6}));
    EXPECT_EQ(H.Ask({246, 193}, 2), (std::vector<int32_t>{6, 164}));
}

// The host's bytes: 245 247 245 (1..3), then per page 512 word bytes and 248: page 0 takes
// 4..516, page 1 517..1029.
INSTANTIATE_TEST_SUITE_P(
    Ways, SimBrokenFirmware,
    ::testing::Values(BrokenCase{"StoppedAfterTwoPages", 2, false, {}},
                      BrokenCase{"LastPageLoadedButNeverProgrammed", 3, true, {}},
                      // A coded byte of the second page: that page comes out one byte short and
                      // every later byte lands one address too low.
                      BrokenCase{"HostByteLostInTheSecondPage", 4, false, LoseHostByte(600)},
                      // The second page's program command arrives as 249: its words run into
                      // the third page's, and that page is refused.
                      BrokenCase{"ProgramCommandCorrupted", 4, false, CorruptHostByte(1029)}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST(SimBoxBootloader, PagesWrittenOverTheOldFirmwareWithoutAnEraseBreakIt) {
    SimOptions O;
    O.StartInBootloader = true;
    SimHost H(O);
    H.Send({245});
    SendPageWords(H, Firmware(31, 1000), 0, 256);
    EXPECT_EQ(H.Ask({248, 246}, 2), (std::vector<int32_t>{6, 6}));
    EXPECT_EQ(H.Box().State(), BoxState::BrokenFirmware);
}

} // namespace
} // namespace vortan::sim
