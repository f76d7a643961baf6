// What a load or a save reports must be true, and a save must never cost the file it replaces:
// data outside the image, valid files of other tools, oversized files, byte-order marks and
// failing writes, each with the message the user sees and what is left in the image and on disk.

#include "../WriteLimit.h"
#include "FormatsTestSupport.h"
#include "formats/RWFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vortan;
using namespace vortan::test;

namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(uint64_t V, int Digits) {
    std::string Out;
    for (int I = Digits - 1; I >= 0; --I)
        Out.push_back("0123456789ABCDEF"[(V >> (4 * I)) & 0xF]);
    return Out;
}

unsigned Nibbles(uint64_t V) {
    unsigned Sum = 0;
    for (; V; V >>= 4)
        Sum += V & 0xF;
    return Sum;
}

Bytes Counting(std::size_t N) {
    Bytes Out(N);
    for (std::size_t I = 0; I < N; ++I)
        Out[I] = static_cast<uint8_t>(I);
    return Out;
}

// Records as the published formats define them, built here apart from our writers.
std::string IntelRecord(unsigned Type, unsigned Offset, const Bytes& Data) {
    unsigned Sum = static_cast<unsigned>(Data.size()) + (Offset >> 8) + (Offset & 0xFF) + Type;
    std::string Out = ":" + Hex(Data.size(), 2) + Hex(Offset, 4) + Hex(Type, 2);
    for (const uint8_t B : Data) {
        Out += Hex(B, 2);
        Sum += B;
    }
    return Out + Hex((0x100 - (Sum & 0xFF)) & 0xFF, 2) + "\r\n";
}

std::string SRecord(int Kind, uint32_t Address, const Bytes& Data) {
    const int AddressBytes = Kind + 1;
    const auto Count = static_cast<unsigned>(AddressBytes + Data.size() + 1);
    unsigned Sum = Count;
    for (int I = 0; I < AddressBytes; ++I)
        Sum += (Address >> (8 * I)) & 0xFF;
    std::string Out = "S" + std::to_string(Kind) + Hex(Count, 2) + Hex(Address, 2 * AddressBytes);
    for (const uint8_t B : Data) {
        Out += Hex(B, 2);
        Sum += B;
    }
    return Out + Hex(0xFF - (Sum & 0xFF), 2) + "\r\n";
}

std::string TekRecord(unsigned Address, const Bytes& Data) {
    unsigned Sum = 0;
    std::string Body;
    for (const uint8_t B : Data) {
        Body += Hex(B, 2);
        Sum += Nibbles(B);
    }
    const auto Count = static_cast<unsigned>(Data.size());
    return "/" + Hex(Address, 4) + Hex(Count, 2) + Hex((Nibbles(Address) + Nibbles(Count)) & 0xFF, 2) + Body +
           Hex(Sum & 0xFF, 2) + "\r\n";
}

std::string TekBlock(int Digits, uint64_t Address, const Bytes& Data) {
    std::string Tail = Hex(static_cast<unsigned>(Digits), 1) + Hex(Address, Digits);
    for (const uint8_t B : Data)
        Tail += Hex(B, 2);
    const std::string Length = Hex(Tail.size() + 5, 2);
    unsigned Sum = 6;
    for (const char C : Length + Tail)
        Sum += static_cast<unsigned>(std::stoi(std::string(1, C), nullptr, 16));
    return "%" + Length + "6" + Hex(Sum & 0xFF, 2) + Tail + "\r\n";
}

