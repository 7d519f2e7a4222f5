#include "uMeasureText.h"

#include "Random.h"
#include "uMain.h"

std::int32_t MeasureText(std::int32_t size, std::string_view text) {
  mf->Canvas.SetFont("Astron Boy", size);
  const int w = mf->Canvas.TextWidth(text);
  // 0.6 x a whole width never ends in exactly one half.
  return static_cast<std::int32_t>(rt::RoundHalfEven(w * 0.6));
}
