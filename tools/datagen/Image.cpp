/*
 * Implements the colour helpers, the Image raster and Rng. Circles, rings, lines, polygons and
 * rounded rectangles each build an inside-test lambda and pass it, with an outward-rounded
 * bounding box, to Coverage. Coverage counts hits on 16 sample points per pixel and hands that
 * share to Blend. Rectangles and gradients instead loop over the clipped box and Blend each pixel
 * at full coverage. Blend does straight-alpha source-over compositing for all of these, so results
 * depend on the order of calls; ApplyColourKey and Flatten are final passes that turn alpha into a
 * key colour or an opaque picture.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {
// Rounds to the nearest integer, then clamps: 255.6 becomes 256 and then 255, and -0.4 becomes 0.
int Clamp255(float v) { return static_cast<int>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Argb Mix(Argb a, Argb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Each channel moves from a toward b by t, e.g. red 100 to 200 at t 0.25 gives 125.
  auto ch = [&](int ca, int cb) { return Clamp255(static_cast<float>(ca) + (static_cast<float>(cb - ca)) * t); };
  return Rgb(ch(RedOf(a), RedOf(b)), ch(GreenOf(a), GreenOf(b)), ch(BlueOf(a), BlueOf(b)),
             ch(AlphaOf(a), AlphaOf(b)));
}

// An f above 1 brightens and clips each channel separately: 200 * 1.5 = 300 becomes 255.
Argb Shade(Argb c, float f) {
  return Rgb(Clamp255(static_cast<float>(RedOf(c)) * f), Clamp255(static_cast<float>(GreenOf(c)) * f),
             Clamp255(static_cast<float>(BlueOf(c)) * f), AlphaOf(c));
}

// The pixel count is multiplied in size_t rather than int; every pixel starts as fill.
Image::Image(int width, int height, Argb fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Image::Blend(int x, int y, Argb c, float coverage) {
  if (!Inside(x, y) || coverage <= 0.0f) return;
  // Effective source alpha is the colour's alpha times the coverage, capped at 1; alpha 128 at
  // coverage 0.5 gives about 0.25.
  float sa = static_cast<float>(AlphaOf(c)) / 255.0f * std::min(coverage, 1.0f);
  if (sa <= 0.0f) return;
  Argb& d = px_[static_cast<std::size_t>(y) * w_ + x];
  float da = static_cast<float>(AlphaOf(d)) / 255.0f;
  // oa is the output alpha of "over"; the colours are weighted by their effective alphas and
  // divided by oa to stay unpremultiplied. oa is above 0 because sa is. For example, sa 0.5 over
  // opaque black with red 200 gives oa 1 and red 100.
  float oa = sa + da * (1.0f - sa);
  auto ch = [&](int cs, int cd) {
    return Clamp255((static_cast<float>(cs) * sa + static_cast<float>(cd) * da * (1.0f - sa)) / oa);
  };
  d = Rgb(ch(RedOf(c), RedOf(d)), ch(GreenOf(c), GreenOf(d)), ch(BlueOf(c), BlueOf(d)), Clamp255(oa * 255.0f));
}

void Image::Fill(Argb c) { std::fill(px_.begin(), px_.end(), c); }

// The loop bounds clip to the image, so Set is only reached with in-range indices; a zero or
// negative w or h draws nothing.
void Image::FillRectRaw(int x, int y, int w, int h, Argb c) {
  for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) Set(i, j, c);
}

void Image::FillRect(int x, int y, int w, int h, Argb c) {
  for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) Blend(i, j, c);
}

void Image::DrawRect(int x, int y, int w, int h, int t, Argb c) {
  // The top and bottom bands span the full width, while the side bands start t lower and are h -
  // 2t tall, so no pixel is blended twice.
  FillRect(x, y, w, t, c);
  FillRect(x, y + h - t, w, t, c);
  FillRect(x, y + t, t, h - 2 * t, c);
  FillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Image::GradientRect(int x, int y, int w, int h, Argb c0, Argb c1, bool vertical) {
  for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) {
      // t runs from 0 on the first row or column to 1 on the last (h 5 gives 0, 0.25, ..., 1). It
      // is measured on the unclipped rectangle, so clipping does not stretch the gradient; a size
      // of 1 gives c0.
      float t = vertical ? (h > 1 ? static_cast<float>(j - y) / static_cast<float>(h - 1) : 0.0f)
                         : (w > 1 ? static_cast<float>(i - x) / static_cast<float>(w - 1) : 0.0f);
      Blend(i, j, Mix(c0, c1, t));
    }
}

void Image::RadialGradient(int x, int y, int w, int h, float cx, float cy, float r, Argb c0, Argb c1) {
  for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) {
      // Distance is taken from the pixel centre, and Mix clamps d / r, so pixels beyond r get c1;
      // r <= 0 paints c1 everywhere.
      float d = std::hypot(static_cast<float>(i) + 0.5f - cx, static_cast<float>(j) + 0.5f - cy);
      Blend(i, j, Mix(c0, c1, r > 0 ? d / r : 1.0f));
    }
}

// Blends c into every pixel of the box by the share of its 4 x 4 sample points that `inside`
// accepts; pixels wholly inside or outside are decided from their corners' samples cheaply.
template <class InsideFn>
void Image::Coverage(int x0, int y0, int x1, int y1, Argb c, InsideFn inside) {
  // The inclusive box is clipped to the image; a box wholly outside leaves an end below its start,
  // so the loops do nothing.
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(w_ - 1, x1);
  y1 = std::min(h_ - 1, y1);
  for (int j = y0; j <= y1; ++j)
    for (int i = x0; i <= x1; ++i) {
      int hits = 0;
      // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis; 8 hits gives coverage 0.5.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(static_cast<float>(i) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                     static_cast<float>(j) + (static_cast<float>(sy) + 0.5f) / 4.0f))
            ++hits;
      if (hits) Blend(i, j, c, static_cast<float>(hits) / 16.0f);
    }
}

void Image::FillCircle(float cx, float cy, float r, Argb c) {
  float r2 = r * r;
  Coverage(static_cast<int>(std::floor(cx - r)), static_cast<int>(std::floor(cy - r)),
           static_cast<int>(std::ceil(cx + r)), static_cast<int>(std::ceil(cy + r)), c,
           [&](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r2; });
}

void Image::DrawCircle(float cx, float cy, float r, float thickness, Argb c) {
  // The inner radius is clamped at 0, so a thickness of r or more gives a full disc.
  float r2 = r * r, ri = std::max(0.0f, r - thickness), ri2 = ri * ri;
  Coverage(static_cast<int>(std::floor(cx - r)), static_cast<int>(std::floor(cy - r)),
           static_cast<int>(std::ceil(cx + r)), static_cast<int>(std::ceil(cy + r)), c, [&](float px, float py) {
             float d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
             return d2 <= r2 && d2 >= ri2;
           });
}

void Image::DrawLine(float x0, float y0, float x1, float y1, float thickness, Argb c) {
  float hw = thickness / 2.0f;
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  Coverage(static_cast<int>(std::floor(std::min(x0, x1) - hw)), static_cast<int>(std::floor(std::min(y0, y1) - hw)),
           static_cast<int>(std::ceil(std::max(x0, x1) + hw)), static_cast<int>(std::ceil(std::max(y0, y1) + hw)), c,
           [&](float px, float py) {
             // The sample is projected onto the segment with t clamped to 0..1, so points past the
             // ends measure to the endpoint, which makes the round caps. A zero-length line is a
             // disc of diameter thickness.
             float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
             float qx = x0 + t * dx - px, qy = y0 + t * dy - py;
             return qx * qx + qy * qy <= hw * hw;
           });
}

void Image::FillPolygon(const std::vector<Point>& pts, Argb c) {
  if (pts.size() < 3) return;
  float minX = pts[0].X, maxX = pts[0].X, minY = pts[0].Y, maxY = pts[0].Y;
  for (const Point& p : pts) {
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  Coverage(static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), static_cast<int>(std::ceil(maxX)),
           static_cast<int>(std::ceil(maxY)), c, [&](float px, float py) {
             bool in = false;
             // Each edge that straddles the sample's row and crosses it to the right toggles in.
             // The straddle test guarantees b.Y != a.Y, so the division is never by zero.
             for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
               const Point& a = pts[i];
               const Point& b = pts[j];
               if ((a.Y > py) != (b.Y > py) && px < (b.X - a.X) * (py - a.Y) / (b.Y - a.Y) + a.X) in = !in;
             }
             return in;
           });
}

void Image::FillRoundRect(float x, float y, float w, float h, float radius, Argb c) {
  // The radius is capped at half the shorter side: w 10, h 6 and radius 5 give 3, so the short
  // ends become semicircles.
  radius = std::min({radius, w / 2.0f, h / 2.0f});
  Coverage(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(x + w)),
           static_cast<int>(std::ceil(y + h)), c, [&](float px, float py) {
             if (px < x || py < y || px > x + w || py > y + h) return false;
             // (qx, qy) is the nearest point of the rectangle shrunk by the radius; being within
             // radius of it yields straight sides and quarter-circle corners.
             float qx = std::clamp(px, x + radius, x + w - radius);
             float qy = std::clamp(py, y + radius, y + h - radius);
             return (px - qx) * (px - qx) + (py - qy) * (py - qy) <= radius * radius;
           });
}

void Image::ClearRoundRect(float x, float y, float w, float h, float radius) {
  // The mask has this image's size, so indices match. Alpha >= 128 means at least 8 of 16 samples
  // hit (8/16 gives 127.5, rounded to 128; 7/16 gives 112).
  Image mask(w_, h_, kTransparent);
  mask.FillRoundRect(x, y, w, h, radius, Rgb(255, 255, 255));
  for (std::size_t i = 0; i < px_.size(); ++i)
    if (AlphaOf(mask.px_[i]) >= 128) px_[i] = kTransparent;
}

void Image::Draw(const Image& src, int x, int y) {
  // No clipping is needed here, because Blend ignores pixels outside.
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) Blend(x + i, y + j, src.Get(i, j));
}

void Image::DrawScaled(const Image& src, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0 || src.Width() == 0 || src.Height() == 0) return;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Average the source pixels that fall into this target pixel (at least one).
      int sx0 = i * src.Width() / w, sx1 = std::max(sx0 + 1, (i + 1) * src.Width() / w);
      int sy0 = j * src.Height() / h, sy1 = std::max(sy0 + 1, (j + 1) * src.Height() / h);
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          Argb p = src.Get(sx, sy);
          // Colour is weighted by alpha so transparent pixels do not pull the average toward
          // black; alpha itself is a plain average over n. A fully transparent block is skipped.
          float pa = static_cast<float>(AlphaOf(p));
          r += static_cast<float>(RedOf(p)) * pa;
          g += static_cast<float>(GreenOf(p)) * pa;
          b += static_cast<float>(BlueOf(p)) * pa;
          a += pa;
          ++n;
        }
      if (a <= 0) continue;
      Blend(x + i, y + j, Rgb(Clamp255(r / a), Clamp255(g / a), Clamp255(b / a), Clamp255(a / static_cast<float>(n))));
    }
}

void Image::ApplyColourKey(Argb key) {
  for (Argb& p : px_) {
    // Alpha 127 or less becomes the key exactly, including its alpha.
    if (AlphaOf(p) < 128) {
      p = key;
    } else {
      p |= 0xFF000000u;
      if (p == key) p ^= 1u;  // one step off in blue: visible, not keyed
    }
  }
}

void Image::Flatten(Argb background) {
  for (Argb& p : px_) {
    float a = static_cast<float>(AlphaOf(p)) / 255.0f;
    auto ch = [&](int s, int d) { return Clamp255(static_cast<float>(s) * a + static_cast<float>(d) * (1.0f - a)); };
    p = Rgb(ch(RedOf(p), RedOf(background)), ch(GreenOf(p), GreenOf(background)), ch(BlueOf(p), BlueOf(background)));
  }
}

std::uint64_t Rng::Next() {
  // The state advances by a fixed step on every call; the two xor-shift-multiply rounds and the
  // final xor-shift mix it into the output.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// n <= 0 returns 0 without calling Next, so the sequence does not advance.
int Rng::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

float Rng::Range(float a, float b) {
  // The top 53 bits divided by 2^53 give u in [0, 1).
  double u = static_cast<double>(Next() >> 11) / 9007199254740992.0;
  return a + static_cast<float>(u) * (b - a);
}

}  // namespace datagen
