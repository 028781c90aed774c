// Script arguments.

#include "tormid/exchange/native/script/script_arguments.h"

#include <cmath>
#include <limits>

namespace tormid::script {

std::optional<int> Arguments::Integer() {
  const std::optional<double> value = Number();
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double whole = std::trunc(*value);
  // The range is tested after the fraction is dropped, so 2147483647.9 still gives 2147483647
  // while 2147483648 gives none. Without the test the cast of a double outside int's range would
  // be undefined.
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(whole);
}

std::string DecodeEscapes(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      decoded.push_back(text[i]);
      continue;
    }
    switch (text[i + 1]) {
      case 'r':
        decoded.push_back('\r');
        break;
      case 'n':
        decoded.push_back('\n');
        break;
      case 't':
        decoded.push_back('\t');
        break;
      case '\\':
      case '"':
        decoded.push_back(text[i + 1]);
        break;
      default:
        // Only the backslash is added, and continue passes over the extra step below, so the next
        // turn handles the following character: \q stays two characters.
        decoded.push_back(text[i]);
        continue;
    }
    ++i;
  }
  return decoded;
}

}  // namespace tormid::script
