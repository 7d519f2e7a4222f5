#pragma once
// Runs the datagen program of this build into a fresh temporary folder and reads files back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen_test {

// Generates the whole set (or the named generators, comma-separated) into a new temporary
// folder, removed when the test program ends, and returns it; fails the calling test on a
// non-zero exit and throws when the folder cannot be made.
std::filesystem::path Generate(const std::string& only = "");
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file);
// Every regular file below root (except hidden ones), as relative paths with '/', sorted.
std::vector<std::string> ListFiles(const std::filesystem::path& root);
// The full set, generated once per datagen build into build/datagen_test_set and shared by
// every test process.
const std::filesystem::path& SharedSet();
// Resolves a game path ('\' separators, any case) below root the way the programs do:
// each component exactly if it exists, else case-insensitively. Empty path if not found.
std::filesystem::path Resolve(const std::filesystem::path& root, const std::string& gamePath);

}  // namespace datagen_test
