#pragma once
// The engines' one trace channel: lines for the developer, never shown to the user. Without a
// sink the lines are dropped, so an engine runs the same with a document or without one. The
// module's start points the sink at the host's trace.

namespace kelvra {

/// Receives each trace line, formatted.
using TraceSink = void (*)(const char* line);

/// Where every engine's trace lines go from now on; nullptr drops them.
void SetTraceSink(TraceSink sink);

/// A trace line, printf style.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kelvra
