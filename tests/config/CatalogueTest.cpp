#include "config/Catalogue.h"

#include <gtest/gtest.h>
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
                      Row{26, "ATMEGA 103", 16384, 64, false}, Row{29, "AT90PWM3", 8192, 64, true},
                      Row{33, "AT90CAN128", 131072, 256, true}, Row{34, "ATMEGA 328", 32768, 64, true},
                      Row{40, "Tiny2313", 2048, 32, false}, Row{52, "ATtiny25", 2048, 32, false},
                      Row{54, "ATtiny24", 2048, 32, false}, Row{238, "Generic CPU 64MB", 67108864, 64, false},
                      Row{240, "Generic CPU 16MB", 16777216, 64, false},
                      Row{250, "Generic CPU 16KB", 16384, 64, false}),
    CodeName);

TEST(Catalogue, GenericSizesDoubleDownwardsAndOnlyTheNamedPartsHaveExtendedFuses) {
    for (int32_t K = 0; K <= 12; ++K)
        EXPECT_EQ(GetProzSizeInByte(250 - K), 16384 << K) << "code " << 250 - K;
    for (int32_t Code = -1; Code <= 255; ++Code) {
        const bool Want = Code == 24 || Code == 25 || (Code >= 29 && Code <= 34);
        EXPECT_EQ(GetProzExFuse(Code), Want) << "code " << Code;
    }
}

} // namespace
