#pragma once
// Joining the hatch line pieces of one region into as few pen strokes as possible: along a
// line from where it enters the region to where it leaves, then along the outline down to the
// next line, or straight across where the outline between the two ends stays within the pen's
// reach of the chord. Works in the hatch frame: lines horizontal, laid from the top down.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kelvra/effects/pen_fill/fill_crossing.h"
#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The first free crossing from `from` on, round the list; none when every one is used.
FillCrossing* NextFreeCrossing(FillCrossing* from);

/// Which way along the outline the next crossing lies.
enum class OutlineStep : std::int16_t { kBackward = -1, kNone = 0, kForward = 1 };
struct OutlineTarget {
  FillCrossing* crossing = nullptr;
  OutlineStep step = OutlineStep::kNone;
};

/// Of the crossing's two outline neighbours, those that are free and not on an earlier (higher)
/// line; of two, the one that comes first along the serpentine.
OutlineTarget NextCrossingAlongOutline(const FillCrossing& crossing);

/// The one of the two that comes first along the serpentine, kForward for `a`.
OutlineTarget EarlierInFillOrder(FillCrossing* a, FillCrossing* b);

/// The last curve whose chord deviation was measured, one per side of the zig-zag.
struct ChordCache {
  const ContourRecord* outline = nullptr;
  std::int32_t slot = -1;
  double bound = 0.0;
};
using ChordCaches = std::array<ChordCache, 2>;

/// True when the outline from a to b may be replaced by a straight connector: both on one line
/// element, or on one cubic whose deviation from its chord over the stretch stays below the
/// threshold. Arcs are always followed.
bool ChordWithinPen(const FillCrossing& a, const FillCrossing& b, int parity, double threshold,
                    ChordCaches& caches);

/// A bound on how far a cubic strays from its chord: three quarters of the larger control
/// point distance when both control points lie on one side of it, four ninths otherwise.
double CubicChordDeviation(const Cubic& curve);

/// A stroke being built as segments, each starting where the one before ends.
class StrokeBuilder {
 public:
  bool empty() const { return segments_.empty(); }
  /// The line to `to`; `from` only starts an empty stroke.
  void AppendLine(Point2D from, Point2D to);
  /// Appends a piece that starts where the stroke ends; the failure of reading it.
  Code AppendPiece(const PathRecord& piece);
  /// The stroke as a path in the short form, without element boxes; kBadArgument when empty.
  Result<PathRecord> Take();

 private:
  std::vector<Segment> segments_;
};

/// The finished stroke as a contour, its zero-length elements removed; none when it has no
/// length left.
Result<std::unique_ptr<ContourRecord>> FinishStroke(PathRecord stroke);

/// One stroke from the free crossing `start`, marking every crossing it passes as used; none
/// when it draws nothing. kBadArgument for a list of fewer than two crossings.
Result<std::unique_ptr<ContourRecord>> AssembleFillStroke(const FillPathParams& params,
                                                          FillCrossing* start,
                                                          const FillCrossingList& list);

}  // namespace kelvra
