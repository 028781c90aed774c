#include "tormid/exchange/postscript/body_lines.h"

#include <algorithm>

#include "host/guards.h"
#include "host/messages.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::postscript {

bool HasAnyPrefix(std::string_view line, std::span<const std::string_view> markers) {
  return std::any_of(markers.begin(), markers.end(),
                     [line](std::string_view marker) { return HasPrefix(line, marker); });
}

bool SkipThrough(LineSource& lines, std::string_view closer) {
  while (const std::optional<std::string_view> line = lines.Next()) {
    host::BusyScope::Step();
    if (HasPrefix(*line, closer)) return true;
  }
  return false;
}

bool PushNumber(OperandStack& stack, std::string_view line, std::size_t& at) {
  const Scanned<double> number = ScanNumber(line, at);
  if (!stack.Push(number.value)) {
    host::ShowErrorNumber(host::ErrorMessage::kTooManyOperands);
    return false;
  }
  at = number.end;
  return true;
}

}  // namespace tormid::postscript
