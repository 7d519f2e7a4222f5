#include "pictures/Art.h"

#include <cmath>
#include <string>
#include <vector>

namespace datagen::art {

namespace {
constexpr float kPi = 3.14159265f;

// Maps unit coordinates (-0.5..0.5 across the symbol square) to picture coordinates.
struct Frame {
  float Cx, Cy, S;
  float X(float u) const { return Cx + u * S; }
  float Y(float v) const { return Cy + v * S; }
  Point P(float u, float v) const { return {X(u), Y(v)}; }
  float L(float d) const { return d * S; }
};

std::vector<Point> Poly(const Frame& f, std::initializer_list<Point> unit) {
  std::vector<Point> pts;
  for (const Point& p : unit) pts.push_back(f.P(p.X, p.Y));
  return pts;
}

void Heart(Image& img, const Frame& f, Argb c) {
  img.FillCircle(f.X(-0.12f), f.Y(-0.06f), f.L(0.15f), c);
  img.FillCircle(f.X(0.12f), f.Y(-0.06f), f.L(0.15f), c);
  img.FillPolygon(Poly(f, {{-0.265f, -0.01f}, {0.265f, -0.01f}, {0.0f, 0.3f}}), c);
}

void ShieldShape(Image& img, const Frame& f, Argb c, float scale = 1.0f) {
  float k = scale;
  img.FillPolygon(Poly(f, {{-0.28f * k, -0.3f * k},
                           {0.28f * k, -0.3f * k},
                           {0.28f * k, 0.02f * k},
                           {0.0f, 0.33f * k},
                           {-0.28f * k, 0.02f * k}}),
                  c);
}

void CircleArrow(Image& img, const Frame& f, Argb c) {
  // Three quarters of a ring with an arrow head: "again and again".
  for (int i = 0; i < 40; ++i) {
    float a0 = kPi * (0.1f + 1.4f * static_cast<float>(i) / 40.0f);
    float a1 = kPi * (0.1f + 1.4f * static_cast<float>(i + 1) / 40.0f);
    img.DrawLine(f.X(0.3f * std::cos(a0)), f.Y(0.3f * std::sin(a0)), f.X(0.3f * std::cos(a1)),
                 f.Y(0.3f * std::sin(a1)), f.L(0.06f), c);
  }
  float a = kPi * 1.5f;
  img.FillPolygon(Poly(f, {{0.3f * std::cos(a) - 0.1f, 0.3f * std::sin(a) - 0.09f},
                           {0.3f * std::cos(a) + 0.12f, 0.3f * std::sin(a)},
                           {0.3f * std::cos(a) - 0.1f, 0.3f * std::sin(a) + 0.09f}}),
                  c);
}

void RocketShape(Image& img, const Frame& f, float len, float width, Argb body, Argb tip) {
  // Pointing up and right at 45 degrees.
  auto rot = [&](float u, float v) {
    float c = std::cos(-kPi / 4), s = std::sin(-kPi / 4);
    return Point{f.X(u * c - v * s), f.Y(u * s + v * c)};
  };
  std::vector<Point> hull = {rot(-len / 2, -width / 2), rot(len / 2 - width, -width / 2), rot(len / 2, 0),
                             rot(len / 2 - width, width / 2), rot(-len / 2, width / 2)};
  img.FillPolygon(hull, body);
  std::vector<Point> nose = {rot(len / 2 - width, -width / 2), rot(len / 2, 0), rot(len / 2 - width, width / 2)};
  img.FillPolygon(nose, tip);
  std::vector<Point> fin1 = {rot(-len / 2, -width / 2), rot(-len / 2 + width, -width / 2), rot(-len / 2 - width * 0.3f, -width * 1.4f)};
  std::vector<Point> fin2 = {rot(-len / 2, width / 2), rot(-len / 2 + width, width / 2), rot(-len / 2 - width * 0.3f, width * 1.4f)};
  img.FillPolygon(fin1, tip);
  img.FillPolygon(fin2, tip);
  Point flame = rot(-len / 2 - width * 0.8f, 0);
  img.FillCircle(flame.X, flame.Y, f.L(width * 0.45f), Rgb(255, 170, 40));
  img.FillCircle(flame.X, flame.Y, f.L(width * 0.22f), Rgb(255, 250, 200));
}

void Crosshair(Image& img, const Frame& f, float u, float v, float r, Argb c) {
  img.DrawCircle(f.X(u), f.Y(v), f.L(r), f.L(0.04f), c);
  img.DrawLine(f.X(u - r * 1.3f), f.Y(v), f.X(u - r * 0.5f), f.Y(v), f.L(0.035f), c);
  img.DrawLine(f.X(u + r * 0.5f), f.Y(v), f.X(u + r * 1.3f), f.Y(v), f.L(0.035f), c);
  img.DrawLine(f.X(u), f.Y(v - r * 1.3f), f.X(u), f.Y(v - r * 0.5f), f.L(0.035f), c);
  img.DrawLine(f.X(u), f.Y(v + r * 0.5f), f.X(u), f.Y(v + r * 1.3f), f.L(0.035f), c);
}

void Star(Image& img, const Frame& f, float u, float v, float r, int points, Argb c) {
  std::vector<Point> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
    float rr = (i % 2 == 0) ? r : r * 0.45f;
    pts.push_back(f.P(u + rr * std::cos(a), v + rr * std::sin(a)));
  }
  img.FillPolygon(pts, c);
}

void Label(Image& img, const Frame& f, const char* text, float v, float size, Argb c) {
  Font font = TitleFont(f.L(size));
  DrawTextOutlined(img, font, text, f.X(0.0f), f.Y(v) - static_cast<float>(LineHeight(font)) / 2.0f, c, Rgb(0, 0, 0, 200),
                   Align::Centre);
}
}  // namespace

