// The termios device's low-latency request, with sysfs in a folder of the test's own: an FTDI
// adapter's latency timer at 1 ms while the port is open and back on close; a terminal that
// has no low latency (a pty refuses the flag) is used all the same and named once in the log.
#include "PtyMaster.h"
#include "TempDir.h"
#include "port/backends/TermiosSerialDevice.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vortan {
namespace {

using test::PtyMaster;

class LowLatency : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_FALSE(Pty.Path.empty());
    }

    // Where the kernel would show the latency timer of the pty's character device.
    std::filesystem::path TimerFile() const {
        struct stat St {};
        EXPECT_EQ(stat(Pty.Path.c_str(), &St), 0);
        return Dir / "dev/char" /
               (std::to_string(major(St.st_rdev)) + ":" + std::to_string(minor(St.st_rdev))) /
               "device/latency_timer";
    }
    std::string Timer() const {
        std::string V;
        std::ifstream(TimerFile()) >> V;
        return V;
    }
    // A device whose sysfs is the test's folder.
    TermiosSerialDevice Device() {
        return TermiosSerialDevice{[this](const std::string& L) { Log.push_back(L); }, Dir};
    }

    PtyMaster Pty;
    std::vector<std::string> Log;
};

TEST_F(LowLatency, FtdiTimerIsOneMillisecondWhileOpenAndComesBackOnClose) {
    std::filesystem::create_directories(TimerFile().parent_path());
    std::ofstream(TimerFile()) << "16\n";
    TermiosSerialDevice Ftdi = Device();
    for (int Round = 0; Round < 2; ++Round) {
        ASSERT_TRUE(Ftdi.Open(Pty.Path, 115200));
        EXPECT_EQ(Timer(), "1");
        Pty.Send({0x53});
        EXPECT_EQ(Ftdi.ReadByte(500), 0x53);
        Ftdi.Close();
        EXPECT_EQ(Timer(), "16");
    }
    EXPECT_TRUE(Log.empty()) << "the timer took effect; the flag the pty refuses does not matter";
}

TEST_F(LowLatency, TerminalWithoutLowLatencyIsUsedAndLoggedOnce) {
    TermiosSerialDevice Plain = Device();
    for (int Round = 0; Round < 3; ++Round) {
        ASSERT_TRUE(Plain.Open(Pty.Path, 115200));
        Pty.Send({0x53});
        EXPECT_EQ(Plain.ReadByte(500), 0x53);
    }
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_NE(Log[0].find(Pty.Path), std::string::npos) << Log[0];
    EXPECT_NE(Log[0].find("TIOCGSERIAL"), std::string::npos) << Log[0];
}

} // namespace
} // namespace vortan
