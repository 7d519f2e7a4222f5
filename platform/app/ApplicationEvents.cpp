/*
 * Registers each events component with the application while it exists, and unregisters it on
 * destruction.
 */
#include "ApplicationEvents.h"

#include "Application.h"

namespace app {

TApplicationEvents::TApplicationEvents() { Application->AddApplicationEvents(this); }
TApplicationEvents::~TApplicationEvents() { Application->RemoveApplicationEvents(this); }

}  // namespace app
