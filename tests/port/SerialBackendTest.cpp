// The production serial devices against a real pseudo-terminal, the termios device's low-latency
// request included.
#include "QtCoreApp.h"
#include "TempDir.h"
#include "port/backends/PortStack.h"
#include "port/backends/QtSerialDevice.h"
#include "port/backends/TermiosSerialDevice.h"

#include <QCoreApplication>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace vortan {
namespace {

// The far end of a pty: what a box would see.
class PtyMaster {
  public:
    PtyMaster() {
        Fd = posix_openpt(O_RDWR | O_NOCTTY);
        if (Fd >= 0 && grantpt(Fd) == 0 && unlockpt(Fd) == 0) Path = ptsname(Fd);
        // A second handle on the device side, opened before the device under test takes it,
        // only to see what waits in the device's input queue.
        if (!Path.empty()) Watch = open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~PtyMaster() {
        if (Watch >= 0) close(Watch);
        if (Fd >= 0) close(Fd);
    }
    // Waits (at most 2 s) until N bytes sent wait in the device's input queue.
    bool WaitQueued(int N) {
        const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int Queued = 0;
        while (ioctl(Watch, FIONREAD, &Queued) == 0 && Queued < N) {
            if (std::chrono::steady_clock::now() >= End) return false;
            poll(nullptr, 0, 1);
        }
        return Queued >= N;
    }
    void Send(std::vector<uint8_t> B) {
        ASSERT_EQ(write(Fd, B.data(), B.size()), static_cast<ssize_t>(B.size()));
    }
    // Up to N bytes, waiting at most 1 s in all.
    std::vector<uint8_t> Receive(std::size_t N) {
        std::vector<uint8_t> Got;
        const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (Got.size() < N && std::chrono::steady_clock::now() < End) {
            pollfd P{Fd, POLLIN, 0};
            if (poll(&P, 1, 50) <= 0) continue;
            uint8_t B[64];
            const ssize_t K = read(Fd, B, std::min(sizeof B, N - Got.size()));
            if (K > 0) Got.insert(Got.end(), B, B + K);
        }
        return Got;
    }
    int Fd = -1;
    int Watch = -1;
    std::string Path;
};

struct Backend {
    const char* Name;
    std::function<std::unique_ptr<SerialDevice>()> Make;
};

class SerialBackend : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(Pty.Path.empty());
        Dev = GetParam().Make();
        ASSERT_TRUE(Dev->Open(Pty.Path, 115200));
    }
    PtyMaster Pty;
    std::unique_ptr<SerialDevice> Dev;
};

int64_t MsSince(std::chrono::steady_clock::time_point T) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T)
        .count();
}

TEST_P(SerialBackend, BytesTravelBothWaysUnchanged) {
    // Raw mode: no byte is eaten or translated, the line-control ones included.
    const std::vector<uint8_t> All = {0x00, 0x03, 0x0A, 0x0D, 0x11, 0x13, 0x7F, 0xA4, 0xFF};
    ASSERT_TRUE(Dev->Write(All.data(), All.size()));
    EXPECT_EQ(Pty.Receive(All.size()), All);
    Pty.Send(All);
    std::vector<uint8_t> Got;
    for (std::size_t I = 0; I < All.size(); ++I)
        Got.push_back(static_cast<uint8_t>(Dev->ReadByte(500)));
    EXPECT_EQ(Got, All);
}

TEST_P(SerialBackend, ReadWaitsItsWholeTimeOut) {
    const auto T = std::chrono::steady_clock::now();
    EXPECT_EQ(Dev->ReadByte(60), -1);
    EXPECT_GE(MsSince(T), 55);
}

TEST_P(SerialBackend, ByteArrivingDuringTheWaitIsTakenAtOnce) {
    std::thread Late([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Pty.Send({0x53});
    });
    // The wait is long enough that only a read that missed the byte runs it out.
    const int32_t Wait = 30000;
    const auto T = std::chrono::steady_clock::now();
    EXPECT_EQ(Dev->ReadByte(Wait), 0x53);
    EXPECT_LT(MsSince(T), Wait);
    Late.join();
}

TEST_P(SerialBackend, PurgeDropsWhatWasReceived) {
    Pty.Send({1, 2, 3});
    ASSERT_TRUE(Pty.WaitQueued(3));
    EXPECT_EQ(Dev->ReadByte(500), 1);
    Dev->Purge();
    EXPECT_EQ(Dev->ReadByte(30), -1);
    Pty.Send({4});
    EXPECT_EQ(Dev->ReadByte(500), 4);
}

