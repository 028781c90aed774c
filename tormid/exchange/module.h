#pragma once
// Tormid's binding to the host, made once when the module is loaded, and the view's pick
// tolerances.

#include "host/module_binding.h"

namespace tormid {

/// The binding made when the module was loaded.
host::ModuleBinding& Bound();

/// The near radius of every hit test, in inches.
double GetPickToleranceX(const host::ViewRecord& view);
/// The hit radius of every hit test, in inches.
double GetPickToleranceY(const host::ViewRecord& view);

}  // namespace tormid
