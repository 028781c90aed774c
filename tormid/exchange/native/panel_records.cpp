// The records of panel layouts. The host's panel and strip records are not in this build yet,
// so a drawing that holds a panel layout cannot be read whole: its read fails, and says why.

#include "host/messages.h"
#include "tormid/exchange/native/record_handlers.h"

namespace tormid::native {

ParseResult OnPanel(const Record&, DrawingParseContext&) {
  host::TraceText("panel layouts cannot be built in this build");
  return ParseResult::kBuildFailed;
}

ParseResult OnStrip(const Record&, DrawingParseContext&) {
  host::TraceText("panel layouts cannot be built in this build");
  return ParseResult::kBuildFailed;
}

}  // namespace tormid::native
