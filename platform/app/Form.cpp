/*
 * Wraps one SDL window per form. The constructor creates the window hidden, trying a GL window
 * first, and records its ID. HandleEvent turns window, keyboard and mouse events into the form's
 * handlers: text input is decoded from UTF-8 into code points, four keys become control
 * characters, and a left press followed by a release becomes a click. Painting is deferred: Show,
 * resizing, exposure and Invalidate set a pending flag, and PaintIfNeeded consumes that flag.
 * Close runs OnClose, hides the window and ends the application when this form is the main form.
 */
#include "Form.h"

#include <stdexcept>

#include "Application.h"

namespace app {
namespace {

// Decodes UTF-8 text input into code points; malformed bytes are skipped.
template <class F>
void ForEachCodePoint(const char* s, F&& f) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    char32_t c = *p;
    int extra = 0;
    // A lead byte keeps its payload bits and states how many continuation bytes follow. For C3 A9,
    // the lead gives c = 0x03 and extra = 1, and the next byte makes c = (0x03 << 6) | 0x29 =
    // 0xE9.
    if (c < 0x80) {
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      c &= 0x07;
      extra = 3;
    } else {
      // A lone continuation byte or a byte from 0xF8 up is dropped by itself.
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      // A missing continuation byte, including the terminating NUL, drops the partial code point.
      // That byte is not consumed and is read again as a lead byte.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
      ++p;
    }
    if (ok) f(c);
  }
}

// The keys that type a control character (they send no text input): Enter, Escape,
// Backspace and Tab; 0 for any other key.
char32_t ControlCharacter(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return U'\r';
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return U'\b';
    case SDL_SCANCODE_TAB: return U'\t';
    default: return 0;
  }
}

SDL_Cursor* SystemCursor(TCursorShape shape) {
  // Each shape's cursor is created on first use and kept for the program's life. If creation
  // fails, it is tried again on the next call.
  static SDL_Cursor* arrow = nullptr;
  static SDL_Cursor* hand = nullptr;
  SDL_Cursor*& c = shape == TCursorShape::Hand ? hand : arrow;
  if (!c) c = SDL_CreateSystemCursor(shape == TCursorShape::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
  return c;
}

}  // namespace

TForm::TForm(const FormSettings& s) : caption_(s.Caption) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (s.Borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (s.Maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (s.StaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // An uncentered window is left to the window system to place.
  int pos = s.Centered ? int(SDL_WINDOWPOS_CENTERED) : int(SDL_WINDOWPOS_UNDEFINED);
  if (s.OpenGL) {
    // Without it the offscreen driver's framebuffer gets a 16-bit depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(caption_.c_str(), pos, pos, s.ClientWidth, s.ClientHeight, flags | SDL_WINDOW_OPENGL);
  }
  // A video driver without GL (dummy) still gets a window for the 2D drawing and the events.
  if (!window_) window_ = SDL_CreateWindow(caption_.c_str(), pos, pos, s.ClientWidth, s.ClientHeight, flags);
  // Reached only when both the GL window and the plain window fail.
  if (!window_) throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
  windowId_ = SDL_GetWindowID(window_);
}

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

TForm::~TForm() {
  if (window_) SDL_DestroyWindow(window_);
}

void TForm::DoCreate() {
  // An exception from OnCreate goes to the application's handler and does not reach the caller.
  try {
    if (OnCreate) OnCreate();
  } catch (...) {
    Application->HandleException(std::current_exception());
  }
}

void TForm::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  // Window managers give a newly shown window the focus; the offscreen driver sends no
  // focus events at all, so the form starts focused.
  focused_ = true;
  paintPending_ = true;
}

void TForm::Hide() { SDL_HideWindow(window_); }

bool TForm::Visible() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

void TForm::Close() {
  // The flag makes a Close from within OnClose return at once, whether called directly or through
  // a close event.
  if (closing_) return;
  closing_ = true;
  try {
    if (OnClose) OnClose();
  } catch (...) {
    // If OnClose throws, the form stays shown and the application keeps running, so a later Close
    // can run OnClose again.
    closing_ = false;
    throw;
  }
  closing_ = false;
  Hide();
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  UpdateWindowTitle();
}

void TForm::UpdateWindowTitle() {
  // A main form with a non-empty application title shows that title. Every other case shows the
  // form's own caption.
  const bool applicationEntry = Application->MainForm() == this && !Application->Title.empty();
  SDL_SetWindowTitle(window_, applicationEntry ? Application->Title.c_str() : caption_.c_str());
}

void TForm::SetBorderless(bool borderless) { SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE); }

void TForm::Maximize() { SDL_MaximizeWindow(window_); }

void TForm::SetClientSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  paintPending_ = true;
}

void TForm::CenterOnScreen() { SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED); }

int TForm::ClientWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int TForm::ClientHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

int TForm::ScreenWidth() {
  SDL_DisplayMode mode;
  // Uses the desktop mode of display 0, with 1024 by 768 when the query fails.
  return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 1024;
}

int TForm::ScreenHeight() {
  SDL_DisplayMode mode;
  return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 768;
}

void TForm::SetCursor(TCursorShape shape) {
  if (SDL_Cursor* c = SystemCursor(shape)) SDL_SetCursor(c);
}

void TForm::Invalidate() { paintPending_ = true; }

void TForm::PaintIfNeeded() {
  if (!paintPending_ || !Visible()) return;
  // The flag is cleared before OnPaint, so an Invalidate inside OnPaint asks for one more paint. A
  // hidden form keeps its request until it is visible.
  paintPending_ = false;
  if (OnPaint) OnPaint();
}

void TForm::HandleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_CLOSE: Close(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: paintPending_ = true; break;
        default: break;
      }
      break;
    case SDL_TEXTINPUT:
      if (OnKeyPress) ForEachCodePoint(ev.text.text, [&](char32_t c) { OnKeyPress(c); });
      break;
    case SDL_KEYDOWN:
      if (OnKeyPress)
        if (char32_t c = ControlCharacter(ev.key.keysym.scancode)) OnKeyPress(c);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT) leftDown_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      // A release needs a left press seen by this form first, so a press that started elsewhere
      // gives no click. The click's coordinates are those of the release.
      if (ev.button.button == SDL_BUTTON_LEFT && leftDown_) {
        leftDown_ = false;
        if (OnClick) OnClick(ev.button.x, ev.button.y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (OnMouseMove) OnMouseMove(ev.motion.x, ev.motion.y);
      break;
    default: break;
  }
}

}  // namespace app
