#include "StateFiles.h"

#include "base/FileIo.h"
#include "base/FileLock.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace vortan::sim {

namespace fs = std::filesystem;

namespace {

template <typename Container> bool WriteBytes(const fs::path& P, const Container& Data, std::string& Error) {
    std::ofstream F(P, std::ios::binary | std::ios::trunc);
    F.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    F.close();
    if (!F) Error = "cannot write " + P.string();
    return static_cast<bool>(F);
}

bool WriteText(const fs::path& P, const std::string& Text, std::string& Error) {
    std::ofstream F(P, std::ios::trunc);
    F << Text;
    F.close();
    if (!F) Error = "cannot write " + P.string();
    return static_cast<bool>(F);
}

std::string Hex(unsigned V) {
    char B[8];
    std::snprintf(B, sizeof B, "%02X", V & 0xFF);
    return B;
}

} // namespace

std::string StateText(BoxSim& Box) {
    std::string T = std::string("box=") + BoxStateName(Box.State()) + "\n";
    const AvrPart* Part = Box.Target().Part();
    T += "target=" + std::string(!Box.Target().Present() ? "absent" : Part ? Part->Name : "unknown") + "\n";
    if (Part != nullptr)
        T += "target-signature=" + Hex(Part->Signature[0]) + Hex(Part->Signature[1]) +
             Hex(Part->Signature[2]) + "\n";
    T += "fixture-page=" + std::to_string(Box.Fixture().PageBytes()) + "\n";
    T += "fixture-pages-ignored=" + std::to_string(Box.Fixture().PagesIgnored()) + "\n";
    if (!Box.Faults().SeededFault().empty()) T += "seeded-fault=" + Box.Faults().SeededFault() + "\n";
    return T;
}

bool DumpState(BoxSim& Box, const std::string& Dir, std::string& Error) {
    std::error_code Ec;
    fs::create_directories(Dir, Ec);
    if (Ec) {
        Error = "cannot create " + Dir;
        return false;
    }
    const fs::path D(Dir);
    Box.Advance();
    const AvrTarget& T = Box.Target();
    const std::string Fuses = "low=" + Hex(T.FuseLow()) + "\nhigh=" + Hex(T.FuseHigh()) +
                              "\next=" + Hex(T.FuseExt()) + "\nlock=" + Hex(T.LockBits()) + "\n";
    bool Ok = WriteBytes(D / "target-flash.bin", T.Flash(), Error) &&
              WriteText(D / "target-fuses.txt", Fuses, Error) &&
              WriteText(D / "target-reset.txt", T.InProgMode() ? "held\n" : "released\n", Error);
    for (int S = 0; Ok && S < StorageFlash::SECTORS; ++S) {
        const std::string Name =
            "slot-" + std::string(S + 1 < 10 ? "0" : "") + std::to_string(S + 1) + ".bin";
        Ok = WriteBytes(D / Name, Box.Storage().Sector(S), Error);
    }
    return Ok && WriteText(D / "state.txt", StateText(Box), Error) &&
           WriteBytes(D / "fixture-flash.bin", Box.Fixture().Flash(), Error) &&
           WriteBytes(D / "box-firmware.bin", Box.Bootloader().Flash(), Error) &&
           WriteBytes(D / "dmx-channels.bin", Box.Line().Channels(), Error);
}

bool WriteComMap(const std::string& Folder, int32_t ComNumber, const std::string& DevicePath,
                 std::string& Error) {
    const fs::path P = fs::path(Folder) / "ComPorts.txt";
    // Simulators started together each keep the others' lines: one reads and writes at a time,
    // and a reader never sees half a map.
    const FileLock Lock(fs::path(Folder) / "ComPorts.txt.lock", LockKind::Exclusive);
    if (!Lock.Held()) {
        Error = "cannot lock " + P.string();
        return false;
    }
    const std::string Key = "COM" + std::to_string(ComNumber) + "=";
    std::string Kept;
    std::istringstream In(ReadFileBytes(P).value_or(""));
    std::string Line;
    while (std::getline(In, Line))
        if (Line.rfind(Key, 0) != 0) Kept += Line + "\n";
    if (ReplaceFile(P, Kept + Key + DevicePath + "\n")) return true;
    Error = "cannot write " + P.string();
    return false;
}

} // namespace vortan::sim