Font TitleFont(float size) {
  Font f;
  f.Family = "Liberation Sans";
  f.Bold = true;
  f.Size = size;
  return f;
}

Font BodyFont(float size) {
  Font f;
  f.Family = "Liberation Sans";
  f.Bold = false;
  f.Size = size;
  return f;
}

void Panel(Image& img, float x, float y, float w, float h, float radius, float border, const PanelBody& look) {
  img.FillRoundRect(x, y, w, h, radius, Rgb(20, 24, 34));
  img.FillRoundRect(x + 1, y + 1, w - 2, h - 2, radius - 1, Mix(kSteel, kWhite, 0.3f));
  img.FillRoundRect(x + 2, y + 2, w - 4, h - 4, radius - 2, kSteel);
  img.FillRoundRect(x + border - 1, y + border - 1, w - 2 * border + 2, h - 2 * border + 2, radius - border + 1,
                    kSteelDark);
  // Body: a vertical gradient clipped to the inner rounded rectangle.
  Image body(img.Width(), img.Height(), kTransparent);
  body.FillRoundRect(x + border, y + border, w - 2 * border, h - 2 * border, std::max(1.0f, radius - border),
                     Rgb(255, 255, 255));
  int iy0 = static_cast<int>(y + border), iy1 = static_cast<int>(y + h - border);
  for (int j = std::max(0, iy0); j < std::min(img.Height(), iy1 + 1); ++j)
    for (int i = 0; i < img.Width(); ++i) {
      int a = AlphaOf(body.Get(i, j));
      if (!a) continue;
      float t = static_cast<float>(j - iy0) / std::max(1.0f, static_cast<float>(iy1 - iy0));
      img.Blend(i, j, Mix(look.Top, look.Bottom, t), static_cast<float>(a) / 255.0f);
    }
  // A faint grid over the body, and a thin accent line just inside the border.
  for (int j = std::max(0, iy0); j < std::min(img.Height(), iy1 + 1); ++j)
    for (int i = static_cast<int>(x + border); i < static_cast<int>(x + w - border); ++i) {
      if (i < 0 || i >= img.Width() || AlphaOf(body.Get(i, j)) < 255) continue;
      if ((i - static_cast<int>(x)) % 16 == 0 || (j - static_cast<int>(y)) % 16 == 0) img.Blend(i, j, look.Grid);
    }
  float in = border + 3;
  if (w > 2 * in + 2 * radius && h > 2 * in + 2 * radius) {
    Image line(img.Width(), img.Height(), kTransparent);
    line.FillRoundRect(x + in, y + in, w - 2 * in, h - 2 * in, std::max(1.0f, radius - in), Rgb(230, 80, 60, 110));
    line.ClearRoundRect(x + in + 1, y + in + 1, w - 2 * in - 2, h - 2 * in - 2, std::max(1.0f, radius - in - 1));
    img.Draw(line, 0, 0);
  }
  // A faint highlight line under the top border.
  img.FillRect(static_cast<int>(x + border + radius / 2), static_cast<int>(y + border + 1),
               static_cast<int>(w - 2 * border - radius), 1, Rgb(120, 150, 210, 90));
  if (w >= 96 && h >= 48 && border >= 3) {
    float r = std::max(1.5f, border * 0.35f);
    float d = border / 2.0f + radius * 0.3f + 1.0f;
    for (Point p : {Point{x + d, y + d}, Point{x + w - d, y + d}, Point{x + d, y + h - d}, Point{x + w - d, y + h - d}}) {
      img.FillCircle(p.X, p.Y, r, Rgb(60, 66, 80));
      img.FillCircle(p.X - r * 0.3f, p.Y - r * 0.3f, r * 0.45f, Rgb(220, 225, 235));
    }
  }
}

Argb TileColour(Symbol s) {
  switch (s) {
    case Symbol::Laser: case Symbol::Plasma: case Symbol::Gauss: case Symbol::MachineGun:
      return Rgb(150, 30, 30);
    case Symbol::LifeRegen: case Symbol::ArmourRegen: case Symbol::LifeCap: case Symbol::ArmourCap:
    case Symbol::DamageBoost: case Symbol::ReactiveArmour:
      return Rgb(30, 80, 150);
    case Symbol::Shield: case Symbol::ShockWave: case Symbol::Beam: case Symbol::Blast: case Symbol::Rocket:
    case Symbol::HomingRocket: case Symbol::HeavyRocket: case Symbol::HeavyHomingRocket:
      return Rgb(160, 90, 20);
    case Symbol::Insignia:
      return Rgb(110, 90, 20);
    case Symbol::Invulnerability: case Symbol::TimeStop: case Symbol::CeaseFire: case Symbol::Annihilation:
    case Symbol::Repair:
      return Rgb(100, 40, 140);
    default:
      return Rgb(40, 60, 90);
  }
}

