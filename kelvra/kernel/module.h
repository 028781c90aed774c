#pragma once
// Kelvra's binding to the host, made once when the module is loaded.

#include "host/module_binding.h"
#include "kelvra/kernel/progress.h"

namespace kelvra {

/// The binding made when the module was loaded.
host::ModuleBinding& Bound();

/// The view scale: screen units per inch.
double GetViewScale(const host::ViewRecord& view);

/// The engines' trace sink (kelvra/kernel/trace.h) that the module's start installs: each line
/// goes to the host's trace channel.
void TraceToHost(const char* line);
/// What the commands hand the engines: each step is a step of the host's busy state, a new start
/// starts it again, and the user's abort asks the work to stop.
Progress HostProgress();

}  // namespace kelvra
