// The frame: clock, fades, the draw list the null renderer keeps, the cursor, the log and
// the set-up calls every engine object accepts.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "EngineFixture.h"
#include "LoadingTime.h"
#include "Random.h"
#include "core/EngineCore.h"

using FrameTest = NullEngineTest;

TEST_F(FrameTest, FixedFrameTimeAndFadesOnTheFrameClock) {
  auto fade = CoTVGraphicEffect();
  EXPECT_TRUE(fade->IsFadeDone());  // no fade started
  EXPECT_FLOAT_EQ(engine->GetFrameTime(), 16.0f);

  // FadeOut(500) at 16 ms a frame: done after 32 frames (512 ms), not after 31 (496 ms).
  fade->FadeOut(500);
  int frames = 0;
  while (!fade->IsFadeDone()) {
    engine->ClearFrame(-1);
    engine->PresentFrame();
    ASSERT_LT(++frames, 100);
  }
  EXPECT_EQ(frames, 32);
  EXPECT_FLOAT_EQ(engine->GetFrameTime(), 16.0f);
  // Faded out: the frame is covered by opaque black and stays so.
  engine->ClearFrame(0);
  engine->PresentFrame();
  auto boxes = tvtest::LastFrame().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].colours[0], 0xFF000000u);
  EXPECT_FLOAT_EQ(boxes[0].x2, 1024.0f);
  EXPECT_FLOAT_EQ(boxes[0].y2, 768.0f);

  // FadeIn(160) runs by itself while frames are drawn: darkness 1 - 16k/160, then nothing.
  fade->FadeIn(160);
  EXPECT_FALSE(fade->IsFadeDone());
  engine->ClearFrame(0);
  engine->PresentFrame();
  boxes = tvtest::LastFrame().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].colours[0] >> 24, 230u);  // 0.9 * 255
  for (int i = 0; i < 9; ++i) {
    engine->ClearFrame(0);
    engine->PresentFrame();
  }
  EXPECT_TRUE(fade->IsFadeDone());
  EXPECT_TRUE(tvtest::LastFrame().Boxes().empty());
}

// The frame hook sees every presented frame, also beyond the kept history, until removed.
TEST_F(FrameTest, FrameHookSeesEveryPresentedFrame) {
  std::vector<std::int64_t> seen;
  tvtest::OnNullFrame([&seen](const tvcore::Frame& f) { seen.push_back(f.number); });
  for (int i = 0; i < 20; ++i) {
    engine->ClearFrame(0);
    engine->PresentFrame();
  }
  tvtest::OnNullFrame(nullptr);
  engine->ClearFrame(0);
  engine->PresentFrame();
  ASSERT_EQ(seen.size(), 20u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[0] + static_cast<std::int64_t>(i));
  EXPECT_EQ(tvtest::LastFrame().number, seen.back() + 1);
}

// Measured frame times are real time, however long, less the time the window spent without
// the keyboard focus while no frame was presented and the time spent loading files.
TEST_F(FrameTest, MeasuredFrameTimeHasNoCapAndLeavesOutTimeWithoutFocusOrLoading) {
  double now = 1000;
  tvcore::FrameClock::SetTimeSource([&now] { return now; });
  tvtest::SetFixedFrameTime(-1);
  tvcore::Current().clock = tvcore::FrameClock();
  auto present = [&](double ms) {
    now += ms;
    engine->PresentFrame();
    return engine->GetFrameTime();
  };
  EXPECT_FLOAT_EQ(present(16), 16.0f);
  EXPECT_FLOAT_EQ(present(1000), 1000.0f) << "a slow frame counts in full";
  EXPECT_FLOAT_EQ(present(5000), 5000.0f);

  // In the background no frame runs; the screen goes on where it stopped.
  now += 30;
  tvcore::FrameClock::FocusChanged(false);
  now += 60000;
  tvcore::FrameClock::FocusChanged(true);
  EXPECT_FLOAT_EQ(present(20), 50.0f);

  // Frames that a loop of its own presents without the focus are ordinary frames.
  tvtest::QueueInput({tvtest::Focus(false)});
  EXPECT_FLOAT_EQ(present(10), 10.0f);  // the scripted focus loss arrives with this frame
  EXPECT_FLOAT_EQ(present(40), 40.0f);
  EXPECT_FLOAT_EQ(present(40), 40.0f);
  now += 3000;
  tvcore::FrameClock::FocusChanged(true);
  EXPECT_FLOAT_EQ(present(25), 25.0f);

  // Time spent loading files is not frame time: a screen that loaded does not jump ahead.
  {
    const double before = rt::LoadingMs();
    {
      rt::TLoading load;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      rt::TLoading nested;  // counted once
    }
    now += 3000;
    const double loaded = rt::LoadingMs() - before;
    EXPECT_GE(loaded, 20.0);
    EXPECT_NEAR(present(16), 3016.0 - loaded, 0.01);
  }

  // The fixed frame time of the tests still wins.
  tvtest::SetFixedFrameTime(16.0f);
  EXPECT_FLOAT_EQ(present(700), 16.0f);
  tvcore::FrameClock::SetTimeSource(nullptr);
}

