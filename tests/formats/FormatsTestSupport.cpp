#include "FormatsTestSupport.h"

#include "formats/ScrambleKey.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace vortan::test {

int RunTool(const std::string& Command) {
    const std::filesystem::path Log =
        std::filesystem::temp_directory_path() / ("vortan-run-" + std::to_string(::getpid()));
    const int Rc = std::system((Command + " >" + Log.string() + " 2>&1").c_str());
    if (Rc != 0) ADD_FAILURE() << Command << "\n" << std::ifstream(Log).rdbuf();
    std::filesystem::remove(Log);
    return Rc;
}

std::string ScrambleIntelHex(const std::string& Plain, const char* LineEnd) {
    const KeyTable Key = BuildKeyTable();
    std::size_t Index = KEY_START_INDEX;
    std::string Out = std::string(SCRAMBLE_MARKER) + LineEnd;
    std::istringstream In(Plain);
    for (std::string Line; std::getline(In, Line);) {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (Line.size() > 3) {
            for (char& C : Line) {
                C = static_cast<char>(static_cast<unsigned char>(C) + Key[Index]);
                Index = (Index + 1) % KEY_TABLE_SIZE;
            }
        }
        Out += Line + LineEnd;
    }
    return Out;
}

std::vector<uint8_t> ImageBytes(const MemImage& Mem) {
    if (Mem.MemStartAdr > Mem.MemStopAdr) return {};
    return {Mem.Data() + Mem.MemStartAdr, Mem.Data() + Mem.MemStopAdr + 1};
}

std::vector<uint8_t> RandomBytes(std::size_t N, uint32_t Seed) {
    std::mt19937 Gen(Seed);
    std::vector<uint8_t> Out(N);
    for (auto& B : Out)
        B = static_cast<uint8_t>(Gen());
    return Out;
}

void FillImage(MemImage& Mem, const std::vector<Block>& Blocks) {
    Mem.ClearMem();
    for (const Block& B : Blocks)
        for (std::size_t I = 0; I < B.Bytes.size(); ++I)
            Mem.WriteByte(B.Start + static_cast<int32_t>(I), B.Bytes[I]);
}

} // namespace vortan::test
