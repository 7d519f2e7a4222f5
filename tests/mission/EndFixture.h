#pragma once
// What the tests of a mission's end share: a mission started through the driver, the frames of
// the blocking end loops (boss sequence, summary) as the null renderer presents them, the held
// click that closes the summary, and the stored profile record.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "MissionDriver.h"
#include "Paths.h"
#include "Scene3DHelpers.h"
#include "TestSeams.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionState.h"
#include "uProfiles.h"

namespace endtest {

// DirectInput scan codes of the mission's keys.
constexpr int kEscape = 1, kKeyT = 20, kKeyP = 25, kKeyN = 49;

inline std::string Narrow(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

inline std::string Text(int k) { return LanguageTexts[k].Str(); }

// What one presented frame showed, as the end tests look at it.
struct TShownFrame {
  std::vector<std::string> texts;
  bool summary = false;     // the summary's reward line is drawn
  bool flash = false;       // the boss sequence's white box over the whole screen
  bool bossDrawn = false;   // the boss model in the main pass
  bool loading = false;     // the loading frame of LeaveMission
  bool bossPaused = false;  // the boss's animation stands
  glm::vec3 eye{0}, look{0};
  TVVector bossSmoke{};     // where the boss's smoke emitter stands
};

// Records every frame presented from its making until its end.
class TFrameLog {
public:
  TFrameLog() {
    tvtest::OnNullFrame([this](const tvcore::Frame& f) {
      frames.push_back(Read(f));
      if (onFrame) onFrame(frames.back());
    });
  }
  ~TFrameLog() { tvtest::OnNullFrame(nullptr); }
  TFrameLog(const TFrameLog&) = delete;
  TFrameLog& operator=(const TFrameLog&) = delete;

  std::vector<TShownFrame> frames;
  // Called with each frame as it is recorded (for instance to answer it with input).
  std::function<void(const TShownFrame&)> onFrame;

  int Count(bool TShownFrame::*what) const {
    int n = 0;
    for (const auto& f : frames) n += f.*what ? 1 : 0;
    return n;
  }
  // The texts of the last summary frame (empty without one).
  std::vector<std::string> SummaryTexts() const {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
      if (it->summary) return it->texts;
    return {};
  }

private:
  static TShownFrame Read(const tvcore::Frame& f) {
    TShownFrame s;
    const std::string reward = Text(70) + " ";
    for (const auto& t : f.Texts()) {
      s.texts.push_back(Narrow(t.text));
      if (s.texts.back().rfind(reward, 0) == 0) s.summary = true;
      if (s.texts.back() == Text(56)) s.loading = true;
    }
    for (const auto& b : f.Boxes())
      if (b.x1 == -1 && b.y1 == -1 && b.x2 == f.width && b.y2 == f.height && b.colours[0] == 0xFFFFFFFFu) s.flash = true;
    if (BossActor && tvcore::CurrentOrNull()) {
      const int boss = BossActor->GetHandle();
      for (const auto& step : missiondriver::TMissionDriver::Passes(f).main)
        if (step.Object == boss) s.bossDrawn = true;
      if (const tvcore::SceneObject* o = tvcore::CurrentWorld().Find(boss)) s.bossPaused = o->Clock.Paused;
      if (mf->Particles && BossEmitter.Index) s.bossSmoke = mf->Particles->GetEmitterPosition(BossEmitter.Index);
    }
    if (tvcore::CurrentOrNull()) {
      s.eye = tvcore::CurrentWorld().Eye;
      s.look = tvcore::CurrentWorld().Look;
    }
    return s;
  }
};

// Holds the first mouse button from now on (the summary closes at its first frame past 2.5 s).
inline void HoldClick() {
  tvtest::QueueInput({tvtest::Button(1)});
  tvtest::ApplyNextInput();
}
inline void HoldKeys(const std::vector<int>& keys) {
  std::vector<tvtest::InputEvent> in;
  for (int k : keys) in.push_back(tvtest::Key(k));
  tvtest::QueueInput(in);
  tvtest::ApplyNextInput();
}

// The stored profile record as the game wrote it last.
inline TPilotProfiles StoredProfiles(const std::string& folder) {
  TPilotProfiles p;
  std::ifstream in(rt::ResolvePath(folder, "Graphics\\i_spec7.dds"), std::ios::binary);
  in.read(reinterpret_cast<char*>(p.Bytes.data()), static_cast<std::streamsize>(p.Bytes.size()));
  EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(TPilotProfiles::Size));
  return p;
}

// The lines of the filler file beside the profile record.
inline std::vector<std::string> FillerLines(const std::string& folder) {
  std::vector<std::string> lines;
  std::ifstream in(folder + "profiles.dat");
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

}  // namespace endtest