TEST_F(FrameTest, TwoEffectsFadeIndependently) {
  auto a = CoTVGraphicEffect(), b = CoTVGraphicEffect();
  a->FadeOut(32);
  b->FadeOut(320);
  engine->PresentFrame();
  engine->PresentFrame();
  EXPECT_TRUE(a->IsFadeDone());
  EXPECT_FALSE(b->IsFadeDone());
}

TEST_F(FrameTest, DrawListKeepsCallsInOrder) {
  auto globals = CoTVGlobals();
  auto factory = CoTVTextureFactory();
  auto screen = CoTVScreen2DImmediate();
  auto text = CoTVScreen2DText();
  std::filesystem::path bmp = dir / "t.bmp";
  {
    // 1 x 1 24-bit BMP written by hand.
    const std::uint8_t file[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 10, 20, 30, 0};
    WriteFile(bmp.string(), std::vector<std::uint8_t>(std::begin(file), std::end(file)));
  }
  int tex = factory->LoadTexture(bmp.string(), "velmuk");
  int font = text->CreateFont("Font22", "Astron Boy", 22, -1);
  EXPECT_EQ(text->GetFont("Font22"), font);
  EXPECT_EQ(text->GetFont("nofont"), 0);

  TVColour white = globals->MakeColour(1, 1, 1, 1);
  TVColour half = globals->MakeColour(1, 0.5f, 0.25f, 0.5f);
  engine->ClearFrame(0);
  screen->Begin2D();
  screen->DrawTexture(tex, 0, 0, 1024, 1024, white, half, white, half, 0, 0, 1, 1);
  screen->DrawTexture(0, 5, 5, 6, 6, white, white, white, white);  // texture 0 draws nothing
  screen->DrawTexture(tex, 200, 10, 100, 20, white, white, white, white, 0.25f, 0.5f, 0.75f, 1);  // mirrored
  screen->DrawShadedBox(-1, -1, 1024, 70, 0xFF000000u, 0xFF000000u, half, half);
  screen->DrawBox(10, 10, 20, 20, white);
  screen->End2D();
  text->BeginText(-1);
  text->DrawText(U"Zażółć", 512, 414, half, font);
  text->DrawText(std::string("\xAF\xF3\xB3w"), 10, 10, white, font);  // Windows-1250 "Żółw"
  text->EndText();
  engine->PresentFrame();

  const tvcore::Frame& f = tvtest::LastFrame();
  EXPECT_EQ(f.Calls(), (std::vector<std::string>{"ClearFrame", "Begin2D", "End2D", "BeginText", "EndText",
                                                  "PresentFrame"}));
  auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].textureKey, "velmuk");
  EXPECT_EQ(quads[0].colours, (std::array<TVColour, 4>{white, half, white, half}));
  EXPECT_EQ(half, 0x80FF8040u);
  EXPECT_FLOAT_EQ(quads[1].x1, 200);
  EXPECT_FLOAT_EQ(quads[1].x2, 100);
  EXPECT_FLOAT_EQ(quads[1].u1, 0.25f);
  EXPECT_FLOAT_EQ(quads[1].v2, 1.0f);
  auto boxes = f.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].kind, tvcore::BoxCmd::Shaded);
  EXPECT_EQ(boxes[1].kind, tvcore::BoxCmd::Outline);
  auto texts = f.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].fontKey, "Font22");
  EXPECT_EQ(texts[0].text, U"Zażółć");
  EXPECT_FLOAT_EQ(texts[0].x, 512);
  EXPECT_EQ(texts[0].colour, half);
  EXPECT_EQ(texts[1].text, U"Żółw");
  // The draw order between kinds is kept: quad, quad, box, box, text, text.
  std::vector<std::size_t> kinds;
  for (const auto& c : f.commands)
    if (!std::holds_alternative<tvcore::CallCmd>(c) && !std::holds_alternative<tvcore::ClearCmd>(c))
      kinds.push_back(c.index());
  EXPECT_EQ(kinds, (std::vector<std::size_t>{1, 1, 2, 2, 4, 4}));

  // Bad indexes raise the engine error.
  EXPECT_THROW(screen->DrawTexture(tex + 100, 0, 0, 1, 1, white, white, white, white), ETVError);
  EXPECT_THROW(text->DrawText("x", 0, 0, white, font + 100), ETVError);
  EXPECT_NO_THROW(text->DrawText("x", 0, 0, white, 0));
}