void IconTile(Image& img, Symbol s, float x, float y, float size) {
  Argb c = TileColour(s);
  float r = size * 0.16f;
  img.FillRoundRect(x, y, size, size, r, Rgb(12, 12, 16));
  img.FillRoundRect(x + 1, y + 1, size - 2, size - 2, r - 1, Mix(c, kWhite, 0.45f));
  Image tile(img.Width(), img.Height(), kTransparent);
  tile.FillRoundRect(x + size * 0.06f, y + size * 0.06f, size * 0.88f, size * 0.88f, r * 0.8f, Rgb(255, 255, 255));
  for (int j = 0; j < img.Height(); ++j)
    for (int i = 0; i < img.Width(); ++i) {
      int a = AlphaOf(tile.Get(i, j));
      if (!a) continue;
      float d = std::hypot(static_cast<float>(i) - (x + size * 0.35f), static_cast<float>(j) - (y + size * 0.3f)) / size;
      img.Blend(i, j, Mix(Mix(c, kWhite, 0.25f), Shade(c, 0.35f), d * 1.3f), static_cast<float>(a) / 255.0f);
    }
  DrawSymbol(img, s, x + size / 2, y + size / 2, size * 0.86f);
}

void DrawSymbol(Image& img, Symbol s, float cx, float cy, float size) {
  const Frame f{cx, cy, size};
  const Argb white = kWhite, yellow = Rgb(255, 220, 80), red = Rgb(240, 60, 50), cyan = Rgb(110, 230, 255),
             green = Rgb(120, 240, 120), orange = Rgb(255, 150, 40), dark = Rgb(20, 20, 28), grey = Rgb(170, 175, 185);
  switch (s) {
    case Symbol::Laser:
      img.FillRect(static_cast<int>(f.X(-0.42f)), static_cast<int>(f.Y(0.1f)), static_cast<int>(f.L(0.3f)),
                   static_cast<int>(f.L(0.16f)), grey);
      for (float dv : {-0.12f, 0.0f, 0.12f})
        img.DrawLine(f.X(-0.1f), f.Y(0.18f), f.X(0.42f), f.Y(-0.3f + dv), f.L(0.05f), red);
      img.DrawLine(f.X(-0.1f), f.Y(0.18f), f.X(0.42f), f.Y(-0.3f), f.L(0.02f), white);
      break;
    case Symbol::Plasma:
      img.FillCircle(f.X(0.05f), f.Y(0.0f), f.L(0.32f), Rgb(60, 255, 160, 90));
      img.FillCircle(f.X(0.05f), f.Y(0.0f), f.L(0.22f), green);
      img.FillCircle(f.X(0.0f), f.Y(-0.05f), f.L(0.1f), Rgb(230, 255, 235));
      img.DrawLine(f.X(-0.45f), f.Y(0.25f), f.X(-0.2f), f.Y(0.1f), f.L(0.05f), green);
      break;
    case Symbol::Gauss:
      for (float u : {-0.25f, -0.08f, 0.09f}) img.DrawCircle(f.X(u), f.Y(0.0f), f.L(0.22f), f.L(0.05f), cyan);
      img.FillPolygon(Poly(f, {{-0.4f, -0.05f}, {0.3f, -0.05f}, {0.45f, 0.0f}, {0.3f, 0.05f}, {-0.4f, 0.05f}}), white);
      break;
    case Symbol::MachineGun:
      for (int i = 0; i < 3; ++i) {
        float v = -0.22f + 0.22f * static_cast<float>(i);
        img.FillRoundRect(f.X(-0.35f), f.Y(v - 0.06f), f.L(0.55f), f.L(0.12f), f.L(0.05f), yellow);
        img.FillCircle(f.X(0.2f), f.Y(v), f.L(0.06f), orange);
      }
      break;
    case Symbol::LifeRegen:
      Heart(img, Frame{f.X(-0.02f), f.Y(0.02f), f.L(0.7f)}, red);
      CircleArrow(img, f, white);
      break;
    case Symbol::ArmourRegen:
      ShieldShape(img, Frame{f.X(0.0f), f.Y(0.02f), f.L(0.7f)}, cyan);
      CircleArrow(img, f, white);
      break;
    case Symbol::LifeCap:
      Heart(img, Frame{cx, f.Y(-0.08f), f.L(0.9f)}, red);
      Label(img, f, "100", 0.3f, 0.3f, white);
      break;
    case Symbol::ArmourCap:
      ShieldShape(img, Frame{cx, f.Y(-0.08f), f.L(0.9f)}, cyan);
      Label(img, f, "100", 0.3f, 0.3f, white);
      break;
    case Symbol::DamageBoost:
      img.FillPolygon(Poly(f, {{0.05f, -0.42f}, {-0.22f, 0.05f}, {-0.02f, 0.05f}, {-0.1f, 0.42f}, {0.22f, -0.08f}, {0.02f, -0.08f}}),
                      yellow);
      img.FillPolygon(Poly(f, {{0.28f, -0.3f}, {0.4f, -0.12f}, {0.16f, -0.12f}}), white);
      img.FillPolygon(Poly(f, {{-0.28f, 0.1f}, {-0.16f, 0.28f}, {-0.4f, 0.28f}}), white);
      break;
    case Symbol::ReactiveArmour:
      for (int i = 0; i < 6; ++i) {
        float a = kPi / 3 * static_cast<float>(i) + kPi / 6;
        float u = 0.22f * std::cos(a), v = 0.22f * std::sin(a);
        std::vector<Point> hex;
        for (int k = 0; k < 6; ++k) {
          float b = kPi / 3 * static_cast<float>(k);
          hex.push_back(f.P(u + 0.12f * std::cos(b), v + 0.12f * std::sin(b)));
        }
        img.FillPolygon(hex, i % 2 ? cyan : grey);
      }
      img.FillCircle(cx, cy, f.L(0.1f), orange);
      break;
    case Symbol::Shield:
      img.FillCircle(cx, cy, f.L(0.42f), Rgb(110, 200, 255, 80));
      img.DrawCircle(cx, cy, f.L(0.42f), f.L(0.06f), cyan);
      DrawShipTop(img, 0, cx, cy, f.L(0.5f));
      break;
    case Symbol::ShockWave:
      for (float r : {0.14f, 0.27f, 0.4f}) img.DrawCircle(cx, cy, f.L(r), f.L(0.05f), Mix(white, orange, r * 2));
      img.FillCircle(cx, cy, f.L(0.06f), white);
      break;
    case Symbol::Beam:
      DrawShipTop(img, 0, f.X(-0.3f), cy, f.L(0.32f), 90.0f);
      img.FillPolygon(Poly(f, {{-0.15f, -0.06f}, {0.45f, -0.18f}, {0.45f, 0.18f}, {-0.15f, 0.06f}}), Rgb(255, 120, 220, 200));
      img.FillPolygon(Poly(f, {{-0.15f, -0.02f}, {0.45f, -0.07f}, {0.45f, 0.07f}, {-0.15f, 0.02f}}), white);
      break;
    case Symbol::Blast:
      Star(img, f, 0.0f, 0.0f, 0.45f, 9, orange);
      Star(img, f, 0.0f, 0.0f, 0.3f, 7, yellow);
      img.FillCircle(cx, cy, f.L(0.1f), white);
      break;
    case Symbol::Rocket:
      RocketShape(img, f, 0.7f, 0.14f, grey, red);
      break;
    case Symbol::HomingRocket:
      Crosshair(img, f, 0.22f, -0.22f, 0.14f, red);
      RocketShape(img, Frame{f.X(-0.08f), f.Y(0.08f), f.L(0.8f)}, 0.7f, 0.14f, grey, orange);
      break;
    case Symbol::HeavyRocket:
      RocketShape(img, f, 0.8f, 0.24f, Rgb(120, 130, 140), red);
      break;
    case Symbol::HeavyHomingRocket:
      Crosshair(img, f, 0.24f, -0.24f, 0.14f, red);
      RocketShape(img, Frame{f.X(-0.06f), f.Y(0.06f), f.L(0.85f)}, 0.75f, 0.24f, Rgb(120, 130, 140), orange);
      break;
    case Symbol::Insignia:
      img.FillPolygon(Poly(f, {{-0.2f, -0.45f}, {-0.05f, -0.45f}, {0.05f, -0.1f}, {-0.1f, -0.1f}}), red);
      img.FillPolygon(Poly(f, {{0.2f, -0.45f}, {0.05f, -0.45f}, {-0.05f, -0.1f}, {0.1f, -0.1f}}), Rgb(40, 80, 200));
      img.FillCircle(cx, f.Y(0.14f), f.L(0.26f), Rgb(200, 150, 30));
      Star(img, f, 0.0f, 0.14f, 0.2f, 5, yellow);
      break;
    case Symbol::Invulnerability:
      img.DrawCircle(cx, cy, f.L(0.44f), f.L(0.04f), yellow);
      Star(img, f, 0.0f, 0.0f, 0.42f, 8, Rgb(255, 240, 160, 120));
      DrawShipTop(img, 1, cx, cy, f.L(0.55f));
      break;
    case Symbol::TimeStop:
    case Symbol::Clock:
      img.FillCircle(cx, cy, f.L(0.4f), white);
      img.DrawCircle(cx, cy, f.L(0.4f), f.L(0.06f), dark);
      for (int i = 0; i < 12; ++i) {
        float a = kPi / 6 * static_cast<float>(i);
        img.DrawLine(f.X(0.3f * std::cos(a)), f.Y(0.3f * std::sin(a)), f.X(0.34f * std::cos(a)), f.Y(0.34f * std::sin(a)),
                     f.L(0.03f), dark);
      }
      img.DrawLine(cx, cy, f.X(0.0f), f.Y(-0.26f), f.L(0.05f), dark);
      img.DrawLine(cx, cy, f.X(0.18f), f.Y(0.0f), f.L(0.05f), dark);
      if (s == Symbol::TimeStop) {
        img.FillRoundRect(f.X(0.12f), f.Y(0.12f), f.L(0.1f), f.L(0.3f), f.L(0.02f), red);
        img.FillRoundRect(f.X(0.28f), f.Y(0.12f), f.L(0.1f), f.L(0.3f), f.L(0.02f), red);
      }
      break;
    case Symbol::CeaseFire:
      img.DrawLine(f.X(-0.3f), f.Y(0.42f), f.X(-0.3f), f.Y(-0.42f), f.L(0.05f), grey);
      img.FillPolygon(Poly(f, {{-0.28f, -0.4f}, {0.4f, -0.32f}, {0.3f, -0.15f}, {0.42f, 0.02f}, {-0.28f, 0.0f}}), white);
      img.DrawCircle(f.X(0.06f), f.Y(0.2f), f.L(0.2f), f.L(0.05f), red);
      img.DrawLine(f.X(-0.08f), f.Y(0.34f), f.X(0.2f), f.Y(0.06f), f.L(0.05f), red);
      break;
    case Symbol::Annihilation:
      img.FillCircle(cx, f.Y(-0.06f), f.L(0.3f), white);
      img.FillRoundRect(f.X(-0.16f), f.Y(0.12f), f.L(0.32f), f.L(0.2f), f.L(0.05f), white);
      img.FillCircle(f.X(-0.11f), f.Y(-0.06f), f.L(0.08f), dark);
      img.FillCircle(f.X(0.11f), f.Y(-0.06f), f.L(0.08f), dark);
      img.FillPolygon(Poly(f, {{0.0f, 0.04f}, {-0.04f, 0.12f}, {0.04f, 0.12f}}), dark);
      for (float u : {-0.08f, 0.0f, 0.08f}) img.DrawLine(f.X(u), f.Y(0.2f), f.X(u), f.Y(0.3f), f.L(0.025f), dark);
      break;
    case Symbol::Repair:
      img.DrawLine(f.X(-0.3f), f.Y(0.3f), f.X(0.12f), f.Y(-0.12f), f.L(0.13f), grey);
      img.FillCircle(f.X(0.2f), f.Y(-0.2f), f.L(0.18f), grey);
      img.FillPolygon(Poly(f, {{0.2f, -0.2f}, {0.45f, -0.3f}, {0.3f, -0.45f}}), TileColour(Symbol::Repair));
      img.FillCircle(f.X(-0.3f), f.Y(0.3f), f.L(0.05f), dark);
      img.FillRoundRect(f.X(-0.42f), f.Y(-0.42f), f.L(0.1f), f.L(0.3f), 1, green);
      img.FillRoundRect(f.X(-0.52f), f.Y(-0.32f), f.L(0.3f), f.L(0.1f), 1, green);
      break;
    case Symbol::Empty:
      for (int i = 0; i < 12; ++i) {
        float a0 = kPi / 6 * static_cast<float>(i), a1 = a0 + kPi / 10;
        img.DrawLine(f.X(0.35f * std::cos(a0)), f.Y(0.35f * std::sin(a0)), f.X(0.35f * std::cos(a1)),
                     f.Y(0.35f * std::sin(a1)), f.L(0.04f), grey);
      }
      break;
    case Symbol::Heart:
      Heart(img, f, red);
      break;
    case Symbol::Mouse:
      img.FillRoundRect(f.X(-0.22f), f.Y(-0.38f), f.L(0.44f), f.L(0.76f), f.L(0.2f), white);
      img.DrawLine(cx, f.Y(-0.38f), cx, f.Y(-0.08f), f.L(0.03f), dark);
      img.DrawLine(f.X(-0.22f), f.Y(-0.08f), f.X(0.22f), f.Y(-0.08f), f.L(0.03f), dark);
      img.FillRoundRect(f.X(-0.03f), f.Y(-0.3f), f.L(0.06f), f.L(0.12f), f.L(0.03f), red);
      break;
    case Symbol::Keyboard:
      img.FillRoundRect(f.X(-0.45f), f.Y(-0.22f), f.L(0.9f), f.L(0.44f), f.L(0.05f), grey);
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 7; ++k)
          img.FillRect(static_cast<int>(f.X(-0.4f + 0.115f * static_cast<float>(k))), static_cast<int>(f.Y(-0.17f + 0.12f * static_cast<float>(r))),
                       std::max(1, static_cast<int>(f.L(0.09f))), std::max(1, static_cast<int>(f.L(0.09f))), white);
      break;
    case Symbol::Radar:
      img.FillCircle(cx, cy, f.L(0.42f), Rgb(10, 50, 20));
      for (float r : {0.14f, 0.28f, 0.42f}) img.DrawCircle(cx, cy, f.L(r), f.L(0.025f), green);
      img.DrawLine(cx, cy, f.X(0.3f), f.Y(-0.3f), f.L(0.04f), green);
      img.FillCircle(f.X(0.15f), f.Y(0.1f), f.L(0.04f), red);
      img.FillCircle(f.X(-0.2f), f.Y(-0.12f), f.L(0.04f), red);
      img.FillCircle(cx, cy, f.L(0.04f), yellow);
      break;
    case Symbol::Trophy:
      img.FillPolygon(Poly(f, {{-0.3f, -0.4f}, {0.3f, -0.4f}, {0.22f, -0.05f}, {0.06f, 0.08f}, {-0.06f, 0.08f}, {-0.22f, -0.05f}}),
                      Rgb(230, 180, 40));
      img.DrawCircle(f.X(-0.3f), f.Y(-0.24f), f.L(0.13f), f.L(0.05f), Rgb(230, 180, 40));
      img.DrawCircle(f.X(0.3f), f.Y(-0.24f), f.L(0.13f), f.L(0.05f), Rgb(230, 180, 40));
      img.FillRect(static_cast<int>(f.X(-0.05f)), static_cast<int>(f.Y(0.08f)), static_cast<int>(f.L(0.1f)) + 1,
                   static_cast<int>(f.L(0.18f)), Rgb(200, 150, 30));
      img.FillRoundRect(f.X(-0.22f), f.Y(0.26f), f.L(0.44f), f.L(0.14f), f.L(0.03f), Rgb(120, 80, 40));
      img.FillPolygon(Poly(f, {{-0.18f, -0.36f}, {-0.1f, -0.36f}, {-0.12f, -0.08f}}), Rgb(255, 240, 170));
      break;
    case Symbol::Exit:
      img.FillRect(static_cast<int>(f.X(-0.35f)), static_cast<int>(f.Y(-0.42f)), static_cast<int>(f.L(0.4f)),
                   static_cast<int>(f.L(0.84f)), Rgb(120, 80, 50));
      img.FillPolygon(Poly(f, {{-0.35f, -0.42f}, {-0.05f, -0.34f}, {-0.05f, 0.5f}, {-0.35f, 0.42f}}), Rgb(90, 55, 30));
      img.DrawLine(f.X(0.0f), cy, f.X(0.38f), cy, f.L(0.09f), red);
      img.FillPolygon(Poly(f, {{0.28f, -0.15f}, {0.48f, 0.0f}, {0.28f, 0.15f}}), red);
      break;
    case Symbol::Speaker:
      img.FillRect(static_cast<int>(f.X(-0.4f)), static_cast<int>(f.Y(-0.12f)), static_cast<int>(f.L(0.18f)),
                   static_cast<int>(f.L(0.24f)), white);
      img.FillPolygon(Poly(f, {{-0.25f, -0.12f}, {0.0f, -0.34f}, {0.0f, 0.34f}, {-0.25f, 0.12f}}), white);
      for (float r : {0.16f, 0.28f, 0.4f}) {
        for (int i = 0; i < 10; ++i) {
          float a0 = -kPi / 4 + kPi / 2 * static_cast<float>(i) / 10, a1 = -kPi / 4 + kPi / 2 * static_cast<float>(i + 1) / 10;
          img.DrawLine(f.X(0.05f + r * std::cos(a0)), f.Y(r * std::sin(a0)), f.X(0.05f + r * std::cos(a1)), f.Y(r * std::sin(a1)),
                       f.L(0.045f), cyan);
        }
      }
      break;
    case Symbol::Monitor:
      img.FillRoundRect(f.X(-0.42f), f.Y(-0.34f), f.L(0.84f), f.L(0.56f), f.L(0.04f), grey);
      img.GradientRect(static_cast<int>(f.X(-0.36f)), static_cast<int>(f.Y(-0.28f)), static_cast<int>(f.L(0.72f)),
                       static_cast<int>(f.L(0.44f)), Rgb(40, 90, 200), Rgb(10, 20, 60));
      img.FillPolygon(Poly(f, {{-0.3f, 0.12f}, {-0.1f, -0.08f}, {0.05f, 0.06f}, {0.15f, -0.04f}, {0.32f, 0.12f}}), green);
      img.FillCircle(f.X(0.2f), f.Y(-0.16f), f.L(0.06f), yellow);
      img.FillPolygon(Poly(f, {{-0.1f, 0.22f}, {0.1f, 0.22f}, {0.16f, 0.4f}, {-0.16f, 0.4f}}), grey);
      break;
    case Symbol::Globe:
      img.FillCircle(cx, cy, f.L(0.4f), Rgb(40, 110, 210));
      img.FillPolygon(Poly(f, {{-0.25f, -0.25f}, {0.0f, -0.3f}, {0.05f, -0.05f}, {-0.15f, 0.1f}, {-0.3f, 0.0f}}), green);
      img.FillPolygon(Poly(f, {{0.1f, 0.05f}, {0.3f, -0.05f}, {0.32f, 0.2f}, {0.12f, 0.3f}}), green);
      img.DrawCircle(cx, cy, f.L(0.4f), f.L(0.04f), white);
      img.DrawLine(f.X(-0.4f), cy, f.X(0.4f), cy, f.L(0.02f), Rgb(255, 255, 255, 140));
      break;
    case Symbol::Powerup:
      img.FillCircle(cx, cy, f.L(0.4f), Rgb(255, 230, 120, 90));
      img.FillPolygon(Poly(f, {{0.0f, -0.36f}, {0.3f, 0.0f}, {0.0f, 0.36f}, {-0.3f, 0.0f}}), yellow);
      img.FillPolygon(Poly(f, {{0.0f, -0.2f}, {0.15f, 0.0f}, {0.0f, 0.2f}, {-0.15f, 0.0f}}), white);
      break;
    case Symbol::Turret:
      img.FillRoundRect(f.X(-0.35f), f.Y(0.1f), f.L(0.7f), f.L(0.3f), f.L(0.05f), grey);
      img.FillCircle(cx, f.Y(0.1f), f.L(0.22f), Rgb(120, 125, 135));
      img.DrawLine(cx, f.Y(0.05f), f.X(0.38f), f.Y(-0.35f), f.L(0.1f), Rgb(90, 95, 105));
      img.FillCircle(f.X(0.42f), f.Y(-0.4f), f.L(0.07f), orange);
      break;
    case Symbol::Alien:
      img.FillPolygon(Poly(f, {{0.0f, 0.42f}, {-0.4f, -0.1f}, {-0.22f, -0.38f}, {0.0f, -0.2f}, {0.22f, -0.38f}, {0.4f, -0.1f}}),
                      Rgb(140, 60, 170));
      img.FillCircle(f.X(-0.1f), f.Y(-0.02f), f.L(0.07f), green);
      img.FillCircle(f.X(0.1f), f.Y(-0.02f), f.L(0.07f), green);
      break;
    case Symbol::Boss:
      img.FillCircle(cx, cy, f.L(0.34f), Rgb(110, 30, 50));
      for (int i = 0; i < 8; ++i) {
        float a = kPi / 4 * static_cast<float>(i);
        img.DrawLine(f.X(0.3f * std::cos(a)), f.Y(0.3f * std::sin(a)), f.X(0.46f * std::cos(a)), f.Y(0.46f * std::sin(a)),
                     f.L(0.07f), Rgb(150, 50, 70));
      }
      img.FillCircle(cx, cy, f.L(0.14f), yellow);
      img.FillCircle(cx, cy, f.L(0.06f), red);
      break;
    case Symbol::Coin:
      img.FillCircle(cx, cy, f.L(0.4f), Rgb(200, 150, 30));
      img.DrawCircle(cx, cy, f.L(0.4f), f.L(0.05f), yellow);
      Label(img, f, "C", 0.0f, 0.5f, Rgb(255, 240, 170));
      break;
    case Symbol::Flag:
      img.DrawLine(f.X(-0.3f), f.Y(0.42f), f.X(-0.3f), f.Y(-0.42f), f.L(0.05f), grey);
      img.FillPolygon(Poly(f, {{-0.28f, -0.4f}, {0.4f, -0.3f}, {-0.28f, -0.05f}}), red);
      break;
    case Symbol::Book:
      img.FillPolygon(Poly(f, {{-0.42f, -0.3f}, {0.0f, -0.22f}, {0.0f, 0.38f}, {-0.42f, 0.3f}}), white);
      img.FillPolygon(Poly(f, {{0.42f, -0.3f}, {0.0f, -0.22f}, {0.0f, 0.38f}, {0.42f, 0.3f}}), Rgb(220, 225, 235));
      for (int i = 0; i < 4; ++i) {
        float v = -0.12f + 0.12f * static_cast<float>(i);
        img.DrawLine(f.X(-0.34f), f.Y(v), f.X(-0.08f), f.Y(v + 0.03f), f.L(0.025f), grey);
        img.DrawLine(f.X(0.08f), f.Y(v + 0.03f), f.X(0.34f), f.Y(v), f.L(0.025f), grey);
      }
      break;
  }
}

