#pragma once
// The horizontal gap between two paths: the smallest horizontal distance between them at a
// height that both reach, with the two points where it is measured. Element pairs are pruned by
// their boxes first; only the survivors are measured exactly, and curves are flattened only for
// those.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

struct PathGap {
  double gap = 0.0;
  Point2D left;
  Point2D right;
  PathPlace on_left;  // where `left` is measured: its segment and the parameter on it
  PathPlace on_right;
};

/// The gap from `left` to `right`, the left path first; cubics are flattened to `tolerance`.
/// None when the paths share no height or no pair of elements can be measured; codes of the
/// element walk and the flattening pass up.
Result<std::optional<PathGap>> PathHorizontalGap(const PathRecord& left, const PathRecord& right,
                                                 double tolerance);

}  // namespace kelvra
