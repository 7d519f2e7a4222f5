#pragma once
// The application-events component: while it exists, exceptions that reach the application
// go to its OnException handler instead of the standard error box.
#include <exception>
#include <functional>

namespace app {

class TApplicationEvents {
public:
  TApplicationEvents();
  ~TApplicationEvents();
  TApplicationEvents(const TApplicationEvents&) = delete;
  TApplicationEvents& operator=(const TApplicationEvents&) = delete;

  std::function<void(std::exception_ptr e)> OnException;
};

}  // namespace app
