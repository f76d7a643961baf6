#include "config/Catalogue.h"

#include <bit>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

using namespace vortan;

namespace {

struct Row {
    int32_t Code;
    std::string Name;
    int32_t Size;
    int32_t Page;
    bool ExtFuse;
};

class CatalogueTest : public ::testing::TestWithParam<Row> {};

std::string CodeName(const ::testing::TestParamInfo<Row>& Info) {
    const int32_t C = Info.param.Code;
    return C < 0 ? "CodeMinus" + std::to_string(-C) : "Code" + std::to_string(C);
}

TEST_P(CatalogueTest, AnswersAllFourFactsOfACode) {
    const Row& R = GetParam();
    EXPECT_EQ(GetProzName(R.Code), R.Name);
    EXPECT_EQ(GetProzSizeInByte(R.Code), R.Size);
    EXPECT_EQ(GetProzPageByte(R.Code), R.Page);
    EXPECT_EQ(GetProzExFuse(R.Code), R.ExtFuse);
}

// Codes without a row answer: empty name, size 0, page 64, no extended fuse.
INSTANTIATE_TEST_SUITE_P(Unlisted, CatalogueTest,
                         ::testing::Values(Row{-1, "", 0, 64, false}, Row{8, "", 0, 64, false},
                                           Row{35, "", 0, 64, false}, Row{41, "", 0, 64, false},
                                           Row{100, "", 0, 64, false}, Row{230, "", 0, 64, false},
                                           Row{237, "", 0, 64, false}, Row{251, "", 0, 64, false}),
                         CodeName);

INSTANTIATE_TEST_SUITE_P(
    Listed, CatalogueTest,
    ::testing::Values(Row{0, "AT 89S 8252", 8192, 64, false}, Row{5, "AT 90S 8515", 8192, 64, false},
                      Row{21, "ATMEGA 16", 16384, 128, false}, Row{24, "ATMEGA 64", 65536, 256, true},
                      Row{26, "ATMEGA 103", 131072, 64, false}, Row{29, "AT90PWM3", 8192, 64, true},
                      Row{33, "AT90CAN128", 131072, 256, true}, Row{34, "ATMEGA 328", 32768, 128, true},
                      Row{40, "Tiny2313", 2048, 32, true}, Row{50, "ATtiny13", 1024, 32, false},
                      Row{52, "ATtiny25", 2048, 32, true}, Row{54, "ATtiny24", 2048, 32, true},
                      Row{238, "Generic CPU 64MB", 67108864, 64, false},
                      Row{240, "Generic CPU 16MB", 16777216, 64, false},
                      Row{250, "Generic CPU 16KB", 16384, 64, false}),
    CodeName);

TEST(Catalogue, GenericSizesDoubleDownwardsAndOnlyTheNamedPartsHaveExtendedFuses) {
    for (int32_t K = 0; K <= 12; ++K)
        EXPECT_EQ(GetProzSizeInByte(250 - K), 16384 << K) << "code " << 250 - K;
    for (int32_t Code = -1; Code <= 255; ++Code) {
        const bool Want = Code == 24 || Code == 25 || (Code >= 29 && Code <= 34) || Code == 40 ||
                          (Code >= 51 && Code <= 54);
        EXPECT_EQ(GetProzExFuse(Code), Want) << "code " << Code;
    }
}

#ifdef VORTAN_AVR_LIBC_INCLUDE
// Each part against avr-libc's device header, which gives its flash end, its page size (only a
// part with a page buffer has one) and its number of fuse bytes.
struct DeviceHeader {
    int32_t Code;
    const char* Header;
};

std::optional<long> HeaderValue(const std::string& Text, const std::string& Name) {
    const std::regex Define("#\\s*define\\s+" + Name + "\\s+\\(?(0x[0-9A-Fa-f]+|[0-9]+)");
    std::smatch M;
    if (!std::regex_search(Text, M, Define)) return std::nullopt;
    return std::stol(M[1].str(), nullptr, 0);
}

TEST(Catalogue, EveryAvrPartAgreesWithItsDeviceHeader) {
    constexpr DeviceHeader HEADERS[] = {
        {AT90S1200, "io1200.h"},   {AT90S2313, "io2313.h"},  {AT90S2323, "io2323.h"},
        {AT90S4414, "io4414.h"},   {AT90S8515, "io8515.h"},  {AT90S4433, "io4433.h"},
        {AT90S8535, "io8535.h"},   {ATMEGA8, "iom8.h"},      {ATMEGA16, "iom16.h"},
        {ATMEGA8515, "iom8515.h"}, {ATMEGA32, "iom32.h"},    {ATMEGA64, "iom64.h"},
        {ATMEGA128, "iom128.h"},   {ATMEGA103, "iom103.h"},  {ATMEGA161, "iom161.h"},
        {ATMEGA323, "iom323.h"},   {AT90PWM3, "io90pwmx.h"}, {AT90PWM316, "io90pwm316.h"},
        {ATMEGA164, "iom164p.h"},  {ATMEGA324, "iom324p.h"}, {AT90CAN128, "iocan128.h"},
        {ATMEGA328, "iom328p.h"},  {TINY2313, "iotn2313.h"}, {ATINY13, "iotn13.h"},
        {ATINY45, "iotn45.h"},     {ATINY25, "iotn25.h"},    {ATINY44, "iotn44.h"},
        {ATINY24, "iotn24.h"},
    };
    for (const DeviceHeader& H : HEADERS) {
        std::ifstream In(std::string(VORTAN_AVR_LIBC_INCLUDE) + "/avr/" + H.Header);
        ASSERT_TRUE(In) << H.Header;
        std::stringstream Text;
        Text << In.rdbuf();
        const std::string Name = GetProzName(H.Code) + " (" + H.Header + ")";
        const auto FlashEnd = HeaderValue(Text.str(), "FLASHEND");
        ASSERT_TRUE(FlashEnd) << Name;
        EXPECT_EQ(GetProzSizeInByte(H.Code), *FlashEnd + 1) << Name;
        const auto Page = HeaderValue(Text.str(), "SPM_PAGESIZE");
        EXPECT_EQ(ProgramsBytewise(H.Code), !Page.has_value()) << Name;
        if (!Page) continue;
        EXPECT_EQ(GetProzPageByte(H.Code), *Page) << Name;
        const auto Fuses = HeaderValue(Text.str(), "FUSE_MEMORY_SIZE");
        ASSERT_TRUE(Fuses) << Name;
        EXPECT_EQ(std::popcount(GetProzFuseBytes(H.Code)), *Fuses) << Name;
        EXPECT_EQ(GetProzExFuse(H.Code), *Fuses == 3) << Name;
    }
}
#else
TEST(Catalogue, EveryAvrPartAgreesWithItsDeviceHeader) {
    GTEST_SKIP() << "avr-libc's device headers are not installed";
}
#endif

// The classic parts and the ATmega103 take no Write Fuse instruction; every other part takes
// one for each of its fuse bytes, low first.
TEST(Catalogue, FuseBytesAreTheLowOnesAndNoneForTheByteProgrammedParts) {
    for (const int32_t Code : ProzCodes()) {
        const uint8_t Fuses = GetProzFuseBytes(Code);
        EXPECT_TRUE(Fuses == 0 || Fuses == FUSE_LOW_BYTE || Fuses == (FUSE_LOW_BYTE | FUSE_HIGH_BYTE) ||
                    Fuses == ALL_FUSE_BYTES)
            << Code;
        if (ProgramsBytewise(Code)) {
            EXPECT_EQ(Fuses, 0) << Code;
        }
    }
    EXPECT_EQ(GetProzFuseBytes(-1), 0);
    EXPECT_TRUE(ProgramsBytewise(-1));
}

} // namespace
