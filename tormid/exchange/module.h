#pragma once
// Tormid's binding to the host: the records it keeps for its lifetime, bound once when the
// module is loaded, and the view's pick tolerances.

#include <memory>

#include "host/records.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/windowing.h"

namespace tormid {

struct HostBinding {
  host::Instance instance = nullptr;
  host::HostState* state = nullptr;
  host::CursorTable* cursors = nullptr;
  host::ToolContext* tool = nullptr;
  host::ViewRecord* view = nullptr;
  host::DrawColors* draw_colors = nullptr;
  host::FontTable* fonts = nullptr;
  std::unique_ptr<host::TModule> module;  // runs the module's own dialogs
};

/// The binding made when the module was loaded.
HostBinding& Bound();

/// The near radius of every hit test, in inches.
double GetPickToleranceX(const host::ViewRecord& view);
/// The hit radius of every hit test, in inches.
double GetPickToleranceY(const host::ViewRecord& view);

}  // namespace tormid
