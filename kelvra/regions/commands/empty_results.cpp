#include "kelvra/regions/commands/empty_results.h"

#include <cstdint>
#include <vector>

#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/boolean/containment.h"

namespace kelvra {

namespace {

using host::MergeKind;

/// Where a point lies against an operand: inside an odd number of its loops, outside all of
/// them, or neither of these for sure.
enum class Place : std::int16_t { kInside, kOutside, kUnsure };

Result<Place> PlaceAgainst(Point2D point, const RegionList& regions) {
  std::int32_t inside = 0;
  struct Walk {
    Point2D point;
    std::int32_t& inside;
    Result<bool> operator()(const RegionList& list) const {  // false: on a contour
      for (const RegionRecord* region : list) {
        if (region->open || region->contours.empty()) continue;
        const Result<Containment> where = PointInContours(region->contours, region->box, point);
        if (!where) return where.code();
        if (*where == Containment::kOnContour) return false;
        if (*where == Containment::kInside) ++inside;
        const Result<bool> below = (*this)(region->children);
        if (!below || !*below) return below;
      }
      return true;
    }
  };
  const Result<bool> decided = Walk{point, inside}(regions);
  if (!decided) return decided.code();
  if (!*decided) return Place::kUnsure;
  if (inside == 0) return Place::kOutside;
  return inside % 2 == 1 ? Place::kInside : Place::kUnsure;
}

/// Where each segment is sampled: its middle and its quarters, so that shapes drawn on one grid,
/// whose middles fall on each other's edges, still give points that prove something.
constexpr double kSampleParameters[] = {0.5, 0.25, 0.75};

/// Whether a sampled point of some loop of `from` lies, for sure, where `wanted` says.
Result<bool> AnyPointOf(const RegionList& from, const RegionList& other, Place wanted) {
  for (const RegionRecord* region : from) {
    if (!region->open) {
      for (const ContourRecord* contour : region->contours) {
        if (!contour->path) continue;
        for (const Segment& segment : contour->path->segments()) {
          for (const double t : kSampleParameters) {
            const Result<Place> place = PlaceAgainst(segment.At(t), other);
            if (!place) return place.code();
            if (*place == wanted) return true;
          }
        }
      }
    }
    const Result<bool> below = AnyPointOf(region->children, other, wanted);
    if (!below || *below) return below;
  }
  return false;
}

}  // namespace

Result<bool> EmptyResultPossible(MergeKind kind, const RegionList& a, const RegionList& b) {
  struct Proof {
    const RegionList* from;
    const RegionList* other;
    Place place;
  };
  std::vector<Proof> proofs;
  if (kind == MergeKind::kCommon) {
    proofs = {{&a, &b, Place::kInside}, {&b, &a, Place::kInside}};
  } else if (kind == MergeKind::kCutout) {
    proofs = {{&a, &b, Place::kOutside}};
  } else if (kind == MergeKind::kXor) {
    proofs = {{&a, &b, Place::kOutside}, {&b, &a, Place::kOutside}};
  }
  for (const Proof& proof : proofs) {
    const Result<bool> found = AnyPointOf(*proof.from, *proof.other, proof.place);
    if (!found) return found.code();
    if (*found) return false;
  }
  return true;
}

}  // namespace kelvra
