// COM names to devices: the map file first, then the system's list in name order.
#include "port/ComNames.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vortan {
namespace {

class ComNamesTest : public ::testing::Test {
  protected:
    ComNamesTest() {
        Folder.Dir = std::filesystem::temp_directory_path() /
                     ("vortan-comnames-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder.Dir);
    }
    ~ComNamesTest() override { std::filesystem::remove_all(Folder.Dir); }

    void WriteMap(const std::string& Text) { std::ofstream(Folder.File(COM_PORTS_FILE)) << Text; }

    ProgramFolder Folder;
    ComPortMap Map{Folder, [] {
                       return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS0"};
                   }};
};

TEST_F(ComNamesTest, WithoutAMapComNIsTheNthListedPortByName) {
    const std::pair<const char*, const char*> Cases[] = {{"COM1", "/dev/ttyACM0"},
                                                         {"COM2", "/dev/ttyS0"},
                                                         {"COM3", "/dev/ttyUSB0"},
                                                         {"COM4", ""},
                                                         {"LPT1", ""}};
    for (const auto& [Name, Path] : Cases)
        EXPECT_EQ(Map.DevicePath(Name), Path) << Name;
}

// Numbers in names count by value: a system with ten ports must not put the tenth second.
TEST_F(ComNamesTest, TheSystemsListCountsNumbersByValue) {
    struct Case {
        std::vector<std::string> Listed;
        const char* Name;
        const char* Expected;
    };
    const Case Cases[] = {
        {{"/dev/ttyUSB10", "/dev/ttyUSB2", "/dev/ttyUSB1"}, "COM2", "/dev/ttyUSB2"},
        {{"/dev/ttyUSB10", "/dev/ttyUSB2", "/dev/ttyUSB1"}, "COM3", "/dev/ttyUSB10"},
        {{"/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyS10"}, "COM3", "/dev/ttyS10"},
        // The system's own COM names stand for themselves, and for no other port.
        {{"COM10", "COM3", "COM1"}, "COM3", "COM3"},
        {{"COM10", "COM3", "COM1"}, "com10", "COM10"},
        {{"COM10", "COM3", "COM1"}, "COM2", ""},
    };
    for (const Case& C : Cases) {
        ComPortMap M{Folder, [&] { return C.Listed; }};
        EXPECT_EQ(M.DevicePath(C.Name), C.Expected) << C.Name << " of " << C.Listed[0] << "...";
    }
}

TEST_F(ComNamesTest, MapEntryWinsAndOthersStillComeFromTheList) {
    WriteMap("# written by vortan-sim\r\ncom3 = /dev/pts/7\r\nbroken line\nCOM10=/dev/ttyUSB9\n");
    Map = ComPortMap{Folder, [] { return std::vector<std::string>{"/dev/ttyS0"}; }};
    EXPECT_EQ(Map.DevicePath("COM3"), "/dev/pts/7");
    EXPECT_EQ(Map.DevicePath("COM10"), "/dev/ttyUSB9");
    EXPECT_EQ(Map.DevicePath("COM1"), "/dev/ttyS0");
}

TEST_F(ComNamesTest, AByteOrderMarkAndAnyLineEndLeaveTheEntriesReadable) {
    const std::pair<const char*, const char*> Maps[] = {
        {"ByteOrderMark", "\xEF\xBB\xBF"
                          "COM3=/dev/pts/7\r\n"},
        {"LoneCarriageReturns", "# map\rCOM3=/dev/pts/7\r"},
        {"MixedLineEnds", "# map\nCOM2=/dev/x\rCOM3=/dev/pts/7\r\n"}};
    Map = ComPortMap{Folder, [] { return std::vector<std::string>{"/dev/ttyS0"}; }};
    for (const auto& [Name, Text] : Maps) {
        WriteMap(Text);
        EXPECT_EQ(Map.DevicePath("COM3"), "/dev/pts/7") << Name;
    }
}

} // namespace
} // namespace vortan
