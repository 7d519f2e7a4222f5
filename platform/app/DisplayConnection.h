#pragma once
// The program's connection to its X display. When the X server goes away (or the connection
// breaks), Xlib calls an I/O error handler and would then end the process itself, running
// the program's exit-time clean-up on a dead connection. Instead the program ends as on any
// other error: the exception goes to the application's handler (the game writes its
// critical-error line to the engine log), the message goes to standard error, and the
// process ends at once with status 1, touching the display no more.
namespace app {

// Takes over Xlib's I/O error handler when SDL's video runs on X11; does nothing on other
// video drivers. Called by TApplication::Initialize.
void WatchDisplayConnection();
// True once the connection to the display was lost: nothing may be shown on it any more.
bool DisplayLost();

// The message of the error raised when the connection is lost.
inline constexpr const char* kDisplayLostMessage = "The connection to the display was lost";

}  // namespace app
