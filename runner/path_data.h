#pragma once
// The path data of a `path` step: absolute M, L, C and Z, as in "M 0 0 L 1 0 C 1 1 0 1 0 0 Z".
// Numbers are separated by blanks or commas; a letter may be followed by several segments' worth
// of numbers. Each M starts a loop, and Z closes it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/geometry_types.h"
#include "host/path_builder.h"

namespace runner {

/// A line or a cubic to `end`, in the form that the drawing appends a run of nodes from, so that
/// a loop goes to the drawing as it was read.
using PathSegment = host::NodeStep;

struct PathLoop {
  host::Point2D start;
  std::vector<PathSegment> segments;
  bool closed = false;  // written with Z
};

struct ParsedPath {
  std::vector<PathLoop> loops;
  std::string fault;  // empty when the data was read
};

ParsedPath ParsePathData(std::string_view data);

/// Reads the data one loop at a time, so that a long path is never held whole: `take` gets
/// each loop when it is complete and may move from it; when it gives false the reading stops
/// there. Gives the fault, empty when the data was read (or `take` stopped it); loops that were
/// taken before a fault stay taken.
std::string ReadPathLoops(std::string_view data, const std::function<bool(PathLoop&)>& take);

/// The fault that ReadPathLoops would give, found without making the loops or their numbers
/// where that is sure not to change it: so a job is checked at the cost of a scan.
std::string CheckPathData(std::string_view data);

/// A quick proof that the data reads: true only where ReadPathLoops would read it without a
/// fault, for data of plain decimals of at most 19 digits; false for any other, which may
/// still read.
bool PathDataSurelyReads(std::string_view data);

}  // namespace runner
