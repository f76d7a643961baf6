// Options of the vortan-sim executable.

#include "sim/CommandLine.h"

#include "sim/AvrParts.h"

#include <gtest/gtest.h>

namespace vortan::sim {
namespace {

TEST(SimCommandLine, OptionsReachTheBoxAndBadValuesAreRefused) {
    ServerOptions O;
    std::string Err;
    ASSERT_TRUE(
        ParseCommandLine({"--firmware", "24", "--storage", "38", "--target", "absent",
                          "--start-in-bootloader", "--wrong-echo", "3:5", "--drop-reply", "7", "--baud",
                          "115200", "--realtime", "--port-link", "--com", "3", "--folder", "dir"},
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
    EXPECT_TRUE(O.RealTime);
    EXPECT_TRUE(O.PortLink);
    EXPECT_EQ(O.ComNumber, 3);

    ServerOptions N;
    ASSERT_TRUE(ParseCommandLine({"--target", "attiny25", "--fixture-cpu", "ATmega32", "--fixture-page", "64",
                                  "--lose-host-byte", "9", "--corrupt-host-byte", "12:128", "--corrupt-reply",
                                  "4", "--vanish-after", "0", "--fault-seed", "77:300"},
                                 N, Err))
        << Err;
    EXPECT_FALSE(N.RealTime);
    EXPECT_FALSE(N.PortLink);
    EXPECT_EQ(N.Box.TargetType, 52);
    EXPECT_EQ(N.Box.FixtureCpu, 23);
    EXPECT_EQ(N.Box.FixturePage, 64u);
    EXPECT_EQ(N.Box.Faults.LoseHostByteN, 9);
    EXPECT_EQ(N.Box.Faults.CorruptHostByteN, 12);
    EXPECT_EQ(N.Box.Faults.CorruptHostMask, 128);
    EXPECT_EQ(N.Box.Faults.CorruptReplyN, 4);
    EXPECT_EQ(N.Box.Faults.CorruptReplyMask, 1) << "default mask";
    EXPECT_EQ(N.Box.Faults.VanishAfterBytes, 0);
    EXPECT_EQ(N.Box.Faults.Seed, 77u);
    EXPECT_EQ(N.Box.Faults.SeedSpan, 300);

    const std::vector<std::vector<std::string>> Bad = {{"--firmware", "256"},
                                                       {"--target", "99"},
                                                       {"--target", "23x"},
                                                       {"--com", "11", "--folder", "d"},
                                                       {"--com", "3"},
                                                       {"--wrong-echo", "0"},
                                                       {"--baud"},
                                                       {"--frobnicate", "1"},
                                                       {"--target", "240"},
                                                       {"--fixture-cpu", "5"},
                                                       {"--fixture-page", "0"},
                                                       {"--corrupt-host-byte", "3:0"},
                                                       {"--corrupt-reply", "3:256"},
                                                       {"--fault-seed", "0"},
                                                       {"/tmp/dump"}};
    for (const auto& Args : Bad) {
        ServerOptions B;
        Err.clear();
        EXPECT_FALSE(ParseCommandLine(Args, B, Err)) << Args[0];
        EXPECT_FALSE(Err.empty());
    }
}

TEST(SimCommandLine, HelpNamesEveryOptionAndEveryPart) {
    const std::string Help = HelpText();
    for (const char* Opt : {"--firmware",
                            "--bootloader-version",
                            "--storage",
                            "--start-in-bootloader",
                            "--no-delays",
                            "--target",
                            "--fixture-type",
                            "--fixture-cpu",
                            "--fixture-version",
                            "--fixture-page",
                            "--baud",
                            "--port-link",
                            "--com",
                            "--folder",
                            "--drop-reply",
                            "--corrupt-reply",
                            "--wrong-echo",
                            "--wrong-page-sum",
                            "--silent-target",
                            "--lose-host-byte",
                            "--corrupt-host-byte",
                            "--silent-after",
                            "--vanish-after",
                            "--fault-seed",
                            "--dump",
                            "--help"}) {
        EXPECT_NE(Help.find(std::string("  ") + Opt + " "), std::string::npos) << Opt;
    }
    for (const AvrPart& P : AvrParts())
        EXPECT_NE(Help.find(std::string(" ") + P.Name + ":"), std::string::npos) << P.Name;
}

} // namespace
} // namespace vortan::sim
