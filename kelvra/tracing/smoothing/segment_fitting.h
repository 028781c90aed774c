#pragma once
// The second pass of path smoothing: a path of lines and cubics rebuilt with fewer elements.
// The path is cut into sections: a run of at least four lines goes to the point-list fitter of
// the tracer; any other section holds up to 30 elements of similar curvature and is refitted
// by ranges (range_fitting.h). A run of lines keeps its own lines where the fit would give it
// more elements than it had.

#include <cstdint>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/tracing/smoothing/element_measures.h"
#include "kelvra/tracing/smoothing/range_fitting.h"

namespace kelvra {

/// The most elements of a section that the range fitter takes.
inline constexpr std::int32_t kMostSectionElements = 30;
/// The fewest consecutive lines that the point-list fitter takes as one section.
inline constexpr std::int32_t kFewestRunLines = 4;

struct FitSection {
  FitRange range;
  bool line_run = false;  // a run of lines for the point-list fitter
};

/// The path's sections in order; together they hold every element once.
std::vector<FitSection> SplitIntoSections(const PathMeasures& measures, double tolerance);

/// The section that starts at element `first` (at slot `first_slot`): the whole run of lines
/// when at least four follow one another, else the elements that join it while they bend alike
/// (at most 30).
FitSection GrowSection(const PathMeasures& measures, double tolerance, std::int32_t first,
                       std::int32_t first_slot);

/// Rebuilds the path with fewer elements; on success it is replaced. kBadArgument for an
/// invalid path; kDegenerate for a line of no length or a cubic whose ends meet; kBadElement
/// for an arc; the failures of the range fitter and of the point-list fitter pass through. On
/// failure the path is left as it was.
Code FitPathElements(double tolerance, PathRecord& path);

}  // namespace kelvra
