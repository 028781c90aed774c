#include "kelvra/kernel/module.h"

#include "host/export.h"

namespace kelvra {

host::ModuleBinding& Bound() {
  static host::ModuleBinding binding;
  return binding;
}

double GetViewScale(const host::ViewRecord& view) { return view.scale; }

}  // namespace kelvra

/// Binds the module to the host's records and creates its module object; 0 fails the load.
SARVELLO_EXPORT int LibMain(host::Instance instance, int /*data_segment*/, int /*heap_size*/,
                            const char* command_line) {
  return host::BindModule(kelvra::Bound(), instance, command_line, host::FontTableBinding::kNone);
}

/// The library's exit hook.
SARVELLO_EXPORT int WEP(int /*exit_type*/) { return 1; }
