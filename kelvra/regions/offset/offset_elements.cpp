/*
 * Recognises the element that starts at a slot by matching its whole run of codes, first as a
 * line, then as an arc; anything else, including a slot inside an element, is kBadArgument.
 */
#include "kelvra/regions/offset/offset_elements.h"

#include <algorithm>
#include <array>
#include <span>

namespace kelvra {

namespace {

constexpr std::array<ElementCode, kLineSlots> kLineCodes = {ElementCode::kLineStart,
                                                            ElementCode::kLineEnd};
constexpr std::array<ElementCode, kArcSlots> kArcCodes = {
    ElementCode::kArcStart, ElementCode::kArcMiddle, ElementCode::kArcCentre,
    ElementCode::kArcAngles, ElementCode::kArcEnd};

bool CodesAt(const PathRecord& path, std::size_t slot, std::span<const ElementCode> expected) {
  // Tested before comparing, so a run cut short by the path's end is never read past; equal sizes
  // mean matched codes have their points too.
  if (slot + expected.size() > path.codes.size() || path.codes.size() != path.points.size()) {
    return false;
  }
  return std::equal(expected.begin(), expected.end(), path.codes.begin() + static_cast<long>(slot));
}

}  // namespace

Result<OffsetElementShape> OffsetElementAt(const PathRecord& path, std::size_t slot) {
  if (CodesAt(path, slot, kLineCodes)) return OffsetElementShape::kLine;
  if (CodesAt(path, slot, kArcCodes)) return OffsetElementShape::kArc;
  return Code::kBadArgument;
}

}  // namespace kelvra
