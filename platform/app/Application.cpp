/*
 * Holds the program's one application object and its command-line copy. Each pass of Run
 * dispatches one pending SDL event. Only when the queue is empty does it fire timers, run pollers
 * and form paints, call OnIdle and then sleep in WaitForWork. Every handler call is wrapped, so an
 * escaping exception reaches HandleException, which turns rt::ETerminate into Quit and sends the
 * rest to the OnException handlers or the error box. forms_ owns the forms, and mainForm_ is the
 * first one adopted, cleared whenever that form leaves.
 */
#include "Application.h"

#include <algorithm>
#include <stdexcept>

#include "ApplicationEvents.h"
#include "Clock.h"
#include "DisplayConnection.h"
#include "Form.h"
#include "MessageBox.h"
#include "Termination.h"
#include "Timer.h"

namespace app {
namespace {
TApplication g_application;
std::vector<std::string> g_args;

// Kinds without a window ID give 0, which FormOfWindow routes to the main form.
Uint32 EventWindowId(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_WINDOWEVENT: return ev.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return ev.key.windowID;
    case SDL_TEXTINPUT: return ev.text.windowID;
    case SDL_TEXTEDITING: return ev.edit.windowID;
    case SDL_MOUSEMOTION: return ev.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return ev.button.windowID;
    case SDL_MOUSEWHEEL: return ev.wheel.windowID;
    default: return 0;
  }
}

// Only these kinds reach a form. Text editing and the mouse wheel have window IDs but reach only
// the watchers.
bool IsWindowEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_WINDOWEVENT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return true;
    default: return false;
  }
}
}  // namespace

TApplication* const Application = &g_application;

TApplication::~TApplication() { DestroyForms(); }

void TApplication::Initialize() {
  // SDL starts once, and later calls only reset the state below.
  if (!initialized_) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
      throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
    WatchDisplayConnection();
    initialized_ = true;
  }
  // Forms left from an earlier run are destroyed before the new one starts.
  DestroyForms();
  terminated_ = false;
  OnIdle = nullptr;
  Title.clear();
  SDL_StartTextInput();
}

void TApplication::AdoptForm(TForm* form) {
  forms_.emplace_back(form);
  // Only the first adopted form becomes the main form and takes the window title.
  if (mainForm_) return;
  mainForm_ = form;
  form->UpdateWindowTitle();
}

void TApplication::RemoveForm(TForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
  for (auto& f : forms_)
    if (f.get() == form) (void)f.release();
  forms_.erase(std::remove(forms_.begin(), forms_.end(), nullptr), forms_.end());
}

void TApplication::DestroyForms() {
  // Newest first, as owned components go before their owner.
  while (!forms_.empty()) {
    // The form is taken out of the list before it is destroyed, so a RemoveForm call during its
    // destruction finds no entry for it.
    std::unique_ptr<TForm> f = std::move(forms_.back());
    forms_.pop_back();
    if (mainForm_ == f.get()) mainForm_ = nullptr;
    f.reset();
  }
  mainForm_ = nullptr;
}

TForm* TApplication::FormOfWindow(Uint32 windowId) const {
  if (windowId == 0) return mainForm_;  // events pushed without a window go to the main form
  for (auto& f : forms_)
    if (f->WindowID() == windowId) return f.get();
  return nullptr;
}

void TApplication::Dispatch(const SDL_Event& ev) {
  // Watchers see every event, SDL_QUIT included, before any form does.
  for (std::size_t i = 0; i < watchers_.size(); ++i) watchers_[i].second(ev);
  if (ev.type == SDL_QUIT) {
    Quit();
    return;
  }
  if (!IsWindowEvent(ev)) return;
  if (TForm* form = FormOfWindow(EventWindowId(ev))) form->HandleEvent(ev);
}

