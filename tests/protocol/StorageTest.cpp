// Storage block writes with their retry path, and the slot list.
#include "support/BoxLink.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

const std::vector<uint8_t> Resync = {170, 85, 90, 165, 192, 192, 192};

// A block whose bytes add up to 0x1234.
TDatAry BlockSum1234() {
    TDatAry DA{};
    int32_t Left = 0x1234;
    for (auto& B : DA) {
        B = std::min(Left, 254);
        Left -= B;
    }
    return DA;
}

// The box echoes the given sums to successive block writes and acks the page program.
void EchoSums(test::BoxLink& L, std::vector<uint8_t> Echoes) {
    L.Box.OnByte = [Echoes, N = std::size_t{0}](uint8_t B) mutable -> std::vector<uint8_t> {
        if (B == 0xE7) return {Echoes[std::min(N++, Echoes.size() - 1)]};
        if (B == 0xDA) return {6};
        return {};
    };
}

TEST(BlockWrite, CorrectEchoProgramsThePage) {
    test::BoxLink L;
    const TDatAry DA = BlockSum1234();
    EchoSums(L, {0x34});
    EXPECT_TRUE(L.P.WriteVortanByteInFlash(DA));
    ASSERT_EQ(L.Box.Writes.size(), 2u);
    EXPECT_EQ(L.Box.Writes[0].size(), 33u) << "command and block in one write";
    EXPECT_EQ(L.Box.Writes[0][0], 0xE7);
    EXPECT_EQ(L.Box.Writes[1], (std::vector<uint8_t>{0xDA}));
    EXPECT_TRUE(L.Log.empty());
}

TEST(BlockWrite, WrongEchoResynchronisesAndRetriesUntilItMatches) {
    test::BoxLink L;
    EchoSums(L, {0x33, 0x33, 0x34});
    EXPECT_TRUE(L.P.WriteVortanByteInFlash(BlockSum1234()));

    std::vector<uint8_t> Expected;
    for (int I = 0; I < 2; ++I) {
        Expected.insert(Expected.end(), L.Box.Writes[0].begin(), L.Box.Writes[0].end());
        Expected.insert(Expected.end(), Resync.begin(), Resync.end());
    }
    Expected.insert(Expected.end(), L.Box.Writes[0].begin(), L.Box.Writes[0].end());
    Expected.push_back(0xDA);
    EXPECT_EQ(L.Box.Sent, Expected);
    const std::vector<test::LoggedLine> Pair = {{"Prüfsumme Ist  : ", 0x33}, {"Prüfsumme Soll : ", 0x34}};
    std::vector<test::LoggedLine> Twice = Pair;
    Twice.insert(Twice.end(), Pair.begin(), Pair.end());
    EXPECT_EQ(L.Log, Twice);
}

TEST(BlockWrite, FiveFailuresGiveUpWithoutProgramming) {
    test::BoxLink L;
    EchoSums(L, {0x33});
    EXPECT_FALSE(L.P.WriteVortanByteInFlash(BlockSum1234()));
    long Blocks = 0;
    for (const auto& W : L.Box.Writes)
        Blocks += W.size() == 33;
    EXPECT_EQ(Blocks, 5);
    EXPECT_EQ(std::count(L.Box.Sent.begin(), L.Box.Sent.end(), 0xDA), 0);
    EXPECT_EQ(L.Log.size(), 10u);
}

TEST(BlockWrite, SilentBoxCountsAsWrongSumAndEveryWaitIsBounded) {
    test::BoxLink L;
    EXPECT_FALSE(L.P.WriteVortanByteInFlash(BlockSum1234()));
    EXPECT_EQ(L.Clk.NowMs(), 5 * 500);
    EXPECT_EQ(L.Log[0], (test::LoggedLine{"Prüfsumme Ist  : ", -1}));
}

TEST(BlockWrite, TraceSwitchLogsTheLastEcho) {
    test::BoxLink L;
    L.Com.DbgOn = true;
    EchoSums(L, {0x34});
    L.P.WriteVortanByteInFlash(BlockSum1234());
    EXPECT_EQ(L.Log.back(), (test::LoggedLine{"Prüfsumme : ", 0x34}));
}

struct EntryCase {
    const char* Name;
    uint8_t Version;
    std::string Bytes; // the 20 name bytes
    std::string Expected;
};

TEST(FileList, NamesAreCutAfterTheirLastVisibleCharacter) {
    const EntryCase Cases[] = {
        {"EmptySlot", 0, "Firmware            ", ""},
        {"TrailingBlanks", 3, "Test" + std::string(16, ' '), "Test"},
        {"OnlyBlanksKeepOne", 3, std::string(20, ' '), " "},
        {"ControlBytesCut", 1, std::string("AB C") + std::string(16, '\0'), "AB C"},
        {"FullLength", 200, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
    };
    for (const auto& C : Cases) {
        test::BoxLink L;
        L.Box.OnByte = [&C](uint8_t B) -> std::vector<uint8_t> {
            if (B != 0xE3) return {};
            std::vector<uint8_t> R = {C.Version};
            R.insert(R.end(), C.Bytes.begin(), C.Bytes.end());
            return R;
        };
        EXPECT_TRUE(L.P.ReadFileListFromVortan()) << C.Name;
        EXPECT_EQ(L.S.FlNmRecAry[0].FN, C.Expected) << C.Name;
        EXPECT_EQ(L.S.FlNmRecAry[15].VNr, C.Version) << C.Name;
        EXPECT_EQ(L.Box.Sent.size(), 32u) << C.Name;
        EXPECT_EQ(L.Box.Sent[30], 0xE3);
        EXPECT_EQ(L.Box.Sent[31], 15);
    }
}

TEST(FileList, MissingByteStopsAtOnceKeepingEntriesAlreadyRead) {
    test::BoxLink L;
    L.S.FlNmRecAry[2] = {"old", 9};
    int Asked = 0;
    L.Box.OnByte = [&Asked](uint8_t B) -> std::vector<uint8_t> {
        if (B != 0xE3 || Asked++ == 2) return {}; // third entry never comes
        std::vector<uint8_t> R = {4};
        R.insert(R.end(), 20, 'N');
        return R;
    };
    EXPECT_FALSE(L.P.ReadFileListFromVortan());
    EXPECT_EQ(L.S.FlNmRecAry[1].FN, std::string(20, 'N'));
    EXPECT_EQ(L.S.FlNmRecAry[2].FN, "old");
    EXPECT_EQ(Asked, 3);
}

} // namespace
} // namespace vortan
