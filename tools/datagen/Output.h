#pragma once
// Where generators put their files. Paths are given relative to the program folder, with
// backslashes as the game writes them or with slashes; folder names are written in lower case
// (the programs match path components case-insensitively), the file name keeps its case.
// Writing the same path twice in one generation is an error: it means two generators claim
// one file. Safe to use from several threads.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

class Image;

class Output {
public:
  explicit Output(std::filesystem::path root);

  // Writes the bytes as the whole file at relPath, creating its folders.
  void Write(std::string_view relPath, const void* data, std::size_t size);
  void Write(std::string_view relPath, const std::vector<std::uint8_t>& bytes);
  void Write(std::string_view relPath, std::string_view bytes);

  // Pictures: uncompressed 32-bit DDS, 24-bit BMP (alpha dropped), baseline JPG.
  void WriteDds(std::string_view relPath, const Image& img);
  void WriteBmp(std::string_view relPath, const Image& img);
  void WriteJpg(std::string_view relPath, const Image& img, int quality = 90);

  // The native path that relPath is written to (folders lower-cased).
  std::filesystem::path NativePath(std::string_view relPath) const;
  // Relative paths (slashes, as written to disk) of every file written so far, sorted.
  std::vector<std::string> Written() const;
  std::uint64_t BytesWritten() const;
  const std::filesystem::path& Root() const { return root_; }

  // The on-disk relative form of a game path: '\' -> '/', folders lower-cased.
  static std::string DiskPath(std::string_view relPath);

private:
  std::filesystem::path root_;
  mutable std::mutex mutex_;
  std::set<std::string> written_;
  std::uint64_t bytes_ = 0;
};

}  // namespace datagen
