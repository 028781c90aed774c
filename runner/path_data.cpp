#include "runner/path_data.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "runner/decimal_reader.h"
#include "runner/values.h"

namespace runner {

namespace {

// What each character is to the scanner, looked up once: the data is long. The blanks are
// those of the C locale.
enum CharacterClass : std::uint8_t { kOther, kSeparator, kNumber };

constexpr std::array<CharacterClass, 256> kCharacterClasses = [] {
  std::array<CharacterClass, 256> classes{};
  for (const char c : std::string_view(", \t\n\v\f\r")) {
    classes[static_cast<unsigned char>(c)] = kSeparator;
  }
  for (const char c : std::string_view("0123456789.-+eE")) {
    classes[static_cast<unsigned char>(c)] = kNumber;
  }
  return classes;
}();

bool IsSeparator(char c) { return kCharacterClasses[static_cast<unsigned char>(c)] == kSeparator; }
bool IsNumberCharacter(char c) {
  return kCharacterClasses[static_cast<unsigned char>(c)] == kNumber;
}

/// Whether the reading makes the loops or only finds whether the data reads.
enum class Reading : bool { kCheckOnly, kLoops };

/// A scanner over the data that knows where it is, for faults that say where.
class PathScanner {
 public:
  explicit PathScanner(std::string_view data) : data_(data) {}

  void SkipSeparators() {
    // Kept in locals: a store to the position could otherwise be taken to change the data.
    const char* const data = data_.data();
    const std::size_t size = data_.size();
    std::size_t at = at_;
    while (at < size && IsSeparator(data[at])) ++at;
    at_ = at;
  }
  bool AtEnd() {
    SkipSeparators();
    return at_ == data_.size();
  }
  bool AtNumber() {
    SkipSeparators();
    return at_ < data_.size() && IsNumberCharacter(data_[at_]);
  }
  char TakeLetter() { return data_[at_++]; }
  std::optional<double> TakeNumber() {
    SkipSeparators();
    // Most numbers are plain decimals, read in one pass; the number ends where its characters
    // do, so one followed by more of them is read as a whole below, as the rest are.
    if (const std::optional<LeadingDecimal> leading = ReadLeadingDecimal(data_.substr(at_))) {
      const std::size_t end = at_ + leading->length;
      if (end == data_.size() || !IsNumberCharacter(data_[end])) {
        at_ = end;
        return leading->value;
      }
    }
    const std::size_t start = at_;
    while (at_ < data_.size() && IsNumberCharacter(data_[at_])) ++at_;
    return ParseNumber(data_.substr(start, at_ - start));
  }
  /// Passes over the number that TakeNumber would read, without making it where it is sure to
  /// read; gives whether it reads.
  bool PassNumber() {
    SkipSeparators();
    if (const std::optional<std::size_t> length = SureDecimalLength(data_.substr(at_))) {
      const std::size_t end = at_ + *length;
      if (end == data_.size() || !IsNumberCharacter(data_[end])) {
        at_ = end;
        return true;
      }
    }
    return TakeNumber().has_value();
  }
  /// A point, or only whether one reads where the values are not wanted (the point is then
  /// the origin).
  template <Reading kReading>
  std::optional<host::Point2D> TakePoint() {
    if constexpr (kReading == Reading::kCheckOnly) {
      if (!PassNumber() || !PassNumber()) return std::nullopt;
      return host::Point2D{};
    } else {
      std::optional<double> x = TakeNumber();
      if (!x) return std::nullopt;
      std::optional<double> y = TakeNumber();
      if (!y) return std::nullopt;
      return host::Point2D{*x, *y};
    }
  }
  std::string Where() const { return "at character " + std::to_string(at_ + 1) + " of the path"; }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

std::string Fault(const PathScanner& scanner, std::string_view what) {
  return scanner.Where() + ": " + std::string(what);
}

/// The one reading of path data, for both its uses: checking alone keeps no loop and hands
/// none over, and so never calls `take`, but it meets every fault where the full reading does.
template <Reading kReading>
std::string ReadLoops(std::string_view data, const std::function<bool(PathLoop&)>& take) {
  constexpr bool kKeep = kReading == Reading::kLoops;
  constexpr std::string_view kExpectedPoint = "expected two finite numbers, x and y";
  PathScanner scanner(data);
  // The loop being read; it goes to `take` when the next M starts or the data ends, and its
  // room is used again for the next one.
  PathLoop loop;
  const auto keep = [&](const PathSegment& segment) {
    if constexpr (kKeep) loop.segments.push_back(segment);
  };
  bool reading = false;
  bool any = false;
  while (!scanner.AtEnd()) {
    if (scanner.AtNumber()) return Fault(scanner, "expected M, L, C or Z before the numbers");
    const char letter = scanner.TakeLetter();
    switch (letter) {
      case 'M': {
        if constexpr (kKeep) {
          if (reading && !take(loop)) return {};
        }
        std::optional<host::Point2D> start = scanner.TakePoint<kReading>();
        if (!start) return Fault(scanner, kExpectedPoint);
        loop.start = *start;
        loop.segments.clear();
        loop.closed = false;
        reading = any = true;
        // Further pairs after M are lines, as in other path data.
        while (scanner.AtNumber()) {
          std::optional<host::Point2D> end = scanner.TakePoint<kReading>();
          if (!end) return Fault(scanner, kExpectedPoint);
          keep({true, {}, {}, *end});
        }
        break;
      }
      case 'L':
      case 'C': {
        if (!reading || loop.closed) return Fault(scanner, "a loop must start with M");
        do {
          PathSegment segment;
          segment.is_line = letter == 'L';
          if (!segment.is_line) {
            std::optional<host::Point2D> first = scanner.TakePoint<kReading>();
            std::optional<host::Point2D> second =
                first ? scanner.TakePoint<kReading>() : std::nullopt;
            if (!second) return Fault(scanner, "C needs three points: two controls and the end");
            segment.control1 = *first;
            segment.control2 = *second;
          }
          std::optional<host::Point2D> end = scanner.TakePoint<kReading>();
          if (!end) return Fault(scanner, kExpectedPoint);
          segment.end = *end;
          keep(segment);
        } while (scanner.AtNumber());
        break;
      }
      case 'Z':
        if (!reading || loop.closed) return Fault(scanner, "Z must close a loop that M started");
        loop.closed = true;
        break;
      default:
        return Fault(scanner, "only absolute M, L, C and Z are understood");
    }
  }
  if (!any) return Fault(scanner, "the path is empty; start it with M x y");
  if constexpr (kKeep) take(loop);
  return {};
}

}  // namespace

std::string ReadPathLoops(std::string_view data, const std::function<bool(PathLoop&)>& take) {
  return ReadLoops<Reading::kLoops>(data, take);
}

std::string CheckPathData(std::string_view data) {
  return ReadLoops<Reading::kCheckOnly>(data, {});
}

ParsedPath ParsePathData(std::string_view data) {
  ParsedPath path;
  path.fault = ReadPathLoops(data, [&](PathLoop& loop) {
    path.loops.push_back(loop);
    return true;
  });
  if (!path.fault.empty()) path.loops.clear();
  return path;
}

}  // namespace runner
