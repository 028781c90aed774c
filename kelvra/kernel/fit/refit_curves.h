#pragma once
// Runs of lines and arcs that turn gently refitted as single cubics within a tolerance of the
// run; arcs left on their own become cubics, lines left on their own stay lines.
//
// A run whose cubic strays from it, comes nearer another stretch of the path than the run, or
// has a poor shape, is split at its sharpest joint until it fits or is one element; one element
// always gives a result.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/fit/element_fit_table.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

using host::Point2D;

/// The path refitted, in the short form, with element boxes and a recomputed box when
/// `keep_boxes`. kBadArgument for an invalid path; kBadElement for a cubic or broken codes;
/// kUndecided for a path of several elements shorter than 1e-8 in all; shorter runs inside a
/// longer path are split down to their elements.
Result<PathRecord> RefitCurvesInPath(bool keep_boxes, double tolerance, const PathRecord& path);

/// RefitCurvesInPath on the path of every contour of every top-level region (children are not
/// visited), stopping at the first failure; the contours refitted before it stay refitted.
Code RefitCurvesInRegions(bool keep_boxes, double tolerance, RegionList& list);

/// One cubic for the run when it passes the shape test, stays within the tolerance at its
/// samples and along its whole length, and keeps nearer the run than the rest of the path
/// (CubicKeepsToItsRun); none when no acceptable cubic was found. A run of one
/// element always succeeds, as ElementAsCurves.
Result<std::optional<std::vector<Segment>>> FitRunWithCubic(const ElementFitTable& table,
                                                            FitRun run, double tolerance);

/// True only when every element's search box (NearestSearchBox) surely keeps each coordinate
/// below `limit` in size, told from its nodes and an arc's centre, radius and angles without
/// making it; false says nothing.
bool SearchBoxesSurelyWithin(std::span<const Segment> run, double limit);

/// The even samples of a cubic, t = i / kSamples (deviation_detail), each once: from the one
/// nearest the parameter `centre` outwards, alternately after and before it, every other one
/// first, which meets a stretch of two or more samples as soon, then those between. From 0,
/// every other one comes in order, then the rest.
std::array<int, deviation_detail::kSamples + 1> SamplesOutwardFrom(double centre);

/// A one-element run: a line as it is, an arc as the host's cubics of at most 90 degrees that
/// start and end at the arc's own nodes.
std::vector<Segment> ElementAsCurves(const Segment& element);

/// The runs still to fit after splits. Pushing onto a full stack empties it (the runs lost are
/// found again, since the walk goes on right after the last accepted run).
class FitRangeStack {
 public:
  static constexpr std::size_t kCapacity = 5;
  /// kStackFull, and an empty stack, when it already held five runs.
  Code PushFitRange(FitRun run);
  FitRun PopFitRange();
  bool empty() const { return count_ == 0; }

 private:
  std::array<FitRun, kCapacity> entries_{};
  std::size_t count_ = 0;
};

}  // namespace kelvra
