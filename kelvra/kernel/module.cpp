/*
 * Ties the module to its host: LibMain installs the trace sink, fills the one shared binding and
 * then names the resources through it, while HostProgress wraps the host's busy state and abort
 * check as callbacks.
 */
#include "kelvra/kernel/module.h"

#include "host/export.h"
#include "host/messages.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/trace.h"
#include "kelvra/resources/distortion_dialogs.h"

namespace kelvra {

// The local static is built on the first call, so the binding exists whichever caller comes first.
host::ModuleBinding& Bound() {
  static host::ModuleBinding binding;
  return binding;
}

double GetViewScale(const host::ViewRecord& view) { return view.scale; }

// Passing the line as an argument to "%s" keeps any percent sign in it from being read as a format
// directive.
void TraceToHost(const char* line) { host::TraceText("%s", line); }

Progress HostProgress() {
  return {[](void* /*data*/, ProgressKind kind) {
            host::SetBusyState(kind == ProgressKind::kRestart ? host::BusyState::kStart
                                                              : host::BusyState::kStep);
          },
          [](void* /*data*/) { return host::IsUserAbort(); }, nullptr};
}

}  // namespace kelvra

/// Binds the module to the host's records and creates its module object; 0 fails the load.
SARVELLO_EXPORT int LibMain(host::Instance instance, int /*data_segment*/, int /*heap_size*/,
                            const char* command_line) {
  kelvra::SetTraceSink(&kelvra::TraceToHost);
  const int bound =
      host::BindModule(kelvra::Bound(), instance, command_line, host::FontTableBinding::kNone);
  // The routine below dereferences the binding's module object, so a failed binding has to return
  // first.
  if (bound != host::kDoneResult) return bound;
  return host::RunRoutine([] {
    kelvra::Bound().module->NameResources(kelvra::resources::DistortionResourceNames());
    return host::kDoneResult;
  });
}

/// The library's exit hook.
SARVELLO_EXPORT int WEP(int /*exit_type*/) { return 1; }
