#include "MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DisplayConnection.h"

namespace app {
namespace {
MessageBoxHook g_hook;

bool IsHeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The length of the well-formed UTF-8 sequence of a printable character beyond ASCII that
// starts text[i], or 0 (a stray byte, a bad or overlong sequence, a surrogate, a C1 control).
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;  // U+0080..U+009F are control characters
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = i + 2; k < i + length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  return length;
}

// Breaks the text at blanks into lines of at most `width` characters (a longer word is cut).
std::string BrokenIntoLines(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t lineChars = 0;                          // characters on the line so far
  std::size_t blankAt = std::string::npos, afterBlank = 0;  // the line's last blank
  for (const char ch : text) {
    if ((static_cast<unsigned char>(ch) & 0xC0) == 0x80) {  // a UTF-8 continuation byte
      out += ch;
      continue;
    }
    if (lineChars == width) {
      if (blankAt != std::string::npos) {
        out[blankAt] = '\n';
        lineChars = afterBlank;
      } else {
        out += '\n';
        lineChars = 0;
      }
      blankAt = std::string::npos;
      afterBlank = 0;
    }
    if (ch == ' ') {
      blankAt = out.size();
      afterBlank = 0;
    } else if (blankAt != std::string::npos) {
      ++afterBlank;
    }
    ++lineChars;
    out += ch;
  }
  return out;
}

// Characters in a line of the box: about 500 pixels in the box's font.
constexpr std::size_t kBoxLineWidth = 80;
}  // namespace

std::string PrintableText(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t chars = 0, cut = 0;  // cut: the bytes of the first limit - 3 characters
  for (std::size_t i = 0; i < text.size() && chars <= limit;) {
    if (chars == limit - 3) cut = out.size();
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      out += ' ';
      ++i;
    } else if (const std::size_t n = c >= 0x80 ? PrintableSequence(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += '?';
      ++i;
    }
    ++chars;
  }
  if (chars > limit) out = out.substr(0, cut) + "...";
  return out;
}

std::string WithFullStop(const std::string& message) {
  if (message.empty() || message.back() == '.') return message;
  return message + ".";
}

void SetMessageBoxHook(MessageBoxHook hook) { g_hook = std::move(hook); }

bool DisplayAvailable() {
  if (DisplayLost()) return false;
  if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) return false;
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

void ShowErrorBox(const std::string& caption, const std::string& message) {
  std::string text = WithFullStop(PrintableText(message));
  if (g_hook) {
    g_hook(caption, text);
    return;
  }
  if (DisplayAvailable()) {
    // SDL's X11 box runs in a forked child: flush first or buffered output is printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    // The box is as wide as its longest line: it breaks none itself.
    const std::string lines = BrokenIntoLines(text, kBoxLineWidth);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), lines.c_str(), nullptr) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace app
