/*
 * Formats a printf-style line and passes it to the installed sink, returning before any formatting
 * when there is none.
 */
#include "kelvra/kernel/trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kelvra {

namespace {

TraceSink& Sink() {
  static TraceSink sink = nullptr;
  return sink;
}

}  // namespace

void SetTraceSink(TraceSink sink) { Sink() = sink; }

void Trace(const char* format, ...) {
  const TraceSink sink = Sink();
  if (sink == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  // The measuring pass uses up its argument list, so it gets a copy and the original stays for the
  // writing pass.
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(line.data(), line.size() + 1, format, arguments);
  va_end(arguments);
  sink(line.c_str());
}

}  // namespace kelvra
