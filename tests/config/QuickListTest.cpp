#include "config/SettingsFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vortan;

namespace {

std::vector<std::string> Names(int From, int To) {
    std::vector<std::string> Out;
    for (int I = From; I <= To; ++I)
        Out.push_back("F" + std::to_string(I));
    return Out;
}

struct QuickCase {
    const char* Name;
    std::vector<std::string> Before;
    std::string Current;
    std::vector<std::string> After; // the non-empty part; the rest of the 20 entries is empty
};

class QuickListTest : public ::testing::TestWithParam<QuickCase> {};

TEST_P(QuickListTest, CurrentFileMovesToTheTop) {
    const QuickCase& C = GetParam();
    Settings S;
    for (std::size_t I = 0; I < C.Before.size(); ++I) {
        S.FileNameAry[I] = C.Before[I];
        S.FileFormatAry[I] = static_cast<int32_t>(I); // each entry keeps its own values when it moves
    }
    S.AktFileName = C.Current;
    SetAktFileInQuickList(S);
    std::vector<std::string> Got(S.FileNameAry.begin(), S.FileNameAry.end());
    std::vector<std::string> Want = C.After;
    Want.resize(QUICK_LIST_LEN);
    EXPECT_EQ(Got, Want);
    for (std::size_t I = 0; I < C.Before.size(); ++I) {
        for (std::size_t J = 0; J < QUICK_LIST_LEN; ++J) {
            if (S.FileNameAry[J] == C.Before[I] && C.Before[I] != C.Current) {
                EXPECT_EQ(S.FileFormatAry[J], static_cast<int32_t>(I)) << C.Before[I];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, QuickListTest,
    ::testing::Values(QuickCase{"PresentNameMovesUp", {"A", "B", "C"}, "B", {"B", "A", "C"}},
                      QuickCase{"FirstStaysFirst", {"A", "B", "C"}, "A", {"A", "B", "C"}},
                      QuickCase{"NewNameGoesOnTop", {"A", "B", "C"}, "D", {"D", "A", "B", "C"}},
                      QuickCase{"ComparisonIsCaseSensitive", {"A", "B"}, "a", {"a", "A", "B"}},
                      QuickCase{"FullListDropsTheOldest", Names(1, 20), "N",
                                [] {
                                    auto V = Names(1, 19);
                                    V.insert(V.begin(), "N");
                                    return V;
                                }()},
                      QuickCase{"LastOfAFullListMovesUp", Names(1, 20), "F20",
                                [] {
                                    auto V = Names(1, 19);
                                    V.insert(V.begin(), "F20");
                                    return V;
                                }()},
                      QuickCase{"EmptyNameChangesNothing", {"A", "B"}, "", {"A", "B"}},
                      QuickCase{"SingleBlankChangesNothing", {"A", "B"}, " ", {"A", "B"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(QuickList, TopEntryTakesFormatProcessorAndPackedFuses) {
    Settings S;
    S.AktFileName = "/fw/x.hex";
    S.FileFormat = 3;
    S.ProzTyp = 34;
    S.FuseLow = 0xE1;
    S.FuseHigh = 0xD9;
    S.FuseExt = 0xFF;
    SetAktFileInQuickList(S);
    EXPECT_EQ(S.FileFormatAry[0], 3);
    EXPECT_EQ(S.ProzTypAry[0], 34);
    EXPECT_EQ(S.FuseAry[0], 16767457); // $FFD9E1
    EXPECT_EQ(S.FuseAry[0] & 255, 0xE1);
    EXPECT_EQ((S.FuseAry[0] >> 8) & 255, 0xD9);
    EXPECT_EQ((S.FuseAry[0] >> 16) & 255, 0xFF);
}

} // namespace
