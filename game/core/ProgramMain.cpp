// The game program's entry: the application object, its title, the main form and the
// message loop. Everything else starts from the main form's creation handler.
#include <clocale>

#include "Application.h"
#include "uMain.h"

void ProgramMain() {
  app::Application->Initialize();
  app::Application->Title = "SKARVELIN";
  app::Application->CreateForm(mf);
  app::Application->Run();
}

int main(int argc, char** argv) {
  // Dates and times in the critical-error line follow the user's locale.
  std::setlocale(LC_TIME, "");
  app::SetCommandLine(argc, argv);
  ProgramMain();
  return EndedByError ? 1 : 0;
}
