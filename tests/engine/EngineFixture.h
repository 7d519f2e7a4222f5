#pragma once
// A null-renderer engine with a fixed frame time, made fresh for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TV3D.h"
#include "TestSeams.h"

class NullEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    tvtest::UseRenderer(tvcore::RendererKind::Null);
    tvtest::SetFixedFrameTime(16.0f);
    tvtest::ResetInput();
    tvtest::ClearFrames();
    engine = CoTVEngine();
    engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, nullptr);
    // A folder of its own for every test run, also a repeated one: the engine starts a log
    // file anew only the first time in the process that it is named.
    static int runs = 0;
    dir = std::filesystem::temp_directory_path() /
          ("skv_engine_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(++runs));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dir);
    tvtest::UseRenderer(tvcore::RendererKind::Default);
    tvtest::SetFixedFrameTime(-1);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::shared_ptr<ITVEngine> engine;
  std::filesystem::path dir;
};
