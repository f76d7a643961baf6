// The production serial devices against a real pseudo-terminal.
#include "QtCoreApp.h"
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
    }
    ~PtyMaster() {
        if (Fd >= 0) close(Fd);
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

TEST_P(SerialBackend, ReadWaitsItsTimeOutAndNoLonger) {
    const auto T = std::chrono::steady_clock::now();
    EXPECT_EQ(Dev->ReadByte(60), -1);
    EXPECT_GE(MsSince(T), 55);
    EXPECT_LT(MsSince(T), 500);
}

TEST_P(SerialBackend, ByteArrivingDuringTheWaitIsTakenAtOnce) {
    std::thread Late([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Pty.Send({0x53});
    });
    const auto T = std::chrono::steady_clock::now();
    EXPECT_EQ(Dev->ReadByte(2000), 0x53);
    EXPECT_LT(MsSince(T), 1000);
    Late.join();
}

TEST_P(SerialBackend, PurgeDropsWhatWasReceived) {
    Pty.Send({1, 2, 3});
    EXPECT_EQ(Dev->ReadByte(500), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    const auto T = std::chrono::steady_clock::now();
    EXPECT_EQ(Other->ReadByte(1000), -1);
    EXPECT_LT(MsSince(T), 100);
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

} // namespace
} // namespace vortan