void TApplication::FireTimers() {
  std::uint64_t now = NowMs();
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    try {
      timers_[i]->FireIfDue(now);
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
}

void TApplication::Poll() {
  for (std::size_t i = 0; i < pollers_.size(); ++i) {
    try {
      // The copy keeps the function alive even if the call erases its own entry.
      auto poll = pollers_[i].second;  // the poller may remove itself
      poll();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    try {
      forms_[i]->PaintIfNeeded();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
}

void TApplication::ProcessMessages() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    try {
      Dispatch(ev);
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  FireTimers();
  Poll();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::Quit() {
  if (mainForm_ && mainForm_->Visible())
    mainForm_->Close();
  else
    Terminate();
}

void TApplication::ShowMainForm() {
  if (mainForm_ && !mainForm_->Visible()) mainForm_->Show();
}

void TApplication::WaitForWork() {
  std::int64_t timeout = -1;
  // A running poller caps the sleep at 5 ms. With a timer due in 12 ms the wait is still 5.
  if (!pollers_.empty()) timeout = 5;
  std::uint64_t now = NowMs();
  for (TTimer* t : timers_) {
    if (!t->Enabled() || t->Interval() == 0) continue;
    // An overdue timer gives 0, and a zero timeout skips waiting entirely.
    std::int64_t left = t->DueAt() > now ? std::int64_t(t->DueAt() - now) : 0;
    if (timeout < 0 || left < timeout) timeout = left;
  }
  if (timeout < 0)
    SDL_WaitEvent(nullptr);
  else if (timeout > 0)
    SDL_WaitEventTimeout(nullptr, int(timeout));
}

void TApplication::Run() {
  try {
    ShowMainForm();
  } catch (...) {
    HandleException(std::current_exception());
  }
  while (!terminated_) {
    SDL_Event ev;
    // One event per pass: timers, pollers and idle run only after the queue is drained.
    if (SDL_PollEvent(&ev)) {
      try {
        Dispatch(ev);
      } catch (...) {
        HandleException(std::current_exception());
      }
      continue;
    }
    FireTimers();
    Poll();
    // A termination raised by a timer or poller skips the idle call and the wait.
    if (terminated_) break;
    bool done = true;
    try {
      if (OnIdle) OnIdle(done);
    } catch (...) {
      HandleException(std::current_exception());
    }
    // OnIdle setting `done` false makes the loop poll again without sleeping.
    if (done && !terminated_) WaitForWork();
  }
  DestroyForms();
}

std::string ExceptionMessage(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void TApplication::ShowException(std::exception_ptr e) { ShowErrorBox(Title, ExceptionMessage(e)); }

void TApplication::HandleException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const rt::ETerminate&) {
    // Not an error: the program was asked to end while a loop rendered frames on its own.
    try {
      Quit();
    } catch (...) {
      Terminate();
    }
    return;
  } catch (...) {
  }
  bool handled = false;
  for (std::size_t i = 0; i < appEvents_.size(); ++i) {
    if (!appEvents_[i]->OnException) continue;
    // A component with a handler counts as handling even when its handler throws. What it throws
    // is shown in the error box.
    handled = true;
    try {
      appEvents_[i]->OnException(e);
    } catch (...) {
      ShowException(std::current_exception());
    }
  }
  if (!handled) ShowException(e);
}

int TApplication::AddEventWatcher(EventWatcher watcher) {
  watchers_.emplace_back(nextId_, std::move(watcher));
  // Watchers and pollers draw their ids from the same counter, so no id is used by both.
  return nextId_++;
}
void TApplication::RemoveEventWatcher(int id) {
  std::erase_if(watchers_, [id](auto& w) { return w.first == id; });
}
void TApplication::AddTimer(TTimer* t) { timers_.push_back(t); }
void TApplication::RemoveTimer(TTimer* t) { std::erase(timers_, t); }
void TApplication::AddApplicationEvents(TApplicationEvents* e) { appEvents_.push_back(e); }
void TApplication::RemoveApplicationEvents(TApplicationEvents* e) { std::erase(appEvents_, e); }
int TApplication::AddPoller(std::function<void()> poll) {
  pollers_.emplace_back(nextId_, std::move(poll));
  return nextId_++;
}
void TApplication::RemovePoller(int id) {
  std::erase_if(pollers_, [id](auto& p) { return p.first == id; });
}

void SetCommandLine(int argc, char** argv) { g_args.assign(argv, argv + argc); }
std::string ParamStr(int index) {
  if (index < 0 || std::size_t(index) >= g_args.size()) return "";
  return g_args[std::size_t(index)];
}
// The program name is not counted, and the count is 0 before SetCommandLine.
int ParamCount() { return g_args.empty() ? 0 : int(g_args.size()) - 1; }

}  // namespace app
