#pragma once
// The platform's standard error box: the message with a full stop added when it does not
// end in one, the caption, an error icon and an OK button. With no display to show it on
// (no X or Wayland display, or the offscreen or dummy video driver) the same text goes to
// standard error and the call returns at once, so headless runs never block.
#include <functional>
#include <string>

namespace app {

// "File not found" -> "File not found."; a text ending in "." or an empty text is kept.
std::string WithFullStop(const std::string& message);

void ShowErrorBox(const std::string& caption, const std::string& message);

// Tests capture the boxes instead of showing them: while set, the hook receives the caption
// and the final text (full stop added) and nothing is shown or written.
using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;
void SetMessageBoxHook(MessageBoxHook hook);

// True when a message box could be shown on a display (and would block until closed).
bool DisplayAvailable();

}  // namespace app
