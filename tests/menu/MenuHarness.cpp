/*
 * Drives the headless game for the menu tests. StartToMainMenu creates the game and runs it to
 * screen 100 with long fixed frames, then switches to the harness's frame time. PointAt queues and
 * applies one mouse state at once, and MenuFrame then runs one dispatcher pass and counts the
 * frames presented during it. The batch readers walk a frame's recorded command list and keep only
 * the commands of one kind that lie between a pair of named calls. ProfileSaveCounter watches the
 * graphics folder with inotify and counts renames onto the profile file.
 */
#include "MenuHarness.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ShortString.h"
#include "core/EngineCore.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uProfiles.h"
#include "uMenu.h"
#include "uMenuFrame.h"

void MenuTest::StartToMainMenu() {
  // Long frames take the logo, the title and their fades quickly; the menu then runs at
  // the harness's frame time.
  tvtest::SetFixedFrameTime(500);
  CreateGame();
  FinishIntro();
  RunUntilState(100);
  ASSERT_EQ(ScreenState, 100);
  // The message reads boxes.front() only when the assertion fails, that is, when a box exists.
  ASSERT_TRUE(boxes.empty()) << boxes.front().text;
  SetFrameTime(kFrameMs);
}

void MenuTest::PointAt(int x, int y, bool button) {
  // The input is applied at once rather than at the next pass, so the following IdlePass already
  // sees this pointer and button.
  tvtest::QueueInput({tvtest::Mouse(x, y), tvtest::Button(1, button)});
  tvtest::ApplyNextInput();
}

int MenuTest::MenuFrame(int x, int y, bool button) {
  PointAt(x, y, button);
  // A plain pass presents one frame; a blocking fade presents more within the same pass, and the
  // difference counts them all.
  const std::int64_t before = tvcore::Current().clock.FramesPresented();
  IdlePass();
  return static_cast<int>(tvcore::Current().clock.FramesPresented() - before);
}

void MenuTest::OpenFromMainMenu(int y) {
  // Pressed during a pass, then released without one, so the item acts on this pass and the
  // release reaches the next screen.
  MenuFrame(150, y, true);
  PointAt(150, y, false);
}

void MenuTest::Rest(int x, int y, int n) {
  for (int i = 0; i < n; ++i) MenuFrame(x, y);
}

void MenuTest::SetFrameTime(float ms) {
  tvtest::SetFixedFrameTime(ms);
  mf->Engine->ClearFrame(-1);
  mf->Engine->PresentFrame();
}

void MenuTest::StopAllSounds() {
  // Every sound index from 0 to Count - 1.
  for (int i = 0; i < audio::TSongListCollection::Count; ++i) mf->Sound.Items(i).Stop();
}

std::set<int> MenuTest::PlayingSounds() {
  std::set<int> playing;
  for (int i = 0; i < audio::TSongListCollection::Count; ++i)
    if (mf->Sound.Items(i).Playing()) playing.insert(i);
  return playing;
}

namespace {

template <class T>
std::vector<T> Between(const tvcore::Frame& frame, const std::string& begin, const std::string& end) {
  std::vector<T> out;
  // Begin turns collection on and end turns it off; calls with other names change nothing. Every
  // begin/end pair in a frame contributes, and commands of type T outside any pair are dropped.
  bool inside = false;
  for (const auto& c : frame.commands) {
    if (const auto* call = std::get_if<tvcore::CallCmd>(&c)) {
      if (call->name == begin) inside = true;
      if (call->name == end) inside = false;
    } else if (const T* item = std::get_if<T>(&c)) {
      if (inside) out.push_back(*item);
    }
  }
  return out;
}

}  // namespace

std::vector<tvcore::QuadCmd> MenuTest::Batch2D(const tvcore::Frame& frame) {
  return Between<tvcore::QuadCmd>(frame, "Begin2D", "End2D");
}

std::vector<tvcore::BoxCmd> MenuTest::Boxes2D(const tvcore::Frame& frame) {
  return Between<tvcore::BoxCmd>(frame, "Begin2D", "End2D");
}

std::vector<tvcore::TextCmd> MenuTest::TextBatch(const tvcore::Frame& frame) {
  return Between<tvcore::TextCmd>(frame, "BeginText", "EndText");
}

// Expected colours are packed by the game's own MenuColour, so they compare equal to what was
// drawn.
TVColour MenuTest::Colour(double r, double g, double b, double a) { return MenuColour(r, g, b, a); }

std::vector<std::string> MenuTest::DrawnObjects(const tvcore::Frame& frame) {
  std::vector<std::string> keys;
  for (const auto& c : frame.commands)
    if (const auto* scene = std::get_if<tvcore::SceneCmd>(&c))
      if (const auto* step = std::get_if<tvcore::DrawObjectStep>(&scene->Step)) keys.push_back(step->Key);
  return keys;
}

std::string MenuTest::Text(const tvcore::TextCmd& t) {
  std::string out;
  // Any code point of 128 or above becomes '?', so non-ASCII text compares as '?'.
  for (char32_t c : t.text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

void MenuTest::GivePilot(int p, const std::string& name) {
  PilotProfiles.Used(p) = 1;
  PilotProfiles.SetName(p, name);
}

void MenuTest::StoreProfiles() const {
  std::ofstream f(Folder() + "graphics/i_spec7.dds", std::ios::binary | std::ios::trunc);
  // The file is truncated and gets exactly TPilotProfiles::Size bytes; a failed open or write
  // throws.
  f.write(reinterpret_cast<const char*>(PilotProfiles.Bytes.data()), TPilotProfiles::Size);
  if (!f) throw std::runtime_error("cannot store the profiles");
}

std::vector<std::uint8_t> MenuTest::StoredProfiles() const {
  std::ifstream f(Folder() + "graphics/i_spec7.dds", std::ios::binary);
  // A missing file gives an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string MenuTest::TextureFile(const std::string& key) {
  const tvcore::Texture* t = tvcore::Current().textures.Get(mf->Globals->GetTexture(key));
  return t ? t->file : std::string();
}

// Half the measured width is taken off the centre: a text 200 wide centred about 512 starts at
// 412.
int MenuTest::Centred(int c, int size, const std::string& text) { return c - MeasureText(size, text) / 2; }

ProfileSaveCounter::ProfileSaveCounter(const std::string& programFolder) {
  // Non-blocking, so the read in Count returns at once when no event is pending.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // The temporary file's move away comes between two saves, so that the kernel does not
  // merge their two identical moves onto the store into one event.
  if (fd_ < 0 || inotify_add_watch(fd_, (programFolder + "graphics").c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0)
    throw std::runtime_error("cannot watch the profile file");
}

ProfileSaveCounter::~ProfileSaveCounter() {
  if (fd_ >= 0) close(fd_);
}

int ProfileSaveCounter::Count() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    // A read of zero or less, such as no pending event on the non-blocking descriptor, ends the
    // drain.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Only moves onto the profile file's name count; saves_ keeps growing across calls, so the
      // result is the total since construction.
      if ((e->mask & IN_MOVED_TO) && e->len > 0 && std::strcmp(e->name, "i_spec7.dds") == 0) ++saves_;
      // Each event is its header followed by len bytes of padded name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return saves_;
}
