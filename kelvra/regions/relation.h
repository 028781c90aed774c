#pragma once
// How two regions lie to each other, and the shape of a test that tells it. The containment
// tests (the quick RegionRelation, box first, and the full RegionInRegion) have this shape, so
// the nesting routines take the test they are to use.

#include <cstdint>

#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The relation of an ordered pair (a, b).
enum class Relation : std::int16_t {
  kInside = 51,        // a lies inside b
  kHolds = 52,         // b lies inside a
  kCoincident = 53,    // the outlines coincide
  kApart = 54,         // neither holds the other, or one is open
  kCross = 55,         // the contours cross
  kBoxesOverlap = 56,  // the boxes overlap without one holding the other
};

/// Whether a nesting may put one of the pair below the other on this answer: one inside the
/// other, or the two coincident with areas of opposite signs (a hole's direction goes below an
/// outline's). On any other answer the nesting walks leave the two side by side.
inline bool MayNest(Relation r, const RegionRecord& a, const RegionRecord& b) {
  const bool opposite = (a.area > 0 && b.area < 0) || (a.area < 0 && b.area > 0);
  return r == Relation::kInside || r == Relation::kHolds ||
         (r == Relation::kCoincident && opposite);
}

/// Every test answers kApart, without looking further, for two regions whose boxes BoxRelation
/// finds apart; the nesting walks rely on it to pass such pairs by. A test reports its steps to
/// the progress it is handed, and asks it whether to stop.
using RelationFunction = Result<Relation> (*)(const RegionRecord& a, const RegionRecord& b,
                                              const Progress& progress);

class RingCache;
/// A test that reads the larger region's contours as `rings` keeps them listed.
using ListedRelationFunction = Result<Relation> (*)(const RegionRecord& a, const RegionRecord& b,
                                                    RingCache& rings);

/// A relation test together with the progress of the operation that runs it. Given `rings`,
/// the walk asks `listed_test` instead, the same test over listings kept from one pair to the
/// next.
struct RelationTest {
  RelationFunction test = nullptr;
  Progress progress{};
  ListedRelationFunction listed_test = nullptr;
  RingCache* rings = nullptr;

  Result<Relation> operator()(const RegionRecord& a, const RegionRecord& b) const {
    if (rings && listed_test) return listed_test(a, b, *rings);
    return test(a, b, progress);
  }
};

}  // namespace kelvra