TEST_P(SerialBackend, PurgeKeepsWhatWasJustSent) {
    const uint8_t Restart = 202;
    ASSERT_TRUE(Dev->Write(&Restart, 1));
    Dev->Purge();
    EXPECT_EQ(Pty.Receive(1), std::vector<uint8_t>{202});
}

TEST_P(SerialBackend, MissingDeviceFailsToOpenAndAnswersAtOnce) {
    auto Other = GetParam().Make();
    EXPECT_FALSE(Other->Open("/dev/vortan-no-such-port", 115200));
    EXPECT_FALSE(Other->IsOpen());
    const int32_t Wait = 30000;
    const auto T = std::chrono::steady_clock::now();
    EXPECT_EQ(Other->ReadByte(Wait), -1);
    EXPECT_LT(MsSince(T), Wait);
    const uint8_t B = 1;
    EXPECT_FALSE(Other->Write(&B, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SerialBackend,
    ::testing::Values(Backend{"QSerialPort", [] { return std::make_unique<QtSerialDevice>(); }},
                      Backend{"Termios", [] { return std::make_unique<TermiosSerialDevice>(); }}),
    [](const auto& Info) { return Info.param.Name; });

TEST(PortStack, ComNameFromTheMapBesideTheProgramReachesThePty) {
    PtyMaster Pty;
    ASSERT_FALSE(Pty.Path.empty());
    ProgramFolder Folder{std::filesystem::temp_directory_path() /
                         ("vortan-portstack-" + std::to_string(getpid()))};
    std::filesystem::create_directories(Folder.Dir);
    std::ofstream(Folder.File(COM_PORTS_FILE)) << "COM4=" << Pty.Path << "\n";

    PortStack Stack(Folder, nullptr);
    Stack.Com.CreateCom();
    Stack.Com.OpenCom(4, 115200);
    EXPECT_FALSE(Stack.Com.D2XXAkt) << "no FTDI device on this machine";
    Stack.Com.OutCom4Bt(0xC1, 0xC2, 0xC3, 0xC4);
    EXPECT_EQ(Pty.Receive(4), (std::vector<uint8_t>{0xC1, 0xC2, 0xC3, 0xC4}));
    Pty.Send({164});
    EXPECT_EQ(Stack.Com.InCom(), 164);
    Stack.Com.CloseCom();
    EXPECT_EQ(Stack.Com.InComFst(), -1);
    std::filesystem::remove_all(Folder.Dir);
}

// The termios device's low-latency request, with sysfs in a folder of the test's own: an FTDI
// adapter's latency timer at 1 ms while the port is open and back on close; a terminal that
// has no low latency (a pty refuses the flag) is used all the same and named once in the log.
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

// A second open of a held device fails and names the holder; once the holder lets go the
// device opens, so a run's lock never outlives it.
TEST(TermiosDevice, HeldDeviceIsRefusedWithItsHolderUntilReleased) {
    PtyMaster Pty;
    ASSERT_FALSE(Pty.Path.empty());
    TermiosSerialDevice First, Second;
    ASSERT_TRUE(First.Open(Pty.Path, 115200));
    EXPECT_FALSE(Second.Open(Pty.Path, 115200));
    ASSERT_TRUE(Second.HeldBy().has_value());
    EXPECT_NE(Second.HeldBy()->find("PID " + std::to_string(getpid())), std::string::npos)
        << *Second.HeldBy();
    First.Close();
    EXPECT_TRUE(Second.Open(Pty.Path, 115200));
    EXPECT_FALSE(Second.HeldBy().has_value());
}

// The far end goes away (the box unplugged, its terminal closed): a read says so at once instead
// of polling the hung-up device for its whole wait, and the device stays lost.
TEST(TermiosDevice, HungUpDeviceIsLostAndAnswersAtOnce) {
    PtyMaster Pty;
    ASSERT_FALSE(Pty.Path.empty());
    TermiosSerialDevice Dev;
    ASSERT_TRUE(Dev.Open(Pty.Path, 115200));
    EXPECT_FALSE(Dev.Lost());
    close(Pty.Watch);
    Pty.Watch = -1;
    close(Pty.Fd);
    Pty.Fd = -1;
    const auto T = std::chrono::steady_clock::now();
    EXPECT_EQ(Dev.ReadByte(3000), -1);
    EXPECT_EQ(Dev.ReadByte(3000), -1);
    EXPECT_LT(MsSince(T), 1000);
    EXPECT_TRUE(Dev.Lost());
    const uint8_t B = 0xC1;
    EXPECT_FALSE(Dev.Write(&B, 1));
}

} // namespace
} // namespace vortan