TEST_F(FrameTest, MakeColourPacksAndClamps) {
  auto g = CoTVGlobals();
  EXPECT_EQ(g->MakeColour(0, 0, 0, 0.7f), 0xB3000000u);
  EXPECT_EQ(g->MakeColour(1, 1, 1, 5), 0xFFFFFFFFu);  // alpha above 1 is full
  EXPECT_EQ(g->MakeColour(-1, 0.5f, 1, 1), 0xFF0080FFu);
  TVColourRecord r = g->MakeColourRecord(0.8f, 0.8f, 0.8f, 1.0f);
  EXPECT_FLOAT_EQ(r.r, 0.8f);
  EXPECT_FLOAT_EQ(r.a, 1.0f);
}

TEST_F(FrameTest, CursorDrawnAtTheMouseWhenShown) {
  auto factory = CoTVTextureFactory();
  auto scene = CoTVScene();
  auto input = CoTVInputEngine();
  auto globals = CoTVGlobals();
  const std::uint8_t file[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                               0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 10, 20, 30, 0};
  WriteFile(Path("c.bmp"), std::vector<std::uint8_t>(std::begin(file), std::end(file)));
  factory->LoadTexture(Path("c.bmp"), "kursor", -1, -1, 0xFFFAFFAC, -1);
  input->InitInput(-1, -1);
  input->SetMousePosition(512, 360);

  scene->SetCursor(-1, globals->GetTexture("kursor"), 0, 0, 32, 32);
  engine->PresentFrame();
  auto quads = tvtest::LastFrame().Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].textureKey, "kursor");
  EXPECT_FLOAT_EQ(quads[0].x1, 512);
  EXPECT_FLOAT_EQ(quads[0].y1, 360);
  EXPECT_FLOAT_EQ(quads[0].x2, 544);
  EXPECT_FLOAT_EQ(quads[0].y2, 392);

  scene->SetCursor(0, globals->GetTexture("kursor"), 0, 0, 32, 32);
  engine->PresentFrame();
  EXPECT_TRUE(tvtest::LastFrame().Quads().empty());
  scene->SetCursor(-1, globals->GetTexture(""), 0, 0, 0, 0);  // shown with no picture
  engine->PresentFrame();
  EXPECT_TRUE(tvtest::LastFrame().Quads().empty());
}

TEST_F(FrameTest, LogFileStartsAnewOncePerRunThenAppends) {
  std::string log = Path("debugfile.txt");
  {
    std::ofstream old(log);
    old << "old run\n";
  }
  engine->SetLogFile(log);
  engine->WriteLog("SKARVELIN : Loading profiles...");
  // The engine made again names the same log: it goes on.
  engine = CoTVEngine();
  engine->SetLogFile(log);
  engine->WriteLog("second");
  std::ifstream in(log);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "SKARVELIN : Loading profiles...\nsecond\n");

  auto fresh = CoTVEngine();
  EXPECT_THROW(fresh->WriteLog("no file named"), ETVError);
  EXPECT_THROW(fresh->SetLogFile(Path("no/such/folder/log.txt")), ETVError);
}