const std::string BOM = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    FileContent, ReadCases,
    ::testing::Values(
        // Data outside 0..FFFFFFh: refused at its line, nothing of the file stays.
        ReadCase{"IntelDataAt08000000h",
                 IntStHex,
                 IntelRecord(0, 0, {1}) + IntelRecord(4, 0, {0x08, 0x00}) + IntelRecord(0, 0, {1, 2}),
                 "Intel-hex-file address too big (max FFFFFF) in Line : 3",
                 {}},
        ReadCase{"IntelAddressThatWouldTurnNegative",
                 IntExHex,
                 IntelRecord(4, 0, {0xFF, 0xFF}) + IntelRecord(0, 0xFFF0, {1}),
                 "Intel-hex-file address too big (max FFFFFF) in Line : 2",
                 {}},
        ReadCase{"IntelRecordRunningPastFFFFFFh",
                 IntStHex,
                 IntelRecord(4, 0, {0x00, 0xFF}) + IntelRecord(0, 0xFFFF, {1, 2}),
                 "Intel-hex-file address too big (max FFFFFF) in Line : 2",
                 {}},
        ReadCase{"IntelLastAddressIsInTheImage",
                 IntStHex,
                 IntelRecord(4, 0, {0x00, 0xFF}) + IntelRecord(0, 0xFFFF, {7}),
                 "",
                 {{0xFFFFFF, 7}}},
        ReadCase{"MotorolaDataAt08000000h",
                 MotS3,
                 "S0030000FC\r\n" + SRecord(3, 0x08000000, {1}),
                 "Motorola-hex-file address too big (max FFFFFF) in Line : 2",
                 {}},
        ReadCase{"MotorolaRecordRunningPastFFFFFFh",
                 MotS2,
                 SRecord(2, 0xFFFFFF, {1, 2}),
                 "Motorola-hex-file address too big (max FFFFFF) in Line : 1",
                 {}},
        ReadCase{"TektronixExtendedAddressOfSevenDigits",
                 TektExHex,
                 TekBlock(2, 0x10, {1}) + TekBlock(7, 0x1000000, {1}),
                 "Tektronics-hex-file address too big (max FFFFFF) in Line : 2",
                 {}},
        ReadCase{"TektronixExtendedAddressOfFifteenDigits",
                 TektExHex,
                 TekBlock(15, 0xFFFFFFFFFFFFFFF, {1}),
                 "Tektronics-hex-file address too big (max FFFFFF) in Line : 1",
                 {}},
        ReadCase{"HexDumpBytesRunningPastFFFFFFh",
                 HexFile,
                 "FFFFFE 01 02 03\r\n",
                 "Hex-dump address too big (max FFFFFF) in Line : 1",
                 {}},
        ReadCase{"HexDumpAddressThatWouldTurnNegative",
                 HexFile,
                 "000000 01\r\n80000000 01\r\n",
                 "Hex-dump address too big (max FFFFFF) in Line : 2",
                 {}},
        // Valid files of other tools: long addresses and long lines.
        ReadCase{"TektronixExtendedSixDigitAddresses",
                 TektExHex,
                 TekBlock(6, 0x100000, {0x11}) + TekBlock(6, 0xABCDE0, {0x22}) +
                     TekBlock(8, 0xFFFFFF, {0x33}),
                 "",
                 {{0x100000, 0x11}, {0xABCDE0, 0x22}, {0xFFFFFF, 0x33}}},
        ReadCase{"MotorolaLineOf514Characters",
                 MotS1,
                 SRecord(1, 0x1000, Counting(252)),
                 "",
                 {{0x1000, 0}, {0x10FB, 251}}},
        ReadCase{"IntelLineOf521Characters",
                 IntStHex,
                 IntelRecord(0, 0x1000, Counting(255)),
                 "",
                 {{0x1000, 0}, {0x10FE, 254}}},
        ReadCase{"IntelLineFeedLineOf521Characters",
                 IntStHex,
                 ":01000000" + std::string(300, ' ') + "33CC\n" +
                     IntelRecord(0, 0x1000, Counting(255)).erase(521, 1),
                 "",
                 {{0, 0x33}, {0x10FE, 254}}},
        ReadCase{"TektronixLineOf521Characters",
                 TektHex,
                 TekRecord(0x1000, Counting(255)),
                 "",
                 {{0x1000, 0}, {0x10FE, 254}}},
        ReadCase{"HexDumpLineOf300Bytes",
                 HexFile,
                 "001000" +
                     [] {
                         std::string Line;
                         for (int I = 0; I < 300; ++I)
                             Line += " " + Hex(static_cast<unsigned>(I & 0xFF), 2);
                         return Line;
                     }() +
                     "\r\n",
                 "",
                 {{0x1000, 0}, {0x112B, 0x2B}}},
        // A leading byte-order mark is no part of the first record.
        ReadCase{"IntelAfterByteOrderMark", IntStHex, BOM + IntelRecord(0, 0, {0x33}), "", {{0, 0x33}}},
        ReadCase{"IntelLineFeedAfterByteOrderMark", IntStHex, BOM + ":0100000033CC\n", "", {{0, 0x33}}},
        ReadCase{"MotorolaAfterByteOrderMark", MotS1, BOM + SRecord(1, 0, {0x33}), "", {{0, 0x33}}},
        ReadCase{"TektronixAfterByteOrderMark", TektHex, BOM + TekRecord(0, {0x33}), "", {{0, 0x33}}},
        ReadCase{
            "TektronixExtendedAfterByteOrderMark", TektExHex, BOM + TekBlock(2, 0, {0x33}), "", {{0, 0x33}}},
        ReadCase{"HexDumpAfterByteOrderMark", HexFile, BOM + "000000    33 \r\n", "", {{0, 0x33}}}),
    CaseName);

