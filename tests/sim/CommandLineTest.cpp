// Options of the vortan-sim executable.

#include "sim/CommandLine.h"

#include <gtest/gtest.h>

namespace vortan::sim {
namespace {

TEST(SimCommandLine, OptionsReachTheBoxAndBadValuesAreRefused) {
    ServerOptions O;
    std::string Err;
    ASSERT_TRUE(ParseCommandLine({"--firmware", "24", "--storage", "38", "--target", "absent",
                                  "--start-in-bootloader", "--wrong-echo", "3:5", "--drop-reply", "7",
                                  "--baud", "115200", "--com", "3", "--folder", "dir"},
                                 O, Err))
        << Err;
    EXPECT_EQ(O.Box.FirmwareVersion, 24);
    EXPECT_EQ(O.Box.StorageCode, 38);
    EXPECT_FALSE(O.Box.TargetPresent);
    EXPECT_TRUE(O.Box.StartInBootloader);
    EXPECT_EQ(O.Box.Faults.WrongEchoFrom, 3);
    EXPECT_EQ(O.Box.Faults.WrongEchoCount, 5);
    EXPECT_EQ(O.Box.Faults.DropReplyN, 7);
    EXPECT_EQ(O.Baud, 115200);
    EXPECT_EQ(O.ComNumber, 3);

    const std::vector<std::vector<std::string>> Bad = {
        {"--firmware", "256"}, {"--target", "99"},    {"--target", "23x"}, {"--com", "11", "--folder", "d"},
        {"--com", "3"},        {"--wrong-echo", "0"}, {"--baud"},          {"--frobnicate", "1"}};
    for (const auto& Args : Bad) {
        ServerOptions B;
        Err.clear();
        EXPECT_FALSE(ParseCommandLine(Args, B, Err)) << Args[0];
        EXPECT_FALSE(Err.empty());
    }
}

TEST(SimCommandLine, HelpNamesEveryOption) {
    for (const char* Opt :
         {"--firmware", "--bootloader-version", "--storage", "--start-in-bootloader", "--no-delays",
          "--target", "--fixture-type", "--fixture-cpu", "--fixture-version", "--baud", "--com", "--folder",
          "--drop-reply", "--wrong-echo", "--silent-target", "--silent-after", "--dump"})
        EXPECT_NE(HelpText().find(Opt), std::string::npos) << Opt;
}

} // namespace
} // namespace vortan::sim
