// Dump lines of the four sources: their format, their extent and their errors.
#include "../storage/SimBox.h"
#include "config/Catalogue.h"
#include "image/MemRout.h"
#include "viewer/DumpText.h"
#include "viewer/ShRom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace vortan {
namespace {

using test::SimBox;

// The bytes sit on the edges of the printable range: 0x20 and 0x7E appear as themselves, while
// 0x7F, 0x0A, 0x00, 0x80 and 0xFF become dots.
TEST(DumpLine, HexDigitsThenPrintableCharacters) {
    int32_t B[16] = {0x41, 0x7F, 0x0A, 0x20, 0x7E, 0x00, 0xFF, 0x80, 0x61, 1, 2, 3, 4, 5, 6, 0x5A};
    EXPECT_EQ(DumpLine(DumpPrefix(DumpSource::CpuFlash, 0x200), B),
              "  000200      41 7F 0A 20 7E 00 FF 80 61 01 02 03 04 05 06 5A    A.. ~...a......Z");
    EXPECT_EQ(DumpPrefix(DumpSource::BoxRam, 0x30), "  0030      ");
    // Four digits are a minimum for RAM addresses: a longer one widens the prefix and is not cut.
    EXPECT_EQ(DumpPrefix(DumpSource::BoxRam, 0x12345), "  12345      ");
    EXPECT_EQ(DumpPrefix(DumpSource::BoxFlash, 0x3FF0, 3), " S3/3FF0   ");
    EXPECT_EQ(DumpPrefix(DumpSource::File, 0x120), "  000120      ");
}

// Three heading lines come first, then one line per 16 bytes. From 0x100 to a last address of
// 0x12F that makes three lines. A last address below the start, 0x0FF, still gives one.
TEST(FileDump, RunsFromTheStartToTheLineHoldingTheLastAddress) {
    struct Case {
        int32_t Stop, Adr;
        std::vector<const char*> Prefixes;
    };
    const Case CASES[] = {
        {0x12F, 0x100, {"  000100", "  000110", "  000120"}},
        {0x0FF, 0x100, {"  000100"}},
        {0x100, 0x100, {"  000100"}},
    };
    auto Mem = std::make_unique<MemImage>();
    for (const Case& C : CASES) {
        // Only the extent matters here, so the last address is set directly and no bytes are
        // written.
        Mem->MemStopAdr = C.Stop;
        FileDump D(*Mem, C.Adr);
        ASSERT_EQ(D.LineCount(), 3 + static_cast<int64_t>(C.Prefixes.size()));
        EXPECT_EQ(D.Line(1), "  Adresse   Intel-HEX Daten der Datei");
        for (std::size_t I = 0; I < C.Prefixes.size(); ++I)
            EXPECT_EQ(D.Line(3 + static_cast<int64_t>(I)).substr(0, 8), C.Prefixes[I]);
    }
}

// The dump must not follow later changes of the image: the byte is 0x41 when the dump is made and
// 0x42 afterwards, and the line still shows 41.
TEST(FileDump, KeepsTheImageAsItWasAtTheDump) {
    auto Mem = std::make_unique<MemImage>();
    Mem->InitMemRout();
    // Writing the highest address stretches the image to its full size, so the last line, FFFFF0,
    // is checked too.
    Mem->WriteByte(MAXRAMMEM, 0x41);
    FileDump D(*Mem, 0);
    EXPECT_EQ(D.LineCount(), 3 + (MAXRAMMEM + 1) / 16);
    Mem->WriteByte(MAXRAMMEM, 0x42);
    EXPECT_EQ(D.Line(D.LineCount() - 1),
              "  FFFFF0      FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 41    ...............A");
}

TEST(BoxDumps, TargetFlashFrom200hAndBoxRam) {
    SimBox B;
    ASSERT_TRUE(B.P.TestProgrammerReady());
    B.Box().Target().Flash()[0x200] = 0x41;
    B.Box().Application().Ram()[0x105] = 0x42;
    const BoxDump Rom = ShowRom(*B.Session, 0x200, GetProzSizeInByte(ATMEGA16));
    ASSERT_EQ(Rom.Text.Lines.size(), 19u);
    EXPECT_EQ(Rom.Text.Lines[1], "  Adresse   AVR-Daten");
    EXPECT_EQ(Rom.Text.Lines[3].substr(0, 20), "  000200      41 FF ");
    EXPECT_EQ(Rom.Text.Lines[18].substr(0, 14), "  0002F0      ");

    int32_t Adr = 0x100;
    const BoxDump Ram = ShowRam(*B.Session, Adr);
    // ShowRam moves the caller's address on by the 256 bytes shown, so the next call continues
    // there.
    EXPECT_EQ(Adr, 0x200);
    ASSERT_EQ(Ram.Text.Lines.size(), 19u);
    EXPECT_EQ(Ram.Text.Lines[1], "  Adresse   VORTAN-RAM Daten");
    EXPECT_EQ(Ram.Text.Lines[3].substr(0, 29), "  0100      00 00 00 00 00 42");
    EXPECT_TRUE(Rom.Error.empty() && Ram.Error.empty());
}

// Without a target in programming mode every read gives a blank byte: the lines show it, and
// the dump must not pass for the target's flash.
TEST(BoxDumps, TargetFlashWithoutATargetSaysSo) {
    sim::SimOptions O;
    O.TargetPresent = false;
    SimBox B(O);
    // The handshake succeeds because the box itself is present; only its target is missing.
    ASSERT_TRUE(B.P.TestProgrammerReady());
    const BoxDump Rom = ShowRom(*B.Session, 0, GetProzSizeInByte(ATMEGA16));
    ASSERT_EQ(Rom.Text.Lines.size(), 19u);
    EXPECT_EQ(Rom.Text.Lines[3].substr(0, 20), "  000000      FF FF ");
    EXPECT_EQ(Rom.Error, "Keine Verbindung um AVR-Prozessor");
}

TEST(BoxDumps, FlashSectorIn1024Lines) {
    SimBox B;
    ASSERT_TRUE(B.P.TestProgrammerReady());
    // The last byte of the sector: 1024 lines of 16 bytes end at 0x3FFF, so it must close the last
    // line.
    B.Box().Storage().Sector(3)[0x3FFF] = 0x5A;
    const BoxDump D = ShowFlash(*B.Session, 3);
    EXPECT_TRUE(D.Error.empty());
    ASSERT_EQ(D.Text.Lines.size(), 3u + 1024u);
    EXPECT_EQ(D.Text.Lines[1], "  Adresse   VORTAN-Flash Daten");
    EXPECT_EQ(D.Text.Lines[3].substr(0, 11), " S3/0000   ");
    EXPECT_EQ(D.Text.Lines.back(),
              " S3/3FF0   FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 5A    ...............Z");
}

// Replaced tells the caller whether to show the new text. It is false when nothing could be read,
// and true when the link broke off later, so the lines read until then are kept along with the
// error.
TEST(BoxDumps, FlashErrorsKeepOrEndTheText) {
    // Silent from the start: the reset for reading fails and the old text stays.
    sim::SimOptions Silent;
    Silent.Faults.SilentAfterBytes = 0;
    SimBox Mute(Silent);
    const BoxDump None = ShowFlash(*Mute.Session, 0);
    EXPECT_FALSE(None.Replaced);
    EXPECT_EQ(None.Error, "Keine Verbindung zum VORTAN");

    // Silent after ten lines: reset (1 byte), select (2), 20 read commands.
    sim::SimOptions Late;
    // Two read commands make one line, so 20 give ten. No handshake is run first, as its bytes
    // would count towards this limit.
    Late.Faults.SilentAfterBytes = 1 + 2 + 20;
    SimBox Box(Late);
    const BoxDump Part = ShowFlash(*Box.Session, 0);
    EXPECT_TRUE(Part.Replaced);
    EXPECT_EQ(Part.Error, "Keine Daten erhalten");
    EXPECT_EQ(Part.Text.Lines.size(), 3u + 10u);
}

// Memory that does not exist is not dumped: nothing goes to the box and the old text stays.
// A target that reads 00 throughout shows its lines with the hint of set lock bits.
struct RangeCase {
    const char* Name;
    bool Sector;
    int32_t Where; // address, or sector
    bool ZeroTarget;
    const char* Error;
    // Heading included; 0 means that the request was refused.
    std::size_t Lines;
};

class DumpRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DumpRange, RefusesWhatDoesNotExist) {
    const RangeCase& C = GetParam();
    SimBox B;
    ASSERT_TRUE(B.P.TestProgrammerReady());
    if (C.ZeroTarget) std::fill(B.Box().Target().Flash().begin(), B.Box().Target().Flash().end(), 0);
    // Must follow the handshake, whose bytes would otherwise hide that a refused dump sends
    // nothing.
    B.Box().ClearReceived();
    const BoxDump D =
        C.Sector ? ShowFlash(*B.Session, C.Where) : ShowRom(*B.Session, C.Where, GetProzSizeInByte(ATMEGA32));
    EXPECT_EQ(D.Error, C.Error);
    EXPECT_EQ(D.Text.Lines.size(), C.Lines);
    EXPECT_EQ(D.Replaced, C.Lines > 0);
    EXPECT_EQ(B.Box().Received().empty(), C.Lines == 0);
}

