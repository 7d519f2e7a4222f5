// The submitter end to end in this process: a table file made by the test, the address
// captured through SKARVELIN_OPENER, the error boxes captured through the message box hook.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Application.h"
#include "MessageBox.h"
#include "Paths.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "uScores.h"

extern char** environ;

namespace {

class Submitter : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    dir = testfiles::MakeTempDir("submit");
    mkdir((dir + "graphics").c_str(), 0755);  // the table is found whatever the folder's case
    rt::SetProgramFolder(dir);
    captured = dir + "opened.txt";
    std::string opener = dir + "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << captured << ".part'\nmv '" << captured
                          << ".part' '" << captured << "'\n";
    chmod(opener.c_str(), 0755);
    setenv("SKARVELIN_OPENER", opener.c_str(), 1);
    app::SetMessageBoxHook([this](const std::string& c, const std::string& t) { boxes.push_back(c + ": " + t); });
    // Each test is a new run of the submitter, whatever an earlier test left in the table.
    ResetScoresState();
  }
  void TearDown() override {
    app::Application->DestroyForms();
    app::SetMessageBoxHook(nullptr);
    unsetenv("SKARVELIN_OPENER");
  }

  void WriteTable(const std::string& name, std::int32_t points, std::size_t size = TTopScoreTable::Size) {
    TTopScoreTable t;
    t.SetName(1, name);
    t.Points(1) = points;
    t.SetName(2, "Second");
    t.Points(2) = points - 1;
    std::ofstream(dir + "graphics/i_spec6.dds", std::ios::binary)
        .write(reinterpret_cast<const char*>(t.Bytes.data()), std::streamsize(size));
  }

  void Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    std::string program = dir + "submit";
    argv.push_back(program.data());
    for (auto& a : args) argv.push_back(a.data());
    SubmitStart(int(argv.size()), argv.data());
  }

  // The address the opener received; waits for the started opener (bounded).
  std::string Opened(int timeoutMs = 5000) {
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
      std::ifstream in(captured);
      if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

  std::string dir, captured;
  std::vector<std::string> boxes;
};

