#pragma once
// A fresh folder per test, removed afterwards; tests use it as the program folder.

#include "UniqueDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir = MakeTempDir("vortan-test-");
        ASSERT_FALSE(Dir.empty());
    }
    void TearDown() override {
        std::error_code Ec;
        std::filesystem::permissions(Dir, std::filesystem::perms::owner_all, Ec);
        std::filesystem::remove_all(Dir, Ec);
    }

    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

    void WriteBytes(const std::string& Name, const std::string& Bytes) const {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
    }

    std::string ReadBytes(const std::string& Name) const {
        std::ifstream In(Path(Name), std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path Dir;
};
