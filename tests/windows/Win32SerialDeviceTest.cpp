// The COM device where no port answers: nothing waits, nothing is sent.
#include "port/backends/Win32SerialDevice.h"

#include "port/backends/SystemPorts.h"

#include <chrono>
#include <gtest/gtest.h>

namespace vortan {
namespace {

TEST(Win32SerialDevice, APortThatIsNotThereFailsAtOnceAndIsLoggedOnce) {
    std::vector<std::string> Lines;
    Win32SerialDevice Dev([&](const std::string& L) { Lines.push_back(L); });
    EXPECT_FALSE(SerialDeviceExists("COM97"));
    EXPECT_FALSE(Dev.Open("COM97", 115200));
    EXPECT_FALSE(Dev.Open("\\\\.\\COM97", 115200));
    EXPECT_FALSE(Dev.Open("COM97", 115200));
    EXPECT_EQ(Lines.size(), 2u) << "one line per name";
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_EQ(Dev.ReadByte(500), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(100));
    const uint8_t B = 0xC0;
    EXPECT_FALSE(Dev.Write(&B, 1));
}

} // namespace
} // namespace vortan
