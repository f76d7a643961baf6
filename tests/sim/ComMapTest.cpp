// The COM map that simulators write into a shared folder.
#include "TempDir.h"
#include "sim/StateFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

namespace {

class ComMapTest : public TempDirTest {};

TEST_F(ComMapTest, SimulatorsStartedTogetherKeepEachOthersLines) {
    WriteBytes("ComPorts.txt", "COM9=/dev/ttyUSB0\n");
    // Each thread stands for a simulator process of its own.
    std::vector<std::thread> Sims;
    for (int N = 1; N <= 8; ++N)
        Sims.emplace_back([&, N] {
            for (int Round = 0; Round < 10; ++Round) {
                std::string Error;
                EXPECT_TRUE(vortan::sim::WriteComMap(Dir.string(), N, "/dev/pts/" + std::to_string(N), Error))
                    << Error;
            }
        });
    for (std::thread& T : Sims)
        T.join();
    std::istringstream Map(ReadBytes("ComPorts.txt"));
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(Map, Line);)
        Lines.push_back(Line);
    std::sort(Lines.begin(), Lines.end());
    std::vector<std::string> Expected{"COM9=/dev/ttyUSB0"};
    for (int N = 1; N <= 8; ++N)
        Expected.push_back("COM" + std::to_string(N) + "=/dev/pts/" + std::to_string(N));
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Lines, Expected);
}

} // namespace