class NoFalseSuccess : public FormatTest {
  protected:
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Dir), {}));
    }
};

TEST_F(NoFalseSuccess, TextFilesLargerThanAFullImageNeedsAreRefusedUnread) {
    // Chosen by mistake: a sparse file of 4 GiB, which would take as much memory to read.
    {
        std::ofstream(Path("huge"));
        // Not truncate(): off_t is 32 bits with mingw, and 4 GiB became 0.
        std::filesystem::resize_file(Path("huge"), std::uintmax_t{4} << 30);
    }
    const std::vector<std::pair<int32_t, const char*>> Caps{{HexFile, "251723776"}, {IntStHex, "251723776"},
                                                            {TektHex, "251723776"}, {TektExHex, "436273152"},
                                                            {MotS3, "302055424"},   {BinFile, "16777216"}};
    for (const auto& [Format, Cap] : Caps) {
        Mem.WriteByte(5, 1);
        EXPECT_EQ(LoadFile(Mem, Path("huge"), Format, ENGLISH),
                  std::string("File too large (at most ") + Cap + " bytes in this format)");
        EXPECT_EQ(Mem.MemStartAdr, NO_START_ADR) << Format;
    }
    EXPECT_EQ(LoadFile(Mem, Path("huge"), MotS1, GERMAN),
              "Datei zu groß (höchstens 302055424 Bytes in diesem Format)");
}

