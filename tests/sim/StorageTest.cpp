// Storage flash, file list and box RAM of the simulated box.

#include "SimHost.h"

#include <gtest/gtest.h>
#include <numeric>

namespace vortan::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// A slot stream as a host builds it: header, title, image bytes, padded to whole blocks.
Bytes SlotStream(const Bytes& Image, uint8_t Version, const std::string& Title) {
    const uint32_t Stop = static_cast<uint32_t>(Image.size() - 1);
    const uint32_t M = (Stop + 40) | 31;
    Bytes S(M + 33, 0xFF);
    uint8_t Sum = 0;
    for (uint8_t B : Image)
        Sum = static_cast<uint8_t>(Sum + B);
    S[0] = Sum;
    S[1] = Stop & 0xFF;
    S[2] = (Stop >> 8) & 0xFF;
    S[3] = (Stop >> 16) & 0xFF;
    S[8] = Version;
    for (std::size_t I = 0; I < 24; ++I)
        S[16 + I] = I < Title.size() ? static_cast<uint8_t>(Title[I]) : ' ';
    for (std::size_t A = 0; A < Image.size() && 40 + A < S.size(); ++A)
        S[40 + A] = Image[A];
    return S;
}

// Writes a stream block by block as the box expects it; returns whether every block was taken.
bool WriteSlot(SimHost& H, uint8_t Sector, const Bytes& Stream, bool FinishPage = true) {
    H.Send({228, Sector, 213});
    if (H.Read(10000) != 6) return false;
    H.Send({217});
    if (H.Read() != 6) return false;
    H.Send({228, Sector});
    for (std::size_t Off = 0; Off < Stream.size(); Off += 32) {
        const Bytes Block(Stream.begin() + static_cast<long>(Off),
                          Stream.begin() + static_cast<long>(Off) + 32);
        if (std::all_of(Block.begin(), Block.end(), [](uint8_t B) { return B == 0xFF; })) {
            if (H.Ask({221}, 1)[0] != 6) return false;
            continue;
        }
        Bytes Cmd{231};
        Cmd.insert(Cmd.end(), Block.begin(), Block.end());
        const uint8_t Sum = std::accumulate(Block.begin(), Block.end(), uint8_t{0},
                                            [](uint8_t A, uint8_t B) { return static_cast<uint8_t>(A + B); });
        if (H.Ask(Cmd, 1)[0] != Sum) return false;
        if (H.Ask({218}, 1)[0] != 6) return false;
    }
    return !FinishPage || H.Ask({220}, 1)[0] == 6;
}

Bytes Image(std::size_t N) {
    Bytes I(N);
    for (std::size_t A = 0; A < N; ++A)
        I[A] = static_cast<uint8_t>(A * 13 + 1);
    return I;
}

TEST(SimStorage, BlockWriteEchoesTheLow8BitsOfItsSum) {
    SimHost H;
    Bytes Block(32, 0);
    // 0x1234 = 31 * 0x91 + 0x25
    for (std::size_t I = 0; I < 31; ++I)
        Block[I] = 0x91;
    Block[31] = 0x1234 - 31 * 0x91;
    Bytes Cmd{228, 0, 217};
    H.Send(Cmd);
    H.Read();
    Cmd = {231};
    Cmd.insert(Cmd.end(), Block.begin(), Block.end());
    EXPECT_EQ(H.Ask(Cmd, 1), (std::vector<int32_t>{0x34}));
    EXPECT_EQ(H.Ask({218}, 1), (std::vector<int32_t>{6}));
    EXPECT_EQ(H.Box().Storage().Position(), 32u);
}

TEST(SimStorage, WrittenSlotPassesTheCheckAndReadsBackInGroups) {
    const struct {
        std::size_t ImageSize;
        int32_t StorageCode;
        uint8_t Sector;
    } Cases[] = {{1001, 40, 0}, {1, 38, 15}, {4000, 38, 7}};
    for (const auto& C : Cases) {
        SimOptions O;
        O.StorageCode = C.StorageCode;
        SimHost H(O);
        Bytes Img = Image(C.ImageSize);
        // A stretch of erased bytes so that skip blocks occur inside the image.
        for (std::size_t A = 100; A < 300 && A < Img.size(); ++A)
            Img[A] = 0xFF;
        const Bytes Stream = SlotStream(Img, 3, "Test");
        ASSERT_TRUE(WriteSlot(H, C.Sector, Stream));
        EXPECT_EQ(H.Ask({217}, 1), (std::vector<int32_t>{6}));
        EXPECT_EQ(H.Ask({232, C.Sector}, 1, 10000), (std::vector<int32_t>{6}));
        const auto& Sector = H.Box().Storage().Sector(C.Sector);
        EXPECT_TRUE(std::equal(Stream.begin(), Stream.end(), Sector.begin()));
        // Read back the first groups as the viewer does.
        H.Send({217, 228, C.Sector});
        H.Read();
        for (std::size_t G = 0; G < 8; ++G) {
            const auto R = H.Ask({214}, 9);
            uint8_t Sum = 0;
            for (std::size_t I = 0; I < 8; ++I) {
                EXPECT_EQ(R[I], Stream[G * 8 + I]);
                Sum = static_cast<uint8_t>(Sum + R[I]);
            }
            EXPECT_EQ(R[8], Sum);
        }
    }
}