TEST_F(Submitter, AddressCarriesNamePointsAndChecksum) {
  struct Case {
    std::string name;
    std::int32_t points;
    std::string query;  // after "nick="
  };
  const Case cases[] = {
      {"Ann", 4200, "Ann&points=4200&cs=868210a3bcf3ca6635d6693778e8eeca"},
      {"John Doe & Co", -5, "John%20Doe%20%26%20Co&points=-5&cs=1b21c7edb522334186feafe26cbfda04"},
      {"", 0, "&points=0&cs=ef7323af4582f50d5e939a198222d68c"},
      {"Za\xbf\xf3\xb3\xe6", 1234, "Za%BF%F3%B3%E6&points=1234&cs=737e8982592ee226b990a066ead436cc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(captured.c_str());
    WriteTable(c.name, c.points);
    Run({});
    EXPECT_EQ(Opened(), "http://localhost/skarv/?module=highscore&action=getHighscore&nick=" + c.query);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(Submitter, EveryFormOfTheParameterSubmitsTheSame) {
  WriteTable("A|B", 77);
  std::string expected;
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{}, {"send"}, {"SEND"}, {"other"}}) {
    unlink(captured.c_str());
    Run(args);
    std::string opened = Opened();
    if (expected.empty()) expected = opened;
    EXPECT_EQ(opened, expected) << (args.empty() ? "(none)" : args[0]);
    EXPECT_TRUE(app::Application->Terminated()) << "the program ends after submitting";
  }
  EXPECT_NE(expected.find("nick=A%7CB&points=77&cs="), std::string::npos) << expected;
}

TEST_F(Submitter, WebHostComesFromTheSettingFile) {
  WriteTable("Ann", 4200);
  std::ofstream(dir + "web.cfg") << "# high-score server\r\nhost=scores.example.org\r\n";
  Run({});
  EXPECT_EQ(Opened().rfind("http://scores.example.org/skarv/?module=highscore&", 0), 0u);
}

TEST_F(Submitter, TableErrorsAreShownAndNothingIsOpened) {
  struct Case {
    std::string setup, text;
  };
  const Case cases[] = {{"missing", "File not found."},
                        {"short", "Read beyond end of file."},
                        {"read-only", "File access denied."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    std::string table = dir + "graphics/i_spec6.dds";
    unlink(table.c_str());
    if (c.setup == "short") WriteTable("Ann", 1, 100);
    if (c.setup == "read-only") {
      if (geteuid() == 0) {
        std::cout << "[ SKIPPED  ] read-only table: file modes do not bind the superuser\n";
        continue;
      }
      WriteTable("Ann", 1);
      chmod(table.c_str(), 0444);
    }
    for (const char* param : {"", "send"}) {
      boxes.clear();
      Run({param});
      EXPECT_EQ(boxes, std::vector<std::string>{"SKARVELIN - submit: " + c.text});
      // Without "send" the program ends once the box is closed; with it the window stays.
      EXPECT_EQ(app::Application->Terminated(), std::string(param) != "send");
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::ifstream(captured)) << "nothing may be opened";
}

// A shown load error is a failure of the program: it ends with status 1, a submission with 0.
TEST_F(Submitter, ExitStatusTellsWhetherTheTableWasSubmitted) {
  std::string program = dir + "submit";
  char* argv[] = {program.data()};
  WriteTable("Ann", 4200);
  EXPECT_EQ(SubmitMain(1, argv), 0);
  EXPECT_NE(Opened(), "");
  for (std::size_t size : {std::size_t{0}, std::size_t{100}}) {
    SCOPED_TRACE(size);
    unlink((dir + "graphics/i_spec6.dds").c_str());
    if (size > 0) WriteTable("Ann", 1, size);
    boxes.clear();
    EXPECT_EQ(SubmitMain(1, argv), 1);
    EXPECT_EQ(boxes.size(), 1u);
  }
  unlink(captured.c_str());
  WriteTable("Ann", 4200);
  EXPECT_EQ(SubmitMain(1, argv), 0) << "a failure does not stick to later runs";
  EXPECT_NE(Opened(), "");
}

// A host setting that is no host, or an opener that cannot be started, is an error shown as
// the table's errors are, and the program ends with status 1.
TEST_F(Submitter, ABadHostSettingOrAnOpenerThatDoesNotStartIsShownWithStatusOne) {
  std::string program = dir + "submit";
  char* argv[] = {program.data()};
  WriteTable("Ann", 4200);
  const std::string opener = getenv("SKARVELIN_OPENER");
  struct Case {
    std::string host, opener, text;
  };
  const Case cases[] = {
      {"evil.example/phish#", opener, "Invalid data in web.cfg."},
      {std::string(130000, 'a'), opener, "Invalid data in web.cfg."},
      {"localhost", "skv-no-such-opener",
       "Cannot open the high-score page (skv-no-such-opener: No such file or directory)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(dir + "web.cfg") << "host=" << c.host << "\n";
    setenv("SKARVELIN_OPENER", c.opener.c_str(), 1);
    boxes.clear();
    EXPECT_EQ(SubmitMain(1, argv), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"SKARVELIN - submit: " + c.text});
  }
  // An opener that the system cannot start for the size of what it is handed (here a variable
  // of the environment longer than the system takes for one).
  setenv("SKARVELIN_OPENER", opener.c_str(), 1);
  std::ofstream(dir + "web.cfg") << "host=localhost\n";
  setenv("SKV_TOO_LONG", std::string(200000, 'x').c_str(), 1);
  boxes.clear();
  EXPECT_EQ(SubmitMain(1, argv), 1);
  unsetenv("SKV_TOO_LONG");
  EXPECT_EQ(boxes, std::vector<std::string>{"SKARVELIN - submit: Cannot open the high-score page (" + opener +
                                            ": Argument list too long)."});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::ifstream(captured)) << "nothing may be opened";
}

// The program itself as the game starts it: a pipe in place of the table ends it at once with
// the error (on standard error, as there is no display) and status 1.
TEST_F(Submitter, APipeInPlaceOfTheTableEndsTheProgramAtOnce) {
  const std::string program = dir + "submit";
  std::filesystem::copy_file(std::string(SKV_GAME_DIR) + "/submit", program);
  ASSERT_EQ(mkfifo((dir + "graphics/i_spec6.dds").c_str(), 0666), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = testfiles::WaitForExit(pid, 10);
  const bool ended = status != -1;
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "the submitter still waited after 10 s";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::stringstream err;
  err << std::ifstream(dir + "stderr.txt").rdbuf();
  EXPECT_NE(err.str().find("SKARVELIN - submit: File access denied."), std::string::npos) << err.str();
  EXPECT_FALSE(std::ifstream(captured)) << "nothing may be opened";
}

TEST(PercentEncode, UnreservedStayEverythingElseIsEncoded) {
  EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(PercentEncode(" &|=?/#%+"), "%20%26%7C%3D%3F%2F%23%25%2B");
  EXPECT_EQ(PercentEncode(std::string("\x00\xff", 2)), "%00%FF");
}

}  // namespace
