// The program's own port stack (QSerialPort, COM map, command set) against vortan-sim on a pty.
#include "SimProcess.h"
#include "port/backends/PortStack.h"
#include "protocol/Progrout.h"

#include <QCoreApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace vortan {
namespace {

class QtApp : public ::testing::Environment {
  public:
    void SetUp() override { App = std::make_unique<QCoreApplication>(Argc, Argv); }
    void TearDown() override { App.reset(); }

  private:
    int Argc = 1;
    char Name[16] = "sim_pty";
    char* Argv[2] = {Name, nullptr};
    std::unique_ptr<QCoreApplication> App;
};
const auto* const QtAppEnv = ::testing::AddGlobalTestEnvironment(new QtApp);

TEST(SimPty, HandshakeAndTargetRoundTripThroughTheComMap) {
    ProgramFolder Folder{std::filesystem::temp_directory_path() /
                         ("vortan-simpty-" + std::to_string(getpid()))};
    std::filesystem::create_directories(Folder.Dir);
    bench::SimProcess Sim;
    ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, {"--firmware", "42", "--storage", "38", "--com", "5", "--folder",
                                           Folder.Dir.string()}));

    PortStack Stack(Folder, nullptr);
    Settings S;
    Progrout P(Stack.Com, S);
    Stack.Com.CreateCom();
    Stack.Com.OpenCom(5, 115200);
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
    Stack.Com.CloseCom();
    Stack.Com.DestroyCom();
    Sim.Stop();
    std::filesystem::remove_all(Folder.Dir);
}

} // namespace
} // namespace vortan
