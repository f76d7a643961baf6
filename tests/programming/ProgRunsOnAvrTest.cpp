// The programmed chip works: an AVR program built here with avr-gcc goes through the
// application into the simulated box, and the flash dumped from the box runs in simavr.
#include "SimWindowsFixture.h"
#include "config/Catalogue.h"

#include <cstdio>
#include <cstdlib>

namespace vortan::test {
namespace {

// Runs a shell command; its standard output, or nothing when it failed.
std::string Shell(const std::string& Cmd, bool& Ok) {
    std::string Out;
    FILE* P = popen(Cmd.c_str(), "r");
    if (!P) {
        Ok = false;
        return Out;
    }
    char Buf[256];
    while (std::fgets(Buf, sizeof Buf, P))
        Out += Buf;
    Ok = pclose(P) == 0;
    return Out;
}

TEST_F(SimWindows, ProgrammedAtmega328RunsItsProgramInSimavr) {
    const std::string D = Folder.Dir.string();
    bool Ok = false;
    Shell("avr-gcc -mmcu=atmega328p -Os -o " + D +
              "/hello.elf " VORTAN_AVR_SOURCE " && avr-objcopy -O binary " + D + "/hello.elf " + D +
              "/hello.bin",
          Ok);
    ASSERT_TRUE(Ok) << "avr-gcc and avr-objcopy (gcc-avr, avr-libc) are needed";
    std::ifstream In(D + "/hello.bin", std::ios::binary);
    const std::string Code{std::istreambuf_iterator<char>(In), {}};

    Start({"--target", std::to_string(ATMEGA328)});
    LoadFileBytes(ATMEGA328, Code);
    Program([](TProgAvr&) {});
    ASSERT_EQ(Win->ProgAvr->LInfo->text(), "Programmieren ohne Fehler beendet !!!");

    const std::string Flash = TargetFlash();
    ASSERT_EQ(Flash.size(), 32768U);
    std::ofstream(D + "/flash.bin", std::ios::binary) << Flash;
    // The whole 32 KiB, so the run starts from exactly what the chip holds; simavr prints
    // the UART on its standard error.
    const std::string Out =
        Shell("avr-objcopy -I binary -O ihex " + D + "/flash.bin " + D +
                  "/flash.hex && timeout 20 simavr -m atmega328p -f 16000000 " + D + "/flash.hex 2>&1",
              Ok);
    ASSERT_TRUE(Ok) << Out;
    EXPECT_NE(Out.find("VORTAN programmed this chip"), std::string::npos) << Out;
}

} // namespace
} // namespace vortan::test
