// The GL renderer on SDL's offscreen driver: real pixels of a textured quad, corner colours,
// a text and the cursor, read back in layout pixels; the PNG screenshot; the GL objects and
// the texture pixels that the engine's resources hold.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include "EngineFixture.h"
#include "core/EngineCore.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

namespace {

using Px = std::array<int, 4>;

class GLEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // By default the window is smaller than the display: the frame is scaled into it, but
    // screenshots stay in layout pixels.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const auto [ww, wh] = WindowSize();
    window = SDL_CreateWindow("engine test", 0, 0, ww, wh, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    tvtest::UseRenderer(tvcore::RendererKind::GL);
    tvtest::SetFixedFrameTime(16.0f);
    tvtest::ResetInput();
    engine = CoTVEngine();
    engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, window);
    dir = std::filesystem::temp_directory_path() /
          ("skv_engine_gl_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    engine.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    std::filesystem::remove_all(dir);
    tvtest::UseRenderer(tvcore::RendererKind::Default);
    tvtest::SetFixedFrameTime(-1);
  }
  virtual std::pair<int, int> WindowSize() const { return {640, 480}; }
  Px At(int x, int y) const {
    const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void Read() { ASSERT_TRUE(tvtest::ReadPixels(pixels, width, height)); }

  SDL_Window* window = nullptr;
  std::shared_ptr<ITVEngine> engine;
  std::filesystem::path dir;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

void ExpectNear(Px got, Px want, int tolerance = 3) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "channel " << k;
}

// The same pictures whatever the window: smaller than the display (scaled), of the display's
// size, and a few pixels larger (the game's own window: shown unscaled in the middle). In the
// last two a software rasteriser draws straight into the window.
struct WindowCase {
  const char* name;
  int width, height;
};

class GLWindowTest : public GLEngineTest, public ::testing::WithParamInterface<WindowCase> {
protected:
  std::pair<int, int> WindowSize() const override { return {GetParam().width, GetParam().height}; }
};

INSTANTIATE_TEST_SUITE_P(Windows, GLWindowTest,
                         ::testing::Values(WindowCase{"Smaller", 640, 480}, WindowCase{"LayoutSize", 1024, 768},
                                           WindowCase{"FourPixelsLarger", 1028, 772}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(GLWindowTest, TexturedQuadWithCornerColoursAndWindow) {
  // 2 x 2 picture: red, green / blue, the colour key. Keyed pixels become transparent.
  const std::uint8_t pic[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0xFA, 0xFF, 0xAC};
  std::string file = (dir / "pic.bmp").string();
  ASSERT_TRUE(stbi_write_bmp(file.c_str(), 2, 2, 3, pic));
  auto textures = CoTVTextureFactory();
  auto globals = CoTVGlobals();
  auto screen = CoTVScreen2DImmediate();
  int tex = textures->LoadTexture(file, "pic", -1, -1, 0xFFFAFFAC, -1);
  TVColour white = globals->MakeColour(1, 1, 1, 1);
  TVColour grey = globals->MakeColour(0.5f, 0.5f, 0.5f, 1);

  auto scene = CoTVScene();
  scene->SetBackgroundColour(0, 0, 0.25f, 1);
  engine->ClearFrame(0);
  screen->Begin2D();
  // The whole picture over (100, 100)-(300, 300): each texel a 100 px square.
  screen->DrawTexture(tex, 100, 100, 300, 300, white, white, white, white, 0, 0, 1, 1);
  // Only the green texel (window (0.5, 0)-(1, 0.5)), dimmed at the right-hand corners.
  screen->DrawTexture(tex, 400, 100, 600, 300, white, grey, grey, white, 0.5f, 0, 1, 0.5f);
  screen->DrawShadedBox(700, 100, 800, 200, white, white, white, white);
  screen->End2D();
  engine->PresentFrame();
  Read();
  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 768);

  ExpectNear(At(10, 10), {0, 0, 64, 255});      // cleared to the background colour
  ExpectNear(At(140, 140), {255, 0, 0, 255});   // top-left texel: red
  ExpectNear(At(260, 140), {0, 255, 0, 255});   // top-right: green
  ExpectNear(At(140, 260), {0, 0, 255, 255});   // bottom-left: blue
  ExpectNear(At(260, 260), {0, 0, 64, 255});    // the key colour is transparent
  // The green texel's centre is the quad's centre, where the corner colours blend to 0.75.
  ExpectNear(At(500, 200), {0, 191, 0, 255}, 4);
  ExpectNear(At(750, 150), {255, 255, 255, 255});
}

TEST_P(GLWindowTest, TextCursorAndScreenshot) {
  auto text = CoTVScreen2DText();
  auto globals = CoTVGlobals();
  int font = text->CreateFont("Font42", "Astron Boy", 42, -1, 0, 0);
  engine->ClearFrame(0);
  text->BeginText(-1);
  text->DrawText("IIII", 200, 300, globals->MakeColour(1, 1, 0, 1), font);
  text->EndText();
  engine->PresentFrame();
  Read();
  // Yellow text pixels lie right of and below the top-left position, none above or left of it.
  int yellow = 0, outside = 0;
  for (int y = 280; y < 360; ++y)
    for (int x = 180; x < 400; ++x) {
      Px p = At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] < 60) {
        ++yellow;
        if (x < 200 || y < 300) ++outside;
      }
    }
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(outside, 0);

