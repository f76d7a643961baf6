/*
 * Checks what GetDataInfo reads from the descriptor block and version markers in a memory image.
 * Cases() pairs the bytes of a small image with the complete set of DescriptorValues expected from
 * it, built up from NoBlock() or FixtureBlock(). For each case the test first evaluates an image
 * with another block, then loads the case into the same MemImage and evaluates again. A value left
 * over from the first run therefore fails the comparison just as a misread one does.
 */
#include "image/MemRout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace vortan {
// Readable failures: every field by name.
void PrintTo(const DescriptorValues& D, std::ostream* Os) {
    *Os << "{SigTyp " << D.SigTyp << ", DataInfo \"" << D.DataInfo << "\", FileInfo \"" << D.FileInfo
        << "\", MainVersNr " << D.MainVersNr << ", AppVersNr " << D.AppVersNr << ", AppVersMin "
        << D.AppVersMin << ", ProzNummer " << D.ProzNummer << ", Fuses " << D.ProzFuseL << "/" << D.ProzFuseH
        << "/" << D.ProzFuseE << ", AppCpuNr " << D.AppCpuNr << ", GTypNr " << D.GTypNr << ", AppBaudRate "
        << D.AppBaudRate << ", AppPageLen " << D.AppPageLen << ", AppPgPrgTi " << D.AppPgPrgTi
        << ", AppEraseTi " << D.AppEraseTi << ", AdrSignatur " << D.AdrSignatur << "}";
}
} // namespace vortan