Argb ShipColour(int type) {
  switch (type) {
    case 1: return Rgb(70, 130, 230);   // DELTA: blue
    case 2: return Rgb(130, 80, 200);   // SPECTRE: violet
    case 3: return Rgb(60, 200, 170);   // BLADE: teal
    case 4: return Rgb(230, 120, 40);   // THOR: orange
    case 5: return Rgb(230, 200, 70);   // TRINITY: gold
    default: return Rgb(170, 180, 200);
  }
}

void DrawShipTop(Image& img, int type, float cx, float cy, float size, float angleDeg) {
  float a = angleDeg * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
  auto P = [&](float u, float v) { return Point{cx + (u * ca - v * sa) * size, cy + (u * sa + v * ca) * size}; };
  auto poly = [&](std::initializer_list<Point> pts) {
    std::vector<Point> out;
    for (const Point& p : pts) out.push_back(P(p.X, p.Y));
    return out;
  };
  Argb body = ShipColour(type), dark = Shade(body, 0.55f), light = Mix(body, kWhite, 0.45f);
  Argb cockpit = Rgb(160, 230, 255), engine = Rgb(255, 170, 60);
  switch (type) {
    case 2:  // SPECTRE: forward-swept stealth wings
      img.FillPolygon(poly({{0, -0.5f}, {0.12f, -0.1f}, {0.45f, 0.05f}, {0.3f, 0.25f}, {0.1f, 0.2f}, {0.08f, 0.45f},
                            {-0.08f, 0.45f}, {-0.1f, 0.2f}, {-0.3f, 0.25f}, {-0.45f, 0.05f}, {-0.12f, -0.1f}}),
                      dark);
      img.FillPolygon(poly({{0, -0.45f}, {0.08f, -0.05f}, {0, 0.3f}, {-0.08f, -0.05f}}), body);
      break;
    case 3:  // BLADE: long and narrow
      img.FillPolygon(poly({{0, -0.5f}, {0.07f, -0.15f}, {0.3f, 0.3f}, {0.08f, 0.25f}, {0.06f, 0.45f}, {-0.06f, 0.45f},
                            {-0.08f, 0.25f}, {-0.3f, 0.3f}, {-0.07f, -0.15f}}),
                      body);
      img.FillPolygon(poly({{0, -0.4f}, {0.04f, 0.0f}, {0, 0.35f}, {-0.04f, 0.0f}}), light);
      break;
    case 4:  // THOR: wide and heavy, two engines
      img.FillPolygon(poly({{-0.15f, -0.45f}, {0.15f, -0.45f}, {0.2f, -0.1f}, {0.48f, 0.05f}, {0.48f, 0.3f}, {0.2f, 0.3f},
                            {0.18f, 0.45f}, {-0.18f, 0.45f}, {-0.2f, 0.3f}, {-0.48f, 0.3f}, {-0.48f, 0.05f}, {-0.2f, -0.1f}}),
                      body);
      img.FillCircle(P(-0.32f, 0.3f).X, P(-0.32f, 0.3f).Y, 0.08f * size, engine);
      img.FillCircle(P(0.32f, 0.3f).X, P(0.32f, 0.3f).Y, 0.08f * size, engine);
      img.FillPolygon(poly({{-0.1f, -0.35f}, {0.1f, -0.35f}, {0.12f, 0.2f}, {-0.12f, 0.2f}}), dark);
      break;
    case 5:  // TRINITY: three prongs
      img.FillPolygon(poly({{0, -0.5f}, {0.08f, -0.1f}, {0.08f, 0.35f}, {-0.08f, 0.35f}, {-0.08f, -0.1f}}), body);
      img.FillPolygon(poly({{0.32f, -0.35f}, {0.38f, -0.05f}, {0.36f, 0.4f}, {0.26f, 0.4f}, {0.26f, -0.05f}}), body);
      img.FillPolygon(poly({{-0.32f, -0.35f}, {-0.38f, -0.05f}, {-0.36f, 0.4f}, {-0.26f, 0.4f}, {-0.26f, -0.05f}}), body);
      img.FillPolygon(poly({{-0.3f, 0.05f}, {0.3f, 0.05f}, {0.3f, 0.2f}, {-0.3f, 0.2f}}), dark);
      img.FillCircle(P(0.31f, 0.42f).X, P(0.31f, 0.42f).Y, 0.05f * size, engine);
      img.FillCircle(P(-0.31f, 0.42f).X, P(-0.31f, 0.42f).Y, 0.05f * size, engine);
      break;
    default:  // DELTA (and the generic fighter): a classic delta wing
      img.FillPolygon(poly({{0, -0.5f}, {0.12f, -0.15f}, {0.45f, 0.35f}, {0.1f, 0.3f}, {0.08f, 0.45f}, {-0.08f, 0.45f},
                            {-0.1f, 0.3f}, {-0.45f, 0.35f}, {-0.12f, -0.15f}}),
                      body);
      img.FillPolygon(poly({{0.12f, -0.15f}, {0.45f, 0.35f}, {0.3f, 0.33f}}), dark);
      img.FillPolygon(poly({{-0.12f, -0.15f}, {-0.45f, 0.35f}, {-0.3f, 0.33f}}), dark);
      break;
  }
  Point c = P(0, -0.18f);
  img.FillCircle(c.X, c.Y, 0.06f * size, cockpit);
  Point e = P(0, 0.46f);
  img.FillCircle(e.X, e.Y, 0.06f * size, engine);
  img.FillCircle(e.X, e.Y, 0.03f * size, Rgb(255, 250, 210));
}

