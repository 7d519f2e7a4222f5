/*
 * Reads the texts of a frame that the OpenGL renderer drew and measures them from real pixels. The
 * constructor installs a present hook that keeps a copy of each presented frame's draw list.
 * Read() takes that list and the screen's pixels, groups each text with its dark copies, and
 * redraws each group alone in white on black through the game's engine objects to learn which
 * pixels it lights. Find, Overlap, Overlaps, Inside and Contrast work only on what the last Read()
 * stored, so they need a Read() first.
 */
#include "ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ShortString.h"
#include "TestSeams.h"
#include "core/EngineCore.h"
#include "uMain.h"

namespace screentext {

namespace {

// Takes the byte at `shift` and scales it to 0..1, so for 0xFF336699 with shift 8 the byte 0x66
// gives 0.4.
float Channel(TVColour c, int shift) { return static_cast<float>((c >> shift) & 0xFFu) / 255.0f; }

// Encodes each code point as one byte below 0x80, two bytes below 0x800 and three bytes otherwise,
// so that Line::Text compares with the UTF-8 strings the tests pass to Find.
std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A dark copy of `text`: the same text a pixel or two beside it, in a dark colour.
bool IsDarkCopy(const tvcore::TextCmd& copy, const tvcore::TextCmd& text) {
  const bool dark = Channel(copy.colour, 16) <= 0.3f && Channel(copy.colour, 8) <= 0.3f && Channel(copy.colour, 0) <= 0.3f;
  const bool textDark = Channel(text.colour, 16) <= 0.3f && Channel(text.colour, 8) <= 0.3f && Channel(text.colour, 0) <= 0.3f;
  // A copy must be dark (each channel at most 0.3) while its text is not, must have the same text
  // and font, and must lie within 2 px on each axis without sitting at the same position; 2.01
  // leaves room for float rounding.
  return dark && !textDark && copy.text == text.text && copy.font == text.font &&
         std::abs(copy.x - text.x) <= 2.01f && std::abs(copy.y - text.y) <= 2.01f && (copy.x != text.x || copy.y != text.y);
}

// Turns an sRGB channel value into linear light, as the relative luminance formula needs.
double Linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double Median(std::vector<double> v) {
  // Returns -1 when there are no values, which Contrast takes to mean that no ground was found.
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// This is the contrast ratio of two luminances: white on black gives 1.05 / 0.05 = 21, and equal
// values give 1.
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace

ScreenTexts::ScreenTexts() {
  // Copies every presented frame's draw list, so the ScreenTexts must exist before the frame to be
  // read is presented.
  tvtest::SetPresentHook([this](const tvcore::Frame& f) { frame_ = f; });
}

ScreenTexts::~ScreenTexts() { tvtest::SetPresentHook(nullptr); }

void ScreenTexts::Read(const std::string& savePng) {
  if (!savePng.empty()) tvtest::SaveScreenshot(savePng);
  ASSERT_TRUE(tvtest::ReadPixels(rgba_, width_, height_)) << "no frame drawn by the OpenGL renderer";
  // Read presents frames of its own, which the hook also stores, so the frame to be read is copied
  // before any redraw.
  const tvcore::Frame shown = frame_;
  lines_.clear();

  // The lines: every text that is not a dark copy of an earlier one, with its copies.
  struct Group {
    tvcore::TextCmd text;
    std::vector<tvcore::TextCmd> copies;
  };
  std::vector<Group> groups;
  // Texts are grouped in draw order; a dark copy joins the first earlier group it matches, and a
  // copy drawn before its text becomes a line of its own.
  for (const tvcore::TextCmd& t : shown.Texts()) {
    if (t.text.empty()) continue;
    bool copy = false;
    for (Group& g : groups)
      if (IsDarkCopy(t, g.text)) {
        g.copies.push_back(t);
        copy = true;
        break;
      }
    if (!copy) groups.push_back({t, {}});
  }

  // Each line drawn again on its own, text and copies apart, in white on black.
  auto& core = tvcore::Current();
  const bool cursor = core.cursor.shown;
  // The cursor is hidden during the redraws so that its quad does not add ink to any line; the
  // original setting is restored at the end.
  core.cursor.shown = false;
  auto draw = [&](const std::vector<tvcore::TextCmd>& texts) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    mf->Engine->ClearFrame(0);
    mf->Screen2D->Begin2D();
    mf->Screen2D->DrawFilledBox(0, 0, static_cast<float>(width_), static_cast<float>(height_), 0xFF000000u);
    mf->Screen2D->End2D();
    mf->Text2D->BeginText(-1);
    for (const tvcore::TextCmd& t : texts) mf->Text2D->DrawText(t.text, t.x, t.y, 0xFFFFFFFFu, t.font);
    mf->Text2D->EndText();
    mf->Engine->PresentFrame();
    EXPECT_TRUE(tvtest::ReadPixels(px, w, h));
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // Since the texts are white on black, the red channel of each pixel gives its coverage from 0
    // to 255.
    for (std::size_t i = 0; i < coverage.size() && 4 * i < px.size(); ++i) coverage[i] = px[4 * i];
    return coverage;
  };
  anyInk_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  for (const Group& g : groups) {
    Line line;
    line.Text = Utf8(g.text.text);
    line.Font = g.text.fontKey;
    line.X = g.text.x;
    line.Y = g.text.y;
    line.Colour = g.text.colour;
    line.Copies = static_cast<int>(g.copies.size());
    const auto text = draw({g.text});
    // A line without copies gets all-zero coverage instead of another frame drawn.
    const auto copies = g.copies.empty() ? std::vector<std::uint8_t>(text.size(), 0) : draw(g.copies);
    // The box starts inverted, at (width, height) to (0, 0), so that the first ink pixel sets it
    // through min and max.
    line.Box = {width_, height_, 0, 0};
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int t = text[i], c = copies[i];
      if (t || c) anyInk_[i] = 1;
      // Coverage of 64 or more, about a quarter, counts as ink; at width 1024 the pixel index 2050
      // is x = 2, y = 2, and the box grows to include it.
      if (t >= 64 || c >= 64) {
        const int p = static_cast<int>(i), x = p % width_, y = p / width_;
        line.Ink.push_back(p);
        line.Box = {std::min(line.Box.x1, x), std::min(line.Box.y1, y), std::max(line.Box.x2, x + 1), std::max(line.Box.y2, y + 1)};
      }
      // The core pixels are those that one side covers almost fully (200 or more) while the other
      // barely touches them (below 16), so their frame colour belongs to that side alone.
      if (t >= 200 && c < 16) line.TextCore.push_back(static_cast<int>(i));
      if (c >= 200 && t < 16) line.CopyCore.push_back(static_cast<int>(i));
    }
    // A line without ink gets an empty box, and Inside rejects it.
    if (line.Ink.empty()) line.Box = {};
    lines_.push_back(std::move(line));
  }
  core.cursor.shown = cursor;
}

const Line* ScreenTexts::Find(const std::string& utf8) const {
  // Returns the first line with this exact text; a text drawn twice is found at its first place
  // only.
  for (const Line& l : lines_)
    if (l.Text == utf8) return &l;
  ADD_FAILURE() << "no text \"" << utf8 << "\" in the frame";
  return nullptr;
}

int ScreenTexts::Overlap(const Line& a, const Line& b) {
  std::vector<int> both;
  // set_intersection needs sorted input; Ink is filled in increasing pixel index, so it already
  // is.
  std::set_intersection(a.Ink.begin(), a.Ink.end(), b.Ink.begin(), b.Ink.end(), std::back_inserter(both));
  return static_cast<int>(both.size());
}

std::string ScreenTexts::Overlaps(const std::vector<const Line*>& only) const {
  std::vector<const Line*> lines = only;
  if (lines.empty())
    for (const Line& l : lines_) lines.push_back(&l);
  std::string out;
  // Each unordered pair is checked once (j > i), and only pairs that share ink are listed.
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t j = i + 1; j < lines.size(); ++j)
      if (int n = Overlap(*lines[i], *lines[j]))
        out += "\"" + lines[i]->Text + "\" and \"" + lines[j]->Text + "\": " + std::to_string(n) + " pixels\n";
  return out;
}

