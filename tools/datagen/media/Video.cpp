// The intro video Video\intro.mpg: four seconds of MPEG-1 (640 x 480, 25 frames a second):
// stars rush past, a fighter crosses the screen and the SKARVELIN title lights up.
#include <cmath>
#include <vector>

#include "Encoders.h"
#include "Image.h"
#include "Output.h"
#include "Registry.h"
#include "Text.h"

namespace datagen::media {

namespace {

constexpr int kW = 640, kH = 480, kFps = 25, kFrames = 100;

struct Star {
  float x, y, z;
};

void DrawFrame(int i, const std::vector<Star>& stars, Image& img) {
  img.Fill(Rgb(2, 3, 10));
  const float t = static_cast<float>(i) / kFps;
  // Stars flying toward the viewer.
  for (const Star& s : stars) {
    float z = s.z - t * 0.9f;
    z -= std::floor(z);
    z = 0.05f + z;
    const float px = kW / 2 + s.x / z * 120, py = kH / 2 + s.y / z * 120;
    const float b = std::min(1.0f, 0.25f / z);
    const int c = static_cast<int>(255 * b);
    img.FillCircle(px, py, std::min(3.0f, 0.6f / z), Rgb(c, c, std::min(255, c + 30)));
  }
  // The fighter crossing from left to right (seconds 0.3 .. 2.3).
  if (t > 0.3f && t < 2.3f) {
    const float u = (t - 0.3f) / 2.0f;
    const float cx = -80 + u * (kW + 160), cy = 300 - 120 * u;
    img.FillPolygon({{cx + 60, cy}, {cx - 40, cy - 34}, {cx - 20, cy}, {cx - 40, cy + 34}}, Rgb(200, 210, 230));
    img.FillPolygon({{cx + 20, cy}, {cx - 10, cy - 8}, {cx - 10, cy + 8}}, Rgb(60, 200, 255));
    img.RadialGradient(0, 0, kW, kH, cx - 45, cy, 26, Rgb(255, 170, 60, 230), Rgb(255, 80, 0, 0));
  }
  // Title from second 1.5, glowing in; subtitle from second 2.6.
  if (t > 1.5f) {
    const float a = std::min(1.0f, (t - 1.5f) / 1.0f);
    img.RadialGradient(0, 0, kW, kH, kW / 2, 210, 260 * a, Rgb(200, 60, 40, static_cast<int>(120 * a)), Rgb(200, 60, 40, 0));
    Font f;
    f.Bold = true;
    f.Size = 72;
    DrawTextOutlined(img, f, "SKARVELIN", kW / 2.0f, 170, Rgb(255, 230, 200, static_cast<int>(255 * a)),
                     Rgb(120, 20, 10, static_cast<int>(255 * a)), Align::Centre);
  }
  if (t > 2.6f) {
    const float a = std::min(1.0f, (t - 2.6f) / 0.8f);
    Font f;
    f.Size = 24;
    DrawText(img, f, "THE ALIEN FLEET IS COMING", kW / 2.0f, 270, Rgb(180, 200, 255, static_cast<int>(255 * a)), Align::Centre);
  }
  // Fade out over the last half second.
  if (t > 3.5f) {
    const float a = std::min(1.0f, (t - 3.5f) / 0.5f);
    img.FillRect(0, 0, kW, kH, Rgb(0, 0, 0, static_cast<int>(255 * a)));
  }
}

}  // namespace

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaIntroVideo) {
  using namespace datagen::media;
  std::vector<Star> stars;
  datagen::Rng rng(4242);
  for (int i = 0; i < 400; ++i) stars.push_back({rng.Range(-3, 3), rng.Range(-2.2f, 2.2f), rng.Range(0, 1)});
  datagen::Image img(kW, kH);
  const auto bytes = EncodeMpeg1(kW, kH, kFps, kFrames, [&](int i, std::vector<std::uint8_t>& rgba) {
    DrawFrame(i, stars, img);
    const auto& px = img.Pixels();
    for (size_t p = 0; p < px.size(); ++p) {
      rgba[4 * p] = static_cast<std::uint8_t>(datagen::RedOf(px[p]));
      rgba[4 * p + 1] = static_cast<std::uint8_t>(datagen::GreenOf(px[p]));
      rgba[4 * p + 2] = static_cast<std::uint8_t>(datagen::BlueOf(px[p]));
      rgba[4 * p + 3] = 255;
    }
  });
  out.Write("video\\intro.mpg", bytes);
}
