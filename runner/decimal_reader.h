#pragma once
// Reading a decimal number as quickly as the long texts of jobs need: a path of a hundred
// thousand points is checked before the job runs and read when it does.

#include <cstddef>
#include <optional>
#include <string_view>

namespace runner {

/// The double that std::from_chars reads from the whole of `text` in the general format, or
/// none where it stops early, fails or gives a value that is not finite. Texts of at most 19
/// significant digits with exponents within 10^±60, as coordinates are, are read exactly without
/// the general search; every other text, and the rare one whose rounding is too close to call,
/// goes to std::from_chars itself.
std::optional<double> ReadDecimal(std::string_view text);

/// A number read from the front of a text, and how many characters it took.
struct LeadingDecimal {
  double value = 0.0;
  std::size_t length = 0;
};

/// The plain decimal at the front of `text` ([-]digits[.digits][e[+-]digits], taken as far as
/// it goes), read as ReadDecimal reads it alone; none where the front is not of that form or
/// its reading is left to the general search.
std::optional<LeadingDecimal> ReadLeadingDecimal(std::string_view text);

/// The length of the plain decimal at the front of `text`, taken as ReadLeadingDecimal takes it,
/// when reading it is sure to give a finite number, found without making the number: at most
/// 19 significant digits and an exponent within 10^±50. None for any other front, which may
/// still read.
std::optional<std::size_t> SureDecimalLength(std::string_view text);

}  // namespace runner
