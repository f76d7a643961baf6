// The serial devices and the command set against vortan-sim on a pty, found through the COM map.
#include "QtCoreApp.h"
#include "SimProcess.h"
#include "port/FakeFtdiDriver.h"
#include "port/backends/QtSerialDevice.h"
#include "port/backends/SystemPorts.h"
#include "port/backends/TermiosSerialDevice.h"
#include "protocol/Progrout.h"

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace vortan {
namespace {

struct Device {
    const char* Name;
    std::function<std::unique_ptr<SerialDevice>()> Make;
};

class SimPty : public ::testing::TestWithParam<Device> {};

TEST_P(SimPty, HandshakeAndTargetRoundTripThroughTheComMap) {
    ProgramFolder Folder{std::filesystem::temp_directory_path() /
                         ("vortan-simpty-" + std::to_string(getpid()) + GetParam().Name)};
    std::filesystem::create_directories(Folder.Dir);
    bench::SimProcess Sim;
    ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, {"--firmware", "42", "--storage", "38", "--com", "5", "--folder",
                                           Folder.Dir.string()}));

    SteadyClock Clk;
    auto Sio = GetParam().Make();
    FakeFtdiDriver NoUsb(Clk);
    D2XXUnit Usb(NoUsb);
    ComPortMap Ports(Folder, ListSystemSerialPorts);
    ComRt Com(*Sio, Usb, Clk, Ports, nullptr);
    Settings S;
    Progrout P(Com, S);
    Com.CreateCom();
    Com.OpenCom(5, 115200);
    ASSERT_TRUE(P.TestProgrammerReady());
    EXPECT_EQ(S.PgVers, 42);
    EXPECT_EQ(S.FlashCode, 38);

    ASSERT_TRUE(P.InitProgMode());
    P.EraseAvr();
    TDatAry DA{};
    for (int I = 0; I < 8; ++I)
        DA[I] = 0xA0 + I;
    EXPECT_TRUE(P.MoveAvrPage(0x40, DA));
    EXPECT_EQ(P.ReadAvrByte(0x40), 0xFF) << "loaded but not written yet";
    P.ReleaseReset();
    Com.CloseCom();
    Com.DestroyCom();
    Sim.Stop();
    std::filesystem::remove_all(Folder.Dir);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SimPty,
    ::testing::Values(Device{"QSerialPort", [] { return std::make_unique<QtSerialDevice>(); }},
                      Device{"Termios", [] { return std::make_unique<TermiosSerialDevice>(); }}),
    [](const auto& Info) { return Info.param.Name; });

} // namespace
} // namespace vortan
