// The "open" verb: programs of the current directory started directly and reaped; web
// addresses handed whole to the opener.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Errors.h"
#include "Paths.h"
#include "Shell.h"
#include "TestFiles.h"

namespace {

// Polls every 10 ms until the file opens or timeoutMs has passed, so the default 5000 allows 501
// tries. The "<nothing>" result makes a file that never appears fail the comparison with a
// readable value instead of hanging the test.
std::string ReadWhenThere(const std::string& path, int timeoutMs = 5000) {
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    std::ifstream in(path);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      return ss.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "<nothing>";
}

// The script gets a shebang line and mode 0755 so it can be started as a program. The temporary
// stream closes at the end of the statement, so the file is complete before chmod runs.
void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
}

// Children of this process that have ended but were not reaped.
int Zombies() {
  int count = 0;
  std::string self = std::to_string(getpid());
  DIR* d = opendir("/proc");
  // Entries of /proc that are not process folders have no readable stat file, so their getline
  // fails and they are skipped.
  while (dirent* e = readdir(d)) {
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The command name sits in parentheses and may itself hold spaces or ')', so the search runs
    // from the last ')'. The state letter starts two characters after it and the parent pid
    // follows.
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self && state == "Z") ++count;
  }
  closedir(d);
  return count;
}

// Each test runs in a fresh temporary folder that is both the current directory and the program
// folder. TearDown returns to the old directory and removes the opener variable, so one test's
// opener cannot reach the next test.
class Shell : public ::testing::Test {
protected:
  void SetUp() override {
    dir = testfiles::MakeTempDir("shell");
    char buf[4096];
    oldCwd = getcwd(buf, sizeof buf);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // dir ends in a separator, as dir + "Skarvelin" shows, so names written here are found both by
    // current-directory lookup and by program-folder lookup.
    rt::SetProgramFolder(dir);
  }
  void TearDown() override {
    (void)chdir(oldCwd.c_str());
    unsetenv("SKARVELIN_OPENER");
  }
  std::string dir, oldCwd;
};

TEST_F(Shell, ProgramNameStartsTheFileOfTheCurrentDirectoryWithoutWaiting) {
  // The program waits for a go file, so the call can only return if it does not wait.
  WriteScript(dir + "Skarvelin", "while [ ! -f go ]; do sleep 0.01; done\necho \"$0|$#\" > started.part && mv started.part started");
  // The tests in this file treat a result above 32 as success and 32 or less as failure.
  int result = shell::ShellExecuteA(nullptr, "open", "skarvelin.exe", "", "", shell::SW_SHOWNORMAL);
  EXPECT_GT(result, 32);
  std::ofstream(dir + "go") << "";
  // The lower-case request "skarvelin.exe" reached the file "Skarvelin" and started it as
  // "./Skarvelin" with no arguments.
  EXPECT_EQ(ReadWhenThere(dir + "started"), "./Skarvelin|0\n");  // matched ignoring case, no parameters
  // Once it ended it is reaped: no zombie is left behind.
  bool reaped = false;
  // Up to 500 checks 10 ms apart, about five seconds, give the shell code time to reap the child
  // after it exits.
  for (int i = 0; i < 500 && !reaped; ++i) {
    reaped = Zombies() == 0;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reaped);
}

TEST_F(Shell, MissingProgramFailsQuietly) {
  EXPECT_LE(shell::ShellExecuteA(nullptr, "open", "config.exe", "", "", shell::SW_SHOWNORMAL), 32);
  // A program of the same name elsewhere on the search path is never taken.
  EXPECT_LE(shell::ShellExecuteA(nullptr, "open", "true.exe", "", "", shell::SW_SHOWNORMAL), 32);
  // Only the open verb is handled, so the same web address with "print" fails.
  EXPECT_LE(shell::ShellExecuteA(nullptr, "print", "http://localhost/", "", "", shell::SW_SHOWNORMAL), 32);
}

TEST_F(Shell, AFullPathStartsThatProgramDirectlyWithoutWaitingAndReapsIt) {
  const std::string other = testfiles::MakeTempDir("shell_program");
  // The script waits on and writes into its own folder through dirname "$0", not the current
  // directory. It echoes the full path it was given as $0, which shows it was started under that
  // path.
  WriteScript(other + "submit", "while [ ! -f \"$(dirname \"$0\")/go\" ]; do sleep 0.01; done\necho \"$0|$#\" > \"$(dirname \"$0\")/started.part\" && mv \"$(dirname \"$0\")/started.part\" \"$(dirname \"$0\")/started\"");
  WriteScript(dir + "submit", "touch wrong");  // the current directory's namesake never runs
  // 0 means the program started. The next test shows errno values returned on failure.
  EXPECT_EQ(shell::StartProgram(other + "submit"), 0);
  std::ofstream(other + "go") << "";
  EXPECT_EQ(ReadWhenThere(other + "started"), other + "submit|0\n");
  // The file "wrong" is absent, so the current directory's namesake never ran.
  EXPECT_FALSE(std::ifstream(dir + "wrong").good());
  bool reaped = false;
  for (int i = 0; i < 500 && !reaped; ++i) {
    reaped = Zombies() == 0;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reaped);
}

