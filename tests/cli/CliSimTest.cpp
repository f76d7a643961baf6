// vortan-cli's target commands against vortan-sim over a pty: what the simulator holds
// afterwards is the evidence, not the command's own message.
#include "CliSimFixture.h"
#include "config/Catalogue.h"
#include "config/CoTypVar.h"
#include "config/PersistFiles.h"
#include "dmx/FixtureImage.h"
#include "formats/RWFiles.h"
#include "storage/SlotStream.h"
#include "viewer/DumpText.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace vortan::test {
namespace {

struct ProgramCase {
    const char* Name;
    std::vector<std::string> Options;
    const char* Message;
    const char* Fuses;
    const char* Reset;
};

class ProgramOverPty : public CliSim, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramOverPty, TargetHoldsTheImageFusesLockAndResetAsAsked) {
    const ProgramCase& C = GetParam();
    StartSim({"--target", "23"});
    const std::string Image = WriteImage("img.bin", 3000);
    std::vector<std::string> Args = {"--json", "program", Path("img.bin"), "--format",
                                     "bin",    "--proc",  "atmega32"};
    Args.insert(Args.end(), C.Options.begin(), C.Options.end());
    const Run R = Cli(Args);
    EXPECT_EQ(R.Status, 0) << R.Out << R.Err;
    EXPECT_EQ(R.Out.rfind(std::string("{\"outcome\":\"done\",\"exit\":0,\"message\":\"") + C.Message +
                              "\",\"bytes\":3000,\"seconds\":",
                          0),
              0U)
        << R.Out;
    EXPECT_NE(
        R.Out.find("\"part\":\"ATMEGA 32\",\"part_code\":23,\"part_from\":\"--proc\",\"fuses\":\"written, "
                   "not verifiable\""),
        std::string::npos)
        << R.Out;
    EXPECT_EQ(R.Err, "") << "no bar when stderr is not a terminal";
    const std::string Flash = Dump("target-flash.bin");
    ASSERT_EQ(Flash.size(), 32768U);
    EXPECT_EQ(Flash.substr(0, 3000), Image);
    EXPECT_EQ(Flash.find_first_not_of('\xFF', 3000), std::string::npos);
    EXPECT_EQ(ReadBytes("dump/target-fuses.txt"), C.Fuses);
    EXPECT_EQ(ReadBytes("dump/target-reset.txt"), C.Reset);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ProgramOverPty,
    ::testing::Values(
        ProgramCase{"Defaults",
                    {"--fuses", "E4,D1"},
                    "Programmieren ohne Fehler beendet !!! (Fuses und Lock-Bits geschrieben, nicht prüfbar)",
                    "low=E4\nhigh=D1\next=FF\nlock=FC\n",
                    "released\n"},
        ProgramCase{"VerifyNoLockKeepReset",
                    {"--fuses", "3f,c9", "--verify", "--no-lock", "--keep-reset"},
                    "Programmieren ohne Fehler beendet !!! (Fuses geschrieben, nicht prüfbar)",
                    "low=3F\nhigh=C9\next=FF\nlock=FF\n",
                    "held\n"}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(CliSim, ProcessorFusesAndFormatComeFromTheAssociationFile) {
    StartSim({"--target", "23"});
    const std::string Image = WriteImage("img.bin", 500);
    const Settings S = Associate("img.bin");
    const Run R = Cli({"program", Path("img.bin"), "--no-lock"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(Dump("target-flash.bin").substr(0, 500), Image);
    EXPECT_EQ(ReadBytes("dump/target-fuses.txt"), "low=A1\nhigh=B2\next=FF\nlock=FF\n");
    EXPECT_NE(ReadBytes("HistoryW.TXT").find("img.bin"), std::string::npos);
}

// A program folder that takes no history line and no record: a folder the user may not write,
// and a full disk (a file-size limit, with the signal it raises ignored as a disk gives none).
struct UnwritableFolderCase {
    const char* Name;
    const char* Runner;
};
void PrintTo(const UnwritableFolderCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class UnwritableFolder : public CliSim, public ::testing::WithParamInterface<UnwritableFolderCase> {};

TEST_P(UnwritableFolder, ProgramSaysOnceThatItsRecordIsMissingAndKeepsWholeLines) {
    StartSim({"--target", "23"});
    const std::string Image = WriteImage("img.bin", 500);
    // Earlier runs filled the files up to just below the size limit.
    std::string History;
    while (History.size() < 2000)
        History += "Prog-Datum/Zeit : 01/02/27/10:00:00  Datei : /fw/old.bin\r\n";
    WriteBytes("HistoryW.TXT", History);
    for (int I = 0; I < 9; ++I) {
        Settings S;
        S.AktFileName = Path("old" + std::to_string(I) + ".bin");
        ASSERT_TRUE(SetProzFileAss(S, ProgramFolder{Dir}));
    }
    const std::string Records = ReadBytes("PrFileAssW.TXT");
    // An ordinary user must be able to reach the box and read the folder.
    std::ifstream Map(Path("ComPorts.txt"));
    std::string Line;
    std::getline(Map, Line);
    ASSERT_EQ(Line.rfind("COM1=", 0), 0u);
    // The map names the simulator's link in its private folder: open that folder and the terminal.
    const std::filesystem::path Port = Line.substr(5);
    std::filesystem::permissions(Port.parent_path(), std::filesystem::perms(0755));
    std::filesystem::permissions(Port, std::filesystem::perms(0666));
    std::filesystem::permissions(Dir, std::filesystem::perms(0755));
    const std::string Out = Path("out.txt");
    const std::string Cmd = std::string(GetParam().Runner) + " " + VORTAN_CLI + " --folder " + Path("") +
                            " program " + Path("img.bin") +
                            " --format bin --proc atmega32 --fuses E4,D1 --no-lock > " + Out + " 2>&1";
    const int Status = std::system(Cmd.c_str());
    const std::string Said = ReadBytes("out.txt");
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Said;
    EXPECT_EQ(Dump("target-flash.bin").substr(0, 500), Image);
    const std::string Note =
        "HistoryW.TXT oder PrFileAssW.TXT konnte nicht geschrieben werden (Programmordner "
        "schreibgeschützt oder voll); dieser Lauf ist dort nicht vermerkt.";
    const std::size_t At = Said.find(Note);
    EXPECT_NE(At, std::string::npos) << Said;
    EXPECT_EQ(Said.find(Note, At + 1), std::string::npos) << "said once: " << Said;
    EXPECT_EQ(ReadBytes("HistoryW.TXT"), History);
    EXPECT_EQ(ReadBytes("PrFileAssW.TXT"), Records);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnwritableFolder,
    ::testing::Values(
        UnwritableFolderCase{"ReadOnly", "setpriv --reuid=nobody --regid=nogroup --clear-groups"},
        UnwritableFolderCase{"Full", "sh -c 'trap \"\" XFSZ; exec prlimit --fsize=2100 \"$0\" \"$@\"'"}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(CliSim, VerifyComparesAndReadGivesBackTheImage) {
    StartSim({"--target", "50"});
    const std::string Image = WriteImage("img.bin", 700);
    const std::vector<std::string> Part = {"--format", "bin", "--proc", "50"};
    auto With = [&Part](std::vector<std::string> Args) {
        Args.insert(Args.end(), Part.begin(), Part.end());
        return Args;
    };
    ASSERT_EQ(Cli(With({"program", Path("img.bin"), "--no-lock"})).Status, 0);

    Run R = Cli(With({"verify", Path("img.bin")}));
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "Prozessor: ATtiny13 (50), --proc\nDaten stimmen mit Puffer ueberein !!!\n");

    R = Cli(With({"read", Path("back.bin")}));
    EXPECT_EQ(R.Status, 0) << R.Err;
    const std::string Back = ReadBytes("back.bin");
    ASSERT_EQ(Back.size(), 1024U) << "the whole flash of the ATtiny13";
    EXPECT_EQ(Back.substr(0, 700), Image);
    EXPECT_EQ(Back.find_first_not_of('\xFF', 700), std::string::npos);

    std::string Other = Image;
    Other[333] = '\x42';
    WriteBytes("other.bin", Other);
    R = Cli(With({"--lang", "en", "verify", Path("other.bin")}));
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(
        R.Err,
        "Phase: verify, Address: 014Dh, Cause: mismatch\nPart: ATtiny13 (50), --proc\nCompare error !!! "
        "(Lock-Bits ?!?!)\n")
        << "byte 333 differs";
    EXPECT_EQ(Dump("target-reset.txt"), "released\n");
}

TEST_F(CliSim, LockThenEraseAreConfirmedByTheTarget) {
    StartSim({"--target", "23"});
    WriteImage("img.bin", 300);
    ASSERT_EQ(Cli({"program", Path("img.bin"), "--format", "bin", "--proc", "23", "--no-lock"}).Status, 0);
    Run R = Cli({"lock", "--proc", "23"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "Lock-Bits des AVR-Prozessors wurden gesetzt !!!\n");
    R = Cli({"erase", "--proc", "23"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(Dump("target-flash.bin"), std::string(32768, '\xFF'));
    EXPECT_EQ(ReadBytes("dump/target-reset.txt"), "released\n");
}

TEST_F(CliSim, IdentifyNamesTheBoxAndWhetherTheTargetAnswers) {
    StartSim({"--firmware", "42", "--storage", "38", "--target", "absent"});
    const Run R = Cli({"--lang", "en", "identify"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "Box: VORTAN (164)\nFirmware: 42\nBootloader: 3\nStorage: 2 MByte\nTarget: no answer\n");
}

TEST_F(CliSim, PortsShowTheMappedDevice) {
    StartSim({});
    const Run R = Cli({"ports"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out.rfind("COM1\t" + Sim.PtyPath() + "\n", 0), 0U) << R.Out;
}

TEST_F(CliSim, SilentTargetFailsWithTheSystemsMessage) {
    StartSim({"--target", "23", "--silent-target", "0"});
    WriteImage("img.bin", 300);
    const Run R = Cli({"program", Path("img.bin"), "--format", "bin", "--proc", "23"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out, "");
    EXPECT_EQ(R.Err,
              "Phase: programming-mode, Ursache: no-reply\nProzessor: ATMEGA 32 (23), --proc\nFuses: nicht "
              "geschrieben\nKeine Verbindung um AVR-Prozessor\n");
}

TEST_F(CliSim, NoPortOrNoBoxIsExitThree) {
    WriteImage("img.bin", 300);
    for (const std::string& Port : {Path("no-such-tty"), std::string("/dev/null")}) {
        const Run R =
            Cli({"--port", Port, "--json", "program", Path("img.bin"), "--format", "bin", "--proc", "23"});
        EXPECT_EQ(R.Status, 3) << Port;
        EXPECT_EQ(R.Out.rfind("{\"outcome\":\"no-box\"", 0), 0U) << R.Out;
    }
}

// Ctrl-C while the image is written: the run ends as after the cancel button, then the target
// is let go, and the link is free for the next command.
TEST_F(CliSim, InterruptMidProgramCancelsReleasesTheTargetAndFreesTheLink) {
    StartSim({"--target", "23"});
    WriteImage("img.bin", 32768);
    const int Master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(Master, 0);
    ASSERT_EQ(grantpt(Master), 0);
    ASSERT_EQ(unlockpt(Master), 0);
    const int Slave = open(ptsname(Master), O_RDWR | O_NOCTTY);
    ASSERT_GE(Slave, 0);
    const pid_t Pid = Spawn({"program", Path("img.bin"), "--format", "bin", "--proc", "23"}, Slave);
    close(Slave);
    ASSERT_GT(Pid, 0);

    // The bar on the terminal says when the write is under way.
    std::string Bar;
    bool Writing = false;
    for (int Waited = 0; !Writing && Waited < 60000;) {
        pollfd P{Master, POLLIN, 0};
        if (poll(&P, 1, 100) <= 0) {
            Waited += 100;
            continue;
        }
        char Buf[256];
        const ssize_t N = read(Master, Buf, sizeof Buf);
        if (N <= 0) break;
        Bar.append(Buf, static_cast<std::size_t>(N));
        Writing = Bar.find("  5%") != std::string::npos;
    }
    ASSERT_TRUE(Writing) << Bar;
    kill(Pid, SIGINT);
    // Read the terminal to its end, so the program never blocks on it.
    for (pollfd P{Master, POLLIN, 0}; poll(&P, 1, 20000) > 0;) {
        char Buf[256];
        const ssize_t N = read(Master, Buf, sizeof Buf);
        if (N <= 0) break;
        Bar.append(Buf, static_cast<std::size_t>(N));
    }
    const Run R = Finish(Pid);
    close(Master);
    EXPECT_EQ(R.Status, 130);
    EXPECT_NE(Bar.find("\nFehler beim Programmieren / Progr. abgebrochen !!!"), std::string::npos) << Bar;

    // The slot list talks to the box alone and leaves the target as it is.
    EXPECT_EQ(Cli({"slots"}).Status, 0) << "the link was closed and the box answers again";
    EXPECT_EQ(Dump("target-reset.txt"), "released\n");
    const std::string Flash = ReadBytes("dump/target-flash.bin");
    EXPECT_NE(Flash.find_first_of('\xFF'), std::string::npos);
    EXPECT_NE(Flash.substr(32000), ReadBytes("img.bin").substr(32000)) << "the write stopped";
}

TEST_F(CliSim, DumpShowsTheViewersLinesOfTheTargetFlash) {
    StartSim({"--target", "23"});
    const std::string Image = WriteImage("img.bin", 600);
    ASSERT_EQ(Cli({"program", Path("img.bin"), "--format", "bin", "--proc", "23", "--no-lock"}).Status, 0);
    const Run R = Cli({"dump", "flash", "100", "--proc", "m32"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    int32_t Bytes[16];
    for (int I = 0; I < 16; ++I)
        Bytes[I] = static_cast<uint8_t>(Image[static_cast<std::size_t>(0x100 + I)]);
    const std::vector<std::string> Head = DumpHeading(DumpSource::CpuFlash);
    std::string Expected;
    for (const std::string& L : Head)
        Expected += L + "\n";
    Expected += DumpLine(DumpPrefix(DumpSource::CpuFlash, 0x100), Bytes) + "\n";
    EXPECT_EQ(R.Out.substr(0, Expected.size()), Expected);
    // The heading follows --lang as every other text does.
    const Run En = Cli({"--lang", "en", "dump", "flash", "100", "--proc", "23"});
    EXPECT_EQ(En.Out.substr(0, En.Out.find('\n', 4) + 1), "  \n  Address   AVR data\n") << En.Out;
    EXPECT_EQ(Dump("target-reset.txt"), "released\n");
}

TEST_F(CliSim, SlotsListsTheEmptySlotsAndEraseSlotsLeavesThemBlank) {
    StartSim({});
    Run R = Cli({"--lang", "en", "slots"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out.rfind("P.: 1 --> Empty\nP.: 2 --> Empty\n", 0), 0U) << R.Out;
    EXPECT_NE(R.Out.find("P.: 16 --> Empty\n"), std::string::npos) << R.Out;
    R = Cli({"--json", "erase-slots"});
    EXPECT_EQ(R.Status, 0) << R.Out;
    EXPECT_EQ(R.Out.rfind("{\"outcome\":\"done\"", 0), 0U) << R.Out;
    Sim.Stop();
    for (const char* Slot : {"slot-01.bin", "slot-16.bin"}) {
        const std::string Sector = ReadBytes(std::string("dump/") + Slot);
        ASSERT_FALSE(Sector.empty());
        EXPECT_EQ(Sector.find_first_not_of('\xFF'), std::string::npos) << Slot;
    }
}

// The one fixture update over a pty and in real time (the windows' runs are on the fake clock):
// the program's fixed waits are there.
TEST_F(CliSim, FixtureUpdateWaitsItsFixedTimesAndLeavesTheImageInTheFixturesFlash) {
    StartSim({"--fixture-cpu", "23"});
    const std::vector<uint8_t> Img = FixtureImage(2048, 7, 2, ATMEGA32);
    ::vortan::test::WriteImage(Path("fixture.bin"), Img);
    const Run R = Cli({"--json", "fixture-update", Path("fixture.bin"), "--format", "bin"});
    // The DMX line never answers: the run can only say that the image went out.
    EXPECT_EQ(R.Status, 4) << R.Out;
    EXPECT_NE(R.Out.find("{\"outcome\":\"sent\",\"exit\":4,\"message\":\"Daten gesendet --> die Geräte "
                         "bestätigen den Empfang nicht\""),
              std::string::npos)
        << R.Out;
    // The start pattern, the erase, 100 ms for each of the 16 pages, 2 s before the start command
    // and the stop pattern.
    const std::size_t Seconds = R.Out.find("\"seconds\":");
    ASSERT_NE(Seconds, std::string::npos) << R.Out;
    EXPECT_GE(std::stod(R.Out.substr(Seconds + 10)), 5.65 + 5.0 + 16 * 0.1 + 2.0 + 1.5) << R.Out;
    const std::string Flash = Dump("fixture-flash.bin");
    ASSERT_GE(Flash.size(), Img.size());
    EXPECT_TRUE(Flash.compare(0, Img.size(), std::string(Img.begin(), Img.end())) == 0)
        << "first difference at "
        << std::mismatch(
               Img.begin(), Img.end(), Flash.begin(),
               [](uint8_t A, char B) {
                   return A == static_cast<uint8_t>(B);
               }).first -
               Img.begin();
}

class BoxUpdate : public CliSim {
  protected:
    // Firmware of Size bytes whose descriptor names version Version, as Intel HEX by srec_cat.
    std::string Firmware(int Size, int Version) {
        std::string Bin(static_cast<std::size_t>(Size), '\0');
        for (int A = 0; A < Size; ++A)
            Bin[static_cast<std::size_t>(A)] = static_cast<char>(A & 0xFF);
        const unsigned char Desc[] = {0,  0,    3,    10,   16,   4,
                                      0,  0,    0xA5, 0x55, 0x07, static_cast<unsigned char>(Version),
                                      25, 0xFF, 0xC8, 0xFF, 'N',  0};
        Bin.replace(0x1F8, sizeof Desc, reinterpret_cast<const char*>(Desc), sizeof Desc);
        WriteBytes("fw.bin", Bin);
        const std::string Cmd = "srec_cat " + Path("fw.bin") + " -binary -o " + Path("fw.hex") + " -intel";
        EXPECT_EQ(std::system(Cmd.c_str()), 0);
        return Path("fw.hex");
    }
};

TEST_F(BoxUpdate, RunsTheNewFirmwareWhoseHandshakeGivesItsVersion) {
    StartSim({"--firmware", "30"});
    const Run R = Cli({"--json", "box-update", Firmware(1000, 31)});
    EXPECT_EQ(R.Status, 0) << R.Out;
    EXPECT_NE(R.Out.find("\"message\":\"Update OK ! Firmware: 31\""), std::string::npos) << R.Out;
    EXPECT_NE(Cli({"identify"}).Out.find("Firmware: 31\n"), std::string::npos);
}

TEST_F(BoxUpdate, WithAMissingReplyFailsAndSaysTheBoxStaysInItsBootloader) {
    // The second page's confirmation never comes: reply bytes before it are the command line's
    // own handshake (4), then the update's handshake (4), programming mode (1), the bootloader
    // checks (2), page size (1), erase (1) and the first page (1).
    StartSim({"--firmware", "30", "--drop-reply", "19"});
    const Run R = Cli({"--lang", "en", "box-update", Firmware(1000, 31)});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err,
              "Error during programming Vortan; Update incomplete: the VORTAN stays in its boot loader – "
              "run the update again\n");
    EXPECT_EQ(Cli({"--lang", "en", "identify"}).Out, "Box: VORTAN in its bootloader\nTarget: no answer\n");
}

// Memory that does not exist is refused in the chosen language, and the box stays usable.
TEST_F(CliSim, DumpRefusesASectorTheBoxDoesNotHave) {
    StartSim({});
    const Run R = Cli({"--lang", "en", "dump", "box-flash", "16"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "The VORTAN has no such sector (0 to 15)\n");
    EXPECT_EQ(Cli({"dump", "box-flash", "15"}).Status, 0);
}

TEST_F(CliSim, StoreWritesTheSlotStreamIntoTheSlot) {
    StartSim({});
    WriteImage("img.bin", 3000);
    const Settings S = Associate("img.bin");
    const Run R = Cli({"store", Path("img.bin"), "--slot", "3"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_NE(Cli({"slots"}).Out.find("P.: 3 --> "), std::string::npos);

    MemImage Mem;
    Mem.InitMemRout();
    ASSERT_EQ(LoadFile(Mem, Path("img.bin"), 0, ENGLISH), "");
    const auto Head = SlotHead(Mem, S);
    std::string Expected(Head.begin(), Head.end());
    for (int32_t A = 0; A <= SlotStreamEnd(Mem.MemStopAdr) - 8; ++A)
        Expected.push_back(static_cast<char>(Mem.ByteAt(A)));
    const std::string Slot = Dump("slot-03.bin");
    ASSERT_GE(Slot.size(), Expected.size());
    EXPECT_TRUE(Slot.compare(0, Expected.size(), Expected) == 0);
    EXPECT_EQ(Slot.find_first_not_of('\xFF', Expected.size()), std::string::npos);
}

// The slot header takes processor and fuses from the file's descriptor, as the window shows them,
// not the settings' defaults (EF D9 FF); and a file without a descriptor after it carries neither
// its title nor its version.
TEST_F(CliSim, StoreTakesProcessorAndFusesFromTheDescriptor) {
    StartSim({});
    std::string Image(600, '\x11');
    const std::string Block("\xA5\x55\x07\x03\x17\x3F\xC1\xFDTitel\0", 14);
    Image.replace(0x100, Block.size(), Block);
    std::ofstream(Path("desc.bin"), std::ios::binary) << Image;
    ASSERT_EQ(Cli({"store", Path("desc.bin"), "--format", "bin", "--slot", "3"}).Status, 0);
    const std::string Slot = Dump("slot-03.bin");
    ASSERT_GE(Slot.size(), 40u);
    EXPECT_EQ(Slot.substr(4, 4), std::string("\x3F\xC1\xFD\x17", 4))
        << "fuses and processor of the descriptor";
    EXPECT_EQ(Slot.substr(16, 5), "Titel");
}

TEST_F(CliSim, StoreRefusesASlotOutsideOneToSixteen) {
    WriteImage("img.bin", 300);
    for (const char* Slot : {"0", "17", "x"})
        EXPECT_EQ(Cli({"--port", "/dev/null", "store", Path("img.bin"), "--slot", Slot}).Status, 2) << Slot;
}

} // namespace
} // namespace vortan::test
