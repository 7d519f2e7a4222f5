#pragma once
// The platform's standard error box: the message with a full stop added when it does not
// end in one, the caption, an error icon and an OK button. With no display to show it on
// (no X or Wayland display, or the offscreen or dummy video driver) the same text goes to
// standard error and the call returns at once, so headless runs never block.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace app {

// "File not found" -> "File not found."; a text ending in "." or an empty text is kept.
std::string WithFullStop(const std::string& message);

// The longest message, in characters, that a box or a log line shows.
constexpr std::size_t kMessageLimit = 300;
// The text as a box or a log line can show it, whatever bytes a damaged file put into it:
// printable ASCII and the printable characters of well-formed UTF-8 stay, line ends and tabs
// become blanks, every other byte becomes "?", and a text of more than `limit` characters is
// cut to `limit` - 3 of them followed by "..." (`limit` above 3).
std::string PrintableText(std::string_view text, std::size_t limit = kMessageLimit);

// Shows the message, made printable and cut to kMessageLimit characters (PrintableText); the
// box breaks it into lines at blanks so that it stays narrower than the screen.
void ShowErrorBox(const std::string& caption, const std::string& message);

// Tests capture the boxes instead of showing them: while set, the hook receives the caption
// and the final text (full stop added) and nothing is shown or written.
using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;
void SetMessageBoxHook(MessageBoxHook hook);

// True when a message box could be shown on a display (and would block until closed).
bool DisplayAvailable();

}  // namespace app
