#pragma once
// A form: one SDL window with its events. The window is made hidden when the form is
// constructed (so Handle() is valid from the creation handler on) and shown by Show() or
// by the application's Run for the main form.
//
// The window is created with SDL_WINDOW_OPENGL by default, so that the 3D engine can make
// its GL context on Handle(); its pixel format asks for a 24-bit depth buffer (chosen when
// the window is made, not when the context is). A form that only draws with SDL's 2D
// functions may ask for a plain window. Where the video driver has no GL (the dummy driver)
// a plain window is made.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace app {

enum class TCursorShape { Default, Hand };

struct FormSettings {
  std::string Caption;
  int ClientWidth = 640;
  int ClientHeight = 480;
  bool Borderless = false;
  bool OpenGL = true;
  bool Centered = true;
  bool Maximized = false;
  bool StaysOnTop = false;
};

// Shows or hides the system's mouse pointer over every window of the program.
void ShowSystemCursor(bool show);

class TForm {
public:
  explicit TForm(const FormSettings& settings);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // The native window, for the engine's GL context.
  SDL_Window* Handle() const { return window_; }
  Uint32 WindowID() const { return windowId_; }

  // Event handlers.
  std::function<void()> OnCreate;
  // The form is closing (the user closed the window or Close was called). Closing the main
  // form ends the application's message loop.
  std::function<void()> OnClose;
  // A key that types a character: one call per character of SDL's text input, and Enter
  // ('\r'), Escape (27), Backspace ('\b') and Tab ('\t'), which type control characters.
  // Keys that type nothing (arrows, function keys, Shift) never come here.
  std::function<void(char32_t key)> OnKeyPress;
  // A click with the left button (pressed and released in the window), at client
  // coordinates.
  std::function<void(int x, int y)> OnClick;
  std::function<void(int x, int y)> OnMouseMove;
  // The window needs drawing (shown, exposed, or Invalidate was called).
  std::function<void()> OnPaint;

  void Show();
  void Hide();
  bool Visible() const;
  // Runs OnClose and hides the window; for the main form, also terminates the application.
  void Close();

  // The form's own caption. The title that the window system shows in task bars and window
  // lists is the application's title for the main form (as the task-bar entry belongs to
  // the application) and the caption for every other form.
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // Gives the window the title that the window system shows; called when the form's caption
  // changes and when the form becomes the application's main form.
  void UpdateWindowTitle();
  void SetBorderless(bool borderless);
  void Maximize();
  void SetClientSize(int width, int height);
  void CenterOnScreen();
  int ClientWidth() const;
  int ClientHeight() const;
  // Size of the display the window is on.
  static int ScreenWidth();
  static int ScreenHeight();

  // Keyboard focus: true after Show; follows the window's focus events. Tests set it.
  bool Focused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }

  // The mouse cursor shown over the window.
  void SetCursor(TCursorShape shape);
  // Asks for an OnPaint as soon as messages are processed.
  void Invalidate();

  // Runs OnCreate; called by TApplication::CreateForm.
  void DoCreate();
  // Handles one event of this window; called by the application.
  void HandleEvent(const SDL_Event& ev);
  // Runs OnPaint if a paint is pending.
  void PaintIfNeeded();

private:
  SDL_Window* window_ = nullptr;
  Uint32 windowId_ = 0;
  std::string caption_;
  bool focused_ = false;
  bool leftDown_ = false;
  bool paintPending_ = false;
  bool closing_ = false;
};

}  // namespace app
