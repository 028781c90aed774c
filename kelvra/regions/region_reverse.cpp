#include "kelvra/regions/region_reverse.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/primitives/angles.h"

namespace kelvra {

namespace {

/// Where the code at old slot i lands in a path of n slots reversed; none for the start code,
/// which goes nowhere (the new first slot is a start).
std::optional<std::int32_t> ReversedSlot(ElementCode code, std::int32_t i, std::int32_t n) {
  switch (code) {
    case ElementCode::kStart:
      return std::nullopt;
    case ElementCode::kLineEnd:
      return n - i;
    case ElementCode::kCubicEnd:
      return n - i + 2;
    case ElementCode::kControl:
      return n - i - 1;
    case ElementCode::kArcMiddle:
      return n - i - 3;
    case ElementCode::kArcCentre:
      return n - i - 1;
    case ElementCode::kArcAngles:
      return n - i + 1;
    case ElementCode::kArcEnd:
      return n - i + 3;
    case ElementCode::kLineStart:
      return n - i - 2;
    case ElementCode::kCubicStart:
      return n - i - 4;
    case ElementCode::kArcStart:
      return n - i - 5;
  }
  return std::nullopt;
}

/// The new codes, or none when a code is unknown or would land outside the path.
std::optional<std::vector<ElementCode>> ReversedCodes(const PathRecord& path) {
  const std::int32_t n = path.slot_count();
  std::vector<ElementCode> codes(path.codes.size(), ElementCode::kStart);
  for (std::int32_t i = 0; i < n; ++i) {
    const ElementCode code = path.code(i);
    if (!IsKnownCode(code)) return std::nullopt;
    const std::optional<std::int32_t> slot = ReversedSlot(code, i, n);
    if (!slot) continue;
    if (*slot < 0 || *slot >= n) return std::nullopt;
    codes[static_cast<std::size_t>(*slot)] = code;
  }
  return codes;
}

/// Reversing the points leaves an arc's angle pair in its middle slot and the middle point in
/// its angle slot: they change places, and the arc now starts at the old end and turns back.
void RestoreArcSlots(PathRecord& path) {
  const std::size_t n = path.points.size();
  for (std::size_t j = 0; j + 2 < n; ++j) {
    if (path.codes[j] != ElementCode::kArcMiddle) continue;
    std::swap(path.points[j], path.points[j + 2]);
    Point2D& angles = path.points[j + 2];
    const double start = angles.x;
    const double sweep = angles.y;
    angles = {NormalizeAngle(start + sweep), -sweep};
    j += 2;
  }
}

}  // namespace

Code ReversePath(PathRecord& path) {
  if (path.codes.size() != path.points.size()) return Code::kBadElement;
  std::optional<std::vector<ElementCode>> codes = ReversedCodes(path);
  if (!codes) return Code::kBadElement;
  const bool has_arc =
      std::find(path.codes.begin(), path.codes.end(), ElementCode::kArcAngles) != path.codes.end();
  std::reverse(path.points.begin(), path.points.end());
  path.codes = std::move(*codes);
  if (has_arc) RestoreArcSlots(path);
  std::reverse(path.element_boxes.begin(), path.element_boxes.end());
  return Code::kDone;
}

Code ReverseContourList(ContourList& contours) {
  for (ContourRecord* contour : contours) {
    if (!contour->path) return Code::kBadArgument;
    if (const Code code = ReversePath(*contour->path); Failed(code)) return code;
  }
  // Reversed, the chain runs backwards through the contours; the first contour stays first.
  ContourRecord* first = contours.front();
  contours.reverse();
  if (first && contours.front() != first) {
    ContourList tail = contours.split_before(first);
    tail.splice(std::move(contours));
    contours = std::move(tail);
  }
  return Code::kDone;
}

Code ReverseRegionTree(RegionRecord& region) {
  if (const Code code = ReverseRegionList(region.children); Failed(code)) return code;
  if (const Code code = ReverseContourList(region.contours); Failed(code)) return code;
  region.area = -region.area;
  return Code::kDone;
}

Code ReverseRegionList(RegionList& list) {
  for (RegionRecord* region : list) {
    if (const Code code = ReverseRegionTree(*region); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace kelvra
