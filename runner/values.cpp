/*
 * Reads a job's text into a value by the kind in its ValueSpec, and describes from the same spec
 * what would be accepted. ParseValue hands the text to one reader for each kind; numbers are
 * checked against the range in the job's units before any conversion. A failed read returns no
 * value and a fault that quotes the text. Nothing is kept between calls.
 */
#include "runner/values.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "runner/decimal_reader.h"
#include "runner/nearest_name.h"
#include "runner/phrase.h"

namespace runner {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr char kSizeSeparator = 'x';
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

// Two words give "a or b", three give "a, b or c"; an empty list gives an empty text.
std::string JoinWords(const std::vector<std::string_view>& words) {
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) joined += i + 1 == words.size() ? " or " : ", ";
    joined += words[i];
  }
  return joined;
}

// A bound that is no tighter than Range's default counts as unset and is left out, so min 0 with
// above_min and the default max reads "above 0". Empty when neither bound is worth telling.
std::string DescribeRange(const Range& range) {
  const bool has_min = range.min > Range{}.min;
  const bool has_max = range.max < Range{}.max;
  if (range.above_min && has_max) {
    return "above " + FormatNumber(range.min) + ", at most " + FormatNumber(range.max);
  }
  if (range.above_min) return "above " + FormatNumber(range.min);
  if (has_min && has_max) return FormatNumber(range.min) + " to " + FormatNumber(range.max);
  if (has_min) return "at least " + FormatNumber(range.min);
  if (has_max) return "at most " + FormatNumber(range.max);
  return {};
}

// Only the lower bound can be exclusive. The default bounds are enforced too, although
// DescribeRange does not print them.
bool InRange(const Range& range, double value) {
  const bool above = range.above_min ? value > range.min : value >= range.min;
  return above && value <= range.max;
}

ParsedValue Fault(const ValueSpec& spec, std::string_view text, std::string_view problem) {
  return {std::nullopt,
          QuotedWord(text) + " " + std::string(problem) + "; give " + DescribeValue(spec)};
}

ParsedValue ParseRangedNumber(const ValueSpec& spec, std::string_view text) {
  std::optional<double> number = ParseNumber(text);
  if (!number) return Fault(spec, text, "is not a finite number");
  if (!InRange(spec.range, *number)) return Fault(spec, text, "is out of range");
  // The range was checked in degrees, so the conversion must stay after it: 90 passes a range of 0
  // to 360 and is returned as about 1.5708.
  if (spec.kind == ValueKind::kAngle) return {*number * kRadiansPerDegree, {}};
  return {*number, {}};
}

ParsedValue ParseInteger(const ValueSpec& spec, std::string_view text) {
  long long integer = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, integer);
  // from_chars stops at the first character it can't use, so "12.5" parses as 12 with `stop` at
  // the point; comparing with `end` refuses it. A number too large for long long comes back
  // through `error`.
  if (text.empty() || error != std::errc() || stop != end) {
    return Fault(spec, text, "is not a whole number");
  }
  const double number = static_cast<double>(integer);
  if (!InRange(spec.range, number)) return Fault(spec, text, "is out of range");
  return {number, {}};
}

ParsedValue ParseFlag(const ValueSpec& spec, std::string_view text) {
  if (text == kOn) return {1.0, {}};
  if (text == kOff) return {0.0, {}};
  return Fault(spec, text, "is not a flag");
}

ParsedValue ParseChoice(const ValueSpec& spec, std::string_view text) {
  std::vector<std::string_view> words;
  for (const Choice& choice : spec.choices) {
    // Tested before the plain match, which would otherwise accept the word and return its stored
    // value.
    if (choice.word == text && !choice.unavailable.empty()) {
      return {std::nullopt,
              QuotedWord(text) + " is not available yet: " + std::string(choice.unavailable)};
    }
    if (choice.word == text) return {static_cast<double>(choice.value), {}};
    // Reached only by words that did not match, so after the loop the list holds every choice,
    // unavailable ones included, for the nearest-name search.
    words.push_back(choice.word);
  }
  std::string fault = QuotedWord(text) + " is not a choice";
  if (std::optional<std::string_view> near = NearestName(text, words)) {
    fault += "; did you mean " + Quoted(*near) + "?";
  }
  return {std::nullopt, fault + " (" + DescribeValue(spec) + ")"};
}

// Splits at the first separator: "2x3.5" gives width 2 and length 3.5. Each side must lie in the
// range by itself.
ParsedValue ParseSize(const ValueSpec& spec, std::string_view text) {
  const std::size_t cross = text.find(kSizeSeparator);
  if (cross == std::string_view::npos) return Fault(spec, text, "is not a size");
  // Reading both sides as lengths keeps them in inches and makes each value a double, which
  // std::get below relies on.
  const ValueSpec length{ValueKind::kLength, spec.range, {}};
  ParsedValue width = ParseRangedNumber(length, text.substr(0, cross));
  ParsedValue along = ParseRangedNumber(length, text.substr(cross + 1));
  // The faults of the two sides are dropped in favor of one that quotes the whole text.
  if (!width.value || !along.value) return Fault(spec, text, "is not a size in range");
  return {Size{std::get<double>(*width.value), std::get<double>(*along.value)}, {}};
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  // Drops one leading plus, so "+5" is read as "5"; the empty test must come first because front()
  // needs a character.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return ReadDecimal(text);
}

ParsedValue ParseValue(const ValueSpec& spec, std::string_view text) {
  switch (spec.kind) {
    case ValueKind::kLength:
    case ValueKind::kAngle:
    case ValueKind::kNumber:
      return ParseRangedNumber(spec, text);
    case ValueKind::kInteger:
      return ParseInteger(spec, text);
    case ValueKind::kFlag:
      return ParseFlag(spec, text);
    case ValueKind::kChoice:
      return ParseChoice(spec, text);
    case ValueKind::kWord:
      // Any text is accepted as a word, even an empty one, and the range and choices are not
      // looked at.
      return {std::string(text), {}};
    case ValueKind::kSize:
      return ParseSize(spec, text);
  }
  return {std::nullopt, "unknown kind of value"};
}

ParsedValue TakeValue(const ValueSpec& spec, std::string&& text) {
  // Only a word can take over the buffer; the other kinds just read it during the call, and their
  // results hold no view into it.
  if (spec.kind == ValueKind::kWord) return {std::move(text), {}};
  return ParseValue(spec, std::string_view(text));
}

std::string DescribeValue(const ValueSpec& spec) {
  const std::string range = DescribeRange(spec.range);
  const std::string ranged = range.empty() ? std::string() : ", " + range;
  switch (spec.kind) {
    case ValueKind::kLength:
      return "inches" + ranged;
    case ValueKind::kAngle:
      return "degrees" + ranged;
    case ValueKind::kNumber:
      return "a number" + ranged;
    case ValueKind::kInteger:
      return "a whole number" + ranged;
    case ValueKind::kFlag:
      return "on or off";
    case ValueKind::kChoice: {
      std::vector<std::string_view> words;
      for (const Choice& choice : spec.choices) words.push_back(choice.word);
      return JoinWords(words);
    }
    case ValueKind::kWord:
      return "a word (quote it when it holds blanks)";
    case ValueKind::kSize:
      return "WIDTHxLENGTH in inches" + ranged;
  }
  return {};
}

std::string FormatNumber(double value) {
  // The shortest form of a double takes at most 24 characters, so it fits and `error` needs no
  // check. to_chars writes no terminating zero, hence the string is built up to `end`.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

}  // namespace runner