struct SaveCase {
    const char* Name;
    int32_t Format;
    const char* WriteError; // German
};
class FailedSave : public NoFalseSuccess, public ::testing::WithParamInterface<SaveCase> {};
void PrintTo(const SaveCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// A disk that fills up during the save: the file that was there stays as it was.
TEST_P(FailedSave, KeepsTheOldFileAndLeavesNothingBesideIt) {
    const SaveCase& C = GetParam();
    WriteBytes("fw", "old content");
    FillImage(Mem, {{0x10, RandomBytes(0x400, 1)}});
    {
        VORTAN_WRITE_LIMIT(Full, 256);
        EXPECT_EQ(SaveFile(Mem, Path("fw"), C.Format, GERMAN), C.WriteError);
    }
    EXPECT_EQ(ReadBytes("fw"), "old content");
    EXPECT_EQ(FilesInDir(), 1u);

    ASSERT_EQ(SaveFile(Mem, Path("fw"), C.Format, GERMAN), "");
    EXPECT_EQ(FilesInDir(), 1u);
    const std::vector<uint8_t> Expected = ImageBytes(Mem);
    ASSERT_EQ(LoadFile(Mem, Path("fw"), C.Format, GERMAN), "");
    EXPECT_EQ(ImageBytes(Mem), Expected);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FailedSave,
                         ::testing::Values(SaveCase{"Binary", BinFile, "Disk write error or disk full"},
                                           SaveCase{"HexDump", HexFile, "Schreibfehler oder Diskette voll"},
                                           SaveCase{"IntelHex", IntExHex, "Schreibfehler oder Diskette voll"},
                                           SaveCase{"Tektronix", TektHex, "Schreibfehler oder Diskette voll"},
                                           SaveCase{"TektronixExtended", TektExHex,
                                                    "Schreibfehler oder Diskette voll"},
                                           SaveCase{"MotorolaS1", MotS1, "Schreibfehler oder Diskette voll"},
                                           SaveCase{"MotorolaS3", MotS3, "Schreibfehler oder Diskette voll"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The patcher writes the image back over the file it was loaded from.
TEST_F(NoFalseSuccess, ASaveOverItsOwnSourceThatFailsKeepsTheSource) {
    FillImage(Mem, {{0, RandomBytes(0x800, 2)}});
    ASSERT_EQ(SaveFile(Mem, Path("app.hex"), IntExHex, GERMAN), "");
    const std::string Source = ReadBytes("app.hex");
    ASSERT_EQ(LoadFile(Mem, Path("app.hex"), IntExHex, GERMAN), "");
    Mem.WriteByte(0x100, 0xA5);
    {
        VORTAN_WRITE_LIMIT(Full, 1024);
        EXPECT_EQ(SaveFile(Mem, Path("app.hex"), IntExHex, GERMAN), "Schreibfehler oder Diskette voll");
    }
    EXPECT_EQ(ReadBytes("app.hex"), Source);
    EXPECT_EQ(Mem.ByteAt(0x100), 0xA5) << "the image keeps the patch";
}

TEST_F(NoFalseSuccess, ASaveThroughALinkReplacesTheFileItPointsToAndNoSpecialFile) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows, and it has no named pipes in a folder";
#endif
    std::filesystem::create_directory(Dir / "real");
    WriteBytes("real/fw.hex", "old");
    std::filesystem::create_symlink(Dir / "real" / "fw.hex", Dir / "fw.hex");
    Mem.WriteByte(0, 0x33);
    ASSERT_EQ(SaveFile(Mem, Path("fw.hex"), IntStHex, ENGLISH), "");
    EXPECT_TRUE(std::filesystem::is_symlink(Dir / "fw.hex"));
    EXPECT_EQ(ReadBytes("real/fw.hex"), ":0100000033CC\r\n:00000001FF\r\n");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(SaveFile(Mem, Path("pipe"), IntStHex, ENGLISH), "Disk not ready")
        << "no special file is replaced";
    EXPECT_TRUE(std::filesystem::is_fifo(Dir / "pipe"));
#endif
}

TEST_F(NoFalseSuccess, NoWriterCutsAnAddressOutsideTheImage) {
    for (const int32_t Outside : {MAXRAMMEM + 1, -1}) {
        FillImage(Mem, {{0xFFF0, {1, 2}}});
        Mem.WriteByte(Outside, 3);
        for (int32_t Format = BinFile; Format <= MotS3; ++Format) {
            EXPECT_EQ(SaveFile(Mem, Path("out"), Format, ENGLISH),
                      "Image address outside 000000..FFFFFF: file not written")
                << Format;
        }
        EXPECT_EQ(SaveFile(Mem, Path("out"), IntStHex, GERMAN),
                  "Adresse im Speicher außerhalb 000000..FFFFFF: Datei nicht geschrieben");
        EXPECT_FALSE(std::filesystem::exists(Path("out")));
    }
}

} // namespace
