/*
 * Resolves relative paths with backslashes or slashes one component at a time. Where the exact
 * name is absent, it substitutes the case-insensitive match found in the parent directory.
 * ProgramPath's base is the executable's folder, read once from /proc/self/exe and replaceable
 * through SetProgramFolder. CurrentPath starts from an empty base, so its results stay relative to
 * the working directory.
 */
#include "Paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>

#include "Errors.h"

namespace rt {

namespace {

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the returned length builds the string; on failure the folder
  // falls back to "./".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string exe(buf, static_cast<std::size_t>(n));
  auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string& FolderSlot() {
  // Computed on first use only; SetProgramFolder overwrites this same string afterwards.
  static std::string folder = ExecutableFolder();
  return folder;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat is used so that a dangling symlink still counts as existing and is not swapped for a
  // case variant.
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; "" when none does.
std::string FindCaseless(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return {};
  while (dirent* e = readdir(dir.get())) {
    // When several entries differ only in case, the first one readdir returns wins.
    if (strcasecmp(e->d_name, name.c_str()) == 0) return e->d_name;
  }
  return {};
}

}  // namespace

const std::string& ProgramFolder() { return FolderSlot(); }

void SetProgramFolder(const std::string& folder) {
  std::string f = folder;
  if (!f.empty() && f.back() != '/') f += '/';
  FolderSlot() = f;
}

std::string ResolvePath(const std::string& baseFolder, std::string_view relPath) {
  std::string result = baseFolder;
  std::size_t pos = 0;
  // The <= lets the text after the last separator be processed; empty components from doubled,
  // leading or trailing separators are skipped, so "a\\b\" on base "x/" gives "x/a/b".
  while (pos <= relPath.size()) {
    std::size_t end = relPath.find_first_of("\\/", pos);
    if (end == std::string_view::npos) end = relPath.size();
    std::string comp(relPath.substr(pos, end - pos));
    pos = end + 1;
    if (comp.empty()) continue;
    if (!result.empty() && result.back() != '/') result += '/';
    // "." and ".." are appended as written, with no directory lookup.
    if (comp != "." && comp != ".." && !Exists(result + comp)) {
      std::string match = FindCaseless(result, comp);
      if (!match.empty()) comp = match;
    }
    result += comp;
  }
  return result;
}

std::string ProgramPath(std::string_view relPath) { return ResolvePath(ProgramFolder(), relPath); }

std::string CurrentPath(std::string_view relPath) { return ResolvePath("", relPath); }

void CheckPathComponent(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    // Raised with no file or step, so the error carries only "File not found" with code 2.
    RaiseIOError(ENOENT);
  }
}

}  // namespace rt