// ENOENT reports a missing file. EACCES reports a file written without execute permission. EINVAL
// reports any relative path, bare or starting with "./", even though the file exists in the
// current directory.
TEST_F(Shell, StartProgramReportsWhyAProgramDidNotStart) {
  EXPECT_EQ(shell::StartProgram(dir + "missing"), ENOENT);
  std::ofstream(dir + "plain") << "not a program";
  EXPECT_EQ(shell::StartProgram(dir + "plain"), EACCES);
  WriteScript(dir + "submit", "true");
  EXPECT_EQ(shell::StartProgram("submit"), EINVAL) << "a bare name is never resolved";
  EXPECT_EQ(shell::StartProgram("./submit"), EINVAL);
  // A hook takes the start instead.
  std::vector<std::string> seen;
  // While a hook is set, StartProgram hands it the path and returns the hook's value without
  // touching the file, so a missing file gives 7, not ENOENT. Passing nullptr removes the hook.
  shell::SetStartProgramHook([&](const std::string& path) {
    seen.push_back(path);
    return 7;
  });
  EXPECT_EQ(shell::StartProgram(dir + "missing"), 7);
  shell::SetStartProgramHook(nullptr);
  EXPECT_EQ(seen, std::vector<std::string>{dir + "missing"});
}

TEST_F(Shell, WebAddressGoesWholeAsOneArgumentToTheOpener) {
  // The opener records its argument count and its first argument. "1|" plus the exact address
  // proves the spaces, '&', ';' and "$(...)" arrived as one argument and were never run by a
  // shell.
  WriteScript(dir + "opener.sh", "printf '%s|%s' \"$#\" \"$1\" > opened.part && mv opened.part opened");
  setenv("SKARVELIN_OPENER", (dir + "opener.sh").c_str(), 1);
  const std::string address = "http://localhost/skarv/?template=highscore&x=a b;$(rm -rf x)";
  EXPECT_GT(shell::ShellExecuteA(nullptr, "open", address, "", "", shell::SW_SHOWNORMAL), 32);
  EXPECT_EQ(ReadWhenThere(dir + "opened"), "1|" + address);
}

// web.cfg in the program folder may set host=. A missing file, an empty file, a missing key or an
// empty value all give localhost. The last case shows that comment lines are skipped, CRLF endings
// are accepted and spaces around the value are trimmed.
TEST_F(Shell, WebHostSetting) {
  struct Case {
    const char* file;  // nullptr: no web.cfg
    std::string host;
  };
  const Case cases[] = {{nullptr, "localhost"},
                        {"", "localhost"},
                        {"other=1\n", "localhost"},
                        {"host=\n", "localhost"},
                        {"host=scores.example.org\n", "scores.example.org"},
                        {"# comment\r\n  host= example.net:8080 \r\n", "example.net:8080"}};
  for (const Case& c : cases) {
    // Each case starts without a web.cfg, so the nullptr case really has no file.
    unlink((dir + "web.cfg").c_str());
    if (c.file) std::ofstream(dir + "web.cfg") << c.file;
    EXPECT_EQ(shell::WebHost(), c.host) << (c.file ? c.file : "(no file)");
  }
}

// The host setting goes between "http://" and the address's path: only a host name or
// address with an optional port is taken, so that no setting can change the path.
TEST_F(Shell, WebHostTakesAHostAndAPortOnly) {
  // Accepted forms include dotted names, IPv4 with a port, bracketed IPv6 with an optional port,
  // upper case, and a label of 63 characters.
  const std::vector<std::string> taken = {"example.org", "scores.example.org:8080", "a-b.example", "127.0.0.1:80",
                                          "LOCALHOST",   "[::1]",                   "[2001:db8::1]:65535",
                                          std::string(63, 'a') + ".org"};
  for (const std::string& host : taken) {
    std::ofstream(dir + "web.cfg") << "host=" << host << "\n";
    EXPECT_EQ(shell::WebHost(), host);
  }
  // Refused forms include path, query, fragment or user parts, ports that are empty, zero, above
  // 65535 or not digits, and labels that are empty, start or end with '-', or hold a space or '_'.
  // Also refused are unbracketed or malformed IPv6, a scheme, a 64-character label and a
  // 130000-character value.
  const std::vector<std::string> refused = {
      "evil.example/phish#", "evil.example?x=1", "evil.example#x", "user@evil.example", "evil.example:80/x",
      "example.org:", "example.org:0", "example.org:65536", "example.org:8o", "-example.org", "example-.org",
      "example..org", ".example.org", "exa mple.org", "exa_mple.org", "[::1", "[::1]x", "[zz::1]", "::1",
      "http://example.org", std::string(64, 'a') + ".org", std::string(130000, 'a')};
  for (const std::string& host : refused) {
    std::ofstream(dir + "web.cfg") << "host=" << host << "\n";
    // Each refused value must raise EInOutError with exactly this text. A returned host counts as
    // a failure, printed cut to 80 characters.
    try {
      const std::string got = shell::WebHost();
      ADD_FAILURE() << "taken: " << got.substr(0, 80);
    } catch (const rt::EInOutError& e) {
      EXPECT_STREQ(e.what(), "Invalid data in web.cfg") << host.substr(0, 80);
    }
  }
}

// A failed start is reported by the result and, with its reason, by LastError.
TEST_F(Shell, AnOpenerThatCannotStartLeavesItsReason) {
  // The opener name cannot be found. LastError then holds that name followed by the system's text
  // for ENOENT.
  setenv("SKARVELIN_OPENER", "skv-no-such-opener", 1);
  EXPECT_LE(shell::ShellExecuteA(nullptr, "open", "http://localhost/", "", "", shell::SW_SHOWNORMAL), 32);
  EXPECT_EQ(shell::LastError(), "skv-no-such-opener: No such file or directory");
  WriteScript(dir + "opener.sh", "true");
  setenv("SKARVELIN_OPENER", (dir + "opener.sh").c_str(), 1);
  EXPECT_GT(shell::ShellExecuteA(nullptr, "open", "http://localhost/", "", "", shell::SW_SHOWNORMAL), 32);
  // A later start that succeeds clears LastError to empty.
  EXPECT_EQ(shell::LastError(), "");
}

}  // namespace