  // The cursor sits at the mouse, over the picture but never in it: after a ClearFrame(-1)
  // that keeps the picture, the old cursor position shows the picture again.
  const std::uint8_t red[] = {255, 0, 0};
  std::string cursorFile = (dir / "cursor.bmp").string();
  ASSERT_TRUE(stbi_write_bmp(cursorFile.c_str(), 1, 1, 3, red));
  auto scene = CoTVScene();
  auto input = CoTVInputEngine();
  int cursor = CoTVTextureFactory()->LoadTexture(cursorFile, "kursor", -1, -1, 0xFFFAFFAC, -1);
  scene->SetCursor(-1, cursor, 0, 0, 32, 32);
  input->InitInput(-1, -1);
  input->SetMousePosition(600, 100);
  engine->ClearFrame(-1);
  engine->PresentFrame();
  input->SetMousePosition(700, 100);
  engine->ClearFrame(-1);
  engine->PresentFrame();
  Read();
  ExpectNear(At(610, 110), {0, 0, 0, 255}, 1);
  ExpectNear(At(710, 110), {255, 0, 0, 255}, 1);
  ExpectNear(At(730, 130), {255, 0, 0, 255}, 1);
  ExpectNear(At(733, 110), {0, 0, 0, 255}, 1);
  EXPECT_GT(At(210, 320)[0] + At(215, 320)[0] + At(220, 320)[0] + At(225, 320)[0], 0);  // the text stays

  std::string png = (dir / "shot.png").string();
  tvtest::SaveScreenshot(png);
  int w = 0, h = 0, n = 0;
  stbi_uc* img = stbi_load(png.c_str(), &w, &h, &n, 4);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  EXPECT_EQ(std::memcmp(img, pixels.data(), pixels.size()), 0);
  stbi_image_free(img);

  // A new picture with the cursor over it, then a frame that keeps that picture while the
  // cursor moves on: where the cursor was, the picture shows again.
  auto screen = CoTVScreen2DImmediate();
  const TVColour blue = CoTVGlobals()->MakeColour(0, 0, 1, 1);
  scene->SetBackgroundColour(0, 0, 0, 1);
  input->SetMousePosition(600, 100);
  engine->ClearFrame(0);
  screen->DrawShadedBox(550, 50, 800, 200, blue, blue, blue, blue);
  engine->PresentFrame();
  input->SetMousePosition(700, 100);
  engine->ClearFrame(-1);
  engine->PresentFrame();
  Read();
  ExpectNear(At(610, 110), {0, 0, 255, 255}, 1);
  ExpectNear(At(599, 99), {0, 0, 255, 255}, 1);
  ExpectNear(At(632, 132), {0, 0, 255, 255}, 1);
  ExpectNear(At(710, 110), {255, 0, 0, 255}, 1);
  ExpectNear(At(540, 100), {0, 0, 0, 255}, 1);
}

