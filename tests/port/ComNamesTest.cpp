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
