// Fixture programming over DMX against the simulated box and fixture on a fake clock.
#include "FixtureImage.h"
#include "TempDir.h"
#include "WrappedDevice.h"
#include "config/Catalogue.h"
#include "dmx/UProgOverDmx.h"
#include "formats/RWFiles.h"
#include "sim/SimLink.h"
#include "support/PortRig.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vortan {
namespace {

// Keeps what a run reports so that a test can check it afterwards. Nothing resets between runs, so
// a test that runs twice and needs fresh counts assigns Rec = {} first.
struct Recorder final : DmxProgress {
    void Status(const std::string& Text, bool IsError) override {
        Texts.push_back(Text);
        // An error also stays in Texts, so Texts holds the complete sequence in order and Errors
        // is a subset of it.
        if (IsError) Errors.push_back(Text);
    }
    void Range(int32_t, int32_t Max) override { RangeMax = Max; }
    void Position(int32_t Pos) override { LastPos = Pos; }
    void ProcessEvents() override { ++Events; }
    bool CancelRequested() override {
        ++CancelChecks;
        return Cancel;
    }
    // Keeps the peak, not the latest value: by the end of a run the level may have dropped again.
    void BufferLevel(int32_t Percent) override { MaxLevel = std::max(MaxLevel, Percent); }
    void ImageLoaded() override { ++Loaded; }

    std::vector<std::string> Texts, Errors;
    int32_t RangeMax = 0, LastPos = 0, Events = 0, CancelChecks = 0, MaxLevel = 0, Loaded = 0;
    bool Cancel = false;
};

// A link that passes everything to the box but reports a full tunnel buffer for ever.
class StuckTunnel final : public WrappedDevice {
  public:
    using WrappedDevice::WrappedDevice;
    bool Write(const uint8_t* Data, std::size_t Count) override {
        // Only the last byte of a write decides. A write ending in 0xC7 arms the false reply and
        // any later non-empty write with another last byte disarms it; an empty write changes
        // nothing.
        if (Count > 0) AskedLevel = Data[Count - 1] == 0xC7;
        return Inner.Write(Data, Count);
    }
    int32_t ReadByte(int32_t TimeoutMs) override {
        // The real reply is read first, so it is consumed from the box and cannot turn up in a
        // later read. A negative result passes through unchanged.
        const int32_t R = Inner.ReadByte(TimeoutMs);
        return AskedLevel && R >= 0 ? 127 : R;
    }

  private:
    bool AskedLevel = false;
};

class ProgOverDmxTest : public TempDirTest {
  protected:
    // Builds a new box, so flash, page counts and received bytes start afresh. The StuckTunnel is
    // always created but lies in the path only when StuckLevel is set. The cast gives both
    // branches of the conditional a common type, SerialDevice.
    void Start(const sim::SimOptions& O = {}, bool StuckLevel = false) {
        Link = std::make_unique<sim::SimLink>(Clk, O);
        Stuck = std::make_unique<StuckTunnel>(*Link);
        Rig =
            std::make_unique<test::PortRig>(Clk, StuckLevel ? static_cast<SerialDevice&>(*Stuck) : *Link, S);
    }
    // An image of Size bytes for fixtures of type 7, version Version, on an ATmega32 (128-byte pages).
    void UseImage(std::size_t Size, uint8_t Version = 2) {
        // Img stays in memory for comparison, while the run reads its own copy from the file named
        // in S.
        Img = test::FixtureImage(Size, 7, Version, ATMEGA32);
        test::WriteImage(Path("fixture.bin"), Img);
        S.AktFileName = Path("fixture.bin");
        S.FileFormat = BinFile;
        S.ProzTyp = ATMEGA32;
    }
    // The session and the programmer live for this one call, so AktAdr is copied out before P
    // goes. Mem, S, Rec and the box carry over, which lets a test run twice against the same
    // fixture.
    DmxRunEnd Run(bool SameVersion = false) {
        LinkSession Session(Rig->P);
        UProgOverDmx P(Session, Mem, S);
        const DmxRunEnd End = P.Run(SameVersion, Rec);
        LastAktAdr = P.AktAdr;
        return End;
    }
    sim::BoxSim& Box() { return Link->Box(); }
    const std::vector<uint8_t>& FixtureFlash() { return Box().Fixture().Flash(); }
    // The image as the fixture must hold it: whole pages, the fill value past the end.
    std::vector<uint8_t> Expected() const {
        // A 255-byte image gives its own bytes at 0 to 254 and 0xFF from 255 to 32767. Img must
        // not be larger than FixtureFlashSize, or the copy would write past the end.
        std::vector<uint8_t> E(FixtureFlashSize, 0xFF);
        std::copy(Img.begin(), Img.end(), E.begin());
        return E;
    }
    // Seq must appear as one unbroken stretch; a single foreign byte in between makes this false.
    bool Received(const std::vector<uint8_t>& Seq) {
        const auto& R = Box().Received();
        return std::search(R.begin(), R.end(), Seq.begin(), Seq.end()) != R.end();
    }
    // The DMX data bytes that put the start (10) or stop (11) pattern for type 7 into channels 1..7.
    static std::vector<uint8_t> PatternBytes(uint8_t Kind) {
        // Four leading bytes are followed by seven pairs, one per channel: Kind is the value of
        // the sixth pair and the type the value of the seventh.
        return {224, 0, 235, 0, 237, 42, 236, 90, 237, 37, 236, 85, 236, 5, 236, Kind, 236, 7};
    }

