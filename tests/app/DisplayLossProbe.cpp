// A program on the application object for DisplayLossTest: one window on the X display of
// DISPLAY, an exception handler that writes the message it gets to the file argv[1] (as the
// game writes its critical-error line), and the file argv[2] once the loop runs. With
// argv[3] "busy" the idle handler asks to be called again at once (a game running frames);
// otherwise the loop sleeps until a message arrives. Exit status 1 when an error ended it.
#include <cstdio>
#include <fstream>
#include <string>

#include "Application.h"
#include "ApplicationEvents.h"
#include "Form.h"

namespace {

class ProbeForm : public app::TForm {
public:
  ProbeForm() : app::TForm(app::FormSettings{"probe", 200, 150, false, false, true}) {}
  app::TApplicationEvents events;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string messageFile = argv[1], readyFile = argv[2];
  const bool busy = std::string(argv[3]) == "busy";
  bool failed = false;
  app::Application->Initialize();
  ProbeForm* form = nullptr;
  app::Application->CreateForm(form);
  form->events.OnException = [&](std::exception_ptr e) {
    failed = true;
    std::ofstream(messageFile) << app::ExceptionMessage(e) << '\n';
    app::Application->Terminate();
  };
  bool ready = false;
  app::Application->OnIdle = [&](bool& done) {
    if (!ready) {
      ready = true;
      std::ofstream(readyFile) << "ready\n";
    }
    if (busy) done = false;
  };
  app::Application->Run();
  return failed ? 1 : 0;
}
