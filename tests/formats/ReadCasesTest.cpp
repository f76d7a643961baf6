/*
 * Writes each case's text to a file, loads it in the case's format and compares the returned
 * message, then the image. An empty Result means the load must succeed.
 */
#include "FormatsTestSupport.h"
#include "formats/RWFiles.h"

#include <gtest/gtest.h>

using namespace vortan;
using namespace vortan::test;

// The cases themselves are instantiated beside each format's other tests.
TEST_P(ReadCases, LoadsRecordsOrStopsWithItsMessage) {
    const ReadCase& C = GetParam();
    WriteBytes("in.txt", C.Text);
    EXPECT_EQ(LoadFile(Mem, Path("in.txt"), C.Format, ENGLISH), C.Result);
    if (!C.Result.empty()) {
        EXPECT_EQ(Mem.MemStartAdr, NO_START_ADR) << "a failed read leaves the image cleared";
        return;
    }
    for (const auto& [Adr, Value] : C.Bytes)
        EXPECT_EQ(Mem.ByteAt(Adr), Value) << std::hex << Adr;
    // Bytes must be non-empty and in ascending order here, as its ends give the expected bounds.
    EXPECT_EQ(Mem.MemStartAdr, C.Bytes.front().first);
    EXPECT_EQ(Mem.MemStopAdr, C.Bytes.back().first);
}
