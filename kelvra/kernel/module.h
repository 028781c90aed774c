#pragma once
// Kelvra's binding to the host: the records it keeps for its lifetime, bound once when the
// module is loaded.

#include <memory>

#include "host/records.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/windowing.h"

namespace kelvra {

struct HostBinding {
  host::Instance instance = nullptr;
  host::HostState* state = nullptr;
  host::CursorTable* cursors = nullptr;
  host::ToolContext* tool = nullptr;
  host::ViewRecord* view = nullptr;
  host::DrawColors* draw_colors = nullptr;
  std::unique_ptr<host::TModule> module;  // runs the module's own dialogs
};

/// The binding made when the module was loaded.
HostBinding& Bound();

/// The view scale: screen units per inch.
double GetViewScale(const host::ViewRecord& view);

}  // namespace kelvra
