#pragma once
// Refitting one section of a path (at most 30 lines and cubics) with as few elements as the
// tolerance allows: a range of elements becomes one line when it stays near its chord, else one
// cubic through its mid-length point along its end tangents when it stays near that cubic; a
// range that fits neither is split at its sharpest slot and both halves are tried again, the
// left one first. A range of one element is copied as it is.

#include <array>
#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/tracing/smoothing/element_measures.h"

namespace kelvra {

/// Consecutive elements of a path, from the one at `first_slot` to the one at `last_start`.
struct FitRange {
  std::int32_t first_slot = 0;
  std::int32_t first_element = 0;
  std::int32_t last_start = 0;  // the start slot of the last element
  std::int32_t last_element = 0;
};

/// The ranges waiting to be fitted; at most 30.
class SectionRangeStack {
 public:
  static constexpr std::size_t kCapacity = 30;
  /// kStackFull, and an empty stack, when it already holds 30 ranges.
  Code Push(const FitRange& range);
  FitRange Pop();
  bool empty() const { return count_ == 0; }

 private:
  std::array<FitRange, kCapacity> entries_{};
  std::size_t count_ = 0;
};

/// One line or one cubic that replaces a range, in the short form's codes.
struct FittedElement {
  bool fitted = false;  // false: the range must be split
  std::array<Point2D, 4> points{};
  std::array<ElementCode, 4> codes{};
  std::int32_t count = 0;  // 2 for a line, 4 for a cubic
};

/// Fits the section and appends its elements to `output`, whose last point is the section's
/// start. kStackFull when more than 30 ranges wait; kBadArgument for a malformed range;
/// kUndecided for a range of no length; kernel failures pass through. On failure the output
/// holds what was appended so far.
Code FitSectionRanges(const PathRecord& path, double tolerance, const FitRange& section,
                      const PathMeasures& measures, const SlotGeometry& slots, PathRecord& output);

/// The line or cubic for the range, or none (fitted false) when it must be split.
Result<FittedElement> FitRangeByOneElement(const PathRecord& path, const FitRange& range,
                                           const PathMeasures& measures, double tolerance);

/// Where half the range's length is reached: the element, the parameter on it (its share of the
/// element's length) and that point's share of the range (0.5, or the joint's within 1e-6).
struct MidLength {
  std::int32_t element = 0;
  double t = 0.0;
  double u = 0.5;
};
/// kUndecided when the range is shorter than 1e-8.
Result<MidLength> MidLengthPosition(const PathMeasures& measures, std::int32_t first,
                                    std::int32_t last);

/// The last element of the left half: the range is split at its inner slot whose turn is the
/// sharpest (a control point's cubic end or start standing in for it), never at its ends.
std::int32_t ChooseSplitSlot(const PathRecord& path, const FitRange& range,
                             const PathMeasures& measures, const SlotGeometry& slots);

}  // namespace kelvra
