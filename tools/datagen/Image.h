#pragma once
// A picture in memory and a small software raster to draw it: 32-bit ARGB pixels
// (0xAARRGGBB, straight alpha), origin top-left. Every drawing call blends its colour over
// what is there ("source over"); shapes are anti-aliased by 4 x 4 supersampling of their edges.
// Everything here is deterministic: same calls, same pixels.
#include <cstdint>
#include <vector>

namespace datagen {

using Argb = std::uint32_t;

constexpr Argb Rgb(int r, int g, int b, int a = 255) {
  return (static_cast<Argb>(a & 255) << 24) | (static_cast<Argb>(r & 255) << 16) |
         (static_cast<Argb>(g & 255) << 8) | static_cast<Argb>(b & 255);
}
constexpr int AlphaOf(Argb c) { return static_cast<int>(c >> 24); }
constexpr int RedOf(Argb c) { return static_cast<int>((c >> 16) & 255); }
constexpr int GreenOf(Argb c) { return static_cast<int>((c >> 8) & 255); }
constexpr int BlueOf(Argb c) { return static_cast<int>(c & 255); }
constexpr Argb WithAlpha(Argb c, int a) { return (c & 0x00FFFFFFu) | (static_cast<Argb>(a & 255) << 24); }

// The colour keys that the programs load pictures with: pixels of exactly that colour are
// drawn transparent.
constexpr Argb kKeyYellow = 0xFFFAFFACu;
constexpr Argb kKeyBlack = 0xFF000000u;
constexpr Argb kKeyRed = 0xFFFF0000u;
constexpr Argb kTransparent = 0x00000000u;

// Linear mix of two colours (all four channels), t in 0..1.
Argb Mix(Argb a, Argb b, float t);
// Scales the RGB channels by f (clamped), keeps alpha.
Argb Shade(Argb c, float f);

struct Point {
  float X, Y;
};

class Image {
public:
  Image() = default;
  Image(int width, int height, Argb fill = kTransparent);

  int Width() const { return w_; }
  int Height() const { return h_; }
  Argb Get(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void Set(int x, int y, Argb c) { px_[static_cast<std::size_t>(y) * w_ + x] = c; }
  const std::vector<Argb>& Pixels() const { return px_; }
  std::vector<Argb>& Pixels() { return px_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  // Blends c over the pixel, with its alpha scaled by coverage (0..1). Outside: ignored.
  void Blend(int x, int y, Argb c, float coverage = 1.0f);

  void Fill(Argb c);
  // Replaces (does not blend) the pixels of the rectangle.
  void FillRectRaw(int x, int y, int w, int h, Argb c);
  void FillRect(int x, int y, int w, int h, Argb c);
  // A border of the given thickness inside the rectangle.
  void DrawRect(int x, int y, int w, int h, int thickness, Argb c);
  // Gradient from c0 to c1, top to bottom (vertical) or left to right.
  void GradientRect(int x, int y, int w, int h, Argb c0, Argb c1, bool vertical = true);
  // Radial gradient: c0 at the centre to c1 at radius r and beyond, inside the rectangle.
  void RadialGradient(int x, int y, int w, int h, float cx, float cy, float r, Argb c0, Argb c1);
  void FillCircle(float cx, float cy, float r, Argb c);
  // A ring of the given thickness whose outer edge is at radius r.
  void DrawCircle(float cx, float cy, float r, float thickness, Argb c);
  // A line with round ends.
  void DrawLine(float x0, float y0, float x1, float y1, float thickness, Argb c);
  // Even-odd filled polygon.
  void FillPolygon(const std::vector<Point>& pts, Argb c);
  // A rectangle with rounded corners.
  void FillRoundRect(float x, float y, float w, float h, float radius, Argb c);
  // Makes the pixels mostly inside the rounded rectangle fully transparent (cuts a hole).
  void ClearRoundRect(float x, float y, float w, float h, float radius);
  // Copies src with blending, its top-left at (x, y).
  void Draw(const Image& src, int x, int y);
  // Scales src into the rectangle (box filter / nearest), blending.
  void DrawScaled(const Image& src, int x, int y, int w, int h);

  // Makes the picture fit for a colour-keyed load: every pixel that is less than half
  // opaque becomes exactly `key`; every other pixel becomes opaque, and an opaque pixel that
  // happens to equal the key is nudged by one step so it stays visible.
  void ApplyColourKey(Argb key);
  // Flattens over an opaque background colour (alpha becomes 255 everywhere).
  void Flatten(Argb background);

private:
  template <class Inside>
  void Coverage(int x0, int y0, int x1, int y1, Argb c, Inside inside);

  int w_ = 0, h_ = 0;
  std::vector<Argb> px_;
};

// Fixed-seed pseudo-random numbers (SplitMix64); the same seed gives the same sequence on
// every machine, unlike the standard library's distributions.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // Uniform integer in 0..n-1 (0 for n <= 0).
  int Below(int n);
  // Uniform real in [a, b).
  float Range(float a, float b);

private:
  std::uint64_t state_;
};

}  // namespace datagen
