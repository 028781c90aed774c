#pragma once
// The kinds of value that a job writes after a name= or in a step's place, how each is read and
// how `sarvello commands` describes it. Lengths are inches and angles degrees in the job; angles
// reach the modules in radians.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace runner {

enum class ValueKind {
  kLength,  // inches
  kAngle,   // degrees in the job, radians in the record
  kNumber,  // a plain number: a percentage, a ratio
  kInteger,
  kFlag,    // on or off
  kChoice,  // one of named words
  kWord,    // any text, such as a font's name
  kSize,    // WIDTHxLENGTH, two lengths
};

/// A choice's word and the value that the record stores for it.
struct Choice {
  std::string_view word;
  int value = 0;
  /// When set, the word is known but this build cannot do it yet: the job check says why.
  std::string_view unavailable = {};
};

/// Inclusive bounds, or above `min` when `above_min` is set. Bounds are in the job's units.
struct Range {
  double min = -1e9;
  double max = 1e9;
  bool above_min = false;
};

struct Size {
  double width = 0.0;
  double length = 0.0;
};

/// A value as the module wants it: a number (angles already in radians, flags 0 or 1, a choice
/// its stored value), a word, or a size.
using Value = std::variant<double, std::string, Size>;

struct ValueSpec {
  ValueKind kind = ValueKind::kNumber;
  Range range;
  std::vector<Choice> choices;
};

/// A value read from the job, or what is wrong and what would be right.
struct ParsedValue {
  std::optional<Value> value;
  std::string fault;
};

ParsedValue ParseValue(const ValueSpec& spec, std::string_view text);
/// ParseValue of a text that is no longer wanted: a word keeps the text itself rather than a
/// copy (a path's data may be megabytes).
ParsedValue TakeValue(const ValueSpec& spec, std::string&& text);

/// A finite number in the C locale and nothing else; none for "nan", "inf" or trailing text.
std::optional<double> ParseNumber(std::string_view text);

/// "inches, above 0", "on or off", "weld, cutout, common or xor": for help and for faults.
std::string DescribeValue(const ValueSpec& spec);

/// The shortest text that reads back as the same double.
std::string FormatNumber(double value);

}  // namespace runner
