#pragma once
// The folder beside the program that holds its settings, history, log and association files.

#include <filesystem>
#include <string>

namespace vortan {

struct ProgramFolder {
    std::filesystem::path Dir;

    std::filesystem::path File(const std::string& Name) const { return Dir / Name; }
};

} // namespace vortan