void Starfield(Image& img, Rng& rng, int count, int x, int y, int w, int h) {
  for (int i = 0; i < count; ++i) {
    float sx = static_cast<float>(x) + rng.Range(0, static_cast<float>(w));
    float sy = static_cast<float>(y) + rng.Range(0, static_cast<float>(h));
    float b = rng.Range(0.3f, 1.0f);
    int tint = rng.Below(3);
    Argb c = tint == 0 ? Rgb(255, 255, 255) : tint == 1 ? Rgb(200, 220, 255) : Rgb(255, 230, 200);
    if (rng.Below(20) == 0) {
      img.FillCircle(sx, sy, 1.6f, WithAlpha(c, static_cast<int>(255 * b)));
      img.FillCircle(sx, sy, 3.5f, WithAlpha(c, 40));
    } else {
      img.Blend(static_cast<int>(sx), static_cast<int>(sy), c, b);
    }
  }
}

void Emblem(Image& img, float cx, float cy, float d, bool withName) {
  float r = d / 2;
  img.FillCircle(cx, cy, r, Rgb(10, 14, 28));
  img.DrawCircle(cx, cy, r, r * 0.07f, kSteel);
  img.DrawCircle(cx, cy, r * 0.9f, r * 0.03f, kAccent);
  img.RadialGradient(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(d), static_cast<int>(d), cx, cy,
                     r * 0.85f, Rgb(120, 40, 40, 120), Rgb(0, 0, 0, 0));
  // Swept wings behind the name.
  img.FillPolygon({{cx, cy - r * 0.72f}, {cx + r * 0.7f, cy + r * 0.35f}, {cx, cy + r * 0.12f}, {cx - r * 0.7f, cy + r * 0.35f}},
                  Rgb(200, 60, 50));
  img.FillPolygon({{cx, cy - r * 0.55f}, {cx + r * 0.35f, cy + r * 0.1f}, {cx, cy}, {cx - r * 0.35f, cy + r * 0.1f}},
                  Rgb(255, 150, 100));
  if (withName) {
    Font f = TitleFont(r * 0.3f);
    f = FitText(f, "SKARVELIN", static_cast<int>(d * 0.86f));
    float ty = cy + r * 0.3f;
    img.FillRect(static_cast<int>(cx - r * 0.86f), static_cast<int>(ty - 2), static_cast<int>(r * 1.72f),
                 LineHeight(f) + 4, Rgb(10, 14, 28, 220));
    DrawTextOutlined(img, f, "SKARVELIN", cx, ty, kWhite, Rgb(150, 20, 20), Align::Centre);
  }
}

void MakeOpaque(Image& img) {
  for (Argb& p : img.Pixels()) {
    p |= 0xFF000000u;
    if (p == kKeyYellow || p == kKeyRed || p == kKeyBlack) p ^= 1u;
  }
}

}  // namespace datagen::art