    // The declaration order matters: members are destroyed in reverse, so the rig goes before the
    // links it was given, Stuck before the Link it wraps, and the clock last of these.
    FakeClock Clk;
    std::unique_ptr<sim::SimLink> Link;
    std::unique_ptr<StuckTunnel> Stuck;
    Settings S;
    std::unique_ptr<test::PortRig> Rig;
    MemImage Mem;
    Recorder Rec;
    std::vector<uint8_t> Img;
    // The ATmega32 has 32 KiB of flash.
    std::size_t FixtureFlashSize = 32768;
    int32_t LastAktAdr = 0;
};

TEST_F(ProgOverDmxTest, FixtureOfTheImageTypeEndsWithTheImageOverWholePages) {
    // 255 bytes on 128-byte pages: two pages, the second padded with the fill value.
    for (const std::size_t Size : {std::size_t{255}, std::size_t{4096}}) {
        SCOPED_TRACE(Size);
        sim::SimOptions O;
        O.FixtureCpu = ATMEGA32;
        Start(O);
        Rec = {};
        UseImage(Size);
        EXPECT_EQ(Run(), DmxRunEnd::Finished);
        EXPECT_EQ(Rec.Loaded, 1);
        EXPECT_TRUE(Rec.Errors.empty());
        // The whole flash is compared, so a byte written outside the image fails as well.
        EXPECT_EQ(FixtureFlash(), Expected());
        // Rounds up to whole pages: (255 + 127) / 128 = 2 and (4096 + 127) / 128 = 32. AktAdr
        // therefore ends at 256 for the short image, past its last byte.
        const auto Pages = static_cast<int>((Size + 127) / 128);
        EXPECT_EQ(Box().Fixture().PagesProgrammed(), Pages);
        EXPECT_EQ(LastAktAdr, Pages * 128);
        EXPECT_EQ(Box().Fixture().Erases(), 1);
        EXPECT_TRUE(Box().Fixture().Started());
        EXPECT_EQ(Box().Fixture().Version(), 2);
        // Throttled by the level: the box's 127-byte tunnel buffer never overflowed.
        EXPECT_EQ(Box().Line().DroppedTunnelBytes(), 0);
        EXPECT_GT(Rec.MaxLevel, 0);
        // The common end: out of tunnel mode, stop pattern sent, DMX off, link closed.
        EXPECT_TRUE(Received(PatternBytes(11)));
        EXPECT_FALSE(Box().Line().InTunnel());
        EXPECT_FALSE(Box().Line().OutputRunning());
        EXPECT_FALSE(Rig->Com.CpOpen);
        EXPECT_EQ(S.FileNameAry[0], S.AktFileName);
        // The vector is compared as a whole, so a missing, extra or swapped text fails.
        EXPECT_EQ(Rec.Texts,
                  (std::vector<std::string>{"Bootloader starten ...", "Speicher im AVR loeschen ...",
                                            "Speicher im AVR programmieren ...", "Programmierung beendet !",
                                            "Main-CPU starten...",
                                            "Daten gesendet --> die Geräte bestätigen den Empfang nicht"}));
    }
}

TEST_F(ProgOverDmxTest, FixtureOfAnotherTypeIsUntouched) {
    sim::SimOptions O;
    O.FixtureType = 9;
    O.FixtureCpu = ATMEGA32;
    Start(O);
    UseImage(1024);
    EXPECT_EQ(Run(), DmxRunEnd::Finished); // the line never answers, so the run cannot tell
    EXPECT_EQ(FixtureFlash(), std::vector<uint8_t>(FixtureFlashSize, 0xFF));
    EXPECT_EQ(Box().Fixture().PagesProgrammed(), 0);
    // The start pattern carries the image's type 7, so a fixture of type 9 stays out of its
    // bootloader.
    EXPECT_FALSE(Box().Fixture().InBootloader());
    EXPECT_EQ(Box().Fixture().Version(), O.FixtureVersion);
}

// Both runs use one box. In the expected bytes a value below 128 is XORed with 90: 2 gives 88 and
// 0 gives 90. For 255 the remaining 127 is XORed with 51, giving 76.
TEST_F(ProgOverDmxTest, SameVersionIsRefusedUnlessThe255WordOverridesIt) {
    sim::SimOptions O;
    O.FixtureCpu = ATMEGA32;
    O.FixtureVersion = 2;
    Start(O);
    UseImage(512, 2);
    // The refusal shows only in the simulated fixture; the run itself still ends as Finished.
    EXPECT_EQ(Run(false), DmxRunEnd::Finished);
    EXPECT_TRUE(Box().Fixture().Refused());
    EXPECT_EQ(FixtureFlash(), std::vector<uint8_t>(FixtureFlashSize, 0xFF));
    // Version word 2/0 then the zero word, each byte as marker and masked value.
    EXPECT_TRUE(Received(
        {239, 117, 239, 126, 238, 88, 239, 126, 238, 90, 239, 126, 238, 90, 239, 126, 238, 90, 239, 121}));

    // Without this the next search would also look through the first run's bytes.
    Box().ClearReceived();
    EXPECT_EQ(Run(true), DmxRunEnd::Finished);
    EXPECT_FALSE(Box().Fixture().Refused());
    EXPECT_EQ(FixtureFlash(), Expected());
    EXPECT_EQ(Box().Fixture().Version(), 2);
    // 255/255: marker 255 and 127 XOR the high mask, twice.
    EXPECT_TRUE(Received(
        {239, 117, 239, 127, 238, 76, 239, 127, 238, 76, 239, 126, 238, 90, 239, 126, 238, 90, 239, 121}));
}

TEST_F(ProgOverDmxTest, CancelTakesEffectAfterTheFirstPageAndStillSendsTheStopPattern) {
    sim::SimOptions O;
    O.FixtureCpu = ATMEGA32;
    Start(O);
    UseImage(1024);
    Rec.Cancel = true; // pressed during the erase wait
    EXPECT_EQ(Run(), DmxRunEnd::Cancelled);
    // The flag is set throughout, yet it is asked for just once, after the first page.
    EXPECT_EQ(Rec.CancelChecks, 1);
    EXPECT_EQ(Box().Fixture().PagesProgrammed(), 1);
    EXPECT_FALSE(Box().Fixture().Started());
    EXPECT_EQ(Box().Fixture().Version(), O.FixtureVersion);
    // The image fills eight pages; only bytes 0 to 127 may have arrived, and the rest must read as
    // erased.
    std::vector<uint8_t> FirstPage(FixtureFlashSize, 0xFF);
    std::copy(Img.begin(), Img.begin() + 128, FirstPage.begin());
    EXPECT_EQ(FixtureFlash(), FirstPage);
    EXPECT_EQ(Rec.Texts.back(), "Programmierung abgebrochen !");
    EXPECT_EQ(Rec.LastPos, 0);
    EXPECT_TRUE(Received(PatternBytes(11)));
    EXPECT_FALSE(Rig->Com.CpOpen);
}

TEST_F(ProgOverDmxTest, ABufferThatNeverDrainsEndsTheRunWithinSecondsThroughTheCommonEnd) {
    sim::SimOptions O;
    O.FixtureCpu = ATMEGA32;
    Start(O, true);
    UseImage(1024);
    S.Language = ENGLISH;
    const int64_t Before = Clk.NowMs();
    // The time is the fake clock's. The fixed parts come to 5.65 + 5 + 1.5 = 12.15 s, which leaves
    // under 8 s for the first page and the bounded wait.
    EXPECT_EQ(Run(), DmxRunEnd::BufferStuck);
    // Start pattern 5.65 s, erase 5 s, the throttled first page, the bounded wait, stop pattern 1.5 s.
    EXPECT_LT(Clk.NowMs() - Before, 20000);
    EXPECT_EQ(Rec.Errors, (std::vector<std::string>{
                              "Prog. buffer of the VORTAN does not empty --> programming stopped !"}));
    EXPECT_EQ(Box().Fixture().PagesProgrammed(), 0);
    EXPECT_TRUE(Received(PatternBytes(11)));
    EXPECT_FALSE(Rig->Com.CpOpen);
}

TEST_F(ProgOverDmxTest, NoBoxOrNoFileSendsNothingToTheFixtures) {
    struct Case {
        bool BoxThere;
        bool FileThere;
        DmxRunEnd End;
    };
    for (const Case C : {Case{false, true, DmxRunEnd::NotReady}, Case{true, false, DmxRunEnd::LoadFailed}}) {
        SCOPED_TRACE(C.BoxThere);
        sim::SimOptions O;
        O.FixtureCpu = ATMEGA32;
        // 0 silences the box from the first byte, while -1 leaves it answering, so that the run
        // gets as far as loading the file.
        O.Faults.SilentAfterBytes = C.BoxThere ? -1 : 0;
        Start(O);
        Rec = {};
        UseImage(1024);
        // fixture.bin still exists; only the name is turned to a file that was never written.
        if (!C.FileThere) S.AktFileName = Path("missing.bin");
        EXPECT_EQ(Run(), C.End);
        // An ASSERT, because Errors[0] below would be out of range if nothing had been reported.
        ASSERT_EQ(Rec.Errors.size(), 1u);
        if (C.BoxThere) {
            // The expected text comes from loading the same missing file again, so the test does
            // not depend on the wording.
            EXPECT_EQ(Rec.Errors[0], LoadFile(Mem, S.AktFileName, BinFile, S.Language));
            EXPECT_FALSE(Received({0xCE})); // no tunnel
            // The stop pattern still goes out, for whatever type the failed load left.
            EXPECT_TRUE(Received({236, 5, 236, 11}));
        } else {
            EXPECT_EQ(Rec.Errors[0], "Programmer nicht bereit");
        }
        EXPECT_EQ(Rec.Loaded, 0);
        EXPECT_EQ(Box().Fixture().PagesProgrammed(), 0);
        EXPECT_FALSE(Rig->Com.CpOpen);
    }
}

TEST(ProgOverDmxTexts, EnglishStepTextsComeFromTheTable) {
    for (const char* German :
         {"Programmer nicht bereit", "Speicher im AVR loeschen ...", "Speicher im AVR programmieren ...",
          "Programmierung beendet !", "Main-CPU starten...", "Bootloader starten ...",
          "Programmierung abgebrochen !"}) {
        // "Text missing" is what the lookup returns for an unknown key, as the last check shows,
        // so a step text without a translation fails here. German returns the key itself.
        EXPECT_NE(ProgOverDmxLKorr(ENGLISH, German), "Text missing") << German;
        EXPECT_EQ(ProgOverDmxLKorr(DEUTSCH, German), German);
    }
    EXPECT_EQ(ProgOverDmxLKorr(ENGLISH, "Programmierung beendet !"), "Programming finished !");
    EXPECT_EQ(ProgOverDmxLKorr(ENGLISH, "Bereit"), "Text missing");
}

} // namespace
} // namespace vortan
