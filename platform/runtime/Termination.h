#pragma once
// The request to end the program now and cleanly: a termination signal (SIGTERM, SIGINT)
// or the window manager's close request that arrives while a loop renders frames on its own
// without processing window messages. Raised where such a loop next presents a frame; it
// unwinds to the application's message loop, which closes the main window as for any close
// request and ends the program with status 0. It is no error: it derives from no standard
// exception type, so handlers of errors do not take it for one.
namespace rt {

class ETerminate {};

}  // namespace rt