// Every call the engine set-up makes is accepted, in the set-up's order.
TEST_F(FrameTest, SetUpCallsAreAccepted) {
  engine = CoTVEngine();
  engine->SetStartFlags(-1, -1, -1, -1);
  engine->SetLogFile(Path("debugfile.txt"));
  engine->SetModeA(2, 0.1f);
  engine->SetAntialiasing(-1, 4);
  engine->InitDisplay(800, 600, 32, -1, -1, 4, 1.0f, nullptr);
  engine->ClearFrame(0);
  auto scene = CoTVScene();
  auto textures = CoTVTextureFactory();
  engine->GetViewport()->SetFlagA(-1);
  engine->SetModeB(0, 0);
  engine->SetModeC(1);
  auto globals = CoTVGlobals();
  auto text = CoTVScreen2DText();
  auto screen = CoTVScreen2DImmediate();
  auto atmosphere = CoTVAtmosphere();
  auto input = CoTVInputEngine();
  auto lights = CoTVLightEngine();
  auto fade = CoTVGraphicEffect();
  auto math = CoTVMathLibrary();
  auto materials = CoTVMaterialFactory();
  auto pick = CoTVCollisionResult();
  auto particles = scene->CreateParticleSystem("psys");
  auto glow = CoTVGraphicEffect();
  scene->SetFlagA(-1);
  auto surface = scene->CreateRenderSurface(1024, 1024, -1, 0);
  glow->SetGlowSurface(surface);
  glow->SetGlowParams(globals->MakeColourRecord(0.8f, 0.8f, 0.8f, 1.0f), 0, 0);
  input->InitInput(-1, -1);
  input->SetMousePosition(512, 360);
  auto manager = input->GetJoystickManager();
  EXPECT_GE(manager->JoystickCount(), 1);
  auto joystick = input->GetJoystickManager()->GetJoystick(0);
  joystick->InitDevice();
  TVJoystickState js;
  joystick->ReadJoystick(js);
  EXPECT_EQ(js.X, 5000);
  EXPECT_FALSE(joystick->IsButtonDown(0));
  scene->SetSceneColour(globals->MakeColour(0, 0, 0, 0.7f), -1);
  scene->SetTextureFilter(2);
  scene->SetViewFrustum(45.0f, 8000.0f);
  scene->SetDetailLevel(1.0f);
  engine->SetModeC(1);
  textures->SetFlagsA(-1, -1);
  textures->SetModeA(3);
  scene->SetModeA(3);
  for (const char* face : {"Arial", "Astron Boy"}) text->CreateFont(std::string(face) + "22", face, 12, 0, 0, 0);
  atmosphere->SetFogColour(0.2f, 0.2f, 0.3f);
  atmosphere->SetFogMode(3, 1);
  atmosphere->SetFogRange(2500, 19000, 0);
  atmosphere->EnableFog(-1);
  materials->CreateMaterial(0, 0, 0, 1, 1, 1, "std");
  materials->SetMaterialColourB(globals->GetMaterial("std"), 0.08f, 0.08f, 0.08f, 1);
  materials->SetMaterialColourC(globals->GetMaterial("std"), 1, 1, 1, 1);
  materials->SetMaterialColourD(globals->GetMaterial("std"), 0, 0, 0, 1);
  materials->SetMaterialColourA(globals->GetMaterial("std"), 1, 1, 1, 1);
  EXPECT_THROW(materials->SetMaterialColourA(globals->GetMaterial("nothing"), 1, 1, 1, 1), ETVError);
  engine->PresentFrame();

  auto& core = engine->Core();
  EXPECT_EQ(core.width, 800);
  EXPECT_EQ(core.antialiasSamples, 4);
  EXPECT_EQ(core.kept.at("ITVEngine.SetModeA"), (std::vector<float>{2, 0.1f}));
  EXPECT_TRUE(core.scene.fogEnabled);
  EXPECT_FLOAT_EQ(core.scene.fogEnd, 19000);
  EXPECT_EQ(core.scene.sceneColour, 0xB3000000u);
  EXPECT_FLOAT_EQ(core.materials.Get(globals->GetMaterial("std"))->colourB.r, 0.08f);
  EXPECT_FLOAT_EQ(math->Distance2D(0, 0, 3, 4), 5.0f);
}

TEST_F(FrameTest, ReleasingTheEngineEndsIt) {
  auto globals = CoTVGlobals();
  auto scene = CoTVScene();
  EXPECT_EQ(globals->GetTexture("x"), 0);
  engine.reset();
  EXPECT_THROW(globals->GetTexture("x"), ETVError);
  EXPECT_THROW(scene->SetCursor(-1, 0, 0, 0, 32, 32), ETVError);

  // A field that is overwritten makes the new engine first and then releases the old one:
  // the new engine stays the one the other objects use.
  std::shared_ptr<ITVEngine> field = CoTVEngine();
  field->Core().width = 640;
  field = CoTVEngine();
  field->Core().width = 320;
  EXPECT_EQ(tvcore::Current().width, 320);
}

TEST(RandomSeam, FixedSeedSurvivesRandomize) {
  tvtest::SetRandomSeed(1234);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(rt::Random(1000));
  rt::Randomize();  // as every engine set-up does
  std::vector<int> again;
  for (int i = 0; i < 5; ++i) again.push_back(rt::Random(1000));
  EXPECT_EQ(first, again);
  tvtest::SetRandomSeed(-1);
}
