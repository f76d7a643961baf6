#pragma once
// A folder that did not exist before, below the system's temporary folder (mkdtemp is POSIX only).

#include <filesystem>
#include <random>
#include <string>

inline std::filesystem::path MakeTempDir(const std::string& Prefix) {
    std::random_device Seed;
    std::mt19937_64 Rng(Seed());
    for (int Try = 0; Try < 100; ++Try) {
        const auto Dir =
            std::filesystem::temp_directory_path() / (Prefix + std::to_string(Rng() % 1000000000));
        std::error_code Ec;
        if (std::filesystem::create_directory(Dir, Ec)) return Dir;
    }
    return {};
}
