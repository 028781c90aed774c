#pragma once
// Result codes of Kelvra's routines: 10 done, negative codes are failures. An outcome that is
// not a failure is part of what a routine returns.

#include <cstdint>

namespace kelvra {

enum class Code : std::int16_t {
  kDone = 10,
  kUndecided = -1,  // also a failed fitting step
  kBadData = -2,
  kDegenerate = -3,
  kBadArgument = -4,
  kOutOfMemory = -5,
  kEmpty = -6,  // empty or missing input
  kDistortion = -7,
  kNoClosedShape = -8,
  kGeometryError = -9,
  kRegionsUnprocessed = -10,
  kShapesUnprocessed = -11,
  kHostCallFailed = -12,  // a document call of the host failed
  kStackFull = -13,       // a subdivision stack is full
  kBadElement = -14,      // an element code that is not valid, or a broken fitting rule
  kNoWayOn = -15,         // a piece walk found no way on
  kOffsetTooLarge = -17,  // an offset outline larger than its source
  kCancelled = -18,
};

constexpr bool Failed(Code code) { return static_cast<int>(code) < 0; }
constexpr bool Succeeded(Code code) { return !Failed(code); }

}  // namespace kelvra
