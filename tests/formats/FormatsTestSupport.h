#pragma once
// Shared pieces of the format tests: the image fixture, running the outside tools, and scrambling plain Intel
// HEX text as the producing tool does.

#include "../TempDir.h"
#include "image/MemRout.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vortan::test {

inline constexpr int32_t ENGLISH = 2;
inline constexpr int32_t GERMAN = 1;

// Runs a shell command; its output goes to the test log only when it fails.
int RunTool(const std::string& Command);

// Plain text of an Intel HEX file turned into the scrambled variant: marker line first, then
// every line longer than three characters shifted up by the key.
std::string ScrambleIntelHex(const std::string& Plain, const char* LineEnd);

// Bytes of the image from MemStartAdr to MemStopAdr.
std::vector<uint8_t> ImageBytes(const MemImage& Mem);

// Every format test gets its own scratch folder and a cleared image.
class FormatTest : public TempDirTest {
  protected:
    FormatTest() { Mem.InitMemRout(); }

    MemImage Mem;
};

// One file for a reader and what it must give: the English result and, on success, the bytes
// from the lowest to the highest address written.
struct ReadCase {
    const char* Name;
    int32_t Format;
    std::string Text;
    std::string Result;
    std::vector<std::pair<int32_t, int32_t>> Bytes;
};
class ReadCases : public FormatTest, public ::testing::WithParamInterface<ReadCase> {};
inline void PrintTo(const ReadCase& C, std::ostream* Os) {
    *Os << C.Name;
}
inline std::string CaseName(const ::testing::TestParamInfo<ReadCase>& Info) {
    return Info.param.Name;
}

// A data block of an image under test.
struct Block {
    int32_t Start;
    std::vector<uint8_t> Bytes;
};
std::vector<uint8_t> RandomBytes(std::size_t N, uint32_t Seed);
void FillImage(MemImage& Mem, const std::vector<Block>& Blocks);

} // namespace vortan::test
