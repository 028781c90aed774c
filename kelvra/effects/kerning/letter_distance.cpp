#include "kelvra/effects/kerning/letter_distance.h"

#include <vector>

#include "kelvra/effects/kerning/path_gap.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/rotation.h"

namespace kelvra {

namespace {

/// How far the moved copy clears the left outline.
constexpr double kClearance = 0.2;

const PathRecord* OutlineOf(const RegionRecord& region) {
  if (region.contours.empty()) return nullptr;
  return region.contours.front()->path.get();
}

/// A copy of the path moved right by `shift`.
Result<PathRecord> MovedRight(const PathRecord& path, double shift) {
  if (path.slot_count() == 0 && path.element_count == 0) return Code::kBadArgument;
  PathRecord copy = path;
  // Forward with the identity moves every point by minus the centre.
  const Code code =
      RotatePath(RotateDirection::kForward, false, {-shift, 0.0}, Matrix2{}, 1.0, &copy);
  if (Failed(code)) return code;
  return copy;
}

}  // namespace

Result<std::optional<LetterGap>> ContourPairGap(const RegionRecord& left, const RegionRecord& right,
                                                double tolerance) {
  const Box2D& a = left.box;
  const Box2D& b = right.box;
  if (a.max.y < b.min.y || a.min.y > b.max.y) return std::optional<LetterGap>();
  const PathRecord* p = OutlineOf(left);
  const PathRecord* q = OutlineOf(right);
  if (!p || !q) return std::optional<LetterGap>();
  if (b.min.x > a.max.x) {
    Result<std::optional<PathGap>> gap = PathHorizontalGap(*p, *q, tolerance);
    if (!gap) return gap.code();
    if (!*gap) return std::optional<LetterGap>();
    return std::optional<LetterGap>(LetterGap{(*gap)->gap, (*gap)->left, (*gap)->right});
  }
  // Overlapping boxes: the right outline is measured clear of the left one, then the point
  // found on it is taken back to where the outline really lies.
  Result<PathRecord> moved = MovedRight(*q, a.max.x + kClearance - b.min.x);
  if (!moved) return moved.code();
  Result<std::optional<PathGap>> gap = PathHorizontalGap(*p, *moved, tolerance);
  if (!gap) return gap.code();
  if (!*gap) return std::optional<LetterGap>();
  const Result<std::vector<Segment>> segments = ReadSegments(*q);
  if (!segments) return segments.code();
  Result<Point2D> back =
      EvalPlace(*segments, PathEndsJoin(*q), (*gap)->on_right, EvalOrder::kPoint);
  if (!back) return back.code();
  return std::optional<LetterGap>(LetterGap{back->x - (*gap)->left.x, (*gap)->left, *back});
}

Result<std::optional<LetterGap>> LetterDistance(const Letter& left, const Letter& right,
                                                double tolerance) {
  std::optional<LetterGap> best;
  for (const RegionRecord* a : left.regions) {
    for (const RegionRecord* b : right.regions) {
      Result<std::optional<LetterGap>> gap = ContourPairGap(*a, *b, tolerance);
      if (!gap) return gap.code();
      if (*gap && (!best || (*gap)->gap < best->gap)) best = *gap;
    }
  }
  return best;
}

}  // namespace kelvra
