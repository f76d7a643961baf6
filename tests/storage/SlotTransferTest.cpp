// Writing an image into a slot of the simulated box: the stored sector, the box's check,
// retries, cancel, and the size limits.
#include "SimBox.h"
#include "config/Catalogue.h"
#include "storage/FlSave.h"
#include "storage/SlotStream.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace vortan {
namespace {

using test::ProgressRecorder;
using test::SimBox;

// An image 0 .. Stop with $FF runs (skipped blocks) between bytes below 192, so that a command
// byte the box received was sent as a command.
std::unique_ptr<MemImage> Image(int32_t Stop) {
    auto Mem = std::make_unique<MemImage>();
    Mem->InitMemRout();
    for (int32_t A = 0; A <= Stop; ++A)
        Mem->WriteByte(A, (A / 512) % 3 == 2 ? 0xFF : (A * 7 + 3) % 192);
    return Mem;
}

bool SentAny(SimBox& B, uint8_t Cmd) {
    const auto& R = B.Box().Received();
    return std::find(R.begin(), R.end(), Cmd) != R.end();
}

// The header of such an image must not hold the command bytes looked for either.
void ExpectPlainHead(const MemImage& Mem, const Settings& S) {
    const auto H = SlotHead(Mem, S);
    ASSERT_EQ(std::count(H.begin(), H.end(), 0xDC) + std::count(H.begin(), H.end(), 0xE8), 0);
}

struct Transfer {
    explicit Transfer(int32_t Stop, sim::SimOptions O = {}) : B(O), Mem(Image(Stop)) {
        EXPECT_TRUE(B.P.TestProgrammerReady());
    }
    bool Send(int32_t FlNr) {
        int32_t PB = 1;
        return SendVortan(*B.Session, *Mem, B.S, FlNr, Rec, PB);
    }
    SimBox B;
    std::unique_ptr<MemImage> Mem;
    ProgressRecorder Rec;
};

TEST(SlotHead, FieldsFromSettingsAndDescriptor) {
    MemImage Mem;
    Mem.MemStopAdr = 0x012345;
    Settings S;
    S.FuseLow = 0xE1;
    S.FuseHigh = 0xD9;
    S.FuseExt = 0xFD;
    // No descriptor: the absent values go out as $FF, the page byte from the default page size.
    auto H = SlotHead(Mem, S);
    const uint8_t Bare[16] = {0, 0x45, 0x23, 0x01, 0xE1, 0xD9, 0xFD, 0xFF,
                              0, 0,    63,   0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(Bare, Bare + 16, H.begin()));
    EXPECT_TRUE(std::all_of(H.begin() + 16, H.end(), [](uint8_t C) { return C == ' '; }));

    Mem.WriteByte(0, 0x80);
    Mem.WriteByte(1, 0x90);
    Mem.MemStopAdr = 1;
    DescriptorValues& D = Mem.Desc;
    D.ProzNummer = ATMEGA128; // 256-byte pages, extended fuse
    D.MainVersNr = 3;
    D.GTypNr = 7;
    D.AppVersMin = 1;
    D.AppBaudRate = 2;
    D.AppPgPrgTi = 5;
    D.AppEraseTi = 9;
    D.FileInfo = "Lamp                ";
    H = SlotHead(Mem, S);
    const uint8_t Full[16] = {0x10, 1, 0, 0, 0xE1, 0xD9, 0xFD, ATMEGA128, 3, 0xFF, 255, 7, 1, 2, 5, 9};
    EXPECT_TRUE(std::equal(Full, Full + 16, H.begin()));
    EXPECT_EQ(std::string(H.begin() + 16, H.end()), "Lamp                    ");

    // Fixture controllers above the catalogue's families give their own page length, bit 0 cleared.
    D.ProzNummer = 60;
    D.AppPageLen = 129;
    EXPECT_EQ(SlotHead(Mem, S)[10], 128);
}

// The stored sector is the stream: header, title, image 0 .. M - 8, erased flash after it.
class StoredStream : public ::testing::TestWithParam<std::tuple<int32_t, int32_t>> {};

TEST_P(StoredStream, SectorHoldsHeaderTitleAndImageAndPassesTheCheck) {
    const auto [Stop, FlNr] = GetParam();
    Transfer T(Stop);
    ASSERT_TRUE(T.Send(FlNr));
    const int32_t M = SlotStreamEnd(Stop);
    const std::vector<uint8_t>& Sector = T.B.Box().Storage().Sector(FlNr - 1);
    const auto Head = SlotHead(*T.Mem, T.B.S);
    std::vector<uint8_t> Expected(Head.begin(), Head.end());
    for (int32_t A = 0; A <= M - 8; ++A)
        Expected.push_back(static_cast<uint8_t>(T.Mem->ByteAt(A)));
    EXPECT_EQ(Expected.size() % 32, 0u);
    Expected.resize(Sector.size(), 0xFF);
    EXPECT_TRUE(Sector == Expected);
    EXPECT_EQ(T.B.Log.front(), (test::LoggedLine{"SendVortan :  ", FlNr}));
    EXPECT_EQ(T.B.Log.back(), (test::LoggedLine{"SendVortan Ende", 0}));
    // Select, erase and check name the slot's sector.
    const auto& R = T.B.Box().Received();
    const std::vector<uint8_t> Check = {0xE8, static_cast<uint8_t>(FlNr - 1)};
    EXPECT_NE(std::search(R.begin(), R.end(), Check.begin(), Check.end()), R.end());
    EXPECT_EQ(T.Rec.Positions.back(), 255);
}

INSTANTIATE_TEST_SUITE_P(Slots, StoredStream,
                         ::testing::Values(std::make_tuple(0, 1), std::make_tuple(1000, 3),
                                           std::make_tuple(4097, 16), std::make_tuple(523000, 16)),
                         [](const auto& Info) {
                             return "Stop" + std::to_string(std::get<0>(Info.param)) + "Slot" +
                                    std::to_string(std::get<1>(Info.param));
                         });

TEST(SlotTransfer, BarStepsOnlyForImagesOfAPageAndMore) {
    Transfer Small(215); // M = 255: no steps during the image
    ASSERT_TRUE(Small.Send(1));
    EXPECT_EQ(Small.Rec.Positions, std::vector<int32_t>{255});
    EXPECT_EQ(Small.Rec.Events, 3);

    Transfer Large(100000);
    ASSERT_TRUE(Large.Send(1));
    const auto& P = Large.Rec.Positions;
    EXPECT_EQ(P.front(), 2);
    EXPECT_GE(P.size(), 257u);
    EXPECT_TRUE(std::is_sorted(P.begin(), P.end() - 1));
}

TEST(SlotTransfer, ChecksumFaultsRecoveredWithinFiveAttemptsFailAfterFive) {
    for (const int64_t Wrong : {4, 5}) {
        SCOPED_TRACE(Wrong);
        sim::SimOptions O;
        O.Faults.WrongEchoFrom = 3;
        O.Faults.WrongEchoCount = Wrong;
        Transfer T(2000, O);
        ExpectPlainHead(*T.Mem, T.B.S);
        EXPECT_EQ(T.Send(2), Wrong < 5);
        const auto Sums = std::count_if(T.B.Log.begin(), T.B.Log.end(),
                                        [](const auto& L) { return L.Txt == "Prüfsumme Ist  : "; });
        EXPECT_EQ(Sums, Wrong);
        // A block given up stops the transfer before the page completion and the check.
        EXPECT_EQ(SentAny(T.B, 0xDC), Wrong < 5);
        EXPECT_EQ(SentAny(T.B, 0xE8), Wrong < 5);
        EXPECT_EQ(T.B.Box().Storage().Check(1), Wrong < 5);
    }
}

TEST(SlotTransfer, CancelDuringTheImageSendsNoCompletionAndNoCheck) {
    Transfer T(50000);
    ExpectPlainHead(*T.Mem, T.B.S);
    T.Rec.OnEvents = [](ProgressRecorder& R) { R.Cancel = !R.Positions.empty() && R.Positions.back() == 20; };
    EXPECT_FALSE(T.Send(4));
    EXPECT_EQ(T.Rec.Positions.back(), 20);
    EXPECT_FALSE(SentAny(T.B, 0xDC));
    EXPECT_FALSE(SentAny(T.B, 0xE8));
    EXPECT_EQ(T.B.Log.size(), 1u) << "only the start line, no end line";
}

TEST(SlotTransfer, RefusedPageCompletionIsReportedAndFails) {
    Transfer Probe(300);
    ASSERT_TRUE(Probe.Send(1));
    const auto& R = Probe.B.Box().Received();
    // A box that goes silent just before the page completion.
    sim::SimOptions O;
    O.Faults.SilentAfterBytes = std::find(R.rbegin(), R.rend(), 0xDC).base() - R.begin() - 1;
    Transfer T(300, O);
    EXPECT_FALSE(T.Send(1));
    EXPECT_EQ(T.Rec.Errors, std::vector<std::string>{"ProgFlashPageRest hat nicht funktioniert"});
    EXPECT_EQ(T.B.Log.size(), 1u);
}

TEST(SlotSize, LimitsByStorageCode) {
    struct Case {
        int32_t Code, Stop;
        const char* Error;
    };
    const Case CASES[] = {
        {38, 130000, ""}, {38, 130001, "Speicherbedarf zu gross (max. 130 KByte)"}, {40, 200000, ""},
        {40, 523000, ""}, {40, 523001, "Speicherbedarf zu gross (max. 523 KByte)"}, {0, 16000000, ""},
    };
    for (const Case& C : CASES)
        EXPECT_EQ(SlotSizeError(C.Code, C.Stop), C.Error) << C.Code << " " << C.Stop;
}

} // namespace
} // namespace vortan
