#pragma once
// Text drawing with fonts made under text keys.
#include <memory>
#include <string>

#include "TVTypes.h"

class ITVScreen2DText {
public:
  // Makes a font of family `face` (found through fontconfig; a family that is not installed
  // gets the system's substitute) at `size` points, bold when `bold` is set, under `key`;
  // returns its index. The font's em is size x 0.8 pixels (0.6 of the window system's size at
  // 96 dpi). Making a font under a key already held replaces it.
  int CreateFont(const std::string& key, const std::string& face, int size, TVFlag bold, int a = 0, int b = 0);
  // The font's index, 0 for a key never made.
  int GetFont(const std::string& key);
  void BeginText(TVFlag flag = -1);
  void EndText();
  // Draws 8-bit Windows-1250 text with its top-left corner at (left, top). Font 0 (a key
  // never made) draws nothing; an index that names no font raises ETVError.
  void DrawText(const std::string& text, float left, float top, TVColour colour, int font);
  // The same for text already in Unicode.
  void DrawText(const std::u32string& text, float left, float top, TVColour colour, int font);
};

std::shared_ptr<ITVScreen2DText> CoTVScreen2DText();
