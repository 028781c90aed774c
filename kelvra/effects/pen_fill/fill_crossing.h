#pragma once
// Where a hatch line or a knife line meets a region's outline. The records of one region form a
// list in the order of the line (along the serpentine of the hatch lines, or along the knife),
// and the records of each outline form a second ring in the order of that outline.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/list.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// What the state word of a crossing says.
enum class CrossingState : std::int16_t {
  kFree = 0,  // undecided while classifying, not yet drawn while building strokes
  kUsed = 1,  // decided while classifying, passed by a stroke while building strokes
};

struct FillCrossing : ListNode {
  FillCrossing* outline_next = this;  // the next crossing along the same outline
  FillCrossing* outline_prev = this;  // both point to the record itself until it is paired
  Point2D point;
  const ContourRecord* outline = nullptr;  // the first contour of the region that was hit
  PathPosition on_outline;                 // element start slot and parameter on the outline
  PathPosition on_line;                    // on the serpentine, or on the knife line (slot 0)
  std::int16_t state = 0;  // a CrossingState while filling; the knife keeps side bits here
  std::int32_t rank = 0;   // place in the list order, renewed by every sort

  const PathRecord& outline_path() const { return *outline->path; }
  bool is(CrossingState s) const { return state == static_cast<std::int16_t>(s); }
  void set(CrossingState s) { state = static_cast<std::int16_t>(s); }
};

using FillCrossingList = List<FillCrossing>;

/// Numbers the records in list order, so that order questions need no walk.
void RankCrossings(FillCrossingList& list);

/// Takes a record out of its outline ring (its neighbours join) and out of the list, and frees
/// it.
void UnlinkCrossing(FillCrossingList& list, FillCrossing* crossing);

enum class SortOrder : std::int16_t { kAscending = 0, kDescending = 1 };

/// Stable sort by the parameter on the knife line; the records are ranked afterwards.
void SortCrossings(FillCrossingList& list, SortOrder order);

/// Stable sort along the serpentine: by element, then parameter; ranked afterwards.
void SortFillCrossings(FillCrossingList& list);

/// True when `a` lies before `b` along the serpentine.
bool CompareFillCrossings(const FillCrossing& a, const FillCrossing& b);

/// Drops every record that coincides with the last one kept, walking once round the list (the
/// first record is compared last, with the last one kept): points nearer than
/// `distance_tolerance`, the same outline and one position of it within `position_tolerance`.
void RemoveDuplicateCrossings(double distance_tolerance, double position_tolerance,
                              FillCrossingList& list);

/// True when two records stand for one meeting of the line with the outline.
bool CrossingsCoincide(const FillCrossing& a, const FillCrossing& b, double distance_tolerance,
                       double position_tolerance);

/// Chains the records of each outline into a ring in the order of the outline: by element,
/// then parameter, records at one position in list order.
void PairCrossings(FillCrossingList& list);

/// The records of the list, in list order.
std::vector<FillCrossing*> CrossingsInOrder(FillCrossingList& list);

}  // namespace kelvra
