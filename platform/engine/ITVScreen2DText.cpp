/*
 * Fonts live in the engine core's font table under text keys. DrawText records a text command that
 * already carries its laid-out glyphs and width, taken from the font at the time of the call.
 */
#include "ITVScreen2DText.h"

#include "ShortString.h"
#include "core/EngineCore.h"

std::shared_ptr<ITVScreen2DText> CoTVScreen2DText() { return std::make_shared<ITVScreen2DText>(); }

int ITVScreen2DText::CreateFont(const std::string& key, const std::string& face, int size, TVFlag bold, int a,
                                int b) {
  auto& core = tvcore::Current();
  // Any non-zero bold flag makes the font bold.
  auto font = std::make_shared<tvcore::Font>(face, size, bold != 0);
  // a and b are only handed to Keep, under a name that includes the key.
  core.Keep("ITVScreen2DText.CreateFont." + key, {float(a), float(b)});
  // Put returns the index stored for the key.
  return core.fonts.Put(key, std::move(font));
}

int ITVScreen2DText::GetFont(const std::string& key) { return tvcore::Current().fonts.Find(key); }

void ITVScreen2DText::BeginText(TVFlag flag) {
  (void)flag;
  tvcore::Current().Call("BeginText");
}

void ITVScreen2DText::EndText() { tvcore::Current().Call("EndText"); }

void ITVScreen2DText::DrawText(const std::string& text, float left, float top, TVColour colour, int font) {
  // 8-bit text is converted to UTF-32 and then takes the Unicode path.
  DrawText(rt::Cp1250ToUtf32(text), left, top, colour, font);
}

void ITVScreen2DText::DrawText(const std::u32string& text, float left, float top, TVColour colour, int font) {
  auto& core = tvcore::Current();
  // Font 0 returns before the lookup, so it draws nothing and raises no error.
  if (font == 0) return;
  auto* f = core.fonts.Get(font);
  if (!f) throw ETVError("DrawText: no font with index " + std::to_string(font));
  tvcore::TextCmd t;
  t.font = font;
  t.fontKey = core.fonts.KeyOf(font);
  t.text = text;
  t.x = left;
  t.y = top;
  t.colour = colour;
  // Layout fills t.glyphs starting at (left, top), and its return value becomes the command's
  // width.
  t.width = (*f)->Layout(text, left, top, t.glyphs);
  core.Record(std::move(t));
}