bool ScreenTexts::Inside(const Line& line, Rect r) {
  // A line without ink never counts as inside; the box is half-open, so its x2 and y2 may equal
  // those of the rectangle.
  return !line.Ink.empty() && line.Box.x1 >= r.x1 && line.Box.y1 >= r.y1 && line.Box.x2 <= r.x2 && line.Box.y2 <= r.y2;
}

double ScreenTexts::Luminance(int pixel) const {
  const std::size_t p = 4 * static_cast<std::size_t>(pixel);
  // The channels are weighted 0.2126, 0.7152 and 0.0722 after linearising; pure white gives 1 and
  // black 0.
  return 0.2126 * Linear(rgba_[p] / 255.0) + 0.7152 * Linear(rgba_[p + 1] / 255.0) + 0.0722 * Linear(rgba_[p + 2] / 255.0);
}

double ScreenTexts::Contrast(const Line& line) const {
  if (line.Ink.empty()) return 1;
  std::vector<double> ground, text, copy;
  // The ground is the line's box widened by 4 px and clipped to the frame, leaving out every pixel
  // that any line touched.
  for (int y = std::max(0, line.Box.y1 - 4); y < std::min(height_, line.Box.y2 + 4); ++y)
    for (int x = std::max(0, line.Box.x1 - 4); x < std::min(width_, line.Box.x2 + 4); ++x)
      if (!anyInk_[static_cast<std::size_t>(y * width_ + x)]) ground.push_back(Luminance(y * width_ + x));
  for (int p : line.TextCore) text.push_back(Luminance(p));
  for (int p : line.CopyCore) copy.push_back(Luminance(p));
  const double g = Median(ground);
  // When no ground pixel is left, the line reports the neutral contrast 1.
  if (g < 0) return 1;
  double best = 1;
  // Starting from 1, the text's core and the copies' core are each compared with the ground, and
  // the larger contrast is kept.
  if (!text.empty()) best = std::max(best, Ratio(Median(text), g));
  if (!copy.empty()) best = std::max(best, Ratio(Median(copy), g));
  return best;
}

}  // namespace screentext
