#pragma once
// The shell's "open" verb, and the high-score web host setting that the submitter and the
// launcher share.
#include <functional>
#include <string>
#include <string_view>

namespace shell {

constexpr int SW_SHOWNORMAL = 1;

// Opens `file` with the verb "open" and returns at once:
// - a program name "x.exe" starts the file "x" of the current directory (its name matched
//   ignoring case when the exact one does not exist) directly, without a shell and without
//   parameters; the program is not waited for, and it is reaped when it ends;
// - a web address ("scheme://...") goes as one argument to the desktop's opener: the program
//   named by the environment variable SKARVELIN_OPENER when it is set, else xdg-open;
// - any other name goes to the opener the same way.
// Returns a value above 32 when the program was started, as the platform's shell does;
// callers in this system do not examine it. Only the verb "open" is known; parameters,
// folder and show mode are accepted for the shell's signature and not used (every caller
// passes none).
int ShellExecuteA(void* window, std::string_view verb, std::string_view file, std::string_view parameters,
                  std::string_view directory, int showCommand);

// Starts the program file at `path` (a full path) directly: no shell, no search path, no
// parameters. The program is not waited for; it is reaped when it ends. Returns 0 when it
// started, else the system's error number (ENOENT for a missing file, EACCES for one that
// may not be run, EINVAL for a path that is not absolute, ...).
int StartProgram(const std::string& path);
// For tests: while a hook is set, StartProgram hands it the path and returns its result
// instead of starting anything. An empty hook restores the real start.
void SetStartProgramHook(std::function<int(const std::string& path)> hook);

// Why the last ShellExecuteA that returned 32 or less did not start its program: the
// program's name and the system's error text (e.g. "xdg-open: Argument list too long");
// empty when it started.
std::string LastError();

// The high-score web host: the value of the line "host=<name>" in the file "web.cfg" of the
// program folder; "localhost" when the file, the line or the value is missing. The value is
// a host name, an IPv4 address or an IPv6 address in brackets, each with an optional
// ":port", so that it cannot change the path of an address built on it; anything else raises
// EInOutError "Invalid data in web.cfg".
std::string WebHost();

}  // namespace shell
