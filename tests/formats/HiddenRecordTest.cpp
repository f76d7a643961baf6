// Records a reader would not see: behind blanks, control characters or a byte-order mark, with a
// small "s", in a UTF-16 text, and files that are no image at all. Lines without a record mark
// stay comments.
#include "FormatsTestSupport.h"
#include "formats/RWFiles.h"

#include <gtest/gtest.h>

using namespace vortan;
using namespace vortan::test;

namespace {

using namespace std::string_literals;

const std::string INTEL = ":0400000011121314B2\r\n";
const std::string INTEL_END = ":00000001FF\r\n";
const std::string MOTOROLA = "S10500101122B7\r\n";
const std::string TEK = "/001001021102\r\n";
const std::string TEK_EXT = "%0A63721FAB\r\n";
const std::string MID_BOM = "\xEF\xBB\xBF";

std::string Utf16Le(const std::string& Ascii) {
    std::string Out = "\xFF\xFE";
    for (const char C : Ascii)
        Out += std::string(1, C) + '\0';
    return Out;
}

std::string IntelJunk(int Line) {
    return "Intel-hex-file characters before the record mark ':' in Line : " + std::to_string(Line);
}

INSTANTIATE_TEST_SUITE_P(
    HiddenRecords, ReadCases,
    ::testing::Values(
        // Two files put together, the second saved with a byte-order mark: its address record
        // would be lost and its data would land at 0.
        ReadCase{"IntelBomOfASecondFile",
                 IntStHex,
                 INTEL + INTEL_END + MID_BOM + ":020000040001F9\r\n:02000000AABB99\r\n" + INTEL_END,
                 IntelJunk(3),
                 {}},
        ReadCase{"IntelBlank", IntStHex, INTEL + " " + INTEL_END, IntelJunk(2), {}},
        ReadCase{"IntelTab", IntStHex, "\t" + INTEL, IntelJunk(1), {}},
        ReadCase{"IntelNul", IntStHex, INTEL + "\0"s + INTEL_END, IntelJunk(2), {}},
        ReadCase{"IntelControlCharacter", IntStHex, INTEL + "\x01" + INTEL_END, IntelJunk(2), {}},
        // Line feeds alone: blanks are dropped from every line, the mark behind a MID_BOM is not.
        ReadCase{"IntelLineFeedFileReadsBehindBlanks",
                 IntStHex,
                 " :0400000011121314B2\n",
                 "",
                 {{0, 0x11}, {1, 0x12}, {2, 0x13}, {3, 0x14}}},
        ReadCase{"IntelLineFeedFileBom",
                 IntStHex,
                 ":0400000011121314B2\n" + MID_BOM + ":00000001FF\n",
                 IntelJunk(2),
                 {}},
        ReadCase{"IntelCommentsStaySkipped",
                 IntStHex,
                 "  made by hand: see notes\r\n\t\r\n" + INTEL + INTEL_END,
                 "",
                 {{0, 0x11}, {1, 0x12}, {2, 0x13}, {3, 0x14}}},
        ReadCase{"IntelUtf16",
                 IntStHex,
                 Utf16Le(INTEL + INTEL_END),
                 "UTF-16 text file: object files are read as 8-bit text",
                 {}},
        ReadCase{"MotorolaBlank",
                 MotS1,
                 " " + MOTOROLA,
                 "Motorola-hex-file characters before the record mark 'S' in Line : 1",
                 {}},
        ReadCase{"MotorolaBom",
                 MotS1,
                 MOTOROLA + MID_BOM + "S9030000FC\r\n",
                 "Motorola-hex-file characters before the record mark 'S' in Line : 2",
                 {}},
        ReadCase{"MotorolaSmallS",
                 MotS1,
                 "S0030000FC\r\ns10500101122B7\r\n",
                 "Motorola-hex-file record mark 's' in lower case in Line : 2",
                 {}},
        ReadCase{"MotorolaCommentsStaySkipped",
                 MotS1,
                 "  Serial 12\r\n" + MOTOROLA,
                 "",
                 {{0x10, 0x11}, {0x11, 0x22}}},
        ReadCase{"MotorolaUtf16",
                 MotS1,
                 Utf16Le(MOTOROLA),
                 "UTF-16 text file: object files are read as 8-bit text",
                 {}},
        ReadCase{"TektronixTab",
                 TektHex,
                 "\t" + TEK,
                 "Tektronics-hex-file characters before the record mark '/' in Line : 1",
                 {}},
        ReadCase{"TektronixExtendedNul",
                 TektExHex,
                 "\0"s + TEK_EXT,
                 "Tektronics-hex-file characters before the record mark '%' in Line : 1",
                 {}},
        ReadCase{"TektronixExtendedBom",
                 TektExHex,
                 TEK_EXT + MID_BOM + TEK_EXT,
                 "Tektronics-hex-file characters before the record mark '%' in Line : 2",
                 {}}),
    CaseName);

// An ELF file is no image in any format; as a binary file its header would go to the flash.
TEST_F(FormatTest, AnElfFileIsRefusedInEveryFormat) {
    WriteBytes("blink.elf", "\x7F"
                            "ELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x53\0"s);
    for (const int32_t Format :
         {BinFile, HexFile, IntStHex, IntExHex, TektHex, TektExHex, MotS1, MotS2, MotS3}) {
        EXPECT_EQ(LoadFile(Mem, Path("blink.elf"), Format, ENGLISH),
                  "ELF file: no image in the chosen format (ELF files are not read)")
            << Format;
        EXPECT_EQ(Mem.MemStartAdr, NO_START_ADR);
    }
    EXPECT_EQ(LoadFile(Mem, Path("blink.elf"), BinFile, GERMAN),
              "ELF-Datei: kein Abbild im gewählten Format (ELF-Dateien werden nicht gelesen)");
}

} // namespace
