/*
 * Writes generator files under a root folder and keeps a shared record of the relative paths
 * written and the total byte count. Each write first normalises its path with DiskPath and claims
 * it in the set under the mutex. Folders and the file are then created outside the lock, so
 * threads can write different files at the same time. A second write of the same path fails.
 */
#include "Output.h"

#include <cstdio>
#include <stdexcept>

#include "Image.h"
#include "ImageFiles.h"

namespace datagen {

Output::Output(std::filesystem::path root) : root_(std::move(root)) {}

// Turns backslashes into slashes and rejects empty paths and paths with a leading or trailing
// slash. It then lower-cases ASCII letters before the last slash only, and rejects any empty, '.'
// or '..' component. Sound\Click1.WAV becomes sound/Click1.WAV, and a//b throws.
std::string Output::DiskPath(std::string_view relPath) {
  std::string p(relPath);
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || p.front() == '/' || p.back() == '/')
    throw std::invalid_argument("bad data path: " + std::string(relPath));
  std::size_t lastSlash = p.rfind('/');
  if (lastSlash != std::string::npos)
    for (std::size_t i = 0; i < lastSlash; ++i)
      if (p[i] >= 'A' && p[i] <= 'Z') p[i] = static_cast<char>(p[i] - 'A' + 'a');
  std::size_t start = 0;
  // Walks the components between slashes. After the last component, start passes p.size() and the
  // loop ends.
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string_view part(p.data() + start, end - start);
    if (part.empty() || part == "." || part == "..")
      throw std::invalid_argument("bad data path: " + std::string(relPath));
    start = end + 1;
  }
  return p;
}

std::filesystem::path Output::NativePath(std::string_view relPath) const {
  return root_ / DiskPath(relPath);
}

void Output::Write(std::string_view relPath, const void* data, std::size_t size) {
  std::string disk = DiskPath(relPath);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The set holds normalised paths, so Models\X.tvm and models/X.tvm count as the same file.
    if (!written_.insert(disk).second) throw std::logic_error("data file written twice: " + disk);
    bytes_ += size;
  }
  std::filesystem::path path = root_ / disk;
  // Several generators may create the same folder at once: a lost race is no error.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec && !std::filesystem::is_directory(path.parent_path()))
    throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " + ec.message());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + path.string());
  // An empty file skips fwrite. The result of fclose is checked too, because buffered data can
  // fail to reach the disk only at closing.
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) throw std::runtime_error("cannot write " + path.string());
}

void Output::Write(std::string_view relPath, const std::vector<std::uint8_t>& bytes) {
  Write(relPath, bytes.data(), bytes.size());
}

void Output::Write(std::string_view relPath, std::string_view bytes) {
  Write(relPath, bytes.data(), bytes.size());
}

void Output::WriteDds(std::string_view relPath, const Image& img) { Write(relPath, EncodeDds(img)); }
void Output::WriteBmp(std::string_view relPath, const Image& img) { Write(relPath, EncodeBmp24(img)); }
void Output::WriteJpg(std::string_view relPath, const Image& img, int quality) {
  Write(relPath, EncodeJpg(img, quality));
}

std::vector<std::string> Output::Written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {written_.begin(), written_.end()};
}

std::uint64_t Output::BytesWritten() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

}  // namespace datagen
