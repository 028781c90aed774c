#include "runner/path_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
          keep({false, {}, {}, *end});
        }
        break;
      }
      case 'L':
      case 'C': {
        if (!reading || loop.closed) return Fault(scanner, "a loop must start with M");
        do {
          PathSegment segment;
          segment.curve = letter == 'C';
          if (segment.curve) {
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

#if defined(__SSE2__)

// The quick proof looks at the data a window of 64 bytes at a time, each byte's class a bit of a
// mask, so that a number is found and judged by a few operations on whole masks.
constexpr std::size_t kWindow = 64;
using WindowMask = std::uint64_t;
/// A number of more characters than this (a sign, a point and 19 digits) is left to the reading.
constexpr int kLongestSureNumber = 21;
constexpr int kMostSureDigits = 19;
// How many numbers each letter's points take.
constexpr int kPairNumbers = 2;
constexpr int kCurveNumbers = 6;

struct WindowClasses {
  WindowMask digits = 0;
  WindowMask points = 0;
  WindowMask minus = 0;
  WindowMask blanks = 0;  // spaces; the other separators are rare and looked at one by one
};

/// The bytes of `bytes` that lie in [low, low + span], as a mask of 16 bits.
WindowMask InRange(__m128i bytes, char low, char span) {
  const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
  return static_cast<WindowMask>(static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset))));
}

WindowMask Equal(__m128i bytes, char c) {
  return static_cast<WindowMask>(
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
}

WindowClasses Classify(const char* window) {
  constexpr int kLane = 16;
  WindowClasses classes;
  for (int lane = 0; lane < static_cast<int>(kWindow); lane += kLane) {
    __m128i bytes;
    std::memcpy(&bytes, window + lane, sizeof bytes);
    classes.digits |= InRange(bytes, '0', 9) << lane;
    classes.points |= Equal(bytes, '.') << lane;
    classes.minus |= Equal(bytes, '-') << lane;
    classes.blanks |= Equal(bytes, ' ') << lane;
  }
  return classes;
}

/// The letters and numbers of path data in order, as the reading meets them, without where
/// they are: enough to know that every letter stands where it may and has its numbers.
class PathGrammar {
 public:
  bool Letter(char letter) {
    if (needed_ != 0) return false;
    switch (letter) {
      case 'M':
        reading_ = true;
        closed_ = false;
        return Expect(kPairNumbers);
      case 'L':
        return reading_ && !closed_ && Expect(kPairNumbers);
      case 'C':
        return reading_ && !closed_ && Expect(kCurveNumbers);
      default:  // Z
        if (!reading_ || closed_) return false;
        closed_ = true;
        group_ = 0;
        return true;
    }
  }
  bool Number() {
    if (group_ == 0) return false;
    if (needed_ == 0) needed_ = group_;  // the letter's points repeat
    --needed_;
    return true;
  }
  bool Complete() const { return reading_ && needed_ == 0; }

 private:
  bool Expect(int numbers) {
    group_ = needed_ = numbers;
    return true;
  }

  bool reading_ = false;
  bool closed_ = false;
  int group_ = 0;   // the numbers of one point group of the current letter; 0 takes none
  int needed_ = 0;  // still wanted to complete the current group
};

/// The window's letters (M, L, C and Z) among its `others`, the bytes that are neither part of
/// a number nor a space; none when one of them is a byte left to the reading (a power, a plus,
/// another letter). The separators other than spaces pass.
std::optional<WindowMask> LettersOf(const char* window, WindowMask others) {
  WindowMask letters = 0;
  for (; others != 0; others &= others - 1) {
    const int place = std::countr_zero(others);
    const char c = window[place];
    if (c == 'M' || c == 'L' || c == 'C' || c == 'Z') {
      letters |= WindowMask{1} << place;
    } else if (!IsSeparator(c)) {
      return std::nullopt;
    }
  }
  return letters;
}

/// Whether the window's number from `first` to `last` is one the reading is sure to take, as
/// SureDecimalLength vouches for one: a minus only in front, one point at most, and one to
/// kMostSureDigits digits. Every character of a number is a digit, a point or a minus, so the
/// rest of its length is digits.
bool IsSureNumber(const WindowClasses& classes, int first, int last) {
  const int length = last - first + 1;
  if (length > kLongestSureNumber) return false;
  const WindowMask bit = WindowMask{1} << first;
  const WindowMask number = (~WindowMask{0} >> (kWindow - length)) << first;
  const WindowMask points = classes.points & number;
  const int digits = length - ((classes.minus & bit) != 0 ? 1 : 0) - (points != 0 ? 1 : 0);
  return (classes.minus & number & ~bit) == 0 && (points & (points - 1)) == 0 && digits > 0 &&
         digits <= kMostSureDigits;
}

/// Follows the grammar over one window's letters and numbers in order. Gives how far the next
/// window starts from this one's start (a number that may go on past this window starts the
/// next), or none when the proof cannot tell.
std::optional<std::size_t> FollowWindow(PathGrammar& grammar, const char* window) {
  const WindowClasses classes = Classify(window);
  const WindowMask numbers = classes.digits | classes.points | classes.minus;
  const std::optional<WindowMask> letters = LettersOf(window, ~(numbers | classes.blanks));
  if (!letters) return std::nullopt;
  const WindowMask starts = numbers & ~(numbers << 1);
  const WindowMask ends = numbers & ~(numbers >> 1);
  for (WindowMask events = starts | *letters; events != 0; events &= events - 1) {
    const int first = std::countr_zero(events);
    const WindowMask bit = WindowMask{1} << first;
    if ((*letters & bit) != 0) {
      if (!grammar.Letter(window[first])) return std::nullopt;
      continue;
    }
    const int last = std::countr_zero(ends & ~(bit - 1));
    if (last == static_cast<int>(kWindow) - 1) {
      // One that fills a whole window is far longer than any sure number.
      if (first == 0) return std::nullopt;
      return static_cast<std::size_t>(first);
    }
    if (!IsSureNumber(classes, first, last) || !grammar.Number()) return std::nullopt;
  }
  return kWindow;
}

#endif

}  // namespace

bool PathDataSurelyReads(std::string_view data) {
#if defined(__SSE2__)
  PathGrammar grammar;
  std::array<char, kWindow> tail{};
  std::size_t at = 0;
  while (at < data.size()) {
    // The last window is padded with blanks, which end a number as the end of the data does.
    const char* window = data.data() + at;
    if (data.size() - at < kWindow) {
      tail.fill(' ');
      std::copy(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), tail.begin());
      window = tail.data();
    }
    const std::optional<std::size_t> next = FollowWindow(grammar, window);
    if (!next) return false;
    at += *next;
  }
  return grammar.Complete();
#else
  static_cast<void>(data);
  return false;
#endif
}

std::string ReadPathLoops(std::string_view data, const std::function<bool(PathLoop&)>& take) {
  return ReadLoops<Reading::kLoops>(data, take);
}

std::string CheckPathData(std::string_view data) {
  if (PathDataSurelyReads(data)) return {};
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
