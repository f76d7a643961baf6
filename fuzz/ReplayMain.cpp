// The fuzz entries without libFuzzer: the test build links each entry with this main, so the
// entries compile with every change and run under the test build's sanitizers. Arguments are
// files or folders of inputs (a finding, a corpus); without any, a fixed set of ramps runs,
// one starting at each byte value below 16 (the box-replies entry takes its conversation from
// the first byte).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size);

namespace {

int Replay(const std::filesystem::path& File) {
    std::ifstream In(File, std::ios::binary);
    if (!In) {
        std::fprintf(stderr, "cannot read %s\n", File.string().c_str());
        return 1;
    }
    const std::vector<uint8_t> Bytes{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
    return 0;
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc < 2) {
        LLVMFuzzerTestOneInput(nullptr, 0);
        for (int First = 0; First < 16; ++First) {
            std::vector<uint8_t> Ramp(256);
            for (std::size_t I = 0; I < Ramp.size(); ++I)
                Ramp[I] = static_cast<uint8_t>(First + static_cast<int>(I));
            LLVMFuzzerTestOneInput(Ramp.data(), Ramp.size());
        }
        return 0;
    }
    int Failed = 0;
    for (int A = 1; A < Argc; ++A) {
        const std::filesystem::path P = Argv[A];
        if (std::filesystem::is_directory(P)) {
            for (const auto& E : std::filesystem::directory_iterator(P))
                if (E.is_regular_file()) Failed |= Replay(E.path());
        } else {
            Failed |= Replay(P);
        }
    }
    return Failed;
}
