#include "kelvra/kernel/module.h"

#include "host/export.h"
#include "host/guards.h"

namespace kelvra {

namespace {
constexpr const char* kModuleName = "Sarvello PRO";
}

HostBinding& Bound() {
  static HostBinding binding;
  return binding;
}

double GetViewScale(const host::ViewRecord& view) { return view.scale; }

}  // namespace kelvra

/// Binds the module to the host's records and creates its module object; 0 fails the load.
SARVELLO_EXPORT int LibMain(host::Instance instance, int /*data_segment*/, int /*heap_size*/,
                            const char* command_line) {
  return host::GuardExport(0, 0, [&] {
    kelvra::HostBinding& binding = kelvra::Bound();
    binding.instance = instance;
    binding.state = &host::GetHostState();
    binding.cursors = &host::GetCursorTable();
    binding.tool = &host::GetToolContext();
    binding.view = &host::GetViewRecord();
    binding.draw_colors = &host::GetDrawColors();
    auto module = std::make_unique<host::TModule>(kelvra::kModuleName, instance,
                                                  command_line ? command_line : "");
    if (module->status() != 0) return 0;  // the failed object is released on the way out
    binding.module = std::move(module);
    return 1;
  });
}

/// The library's exit hook.
SARVELLO_EXPORT int WEP(int /*exit_type*/) { return 1; }