TEST_P(GLWindowTest, FadeOutDarkensTheLastPicture) {
  auto screen = CoTVScreen2DImmediate();
  auto fade = CoTVGraphicEffect();
  TVColour white = CoTVGlobals()->MakeColour(1, 1, 1, 1);
  engine->ClearFrame(0);
  screen->DrawShadedBox(0, 0, 1024, 768, white, white, white, white);
  engine->PresentFrame();
  // The fade loop draws nothing: ClearFrame(-1) keeps the picture, which darkens evenly
  // with the fade (16 of 64 ms a frame), not frame upon frame.
  fade->FadeOut(64);
  const int expected[] = {191, 128, 64, 0};
  for (int want : expected) {
    engine->ClearFrame(-1);
    engine->PresentFrame();
    Read();
    ExpectNear(At(500, 500), {want, want, want, 255}, 2);
  }
  EXPECT_TRUE(fade->IsFadeDone());
  // The fade-in of the next screen over its own picture; ClearFrame(0) clears to black.
  fade->FadeIn(32);
  engine->ClearFrame(0);
  engine->PresentFrame();
  Read();
  ExpectNear(At(500, 500), {0, 0, 0, 255}, 1);
  engine->ClearFrame(0);
  screen->DrawShadedBox(0, 0, 1024, 768, white, white, white, white);
  engine->PresentFrame();
  Read();
  ExpectNear(At(500, 500), {255, 255, 255, 255}, 1);
}

// Antialiasing (set before the display opens) smooths the edges of 3D objects that cut
// through pixels; without it a pixel is either in or out. The 2D pictures drawn over the 3D
// steps keep one sample per pixel: they have no such edges to smooth.
TEST_F(GLEngineTest, AntialiasingSmoothsTheEdgesOf3DObjects) {
  auto screen = CoTVScreen2DImmediate();
  const TVColour white = CoTVGlobals()->MakeColour(1, 1, 1, 1);
  // Pixels of one row across a tilted white box on black that are neither black nor white,
  // and the value of a pixel on the edge of a 2D box drawn after it.
  auto edges = [&](int samples) {
    engine.reset();
    engine = CoTVEngine();
    engine->SetAntialiasing(samples ? -1 : 0, samples);
    engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, window);
    auto scene = CoTVScene();
    scene->SetViewFrustum(45, 4000);
    scene->SetBackgroundColour(0, 0, 0, 1);
    scene->SetCamera(0, 0, 0, 0, 0, 100);
    auto box = scene->CreateMesh("tilted");
    box->CreateBox(20, 20, 20, 0);
    box->SetLightingMode(0, -1, -1);
    box->SetColour(CoTVGlobals()->MakeColour(1, 1, 1, 1), -1);
    box->SetPosition(0, 0, 100);
    box->SetRotation(0, 0, 30);
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    screen->DrawShadedBox(100.5f, 100, 200, 200.5f, white, white, white, white);
    engine->PresentFrame();
    Read();
    int between = 0;
    for (int x = 0; x < 1024; ++x) {
      const int v = At(x, 384)[0];
      between += v > 20 && v < 235;
    }
    return std::pair<int, int>{between, At(100, 150)[0]};
  };
  const auto [plainBetween, plain2D] = edges(0);
  EXPECT_EQ(plainBetween, 0);
  EXPECT_TRUE(plain2D == 0 || plain2D == 255) << plain2D;
  const auto [smoothBetween, smooth2D] = edges(4);
  if (engine->GetAntialiasing() == 0) GTEST_SKIP() << "the machine gives no antialiasing";
  EXPECT_GE(smoothBetween, 2);
  EXPECT_EQ(smooth2D, plain2D);
  ExpectNear(At(512, 384), {255, 255, 255, 255}, 1);
}