// The rows sit on both sides of each limit. 0x7F00 plus 256 bytes ends exactly at 0x8000, the size
// of the target, while a start at 0x8000 is refused. From 0xFFFFF0 the 256 bytes would run past
// 0xFFFFFF, and this is refused as well. A target of zeros gives an error together with its 19
// lines, so an error alone does not mean that there is no text.
INSTANTIATE_TEST_SUITE_P(
    Rows, DumpRange,
    ::testing::Values(RangeCase{"LastLinesOf32KiB", false, 0x7F00, false, "", 19},
                      RangeCase{"PastTheEndOf32KiB", false, 0x8000, false,
                                "Adresse liegt ausserhalb des Flash-Speichers des Prozessors", 0},
                      RangeCase{"TopOfTheAddressSpace", false, 0xFFFFF0, false,
                                "Adresse liegt ausserhalb des Flash-Speichers des Prozessors", 0},
                      RangeCase{"LastSector", true, 15, false, "", 3 + 1024},
                      RangeCase{"SectorSixteen", true, 16, false,
                                "Diesen Sektor hat der VORTAN nicht (0 bis 15)", 0},
                      RangeCase{"TargetOfZeros", false, 0, true,
                                "Alle Bytes 00 --> Prozessor gesperrt ? (Lock-Bits ?!?!)", 19}),
    [](const auto& I) { return std::string(I.param.Name); });

// The German message itself is the key for the translation, so its wording must match here and
// where it is raised. For DEUTSCH it comes back unchanged.
TEST(DumpRange, CommandLineTextsInEnglish) {
    EXPECT_EQ(ShRomLKorr(ENGLISH, "Diesen Sektor hat der VORTAN nicht (0 bis 15)"),
              "The VORTAN has no such sector (0 to 15)");
    EXPECT_EQ(ShRomLKorr(ENGLISH, "Keine Verbindung zum VORTAN"), "No connection to the VORTAN");
    EXPECT_EQ(ShRomLKorr(DEUTSCH, "Keine Daten erhalten"), "Keine Daten erhalten");
}

} // namespace
} // namespace vortan
