#include "tormid/exchange/module.h"

#include "host/export.h"
#include "host/messages.h"
#include "tormid/exchange/command_frame.h"

namespace tormid {

host::ModuleBinding& Bound() {
  static host::ModuleBinding binding;
  return binding;
}

double GetPickToleranceX(const host::ViewRecord& view) { return view.near_tolerance; }
double GetPickToleranceY(const host::ViewRecord& view) { return view.hit_tolerance; }

void TraceCommandFault(bool out_of_memory) {
  host::TraceText("%s", out_of_memory ? "out of memory" : "unexpected exception");
}

}  // namespace tormid

/// Binds the module to the host's records and creates its module object; 0 fails the load.
SARVELLO_EXPORT int LibMain(host::Instance instance, int /*data_segment*/, int /*heap_size*/,
                            const char* command_line) {
  return host::BindModule(tormid::Bound(), instance, command_line, host::FontTableBinding::kFetch);
}

/// The library's exit hook.
SARVELLO_EXPORT int WEP(int /*exit_type*/) { return 1; }