// A request for samples the machine does not give takes the most it gives below the request,
// never more (each sample costs as much as a pixel); below the fewest it gives, none.
TEST_F(GLEngineTest, AntialiasingTakesTheMostSamplesNotAboveTheRequest) {
  for (int asked : {2, 4, 8, 16}) {
    engine.reset();
    engine = CoTVEngine();
    engine->SetAntialiasing(-1, asked);
    engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, window);
    GLint count = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> counts(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, count, counts.data());
    int expected = 0;
    for (GLint c : counts)
      if (c > 1 && c <= asked) expected = std::max(expected, static_cast<int>(c));
    EXPECT_EQ(engine->GetAntialiasing(), expected) << asked << " asked";
  }
}

// The texture filter level acts: point sampling keeps texels hard, bilinear blends them.
TEST_F(GLEngineTest, TextureFilterLevel) {
  const std::uint8_t pic[] = {255, 255, 255, 0, 0, 0};  // 2 x 1: white, black
  std::string file = (dir / "two.bmp").string();
  ASSERT_TRUE(stbi_write_bmp(file.c_str(), 2, 1, 3, pic));
  int tex = CoTVTextureFactory()->LoadTexture(file, "two");
  auto screen = CoTVScreen2DImmediate();
  auto scene = CoTVScene();
  TVColour white = CoTVGlobals()->MakeColour(1, 1, 1, 1);
  auto centreValue = [&](int level) {
    scene->SetTextureFilter(level);
    engine->ClearFrame(0);
    screen->DrawTexture(tex, 0, 0, 200, 100, white, white, white, white);
    engine->PresentFrame();
    Read();
    return At(90, 50)[0];  // just left of the texel boundary
  };
  EXPECT_EQ(centreValue(0), 255);
  int bilinear = centreValue(1);
  EXPECT_GT(bilinear, 128);
  EXPECT_LT(bilinear, 250);
  int trilinear = centreValue(4);
  EXPECT_NEAR(trilinear, bilinear, 3);
}

// Showing a frame waits until the frame before last is drawn, as a swap on a display does, so
// that frames cannot pile up in the driver where the window system never waits (the offscreen
// driver here; they did when a software rasteriser drew straight into the window): what was
// sent before a frame is done once that frame and two more are shown.
TEST_P(GLWindowTest, ShowingAFrameWaitsForTheFrameBeforeLast) {
  auto screen = CoTVScreen2DImmediate();
  const TVColour grey = CoTVGlobals()->MakeColour(0.5f, 0.5f, 0.5f, 0.5f);
  auto frame = [&] {
    engine->ClearFrame(0);
    for (int i = 0; i < 50; ++i) screen->DrawShadedBox(0, 0, 1024, 768, grey, grey, grey, grey);
    engine->PresentFrame();
  };
  frame();
  const GLsync sent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  for (int shown = 1; shown <= 3; ++shown) frame();
  GLint status = 0;
  glGetSynciv(sent, GL_SYNC_STATUS, 1, nullptr, &status);
  EXPECT_EQ(status, GL_SIGNALED);
  glDeleteSync(sent);
}

// An engine still held when SDL shuts down (program end) is released without GL calls.
TEST_F(GLEngineTest, EngineOutlivingSdlIsReleasedQuietly) {
  engine->ClearFrame(0);
  engine->PresentFrame();
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
  EXPECT_NO_FATAL_FAILURE(engine.reset());
}

namespace {

// GL objects alive in the current context: names that name an object, among the first few
// thousand (the renderer's own objects and everything a few rounds can make).
struct LiveObjects {
  int buffers = 0, vertexArrays = 0, textures = 0;
  bool operator==(const LiveObjects&) const = default;
};
LiveObjects CountLiveObjects() {
  LiveObjects n;
  for (GLuint name = 1; name < 4096; ++name) {
    n.buffers += glIsBuffer(name) ? 1 : 0;
    n.vertexArrays += glIsVertexArray(name) ? 1 : 0;
    n.textures += glIsTexture(name) ? 1 : 0;
  }
  return n;
}
std::ostream& operator<<(std::ostream& os, const LiveObjects& n) {
  return os << n.buffers << " buffers, " << n.vertexArrays << " vertex arrays, " << n.textures << " textures";
}

}  // namespace

