#pragma once
// Numbers in the text formats, read as the C locale writes them whatever the user's locale.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tormid {

/// The number at the start of a text after optional blanks, as the runtime's text-to-double
/// conversion reads it; 0 when there is none. Infinite for a value beyond the range of a
/// double, which callers then refuse.
double ParseLeadingReal(std::string_view text);

/// Reads numbers one after another from a text, each after optional white space, as a scan
/// with "%d" and "%lf" fields does; a field that fails leaves the rest unread.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : rest_(text) {}
  /// A decimal integer that fits 32 bits.
  std::optional<std::int32_t> Int();
  /// A real number; infinite or not a number when the text says so.
  std::optional<double> Real();

 private:
  void SkipSpace();
  std::string_view rest_;
};

}  // namespace tormid
