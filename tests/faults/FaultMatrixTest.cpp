// Every conversation with the box under every kind of fault, at the first, the last and six
// places between, and at every storage sector byte where a row asks for it: no run may report a
// success that the box's state does not bear out, and none may hang.
#include "FaultMatrix.h"

#include <gtest/gtest.h>
#include <string>

namespace vortan::faults {
namespace {

class FaultMatrix : public ::testing::TestWithParam<int> {};

// Without a fault every conversation does its work; only the verify, against a target that
// differs from the image, must fail. Otherwise the matrix would compare nothing.
TEST_P(FaultMatrix, WithoutAFaultTheRunDoesItsWork) {
    const Conversation& C = Conversations()[static_cast<std::size_t>(GetParam())];
    const FaultFree R = FaultFreeRun(C);
    const bool IsVerify = std::string(C.Name) == "verify";
    EXPECT_EQ(R.Success, !IsVerify);
    EXPECT_TRUE(R.Changed || IsVerify);
}

TEST_P(FaultMatrix, NoFalseSuccessAndNoHang) {
    const Conversation& C = Conversations()[static_cast<std::size_t>(GetParam())];
    int Runs = 0;
    for (int K = 0; K < FAULT_KINDS; ++K) {
        const auto Kind = static_cast<FaultKind>(K);
        if (!Guarded(C, Kind)) continue;
        for (int64_t At : MatrixPlaces(C, Kind)) {
            const RunResult R = RunWithFault(C, Kind, At);
            ++Runs;
            EXPECT_NE(R.What, Outcome::FalseSuccess)
                << FaultKindName(Kind) << " at " << At << ": " << R.Detail << " (shown: " << R.Message << ")";
            EXPECT_NE(R.What, Outcome::Hang) << FaultKindName(Kind) << " at " << At << ": " << R.Detail;
        }
    }
    EXPECT_GT(Runs, 0);
}

INSTANTIATE_TEST_SUITE_P(Conversations, FaultMatrix,
                         ::testing::Range(0, static_cast<int>(Conversations().size())),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             std::string Name;
                             for (char Ch :
                                  std::string(Conversations()[static_cast<std::size_t>(Info.param)].Name))
                                 if (std::isalnum(static_cast<unsigned char>(Ch))) Name += Ch;
                             return Name;
                         });

} // namespace
} // namespace vortan::faults
