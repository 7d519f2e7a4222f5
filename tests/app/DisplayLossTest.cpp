// The program on a real X server (Xvfb, skipped where there is none): a lost display
// connection ends it through the exception handler with status 1; SIGTERM ends it cleanly
// with status 0, also while its loop sleeps.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "DisplayConnection.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Splits PATH at colons and skips empty entries. Returns true when any directory holds a file
// named program that can be executed; an unset PATH gives false.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// Pids of -1 or below are ignored; the tests set a pid to -1 once it is reaped, so TearDown never
// kills or waits on it twice. waitpid reaps the killed child.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

class DisplayLossTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb";
    dir = testfiles::MakeTempDir("display");
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb = fork();
    ASSERT_GE(xvfb, 0);
    if (xvfb == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      // -displayfd makes Xvfb choose a free display and write its number, followed by a newline,
      // to that descriptor, which the exec leaves open.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // With the parent's write end closed, the read returns EOF if Xvfb exits without writing a
    // number.
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display = ":" + number;
  }
  void TearDown() override {
    Stop(probe);
    Stop(xvfb);
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Starts the probe program on the display and waits until its loop runs.
  void StartProbe(const char* mode) {
    probe = fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      // Removing an inherited driver choice lets SDL take the X display named by DISPLAY.
      unsetenv("SDL_VIDEODRIVER");
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The probe must start with SIGTERM at its default action, not any disposition it would
      // otherwise inherit, for the SIGTERM test to mean anything.
      signal(SIGTERM, SIG_DFL);
      execl(SKV_DISPLAY_PROBE, SKV_DISPLAY_PROBE, (dir + "message").c_str(), (dir + "ready").c_str(), mode,
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(dir + "ready") && std::chrono::steady_clock::now() < end) {
      // WNOHANG returns 0 while the probe is still running, so any other result means it has
      // already ended.
      ASSERT_EQ(waitpid(probe, nullptr, WNOHANG), 0) << "the probe ended before its loop ran";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(dir + "ready"));
  }

  std::string Message() const {
    std::ifstream f(dir + "message");
    std::string line;
    std::getline(f, line);
    return line;
  }

  std::string dir, display;
  pid_t xvfb = -1, probe = -1;
};

TEST_F(DisplayLossTest, ALostDisplayEndsTheProgramThroughTheErrorHandlerWithStatusOne) {
  // In busy mode the loop is running frames at the moment the display disappears.
  StartProbe("busy");
  Stop(xvfb);
  xvfb = -1;
  // A result of -1 means the probe was still running after 20 s.
  const int status = testfiles::WaitForExit(probe, 20);
  ASSERT_NE(status, -1) << "the program outlived its display";
  probe = -1;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(Message(), app::kDisplayLostMessage);
}

TEST_F(DisplayLossTest, SigtermEndsASleepingProgramCleanly) {
  StartProbe("sleep");
  kill(probe, SIGTERM);
  const int status = testfiles::WaitForExit(probe, 15);
  ASSERT_NE(status, -1) << "SIGTERM did not end the program";
  probe = -1;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // With no message file the stream fails and getline leaves the line empty, so an empty string
  // means the error handler never ran.
  EXPECT_EQ(Message(), "");
}

}  // namespace
