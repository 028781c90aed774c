#pragma once
// The arguments of one script line: numbers in the C locale, integers and quoted texts, read
// in order after blanks, tabs and commas. Each read gives none when the line holds no such
// argument there, so that a short line is seen and refused, never read from stale values.

#include <optional>
#include <string>
#include <string_view>

#include "host/geometry_types.h"
#include "host/quenna.h"

namespace tormid::script {

class Arguments {
 public:
  Arguments(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  std::optional<double> Number() {
    host::SkipBlanks(text_, at_);
    return host::ParseNumber(text_, at_);
  }
  /// A whole number; the fraction of a number written with one is dropped.
  std::optional<int> Integer();
  std::optional<host::Point2D> Point() {
    const std::optional<double> x = Number();
    if (!x) return std::nullopt;
    const std::optional<double> y = Number();
    if (!y) return std::nullopt;
    return host::Point2D{*x, *y};
  }
  /// A text between double quotes, its escapes kept as written.
  std::optional<std::string> Quoted() { return host::ExtractQuotedString(text_, at_); }

 private:
  std::string_view text_;
  std::size_t at_;
};

/// The text with \r, \n, \t, \\ and \" turned into their characters; other backslashes stay.
std::string DecodeEscapes(std::string_view text);

}  // namespace tormid::script
