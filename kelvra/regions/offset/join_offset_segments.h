#pragma once
// Closing the gaps of a raw contour offset (long form): after every element, a connector to the
// next by the corner mode, or a mitre that extends both until they meet. The corner after the
// last element of a closed path joins it to the first; an open path's last element gets none.

#include <cstddef>
#include <vector>

#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"
#include "kelvra/regions/offset/offset_modes.h"

namespace kelvra {

/// Gaps whose squared length is at most this need no connector.
inline constexpr double kNoGapSq = kPointsMeetSq;
/// Gaps longer than this many tolerances are large: a round corner takes an arc there.
inline constexpr double kLargeGapTolerances = 5.0;

struct NextElement {
  std::size_t slot = 0;  // the next element's first slot; the first element after the last
  bool current_is_arc = false;
  bool next_is_arc = false;
};
/// The element after the one at `slot`. kBadArgument when either is not a long-form line or
/// arc; kUndecided when the current element runs past the path's end.
Result<NextElement> NextOffsetElement(const PathRecord& path, std::size_t slot);

/// How the gaps are closed: corners by the mode, a gap being large past kLargeGapTolerances of
/// the tolerance; an open path's last element gets no corner.
struct SegmentJoin {
  double tolerance = 0.0;
  bool open = false;
  CornerMode corner = CornerMode::kBevel;
  /// The side the elements moved to; a closed path's corners that turn toward it may have their
  /// loops cut out.
  OffsetSide side = OffsetSide::kLeft;
};
/// The joined path, which takes the place of `path`:
///
///   pair          bevel               round               mitre
///   line, line    bevel               round when large    mitre, else bevel
///   line, arc     bevel               round when large    mitre + bevel, else round when large
///   arc, line     bevel               round when large    mitre + bevel, else round when large
///   arc, arc      round when large    round when large    two lines to the tangents' meeting,
///                                                         else round when large
///
/// where a corner that is not round when it should be gets a bevel, and a meeting within the
/// no-gap distance of either arc's end gives one line across the gap in place of the two. A
/// line-arc mitre that meets within that distance of the arc ends the line on the arc, with no
/// line between them.
/// The first failure of an evaluation is returned.
Result<PathRecord> JoinOffsetSegments(const SegmentJoin& join, const PathRecord& path);
/// The same for the raw contour's elements given as segments (none: kBadArgument).
Result<PathRecord> JoinOffsetSegmentList(const SegmentJoin& join, std::vector<Segment> elements);

}  // namespace kelvra
