#include <gtest/gtest.h>

#include "image/MemRout.h"

using namespace vortan;

TEST(MemRout, ClearedImageReadsFillValueAndHasEmptyBounds) {
    MemImage Mem;
    Mem.InitMemRout();
    EXPECT_EQ(Mem.MemStartAdr, 2147483647);
    EXPECT_EQ(Mem.MemStopAdr, 0);
    EXPECT_EQ(Mem.ByteAt(0), 255);
    EXPECT_EQ(Mem.ByteAt(MAXRAMMEM), 255);
}
