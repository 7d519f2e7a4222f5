#pragma once
// A program folder of its own for each test, with the folders the stores use.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Errors.h"
#include "Paths.h"
#include "TestFiles.h"
#include "uRunState.h"

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test starts from the game's state at program start, whatever ran before it.
    ResetRunState();
    oldFolder_ = rt::ProgramFolder();
    rt::SetProgramFolder(dir_.Folder());
    std::filesystem::create_directory(dir_ / "graphics");
    std::filesystem::create_directory(dir_ / "lang");
  }
  void TearDown() override { rt::SetProgramFolder(oldFolder_); }

  // A path in the program folder.
  std::string Path(const std::string& rel) const { return dir_ / rel; }

  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::EInOutError& e) {
      return e.what();
    }
    return "ok";
  }

  testfiles::TempDir dir_;

private:
  std::string oldFolder_;
};