TEST(SimStorage, CheckFailsForACorruptOrUnfinishedSlotAndAnyOtherSector) {
    SimHost H;
    const Bytes Stream = SlotStream(Image(1000), 3, "Test");
    // Without 220 the last, partly filled page never reaches the flash.
    ASSERT_TRUE(WriteSlot(H, 4, Stream, false));
    EXPECT_EQ(H.Ask({232, 4}, 1, 10000), (std::vector<int32_t>{21}));
    ASSERT_TRUE(WriteSlot(H, 4, Stream));
    EXPECT_EQ(H.Ask({232, 4}, 1, 10000), (std::vector<int32_t>{6}));
    EXPECT_EQ(H.Ask({232, 5}, 1, 10000), (std::vector<int32_t>{21})) << "erased sector";
    EXPECT_EQ(H.Ask({232, 16}, 1, 10000), (std::vector<int32_t>{21})) << "no such sector";
    H.Box().Storage().Sector(4)[40 + 500] ^= 0x01;
    EXPECT_EQ(H.Ask({232, 4}, 1, 10000), (std::vector<int32_t>{21}));
}

TEST(SimStorage, EraseTakesTheBoxItsTimeAndLeavesAllFF) {
    SimHost H;
    ASSERT_TRUE(WriteSlot(H, 2, SlotStream(Image(300), 1, "x")));
    const int64_t Before = H.Clk.NowMs();
    EXPECT_EQ(H.Ask({228, 2, 213}, 1, 10000), (std::vector<int32_t>{6}));
    EXPECT_GE(H.Clk.NowMs() - Before, 1000);
    const auto& S = H.Box().Storage().Sector(2);
    EXPECT_TRUE(std::all_of(S.begin(), S.end(), [](uint8_t B) { return B == 0xFF; }));
    // Erased flash reads as $FF groups with the checksum $F8.
    EXPECT_EQ(H.Ask({214}, 9), (std::vector<int32_t>{255, 255, 255, 255, 255, 255, 255, 255, 0xF8}));
}

TEST(SimStorage, FileListEntriesComeFromTheSlotHeaders) {
    SimHost H;
    ASSERT_TRUE(WriteSlot(H, 0, SlotStream(Image(100), 3, "Test")));
    ASSERT_TRUE(WriteSlot(H, 1, SlotStream(Image(100), 0, "Hidden")));
    ASSERT_TRUE(WriteSlot(H, 15, SlotStream(Image(100), 9, "A title of 20 chars!and more")));
    auto Entry = [&](uint8_t S) { return H.Ask({227, S}, 21); };
    std::vector<int32_t> Want{3, 'T', 'e', 's', 't'};
    Want.resize(21, ' ');
    EXPECT_EQ(Entry(0), Want);
    EXPECT_EQ(Entry(1)[0], 0);
    const auto Last = Entry(15);
    EXPECT_EQ(Last[0], 9);
    EXPECT_EQ(std::string(Last.begin() + 1, Last.end()), "A title of 20 chars!");
    std::vector<int32_t> Empty(21, ' ');
    Empty[0] = 0;
    EXPECT_EQ(Entry(7), Empty);
}

TEST(SimStorage, RamAddressIsTwo7BitGroupsAndAdvancesPerRead) {
    SimHost H;
    auto& Ram = H.Box().Application().Ram();
    Ram[16383] = 0x11;
    Ram[0] = 0x22;
    Ram[128] = 0x33;
    EXPECT_EQ(H.Ask({224, 127, 225, 127, 195, 195}, 2), (std::vector<int32_t>{0x11, 0x22}));
    EXPECT_EQ(H.Ask({224, 0, 225, 1, 195}, 1), (std::vector<int32_t>{0x33}));
}

TEST(SimStorage, ResynchronisationAfterAWrongEchoLetsTheResentBlockLandOnce) {
    SimOptions O;
    O.Faults.WrongEchoFrom = 2;
    O.Faults.WrongEchoCount = 2;
    SimHost H(O);
    H.Send({228, 0, 217});
    H.Read();
    Bytes First{231}, Second{231};
    First.resize(33, 0x01);
    Second.resize(33, 0x02);
    EXPECT_EQ(H.Ask(First, 1), (std::vector<int32_t>{32}));
    EXPECT_EQ(H.Ask({218}, 1), (std::vector<int32_t>{6}));
    int Attempts = 0;
    int32_t Echo = -1;
    while (Attempts < 5 && Echo != 64) {
        ++Attempts;
        Echo = H.Ask(Second, 1)[0];
        if (Echo != 64) {
            H.Send({170, 85, 90, 165, 192, 192, 192});
            H.Link.Purge();
        }
    }
    EXPECT_EQ(Attempts, 3);
    EXPECT_EQ(H.Ask({218, 220}, 2), (std::vector<int32_t>{6, 6}));
    const auto& S = H.Box().Storage().Sector(0);
    EXPECT_EQ(S[31], 0x01);
    EXPECT_EQ(S[32], 0x02);
    EXPECT_EQ(S[63], 0x02);
    EXPECT_EQ(S[64], 0xFF);
}

} // namespace
} // namespace vortan::sim
