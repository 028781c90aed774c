#pragma once
// A module's binding to the host: the host's records, fetched once when the module is loaded
// and kept for its lifetime, and the module's own object, which runs its dialogs.

#include <memory>

#include "host/guards.h"
#include "host/records.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/windowing.h"

namespace host {

inline constexpr const char* kModuleObjectName = "Sarvello PRO";

struct ModuleBinding {
  Instance instance = nullptr;
  HostState* state = nullptr;
  CursorTable* cursors = nullptr;
  ToolContext* tool = nullptr;
  ViewRecord* view = nullptr;
  DrawColors* draw_colors = nullptr;
  FontTable* fonts = nullptr;  // only for a module that asks for it
  std::unique_ptr<TModule> module;
};

enum class FontTableBinding { kNone, kFetch };

/// Points the binding at the host's records; the font table only for a module that asks for it.
inline void BindHostRecords(ModuleBinding& binding, FontTableBinding fonts) {
  binding.state = &GetHostState();
  binding.cursors = &GetCursorTable();
  binding.tool = &GetToolContext();
  binding.view = &GetViewRecord();
  binding.draw_colors = &GetDrawColors();
  if (fonts == FontTableBinding::kFetch) binding.fonts = &GetFontTable();
}

/// The start of a module: fetches the host's records, then makes the module object. A module
/// object whose construction failed is released, and the load fails (0); else 1.
inline int BindModule(ModuleBinding& binding, Instance instance, const char* command_line,
                      FontTableBinding fonts) {
  return RunRoutine([&] {
    binding.instance = instance;
    BindHostRecords(binding, fonts);
    binding.module.reset();
    auto module =
        std::make_unique<TModule>(kModuleObjectName, instance, command_line ? command_line : "");
    if (module->status() != 0) return kNotDoneResult;
    binding.module = std::move(module);
    return kDoneResult;
  });
}

}  // namespace host
