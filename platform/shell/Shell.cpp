/*
 * Imitates the ShellExecuteA return convention: a result above 32 means the program was started,
 * and a small number means failure. Programs start through posix_spawn, and a detached thread
 * reaps each child. Web addresses and other files go to an opener program, while names ending in
 * ".exe" run from the current folder without a PATH search. StartProgram runs absolute paths, or
 * passes them to an installable hook instead. WebHost reads and checks the host setting from
 * web.cfg. LastError returns the message left by the latest Spawn.
 */
#include "Shell.h"

#include <arpa/inet.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "Errors.h"
#include "Paths.h"

extern char** environ;

namespace shell {
namespace {

constexpr int kStarted = 42;        // any value above 32 means success
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;
constexpr const char* kWebSettings = "web.cfg";

bool IsWebAddress(std::string_view s) {
  // scheme ":" "//" with scheme = letter *( letter / digit / "+" / "-" / "." )
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  std::size_t i = 1;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' || s[i] == '-' || s[i] == '.'))
    ++i;
  return s.substr(i, 3) == "://";
}

bool EndsWithExe(std::string_view s) {
  // The comparison ignores case, so "Setup.EXE" also matches.
  if (s.size() < 4) return false;
  std::string_view ext = s.substr(s.size() - 4);
  return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'e' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'x' && std::tolower(static_cast<unsigned char>(ext[3])) == 'e';
}

std::function<int(const std::string&)>& StartHook() {
  // Empty until SetStartProgramHook installs a hook, so StartProgram spawns directly by default.
  static std::function<int(const std::string&)> hook;
  return hook;
}

// Starts `program` with the given arguments (PATH searched when `searchPath`), no shell; 0 or
// the error number. A watcher thread waits for the child so that it leaves no zombie; the
// caller does not wait.
int SpawnProgram(const std::string& program, const std::vector<std::string>& args, bool searchPath) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int err = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                       : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) return err;
  // pid is captured by value. The thread is detached, so this function returns at once; waitpid is
  // retried when a signal interrupts it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

std::string& LastErrorText() {
  static std::string text;
  return text;
}

int Spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath) {
  const int err = SpawnProgram(program, args, searchPath);
  // The message is cleared on success. Every spawn error maps to kFileNotFound, whatever its
  // errno.
  LastErrorText() = err == 0 ? "" : program + ": " + std::strerror(err);
  return err == 0 ? kStarted : kFileNotFound;
}

// A port: 1 to 65535 in decimal digits.
bool IsPort(std::string_view s) {
  // The five-digit limit keeps stoi within int; "0" and "65536" still fail the range check below.
  if (s.empty() || s.size() > 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  const int port = std::stoi(std::string(s));
  return port >= 1 && port <= 65535;
}

// A host name (or an IPv4 address, which has the same form): labels of letters, digits and
// inner hyphens, 1 to 63 characters each, joined by dots, 253 characters at most.
bool IsHostName(std::string_view s) {
  if (s.empty() || s.size() > 253) return false;
  std::size_t start = 0;
  for (;;) {
    // min turns npos into s.size(), so the last label runs to the end. "a..b" and a trailing dot
    // both produce an empty label and fail.
    const std::size_t dot = std::min(s.find('.', start), s.size());
    const std::string_view label = s.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (dot == s.size()) return true;
    start = dot + 1;
  }
}

// A host name, an IPv4 address or a bracketed IPv6 address, each with an optional ":port".
bool IsHostSetting(std::string_view s) {
  if (!s.empty() && s.front() == '[') {
    const std::size_t close = s.find(']');
    if (close == std::string_view::npos) return false;
    // For "[::1]:8080" the address is "::1" and rest is ":8080".
    const std::string address(s.substr(1, close - 1));
    in6_addr parsed{};
    if (inet_pton(AF_INET6, address.c_str(), &parsed) != 1) return false;
    const std::string_view rest = s.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1)));
  }
  // The split is at the first colon, so an unbracketed IPv6 address such as "::1" leaves an empty
  // host name and is rejected.
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return IsHostName(s);
  return IsHostName(s.substr(0, colon)) && IsPort(s.substr(colon + 1));
}

int OpenWithOpener(std::string_view target) {
  const char* custom = std::getenv("SKARVELIN_OPENER");
  // An unset or empty variable falls back to xdg-open.
  std::string opener = custom && *custom ? custom : "xdg-open";
  return Spawn(opener, {opener, std::string(target)}, true);
}

}  // namespace

int ShellExecuteA(void* /*window*/, std::string_view verb, std::string_view file, std::string_view /*parameters*/,
                  std::string_view /*directory*/, int /*showCommand*/) {
  // Only the verb "open" is handled; parameters, directory and showCommand are ignored.
  if (verb != "open" || file.empty()) {
    LastErrorText() = "nothing to open";
    return kNoAssociation;
  }
  if (IsWebAddress(file)) return OpenWithOpener(file);
  if (EndsWithExe(file)) {
    // For "game.exe" the name is "game", and argv[0] is "game". The "./" prefix makes posix_spawn
    // use the resolved path as given.
    std::string name(file.substr(0, file.size() - 4));
    std::string path = rt::CurrentPath(name);
    if (path.find('/') == std::string::npos) path = "./" + path;  // never searched on PATH
    return Spawn(path, {name}, false);
  }
  return OpenWithOpener(file);
}

int StartProgram(const std::string& path) {
  if (StartHook()) return StartHook()(path);
  // Results here are errno values, 0 on success, not the ShellExecute codes, and LastErrorText is
  // left unchanged.
  if (path.empty() || path.front() != '/') return EINVAL;  // never resolved against anything
  const std::size_t slash = path.find_last_of('/');
  return SpawnProgram(path, {path.substr(slash + 1)}, false);
}

void SetStartProgramHook(std::function<int(const std::string& path)> hook) { StartHook() = std::move(hook); }

std::string WebHost() {
  // If the file is missing, the stream fails, the loop never runs, and the result is "localhost".
  std::ifstream in(rt::ProgramPath(kWebSettings));
  std::string line;
  auto trim = [](std::string s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  while (std::getline(in, line)) {
    line = trim(line);
    // A prefix test. An empty "host=" line is skipped so that a later one can apply; the first
    // non-empty value is returned, or raises if it is malformed.
    if (line.rfind("host=", 0) == 0) {
      std::string host = trim(line.substr(5));
      if (host.empty()) continue;
      if (!IsHostSetting(host)) rt::RaiseInvalidData(kWebSettings);
      return host;
    }
  }
  return "localhost";
}

std::string LastError() { return LastErrorText(); }

}  // namespace shell
