#pragma once
// The application object of a program: initialises SDL, owns the forms, runs the message
// loop with its idle event, fires the timers, and is where every exception that escapes an
// event handler ends up.
//
// Message processing (ProcessMessages, and the loop in Run) handles the pending SDL events
// of the program's windows, then fires the due timers, then lets running media players
// draw. Events of other kinds (mouse wheel, joystick, ...) are passed to the event
// watchers, so the engine's input can follow them; SDL_AddEventWatch works as well.
// Tests inject input with SDL_PushEvent and run ProcessMessages.
#include <SDL.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class TForm;
class TTimer;
class TApplicationEvents;

class TApplication {
public:
  TApplication() = default;
  // Forms still alive at program exit go first, while their components can still sign off.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts SDL's video and events and resets the application state (title, termination,
  // idle handler); a second call after a finished Run starts afresh.
  void Initialize();

  // The caption of the error box, and the title of the main form's window in task bars and
  // window lists; set before the main form is created.
  std::string Title;

  // Called whenever the message queue is empty. `done` arrives true; left true, the loop
  // waits for the next message (or timer) before calling again; set false, the loop calls
  // again as soon as the queue is empty.
  std::function<void(bool& done)> OnIdle;

  // Creates a form of type T, then runs its OnCreate handler: an exception that the handler
  // raises goes to HandleException and the form stays. T's constructor sets the form up
  // (size, handlers); a failure there is handled the same way and no form is made. The
  // first form created is the main form. The application owns the form.
  template <class T, class... Args>
  T* CreateForm(T*& ref, Args&&... args) {
    T* form = nullptr;
    try {
      form = new T(std::forward<Args>(args)...);
    } catch (...) {
      HandleException(std::current_exception());
      return ref = nullptr;
    }
    AdoptForm(form);
    ref = form;
    form->DoCreate();
    return form;
  }
  TForm* MainForm() const { return mainForm_; }

  // Handles every pending message, fires due timers and lets media players draw; returns
  // when the queue is empty.
  void ProcessMessages();
  // Asks the message loop to end; it ends when it next looks for a message.
  void Terminate();
  // The program is asked to end (SDL's quit event: SIGTERM, SIGINT, the last window closed,
  // or rt::ETerminate raised inside a frame): closes the main form as its close box would,
  // or terminates when it is not shown.
  void Quit();
  bool Terminated() const { return terminated_; }
  // Shows the main form, then processes messages and idle passes until terminated.
  // Destroys every form before it returns.
  void Run();
  // Shows the main form (Run does it first).
  void ShowMainForm();

  // The one place exceptions go: the OnException handlers of the application-events
  // components when there are any, else ShowException. rt::ETerminate is no error: it
  // quits (see Quit).
  void HandleException(std::exception_ptr e);
  // The standard error box with the exception's message and Title as caption.
  void ShowException(std::exception_ptr e);

  // Events that no form handles are passed to these watchers (and the form events too,
  // before the form handles them).
  using EventWatcher = std::function<void(const SDL_Event&)>;
  int AddEventWatcher(EventWatcher watcher);
  void RemoveEventWatcher(int id);

  // Destroys every form (Run does it on its way out).
  void DestroyForms();

  // Registration by the components themselves.
  void AddTimer(TTimer* t);
  void RemoveTimer(TTimer* t);
  void AddApplicationEvents(TApplicationEvents* e);
  void RemoveApplicationEvents(TApplicationEvents* e);
  // Something that needs the loop's attention while it runs (a playing media player):
  // polled on every message-processing pass; the loop does not sleep while one exists.
  int AddPoller(std::function<void()> poll);
  void RemovePoller(int id);
  void RemoveForm(TForm* form);

private:
  void AdoptForm(TForm* form);
  void Dispatch(const SDL_Event& ev);
  void FireTimers();
  void Poll();
  // Waits for a message, a due timer or (while a poller runs) a short while.
  void WaitForWork();
  TForm* FormOfWindow(Uint32 windowId) const;

  bool initialized_ = false;
  bool terminated_ = false;
  TForm* mainForm_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<TTimer*> timers_;
  std::vector<TApplicationEvents*> appEvents_;
  std::vector<std::pair<int, EventWatcher>> watchers_;
  std::vector<std::pair<int, std::function<void()>>> pollers_;
  int nextId_ = 1;
};

// The program's one application object.
extern TApplication* const Application;

// Command-line parameters as the program got them: ParamStr(0) the program, ParamStr(1)
// the first parameter, "" past the last.
void SetCommandLine(int argc, char** argv);
std::string ParamStr(int index);
int ParamCount();

// The message of an exception object ("Unknown exception" for one that is no std::exception).
std::string ExceptionMessage(std::exception_ptr e);

}  // namespace app