// Models, landscapes and textures that are loaded, drawn and destroyed again and again leave
// no GL objects behind: their GPU copies go with them.
TEST_F(GLEngineTest, DestroyedModelsTerrainsAndTexturesFreeTheirGLObjects) {
  const std::vector<std::uint8_t> grey(16 * 16 * 3, 90);
  const std::string heightMap = (dir / "height.bmp").string();
  ASSERT_TRUE(stbi_write_bmp(heightMap.c_str(), 16, 16, 3, grey.data()));
  const std::uint8_t pic[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const std::string file = (dir / "pic.bmp").string();
  ASSERT_TRUE(stbi_write_bmp(file.c_str(), 2, 2, 3, pic));
  auto scene = CoTVScene();
  auto textures = CoTVTextureFactory();
  auto screen = CoTVScreen2DImmediate();
  auto globals = CoTVGlobals();
  scene->SetCamera(0, 50, -200, 0, 0, 0);
  const TVColour white = globals->MakeColour(1, 1, 1, 1);
  auto round = [&] {
    const int tex = textures->LoadTexture(file, "pic", -1, -1, 0, -1);
    auto box = scene->CreateMesh("box");
    box->CreateBox(40, 40, 40, 0);
    box->SetTexture(tex, -1);
    auto ball = scene->CreateMesh("ball");
    ball->CreateSphere(20, 8, 8);
    ball->SetPosition(60, 0, 0);
    auto land = scene->CreateLandscape("land");
    land->GenerateTerrain(heightMap, 4, 2, 2, -100, -60, -100, -1);
    land->SetTexture(tex, -1);
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    screen->Begin2D();
    screen->DrawTexture(tex, 0, 0, 100, 100, white, white, white, white, 0, 0, 1, 1);
    screen->End2D();
    engine->PresentFrame();
    box->Destroy();
    ball->Destroy();
    land->Destroy();
    box.reset();
    ball.reset();
    land.reset();
    textures->DeleteTexture(tex);
    engine->ClearFrame(0);
    engine->PresentFrame();  // the renderer frees what went since the last frame
  };
  round();
  round();
  const LiveObjects settled = CountLiveObjects();
  for (int i = 0; i < 100; ++i) round();
  EXPECT_EQ(CountLiveObjects(), settled);
}

// Once a texture is on the GPU the core keeps only its size; the picture still draws, also
// after the display was set up again with a new renderer.
TEST_F(GLEngineTest, TexturePixelsLeaveTheCoreOnceOnTheGpu) {
  const std::uint8_t pic[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const std::string file = (dir / "pic.bmp").string();
  ASSERT_TRUE(stbi_write_bmp(file.c_str(), 2, 2, 3, pic));
  auto textures = CoTVTextureFactory();
  auto screen = CoTVScreen2DImmediate();
  auto globals = CoTVGlobals();
  const int tex = textures->LoadTexture(file, "pic", -1, -1, 0, -1);
  const tvcore::Texture* t = tvcore::Current().textures.Get(tex);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->image.rgba.empty());
  EXPECT_EQ(t->image.width, 2);
  EXPECT_EQ(t->image.height, 2);
  const TVColour white = globals->MakeColour(1, 1, 1, 1);
  for (int run = 0; run < 2; ++run) {
    engine->ClearFrame(0);
    screen->Begin2D();
    screen->DrawTexture(tex, 100, 100, 300, 300, white, white, white, white, 0, 0, 1, 1);
    screen->End2D();
    engine->PresentFrame();
    Read();
    ExpectNear(At(140, 140), {255, 0, 0, 255});
    ExpectNear(At(260, 260), {255, 255, 255, 255});
    engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, window);  // a new renderer
  }
}
