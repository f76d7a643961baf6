// vortan-cli: shows what an object file holds and converts between the object-file formats.
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"

#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> Args(argv + 1, argv + argc);
    const auto Parsed = vortan::cli::ParseArgs(Args);
    if (!Parsed) {
        std::cerr << vortan::cli::USAGE;
        return 2;
    }
    vortan::MemImage Mem;
    const int Status = vortan::cli::RunCommand(*Parsed, Mem, std::cout, std::cerr);
    std::cout.flush();
    return std::cout.good() ? Status : 1;
}