namespace {

using namespace vortan;

// Titles must stay plain ASCII: where char is signed, a byte above 7Fh would turn into a negative
// int.
std::vector<int> Text(const std::string& S) {
    return {S.begin(), S.end()};
}

std::vector<int> Cat(std::initializer_list<std::vector<int>> Parts) {
    std::vector<int> Out;
    for (const auto& P : Parts)
        Out.insert(Out.end(), P.begin(), P.end());
    return Out;
}

// Clearing first resets the bounds, so that Bytes alone decides MemStartAdr and MemStopAdr, on
// which the search for a block depends. This needs ClrMemFlg to be on.
void Load(MemImage& Mem, int32_t Start, const std::vector<int>& Bytes) {
    Mem.ClearMem();
    for (std::size_t I = 0; I < Bytes.size(); ++I)
        Mem.WriteByte(Start + static_cast<int32_t>(I), Bytes[I]);
}

// Eight bytes before a type-7 magic: dummy, dummy, erase, page time, page len, baud, minor, device type.
std::vector<int> Type7(int Erase, int PgPrg, int PageLen, int Baud, int Minor, int GTyp, int Major, int Proz,
                       const std::string& Title) {
    // The magic A5h 55h 07h sits at offset 8, which is why FixtureBlock(8) belongs to a block
    // loaded at address 0. The byte 77h behind the title's zero must not show up: for type 7
    // AppCpuNr is expected to equal Proz, while a type 6 block takes it from that place.
    return Cat(
        {{0, 0, Erase, PgPrg, PageLen, Baud, Minor, GTyp, 0xA5, 0x55, 0x07, Major, Proz, 0xE1, 0xD9, 0xFF},
         Text(Title),
         {0, 0x77}});
}

// What the evaluation of the previous file leaves behind: nothing. Its title and main version
// must not survive into a file without a block of types 6 or 7 (a slot header took the old title).
const std::string PREV_FILE_INFO = "Previous            ";
// No case expects 9 as its main version, so a leftover cannot pass as a correct result.
constexpr int32_t PREV_MAIN = 9;

// Expected values when no block is found. Fields not set here keep the defaults of
// DescriptorValues, so the comparison also demands that they return to those defaults after the
// earlier block.
DescriptorValues NoBlock() {
    DescriptorValues D;
    D.SigTyp = 0;
    D.FileInfo.clear();
    D.MainVersNr = 0;
    D.AppVersMin = D.AppBaudRate = D.AppPageLen = D.AppPgPrgTi = D.AppEraseTi = D.AdrSignatur = 0;
    return D;
}

// Expected values of the usual Type7 call with title Fixture, version 3 and processor 20. A is the
// address of the magic's first byte. The title is padded with blanks to 20 characters in FileInfo
// but not in DataInfo.
DescriptorValues FixtureBlock(int32_t A) {
    DescriptorValues D = NoBlock();
    D.SigTyp = 7;
    D.DataInfo = "Fixture  <Vers.: 3 >";
    D.FileInfo = "Fixture             ";
    D.MainVersNr = D.AppVersNr = 3;
    D.ProzNummer = D.AppCpuNr = 20;
    D.ProzFuseL = 0xE1;
    D.ProzFuseH = 0xD9;
    D.ProzFuseE = 0xFF;
    D.GTypNr = 42;
    D.AppBaudRate = 4;
    D.AppPgPrgTi = 20;
    D.AppEraseTi = 10;
    D.AdrSignatur = A;
    return D;
}

struct Case {
    const char* Name;
    int32_t Start;
    std::vector<int> Bytes;
    DescriptorValues Want;
};

std::vector<Case> Cases() {
    std::vector<Case> C;
    C.push_back({"NoA5Byte", 0, {0x00, 0x11, 0x22, 0x33}, NoBlock()});
    C.push_back({"Type7MinorZero", 0, Type7(10, 20, 0, 4, 0, 42, 3, 20, "Fixture"), FixtureBlock(8)});
    {
        DescriptorValues D = FixtureBlock(8);
        D.DataInfo = "Fixture  <Vers.: 3.12 >";
        // A minor version other than 0 also appears in the text, as 3.12; with 0 the text stays at
        // 3.
        D.AppVersMin = 12;
        C.push_back({"Type7MinorTwelve", 0, Type7(10, 20, 0, 4, 12, 42, 3, 20, "Fixture"), D});
    }
    {
        DescriptorValues D = FixtureBlock(8);
        // The only input that differs from Type7MinorZero is the baud byte, now 0. It makes the
        // page and erase times come out as 0 although the bytes 20 and 10 are still in the block.
        D.AppBaudRate = D.AppPgPrgTi = D.AppEraseTi = 0;
        C.push_back({"Type7OldFormTimesZeroed", 0, Type7(10, 20, 0, 0, 0, 42, 3, 20, "Fixture"), D});
    }
    {
        DescriptorValues D = FixtureBlock(8);
        D.DataInfo = "ABCDEFGHIJKLMNOPQRSTUVWXY  <Vers.: 3 >";
        // Only FileInfo is cut, at the letter T; DataInfo keeps all 25 letters.
        D.FileInfo = "ABCDEFGHIJKLMNOPQRST";
        C.push_back(
            {"Type7LongTitleCutTo20", 0, Type7(10, 20, 0, 4, 0, 42, 3, 20, "ABCDEFGHIJKLMNOPQRSTUVWXY"), D});
    }
    {
        // Processor below 20: no FuseH/FuseE bytes, the title follows FuseL.
        DescriptorValues D = NoBlock();
        D.SigTyp = 6;
        D.DataInfo = "Old  <Vers.: 2 >";
        D.FileInfo = "Old                 ";
        D.MainVersNr = D.AppVersNr = 2;
        D.ProzNummer = 5;
        D.ProzFuseL = 0xAA;
        D.ProzFuseH = D.ProzFuseE = 0;
        // Comes from the byte behind the title's zero. AdrSignatur stays 0 although the magic is
        // at address 1, as only type 7 blocks publish their address in these cases.
        D.AppCpuNr = 0x33;
        D.GTypNr = 0;
        C.push_back({"Type6SmallProcessor", 0,
                     Cat({{0, 0xA5, 0x55, 0x06, 2, 5, 0xAA}, Text("Old"), {0, 0x33, 0}}), D});
    }
    {
        DescriptorValues D = NoBlock();
        D.SigTyp = 6;
        D.DataInfo = "Mega  <Vers.: 4 >";
        D.FileInfo = "Mega                ";
        D.MainVersNr = D.AppVersNr = 4;
        D.ProzNummer = 21;
        D.ProzFuseL = 1;
        D.ProzFuseH = 2;
        D.ProzFuseE = 3;
        D.AppCpuNr = 0x44;
        D.GTypNr = 0;
        C.push_back({"Type6MegaWithThreeFuses", 0,
                     Cat({{0, 0xA5, 0x55, 0x06, 4, 21, 1, 2, 3}, Text("Mega"), {0, 0x44}}), D});
    }
    {
        // In type 5 the title follows the version directly, with no processor or fuse bytes, and
        // only DataInfo and the type are filled.
        DescriptorValues D = NoBlock();
        D.SigTyp = 5;
        D.DataInfo = "Ancient  <Vers.: 1 >";
        C.push_back({"Type5ClearsTheLastTitle", 0, Cat({{0, 0xA5, 0x55, 0x05, 1}, Text("Ancient"), {0}}), D});
    }
    // The byte at MemStartAdr is never a candidate; the one after it is.
    C.push_back({"MagicAtMemStartAdrIgnored", 0x10, {0xA5, 0x55, 0x07, 3, 20, 1, 2, 3, 0x41, 0}, NoBlock()});
    {
        DescriptorValues D = NoBlock();
        D.SigTyp = 7;
        D.DataInfo = "A  <Vers.: 3.255 >";
        D.FileInfo = "A                   ";
        D.MainVersNr = D.AppVersNr = 3;
        D.ProzNummer = D.AppCpuNr = 20;
        D.ProzFuseL = 1;
        D.ProzFuseH = 2;
        D.ProzFuseE = 3;
        D.GTypNr = 0x00; // A-1 is the image's first byte
        D.AdrSignatur = 0x11;
        // A-8..A-2 lie below MemStartAdr but inside the image: they read as the fill value.
        D.AppBaudRate = D.AppPageLen = D.AppVersMin = 0xFF;
        D.AppPgPrgTi = D.AppEraseTi = 0xFF;
        C.push_back(
            {"MagicAfterMemStartAdrFound", 0x10, {0x00, 0xA5, 0x55, 0x07, 3, 20, 1, 2, 3, 0x41, 0}, D});
    }
    {
        // Magic ends at MemStopAdr: found; everything behind it reads as the fill value.
        DescriptorValues D = NoBlock();
        D.SigTyp = 7;
        D.DataInfo = "ÿ  <Vers.: 255 >"; // the fill byte FFh in the code page of image texts
        // Padding counts characters, not bytes: one letter and 19 blanks make 20, though the
        // letter takes two bytes in UTF-8.
        D.FileInfo = "ÿ" + std::string(19, ' ');
        D.MainVersNr = D.AppVersNr = D.ProzNummer = D.AppCpuNr = 255;
        D.ProzFuseL = D.ProzFuseH = D.ProzFuseE = 255;
        D.GTypNr = 8;
        D.AppEraseTi = 5;
        D.AppPgPrgTi = 6;
        D.AppPageLen = 7;
        D.AppBaudRate = 1;
        D.AdrSignatur = 8;
        C.push_back({"MagicEndingAtMemStopAdrFound", 0, {0, 0, 5, 6, 7, 1, 0, 8, 0xA5, 0x55, 0x07}, D});
    }
    // The image ends at address 9, so the type byte at 10 is outside it and the magic is
    // incomplete.
    C.push_back({"MagicCutByMemStopAdrNotFound", 0, {0, 0, 5, 6, 7, 1, 0, 8, 0xA5, 0x55}, NoBlock()});
    {
        // A title without its zero ends with the byte before MemStopAdr.
        DescriptorValues D = NoBlock();
        // The title starts at address 9 and the image stops at 13, where the E is, so only ABCD is
        // kept. The magic is at 1, which puts the baud, page and time bytes at negative addresses;
        // those read as 0, not as the fill value.
        D.SigTyp = 7;
        D.DataInfo = "ABCD  <Vers.: 1 >";
        D.FileInfo = "ABCD                ";
        D.MainVersNr = D.AppVersNr = 1;
        D.ProzNummer = D.AppCpuNr = 20;
        D.ProzFuseL = 6;
        D.ProzFuseH = 7;
        D.ProzFuseE = 8;
        D.GTypNr = 0;
        D.AdrSignatur = 1;
        C.push_back({"UnterminatedTitleEndsBeforeMemStopAdr", 0,
                     Cat({{0, 0xA5, 0x55, 0x07, 1, 20, 6, 7, 8}, Text("ABCDE")}), D});
    }
    {
        DescriptorValues D = NoBlock();
        D.SigTyp = 6;
        D.DataInfo = "Low  <Vers.: 2 >";
        D.FileInfo = "Low                 ";
        D.MainVersNr = D.AppVersNr = 2;
        D.ProzNummer = 5;
        D.ProzFuseL = 0xAA;
        D.ProzFuseH = D.ProzFuseE = 0;
        D.AppCpuNr = 0x33;
        D.GTypNr = 0;
        // The type 6 block at address 1 comes first. Nothing of the type 7 block behind it may mix
        // in, neither its address nor its baud rate.
        C.push_back({"LowerOfTwoBlocksWins", 0,
                     Cat({{0, 0xA5, 0x55, 0x06, 2, 5, 0xAA},
                          Text("Low"),
                          {0, 0x33},
                          Type7(10, 20, 0, 4, 0, 42, 3, 20, "Fixture")}),
                     D});
    }
    {
        DescriptorValues D = FixtureBlock(8);
        // The marker A5h AAh 55h is followed by the application version. MainVersNr and the
        // version in DataInfo remain 3, from the block.
        D.AppVersNr = 7;
        C.push_back({"AppVersionMarkerOverridesBlock", 0,
                     Cat({Type7(10, 20, 0, 4, 0, 42, 3, 20, "Fixture"), {0xA5, 0xAA, 0x55, 7}}), D});
    }
    {
        DescriptorValues D = FixtureBlock(8);
        // Counted from the A5h of this marker, the main version is at offset 6 and GTypNr at
        // offset 7. AppVersNr keeps the block's 3.
        D.MainVersNr = 5;
        D.GTypNr = 43;
        C.push_back(
            {"MainVersionMarkerOverridesBlock", 0,
             Cat({Type7(10, 20, 0, 4, 0, 42, 3, 20, "Fixture"), {0xA5, 0xAA, 0x56, 1, 1, 1, 5, 43, 0}}), D});
    }
    {
        // Markers alone: no block, but the versions they carry.
        DescriptorValues D = NoBlock();
        D.AppVersNr = 6;
        D.MainVersNr = 2;
        D.GTypNr = 17;
        C.push_back(
            {"MarkersWithoutBlock", 0, {0, 0xA5, 0xAA, 0x55, 6, 0xA5, 0xAA, 0x56, 0, 0, 0, 2, 17, 0}, D});
    }
    return C;
}

class GetDataInfoTest : public ::testing::TestWithParam<Case> {};

TEST_P(GetDataInfoTest, PublishesTheValuesOfTheBlockFound) {
    const Case& C = GetParam();
    MemImage Mem;
    Mem.InitMemRout();
    Load(Mem, 0, Type7(1, 1, 1, 1, 1, 1, PREV_MAIN, 20, "Previous"));
    GetDataInfo(Mem);
    // Without a block found here, the second run would have nothing to clear and the check for
    // leftovers would prove nothing.
    ASSERT_EQ(Mem.Desc.SigTyp, 7);

    Load(Mem, C.Start, C.Bytes);
    GetDataInfo(Mem);
    EXPECT_EQ(Mem.Desc, C.Want);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// a new case needs a Name of that form.
INSTANTIATE_TEST_SUITE_P(Blocks, GetDataInfoTest, ::testing::ValuesIn(Cases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
